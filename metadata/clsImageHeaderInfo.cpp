#include "metadata/clsImageHeaderInfo.h"

#include "core/helpers/modFileSystem.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pixmoor {

namespace {

using HeaderBytes = const std::uint8_t*;

std::uint32_t headerLE16(HeaderBytes p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t headerLE32(HeaderBytes p) {
    return headerLE16(p) | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint32_t headerBE16(HeaderBytes p) {
    return std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]);
}
std::uint32_t headerBE32(HeaderBytes p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// A value stored in a 16-bit member: rounded half to even, above 32,767 an overflow (Err 6).
std::int16_t headerInt16(double value) {
    return vb::CInt(value);
}

// The fields that GIF and BMP headers give lie in their first 29 bytes.
constexpr std::size_t kGifBmpHeaderBytes = 32;
// The bytes of a JPEG or PNG segment that the readers look at (APP0 density up to d[9], frame
// header up to d[5], IHDR up to d[9], pHYs up to d[8]).
constexpr std::size_t kSegmentPrefix = 16;

// The data of one JPEG segment or PNG chunk as far as the readers look at it: its declared
// length, and its first bytes (zero past the end of the file). A byte beyond the declared
// length does not exist: asking for it is a subscript error (Err 9).
struct HeaderSegment {
    std::uint64_t length = 0;
    std::array<std::uint8_t, kSegmentPrefix> prefix{};

    std::uint8_t at(std::size_t index) const {
        if (index >= length || index >= prefix.size())
            throw vb::Err(vb::vbErrSubscriptOutOfRange);
        return prefix[index];
    }
    // A big-endian number of `count` bytes from `index`.
    std::uint32_t be(std::size_t index, int count) const {
        at(index + std::size_t(count) - 1);
        return count == 2 ? headerBE16(&prefix[index]) : headerBE32(&prefix[index]);
    }
};

}  // namespace

// The file of one read: read-only, with its size and a position. Reads past the end give
// zero bytes (as binary reads of the format's own readers do) and never touch memory beyond
// what was asked for; skipping moves the position without reading.
class clsImageHeaderInfo::HeaderFile {
public:
    ~HeaderFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool open(const QString& fileName) {
        fd_ = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
            return false;
        size_ = std::int64_t(info.st_size);
        return true;
    }

    std::int64_t size() const { return size_; }
    std::int64_t position() const { return position_; }
    bool atEnd() const { return position_ >= size_; }

    // Fills `out` with the next `count` bytes (zeros past the end) and moves past them.
    void read(std::uint8_t* out, std::size_t count) {
        if (count == 0)
            return;
        std::memset(out, 0, count);
        if (position_ < size_) {
            const auto available = std::size_t(std::min<std::int64_t>(size_ - position_, count));
            std::size_t done = 0;
            while (done < available) {
                const ssize_t n = ::pread(fd_, out + done, available - done,
                                          off_t(position_ + std::int64_t(done)));
                if (n <= 0)
                    throw vb::Err(vb::vbErrDeviceIO);
                done += std::size_t(n);
            }
        }
        skip(count);
    }

    void skip(std::uint64_t count) {
        position_ = std::int64_t(std::min<std::uint64_t>(std::uint64_t(position_) + count,
                                                         std::uint64_t(INT64_MAX / 2)));
    }
    void seek(std::int64_t position) { position_ = position; }

    // True when `count` bytes from `offset` lie inside the file.
    bool holds(std::uint64_t offset, std::uint64_t count) const {
        return offset <= std::uint64_t(size_) && count <= std::uint64_t(size_) - offset;
    }

    // The segment of `length` bytes that starts here: its first bytes are read, the rest is
    // skipped.
    HeaderSegment segment(std::uint64_t length) {
        HeaderSegment data;
        data.length = length;
        const std::int64_t start = position_;
        read(data.prefix.data(), std::size_t(std::min<std::uint64_t>(length, kSegmentPrefix)));
        seek(start);
        skip(length);
        return data;
    }

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

clsImageHeaderInfo::clsImageHeaderInfo() = default;
clsImageHeaderInfo::~clsImageHeaderInfo() = default;

void clsImageHeaderInfo::ReadGIF_BMP_Header(const QString& fileName) {
    intWidth_ = 0;
    intHeight_ = 0;
    bytBitsPerPixel_ = 0;
    std::array<std::uint8_t, kGifBmpHeaderBytes> b{};
    {
        HeaderFile file;
        if (!file.open(fileName))
            throw vb::Err(vb::vbErrFileNotFound);
        file.read(b.data(), b.size());
    }
    if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        intWidth_ = headerInt16(headerLE16(&b[6]));
        intHeight_ = headerInt16(headerLE16(&b[8]));
        bytBitsPerPixel_ = std::uint8_t((b[10] & 7) + 1);
    }
    if (b[0] == 'B' && b[1] == 'M') {
        if (headerLE32(&b[14]) == 12) {
            // OS/2 1.x: 16-bit width and height, then planes and the bit count.
            intWidth_ = headerInt16(headerLE16(&b[18]));
            intHeight_ = headerInt16(headerLE16(&b[20]));
            bytBitsPerPixel_ = b[24];
        } else {
            // The low 16 bits of the 32-bit sizes; a top-down bitmap stores its height negative.
            intWidth_ = headerInt16(headerLE16(&b[18]));
            const std::int32_t height = std::int32_t(headerLE32(&b[22]));
            intHeight_ = headerInt16(std::uint32_t(height < 0 ? -std::int64_t(height) : height) & 0xFFFF);
            bytBitsPerPixel_ = b[28];
        }
    }
}

bool clsImageHeaderInfo::ReadJPEG_TIFF_PNG_Header(const QString& fileName) {
    if (!modFileSystem::fncFileExists(fileName))
        return false;
    intHeight_ = 0;
    bytBitsPerPixel_ = 0;
    intWidth_ = 0;
    intDpi_ = 0;
    blnIsGray_ = false;
    bool result = false;
    try {
        file_ = std::make_unique<HeaderFile>();
        if (file_->open(fileName) && file_->size() > 0) {
            std::uint8_t signature[2];
            file_->read(signature, 2);
            if (signature[0] == 0x49 && signature[1] == 0x49)
                result = ReadTIFFHeader();
            else if (signature[0] == 0xFF && signature[1] == 0xD8)
                result = ReadJPEGHeader();
            else if (signature[0] == 0x89 && signature[1] == 0x50)
                result = ReadPNGHeader();
        }
    } catch (...) {
        result = false;
    }
    file_.reset();
    return result;
}

bool clsImageHeaderInfo::ReadTIFFHeader() {
    HeaderFile& file = *file_;
    std::uint8_t head[6];
    file.read(head, sizeof head);
    if (head[0] != 42)
        return false;
    // The first directory: its entry count and entries must lie inside the file.
    const std::uint32_t directory = headerLE32(&head[2]);
    if (!file.holds(directory, 2))
        return false;
    file.seek(directory);
    std::uint8_t countBytes[2];
    file.read(countBytes, 2);
    const std::uint32_t count = headerLE16(countBytes);
    if (!file.holds(std::uint64_t(directory) + 2, std::uint64_t(count) * 12))
        return false;
    std::vector<std::uint8_t> entries(std::size_t(count) * 12);
    file.read(entries.data(), entries.size());

    double x = 0;
    std::uint32_t unit = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = &entries[std::size_t(i) * 12];
        const std::uint32_t value = headerLE32(entry + 8);
        switch (headerLE16(entry)) {
            case 256:
                intWidth_ = headerInt16(value);
                break;
            case 257:
                intHeight_ = headerInt16(value);
                break;
            case 282: {
                if (!file.holds(value, 8))
                    return false;
                std::uint8_t rational[8];
                file.seek(value);
                file.read(rational, sizeof rational);
                const std::uint32_t denominator = headerLE32(rational + 4);
                if (denominator == 0)
                    throw vb::Err(vb::vbErrOverflow);
                x = double(headerLE32(rational)) / double(denominator);
                break;
            }
            case 296:
                unit = value;
                break;
            default:
                break;
        }
    }
    intDpi_ = unit == 2 ? headerInt16(x) : headerInt16(std::floor(x * 2.54));
    bytBitsPerPixel_ = 24;
    return true;
}

bool clsImageHeaderInfo::ReadJPEGHeader() {
    HeaderFile& file = *file_;
    // Each step of the walk that fails (a size above 32,767, a field beyond a short segment)
    // is skipped alone.
    const auto step = [](auto&& statement) {
        try {
            statement();
        } catch (const vb::Err&) {
        }
    };
    std::uint8_t marker[4];
    file.read(marker, sizeof marker);
    while (marker[0] == 0xFF) {
        const std::uint32_t length = headerBE16(&marker[2]);
        // A length below 2 cannot hold itself: the header is damaged, the walk ends here.
        if (length < 2)
            break;
        if (marker[1] == 0xE0) {
            const HeaderSegment d = file.segment(length - 2);
            step([&] {
                if (d.at(7) == 1)
                    intDpi_ = headerInt16(d.be(8, 2));
                else if (d.at(7) == 2)
                    intDpi_ = headerInt16(d.be(8, 2) * 2.54);
            });
        } else if (marker[1] >= 0xC0 && marker[1] <= 0xCF && marker[1] != 0xC4 && marker[1] != 0xC8 &&
                   marker[1] != 0xCC) {
            // A start of frame of any coding (baseline, extended, progressive, lossless,
            // arithmetic); DHT, JPG and DAC share the range.
            const HeaderSegment d = file.segment(length - 2);
            step([&] { intHeight_ = headerInt16(d.be(1, 2)); });
            step([&] { intWidth_ = headerInt16(d.be(3, 2)); });
            step([&] {
                if (d.at(5) == 1)
                    blnIsGray_ = true;
            });
        } else {
            file.skip(length - 2);
        }
        file.read(marker, sizeof marker);
    }
    if (intDpi_ == 0)
        intDpi_ = 1;
    bytBitsPerPixel_ = 24;
    return true;
}

bool clsImageHeaderInfo::ReadPNGHeader() {
    HeaderFile& file = *file_;
    static constexpr std::uint8_t kSignatureRest[6] = {0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    std::uint8_t rest[6];
    file.read(rest, sizeof rest);
    if (std::memcmp(rest, kSignatureRest, sizeof rest) != 0)
        return false;
    while (!file.atEnd()) {
        std::uint8_t head[8];
        file.read(head, sizeof head);
        const std::uint32_t length = headerBE32(head);
        const HeaderSegment d = file.segment(length);
        const auto type = [&](const char* name) { return std::memcmp(head + 4, name, 4) == 0; };
        if (type("IHDR")) {
            intWidth_ = headerInt16(d.be(0, 4));
            intHeight_ = headerInt16(d.be(4, 4));
            bytBitsPerPixel_ = d.at(8);
            if (bytBitsPerPixel_ == 8) {
                const std::uint8_t colourType = d.at(9);
                if (colourType == 0 || colourType == 4)
                    blnIsGray_ = true;
                if (colourType == 2 || colourType == 6)
                    bytBitsPerPixel_ = 24;
            }
        } else if (type("pHYs")) {
            if (d.at(8) == 1)
                intDpi_ = headerInt16(d.be(0, 4) * 0.0254);
        } else if (type("IDAT") || type("IEND")) {
            return true;
        }
        file.skip(4);  // the CRC, not verified
    }
    return false;
}

}  // namespace pixmoor
