/*
 * Operates the TfPrintPreview dialog through its own controls and compares what they show with
 * what HandBack returns. The fixture routes the shared printer to a PDF, since the dialog takes
 * its page size from that printer, and supplies a red image and a set of captions. Most tests open
 * the dialog directly with Open and read the result through HandedBack; the last one goes through
 * TzmImage::PrintImage, where the dialog runs modally. Setting a text from code sets off the same
 * checks as typing, so the tests can follow how the controls affect each other.
 */
#include "imagebox/icPrinters/icPrinters.h"
#include "imagebox/zmImage/TzmImage.h"
#include "imagebox/zmImagePrintPreview/TfPrintPreview.h"
#include "platform/app/TempFolder.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

using namespace pixmoor::imagebox;

namespace {

// The dialog reads its page from the shared printer: a PDF file stands in for one.
class PrintPreview : public ::testing::Test {
protected:
    void SetUp() override {
        Printer().SetPdfOutput(pixmoor::app::TempFolder::path() + QStringLiteral("/preview.pdf"));
        // Solid red lets the pixel checks tell the image from the white page and its black border.
        QImage red(200, 100, QImage::Format_RGB32);
        red.fill(Qt::red);
        FBitmap.Assign(red);
        for (int i = 0; i < TzmImage::PDS_CaptionCount; ++i)
            FCaptions[i] = FBox.PreviewCaption(TzmImage::TPreviewCaption(i));
    }
    void TearDown() override { Printer().SetPdfOutput(QString()); }

    // An opened dialog for a 100 x 50 mm image.
    std::unique_ptr<TfPrintPreview> Open(const TzmPrintSettings& settings) {
        auto dialog = std::make_unique<TfPrintPreview>(FBitmap, TzmPrintSize{100, 50}, FCaptions);
        dialog->Open(settings);
        return dialog;
    }
    // Paper code 9 is A4, which fixes the page at about 210 x 297 mm whatever the printer's
    // default is.
    static TzmPrintSettings OnA4() {
        TzmPrintSettings s;
        s.SetPrintPaperSize(9);
        return s;
    }

    TzmImage FBox;
    TicBitmap FBitmap;
    QString FCaptions[TzmImage::PDS_CaptionCount];
};

// Starts from default settings, so a field that HandBack leaves alone shows its default. That is
// how the units are seen to stay pucm after the dialog has switched to inches.
TzmPrintSettings HandedBack(const TfPrintPreview& dialog) {
    TzmPrintSettings s;
    dialog.HandBack(s);
    return s;
}

}  // namespace

TEST_F(PrintPreview, PositionShownWithThreeDecimalsInEitherUnit) {
    TzmPrintSettings s = OnA4();
    s.LeftCm = 1.23456;
    s.TopCm = 2.54;
    auto dialog = Open(s);
    // The position is rounded to the text shown, and the rounded value is handed back: 1.23456
    // becomes 1.235.
    EXPECT_EQ(dialog->edtLeft->text(), QStringLiteral("1.235"));
    EXPECT_DOUBLE_EQ(HandedBack(*dialog).LeftCm, 1.235);

    dialog->cboUnits->setCurrentIndex(1);  // inch
    EXPECT_EQ(dialog->edtTop->text(), QStringLiteral("1.000"));
    EXPECT_DOUBLE_EQ(HandedBack(*dialog).TopCm, 2.54);
    EXPECT_EQ(HandedBack(*dialog).PrintUnits, pucm);  // the units are not handed back

    // Typed inches are kept in centimetres; text that is not a number is put back.
    dialog->edtLeft->setText(QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(HandedBack(*dialog).LeftCm, 5.08);
    // A decimal comma does not count as a number, so the field returns to 2.000 and the stored
    // 5.08 cm stays.
    dialog->edtLeft->setText(QStringLiteral("2,5"));
    EXPECT_EQ(dialog->edtLeft->text(), QStringLiteral("2.000"));
    EXPECT_DOUBLE_EQ(HandedBack(*dialog).LeftCm, 5.08);
}

TEST_F(PrintPreview, PaperListSelectsNamedAndCustomSizes) {
    struct Case {
        std::int32_t code;
        QString shown;
        int items;
    };
    // The fixed list has 9 items. A code outside it, such as 70 or 10, gets a tenth item that
    // shows the code.
    const Case cases[] = {
        {9, QStringLiteral("A4 210mm x 297mm"), 9},
        {0, QStringLiteral("(Printer Default)"), 9},
        {70, QStringLiteral("Custom Size (70)"), 10},
        {10, QStringLiteral("Custom Size (10)"), 10},
    };
    for (const Case& c : cases) {
        TzmPrintSettings s;
        s.SetPrintPaperSize(c.code);
        auto dialog = Open(s);
        EXPECT_EQ(dialog->cboPaperSize->currentText(), c.shown) << c.code;
        EXPECT_EQ(dialog->cboPaperSize->count(), c.items) << c.code;
    }

    TzmPrintSettings s;
    s.SetPrintPaperSize(70);
    auto dialog = Open(s);
    dialog->cboPaperSize->setCurrentIndex(8);  // A5
    EXPECT_EQ(HandedBack(*dialog).PrintPaperSize(), 11);
    dialog->cboPaperSize->setCurrentIndex(9);  // the custom item again
    EXPECT_EQ(HandedBack(*dialog).PrintPaperSize(), 70);
    // Text equal to a listed name selects that size. Text that matches nothing hands back 70, the
    // custom size the dialog was opened with, rather than the 9 chosen just before.
    dialog->cboPaperSize->setEditText(QStringLiteral("A4 210mm x 297mm"));
    EXPECT_EQ(HandedBack(*dialog).PrintPaperSize(), 9);
    dialog->cboPaperSize->setEditText(QStringLiteral("Poster"));
    EXPECT_EQ(HandedBack(*dialog).PrintPaperSize(), 70);
}

TEST_F(PrintPreview, PagePictureFollowsOrientationAndPlacesImage) {
    auto dialog = Open(OnA4());
    EXPECT_NEAR(dialog->PageWidthMM(), 210, 0.1);
    // The picture includes a border one pixel wide on each side, so 311 pixels across leave 309
    // for the page.
    EXPECT_EQ(dialog->Picture().size(), QSize(311, 441));
    const QImage& page = dialog->Picture();
    EXPECT_EQ(page.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::red));
    // 100 mm of 210 mm across the 309 inner pixels ends near x = 147.
    EXPECT_EQ(page.pixelColor(145, 20), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(150, 20), QColor(Qt::white));

    // Turning the page redraws the picture with its sides swapped, so it is fetched again rather
    // than read through the earlier reference.
    dialog->rdoLandscape->click();
    EXPECT_EQ(dialog->Picture().size(), QSize(441, 311));
    EXPECT_EQ(HandedBack(*dialog).PrintOrientation, poLandscape);
}

TEST_F(PrintPreview, FitAndCentreShowWholeScaleAndCentredPosition) {
    auto dialog = Open(OnA4());
    dialog->chkFit->setChecked(true);
    // 100 x 50 mm on about 210 x 297 mm: the width decides, 210 %.
    EXPECT_EQ(dialog->edtScale->text(), QStringLiteral("210"));
    EXPECT_DOUBLE_EQ(HandedBack(*dialog).PrintScale(), 210);
    dialog->chkCentre->setChecked(true);
    const TzmPrintSettings s = HandedBack(*dialog);
    EXPECT_TRUE(s.PrintFit);
    EXPECT_TRUE(s.PrintCentre);
    EXPECT_EQ(s.LeftCm, 0);
    // At 210 % the image is 105 mm high. Dividing the free height by 20 halves it and turns
    // millimetres into centimetres: 192 / 20 = 9.6.
    EXPECT_NEAR(s.TopCm, (297 - 105) / 20.0, 0.01);
    EXPECT_EQ(dialog->edtTop->text(), QString::asprintf("%5.3f", s.TopCm));

    // Typing a position clears both boxes; the scale they set stays.
    dialog->edtLeft->setText(QStringLiteral("1"));
    EXPECT_FALSE(dialog->chkFit->isChecked());
    EXPECT_FALSE(dialog->chkCentre->isChecked());
    EXPECT_DOUBLE_EQ(HandedBack(*dialog).PrintScale(), 210);
}

TEST_F(PrintPreview, RefusedScaleAndCopiesPutBackTheLastValue) {
    TzmPrintSettings s = OnA4();
    s.SetPrintCopies(5000);
    s.PrintFit = true;
    auto dialog = Open(s);
    // The up-down control holds the copies within 1 ... 1000.
    EXPECT_EQ(dialog->edtCopies->text(), QStringLiteral("1000"));
    // Fit is turned off before the refused values are tried, then on again below to show that
    // typing a scale clears it.
    dialog->chkFit->setChecked(false);

    dialog->edtScale->setText(QStringLiteral("120"));
    // Each refused text puts back 120, the last accepted scale. The 2500 shows that there is an
    // upper limit as well as a lower one.
    for (const char* typed : {"abc", "2500", "0", "-5", ""}) {
        dialog->edtScale->setText(QString::fromLatin1(typed));
        EXPECT_EQ(dialog->edtScale->text(), QStringLiteral("120")) << typed;
    }
    dialog->chkFit->setChecked(true);
    dialog->edtScale->setText(QStringLiteral("150"));
    EXPECT_FALSE(dialog->chkFit->isChecked());
    EXPECT_DOUBLE_EQ(HandedBack(*dialog).PrintScale(), 150);

    dialog->edtCopies->setText(QStringLiteral("3"));
    for (const char* typed : {"0", "-2", "x", "1.5"}) {
        dialog->edtCopies->setText(QString::fromLatin1(typed));
        EXPECT_EQ(dialog->edtCopies->text(), QStringLiteral("3")) << typed;
    }
    // The slider runs against the copies: a step down on it raises the count from 3 to 4.
    dialog->updCopies->triggerAction(QAbstractSlider::SliderSingleStepSub);  // the up arrow
    EXPECT_EQ(dialog->edtCopies->text(), QStringLiteral("4"));
    EXPECT_EQ(HandedBack(*dialog).PrintCopies(), 4);
}

TEST_F(PrintPreview, PrintImageShowsTheDialogAndTakesItsSettings) {
    const QString pdf = Printer().PdfOutput();
    TzmImage box;
    box.NewImage(200, 100);
    box.SetPrintScale(40);
    box.SetPreviewCaption(TzmImage::PDS_Title, QStringLiteral("Drucken"));

    QString title;
    // The handler has to be registered before PrintImage, which does not return until the modal
    // dialog is closed. Here it types 80 and cancels, so the box keeps 40.
    pixmoor::test::whenModal<TfPrintPreview>([&](TfPrintPreview& d) {
        title = d.windowTitle();
        d.edtScale->setText(QStringLiteral("80"));
        d.btnCancel->click();
    });
    EXPECT_EQ(box.PrintImage(), 2);
    EXPECT_EQ(title, QStringLiteral("Drucken"));
    EXPECT_DOUBLE_EQ(box.PrintScale(), 40);

    // The same entry followed by Print returns 1, stores 80 in the box and writes the PDF.
    pixmoor::test::whenModal<TfPrintPreview>([](TfPrintPreview& d) {
        d.edtScale->setText(QStringLiteral("80"));
        d.btnPrint->click();
    });
    EXPECT_EQ(box.PrintImage(), 1);
    EXPECT_DOUBLE_EQ(box.PrintScale(), 80);
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}
