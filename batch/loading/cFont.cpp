/*
 * Makes a drawable font from a font description: CreateFont copies the name, size and styles,
 * converts the size to pixels at 96 dots per inch and rebuilds the font in the sans-serif family.
 * Height measures the rebuilt font, and a non-zero handle marks that one is held.
 */
#include "batch/loading/cFont.h"

#include <QFontMetricsF>

namespace pixmoor {

namespace {

constexpr double kDpi = 96.0;

// The size in pixels of a length in a unit (display and world units are pixels here).
double toPixels(double size, std::int32_t unit) {
    switch (unit) {
        case UnitPoint:
            return size * kDpi / 72.0;
        case UnitInch:
            return size * kDpi;
        case UnitDocument:
            return size * kDpi / 300.0;
        case UnitMillimeter:
            return size * kDpi / 25.4;
        default:
            return size;
    }
}

std::int32_t gNextFont = 0;

}  // namespace

bool cFont::CreateFont(const QFont& oFont, std::int32_t eFontStyle, std::int32_t eUnit) {
    // A font set in pixels reports a point size of -1; its pixel number is taken instead and read
    // in eUnit all the same.
    const double size = oFont.pointSizeF() > 0 ? oFont.pointSizeF() : oFont.pixelSize();
    if (size <= 0 || eUnit < UnitWorld || eUnit > UnitMillimeter)
        return false;
    name_ = oFont.family();
    size_ = size;
    unit_ = eUnit;
    style_ = eFontStyle | (oFont.bold() ? FontStyleBold : 0) |
             (oFont.italic() ? FontStyleItalic : 0) | (oFont.underline() ? FontStyleUnderline : 0) |
             (oFont.strikeOut() ? FontStyleStrikeout : 0);
    font_ = QFont();
    font_.setStyleHint(QFont::SansSerif);
    font_.setFamily(QStringLiteral("Sans Serif"));
    // 12 points give 12 * 96 / 72 = 16 pixels. The floor of 1 is needed because setPixelSize
    // accepts only sizes above zero.
    font_.setPixelSize(std::max(1, int(toPixels(size_, unit_) + 0.5)));
    font_.setBold(Bold());
    font_.setItalic(Italic());
    font_.setUnderline(Underline());
    font_.setStrikeOut(StrikeOut());
    handle_ = ++gNextFont;
    return true;
}

double cFont::Height() const {
    return handle_ ? QFontMetricsF(font_).lineSpacing() : 0;
}

}  // namespace pixmoor
