#pragma once

#include <QByteArray>
#include <QString>

#include <cstdarg>
#include <cstddef>
#include <cstdint>

typedef struct tiff TIFF;

namespace pixmoor::imagebox::codecs {

// A libtiff handle over memory: reads from a byte range, or writes into a growing buffer.
// libtiff's messages are kept (not printed) so the caller can report them; the handle caps
// every single allocation libtiff makes so a damaged header cannot ask for gigabytes.
class TiffMemory {
public:
    // Opens `data` for reading; handle() is nullptr when libtiff refuses the header.
    TiffMemory(const std::uint8_t* data, std::size_t size);
    // Opens an empty buffer for writing a little-endian classic TIFF.
    TiffMemory();
    ~TiffMemory();
    TiffMemory(const TiffMemory&) = delete;
    TiffMemory& operator=(const TiffMemory&) = delete;

    TIFF* handle() const { return tif_; }
    // The first error libtiff reported, empty when none.
    const QString& error() const { return error_; }
    // The written bytes (writing mode).
    const QByteArray& written() const { return out_; }
    // Closes the handle (writing the pending directory in writing mode).
    void close();

private:
    static int onError(TIFF*, void* user, const char* module, const char* fmt, va_list ap);
    static int onWarning(TIFF*, void*, const char*, const char*, va_list);
    static std::int64_t readProc(void* h, void* buf, std::int64_t size);
    static std::int64_t writeProc(void* h, void* buf, std::int64_t size);
    static std::uint64_t seekProc(void* h, std::uint64_t off, int whence);
    static int closeProc(void*);
    static std::uint64_t sizeProc(void* h);
    static int mapProc(void* h, void** base, std::uint64_t* size);
    static void unmapProc(void*, void*, std::uint64_t);
    void open(const char* mode);

    TIFF* tif_ = nullptr;
    const std::uint8_t* in_ = nullptr;
    std::size_t inSize_ = 0;
    QByteArray out_;
    bool writing_ = false;
    std::uint64_t pos_ = 0;
    QString error_;
};

}  // namespace pixmoor::imagebox::codecs
