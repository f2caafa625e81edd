// Reader by first byte, writer by extension or format number, and the messages of each path.
#include "imagebox/icBitmap/codecs/CodecErrors.h"
#include "tests/imagebox/codecs/CodecFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

#include <tiffio.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// Passes only when the call throws Error, or a type derived from it, with exactly this message.
// Returning normally and throwing another standard exception are reported as separate failures, so
// the log shows which one happened.
template <typename Error, typename F>
void ExpectError(F&& call, const QString& message) {
    try {
        call();
        ADD_FAILURE() << "no error, expected " << message.toStdString();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), message);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "wrong error kind: " << e.what();
    }
}

QByteArray Head(const QString& path, int n) { return readAll(path).left(n); }

// A little-endian LZW TIFF written by libtiff itself.
void WriteLzwTiff(const QString& path) {
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    // A fatal check in a helper leaves only the helper; the calling test goes on.
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    std::uint8_t row[4] = {0, 80, 160, 240};
    // Both lines hold the same four greys, so pixel (2, 1) is row[2] = 160, the value the LZW test
    // looks for.
    TIFFWriteScanline(tif, row, 0, 0);
    TIFFWriteScanline(tif, row, 1, 0);
    // Closing writes out the pending data and the directory; before this the file cannot be read
    // back.
    TIFFClose(tif);
}

}  // namespace

TEST(DispatchTest, ReaderFollowsTheFirstByteAndWriterTheExtension) {
    ScratchDir dir;
    TicBitmap image = MakeImage(24, 8, 6);
    image.SaveImageFile(dir.file("photo.jpg"), false, 90);
    // The content stays JPEG while the name now says PNG, so loading shows which of the two the
    // reader goes by.
    QFile::rename(dir.file("photo.jpg"), dir.file("photo.png"));
    TicBitmap loaded;
    loaded.LoadImageFile(dir.file("photo.png"), 1);
    EXPECT_EQ(loaded.Width(), 8);
    EXPECT_GT(loaded.JPEGApproxQuality(), 0);  // read as JPEG

    image.SaveImageFile(dir.file("photo.PNG"), false, 90);
    EXPECT_EQ(Head(dir.file("photo.PNG"), 4), QByteArray("\x89PNG"));
    image.SaveImageFile(dir.file("photo.jpe"), false, 90);
    EXPECT_EQ(Head(dir.file("photo.jpe"), 2), QByteArray("\xFF\xD8"));
    image.SaveImageFile(dir.file("photo.Tiff"), false, 90);
    // The little-endian mark, the number 42 and the offset 8 of the first directory. The length is
    // given because the literal contains zero bytes, which would otherwise end it early.
    EXPECT_EQ(Head(dir.file("photo.Tiff"), 8), QByteArray("II*\0\x08\0\0\0", 8));

    ExpectError<EInvalidFormat>([&] { image.SaveImageFile(dir.file("photo"), false, 90); },
                                "File extension is not a supported graphics format");
    ExpectError<EInvalidFormat>([&] { image.SaveImageFile(dir.file("photo.xyz"), false, 90); },
                                "File extension is not a supported graphics format");
}

// Runs each failure on the same 5-pixel-wide image, so one width check after the series shows
// whether any of them replaced it. Files and memory data are tried separately because their
// messages differ.
TEST(DispatchTest, ReadFailuresGiveTheirMessagesAndKeepTheImage) {
    ScratchDir dir;
    TicBitmap image = MakeImage(24, 5, 4);
    writeAll(dir.file("x.dat"), "X123456789");
    writeAll(dir.file("broken.bmp"), "BM\x10\0\0\0garbage");
    writeAll(dir.file("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0\0\x02", 6));
    writeAll(dir.file("empty.png"), "");

    // The message carries the bare file name, although the call was given the full path.
    ExpectError<EFOpenError>([&] { image.LoadImageFile(dir.file("b.tif"), 1); }, "File not found: b.tif");
    ExpectError<EInvalidFormat>([&] { image.LoadImageFile(dir.file("x.dat"), 1); },
                                "File is not a supported graphics format");
    ExpectError<EInvalidGraphic>([&] { image.LoadImageFile(dir.file("broken.bmp"), 1); },
                                 "Bitmap image is not valid");
    ExpectError<EInvalidGraphic>([&] { image.LoadImageFile(dir.file("broken.jpg"), 1); },
                                 "The file broken.jpg is corrupt or not in JPG format.");
    ExpectError<EReadError>([&] { image.LoadImageFile(dir.file("empty.png"), 1); }, "Stream read error");
    EXPECT_EQ(image.Width(), 5);  // every failure left the image as it was

    ExpectError<EInvalidFormat>([&] { image.ReadBinary("X123", 1); },
                                "Data is not in a supported graphics format");
    // The same kind of damage as in broken.jpg, but from memory there is no file to name, so a
    // general message appears.
    ExpectError<EInvalidGraphic>([&] { image.ReadBinary(QByteArray("\xFF\xD8\xFF", 3), 1); },
                                 "The ReadBinary method has failed to read an image.");
    EXPECT_EQ(image.Width(), 5);
}

TEST(DispatchTest, GifAndLzwTiffAreReadOnlyWithUseLZW) {
    ScratchDir dir;
    TicBitmap gif = MakeImage(8, 6, 5);
    gif.SetTransparent(true);
    gif.SetBGColor(gif.PixelColor(2, 0));
    gif.SaveImageFile(dir.file("a.gif"), true, 90);

    TicBitmap image = MakeImage(24, 3, 3);
    // Starts with a 3 by 3 picture, so the zero size after the load shows that the skipped GIF
    // emptied the image and did not leave the old one.
    image.SetUseLZW(false);
    image.LoadImageFile(dir.file("a.gif"), 1);  // read nothing, no error
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    // The same bytes that load from a file without an error are refused when they come from
    // memory.
    ExpectError<EInvalidGraphic>([&] { image.ReadBinary(readAll(dir.file("a.gif")), 1); },
                                 "The ReadBinary method has failed to read an image.");
    image.SetUseLZW(true);
    image.LoadImageFile(dir.file("a.gif"), 1);
    EXPECT_EQ(Colors(image), Colors(gif));
    EXPECT_TRUE(image.Transparent());
    EXPECT_EQ(image.BGColor(), gif.PixelColor(2, 0));

    WriteLzwTiff(dir.file("lzw.tif"));
    image.SetUseLZW(false);
    ExpectError<EInvalidGraphic>([&] { image.LoadImageFile(dir.file("lzw.tif"), 1); },
                                 "Reading of LZW-compressed files not supported");
    // Loading the file names LZW as the cause; ReadBinary replaces that with its general message.
    ExpectError<EInvalidGraphic>([&] { image.ReadBinary(readAll(dir.file("lzw.tif")), 1); },
                                 "The ReadBinary method has failed to read an image.");
    image.SetUseLZW(true);
    image.LoadImageFile(dir.file("lzw.tif"), 1);
    EXPECT_EQ(image.PixelColor(2, 1), RGBColor(160, 160, 160));
}

TEST(DispatchTest, MemoryFormatsAndSizes) {
    TicBitmap image = MakeImage(24, 2, 2);
    const QByteArray bmp = image.WriteBinary(gfBMP, false, 90);
    // 14 bytes of file header, 40 of info header and 16 of pixels: each row of two pixels needs 6
    // bytes and is padded to 8. PictureData leaves out the file header, hence 56.
    EXPECT_EQ(bmp.size(), 70);
    EXPECT_EQ(image.PictureData().size(), 56);
    EXPECT_EQ(image.PictureData(), bmp.mid(14));
    EXPECT_TRUE(image.WriteBinary(gfPDF, false, 90).isEmpty());
    // 9 is one past gfPDF, the last format. An unknown format gives empty data and a size of 0,
    // not an error.
    EXPECT_TRUE(image.WriteBinary(TxGraphicsFormat(9), false, 90).isEmpty());
    EXPECT_EQ(image.EncodedSize(TxGraphicsFormat(9), false, 90), 0);
    // A PDF has a size although WriteBinary returns nothing for it, so the two agree only for
    // formats that can be written to memory.
    EXPECT_GT(image.EncodedSize(gfPDF, false, 90), 0);
    EXPECT_EQ(image.EncodedSize(gfPNG, false, 90), image.WriteBinary(gfPNG, false, 90).size());

    // ReadBinary takes the pixels but not the JPEG quality estimate.
    TicBitmap back;
    back.ReadBinary(image.WriteBinary(gfJPG, false, 80), 1);
    EXPECT_EQ(back.Width(), 2);
    EXPECT_EQ(back.JPEGApproxQuality(), 0);
    // BMP keeps every pixel, so the colours can be compared exactly; after the JPEG above only the
    // width is checked.
    back.ReadBinary(bmp, 1);
    EXPECT_EQ(Colors(back), Colors(image));
}

// Saves one 24-bit picture with two compressions. PackBits keeps the depth, while Group 4 holds
// only black and white and so brings the file down to 1 bit.
TEST(DispatchTest, TiffCompressionChoosesDepthAndTag) {
    ScratchDir dir;
    TicBitmap image = MakeImage(24, 9, 7);
    image.SetCompression(cmPackBits);
    image.SaveImageFile(dir.file("p.tif"), false, 90);
    TicBitmap loaded;
    loaded.LoadImageFile(dir.file("p.tif"), 1);
    EXPECT_EQ(loaded.BitsPerPixel(), 24);
    EXPECT_EQ(loaded.Compression(), cmPackBits);

    image.SetCompression(cmGroup4);
    image.SaveImageFile(dir.file("g.tif"), false, 90);
    EXPECT_EQ(image.ColorFormat(), cfMonoBW);  // the writer converted the image itself
    loaded.LoadImageFile(dir.file("g.tif"), 1);
    EXPECT_EQ(loaded.BitsPerPixel(), 1);
    EXPECT_EQ(loaded.Compression(), cmGroup4);
    // Both sides are black and white by now, because saving changed the source image too; its
    // former 24-bit colours would not match.
    EXPECT_EQ(Colors(loaded), Colors(image));
    // Asks an outside tool for the compression, so the check does not rest on the reader under
    // test alone.
    const QByteArray info = RunTool("tiffinfo", {dir.file("g.tif")});
    EXPECT_TRUE(info.contains("CCITT Group 4")) << info.toStdString();
}
