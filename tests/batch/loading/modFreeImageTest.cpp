/*
 * Tests loading, saving and converting pictures through FreeImage. Saved files are opened again
 * with FreeImage itself to learn their real colour depth, since the save function returns only
 * success and the format. That format is an in and out argument: -1 asks for it to be taken from
 * the file name, and the one found is stored back, so it is set anew before each save. Bitmaps
 * obtained as FIBITMAP pointers belong to the test and must be unloaded by hand, whereas pictures
 * release themselves.
 */
#include "batch/loading/FreeImageLibrary.h"
#include "batch/loading/modFreeImage.h"
#include "platform/vb/Err.h"
#include "tests/batch/loading/LoadingFixtures.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace pixmoor;
using namespace pixmoor::modFreeImage;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;
using pixmoor::test::graphicengine::patternImage;

namespace {

// require() runs on each access, before the library is handed out, so a test never gets to the
// FreeImage calls without it.
FreeImageLibrary& lib() {
    FreeImageLibrary& library = FreeImageLibrary::instance();
    library.require();
    return library;
}

// The depth FreeImage reads back from a file.
unsigned fileDepth(const QString& path) {
    auto& fi = lib();
    const QByteArray name = QFile::encodeName(path);
    // The type is derived from the file name alone, so the extension must fit the content.
    FIBITMAP* b =
        fi.FreeImage_Load(fi.FreeImage_GetFIFFromFilename(name.constData()), name.constData(), 0);
    // 0 is no depth that a test expects, so an unreadable file fails the comparison.
    if (!b)
        return 0;
    const unsigned bpp = fi.FreeImage_GetBPP(b);
    fi.FreeImage_Unload(b);
    return bpp;
}

// Turns a raised vb::Err into its number so that it can be compared in one line. 0 means that
// nothing was raised, and the description is then left untouched. Exceptions of other types pass
// through.
std::int32_t errorNumber(const std::function<void()>& f, QString* description = nullptr) {
    try {
        f();
    } catch (const vb::Err& e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(modFreeImage, LoadTakesTheFormatFromTheName) {
    ScratchDir dir;
    const QString png = dir.file("a.png"), foo = dir.file("a.foo");
    ASSERT_TRUE(patternImage(30, 20).save(png));
    // The copy has valid PNG content under an unknown extension, so the refusal below can come
    // only from the name.
    QFile::copy(png, foo);
    // A start value that is no format, not even FIF_UNKNOWN, proves that the call has written to
    // it.
    int format = -5;
    const gdi::PicturePtr picture = fncLoadPicture(png, {}, {}, false, FILTER_BICUBIC, &format);
    ASSERT_TRUE(picture);
    EXPECT_EQ(format, FIF_PNG);
    EXPECT_EQ(picture->image(), patternImage(30, 20));
    EXPECT_EQ(errorNumber([&] { fncLoadPicture(foo, {}, {}, false, FILTER_BICUBIC, &format); }),
              kErrInvalidPicture);
    // The format is stored even when the load raises an error.
    EXPECT_EQ(format, FIF_UNKNOWN);
    EXPECT_FALSE(fncLoadPicture(QString()));
    // A width alone rescales keeping the ratio; a factor is taken of the current size.
    EXPECT_EQ(fncLoadPicture(png, std::int32_t(15))->image().size(), QSize(15, 10));
    EXPECT_EQ(fncLoadPicture(png, {}, 50.0, true)->image().size(), QSize(15, 10));
}

TEST(modFreeImage, SavingStepsTheDepthDownToOneTheFormatWrites) {
    ScratchDir dir;
    QImage image(8, 2, QImage::Format_RGB32);
    // The left half is dark at 30 and the right half bright at 220, so the two fall on different
    // sides of the threshold of 128.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y)
            image.setPixel(x, y, x < 4 ? qRgb(30, 30, 30) : qRgb(220, 220, 220));
    const gdi::PicturePtr picture = gdi::Picture::fromImage(image);

    // WBMP writes one bit only: 24, 16, 15 and 8 are refused, then 1 bit by threshold 128.
    int format = -1;
    const QString wbmp = dir.file("out.wbmp");
    ASSERT_TRUE(fncSavePicture(picture, wbmp, format));
    EXPECT_EQ(format, FIF_WBMP);
    EXPECT_EQ(fileDepth(wbmp), 1u);
    const gdi::PicturePtr back = fncLoadPicture(wbmp);
    // One pixel from each half: 30 has become black and 220 white.
    EXPECT_EQ(back->image().pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(back->image().pixel(6, 1), qRgb(255, 255, 255));

    // A format that writes 32 bits keeps them; 24-bit-only formats step down once.
    format = -1;
    // The source has 32 bits. TGA takes them as they are, while PPM refuses them and accepts the
    // next step, 24.
    ASSERT_TRUE(fncSavePicture(picture, dir.file("out.tga"), format));
    EXPECT_EQ(fileDepth(dir.file("out.tga")), 32u);
    format = -1;
    ASSERT_TRUE(fncSavePicture(picture, dir.file("out.ppm"), format));
    EXPECT_EQ(fileDepth(dir.file("out.ppm")), 24u);
}

TEST(modFreeImage, TargetNamesAndFormatErrors) {
    ScratchDir dir;
    const gdi::PicturePtr picture = gdi::Picture::fromImage(patternImage(6, 4));
    // An explicit format with a name outside its extension list gets the primary one;
    // the test is case-sensitive.
    for (const char* name : {"x.dat", "x.TGA"}) {
        int format = FIF_TARGA;
        ASSERT_TRUE(fncSavePicture(picture, dir.file(QString::fromLatin1(name)), format));
        // The extension is appended and not exchanged: the results are x.dat.tga and x.TGA.tga.
        EXPECT_TRUE(QFile::exists(dir.file(QString::fromLatin1(name) + ".tga"))) << name;
    }
    int format = -1;
    QString description;
    EXPECT_EQ(errorNumber([&] { fncSavePicture(picture, dir.file("x.unknownext"), format); },
                          &description),
              vb::vbErrInvalidProcedureCall);
    // Only the end of the text is compared, so whatever stands before it may change.
    EXPECT_TRUE(description.endsWith(QStringLiteral(
        "\r\n\r\nUnknown image format. Neither an explicit image format was specified nor any "
        "known image format was parsed from the filename given.")));
    format = FIF_PCD;  // read-only plugin
    EXPECT_EQ(
        errorNumber([&] { fncSavePicture(picture, dir.file("x.pcd"), format); }, &description), 5);
    EXPECT_TRUE(description.contains(
        QStringLiteral("is unable to write images of the image format requested.")));
    format = -1;
    EXPECT_EQ(errorNumber([&] { fncSavePicture(nullptr, dir.file("x.tga"), format); }),
              vb::vbErrObjectNotSet);
    format = FIF_WBMP;
    // The last argument asks for exactly 24 bits. With an explicit depth there is no stepping
    // down, so WBMP is refused here although the same format succeeded above with the depth left
    // open.
    EXPECT_EQ(errorNumber([&] { fncSavePicture(picture, dir.file("x.wbmp"), format, 0, 24); },
                          &description),
              5);
    EXPECT_TRUE(description.endsWith(QStringLiteral("with a color depth of 24 bpp.")));
}

TEST(modFreeImage, AFailedSaveLeavesTheExistingFileAlone) {
    ScratchDir dir;
    const QString target = dir.file("keep.tga");
    writeAll(target, "precious");
    // Large enough to break the limit below by far: even one byte per pixel would take 160,000
    // bytes.
    const gdi::PicturePtr picture = gdi::Picture::fromImage(patternImage(400, 400));
    int format = -1;
    {
        // The limit makes writing fail on the way, which must give false and not an error. The
        // block ends it before the file is read again.
        pixmoor::test::ScopedFileSizeLimit limit(1000);
        EXPECT_FALSE(fncSavePicture(picture, target, format));
    }
    EXPECT_EQ(readAll(target), QByteArray("precious"));
}

TEST(modFreeImage, ConversionsAndDepthSteps) {
    auto& fi = lib();
    const gdi::PicturePtr picture = gdi::Picture::fromImage(patternImage(16, 8));
    // The source of the conversions below. It has to stay loaded until the last of them is done.
    FIBITMAP* b32 = fncPictureToBitmap(picture);
    ASSERT_TRUE(b32);
    EXPECT_EQ(fi.FreeImage_GetBPP(b32), 32u);
    struct Case {
        int code;
        unsigned bpp;
        bool grey;
    } cases[] = {{24, 24, false}, {16, 16, false}, {15, 16, false}, {8, 8, false},  {9, 8, true},
                 {4, 4, true},    {1, 1, true},    {3, 1, true},    {32, 32, false}};
    for (const Case& c : cases) {
        FIBITMAP* converted = fncConvertColorDepth(b32, c.code, false);
        ASSERT_TRUE(converted) << c.code;
        EXPECT_EQ(fi.FreeImage_GetBPP(converted), c.bpp) << c.code;
        EXPECT_EQ(fncIsGreyscale(converted), c.grey) << c.code;
        // A conversion with nothing to do returns its input, as code 32 does here. Unloading that
        // would free b32 while later cases still need it.
        if (converted != b32)
            fi.FreeImage_Unload(converted);
    }
    // Code 8 on an 8-bit bitmap with a full palette, and unknown codes, give the same bitmap.
    FIBITMAP* b8 = fncConvertColorDepth(b32, 8, false);
    // The same pointer comes back, so these two calls create nothing that would have to be
    // unloaded.
    EXPECT_EQ(fncConvertColorDepth(b8, 8, false), b8);
    EXPECT_EQ(fncConvertColorDepth(b8, 77, false), b8);
    EXPECT_EQ(fncGetPaletteArray(b8).size(), 256u);
    // A picture of a palette bitmap keeps its depth through the round trip.
    const gdi::PicturePtr indexed =
        gdi::Picture::fromImage(patternImage(16, 8).convertToFormat(QImage::Format_Indexed8));
    FIBITMAP* back8 = fncPictureToBitmap(indexed);
    EXPECT_EQ(fi.FreeImage_GetBPP(back8), 8u);
    fi.FreeImage_Unload(back8);
    fi.FreeImage_Unload(b8);

    // Only the width is given: 16 to 8 halves it, so the height goes from 8 to 4.
    FIBITMAP* rescaled = fncRescale(b32, std::int32_t(8), {}, false, false);
    EXPECT_EQ(fi.FreeImage_GetHeight(rescaled), 4u);
    fi.FreeImage_Unload(rescaled);
    fi.FreeImage_Unload(b32);

    // Pairs of a depth and the next one to try when a format refuses it. 0 ends the search, and 4
    // leads there directly and not to 1.
    const int steps[][2] = {{32, 24}, {24, 16}, {16, 15}, {15, 8}, {8, 1}, {1, 0}, {4, 0}};
    for (const auto& s : steps)
        EXPECT_EQ(fncNextLowerDepth(s[0]), s[1]);
    EXPECT_EQ(fncGetPrimaryExtension(FIF_JPEG), QStringLiteral("jpg"));
    // The extension list is in lower case, so "a.JPG" fails a case-sensitive test. A name without
    // an extension is not valid whatever the case rule.
    EXPECT_TRUE(fncIsExtensionValid(FIF_JPEG, QStringLiteral("a.jpeg"), Qt::CaseSensitive));
    EXPECT_FALSE(fncIsExtensionValid(FIF_JPEG, QStringLiteral("a.JPG"), Qt::CaseSensitive));
    EXPECT_FALSE(fncIsExtensionValid(FIF_JPEG, QStringLiteral("noext"), Qt::CaseInsensitive));
    EXPECT_EQ(fncStringFromPointer(nullptr), QString());
}
