#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace pixmoor {

// A device-independent bitmap read from or written to a BMP file: the 14-byte file header,
// the information header with its palette, and the pixel bytes.
class cDIB {
public:
    // Reads a BMP file; shows why and returns false when the file is missing, cannot be
    // opened, is not a bitmap, or its header fields do not fit the file's size.
    bool CreateFromFile(const QString& fileName);
    // Copies a packed DIB (information header, colour masks when present, pixels) of 16 bits
    // per pixel or more with a positive image size; false otherwise.
    bool CreateFromPackedDIBPointer(QByteArrayView pDIB);
    // Writes file header, header with palette and pixels, replacing the file only when all of
    // it was written; false when nothing is held or the write fails.
    bool WriteToFile(const QString& fileName) const;

    std::uint16_t FileType() const { return fileType_; }
    std::uint32_t SizeFileHeader() const { return fileSize_; }
    std::uint32_t BitOffset() const { return bitOffset_; }
    std::uint32_t SizeInfoHeader() const { return field32(0); }
    std::int32_t Width() const { return std::int32_t(field32(4)); }
    std::int32_t Height() const { return std::int32_t(field32(8)); }
    std::uint16_t Planes() const { return field16(12); }
    std::uint16_t BitCount() const { return field16(14); }
    std::uint32_t Compression() const { return field32(16); }
    std::uint32_t SizeImage() const { return field32(20); }
    std::int32_t XPPM() const { return std::int32_t(field32(24)); }
    std::int32_t YPPM() const { return std::int32_t(field32(28)); }
    std::uint32_t ClrUsed() const { return field32(32); }
    std::uint32_t ClrImportant() const { return field32(36); }
    const uchar* PointerToBits() const { return reinterpret_cast<const uchar*>(bits_.constData()); }
    const uchar* PointerToBitmapInfo() const {
        return reinterpret_cast<const uchar*>(info_.constData());
    }
    std::uint32_t SizeBitmapInfo() const { return std::uint32_t(info_.size()); }

    static constexpr std::uint16_t kBitmapType = 19778;  // "BM"

private:
    std::uint32_t field32(int at) const;
    std::uint16_t field16(int at) const;
    bool take(std::uint16_t type, std::uint32_t fileSize, std::uint32_t bitOffset, QByteArray info,
              QByteArray bits);

    std::uint16_t fileType_ = 0;
    std::uint32_t fileSize_ = 0;
    std::uint32_t bitOffset_ = 0;
    QByteArray info_;  // information header and palette
    QByteArray bits_;
};

}  // namespace pixmoor
