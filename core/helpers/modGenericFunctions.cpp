/*
 * Filters keys and limits numbers in text boxes, and scrolls a picture by dragging it. Panning is
 * a sequence over shared globals: subPanStart stores the start point and sets gblnPanning,
 * subPanMove turns pointer positions into scroll bar values while that flag is set, and subPanStop
 * clears it and takes the pointer off. As the state is global, only one pan can run at a time.
 */
#include "core/helpers/modGenericFunctions.h"

#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>

#include <cmath>
#include <optional>

namespace pixmoor::modGenericFunctions {

float gsngPanStartX = 0;
float gsngPanStartY = 0;
// Holds -1 while panning and 0 otherwise; subPanMove compares with exactly -1, so a 1 would not
// count as panning.
std::int16_t gblnPanning = 0;

namespace {

// Whether panning put its pointer on the application, so that stopping takes off only that one.
bool gblnPanPointerSet = false;

// An empty result keeps unreadable text apart from a real 0.
std::optional<std::int16_t> readInt16(const QString& text) {
    try {
        return vb::CInt(text);
    } catch (const vb::Err&) {
        return std::nullopt;
    }
}

// A bar refuses a value outside its range and keeps the one it had.
void moveBar(QScrollBar* bar, double value) {
    if (!bar || !bar->isEnabled())
        return;
    const double rounded = vb::roundHalfEven(value);
    // setValue would pull the value to the nearest end, so it is tested first: at 98 in a range up
    // to 100, a move to 103 leaves the bar at 98.
    if (rounded < bar->minimum() || rounded > bar->maximum())
        return;
    bar->setValue(static_cast<int>(rounded));
}

}  // namespace

void subNumericKeyFilter(std::int16_t& keyAscii, std::int16_t allowedCharacter) {
    if (keyAscii == allowedCharacter)
        return;
    // Code 8 is backspace, let through so that digits can be deleted.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8)
        return;
    keyAscii = 0;
}

void subCaretToEnd(QLineEdit* textBox) {
    if (textBox)
        textBox->setCursorPosition(static_cast<int>(textBox->text().size()));
}

void subDefaultIfEmpty(QLineEdit* textBox, const QString& defaultText) {
    if (!textBox || !textBox->text().isEmpty())
        return;
    textBox->setText(defaultText);
    // With the default selected, the next typed character replaces it.
    textBox->setSelection(0, static_cast<int>(defaultText.size()));
}

std::int16_t fncClampedValue(const QString& text, std::int16_t minimum, std::int16_t maximum) {
    // Expects minimum <= maximum. For 1 to 100, "250" gives 100 and "0" gives 1.
    const std::optional<std::int16_t> value = readInt16(text);
    if (!value || *value > maximum)
        return maximum;  // unreadable counts as too large
    if (*value < minimum)
        return minimum;
    return *value;
}

void subClampValue(QLineEdit* textBox, std::int16_t minimum, std::int16_t maximum) {
    if (!textBox)
        return;
    const std::optional<std::int16_t> value = readInt16(textBox->text());
    const std::int16_t clamped = fncClampedValue(textBox->text(), minimum, maximum);
    // A readable value within the range leaves the text as typed, which also keeps the caret where
    // it is.
    if (!value || *value != clamped)
        textBox->setText(QString::number(clamped));
}

void subPanStart(QWidget* /*imageBox*/, const gdi::PicturePtr& pointer, std::int32_t x,
                 std::int32_t y) {
    if (pointer && !pointer->image().isNull()) {
        const QCursor cursor(QPixmap::fromImage(pointer->image()));
        // Override cursors form a stack, and subPanStop takes off one. A second start without a
        // stop must therefore change the top entry instead of adding another.
        if (gblnPanPointerSet)
            QApplication::changeOverrideCursor(cursor);
        else
            QApplication::setOverrideCursor(cursor);
        gblnPanPointerSet = true;
    }
    gblnPanning = -1;
    const float twips = static_cast<float>(ui::twipsPerPixel());
    gsngPanStartX = static_cast<float>(x) / twips;
    gsngPanStartY = static_cast<float>(y) / twips;
}

void subPanMove(QWidget* /*imageBox*/, std::int32_t x, std::int32_t y, QScrollBar* horizontal,
                QScrollBar* vertical) {
    const double twips = ui::twipsPerPixel();
    const double cx = vb::roundHalfEven(x / twips);
    const double cy = vb::roundHalfEven(y / twips);
    if (gblnPanning != -1)
        return;
    // The bar moves against the pointer: at 40, with the start at pixel 10 and the pointer at 5,
    // it goes to 45. The start point stays fixed, so a repeated call with the same position moves
    // the bar again.
    if (horizontal)
        moveBar(horizontal, horizontal->value() + gsngPanStartX - cx);
    if (vertical)
        moveBar(vertical, vertical->value() + gsngPanStartY - cy);
}

void subPanStop(QWidget* /*imageBox*/) {
    if (gblnPanPointerSet)
        QApplication::restoreOverrideCursor();
    gblnPanPointerSet = false;
    gblnPanning = 0;
}

}  // namespace pixmoor::modGenericFunctions
