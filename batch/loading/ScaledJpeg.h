#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// JPEG decoding through libjpeg-turbo with DCT scaling: when only a small picture is wanted,
// the decoder itself reduces the image by 1/2, 1/4 or 1/8 while decoding, which is several
// times faster than decoding at full size and scaling afterwards.
namespace pixmoor::ScaledJpeg {

// True when the bytes start a JPEG file.
bool isJpeg(const QByteArray& head);

// Size of the full image from the header; an empty size when the header cannot be read or
// the image is beyond the size limits.
QSize imageSize(const QByteArray& jpeg);

// Decodes to RGB32 at the smallest DCT scale whose size still covers `atLeast` in both
// directions (the full size when `atLeast` is empty or larger than the image). A damaged
// stream decodes as far as it goes; a null picture when nothing can be decoded.
QImage decode(const QByteArray& jpeg, QSize atLeast = QSize());

}  // namespace pixmoor::ScaledJpeg
