/*
 * Exercises the GDI+ session object: finding encoders, reporting errors, and loading or redrawing
 * pictures into a box. The placement and fitting arithmetic is tested first on plain numbers. The
 * picture tests then probe single pixels on both sides of the computed edges, so an offset wrong
 * by one shows up. Colours passed as plain numbers have red in their lowest byte, unlike the qRgb
 * values they are compared with.
 */
#include "batch/loading/cGDIP.h"
#include "batch/loading/modBitmapPro.h"
#include "platform/gdi/HandleRegistry.h"
#include "tests/batch/loading/LoadingFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

using namespace pixmoor;
using pixmoor::test::ScratchDir;
using pixmoor::test::loading::solidImage;

TEST(cGDIP, EncodersAreFoundByPatternWhateverTheCase) {
    cGDIP gdip;
    const std::int32_t gif = gdip.ExtensionExists(QStringLiteral("*.gif"));
    // A missing pattern gives -1, so this must hold before the index is used for the lookups
    // below.
    ASSERT_GE(gif, 0);
    EXPECT_EQ(gdip.ExtensionExists(QStringLiteral("*.GIF")), gif);
    EXPECT_EQ(gdip.Encoder(gdip.EncoderClsid(gif))->mimeType, QStringLiteral("image/gif"));
    // One encoder answers to several patterns, so both must give the same index.
    EXPECT_EQ(gdip.ExtensionExists(QStringLiteral("*.JFIF")),
              gdip.ExtensionExists(QStringLiteral("*.jpg")));
    // The pattern has to match as a whole: neither the bare extension nor an empty one after the
    // dot counts.
    for (const char* missing : {"*.xyz", "gif", "*.", ""})
        EXPECT_EQ(gdip.ExtensionExists(QString::fromLatin1(missing)), -1) << missing;
    // The count is one past the last valid index and gives a null id.
    EXPECT_TRUE(gdip.EncoderClsid(gdip.EncoderCount()).isNull());
    EXPECT_EQ(cGDIP::ClsidFromString(QStringLiteral("{557CF402-1A04-11D3-9A73-0000F81EF32E}")),
              gdip.EncoderClsid(gif));
    EXPECT_TRUE(cGDIP::ClsidFromString(QStringLiteral("{not an id}")).isNull());
}

TEST(cGDIP, ErrorsAreRaisedWithTheirStatusText) {
    cGDIP gdip;
    // The spy has to be connected before the errors are raised, since it records only later
    // signals.
    QSignalSpy spy(&gdip, &cGDIP::GdiError);
    gdip.Error(UnknownImageFormat, QStringLiteral("cBitmap"));
    // 99 is no known status, so the general text is expected in its place.
    gdip.Error(99, QStringLiteral("cFont"));
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][1].toString(), QStringLiteral("Unknown Image Format"));
    EXPECT_EQ(spy[0][2].toString(), QStringLiteral("cBitmap"));
    EXPECT_EQ(spy[1][1].toString(), QStringLiteral("Unknown GDI+ Error"));
    EXPECT_EQ(cGDIP::StatusText(PropertyNotSupported), QStringLiteral("Property Not Supported"));
}

TEST(cGDIP, PlacementRoundsHalvesToEven) {
    struct Case {
        QSize image, box;
        QSize drawn;
        QPoint offset;
    } cases[] = {
        {{200, 100}, {100, 100}, {100, 50}, {0, 25}},
        {{100, 300}, {100, 100}, {33, 100}, {34, 0}},  // 33.5 rounds to 34
        {{160, 120}, {160, 120}, {160, 120}, {0, 0}},
        {{10, 10}, {100, 50}, {50, 50}, {25, 0}},  // scaled up into the box
    };
    for (const Case& c : cases) {
        const CanvasPlacement place = fncPlaceInCanvas(c.image, c.box, true);
        EXPECT_EQ(place.drawn, c.drawn);
        EXPECT_EQ(place.offset, c.offset);
    }
    // Without keeping the ratio the box is filled completely and no margin remains.
    EXPECT_EQ(fncPlaceInCanvas({200, 100}, {100, 100}, false).drawn, QSize(100, 100));
}

TEST(cGDIP, FitInBoxScalesDownOnly) {
    struct Case {
        int w, h, boxW, boxH, outW, outH;
    } cases[] = {{4000, 3000, 160, 120, 160, 120},
                 {100, 50, 160, 120, 100, 50},
                 {3000, 4000, 160, 120, 90, 120},
                 {400, 100, 160, 120, 160, 40},
                 {0, 100, 160, 120, 0, 100}};
    for (const Case& c : cases) {
        std::int32_t w = 0, h = 0;
        modBitmapPro::subFitInBox(c.w, c.h, c.boxW, c.boxH, w, h);
        EXPECT_EQ(QSize(w, h), QSize(c.outW, c.outH)) << c.w << "x" << c.h;
    }
}

TEST(cGDIP, LoadModesAndBitmapRedraw) {
    cGDIP gdip;
    ScratchDir dir;
    const QString path = dir.file("tall.png");
    ASSERT_TRUE(solidImage(100, 300, qRgb(10, 200, 30)).save(path));
    std::int32_t w = 0, h = 0;

    // Mode 0 keeps the size whatever the box and ratio flag.
    gdi::PicturePtr picture = gdip.LoadPictureGDIPlus(path, 0, 7, 7, 0, false, w, h);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image().size(), QSize(100, 300));
    // Mode 1 scales down into the box.
    picture = gdip.LoadPictureGDIPlus(path, 1, 160, 120, 0, true, w, h);
    ASSERT_TRUE(picture);
    // 120 / 300 = 0.4 is the tighter factor, so the width becomes 40.
    EXPECT_EQ(picture->image().size(), QSize(40, 120));
    // Mode 2: box size, image drawn 33 x 100 at (34, 0) on the back colour.
    picture = gdip.LoadPictureGDIPlus(path, 2, 100, 100, 0x0000FF, true, w, h);
    ASSERT_TRUE(picture);
    // The reported size is that of the file, not that of the box.
    EXPECT_EQ(QSize(w, h), QSize(100, 300));
    // The 33 image columns are 34 to 66. Columns 33 and 67 are the nearest ones on either side and
    // show the back colour, red.
    EXPECT_EQ(picture->image().pixel(33, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture->image().pixel(34, 0), qRgb(10, 200, 30));
    EXPECT_EQ(picture->image().pixel(66, 99), qRgb(10, 200, 30));
    EXPECT_EQ(picture->image().pixel(67, 99), qRgb(255, 0, 0));
    // Without keeping the ratio the image is stretched over the box.
    picture = gdip.LoadPictureGDIPlus(path, 2, 100, 100, 0x0000FF, false, w, h);
    EXPECT_EQ(picture->image().pixel(0, 0), qRgb(10, 200, 30));

    // A bitmap handle is redrawn the same way; other handle kinds and dead handles give none.
    const gdi::PicturePtr source = gdi::Picture::fromImage(solidImage(200, 100, qRgb(0, 0, 0)));
    picture = gdip.ResizePicture(source->handle(), 200, 100, gdi::vbPicTypeBitmap, 100, 100, 2,
                                 0xFFFFFF, true);
    ASSERT_TRUE(picture);
    // 200 x 100 is drawn 100 x 50 from row 25 on, so row 24 is the last white one above it.
    EXPECT_EQ(picture->image().pixel(50, 24), qRgb(255, 255, 255));
    EXPECT_EQ(picture->image().pixel(50, 25), qRgb(0, 0, 0));
    EXPECT_FALSE(
        gdip.ResizePicture(source->handle(), 200, 100, gdi::vbPicTypeIcon, 100, 100, 2, 0, true));
    EXPECT_FALSE(gdip.ResizePicture(0, 200, 100, gdi::vbPicTypeBitmap, 100, 100, 2, 0, true));

    // Missing files and impossible boxes give none, quietly.
    EXPECT_FALSE(gdip.LoadPictureGDIPlus(dir.file("none.png"), 0, -1, -1, 0, true, w, h));
    // A box of zero width leaves nothing to draw into.
    EXPECT_FALSE(gdip.LoadPictureGDIPlus(path, 2, 0, 100, 0, true, w, h));
}

TEST(cGDIP, TransparentPixelsShowTheBackColour) {
    cGDIP gdip;
    ScratchDir dir;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // One opaque pixel shows that the back colour replaces only the transparent ones and doesn't
    // cover the whole picture.
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    const QString path = dir.file("alpha.png");
    ASSERT_TRUE(image.save(path));
    std::int32_t w = 0, h = 0;
    const gdi::PicturePtr picture = gdip.LoadPictureGDIPlus(path, 0, -1, -1, 0x00FF00, true, w, h);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture->image().pixel(3, 3), qRgb(0, 255, 0));
}
