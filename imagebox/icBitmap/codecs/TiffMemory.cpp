/*
 * Lets libtiff work on memory instead of a file by handing it a set of callbacks with the
 * TiffMemory object as their client handle. Reading serves the caller's byte range, mostly through
 * the mapping callback, while writing grows `out_`; both modes share the position `pos_`, which
 * seeking sets and reads and writes advance. The input is neither copied nor freed, so it must
 * outlive the handle. When writing, close the handle before taking the bytes, because libtiff may
 * still hold an unwritten directory.
 */
#include "imagebox/icBitmap/codecs/TiffMemory.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace pixmoor::imagebox::codecs {

namespace {

// No single buffer of a sane image comes near this; libtiff refuses larger ones itself.
constexpr tmsize_t kMaxSingleAlloc = tmsize_t{1} << 31;

}  // namespace

TiffMemory::TiffMemory(const std::uint8_t* data, std::size_t size) : in_(data), inSize_(size) {
    open("r");  // libtiff reads strips straight from the data through mapProc
}

TiffMemory::TiffMemory() : writing_(true) { open("wl"); }

TiffMemory::~TiffMemory() { close(); }

// The handlers go into the open options, not libtiff's globals, so even an error raised while the
// header is parsed reaches this object. A refused header leaves `tif_` null.
void TiffMemory::open(const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffMemory::onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffMemory::onWarning, this);
    tif_ = TIFFClientOpenExt("memory", mode, this, &TiffMemory::readProc, &TiffMemory::writeProc,
                             &TiffMemory::seekProc, &TiffMemory::closeProc, &TiffMemory::sizeProc,
                             &TiffMemory::mapProc, &TiffMemory::unmapProc, options);
    TIFFOpenOptionsFree(options);
}

void TiffMemory::close() {
    // Clearing `tif_` lets the destructor run after an explicit close without closing twice.
    if (tif_) {
        TIFFClose(tif_);
        tif_ = nullptr;
    }
}

int TiffMemory::onError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* self = static_cast<TiffMemory*>(user);
    // Only the first message is kept, since later ones tend to be consequences of it; it is cut at
    // 511 bytes.
    if (self->error_.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, fmt, ap);
        self->error_ = module ? QString::fromUtf8(module) + QStringLiteral(": ") +
                                    QString::fromUtf8(text)
                              : QString::fromUtf8(text);
    }
    // A nonzero result tells libtiff the message is handled, so its global handler does not print
    // it.
    return 1;
}

int TiffMemory::onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

std::int64_t TiffMemory::readProc(void* h, void* buf, std::int64_t size) {
    auto* self = static_cast<TiffMemory*>(h);
    const std::uint64_t total = self->writing_ ? static_cast<std::uint64_t>(self->out_.size())
                                               : self->inSize_;
    // Seeking may leave the position past the end; this test also keeps the subtraction below from
    // wrapping.
    if (size <= 0 || self->pos_ >= total)
        return 0;
    const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), total - self->pos_);
    const char* base = self->writing_ ? self->out_.constData()
                                      : reinterpret_cast<const char*>(self->in_);
    std::memcpy(buf, base + self->pos_, n);
    self->pos_ += n;
    return static_cast<std::int64_t>(n);
}

std::int64_t TiffMemory::writeProc(void* h, void* buf, std::int64_t size) {
    auto* self = static_cast<TiffMemory*>(h);
    if (!self->writing_ || size < 0)
        return -1;
    const std::uint64_t end = self->pos_ + static_cast<std::uint64_t>(size);
    // Writing past the end fills the gap with zeros; writing inside the buffer overwrites in
    // place, as when libtiff goes back to patch an offset.
    if (end > static_cast<std::uint64_t>(self->out_.size()))
        self->out_.resize(static_cast<qsizetype>(end), '\0');
    std::memcpy(self->out_.data() + self->pos_, buf, static_cast<std::size_t>(size));
    self->pos_ = end;
    return size;
}

std::uint64_t TiffMemory::seekProc(void* h, std::uint64_t off, int whence) {
    auto* self = static_cast<TiffMemory*>(h);
    const std::uint64_t total = self->writing_ ? static_cast<std::uint64_t>(self->out_.size())
                                               : self->inSize_;
    std::uint64_t target = off;
    // A negative offset arrives as a large unsigned number and the addition wraps: position 100
    // plus 2^64 - 10 gives 90.
    if (whence == SEEK_CUR)
        target = self->pos_ + off;
    else if (whence == SEEK_END)
        target = total + off;
    self->pos_ = target;
    return target;
}

int TiffMemory::closeProc(void*) { return 0; }

std::uint64_t TiffMemory::sizeProc(void* h) {
    auto* self = static_cast<TiffMemory*>(h);
    return self->writing_ ? static_cast<std::uint64_t>(self->out_.size()) : self->inSize_;
}

int TiffMemory::mapProc(void* h, void** base, std::uint64_t* size) {
    auto* self = static_cast<TiffMemory*>(h);
    // Refusing to map makes libtiff use the read and seek callbacks, as `out_` can move whenever
    // it grows.
    if (self->writing_)
        return 0;
    *base = const_cast<std::uint8_t*>(self->in_);
    *size = self->inSize_;
    return 1;
}

void TiffMemory::unmapProc(void*, void*, std::uint64_t) {}

}  // namespace pixmoor::imagebox::codecs
