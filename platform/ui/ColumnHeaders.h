#pragma once

#include "platform/ui/ColumnHeader.h"
#include "platform/ui/KeyedCollection.h"

namespace pixmoor::ui {

class ListView;

// The columns of a ListView.
class ColumnHeaders {
public:
    explicit ColumnHeaders(ListView& owner) : owner_(owner) {}

    // Adds a column at the 1-based `index` (0 appends); width in twips (negative: the default
    // of 1440 twips).
    ColumnHeaderPtr Add(int index = 0, const QString& key = {}, const QString& text = {},
                        double width = -1, int alignment = lvwColumnLeft);
    int Count() const { return items_.count(); }
    ColumnHeaderPtr Item(int index) const { return items_.at(index); }
    ColumnHeaderPtr Item(const QString& key) const { return items_.byKey(key); }
    void Remove(int index);
    void Clear();

    const std::vector<ColumnHeaderPtr>& items() const { return items_.items(); }

private:
    friend class ColumnHeader;
    void changed();
    void widthGiven(int index);

    ListView& owner_;
    KeyedCollection<ColumnHeader> items_;
};

}  // namespace pixmoor::ui
