#pragma once

#include <QString>

#include <memory>

namespace pixmoor::ui {

template <typename T>
class KeyedCollection;
class ColumnHeaders;

enum ListColumnAlignment : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };

// One column of a ListView in report view. Column 1 shows the row text, column k + 1 the
// row's sub-item k (SubItemIndex).
class ColumnHeader {
public:
    int Index() const { return index_; }
    int SubItemIndex() const { return index_ - 1; }
    const QString& Key() const { return key_; }
    const QString& Text() const { return text_; }
    void setText(const QString& text);
    // Width in twips.
    double Width() const { return width_; }
    void setWidth(double twips);
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);

private:
    friend class KeyedCollection<ColumnHeader>;
    friend class ColumnHeaders;
    friend class ListView;

    void changed();

    int index_ = 0;
    QString key_;
    QString text_;
    double width_ = 1440.0;
    int alignment_ = lvwColumnLeft;
    ColumnHeaders* owner_ = nullptr;
};

using ColumnHeaderPtr = std::shared_ptr<ColumnHeader>;

}  // namespace pixmoor::ui
