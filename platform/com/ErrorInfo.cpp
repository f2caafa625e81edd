/*
 * Keeps one error object per thread and fills it from the C++ exception being handled, so a
 * failing member can pass its details to the caller alongside the result code.
 */
#include "platform/com/ErrorInfo.h"

#include "platform/vb/Err.h"

#include <exception>

namespace pixmoor::com {

namespace {
thread_local std::optional<ErrorInfo> tErrorInfo;
}

void SetErrorInfo(std::optional<ErrorInfo> info) {
    tErrorInfo = std::move(info);
}

std::optional<ErrorInfo> GetErrorInfo() {
    // Swapping with an empty optional means a second call finds nothing.
    std::optional<ErrorInfo> info;
    info.swap(tErrorInfo);
    return info;
}

HRESULT currentExceptionResult(const QString& interfaceId, const QString& source) {
    HRESULT result = E_UNEXPECTED;
    ErrorInfo info{interfaceId, source, {}, {}, 0};
    try {
        // Rethrows the current exception to sort it by type, so this must run inside a catch
        // block. EOleSysError has to be caught before its base std::exception.
        throw;
    } catch (const EOleSysError& error) {
        // A non-negative code would read as success, so E_UNEXPECTED stays.
        if (error.code() < 0)
            result = error.code();
        info.Description = QString::fromUtf8(error.what());
        info.HelpContext = error.helpContext();
    } catch (const vb::Err& error) {
        info.Description = error.description();
    } catch (const std::exception& error) {
        info.Description = QString::fromUtf8(error.what());
    } catch (...) {
        SetErrorInfo(std::nullopt);
        return E_UNEXPECTED;
    }
    SetErrorInfo(std::move(info));
    return result;
}

}  // namespace pixmoor::com
