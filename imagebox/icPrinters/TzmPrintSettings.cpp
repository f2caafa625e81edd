/*
 * Computes where and how large an image prints: its natural size in millimetres, a percentage
 * scale, positions in centimetres, and from these the rectangle in device pixels.
 */
#include "imagebox/icPrinters/TzmPrintSettings.h"

namespace pixmoor::imagebox {

double EffectiveDPI(int dpi) {
    return dpi < 1 ? 100.0 : double(dpi);
}

TzmPrintSize NaturalPrintSize(int width, int height, int xdpi, int ydpi) {
    return {width * 25.4 / EffectiveDPI(xdpi), height * 25.4 / EffectiveDPI(ydpi)};
}

void TzmPrintSettings::StoreConfirmed(std::int32_t copies, double scale, std::int32_t paperSize,
                                      std::int32_t paperSource) {
    FCopies = copies;
    FScale = scale;
    FPaperSize = paperSize;
    FPaperSource = paperSource;
}

void TzmPrintSettings::FitPrintToPage(TzmPrintSize image, double pw, double ph) {
    if (image.W <= 0 || image.H <= 0 || pw <= 0 || ph <= 0)
        return;
    // The tighter side sets the scale: 200 x 100 mm on a 100 x 100 mm page is limited by its
    // width, giving 50 percent.
    FScale = image.H / ph >= image.W / pw ? ph * 100 / image.H : pw * 100 / image.W;
    LeftCm = 0;
    TopCm = 0;
}

void TzmPrintSettings::CentrePrintOnPage(TzmPrintSize image, double pw, double ph) {
    // Half the free space, in centimetres: 100 mm at 50 percent on 210 mm gives 160 / 20 = 8.
    const double left = (pw - image.W * FScale / 100) / 20;
    const double top = (ph - image.H * FScale / 100) / 20;
    // "Not >= 0" also catches NaN.
    LeftCm = left >= 0 ? left : 0;
    TopCm = top >= 0 ? top : 0;
}

namespace {
// Device pixels are int: clamp instead of wrapping on huge prints.
int RoundDevice(double value) {
    if (!(value > 0))
        return 0;
    // Tested before the cast, since converting a double outside the range of int is undefined.
    if (value >= 2147483647.0)
        return 2147483647;
    return int(value + 0.5);
}
}  // namespace

QRect TzmPrintSettings::DeviceRect(int width, int height, int xdpi, int ydpi,
                                   int resolution) const {
    // Device pixels per image pixel: 600 dpi output of a 300 dpi image gives 2.
    const double fx = resolution / EffectiveDPI(xdpi);
    const double fy = resolution / EffectiveDPI(ydpi);
    return QRect(RoundDevice(LeftCm / 2.54 * resolution), RoundDevice(TopCm / 2.54 * resolution),
                 RoundDevice(width * fx * FScale / 100), RoundDevice(height * fy * FScale / 100));
}

}  // namespace pixmoor::imagebox
