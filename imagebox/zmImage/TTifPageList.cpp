/*
 * Keeps private copies of images as the pages of one TIFF and turns them into file bytes on
 * request. Insert deep-copies the image through Assign, so later edits to the source do not reach
 * the page. Encode describes each stored page, with its pixels, compression, resolution and
 * metadata, to TiffCodec, which writes them in list order; the list itself is left unchanged and
 * can be encoded again.
 */
#include "imagebox/zmImage/TTifPageList.h"

#include "imagebox/icBitmap/codecs/TiffCodec.h"

namespace pixmoor::imagebox {

namespace {

// The record's own UTF-8 flag picks the byte encoding. Without it, characters outside Latin-1 do
// not survive the conversion.
QByteArray exifTextOf(const TExif& exif, const char* name) {
    const QString value = exif.ValueByName(QLatin1String(name));
    return exif.ExifConvertUTF8() ? value.toUtf8() : value.toLatin1();
}

}  // namespace

void TTifPageList::Insert(const TicBitmap& image, std::int32_t position) {
    auto page = std::make_unique<TicBitmap>();
    page->Assign(image);
    // The position counts as an unsigned number: 0 and negative values append.
    const auto at = static_cast<std::uint32_t>(position);
    // With three pages, position 2 inserts at index 1 and the old page 2 becomes page 3; -1 turns
    // into 4294967295, fails the upper bound and appends.
    if (at >= 1 && at <= pages_.size())
        pages_.insert(pages_.begin() + (at - 1), std::move(page));
    else
        pages_.push_back(std::move(page));
}

const TicBitmap* TTifPageList::Items(std::int32_t number) const {
    if (number < 1 || number > Count())
        return nullptr;
    return pages_[std::size_t(number - 1)].get();
}

QByteArray TTifPageList::Encode() const {
    // Pages of 16 or 32 bits (held but not processed by the engine) are written as 24 bits.
    std::vector<TicBitmap> widened;
    // The codec pages hold pointers into this vector, so it must not reallocate while they are
    // collected. One slot per page covers the case where every page is widened.
    widened.reserve(pages_.size());
    std::vector<codecs::TiffCodec::Page> pages;
    pages.reserve(pages_.size());
    for (const auto& image : pages_) {
        codecs::TiffCodec::Page page;
        const int depth = image->BitsPerPixel();
        if (depth == 1 || depth == 4 || depth == 8 || depth == 24) {
            page.image = image.get();
        } else {
            TicBitmap& wide = widened.emplace_back();
            wide.Assign(static_cast<const TBitmap&>(*image));
            wide.SetColorFormat(cf24bit);
            page.image = &wide;
        }
        // Read from the stored page, not from the widened copy, so the page's own values are
        // written.
        page.compression = image->Compression();
        page.xDpi = image->XDPI();
        page.yDpi = image->YDPI();
        if (image->FileInfo().HasFileInfo()) {
            page.photoshopResources = image->FileInfo().WriteResources();
            page.iptcData = image->FileInfo().WriteIPTCData();
        }
        const TExif& exif = image->Exif();
        page.description = exifTextOf(exif, "ImageDescription");
        page.make = exifTextOf(exif, "Make");
        page.model = exifTextOf(exif, "Model");
        // toInt gives 0 when the attribute is absent or not a number.
        page.orientation = exif.ValueByName(QStringLiteral("Orientation")).toInt();
        pages.push_back(std::move(page));
    }
    return codecs::TiffCodec::Write(pages);
}

}  // namespace pixmoor::imagebox
