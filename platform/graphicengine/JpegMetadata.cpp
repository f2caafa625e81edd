/*
 * Copies EXIF and IPTC data between JPEG files and reads or sets the comment without decoding the
 * picture. The functions on byte arrays parse a file into segments, exchange the ones concerned
 * and serialize the result; the functions on file names add reading and replacing. The new bytes
 * are complete before FileBytes::replace is called, so damaged input leaves the target as it was.
 * IPTC is one resource inside the Photoshop segments, whose other resources must be carried along.
 */
#include "platform/graphicengine/JpegMetadata.h"

#include "platform/graphicengine/FileBytes.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/JpegSegments.h"

#include <QStringDecoder>

namespace pixmoor::graphicengine::JpegMetadata {

namespace {

// Both signatures contain zero bytes, so their lengths are given explicitly.
const QByteArray kExifSignature("Exif\0\0", 6);
const QByteArray kPhotoshopSignature("Photoshop 3.0\0", 14);
constexpr quint16 kIptcResource = 0x0404;

// One Photoshop image resource: signature ("8BIM" and friends), id, name and data, kept as
// its complete encoded bytes so that it is written back unchanged.
struct PsResource {
    quint16 id = 0;
    QByteArray encoded;
};

// Going through quint8 matters where char is signed: a byte above 127 would otherwise be
// sign-extended and spoil the higher bits.
quint32 bigEndian32(const char* p) {
    const auto* b = reinterpret_cast<const quint8*>(p);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

// Splits the joined block into resources and throws if one runs past the end. An empty block gives
// an empty list.
QList<PsResource> parseResources(const QByteArray& block) {
    QList<PsResource> out;
    qsizetype pos = 0;
    const qsizetype size = block.size();
    while (pos < size) {
        const qsizetype start = pos;
        // Seven bytes are the signature (4), the id (2) and the length byte of the name.
        if (size - pos < 7)
            throw GraphicEngineError(
                QStringLiteral("The Photoshop block of the JPEG file is damaged."));
        const quint16 id = quint16((quint8(block[pos + 4]) << 8) | quint8(block[pos + 5]));
        pos += 6;
        // The length byte counts towards the padding: an empty name takes 2 bytes, a name of 3
        // takes 4, a name of 4 takes 6.
        qsizetype nameLength = 1 + quint8(block[pos]);
        nameLength += nameLength & 1;  // the Pascal name is padded to an even size
        if (size - pos < nameLength + 4)
            throw GraphicEngineError(
                QStringLiteral("The Photoshop block of the JPEG file is damaged."));
        pos += nameLength;
        qsizetype dataLength = bigEndian32(block.constData() + pos);
        pos += 4;
        if (dataLength > size - pos)
            throw GraphicEngineError(
                QStringLiteral("The Photoshop block of the JPEG file is damaged."));
        pos += dataLength;
        if ((dataLength & 1) && pos < size)  // data padded to an even size
            ++pos;
        out.append({id, block.mid(start, pos - start)});
    }
    return out;
}

// The resource stream of all Photoshop APP13 segments, joined in file order.
QByteArray photoshopBlock(const JpegSegments& jpeg) {
    // A resource may continue in the next segment, so the pieces are joined without their
    // signatures before anything is parsed.
    QByteArray block;
    for (const auto& s : jpeg.segments)
        if (s.marker == jpegmarker::APP13 && s.payload.startsWith(kPhotoshopSignature))
            block.append(s.payload.mid(kPhotoshopSignature.size()));
    return block;
}

void setPhotoshopBlock(JpegSegments& jpeg, const QByteArray& block) {
    // The position has to be looked up before the removal, after which there is nothing left to
    // find; the new segments then take the old place.
    qsizetype at = jpeg.find(jpegmarker::APP13, kPhotoshopSignature);
    jpeg.removeAll(jpegmarker::APP13, kPhotoshopSignature);
    if (at < 0)
        at = jpeg.insertPosition();
    // Each piece carries the signature again, so its share of the payload is smaller by that
    // length. Advancing `at` keeps the pieces in order, and an empty block inserts nothing.
    const qsizetype chunk = kMaxSegmentPayload - kPhotoshopSignature.size();
    for (qsizetype pos = 0; pos < block.size(); pos += chunk)
        jpeg.segments.insert(at++,
                             {jpegmarker::APP13, kPhotoshopSignature + block.mid(pos, chunk)});
}

// Comments go after the leading application segments, where writers usually put them.
qsizetype commentPosition(const JpegSegments& jpeg) {
    qsizetype i = 0;
    // Markers 0xE0 to 0xEF are APP0 to APP15; the first other segment ends the run.
    while (i < jpeg.segments.size() && (jpeg.segments[i].marker & 0xF0) == 0xE0)
        ++i;
    return i;
}

}  // namespace

QByteArray withExifOf(const QByteArray& source, const QByteArray& target) {
    const JpegSegments from = JpegSegments::parse(source);
    const qsizetype exif = from.find(jpegmarker::APP1, kExifSignature);
    if (exif < 0)
        throw GraphicEngineError(QStringLiteral("The source image has no EXIF data."));
    JpegSegments to = JpegSegments::parse(target);
    to.removeAll(jpegmarker::APP1, kExifSignature);
    // The segment is copied whole. The insert position is asked for after the removal, which can
    // shift the indexes.
    to.segments.insert(to.insertPosition(), from.segments[exif]);
    return to.serialize();
}

QByteArray withIptcOf(const QByteArray& source, const QByteArray& target) {
    QByteArray iptc;
    // If the source holds several IPTC resources, the last one wins. A parsed resource has at
    // least its header bytes, so an empty `iptc` can only mean that none was found.
    for (const auto& r : parseResources(photoshopBlock(JpegSegments::parse(source))))
        if (r.id == kIptcResource)
            iptc = r.encoded;
    if (iptc.isEmpty())
        throw GraphicEngineError(QStringLiteral("The source image has no IPTC data."));
    JpegSegments to = JpegSegments::parse(target);
    QByteArray block;
    // The target's other resources keep their order and bytes; the copied IPTC resource goes last.
    for (const auto& r : parseResources(photoshopBlock(to)))
        if (r.id != kIptcResource)
            block.append(r.encoded);
    block.append(iptc);
    setPhotoshopBlock(to, block);
    return to.serialize();
}

// Joins all comment segments before decoding, because a character may be split between two of
// them. Text that is not valid UTF-8 is read as Latin-1, which accepts any byte: a lone E9 becomes
// "é".
QString commentOf(const QByteArray& jpeg) {
    QByteArray text;
    for (const auto& s : JpegSegments::parse(jpeg).segments)
        if (s.marker == jpegmarker::COM)
            text.append(s.payload);
    while (text.endsWith('\0'))
        text.chop(1);
    // Stateless makes an incomplete character at the end count as an error instead of being held
    // back for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result in a QString is what runs the decoder, so hasError() has to be asked
    // afterwards.
    QString decoded = utf8.decode(text);
    return utf8.hasError() ? QString::fromLatin1(text) : decoded;
}

// Replaces all existing comments; an empty text just removes them. Long text is cut by bytes into
// several segments, which commentOf() joins again.
QByteArray withComment(const QByteArray& jpeg, const QString& text) {
    JpegSegments segments = JpegSegments::parse(jpeg);
    segments.removeAll(jpegmarker::COM);
    const QByteArray bytes = text.toUtf8();
    qsizetype at = commentPosition(segments);
    for (qsizetype pos = 0; pos < bytes.size(); pos += kMaxSegmentPayload)
        segments.segments.insert(at++, {jpegmarker::COM, bytes.mid(pos, kMaxSegmentPayload)});
    return segments.serialize();
}

// Both files are read completely before the target is replaced. A source without EXIF data throws,
// and the target keeps what it had.
void copyExif(const QString& source, const QString& target) {
    FileBytes::replace(target, withExifOf(FileBytes::read(source), FileBytes::read(target)));
}

void copyIptc(const QString& source, const QString& target) {
    FileBytes::replace(target, withIptcOf(FileBytes::read(source), FileBytes::read(target)));
}

QString readComment(const QString& file) {
    return commentOf(FileBytes::read(file));
}

void writeComment(const QString& file, const QString& text) {
    FileBytes::replace(file, withComment(FileBytes::read(file), text));
}

}  // namespace pixmoor::graphicengine::JpegMetadata
