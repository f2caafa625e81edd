// Multi-page TIFF, byte orders of other writers, and Photoshop files built byte by byte.
#include "imagebox/icBitmap/codecs/CodecErrors.h"
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "tests/imagebox/codecs/CodecFixtures.h"

#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

void Put16(QByteArray& out, int v) {
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}
void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, int(v >> 16));
    Put16(out, int(v & 0xFFFF));
}

// A 3 x 2 CMYK Photoshop file with RLE rows, inks stored inverted (255 = no ink), and a
// resolution resource of 150 pixels per inch.
QByteArray CmykPsd() {
    QByteArray psd("8BPS");
    Put16(psd, 1);
    psd.append(6, '\0');
    Put16(psd, 4);   // channels
    Put32(psd, 2);   // height
    Put32(psd, 3);   // width
    Put16(psd, 8);
    Put16(psd, 4);   // CMYK
    Put32(psd, 0);   // no colour data
    QByteArray res("8BIM");
    Put16(res, 0x03ED);
    Put16(res, 0);
    Put32(res, 16);
    Put32(res, 150u << 16);
    Put16(res, 1);
    Put16(res, 1);
    Put32(res, 150u << 16);
    Put16(res, 1);
    Put16(res, 1);
    Put32(psd, std::uint32_t(res.size()));
    psd += res;
    Put32(psd, 0);  // no layers
    Put16(psd, 1);  // RLE
    // Rows: cyan none, magenta full on the first row, yellow full everywhere, black none.
    const QByteArray none("\xFE\xFF", 2);     // three times 255
    const QByteArray full("\xFE\x00", 2);     // three times 0
    const QByteArray rows[8] = {none, none, full, none, full, full, none, none};
    for (const QByteArray& row : rows)
        Put16(psd, int(row.size()));
    for (const QByteArray& row : rows)
        psd += row;
    return psd;
}

}  // namespace

TEST(TiffPsdTest, MultiPageFilesAndOtherByteOrders) {
    ScratchDir dir;
    const TicBitmap pages[] = {MakeImage(24, 10, 6), MakeImage(8, 7, 9), MakeImage(1, 33, 4, PaletteKind::BlackWhite)};
    std::vector<codecs::TiffCodec::Page> list;
    for (const TicBitmap& p : pages) {
        codecs::TiffCodec::Page page;
        page.image = &p;
        page.compression = p.BitsPerPixel() == 1 ? cmGroup4 : cmPackBits;
        list.push_back(page);
    }
    const QByteArray tiff = codecs::TiffCodec::Write(list);
    EXPECT_EQ(codecs::TiffCodec::PageCount(codecs::SpanOf(tiff)), 3);
    writeAll(dir.file("three.tif"), tiff);
    writeAll(dir.file("big.tif"), QByteArray());
    ASSERT_EQ(runProgram("tiffcp", {"-B", dir.file("three.tif"), dir.file("big.tif")}), 0);
    EXPECT_TRUE(readAll(dir.file("big.tif")).startsWith("MM"));
    for (const QString& name : {QStringLiteral("three.tif"), QStringLiteral("big.tif")}) {
        for (int n = 1; n <= 3; ++n) {
            TicBitmap image;
            image.LoadImageFile(dir.file(name), n);
            EXPECT_EQ(Colors(image), Colors(pages[n - 1])) << name.toStdString() << " page " << n;
        }
    }
    TicBitmap image;
    EXPECT_THROW(image.LoadImageFile(dir.file("three.tif"), 4), EInvalidGraphic);
}

TEST(TiffPsdTest, CmykPhotoshopFileIsConvertedWithItsResolution) {
    TicBitmap image;
    image.ReadBinary(CmykPsd(), 1);
    ASSERT_EQ(image.Width(), 3);
    EXPECT_TRUE(image.WasCMYK());
    EXPECT_EQ(image.XDPI(), 150);
    EXPECT_EQ(image.PixelColor(1, 0), RGBColor(255, 0, 0));    // magenta and yellow
    EXPECT_EQ(image.PixelColor(1, 1), RGBColor(255, 255, 0));  // yellow alone

    // Damage in the RLE rows is refused with the reader's message.
    QByteArray broken = CmykPsd();
    broken[broken.size() - 4] = char(0x7F);  // a literal run longer than the row
    EXPECT_THROW(image.ReadBinary(broken, 1), EInvalidGraphic);
    EXPECT_EQ(image.PixelColor(1, 0), RGBColor(255, 0, 0));
}
