// Every writer's files read back pixel-exact by our readers and by independent decoders, and
// files of independent encoders read exactly by our readers.
#include "tests/imagebox/codecs/CodecFixtures.h"

#include <QFileInfo>
#include <png.h>
#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// One row drives one save and reload. The suffix is joined to the file name and so picks the
// format, while depth and palette shape the generated image.
struct Case {
    const char* ext;
    int depth;
    PaletteKind palette;
    TxCompression compression;
    const char* decoder;  // netpbm decoder of our file, or nullptr
};

// The .psd rows carry nullptr, so those files are checked by our own reader alone. Compressions
// other than cmNone stand in .tif rows. A new combination needs just a new row, as the loop below
// takes everything from here.
const Case kCases[] = {
    {".bmp", 1, PaletteKind::Colour, cmNone, "bmptopnm"},
    {".bmp", 4, PaletteKind::Colour, cmNone, "bmptopnm"},
    {".bmp", 8, PaletteKind::Colour, cmNone, "bmptopnm"},
    {".bmp", 24, PaletteKind::Colour, cmNone, "bmptopnm"},
    {".png", 1, PaletteKind::BlackWhite, cmNone, "pngtopnm"},
    {".png", 1, PaletteKind::Colour, cmNone, "pngtopnm"},
    {".png", 4, PaletteKind::Colour, cmNone, "pngtopnm"},
    {".png", 8, PaletteKind::Grey, cmNone, "pngtopnm"},
    {".png", 8, PaletteKind::Colour, cmNone, "pngtopnm"},
    {".png", 24, PaletteKind::Colour, cmNone, "pngtopnm"},
    {".gif", 1, PaletteKind::Colour, cmNone, "giftopnm"},
    {".gif", 4, PaletteKind::Colour, cmNone, "giftopnm"},
    {".gif", 8, PaletteKind::Colour, cmNone, "giftopnm"},
    {".pcx", 1, PaletteKind::BlackWhite, cmNone, "pcxtoppm"},
    {".pcx", 4, PaletteKind::Colour, cmNone, "pcxtoppm"},
    {".pcx", 8, PaletteKind::Colour, cmNone, "pcxtoppm"},
    {".pcx", 24, PaletteKind::Colour, cmNone, "pcxtoppm"},
    {".wbmp", 1, PaletteKind::BlackWhite, cmNone, "wbmptopbm"},
    {".psd", 1, PaletteKind::BlackWhite, cmNone, nullptr},
    {".psd", 4, PaletteKind::Colour, cmNone, nullptr},
    {".psd", 8, PaletteKind::Grey, cmNone, nullptr},
    {".psd", 8, PaletteKind::Colour, cmNone, nullptr},
    {".psd", 24, PaletteKind::Colour, cmNone, nullptr},
    {".tif", 1, PaletteKind::BlackWhite, cmNone, "tifftopnm"},
    {".tif", 1, PaletteKind::BlackWhite, cmGroup4, "tifftopnm"},
    {".tif", 1, PaletteKind::Colour, cmPackBits, "tifftopnm"},
    {".tif", 4, PaletteKind::Colour, cmPackBits, "tifftopnm"},
    {".tif", 4, PaletteKind::Grey, cmNone, "tifftopnm"},
    {".tif", 8, PaletteKind::Grey, cmPackBits, "tifftopnm"},
    {".tif", 8, PaletteKind::Colour, cmNone, "tifftopnm"},
    {".tif", 24, PaletteKind::Colour, cmNone, "tifftopnm"},
    {".tif", 24, PaletteKind::Colour, cmPackBits, "tifftopnm"},
};

}  // namespace

TEST(RoundTripTest, SavedFilesReadBackExactlyByUsAndByIndependentDecoders) {
    ScratchDir dir;
    // At a width of 37, a 1-bit row takes 5 bytes with 3 bits unused, and a 4-bit row takes 19
    // bytes with half a byte unused. In BMP, whose rows end on a multiple of four bytes, a 24-bit
    // row of 111 bytes is padded to 112.
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.ext) + " " + std::to_string(c.depth) + " bits, compression " +
                     std::to_string(c.compression));
        // Odd sizes exercise the row padding of every format.
        TicBitmap image = MakeImage(c.depth, 37, 23, c.palette);
        image.SetCompression(c.compression);
        image.SetUseLZW(true);
        // Rows with the same suffix share one path, such as out.tif, and each save replaces the
        // file before it. That works because a row is loaded and decoded before the next one is
        // saved.
        const QString path = dir.file(QStringLiteral("out%1").arg(c.ext));
        image.SaveImageFile(path, true, 90);

        TicBitmap loaded;
        loaded.SetUseLZW(true);
        loaded.LoadImageFile(path, 1);
        // The sizes are asserted first: a list of colours says nothing about where a row ends, so
        // 23 x 37 could otherwise pass for 37 x 23 when the pixels agree.
        ASSERT_EQ(loaded.Width(), 37);
        ASSERT_EQ(loaded.Height(), 23);
        EXPECT_EQ(Colors(loaded), Colors(image));
        // A cmNone row makes no demand on what the reader reports. For the others, equal pixels
        // would not show that the requested compression was really used, so the value read back is
        // compared too.
        if (c.compression != cmNone) {
            EXPECT_EQ(loaded.Compression(), c.compression);
        }

        // The second opinion matters because a writer and reader that share the same mistake would
        // still agree with each other. The tool reads our file and prints PNM, which FromPnm turns
        // into a size and a list of colours.
        if (c.decoder) {
            int w = 0, h = 0;
            std::vector<TColor> theirs;
            ASSERT_TRUE(FromPnm(RunTool(QString::fromLatin1(c.decoder), {path}), w, h, theirs));
            EXPECT_EQ(w, 37);
            EXPECT_EQ(theirs, Colors(image));
        }
    }
}

// Each image is saved twice from the same object, first with the LZW argument false and then true.
// The plain file has to satisfy an ordinary GIF decoder, and the size comparison shows that the
// argument has an effect.
TEST(RoundTripTest, UncompressedGifDecodesLikeTheLzwOne) {
    ScratchDir dir;
    for (int depth : {1, 4, 8}) {
        // Large enough for many clear codes and several 255-byte data blocks.
        const TicBitmap image = MakeImage(depth, 301, 57);
        // Saving goes through a copy and the reference stays const, so a save that altered the
        // pixels of its own object would show up against it.
        TicBitmap copy;
        copy.Assign(image);
        const QString path = dir.file(QStringLiteral("plain%1.gif").arg(depth));
        copy.SaveImageFile(path, false, 90);
        int w = 0, h = 0;
        std::vector<TColor> theirs;
        ASSERT_TRUE(FromPnm(RunTool("giftopnm", {path}), w, h, theirs));
        EXPECT_EQ(theirs, Colors(image)) << depth;
        const qint64 plainSize = QFileInfo(path).size();
        copy.SaveImageFile(dir.file("lzw.gif"), true, 90);
        // Without this comparison the test would also pass if both saves wrote the same LZW data.
        // The size of the plain file is taken before the second save, which goes to another name.
        EXPECT_LT(QFileInfo(dir.file("lzw.gif")).size(), plainSize) << depth;
    }
}

// Here the direction is reversed: the sources go out as PPM or PBM, a netpbm program encodes them,
// and our reader must give back the source's colours.
TEST(RoundTripTest, FilesOfIndependentEncodersReadExactly) {
    ScratchDir dir;
    const TicBitmap colour = MakeImage(24, 41, 19);
    const TicBitmap palette = MakeImage(8, 41, 19);
    const TicBitmap mono = MakeImage(1, 41, 19, PaletteKind::BlackWhite);
    writeAll(dir.file("colour.ppm"), ToPpm(colour));
    // PPM carries no palette, so the encoder builds its own and may order it differently. The test
    // therefore compares colours and not indices. An 8-bit source has at most 256 colours, so a
    // palette format can hold it without loss.
    writeAll(dir.file("palette.ppm"), ToPpm(palette));
    writeAll(dir.file("mono.pbm"), ToPbm(mono));

    // The source pointer refers to one of the three local images above and owns nothing.
    struct External {
        const char* program;
        QStringList args;
        const TicBitmap* source;
    };
    const External kExternal[] = {
        {"ppmtobmp", {dir.file("colour.ppm")}, &colour},
        {"ppmtobmp", {"-bpp=8", dir.file("palette.ppm")}, &palette},
        {"ppmtobmp", {dir.file("mono.pbm")}, &mono},
        {"ppmtopcx", {dir.file("palette.ppm")}, &palette},
        {"ppmtopcx", {"-24bit", dir.file("colour.ppm")}, &colour},
        {"ppmtopcx", {dir.file("mono.pbm")}, &mono},
        {"pnmtopng", {dir.file("colour.ppm")}, &colour},
        {"pnmtopng", {"-interlace", dir.file("palette.ppm")}, &palette},
        {"pnmtopng", {dir.file("mono.pbm")}, &mono},
        {"ppmtogif", {dir.file("palette.ppm")}, &palette},
        {"ppmtogif", {"-interlace", dir.file("palette.ppm")}, &palette},
        {"pbmtowbmp", {dir.file("mono.pbm")}, &mono},
        {"pamtotiff", {"-none", dir.file("colour.ppm")}, &colour},
        {"pamtotiff", {"-packbits", dir.file("palette.ppm")}, &palette},
        {"pamtotiff", {"-lzw", dir.file("colour.ppm")}, &colour},
        {"pamtotiff", {"-g4", dir.file("mono.pbm")}, &mono},
        {"pamtotiff", {"-flate", "-truecolor", dir.file("palette.ppm")}, &palette},
    };
    int n = 0;
    for (const External& e : kExternal) {
        SCOPED_TRACE(std::string(e.program) + " " + e.args.join(' ').toStdString());
        // The names external0, external1 and so on have no suffix, so the loader has to recognise
        // the format from the contents.
        const QString path = dir.file(QStringLiteral("external%1").arg(n++));
        writeAll(path, RunTool(QString::fromLatin1(e.program), e.args));
        TicBitmap loaded;
        loaded.SetUseLZW(true);
        loaded.LoadImageFile(path, 1);
        EXPECT_EQ(Colors(loaded), Colors(*e.source));
    }
}

// In PNG, a truecolour image names one RGB value as its key, while a palette image gives alpha
// values to its entries. Running depths 24 and 8 asks for the key on both kinds of source image.
TEST(RoundTripTest, PngColourKeyMarksTheTransparentColour) {
    ScratchDir dir;
    for (int depth : {24, 8}) {
        TicBitmap image = MakeImage(depth, 9, 7);
        // The key is taken from the image itself, so at least pixel (3, 2) must come out
        // transparent. A colour absent from the image would let a file without a working key pass
        // the alpha check.
        const TColor key = image.PixelColor(3, 2);
        image.SetTransparent(true);
        image.SetBGColor(key);
        image.SaveImageFile(dir.file("key.png"), false, 90);

        TicBitmap back;
        back.LoadImageFile(dir.file("key.png"), 1);
        EXPECT_TRUE(back.Transparent()) << depth;
        EXPECT_EQ(back.BGColor(), key) << depth;
        EXPECT_EQ(Colors(back), Colors(image)) << depth;
        // libpng's own reading: the keyed pixels, and only they, are transparent.
        const QByteArray file = readAll(dir.file("key.png"));
        // The simplified libpng interface needs this order: version before the begin call, which
        // fills in the size, then the format, since PNG_IMAGE_SIZE depends on both. For 9 x 7
        // pixels in RGBA that is 252 bytes. The file's bytes must stay alive until the finish
        // call.
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&png, file.constData(), std::size_t(file.size())));
        png.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr));
        const std::vector<TColor> colors = Colors(image);
        // Alpha is the fourth byte of a pixel. With rows listed from the top, pixel (3, 2) has
        // index 2 * 9 + 3 = 21 and its alpha lies at byte 87. Comparing two truth values catches
        // both a keyed pixel left opaque and another pixel made transparent.
        for (std::size_t i = 0; i < colors.size(); ++i)
            EXPECT_EQ(rgba[4 * i + 3] == 0, colors[i] == key) << depth << " pixel " << i;
    }
}
