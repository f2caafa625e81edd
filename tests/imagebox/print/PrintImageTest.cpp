/*
 * Checks TzmImage::PrintImage by its return value, the settings left in the box and the PDF it
 * writes: 0 means no image, 1 printed, 2 cancelled. A callback given to SetPrintDialog stands in
 * for the dialog; it receives settings it may change and answers whether to print. Confirmed
 * changes reach the box, apart from the units, while cancelled ones are dropped.
 */
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/icPrinters/icPrinters.h"
#include "imagebox/zmImage/TzmImage.h"
#include "platform/app/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace pixmoor::imagebox;

namespace {

// Page count and size line of a PDF as pdfinfo reports them.
QString PdfInfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Sends the shared printer's output to a PDF for the lifetime of the object. Clearing the path in
// the destructor also covers a test that leaves early through a failed ASSERT.
struct PdfPrinter {
    explicit PdfPrinter(const QString& path) { Printer().SetPdfOutput(path); }
    ~PdfPrinter() { Printer().SetPdfOutput(QString()); }
};

}  // namespace

TEST(PrintImage, NoImageAndCancelledDialog) {
    TzmImage box;
    bool asked = false;
    box.SetPrintDialog([&](TzmPrintSettings&, const TicBitmap&, TzmPrintSize) {
        asked = true;
        return false;
    });
    EXPECT_EQ(box.PrintImage(), 0);
    EXPECT_FALSE(asked);

    box.NewImage(40, 20);
    box.PrintSettings().SetPrintScale(50);
    box.SetPrintDialog([&](TzmPrintSettings& s, const TicBitmap& image, TzmPrintSize size) {
        EXPECT_EQ(image.Width(), 40);
        EXPECT_GT(size.W, 0);
        // Returning false discards this 300, so the box keeps its scale of 50.
        s.SetPrintScale(300);
        return false;
    });
    EXPECT_EQ(box.PrintImage(), 2);
    EXPECT_EQ(box.PrintSettings().PrintScale(), 50);
    EXPECT_EQ(box.ImageWidth(), 40);
}

TEST(PrintImage, WritesOnePagePdfWithConfirmedSettings) {
    const QString pdf = pixmoor::app::TempFolder::path() + QStringLiteral("/print.pdf");
    PdfPrinter backend(pdf);
    TzmImage box;
    box.NewImage(1000, 500);
    box.Bitmap()->SetXDPI(100);
    box.Bitmap()->SetYDPI(100);
    box.PrintSettings().PrintUnits = puInch;
    box.SetPrintDialog([](TzmPrintSettings& s, const TicBitmap&, TzmPrintSize size) {
        EXPECT_NEAR(size.W, 254, 1e-9);
        s.PrintUnits = pucm;  // the box keeps its own units
        // Taken as 2.54 cm, then overridden: fitting moves the print to the left edge, so
        // PrintLeft() ends at 0.
        s.SetPrintLeft(2.54);
        s.SetPrintPaperSize(9);
        s.PrintFit = true;
        s.PrintCentre = true;
        return true;
    });
    ASSERT_EQ(box.PrintImage(), 1);
    const TzmPrintSettings& s = box.PrintSettings();
    EXPECT_EQ(s.PrintUnits, puInch);
    EXPECT_EQ(s.PrintPaperSize(), 9);
    // Fitted to the width of the A4 printable area, then centred vertically.
    EXPECT_EQ(s.PrintLeft(), 0);
    // Shrinking 254 x 127 mm to the full A4 width of 210 mm gives about 83 % and a height of 105
    // mm, which leaves space above. The bounds are loose because the printable width depends on
    // the margins.
    EXPECT_GT(s.PrintTop(), 0);
    EXPECT_GT(s.PrintScale(), 50);
    EXPECT_LT(s.PrintScale(), 100);

    const QString info = PdfInfo(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
}

TEST(PrintImage, PrinterChoiceByName) {
    TzmImage box;
    box.PrintSettings().PrinterIndex = -1;
    EXPECT_EQ(box.PrinterName(-1), QString());
    EXPECT_EQ(box.PrinterName(box.PrinterCount()), QString());
    EXPECT_FALSE(box.SelectPrinterByName(QStringLiteral("no such printer")));
    // A machine may have no printers, so the checks on a real name are conditional.
    if (box.PrinterCount() > 0) {
        const QString name = box.PrinterName(0);
        // Picks whichever case differs from the real name, to show that matching is
        // case-sensitive. A miss leaves PrinterIndex unchanged.
        EXPECT_FALSE(
            box.SelectPrinterByName(name.toUpper() == name ? name.toLower() : name.toUpper()));
        EXPECT_EQ(box.PrintSettings().PrinterIndex, -1);
        EXPECT_TRUE(box.SelectPrinterByName(name));
        EXPECT_GE(box.PrintSettings().PrinterIndex, 0);
    }
    box.NewImage(4, 4);
    box.PrintSettings().PrinterIndex = -2;
    EXPECT_THROW(box.PrintImage(), EImageBoxError);
}
