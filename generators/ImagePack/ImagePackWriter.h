#pragma once

#include "generators/ImagePack/ImagePack.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace pixmoor::ImagePack {

// Writes a generated program in one pass, first byte to last: the template and its separator,
// the pictures one at a time, a slide show's options, then the index text and the trailer.
// The index text is collected in a device of its own (the writer's index file) and copied
// behind the pictures at the end. Nothing is written that would take the file past
// kMaxFileSize or the index past the reader's bounds: such a step fails before it writes.
class Writer {
public:
    enum class Error { None, TooLarge, TooManyPictures, Write };

    // `target`: open for writing, empty. `index`: open for reading and writing, empty.
    Writer(QIODevice& target, QIODevice& index);

    // The template program, byte for byte, and its separator. Call first, once.
    bool writeTemplate(const QByteArray& program);
    // One picture: its index line with the current position and the JPEG's length, then the
    // JPEG and its separator.
    bool addPicture(const QString& name, const QByteArray& jpeg);
    // A slide show's options line and options, after the last picture.
    bool addSlideOptions(const SlideOptions& options);
    // The index text, its separator and the trailer. The target is complete afterwards.
    bool finish();

    // Bytes written to the target so far: the position of the next byte.
    qint64 position() const { return position_; }
    qsizetype pictureCount() const { return pictures_; }
    Error error() const { return error_; }
    // What failed, for the user.
    QString errorString() const { return errorString_; }

private:
    bool fits(qint64 bytes, qint64 indexBytes);
    bool write(QIODevice& device, const QByteArray& bytes);
    bool fail(Error error, const QString& text);

    QIODevice& target_;
    QIODevice& index_;
    qint64 position_ = 0;
    qint64 indexBytes_ = 0;
    qsizetype pictures_ = 0;
    Error error_ = Error::None;
    QString errorString_;
};

}  // namespace pixmoor::ImagePack
