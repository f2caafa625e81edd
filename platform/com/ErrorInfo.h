#pragma once

#include "platform/com/HResult.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace pixmoor::com {

// The error object that a failing member leaves for its caller on the calling thread.
struct ErrorInfo {
    QString InterfaceId;
    QString Source;
    QString Description;
    QString HelpFile;
    std::uint32_t HelpContext = 0;
};

// Sets (or, with nullopt, clears) the thread's error object.
void SetErrorInfo(std::optional<ErrorInfo> info);
// Takes the thread's error object, leaving none.
std::optional<ErrorInfo> GetErrorInfo();

// A failure that carries its own automation result: a failed call into another object. A
// negative code reaches the caller unchanged.
class EOleSysError : public std::runtime_error {
public:
    EOleSysError(const QString& message, HRESULT code, std::uint32_t helpContext = 0)
        : std::runtime_error(message.toStdString()), code_(code), helpContext_(helpContext) {}
    HRESULT code() const noexcept { return code_; }
    std::uint32_t helpContext() const noexcept { return helpContext_; }

private:
    HRESULT code_;
    std::uint32_t helpContext_;
};

// The failure convention of an automation object's members: runs `work`, and turns anything
// it throws into E_UNEXPECTED (or the negative code of an EOleSysError) with an error object
// of the given interface and source whose description is the exception's message. A throw
// that is not an exception object gives E_UNEXPECTED without an error object.
template <typename Work>
HRESULT guardedCall(const QString& interfaceId, const QString& source, Work&& work);

// Builds the result and error object for the exception being handled; used by guardedCall.
HRESULT currentExceptionResult(const QString& interfaceId, const QString& source);

template <typename Work>
HRESULT guardedCall(const QString& interfaceId, const QString& source, Work&& work) {
    try {
        work();
        return S_OK;
    } catch (...) {
        return currentExceptionResult(interfaceId, source);
    }
}

}  // namespace pixmoor::com
