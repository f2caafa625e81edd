#pragma once

#include <QByteArray>
#include <QString>

namespace pixmoor::graphicengine::JpegMetadata {

// Header blocks of JPEG files, moved and rewritten without recompressing the image. Every
// function that changes a file writes a temporary file beside it and renames it over the
// original, so a failure leaves the file as it was. All throw GraphicEngineError on failure.

// Replaces the EXIF block (APP1 "Exif") of `target` by the one of `source`.
void copyExif(const QString& source, const QString& target);

// Replaces the IPTC record (Photoshop resource 0x0404 in APP13) of `target` by the one of
// `source`; the other Photoshop resources of the target are kept.
void copyIptc(const QString& source, const QString& target);

// The comment (COM segments, joined) of a JPEG file; empty when it has none.
QString readComment(const QString& file);

// Replaces the comment of a JPEG file; an empty text removes it.
void writeComment(const QString& file, const QString& text);

// In-memory forms of the above, used by the file functions and by tests.
QByteArray withExifOf(const QByteArray& source, const QByteArray& target);
QByteArray withIptcOf(const QByteArray& source, const QByteArray& target);
QString commentOf(const QByteArray& jpeg);
QByteArray withComment(const QByteArray& jpeg, const QString& text);

}  // namespace pixmoor::graphicengine::JpegMetadata
