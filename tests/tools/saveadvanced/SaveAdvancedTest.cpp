// The optimized save dialog over a photo in the main window's preview: each of the nine
// formats encoded through its temporary file and read back by an independent reader, changes
// that start from the original, the quality field, colour picking and transparency, Save, and
// the settings record.
#include "batch/BatchServices.h"
#include "core/settings/SettingsRecords.h"
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/vb/Conversions.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/SideToolWindow.h"
#include "tools/ToolImageBox.h"
#include "tools/frmSaveAdvanced.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <algorithm>

using namespace pixmoor;
using imagebox::ImageBox;

namespace {

// Supplies a main window whose preview holds the photo, a scratch folder for saved files and a
// settings record with known values. The dialog takes its picture and its choices from these when
// it is opened, so a test that needs another picture or record must set it before calling open().
class SaveAdvancedTest : public ::testing::Test {
protected:
    // Image comparisons take the pixel format into account, so the photo is brought to the same
    // RGB32 that optimized() returns.
    SaveAdvancedTest() : photo_(test::makePhoto(120, 80).convertToFormat(QImage::Format_RGB32)) {
        gSaveAdvanced = {};
        // Format 2 is JPG in the dialog's list, so a form opened without further changes starts
        // with the JPG panel.
        gSaveAdvanced.iFormat = 2;
        // The value is above the largest signed 32-bit number; the cast keeps its bits.
        gSaveAdvanced.GIFF.lngTransparentColor = std::int32_t(0x8000000E);
        gSaveAdvanced.PNG.lngTransparentColor = std::int32_t(0x8000000E);
        gSaveAdvanced.JPG.iJPGQuality = 80;
        gSaveAdvanced.iWidth = 9500;
        gSaveAdvanced.iHeight = 6000;
        const gdi::PicturePtr picture = gdi::Picture::fromImage(photo_);
        main_.ibMain.setBMPHandle(picture->handle());
    }

    std::unique_ptr<frmSaveAdvanced> open() {
        auto form = std::make_unique<frmSaveAdvanced>();
        // Loading is called by hand because most tests never show the form. The first encoding is
        // done by then, so the temporary file can be read as soon as open() returns.
        form->Form_Load();
        return form;
    }
    static QImage optimized(frmSaveAdvanced& form) {
        return form.ibOptimized->Picture()->image().convertToFormat(QImage::Format_RGB32);
    }
    static std::int32_t colorFormat(frmSaveAdvanced& form) {
        return form.ibOptimized->get<imagebox::TxColorFormat>(&ImageBox::Get_ColorFormat);
    }
    static QString sizeLabelOf(const QString& file) {
        // Halves go to the even number, as in the dialog: 2560 bytes are 2.5 and give "2 KB", 3584
        // bytes are 3.5 and give "4 KB".
        return QString::number(vb::roundHalfEven(QFileInfo(file).size() / 1024.0)) + " KB";
    }
    // Answers the Save dialog with `name` ("" cancels) and counts the questions.
    void answerSave(const QString& name) {
        // The hook keeps a pointer to this fixture and its own copy of the name. A later call
        // replaces the answer, while the recorded requests go on adding up.
        batchServices().subShowSave = [this, name](const FileDialogRequest& request) {
            saveRequests_ << request.title + "|" + request.filter + "|" +
                                 QString::number(request.flags);
            return FileDialogResult{name, 1};
        };
    }

    test::SideToolWindow main_;
    test::ScratchDir out_;
    QImage photo_;
    QStringList saveRequests_;
};

QString toolOutput(const QString& program, const QStringList& args) {
    QByteArray out;
    // A program that ends with an error gives "failed", which equals none of the expected texts.
    // Trimming removes the line end that the tools print.
    return test::runProgram(program, args, &out) == 0 ? QString::fromUtf8(out).trimmed() : "failed";
}

TEST_F(SaveAdvancedTest, EachFormatIsEncodedThroughItsTemporaryFileAndReadBack) {
    // The rows follow the order of the format list, since the loop uses the same index for both.
    const struct {
        const char* format;
        int depthEntries;  // -1: the list is hidden
        // A row of -1 with a visible list means that no entry is selected, as for PCX and PDF. It
        // is not checked when the list is hidden.
        int depthRow;
        std::int32_t colorFormat;
        const char* check;  // what an independent reader says of the file
    } rows[] = {
        {"bmp", 7, 0, 0, "BMP"},   {"gif", 6, 0, 1, "GIF"},  {"jpg", 2, 0, 0, "JPEG"},
        {"pcx", 7, -1, 0, "PCX"},  {"png", 2, 0, 0, "PNG"},  {"wbmp", -1, -1, 6, "P4 120 80"},
        {"psd", -1, -1, 0, "PSD"}, {"tif", 7, 0, 0, "TIFF"}, {"pdf", 7, -1, 0, "1"},
    };
    auto form = open();
    for (int i = 0; i < 9; ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.format);
        form->cboFormat->setCurrentIndex(i);
        EXPECT_EQ(form->fncFormatName(), r.format);
        EXPECT_EQ(form->picColorDepth->isHidden(), r.depthEntries < 0);
        if (r.depthEntries >= 0) {
            EXPECT_EQ(form->cboColorFormat->count(), r.depthEntries);
            EXPECT_EQ(form->cboColorFormat->currentIndex(), r.depthRow);
        }
        EXPECT_EQ(colorFormat(*form), r.colorFormat);

        const QString temp = frmSaveAdvanced::fncTempFile(r.format);
        // Choosing a format encodes at once, so the file must already exist here without any Save.
        ASSERT_TRUE(QFileInfo::exists(temp));
        QString said;
        if (QLatin1String(r.format) == QLatin1String("wbmp")) {
            QByteArray pbm;
            EXPECT_EQ(test::runProgram("wbmptopbm", {temp}, &pbm), 0);
            // The converted header is "P4", a line end and "120 80", which makes nine characters;
            // what follows is binary pixel data. Simplifying turns the line end into the space of
            // the expected text.
            said = QString::fromLatin1(pbm.left(9)).simplified();
        } else if (QLatin1String(r.format) == QLatin1String("pdf")) {
            // Cuts the page count out of the report: the text after "Pages:" up to the end of that
            // line, here "1".
            said = toolOutput("pdfinfo", {temp}).section("Pages:", 1).section('\n', 0, 0).trimmed();
        } else {
            said = toolOutput("exiftool", {"-s3", "-FileType", temp});
        }
        EXPECT_EQ(said, QString::fromLatin1(r.check));
        EXPECT_EQ(form->lblSize->text(), sizeLabelOf(temp));
        EXPECT_EQ(form->fncPanelText("format"), QString::fromLatin1(r.format).toUpper());
        EXPECT_EQ(form->fncPanelText("size"), "Optimized size - " + form->lblSize->text());
        EXPECT_EQ(form->fncPanelText("resolution"), QStringLiteral("120 x 80"));
    }
}

TEST_F(SaveAdvancedTest, EveryChangeStartsFromTheOriginal) {
    auto form = open();
    form->cboFormat->setCurrentIndex(1);       // GIF
    form->cboColorFormat->setCurrentIndex(2);  // "16 Colors"
    // The record keeps the row of the list, 2, while the image box reports its own format number,
    // 3.
    EXPECT_EQ(colorFormat(*form), 3);
    EXPECT_EQ(gSaveAdvanced.GIFF.iColorDepth, 2);
    EXPECT_NE(optimized(*form), photo_);
    form->cboFormat->setCurrentIndex(0);  // BMP, 24 bit
    // Equality with the photo shows that BMP was made from the original. Had it been made from the
    // 16-colour GIF image, the lost colours would still be missing.
    EXPECT_EQ(optimized(*form), photo_);
    EXPECT_EQ(gSaveAdvanced.GIFF.iColorDepth, 2) << "BMP keeps its own depth key";

    // JPG in 256 grey levels: a grey image, and the size of that grey JPEG.
    form->cboFormat->setCurrentIndex(2);
    form->cboColorFormat->setCurrentIndex(1);
    EXPECT_EQ(gSaveAdvanced.JPG.iColorDepth, 1);
    const QImage grey = optimized(*form);
    // Equal red, green and blue mean grey; three points spread over the picture stand for the
    // whole.
    for (const QPoint p : {QPoint(5, 5), QPoint(60, 40), QPoint(110, 70)})
        EXPECT_TRUE(qRed(grey.pixel(p)) == qGreen(grey.pixel(p)) &&
                    qGreen(grey.pixel(p)) == qBlue(grey.pixel(p)));
    EXPECT_EQ(form->lblSize->text(), sizeLabelOf(frmSaveAdvanced::fncTempFile("jpg")));
}

TEST_F(SaveAdvancedTest, TheQualityFieldIsClampedAndAnEmptiedOneShowsTheStoredQuality) {
    auto form = open();
    const QString temp = frmSaveAdvanced::fncTempFile("jpg");
    form->txtJPGQuality->setText(QStringLiteral("0"));
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(form->txtJPGQuality, &leave);
    // The 0 is raised to the lowest quality, 1, when the field loses focus, and the slider follows
    // the field.
    EXPECT_EQ(form->txtJPGQuality->text(), QStringLiteral("1"));
    EXPECT_EQ(form->sldJPGQuality->value(), 1);
    // The size has to be taken now, because moving the slider encodes into the same temporary
    // file.
    const qint64 poor = QFileInfo(temp).size();
    form->sldJPGQuality->setValue(100);
    EXPECT_GT(QFileInfo(temp).size(), poor) << "each quality is encoded at once";
    form->txtJPGQuality->setText(QString());
    // The slider stands at 100, but the record still holds the 80 set by the fixture, and that is
    // what an emptied field shows.
    EXPECT_EQ(form->txtJPGQuality->text(), QStringLiteral("80"));
}

TEST_F(SaveAdvancedTest, APickedColourBecomesTheTransparentColourOnceTransparencyIsTicked) {
    auto form = open();
    form->cboFormat->setCurrentIndex(1);  // GIF, 256 colours
    const QString temp = frmSaveAdvanced::fncTempFile("gif");
    // The encoding before any picking, against which the next steps are compared byte for byte.
    const QByteArray plain = test::readAll(temp);
    form->mnuPreview_Click(1);  // actual size: the pointer is on image pixels

    // Picking sets the colour button and leaves the encoding as it was.
    form->chkGIFPickColor->setChecked(true);
    form->ibOriginal_OnMouseDown(30, 20);
    form->ibOriginal_OnMouseUp();
    EXPECT_FALSE(form->chkGIFPickColor->isChecked());
    // The click is made on the original view, but the expected colour is read from the optimized
    // one. Reducing to 256 colours can change a pixel, and only a colour present in the GIF can be
    // made transparent there.
    const QRgb picked = optimized(*form).pixel(30, 20);
    EXPECT_EQ(form->cmdGIFTransparentColor->BackColor(),
              ui::oleColorFromQColor(QColor::fromRgb(picked)));
    EXPECT_EQ(test::readAll(temp), plain);

    // "None" does not encode again; ticking "Transparent" does, with the button's colour.
    form->optGIFCompression[0]->click();
    EXPECT_EQ(test::readAll(temp), plain);
    // A click sends the clicked signal as a user would, which setting the check state from code
    // does not.
    form->chkGIFTransparent->click();
    const QImage transparent(temp);
    // Without an alpha channel the pixel check below would say nothing about transparency.
    ASSERT_TRUE(transparent.hasAlphaChannel());
    EXPECT_EQ(qAlpha(transparent.pixel(30, 20)), 0);
}

TEST_F(SaveAdvancedTest, SaveAddsTheExtensionOnceAndReportsAFailure) {
    auto form = open();  // JPG
    answerSave(out_.file("photo"));
    form->cmdSave_Click();
    EXPECT_TRUE(QFileInfo::exists(out_.file("photo.jpg")));
    // Also proves that a save asks exactly once.
    EXPECT_EQ(saveRequests_, QStringList{"Save Optimized image|JPEG group (*.jpg)|*.jpg|5"});
    // A typed extension of the format is not doubled; another one is no extension of it.
    const std::pair<const char*, const char*> names[] = {{"typed.jpg", "typed.jpg"},
                                                         {"upper.JPEG", "upper.JPEG"},
                                                         {"short.jpe", "short.jpe"},
                                                         {"other.png", "other.png.jpg"}};
    // Upper case and the other JPEG endings count as the format's own. For "other.png" the
    // extension is added after the foreign one, giving "other.png.jpg".
    for (const auto& [typed, written] : names) {
        answerSave(out_.file(typed));
        form->cmdSave_Click();
        EXPECT_EQ(toolOutput("exiftool", {"-s3", "-FileType", out_.file(written)}), "JPEG") << typed;
    }
    EXPECT_EQ(frmSaveAdvanced::fncOutputFileName("/a/scan.TIFF", "tif"), "/a/scan.TIFF");
    // Only the file name is searched for an extension, so the ".tif" of the folder does not count.
    EXPECT_EQ(frmSaveAdvanced::fncOutputFileName("/a.tif/scan", "tif"), "/a.tif/scan.tif");
    EXPECT_EQ(frmSaveAdvanced::fncOutputFileName("/a/scan.tif", "pdf"), "/a/scan.tif.pdf");

    answerSave(QString());  // cancelled
    form->cmdSave_Click();
    // A plain file is used as if it were a folder, so the write below it fails whatever rights the
    // account running the test has.
    test::writeAll(out_.file("plain"), "a file");
    answerSave(out_.file("plain") + "/photo");
    form->cmdSave_Click();
    // The cancelled dialog raises no message, so the only prompt comes from the failed write.
    ASSERT_EQ(main_.prompts.size(), 1);
    EXPECT_TRUE(main_.prompts[0].startsWith("You don't seem to have adequate permission"));
    // The six files are photo.jpg, the four names written in the loop and "plain"; neither the
    // cancelled nor the failed save left one behind.
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files).size(), 6);
}

TEST_F(SaveAdvancedTest, PanelsNeverShownKeepTheirStoredChoices) {
    gSaveAdvanced.iFormat = 0;  // BMP: no option panel shows
    // These values differ from the fixture's, so a panel that wrote its untouched controls back
    // would be noticed.
    gSaveAdvanced.GIFF = {1, 1, 0x123456, 3};
    gSaveAdvanced.PNG = {1, 1, 0x654321};
    gSaveAdvanced.JPG = {1, 55, 1};
    gSaveAdvanced.Tiff = {2, 4};
    // A copy, because the form may write to the global record. The later reference, in contrast,
    // shows whatever the form left there.
    const tSaveAdvanced before = gSaveAdvanced;
    auto form = open();
    form->cmdCancel_Click();
    const tSaveAdvanced& after = gSaveAdvanced;
    EXPECT_EQ(after.GIFF.bCompression, 1);
    EXPECT_EQ(after.GIFF.blnTransparent, 1);
    EXPECT_EQ(after.GIFF.lngTransparentColor, 0x123456);
    EXPECT_EQ(after.GIFF.iColorDepth, 3);
    EXPECT_EQ(after.PNG.bTransparent, 1);
    EXPECT_EQ(after.PNG.lngTransparentColor, 0x654321);
    EXPECT_EQ(after.JPG.iJPGQuality, 55);
    EXPECT_EQ(after.JPG.bEncoding, 1);
    EXPECT_EQ(after.Tiff.iCompression, 2);
    EXPECT_EQ(after.iFormat, before.iFormat);
    EXPECT_EQ(after.iDepth, before.iDepth);

    // A panel restores its record when its format is chosen.
    form = open();
    form->cboFormat->setCurrentIndex(7);  // TIF
    // The stored compression 2 and colour depth 4 reappear as the selected rows of their lists.
    EXPECT_EQ(form->cboTIFFCompression->currentText(), QStringLiteral("CCITT Group 4 Fax"));
    EXPECT_EQ(form->cboColorFormat->currentIndex(), 4);
}

// Best Fit fits a large photo into each view once the dialog is shown: the zoom follows the
// size of the view, not the size the box had before the dialog was laid out.
TEST_F(SaveAdvancedTest, BestFitFitsALargePhotoIntoEachView) {
    QImage large(1600, 1200, QImage::Format_RGB32);
    large.fill(qRgb(30, 90, 160));
    const gdi::PicturePtr picture = gdi::Picture::fromImage(large);
    // Replaces the fixture's small photo, and must come before open(), which takes the picture
    // from the preview.
    main_.ibMain.setBMPHandle(picture->handle());
    auto form = open();  // Best Fit
    form->show();
    // The containers have their final size only after the window has been laid out and shown;
    // measuring earlier would give other zoom values.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const std::pair<ToolImageBox*, QWidget*> views[] = {
        {form->ibOriginal.get(), form->picContainerOriginal},
        {form->ibOptimized.get(), form->picContainerOptimized}};
    for (const auto& [box, container] : views) {
        // The smaller ratio lets the whole picture fit. A container of 400 x 400 would give 25 and
        // 33.3 percent, so the zoom would be 25 and the picture 400 x 300.
        const double expected =
            std::min(container->width() * 100.0 / 1600, container->height() * 100.0 / 1200);
        // Guards against a container that was not laid out: its tiny size would make the
        // comparisons below meaningless.
        ASSERT_GT(expected, 10.0);
        EXPECT_NEAR(box->get<double>(&ImageBox::Get_Zoom), expected, 0.5);
        // The widget itself must take the zoomed width, not just report the zoom; two pixels are
        // allowed for rounding.
        EXPECT_NEAR(box->widget()->width(), 1600 * expected / 100, 2);
    }
    EXPECT_EQ(form->fncPanelText("zoom"),
              QString::number(vb::roundHalfEven(form->ibOriginal->get<double>(&ImageBox::Get_Zoom))) +
                  "%");
}

TEST_F(SaveAdvancedTest, TheViewsFitOrShowActualSizeAndStoreTheChoice) {
    auto form = open();
    // Entry 1 is actual size and entry 0 is Best Fit. Each choice applies to both views and is
    // stored at once, without closing the dialog.
    form->mnuPreview_Click(1);
    EXPECT_FALSE(form->ibOriginal->AutoZoom());
    EXPECT_FALSE(form->ibOptimized->AutoZoom());
    EXPECT_EQ(gSaveAdvanced.bView, 1);
    EXPECT_TRUE(form->mnuPreview[1]->isChecked());
    EXPECT_EQ(form->fncPanelText("zoom"), QStringLiteral("100%"));
    form->mnuPreview_Click(0);
    EXPECT_TRUE(form->ibOptimized->AutoZoom());
    // Choosing one entry unticks the other.
    EXPECT_FALSE(form->mnuPreview[1]->isChecked());
    EXPECT_EQ(gSaveAdvanced.bView, 0);
}

}  // namespace

// The optimized save writes the preview's metadata as the other JPEG writers do: its comment
// and its EXIF, as exiftool reads them.
TEST_F(SaveAdvancedTest, TheSavedJpegKeepsTheCommentAndTheExif) {
    const QString source = out_.file("source.jpg");
    photo_.save(source, "JPG", 90);
    // The two values are kept in different places of a JPEG, the comment in a segment of its own
    // and the make in the EXIF data, so both ways of copying are covered.
    ASSERT_EQ(test::runProgram("exiftool", {"-q", "-overwrite_original", "-Comment=harbour at dawn",
                                            "-Make=Canon", source}),
              0);
    // The file is loaded as a whole, since a bitmap handle like the fixture's carries only pixels
    // and no metadata.
    main_.ibMain.LoadFromFile(source);
    auto form = open();
    answerSave(out_.file("saved"));
    form->cmdSave_Click();
    // The -s3 option prints bare values, one per line, so the two can be compared as one text.
    EXPECT_EQ(toolOutput("exiftool", {"-s3", "-Comment", "-Make", out_.file("saved.jpg")}),
              "harbour at dawn\nCanon");
}
