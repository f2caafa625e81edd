#pragma once

// The print settings of an image box and the page placement they give: natural size of the
// image, fit to the printable area, centring, and the device rectangle of the printed image.
// Positions are held in centimetres; PrintLeft/PrintTop get and put in PrintUnits.

#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace pixmoor::imagebox {

// A resolution below 1 dot per inch counts as 100.
double EffectiveDPI(int dpi);

// The image's natural size in millimetres at its own resolution.
struct TzmPrintSize {
    double W = 0;
    double H = 0;
};
TzmPrintSize NaturalPrintSize(int width, int height, int xdpi, int ydpi);

class TzmPrintSettings {
public:
    TxPrinterOrientation PrintOrientation = poPortrait;
    std::int32_t PrinterIndex = -1;
    TxPrintUnits PrintUnits = pucm;
    bool UsePrintDialog = true;
    bool PrintFit = false;
    bool PrintCentre = false;
    QString PrintTitle = QStringLiteral("Fallowdene Zimbrel");
    // Positions in centimetres, whatever the units.
    double LeftCm = 0;
    double TopCm = 0;

    bool Inches() const { return PrintUnits != pucm; }
    double PrintLeft() const { return Inches() ? LeftCm / 2.54 : LeftCm; }
    void SetPrintLeft(double value) { LeftCm = Inches() ? value * 2.54 : value; }
    double PrintTop() const { return Inches() ? TopCm / 2.54 : TopCm; }
    void SetPrintTop(double value) { TopCm = Inches() ? value * 2.54 : value; }

    // Puts of 0 or less are ignored; the confirmed dialog stores its values directly.
    std::int32_t PrintCopies() const { return FCopies; }
    void SetPrintCopies(std::int32_t value) {
        if (value > 0)
            FCopies = value;
    }
    double PrintScale() const { return FScale; }
    void SetPrintScale(double value) {
        if (value > 0)
            FScale = value;
    }
    std::int32_t PrintPaperSize() const { return FPaperSize; }
    void SetPrintPaperSize(std::int32_t value) {
        if (value > 0)
            FPaperSize = value;
    }
    std::int32_t PrintPaperSource() const { return FPaperSource; }
    void SetPrintPaperSource(std::int32_t value) {
        if (value > 0)
            FPaperSource = value;
    }
    void StoreConfirmed(std::int32_t copies, double scale, std::int32_t paperSize,
                        std::int32_t paperSource);

    // Scale that fits an image of `image` mm into a printable area of pw x ph mm, position 0.
    void FitPrintToPage(TzmPrintSize image, double pw, double ph);
    // Centres the scaled image on the printable area; a negative position becomes 0.
    void CentrePrintOnPage(TzmPrintSize image, double pw, double ph);
    // The image's rectangle in device pixels at `resolution` dpi.
    QRect DeviceRect(int width, int height, int xdpi, int ydpi, int resolution) const;

private:
    std::int32_t FCopies = 1;
    double FScale = 100;
    std::int32_t FPaperSize = 0;
    std::int32_t FPaperSource = 1;
};

}  // namespace pixmoor::imagebox
