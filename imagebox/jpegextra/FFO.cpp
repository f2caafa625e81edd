// The File Info side file (.ffo): a small header with the copyright flag and the image URL,
// then the IPTC record-2 datasets as the 0x0404 resource holds them.
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/TByteReader.h"
#include "imagebox/jpegextra/TByteWriter.h"
#include "imagebox/jpegextra/TFileInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pixmoor::imagebox {

namespace {

constexpr int kHeaderSize = 9;
constexpr qsizetype kMaxURLUnits = 254;  // the unit count is one byte and counts the terminator
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

[[noreturn]] void Invalid() {
    throw EInvalidFormat(QStringLiteral("Invalid File Info."));
}

}  // namespace

void TFileInfo::SaveToStream(QByteArray& stream) const {
    // A longer URL is cut so that the count always matches the units that follow.
    const QByteArray url = imageURL_.left(kMaxURLUnits);
    TByteWriter w(stream, true);
    w.U8(0xAA);
    w.U8(0x01);
    w.U8(copyrightFlag_ ? 0x01 : 0x00);
    w.U8(0);
    w.U8(0);
    w.U8(0);
    w.U8(std::uint8_t(url.size() + 1));
    for (char c : url) {
        w.U8(0);
        w.U8(std::uint8_t(c));
    }
    w.U16(0);
    w.Bytes(Datasets());
}

void TFileInfo::SaveToFile(const QString& path) const {
    QByteArray data;
    SaveToStream(data);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw EImageBoxError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void TFileInfo::LoadFromStream(QByteArrayView data) {
    // The side file replaces the record; the image's other Photoshop resources stay.
    const QByteArray others = OtherResources(SourceResources());
    Clear();
    sourceResources_ = others;
    if (data.size() < kHeaderSize)
        Invalid();
    const TByteReader reader(data, true);
    copyrightFlag_ = *reader.U8(2) == 0x01;
    const int units = *reader.U8(6);
    std::int64_t pos = 7;
    if (units > 1) {
        if (!reader.Has(pos, 2 * std::int64_t(units - 1)))
            Invalid();
        for (int i = 0; i < units - 1; ++i, pos += 2)
            imageURL_.append(char(*reader.U8(pos + 1)));
    }
    pos += 2;  // the terminating unit
    if (pos >= reader.Size())
        return;
    if (ReadDatasets(data.sliced(pos)).Damaged)
        Invalid();
    hasFileInfo_ = true;
}

void TFileInfo::LoadFromFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw EInvalidFormat(QStringLiteral("Info file not found."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EImageBoxError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    if (file.size() > kMaxFileSize) {
        Clear();
        Invalid();
    }
    LoadFromStream(file.readAll());
}

}  // namespace pixmoor::imagebox
