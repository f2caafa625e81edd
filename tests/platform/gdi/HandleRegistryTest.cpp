/*
 * Handles for bitmaps, packed DIBs and windows are created, looked up and released through the
 * static registry, and pictures are checked as owners of bitmap handles. The registry's state is
 * shared by the whole process, so both tests record the object count first and compare with it
 * after releasing what they made. A bitmap leaves the registry by deletion or with the last
 * picture owning it, a packed DIB by being taken, and a window when its widget is destroyed.
 */
#include "platform/gdi/HandleRegistry.h"
#include "platform/gdi/Picture.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <memory>
#include <set>

using namespace pixmoor::gdi;

namespace {

QImage filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TEST(HandleRegistry, OneNumberSpaceTellsTheKindOfEveryHandle) {
    const int before = HandleRegistry::objectCount();
    const Handle bitmap = HandleRegistry::createBitmap(filled(3, 2, qRgb(1, 2, 3)));
    const Handle dib = HandleRegistry::createPackedDib(QByteArray(40, '\0'));
    // The widget is held by pointer so that it can be destroyed in the middle of the test while
    // its handle number is still known.
    auto widget = std::make_unique<QWidget>();
    const Handle window = HandleRegistry::windowHandle(widget.get());

    // A set drops duplicates, so a size of 3 proves that the numbers differ across the kinds.
    EXPECT_EQ(std::set<Handle>({bitmap, dib, window}).size(), 3u);
    for (Handle h : {bitmap, dib, window})
        EXPECT_GT(h, 0);
    EXPECT_EQ(HandleRegistry::kind(bitmap), HandleKind::Bitmap);
    EXPECT_EQ(HandleRegistry::kind(dib), HandleKind::PackedDib);
    EXPECT_EQ(HandleRegistry::kind(window), HandleKind::Window);
    EXPECT_EQ(HandleRegistry::kind(0), HandleKind::None);
    // Zero means no handle, so a null image is refused without an entry being registered.
    EXPECT_EQ(HandleRegistry::createBitmap(QImage()), 0);

    // Asking one kind for another gives nothing.
    EXPECT_EQ(HandleRegistry::bitmap(bitmap).pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_TRUE(HandleRegistry::bitmap(dib).isNull());
    EXPECT_TRUE(HandleRegistry::packedDib(bitmap).isEmpty());
    EXPECT_EQ(HandleRegistry::window(bitmap), nullptr);
    // A take that asks for the wrong kind must leave the object in place; the next line confirms
    // that the bitmap survived.
    EXPECT_TRUE(HandleRegistry::takePackedDib(bitmap).isEmpty());
    EXPECT_EQ(HandleRegistry::kind(bitmap), HandleKind::Bitmap);

    // The same widget keeps its number until it is destroyed; windows are not deleted objects.
    EXPECT_EQ(HandleRegistry::windowHandle(widget.get()), window);
    EXPECT_EQ(HandleRegistry::window(window), widget.get());
    EXPECT_FALSE(HandleRegistry::deleteObject(window));
    widget.reset();
    EXPECT_EQ(HandleRegistry::kind(window), HandleKind::None);

    // Taking a packed bitmap consumes it; deleting releases a bitmap once.
    EXPECT_EQ(HandleRegistry::takePackedDib(dib).size(), 40);
    EXPECT_EQ(HandleRegistry::kind(dib), HandleKind::None);
    EXPECT_TRUE(HandleRegistry::deleteObject(bitmap));
    EXPECT_FALSE(HandleRegistry::deleteObject(bitmap));
    EXPECT_EQ(HandleRegistry::objectCount(), before);
}

TEST(Picture, OwnsItsBitmapAndReportsHiMetric) {
    const int before = HandleRegistry::objectCount();
    {
        PicturePtr picture = Picture::fromImage(filled(100, 37, qRgb(9, 9, 9)));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->type(), vbPicTypeBitmap);
        // One inch is 2540 HiMetric units, so 100 * 2540 / 96 = 2645.8, rounded to 2646. For the
        // height, 37 * 2540 / 96 = 978.96 gives 979, which converts back to 37.
        EXPECT_EQ(picture->width(), 2646);  // 100 px at 96 dpi
        EXPECT_EQ(picture->height(), 979);
        EXPECT_EQ(hiMetricToPixels(picture->height()), 37);
        EXPECT_EQ(HandleRegistry::bitmap(picture->handle()).size(), QSize(100, 37));

        // With two owners, dropping the first must not release the bitmap; it goes when the second
        // leaves the scope.
        PicturePtr shared = picture;
        picture.reset();
        EXPECT_EQ(HandleRegistry::kind(shared->handle()), HandleKind::Bitmap);
    }
    EXPECT_EQ(HandleRegistry::objectCount(), before);

    const Handle handed = HandleRegistry::createBitmap(filled(4, 4, qRgb(0, 0, 0)));
    Handle kept = 0;
    {
        // The picture takes over the existing handle instead of copying the bitmap, so the caller
        // must not delete it afterwards. The number is kept outside the scope to show that it dies
        // with the picture.
        PicturePtr adopted = Picture::fromBitmapHandle(handed);
        ASSERT_TRUE(adopted);
        kept = adopted->handle();
        EXPECT_EQ(kept, handed);
    }
    EXPECT_EQ(HandleRegistry::kind(kept), HandleKind::None);
    EXPECT_FALSE(Picture::fromBitmapHandle(kept));
    EXPECT_FALSE(Picture::fromImage(QImage()));

    // The round trip depends on rounding: 1 pixel is 26.46 units, stored as 26, which is 0.98
    // pixels on the way back. Cutting off the fraction there would give 0.
    for (int px : {0, 1, 2, 95, 96, 1000, 4000})
        EXPECT_EQ(hiMetricToPixels(pixelsToHiMetric(px)), px);
}
