#pragma once

#include <QStyledItemDelegate>

namespace pixmoor::ui {

// Shows a cell that holds a colour as forms store it (the decimal text of an OLE colour, system
// colours negative) as a swatch of that colour with its #RRGGBB beside it. The cell's text
// stays the stored value.
class ColorSwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The colour of a cell's text, or an invalid colour when the text is no number.
    static QColor fncCellColor(const QString& text);
};

}  // namespace pixmoor::ui
