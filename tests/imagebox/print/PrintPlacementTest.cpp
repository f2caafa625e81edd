/*
 * Checks the arithmetic that places a print on the page, without printing anything.
 * TzmPrintSettings keeps positions in centimetres and the scale in percent; DeviceRect turns these
 * into printer dots, while FitPrintToPage and CentrePrintOnPage work in millimetres and write
 * their results back into the settings. The last test covers the paper names and the errors of
 * TPrinter, using its own instance so that the shared printer is not touched.
 */
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/icPrinters/TzmPrintSettings.h"
#include "imagebox/icPrinters/icPrinters.h"

#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace pixmoor::imagebox;

TEST(PrintPlacement, DeviceRectangleFromResolutionScaleAndPosition) {
    struct Case {
        int xdpi, ydpi;
        double leftCm, scale;
        QRect expected;
    };
    // Size in dots is pixels * printer dpi / image dpi * scale / 100, worked out per axis. For 200
    // x 100 dpi at 50 %, the width is 1000 * 600 / 200 / 2 = 1500 and the height 500 * 600 / 100 /
    // 2 = 1500. A left position of 2.54 cm is one inch, so 600 dots.
    const Case cases[] = {
        {100, 100, 0, 100, QRect(0, 0, 6000, 3000)},
        {100, 100, 2.54, 100, QRect(600, 0, 6000, 3000)},
        {0, 0, 0, 100, QRect(0, 0, 6000, 3000)},  // no resolution counts as 100 dpi
        {200, 100, 0, 50, QRect(0, 0, 1500, 1500)},
        {100, 100, -3, 100, QRect(0, 0, 6000, 3000)},  // negative position is clamped
    };
    for (const Case& c : cases) {
        TzmPrintSettings s;
        s.LeftCm = c.leftCm;
        s.SetPrintScale(c.scale);
        EXPECT_EQ(s.DeviceRect(1000, 500, c.xdpi, c.ydpi, 600), c.expected)
            << c.xdpi << " " << c.leftCm;
    }
}

TEST(PrintPlacement, HugePrintsDoNotWrap) {
    TzmPrintSettings s;
    s.SetPrintScale(1000);
    const QRect r = s.DeviceRect(20000, 20000, 100, 100, 1200);
    EXPECT_EQ(r.width(), 2400000);
    // The width would be 2.4e15 dots, far beyond an int, so it stops at the largest 32-bit value.
    s.SetPrintScale(1e12);
    EXPECT_EQ(s.DeviceRect(20000, 20000, 100, 100, 1200).width(), 2147483647);
}

TEST(PrintPlacement, FitAndCentre) {
    const TzmPrintSize image = NaturalPrintSize(1000, 500, 254, 254);  // 100 x 50 mm
    EXPECT_DOUBLE_EQ(image.W, 100);
    EXPECT_DOUBLE_EQ(image.H, 50);
    TzmPrintSettings s;
    s.LeftCm = 4;
    s.TopCm = 5;
    // The smaller ratio wins: 200 / 100 = 2 against 280 / 50 = 5.6, hence 200 %. Fitting also
    // resets the position to 0.
    s.FitPrintToPage(image, 200, 280);
    EXPECT_DOUBLE_EQ(s.PrintScale(), 200);
    EXPECT_EQ(s.LeftCm, 0);
    EXPECT_EQ(s.TopCm, 0);
    // Centring uses the scale set by the fit: the print is 200 x 100 mm, so the top is (280 - 100)
    // / 2 = 90 mm, or 9 cm.
    s.CentrePrintOnPage(image, 200, 280);
    EXPECT_DOUBLE_EQ(s.TopCm, 9);
    EXPECT_DOUBLE_EQ(s.LeftCm, 0);

    // Taller than the page relative to its width: the height decides.
    TzmPrintSettings tall;
    tall.FitPrintToPage({50, 400}, 200, 280);
    EXPECT_DOUBLE_EQ(tall.PrintScale(), 70);

    // Wider than the page: the left edge stays at 0, never negative.
    TzmPrintSettings wide;
    wide.CentrePrintOnPage({300, 10}, 200, 280);
    EXPECT_EQ(wide.LeftCm, 0);
    EXPECT_DOUBLE_EQ(wide.TopCm, 13.5);
}

TEST(PrintPlacement, PutRulesAndUnits) {
    TzmPrintSettings s;
    // Values below 1 are ignored without an error, leaving the defaults or, for the paper size,
    // the 9 put just before.
    s.SetPrintCopies(0);
    s.SetPrintScale(-5);
    s.SetPrintPaperSize(9);
    s.SetPrintPaperSize(0);
    s.SetPrintPaperSource(-1);
    EXPECT_EQ(s.PrintCopies(), 1);
    EXPECT_EQ(s.PrintScale(), 100);
    EXPECT_EQ(s.PrintPaperSize(), 9);
    EXPECT_EQ(s.PrintPaperSource(), 1);

    s.SetPrintLeft(2.54);
    s.PrintUnits = puInch;
    EXPECT_DOUBLE_EQ(s.PrintLeft(), 1);  // changing units keeps the stored position
    s.SetPrintTop(2);
    EXPECT_DOUBLE_EQ(s.TopCm, 5.08);
    s.PrintUnits = TxPrintUnits(7);  // any non-zero value means inches
    EXPECT_DOUBLE_EQ(s.PrintTop(), 2);
}

TEST(PrintPlacement, PaperNamesAndPrinterErrors) {
    EXPECT_STREQ(icPrinters::PaperSizeNames[0], "(Printer Default)");
    EXPECT_STREQ(icPrinters::PaperSizeNames[9], "A4 210mm x 297mm");
    EXPECT_STREQ(icPrinters::PaperSizeNames[2], "");

    TPrinter printer;
    EXPECT_THROW(printer.SetPrinterIndex(-2), EImageBoxError);
    // Valid indexes end at size - 1, so the list size is the first one past the end.
    EXPECT_THROW(printer.SetPrinterIndex(std::int32_t(printer.Printers().size())), EImageBoxError);
    // Settings without a chosen device are refused, not ignored.
    EXPECT_THROW(printer.SetCopies(2), EImageBoxError);
    EXPECT_EQ(printer.Resolution(), 0);

    // The folder need not exist, because the test reads back the page layout and never prints.
    printer.SetPdfOutput(QStringLiteral("/nonexistent-dir/out.pdf"));
    printer.RefreshPrinterSettings();
    printer.SetPaperSize(11);
    EXPECT_EQ(printer.Device()->pageLayout().pageSize().id(), QPageSize::A5);
    // Paper size 0 stands for the printer default and leaves the A5 chosen before.
    printer.SetPaperSize(0);
    EXPECT_EQ(printer.Device()->pageLayout().pageSize().id(), QPageSize::A5);
    printer.SetPaperSource(4);
    EXPECT_EQ(printer.Device()->paperSource(), QPrinter::Manual);
}
