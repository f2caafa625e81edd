// The task executor: rows applied in order on one box, preview and batch modes, the error
// policy, the bounds on sizes, and the box settings that rows leave behind.

#include "batch/tasks/modProcessAllTasks.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "tests/batch/tasks/TaskFixtures.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pixmoor;
using modProcessAllTasks::subProcessPages;
using pixmoor::test::EngineImageBox;
using pixmoor::test::photoLike;
using pixmoor::test::TaskEnvironment;

namespace {

constexpr std::int16_t kBatch = -1;
constexpr std::int16_t kPreview = 0;

struct Executor : ::testing::Test {
    TaskEnvironment env;
    EngineImageBox box{photoLike(100, 50)};

    void run(std::int16_t mode = kBatch) {
        subProcessPages(&env.lvEdit, env.lvEditBatch, box, &env.lvEditPreview, mode);
    }
    bool called(const QString& call) const { return box.calls.contains(call); }
};

}  // namespace

TEST_F(Executor, BasketOfResizeSharpenCanvas) {
    box.setImage(photoLike(640, 480));
    env.addRow("2", {"True", "320", "320"});
    env.addRow("12", {"30"});
    env.addRow("3", {"16777215", "0", "0", "0", "0"});
    run();
    EXPECT_EQ(box.ImageWidth(), 321);
    EXPECT_EQ(box.ImageHeight(), 241);
    EXPECT_EQ(box.image().pixel(320, 240), qRgb(255, 255, 255));
    EXPECT_TRUE(env.reports.isEmpty());
}

TEST_F(Executor, SizesOfCanvasFrameRotateAndScale) {
    const struct {
        QString id;
        QStringList p;
        QSize size;
    } cases[] = {
        {"3", {"255", "0", "0", "0", "0"}, {101, 51}},
        {"3", {"255", "10", "5", "20", "1"}, {131, 57}},
        {"60", {"255", "1", "10"}, {121, 71}},
        {"60", {"255", "0", "2", "1"}, {141, 91}},
        {"60", {"255", "0", "2", "0"}, {100, 50}},
        {"62", {"0"}, {123, 73}},
        {"5", {"False", "90", "0"}, {50, 100}},
        {"2", {"False", "12.5"}, {12, 6}},  // 12.5 % is 12 %, halves to even
        {"2", {"False", "13.5"}, {14, 7}},
        {"2", {"True", "40", "40"}, {40, 20}},
        {"2", {"True", "400", "400"}, {100, 50}},  // never enlarged
        {"1", {"False", "10", "5", "59", "24"}, {50, 20}},
    };
    for (const auto& c : cases) {
        env.lvEditBatch.listItems().Clear();
        box.setImage(photoLike(100, 50));
        env.addRow(c.id, c.p);
        run();
        EXPECT_EQ(box.image().size(), c.size) << c.id.toStdString() << " " << c.p.join(',').toStdString();
    }
    EXPECT_TRUE(env.reports.isEmpty()) << env.reports.join('\n').toStdString();
}

TEST_F(Executor, PreviewStopsAfterTheSelectedRowOfTheListInUse) {
    for (const char* id : {"59", "4", "4", "10", "12"})
        env.addRow(id, {"3"});
    auto appliedRows = [&](std::int16_t mode) {
        box.calls.clear();
        run(mode);
        return box.calls.filter(QRegularExpression("^(Invert|Flip|BlurBy|SharpenBy)")).size();
    };
    EXPECT_EQ(appliedRows(kPreview), 5) << "nothing selected";
    env.lvEdit.setSelectedItem(env.lvEdit.listItems().Item(3));
    EXPECT_EQ(appliedRows(kPreview), 3);
    EXPECT_EQ(appliedRows(kBatch), 5);

    // In edit mode the task pane's list counts, not the browse pane's.
    frmMainBaskets().glngEditMode = 1;
    EXPECT_EQ(appliedRows(kPreview), 5);
    env.lvEditPreview.setSelectedItem(env.lvEditPreview.listItems().Item(2));
    EXPECT_EQ(appliedRows(kPreview), 2);
    frmMainBaskets().glngEditMode = 2;  // no test at all
    EXPECT_EQ(appliedRows(kPreview), 5);
    EXPECT_TRUE(env.reports.isEmpty());
}

TEST_F(Executor, DisplayListShorterThanTheBasketEndsSilently) {
    for (int i = 0; i < 4; ++i)
        env.addRow("59");
    env.lvEdit.listItems().Remove(4);
    env.lvEdit.listItems().Remove(3);
    env.lvEdit.setSelectedItem(env.lvEdit.listItems().Item(1));
    env.lvEdit.listItems().Item(1)->setSelected(false);  // current, but not selected
    ASSERT_NE(env.lvEdit.SelectedItem(), nullptr);
    run(kPreview);
    EXPECT_EQ(box.calls.count("Invert"), 3);
    EXPECT_TRUE(env.reports.isEmpty());
}

TEST_F(Executor, BadParameterSkipsOnlyItsStep) {
    const QImage original = box.image();
    env.addRow("8", {"abc", "True", "True", "True"});
    env.addRow(" 59 ");
    env.addRow("30", {"100", ""});  // an effect row with no second amount does nothing
    env.addRow("4", {" 0 "});
    env.addRow("4", {"00"});
    env.addRow("4", {""});
    run();
    EXPECT_FALSE(called("Brightness 0"));
    EXPECT_TRUE(box.calls.filter("Brightness").isEmpty());
    EXPECT_TRUE(called("Invert"));
    EXPECT_FALSE(called("Picture"));
    EXPECT_EQ(box.calls.filter("Flip").join(','), "Flip 0,Flip 1,Flip 1");
    EXPECT_TRUE(env.reports.isEmpty());
}

TEST_F(Executor, WatermarkFileMissingOrPresent) {
    const QImage original = box.image();
    env.addRow("63", {"True", "30", "0", "/no/such/watermark.png", "255"});
    run();
    EXPECT_EQ(box.image(), original);
    EXPECT_TRUE(box.mergeTransparent);
    EXPECT_EQ(box.mergeTransparency, 30);
    EXPECT_EQ(box.mergeStyle, 0);
    EXPECT_EQ(box.mergeColour, 255);

    test::ScratchDir dir;
    QImage mark(20, 10, QImage::Format_RGB32);
    mark.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(mark.save(dir.file("mark.png")));
    env.lvEditBatch.listItems().Clear();
    env.addRow("63", {"False", "0", "1", dir.file("mark.png"), "0", "7", "5"});
    run();
    EXPECT_EQ(box.image().pixel(5, 7), qRgb(10, 200, 30));   // at left 5, top 7
    EXPECT_NE(box.image().pixel(4, 7), qRgb(10, 200, 30));
}

TEST_F(Executor, PointsOnTheViewAreScaledByTheZoom) {
    box.setImage(photoLike(400, 300));
    env.addRow("64", {"False", "", "True", "0", "0", "DejaVu Sans", "12", "False", "False",
                      "False", "0", "16777215", "0", "9", "Hi", "30", "40"});
    run();
    EXPECT_TRUE(called("DrawText 30 40"));  // AutoZoom off: the point as it is

    // A crop drawn on a 200 x 150 preview of the image: the view shows it at half size.
    env.lvEditBatch.listItems().Clear();
    env.addRow("1", {"False", "10", "20", "109", "69", "200", "150"});
    box.calls.clear();
    run();
    EXPECT_TRUE(box.autoZoom);
    EXPECT_TRUE(called("Crop 20 40 218 138"));
    EXPECT_EQ(box.image().size(), QSize(199, 99));

    // Later rows see the zoom the crop left: the text point is scaled too.
    box.setImage(photoLike(400, 300));
    env.lvEditBatch.listItems().Clear();
    env.addRow("64", {"False", "", "True", "0", "0", "DejaVu Sans", "12", "False", "False",
                      "False", "0", "16777215", "0", "9", "Hi", "30", "41"});
    run();
    EXPECT_TRUE(called("DrawText 60 82"));
    EXPECT_TRUE(env.reports.isEmpty());
}

TEST_F(Executor, TextIsDrawnOnTheImage) {
    box.setImage([] {
        QImage white(200, 100, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }());
    env.addRow("64", {"False", "", "True", "0", "1", "DejaVu Sans", "20", "True", "False",
                      "False", "255", "0", "0", "4", "Pixmoor"});
    run();
    const QImage drawn = box.image();
    int red = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            red += drawn.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 50);
    EXPECT_EQ(drawn.pixel(2, 2), qRgb(255, 255, 255));  // transparent text background
    EXPECT_EQ(box.TextJustify(), 1);
    EXPECT_TRUE(box.TextFont().bold());
}

TEST_F(Executor, EffectRowsRunThroughTheLibrary) {
    const QImage original = box.image();
    env.addRow("29", {"0", "0"});
    run();
    EXPECT_NE(box.image(), original);
    EXPECT_EQ(box.image().size(), original.size());
    // Ids without an action leave the image.
    box.setImage(original);
    for (const char* id : {"0", "6", "80", "99"})
        env.addRow(id, {"10", "0"});
    env.lvEditBatch.listItems().Remove(1);
    run();
    EXPECT_EQ(box.image(), original);
    EXPECT_TRUE(env.reports.isEmpty());
}

TEST_F(Executor, OverflowIsReportedAndEndsTheRun) {
    env.addRow("32", {"256", "0"});
    env.addRow("59");
    run();
    ASSERT_EQ(env.reports.size(), 1);
    EXPECT_TRUE(env.reports[0].startsWith("6 - ")) << env.reports[0].toStdString();
    EXPECT_TRUE(modGlobalErrorHandling::gstrErrorMessage.startsWith(
        "Processing task ID - '32' Parameters -> 256 - 0 -  - "));
    EXPECT_EQ(modGlobalErrorHandling::gstrErrorRoutine, "subProcessPages");
    EXPECT_FALSE(called("Invert"));

    // A zoomed view of no size: the image box's view is never below one pixel, so the row
    // divides by no zero and runs without a report.
    env.lvEditBatch.listItems().Clear();
    env.addRow("1", {"False", "1", "1", "5", "5", "0", "0"});
    run();
    EXPECT_EQ(env.reports.size(), 1);
    EXPECT_EQ(box.calls.filter("Crop").size(), 1);
}

TEST_F(Executor, UnreadableIdsAndOversizedRowsAreSkippedAndReportedOnce) {
    const QImage original = box.image();
    env.addRow("abc");
    env.addRow("70000");
    env.addRow("3", {"0", "40000", "0", "0", "0"});
    env.addRow("2", {"False", "32000"});
    env.addRow("1", {"False", "0", "0", "49999", "10"});
    env.addRow("60", {"0", "1", "20000"});
    env.addRow("1", {"False", "0", "0", "9", "9", "40000", "300"});
    env.addRow("59");
    run();
    EXPECT_EQ(env.reports.size(), 7) << env.reports.join('\n').toStdString();
    EXPECT_EQ(box.calls.filter(QRegularExpression("^(Crop|ScaleImage|ResizeImage)")).size(), 0);
    EXPECT_TRUE(called("Invert"));
    EXPECT_EQ(box.image().size(), original.size());

    // The next image of the batch: the same rows are not reported again.
    box.setImage(original);
    run();
    EXPECT_EQ(env.reports.size(), 7);

    // An image already beyond the bounds may shrink, not grow.
    QImage wide(33000, 2, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    box.setImage(wide);
    env.lvEditBatch.listItems().Clear();
    env.addRow("3", {"0", "0", "0", "0", "0"});
    env.addRow("1", {"False", "0", "0", "9", "1"});
    run();
    EXPECT_EQ(env.reports.size(), 8);
    EXPECT_EQ(box.image().size(), QSize(10, 2));
}

TEST_F(Executor, SettingsPersistAcrossRowsAndImages) {
    env.addRow("63", {"True", "25", "2", "/no/such/file.png", "16777215"});
    env.addRow("62", {"0"});
    env.addRow("5", {"True", "0", "255"});
    run();
    // The shadow left the transparency at 0 but kept the watermark's transparent colour.
    EXPECT_TRUE(box.mergeTransparent);
    EXPECT_EQ(box.mergeColour, 16777215);
    EXPECT_EQ(box.mergeTransparency, 0);
    EXPECT_TRUE(box.resample);
    // A second image on the same box starts from what the first one left.
    env.lvEditBatch.listItems().Clear();
    env.addRow("1", {"True", "1", "10", "10", "40", "30", "255"});
    box.setImage(photoLike(100, 50));
    run();
    EXPECT_EQ(box.image().size(), QSize(31, 21));
    EXPECT_TRUE(called("SelectEllipse"));
    EXPECT_TRUE(box.mergeTransparent);
}

// Each run starts with Resample off: a resampling row of an earlier run (another job on the
// same work box) does not change how a later run resizes.
TEST_F(Executor, ResampleOfAnEarlierRunDoesNotReachTheNextRun) {
    const struct {
        const char* id;
        QStringList p;
    } resizes[] = {
        {"2", {"False", "37"}},
        {"2", {"True", "33", "33"}},
    };
    for (const auto& resize : resizes) {
        SCOPED_TRACE(resize.id + (" " + resize.p.join(',')).toStdString());
        const auto resized = [&] {
            env.lvEditBatch.listItems().Clear();
            env.addRow(resize.id, resize.p);
            box.setImage(photoLike(100, 50));
            run();
            return box.image();
        };
        const QImage before = resized();
        env.lvEditBatch.listItems().Clear();
        env.addRow("5", {"True", "30", "0"});
        run();
        ASSERT_TRUE(box.resample);
        EXPECT_EQ(resized(), before);
    }
}

TEST_F(Executor, EmptyBasketChangesNothing) {
    modGlobalErrorHandling::gstrTrappingString = "before";
    run();
    EXPECT_EQ(modGlobalErrorHandling::gstrTrappingString,
              "Processing all available tasks in the basket");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(box.calls.isEmpty());

    env.addRow("8", {"60", "True", "False", "True"});
    run();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy pointer stays";
    EXPECT_EQ(modGlobalErrorHandling::gstrTrappingString,
              "Brightness (8) P1=60, P2='True', P3='False', P4='True'");
}
