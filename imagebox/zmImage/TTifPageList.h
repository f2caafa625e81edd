#pragma once

#include "imagebox/icBitmap/TicBitmap.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace pixmoor::imagebox {

// The pages a control collects for one multi-page TIFF, independent of the control's image.
// Each page is a copy of an image taken when it was added, with its TIFF compression, File
// Info and Exif records and its resolution.
class TTifPageList {
public:
    // Inserts a copy of `image` at a 1-based position: into an empty list it becomes the only
    // page; 1 puts it first, 2..count makes it that page; 0, a negative value or a value
    // beyond the count appends it.
    void Insert(const TicBitmap& image, std::int32_t position);
    void Clear() { pages_.clear(); }
    std::int32_t Count() const { return static_cast<std::int32_t>(pages_.size()); }
    bool Empty() const { return pages_.empty(); }
    // The page with the 1-based number, or nullptr when there is none.
    const TicBitmap* Items(std::int32_t number) const;

    // All pages as one little-endian multi-page TIFF, first directory at offset 8, pages in
    // list order. Each directory carries the page's compression tag, its File Info and, when
    // its Exif record has them, ImageDescription, Make, Model and Orientation.
    QByteArray Encode() const;

private:
    std::vector<std::unique_ptr<TicBitmap>> pages_;
};

}  // namespace pixmoor::imagebox
