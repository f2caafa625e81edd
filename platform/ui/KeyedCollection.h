#pragma once

#include "platform/vb/Err.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace pixmoor::ui {

// The storage of the controls' collections (list items, column headers, list images): an
// ordered list of shared elements addressed by a 1-based index or by a unique key.
// Keys compare case-sensitively (file paths are keys); an empty key means none.
// Errors are the controls' own: 35600 for a bad index, 35601 for an unknown key, 35602 for a
// key already in use. T must have the members `int index_` and `QString key_`.
template <typename T>
class KeyedCollection {
public:
    using Ptr = std::shared_ptr<T>;

    int count() const { return static_cast<int>(items_.size()); }
    const std::vector<Ptr>& items() const { return items_; }

    const Ptr& at(int index) const {
        if (index < 1 || index > count())
            throw vb::Err(vb::vbErrIndexOutOfBounds);
        return items_[static_cast<std::size_t>(index - 1)];
    }

    // The element with `key`, or nullptr.
    Ptr find(const QString& key) const {
        const auto it = keys_.constFind(key);
        return it == keys_.constEnd() ? nullptr
                                      : items_[static_cast<std::size_t>((*it)->index_ - 1)];
    }

    const Ptr& byKey(const QString& key) const {
        const auto it = keys_.constFind(key);
        if (key.isEmpty() || it == keys_.constEnd())
            throw vb::Err(vb::vbErrElementNotFound);
        return at((*it)->index_);
    }

    void checkNewKey(const QString& key) const {
        if (!key.isEmpty() && keys_.contains(key))
            throw vb::Err(vb::vbErrKeyNotUnique);
    }

    // Inserts at the 1-based `index` (0 appends). Checks the index and the key first.
    void insert(int index, Ptr item) {
        if (index == 0)
            index = count() + 1;
        if (index < 1 || index > count() + 1)
            throw vb::Err(vb::vbErrIndexOutOfBounds);
        checkNewKey(item->key_);
        if (!item->key_.isEmpty())
            keys_.insert(item->key_, item.get());
        items_.insert(items_.begin() + (index - 1), std::move(item));
        renumber(index);
    }

    Ptr take(int index) {
        Ptr item = at(index);
        if (!item->key_.isEmpty())
            keys_.remove(item->key_);
        items_.erase(items_.begin() + (index - 1));
        item->index_ = 0;
        renumber(index);
        return item;
    }

    void rekey(T& item, const QString& key) {
        if (key == item.key_)
            return;
        checkNewKey(key);
        if (!item.key_.isEmpty())
            keys_.remove(item.key_);
        item.key_ = key;
        if (!key.isEmpty())
            keys_.insert(key, &item);
    }

    std::vector<Ptr> clear() {
        std::vector<Ptr> old;
        old.swap(items_);
        keys_.clear();
        for (const Ptr& item : old)
            item->index_ = 0;
        return old;
    }

    // Replaces the order (the same elements, permuted).
    void reorder(std::vector<Ptr> items) {
        items_ = std::move(items);
        renumber(1);
    }

private:
    void renumber(int from) {
        for (std::size_t i = static_cast<std::size_t>(from - 1); i < items_.size(); ++i)
            items_[i]->index_ = static_cast<int>(i) + 1;
    }

    std::vector<Ptr> items_;
    QHash<QString, T*> keys_;
};

}  // namespace pixmoor::ui
