/*
 * Pictures made in code are saved through the engine or the codecs and read back, usually by a
 * fresh engine so that nothing remains from the writer. Lossless formats must match pixel for
 * pixel, while lossy ones get a tolerance. Icon files are also checked byte by byte against their
 * headers, palette and mask. The remaining tests cover TIFF page selection, exchange through byte
 * arrays and failed operations, which must throw GraphicEngineError and, where a picture was
 * loaded, leave it as it was. Files live in a scratch folder made by each test that needs one.
 */
#include "platform/graphicengine/GraphicEngine.h"
#include "platform/graphicengine/IconFile.h"
#include "platform/graphicengine/ImageFiles.h"
#include "platform/graphicengine/TiffFile.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

using namespace pixmoor::graphicengine;
using namespace pixmoor::test::graphicengine;
using pixmoor::test::readAll;
using pixmoor::test::runProgram;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

// Reads an unsigned 16-bit value stored low byte first, so bytes 0x18 0x00 give 24. The casts to
// quint8 come before the shift because a plain char may be signed and would spread its sign into
// the upper bits. Both at and at + 1 must lie inside the array.
quint16 le16(const QByteArray& d, qsizetype at) {
    return quint16(quint8(d[at]) | (quint8(d[at + 1]) << 8));
}

}  // namespace

TEST(GraphicEngineFiles, Jpeg2000LosslessRoundTripIsPixelExact) {
    ScratchDir dir;
    const QImage source = patternImage(67, 45);  // odd sizes: no block alignment to hide behind
    GraphicEngine engine;
    engine.LoadFromBinary(JpegCodec::encode(source, 100), "JPG");
    // JPEG changes pixels even at quality 100, so the reference is the picture the engine actually
    // holds, not the source.
    const QImage sent = engine.image();
    // Quality 40 must still store JPEG 2000 without loss, while 39, tried below, must already give
    // a smaller file. The two values pin down where lossy coding begins.
    engine.JPEGQuality(40);
    for (const char* name : {"lossless.jp2", "lossless.j2k"}) {
        engine.SaveImage(dir.file(name));
        GraphicEngine reader;
        reader.LoadImage(dir.file(name));
        EXPECT_EQ(maxChannelDifference(reader.image(), sent), 0) << name;
    }
    // The JP2 signature starts with zero bytes, so the length 8 has to be given; otherwise the
    // literal would end at once and the check would match anything. The .j2k file has no such
    // wrapper and begins directly with the codestream markers.
    EXPECT_TRUE(readAll(dir.file("lossless.jp2")).startsWith(QByteArray("\0\0\0\x0cjP  ", 8)));
    EXPECT_TRUE(readAll(dir.file("lossless.j2k")).startsWith("\xff\x4f\xff\x51"));

    // Lossy rates give smaller files the lower the quality, still showing the picture.
    qint64 previousSize = QFileInfo(dir.file("lossless.jp2")).size();
    // The order matters: each file is compared with the one before it, starting from the lossless
    // size. Quality 39 must stay within a mean channel difference of 2, while the lower ones need
    // only remain recognisable, below 60.
    for (int quality : {39, 20, 5}) {
        const QString name = dir.file(QStringLiteral("q%1.jp2").arg(quality));
        engine.JPEGQuality(quality);
        engine.SaveImage(name);
        EXPECT_LT(QFileInfo(name).size(), previousSize) << quality;
        previousSize = QFileInfo(name).size();
        GraphicEngine reader;
        reader.LoadImage(name);
        EXPECT_LT(meanChannelDifference(reader.image(), sent), quality == 39 ? 2.0 : 60.0)
            << quality;
    }
}

TEST(GraphicEngineFiles, IconAtEachDepthKeepsItsColoursAndMask) {
    ScratchDir dir;
    struct Case {
        int bits;
        int colours;  // the picture has exactly as many colours as the depth holds
    };
    for (const Case c : {Case{24, 300}, Case{8, 256}, Case{4, 16}, Case{2, 4}, Case{1, 2}}) {
        // The band helper takes at most 256 colours, hence the limit; the 24-bit case replaces
        // this picture just below. With 32 columns the 8-bit case steps through colour numbers 0,
        // 8, 16 up to 248, and the smaller depths use their full palette.
        QImage picture =
            bandImage(32, 16, std::min(c.colours, 256)).convertToFormat(QImage::Format_ARGB32);
        if (c.bits == 24)
            picture = patternImage(32, 16).convertToFormat(QImage::Format_ARGB32);
        // This black is not among the band colours. At 1 bit both palette entries are already
        // needed by the opaque pixels, so a transparent pixel must not claim one, or the exact
        // comparison at the end would fail.
        picture.setPixel(0, 0, qRgba(0, 0, 0, 0));  // one transparent corner
        GraphicEngine engine;
        engine.LoadFromBinary(
            ImageFiles::encode(picture.convertToFormat(QImage::Format_RGB32), "BMP"), "BMP");
        // The binary exchange carries no alpha; the engine's own picture keeps it for the mask.
        const QString file = dir.file(QStringLiteral("icon%1.ico").arg(c.bits));
        const QByteArray ico = IconFile::encode(picture, c.bits);
        writeAll(file, ico);
        // The depth must be set before saving, as it decides the bit count written into the icon.
        // The saved file is checked for that field only, since its picture was loaded without
        // alpha.
        engine.BitsPerPixel(c.bits);
        engine.SaveImage(dir.file(QStringLiteral("saved%1.ico").arg(c.bits)));

        SCOPED_TRACE(c.bits);
        // The 6-byte file header, 16-byte directory entry and 40-byte bitmap header make 62 bytes,
        // so the fixed offsets read below exist.
        ASSERT_GE(ico.size(), 62);
        EXPECT_EQ(le16(ico, 2), 1);                                // icon
        EXPECT_EQ(le16(ico, 4), 1);                                // one image
        EXPECT_EQ(quint8(ico[6]), 32);                             // width
        // The palette count is a single byte and cannot hold 256, so 8 bits and above store 0; 4
        // bits store 16.
        EXPECT_EQ(quint8(ico[8]), c.bits >= 8 ? 0 : 1 << c.bits);  // palette entries
        EXPECT_EQ(le16(ico, 12), c.bits);
        EXPECT_EQ(le16(ico, 22 + 14), c.bits);  // BITMAPINFOHEADER bit count
        EXPECT_EQ(le16(readAll(dir.file(QStringLiteral("saved%1.ico").arg(c.bits))), 12), c.bits);

        // The AND mask marks the transparent corner (rows are stored bottom-up).
        const qsizetype palette = 22 + 40, pixels = palette + (c.bits == 24 ? 0 : 4 << c.bits);
        // Rows are padded to a multiple of 4 bytes: at 24 bits 32 pixels take 96 bytes, at 4 bits
        // 16 and at 1 bit 4.
        const qsizetype stride = ((32 * c.bits + 31) / 32) * 4;
        const qsizetype mask = pixels + stride * 16;
        // The mask has one bit per pixel, 4 bytes for each of 16 rows. At 4 bits the palette ends
        // at 62 + 64 = 126, the pixels end at 126 + 256 = 382, and the file is 446 bytes long.
        ASSERT_EQ(ico.size(), mask + 4 * 16);
        EXPECT_EQ(quint8(ico[mask + 4 * 15]) & 0xC0, 0x80);  // (0, 0) clear, (1, 0) opaque

        if (c.bits == 2) {
            // Qt does not read 2-bit icons: check pixel (1, 0) by hand.
            const int index = (quint8(ico[pixels + stride * 15]) >> 4) & 3;
            // Four pixels share a byte with the leftmost in the top two bits, so the shift by 4
            // isolates pixel 1. Its row is the last one stored, and palette entries hold blue,
            // green, red and an unused byte.
            const QRgb expected = picture.pixel(1, 0);
            EXPECT_EQ(quint8(ico[palette + 4 * index + 2]), qRed(expected));
            EXPECT_EQ(quint8(ico[palette + 4 * index + 1]), qGreen(expected));
            EXPECT_EQ(quint8(ico[palette + 4 * index]), qBlue(expected));
            continue;
        }
        QImageReader reader(file, "ico");
        QImage decoded;
        ASSERT_TRUE(reader.read(&decoded)) << reader.errorString().toStdString();
        decoded = decoded.convertToFormat(QImage::Format_RGB32);
        QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
        // The colour behind a transparent pixel carries no meaning, so the decoded value is copied
        // into the expectation and only the opaque pixels are compared.
        opaque.setPixel(0, 0, decoded.pixel(0, 0));
        EXPECT_EQ(maxChannelDifference(decoded, opaque), 0);
    }
    GraphicEngine engine;
    EXPECT_THROW(engine.BitsPerPixel(16), GraphicEngineError);
}

TEST(GraphicEngineFiles, IconQuantizesRichPicturesToTheDepth) {
    const QImage photo = patternImage(48, 48);
    for (int bits : {8, 4, 1}) {
        const QByteArray ico = IconFile::encode(photo, bits);
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(ico, "ICO")) << bits;
        EXPECT_EQ(decoded.size(), photo.size());
        QSet<QRgb> colours;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x)
                colours.insert(decoded.pixel(x, y));
        EXPECT_LE(colours.size(), 1 << bits) << bits;
        // Together with the upper limit this demands exactly 16 colours at 4 bits and 2 at 1 bit.
        // At 8 bits anything from 64 to 256 passes, which still rules out a mostly empty palette.
        EXPECT_GE(colours.size(), std::min(1 << bits, 64)) << bits;  // the palette is used
    }
}

TEST(GraphicEngineFiles, SavedFormatsReadBack) {
    ScratchDir dir;
    const QImage colourful = patternImage(40, 30);
    const QImage few = bandImage(40, 30, 200);
    struct Case {
        const char* name;
        const QImage* picture;
        int tolerance;
    };
    // GIF holds at most 256 colours, so it gets the banded picture and can be exact. The two TIFF
    // names check that the case of the extension does not matter, and JPEG may differ by up to 40
    // in a channel.
    for (const Case c :
         {Case{"a.bmp", &colourful, 0}, Case{"a.png", &colourful, 0}, Case{"a.tif", &colourful, 0},
          Case{"a.TIFF", &colourful, 0}, Case{"a.gif", &few, 0}, Case{"a.jpg", &colourful, 40},
          Case{"a.jpeg", &colourful, 40}}) {
        GraphicEngine engine;
        engine.LoadFromBinary(ImageFiles::encode(*c.picture, "BMP"), "BMP");
        engine.SaveImage(dir.file(c.name));
        GraphicEngine reader;
        reader.LoadImage(dir.file(c.name));
        EXPECT_EQ(reader.PageCount(), 1) << c.name;
        EXPECT_LE(maxChannelDifference(reader.image(), *c.picture), c.tolerance) << c.name;
        // The difference is -1 when the sizes differ, which would satisfy the upper limit above,
        // so this lower limit is what catches a wrong size.
        EXPECT_GE(maxChannelDifference(reader.image(), *c.picture), 0) << c.name;
    }
}

TEST(GraphicEngineFiles, PagesOfAMultiPageTiff) {
    ScratchDir dir;
    QStringList pages;
    for (int i = 0; i < 3; ++i) {
        pages << dir.file(QStringLiteral("p%1.tif").arg(i));
        // Each page has its own width and number of colours, 20, 30 and 40 pixels with 3, 4 and 5
        // bands, so a wrong page cannot pass for the right one.
        TiffFile::write(pages.last(), bandImage(20 + i * 10, 10, 3 + i));
    }
    ASSERT_EQ(runProgram("tiffcp", QStringList(pages) << dir.file("all.tif")), 0);
    GraphicEngine engine;
    engine.LoadImage(dir.file("all.tif"));
    EXPECT_EQ(engine.PageCount(), 3);
    EXPECT_EQ(engine.ImageWidth(), 20);
    // Pages are counted from 1, so page 3 is the file written for i = 2, with a width of 20 + 2 *
    // 10 = 40. Pages 0 and 4 are therefore both out of range.
    engine.LoadPage(dir.file("all.tif"), 3);
    EXPECT_EQ(engine.ImageWidth(), 40);
    EXPECT_EQ(maxChannelDifference(engine.image(), bandImage(40, 10, 5)), 0);
    EXPECT_THROW(engine.LoadPage(dir.file("all.tif"), 4), GraphicEngineError);
    EXPECT_THROW(engine.LoadPage(dir.file("all.tif"), 0), GraphicEngineError);
    EXPECT_EQ(engine.ImageWidth(), 40);  // a failed load keeps the picture
}

TEST(GraphicEngineFiles, BinaryExchange) {
    GraphicEngine engine;
    EXPECT_THROW(engine.SaveToBinary("BMP"), GraphicEngineError);  // no picture yet
    engine.LoadFromBinary(JpegCodec::encode(patternImage(30, 20), 95), "jpg");
    const QByteArray bmp = engine.SaveToBinary("BMP");
    EXPECT_TRUE(bmp.startsWith("BM"));
    GraphicEngine other;
    other.LoadFromBinary(bmp, "BMP");
    EXPECT_EQ(maxChannelDifference(other.image(), engine.image()), 0);
    // The bytes are a valid BMP, yet the load must fail: the format named by the caller is not
    // silently replaced by the one found in the data.
    EXPECT_THROW(other.LoadFromBinary(bmp, "PNG"), GraphicEngineError);
    EXPECT_THROW(other.LoadFromBinary("not a bitmap", "BMP"), GraphicEngineError);
    // Both failed loads must leave the earlier picture untouched.
    EXPECT_EQ(maxChannelDifference(other.image(), engine.image()), 0);
}

TEST(GraphicEngineFiles, FailuresRaiseAndNeverDamageTheTarget) {
    ScratchDir dir;
    GraphicEngine engine;
    EXPECT_THROW(engine.LoadImage(dir.file("missing.png")), GraphicEngineError);
    writeAll(dir.file("noise.png"), "this is not a picture at all");
    EXPECT_THROW(engine.LoadImage(dir.file("noise.png")), GraphicEngineError);
    EXPECT_THROW(engine.SaveImage(dir.file("x.png")), GraphicEngineError);  // nothing loaded
    EXPECT_EQ(engine.ImageHeight(), 0);

    engine.LoadFromBinary(ImageFiles::encode(patternImage(8, 8), "BMP"), "BMP");
    EXPECT_THROW(engine.SaveImage(dir.file("x.xyz")), GraphicEngineError);
    // A missing folder is reported as an error, not created.
    EXPECT_THROW(engine.SaveImage(dir.file("no/such/folder/x.png")), GraphicEngineError);
    EXPECT_THROW(engine.JPEGQuality(0), GraphicEngineError);
    EXPECT_THROW(engine.JPEGQuality(101), GraphicEngineError);

    // Truncated files of every decoder fail cleanly.
    for (const char* name : {"t.jpg", "t.jp2", "t.tif", "t.png", "t.gif"}) {
        engine.SaveImage(dir.file(name));
        const QByteArray whole = readAll(dir.file(name));
        // Keeping the first third leaves the file's signature in place, so the decoder starts
        // normally and runs out of data later, unlike the noise file above.
        writeAll(dir.file(name), whole.left(whole.size() / 3));
        GraphicEngine reader;
        // Both outcomes are accepted: a partial picture with a real height, or a
        // GraphicEngineError with a message. An exception of an unrelated type is not caught here
        // and fails the test.
        try {
            reader.LoadImage(dir.file(name));
            EXPECT_GT(reader.ImageHeight(), 0) << name;  // a partial JPEG may still decode
        } catch (const GraphicEngineError& e) {
            EXPECT_FALSE(e.message().isEmpty()) << name;
        }
    }
    // No temporary file is left beside the targets.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Hidden | QDir::Files))
        EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
}
