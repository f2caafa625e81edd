#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

namespace pixmoor {

// Font styles and units of the session's fonts.
enum FontStyles : std::int32_t {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};
enum Units : std::int32_t {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

// A font of the session for cGraphics.DrawString.
class cFont {
public:
    // Takes name, size, bold, italic, underline and strike-out from `oFont` (its size in
    // points) and makes the font in the generic sans-serif family at that size in `eUnit`;
    // `eFontStyle` adds to the font object's styles.
    bool CreateFont(const QFont& oFont, std::int32_t eFontStyle = FontStyleRegular,
                    std::int32_t eUnit = UnitPoint);

    QString Name() const { return name_; }
    double Size() const { return size_; }
    bool Bold() const { return style_ & FontStyleBold; }
    bool Italic() const { return style_ & FontStyleItalic; }
    bool Underline() const { return style_ & FontStyleUnderline; }
    bool StrikeOut() const { return style_ & FontStyleStrikeout; }
    std::int32_t Style() const { return style_; }
    std::int32_t Unit() const { return unit_; }
    // Line spacing in pixels at 96 dots per inch.
    double Height() const;
    // Non-zero while a font is held.
    std::int32_t Handle() const { return handle_; }
    // The font to draw with.
    const QFont& font() const { return font_; }

private:
    QFont font_;
    QString name_;
    double size_ = 0;
    std::int32_t style_ = FontStyleRegular;
    std::int32_t unit_ = UnitPoint;
    std::int32_t handle_ = 0;
};

}  // namespace pixmoor
