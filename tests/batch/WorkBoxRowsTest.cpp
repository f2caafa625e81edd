// Basket rows made on work boxes: with several workers the loop gets what the plain loop of one
// worker gets, also when the loop itself changes its box between the rows.
#include "batch/ImageBoxAdapter.h"
#include "batch/WorkBoxRows.h"

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

struct Inputs {
    QString source;
    int position = 0;
    friend bool operator==(const Inputs&, const Inputs&) = default;
};

struct Made {
    QByteArray start;
    bool onWorker = false;
};

struct RowsRun {
    std::vector<Made> made;
    std::vector<QString> reported;
    QByteArray end;
};

std::vector<Inputs> basket(int rows) {
    std::vector<Inputs> inputs;
    for (int i = 1; i <= rows; ++i)
        inputs.push_back({QStringLiteral("row%1.png").arg(i), i});
    return inputs;
}

// Each row notes the settings it starts from, leaves JPEG quality `left` on its box and reports
// every even row as not loaded; with `loopQuality` the loop sets the quality of its own box
// after each row to that plus the row's number.
RowsRun runRows(int workers, std::int32_t left, std::optional<std::int32_t> loopQuality) {
    ImageBoxAdapter box;
    box.setJPEGQuality(70);
    RunReport report;
    const std::vector<Inputs> inputs = basket(9);
    RowsRun run;
    {
        WorkBoxRows<Made, Inputs> rows(
            box, nullptr, inputs, workers,
            {.sharedBox = true, .quietRowsOnly = true, .tasks = {}, .report = &report},
            [left](const WorkBoxRow& at, const Inputs& row) {
                Made made{at.box.Settings(), at.onWorker()};
                at.box.setJPEGQuality(left);
                if (row.position % 2 == 0)
                    at.report->add(RunReport::Kind::NotLoaded, row.source);
                return made;
            });
        for (const Inputs& row : inputs) {
            run.made.push_back(rows.fncTake(row));
            if (loopQuality)
                box.setJPEGQuality(*loopQuality + row.position);
        }
    }
    for (const RunReport::Entry& entry : report.entries())
        run.reported.push_back(entry.item);
    run.end = box.Settings();
    return run;
}

TEST(WorkBoxRows, SharedBoxRowsStandOnWorkersAndJoinTheReportInOrder) {
    const RowsRun plain = runRows(1, 70, std::nullopt);
    const RowsRun side = runRows(4, 70, std::nullopt);
    ASSERT_EQ(side.made.size(), plain.made.size());
    for (std::size_t i = 0; i < plain.made.size(); ++i) {
        EXPECT_EQ(side.made[i].start, plain.made[i].start) << "row " << i + 1;
        EXPECT_FALSE(plain.made[i].onWorker);
        // Row 1 is made on the loop's box; the rows after it found the settings it left.
        EXPECT_EQ(side.made[i].onWorker, i > 0) << "row " << i + 1;
    }
    const std::vector<QString> even{"row2.png", "row4.png", "row6.png", "row8.png"};
    EXPECT_EQ(plain.reported, even);
    EXPECT_EQ(side.reported, even);
    EXPECT_EQ(side.end, plain.end);
}

TEST(WorkBoxRows, RowsAfterTheLoopChangedItsBoxAreMadeAgainThere) {
    const RowsRun plain = runRows(1, 40, 80);
    const RowsRun side = runRows(4, 40, 80);
    ASSERT_EQ(side.made.size(), plain.made.size());
    for (std::size_t i = 0; i < plain.made.size(); ++i) {
        EXPECT_EQ(side.made[i].start, plain.made[i].start) << "row " << i + 1;
        if (i > 0) {
            EXPECT_NE(plain.made[i].start, plain.made[i - 1].start);
        }
    }
    EXPECT_EQ(side.reported, plain.reported);
    EXPECT_EQ(side.end, plain.end);
}

}  // namespace
}  // namespace pixmoor
