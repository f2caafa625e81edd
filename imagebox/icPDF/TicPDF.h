#pragma once

#include "imagebox/icBitmap/TBitmap.h"
#include "imagebox/icPDF/TImageList.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

namespace pixmoor::imagebox {

// PDF 1.3 writer: an ordered list of encoded pages (one image filling each page), written as
// a whole document in one pass. Lines end with a single carriage return.
class TicPDF {
public:
    // Encodes the bitmap as a baseline JPEG page (one grey component when it is a palette
    // image whose entries are all grey, else RGB) with its resolution as JFIF density, and
    // inserts it at a 1-based position (TImageList::Insert rules).
    void AddJPEGImage(const TBitmap& bitmap, std::int32_t position, int quality);
    // Encodes a one-bit bitmap as a CCITT Group 4 page and inserts it; a pixel is black when
    // its palette colour is the darker of the two.
    void AddFaxImage(const TBitmap& bitmap, std::int32_t position);
    // Inserts an already encoded page.
    void AddPage(std::unique_ptr<TPDFImage> page, std::int32_t position);
    void Clear() { pages_.Clear(); }
    std::int32_t Count() const { return pages_.Count(); }
    const TImageList& Pages() const { return pages_; }

    // The complete document of all pages, in list order.
    QByteArray Document() const;
    // Writes the document to a stream; throws std::runtime_error when the device refuses it.
    void SaveToStream(QIODevice& stream) const;
    // Creates or replaces the file with the document; the old file stays intact until the
    // new one is complete. Throws std::runtime_error when it cannot be written.
    void SaveToFile(const QString& fileName) const;

    // Page inserter (TicPDFInsert.cpp): puts the first page of the list into an existing
    // document as an incremental update behind its unchanged bytes. Positions: 1 before the
    // first page, k = 2 .. count + 1 after page k - 1, 0 or beyond the count after the last.
    // Throws EPDFError with the inserter's message and changes nothing when the document
    // cannot be read safely.
    void InsertIntoStream(QByteArray& stream, std::int32_t position) const;
    // Reads the source file whole, inserts, and creates or replaces the destination (which may
    // be the source: it is replaced only once the new file is complete). Nothing when the
    // source file does not exist.
    void InsertIntoFile(const QString& source, const QString& dest, std::int32_t position) const;

    // Lines of objects shared with the page inserter, each line ending in a carriage return.
    static QByteArray PageObjectLines(std::int32_t pageObject, std::int32_t parent,
                                      const TPDFImage& page, std::int32_t imageName,
                                      std::int32_t imageObject);
    static QByteArray ImageObjectLines(std::int32_t imageObject, const TPDFImage& page);
    // Content object and its length object (numbers contentObject and contentObject + 1).
    static QByteArray ContentObjectLines(std::int32_t contentObject, const TPDFImage& page,
                                         std::int32_t imageName);
    static QByteArray LengthObjectLines(std::int32_t lengthObject, const TPDFImage& page,
                                        std::int32_t imageName);
    // An offset as decimal digits left-padded with "0" to at least 10 digits.
    static QByteArray FormatXrefOffset(std::int64_t offset);

private:
    TImageList pages_;
};

// Writes a PDF of the given pages in order: a one-bit black-and-white bitmap becomes a Group 4
// page, any other a JPEG page of the given quality; each page is sized from its bitmap's
// resolution. Throws std::runtime_error (or EInvalidGraphic from a coder) on failure.
void WritePDFFile(const QString& fileName, const std::vector<const TBitmap*>& pages, int quality);

}  // namespace pixmoor::imagebox
