#include "imagebox/zmImage/TzmCursors.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QPixmap>

#include <map>

namespace pixmoor::imagebox {

namespace {

// Images rather than cursors: the table outlives the application object, and a cursor
// needs one to exist.
struct CursorImage {
    QImage image;
    QPoint hotSpot;
};

struct CursorTable {
    QMutex mutex;
    std::map<std::int16_t, CursorImage> cursors;
};

CursorTable& Table() {
    static CursorTable table;
    return table;
}

// The hot spot of a Windows cursor file: the first directory entry of a file whose header
// says "cursor" (type 2) keeps it in its planes and bit-count fields. (-1, -1), the image's
// centre, for any other file.
QPoint HotSpot(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    const QByteArray head = file.read(22);
    if (head.size() < 22)
        return {-1, -1};
    const auto word = [&head](int at) {
        return int(std::uint8_t(head[at])) | (int(std::uint8_t(head[at + 1])) << 8);
    };
    if (word(0) != 0 || word(2) != 2 || word(4) < 1)
        return {-1, -1};
    return {word(10), word(12)};
}

}  // namespace

bool TzmCursors::Load(std::int16_t index, const QString& fileName) {
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    QPoint hot = HotSpot(fileName);
    if (hot.x() >= image.width() || hot.y() >= image.height())
        hot = {-1, -1};
    CursorTable& table = Table();
    QMutexLocker lock(&table.mutex);
    table.cursors.insert_or_assign(index, CursorImage{image, hot});
    return true;
}

std::optional<QCursor> TzmCursors::Find(std::int16_t index) {
    CursorTable& table = Table();
    QMutexLocker lock(&table.mutex);
    const auto it = table.cursors.find(index);
    if (it == table.cursors.end())
        return std::nullopt;
    return QCursor(QPixmap::fromImage(it->second.image), it->second.hotSpot.x(),
                   it->second.hotSpot.y());
}

}  // namespace pixmoor::imagebox
