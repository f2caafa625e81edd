/*
 * Checks requests to add or remove rows and passes them to the owning ListView, which changes the
 * collection together with its Qt model.
 */
#include "platform/ui/ListItems.h"

#include "platform/ui/ListView.h"

namespace pixmoor::ui {

ListItemPtr ListItems::Add(int index, const QString& key, const QString& text, const QVariant& icon,
                           const QVariant& smallIcon) {
    if (index < 0 || index > Count() + 1)
        throw vb::Err(vb::vbErrIndexOutOfBounds);
    // Runs before the row is built, so a key in use leaves the list unchanged.
    items_.checkNewKey(key);
    auto item = std::make_shared<ListItem>();
    item->key_ = key;
    item->text_ = text;
    item->icon_ = icon;
    item->smallIcon_ = smallIcon;
    int position = index == 0 ? Count() + 1 : index;
    // Replaces the requested index, which must still have been valid above.
    if (owner_.Sorted())
        position = owner_.sortedPosition(*item);
    owner_.insertRow(position, item);
    return item;
}

void ListItems::Remove(int index) {
    items_.at(index);  // checks the index
    owner_.removeRow(index);
}

void ListItems::Remove(const QString& key) {
    owner_.removeRow(items_.byKey(key)->Index());
}

void ListItems::Clear() {
    owner_.clearRows();
}

}  // namespace pixmoor::ui
