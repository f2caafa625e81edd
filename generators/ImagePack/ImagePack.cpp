/*
 * Turns names, positions and slide options into the exact bytes of the pack, and turns option
 * bytes and decimal fields back into values. The functions keep no state between calls, so writer
 * and reader stay in step by using the same ones. Unusable input to the two parsing functions
 * gives default options or -1 rather than an error.
 */
#include "generators/ImagePack/ImagePack.h"

#include <QtEndian>

namespace pixmoor::ImagePack {

QString fncIndexName(const QString& name) {
    QString safe = name;
    for (QChar& c : safe)
        if (c == u';' || c == u'\r' || c == u'\n')
            c = u'_';
    if (safe == QLatin1String(kOptionsName))
        safe += u'_';
    return safe;
}

QByteArray fncPictureLine(const QString& name, qint64 offset, qint64 length) {
    return fncIndexName(name).toUtf8() + ';' + QByteArray::number(offset) + ';' +
           QByteArray::number(length) + ";\r\n";
}

QByteArray fncOptionsLine(qint64 offset) {
    return QByteArray(kOptionsName) + ';' + QByteArray::number(offset) + ";\r\n";
}

QByteArray fncSlideOptionsBytes(const SlideOptions& options) {
    QByteArray bytes(kSlideOptionsSize, kSeparator);
    qToLittleEndian<std::int32_t>(options.BackColor, bytes.data());
    qToLittleEndian<std::int16_t>(options.Interval, bytes.data() + 4);
    return bytes;
}

SlideOptions fncSlideOptionsFrom(const QByteArray& sixBytes) {
    SlideOptions options;
    if (sixBytes.size() < kSlideOptionsSize)
        return options;
    options.BackColor = qFromLittleEndian<std::int32_t>(sixBytes.constData());
    options.Interval = qFromLittleEndian<std::int16_t>(sixBytes.constData() + 4);
    return options;
}

QByteArray fncIndexTrailer(qint64 indexPosition) {
    QByteArray trailer("\x08\x00\x0B\x00", 4);
    // Ten characters hold any position up to 2147483647; 1234 becomes "1234" and six blanks, so
    // the trailer is 15 bytes for small positions too.
    trailer += QByteArray::number(indexPosition).leftJustified(10, ' ', true);
    trailer += kSeparator;
    return trailer;
}

qint64 fncDecimalField(QByteArrayView text, bool blanks) {
    if (blanks)
        text = text.trimmed();
    // At most ten digits reach the loop, so value cannot pass 9999999999 or overflow 64 bits; the
    // last test then turns 2147483648 into -1.
    if (text.isEmpty() || text.size() > 10)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value <= kMaxFileSize ? value : -1;
}

}  // namespace pixmoor::ImagePack
