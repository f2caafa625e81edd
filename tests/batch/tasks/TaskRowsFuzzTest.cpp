// Task rows come from basket files: any text may stand in the id and the parameters. Rows of
// every task id with parameters drawn from numbers at and beyond the limits, words, blanks
// and broken numbers must leave a valid image within the size bounds, end with the pointer
// restored, and never crash or allocate without bound.

#include "batch/tasks/TaskCatalogue.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "tests/batch/tasks/TaskFixtures.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <random>

using namespace pixmoor;
using pixmoor::test::EngineImageBox;
using pixmoor::test::photoLike;
using pixmoor::test::TaskEnvironment;

TEST(TaskRowsFuzz, AnyRowTextLeavesAValidImage) {
    const QStringList values = {"",      "0",     "1",          "-1",     "2",      "4",
                                "9",     "100",   "255",        "256",    "-300",   "40000",
                                "-40000", "32767", "2147483648", "abc",    "True",   "false",
                                "1.5",   "2,5",   "1e9",        " 7 ",    "0x10",   "\x01",
                                "16777215", "-2147483648", "DejaVu Sans", "Text \u00e9\u4e2d"};
    QStringList ids = {"", "abc", "-1", "6", "18", "80", "99999", " 12 ", "1.5"};
    for (const TaskCatalogueEntry& entry : taskCatalogue())
        ids << QString::number(entry.id);

    std::mt19937 random(20261217);
    auto pick = [&](const QStringList& from) {
        return from[int(random() % std::uint32_t(from.size()))];
    };

    for (int round = 0; round < 12; ++round) {
        TaskEnvironment env;
        EngineImageBox box{photoLike(48, 32)};
        for (int row = 0; row < 40; ++row) {
            QStringList p;
            for (int k = 0; k < 17; ++k)
                p << pick(values);
            env.addRow(pick(ids), p);
        }
        modProcessAllTasks::subProcessPages(&env.lvEdit, env.lvEditBatch, box,
                                            &env.lvEditPreview, -1);
        ASSERT_TRUE(box.ImageLoaded()) << "round " << round;
        EXPECT_GT(box.ImageWidth(), 0);
        EXPECT_GT(box.ImageHeight(), 0);
        EXPECT_LE(box.ImageWidth(), 32767);
        EXPECT_LE(box.ImageHeight(), 32767);
        EXPECT_LE(std::int64_t(box.ImageWidth()) * box.ImageHeight(), std::int64_t(1) << 28);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}
