/*
 * Serves byte ranges from an open file or a block of memory. The two factory functions pick the
 * source and set the size; read clamps each request to that size, then takes it from memory, the
 * cached head or the descriptor. Copies of a file-backed object share one descriptor.
 */
#include "platform/imageformat/HeaderBytes.h"

#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pixmoor::imageformat {

namespace {

// The first kilobyte holds the headers of most files; more would cost every small file a copy.
constexpr std::int64_t kCachedHeadBytes = 1024;

}  // namespace

// A regular file open for reading, closed with the last HeaderBytes that shares it.
class HeaderBytes::File {
public:
    explicit File(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // The size of a regular file; -1 for anything else.
    std::int64_t size() const {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
            return -1;
        return std::int64_t(info.st_size);
    }

    QByteArray read(std::int64_t offset, std::int64_t count) const {
        QByteArray bytes(qsizetype(count), Qt::Uninitialized);
        std::int64_t done = 0;
        // pread may return fewer bytes than asked, so the loop repeats; end of file or an error
        // stops it, and the array is then cut to what arrived.
        while (done < count) {
            const ssize_t n = ::pread(fd_, bytes.data() + done, std::size_t(count - done), off_t(offset + done));
            if (n <= 0)
                break;
            done += n;
        }
        bytes.resize(qsizetype(done));
        return bytes;
    }

private:
    int fd_;
};

HeaderBytes HeaderBytes::fromFile(const QString& path) {
    HeaderBytes bytes;
    auto file = std::make_shared<File>(path);
    bytes.size_ = file->size();
    if (bytes.size_ >= 0) {
        bytes.head_ = file->read(0, std::min(kCachedHeadBytes, bytes.size_));
        bytes.file_ = std::move(file);
    }
    return bytes;
}

HeaderBytes HeaderBytes::fromMemory(const std::uint8_t* data, std::int64_t size) {
    HeaderBytes bytes;
    bytes.data_ = data;
    // Null data or a negative size becomes an empty source, which still counts as valid.
    bytes.size_ = data ? std::max<std::int64_t>(size, 0) : 0;
    return bytes;
}

QByteArray HeaderBytes::read(std::int64_t offset, std::int64_t count) const {
    if (offset < 0 || count <= 0 || offset >= size_)
        return {};
    // The subtraction cannot overflow, while offset + count could for a huge count.
    const std::int64_t n = std::min(count, size_ - offset);
    if (data_)
        return QByteArray(reinterpret_cast<const char*>(data_ + offset), qsizetype(n));
    // A piece that crosses the end of the head comes whole from the file: 100 bytes at offset 1000
    // end at 1100, past 1024.
    if (offset + n <= head_.size())
        return head_.mid(qsizetype(offset), qsizetype(n));
    return file_ ? file_->read(offset, n) : QByteArray();
}

}  // namespace pixmoor::imageformat
