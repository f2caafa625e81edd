/*
 * Drives the frmGIFgdi form through its controls and simulated mouse events, then reads the
 * animations back with giflib and with ImageMagick's tools, so the writer is not judged by its own
 * code. Tests build a ToolEnvironment, adjust gAnimatedGIF where needed, fill the basket and only
 * then open the form, which copies both on construction. generateGif answers the save dialog and
 * clicks Generate; readGif supplies delays, palette indices and the loop count, while identify and
 * coalesced show how another reader sees the file. In the frames list, column 1 holds a row's
 * delay and column 2 its transparent colour.
 */
#include "core/errors/modMain.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/settings/SettingsRecords.h"
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "imagebox/zmImage/TzmImage.h"
#include "platform/app/TempFolder.h"
#include "platform/graphicengine/GifFile.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ProgressBar.h"
#include "tests/batch/dialogs/DialogTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/tools/animation/ToolFixtures.h"
#include "tools/frmGIFgdi.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

#include <cstring>

using namespace pixmoor;
using pixmoor::test::filled;
using pixmoor::test::split;
using pixmoor::test::ToolEnvironment;

namespace {

// One frame of a GIF as giflib reads it.
struct GifFrame {
    // Delays are in hundredths of a second, the unit of the GIF format.
    int delay = 0;
    // -1 is also what giflib reports for a frame without a transparent entry.
    int transparent = -1;
    int width = 0;
    int height = 0;
    // These are palette indices, row by row, not colours; the same index may mean different
    // colours in two frames.
    std::vector<GifByteType> pixels;
    // Nothing checks the range, so x and y must lie inside this frame.
    int index(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
};

// A GIF read back by giflib: its frames and its NETSCAPE2.0 loop count (-1: none).
struct GifRead {
    bool ok = false;
    int screenWidth = 0;
    int screenHeight = 0;
    int loopCount = -1;
    std::vector<GifFrame> frames;
    std::vector<int> delays() const {
        std::vector<int> out;
        for (const GifFrame& f : frames)
            out.push_back(f.delay);
        return out;
    }
};

GifRead readGif(const QString& path) {
    GifRead read;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    // A file that cannot be opened and one that cannot be decoded both come back with ok false and
    // no frames.
    if (!gif)
        return read;
    if (DGifSlurp(gif) == GIF_OK) {
        read.ok = true;
        read.screenWidth = gif->SWidth;
        read.screenHeight = gif->SHeight;
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            GifFrame frame;
            GraphicsControlBlock gcb;
            // A frame without a graphics control block makes this call fail and keeps the
            // defaults, delay 0 and transparent -1.
            if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
                frame.delay = gcb.DelayTime;
                frame.transparent = gcb.TransparentColor;
            }
            frame.width = image.ImageDesc.Width;
            frame.height = image.ImageDesc.Height;
            // The pixels are copied because DGifCloseFile frees giflib's own.
            frame.pixels.assign(image.RasterBits, image.RasterBits + frame.width * frame.height);
            read.frames.push_back(std::move(frame));
            // The loop count lies in the data block that follows the NETSCAPE2.0 block, so
            // neighbouring pairs are examined. The condition b + 1 < count also copes with frames
            // that have no blocks.
            for (int b = 0; b + 1 < image.ExtensionBlockCount; ++b) {
                const ExtensionBlock& app = image.ExtensionBlocks[b];
                const ExtensionBlock& data = image.ExtensionBlocks[b + 1];
                // The length is compared first so that memcmp never reads beyond a shorter block.
                // Byte 0 of the data is an identifier and bytes 1 and 2 are the count, low byte
                // first: 0x10 0x27 gives 0x2710, or 10000.
                if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                    std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount >= 3)
                    read.loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
            }
        }
    }
    DGifCloseFile(gif, &error);
    return read;
}

// The delays and the loop count of a GIF as ImageMagick's identify reports them.
QString identify(const QString& path) {
    QByteArray delays, verbose;
    // The format %T prints one delay per frame; the loop count has to be taken from the verbose
    // listing.
    test::runProgram("identify", {"-format", "%T ", path}, &delays);
    test::runProgram("identify", {"-verbose", path}, &verbose);
    const qsizetype at = verbose.indexOf("Iterations:");
    // "Iterations:" has 11 characters, so the text from there to the end of the line, trimmed, is
    // the number. Without that line the result says "none".
    const QByteArray loop =
        at < 0 ? QByteArray("none")
               : verbose.mid(at + 11, verbose.indexOf('\n', at) - at - 11).trimmed();
    return QString::fromLatin1(delays.trimmed() + " loop " + loop);
}

QStringList rowColumn(const frmGIFgdi& form, int column) {
    QStringList out;
    for (const ui::ListItemPtr& row : form.lv->listItems().items())
        out << row->SubItems(column);
    return out;
}

// Positions count from 1. The selection is set first and the click handler is then called
// directly, so that the form handles the row as if a user had clicked it.
void clickRow(frmGIFgdi& form, int position) {
    const ui::ListItemPtr row = form.lv->listItems().Item(position);
    form.lv->setSelectedItem(row);
    form.lv_ItemClick(row);
}

void generateGif(ToolEnvironment& env, frmGIFgdi& form, const QString& answer) {
    env.saveAnswer = answer;
    form.cmdGenerate->click();
}

}  // namespace

TEST(frmGIFgdiTest, GlobalThenLocalDelaysAndLoopCountsReadBack) {
    ToolEnvironment env;
    for (QRgb colour : {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200)})
        env.addToBasket(env.image(QString("f%1.png").arg(colour, 0, 16), filled(40, 30, colour)));
    frmGIFgdi form;
    // The frames are listed when the form opens, each with the default delay of 100.
    EXPECT_EQ(form.lblFramesCount->text(), "3");
    EXPECT_EQ(rowColumn(form, 1), QStringList({"100", "100", "100"}));

    // Global: every row takes the typed delay; loop count 0 loops for ever.
    test::typeInto(form.txtDelay, "50");
    // The companion control has to follow the typed text.
    EXPECT_EQ(form.txtDelayD->value(), 50);
    EXPECT_EQ(rowColumn(form, 1), QStringList({"50", "50", "50"}));
    generateGif(env, form, env.dir.file("global.gif"));
    GifRead global = readGif(env.dir.file("global.gif"));
    ASSERT_TRUE(global.ok);
    EXPECT_EQ(global.delays(), (std::vector<int>{50, 50, 50}));
    EXPECT_EQ(global.loopCount, 0);
    EXPECT_EQ(identify(env.dir.file("global.gif")), "50 50 50 loop 0");

    // Local: only the selected row changes.
    form.optDelayTechnique[1]->click();
    // The row must be selected before typing, because with local delays the text goes to the
    // selected row alone. Rows 1 and 3 keep the 50 of the global run.
    clickRow(form, 2);
    test::typeInto(form.txtDelay, "30");
    EXPECT_EQ(rowColumn(form, 1), QStringList({"50", "30", "50"}));
    test::typeInto(form.txtLoopCount, "3");
    EXPECT_EQ(form.txtLoopCountD->value(), 3);
    // The answer has no extension here, and the file is read as local.gif.
    generateGif(env, form, env.dir.file("local"));
    const GifRead local = readGif(env.dir.file("local.gif"));
    ASSERT_TRUE(local.ok);
    EXPECT_EQ(local.delays(), (std::vector<int>{50, 30, 50}));
    EXPECT_EQ(local.loopCount, 3);
    // identify counts the plays: the first and then the three repeats the file asks for.
    EXPECT_EQ(identify(env.dir.file("local.gif")), "50 30 50 loop 4");
    EXPECT_EQ(env.saveTitles, QStringList({"Save Animated GIF As...", "Save Animated GIF As..."}));
    EXPECT_EQ(env.saveFilters.value(0), "GIF (*.gif) | *.gif");
    EXPECT_TRUE(env.messages.isEmpty()) << env.messages.join("; ").toStdString();
    EXPECT_TRUE(env.reports.isEmpty()) << env.reports.join("; ").toStdString();
}

TEST(frmGIFgdiTest, ColourPickedFromThePreviewIsTheTransparentEntryOfEveryFrame) {
    ToolEnvironment env;
    // The form reads this switch when it opens, and the environment's constructor resets it, so it
    // is set between the two.
    gAnimatedGIF.bAllowTransparency = 1;
    const QRgb red = qRgb(255, 0, 0);
    for (QRgb left : {qRgb(0, 0, 255), qRgb(0, 160, 0)})
        env.addToBasket(
            env.image(QString("s%1.png").arg(left, 0, 16), split(200, 100, 100, left, red)));
    frmGIFgdi form;
    ASSERT_TRUE(form.picTransparent->isVisibleTo(&form));

    // The 200 x 100 image shown at 100 x 50: display point (50, 20) is image pixel (100, 40),
    // the first red column; (49, 20) is still blue.
    form.optZoom[1]->click();
    // The 100 % option is chosen first and then overridden with 50, which makes the mapping from
    // display to image exactly two to one.
    ASSERT_EQ(form.ibOriginal->Set_Zoom(50), com::S_OK);
    std::int32_t shown = 0;
    form.ibOriginal->Get_ZoomedWidth(shown);
    ASSERT_EQ(shown, 100);
    // While this box is checked, a press or a drag on the preview only shows the colour under the
    // pointer. Letting go takes it over: the box is cleared, the button is coloured and the rows
    // are filled.
    form.chkSelectColor->setChecked(true);
    imagebox::TzmImage& view = form.ibOriginal->Control();
    view.MouseDown(imagebox::TzmMouseTarget::Control, imagebox::mbLeft, imagebox::ssLeft, 49, 20);
    // Colours are stored with blue in the high byte, so pure blue is 0xFF0000 and pure red is 255.
    EXPECT_EQ(form.txtTransparentColor->text(), QString::number(0xFF0000));  // blue, as BGR
    view.MouseMove(imagebox::TzmMouseTarget::Control, imagebox::ssLeft, 50, 20);
    EXPECT_EQ(form.txtTransparentColor->text(), "255");  // red
    view.MouseUp(imagebox::TzmMouseTarget::Control, imagebox::mbLeft, 0, 50, 20);
    EXPECT_FALSE(form.chkSelectColor->isChecked());
    EXPECT_EQ(form.cmdTransparentColor->BackColor(), 255);
    EXPECT_EQ(rowColumn(form, 2), QStringList({"255", "255"}));

    generateGif(env, form, env.dir.file("clear.gif"));
    const GifRead read = readGif(env.dir.file("clear.gif"));
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.frames.size(), 2u);
    for (const GifFrame& frame : read.frames) {
        // A frame without a transparent entry holds -1, which no pixel index could equal; this
        // stops the test with a clear failure.
        ASSERT_GE(frame.transparent, 0);
        // Each index is compared with the transparent entry of its own frame. Columns from 100 on
        // are red, so 150 and the last pixel (199, 99) must match and column 50 must not.
        EXPECT_EQ(frame.index(150, 50), frame.transparent);  // red
        EXPECT_EQ(frame.index(199, 99), frame.transparent);
        EXPECT_NE(frame.index(50, 50), frame.transparent);  // the other colour
    }
    EXPECT_TRUE(env.reports.isEmpty()) << env.reports.join("; ").toStdString();
}

TEST(frmGIFgdiTest, DefaultColourReachesTheWorkBoxAsTheSystemColour) {
    ToolEnvironment env;
    gAnimatedGIF.bAllowTransparency = 1;
    for (int i = 0; i < 2; ++i)
        env.addToBasket(env.image(QString("d%1.png").arg(i), filled(16, 16, qRgb(10 * i, 90, 90))));
    frmGIFgdi form;
    EXPECT_EQ(rowColumn(form, 2), QStringList({"-2147483634", "-2147483634"}));
    EXPECT_EQ(form.txtTransparentColor->text(), "-2147483634");
    generateGif(env, form, env.dir.file("default.gif"));
    // The parentheses make two equal entries, one for each frame; braces would make a list of two
    // different numbers.
    const std::vector<std::int32_t> expected(2, std::int32_t(0x8000000Eu));
    EXPECT_EQ(env.ibTemp.bgColors, expected);
    EXPECT_EQ(readGif(env.dir.file("default.gif")).frames.size(), 2u);
}

// The frames of a GIF as ImageMagick composes them for display (-coalesce), read back from
// the PNG files it writes.
std::vector<QImage> coalesced(const ToolEnvironment& env, const QString& gif) {
    // ImageMagick replaces %d with numbers from 0, and the loop below stops at the first number
    // without a file.
    EXPECT_EQ(test::runProgram("convert", {gif, "-coalesce", env.dir.file("coalesced-%d.png")}),
              0);
    std::vector<QImage> frames;
    for (int i = 0;; ++i) {
        const QString frame = env.dir.file(QString("coalesced-%1.png").arg(i));
        if (!QFile::exists(frame))
            break;
        // One format with an alpha channel lets tone() recognise transparency whatever kind of PNG
        // was written.
        frames.push_back(QImage(frame).convertToFormat(QImage::Format_ARGB32));
        // Leftover pictures would be counted as frames by a later call in the same folder.
        QFile::remove(frame);
    }
    return frames;
}

// The dominant channel of a pixel, or what it is when no channel dominates.
char tone(QRgb pixel) {
    // Alpha is tested first, since the colour stored in a transparent pixel means nothing.
    if (qAlpha(pixel) < 128)
        return 't';
    // The limits leave room for small colour shifts from the palette. Mixed colours such as (120,
    // 120, 120) fall through to '?', which no test expects and which therefore fails.
    if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200)
        return 'w';
    if (qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100)
        return 'r';
    if (qGreen(pixel) > 150 && qRed(pixel) < 100 && qBlue(pixel) < 100)
        return 'g';
    if (qBlue(pixel) > 150 && qRed(pixel) < 100 && qGreen(pixel) < 100)
        return 'b';
    return '?';
}

TEST(frmGIFgdiTest, FramesOfOtherSizesCoverTheWholeScreenAndNeverShowAnEarlierFrame) {
    struct Case {
        const char* name;
        bool transparency;
        char surround;  // what shows around a smaller frame
    };
    for (const Case& c : {Case{"opaque", false, 'w'}, Case{"transparent", true, 't'}}) {
        SCOPED_TRACE(c.name);
        ToolEnvironment env;
        gAnimatedGIF.bAllowTransparency = c.transparency ? 1 : 0;
        // Red, the right edge of every picture, is the transparent colour of every frame.
        const QRgb red = qRgb(255, 0, 0);
        // This is red in the stored byte order, blue high and red low.
        gAnimatedGIF.lngTransparentColor = 0x0000FF;
        // The first picture sets the screen at 60 x 40. The second is smaller on both sides and
        // the third wider but lower, so filling and cutting are both exercised.
        env.addToBasket(env.image("big.png", split(60, 40, 50, qRgb(0, 0, 255), red)));
        env.addToBasket(env.image("small.png", split(30, 20, 25, qRgb(0, 255, 0), red)));
        env.addToBasket(env.image("wide.png", split(80, 20, 70, qRgb(0, 0, 255), red)));
        frmGIFgdi form;
        const QString gif = env.dir.file(QString("%1.gif").arg(c.name));
        generateGif(env, form, gif);

        // Every frame is the whole 60 x 40 screen at +0+0, and is cleared to the background
        // before the next one.
        QByteArray geometry;
        // For every frame this prints the screen size, the frame's own size, its offset and its
        // disposal method.
        ASSERT_EQ(test::runProgram("identify", {"-format", "%W %H %w %h %X%Y %D;", gif}, &geometry),
                  0);
        EXPECT_EQ(geometry, "60 40 60 40 +0+0 Background;60 40 60 40 +0+0 Background;"
                            "60 40 60 40 +0+0 Background;");

        const std::vector<QImage> frames = coalesced(env, gif);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0].size(), QSize(60, 40));
        // Red begins at column 50 of the first picture, so column 45 is blue and column 55 is red
        // or, with transparency, clear.
        EXPECT_EQ(tone(frames[0].pixel(45, 30)), 'b');
        EXPECT_EQ(tone(frames[0].pixel(55, 30)), c.transparency ? 't' : 'r');
        // The smaller frame at the top left, the background where the first frame was.
        EXPECT_EQ(tone(frames[1].pixel(10, 10)), 'g');
        // The first frame was blue at this point; a 'b' here would mean that it still shows
        // through.
        EXPECT_EQ(tone(frames[1].pixel(45, 30)), c.surround);
        EXPECT_EQ(tone(frames[1].pixel(10, 30)), c.surround);
        // The wider frame cut at the right edge, the background below it.
        EXPECT_EQ(tone(frames[2].pixel(59, 10)), 'b');
        EXPECT_EQ(tone(frames[2].pixel(10, 30)), c.surround);
        EXPECT_TRUE(env.reports.isEmpty()) << env.reports.join("; ").toStdString();
    }
}

TEST(frmGIFgdiTest, CancelAfterTheSecondFrameJoinsTwoFrames) {
    ToolEnvironment env;
    for (int i = 0; i < 4; ++i)
        env.addToBasket(env.image(QString("c%1.png").arg(i), filled(20, 20, qRgb(60 * i, 0, 0))));
    frmGIFgdi form;
    // The click arrives from within the second write, while Generate is still running. The loop
    // has to stop after that frame and still join the two that exist.
    env.ibTemp.afterSave = [&form](int saves) {
        EXPECT_TRUE(form.cmdCancel->isVisibleTo(&form));
        EXPECT_TRUE(form.pb->isVisibleTo(&form));
        if (saves == 2)
            form.cmdCancel->click();
    };
    generateGif(env, form, env.dir.file("two.gif"));
    EXPECT_EQ(readGif(env.dir.file("two.gif")).frames.size(), 2u);
    // The flag has to be back at 0, or the next run would start out stopped.
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    EXPECT_FALSE(form.cmdCancel->isVisibleTo(&form));
    EXPECT_FALSE(form.pb->isVisibleTo(&form));
    EXPECT_TRUE(env.messages.isEmpty());
}

TEST(frmGIFgdiTest, UnreadableFileIsSkippedAndLaterFramesKeepTheirRowsDelays) {
    ToolEnvironment env;
    // GIF sources: the work box reads them only while LZW is on (it is after loading, and off
    // once a frame was written without it); then they come through the loading pipeline.
    const QString first = env.dir.file("a.gif");
    graphicengine::GifFile::write(first, filled(24, 24, qRgb(250, 250, 0)));
    const QString broken = env.dir.file("broken.png");
    test::writeAll(broken, "this is no picture");
    const QString last = env.dir.file("c.gif");
    graphicengine::GifFile::write(last, filled(24, 24, qRgb(0, 250, 250)));
    for (const QString& path : {first, broken, last})
        env.addToBasket(path);
    frmGIFgdi form;
    form.optDelayTechnique[1]->click();
    // Each row gets a delay of its own, so the result shows which rows the written frames came
    // from.
    for (int row = 1; row <= 3; ++row) {
        clickRow(form, row);
        test::typeInto(form.txtDelay, QString::number(10 * row));
    }
    EXPECT_EQ(rowColumn(form, 1), QStringList({"10", "20", "30"}));
    generateGif(env, form, env.dir.file("skip.gif"));
    const GifRead read = readGif(env.dir.file("skip.gif"));
    ASSERT_TRUE(read.ok);
    // The delay goes by the row, not by the count of frames written; the latter would give 10 and
    // 20.
    EXPECT_EQ(read.delays(), (std::vector<int>{10, 30}));
    // The run ends by naming the file it could not load.
    EXPECT_EQ(env.messages, QStringList{"1 item(s) could not be loaded and were skipped:\r\nbroken.png (unknown format)"});
    EXPECT_TRUE(env.reports.isEmpty()) << env.reports.join("; ").toStdString();
}

TEST(frmGIFgdiTest, OneImageIsRefusedBeforeTheSaveDialog) {
    ToolEnvironment env;
    env.addToBasket(env.image("only.png", filled(8, 8, qRgb(1, 2, 3))));
    frmGIFgdi form;
    generateGif(env, form, env.dir.file("one.gif"));
    // One image is enough for an AVI movie but not here, and the refusal comes before a file name
    // is asked for.
    EXPECT_EQ(env.messages, QStringList({"You need at least 2 images to create an animated GIF!"}));
    EXPECT_TRUE(env.saveTitles.isEmpty());
    EXPECT_FALSE(QFile::exists(env.dir.file("one.gif")));
}

TEST(frmGIFgdiTest, TargetNamesFollowTheGifRuleAndReplaceExistingFiles) {
    ToolEnvironment env;
    for (int i = 0; i < 2; ++i)
        env.addToBasket(env.image(QString("n%1.png").arg(i), filled(8, 8, qRgb(0, 80 * i, 0))));
    frmGIFgdi form;
    struct Case {
        const char* answer;
        const char* written;
    };
    test::writeAll(env.dir.file("old.GIF"), "an older file");
    // Only the end of the name counts, in any case: "old.GIF" is kept, while "anim.gif.bak" gets a
    // further ".gif".
    for (const Case& c : {Case{"anim", "anim.gif"}, Case{"old.GIF", "old.GIF"},
                          Case{"anim.gif.bak", "anim.gif.bak.gif"}}) {
        SCOPED_TRACE(c.answer);
        generateGif(env, form, env.dir.file(c.answer));
        // Two readable frames in old.GIF also prove that its former text was replaced.
        EXPECT_EQ(readGif(env.dir.file(c.written)).frames.size(), 2u);
    }
    EXPECT_FALSE(QFile::exists(env.dir.file("anim.gif.bak")));
    EXPECT_TRUE(env.messages.isEmpty());
}

TEST(frmGIFgdiTest, TemporaryFramesAreNamedByRowAndClosingRemovesOnlyThem) {
    ToolEnvironment env;
    // Thirteen images take the row numbers past 9. The number is appended to "atempgif000" without
    // padding, so row 12 gives atempgif00012.gif.
    for (int i = 0; i < 13; ++i)
        env.addToBasket(env.image(QString("t%1.png").arg(i), filled(6, 6, qRgb(15 * i, 0, 0))));
    const QString temp = app::TempFolder::path() + "/";
    // This name fits the pattern of the form's own frames, so a clean-up by pattern instead of by
    // the form's list would delete it.
    test::writeAll(temp + "atempgif00099.gif", "someone else's");
    test::writeAll(temp + "other.gif", "someone else's");
    auto form = std::make_unique<frmGIFgdi>();
    generateGif(env, *form, env.dir.file("thirteen.gif"));
    EXPECT_EQ(readGif(env.dir.file("thirteen.gif")).frames.size(), 13u);
    QStringList expected;
    for (int i = 0; i < 13; ++i)
        expected << temp + "atempgif000" + QString::number(i) + ".gif";
    EXPECT_EQ(form->TempFrames(), expected);
    // The frames are still there after the run; closing the form is what removes them.
    EXPECT_TRUE(QFile::exists(temp + "atempgif00012.gif"));

    form->show();
    form->cmdExit->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ToolEnvironment::tempFiles("*.gif"), QStringList({"atempgif00099.gif", "other.gif"}));
    // The folder is shared beyond this environment, so the two foreign files have to be removed by
    // hand.
    QFile::remove(temp + "atempgif00099.gif");
    QFile::remove(temp + "other.gif");
}

TEST(frmGIFgdiTest, AJoinThatWritesNothingIsToldAndLeavesTheTargetAlone) {
    struct Case {
        const char* name;
        bool firstReadable;
        const char* target;
    };
    // The first case fails for want of a first frame, although the second image is readable. In
    // the second case both frames can be made and only the target cannot be written.
    for (const Case& c : {Case{"first image unreadable", false, "kept.gif"},
                          Case{"folder missing", true, "missing/kept.gif"}}) {
        SCOPED_TRACE(c.name);
        ToolEnvironment env;
        env.addTwoImagesFirst(c.firstReadable, "kept.gif");
        frmGIFgdi form;
        generateGif(env, form, env.dir.file(c.target));
        // Exactly one message is expected, and it is fatal otherwise because front() needs an
        // entry.
        ASSERT_EQ(env.messages.size(), 1);
        EXPECT_TRUE(env.messages.front().contains("was not created"))
            << env.messages.front().toStdString();
        EXPECT_EQ(test::readAll(env.dir.file("kept.gif")), "the user's file");
        EXPECT_FALSE(QFile::exists(env.dir.file("missing/kept.gif")));
    }
}

TEST(frmGIFgdiTest, TypedDelayAndLoopCountStayWithinTheirRanges) {
    ToolEnvironment env;
    for (int i = 0; i < 2; ++i)
        env.addToBasket(env.image(QString("r%1.png").arg(i), filled(8, 8, qRgb(0, 0, 90 * i))));
    frmGIFgdi form;
    test::typeInto(form.txtDelay, "20000");
    // The companion value is limited while typing, but the text itself is corrected only when the
    // focus leaves.
    EXPECT_LE(form.txtDelayD->value(), 10000);
    test::leave(form.txtDelay);
    EXPECT_EQ(form.txtDelay->text(), "10000");
    EXPECT_EQ(rowColumn(form, 1), QStringList({"10000", "10000"}));
    // A loop count above 10000 would wrap the 16-bit field of the file (65536 is endless).
    test::typeInto(form.txtLoopCount, "65536");
    EXPECT_LE(form.txtLoopCountD->value(), 10000);
    generateGif(env, form, env.dir.file("ranges.gif"));  // Enter on the field: no focus change
    // The focus never left this field, so Generate has to correct the text before it uses the
    // count.
    EXPECT_EQ(form.txtLoopCount->text(), "10000");
    const GifRead read = readGif(env.dir.file("ranges.gif"));
    EXPECT_EQ(read.loopCount, 10000);
    EXPECT_EQ(read.delays(), (std::vector<int>{10000, 10000}));
    EXPECT_EQ(gAnimatedGIF.iLoopCount, 10000);
    // An emptied field takes its default back.
    form.txtDelay->clear();
    // No focus change is needed for this, unlike the upper limit.
    EXPECT_EQ(form.txtDelay->text(), "100");
}

TEST(frmGIFgdiTest, ReopeningShowsTheLastGeneratedSettingsAndTheTaskBasketShapesFrames) {
    ToolEnvironment env;
    // The task reduces the 200 x 100 pictures to fit 50 x 50. The proportions are kept, which
    // gives the 50 x 25 screen checked below.
    env.addTask("2", {"True", "50", "50"});
    for (int i = 0; i < 2; ++i)
        env.addToBasket(env.image(QString("p%1.png").arg(i),
                                  split(200, 100, 100, qRgb(0, 0, 200), qRgb(200, 0, 0))));
    {
        frmGIFgdi form;
        form.cboColorDepth->setCurrentIndex(2);
        form.chkLZW->setChecked(true);
        form.chkProcessTaskBasket->setChecked(true);
        form.optDelayTechnique[1]->click();
        form.chkAllowTransparency->click();
        form.optTransparency[1]->click();
        test::typeInto(form.txtDelay, "70");
        test::typeInto(form.txtLoopCount, "4");
        form.optZoom[1]->click();
        // The handler is registered before the click, because the click does not return until the
        // colour dialog has closed.
        test::whenModal<QColorDialog>([](QColorDialog& dialog) {
            dialog.setCurrentColor(QColor(0, 128, 255));
            dialog.accept();
        });
        form.cmdTransparentColor->click();
        // QColor(0, 128, 255) has blue 0xFF, green 0x80 and red 0, which gives 0xFF8000 with blue
        // in the high byte.
        EXPECT_EQ(form.cmdTransparentColor->BackColor(), 0xFF8000);
        EXPECT_EQ(form.txtTransparentColor->text(), "-2147483634");  // keeps its number
        // With transparency set per frame, the new colour goes to one row and the other keeps the
        // default.
        EXPECT_EQ(rowColumn(form, 2), QStringList({QString::number(0xFF8000), "-2147483634"}));
        generateGif(env, form, env.dir.file("shaped.gif"));
        const GifRead read = readGif(env.dir.file("shaped.gif"));
        ASSERT_EQ(read.frames.size(), 2u);
        EXPECT_EQ(read.screenWidth, 50);
        EXPECT_EQ(read.screenHeight, 25);
    }
    // Ten settings become one list in a fixed order, so a single comparison covers them and a
    // failure shows the whole state. The entries of stored below follow the same order.
    const auto shows = [](const frmGIFgdi& form) {
        return QStringList{QString::number(form.cboColorDepth->currentIndex()),
                           form.chkLZW->isChecked() ? "lzw" : "rle",
                           form.chkProcessTaskBasket->isChecked() ? "tasks" : "no tasks",
                           form.optDelayTechnique[1]->isChecked() ? "local" : "global",
                           form.chkAllowTransparency->isChecked() ? "transparent" : "opaque",
                           form.optTransparency[1]->isChecked() ? "frame" : "global",
                           form.txtDelay->text(),
                           form.txtLoopCount->text(),
                           QString::number(form.cmdTransparentColor->BackColor()),
                           form.optZoom[1]->isChecked() ? "100" : "fit"};
    };
    const QStringList stored = {
        "2",  "lzw", "tasks", "local", "transparent", "frame", "70", "4", QString::number(0xFF8000),
        "100"};
    {
        frmGIFgdi form;
        EXPECT_EQ(shows(form), stored);
        EXPECT_EQ(form.lblZoom->text(), "100 %");
        // A cancelled save dialog stores nothing.
        test::typeInto(form.txtDelay, "90");
        generateGif(env, form, "");
    }
    frmGIFgdi form;
    // The delay is still 70, not the 90 typed before the cancelled dialog. frmAVI differs here: it
    // stores its settings even then.
    EXPECT_EQ(shows(form), stored);
}

TEST(frmGIFgdiTest, APreviewLargerThanItsPaneScrollsAndPans) {
    ToolEnvironment env;
    for (int i = 0; i < 2; ++i)
        env.addToBasket(
            env.image(QString("big%1.png").arg(i), filled(1200, 900, qRgb(0, 90 * i, 0))));
    frmGIFgdi form;
    form.resize(900, 700);
    // The form is shown before anything is measured, since the pane has its real size only after
    // layout.
    form.show();
    form.optZoom[1]->click();
    QWidget* view = form.ibOriginal->Widget();
    EXPECT_EQ(view->size(), QSize(1200, 900));
    ASSERT_TRUE(form.hsOriginal->isEnabled());
    // The bar's range is the part of the picture that does not fit, its width less the inner width
    // of the pane.
    EXPECT_EQ(form.hsOriginal->maximum(), 1200 - form.picContainerOriginal->contentsRect().width());
    form.hsOriginal->setValue(50);
    form.vsOriginal->setValue(30);
    // Scrolling moves the picture the opposite way, so bar values of 50 and 30 put it at -50 and
    // -30.
    EXPECT_EQ(view->pos(), QPoint(-50, -30));

    // Dragging the picture to the left moves the horizontal bar on.
    imagebox::TzmImage& box = form.ibOriginal->Control();
    box.MouseDown(imagebox::TzmMouseTarget::Control, imagebox::mbLeft, imagebox::ssLeft, 300, 200);
    // The pointer goes 150 pixels to the left at the same height, so only the horizontal bar may
    // change.
    box.MouseMove(imagebox::TzmMouseTarget::Control, imagebox::ssLeft, 150, 200);
    EXPECT_GT(form.hsOriginal->value(), 50);
    EXPECT_EQ(form.vsOriginal->value(), 30);
    box.MouseUp(imagebox::TzmMouseTarget::Control, imagebox::mbLeft, 0, 150, 200);
    // The panning flag is global and has to be cleared when the button is let go.
    EXPECT_EQ(modGenericFunctions::gblnPanning, 0);

    // Best fit shrinks it into the pane.
    form.optZoom[0]->click();
    EXPECT_LE(view->width(), form.picContainerOriginal->width());
    EXPECT_NE(form.lblZoom->text(), "100 %");
}

// Eight frames (a vertical scroll bar) whose names widen their column as far as it goes.
TEST(frmGIFgdiTest, TheFramesListShowsEveryColumnWithLongNamesAtItsSmallestSize) {
    ToolEnvironment env;
    for (int i = 0; i < 8; ++i)
        env.addToBasket(env.image(QString("meadow_in_late_spring_sunshine_by_the_river_%1.png").arg(i),
                                  filled(40, 30, qRgb(20, 40, 60))));
    frmGIFgdi form;
    form.show();
    form.resize(form.minimumSizeHint());
    // The resize has to be worked through first, or the widths below could be those of the old
    // layout.
    QApplication::processEvents();
    auto* table = qobject_cast<QTableView*>(form.lv->itemView());
    ASSERT_NE(table, nullptr);
    // If all columns together are no wider than the visible area, none of them is hidden behind a
    // horizontal scroll.
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
}
