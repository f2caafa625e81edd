/*
 * Keeps a list view's columns, ties each to this collection for as long as it belongs to it, and
 * passes changes on to the list view.
 */
#include "platform/ui/ColumnHeaders.h"

#include "platform/ui/ListView.h"

namespace pixmoor::ui {

ColumnHeaderPtr ColumnHeaders::Add(int index, const QString& key, const QString& text, double width,
                                   int alignment) {
    auto column = std::make_shared<ColumnHeader>();
    column->key_ = key;
    column->text_ = text;
    if (width >= 0)
        column->width_ = width;
    if (alignment < lvwColumnLeft || alignment > lvwColumnCenter)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    column->alignment_ = alignment;
    // This throws on a bad index or a duplicate key, so the owner is set only once the column is
    // in.
    items_.insert(index, column);
    column->owner_ = this;
    changed();
    return column;
}

void ColumnHeaders::Remove(int index) {
    // Callers may still hold the column; without an owner its setters no longer reach the list
    // view.
    items_.take(index)->owner_ = nullptr;
    changed();
}

void ColumnHeaders::Clear() {
    for (const ColumnHeaderPtr& column : items_.clear())
        column->owner_ = nullptr;
    changed();
}

void ColumnHeaders::widthGiven(int index) {
    owner_.columnWidthGiven(index);
}

void ColumnHeaders::changed() {
    owner_.columnsChanged();
}

}  // namespace pixmoor::ui
