#include "platform/imageformat/HeaderBytes.h"

#include <algorithm>

namespace pixmoor::imageformat {

HeaderBytes HeaderBytes::fromFile(const QString& path) {
    HeaderBytes bytes;
    auto file = std::make_shared<QFile>(path);
    if (file->open(QIODevice::ReadOnly) && !file->isSequential()) {
        bytes.size_ = file->size();
        bytes.file_ = std::move(file);
    }
    return bytes;
}

HeaderBytes HeaderBytes::fromMemory(const std::uint8_t* data, std::int64_t size) {
    HeaderBytes bytes;
    bytes.data_ = data;
    bytes.size_ = data ? std::max<std::int64_t>(size, 0) : 0;
    return bytes;
}

QByteArray HeaderBytes::read(std::int64_t offset, std::int64_t count) const {
    if (offset < 0 || count <= 0 || offset >= size_)
        return {};
    const std::int64_t n = std::min(count, size_ - offset);
    if (data_)
        return QByteArray(reinterpret_cast<const char*>(data_ + offset), qsizetype(n));
    if (!file_ || !file_->seek(offset))
        return {};
    return file_->read(n);
}

}  // namespace pixmoor::imageformat
