/*
 * Stores a row's values and tells the owning list about changes that show, so that it can repaint
 * the cell and measure it again. A row without an owner just keeps the new value.
 */
#include "platform/ui/ListItem.h"

#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"

#include <QAbstractItemView>

namespace pixmoor::ui {

void ListItem::setKey(const QString& key) {
    if (owner_)
        owner_->listItems().items_.rekey(*this, key);
    else
        key_ = key;
}

void ListItem::setText(const QString& text) {
    text_ = text;
    changed(0);
}

QString ListItem::SubItems(int index) const {
    // The row's own text is column 0, so with 3 columns the valid sub-items are 1 and 2. A
    // detached row has no upper limit.
    if (index < 1 || (owner_ && index >= owner_->columnHeaders().Count()))
        throw vb::Err(vb::vbErrIndexOutOfBounds);
    return subItems_.value(index - 1);
}

void ListItem::setSubItems(int index, const QString& text) {
    if (index < 1 || (owner_ && index >= owner_->columnHeaders().Count()))
        throw vb::Err(vb::vbErrIndexOutOfBounds);
    // Fills the gap: setting sub-item 3 on a new row first appends three empty strings, then
    // replaces the last.
    while (subItems_.size() < index)
        subItems_.append(QString());
    subItems_[index - 1] = text;
    changed(index);
}

void ListItem::setIcon(const QVariant& keyOrIndex) {
    icon_ = keyOrIndex;
    changed(0);
}

void ListItem::setSmallIcon(const QVariant& keyOrIndex) {
    smallIcon_ = keyOrIndex;
    changed(0);
}

void ListItem::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    if (owner_)
        owner_->itemSelectionChanged(*this);
}

void ListItem::EnsureVisible() {
    if (owner_ && index_ > 0)
        owner_->itemView()->scrollTo(owner_->itemView()->model()->index(index_ - 1, 0));
}

void ListItem::changed(int column) {
    if (owner_)
        owner_->itemChanged(*this, column);
}

}  // namespace pixmoor::ui
