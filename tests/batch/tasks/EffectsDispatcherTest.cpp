// The effects dispatcher on an image box: the routine and arguments of every effect row as the
// library receives them, the image size kept, and ids without a routine leaving the image.

#include "batch/tasks/EffectCall.h"
#include "batch/tasks/TaskCatalogue.h"
#include "batch/tasks/modCommonPixmoorEffects.h"
#include "tests/batch/tasks/TaskFixtures.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using pixmoor::test::EngineImageBox;
using pixmoor::test::photoLike;

namespace {

// Records the calls the dispatcher makes and draws a plain picture of the source's size.
struct RecordingLibrary {
    RecordingLibrary() {
        previous = setEffectsLibrary([this](const EffectCall& call, QImage& d, const QImage& s) {
            calls.push_back(call);
            sourceSizes.push_back(s.size());
            d = QImage(s.size(), QImage::Format_RGB32);
            d.fill(qRgb(1, 2, 3));
        });
    }
    ~RecordingLibrary() { setEffectsLibrary(previous); }

    std::vector<EffectCall> calls;
    std::vector<QSize> sourceSizes;
    EffectsLibrary previous;
};

}  // namespace

TEST(EffectsDispatcher, EveryEffectRowReachesItsRoutineAndKeepsTheSize) {
    RecordingLibrary library;
    ui::PictureBox source, destination;
    EngineImageBox box(photoLike(37, 23));
    int effects = 0;
    for (const TaskCatalogueEntry& task : taskCatalogue()) {
        if (task.action != TaskAction::Effect)
            continue;
        SCOPED_TRACE(task.id);
        ++effects;
        modCommonPixmoor::subApplyEffect(task.id, box, source, destination, 62, 0x00FF00);
        ASSERT_EQ(library.calls.size(), std::size_t(effects));
        EXPECT_EQ(library.calls.back(), *fncEffectCall(task.id, 62, 0x00FF00));
        EXPECT_EQ(library.sourceSizes.back(), QSize(37, 23));
        EXPECT_EQ(box.ImageWidth(), 37);
        EXPECT_EQ(box.ImageHeight(), 23);
        EXPECT_EQ(box.image().pixel(5, 5), qRgb(1, 2, 3)) << "the drawn result is not in the box";
        box.setImage(photoLike(37, 23));
    }
    EXPECT_EQ(effects, 55);
}

TEST(EffectsDispatcher, OverflowStopsBeforeTheLibrary) {
    RecordingLibrary library;
    ui::PictureBox source, destination;
    EngineImageBox box(photoLike(20, 10));
    const QImage before = box.image();
    EXPECT_THROW(modCommonPixmoor::subApplyEffect(tfWavesSimple, box, source, destination, 256, 0),
                 vb::Err);
    EXPECT_TRUE(library.calls.empty());
    EXPECT_EQ(box.image(), before);
}

TEST(EffectsDispatcher, IdsWithoutRoutineLeaveTheImage) {
    ui::PictureBox source, destination;
    EngineImageBox box(photoLike(30, 20));
    // An earlier effect leaves its drawing in the destination picture.
    modCommonPixmoor::subApplyEffect(tfTonesSepia, box, source, destination, 0, 0);
    const QImage afterSepia = box.image();
    box.setImage(photoLike(30, 20));
    const QImage fresh = box.image();
    for (std::int32_t id : {0, 6, 80, 99, -4}) {
        modCommonPixmoor::subApplyEffect(id, box, source, destination, 10, 0);
        EXPECT_EQ(box.image(), fresh) << id;
    }
    EXPECT_NE(afterSepia, fresh);
}

TEST(EffectsDispatcher, RealEffectOnTheBox) {
    ui::PictureBox source, destination;
    EngineImageBox box(photoLike(64, 48));
    const QImage before = box.image();
    modCommonPixmoor::subApplyEffect(tfMosaic, box, source, destination, 8, 0);
    const QImage after = box.image();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    // Mosaic: every 8 x 8 block is one colour.
    EXPECT_EQ(after.pixel(8, 8), after.pixel(15, 15));
    EXPECT_EQ(source.Picture(), nullptr) << "the source picture keeps a copy of the image";
    // The same effect again gives the same picture (the destination is reused).
    box.setImage(before);
    modCommonPixmoor::subApplyEffect(tfMosaic, box, source, destination, 8, 0);
    EXPECT_EQ(box.image(), after);
}

// A worker of a batch draws effects into a picture of its own instead of the main window's work
// pictures: every effect gives the same image either way, whatever the picture held before.
TEST(EffectsDispatcher, APlainDestinationDrawsWhatThePictureBoxesDraw) {
    const QImage photo = photoLike(41, 29);
    for (const TaskCatalogueEntry& task : taskCatalogue()) {
        if (task.action != TaskAction::Effect)
            continue;
        SCOPED_TRACE(task.id);
        ui::PictureBox source, destination;
        EngineImageBox boxes(photo);
        modCommonPixmoor::subApplyEffect(task.id, boxes, source, destination, 40, 0x2040C0);
        for (const QRgb before : {qRgb(0, 0, 0), qRgb(255, 255, 255)}) {
            QImage drawn(41, 29, QImage::Format_RGB32);
            drawn.fill(before);
            EngineImageBox plain(photo);
            modCommonPixmoor::subApplyEffect(task.id, plain, drawn, 40, 0x2040C0);
            ASSERT_EQ(plain.image(), boxes.image());
        }
    }
}
