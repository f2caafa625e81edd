/*
 * Paints a cell that holds a stored colour number as a framed swatch with the colour's hex name
 * beside it, and sizes the cell to fit both. Each paint parses the text anew through fncCellColor
 * and keeps nothing between calls. Text that gives no colour falls back to the plain item
 * painting.
 */
#include "platform/ui/ColorSwatchDelegate.h"

#include "platform/ui/CommandButton.h"

#include <QApplication>
#include <QPainter>

#include <cstdint>
#include <limits>

namespace pixmoor::ui {
namespace {

constexpr int kSwatchWidth = 28;
constexpr int kGap = 6;

}  // namespace

QColor ColorSwatchDelegate::fncCellColor(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Both ways of writing the 32 bits are accepted: -2147483633 and 2147483663 each end as
    // 0x8000000F, the button face.
    if (!ok || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::uint32_t>::max())
        return {};
    return translateOleColor(std::int32_t(std::uint32_t(value)));
}

void ColorSwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QColor colour = fncCellColor(index.data(Qt::DisplayRole).toString());
    if (!colour.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // initStyleOption filled in the stored number; left there, the style would draw it beneath the
    // swatch. Background and selection still come from the style.
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const QRect area = option.rect.adjusted(4, 3, -4, -3);
    const QRect swatch(area.left(), area.top(), kSwatchWidth, area.height());
    painter->save();
    painter->fillRect(swatch, colour);
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text = area.adjusted(kSwatchWidth + kGap, 0, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      colour.name(QColor::HexRgb).toUpper());
    painter->restore();
}

QSize ColorSwatchDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The 8 is paint's 4-pixel margin on both sides, so the cell needs 8 + 28 + 6 = 42 pixels plus
    // the hex text.
    size.setWidth(8 + kSwatchWidth + kGap + option.fontMetrics.horizontalAdvance(QStringLiteral("#DDDDDD")));
    return size;
}

}  // namespace pixmoor::ui
