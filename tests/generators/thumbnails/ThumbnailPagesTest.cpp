// The thumbnail pages dialog, offscreen: its fields and settings, the page builder on the
// loading pipeline (each thumbnail in its cell, page breaks, skipped pictures, Cancel), the
// page view, and the pages saved one by one, as one PDF or TIFF, and printed to PDF output.
#include "batch/BatchServices.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/modBitmapPro.h"
#include "core/dialogs/FileDialogSupport.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "generators/frmPrintThumbnails.h"
#include "imagebox/icPrinters/icPrinters.h"
#include "imagebox/zmImagePrintPreview/TfPrintPreview.h"
#include "platform/ui/CommandButton.h"
#include "tests/batch/dialogs/DialogTestSupport.h"
#include "tests/generators/GeneratorFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace pixmoor {
namespace {

using test::leave;
using test::typeInto;

// Solid colours of the basket pictures, one per position.
QRgb solid(int k) {
    static const QRgb colours[] = {qRgb(200, 30, 30),  qRgb(30, 160, 40),  qRgb(20, 40, 200),
                                   qRgb(230, 200, 20), qRgb(150, 30, 160), qRgb(20, 180, 190),
                                   qRgb(120, 70, 20),  qRgb(250, 120, 0),  qRgb(60, 60, 60)};
    // The colours repeat after nine positions, so position 12 has the colour of position 3.
    // Neighbours always differ, which makes a picture in the wrong cell visible.
    return colours[k % 9];
}

// The tolerance applies to each channel by itself. Callers widen it for output that alters
// colours, such as JPEG or a rendered PDF, and narrow it for lossless files.
bool near(QRgb a, QRgb b, int tolerance = 12) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class ThumbnailPages : public test::GeneratorTest {
protected:
    ThumbnailPages() {
        // The settings are global, so they are cleared before the test's values go in. Tests
        // change them before they build a dialog, which reads them as it opens.
        gThumbnailPages = {};
        gThumbnailPages.AddTitle = 1;
        gThumbnailPages.PageBackColor = 0x00FFFFFF;
        gThumbnailPages.PageWidth = 800;
        gThumbnailPages.PageHeight = 600;
        gThumbnailPages.ThumbnailWidth = 140;
        gThumbnailPages.ThumbnailHeight = 88;
        gThumbnailPages.ThumbnailProportion = 1;
        gThumbnailPages.Title = "Photo List";
        gThumbnailPages.TitleFontColor = 0;
        gThumbnailPages.TitleFontName = "DejaVu Sans";
        gThumbnailPages.TitleFontSize = 20;
        // The replacement counts the loads and then passes the call on to the real loader.
        // Counting starts at 1, so a stopAtLoad_ of 0 matches no load.
        batchServices().LoadPic = [this](const QString& path, std::int32_t loadAs, std::int32_t width,
                                         std::int32_t height, std::uint32_t back, std::int32_t& w,
                                         std::int32_t& h) {
            // The flag is set before the picture is loaded, as if Cancel were pressed meanwhile;
            // that picture is still loaded and placed.
            if (++loads_ == stopAtLoad_)
                modMain::gblnStopProcess = -1;
            return modBitmapPro::LoadPic(path, loadAs, width, height, back, w, h);
        };
    }
    // The printer object outlives the test, so its PDF path is taken back here and does not reach
    // the next one.
    ~ThumbnailPages() override { imagebox::Printer().SetPdfOutput(QString()); }

    // `count` pictures of solid colours (3:2, so they leave a band of the page colour).
    void addSolids(int count, int from = 0) {
        // The position chooses both the colour and the file name. A second call passes the next
        // free position as `from`, so that the colours go on in basket order.
        for (int k = from; k < from + count; ++k) {
            QImage image(96, 64, QImage::Format_RGB32);
            image.fill(solid(k));
            const QString path = in_.file(QString("s%1.png").arg(k));
            ASSERT_TRUE(image.save(path, "PNG"));
            lvPages_.listItems().Add(0, {}, QString("s%1").arg(k))->setTag(path);
        }
    }
    static QImage pageImage(frmPrintThumbnails& dialog, int page) {
        return dialog.ib.at(std::size_t(page))->Picture()->image();
    }
    // Every basket picture's colour stands at the centre of the cell the layout gives it.
    void expectEveryThumbnailInItsCell(frmPrintThumbnails& dialog, int count) {
        // The cells come from the grid of the dialog's last preview, so this may be called only
        // after cmdPreview_Click().
        const auto cells = dialog.layout.fncCells(count);
        for (int k = 0; k < count; ++k) {
            const auto& cell = cells[std::size_t(k)];
            const QImage page = pageImage(dialog, cell.page);
            // The centre is inside the picture even where bands remain: a 3:2 picture in a 140 x
            // 88 cell is 132 wide and leaves 4 pixels on each side.
            const QRgb centre = page.pixel(cell.x + dialog.layout.ThumbWidth / 2,
                                           cell.y + dialog.layout.ThumbHeight / 2);
            EXPECT_TRUE(near(centre, solid(k))) << "picture " << k << " on page " << cell.page;
        }
    }

    cGDIP gdip_;  // the image session the loading pipeline draws with
    int loads_ = 0;
    // The number of the load that is to be cancelled, counted from 1; 0 lets them all run.
    int stopAtLoad_ = 0;
};

TEST_F(ThumbnailPages, OpensWithTheStoredSettings) {
    frmPrintThumbnails dialog;
    EXPECT_EQ(dialog.windowTitle(), "Thumbnail Pages");
    EXPECT_EQ(dialog.cboProportion->currentText(), "Wide Screen 16:9");
    EXPECT_EQ(dialog.txtResizeWidth->text(), "140");
    EXPECT_EQ(dialog.txtResizeHeight->text(), "88");
    EXPECT_EQ(dialog.txtPageWidth->text(), "800");
    EXPECT_EQ(dialog.txtPageWidthD->value(), 800);
    EXPECT_EQ(dialog.txtPageHeight->text(), "600");
    EXPECT_EQ(dialog.txtTitle->text(), "Photo List");
    EXPECT_TRUE(dialog.chkAddTitle->isChecked());
    EXPECT_TRUE(dialog.cmdFont->isEnabled());
    EXPECT_EQ(dialog.txtNavigation->text(), "Page 20");
    // Before the first preview there is already one page box, but it holds no image.
    EXPECT_EQ(dialog.ib.size(), 1u);
    EXPECT_FALSE(dialog.ib[0]->ImageLoaded());

    // A second dialog is built because the first has already read its settings. Without a title,
    // its font, its text and the page number are all disabled.
    gThumbnailPages.AddTitle = 0;
    gThumbnailPages.ThumbnailProportion = 0;
    frmPrintThumbnails plain;
    EXPECT_FALSE(plain.cmdFont->isEnabled());
    EXPECT_FALSE(plain.txtTitle->isEnabled());
    EXPECT_FALSE(plain.chkAppendPageNumber->isEnabled());
}

TEST_F(ThumbnailPages, ThumbnailFieldsFollowTheChosenRatio) {
    frmPrintThumbnails dialog;
    dialog.show();
    // The stored ratio works as 1.6: 160 / 1.6 = 100, and the other way 88 * 1.6 = 140.8 rounds to
    // 141. The field just typed keeps its value and the other one follows.
    typeInto(dialog.txtResizeWidth, "160");
    EXPECT_EQ(dialog.txtResizeHeight->text(), "100");
    typeInto(dialog.txtResizeHeight, "88");
    EXPECT_EQ(dialog.txtResizeWidth->text(), "141");
    // setCurrentIndex does not emit activated, Qt's signal for a choice made by the user, so the
    // handler is called directly. The new ratio is 4:3, which turns 100 into 75.
    dialog.cboProportion->setCurrentIndex(2);
    dialog.cboProportion_Click();
    typeInto(dialog.txtResizeWidth, "100");
    EXPECT_EQ(dialog.txtResizeHeight->text(), "75");
    EXPECT_EQ(dialog.txtResizeWidthD->value(), 100);
    EXPECT_EQ(dialog.txtResizeHeightD->value(), 75);

    // 999 is taken; the spin, whose top is 960, keeps the value of "99" typed before.
    dialog.cboProportion->setCurrentIndex(0);
    dialog.cboProportion_Click();
    typeInto(dialog.txtResizeWidth, "999");
    EXPECT_EQ(dialog.txtResizeWidth->text(), "999");
    EXPECT_EQ(dialog.txtResizeWidthD->value(), 99);
    EXPECT_EQ(dialog.txtResizeHeight->text(), "75") << "no coupling without a ratio";
    // The field takes three digits, so the fourth key has no effect.
    typeInto(dialog.txtResizeWidth, "1234");
    EXPECT_EQ(dialog.txtResizeWidth->text(), "123");
    // An emptied field falls back to 0, and the 0 is selected so that the next digit replaces it.
    dialog.txtResizeWidth->selectAll();
    QTest::keyClick(dialog.txtResizeWidth, Qt::Key_Backspace);
    EXPECT_EQ(dialog.txtResizeWidth->text(), "0");
    EXPECT_EQ(dialog.txtResizeWidth->selectedText(), "0");
}

TEST_F(ThumbnailPages, PageAndMarginFieldsKeepTheirRanges) {
    frmPrintThumbnails dialog;
    dialog.show();
    // An emptied page width becomes 200 at once, again selected for typing over.
    dialog.txtPageWidth->selectAll();
    QTest::keyClick(dialog.txtPageWidth, Qt::Key_Backspace);
    EXPECT_EQ(dialog.txtPageWidth->text(), "200");
    EXPECT_EQ(dialog.txtPageWidth->selectedText(), "200");
    // While typing, a value beyond the range is allowed to stand. Leaving the field cuts it to the
    // largest width, 1920, and only then passes it to the spin; the height is cut to 1200 in the
    // same way.
    typeInto(dialog.txtPageWidth, "2500");
    EXPECT_EQ(dialog.txtPageWidthD->value(), 800) << "the spin follows only when the field is left";
    leave(dialog.txtPageWidth);
    EXPECT_EQ(dialog.txtPageWidth->text(), "1920");
    EXPECT_EQ(dialog.txtPageWidthD->value(), 1920);
    typeInto(dialog.txtPageHeight, "1300");
    leave(dialog.txtPageHeight);
    EXPECT_EQ(dialog.txtPageHeight->text(), "1200");

    // Margins take two digits and ignore letters, so "123" ends as 12 and "a7" as 7.
    QLineEdit* margin = dialog.txtCanvasCustom[2];
    typeInto(margin, "123");
    EXPECT_EQ(margin->text(), "12");
    margin->selectAll();
    QTest::keyClick(margin, Qt::Key_Backspace);
    EXPECT_EQ(margin->text(), "0");
    typeInto(margin, "a7");
    EXPECT_EQ(margin->text(), "7");
}

TEST_F(ThumbnailPages, ChecksComeInOrderAndSettingsAreStoredFirst) {
    // A basket of one is refused before the settings are stored, so the changed title must not
    // reach them.
    addSolids(1);
    frmPrintThumbnails dialog;
    dialog.txtTitle->setText("Changed");
    dialog.cmdPreview_Click();
    EXPECT_EQ(prompts_, QStringList{"At least two images are required in the basket to use this feature!"});
    EXPECT_EQ(gThumbnailPages.Title, "Photo List") << "not stored for a basket of one";

    addSolids(1, 1);
    // Each case breaks one rule and leaves the page without an image.
    const struct {
        const char* pageWidth;
        const char* thumbWidth;
        const char* message;
    } cases[] = {{"440", "440", "The specified thumbnail width is too large for the page area!"},
                 {"800", "29", "Thumbnail width should be at least 30 pixels!"},
                 {"299", "30", "Page width should be at least 300 pixels!"}};
    for (const auto& c : cases) {
        prompts_.clear();
        // No ratio, so that the width set below does not change the height and bring up another
        // message.
        dialog.cboProportion->setCurrentIndex(0);
        dialog.txtPageWidth->setText(c.pageWidth);
        dialog.txtResizeWidth->setText(c.thumbWidth);
        dialog.cmdPreview_Click();
        EXPECT_EQ(prompts_, QStringList{c.message});
        EXPECT_FALSE(dialog.ib[0]->ImageLoaded());
    }
    // Each run above was refused by the layout, yet the title is stored, because storing comes
    // before those checks.
    EXPECT_EQ(gThumbnailPages.Title, "Changed");
    // The checks read the text field and the settings take the spin. setText does not leave the
    // field, so the spin still has 800 while 299 was refused.
    EXPECT_EQ(gThumbnailPages.PageWidth, 800) << "the page width is stored from its spin";
}

TEST_F(ThumbnailPages, EveryThumbnailLiesInItsCellAcrossPages) {
    // 33 pictures are more than the 30 that six rows of five can hold, so a second page is needed.
    addSolids(33);
    for (const bool uniform : {false, true}) {
        SCOPED_TRACE(uniform);
        frmPrintThumbnails dialog;
        dialog.chkUniformPlacement->setChecked(uniform);
        dialog.cmdPreview_Click();
        ASSERT_TRUE(reports_.isEmpty()) << reports_.join("|").toStdString();
        const ThumbnailPageLayout& layout = dialog.layout;
        // The height of the title depends on the font in use, so the test asks only for more than
        // the 10 pixels above it and works out the rest from the layout.
        EXPECT_GT(layout.TitleReserve, 10);
        EXPECT_EQ(layout.Columns, 5);
        // Rows are counted here from the page break rule, down to a start of 600 - 88, and not
        // taken from layout.Rows, which is worked out in another way.
        const int perPage = layout.Columns * [&] {
            int rows = 0;
            for (int y = layout.TitleReserve + layout.GapY; y <= 600 - 88; y += 88 + layout.GapY)
                ++rows;
            return rows;
        }();
        // The division rounds up: at 30 per page, (33 + 29) / 30 = 2. The comparison adds one page
        // when the last page is exactly full, as a new page is begun after its last thumbnail.
        EXPECT_EQ(int(dialog.ib.size()), (33 + perPage - 1) / perPage + (33 % perPage == 0));
        EXPECT_EQ(dialog.txtNavigation->text(), QString("Page 1 of %1").arg(dialog.ib.size()));
        EXPECT_EQ(pageImage(dialog, 0).size(), QSize(800, 600));
        expectEveryThumbnailInItsCell(dialog, 33);
        // The title stands at (10, 10): dark pixels there, the page colour in the corner.
        const QImage first = pageImage(dialog, 0);
        // The mask drops the alpha byte, so that only the colour is compared.
        EXPECT_EQ(first.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
        bool dark = false;
        // The search covers the strip from y = 10 to the end of the title reserve and stops at the
        // first dark pixel, so the exact shape of the letters does not matter.
        for (int x = 10; x < 60 && !dark; ++x)
            for (int y = 10; y < 10 + layout.TitleReserve - 10 && !dark; ++y)
                dark = qGray(first.pixel(x, y)) < 100;
        EXPECT_TRUE(dark);
    }
}

TEST_F(ThumbnailPages, FullLastPageIsFollowedByAnEmptyPageAndSkippedPicturesTakeNoCell) {
    gThumbnailPages.AddTitle = 0;
    // A page of 420 x 200 has 420 / 140 = 3 columns and 200 / 88 = 2 rows, so six thumbnails fill
    // it.
    gThumbnailPages.PageHeight = 200;
    gThumbnailPages.PageWidth = 420;
    addSolids(2);
    // The missing file stands third in the basket. The pictures after it must move up one cell,
    // which the check of six cells without a hole confirms.
    addMissing("gone.png", "gone");
    addSolids(4, 2);  // 6 pictures: exactly two rows of three
    frmPrintThumbnails dialog;
    dialog.cmdPreview_Click();
    EXPECT_EQ(dialog.layout.Columns, 3);
    EXPECT_EQ(dialog.layout.Rows, 2);
    ASSERT_EQ(dialog.ib.size(), 2u);
    expectEveryThumbnailInItsCell(dialog, 6);
    const QImage last = pageImage(dialog, 1);
    // (70, 44) is the centre of the first cell, where a seventh thumbnail would have been.
    EXPECT_EQ(last.pixel(70, 44) & 0xFFFFFF, 0xFFFFFFu) << "only the background";
    EXPECT_EQ(dialog.txtNavigation->text(), "Page 1 of 2");
    // The picture that took no cell is named once the pages are built.
    EXPECT_EQ(prompts_, QStringList{"1 item(s) could not be loaded and were skipped:\r\ngone (file not found)"});
}

TEST_F(ThumbnailPages, PageNumbersFollowTheTitle) {
    gThumbnailPages.AppendPageNumber = 1;
    // The title alone consists of blanks and draws nothing, so the dark pixels found below come
    // from the number.
    gThumbnailPages.Title = "  ";
    addSolids(2);
    frmPrintThumbnails dialog;
    dialog.cmdPreview_Click();
    EXPECT_GT(dialog.layout.TitleReserve, 10) << "a blank and the number are a title";
    bool dark = false;
    const QImage first = pageImage(dialog, 0);
    for (int x = 10; x < 40 && !dark; ++x)
        for (int y = 10; y < 40 && !dark; ++y)
            dark = qGray(first.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}

TEST_F(ThumbnailPages, CancelKeepsThePagesBuiltSoFarAndOnlyCancelIsEnabledMeanwhile) {
    addSolids(6);
    stopAtLoad_ = 3;  // Cancel is pressed while the third picture loads
    frmPrintThumbnails dialog;
    dialog.show();
    bool exitEnabled = true;
    bool cancelShown = false;
    // The hook of the fixture is copied into `previous` before it is replaced, so its count and
    // its stop at the third load still work. The new hook looks at the buttons during each load,
    // the one moment when the test has control while pages are being built.
    batchServices().LoadPic = [&, previous = batchServices().LoadPic](
                                  const QString& path, std::int32_t loadAs, std::int32_t width,
                                  std::int32_t height, std::uint32_t back, std::int32_t& w, std::int32_t& h) {
        // This turns false at the first load that finds Exit disabled and stays false, while
        // cancelShown keeps what the latest load saw.
        exitEnabled = exitEnabled && dialog.cmdExit->isEnabled();
        cancelShown = dialog.cmdCancel->isVisible() && dialog.cmdCancel->isEnabled();
        return previous(path, loadAs, width, height, back, w, h);
    };
    dialog.cmdPreview_Click();
    EXPECT_FALSE(exitEnabled);
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(dialog.cmdExit->isEnabled());
    EXPECT_FALSE(dialog.cmdCancel->isVisible());
    // The flag is back at 0, otherwise the next run would start as already cancelled.
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    expectEveryThumbnailInItsCell(dialog, 3);
    // The fourth cell was next in turn and must still show the page colour.
    const auto cells = dialog.layout.fncCells(4);
    EXPECT_EQ(pageImage(dialog, 0).pixel(cells[3].x + 70, cells[3].y + 44) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(dialog.intShownPage, 0);
}

TEST_F(ThumbnailPages, NavigationStaysWithinThePages) {
    gThumbnailPages.PageHeight = 200;
    gThumbnailPages.PageWidth = 420;
    gThumbnailPages.AddTitle = 0;
    // Twelve pictures fill two pages of six, and the full second page is followed by an empty
    // third one.
    addSolids(12);
    frmPrintThumbnails dialog;
    dialog.show();
    dialog.cmdPreview_Click();
    ASSERT_EQ(dialog.ib.size(), 3u);
    // Previous on the first page and Next on the last one change nothing.
    dialog.cmdPrevious_Click();
    EXPECT_EQ(dialog.intShownPage, 0);
    dialog.cmdLast_Click();
    EXPECT_EQ(dialog.txtNavigation->text(), "Page 3 of 3");
    // Each page has its own box, and moving between pages shows one and hides the other.
    EXPECT_TRUE(dialog.ib[2]->box().Widget()->isVisible());
    EXPECT_FALSE(dialog.ib[0]->box().Widget()->isVisible());
    dialog.cmdNext_Click();
    EXPECT_EQ(dialog.intShownPage, 2);
    dialog.cmdFirst_Click();
    dialog.cmdNext_Click();
    EXPECT_EQ(dialog.txtNavigation->text(), "Page 2 of 3");

    // 100 % shows the page at its size with scroll bars over the overhang.
    dialog.optZoom[1]->click();
    EXPECT_EQ(dialog.lblZoom->text(), "100 %");
    EXPECT_EQ(dialog.ib[1]->box().Widget()->size(), QSize(420, 200));
}

TEST_F(ThumbnailPages, DraggingAPageMovesItsScrollBars) {
    // The largest page at full size is bigger than the view, so both scroll bars have something to
    // move; the test stops here if they are disabled.
    gThumbnailPages.PageWidth = 1920;
    gThumbnailPages.PageHeight = 1200;
    gThumbnailPages.PageZoom = 1;
    addSolids(2);
    frmPrintThumbnails dialog;
    dialog.show();
    dialog.cmdPreview_Click();
    ASSERT_TRUE(dialog.hsOriginal->isEnabled());
    ASSERT_TRUE(dialog.vsOriginal->isEnabled());
    dialog.hsOriginal->setValue(100);
    dialog.vsOriginal->setValue(100);
    // The mouse events go straight to the control, so the coordinates do not depend on where the
    // window lies.
    imagebox::TzmImage& page = dialog.ib[0]->box().Control();
    page.OnMouseDown(imagebox::mbLeft, 0, 300, 200);
    // The mouse moves 40 to the left and 30 up, and the page goes with it: the bars rise from 100
    // to 140 and 130, and the box stands at the negative of both.
    page.OnMouseMove(0, 260, 170);
    page.OnMouseUp(imagebox::mbLeft, 0, 260, 170);
    EXPECT_EQ(dialog.hsOriginal->value(), 140);
    EXPECT_EQ(dialog.vsOriginal->value(), 130);
    EXPECT_EQ(dialog.ib[0]->box().Widget()->pos(), QPoint(-140, -130));
}

// ---- Saving and printing ----

class ThumbnailOutput : public ThumbnailPages {
protected:
    // Three pages of 420 x 200 (six thumbnails each) whose first thumbnails have the colours
    // solid(0), solid(6) and solid(12).
    void threePages() {
        gThumbnailPages.PageHeight = 200;
        gThumbnailPages.PageWidth = 420;
        gThumbnailPages.AddTitle = 0;
        // 14 pictures at six per page make 6 + 6 + 2, so the third page begins with position 12.
        addSolids(14);
        dialog_ = std::make_unique<frmPrintThumbnails>();
        dialog_->cmdPreview_Click();
        ASSERT_EQ(dialog_->ib.size(), 3u);
    }
    // The point (70, 44) of a 420 x 200 page is scaled to the size of the given image, so rendered
    // pages of any size can be checked. Multiplying comes first because 70 / 420 alone would be 0
    // in integers.
    static QRgb firstCellColour(const QImage& page) {
        return page.pixel(page.width() * 70 / 420, page.height() * 44 / 200);
    }
    // Answers the next Save dialog with a name in out_ and a filter (1-based).
    void answerSave(const QString& name, int filter) {
        // The Save dialog blocks its caller, so this has to be registered before the call that
        // opens it.
        test::whenModal<QFileDialog>([this, name, filter](QFileDialog& files) {
            files.selectNameFilter(files.nameFilters().at(filter - 1));
            files.setDirectory(out_.path());
            FileDialogSupport::fncFileNameBox(files)->setText(name);
            test::pressOk(files);
        });
    }

    // Kept as a member so that the pages built by threePages() stay open for the test.
    std::unique_ptr<frmPrintThumbnails> dialog_;
};

TEST_F(ThumbnailOutput, SaveAllNamesThePagesAfterTheChosenName) {
    threePages();
    // The page number goes between name and extension. A name without an extension gets that of
    // the chosen filter, and a typed one is kept in its own spelling, so "Sheet.JPG" gives
    // Sheet1.JPG.
    const struct {
        const char* typed;
        int filter;
        QStringList files;
    } cases[] = {{"Sheet", 8, {"Sheet1.png", "Sheet2.png", "Sheet3.png"}},
                 {"Sheet.JPG", 3, {"Sheet1.JPG", "Sheet2.JPG", "Sheet3.JPG"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Removing the folder and making it anew leaves only the files of the current case in the
        // listing, and with no older files no question comes up.
        QDir(out_.path()).removeRecursively();
        QDir().mkpath(out_.path());
        answerSave(c.typed, c.filter);
        dialog_->cmdSaveAll_Click();
        EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files, QDir::Name), c.files);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(near(firstCellColour(QImage(out_.file(c.files[i]))), solid(6 * i), 20)) << i;
    }
    EXPECT_TRUE(prompts_.isEmpty());
}

TEST_F(ThumbnailOutput, SaveAllAsksOnceBeforeReplacingPageFiles) {
    threePages();
    // Sheet1.png is left out on purpose: the question has to count two existing files out of three
    // pages.
    test::writeAll(out_.file("Sheet2.png"), "mine");
    test::writeAll(out_.file("Sheet3.png"), "mine too");
    // No comes first because it leaves the folder untouched, so the second round meets the same
    // two files. After No not even the new Sheet1.png may be written.
    for (const int answer : {int(vb::vbNo), int(vb::vbYes)}) {
        prompts_.clear();
        answers_ = {answer};
        answerSave("Sheet.png", 8);
        dialog_->cmdSaveAll_Click();
        ASSERT_EQ(prompts_.size(), 1);
        EXPECT_TRUE(prompts_[0].startsWith("2 of the page files already exist")) << prompts_[0].toStdString();
        EXPECT_EQ(QFile::exists(out_.file("Sheet1.png")), answer == vb::vbYes);
        EXPECT_EQ(test::readAll(out_.file("Sheet2.png")) == "mine", answer == vb::vbNo);
    }
}

TEST_F(ThumbnailOutput, MultiPageFilesHoldThePagesInViewingOrder) {
    threePages();
    answerSave("sheets", 2);
    EXPECT_TRUE(dialog_->fncSaveMultiPageFileBitmap_Dialog());
    QByteArray info;
    // The PDF is read with the Poppler tools, so the check does not depend on the program's own
    // reader. pdfinfo and pdftoppm have to be installed.
    ASSERT_EQ(test::runProgram("pdfinfo", {out_.file("sheets.pdf")}, &info), 0);
    EXPECT_TRUE(info.contains("Pages:           3")) << info.toStdString();
    ASSERT_EQ(test::runProgram("pdftoppm", {"-r", "24", "-png", out_.file("sheets.pdf"), out_.file("p")}), 0);
    const QStringList rendered = QDir(out_.path()).entryList({"p-*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(rendered.size(), 3);
    // Rendering at 24 dots per inch shrinks the pages and blends the colours, hence the wide
    // tolerance.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(near(firstCellColour(QImage(out_.file(rendered[i]))), solid(6 * i), 30)) << i;

    // The same pages once more into a TIFF while the dialog stays open.
    EXPECT_TRUE(dialog_->fncSaveMultiPageFromBitmaps(out_.file("sheets.tif"), 0, 0, 1));
    QByteArray tiff;
    ASSERT_EQ(test::runProgram("tiffinfo", {out_.file("sheets.tif")}, &tiff), 0);
    // tiffinfo prints one directory and one compression entry for each page.
    EXPECT_EQ(tiff.count("TIFF Directory"), 3);
    EXPECT_EQ(tiff.count("PackBits"), 3);
    for (int i = 0; i < 3; ++i) {
        ImageBoxAdapter reader;
        // The page number counts from 1 and is set before loading, since it decides which page
        // LoadFromFile reads. PackBits loses nothing, so a tolerance of 2 is enough.
        reader.setReadImageNumber(i + 1);
        reader.LoadFromFile(out_.file("sheets.tif"));
        EXPECT_TRUE(near(firstCellColour(reader.Picture()->image()), solid(6 * i), 2)) << i;
    }
}

TEST_F(ThumbnailOutput, PrintAllPrintsEveryPageWithPageOnesSettings) {
    threePages();
    const QString pdf = out_.file("printed.pdf");
    imagebox::Printer().SetPdfOutput(pdf);
    // Each job replaces the PDF: every version is kept as the loop yields between pages.
    QList<QByteArray> jobs;
    QTimer watch;
    // Returns nothing while the file does not exist or cannot be opened, which the timer below
    // skips.
    const auto current = [&pdf] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The timer has an interval of 0 and fires whenever the event loop is free. A version equal to
    // the last one kept is not added again, so the list grows by one for each new file.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QByteArray now = current();
        if (!now.isEmpty() && (jobs.isEmpty() || jobs.last() != now))
            jobs << now;
    });
    watch.start(0);
    int dialogs = 0;
    // Registered before printing starts, because the preview blocks subPrintAllBitmaps(). Only
    // this one dialog is answered, and the count shows that the other pages print without asking.
    test::whenModal<imagebox::TfPrintPreview>([&dialogs](imagebox::TfPrintPreview& preview) {
        ++dialogs;
        preview.rdoLandscape->click();
        preview.btnPrint->click();
    });
    dialog_->subPrintAllBitmaps();
    watch.stop();
    // The last job may finish without another pass of the event loop, so the file is read once
    // more after the timer stops.
    const QByteArray last = current();
    if (jobs.isEmpty() || jobs.last() != last)
        jobs << last;
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(jobs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString job = out_.file(QString("job%1.pdf").arg(i));
        test::writeAll(job, jobs[i]);
        QByteArray info;
        ASSERT_EQ(test::runProgram("pdfinfo", {job}, &info), 0);
        EXPECT_TRUE(info.contains("Pages:           1"));
        // pdfinfo prints a line such as "Page size: 792 x 612 pts". Split at blanks, field 0 is
        // the width, field 1 the x and field 2 the height.
        const QString size = QString::fromLatin1(info).section("Page size:", 1, 1).section('\n', 0, 0);
        const double w = size.section(' ', 0, 0, QString::SectionSkipEmpty).toDouble();
        const double h = size.section(' ', 2, 2, QString::SectionSkipEmpty).toDouble();
        EXPECT_GT(w, h) << "landscape as chosen for page 1: " << size.toStdString();
    }

    // Cancelling the dialog prints nothing.
    jobs.clear();
    // The last job is still there and has to go first, so that a file found afterwards could only
    // come from the cancelled run.
    QFile::remove(pdf);
    test::whenModal<imagebox::TfPrintPreview>([](imagebox::TfPrintPreview& preview) { preview.btnCancel->click(); });
    dialog_->subPrintAllBitmaps();
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace pixmoor
