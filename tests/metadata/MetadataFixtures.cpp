/*
 * Builds the photos, the list and the surroundings that the metadata tests share. The JPEG comes
 * from Qt, the TIFF from libtiff, and the layered PSD is put together byte by byte, innermost
 * blocks first, because each block is preceded by its length. Metadata is written and read back by
 * running exiftool, so the tests compare against a tool independent of the code under test. A
 * scope object holds the locale and the error presenter for as long as a test runs.
 */
#include "tests/metadata/MetadataFixtures.h"

#include "metadata/modMetadata.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <tiffio.h>

#include <vector>

namespace pixmoor::test {

// The current default locale is copied in the initializer, before the body replaces it.
MetadataScope::MetadataScope() : savedLocale_(QLocale()) {
    modMetadata::subInitMetadataTables();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    savedPresenter_ = modGlobalErrorHandling::setReportPresenter([this] { ++reports; });
}

// The presenter set above captures this, so it must not outlive the scope.
MetadataScope::~MetadataScope() {
    modGlobalErrorHandling::setReportPresenter(savedPresenter_);
    QLocale::setDefault(savedLocale_);
}

void writeJpegPhoto(const QString& path) {
    QImage image(64, 48, QImage::Format_RGB32);
    // The factors keep the gradient within a byte: x * 4 ends at 252 and y * 5 at 235.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    image.save(path, "JPG", 90);
}

void writeTiffPhoto(const QString& path, int pages, bool bigEndian) {
    // The letter after "w" sets the byte order of the file, big or little endian, whatever the
    // machine uses.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), bigEndian ? "wb" : "wl");
    const int width = 40, height = 30;
    for (int page = 0; page < pages; ++page) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 10);
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tif, TIFFTAG_PAGENUMBER, page, pages);
        std::vector<std::uint8_t> row(std::size_t(width) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Red and blue depend on the page, so pages can be told apart by their pixels.
                // Page 0 runs from red 0 to 39 with blue 200, page 1 from 60 to 99 with blue 150.
                row[std::size_t(x) * 3] = std::uint8_t(60 * page + x);
                row[std::size_t(x) * 3 + 1] = std::uint8_t(y * 8);
                row[std::size_t(x) * 3 + 2] = std::uint8_t(200 - 50 * page);
            }
            TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0);
        }
        // This ends the current page and starts an empty one, which is why the loop sets all the
        // tags again each time.
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
}

namespace {

// Appends numbers with the high byte first, as PSD needs. Each call returns the object itself, so
// fields can be chained in file order.
struct BigEndian {
    QByteArray data;
    BigEndian& u8(unsigned v) {
        data.append(char(v));
        return *this;
    }
    BigEndian& u16(unsigned v) { return u8(v >> 8).u8(v & 0xFF); }
    BigEndian& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    BigEndian& raw(const QByteArray& b) {
        data.append(b);
        return *this;
    }
};

// The length field gives the body's true size, and the filler byte that makes it even is not
// counted. "keep me" has 7 bytes, so the field says 7 and 8 bytes follow.
QByteArray resource(unsigned id, const QByteArray& body) {
    BigEndian r;
    r.raw("8BIM").u16(id).u16(0).u32(std::uint32_t(body.size())).raw(body);
    if (body.size() % 2)
        r.u8(0);
    return r.data;
}

}  // namespace

void writeLayeredPsd(const QString& path) {
    BigEndian resolution;
    resolution.u32(300u << 16).u16(1).u16(1).u32(300u << 16).u16(1).u16(1);
    // The text contains zero bytes, so its length of 15 is given outright. Without it, the array
    // would end at the first of them.
    const QByteArray caption =
        QByteArray("\x1C\x02\x00\x00\x02\x00\x02\x1C\x02\x78\x00\x03old", 15);
    const QByteArray resources =
        resource(0x03ED, resolution.data) + resource(0x0FA0, "keep me") + resource(0x0404, caption);

    const int side = 4;
    BigEndian layer;
    layer.u32(0).u32(0).u32(side).u32(side).u16(3);
    // Each channel's length counts 2 bytes for the compression field and 16 pixels, 18 in all. The
    // pixel data follows later in the same channel order.
    for (int channel = 0; channel < 3; ++channel)
        layer.u16(channel).u32(2 + side * side);
    layer.raw("8BIMnorm").u8(255).u8(0).u8(0).u8(0);
    const QByteArray name("\x05Layer\0\0", 8);
    // The extra data is 16 bytes: two empty blocks, written as zero lengths of 4 bytes each, and
    // the 8-byte padded name.
    layer.u32(4 + 4 + std::uint32_t(name.size())).u32(0).u32(0).raw(name);
    for (int channel = 0; channel < 3; ++channel) {
        layer.u16(0);
        for (int i = 0; i < side * side; ++i)
            layer.u8(unsigned(40 * channel + i));
    }
    BigEndian layerInfo;
    layerInfo.u16(1).raw(layer.data);
    // This filler goes in before the length is taken, so unlike the one in resource() it is
    // counted.
    if (layerInfo.data.size() % 2)
        layerInfo.u8(0);
    BigEndian layers;
    layers.u32(std::uint32_t(layerInfo.data.size())).raw(layerInfo.data).u32(0);

    BigEndian psd;
    // These fields make up the 26-byte header, the offset from which psdResourcesEnd starts.
    psd.raw("8BPS").u16(1).u16(0).u32(0).u16(3).u32(side).u32(side).u16(8).u16(3);
    psd.u32(0);
    psd.u32(std::uint32_t(resources.size())).raw(resources);
    psd.u32(std::uint32_t(layers.data.size())).raw(layers.data);
    // The merged picture has one compression field for all channels, while the layer above has one
    // for each.
    psd.u16(0);
    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < side * side; ++i)
            psd.u8(unsigned(200 - 30 * channel + i));
    writeAll(path, psd.data);
}

// Gives the offset just past the image resources, skipping the colour mode block first. For the
// file built above that block is empty, the resources length stands at 30 and is 76, and the
// result is 110. The bytes must hold a complete header and both length fields.
qsizetype psdResourcesEnd(const QByteArray& psd) {
    const auto u32 = [&](qsizetype at) {
        // char may be signed, so each byte passes through uint8_t. Otherwise a value from 0x80 up
        // would spread its sign over the higher bits.
        return (std::uint32_t(std::uint8_t(psd[at])) << 24) |
               (std::uint32_t(std::uint8_t(psd[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(psd[at + 2])) << 8) |
               std::uint32_t(std::uint8_t(psd[at + 3]));
    };
    const qsizetype resources = 30 + qsizetype(u32(26));
    return resources + 4 + qsizetype(u32(resources));
}

// The photo is replaced without a backup copy beside it, and true means that exiftool ended with
// exit code 0.
bool exiftoolWrite(const QString& path, const QStringList& arguments) {
    return runProgram(QStringLiteral("exiftool"),
                      QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} +
                          arguments + QStringList{path}) == 0;
}

// exiftool prints an array with one object per file, so the first entry is the whole answer. Keys
// carry their group name and values stay numeric. A failed run gives an empty object.
QJsonObject exiftoolRead(const QString& path) {
    QByteArray out;
    if (runProgram(QStringLiteral("exiftool"),
                   {QStringLiteral("-j"), QStringLiteral("-n"), QStringLiteral("-G1"), path},
                   &out) != 0)
        return {};
    return QJsonDocument::fromJson(out).array().first().toObject();
}

// The caller owns the list. It serves both as the attribute list of the metadata functions and as
// the image basket of the export tests.
std::unique_ptr<ui::ListView> metadataList() {
    auto list = std::make_unique<ui::ListView>();
    list->setView(ui::lvwReport);
    list->columnHeaders().Add(0, {}, QStringLiteral("Attribute"));
    list->columnHeaders().Add(0, {}, QStringLiteral("Value"));
    return list;
}

}  // namespace pixmoor::test
