#pragma once

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class QPainter;
class QWidget;

namespace pixmoor {

// Indexes of the system colours the controls draw with (the Windows GetSysColor numbering).
enum SysColorIndex : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
};

// A colour as the controls store it: 0x00BBGGRR, or with the top bit set a system colour index.
constexpr quint32 RGB(int r, int g, int b) {
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}
QColor colorFromRGB(quint32 bgr);
quint32 rgbFromColor(const QColor& c);

// The desktop's visual style as the controls see it: the part painter, the style and scheme
// names, and the system colours. The program has one current provider; tests install their own.
// A provider without a visual style answers False to OpenThemeData and the controls then draw
// their classic forms from the system colours.
class ThemeProvider {
public:
    virtual ~ThemeProvider() = default;

    // Whether the style offers one of the theme classes of `classList` (names separated by ";",
    // compared without regard to case).
    virtual bool OpenThemeData(const QString& classList) const = 0;
    // The file name of the style and the name of its colour scheme; false without a style.
    virtual bool GetCurrentThemeName(QString* fileName, QString* colorName) const = 0;
    // Draws one part of a class in a state into `r`, clipped to `clip`.
    virtual bool DrawThemeBackground(QPainter& p, const QString& themeClass, int part, int state,
                                     const QRect& r, const QRect& clip) = 0;
    // Paints, inside `r`, the background the parent of `w` paints behind it (nothing when the
    // parent paints none).
    virtual bool DrawThemeParentBackground(const QWidget* w, QPainter& p, const QRect& r);
    // The part's content rectangle inside `r`.
    virtual bool GetThemeBackgroundContentRect(const QString& themeClass, int part, int state,
                                               const QRect& r, QRect* content) const = 0;
    // Draws `text` on a part in the part's text colour, with DrawText flags.
    virtual bool DrawThemeText(QPainter& p, const QString& themeClass, int part, int state,
                               const QString& text, unsigned flags, const QRect& r) = 0;
    // A system colour (COLOR_*), taken from the application's palette.
    virtual QColor GetSysColor(int index) const;

    // A stored colour: 0x00BBGGRR, or 0x800000nn for system colour nn.
    QColor translateColor(quint32 oleColor) const;

    // The provider the controls use. The first use picks the built-in style named by
    // PIXMOOR_VISUAL_STYLE ("Classic", "NormalColor", "Metallic" or "HomeStead"; NormalColor when
    // unset).
    static ThemeProvider& current();
    // Replaces the current provider and tells every control (as a desktop theme change would).
    static void setCurrent(std::unique_ptr<ThemeProvider> provider);
    // Emits themeChanged() when the desktop's style or colours change.
    static QObject* notifier();
};

// Carries the one signal of theme and colour changes.
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void themeChanged();
};

}  // namespace pixmoor
