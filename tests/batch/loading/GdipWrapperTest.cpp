/*
 * Exercises the bitmap, graphics, font and session wrappers by checking the status each call
 * returns and then reading pixels, formats and properties back. A bitmap gets a session through
 * its gdip pointer only in the tests of the error signal and of the encoders; the others work
 * without one. Drawing runs through a cGraphics attached to a bitmap, which is disposed before the
 * canvas is read. Pictures come in through the handle of a gdi::Picture that stays in scope while
 * the handle is used.
 */
#include "batch/loading/cBitmap.h"
#include "batch/loading/cFont.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/cGraphics.h"
#include "tests/batch/loading/LoadingFixtures.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QSignalSpy>

using namespace pixmoor;
using pixmoor::test::ScratchDir;
using pixmoor::test::graphicengine::maxChannelDifference;
using pixmoor::test::graphicengine::patternImage;
using pixmoor::test::loading::solidImage;

TEST(cBitmap, PropertyItemsKeepTheLowBytesOfTheirType) {
    cBitmap bitmap;
    // Nothing can be set on an empty bitmap.
    EXPECT_EQ(bitmap.SetPropertyItem(PropertyTagLoopCount, PropertyTagTypeShort, 3),
              InvalidParameter);
    ASSERT_EQ(bitmap.CreateFromScan0(4, 2, 0, PixelFormat32bppARGB, nullptr), Ok);
    struct Case {
        std::int16_t type;
        // A byte item keeps 8 bits, so 0x1234 comes back as 0x34; a short keeps 16, so 0x12345
        // comes back as 0x2345; a long holds all 32 bits with the sign.
        std::int32_t value, expected;
    } cases[] = {{PropertyTagTypeByte, 0x1234, 0x34},
                 {PropertyTagTypeShort, 0x12345, 0x2345},
                 {PropertyTagTypeLong, -5, -5}};
    for (const Case& c : cases) {
        // The same id is set again with another type on each pass, so the new type must replace
        // the old one: a leftover byte item would return 0x45 instead of 0x2345.
        ASSERT_EQ(bitmap.SetPropertyItem(0x0320, c.type, c.value), Ok);
        std::int32_t value = 0;
        ASSERT_EQ(bitmap.GetPropertyItem(0x0320, value), Ok);
        EXPECT_EQ(value, c.expected) << c.type;
    }
    // A type without an element size sets nothing and succeeds.
    EXPECT_EQ(bitmap.SetPropertyItem(0x0321, PropertyTagTypeASCII, 65), Ok);
    std::int32_t value = 0;
    EXPECT_EQ(bitmap.GetPropertyItem(0x0321, value), PropertyNotFound);
    const std::int32_t delays[] = {5, 6, 7};
    ASSERT_EQ(bitmap.SetPropertyItemArray(PropertyTagFrameDelay, delays), Ok);
    // Frames count from 0, so index 2 is the third and last delay. Past the end GetDelay falls
    // back to 0, while GetPropertyItem reports the bad index.
    EXPECT_EQ(bitmap.GetDelay(2), 7);
    EXPECT_EQ(bitmap.GetDelay(3), 0);
    EXPECT_EQ(bitmap.GetPropertyItem(PropertyTagFrameDelay, value, 3), InvalidParameter);
}

TEST(cBitmap, FailuresAreKeptAndReportedToTheSession) {
    cGDIP gdip;
    // The spy records only signals sent after it is connected, so it comes before the first
    // failing call.
    QSignalSpy spy(&gdip, &cGDIP::GdiError);
    cBitmap bitmap;
    bitmap.gdip = &gdip;
    EXPECT_EQ(bitmap.LoadFromFile(QStringLiteral("/nonexistent/x.png")), FileNotFound);
    EXPECT_EQ(bitmap.CurErr(), FileNotFound);
    EXPECT_EQ(bitmap.Handle(), 0);
    EXPECT_EQ(bitmap.CreateFromStream("not a picture"), UnknownImageFormat);
    // Rows shorter than the pixels they must hold.
    const uchar data[8] = {};
    // Four pixels of 32 bits need 16 bytes a row; a stride of 3 cannot hold them.
    EXPECT_EQ(bitmap.CreateFromScan0(4, 2, 3, PixelFormat32bppRGB, data), InvalidParameter);
    // One signal for each of the three failures above. The second signal argument carries the
    // error text.
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy[0][1].toString(), QStringLiteral("File Not Found"));
    // Two pixels of 4 bytes fill the stride of 8 and the whole of data. The success also clears
    // the error kept from the call before.
    ASSERT_EQ(bitmap.CreateFromScan0(2, 1, 8, PixelFormat32bppRGB, data), Ok);
    EXPECT_EQ(bitmap.CurErr(), Ok);
    EXPECT_EQ(bitmap.PixelFormat(), PixelFormat32bppRGB);
}

TEST(cBitmap, RotationsFlipsAndTransparency) {
    cBitmap bitmap;
    // Unequal sides show whether a turn swapped width and height, and the single red corner shows
    // which way it went.
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(Qt::white);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    ASSERT_EQ(bitmap.CreateFromStream([&] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        source.save(&buffer, "PNG");
        return png;
    }()),
              Ok);
    // Where the red corner pixel ends up after each operation.
    const struct {
        std::int32_t type;
        QSize size;
        // The combined cases fix the order: turn first, then flip. Rotate90 takes the corner to
        // (1, 0) and the flip then takes it to (0, 0); flipping first would leave it at (1, 2).
        QPoint red;
    } cases[] = {{Rotate90FlipNone, {2, 3}, {1, 0}},  {Rotate180FlipNone, {3, 2}, {2, 1}},
                 {Rotate270FlipNone, {2, 3}, {0, 2}}, {RotateNoneFlipX, {3, 2}, {2, 0}},
                 {Rotate90FlipX, {2, 3}, {0, 0}},     {Rotate270FlipX, {2, 3}, {1, 2}}};
    for (const auto& c : cases) {
        cBitmap copy;
        // A fresh clone for each case keeps the operations from adding up.
        ASSERT_EQ(copy.CreateFromClone(3, 2, bitmap, PixelFormat32bppRGB), Ok);
        ASSERT_EQ(copy.RotateFlip(c.type), Ok);
        EXPECT_EQ(QSize(copy.Width(), copy.Height()), c.size) << c.type;
        EXPECT_EQ(copy.GetPixelLong(c.red.x(), c.red.y()), 0xFFFF0000u) << c.type;
    }
    ASSERT_EQ(bitmap.MakeTransparent(0xFFFFFF), Ok);
    EXPECT_EQ(bitmap.PixelFormat(), PixelFormat32bppARGB);
    // Pixel (1, 1) was white and loses its alpha, while the red corner stays opaque.
    EXPECT_EQ(bitmap.GetPixelLong(1, 1) >> 24, 0u);
    EXPECT_EQ(bitmap.GetPixelLong(0, 0), 0xFFFF0000u);
    // With a width of 3 the last column is 2. Reading past it returns 0, which could also be a
    // real pixel, so the kept error is what tells them apart.
    EXPECT_EQ(bitmap.GetPixelLong(3, 0), 0u);
    EXPECT_EQ(bitmap.CurErr(), InvalidParameter);
}

TEST(cBitmap, PalettesAndConversion) {
    cBitmap source, bitmap;
    ASSERT_EQ(source.CreateFromScan0(2, 2, 0, PixelFormat32bppRGB, nullptr), Ok);
    // The clone may not be wider than its source, which is 2 pixels.
    EXPECT_EQ(bitmap.CreateFromClone(3, 2, source, PixelFormat8bppIndexed), InvalidParameter);
    ASSERT_EQ(bitmap.CreateFromClone(2, 2, source, PixelFormat8bppIndexed), Ok);
    EXPECT_EQ(bitmap.PixelFormat(), PixelFormat8bppIndexed);
    // Pixel (0, 0) uses palette index 0, so a new entry 0 recolours it. Making that entry
    // transparent then shows at (1, 1) as well.
    ASSERT_EQ(bitmap.SetPalette({qRgb(10, 20, 30)}), Ok);
    EXPECT_EQ(bitmap.GetPixelLong(0, 0), qRgb(10, 20, 30));
    ASSERT_EQ(bitmap.SetTransColor(0), Ok);
    EXPECT_EQ(bitmap.GetPixelLong(1, 1) >> 24, 0u);
    // An 8-bit index ends at 255.
    EXPECT_EQ(bitmap.SetTransColor(256), InvalidParameter);
    // Asking for a transparent colour appends a third entry after black and white.
    const QList<QRgb> bw = bitmap.InitializePalette(PaletteTypeFixedBW, true, 0);
    EXPECT_EQ(bw, (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgba(0, 0, 0, 0)}));

    cBitmap photo;
    EXPECT_EQ(photo.CreateFromHBitmap(0), InvalidParameter);
    const gdi::PicturePtr picture = gdi::Picture::fromImage(patternImage(16, 8));
    ASSERT_EQ(photo.CreateFromHBitmap(picture->handle()), Ok);
    ASSERT_EQ(
        photo.ConvertFormat(PixelFormat1bppIndexed, DitherTypeSolid, PaletteTypeFixedBW, {}, 0),
        Ok);
    EXPECT_EQ(photo.PixelFormat(), PixelFormat1bppIndexed);
    // The QImage underneath must change its format too, not just the format the wrapper reports.
    EXPECT_EQ(photo.image().format(), QImage::Format_Mono);
    EXPECT_EQ(photo.ConvertFormat(0x12345, DitherTypeNone, PaletteTypeCustom, {}, 0),
              InvalidParameter);
}

TEST(cGraphics, DrawsOnTheBitmapWithColourKeysLinesAndText) {
    cBitmap canvas, stamp;
    // The canvas is split so that each check sees one operation: the stamp in columns 0 to 9, the
    // keyed stamp and the text in 10 to 29, the line at 35.
    ASSERT_EQ(canvas.CreateFromGraphics(40, 20), Ok);
    cGraphics g;
    ASSERT_EQ(g.GetGraphicsContext(canvas), Ok);
    ASSERT_EQ(g.Clear(), Ok);
    const gdi::PicturePtr red = gdi::Picture::fromImage(solidImage(10, 10, qRgb(255, 0, 0)));
    ASSERT_EQ(stamp.CreateFromHBitmap(red->handle()), Ok);
    ASSERT_EQ(g.DrawImageI(stamp, 0, 0), Ok);
    // Red is keyed out: the stretched stamp leaves the surface as it was.
    ImageAttributes keyRed;
    // The key is a low and a high bound: pure red has 255 within 250 to 255, and green and blue at
    // 0 within 0 to 5.
    keyRed.colorKey = std::pair(qRgb(250, 0, 0), qRgb(255, 5, 5));
    ASSERT_EQ(g.DrawImageRectRectIAttr(stamp, 10, 0, 20, 20, 0, 0, 10, 10, keyRed), Ok);
    ASSERT_EQ(g.DrawLine(0xFF0000FFu, 1, 35, 0, 35, 19), Ok);
    cFont font;
    ASSERT_TRUE(font.CreateFont(QFont(QStringLiteral("Serif"), 9), FontStyleBold, UnitPixel));
    EXPECT_TRUE(font.Bold());
    EXPECT_EQ(font.Name(), QStringLiteral("Serif"));
    EXPECT_GT(font.Height(), 0);
    ASSERT_EQ(g.DrawString(QStringLiteral("W"), 0xFF000000u, font, 12, 2), Ok);
    g.Dispose();

    EXPECT_EQ(canvas.GetPixelLong(5, 5), 0xFFFF0000u);
    EXPECT_EQ(canvas.GetPixelLong(35, 10), 0xFF0000FFu);
    EXPECT_EQ(canvas.GetPixelLong(28, 18) >> 24, 0u);  // cleared, and the keyed stamp left out
    bool text = false;
    // The keyed stamp left this area transparent, so an opaque pixel can only come from the
    // letter. One is enough, since the glyph's exact shape depends on the installed font.
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 30; ++x)
            text = text || (canvas.GetPixelLong(x, y) >> 24) == 0xFF;
    EXPECT_TRUE(text);

    // Palette images cannot be drawn on; an empty surface refuses drawing.
    cBitmap indexed;
    ASSERT_EQ(indexed.CreateFromScan0(4, 4, 0, PixelFormat8bppIndexed, nullptr), Ok);
    EXPECT_NE(g.GetGraphicsContext(indexed), Ok);
    // The refused attach leaves g without a surface, so the line has nothing to go on.
    EXPECT_EQ(g.DrawLine(0xFF000000u, 1, 0, 0, 1, 1), InvalidParameter);
}

TEST(cBitmap, SavesThroughTheSessionsEncoders) {
    cGDIP gdip;
    ScratchDir dir;
    cBitmap bitmap;
    bitmap.gdip = &gdip;
    const gdi::PicturePtr picture = gdi::Picture::fromImage(patternImage(24, 16));
    ASSERT_EQ(bitmap.CreateFromHBitmap(picture->handle()), Ok);
    for (const char* pattern : {"*.png", "*.bmp", "*.tif", "*.jpg", "*.gif"}) {
        SCOPED_TRACE(pattern);
        const QUuid encoder = gdip.EncoderClsid(gdip.ExtensionExists(QString::fromLatin1(pattern)));
        // Dropping the star turns "*.png" into "out.png".
        const QString file = dir.file(QStringLiteral("out") + QString::fromLatin1(pattern).mid(1));
        ASSERT_EQ(bitmap.SaveImageToFile(file, encoder, {}), Ok);
        cBitmap back;
        ASSERT_EQ(back.LoadFromFile(file), Ok);
        // Only the size is compared, because JPEG is lossy and GIF is limited to 256 colours.
        EXPECT_EQ(QSize(back.Width(), back.Height()), QSize(24, 16));
        EXPECT_FALSE(bitmap.SaveToBytes(encoder).isEmpty());
    }
    // A null id matches no encoder, which is reported as FileNotFound although the folder exists.
    EXPECT_EQ(bitmap.SaveImageToFile(dir.file("x.png"), QUuid(), {}), FileNotFound);
}
