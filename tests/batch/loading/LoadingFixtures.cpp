/*
 * Builds test pictures in memory, or writes them through DevIL, so the tests need no sample files.
 * The two metafile builders collect their records first and put the header in front afterwards,
 * because the header holds sizes that depend on the records. Both append through the same
 * little-endian helpers. The counter object hooks the message box handler and the error report
 * presenter for as long as it lives.
 */
#include "tests/batch/loading/LoadingFixtures.h"

#include "batch/loading/DevILLibrary.h"
#include "core/errors/modGlobalErrorHandling.h"

#include <QFile>
#include <QtEndian>

namespace pixmoor::test::loading {

namespace {

void put16(QByteArray& out, int value) {
    char b[2];
    qToLittleEndian<quint16>(quint16(value), b);
    out.append(b, 2);
}

void put32(QByteArray& out, qint64 value) {
    char b[4];
    qToLittleEndian<quint32>(quint32(value), b);
    out.append(b, 4);
}

// One WMF record: size in 16-bit words, function, parameters.
void wmfRecord(QByteArray& out, int function, std::initializer_list<int> words,
               std::initializer_list<quint32> longsFirst = {}) {
    // The size includes the record's own head: two words for the size and one for the function. A
    // brush record with four parameter words therefore has size 3 + 4 = 7.
    put32(out, 3 + qint64(words.size()) + 2 * qint64(longsFirst.size()));
    put16(out, function);
    for (quint32 v : longsFirst)
        put32(out, v);
    for (int w : words)
        put16(out, w);
}

void emfRecord(QByteArray& out, quint32 type, std::initializer_list<qint64> longs) {
    put32(out, type);
    // EMF sizes are in bytes and include the type and size fields, so a record with one long has
    // size 12.
    put32(out, 8 + 4 * qint64(longs.size()));
    for (qint64 v : longs)
        put32(out, v);
}

}  // namespace

QImage solidImage(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool writeWithDevIL(const QString& path, const QImage& image, unsigned ilType) {
    DevILLibrary& il = DevILLibrary::instance();
    if (!il.available())
        return false;
    il.ilInit();
    ILuint name = 0;
    il.ilGenImages(1, &name);
    il.ilBindImage(name);
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // DevIL's images start with their bottom row unless told otherwise.
    rgb = rgb.mirrored(false, true);
    QByteArray pixels;
    // QImage pads its rows to a multiple of four bytes while DevIL takes them packed, so width * 3
    // bytes are copied from each: 15 of the 16 in a row five pixels wide.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    bool ok = il.ilTexImage(ILuint(rgb.width()), ILuint(rgb.height()), 1, 3, IL_RGB,
                            IL_UNSIGNED_BYTE, pixels.data()) == IL_TRUE;
    // Without this, ilSave refuses a path that already exists.
    il.ilEnable(IL_FILE_OVERWRITE);
    ok = ok && il.ilSave(ILenum(ilType), QFile::encodeName(path).constData()) == IL_TRUE;
    il.ilDeleteImages(1, &name);
    return ok;
}

QByteArray aliasPix(const QImage& image) {
    QByteArray out;
    for (int v : {image.width(), image.height(), 0, 0, 24}) {
        // The header numbers go high byte first, which is why put16 can't be used here.
        out.append(char(v >> 8));
        out.append(char(v & 0xFF));
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width();) {
            // The count is one byte and a run ends with its row: 300 equal pixels become runs of
            // 255 and 45.
            int run = 1;
            while (x + run < rgb.width() && run < 255 && row[x + run] == row[x])
                ++run;
            out.append(char(run));
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            x += run;
        }
    }
    return out;
}

QByteArray placeableWmf(int width, int height) {
    QByteArray records;
    // A new object takes the lowest free slot, so the order of the create records decides the
    // numbers that the select records use. A colour is stored low word first with red in its
    // lowest byte.
    wmfRecord(records, 0x02FC, {0, 0x00FF, 0x0000, 0});  // red solid brush -> slot 0
    wmfRecord(records, 0x012D, {0});
    wmfRecord(records, 0x02FA, {5, 0, 0, 0, 0});  // null pen -> slot 1
    wmfRecord(records, 0x012D, {1});
    wmfRecord(records, 0x041B, {height, width / 2, 0, 0});  // bottom, right, top, left
    wmfRecord(records, 0x02FC, {0, 0x0000, 0x00FF, 0});     // blue solid brush -> slot 2
    wmfRecord(records, 0x012D, {2});
    wmfRecord(records, 0x0418, {height, width, 0, width / 2});
    wmfRecord(records, 0x0000, {});

    QByteArray out;
    put32(out, 0x9AC6CDD7);
    put16(out, 0);
    for (int v : {0, 0, width, height})
        put16(out, v);
    put16(out, 96);
    put32(out, 0);
    // XOR of the ten words written so far, which are the 20 bytes in front of the checksum.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(out.constData() + 2 * i);
    put16(out, checksum);
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x0300);
    // The total is in words: 9 for this header plus the records. The 8 written below is the
    // longest record, the pen with 3 + 5 words.
    put32(out, 9 + records.size() / 2);
    put16(out, 3);
    put32(out, 8);
    put16(out, 0);
    return out + records;
}

QByteArray simpleEmf(int width, int height) {
    QByteArray records;
    emfRecord(records, 39, {1, 0, 0x0000FF00, 0});  // green brush, handle 1
    emfRecord(records, 37, {1});
    emfRecord(records, 37, {0x80000008});  // stock null pen
    emfRecord(records, 43, {0, 0, width, height});
    emfRecord(records, 39, {2, 0, 0x00000000, 0});  // black brush, handle 2
    emfRecord(records, 37, {2});
    QByteArray polygon;
    put32(polygon, 86);
    // Type and size, bounds, point count and four points of two 16-bit values make 44 bytes. The
    // record is put together by hand because emfRecord writes 32-bit values only.
    put32(polygon, 8 + 16 + 4 + 16);
    for (int v : {0, 0, width, height / 2})
        put32(polygon, v);
    put32(polygon, 4);
    for (int v : {0, 0, width, 0, width, height / 2, 0, height / 2})
        put16(polygon, v);
    records += polygon;
    emfRecord(records, 14, {0, 16, 20});

    QByteArray header;
    put32(header, 1);
    put32(header, 108);
    // These bounds are inclusive pixels, hence the - 1. The frame after them is in hundredths of a
    // millimetre: 96 pixels give 2540.
    for (qint64 v : {0, 0, width - 1, height - 1})
        put32(header, v);
    for (qint64 v : {qint64(0), qint64(0), qint64(width) * 2540 / 96, qint64(height) * 2540 / 96})
        put32(header, v);
    put32(header, 0x464D4520);
    put32(header, 0x10000);
    put32(header, 108 + records.size());
    // Nine records counting the header itself, then three handles: the two brushes and the
    // reserved index 0. Both numbers must follow any change to the records above.
    put32(header, 9);
    put16(header, 3);
    put16(header, 0);
    for (qint64 v : {0, 0, 0, 1920, 1080, 508, 286, 0, 0, 0, 508000, 285750})
        put32(header, v);
    return header + records;
}

DialogCounter::DialogCounter() {
    handler_ = std::make_unique<vb::ScopedMsgBoxHandler>([this](const vb::MsgBoxRequest& request) {
        ++messages;
        lastMessage = request.prompt;
        return int(vb::vbOK);
    });
    modGlobalErrorHandling::setReportPresenter([this] { ++reports; });
}

DialogCounter::~DialogCounter() {
    // The presenter holds this object's address, so it must be gone before the object is.
    modGlobalErrorHandling::setReportPresenter({});
}

}  // namespace pixmoor::test::loading
