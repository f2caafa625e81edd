/*
 * Checks JPEG reading and writing through TicBitmap against outside references: libjpeg called
 * directly, and the cjpeg and djpeg programs run as separate processes. Pictures leave through
 * WriteBinary or come from cjpeg, return through LoadImageFile or ReadBinary, and are compared by
 * pixel, header field or warning text. The helpers use libjpeg's default error handler, which ends
 * the process on a fatal error, so they must be given well-formed streams and valid settings.
 * Tests share no state; those that need files make their own ScratchDir.
 */
#include "imagebox/icBitmap/codecs/JpegCodec.h"
#include "tests/imagebox/codecs/CodecFixtures.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <jpeglib.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// Components and progressive flag of a JPEG, read with libjpeg itself.
struct JpegHeader {
    int components = 0;
    bool progressive = false;
    // The JFIF unit code: 0 means the densities are only an aspect ratio, 1 dots per inch, 2 dots
    // per centimetre.
    int densityUnit = 0;
    int xDensity = 0;
};

// Parses only up to the first scan, so no pixels are decoded. The source manager reads straight
// from the array's bytes, which must stay alive until the struct is destroyed.
JpegHeader ReadHeader(const QByteArray& jpeg) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    JpegHeader h{cinfo.num_components, cinfo.progressive_mode != 0, cinfo.density_unit, cinfo.X_density};
    jpeg_destroy_decompress(&cinfo);
    return h;
}

// A CMYK JPEG written by libjpeg directly with an Adobe marker, every pixel the given inks
// stored inverted as Photoshop stores them (255 = no ink).
QByteArray CmykJpeg(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer with size 0 makes jpeg_mem_dest allocate its own and grow it as needed; it
    // then belongs to the caller.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // Must come after in_color_space is set, since the defaults depend on it: CMYK input is stored
    // as CMYK and the Adobe marker is switched on.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::uint8_t row[16 * 4];
    for (int x = 0; x < 16; ++x) {
        row[4 * x] = c;
        row[4 * x + 1] = m;
        row[4 * x + 2] = y;
        row[4 * x + 3] = k;
    }
    JSAMPROW rows[1] = {row};
    while (cinfo.next_scanline < cinfo.image_height)
        jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only after jpeg_finish_compress. Destroying the compressor does
    // not free the buffer, so it is copied here and freed separately.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// The first warning djpeg, a decoder of its own, prints for a file; empty when it has none.
QString DjpegFirstWarning(const QString& path) {
    QProcess djpeg;
    // The decoded picture is thrown away; only what djpeg prints on standard error matters.
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
    EXPECT_TRUE(djpeg.waitForFinished(60000));
    return QString::fromLocal8Bit(djpeg.readAllStandardError()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

}  // namespace

TEST(JpegCodecTest, DamagedDataIsReadAsFarAsItGoesAndNamed) {
    ScratchDir dir;
    writeAll(dir.file("in.ppm"), ToPpm(MakeImage(24, 64, 48)));
    const QByteArray whole = RunTool("cjpeg", {"-quality", "85", dir.file("in.ppm")});
    QByteArray extra = whole;
    // The last two bytes are the end marker FF D9, so the junk lands between the scan data and
    // that marker, which is the 0xd9 the expected warning names.
    extra.insert(extra.size() - 2, "junk");
    // The decoders read ahead differently, so they may count the extraneous bytes differently.
    struct Case {
        const char* name;
        QByteArray data;
        const char* damage;  // a pattern
    };
    // The patterns are anchored at both ends, so "^$" demands that the whole file gives no warning
    // at all.
    const Case cases[] = {{"whole", whole, "^$"},
                          {"cut", whole.left(whole.size() * 6 / 10), "^Premature end of JPEG file$"},
                          {"extra", extra, "^Corrupt JPEG data: [0-9]+ extraneous bytes before marker 0xd9$"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name) + ".jpg");
        writeAll(path, c.data);
        const QRegularExpression damage(QString::fromLatin1(c.damage));
        EXPECT_TRUE(damage.match(DjpegFirstWarning(path)).hasMatch()) << DjpegFirstWarning(path).toStdString();
        // Full size and reduced for a fit: the picture is there and the damage is named.
        for (const int fit : {0, 8}) {
            TicBitmap image;
            image.LoadImageFile(path, 1, fit, fit, true);
            EXPECT_TRUE(damage.match(image.JPEGDamage()).hasMatch())
                << image.JPEGDamage().toStdString() << ", fit " << fit;
            // For a fit of 8 by 8, an eighth of 64 x 48 would be 8 x 6 and too low, while a
            // quarter is 16 x 12; hence 16.
            EXPECT_EQ(image.Width(), fit ? 16 : 64);
            TicBitmap copy;
            copy.Assign(image);
            EXPECT_EQ(copy.JPEGDamage(), image.JPEGDamage());
        }
    }
}

TEST(JpegCodecTest, QualityEstimateOfCjpegFiles) {
    ScratchDir dir;
    writeAll(dir.file("in.ppm"), ToPpm(MakeImage(24, 32, 32)));
    struct Row {
        int quality;
        int expected;
    };
    // 50 gives the Annex K tables themselves, 100 tables of all ones.
    for (const Row& r : {Row{10, 10}, Row{25, 25}, Row{50, 50}, Row{75, 75}, Row{95, 95}, Row{100, 100}}) {
        const QString path = dir.file(QStringLiteral("q%1.jpg").arg(r.quality));
        writeAll(path, RunTool("cjpeg", {"-quality", QString::number(r.quality), dir.file("in.ppm")}));
        TicBitmap image;
        image.LoadImageFile(path, 1);
        // Scaled table entries are rounded, so the estimate may be one off. Quality 75 scales by
        // 50 percent: 16 becomes 8, but 11 becomes 6 rather than 5.5.
        EXPECT_NEAR(image.JPEGApproxQuality(), r.expected, 1) << r.quality;
        if (r.quality == 50) {
            // Quality 50 scales by 100 percent, which rounds nothing, so an exact comparison with
            // zero is sound.
            EXPECT_EQ(image.JPEGApproxQualityError(), 0.0);
        }
    }
}

TEST(JpegCodecTest, DecodesWithinJpegToleranceAndKeepsWriterSettings) {
    TicBitmap image;
    image.SetSize(64, 48, 24);
    // The ramps stay within a byte (red up to 252, green up to 235, blue from 81 to 191), so no
    // wrap-around puts a hard edge into the picture and spoils the tolerance below.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.SetPixelColor(x, y, RGBColor(std::uint8_t(x * 4), std::uint8_t(y * 5), std::uint8_t(128 + x - y)));
    image.DetectColorFormat();
    image.SetXDPI(300);
    image.SetYDPI(300);
    image.SetProgressiveJPEG(true);
    const QByteArray jpeg = image.WriteBinary(gfJPG, false, 95);
    const JpegHeader h = ReadHeader(jpeg);
    EXPECT_EQ(h.components, 3);
    EXPECT_TRUE(h.progressive);
    EXPECT_EQ(h.densityUnit, 1);
    EXPECT_EQ(h.xDensity, 300);

    ScratchDir dir;
    writeAll(dir.file("a.jpg"), jpeg);
    TicBitmap back;
    back.LoadImageFile(dir.file("a.jpg"), 1);
    EXPECT_TRUE(back.ProgressiveJPEG());
    EXPECT_EQ(back.XDPI(), 300);
    EXPECT_EQ(back.ColorFormat(), cf24bit);
    // djpeg decodes the same file like we do.
    int w = 0, hgt = 0;
    std::vector<TColor> theirs;
    ASSERT_TRUE(FromPnm(RunTool("djpeg", {dir.file("a.jpg")}), w, hgt, theirs));
    EXPECT_LE(MaxChannelDiff(theirs, Colors(back)), 1);
    // A smooth picture at quality 95 comes back within a few levels.
    long long total = 0;
    const auto a = Colors(image), b = Colors(back);
    for (std::size_t i = 0; i < a.size(); ++i)
        total += std::abs(int(ColorGreen(a[i])) - int(ColorGreen(b[i])));
    // The mean is over green alone. With 64 x 48 = 3072 pixels, the summed difference must stay
    // below 6144.
    EXPECT_LT(double(total) / double(a.size()), 2.0);
}

// The component count follows the palette's real colours, not the depth or the declared format:
// grey entries declared as cf256Color still give one component, while a 4-bit colour palette needs
// three.
TEST(JpegCodecTest, GreyFormatsWriteOneComponent) {
    struct Row {
        TicBitmap image;
        int components;
    };
    TicBitmap greyAsColour = MakeImage(8, 8, 8, PaletteKind::Grey);
    greyAsColour.SetColorFormat(cf256Color);  // only the declared format changes
    Row rows[] = {{MakeImage(8, 8, 8, PaletteKind::Grey), 1},
                  {MakeImage(1, 8, 8, PaletteKind::BlackWhite), 1},
                  {MakeImage(4, 8, 8, PaletteKind::Grey), 1},
                  {std::move(greyAsColour), 1},
                  {MakeImage(4, 8, 8, PaletteKind::Colour), 3},
                  {MakeImage(24, 8, 8), 3}};
    for (Row& r : rows) {
        const QByteArray jpeg = r.image.WriteBinary(gfJPG, false, 90);
        EXPECT_EQ(ReadHeader(jpeg).components, r.components) << r.image.ColorFormat();
        TicBitmap back;
        back.ReadBinary(jpeg, 1);
        // The source depth does not survive: 1-bit and 4-bit grey pictures also come back as 8-bit
        // greyscale.
        EXPECT_EQ(back.ColorFormat(), r.components == 1 ? cf256Grayscale : cf24bit);
    }
}

TEST(JpegCodecTest, CmykDataIsConvertedAndFlagged) {
    TicBitmap image;
    image.ReadBinary(CmykJpeg(255, 0, 0, 255), 1);  // full magenta and yellow: red
    EXPECT_TRUE(image.WasCMYK());
    EXPECT_LE(MaxChannelDiff({image.PixelColor(3, 3)}, {RGBColor(255, 0, 0)}), 2);
}

TEST(JpegCodecTest, LargeIccProfileTravelsInSeveralSegments) {
    QByteArray profile(150000, '\0');
    for (qsizetype i = 0; i < profile.size(); ++i)
        profile[i] = char((i * 31) ^ (i >> 9));
    // A segment holds at most 65533 bytes after its length field, and 14 of them go to the ICC
    // header, leaving 65519. Two chunks carry 131038 bytes, so 150000 needs a third.
    EXPECT_EQ(codecs::JpegCodec::SplitIccProfile(profile).size(), 3u);

    TicBitmap image = MakeImage(24, 16, 16);
    image.SetKeepICCProfile(true);
    image.SetICCProfile(profile);
    const QByteArray jpeg = image.WriteBinary(gfJPG, false, 90);

    TicBitmap kept;
    // The flag has to be set before reading; the second bitmap leaves it at its default and gets
    // no profile from the same bytes.
    kept.SetKeepICCProfile(true);
    kept.ReadBinary(jpeg, 1);
    EXPECT_EQ(kept.ICCProfile(), profile);
    TicBitmap dropped;
    dropped.ReadBinary(jpeg, 1);
    EXPECT_FALSE(dropped.HasICCProfile());

    // Chunks out of order reassemble; a missing or doubled chunk gives no profile.
    auto chunks = codecs::JpegCodec::SplitIccProfile(profile);
    std::swap(chunks[0], chunks[2]);
    EXPECT_EQ(codecs::JpegCodec::AssembleIccProfile(chunks), profile);
    chunks.pop_back();
    EXPECT_TRUE(codecs::JpegCodec::AssembleIccProfile(chunks).isEmpty());
    // After the swap and the pop, the chunks left are the third and the second. Adding the third
    // again restores the count to three, so only a check of the chunk numbers can notice that the
    // first is absent.
    chunks.push_back(chunks[0]);
    EXPECT_TRUE(codecs::JpegCodec::AssembleIccProfile(chunks).isEmpty());
}
