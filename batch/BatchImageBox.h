#pragma once

#include "platform/gdi/Picture.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace pixmoor {

// The error number with which every failure inside an image box reaches the main program
// (E_UNEXPECTED); the description is the failure's text.
inline constexpr std::int32_t kImageBoxFailure = static_cast<std::int32_t>(0x8000FFFFu);

// An image box (ImageBox of libqnzmlib) as the batch pipeline calls it: the members the
// basket commands and the multi-page jobs use, by their catalogue names. The main window
// hands its boxes (ibMain, ibTemp) to the batch code through this interface. Every member
// throws vb::Err with kImageBoxFailure when the box fails.
class BatchImageBox {
public:
    virtual ~BatchImageBox() = default;

    virtual bool ImageLoaded() const = 0;
    virtual std::int32_t ImageWidth() const = 0;
    virtual std::int32_t ImageHeight() const = 0;
    // Discards the current image.
    virtual void Clear() = 0;

    // Number of images in a file (the page count of a TIFF).
    virtual std::int32_t ImageCount(const QString& fileName) = 0;
    // The 1-based image of a multi-image file that the next LoadFromFile reads.
    virtual void setReadImageNumber(std::int32_t number) = 0;
    virtual void LoadFromFile(const QString& fileName) = 0;
    // Writes the image in the format of the name's extension.
    virtual void SaveToFile(const QString& fileName) = 0;

    // A picture of the current image (its handle is a bitmap the caller may read).
    virtual gdi::PicturePtr Picture() = 0;
    // Replaces the image by a copy of a bitmap; the caller keeps the handle.
    virtual void setBMPHandle(gdi::Handle handle) = 0;
    // Replaces the image by the one encoded in the bytes (format 2 = JPEG).
    virtual void ReadBinary(std::int32_t format, const QByteArray& data) = 0;
    // The image encoded in a format (2 = JPEG at JPEGQuality).
    virtual QByteArray WriteBinary(std::int32_t format) = 0;
    virtual void setJPEGQuality(std::int32_t quality) = 0;

    // TxColorFormat conversion and TxCompression of TIFF output.
    virtual void setColorFormat(std::int32_t format) = 0;
    virtual void setCompression(std::int32_t compression) = 0;
    virtual bool ExifSetAttribute(const QString& name, const QString& value) = 0;

    // Page lists of multi-page documents: a copy of the image stored at a 1-based position
    // (beyond the end appends), written as one file, emptied.
    virtual void AddToTIF(std::int32_t page) = 0;
    virtual void WriteTIF(const QString& fileName) = 0;
    virtual void ClearTIF() = 0;
    virtual void AddToPDF(std::int32_t page) = 0;
    virtual void WritePDF(const QString& fileName) = 0;
    virtual void ClearPDF() = 0;
    // Inserts the image as page `page` of an existing document (0 or beyond its end: after
    // the last page), writing the result to `dest`; a missing source gives a new document.
    virtual void InsertTIF(const QString& source, const QString& dest, std::int32_t page) = 0;
    virtual void InsertPDF(const QString& source, const QString& dest, std::int32_t page) = 0;
};

}  // namespace pixmoor
