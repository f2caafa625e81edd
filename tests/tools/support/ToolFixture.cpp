/*
 * Points the program's shared baskets, batch services and error presenter at this object in the
 * constructor and undoes that in the destructor. Code run in between leaves its prompts, error
 * reports and open requests in the fixture's lists for a test to read.
 */
#include "tests/tools/support/ToolFixture.h"

#include "batch/loading/modGraphicEngine.h"
#include "core/errors/modGlobalErrorHandling.h"

#include <QDir>

namespace pixmoor::test {

ToolFixture::ToolFixture()
    : messageBoxes_([this](const vb::MsgBoxRequest& request) {
          messages << request.prompt;
          return int(vb::vbOK);
      }),
      savedBaskets_(frmMainBaskets()),
      savedServices_(batchServices()) {
    // The globals were already copied in the initializer list, before these lines change them. The
    // destructor must restore the copies while ibTemp and PicTiff still exist, or the globals
    // would keep dangling pointers.
    frmMainBaskets().ibTemp = &ibTemp;
    frmMainBaskets().PicTiff = &PicTiff;
    installBatchServices(batchServices());
    batchServices().subShowOpen = [this](const FileDialogRequest& request) {
        openRequests << request;
        return FileDialogResult{openAnswer, 1};
    };
    // Unexpected errors are recorded as messages instead of showing the report dialog.
    modGlobalErrorHandling::setReportPresenter([this] {
        messages << "error report: " + modGlobalErrorHandling::gstrErrorRoutine + ": " +
                        modGlobalErrorHandling::gstrErrorText;
    });
}

ToolFixture::~ToolFixture() {
    modGlobalErrorHandling::setReportPresenter(nullptr);
    frmMainBaskets() = savedBaskets_;
    batchServices() = savedServices_;
    modGraphicEngine::subReleaseGraphicEngine();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace pixmoor::test
