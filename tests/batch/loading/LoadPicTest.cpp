/*
 * Sends picture files of many formats through modBitmapPro::LoadPic and checks the picture's size
 * and pixels, the source size reported beside it, and how many messages and error reports came up.
 * Most tests write a fixture into a scratch folder and load it through the helper of LoadPicTest,
 * which also holds the session that loading needs. Mode 0 gives the picture at its own size, mode
 * 2 a box with the picture centred in it. The decoder library names and gRawSetting are global, so
 * a value set there outlives the fixture.
 */
#include "batch/loading/DevILLibrary.h"
#include "batch/loading/FreeImageLibrary.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/loading/modGraphicEngine.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "platform/app/TempFolder.h"
#include "platform/graphicengine/GifFile.h"
#include "platform/graphicengine/Jpeg2000.h"
#include "platform/graphicengine/TiffFile.h"
#include "tests/batch/loading/LoadingFixtures.h"
#include "tests/batch/support/OddImageFiles.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>

using namespace pixmoor;
using namespace pixmoor::test::loading;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;
using pixmoor::test::graphicengine::maxChannelDifference;
using pixmoor::test::graphicengine::patternImage;

namespace {

// Back colours are in 0xBBGGRR order, unlike qRgb: 0xFF0000 is blue. White is the same in both.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Each test gets its own session, scratch folder and dialog counter. The session must exist before
// load is called, or LoadPic fails and reports an error.
class LoadPicTest : public ::testing::Test {
protected:
    // The defaults ask for mode 0, where -1 stands for no box.
    gdi::PicturePtr load(const QString& path, std::int32_t loadAs = 0, std::int32_t w = -1,
                         std::int32_t h = -1, std::uint32_t back = kWhite) {
        // No picture has a size of -7, so a load that leaves the sizes unset cannot pass on the
        // values of the load before.
        actualWidth = actualHeight = -7;
        return modBitmapPro::LoadPic(path, loadAs, w, h, back, actualWidth, actualHeight);
    }

    cGDIP gdip;
    ScratchDir dir;
    DialogCounter dialogs;
    std::int32_t actualWidth = 0, actualHeight = 0;
};

// One row of the route table: the file name, whose extension goes with the format, the writer, and
// how closely the pixels must match.
struct RouteCase {
    const char* name;
    // Writes the fixture; false when it could not be made.
    std::function<bool(const QString&, const QImage&)> write;
    // Zero asks for identical pixels; a positive value is the largest mean channel difference
    // allowed.
    double maxMeanDifference;  // lossy formats differ a little; negative: not compared
};

// For JPEG the 95 keeps the loss small; for PNG it only affects compression, so the pixels stay
// exact. The format is passed on so that Qt does not go by the suffix.
bool saveQt(const QString& path, const QImage& image, const char* format) {
    return image.save(path, format, 95);
}

}  // namespace

// Every route of the pipeline gives the picture at its size and with its pixels.
TEST_F(LoadPicTest, EveryRouteGivesThePictureAtItsOwnSize) {
    const QImage source = patternImage(48, 30);
    const RouteCase cases[] = {
        {"a.png", [](const QString& p, const QImage& i) { return saveQt(p, i, "PNG"); }, 0},
        {"a.jpg", [](const QString& p, const QImage& i) { return saveQt(p, i, "JPEG"); }, 12},
        {"a.bmp", [](const QString& p, const QImage& i) { return saveQt(p, i, "BMP"); }, 0},
        {"a.gif",
         [](const QString& p, const QImage& i) {
             graphicengine::GifFile::write(p, i);  // reduced to 256 colours
             return true;
         },
         -1},
        {"a.tif",
         [](const QString& p, const QImage& i) {
             graphicengine::TiffFile::write(p, i);
             return true;
         },
         0},
        {"a.pcx", [](const QString& p, const QImage& i) { return writeWithDevIL(p, i, IL_PCX); },
         0},
        {"a.tga", [](const QString& p, const QImage& i) { return writeWithDevIL(p, i, IL_TGA); },
         0},
        {"a.sgi", [](const QString& p, const QImage& i) { return writeWithDevIL(p, i, IL_SGI); },
         0},
        // Alias PIX is unknown to FreeImage: DevIL reads it.
        {"a.pix",
         [](const QString& p, const QImage& i) {
             writeAll(p, aliasPix(i));
             return true;
         },
         0},
        {"a.jp2",
         [](const QString& p, const QImage& i) {
             // The lossless setting is what lets JPEG 2000 stand among the routes compared
             // exactly.
             graphicengine::Jpeg2000::write(p, i, graphicengine::Jpeg2000::kLosslessQuality);
             return true;
         },
         0},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.write(path, source));
        const gdi::PicturePtr picture = load(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->image().size(), source.size());
        EXPECT_EQ(actualWidth, 48);
        EXPECT_EQ(actualHeight, 30);
        // The GIF row, at -1, takes neither branch and is checked by size alone.
        if (c.maxMeanDifference == 0) {
            EXPECT_EQ(maxChannelDifference(picture->image(), source), 0);
        } else if (c.maxMeanDifference > 0) {
            EXPECT_LE(pixmoor::test::graphicengine::meanChannelDifference(picture->image(), source),
                      c.maxMeanDifference);
        }
    }
    EXPECT_EQ(dialogs.messages, 0);
    EXPECT_EQ(dialogs.reports, 0);
}

TEST_F(LoadPicTest, ThumbnailIsTheBoxWithTheImageCentredOnTheBackColour) {
    const QString path = dir.file("wide.png");
    ASSERT_TRUE(solidImage(200, 100, qRgb(200, 0, 0)).save(path));
    const gdi::PicturePtr picture = load(path, 2, 100, 100, 0xFF0000);  // blue back colour
    ASSERT_TRUE(picture);
    const QImage image = picture->image();
    ASSERT_EQ(image.size(), QSize(100, 100));
    // The sizes handed back are those of the file, not of the box or the drawn part. The scale is
    // the smaller of 100/200 and 100/100, so 200 x 100 is drawn at half size with 25 rows of back
    // colour above and below.
    EXPECT_EQ(actualWidth, 200);
    EXPECT_EQ(actualHeight, 100);
    // Drawn 100 x 50 at (0, 25).
    EXPECT_EQ(image.pixel(50, 24), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(50, 25), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(0, 74), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(99, 74), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(50, 75), qRgb(0, 0, 255));

    // FreeImage's pictures are fitted the same way.
    const QString pcx = dir.file("tall.pcx");
    ASSERT_TRUE(writeWithDevIL(pcx, solidImage(100, 300, qRgb(0, 200, 0)), IL_PCX));
    const gdi::PicturePtr fitted = load(pcx, 2, 100, 100, 0x000000);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->image().size(), QSize(100, 100));
    // 100 x 300 shrinks to a third, 33 columns wide. The 67 left over halve to 33.5, which becomes
    // 34, so the picture covers columns 34 to 66; both edges are checked from each side.
    EXPECT_EQ(fitted->image().pixel(33, 50), qRgb(0, 0, 0));  // drawn 33 wide from x = 34
    EXPECT_EQ(fitted->image().pixel(34, 50), qRgb(0, 200, 0));
    EXPECT_EQ(fitted->image().pixel(66, 50), qRgb(0, 200, 0));
    EXPECT_EQ(fitted->image().pixel(67, 50), qRgb(0, 0, 0));
}

TEST_F(LoadPicTest, LargeJpegThumbnailMatchesAFullDecodeScaledDown) {
    const QImage source = patternImage(1600, 1200);
    const QString path = dir.file("photo.jpg");
    ASSERT_TRUE(source.save(path, "JPEG", 92));
    // Source and box are both 4:3, so the picture fills the box without a border and can be
    // compared directly with a plain scaling by ten.
    const gdi::PicturePtr thumb = load(path, 2, 160, 120);
    ASSERT_TRUE(thumb);
    // The full size must be reported even if the decoder works at a reduced scale for the
    // thumbnail.
    EXPECT_EQ(actualWidth, 1600);
    EXPECT_EQ(actualHeight, 1200);
    const QImage expected =
        source.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The tolerance leaves room for the JPEG loss and for a scaler that differs from Qt's.
    EXPECT_LE(pixmoor::test::graphicengine::meanChannelDifference(thumb->image(), expected), 3.0);
}

TEST_F(LoadPicTest, MetafilesArePlayed) {
    const QString wmf = dir.file("drawing.wmf");
    writeAll(wmf, placeableWmf(200, 100));
    gdi::PicturePtr picture = load(wmf);
    ASSERT_TRUE(picture);
    QImage image = picture->image();
    EXPECT_EQ(image.size(), QSize(200, 100));
    // The rectangle lies in the left half and the ellipse in the right. Point (102, 2) is in the
    // corner of the right half that the ellipse's curve leaves free.
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));      // rectangle
    EXPECT_EQ(image.pixel(150, 50), qRgb(0, 0, 255));     // ellipse centre
    EXPECT_EQ(image.pixel(102, 2), qRgb(255, 255, 255));  // outside the ellipse: back colour

    // A thumbnail is played at the drawn size, not scaled from a full rendering.
    picture = load(wmf, 2, 100, 100, 0x000000);
    ASSERT_TRUE(picture);
    image = picture->image();
    // The 200 x 100 drawing becomes 100 x 50 starting at row 25, so (50, 50) moves to (25, 50) and
    // (150, 50) to (75, 50). Row 10 lies above it and shows the black back colour.
    EXPECT_EQ(image.pixel(25, 50), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(75, 50), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(50, 10), qRgb(0, 0, 0));

    const QString emf = dir.file("drawing.emf");
    writeAll(emf, simpleEmf(120, 80));
    picture = load(emf);
    ASSERT_TRUE(picture);
    image = picture->image();
    EXPECT_EQ(image.size(), QSize(120, 80));
    // One point in the upper half and one in the lower show that both parts are drawn and the
    // right way up.
    EXPECT_EQ(image.pixel(60, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(60, 60), qRgb(0, 255, 0));
}

TEST_F(LoadPicTest, FilesNoDecoderAcceptsGiveNoneWithoutAMessage) {
    // Unknown content under unknown, DevIL and metafile extensions; a missing file.
    const QString junk = dir.file("junk.xyz"), sgi = dir.file("junk.sgi"),
                  wmf = dir.file("junk.wmf");
    // The same bytes go under all three names, so only the extension differs between the cases.
    for (const QString& p : {junk, sgi, wmf})
        writeAll(p, QByteArray("this is not a picture at all, only words", 40));
    for (const QString& path : {junk, sgi, wmf, dir.file("missing.png"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(load(path));
        EXPECT_FALSE(load(path, 2, 50, 50));
    }
    EXPECT_EQ(dialogs.messages, 0);
    EXPECT_EQ(dialogs.reports, 0);
    // The trapping string is global and keeps what the last load left in it, here with no format
    // behind the dash.
    EXPECT_EQ(modGlobalErrorHandling::gstrTrappingString, QStringLiteral("loading format - "));
}

TEST_F(LoadPicTest, CameraRawGivesItsPreviewForThumbnailsAndIsDevelopedAtFullSize) {
    const QString dng = dir.file("shot.dng");
    // The preview is 160 x 120 and the sensor data 64 x 48, so the size alone tells which of the
    // two a load used.
    ASSERT_TRUE(pixmoor::test::graphicengine::writeDng(dng, patternImage(160, 120), 64, 48));
    // The scratch folder may already hold files, so the list is taken before the loads and
    // compared as a whole at the end.
    const QStringList before = QDir(app::TempFolder::path()).entryList(QDir::Files);

    const gdi::PicturePtr thumb = load(dng, 2, 80, 80);
    ASSERT_TRUE(thumb);
    // The preview fits as 80 x 60, but the picture returned is still the full box.
    EXPECT_EQ(thumb->image().size(), QSize(80, 80));
    EXPECT_EQ(actualWidth, 160);  // the embedded preview
    EXPECT_EQ(actualHeight, 120);

    // Starting from an empty record makes the result independent of settings made earlier in the
    // process.
    gRawSetting = tRawSetting{};
    gRawSetting.sRedM = gRawSetting.sBlueM = gRawSetting.sBrightness = 1.0f;
    gRawSetting.sBlack = -1.0f;
    gRawSetting.bUseRAW = 0;  // develop the sensor data
    const gdi::PicturePtr developed = load(dng);
    ASSERT_TRUE(developed);
    EXPECT_EQ(developed->image().size(), QSize(64, 48));
    // The setting is read at each load, so changing it is enough to switch the same file from
    // developed data to preview.
    gRawSetting.bUseRAW = 1;  // the embedded JPEG
    const gdi::PicturePtr embedded = load(dng);
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->image().size(), QSize(160, 120));
    // Nothing was left in the scratch folder.
    EXPECT_EQ(QDir(app::TempFolder::path()).entryList(QDir::Files), before);
}

// A decoder library that cannot be loaded is reported once and left out; the other decoders
// go on working.
TEST_F(LoadPicTest, AMissingDecoderLibraryIsReportedOnceAndDisabled) {
    const QString png = dir.file("a.png"), pcx = dir.file("a.pcx"), pix = dir.file("a.pix");
    // All fixtures are written before a library name is changed, so a later failed load cannot be
    // blamed on a missing file.
    ASSERT_TRUE(patternImage(20, 10).save(png));
    ASSERT_TRUE(writeWithDevIL(pcx, patternImage(20, 10), IL_PCX));
    writeAll(pix, aliasPix(patternImage(20, 10)));

    // No library has this name, so loading it fails as it would on a damaged installation.
    FreeImageLibrary::setFileName(QStringLiteral("libpixmoor-no-such-freeimage.so"));
    EXPECT_TRUE(load(png));
    // The PCX goes to the next decoder that reads its content.
    EXPECT_TRUE(load(pcx));
    EXPECT_TRUE(load(pcx));
    // Three loads have run by now and only one message came up: after the first failure the
    // library is left out quietly.
    EXPECT_EQ(dialogs.messages, 1);
    EXPECT_TRUE(dialogs.lastMessage.startsWith(
        QStringLiteral("An application library file is either corrupted/not registered!\r\n"
                       "Please re-install Tarvik Pixmoor by running repair")));
    FreeImageLibrary::setFileName({});
    EXPECT_TRUE(load(pcx));

    DevILLibrary::setFileName(QStringLiteral("libpixmoor-no-such-devil.so"));
    // No other decoder takes over Alias PIX, so without DevIL there is no picture. Only the first
    // of the two loads adds a message, taking the count from 1 to 2.
    EXPECT_FALSE(load(pix));
    EXPECT_FALSE(load(pix));
    EXPECT_EQ(dialogs.messages, 2);
    // Setting the name again also lifts the earlier disabling, as the next load shows, and leaves
    // the library usable for later tests.
    DevILLibrary::setFileName({});
    EXPECT_TRUE(load(pix));
    EXPECT_EQ(dialogs.reports, 0);
}

// The decoder is the one the content chose, whatever the name says.
TEST_F(LoadPicTest, TheContentChoosesTheDecoderWhateverTheName) {
    const QImage source = patternImage(20, 10);
    const QString foo = dir.file("picture.foo"), pbm = dir.file("png.pbm"), pnm = dir.file("ppm.pnm"),
                  jpf = dir.file("box.jpf"), png = dir.file("jpeg.png");
    // The format is named in each save because Qt would otherwise choose by suffix. A PNG called
    // .pbm and a JPEG called .png would mislead a loader that trusted the extension.
    ASSERT_TRUE(source.save(foo, "PNG"));
    ASSERT_TRUE(source.save(pbm, "PNG"));
    ASSERT_TRUE(source.save(pnm, "PPM"));
    ASSERT_TRUE(source.save(png, "JPEG", 95));
    graphicengine::Jpeg2000::write(jpf, source, graphicengine::Jpeg2000::kLosslessQuality);
    for (const QString& path : {foo, pbm, pnm, jpf, png}) {
        SCOPED_TRACE(path.toStdString());
        const gdi::PicturePtr picture = load(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->image().size(), source.size());
        // One bound serves the whole list; it is this wide for the JPEG.
        EXPECT_LE(pixmoor::test::graphicengine::meanChannelDifference(picture->image(), source), 12.0);
    }
    EXPECT_EQ(dialogs.messages + dialogs.reports, 0);
}

// FreeImage recognises a TGA of grey and alpha but refuses it: the next decoder that reads the
// content (DevIL) gives the picture, in every coding and row order.
TEST_F(LoadPicTest, AFileTheFirstDecoderRefusesGoesToTheNext) {
    for (const bool runLength : {false, true})
        for (const bool topLeft : {false, true}) {
            SCOPED_TRACE(std::to_string(runLength) + std::to_string(topLeft));
            const QString path = dir.file("grey.tga");
            writeAll(path, pixmoor::test::greyAlphaTga(5, 3, runLength, topLeft));
            const gdi::PicturePtr picture = load(path);
            ASSERT_TRUE(picture);
            ASSERT_EQ(picture->image().size(), QSize(5, 3));
            // The fixture's grey is 40 per column plus 70 per row, cut to a byte: 160 + 140 = 300
            // gives 44 at (4, 2). With (1, 0) at 40 this also catches a flipped row order, which
            // would give 180 there.
            EXPECT_EQ(qRed(picture->image().pixel(4, 2)), (4 * 40 + 2 * 70) & 0xFF);
            EXPECT_EQ(qRed(picture->image().pixel(1, 0)), 40);
            EXPECT_TRUE(load(path, 2, 50, 50));  // the thumbnail road alike
        }
    EXPECT_EQ(dialogs.messages + dialogs.reports, 0);
}

// Every odd file loads at its size on the full and the thumbnail road, or gives nothing, and
// the refusal names its format.
TEST_F(LoadPicTest, OddFilesLoadWithTheirSizeOrAreRefusedNamingTheirFormat) {
    // An empty size in the list marks a file that must be refused; format then holds the start of
    // the refusal text expected for it.
    for (const pixmoor::test::OddFile& odd : pixmoor::test::writeOddFiles(dir.path())) {
        SCOPED_TRACE(odd.name.toStdString());
        const QString path = dir.file(odd.name);
        const gdi::PicturePtr picture = load(path);
        const gdi::PicturePtr thumbnail = load(path, 2, 40, 30);
        if (odd.size.isEmpty()) {
            EXPECT_FALSE(picture);
            EXPECT_FALSE(thumbnail);
            EXPECT_TRUE(modBitmapPro::fncRefusalText(path).startsWith(odd.format))
                << modBitmapPro::fncRefusalText(path).toStdString();
            continue;
        }
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->image().size(), odd.size);
        ASSERT_TRUE(thumbnail);
        // Mode 2 returns the whole box whatever the shape of the odd file.
        EXPECT_EQ(thumbnail->image().size(), QSize(40, 30));
    }
    EXPECT_EQ(dialogs.messages + dialogs.reports, 0);
}

// A plain TEST, because the LoadPicTest fixture would create the session whose absence is checked
// here.
TEST(LoadPicSession, WithoutTheSessionTheErrorIsReported) {
    ScratchDir dir;
    DialogCounter dialogs;
    const QString png = dir.file("a.png");
    ASSERT_TRUE(patternImage(20, 10).save(png));
    std::int32_t w = 0, h = 0;
    EXPECT_FALSE(modBitmapPro::LoadPic(png, 0, -1, -1, kWhite, w, h));
    // LoadPic deals with the failure itself: it returns no picture, reports once and leaves its
    // own name as the failing routine.
    EXPECT_EQ(dialogs.reports, 1);
    EXPECT_EQ(modGlobalErrorHandling::gstrErrorRoutine, QStringLiteral("LoadPic"));
}

// DevIL's Alias PIX reader writes runs past the picture's end; a file whose runs do not fill the
// picture exactly is refused before it reaches that reader, and a sound one still loads.
TEST_F(LoadPicTest, AliasPixRunsMustFillThePictureExactly) {
    const QByteArray good = aliasPix(patternImage(20, 10));
    QByteArray longLastRun = good;
    // A run is a count followed by three colour bytes, so the fourth byte from the end is the last
    // run's count. Raising it to 255 carries the run past the last pixel.
    longLastRun[longLastRun.size() - 4] = char(255);
    QByteArray wideHeader = good;
    // Byte 1 is the low byte of the big-endian width. The header now asks for 21 x 10 = 210 pixels
    // while the runs still give 200.
    wideHeader[1] = char(21);  // 21 pixels a row: the runs end short of the picture
    // The sound file shows that the check does not refuse too much. The last case drops two bytes,
    // leaving the final run without its full colour.
    struct {
        const char* name;
        QByteArray data;
        bool loads;
    } const cases[] = {
        {"sound", good, true},
        {"last run past the end", longLastRun, false},
        {"runs short of the picture", wideHeader, false},
        {"runs cut off", good.left(good.size() - 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file("runs.pix");
        writeAll(path, c.data);
        const gdi::PicturePtr picture = load(path);
        EXPECT_EQ(bool(picture), c.loads);
        if (picture) {
            EXPECT_EQ(picture->image().size(), QSize(20, 10));
        }
    }
    // A refused file counts as an ordinary result and not as an unexpected error.
    EXPECT_EQ(dialogs.reports, 0);
}
