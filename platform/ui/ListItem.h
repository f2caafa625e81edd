#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace pixmoor::ui {

template <typename T>
class KeyedCollection;
class ListItems;
class ListView;

// One row of a ListView: text, key, tag, sub-item texts, icons and selection. Shared by
// reference like the control's own item objects; after removal from its list it keeps its
// values but no longer belongs to a list (Index 0).
class ListItem {
public:
    // 1-based position in its list; 0 once removed.
    int Index() const { return index_; }

    const QString& Key() const { return key_; }
    // Throws Err 35602 when another row of the list has the key.
    void setKey(const QString& key);

    const QString& Text() const { return text_; }
    void setText(const QString& text);

    const QString& Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Text of sub-item `index`, 1 up to the number of columns - 1 (Err 35600 outside that
    // range while the item is in a list); "" when never set.
    QString SubItems(int index) const;
    void setSubItems(int index, const QString& text);

    // Icon in the icon view (from the list's Icons) and in the other views (from SmallIcons):
    // an image key (text) or a 1-based image index (int); an empty value shows none.
    const QVariant& Icon() const { return icon_; }
    void setIcon(const QVariant& keyOrIndex);
    const QVariant& SmallIcon() const { return smallIcon_; }
    void setSmallIcon(const QVariant& keyOrIndex);

    bool Selected() const { return selected_; }
    void setSelected(bool selected);

    // Scrolls the list so that the row is visible.
    void EnsureVisible();

    ListView* listView() const { return owner_; }

private:
    friend class KeyedCollection<ListItem>;
    friend class ListItems;
    friend class ListView;
    friend class ListViewModel;

    void changed(int column = -1);

    int index_ = 0;
    QString key_;
    QString text_;
    QString tag_;
    QStringList subItems_;
    QVariant icon_;
    QVariant smallIcon_;
    bool selected_ = false;
    ListView* owner_ = nullptr;
};

using ListItemPtr = std::shared_ptr<ListItem>;

}  // namespace pixmoor::ui
