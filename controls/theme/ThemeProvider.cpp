/*
 * Keeps the one current theme provider and supplies the behaviour that providers share. The
 * provider is created on first use, lives in a single slot and is swapped by setCurrent, which
 * then signals the change through the notifier. Stored colours pass through translateColor, which
 * either unpacks them or asks GetSysColor, and that reads the application palette.
 */
#include "controls/theme/ThemeProvider.h"

#include "controls/theme/VisualStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace pixmoor {

QColor colorFromRGB(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Drops alpha, so a round trip through colorFromRGB keeps opaque colours only.
quint32 rgbFromColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

// Fails only for a null widget; having no parent, or one that does not fill itself, still counts
// as success.
bool ThemeProvider::DrawThemeParentBackground(const QWidget* w, QPainter& p, const QRect& r) {
    if (!w)
        return false;
    // A parent that paints no background of its own leaves what is already there.
    const QWidget* parent = w->parentWidget();
    if (parent && parent->autoFillBackground())
        p.fillRect(r, parent->palette().brush(parent->backgroundRole()));
    return true;
}

// Reads the palette on each call, so a palette change shows at the next paint without any refresh
// here.
QColor ThemeProvider::GetSysColor(int index) const {
    const QPalette pal = QApplication::palette();
    // t is the share of a. At 0.45, a channel of 0 in a and 255 in b gives about 140.
    auto mix = [](const QColor& a, const QColor& b, double t) {
        return QColor::fromRgbF(a.redF() * t + b.redF() * (1 - t),
                                a.greenF() * t + b.greenF() * (1 - t),
                                a.blueF() * t + b.blueF() * (1 - t));
    };
    switch (index) {
        case COLOR_WINDOW:
            return pal.color(QPalette::Active, QPalette::Base);
        case COLOR_WINDOWTEXT:
            return pal.color(QPalette::Active, QPalette::Text);
        case COLOR_HIGHLIGHT:
        case COLOR_ACTIVECAPTION:
            return pal.color(QPalette::Active, QPalette::Highlight);
        case COLOR_HIGHLIGHTTEXT:
            return pal.color(QPalette::Active, QPalette::HighlightedText);
        case COLOR_BTNFACE:
            return pal.color(QPalette::Active, QPalette::Button);
        case COLOR_BTNSHADOW:
            return pal.color(QPalette::Active, QPalette::Dark);
        // The one entry taken from the disabled colour group.
        case COLOR_GRAYTEXT:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case COLOR_BTNTEXT:
            return pal.color(QPalette::Active, QPalette::ButtonText);
        case COLOR_BTNHIGHLIGHT:
            return pal.color(QPalette::Active, QPalette::Light);
        case COLOR_3DDKSHADOW:
            return pal.color(QPalette::Active, QPalette::Shadow);
        case COLOR_3DLIGHT:
            return pal.color(QPalette::Active, QPalette::Midlight);
        case COLOR_INFOTEXT:
            return pal.color(QPalette::Active, QPalette::ToolTipText);
        case COLOR_INFOBK:
            return pal.color(QPalette::Active, QPalette::ToolTipBase);
        case COLOR_HOTLIGHT:
            return pal.color(QPalette::Active, QPalette::Link);
        case COLOR_GRADIENTACTIVECAPTION:
            // The light end of the active caption: the selection colour washed towards the window.
            return mix(pal.color(QPalette::Active, QPalette::Highlight),
                       pal.color(QPalette::Active, QPalette::Base), 0.45);
        case COLOR_SCROLLBAR:
        case COLOR_BACKGROUND:
        // Indexes without a case of their own also get the window colour.
        default:
            return pal.color(QPalette::Active, QPalette::Window);
    }
}

// The top bit selects the system colour path: 0x8000000D gives index 13, COLOR_HIGHLIGHT.
QColor ThemeProvider::translateColor(quint32 oleColor) const {
    if (oleColor & 0x80000000u)
        return GetSysColor(int(oleColor & 0xFFFF));
    return colorFromRGB(oleColor);
}

namespace {

// A function-local static is built on first call, so the slot exists even when it is used during
// static initialisation elsewhere.
std::unique_ptr<ThemeProvider>& slot() {
    static std::unique_ptr<ThemeProvider> provider;
    return provider;
}

std::unique_ptr<ThemeProvider> defaultProvider() {
    const QString name = qEnvironmentVariable("PIXMOOR_VISUAL_STYLE", "NormalColor");
    if (name.compare("Classic", Qt::CaseInsensitive) == 0)
        return std::make_unique<NoVisualStyle>();
    // Passes on the spelling from this list, so "homestead" yields the scheme name "HomeStead". A
    // name that matches nothing falls through to NormalColor.
    for (const char* known : {"Metallic", "HomeStead", "NormalColor"})
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return std::make_unique<VisualStyle>(QLatin1String(known));
    return std::make_unique<VisualStyle>(QStringLiteral("NormalColor"));
}

}  // namespace

ThemeProvider& ThemeProvider::current() {
    auto& p = slot();
    if (!p)
        p = defaultProvider();
    return *p;
}

// A null provider restores the default, reading the environment variable again. The old provider
// is destroyed here, so references from current() must not be kept across this call.
void ThemeProvider::setCurrent(std::unique_ptr<ThemeProvider> provider) {
    slot() = provider ? std::move(provider) : defaultProvider();
    // Emitted after the swap, so a slot that calls current() gets the new provider.
    emit static_cast<ThemeNotifier*>(notifier())->themeChanged();
}

QObject* ThemeProvider::notifier() {
    static ThemeNotifier n;
    return &n;
}

}  // namespace pixmoor
