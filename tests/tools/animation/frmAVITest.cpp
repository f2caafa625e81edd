/*
 * Drives the frmAVI form through its own controls and judges the movies it writes with ffprobe and
 * ffmpeg, which must be installed. A test builds a ToolEnvironment, fills the basket and then
 * opens the form, in that order, because the form takes its frame count and stored settings when
 * it is constructed. generateAvi sets the answer of the save dialog and clicks Generate; the test
 * then reads the file, the recorded messages and the temporary folder. Settings travel between
 * forms through the global gAVI, which each new environment resets.
 */
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "tests/batch/dialogs/DialogTestSupport.h"
#include "tests/tools/animation/ToolFixtures.h"
#include "tools/frmAVI.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>

using namespace pixmoor;
using pixmoor::test::filled;
using pixmoor::test::ToolEnvironment;

namespace {

// What ffprobe reads of the movie's video stream, counting its frames.
QMap<QString, QString> probe(const QString& movie) {
    QByteArray out;
    // The exit status is not looked at: a movie that cannot be read gives an empty map, and the
    // callers' comparisons then fail on empty strings. With -count_frames the stream is really
    // decoded, so nb_read_frames does not rest on a count in the file's header.
    test::runProgram("ffprobe",
                     {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                      "stream=codec_name,codec_tag_string,width,height,nb_read_frames,r_frame_rate,"
                      "duration",
                      "-of", "default=noprint_wrappers=1", movie},
                     &out);
    QMap<QString, QString> fields;
    // A line such as "width=720" becomes the pair width and 720. Requiring eq > 0 passes over the
    // empty piece after the last line break.
    for (const QByteArray& line : out.split('\n'))
        if (const qsizetype eq = line.indexOf('='); eq > 0)
            fields.insert(QString::fromLatin1(line.left(eq)),
                          QString::fromLatin1(line.mid(eq + 1)).trimmed());
    return fields;
}

// The movie's first frame, decoded by ffmpeg.
QImage firstFrame(const QString& movie, const QString& png) {
    // Without -y ffmpeg would not simply replace a picture that is already there. A failed run
    // shows as a null image, which the caller has to check.
    test::runProgram("ffmpeg", {"-v", "error", "-y", "-i", movie, "-frames:v", "1", png});
    return QImage(png);
}

// Lossy codecs shift colours, so each channel may differ by the tolerance on its own: with 40, a
// red of 250 matches 215 but not 209.
bool near(QRgb a, QRgb b, int tolerance = 40) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The whole run happens inside the click, so the movie and the messages can be examined as soon as
// this returns.
void generateAvi(ToolEnvironment& env, frmAVI& form, const QString& answer) {
    env.saveAnswer = answer;
    form.cmdGenerate->click();
}

QStringList tempFrames() {
    // The row number follows the fixed "temp000", so the pattern finds temp0001.bmp as well as
    // temp00012.bmp.
    return ToolEnvironment::tempFiles("temp000*.bmp");
}

}  // namespace

TEST(frmAVITest, MoviesOfTheWritableCodecsReadBackWithTheirSizeAndTiming) {
    struct Case {
        int codec;
        int resolution;
        const char* tag;
        const char* name;
        const char* size;  // a side the codec cannot take is padded up to what it takes
    };
    // Resolution 7 is 312 x 195. Microsoft RLE keeps that height, while Cinepak and MPEG-4 get
    // 196, the next multiple of 4. Codec 2 is left out because it is refused, which has its own
    // test.
    for (const Case& c : {Case{0, 3, "msvc", "msvideo1", "720x540"},
                          Case{1, 7, "cvid", "cinepak", "312x196"},
                          Case{3, 7, "mrle", "msrle", "312x195"},
                          Case{4, 0, "DIVX", "mpeg4", "340x240"},
                          Case{4, 7, "DIVX", "mpeg4", "312x196"}}) {
        SCOPED_TRACE(c.tag);
        // A new environment for each case resets the stored settings and gives an empty basket and
        // folder.
        ToolEnvironment env;
        // The colour in hexadecimal makes the file names distinct, for example mffdc2828.png for
        // the first.
        for (QRgb colour : {qRgb(220, 40, 40), qRgb(40, 220, 40), qRgb(40, 40, 220)})
            env.addToBasket(
                env.image(QString("m%1.png").arg(colour, 0, 16), filled(64, 48, colour)));
        frmAVI form;
        EXPECT_EQ(form.lblTotalFrames->text(), "3 ");
        form.cboCodecs->setCurrentIndex(c.codec);
        form.cboResolution->setCurrentIndex(c.resolution);
        test::typeInto(form.txtDelay, "2");
        generateAvi(env, form, env.dir.file("movie"));
        EXPECT_TRUE(env.reports.isEmpty()) << env.reports.join("; ").toStdString();
        const QMap<QString, QString> stream = probe(env.dir.file("movie.avi"));
        EXPECT_EQ(stream.value("codec_tag_string"), c.tag);
        EXPECT_EQ(stream.value("codec_name"), c.name);
        EXPECT_EQ(stream.value("width") + "x" + stream.value("height"), c.size);
        EXPECT_EQ(stream.value("nb_read_frames"), "3");
        // The field holds seconds per image, so 2 becomes a rate of 1/2, and three images last 3 x
        // 2 = 6 seconds.
        EXPECT_EQ(stream.value("r_frame_rate"), "1/2");  // two seconds per image
        EXPECT_DOUBLE_EQ(stream.value("duration").toDouble(), 6.0);
        // A finished run has to remove the frames it wrote to the temporary folder.
        EXPECT_EQ(tempFrames(), QStringList());
    }
}

TEST(frmAVITest, FramesAreFittedWithoutEnlargingAndCentredOnBlack) {
    struct Case {
        int resolution;
        QSize image;
        QRect placed;  // where the image lies in the frame
    };
    const QRgb colour = qRgb(250, 200, 40);
    // In the 340 x 240 frame a 100 x 50 image starts at (340 - 100) / 2 = 120 and (240 - 50) / 2 =
    // 95. The 1000 x 1000 image shrinks to the height of 540 and leaves 90 columns on each side.
    // In the last case the halves 105.5 and 72.5 land on 106 and 72, so the rounding of odd
    // remainders is pinned down too.
    for (const Case& c :
         {Case{0, {100, 50}, {120, 95, 100, 50}}, Case{3, {1000, 1000}, {90, 0, 540, 540}},
          Case{3, {720, 540}, {0, 0, 720, 540}}, Case{7, {101, 50}, {106, 72, 101, 50}}}) {
        SCOPED_TRACE(c.resolution);
        ToolEnvironment env;
        const QString source =
            env.image("source.png", filled(c.image.width(), c.image.height(), colour));
        env.addToBasket(source);
        frmAVI form;
        form.cboResolution->setCurrentIndex(c.resolution);

        // The temporary frame: exactly the table's size, 24-bit, the image at its place.
        const QString frame =
            form.subSaveTempFrame(source, 12, false, form.FrameWidth(), form.FrameHeight());
        // The second argument, 12, is the number that ends up in the name.
        EXPECT_TRUE(frame.endsWith("/temp00012.bmp")) << frame.toStdString();
        const QImage bmp(frame);
        ASSERT_FALSE(bmp.isNull());
        EXPECT_EQ(bmp.depth(), 32);  // Qt reads 24-bit BMP as RGB32
        // Bytes 28 and 29 of a BMP hold the bits per pixel, low byte first, so 0x18 0x00 is 24.
        // The explicit length is needed because the zero byte would otherwise end the literal.
        EXPECT_EQ(test::readAll(frame).mid(28, 2), QByteArray("\x18\x00", 2));
        EXPECT_EQ(bmp.size(), QSize(form.FrameWidth(), form.FrameHeight()));
        // Wrong pixels are counted and checked once, since a check per pixel could print hundreds
        // of thousands of failures.
        int wrong = 0;
        for (int y = 0; y < bmp.height(); ++y)
            for (int x = 0; x < bmp.width(); ++x)
                wrong += bmp.pixel(x, y) != (c.placed.contains(x, y) ? colour : qRgb(0, 0, 0));
        EXPECT_EQ(wrong, 0);
        // The direct call above leaves its file behind, and the temporary folder does not belong
        // to the environment, so a leftover could turn up in a later tempFrames().
        QFile::remove(frame);

        // The movie's first frame as ffmpeg decodes it: the same placement, in a frame that
        // is at most padded below and on the right.
        generateAvi(env, form, env.dir.file("placed.avi"));
        const QImage decoded = firstFrame(env.dir.file("placed.avi"), env.dir.file("first.png"));
        ASSERT_FALSE(decoded.isNull());
        // Each side is rounded up to a multiple of 4: a height of 195 gives 198 / 4 * 4 = 196,
        // while 312 stays 312.
        EXPECT_EQ(decoded.size(), QSize((bmp.width() + 3) / 4 * 4, (bmp.height() + 3) / 4 * 4));
        // The samples stay 4 pixels away from the image's edges, where lossy coding may blend the
        // colour with the black around it.
        const QRect inside = c.placed.adjusted(4, 4, -4, -4);
        EXPECT_TRUE(near(decoded.pixel(inside.center()), colour));
        EXPECT_TRUE(near(decoded.pixel(inside.topLeft()), colour));
        EXPECT_TRUE(near(decoded.pixel(inside.bottomRight()), colour));
        // A border is sampled only if it is wide enough to keep 4 pixels from the image and from
        // the frame's edge. The 720 x 540 image fills its frame, so both checks are passed over.
        if (c.placed.left() >= 8) {
            EXPECT_TRUE(
                near(decoded.pixel(c.placed.left() - 4, c.placed.center().y()), qRgb(0, 0, 0)));
        }
        if (c.placed.top() >= 8) {
            EXPECT_TRUE(
                near(decoded.pixel(c.placed.center().x(), c.placed.top() - 4), qRgb(0, 0, 0)));
        }
    }
}

// Microsoft RLE frames are 8-bit pictures of at most 256 colours: a picture of few colours
// comes back exactly, a photo-like one closely, and a palette change between frames reaches
// the player.
TEST(frmAVITest, MicrosoftRleFramesDecodeToTheirPictures) {
    ToolEnvironment env;
    // Stripes of every run and block length the encoder chooses between, then a gradient of
    // more than 256 colours.
    QImage stripes(312, 195, QImage::Format_RGB32);
    const QRgb inks[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    // Row y has stripes 1 + y % 7 pixels wide, from 1 to 7, and its first ink moves on with y.
    // Four inks fit any 256-colour palette, so this frame must come back without loss.
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, inks[(x / (1 + y % 7) + y) % 4]);
    QImage gradient(312, 195, QImage::Format_RGB32);
    // Red runs from 0 to 255 across the 312 columns and green from 0 to 255 down the 195 rows, far
    // more combinations than a palette can hold.
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 255 / 311, y * 255 / 194, (x + y) % 256));
    env.addToBasket(env.image("stripes.png", stripes));
    env.addToBasket(env.image("gradient.png", gradient));
    frmAVI form;
    form.cboCodecs->setCurrentIndex(3);
    form.cboResolution->setCurrentIndex(7);
    form.chkProcessTaskBasket->setChecked(false);
    generateAvi(env, form, env.dir.file("rle.avi"));
    ASSERT_TRUE(env.reports.isEmpty()) << env.reports.join("; ").toStdString();

    QByteArray out;
    // ffmpeg numbers the pictures from 1. Its status is fatal here because everything below
    // depends on both files.
    ASSERT_EQ(test::runProgram("ffmpeg", {"-v", "error", "-y", "-i", env.dir.file("rle.avi"),
                                          env.dir.file("frame%d.png")},
                               &out),
              0)
        << out.toStdString();
    const QImage first(env.dir.file("frame1.png"));
    const QImage second(env.dir.file("frame2.png"));
    // One loop reads both decoded frames within the bounds of the stripes, so the sizes have to be
    // right before it starts.
    ASSERT_EQ(first.size(), stripes.size());
    ASSERT_EQ(second.size(), gradient.size());
    int wrong = 0;
    qint64 error = 0;
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x) {
            wrong += first.pixel(x, y) != stripes.pixel(x, y);
            // The gradient is judged by its mean grey difference: the sum over all 60840 pixels,
            // divided by that number, must stay under 6.
            error += std::abs(qGray(second.pixel(x, y)) - qGray(gradient.pixel(x, y)));
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(double(error) / (312 * 195), 6.0);
}

TEST(frmAVITest, OneImageMakesAMovieOfOneFrame) {
    ToolEnvironment env;
    // Only the frame count is checked, so the colour loss of the JPEG source does not matter.
    env.addToBasket(env.image("single.jpg", filled(80, 60, qRgb(10, 120, 200))));
    frmAVI form;
    generateAvi(env, form, env.dir.file("single.avi"));
    EXPECT_EQ(probe(env.dir.file("single.avi")).value("nb_read_frames"), "1");
    EXPECT_TRUE(env.reports.isEmpty()) << env.reports.join("; ").toStdString();
}

TEST(frmAVITest, CancelAfterTheThirdImageClosesAMovieOfThreeImages) {
    ToolEnvironment env;
    for (int i = 0; i < 5; ++i)
        env.addToBasket(env.image(QString("c%1.png").arg(i), filled(40, 30, qRgb(50 * i, 90, 0))));
    frmAVI form;
    // The callback runs inside the third SaveToFile, in the middle of the Generate click. It works
    // because one worker makes the frames in ibTemp. The third image is already written at that
    // point and still belongs to the movie.
    env.ibTemp.afterSave = [&form](int saves) {
        EXPECT_TRUE(form.picPB->isVisibleTo(&form));
        if (saves == 3)
            form.cmdCancel->click();
    };
    generateAvi(env, form, env.dir.file("three.avi"));
    EXPECT_EQ(probe(env.dir.file("three.avi")).value("nb_read_frames"), "3");
    EXPECT_EQ(tempFrames(), QStringList());
    EXPECT_FALSE(form.picPB->isVisibleTo(&form));
    // The stop flag is global; left set, it would reach into the next run.
    EXPECT_EQ(modMain::gblnStopProcess, 0);
}

// Indeo video 5 has no encoder on Linux: it stays in the list, and choosing it, or generating
// with it, says so before any save dialog.
TEST(frmAVITest, IndeoIsRefusedAtOnceWhenChosenAndBeforeTheSaveDialog) {
    ToolEnvironment env;
    env.addToBasket(env.image("i.png", filled(16, 16, qRgb(0, 0, 0))));
    // This goes after the environment, whose constructor resets gAVI, and before the form, which
    // reads it on opening.
    gAVI.iCodec = 2;
    frmAVI form;
    EXPECT_EQ(form.cboCodecs->currentText(), "Indeo video 5");
    EXPECT_TRUE(env.messages.isEmpty()) << "opening with it stored asks nothing";

    // Emitting activated stands for a choice by the user. setCurrentIndex does not emit it, so the
    // call further down adds no message and the second one comes from Generate alone.
    form.cboCodecs->activated(2);
    ASSERT_EQ(env.messages.size(), 1);
    EXPECT_TRUE(env.messages[0].startsWith("\"Indeo video 5\" cannot be written on Linux"));
    form.cboCodecs->activated(3);
    EXPECT_EQ(env.messages.size(), 1) << "Microsoft RLE is written here";

    form.cboCodecs->setCurrentIndex(2);
    generateAvi(env, form, env.dir.file("indeo.avi"));
    EXPECT_EQ(env.messages.size(), 2);
    EXPECT_TRUE(env.saveTitles.isEmpty());
    EXPECT_FALSE(QFile::exists(env.dir.file("indeo.avi")));
    EXPECT_TRUE(env.reports.isEmpty());
    EXPECT_EQ(gAVI.iCodec, 2);  // the settings were written all the same
}

// A first image that no loader reads gives no movie; the user is told so, with the file.
TEST(frmAVITest, AFirstImageThatDoesNotLoadWritesNothingAndSaysWhy) {
    ToolEnvironment env;
    // The second image is readable, yet it does not rescue the run. The target is the existing
    // kept.avi, which shows whether a failed run touches it.
    env.addTwoImagesFirst(false, "kept.avi");
    frmAVI form;
    generateAvi(env, form, env.dir.file("kept.avi"));
    EXPECT_TRUE(env.reports.isEmpty()) << env.reports.join("; ").toStdString();
    // The reason and the list of skipped files come in one message, not two.
    ASSERT_EQ(env.messages.size(), 1);
    EXPECT_TRUE(env.messages.front().contains("was not created: the first image of the basket gave no frame."));
    EXPECT_TRUE(env.messages.front().endsWith("1 item(s) could not be loaded and were skipped:\r\nfirst.png (unknown format)"));
    EXPECT_EQ(test::readAll(env.dir.file("kept.avi")), "the user's file");
    EXPECT_FALSE(form.picPB->isVisibleTo(&form));
    EXPECT_EQ(tempFrames(), QStringList());
}

TEST(frmAVITest, TargetNamesFollowTheAviRule) {
    ToolEnvironment env;
    env.addToBasket(env.image("n.png", filled(16, 16, qRgb(0, 0, 0))));
    frmAVI form;
    struct Case {
        const char* answer;
        const char* written;
    };
    // "movieavi" is kept because the last three letters count, with or without a dot and in any
    // case; "movie" does not end that way and gets ".avi".
    for (const Case& c :
         {Case{"movie", "movie.avi"}, Case{"movieavi", "movieavi"}, Case{"clip.AVI", "clip.AVI"}}) {
        SCOPED_TRACE(c.answer);
        // The same form serves all three runs, so a finished run must leave it ready for another.
        generateAvi(env, form, env.dir.file(c.answer));
        EXPECT_EQ(probe(env.dir.file(c.written)).value("nb_read_frames"), "1");
    }
    EXPECT_EQ(env.saveTitles.value(0), "Save AVI movie");
    EXPECT_EQ(env.saveFilters.value(0), "AVI Movies (*.avi)|*.avi");
}

TEST(frmAVITest, SecondsStayWithinOneToTwenty) {
    ToolEnvironment env;
    frmAVI form;
    EXPECT_EQ(form.txtDelay->text(), "1");
    // Values are pulled to the nearer limit, 0 to 1 and 25 to 20, when the focus leaves the field,
    // and txtDelayD has to follow.
    for (const auto& [typed, kept] :
         {std::pair{"0", "1"}, std::pair{"25", "20"}, std::pair{"7", "7"}}) {
        test::typeInto(form.txtDelay, typed);
        test::leave(form.txtDelay);
        EXPECT_EQ(form.txtDelay->text(), kept);
        EXPECT_EQ(form.txtDelayD->value(), QString(kept).toInt());
    }
    // An emptied field gets its default back at once, without the focus leaving it.
    form.txtDelay->clear();
    EXPECT_EQ(form.txtDelay->text(), "1");
}

TEST(frmAVITest, ReopeningShowsTheLastSettingsAlsoAfterACancelledSaveDialog) {
    ToolEnvironment env;
    env.addToBasket(env.image("r.png", filled(16, 16, qRgb(0, 0, 0))));
    {
        // The block destroys the first form, so the second one can only know the settings from the
        // global record.
        frmAVI form;
        EXPECT_EQ(form.cboResolution->currentText(), "720 x 540  (4:3)");
        EXPECT_EQ(form.FrameWidth(), 720);
        EXPECT_TRUE(form.chkProcessTaskBasket->isChecked());
        form.cboCodecs->setCurrentIndex(4);
        form.cboResolution->setCurrentIndex(10);
        EXPECT_EQ(form.FrameWidth(), 1280);
        EXPECT_EQ(form.FrameHeight(), 800);
        form.chkProcessTaskBasket->setChecked(false);
        test::typeInto(form.txtDelay, "9");
        generateAvi(env, form, "");  // cancelled: the settings are written all the same
    }
    frmAVI form;
    EXPECT_EQ(form.cboCodecs->currentText(), "DivX codec");
    EXPECT_EQ(form.cboResolution->currentText(), "1280 x 800 (16:9)");
    EXPECT_EQ(form.txtDelay->text(), "9");
    EXPECT_FALSE(form.chkProcessTaskBasket->isChecked());
    // Despite its name, iFPS holds the seconds typed for each image.
    EXPECT_EQ(gAVI.iFPS, 9);
}
