#pragma once

#include "batch/BatchServices.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/MsgBox.h"

#include <cstdio>

namespace pixmoor::bench {

// Binds the program's batch services; messages and error reports go to standard error
// instead of dialogs.
inline void bindProgramServices() {
    installBatchServices(batchServices());
    vb::setMsgBoxHandler([](const vb::MsgBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.prompt));
        return int(vb::vbOK);
    });
    modGlobalErrorHandling::setReportPresenter([] {
        std::fprintf(stderr, "error in %s: %s\n",
                     qPrintable(modGlobalErrorHandling::gstrErrorRoutine),
                     qPrintable(modGlobalErrorHandling::gstrErrorText));
    });
}

}  // namespace pixmoor::bench
