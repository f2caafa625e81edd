/*
 * Checks message boxes twice, first with a handler that answers in place of the dialog, then with
 * the real QMessageBox driven from a timer, and finally checks that pending events can be run on
 * demand. The handler path shows what a request holds once defaults are filled in, and the dialog
 * path shows how style flags become widgets and how a click becomes the return value.
 */
#include "platform/app/AppInfo.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/MsgBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace vb = pixmoor::vb;

TEST(VbMsgBox, InjectedHandlerAnswersWithTheResolvedTitle) {
    // Declared outside the block so the requests can still be read after the handler is gone.
    std::vector<vb::MsgBoxRequest> seen;
    {
        vb::ScopedMsgBoxHandler answer([&](const vb::MsgBoxRequest& r) {
            seen.push_back(r);
            return vb::vbNo;
        });
        EXPECT_EQ(vb::MsgBox("Overwrite?", vb::vbYesNo + vb::vbQuestion), vb::vbNo);
        EXPECT_EQ(vb::MsgBox("Done", vb::vbInformation, "Own title"), vb::vbNo);
        {
            // The inner handler hides the outer one until its scope ends, then the outer answers
            // again. It records nothing, so four calls leave three requests in the list.
            vb::ScopedMsgBoxHandler inner([](const vb::MsgBoxRequest&) { return vb::vbYes; });
            EXPECT_EQ(vb::MsgBox("nested"), vb::vbYes);
        }
        EXPECT_EQ(vb::MsgBox("outer again"), vb::vbNo);
    }
    ASSERT_EQ(seen.size(), 3u);
    // The first call gave no title, so the application title was already filled in when the
    // handler saw the request.
    EXPECT_EQ(seen[0].title, QString::fromUtf8(pixmoor::app::kTitle));
    EXPECT_EQ(seen[0].buttons, vb::vbYesNo + vb::vbQuestion);
    EXPECT_EQ(seen[1].title, "Own title");
    EXPECT_EQ(seen[1].prompt, "Done");
}

// The real dialog: a QMessageBox with the buttons, icon, default and escape buttons asked for.
TEST(VbMsgBox, RealDialogMapsButtonsIconAndEscape) {
    struct Case {
        int style;
        QMessageBox::Icon icon;
        int buttonCount;
        QMessageBox::StandardButton defaultButton;
        int escapeResult;
    };
    const Case cases[] = {
        {vb::vbOKOnly + vb::vbCritical, QMessageBox::Critical, 1, QMessageBox::Ok, vb::vbOK},
        {vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2, QMessageBox::Question, 2,
         QMessageBox::No, vb::vbNo},
        {vb::vbYesNoCancel + vb::vbExclamation, QMessageBox::Warning, 3, QMessageBox::Yes,
         vb::vbCancel},
        {vb::vbRetryCancel + vb::vbInformation, QMessageBox::Information, 2, QMessageBox::Retry,
         vb::vbCancel},
    };
    for (const Case& c : cases) {
        bool inspected = false;
        // The timer must be set before MsgBox is called, because that call blocks until the dialog
        // closes. The callback then runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Title");
            EXPECT_EQ(box->text(), "Prompt");
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->buttons().size(), c.buttonCount);
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
            inspected = true;
            // Clicking the escape button ends the blocking call. With Yes and No only, that button
            // is No, and with OK alone it is OK.
            box->escapeButton()->click();
        });
        EXPECT_EQ(vb::MsgBox("Prompt", c.style, "Title"), c.escapeResult);
        // Shows that the callback got past its null check and looked at the dialog.
        EXPECT_TRUE(inspected);
    }
}

// A zero timer and a queued call reach the event loop by different routes, and one DoEvents call
// must run both.
TEST(VbDoEvents, RunsPendingEvents) {
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    QMetaObject::invokeMethod(
        qApp, [&] { ++ran; }, Qt::QueuedConnection);
    vb::DoEvents();
    EXPECT_EQ(ran, 2);
}
