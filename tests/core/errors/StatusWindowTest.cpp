/*
 * Runs small imitation jobs against the shared status window and checks how a Cancel reaches the
 * job's loop. The window and the loop meet in the global stop flag: the button or the Enter key
 * sets it while an item is being processed, and the loop asks about it before the next item. A job
 * shows the window, clears the flag, works through its items and unloads the window, in that
 * order.
 */
#include "core/errors/frmStatus.h"
#include "core/errors/modMain.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

using namespace pixmoor;
using modMain::gblnStopProcess;

namespace {

// A long job that follows the loop protocol; `process` is called for each item.
std::vector<int> runJob(int items, const std::function<void(int, frmStatus&)>& process,
                        QString* statusAtEnd = nullptr) {
    std::vector<int> done;
    frmStatus& status = frmStatus::instance();
    status.show();
    status.pbQueue->setMax(items);
    status.pbQueue->setValue(0);
    status.pbQueue->show();
    // Clearing the flag here keeps a Cancel left over from an earlier job from stopping this one
    // before its first item.
    gblnStopProcess = 0;
    for (int i = 1; i <= items; ++i) {
        // Asking before each item means that a Cancel during item 1 lets item 1 finish and be
        // recorded, but item 2 never starts.
        if (modMain::fncStopRequested())
            break;
        status.lblMessage->setText(QString("item %1").arg(i));
        process(i, status);
        done.push_back(i);
        status.pbQueue->setValue(i);
    }
    // The label belongs to the window, so its text is copied before the unload.
    if (statusAtEnd)
        *statusAtEnd = status.lblStatus->text();
    status.pbQueue->hide();
    frmStatus::Unload();
    return done;
}

}  // namespace

TEST(StatusWindow, CancelDuringTheFirstItemStopsBeforeTheSecond) {
    QString statusText;
    const auto done = runJob(
        3,
        [](int i, frmStatus& status) {
            if (i == 1) {
                EXPECT_EQ(status.lblStatus->text(),
                          "Please wait..... your request is being processed");
                QTest::mouseClick(status.cmdCancel, Qt::LeftButton);
                // The text changes at once, while the item still finishes.
                EXPECT_EQ(status.lblStatus->text(), "Please wait...... cancelling operaration");
                EXPECT_EQ(gblnStopProcess, -1);
            }
        },
        &statusText);
    EXPECT_EQ(done, std::vector<int>({1}));
    EXPECT_EQ(gblnStopProcess, 0);
    EXPECT_EQ(statusText, "Please wait...... cancelling operaration");
    EXPECT_FALSE(frmStatus::isLoaded());

    // The next job gets a fresh window and runs to its end.
    EXPECT_EQ(runJob(3,
                     [](int, frmStatus& status) {
                         EXPECT_EQ(status.lblStatus->text(),
                                   "Please wait..... your request is being processed");
                     }),
              std::vector<int>({1, 2, 3}));
}

TEST(StatusWindow, EnterCancelsTwoClicksStopOnceEscapeDoesNothing) {
    const auto done = runJob(4, [](int i, frmStatus& status) {
        if (i == 2) {
            EXPECT_EQ(status.windowTitle(), "Processing...");
            EXPECT_TRUE(status.cmdCancel->isDefault());
            QTest::keyClick(&status, Qt::Key_Escape);
            EXPECT_TRUE(status.isVisible());
            EXPECT_EQ(gblnStopProcess, 0);
            QTest::keyClick(&status, Qt::Key_Return);
            // This second request falls within the same item, and the job must still end just
            // once, with items 1 and 2 done.
            status.cmdCancel->click();
        }
    });
    EXPECT_EQ(done, std::vector<int>({1, 2}));
    // A stale request (a Cancel after the last yield) is cleared by the next job's start.
    gblnStopProcess = -1;
    EXPECT_EQ(runJob(2, [](int, frmStatus&) {}), std::vector<int>({1, 2}));
}
