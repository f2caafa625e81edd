#pragma once

#include "platform/gdi/Picture.h"

#include <QImage>
#include <QString>

#include <memory>

namespace pixmoor::ui {

template <typename T>
class KeyedCollection;
class ListImages;

// One image of an ImageList, at the list's image size.
class ListImage {
public:
    // 1-based position in its list; 0 once removed.
    int Index() const { return index_; }
    const QString& Key() const { return key_; }
    const QString& Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // The image as a picture object (made on first use).
    gdi::PicturePtr Picture() const;
    const QImage& image() const { return image_; }

private:
    friend class KeyedCollection<ListImage>;
    friend class ListImages;

    int index_ = 0;
    QString key_;
    QString tag_;
    QImage image_;
    mutable gdi::PicturePtr picture_;
};

using ListImagePtr = std::shared_ptr<ListImage>;

}  // namespace pixmoor::ui
