/*
 * Reads a Windows bitmap from a file or from a packed block in memory and writes it back as a
 * file. Both sources are checked completely before take() stores them as two byte arrays: the
 * header part with everything up to the pixels, and the pixels. A refused source therefore leaves
 * the bitmap held before in place. Loading from a file tells the user about failures in message
 * boxes, while the other methods only return false.
 */
#include "batch/loading/cDIB.h"

#include "platform/app/AppInfo.h"
#include "platform/vb/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace pixmoor {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr std::uint32_t kBitFields = 3;

// Doesn't check the length; the caller makes sure that four bytes exist at the position.
std::uint32_t read32(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(data.constData() + at);
}

void show(const QString& text, const QString& fileName, int icon) {
    const QString title = QString::fromUtf8(app::kTitle);
    vb::MsgBox(text + QStringLiteral("\r\n") + fileName, icon, title);
}

// Bytes of the pixels of an uncompressed bitmap: rows padded to 32 bits. 0 when the fields
// make no sense.
qint64 uncompressedSize(std::int32_t width, std::int32_t height, std::uint16_t bitCount) {
    // A negative height is allowed, as it marks a bitmap stored from the top row down.
    if (width <= 0 || height == 0 || bitCount == 0 || bitCount > 32)
        return 0;
    // Widened before the sign changes, because the smallest 32-bit number has no positive
    // counterpart.
    const qint64 rows = height < 0 ? -qint64(height) : qint64(height);
    // A row of 5 pixels at 24 bits has 120 bits, which round up to 4 units of 32 bits, so 16
    // bytes; 3 such rows take 48.
    return (qint64(width) * bitCount + 31) / 32 * 4 * rows;
}

}  // namespace

// Offsets count from the start of the info header. A field beyond the held data, or any field of
// an empty bitmap, reads as 0.
std::uint32_t cDIB::field32(int at) const {
    return info_.size() >= at + 4 ? read32(info_, at) : 0;
}

std::uint16_t cDIB::field16(int at) const {
    return info_.size() >= at + 2 ? qFromLittleEndian<std::uint16_t>(info_.constData() + at) : 0;
}

// Always succeeds, so the loaders can end with it once their checks are done.
bool cDIB::take(std::uint16_t type, std::uint32_t fileSize, std::uint32_t bitOffset,
                QByteArray info, QByteArray bits) {
    fileType_ = type;
    fileSize_ = fileSize;
    bitOffset_ = bitOffset;
    info_ = std::move(info);
    bits_ = std::move(bits);
    return true;
}

bool cDIB::CreateFromFile(const QString& fileName) {
    const QFileInfo about(fileName);
    if (fileName.isEmpty() || !about.exists() || !about.isFile()) {
        show(QStringLiteral("File does not exist:"), fileName, vb::vbCritical);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            show(QStringLiteral("File is locked - cannot access:"), fileName, vb::vbCritical);
        else
            vb::MsgBox(file.errorString(), vb::vbInformation, QString::fromUtf8(app::kTitle));
        return false;
    }
    const qint64 size = file.size();
    const QByteArray head = file.read(kFileHeaderSize + kInfoHeaderSize);
    // A file shorter than two bytes gets type 0 and is refused as an unsupported format.
    const auto type = head.size() >= 2 ? qFromLittleEndian<std::uint16_t>(head.constData()) : 0;
    if (type != kBitmapType) {
        show(QStringLiteral("File is not a supported bitmap format:"), fileName, vb::vbInformation);
        return false;
    }
    // Every field that places or sizes a part of the file must fit the file.
    bool fits = head.size() == kFileHeaderSize + kInfoHeaderSize;
    // The fields are read only when both headers arrived in full; otherwise they stay 0 and the
    // file is refused below.
    const std::uint32_t bitOffset = fits ? read32(head, 10) : 0;
    const std::uint32_t infoSize = fits ? read32(head, kFileHeaderSize) : 0;
    fits = fits && infoSize >= kInfoHeaderSize && bitOffset >= kFileHeaderSize + infoSize &&
           bitOffset <= size;
    qint64 imageSize = fits ? read32(head, kFileHeaderSize + 20) : 0;
    if (fits && imageSize == 0) {
        // Uncompressed bitmaps may leave the image size out.
        imageSize = uncompressedSize(std::int32_t(read32(head, kFileHeaderSize + 4)),
                                     std::int32_t(read32(head, kFileHeaderSize + 8)),
                                     qFromLittleEndian<std::uint16_t>(head.constData() + 28));
    }
    // The sum is made in 64 bits so that it can't wrap. With pixels at 54 and 48 bytes of them, a
    // file of 102 bytes passes and one of 101 doesn't.
    fits = fits && imageSize > 0 && qint64(bitOffset) + imageSize <= size;
    if (!fits) {
        show(QStringLiteral("File is not a supported bitmap format:"), fileName, vb::vbInformation);
        return false;
    }
    // Takes everything between the file header and the pixels, so colour masks, a palette and any
    // gap are kept and bitOffset stays right when the file is written again.
    file.seek(kFileHeaderSize);
    QByteArray info = file.read(bitOffset - kFileHeaderSize);
    file.seek(bitOffset);
    QByteArray bits = file.read(imageSize);
    if (info.size() != qsizetype(bitOffset - kFileHeaderSize) || bits.size() != imageSize) {
        vb::MsgBox(file.errorString(), vb::vbInformation, QString::fromUtf8(app::kTitle));
        return false;
    }
    // The image size reflects the pixels actually held.
    qToLittleEndian<std::uint32_t>(std::uint32_t(imageSize), info.data() + 20);
    return take(type, read32(head, 2), bitOffset, std::move(info), std::move(bits));
}

// The pixels must follow the header and masks directly. Below 16 bits a palette would lie between
// them, which isn't counted here, so such bitmaps are refused. The image size must be given; it
// isn't computed as for files.
bool cDIB::CreateFromPackedDIBPointer(QByteArrayView pDIB) {
    if (pDIB.size() < kInfoHeaderSize)
        return false;
    const QByteArray header(pDIB.data(), kInfoHeaderSize);
    const std::uint32_t infoSize = read32(header, 0);
    const auto bitCount = qFromLittleEndian<std::uint16_t>(header.constData() + 14);
    const std::uint32_t imageSize = read32(header, 20);
    if (infoSize != kInfoHeaderSize || bitCount < 16 || imageSize == 0)
        return false;
    // Bit-field bitmaps carry their three colour masks after the header.
    const qsizetype infoBytes = kInfoHeaderSize + (read32(header, 16) == kBitFields ? 12 : 0);
    if (qint64(infoBytes) + imageSize > pDIB.size())
        return false;
    // A packed block has no file header, so its values are made up here: the pixels start at 54,
    // or at 66 with colour masks. The data is copied, so the caller's memory isn't needed after
    // the return.
    const std::uint32_t bitOffset = std::uint32_t(kFileHeaderSize + infoBytes);
    return take(kBitmapType, bitOffset + imageSize, bitOffset, QByteArray(pDIB.data(), infoBytes),
                QByteArray(pDIB.data() + infoBytes, imageSize));
}

bool cDIB::WriteToFile(const QString& fileName) const {
    if (info_.isEmpty() || bits_.isEmpty())
        return false;
    // Starts zeroed, which leaves the four reserved bytes between file size and pixel offset at 0.
    char header[kFileHeaderSize] = {};
    qToLittleEndian<std::uint16_t>(fileType_, header);
    qToLittleEndian<std::uint32_t>(fileSize_, header + 2);
    qToLittleEndian<std::uint32_t>(bitOffset_, header + 10);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The three parts follow each other without gaps, which matches bitOffset_ because info_
    // reaches exactly to the pixels.
    const bool written = file.write(header, kFileHeaderSize) == kFileHeaderSize &&
                         file.write(info_) == info_.size() && file.write(bits_) == bits_.size();
    // Without the commit the new content is discarded, so a partial write never replaces an
    // existing file.
    return written && file.commit();
}

}  // namespace pixmoor
