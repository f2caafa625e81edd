// The batch writer: every output format written from one image and read back by independent
// decoders (FreeImage, libtiff, Qt), the format options that change the file, and failures.
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <FreeImage.h>
#include <tiffio.h>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using modSaveToAllFormat::fncFormatExtension;
using modSaveToAllFormat::fncSaveToManyFormats;

// What FreeImage reads from a file: its format, size and depth (0 when unreadable).
struct Decoded {
    // These defaults are what the tests see when nothing could be read, so a failed decode shows
    // up as a mismatch in format or size, not as a crash.
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    int width = 0;
    int height = 0;
    int bpp = 0;
    FREE_IMAGE_COLOR_TYPE colorType = FIC_RGB;
};

// Gives back a partly filled record on failure: when the loader returns null, the format already
// found stays but width, height and depth remain 0. A size check after the call therefore also
// proves that the pixels were decoded, which the signature alone would not.
Decoded decode(const QString& path) {
    Decoded d;
    const QByteArray name = QFile::encodeName(path);
    d.format = FreeImage_GetFileType(name.constData(), 0);
    if (d.format == FIF_UNKNOWN)  // WBMP has no signature
        d.format = FreeImage_GetFIFFromFilename(name.constData());
    // The bitmap belongs to this function. Its values are copied out before FreeImage_Unload, and
    // the early return below has nothing to release.
    FIBITMAP* dib = FreeImage_Load(d.format, name.constData(), 0);
    if (!dib)
        return d;
    d.width = int(FreeImage_GetWidth(dib));
    d.height = int(FreeImage_GetHeight(dib));
    d.bpp = int(FreeImage_GetBPP(dib));
    d.colorType = FreeImage_GetColorType(dib);
    FreeImage_Unload(dib);
    return d;
}

class WriterTest : public ::testing::Test {
protected:
    // The writer takes its options from the global gSaveSingle, which outlives each fixture.
    // Everything is reset here so that no option set by one test reaches the next; a field not
    // named below stays at its zero value.
    void SetUp() override {
        gSaveSingle.tSetting = {};
        gSaveSingle.tSetting.JPG.iJPGQuality = 80;
        gSaveSingle.tSetting.JPG2000 = {1, 20};
        gSaveSingle.tSetting.GIFF.iColorDepth = 1;
        gSaveSingle.tSetting.Ico = {0, 3, 255, 255, 1, 1};
        box_.setImage(test::makePhoto(64, 48));
    }
    // Hands over only the box and a path inside the scratch folder, so the format must come from
    // the extension and variants within it from gSaveSingle.
    bool write(const QString& name) { return fncSaveToManyFormats(box_, dir_.file(name)); }

    test::ScratchDir dir_;
    test::ScopedOutputServices services_;
    test::EngineBatchBox box_;
    int messages_ = 0;
    int reports_ = 0;
    // Stands in for the user: it counts each message box, keeps its text and answers OK, so a
    // failing write can't stop and wait. It captures this and may only be installed while the
    // fixture lives.
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& request) {
        ++messages_;
        lastMessage_ = request.prompt;
        return int(vb::vbOK);
    }};
    QString lastMessage_;
    // Installing the counter returns the presenter that was active before, which is kept so that
    // the destructor can put it back.
    modGlobalErrorHandling::ReportPresenter previousPresenter_ =
        modGlobalErrorHandling::setReportPresenter([this] { ++reports_; });
    // The body runs before the members are destroyed, so the presenter that captures this is gone
    // while reports_ still exists.
    ~WriterTest() override { modGlobalErrorHandling::setReportPresenter(previousPresenter_); }
};

// Writes 19 rows, then text.pgm and out11.pdf, which makes the 21 files counted at the end. Index
// 11 is left out of the table because its PDF is checked only by its first bytes.
TEST_F(WriterTest, EveryFormatIndexWritesAFileOtherDecodersRead) {
    // All three PNM kinds, 14 to 16, are expected as FIF_PBM, so depth is what tells them apart:
    // 1, 8 and 24 bits.
    const struct {
        int index;
        FREE_IMAGE_FORMAT format;
        int bpp;  // 0: not checked
        int jpgDepth;
        int pngDepth;
    } rows[] = {
        {0, FIF_BMP, 24, 0, 0},   {1, FIF_GIF, 8, 0, 0},    {2, FIF_JPEG, 24, 0, 0},
        {3, FIF_JPEG, 8, 2, 0},   {4, FIF_JP2, 24, 0, 0},   {5, FIF_J2K, 24, 0, 0},
        {6, FIF_PNG, 24, 0, 0},   {7, FIF_PNG, 8, 0, 1},    {8, FIF_TIFF, 24, 0, 0},
        {9, FIF_PCX, 24, 0, 0},   {10, FIF_PSD, 24, 0, 0},  {12, FIF_ICO, 0, 0, 0},
        {13, FIF_TARGA, 24, 0, 0}, {14, FIF_PBM, 1, 0, 0}, {15, FIF_PBM, 8, 0, 0},
        {16, FIF_PBM, 24, 0, 0}, {17, FIF_SGI, 24, 0, 0}, {18, FIF_XPM, 0, 0, 0},
        {19, FIF_WBMP, 1, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        // A fresh picture for each row keeps the result independent of whatever the previous write
        // left in the box.
        box_.setImage(test::makePhoto(64, 48));
        // The extension can't separate indexes 2 and 3 (both jpg) or 6 and 7 (both png). The depth
        // options do: JPG depth 2 gives the grey file, PNG depth 1 the 8-bit one.
        gSaveSingle.tSetting.JPG.iColorDepth = row.jpgDepth;
        gSaveSingle.tSetting.PNG.iColorDepth = row.pngDepth;
        const QString name = QStringLiteral("out%1.%2").arg(row.index).arg(fncFormatExtension(row.index));
        ASSERT_TRUE(write(name));
        const Decoded d = decode(dir_.file(name));
        EXPECT_EQ(d.format, row.format);
        EXPECT_EQ(d.width, 64);
        EXPECT_EQ(d.height, 48);
        if (row.bpp) {
            EXPECT_EQ(d.bpp, row.bpp);
        }
    }
    // Index 3 is grey, index 2 colour; PGM grey, PBM one bit.
    EXPECT_EQ(decode(dir_.file("out3.jpg")).colorType, FIC_MINISBLACK);
    EXPECT_EQ(decode(dir_.file("out2.jpg")).colorType, FIC_RGB);
    EXPECT_EQ(decode(dir_.file("out15.pgm")).colorType, FIC_MINISBLACK);
    // Binary PNM unless the text form is chosen.
    EXPECT_TRUE(test::readAll(dir_.file("out14.pbm")).startsWith("P4"));
    EXPECT_TRUE(test::readAll(dir_.file("out16.ppm")).startsWith("P6"));
    // Stays set for later PNM writes in this test, so the binary files have to be written before
    // it. P4 and P6 mark binary PNM, P2 marks text grey.
    gSaveSingle.tSetting.PNM.bType = 1;
    ASSERT_TRUE(write("text.pgm"));
    EXPECT_TRUE(test::readAll(dir_.file("text.pgm")).startsWith("P2"));
    // PDF has no FreeImage reader: one page document.
    ASSERT_TRUE(write("out11.pdf"));
    EXPECT_TRUE(test::readAll(dir_.file("out11.pdf")).startsWith("%PDF"));
    EXPECT_EQ(reports_, 0);
    EXPECT_EQ(messages_, 0);
    // Nothing but the outputs is left in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 21);
}

TEST_F(WriterTest, ExtensionsAndIconDepths) {
    EXPECT_EQ(fncFormatExtension(0), "bmp");
    EXPECT_EQ(fncFormatExtension(5), "jpc");
    EXPECT_EQ(fncFormatExtension(19), "wbm");
    // Indexes just outside 0 to 19 give an empty extension.
    EXPECT_EQ(fncFormatExtension(20), "");
    EXPECT_EQ(fncFormatExtension(-1), "");
    // Pairs of depth index and bits per pixel. Indexes outside the known range, here 5 and -1,
    // fall back to 24 bits.
    const int bits[][2] = {{0, 24}, {1, 8}, {2, 4}, {3, 2}, {4, 1}, {5, 24}, {-1, 24}};
    for (const auto& row : bits)
        EXPECT_EQ(modSaveToAllFormat::fncColorDepthBits(row[0]), row[1]) << row[0];
}

// The chunk of a PNG file by type; empty when absent.
bool pngHasChunk(const QByteArray& png, const char* type) {
    // Chunks start after the 8-byte PNG signature.
    qsizetype at = 8;
    // A chunk's length and type need 8 bytes, so a shorter rest ends the walk and nothing is read
    // past the end.
    while (at + 8 <= png.size()) {
        // The length is big-endian. Each byte goes through quint8 first, because a signed char of
        // 0x80 or more would otherwise spread its sign over the upper bits.
        const quint32 length = (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16) |
                               (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
        if (png.mid(at + 4, 4) == type)
            return true;
        // Adds 12 for length, type and CRC to the data size. IHDR at 8 holds 13 bytes, so the next
        // chunk starts at 8 + 12 + 13 = 33.
        at += 12 + qsizetype(length);
    }
    return false;
}

// A true-colour PNG written after a transparent 256-colour one carries no transparency.
TEST_F(WriterTest, PngTransparencyOnlyForTheIndexedPng) {
    // Transparency stays on for both writes and only the colour depth changes, so the missing tRNS
    // chunk in the second file can only be due to the depth.
    gSaveSingle.tSetting.PNG.bTransparent = 1;
    gSaveSingle.tSetting.PNG.lngTransparentColor = 0x000000;
    gSaveSingle.tSetting.PNG.iColorDepth = 1;
    ASSERT_TRUE(write("index7.png"));
    const QImage read7(dir_.file("index7.png"));
    ASSERT_TRUE(pngHasChunk(test::readAll(dir_.file("index7.png")), "tRNS"));
    EXPECT_TRUE(read7.hasAlphaChannel());

    box_.setImage(test::makePhoto(64, 48));
    gSaveSingle.tSetting.PNG.iColorDepth = 0;
    ASSERT_TRUE(write("index6.png"));
    EXPECT_FALSE(pngHasChunk(test::readAll(dir_.file("index6.png")), "tRNS"));
}

TEST_F(WriterTest, TiffCompressionTagsAndSoftware) {
    // The Exif directory's tags are unknown to plain libtiff: keep its complaints quiet.
    const TIFFErrorHandler errors = TIFFSetErrorHandler(nullptr);
    const TIFFErrorHandler warnings = TIFFSetWarningHandler(nullptr);
    const struct {
        int option;
        int tag;
        bool software;
    } rows[] = {{0, COMPRESSION_NONE, true},   {1, COMPRESSION_PACKBITS, true},
                {4, COMPRESSION_LZW, false},   {5, COMPRESSION_JPEG, false},
                {6, COMPRESSION_DEFLATE, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        box_.setImage(test::makePhoto(64, 48));
        gSaveSingle.tSetting.Tiff.iCompression = std::int16_t(row.option);
        const QString path = dir_.file(QStringLiteral("c%1.tif").arg(row.option));
        ASSERT_TRUE(fncSaveToManyFormats(box_, path));
        TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
        ASSERT_NE(tiff, nullptr);
        // libtiff stores this tag through the pointer as a 16-bit value, so the variable must have
        // exactly that width.
        uint16_t compression = 0;
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
        EXPECT_EQ(compression, row.tag);
        TIFFClose(tiff);
        // The box logs each Exif attribute as "name=value". Options 0 and 1 are expected to set
        // Software, the others not.
        EXPECT_EQ(box_.exif.contains(QStringLiteral("Software=") + app::kTitle), row.software);
        // Without this the entry logged for option 0 would still be found when options 4, 5 and 6
        // expect none.
        box_.exif.clear();
    }
    TIFFSetErrorHandler(errors);
    TIFFSetWarningHandler(warnings);
}

// A 640 x 480 picture in a 32 x 32 icon keeps its ratio as 32 x 24 (480 * 32 / 640 = 24); with the
// ratio flag off it fills the full 32 x 32.
TEST_F(WriterTest, IconSizeFollowsMaintainRatio) {
    const struct {
        std::uint8_t fit;
        int width;
        int height;
    } rows[] = {{1, 32, 24}, {0, 32, 32}};
    for (const auto& row : rows) {
        box_.setImage(test::makePhoto(640, 480));
        gSaveSingle.tSetting.Ico = {1, 0, 32, 32, row.fit, 1};
        const QString name = QStringLiteral("fit%1.ico").arg(row.fit);
        ASSERT_TRUE(write(name));
        const Decoded d = decode(dir_.file(name));
        EXPECT_EQ(d.width, row.width);
        EXPECT_EQ(d.height, row.height);
        EXPECT_EQ(d.bpp, 8);
    }
}

TEST_F(WriterTest, GifWithoutLzwLeavesGifReadingOn) {
    gSaveSingle.tSetting.GIFF.bCompression = 0;
    ASSERT_TRUE(write("plain.gif"));
    EXPECT_TRUE(box_.UseLZW());
    // Emptied first, so that the width of 64 can only come from the file just written.
    box_.Clear();
    box_.LoadFromFile(dir_.file("plain.gif"));
    EXPECT_EQ(box_.ImageWidth(), 64);
}

TEST_F(WriterTest, AnExistingFileIsReplacedWhole) {
    // The old content is no picture and is far longer than the 64 * 48 * 3 = 9216 bytes of new
    // pixels. The listing includes hidden files, so a leftover temporary file would fail the test
    // too.
    test::writeAll(dir_.file("old.png"), QByteArray(100000, 'x'));
    ASSERT_TRUE(write("old.png"));
    EXPECT_EQ(QImage(dir_.file("old.png")).size(), QSize(64, 48));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.png"});
}

TEST_F(WriterTest, FailuresGiveFalse) {
    const QString missing = dir_.file("no such folder/");
    // Through the box: the permission message.
    EXPECT_FALSE(fncSaveToManyFormats(box_, missing + "a.bmp"));
    // The baseline for the last check: the count must still be 1 after the other routes and the
    // unknown extension have failed.
    EXPECT_EQ(messages_, 1);
    EXPECT_EQ(lastMessage_, modSaveToAllFormat::kPermissionMessage);
    // Through FreeImage, DevIL and the graphic engine, and with no writer: False, no message.
    for (const char* name : {"a.tga", "a.sgi", "a.jp2", "a.jpc", "a.ico"}) {
        box_.setImage(test::makePhoto(64, 48));
        EXPECT_FALSE(fncSaveToManyFormats(box_, missing + name)) << name;
    }
    EXPECT_FALSE(write("a.abc"));
    // An extension without a writer must not leave even an empty file behind.
    EXPECT_FALSE(QFile::exists(dir_.file("a.abc")));
    EXPECT_EQ(messages_, 1);
}

}  // namespace
}  // namespace pixmoor
