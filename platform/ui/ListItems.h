#pragma once

#include "platform/ui/KeyedCollection.h"
#include "platform/ui/ListItem.h"

namespace pixmoor::ui {

class ListView;

// The rows of a ListView (its ListItems collection).
class ListItems {
public:
    explicit ListItems(ListView& owner) : owner_(owner) {}

    // Adds a row at the 1-based `index` (0 appends; while the list is Sorted the row goes to
    // its sorted place instead). Throws Err 35600 for a bad index, 35602 for a key in use.
    ListItemPtr Add(int index = 0, const QString& key = {}, const QString& text = {},
                    const QVariant& icon = {}, const QVariant& smallIcon = {});

    int Count() const { return items_.count(); }
    ListItemPtr Item(int index) const { return items_.at(index); }
    ListItemPtr Item(const QString& key) const { return items_.byKey(key); }
    // The row with `key`, or nullptr (no error).
    ListItemPtr find(const QString& key) const { return items_.find(key); }

    void Remove(int index);
    void Remove(const QString& key);
    void Clear();

    const std::vector<ListItemPtr>& items() const { return items_.items(); }

private:
    friend class ListItem;
    friend class ListView;

    ListView& owner_;
    KeyedCollection<ListItem> items_;
};

}  // namespace pixmoor::ui
