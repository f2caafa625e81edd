#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace pixmoor::graphicengine {

// Bounded reader of TIFF image file directories (IFDs) in a block of bytes: the structure of
// EXIF data and of most camera RAW files. Offsets inside the structure count from `base`;
// every offset, count and size is checked against the block, so damaged data yields fewer
// entries, never a read outside it.
class TiffDirectory {
public:
    struct Entry {
        quint16 tag = 0;
        quint16 type = 0;
        quint32 count = 0;
        qsizetype valueAt = 0;  // position of the value in the block
    };

    TiffDirectory(QByteArrayView data, qsizetype base, bool bigEndian)
        : data_(data), base_(base), bigEndian_(bigEndian) {}

    // A reader for a TIFF header ("II*\0", "MM\0*" and the RAW variants "IIRO", "IIRS",
    // "MMOR", "IIU\0") at `at`; nullopt when there is none.
    static std::optional<TiffDirectory> atHeader(QByteArrayView data, qsizetype at);

    // Offset of the first directory named by the header at `base`.
    std::optional<quint32> firstDirectory() const { return u32(base_ + 4); }

    // The entries of the directory at `offset` (relative to the base); at most 1000, and only
    // those whose value lies inside the block.
    QList<Entry> entries(quint32 offset) const;

    // Values of an entry; indexes beyond the count give nothing.
    std::optional<qint64> integer(const Entry& e, quint32 index = 0) const;
    std::optional<std::pair<qint64, qint64>> rational(const Entry& e, quint32 index = 0) const;
    QString text(const Entry& e) const;      // ASCII (or bytes) up to the first NUL, trimmed
    QByteArray bytes(const Entry& e) const;  // the raw value bytes
    QString hexBytes(const Entry& e) const;  // "30,32,32,30"

    qsizetype base() const { return base_; }
    bool bigEndian() const { return bigEndian_; }
    QByteArrayView data() const { return data_; }

    static int typeSize(quint16 type);

    std::optional<quint16> u16(qsizetype at) const;
    std::optional<quint32> u32(qsizetype at) const;

private:
    QByteArrayView data_;
    qsizetype base_;
    bool bigEndian_;
};

}  // namespace pixmoor::graphicengine
