#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace pixmoor::imageformat {

// The bytes of an image file or of encoded data in memory, read piece by piece at any offset:
// header readers take only the few bytes they look at, however large the file. Reads past the
// end give fewer bytes (none past the end); nothing is read beyond what is asked for.
class HeaderBytes {
public:
    // A file opened for reading; size() is -1 when it cannot be opened.
    static HeaderBytes fromFile(const QString& path);
    // Data in memory, which must outlive the object.
    static HeaderBytes fromMemory(const std::uint8_t* data, std::int64_t size);

    std::int64_t size() const { return size_; }
    bool valid() const { return size_ >= 0; }
    // Up to `count` bytes from `offset` (fewer at the end, none outside the data).
    QByteArray read(std::int64_t offset, std::int64_t count) const;

private:
    class File;
    std::shared_ptr<File> file_;
    // The first bytes of a file, read at once: most headers lie in them.
    QByteArray head_;
    const std::uint8_t* data_ = nullptr;
    std::int64_t size_ = -1;
};

}  // namespace pixmoor::imageformat
