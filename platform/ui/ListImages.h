#pragma once

#include "platform/gdi/Picture.h"
#include "platform/ui/KeyedCollection.h"
#include "platform/ui/ListImage.h"

#include <QImage>
#include <QString>
#include <QVariant>

namespace pixmoor::ui {

class ImageList;

// The images of an ImageList (its ListImages collection).
class ListImages {
public:
    explicit ListImages(ImageList& owner) : owner_(owner) {}

    // Adds an image at the 1-based `index` (0 appends) under `key` (may be empty). The first
    // image of an empty list with no size set gives the list its size; other images are
    // scaled to the list's size. Throws Err 380 for a null image, 35600/35602 as collections do.
    ListImagePtr Add(int index, const QString& key, const QImage& picture);
    ListImagePtr Add(int index, const QString& key, const gdi::PicturePtr& picture);

    int Count() const { return items_.count(); }
    ListImagePtr Item(int index) const { return items_.at(index); }
    ListImagePtr Item(const QString& key) const { return items_.byKey(key); }
    // The image with `key`, or nullptr (no error).
    ListImagePtr find(const QString& key) const { return items_.find(key); }
    // The image that an item's icon value names: a 1-based index (int) or a key (text);
    // a null image when it names none.
    QImage imageFor(const QVariant& keyOrIndex) const;

    void Remove(int index);
    void Remove(const QString& key);
    void Clear();

    const std::vector<ListImagePtr>& items() const { return items_.items(); }

private:
    ImageList& owner_;
    KeyedCollection<ListImage> items_;
};

}  // namespace pixmoor::ui
