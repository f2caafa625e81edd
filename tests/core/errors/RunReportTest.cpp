/*
 * Checks the text that a report of failed or damaged files produces, using made-up names and no
 * real files. Entries go in by kind and name, one report can be appended to another, and the
 * result is read back through its counts, its text and its combination with a job's own message.
 * Showing is tested through a scoped message box handler that takes the place of a real box.
 */
#include "core/errors/RunReport.h"
#include "platform/vb/MsgBox.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using Kind = RunReport::Kind;

TEST(RunReport, GroupsKindsInOrderAndCutsLongListsWithACount) {
    RunReport first;
    first.add(Kind::LostMetadata, "big.jpg", "XMP");
    for (int i = 1; i <= RunReport::kNamesShown + 3; ++i)
        first.add(Kind::NotLoaded, QStringLiteral("bad%1.dds").arg(i));
    RunReport worker;
    worker.add(Kind::Damaged, "cut.jpg");
    first.append(worker);

    EXPECT_EQ(first.count(Kind::NotLoaded), RunReport::kNamesShown + 3);
    EXPECT_EQ(first.count(Kind::Damaged), 1);
    const QString text = first.text();
    // Not loaded first, then damaged, then lost metadata, whatever the order of adding.
    const auto notLoaded = text.indexOf("11 item(s) could not be loaded");
    const auto damaged = text.indexOf("1 item(s) are damaged");
    const auto lost = text.indexOf("big.jpg (XMP)");
    ASSERT_GE(notLoaded, 0);
    EXPECT_GT(damaged, notLoaded);
    EXPECT_GT(lost, damaged);
    // Eleven names were added and eight are listed, so bad1 to bad8 appear and the other three
    // become the count.
    EXPECT_TRUE(text.contains("bad8.dds"));
    EXPECT_FALSE(text.contains("bad9.dds"));
    EXPECT_TRUE(text.contains("and 3 more"));
}

TEST(RunReport, AnEmptyReportSaysNothing) {
    int shown = 0;
    // The comma expression counts the box first and then answers it with OK.
    vb::ScopedMsgBoxHandler handler([&](const vb::MsgBoxRequest&) { return ++shown, int(vb::vbOK); });
    RunReport report;
    EXPECT_TRUE(report.text().isEmpty());
    report.show();
    EXPECT_EQ(shown, 0);
    report.add(Kind::NotLoaded, "x.png");
    report.show();
    EXPECT_EQ(shown, 1);
}

// A job with a closing message of its own tells the report in the same box, after it.
TEST(RunReport, AJobsOwnMessageComesFirstInTheSameBox) {
    RunReport report;
    EXPECT_EQ(report.withText("No document was written."), "No document was written.");
    report.add(Kind::NotLoaded, "a", "unknown format");
    EXPECT_EQ(report.withText("No document was written."),
              "No document was written.\r\n\r\n1 item(s) could not be loaded and were skipped:\r\na (unknown format)");
    // With no message of the job's own, the report stands alone, without leading blank lines.
    EXPECT_EQ(report.withText(QString()), report.text());
}
