#pragma once

#include <QByteArray>

#include <functional>
#include <utility>

namespace pixmoor {

// An image as JPEG bytes, as ImageBox.WriteBinary format 2 makes them. Instead of the bytes the
// owner may hand over the encoding of a kept copy of the image: it runs once, when the bytes are
// first read, so that every reader gets the same bytes and a load that nobody reads back costs
// no encoding. An encoding that fails leaves the bytes empty and raises its error to that reader.
class JpegSnapshot {
public:
    JpegSnapshot() = default;
    JpegSnapshot(QByteArray bytes) : bytes_(std::move(bytes)) {}
    JpegSnapshot& operator=(QByteArray bytes) {
        encode_ = {};
        bytes_ = std::move(bytes);
        return *this;
    }

    // The bytes are made by `encode` when first read.
    void setEncoding(std::function<QByteArray()> encode) {
        bytes_.clear();
        encode_ = std::move(encode);
    }

    const QByteArray& bytes() const {
        if (encode_) {
            const std::function<QByteArray()> encode = std::move(encode_);
            encode_ = {};
            bytes_ = encode();
        }
        return bytes_;
    }
    operator const QByteArray&() const { return bytes(); }

    // Without making the bytes: nothing held and nothing to encode.
    bool isEmpty() const { return !encode_ && bytes_.isEmpty(); }
    void clear() {
        encode_ = {};
        bytes_.clear();
    }

private:
    mutable QByteArray bytes_;
    mutable std::function<QByteArray()> encode_;
};

}  // namespace pixmoor
