/*
 * Stores the images of an ImageList at one common size and has the owner emit Changed after each
 * change. The first image added supplies whichever side of the size is still 0.
 */
#include "platform/ui/ListImages.h"

#include "platform/ui/ImageList.h"
#include "platform/vb/Err.h"

namespace pixmoor::ui {

ListImagePtr ListImages::Add(int index, const QString& key, const QImage& picture) {
    if (picture.isNull())
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    // insert checks this too, but here a duplicate key fails before the picture can set the list's
    // size.
    items_.checkNewKey(key);
    owner_.adoptSize(picture.size());
    const QSize size(owner_.ImageWidth(), owner_.ImageHeight());
    auto item = std::make_shared<ListImage>();
    item->key_ = key;
    // In a 16 x 16 list a 48 x 32 picture is squeezed to 16 x 16.
    item->image_ = picture.size() == size
                       ? picture
                       : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    items_.insert(index, item);
    emit owner_.Changed();
    return item;
}

ListImagePtr ListImages::Add(int index, const QString& key, const gdi::PicturePtr& picture) {
    return Add(index, key, picture ? picture->image() : QImage());
}

QImage ListImages::imageFor(const QVariant& keyOrIndex) const {
    // A string is always taken as a key, so "3" never means the third image. Unknown keys and bad
    // indexes give a null image instead of an error.
    if (keyOrIndex.typeId() == QMetaType::QString) {
        const ListImagePtr image = items_.find(keyOrIndex.toString());
        return image ? image->image() : QImage();
    }
    bool isNumber = false;
    const int index = keyOrIndex.toInt(&isNumber);
    if (!isNumber || index < 1 || index > Count())
        return {};
    return items_.items()[static_cast<std::size_t>(index - 1)]->image();
}

void ListImages::Remove(int index) {
    items_.take(index);
    emit owner_.Changed();
}

void ListImages::Remove(const QString& key) {
    Remove(items_.byKey(key)->Index());
}

void ListImages::Clear() {
    items_.clear();
    emit owner_.Changed();
}

}  // namespace pixmoor::ui
