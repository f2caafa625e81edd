/*
 * Rewrites TIFF pages under another compression through libtiff, either a whole document or one
 * page appended to a file. For each page the Exif and GPS values are written first, because the
 * page has to store their file offsets; the page's tags and then its pixels follow. Pixels travel
 * as unchanged scanlines where the layout permits and otherwise through an RGB raster. A page
 * wanted elsewhere than at the end is still appended, after which the file is reopened and its
 * directory links are rewritten. Checked failures are thrown as vb::Err.
 */
#include "batch/output/TiffPageTranscoder.h"

#include "platform/vb/Err.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <vector>

namespace pixmoor::TiffPageTranscoder {
namespace {

// Bounds of what a damaged file can make us allocate or walk.
constexpr tmsize_t kMaxSingleAlloc = tmsize_t(1) << 30;
// The raster takes four bytes a pixel, so this limit means 256 MiB; a page of 8192 x 8192 pixels
// just fits.
constexpr std::uint64_t kMaxRasterPixels = std::uint64_t(1) << 26;
// Holds for copying and for walking the page chain: 65535 pages pass, one more fails.
constexpr int kMaxPages = 65535;

[[noreturn]] void fail(const QString& message) {
    throw vb::Err(vb::vbErrDeviceIO, message);
}

// An open libtiff file whose errors become the description of the vb::Err thrown by check().
class Tiff {
public:
    Tiff(const QString& path, const char* mode) : path_(path) {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAlloc);
        // The handlers are registered before the file is opened, so an error during opening
        // already reaches message_ and can be thrown below.
        TIFFOpenOptionsSetErrorHandlerExtR(options, &Tiff::onError, this);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &Tiff::onWarning, this);
        tif_ = TIFFOpenExt(QFile::encodeName(path).constData(), mode, options);
        TIFFOpenOptionsFree(options);
        // When this throws, the destructor does not run, which leaks nothing because no file was
        // opened.
        check(tif_ != nullptr);
    }
    ~Tiff() {
        if (tif_)
            TIFFClose(tif_);
    }
    // A copy would close the same handle twice, and libtiff would still report errors to the
    // address of the first object.
    Tiff(const Tiff&) = delete;
    Tiff& operator=(const Tiff&) = delete;

    TIFF* get() const { return tif_; }
    // Throws the last error libtiff reported on this handle, or a general text with the path when
    // it reported none.
    void check(bool ok) const {
        if (!ok)
            fail(message_.isEmpty() ? QStringLiteral("Cannot process the TIFF file %1").arg(path_)
                                    : message_);
    }
    // The member is cleared before closing, so the destructor finds nothing left to close. After
    // this call get() returns null.
    void close() {
        TIFF* tif = tif_;
        tif_ = nullptr;
        TIFFClose(tif);
    }

private:
    static int onError(TIFF*, void* user, const char* module, const char* format, va_list ap) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, ap);
        static_cast<Tiff*>(user)->message_ = QStringLiteral("%1: %2").arg(
            QString::fromLocal8Bit(module), QString::fromLocal8Bit(text));
        // A result of 1 marks the message as handled, which keeps libtiff from passing it on to
        // its global handler.
        return 1;
    }
    static int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

    QString path_;
    TIFF* tif_ = nullptr;
    QString message_;
};

// One tag value read from a directory, kept so that it can be set on another file.
struct TagValue {
    std::uint32_t tag = 0;
    enum Kind { Array, Text, Integer, Real } kind = Integer;
    // True when libtiff passes an element count along with the data; setTag must then hand the
    // count back the same way.
    bool passCount = false;
    // Width in bytes of that count argument, 2 or 4. It decides which type the variadic calls must
    // use.
    int countSize = 0;
    std::uint32_t count = 0;
    // Bytes of one element as libtiff holds it in memory, which can differ from its size in the
    // file.
    int size = 0;
    QByteArray bytes;
    std::uint64_t integer = 0;
    double real = 0;
};

// Rationals belong here because libtiff hands them over as floating-point values, not as numerator
// and denominator.
bool isReal(TIFFDataType type) {
    return type == TIFF_FLOAT || type == TIFF_DOUBLE || type == TIFF_RATIONAL ||
           type == TIFF_SRATIONAL;
}

// Asks libtiff how it returns the tag and picks the matching variable, since TIFFGetField writes
// through an untyped pointer and a wrong width would corrupt memory. The result owns copies of the
// data, so it outlives a change of directory. Empty when the tag is unknown, absent or of a form
// not handled here.
std::optional<TagValue> readTag(TIFF* in, std::uint32_t tag) {
    const TIFFField* field = TIFFFieldWithTag(in, tag);
    if (!field || TIFFFieldIsAnonymous(field))
        return std::nullopt;
    TagValue v;
    v.tag = tag;
    v.size = TIFFFieldSetGetSize(field);
    const TIFFDataType type = TIFFFieldDataType(field);
    if (TIFFFieldPassCount(field)) {
        v.kind = TagValue::Array;
        v.passCount = true;
        v.countSize = TIFFFieldSetGetCountSize(field);
        void* data = nullptr;
        // The count must be received in a variable of exactly the width libtiff writes.
        if (v.countSize == 2) {
            std::uint16_t count = 0;
            if (!TIFFGetField(in, tag, &count, &data))
                return std::nullopt;
            v.count = count;
        } else {
            std::uint32_t count = 0;
            if (!TIFFGetField(in, tag, &count, &data))
                return std::nullopt;
            v.count = count;
        }
        if (!data || v.size <= 0)
            return std::nullopt;
        // Copies count times size bytes, for example 3 elements of 2 bytes as 6 bytes. The source
        // memory belongs to libtiff and goes away with the directory.
        v.bytes = QByteArray(static_cast<const char*>(data), qsizetype(v.count) * v.size);
        return v;
    }
    if (type == TIFF_ASCII) {
        char* text = nullptr;
        if (!TIFFGetField(in, tag, &text) || !text)
            return std::nullopt;
        v.kind = TagValue::Text;
        v.bytes = QByteArray(text);
        return v;
    }
    const int readCount = TIFFFieldReadCount(field);
    // A fixed-length array comes without a count, so its length is taken from the field
    // definition. Variable lengths have negative read counts and end at the next test.
    if (readCount > 1) {
        void* data = nullptr;
        if (!TIFFGetField(in, tag, &data) || !data || v.size <= 0)
            return std::nullopt;
        v.kind = TagValue::Array;
        v.count = static_cast<std::uint32_t>(readCount);
        v.bytes = QByteArray(static_cast<const char*>(data), qsizetype(readCount) * v.size);
        return v;
    }
    if (readCount != 1)
        return std::nullopt;
    if (isReal(type)) {
        v.kind = TagValue::Real;
        // A four-byte value needs a float to receive it; it is widened afterwards.
        if (v.size == 4) {
            float value = 0;
            if (!TIFFGetField(in, tag, &value))
                return std::nullopt;
            v.real = value;
        } else {
            if (!TIFFGetField(in, tag, &v.real))
                return std::nullopt;
        }
        return v;
    }
    v.kind = TagValue::Integer;
    bool ok = false;
    switch (v.size) {
        case 1: {
            std::uint8_t value = 0;
            ok = TIFFGetField(in, tag, &value);
            v.integer = value;
            break;
        }
        case 2: {
            std::uint16_t value = 0;
            ok = TIFFGetField(in, tag, &value);
            v.integer = value;
            break;
        }
        case 4: {
            std::uint32_t value = 0;
            ok = TIFFGetField(in, tag, &value);
            v.integer = value;
            break;
        }
        case 8:
            ok = TIFFGetField(in, tag, &v.integer);
            break;
        default:
            break;
    }
    return ok ? std::optional<TagValue>(v) : std::nullopt;
}

// Sets a value read by readTag; a tag the other file does not accept is left out.
void setTag(TIFF* out, const TagValue& v) {
    // The argument types must mirror those libtiff reads from its variable argument list. Results
    // are not checked, so a refused tag does not stop the page.
    switch (v.kind) {
        case TagValue::Array:
            if (!v.passCount)
                TIFFSetField(out, v.tag, v.bytes.constData());
            else if (v.countSize == 2)
                TIFFSetField(out, v.tag, static_cast<int>(v.count), v.bytes.constData());
            else
                TIFFSetField(out, v.tag, v.count, v.bytes.constData());
            break;
        case TagValue::Text:
            TIFFSetField(out, v.tag, v.bytes.constData());
            break;
        // One call serves both widths, because a float passed as a variable argument is promoted
        // to double anyway.
        case TagValue::Real:
            TIFFSetField(out, v.tag, v.real);
            break;
        case TagValue::Integer:
            // One-byte and two-byte integers are promoted to int in a variadic call, while wider
            // ones must be passed at their own width.
            if (v.size <= 2)
                TIFFSetField(out, v.tag, static_cast<int>(v.integer));
            else if (v.size == 4)
                TIFFSetField(out, v.tag, static_cast<std::uint32_t>(v.integer));
            else
                TIFFSetField(out, v.tag, v.integer);
            break;
    }
}

// The tags held as custom values of the current directory (text tags, ICC, IPTC, Photoshop,
// XMP, and every tag of an Exif or GPS directory), except the sub-directory links.
std::vector<TagValue> readCustomTags(TIFF* in) {
    std::vector<TagValue> values;
    const int count = TIFFGetTagListCount(in);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t tag = TIFFGetTagListEntry(in, i);
        // These values are offsets into the source file and would point to unrelated bytes in the
        // output. copyPage sets new ones.
        if (tag == TIFFTAG_EXIFIFD || tag == TIFFTAG_GPSIFD)
            continue;
        if (auto value = readTag(in, tag))
            values.push_back(std::move(*value));
    }
    return values;
}

// The values of a sub-directory (Exif or GPS) of the current page; the page is made current
// again afterwards.
std::vector<TagValue> readSubDirectory(Tiff& in, std::uint32_t linkTag, tdir_t page) {
    // A page without the link, or with a link of 0, gives an empty list, and the current directory
    // is left untouched.
    std::uint64_t offset = 0;
    if (!TIFFGetField(in.get(), linkTag, &offset) || offset == 0)
        return {};
    const bool read = linkTag == TIFFTAG_EXIFIFD ? TIFFReadEXIFDirectory(in.get(), offset)
                                                 : TIFFReadGPSDirectory(in.get(), offset);
    std::vector<TagValue> values = read ? readCustomTags(in.get()) : std::vector<TagValue>{};
    // Reading the sub-directory replaced the current directory, even if it failed halfway. Without
    // this step the later reads of layout, tags and pixels would not see the page.
    in.check(TIFFSetDirectory(in.get(), page));
    return values;
}

// Writes a sub-directory before the page's own directory; returns its offset.
std::uint64_t writeSubDirectory(Tiff& out, std::uint32_t linkTag,
                                const std::vector<TagValue>& values) {
    // This replaces the current directory of the output, so it has to happen before any tag of the
    // page is set there.
    out.check(linkTag == TIFFTAG_EXIFIFD ? TIFFCreateEXIFDirectory(out.get()) == 0
                                         : TIFFCreateGPSDirectory(out.get()) == 0);
    for (const TagValue& v : values)
        setTag(out.get(), v);
    std::uint64_t offset = 0;
    out.check(TIFFWriteCustomDirectory(out.get(), &offset));
    // Drops the sub-directory's values and starts an empty image directory, so that they do not
    // end up among the page's own tags.
    TIFFFreeDirectory(out.get());
    out.check(TIFFCreateDirectory(out.get()) == 0);
    return offset;
}

// T must be the exact type libtiff stores for the tag, because its address goes through a variadic
// call. The fallback remains when the tag has neither a value nor a default.
template <typename T>
T field(TIFF* tif, std::uint32_t tag, T fallback) {
    T value = fallback;
    TIFFGetFieldDefaulted(tif, tag, &value);
    return value;
}

// Describes the source page; when the rows are decoded, the output has 8 bits and 3 samples
// instead.
struct Layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits = 0;
    std::uint16_t samples = 0;
    std::uint16_t photometric = 0;
    std::uint16_t planar = 0;
    std::uint16_t sampleFormat = 0;
    bool tiled = false;
};

Layout readLayout(TIFF* in) {
    Layout l;
    l.width = field<std::uint32_t>(in, TIFFTAG_IMAGEWIDTH, 0);
    l.height = field<std::uint32_t>(in, TIFFTAG_IMAGELENGTH, 0);
    l.bits = field<std::uint16_t>(in, TIFFTAG_BITSPERSAMPLE, 1);
    l.samples = field<std::uint16_t>(in, TIFFTAG_SAMPLESPERPIXEL, 1);
    l.photometric = field<std::uint16_t>(in, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    l.planar = field<std::uint16_t>(in, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    l.sampleFormat = field<std::uint16_t>(in, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    l.tiled = TIFFIsTiled(in);
    return l;
}

// True when the rows can go across as they are; otherwise the page is decoded to RGB.
bool keepsRows(const Layout& l, int compression) {
    // Tiles have no scanlines to read, and separate planes would need interleaving. With a single
    // sample both planar settings store the same rows, so such a page passes.
    if (l.tiled || (l.planar != PLANARCONFIG_CONTIG && l.samples > 1))
        return false;
    if (compression != COMPRESSION_JPEG)
        return true;
    // JPEG takes only 8-bit RGB or black-is-zero grey rows as they are. A palette page, for
    // instance, is decoded to RGB first, as its indexes would not survive lossy compression.
    return l.bits == 8 && l.sampleFormat == SAMPLEFORMAT_UINT &&
           ((l.samples == 3 && l.photometric == PHOTOMETRIC_RGB) ||
            (l.samples == 1 && l.photometric == PHOTOMETRIC_MINISBLACK));
}

void copyStructureTags(TIFF* in, TIFF* out, const Layout& l, bool rows) {
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, l.width);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, l.height);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Decoded pages have a fixed layout, so the source's palette, fill order and extra samples no
    // longer apply.
    if (!rows) {
        TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        return;
    }
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, l.bits);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, l.samples);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, l.photometric);
    TIFFSetField(out, TIFFTAG_SAMPLEFORMAT, l.sampleFormat);
    TIFFSetField(out, TIFFTAG_FILLORDER,
                 field<std::uint16_t>(in, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB));
    // The arrays belong to the input file. The sample size is set above first because libtiff
    // derives the palette length from it: 8 bits mean 256 entries per colour.
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (l.photometric == PHOTOMETRIC_PALETTE &&
        TIFFGetField(in, TIFFTAG_COLORMAP, &red, &green, &blue))
        TIFFSetField(out, TIFFTAG_COLORMAP, red, green, blue);
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    // Libtiff checks this count against the samples per pixel, which therefore have to be set
    // already.
    if (TIFFGetField(in, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0)
        TIFFSetField(out, TIFFTAG_EXTRASAMPLES, extraCount, extra);
}

void copyPlacementTags(TIFF* in, TIFF* out) {
    float x = 0, y = 0;
    // Resolution is copied only as a pair; a page with just one of the two values gets none, and
    // no unit either.
    if (TIFFGetField(in, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(in, TIFFTAG_YRESOLUTION, &y)) {
        TIFFSetField(out, TIFFTAG_XRESOLUTION, x);
        TIFFSetField(out, TIFFTAG_YRESOLUTION, y);
        TIFFSetField(out, TIFFTAG_RESOLUTIONUNIT,
                     field<std::uint16_t>(in, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH));
    }
    std::uint16_t orientation = 0;
    if (TIFFGetField(in, TIFFTAG_ORIENTATION, &orientation))
        TIFFSetField(out, TIFFTAG_ORIENTATION, orientation);
}

void setCompression(TIFF* out, const Layout& l, bool rows, int compression) {
    // Comes first because the predictor and the JPEG colour mode are tags of the codec, which
    // libtiff knows only once the compression is chosen.
    TIFFSetField(out, TIFFTAG_COMPRESSION, compression);
    const std::uint16_t bits = rows ? l.bits : 8;
    // The predictor stores differences between neighbouring samples, which pack better: grey
    // values 100, 101, 103 become 100, 1, 2. It is limited here to unsigned whole samples of 8 or
    // 16 bits.
    if ((compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE) &&
        (bits == 8 || bits == 16) && (!rows || l.sampleFormat == SAMPLEFORMAT_UINT))
        TIFFSetField(out, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // The file stores YCbCr, but the colour mode lets the rows be handed over as RGB and leaves
    // the conversion to the codec. This replaces the photometric value set by copyStructureTags.
    if (compression == COMPRESSION_JPEG && (!rows || l.samples == 3)) {
        TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(out, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    // Set last, as the suggested strip height depends on the codec and on the row size given by
    // the earlier tags.
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(out, 0));
}

void copyRows(Tiff& in, Tiff& out, const Layout& l) {
    const tmsize_t inSize = TIFFScanlineSize(in.get());
    const tmsize_t outSize = TIFFScanlineSize(out.get());
    // One buffer serves both files, so a differing row size would make libtiff read or write past
    // its end.
    in.check(inSize > 0 && inSize == outSize);
    std::vector<unsigned char> row(static_cast<std::size_t>(inSize));
    for (std::uint32_t y = 0; y < l.height; ++y) {
        in.check(TIFFReadScanline(in.get(), row.data(), y, 0) == 1);
        out.check(TIFFWriteScanline(out.get(), row.data(), y, 0) == 1);
    }
}

void copyDecodedRows(Tiff& in, Tiff& out, const Layout& l) {
    // Widened before multiplying, since two 32-bit sizes can overflow: 65536 x 65536 would give 0.
    const std::uint64_t pixels = std::uint64_t(l.width) * l.height;
    if (pixels == 0 || pixels > kMaxRasterPixels)
        fail(QStringLiteral("The TIFF page is too large to convert"));
    std::vector<std::uint32_t> raster(pixels);
    // The top-left origin makes raster row 0 the first one written; libtiff's plain RGBA call
    // starts at the bottom. The last argument, 0, lets decoding go on after an error.
    in.check(TIFFReadRGBAImageOriented(in.get(), l.width, l.height, raster.data(),
                                       ORIENTATION_TOPLEFT, 0));
    std::vector<unsigned char> row(std::size_t(l.width) * 3);
    for (std::uint32_t y = 0; y < l.height; ++y) {
        const std::uint32_t* source = raster.data() + std::size_t(y) * l.width;
        for (std::uint32_t x = 0; x < l.width; ++x) {
            // Only the three colours are taken from each packed pixel; its alpha value is dropped.
            row[3 * x] = static_cast<unsigned char>(TIFFGetR(source[x]));
            row[3 * x + 1] = static_cast<unsigned char>(TIFFGetG(source[x]));
            row[3 * x + 2] = static_cast<unsigned char>(TIFFGetB(source[x]));
        }
        out.check(TIFFWriteScanline(out.get(), row.data(), y, 0) == 1);
    }
}

// Writes the current page of `in` as a new directory of `out`.
void copyPage(Tiff& in, Tiff& out, tdir_t page, int compression) {
    // Both sub-directories are read and written before the page's tags are set, because writing
    // them resets the current output directory.
    const std::vector<TagValue> exif = readSubDirectory(in, TIFFTAG_EXIFIFD, page);
    const std::vector<TagValue> gps = readSubDirectory(in, TIFFTAG_GPSIFD, page);
    const std::uint64_t exifOffset =
        exif.empty() ? 0 : writeSubDirectory(out, TIFFTAG_EXIFIFD, exif);
    const std::uint64_t gpsOffset = gps.empty() ? 0 : writeSubDirectory(out, TIFFTAG_GPSIFD, gps);

    const Layout l = readLayout(in.get());
    if (l.width == 0 || l.height == 0)
        fail(QStringLiteral("The TIFF page has no pixels"));
    if (compression == COMPRESSION_CCITTFAX3 && (l.bits != 1 || l.samples != 1))
        fail(QStringLiteral("CCITT Group 3 compression needs a black and white page"));
    // One decision steers the tags, the compression and the pixel copy; they must agree, or the
    // rows would not match the layout declared for them.
    const bool rows = keepsRows(l, compression);
    copyStructureTags(in.get(), out.get(), l, rows);
    copyPlacementTags(in.get(), out.get());
    for (const TagValue& v : readCustomTags(in.get()))
        setTag(out.get(), v);
    if (exifOffset)
        TIFFSetField(out.get(), TIFFTAG_EXIFIFD, exifOffset);
    if (gpsOffset)
        TIFFSetField(out.get(), TIFFTAG_GPSIFD, gpsOffset);
    setCompression(out.get(), l, rows, compression);
    if (rows)
        copyRows(in, out, l);
    else
        copyDecodedRows(in, out, l);
    // Finishes the page and leaves a fresh directory in the output, ready for the next call.
    out.check(TIFFWriteDirectory(out.get()));
}

// The page chain of a classic or BigTIFF file, read and relinked byte by byte.
class PageChain {
public:
    explicit PageChain(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadWrite))
            fail(QStringLiteral("Cannot open %1").arg(path));
        // BigTIFF has a header of 16 bytes and classic TIFF one of 8, so a shorter read is
        // accepted down to 8.
        const QByteArray header = file_.read(16);
        if (header.size() < 8 || (header.left(2) != "II" && header.left(2) != "MM"))
            fail(QStringLiteral("%1 is not a TIFF file").arg(path));
        // The byte order has to be known before number() is used on the next line. Version 43
        // means BigTIFF with 8-byte offsets.
        bigEndian_ = header.left(2) == "MM";
        big_ = number(header.mid(2, 2)) == 43;
        std::uint64_t offset = big_ ? number(header.mid(8, 8)) : number(header.mid(4, 4));
        while (offset != 0) {
            // An offset seen before means the chain loops, and following it would never end.
            if (pages_.size() >= kMaxPages ||
                std::find(pages_.begin(), pages_.end(), offset) != pages_.end())
                fail(QStringLiteral("The page chain of %1 is damaged").arg(path));
            pages_.push_back(offset);
            offset = read(nextField(offset), big_ ? 8 : 4);
        }
    }

    std::size_t count() const { return pages_.size(); }

    // Moves the last page to the 1-based position.
    void moveLastTo(std::size_t position) {
        // With pages A, B, C, D and position 2, C becomes the end, D links to B and A links to D,
        // giving A, D, B, C. Only links change; no page data moves. Position 0 or one at or beyond
        // the last page changes nothing, so pages_[last - 2] exists below.
        const std::size_t last = pages_.size();
        if (position < 1 || position >= last)
            return;
        const std::uint64_t moved = pages_[last - 1];
        write(nextField(pages_[last - 2]), 0);
        write(nextField(moved), pages_[position - 1]);
        // The first page has no predecessor, so its offset is in the file header, at byte 4 or, in
        // BigTIFF, byte 8.
        write(position == 1 ? (big_ ? 8 : 4) : nextField(pages_[position - 2]), moved);
        if (!file_.flush())
            fail(QStringLiteral("Cannot write %1").arg(file_.fileName()));
    }

private:
    std::uint64_t number(const QByteArray& bytes) const {
        std::uint64_t value = 0;
        // Bytes are taken from the most significant one down, whichever end that is. In a
        // little-endian file 2B 00 is read from the back and gives 43.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto byte =
                static_cast<unsigned char>(bytes[bigEndian_ ? i : bytes.size() - 1 - i]);
            value = (value << 8) | byte;
        }
        return value;
    }
    std::uint64_t read(std::uint64_t at, int size) {
        if (!file_.seek(static_cast<qint64>(at)))
            fail(QStringLiteral("The page chain of %1 is damaged").arg(file_.fileName()));
        const QByteArray bytes = file_.read(size);
        if (bytes.size() != size)
            fail(QStringLiteral("The page chain of %1 is damaged").arg(file_.fileName()));
        return number(bytes);
    }
    void write(std::uint64_t at, std::uint64_t value) {
        const int size = big_ ? 8 : 4;
        QByteArray bytes(size, '\0');
        // Places the lowest byte first or last by the file's order: 0x1234 in four bytes is 34 12
        // 00 00 for II and 00 00 12 34 for MM.
        for (int i = 0; i < size; ++i)
            bytes[bigEndian_ ? size - 1 - i : i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        if (!file_.seek(static_cast<qint64>(at)) || file_.write(bytes) != size)
            fail(QStringLiteral("Cannot write %1").arg(file_.fileName()));
    }
    // Position of the next-directory link of the directory at `offset`.
    std::uint64_t nextField(std::uint64_t offset) {
        // The link follows the entry count and the entries. A classic directory at offset 8 with
        // 10 entries has it at 8 + 2 + 120 = 130.
        const std::uint64_t entries = read(offset, big_ ? 8 : 2);
        return offset + (big_ ? 8 + 20 * entries : 2 + 12 * entries);
    }

    QFile file_;
    bool bigEndian_ = false;
    bool big_ = false;
    std::vector<std::uint64_t> pages_;
};

}  // namespace

// Copies the pages in order into a newly written file. If a page fails, the exception leaves the
// output with the pages done so far.
void transcodeDocument(const QString& source, const QString& dest, int compression) {
    // The source is opened first, so an unreadable one throws before the destination is emptied.
    Tiff in(source, "r");
    Tiff out(dest, "w");
    tdir_t page = 0;
    do {
        if (page >= kMaxPages)
            fail(QStringLiteral("%1 holds too many pages").arg(source));
        // The index passed is that of the directory now current, which readSubDirectory needs to
        // find its way back; it is raised for the next round.
        copyPage(in, out, page++, compression);
    } while (TIFFReadDirectory(in.get()));
    out.close();
}

// Appends the first page of the source to dest. A position above 0 then moves it to that 1-based
// place, while 0 or less leaves it at the end.
void appendPage(const QString& source, const QString& dest, int compression,
                std::int32_t position) {
    {
        // Both files are closed at the end of this block, so the new page and its link are in the
        // file before PageChain opens it again.
        Tiff in(source, "r");
        Tiff out(dest, "a");
        copyPage(in, out, 0, compression);
        out.close();
    }
    if (position > 0)
        PageChain(dest).moveLastTo(static_cast<std::size_t>(position));
}

}  // namespace pixmoor::TiffPageTranscoder
