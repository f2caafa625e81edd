#include "imagebox/jpegextra/JPEGMetaData.h"

#include "imagebox/icBitmap/codecs/CodecErrors.h"
#include "imagebox/icBitmap/codecs/JpegCodec.h"
#include "imagebox/icBitmap/icSaveFile.h"
#include "imagebox/jpegextra/TExif.h"
#include "imagebox/jpegextra/TFileInfo.h"

#include <QFile>
#include <QFileInfo>

namespace pixmoor::imagebox {

namespace {

constexpr std::uint8_t kSOF0 = 0xC0, kSOI = 0xD8, kEOI = 0xD9, kSOS = 0xDA, kAPP0 = 0xE0,
                       kAPP1 = 0xE1, kAPP13 = 0xED, kTEM = 0x01;
constexpr QByteArrayView kExifIdentifier("Exif\0", 5);

[[noreturn]] void fail() { throw EInvalidGraphic(QStringLiteral("Error overwriting JPEG Meta Data.")); }

QByteArray segment(std::uint8_t marker, const QByteArray& payload) {
    if (payload.isEmpty())
        return {};
    if (std::size_t(payload.size()) > codecs::JpegCodec::kMaxSegmentData)
        fail();
    const qsizetype length = payload.size() + 2;
    QByteArray s;
    s.reserve(length + 2);
    s += char(0xFF);
    s += char(marker);
    s += char(length >> 8);
    s += char(length & 0xFF);
    s += payload;
    return s;
}

}  // namespace

QByteArray JPEGMetaDataHead(QByteArrayView jpeg, const TFileInfo& fileInfo, const QByteArray& app1,
                            qsizetype& tailStart) {
    const auto* d = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    const qsizetype n = jpeg.size();
    QByteArray head;
    // The resources of the old Photoshop segments (one block, split over segments).
    QByteArray oldResources;
    // Where the first Exif block and the first Photoshop segment stood in the new head, and
    // which of them came first.
    qsizetype exifAt = -1, photoshopAt = -1;
    bool exifFirst = false;
    qsizetype afterSOI = -1, afterAPP0 = -1;
    qsizetype pos = 0;
    for (;;) {
        if (pos >= n)
            fail();  // the end before a frame or a scan
        if (d[pos] != 0xFF) {
            head += char(d[pos++]);
            continue;
        }
        if (pos + 1 >= n)
            fail();
        const std::uint8_t marker = d[pos + 1];
        if (marker == 0xFF) {  // a fill byte before a marker
            head += char(0xFF);
            ++pos;
            continue;
        }
        if (marker == 0x00 || marker == kSOI || marker == kTEM || (marker >= 0xD0 && marker <= 0xD7)) {
            head.append(jpeg.data() + pos, 2);
            pos += 2;
            if (marker == kSOI)
                afterSOI = head.size();
            continue;
        }
        if (marker == kSOF0 || marker == kSOS)
            break;
        if (marker == kEOI || pos + 3 >= n)
            fail();
        const qsizetype length = (qsizetype(d[pos + 2]) << 8) | d[pos + 3];
        if (length < 2 || pos + 2 + length > n)
            fail();
        const QByteArrayView payload = jpeg.sliced(pos + 4, length - 2);
        // The records replace the Exif block and the Photoshop segments where they stand; XMP,
        // other programs' segments and the Photoshop resources other than the record's stay.
        const bool exifBlock = marker == kAPP1 && payload.startsWith(kExifIdentifier);
        const bool photoshop =
            marker == kAPP13 && payload.startsWith(TFileInfo::PhotoshopIdentifier());
        if (photoshop) {
            oldResources += payload.sliced(TFileInfo::PhotoshopIdentifier().size());
            if (photoshopAt < 0)
                photoshopAt = head.size();
        } else if (exifBlock) {
            if (exifAt < 0) {
                exifAt = head.size();
                exifFirst = photoshopAt < 0;
            }
        } else {
            head.append(jpeg.data() + pos, 2 + length);
            if (marker == kAPP0)
                afterAPP0 = head.size();
        }
        pos += 2 + length;
    }
    if (afterSOI < 0)
        fail();
    const qsizetype insertAt = afterAPP0 >= 0 ? afterAPP0 : afterSOI;
    tailStart = pos;
    QByteArray photoshopSegments;
    for (const QByteArray& part : TFileInfo::SplitAPP13(fileInfo.MergeResources(oldResources)))
        photoshopSegments += segment(kAPP13, part);
    const QByteArray exifSegment = segment(kAPP1, app1);
    // Each goes where its old segments stood, in their old order; new blocks go behind APP0
    // (or SOI), the Photoshop segments first.
    const bool photoshopFirst = exifAt < 0 || (photoshopAt >= 0 && !exifFirst);
    const qsizetype photoshopPlace = photoshopAt >= 0 ? photoshopAt : insertAt;
    const qsizetype exifPlace = exifAt >= 0 ? exifAt : insertAt;
    // Inserting the later one first leaves the earlier place where it was.
    const bool photoshopLater =
        photoshopPlace != exifPlace ? photoshopPlace > exifPlace : !photoshopFirst;
    if (photoshopLater) {
        head.insert(photoshopPlace, photoshopSegments);
        head.insert(exifPlace, exifSegment);
    } else {
        head.insert(exifPlace, exifSegment);
        head.insert(photoshopPlace, photoshopSegments);
    }
    return head;
}

void OverwriteJPEGMetaData(const QString& fileName, const TFileInfo& fileInfo, const TExif& exif) {
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        throw EFOpenError(QStringLiteral("File not found: ") + info.fileName());
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        fail();
    // The file is mapped, not copied: its image data goes to the new file unchanged.
    const qint64 size = in.size();
    const uchar* mapped = size > 0 ? in.map(0, size) : nullptr;
    const QByteArray copy = mapped ? QByteArray() : in.readAll();
    const QByteArrayView data = mapped ? QByteArrayView(reinterpret_cast<const char*>(mapped), size)
                                       : QByteArrayView(copy);
    QByteArray app1;
    qsizetype tailStart = 0;
    QByteArray head;
    try {
        TBitmap probe;
        codecs::ReadResult result;
        codecs::JpegCodec::ReadOptions options;
        options.estimateQuality = false;
        options.metadataOnly = true;
        codecs::JpegCodec::Read({reinterpret_cast<const std::uint8_t*>(data.data()), std::size_t(data.size())},
                                probe, result, options);
        if (exif.HasBlock())
            app1 = exif.APP1Payload();
        head = JPEGMetaDataHead(data, fileInfo, app1, tailStart);
    } catch (const EImageBoxError&) {
        fail();
    }
    try {
        SaveFileParts(fileName, {head, data.sliced(tailStart)});
    } catch (const EImageBoxError&) {
        fail();
    }
}

}  // namespace pixmoor::imagebox
