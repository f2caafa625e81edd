#pragma once

#include <QString>

#include <stdexcept>

namespace pixmoor::imagebox {

// Every failure inside the image box is an exception carrying a fixed English message; the
// COM face turns it into E_UNEXPECTED with that message as the error description.
class EImageBoxError : public std::runtime_error {
public:
    explicit EImageBoxError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// The data or the file name is not of a format the engine handles.
class EInvalidFormat : public EImageBoxError {
public:
    using EImageBoxError::EImageBoxError;
};

// The data claims a known format but is not a valid picture of it (damaged, unsupported
// variant, absurd size).
class EInvalidGraphic : public EImageBoxError {
public:
    using EImageBoxError::EImageBoxError;
};

// A text could not be converted to a number or a date.
class EConvertError : public EImageBoxError {
public:
    using EImageBoxError::EImageBoxError;
};

// An index outside a list, as "List index out of bounds (5)".
class EListError : public EImageBoxError {
public:
    explicit EListError(qsizetype index)
        : EImageBoxError(QStringLiteral("List index out of bounds (%1)").arg(index)) {}
};

}  // namespace pixmoor::imagebox
