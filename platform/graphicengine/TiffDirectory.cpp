/*
 * Turns the directories of a TIFF structure into typed values. atHeader recognises a signature and
 * fixes the base and byte order, and entries() turns 12-byte directory records into Entry items
 * whose value range has been checked. integer, rational, bytes, text and hexBytes rely on that
 * check, so give them only entries obtained from a reader of the same data. The reader keeps a
 * view and not a copy, so the bytes must outlive it.
 */
#include "platform/graphicengine/TiffDirectory.h"

#include "platform/graphicengine/TiffFieldSize.h"

namespace pixmoor::graphicengine {

namespace {
constexpr int kMaxEntries = 1000;
}

// Eight bytes hold the signature and the offset that firstDirectory() reads. `at` becomes the
// base, so a TIFF block embedded in a larger file resolves its offsets from its own header.
std::optional<TiffDirectory> TiffDirectory::atHeader(QByteArrayView data, qsizetype at) {
    if (at < 0 || data.size() - at < 8)
        return std::nullopt;
    const QByteArrayView head = data.sliced(at, 4);
    // The explicit length keeps the NUL bytes inside the signatures part of the comparison.
    if (head == QByteArrayView("II*\0", 4) || head == QByteArrayView("IIRO", 4) ||
        head == QByteArrayView("IIRS", 4) || head == QByteArrayView("IIU\0", 4))
        return TiffDirectory(data, at, false);
    if (head == QByteArrayView("MM\0*", 4) || head == QByteArrayView("MMOR", 4))
        return TiffDirectory(data, at, true);
    return std::nullopt;
}

int TiffDirectory::typeSize(quint16 type) {
    return TiffFieldSize(type);
}

std::optional<quint16> TiffDirectory::u16(qsizetype at) const {
    if (at < 0 || at > data_.size() - 2)
        return std::nullopt;
    const auto* p = reinterpret_cast<const quint8*>(data_.data() + at);
    return bigEndian_ ? quint16((p[0] << 8) | p[1]) : quint16(p[0] | (p[1] << 8));
}

std::optional<quint32> TiffDirectory::u32(qsizetype at) const {
    if (at < 0 || at > data_.size() - 4)
        return std::nullopt;
    const auto* p = reinterpret_cast<const quint8*>(data_.data() + at);
    return bigEndian_ ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]
                      : quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) |
                            (quint32(p[3]) << 24);
}

QList<TiffDirectory::Entry> TiffDirectory::entries(quint32 offset) const {
    QList<Entry> out;
    const qsizetype at = base_ + qsizetype(offset);
    const auto count = u16(at);
    if (!count)
        return out;
    const int n = std::min<int>(*count, kMaxEntries);
    for (int i = 0; i < n; ++i) {
        const qsizetype entry = at + 2 + qsizetype(i) * 12;
        const auto tag = u16(entry), type = u16(entry + 2);
        const auto valueCount = u32(entry + 4), valueOffset = u32(entry + 8);
        if (!tag || !type || !valueCount || !valueOffset)
            break;  // the directory runs past the data
        const int size = typeSize(*type);
        // An unusable entry is skipped alone; the fixed record size still locates the ones after
        // it.
        if (size == 0 || *valueCount == 0)
            continue;
        // Computed in 64 bits, since a 32-bit count times 8 can exceed 32 bits.
        const qint64 bytes = qint64(*valueCount) * size;
        // Values of up to four bytes sit in the offset field itself: two 16-bit numbers (4 bytes)
        // are read at entry + 8, three (6 bytes) at the offset from the base.
        const qsizetype valueAt = bytes <= 4 ? entry + 8 : base_ + qsizetype(*valueOffset);
        if (valueAt < 0 || bytes > data_.size() - valueAt)
            continue;
        out.append({*tag, *type, *valueCount, valueAt});
    }
    return out;
}

// Widens integer types to 64 bits; text, rational and floating-point types give nothing.
std::optional<qint64> TiffDirectory::integer(const Entry& e, quint32 index) const {
    if (index >= e.count)
        return std::nullopt;
    const qsizetype at = e.valueAt + qsizetype(index) * typeSize(e.type);
    switch (e.type) {
        case 1:
        case 7:
            return quint8(data_[at]);
        case 6:
            return qint8(data_[at]);
        case 3:
            return u16(at);
        case 8:
            // The cast restores the sign: 0xFFFF gives -1 here but 65535 for type 3.
            return qint16(u16(at).value_or(0));
        case 4:
            return u32(at);
        case 9:
            return qint32(u32(at).value_or(0));
        default:
            return std::nullopt;
    }
}

// The denominator is returned as stored, possibly zero, so check it before dividing.
std::optional<std::pair<qint64, qint64>> TiffDirectory::rational(const Entry& e,
                                                                 quint32 index) const {
    if (index >= e.count || (e.type != 5 && e.type != 10))
        return std::nullopt;
    const qsizetype at = e.valueAt + qsizetype(index) * 8;
    const auto n = u32(at), d = u32(at + 4);
    if (!n || !d)
        return std::nullopt;
    if (e.type == 10)
        return std::make_pair(qint64(qint32(*n)), qint64(qint32(*d)));
    return std::make_pair(qint64(*n), qint64(*d));
}

QByteArray TiffDirectory::bytes(const Entry& e) const {
    return data_.sliced(e.valueAt, qsizetype(e.count) * typeSize(e.type)).toByteArray();
}

QString TiffDirectory::text(const Entry& e) const {
    QByteArray raw = bytes(e);
    const qsizetype nul = raw.indexOf('\0');
    if (nul >= 0)
        raw.truncate(nul);
    return QString::fromLatin1(raw).trimmed();
}

QString TiffDirectory::hexBytes(const Entry& e) const {
    // Caps the text at the first 4096 bytes of a long value.
    const QByteArray raw = bytes(e).left(4096);
    QStringList parts;
    for (char c : raw)
        parts << QStringLiteral("%1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(u',');
}

}  // namespace pixmoor::graphicengine
