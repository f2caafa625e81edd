// Messages of items worked on away from the user-interface thread: recorded there, shown later
// in the order raised, with the step text of each report, reports made once per key shown once.
#include "core/jobs/DeferredMessages.h"
#include "core/jobs/OrderedJob.h"

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

namespace eh = modGlobalErrorHandling;

class DeferredMessagesTest : public ::testing::Test {
protected:
    void TearDown() override { eh::setReportPresenter(previous_); }

    QStringList shown_;
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& request) {
        shown_ << QStringLiteral("box: ") + request.prompt;
        return int(vb::vbNo);
    }};
    eh::ReportPresenter previous_ = eh::setReportPresenter([this] {
        shown_ << QStringLiteral("report: %1 at %2 (%3)")
                      .arg(eh::gstrErrorText, eh::gstrErrorRoutine, eh::gstrErrorMessage);
    });
};

TEST_F(DeferredMessagesTest, AWorkersMessagesAreShownLaterInTheirOrder) {
    // Item 2 raises a message box, a report and a once-per-key report on a worker.
    OrderedJob<DeferredMessages> job(3, 3, [](int index, int) {
        DeferredMessages messages;
        const DeferredMessages::Capture capture(messages);
        eh::gstrTrappingString = QStringLiteral("item %1").arg(index);
        const int answer = vb::MsgBox(QStringLiteral("note %1").arg(index), vb::vbInformation);
        EXPECT_EQ(answer, vb::vbOK);
        eh::subGlobalErrorHandler(QStringLiteral("broken"), 5, 20, QStringLiteral("fncItem"));
        eh::subGlobalErrorHandlerOnce(QStringLiteral("basket row 3"), QStringLiteral("bad row"), 13,
                                      30, QStringLiteral("fncRows"));
        return messages;
    });
    EXPECT_TRUE(shown_.isEmpty()) << "nothing is shown on a worker";
    for (int i = 1; i <= 3; ++i) {
        std::optional<DeferredMessages> messages = job.next();
        ASSERT_TRUE(messages);
        EXPECT_EQ(messages->size(), 3u);
        EXPECT_FALSE(messages->askedQuestion());
        messages->show(0, 2);
        messages->show(2, messages->size());
    }
    const QStringList expected = {"box: note 1",
                                  "report: 5 - broken at fncItem (item 1)",
                                  "report: 13 - bad row at fncRows (item 1)",
                                  "box: note 2",
                                  "report: 5 - broken at fncItem (item 2)",
                                  "box: note 3",
                                  "report: 5 - broken at fncItem (item 3)"};
    EXPECT_EQ(shown_, expected);
    EXPECT_EQ(eh::gstrTrappingString, "item 3") << "the shown report's step text";
}

TEST_F(DeferredMessagesTest, AQuestionIsMarkedAndGetsItsDefaultAnswer) {
    DeferredMessages messages;
    int answer = 0;
    {
        const DeferredMessages::Capture capture(messages);
        answer = vb::MsgBox(QStringLiteral("Replace?"), vb::vbYesNo | vb::vbDefaultButton2);
    }
    EXPECT_EQ(answer, vb::vbNo);
    EXPECT_TRUE(messages.askedQuestion());
    EXPECT_TRUE(shown_.isEmpty());
    // Outside the capture the same thread's messages are shown again.
    vb::MsgBox(QStringLiteral("direct"));
    EXPECT_EQ(shown_, QStringList{"box: direct"});
}

}  // namespace
}  // namespace pixmoor
