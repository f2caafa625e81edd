/*
 * Shows Qt's colour and font dialogs and converts their results into records with 0x00BBGGRR
 * colours and 0 or -1 flags. Both follow one path: start from the remembered values, install a
 * one-time centring hook, run the dialog, and store the new values only after OK. The remembered
 * values are function-local statics that live for the whole run. The hook reads its owner window
 * from glngCenterOwner, so installCentring must run before exec.
 */
#include "core/dialogs/modCommonDialogAPI.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "platform/ui/CommandButton.h"
#include "platform/vb/Conversions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>

#include <array>

namespace pixmoor::modCommonDialogAPI {

QObject* glngCBTHook = nullptr;
QWidget* glngCenterOwner = nullptr;

namespace {

// What survives from call to call, as the dialog records did.
struct ColorRecord {
    // Qt keeps the custom colours for the whole process, so they are filled once; filling them at
    // each call would wipe what the user defined.
    bool customColorsMade = false;
    std::int32_t lastColor = 0;
};
ColorRecord& colorRecord() {
    static ColorRecord record;
    return record;
}

struct FontRecord {
    // Tenths keep fractional sizes: 105 stands for 10.5 points.
    int pointSizeTenths = 0;  // 0 until a font was chosen
};
FontRecord& fontRecord() {
    static FontRecord record;
    return record;
}

// The sixteen colours of the font dialog's colour list, as 0x00BBGGRR.
struct NamedColor {
    const char* name;
    std::int32_t bgr;
};
// Red sits in the low byte, so Red is 0x0000FF and Blue 0xFF0000. The value is also each list
// item's data, which fncShowFont reads back.
constexpr std::array<NamedColor, 16> kFontColors = {{
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF},
}};
// Must equal an entry of kFontColors (here Aqua), or findData returns -1 and the list opens with
// nothing selected.
constexpr std::int32_t kFontStartColor = 0xFFFF00;  // RGB(0, 255, 255)

// The centring hook: when the dialog first shows, runs the centring procedure and removes
// itself, so the user can move the dialog afterwards.
class CenteringHook : public QObject {
public:
    // The dialog is the QObject parent and deletes the hook, so nobody else may delete it.
    CenteringHook(QWidget* dialog, bool overOwner) : QObject(dialog), overOwner_(overOwner) {
        dialog->installEventFilter(this);
        glngCBTHook = this;
    }
    ~CenteringHook() override {
        // A later hook may have taken over the global; it is cleared only if it still points here.
        if (glngCBTHook == this)
            glngCBTHook = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* dialog = static_cast<QWidget*>(watched);
            if (overOwner_)
                fncCenterOnOwnerProc(dialog);
            else
                fncCenterOnScreenProc(dialog);
            dialog->removeEventFilter(this);
            glngCBTHook = nullptr;
        }
        // False passes the Show event on, so the dialog still handles it normally.
        return false;
    }

private:
    bool overOwner_;
};

// Call it before the dialog is shown, as the hook waits for the first Show. The hook needs no
// stored pointer because the dialog owns it.
void installCentring(QWidget* dialog, QWidget* owner, std::int16_t centreMode) {
    glngCenterOwner = owner;
    new CenteringHook(dialog, centreMode == -1);
}

int halfEven(double value) {
    return int(vb::roundHalfEven(value));
}

// Measures the size with the window frame. An area from 0 to 1920 wide and a dialog of 500 give
// 960 - 250 = 710 for the left edge; a half pixel rounds to the even neighbour.
void moveCentredOn(QWidget* dialog, const QRect& area) {
    const QSize size = dialog->frameGeometry().size();
    dialog->move(halfEven(area.left() + area.width() / 2.0 - size.width() / 2.0),
                 halfEven(area.top() + area.height() / 2.0 - size.height() / 2.0));
}

// Adds the colour list of the font dialog under its effects.
QComboBox* addColorList(QFontDialog& dialog) {
    // Qt offers no access to the effects group, so it is reached through the first check box
    // found. If that box is not in a group with a layout, the dialog goes without a colour list
    // and the caller uses kFontStartColor.
    auto* effect = dialog.findChild<QCheckBox*>();
    auto* effects = effect ? qobject_cast<QGroupBox*>(effect->parentWidget()) : nullptr;
    if (!effects || !effects->layout())
        return nullptr;
    auto* label = new QLabel("&Color:", effects);
    auto* colors = new QComboBox(effects);
    colors->setObjectName("cboFontColor");
    for (const NamedColor& c : kFontColors) {
        QPixmap swatch(12, 12);
        swatch.fill(ui::translateOleColor(c.bgr));
        colors->addItem(QIcon(swatch), c.name, c.bgr);
    }
    colors->setCurrentIndex(colors->findData(kFontStartColor));
    label->setBuddy(colors);
    effects->layout()->addWidget(label);
    effects->layout()->addWidget(colors);
    return colors;
}

}  // namespace

tSelectedColor fncShowColor(QWidget* owner, std::int16_t centreMode) {
    ColorRecord& record = colorRecord();
    if (!record.customColorsMade) {
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, QColor(254, 254, 254));
        record.customColorsMade = true;
    }
    QColorDialog dialog(ui::translateOleColor(record.lastColor), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    installCentring(&dialog, owner, centreMode);
    tSelectedColor result;
    if (dialog.exec() == QDialog::Accepted) {
        result.lngColor = ui::oleColorFromQColor(dialog.selectedColor());
        // Stored only after OK, so a cancelled dialog does not change the colour the next one
        // starts with.
        record.lastColor = result.lngColor;
    } else {
        result.blnCanceled = -1;
    }
    return result;
}

tSelectedFont fncSelectedFont(const QFont& font, std::int32_t colour) {
    tSelectedFont result;
    result.strFontName = font.family();
    // Medium (500) and demi-bold (600) count as bold too, not just 700.
    result.blnBold = font.weight() > 400 ? -1 : 0;
    result.blnItalic = font.italic() ? -1 : 0;
    result.blnUnderline = font.underline() ? -1 : 0;
    result.blnStrikeout = font.strikeOut() ? -1 : 0;
    // Rounds twice: 10.25 points give 102 tenths, then 10.2, then 10. A size of 11.5 gives 115
    // tenths and ends as 12.
    const double tenths = vb::roundHalfEven(font.pointSizeF() * 10.0);
    result.intSize = vb::CInt(tenths / 10.0);
    result.lngColor = colour;
    return result;
}

tSelectedFont fncShowFont(QWidget* owner, const QString& faceName, std::int16_t centreMode) {
    FontRecord& record = fontRecord();
    QFont start(faceName);
    // Without an earlier choice 100 tenths give 10 points; a stored 105 gives 10.5.
    start.setPointSizeF((record.pointSizeTenths > 0 ? record.pointSizeTenths : 100) / 10.0);
    QFontDialog dialog(start, owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    dialog.setOption(QFontDialog::ScalableFonts, true);
    // Added before exec, so the size measured for centring includes the list.
    QComboBox* colors = addColorList(dialog);
    installCentring(&dialog, owner, centreMode);
    tSelectedFont result;
    if (dialog.exec() != QDialog::Accepted) {
        result.blnCanceled = -1;
        return result;
    }
    const QFont chosen = dialog.selectedFont();
    result = fncSelectedFont(chosen, colors ? colors->currentData().toInt() : kFontStartColor);
    // Keeps the tenths that intSize loses: after choosing 10.5 points the caller gets 10, but the
    // next dialog opens at 10.5.
    record.pointSizeTenths = int(vb::roundHalfEven(chosen.pointSizeF() * 10.0));
    return result;
}

// Centres on the full screen area, including space taken by task bars; without a screen the dialog
// stays where it is.
void fncCenterOnScreenProc(QWidget* dialog) {
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (screen)
        moveCentredOn(dialog, screen->geometry());
}

void fncCenterOnOwnerProc(QWidget* dialog) {
    // The owner may be a control inside a form, so its top-level window is used for the position.
    if (QWidget* owner = glngCenterOwner ? glngCenterOwner->window() : nullptr)
        moveCentredOn(dialog, owner->frameGeometry());
    else
        fncCenterOnScreenProc(dialog);
}

bool fncShowColorDialog(QWidget* owner, ui::CommandButton* button) {
    std::int32_t line = 0;
    try {
        line = 10;
        const tSelectedColor chosen = fncShowColor(owner, -1);
        line = 20;
        // With a null button the result is false even after OK, though fncShowColor has already
        // remembered the colour.
        if (chosen.blnCanceled == 0 && chosen.lngColor >= 0 && button) {
            button->setBackColor(chosen.lngColor);
            return true;
        }
        return false;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, "fncShowColorDialog");
        return false;
    }
}

}  // namespace pixmoor::modCommonDialogAPI
