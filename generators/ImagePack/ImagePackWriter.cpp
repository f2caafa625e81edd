/*
 * Appends to the target strictly in order while position_ counts the bytes, so an index line can
 * state a picture's offset before the picture is written. Call writeTemplate, then addPicture for
 * each picture, addSlideOptions for a slide show, and finish last. A step that fails returns false
 * and leaves the reason in error_ and errorString_; the counters advance only after all writes of
 * a step have succeeded.
 */
#include "generators/ImagePack/ImagePackWriter.h"

#include <QIODevice>

namespace pixmoor::ImagePack {
namespace {

// Room kept for a slide show's options and their line, which may still follow the pictures.
constexpr qint64 kOptionsReserve = kSlideOptionsSize + 8 + 10 + 3;

}  // namespace

// Only references are kept, so both devices must outlive the writer.
Writer::Writer(QIODevice& target, QIODevice& index) : target_(target), index_(index) {}

bool Writer::fail(Error error, const QString& text) {
    error_ = error;
    errorString_ = text;
    return false;
}

bool Writer::fits(qint64 bytes, qint64 indexBytes) {
    if (indexBytes_ + indexBytes > kMaxIndexBytes)
        return fail(Error::TooManyPictures, QStringLiteral("The index of the pictures is too long."));
    // The index collected so far and the tail are counted with each step, so finish needs no size
    // check of its own; the 27 reserved bytes do the same for addSlideOptions.
    const qint64 total = position_ + bytes + indexBytes_ + indexBytes + kOptionsReserve + kIndexTail;
    if (total > kMaxFileSize)
        return fail(Error::TooLarge,
                    QStringLiteral("The program would be larger than 2 GB, the most it can hold."));
    return true;
}

bool Writer::write(QIODevice& device, const QByteArray& bytes) {
    if (device.write(bytes) != bytes.size())
        return fail(Error::Write, device.errorString());
    return true;
}

bool Writer::writeTemplate(const QByteArray& program) {
    if (!fits(program.size() + 1, 0) || !write(target_, program) ||
        !write(target_, QByteArray(1, kSeparator)))
        return false;
    position_ += program.size() + 1;
    return true;
}

bool Writer::addPicture(const QString& name, const QByteArray& jpeg) {
    if (pictures_ >= kMaxEntries)
        return fail(Error::TooManyPictures, QStringLiteral("The program cannot hold more pictures."));
    // Built before position_ moves: after an 8-byte template position_ is 9, so a 100-byte picture
    // "A" gets "A;9;100;" and position_ then becomes 110.
    const QByteArray line = fncPictureLine(name, position_, jpeg.size());
    if (!fits(jpeg.size() + 1, line.size()) || !write(index_, line) ||
        !write(target_, jpeg) || !write(target_, QByteArray(1, kSeparator)))
        return false;
    indexBytes_ += line.size();
    position_ += jpeg.size() + 1;
    ++pictures_;
    return true;
}

bool Writer::addSlideOptions(const SlideOptions& options) {
    const QByteArray line = fncOptionsLine(position_);
    if (!write(index_, line) || !write(target_, fncSlideOptionsBytes(options)))
        return false;
    indexBytes_ += line.size();
    position_ += kSlideOptionsSize;
    return true;
}

bool Writer::finish() {
    // Writing the lines left the index device at its end, so it must be rewound before the text is
    // read back.
    if (!index_.seek(0))
        return fail(Error::Write, index_.errorString());
    const QByteArray text = index_.read(indexBytes_);
    if (text.size() != indexBytes_)
        return fail(Error::Write, QStringLiteral("The index of the pictures could not be read back."));
    const qint64 indexPosition = position_;
    if (!write(target_, text) || !write(target_, QByteArray(1, kSeparator)) ||
        !write(target_, fncIndexTrailer(indexPosition)))
        return false;
    position_ += text.size() + kIndexTail;
    return true;
}

}  // namespace pixmoor::ImagePack
