#pragma once

#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/support/TestSupport.h"

#include <QStringList>

#include <memory>

namespace pixmoor::test {

// What the side tools need of the main window, for one test: the hidden work box (on the image
// box's engine) and picture, message boxes recorded and answered OK, the open dialog answering
// `openAnswer`, the batch services (PDF writer included) installed, and a scratch folder.
struct ToolFixture {
    ToolFixture();
    ~ToolFixture();
    ToolFixture(const ToolFixture&) = delete;
    ToolFixture& operator=(const ToolFixture&) = delete;

    EngineBatchBox ibTemp;
    ui::PictureBox PicTiff;
    QStringList messages;
    QString openAnswer;
    QList<FileDialogRequest> openRequests;
    ScratchDir dir;

private:
    vb::ScopedMsgBoxHandler messageBoxes_;
    MainWindowBaskets savedBaskets_;
    BatchServices savedServices_;
};

// The names of the files in `folder`, in alphabetical order.
QStringList filesIn(const QString& folder);

}  // namespace pixmoor::test
