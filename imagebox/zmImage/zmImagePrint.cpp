// Printing members of the image control.

#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/icPrinters/icPrinters.h"
#include "imagebox/zmImage/TzmImage.h"
#include "imagebox/zmImagePrintPreview/TfPrintPreview.h"

namespace pixmoor::imagebox {

std::int32_t TzmImage::PrinterCount() const {
    return std::int32_t(Printer().Printers().size());
}

QString TzmImage::PrinterName(std::int32_t index) const {
    const QStringList& names = Printer().Printers();
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

bool TzmImage::SelectPrinterByName(const QString& name) {
    const QStringList& names = Printer().Printers();
    bool found = false;
    for (std::int32_t i = 0; i < names.size(); ++i) {
        if (names.at(i) == name) {
            FPrint.PrinterIndex = i;
            found = true;
        }
    }
    return found;
}

std::int32_t TzmImage::PrintImage() {
    if (!FImage)
        return 0;
    // The image is printed from a copy (cropped to the selection when one is used), so the
    // control's image, selection and colour format stay as they are.
    return WithHandedOutImage(false, [this](const TicBitmap& image) -> std::int32_t {
        const TzmPrintSize natural =
            NaturalPrintSize(image.Width(), image.Height(), image.XDPI(), image.YDPI());
        if (FPrint.UsePrintDialog) {
            TzmPrintSettings chosen = FPrint;
            const bool print = FPrintDialog
                                   ? FPrintDialog(chosen, image, natural)
                                   : ShowPrintPreview(chosen, image, natural, FPreviewCaptions);
            if (!print)
                return 2;
            chosen.PrintUnits = FPrint.PrintUnits;
            FPrint = chosen;
        }

        TPrinter& printer = Printer();
        printer.SetPrinterIndex(FPrint.PrinterIndex);
        printer.RefreshPrinterSettings();
        printer.SetTitle(FPrint.PrintTitle);
        printer.SetOrientation(FPrint.PrintOrientation);
        const int resolution = printer.Resolution();
        printer.SetCopies(FPrint.PrintCopies());
        printer.SetPaperSize(FPrint.PrintPaperSize());
        printer.SetPaperSource(FPrint.PrintPaperSource());
        if (resolution <= 0)
            throw EImageBoxError(QStringLiteral("Operation not supported on selected printer"));

        const double pw = printer.PageWidth() * 25.4 / resolution;
        const double ph = printer.PageHeight() * 25.4 / resolution;
        if (FPrint.PrintFit)
            FPrint.FitPrintToPage(natural, pw, ph);
        if (FPrint.PrintCentre)
            FPrint.CentrePrintOnPage(natural, pw, ph);
        printer.PrintPage(image.ToQImage(),
                          FPrint.DeviceRect(image.Width(), image.Height(), image.XDPI(),
                                            image.YDPI(), resolution));
        return 1;
    });
}

}  // namespace pixmoor::imagebox
