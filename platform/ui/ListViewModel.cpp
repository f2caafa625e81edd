/*
 * Presents a ListView's items and column headers as a Qt table model. Queries read the list's
 * current containers, so attached views stay right only if changes to the list are announced
 * through the notification calls the header makes public. Edits go the other way: setData offers
 * the new text to AfterLabelEdit handlers and stores it unless one cancels.
 */
#include "platform/ui/ListViewModel.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QBrush>
#include <QPalette>

namespace pixmoor::ui {
namespace {

Qt::Alignment alignmentOf(int alignment) {
    switch (alignment) {
        case lvwColumnRight:
            return Qt::AlignRight | Qt::AlignVCenter;
        case lvwColumnCenter:
            return Qt::AlignCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// The list is also the QObject parent, so destroying it destroys the model that refers to it.
ListViewModel::ListViewModel(ListView& list) : QAbstractTableModel(&list), list_(list) {}

int ListViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.listItems().Count();
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
    // At least one column is reported, so row texts still show in a list without headers.
    return parent.isValid() ? 0 : std::max(1, list_.columnHeaders().Count());
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ListItem& item = *list_.listItems().items()[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Sub-items are stored from 0 while their columns start at 1: column 3 reads entry 2.
            // A row with fewer sub-items gives an empty cell.
            return column == 0 ? item.text_ : item.subItems_.value(column - 1);
        case Qt::DecorationRole: {
            if (column != 0)
                return {};
            const bool large = list_.View() == lvwIcon;
            const ImageList* images = large ? list_.Icons() : list_.SmallIcons();
            if (!images)
                return {};
            const QImage image =
                images->listImages().imageFor(large ? item.icon_ : item.smallIcon_);
            return image.isNull() ? QVariant() : QVariant(image);
        }
        case Qt::TextAlignmentRole:
            // Column 0 exists even without any header, so the header count has to be checked
            // before indexing.
            if (column < list_.columnHeaders().Count())
                return QVariant::fromValue(alignmentOf(
                    list_.columnHeaders().items()[static_cast<std::size_t>(column)]->Alignment()));
            return {};
        case Qt::BackgroundRole:
            // Compares identity, not text: of two rows with equal texts only the drop target
            // lights up, and a null DropHighlight matches no row.
            if (list_.DropHighlight().get() == &item)
                return list_.palette().brush(QPalette::Highlight);
            return {};
        case Qt::ForegroundRole:
            if (list_.DropHighlight().get() == &item)
                return list_.palette().brush(QPalette::HighlightedText);
            return {};
        default:
            return {};
    }
}

bool ListViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 ||
        index.row() >= rowCount())
        return false;
    // Held by value, because a handler of the signal below may change the list's items.
    const ListItemPtr item = list_.listItems().items()[static_cast<std::size_t>(index.row())];
    QString text = value.toString();
    bool cancel = false;
    // Handlers receive pointers to these locals, so they must answer during the emit. A text they
    // rewrite is the one stored.
    emit list_.AfterLabelEdit(item, &text, &cancel);
    if (cancel)
        return false;
    item->setText(text);
    return true;
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= list_.columnHeaders().Count())
        return {};
    const ColumnHeader& column = *list_.columnHeaders().items()[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return column.Text();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(column.Alignment()));
    return {};
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the empty area outside the rows, which accepts drops too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Every cell can be clicked into a selection: a click on a sub-item selects its row too
    // (the row counts as selected when any of its cells is).
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
                          Qt::ItemIsSelectable;
    // Matches setData, which refuses every column but 0.
    if (index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

}  // namespace pixmoor::ui
