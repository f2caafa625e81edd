#pragma once

#include <QString>

#include <stdexcept>

namespace pixmoor::graphicengine {

// Raised by every failing call of the graphic engine; the text says what failed and on which
// file, ready to be shown to the user.
class GraphicEngineError : public std::runtime_error {
public:
    explicit GraphicEngineError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace pixmoor::graphicengine
