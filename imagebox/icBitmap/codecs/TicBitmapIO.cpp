// Loading and saving of the engine image: the reader is chosen by the first byte of the data,
// the file writer by the extension, the memory writer by the format number.
#include "imagebox/icBitmap/TicBitmap.h"

#include "imagebox/icBitmap/codecs/BmpCodec.h"
#include "imagebox/icBitmap/codecs/CodecErrors.h"
#include "imagebox/icBitmap/codecs/GifCodec.h"
#include "imagebox/icBitmap/codecs/HttpTransfer.h"
#include "imagebox/icBitmap/codecs/JpegCodec.h"
#include "imagebox/icBitmap/codecs/PcxCodec.h"
#include "imagebox/icBitmap/codecs/PngCodec.h"
#include "imagebox/icBitmap/codecs/PsdCodec.h"
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "imagebox/icBitmap/codecs/TiffPageInsert.h"
#include "imagebox/icBitmap/codecs/WbmpCodec.h"
#include "imagebox/icBitmap/icSaveFile.h"
#include "imagebox/icPDF/TicPDF.h"
#include "imagebox/jpegextra/FileMetaData.h"
#include "imagebox/jpegextra/JPEGMetaData.h"
#include "platform/imageformat/DeclaredSize.h"
#include "platform/imageformat/ImageContent.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace pixmoor::imagebox {

namespace {

using namespace codecs;

// None stands for "not recognised". PDF comes from extensions and format numbers but from no
// signature, so it is a format to write, not to read.
enum class Format { None, BMP, GIF, JPEG, PCX, PNG, PSD, TIFF, WBMP, PDF };

// Shared by the failure paths of ReadBinary, which hides a reader's own message behind this one
// text.
const QString kReadBinaryFailed = QStringLiteral("The ReadBinary method has failed to read an image.");

// One byte is a hint, not proof: 'I' and 'M' are the first letters of TIFF's two byte order marks,
// and 0x00 or 0x0A can open many other files. contentOf() gives the second opinion used for size
// checks and error texts.
Format formatOfSignature(std::uint8_t first) {
    switch (first) {
        case 0x00: return Format::WBMP;
        case 0x0A: return Format::PCX;
        case '8': return Format::PSD;
        case 'B': return Format::BMP;
        case 'G': return Format::GIF;
        case 'I':
        case 'M': return Format::TIFF;
        case 0x89: return Format::PNG;
        case 0xFF: return Format::JPEG;
        default: return Format::None;
    }
}

Format formatOfExtension(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    // The dot is searched in the bare file name, so dots in folder names do not count.
    // "scan.v2.TIFF" gives ".tiff"; a name without a dot gives an empty extension, which matches
    // no row.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot).toLower();
    static const struct {
        const char* ext;
        Format format;
    } kTable[] = {{".bmp", Format::BMP},  {".gif", Format::GIF},   {".pcx", Format::PCX},
                  {".png", Format::PNG},  {".jpg", Format::JPEG},  {".jpeg", Format::JPEG},
                  {".jpe", Format::JPEG}, {".wbmp", Format::WBMP}, {".wbm", Format::WBMP},
                  {".psd", Format::PSD},  {".tif", Format::TIFF},  {".tiff", Format::TIFF},
                  {".pdf", Format::PDF}};
    for (const auto& row : kTable)
        if (ext == QLatin1String(row.ext))
            return row.format;
    return Format::None;
}

// Maps the public format numbers to the internal ones. Values without a case give None, which
// WriteBinary turns into empty data and EncodedSize into 0.
Format formatOfMemory(TxGraphicsFormat format) {
    switch (format) {
        case gfBMP: return Format::BMP;
        case gfGIF: return Format::GIF;
        case gfJPG: return Format::JPEG;
        case gfPCX: return Format::PCX;
        case gfPNG: return Format::PNG;
        case gfWBMP: return Format::WBMP;
        case gfPSD: return Format::PSD;
        case gfTIF: return Format::TIFF;
        case gfPDF: return Format::PDF;
        default: return Format::None;
    }
}

// The engine's own numbering, used by PostImage.
Format formatOfEngineNumber(int number) {
    static const Format kOrder[] = {Format::BMP, Format::GIF, Format::JPEG, Format::PCX, Format::TIFF,
                                    Format::PNG, Format::PSD, Format::WBMP, Format::PDF};
    // Numbers outside 0 to 8 fall back to BMP instead of failing. The order is not that of the
    // Format enum: 4 is TIFF here.
    return number >= 0 && number <= 8 ? kOrder[number] : Format::BMP;
}

// Lets the format chosen by the first byte be compared with the content found in the header. PDF
// and None have no counterpart and give Unknown.
imageformat::Kind kindOfFormat(Format format) {
    using imageformat::Kind;
    switch (format) {
        case Format::BMP: return Kind::Bmp;
        case Format::GIF: return Kind::Gif;
        case Format::JPEG: return Kind::Jpeg;
        case Format::PCX: return Kind::Pcx;
        case Format::PNG: return Kind::Png;
        case Format::PSD: return Kind::Psd;
        case Format::TIFF: return Kind::Tiff;
        case Format::WBMP: return Kind::Wbmp;
        case Format::PDF:
        case Format::None: break;
    }
    return Kind::Unknown;
}

// Judges the data by its header, independently of formatOfSignature(). The two may disagree, and
// callers use that to word their errors.
imageformat::Kind contentOf(ByteSpan data) {
    return imageformat::fncDetect(imageformat::HeaderBytes::fromMemory(data.data, std::int64_t(data.size)));
}

// The size guard, before any pixel is decoded: data of the reader's format whose header
// declares a size beyond the engine's limits, or more than the data holds, is refused with a
// text that names the format and the size.
void guardSize(ByteSpan data, Format format, imageformat::Kind content) {
    // When the header tells of another format than the reader's, its declared size says nothing
    // about what this reader would do, so the data goes on to the reader and its own checks.
    if (content != kindOfFormat(format))
        return;
    // Width and height each get the whole pixel count as their limit, so a long, narrow image is
    // not refused for one side alone.
    static constexpr imageformat::SizeLimits kLimits{TBitmap::MaxPixelCount, TBitmap::MaxPixelCount};
    const QString refusal = imageformat::fncSizeRefusal(
        content, imageformat::HeaderBytes::fromMemory(data.data, std::int64_t(data.size)), kLimits);
    if (!refusal.isEmpty())
        throw EInvalidGraphic(refusal);
}

// The text of a file that no reader takes, by what its content is: the format it is, or the
// engine's word for a format it does not know.
QString unsupportedText(imageformat::Kind content) {
    const QString text = QStringLiteral("File is not a supported graphics format");
    if (content == imageformat::Kind::Unknown)
        return text;
    return text + QStringLiteral(" (%1 content)").arg(imageformat::fncKindName(content));
}

// Whether a reader's refusal text stands: the content is of the reader's format (a damaged
// file), or nothing is known of it and the reader was chosen by a first byte that belongs to
// its format alone. WBMP (0x00) and PCX (0x0A) start like many other files.
bool readerTextStands(Format format, imageformat::Kind content) {
    // A damaged PNG keeps the PNG reader's message. A text file that begins with a line feed
    // reaches the PCX reader by its 0x0A, and its refusal is replaced by the general text.
    if (content == kindOfFormat(format))
        return true;
    return content == imageformat::Kind::Unknown && format != Format::WBMP && format != Format::PCX;
}

// What a read takes besides the pixels: files take everything, memory reads leave out the
// JPEG quality estimate and the TIFF records.
enum class Source { File, Memory };

// The unit decides which pair of setters is used. Without a resolution in the data the image keeps
// the values it has, which is what lets takeMetadata fall back on Exif for a JPEG.
void applyResolution(TicBitmap& image, const ReadResult& r) {
    if (r.resolution == ResolutionKind::PelsPerMeter) {
        image.SetXPelsPerMeter(r.resolutionX);
        image.SetYPelsPerMeter(r.resolutionY);
    } else if (r.resolution == ResolutionKind::Dpi) {
        image.SetXDPI(r.resolutionX);
        image.SetYDPI(r.resolutionY);
    }
}

// A JPEG without a JFIF density (as cameras write them) takes the resolution of its Exif
// block: XResolution and YResolution per inch, or per centimetre for ResolutionUnit 3.
void resolutionFromExif(TicBitmap& image) {
    const TExif& exif = image.Exif();
    const auto perMetre = [&](const char* name) -> std::int32_t {
        // A tag that cannot be read as a number ends in an exception here and counts as 0, meaning
        // no usable resolution; it must not make the whole load fail.
        try {
            const double value = TExif::RationalToReal(exif.ValueByName(QLatin1String(name)));
            // An inch is 0.0254 m, so per inch times 10000 / 254 is per metre: 72 gives 2834.65,
            // rounded to 2835. Per centimetre, 28 gives 2800.
            const double factor =
                exif.ValueByName(QStringLiteral("ResolutionUnit")).trimmed() == QLatin1String("3")
                    ? 100.0
                    : 10000.0 / 254.0;
            // The range is tested on the floating-point value first, because converting one that
            // does not fit 32 bits is undefined.
            return value > 0 && value * factor < 2147483647.0 ? std::int32_t(value * factor + 0.5)
                                                              : 0;
        } catch (const EImageBoxError&) {
            return 0;
        }
    };
    const std::int32_t x = perMetre("XResolution"), y = perMetre("YResolution");
    // Both directions are needed; one alone would pair a new value with an old one of the other
    // axis.
    if (x > 0 && y > 0) {
        image.SetXPelsPerMeter(x);
        image.SetYPelsPerMeter(y);
    }
}

// Photoshop resources of the Exif block, the XMP packet and the ICC profile.
constexpr std::uint16_t kICCResource = 0x040F;
// psdResources() writes blocks under these ids and takePhotoshopBlocks() reads them back.
// jpegMetadata() removes the same three blocks from the Photoshop segments, since a JPEG has
// segments of its own for them.
constexpr std::uint16_t kExifResource = 0x0422;
constexpr std::uint16_t kXMPResource = 0x0424;
constexpr std::uint16_t kResolutionResource = 0x03ED;
// The length is given explicitly because the text contains zero bytes, at which a plain C string
// would end.
const QByteArray kExifSegmentHeader("Exif\0\0", 6);

// The Exif, XMP and ICC resources of a PSD file's resources.
void takePhotoshopBlocks(TicBitmap& image, const QByteArray& resources) {
    const QByteArray exif = TFileInfo::ResourceData(resources, kExifResource);
    // A PSD resource holds the Exif block without the JPEG segment header. The header is put in
    // front so that the list can read it like an APP1 payload; psdResources() cuts it off again
    // when writing.
    if (!exif.isEmpty())
        image.Exif().LoadFromStream(kExifSegmentHeader + exif, false);
    image.Extra().SetXMPPacket(TFileInfo::ResourceData(resources, kXMPResource));
    if (image.KeepICCProfile())
        image.SetICCProfile(TFileInfo::ResourceData(resources, kICCResource));
}

// File Info, Exif, XMP, comments and resolution. JPEG sets the resolution before it takes the
// Exif list (the list stays as read); a TIFF file takes the list first, so the resolution
// rewrites its resolution attributes; memory reads of TIFF data keep empty records.
void takeMetadata(TicBitmap& image, Format format, const ReadResult& r, ByteSpan data, Source source) {
    TFileInfo& info = image.FileInfo();
    // Done for every format, so that XMP and comments of an earlier image cannot remain when the
    // new data has none.
    image.Extra().Clear();
    switch (format) {
        case Format::JPEG: {
            applyResolution(image, r);
            info.Clear();
            // The Photoshop resources may be split over several segments.
            QByteArray resources;
            // The identifier is dropped from each segment and the rests are joined before parsing,
            // because a resource may begin in one segment and end in the next.
            bool photoshop = false;
            for (const QByteArray& block : r.app13Blocks) {
                if (block.startsWith(TFileInfo::PhotoshopIdentifier())) {
                    resources += block.mid(TFileInfo::PhotoshopIdentifier().size());
                    photoshop = true;
                }
            }
            // With at least one Photoshop segment the joined resources are parsed once. Otherwise
            // each APP13 block is offered by itself, in case it holds another layout.
            if (photoshop)
                info.ReadResources(resources);
            else
                for (const QByteArray& block : r.app13Blocks)
                    info.ReadAPP13(block);
            // APP1 carries both Exif and XMP. The Exif list is asked first, and what it declines
            // goes to the extra data.
            for (const QByteArray& block : r.app1Blocks)
                if (!image.Exif().LoadFromStream(block, false))
                    image.Extra().TakeAPP1(block);
            image.Extra().SetComments(r.comments);
            // The Exif list must be loaded by now, since the fallback takes its values from there.
            if (r.resolution == ResolutionKind::None)
                resolutionFromExif(image);
            break;
        }
        case Format::TIFF:
            if (source == Source::File) {
                // The list gets the whole file rather than one block, because TIFF tags refer to
                // their values by file offset. The directory offset selects the page that was
                // decoded.
                image.Exif().LoadFromStream(
                    QByteArrayView(reinterpret_cast<const char*>(data.data), qsizetype(data.size)), true,
                    std::int64_t(r.tiffDirectoryOffset));
                // The Photoshop resources are preferred; the separate IPTC tag is used when there
                // are none.
                if (!r.photoshopResources.isEmpty())
                    info.ReadResources(r.photoshopResources);
                else if (!r.iptcData.isEmpty())
                    info.ReadIPTCData(r.iptcData);
                image.Extra().SetXMPPacket(r.xmpPacket);
            }
            applyResolution(image, r);
            break;
        case Format::PSD:
            info.ReadResources(r.photoshopResources);
            takePhotoshopBlocks(image, r.photoshopResources);
            applyResolution(image, r);
            break;
        // The remaining formats bring nothing but a resolution.
        default: applyResolution(image, r); break;
    }
}

// A JPEG wanted only fitted into a box (0 x 0: no box), and the size of the image in the file.
struct FitDecode {
    // The box and the resample flag go into decode(); fullWidth and fullHeight come back from the
    // JPEG reader and stay 0 for the other formats.
    std::int32_t width = 0, height = 0;
    bool resample = false;
    std::int32_t fullWidth = 0, fullHeight = 0;
};

// Runs the codec for the format and then moves its ReadResult into the image. The image must
// already carry KeepICCProfile and UseLZW, which are read from it here; callers therefore set both
// on a temporary before the call. Errors of a codec pass through, so that temporary is also what
// keeps a failed read away from the caller's picture.
void decode(ByteSpan data, Format format, TicBitmap& image, int page, Source source,
            FitDecode* fit = nullptr) {
    ReadResult r;
    switch (format) {
        case Format::BMP: BmpCodec::Read(data, image, r); break;
        case Format::GIF: GifCodec::Read(data, image, r); break;
        case Format::PCX: PcxCodec::Read(data, image, r); break;
        case Format::WBMP: WbmpCodec::Read(data, image); break;
        case Format::PNG: PngCodec::Read(data, image, r); break;
        case Format::PSD: PsdCodec::Read(data, image, r); break;
        case Format::JPEG: {
            JpegCodec::ReadOptions options;
            options.keepICCProfile = image.KeepICCProfile();
            options.estimateQuality = source == Source::File;
            if (fit) {
                options.fitWidth = fit->width;
                options.fitHeight = fit->height;
                options.fitResample = fit->resample;
            }
            // Without a fit request the reader gets null pointers in place of the two places for
            // the full size.
            JpegCodec::Read(data, image, r, options, fit ? &fit->fullWidth : nullptr,
                            fit ? &fit->fullHeight : nullptr);
            break;
        }
        case Format::TIFF: {
            TiffCodec::ReadOptions options;
            // Pages count from 1; zero and negative numbers mean the first page.
            options.page = std::max(page, 1);
            options.keepICCProfile = image.KeepICCProfile();
            options.useLZW = image.UseLZW();
            TiffCodec::Read(data, image, r, options);
            break;
        }
        case Format::PDF:
        case Format::None: throw EInvalidFormat(QStringLiteral("File is not a supported graphics format"));
    }
    takeMetadata(image, format, r, data, source);
    image.SetTransparent(r.transparent);
    // An image without a transparent colour gets white as background, whatever the codec left in
    // the result.
    image.SetBGColor(r.transparent ? r.bgColor : 0xFFFFFF);
    image.SetWasCMYK(r.wasCMYK);
    if (format == Format::JPEG) {
        image.SetProgressiveJPEG(r.progressive);
        image.SetJPEGApproxQuality(r.approxQuality);
        image.SetJPEGApproxQualityError(r.approxQualityError);
        image.SetJPEGDamage(r.damage);
    }
    // Remembered so that saving the image as TIFF again uses the same compression; tiffPageOf()
    // reads it back.
    if (format == Format::TIFF)
        image.SetCompression(TxCompression(r.compression));
    // Only these two readers deliver a profile in the result. A PSD profile was already taken from
    // the resources, and setting the empty one here would wipe it out.
    if (image.KeepICCProfile() && (format == Format::JPEG || format == Format::TIFF))
        image.SetICCProfile(r.iccProfile);
    // Comes last, when pixels and palette are in place.
    image.DetectColorFormat();
}

// Which records a write carries where the callers differ.
struct Purpose {
    // The defaults are those of SaveImageFile, which writes every record. The other writers switch
    // off what they do not carry.
    bool tiffExif = true;
    bool tiffResolution = true;
    bool psdResolution = true;
    bool tiffICC = true;
};

// The names of metadata blocks a write had to leave out, for the caller to tell.
using LostBlocks = QStringList;

// Builds a page's Exif and GPS directories at a file offset through the Exif list's TIFF
// mode, which writes the pointer entries, the next-directory field and then the directories;
// the directories are cut out of that and the pointer values read back. Offset 0 only tells
// which directories there will be. The list writes little-endian files only.
TiffCodec::ExifBuilder exifBuilderFor(const TExif& exif) {
    // An empty function tells the TIFF writer that there are no directories to build.
    if (exif.IsEmpty())
        return {};
    // The list is captured by reference, so the image that owns it must outlive the page that
    // holds this function.
    return [&exif](std::uint32_t offset, bool bigEndian) {
        TiffCodec::ExifDirectories dirs;
        if (bigEndian)
            return dirs;
        QByteArray stream;
        // The first pass at offset 0 finds out how many pointer entries the list writes, which the
        // start position below depends on.
        const int pointers = exif.SaveToStream(stream, true, 0);
        // The entries (12 bytes each) and the 4-byte next-directory field precede the directories,
        // so the write starts that much earlier. For offset 200 and 2 pointers it starts at 172:
        // entries from 172 to 195, the field from 196, directories from 200.
        const std::int64_t start = std::int64_t(offset) - 12 * pointers - 4;
        if (offset != 0 && pointers > 0) {
            // The second pass replaces the trial output, whose offsets were reckoned for position
            // 0.
            stream.clear();
            exif.SaveToStream(stream, true, start);
        }
        const std::int64_t base = offset != 0 ? start : 0;
        for (int i = 0; i < pointers; ++i) {
            // A TIFF entry is tag (2 bytes), type (2), count (4) and value (4), low byte first.
            // Tag 34665 points to the Exif directory; the other pointer is taken as GPS.
            const auto* entry = reinterpret_cast<const std::uint8_t*>(stream.constData() + base + 12 * i);
            const std::uint32_t tag = entry[0] | (entry[1] << 8);
            const std::uint32_t value = entry[8] | (entry[9] << 8) | (entry[10] << 16) | (std::uint32_t(entry[11]) << 24);
            (tag == 34665 ? dirs.exifOffset : dirs.gpsOffset) = value;
        }
        // Only what lies from the offset on belongs to the directories. For offset 0 the bytes
        // stay empty and just the pointer values tell what will exist.
        if (offset != 0 && pointers > 0)
            dirs.bytes = stream.mid(qsizetype(offset));
        return dirs;
    };
}

QByteArray exifText(const TExif& exif, const char* name) {
    const QString value = exif.ValueByName(QLatin1String(name));
    // The same switch that governs how the list reads its texts decides the encoding; in Latin-1,
    // characters outside that set are lost.
    return exif.ExifConvertUTF8() ? value.toUtf8() : value.toLatin1();
}

// Pixel depths a writer takes.
enum class Depths { Processed, Palette, OneBit };

// The image itself when a writer takes its depth, else a converted copy in `scratch`.
const TicBitmap& withDepth(const TicBitmap& image, TicBitmap& scratch, Depths depths,
                           TxColorFormat fallback) {
    const int depth = image.BitsPerPixel();
    const bool palette = depth == 1 || depth == 4 || depth == 8;
    // Each level includes the one before it: OneBit takes 1 bit, Palette adds 4 and 8, Processed
    // adds 24.
    const bool fits = (depths == Depths::OneBit && depth == 1) ||
                      (depths == Depths::Palette && palette) ||
                      (depths == Depths::Processed && (palette || depth == 24));
    if (fits)
        return image;
    // The conversion works on a copy, so saving in a poorer format leaves the caller's picture as
    // it is. The returned reference may point into scratch, which must live as long as the result
    // is used.
    scratch.Assign(image);
    // Depths such as 32 bits go through 24 bits first, and the reduction to 256 colours then
    // starts from there.
    if (fallback == cf256Color && depth > 8 && depth != 24)
        scratch.SetColorFormat(cf24bit);
    scratch.SetColorFormat(fallback);
    return scratch;
}

// The TIFF page of an image as the file writer makes it; Group 4 compression first turns the
// image into cfMonoBW.
TiffCodec::Page tiffPageOf(TicBitmap& image, TicBitmap& scratch, const WriteOptions& options,
                           const Purpose& purpose) {
    // This changes the caller's own image, not a copy: after a Group 4 save it stays black and
    // white. It is the reason why the writing methods that can reach this take a non-const image.
    if (image.Compression() == cmGroup4)
        image.SetColorFormat(cfMonoBW);
    TiffCodec::Page page;
    // The page keeps a pointer to the image or to scratch, so both must stay alive until the page
    // has been written.
    page.image = &withDepth(image, scratch, Depths::Processed, cf24bit);
    page.compression = image.Compression();
    if (purpose.tiffResolution) {
        page.xDpi = options.xDpi;
        page.yDpi = options.yDpi;
    }
    if (purpose.tiffICC)
        page.iccProfile = options.iccProfile;
    // The IPTC data is written a second time as a tag of its own, for readers that do not look
    // into the Photoshop resources.
    if (image.FileInfo().HasResources()) {
        page.photoshopResources = image.FileInfo().WriteResources();
        if (image.FileInfo().HasFileInfo())
            page.iptcData = image.FileInfo().WriteIPTCData();
    }
    page.xmpPacket = image.Extra().XMPPacket();
    if (purpose.tiffExif) {
        // Entries that an Exif list brought along from a JPEG's main directory are copied into the
        // page's directory. For lists from elsewhere this is skipped.
        if (const TExifCarried* carried = image.Exif().Carried(); carried && carried->FromJPEG)
            for (const TExifRawEntry& e : carried->Main)
                page.extraEntries.push_back({e.Tag, e.Type, e.Count, carried->ValueIn(e, false)});
        const TExif& exif = image.Exif();
        // These texts belong to the TIFF page's main directory, so they are passed one by one; the
        // Exif and GPS directories follow through the builder.
        page.description = exifText(exif, "ImageDescription");
        page.make = exifText(exif, "Make");
        page.model = exifText(exif, "Model");
        page.software = exifText(exif, "Software");
        page.dateTime = exifText(exif, "DateTime");
        page.artist = exifText(exif, "Artist");
        page.copyright = exifText(exif, "Copyright");
        // A missing or non-numeric value gives 0, as toInt() does for text it cannot convert.
        page.orientation = exif.ValueByName(QStringLiteral("Orientation")).toInt();
        page.exif = exifBuilderFor(exif);
    }
    return page;
}

// A one-page PDF of the image: a Group 4 page for cfMonoBW, else a JPEG page.
TicPDF onePagePDF(const TicBitmap& image, int quality) {
    TicPDF pdf;
    if (image.ColorFormat() == cfMonoBW)
        pdf.AddFaxImage(image, 1);
    else
        pdf.AddJPEGImage(image, 1, quality);
    return pdf;
}

WriteOptions writeOptionsOf(const TicBitmap& image, bool useLZW, int quality) {
    WriteOptions options;
    // Out-of-range quality is pulled to the nearest end: 0 becomes 1 and 150 becomes 100.
    options.jpegQuality = std::clamp(quality, 1, 100);
    options.progressive = image.ProgressiveJPEG();
    options.useLZW = useLZW;
    options.transparent = image.Transparent();
    options.bgColor = image.BGColor();
    options.compression = image.Compression();
    options.xDpi = image.XDPI();
    options.yDpi = image.YDPI();
    // The one place where a profile enters the options. Without KeepICCProfile it stays empty, and
    // the writers that go by it have none to embed.
    if (image.KeepICCProfile())
        options.iccProfile = image.ICCProfile();
    return options;
}

// The metadata segments of a JPEG file: Exif, XMP, ICC profile, Photoshop resources and
// comments. An Exif list that cannot be built leaves the file without Exif.
void jpegMetadata(const TicBitmap& image, WriteOptions& options, LostBlocks& lost) {
    if (image.Exif().HasBlock()) {
        try {
            options.exifApp1 = image.Exif().APP1Payload(&lost);
        } catch (const EImageBoxError&) {
            // A partly built segment must not be written, so it is emptied and the block reported
            // as lost. The picture itself is still saved.
            options.exifApp1.clear();
            lost << QStringLiteral("EXIF");
        }
    }
    for (const QByteArray& segment : image.Extra().XMPSegments()) {
        // A JPEG segment has a 16-bit length, so an XMP packet beyond the limit cannot be stored.
        // It is left out and named once, however many segments are affected.
        if (std::size_t(segment.size()) <= JpegCodec::kMaxSegmentData)
            options.xmpSegments.push_back(segment);
        else if (!lost.contains(QStringLiteral("XMP")))
            lost << QStringLiteral("XMP");
    }
    // An empty split of a non-empty profile means that it does not fit into segments. It is only
    // reported here.
    if (!options.iccProfile.isEmpty() && JpegCodec::SplitIccProfile(options.iccProfile).empty())
        lost << QStringLiteral("ICC profile");
    // The Exif, XMP and ICC resources of a Photoshop file have segments of their own here.
    if (image.FileInfo().HasResources())
        options.app13Segments = TFileInfo::SplitAPP13(TFileInfo::WithoutResources(
            image.FileInfo().WriteResources(), {kExifResource, kXMPResource, kICCResource}));
    options.comments = image.Extra().Comments();
}

// The Photoshop resources of a PSD file: the File Info's (without the resolution the writer
// puts in itself, and without the blocks added here), the Exif block, the XMP packet and the
// ICC profile.
QByteArray psdResources(const TicBitmap& image, const WriteOptions& options, LostBlocks& lost) {
    QByteArray resources;
    if (image.FileInfo().HasResources()) {
        // These three are added again below from the image's current state; leaving the old ones
        // in would put two blocks with the same id into the file.
        std::initializer_list<std::uint16_t> own = {kExifResource, kXMPResource, kICCResource};
        resources = TFileInfo::WithoutResources(image.FileInfo().WriteResources(), own);
        // Without a valid dpi pair the writer puts in no resolution of its own, so the File Info's
        // one is kept.
        if (options.xDpi > 0 && options.yDpi > 0)
            resources = TFileInfo::WithoutResources(resources, {kResolutionResource});
    }
    if (image.Exif().HasBlock()) {
        try {
            const QByteArray app1 = image.Exif().APP1Payload(&lost);
            // The first 6 bytes are the JPEG segment header, which the PSD resource does not have.
            // An empty payload adds no resource at all.
            if (!app1.isEmpty())
                resources +=
                    TFileInfo::Resource(kExifResource, app1.mid(kExifSegmentHeader.size()));
        } catch (const EImageBoxError&) {
            lost << QStringLiteral("EXIF");
        }
    }
    if (image.Extra().HasXMP())
        resources += TFileInfo::Resource(kXMPResource, image.Extra().XMPPacket());
    // The resource holds one plain packet, so the extended part and, further down, JPEG comments
    // have no place in the file and are reported.
    if (image.Extra().HasExtendedXMP())
        lost << QStringLiteral("extended XMP");
    if (!options.iccProfile.isEmpty())
        resources += TFileInfo::Resource(kICCResource, options.iccProfile);
    if (!image.Extra().Comments().empty())
        lost << QStringLiteral("JPEG comment");
    return resources;
}

// The common path of all writers except the insert methods: options are drawn from the image, its
// depth is fitted to the format, and the codec returns the complete file in memory. The list of
// lost blocks is filled only for JPEG, PSD and TIFF; the other formats return from inside the
// switch and leave *lostBlocks untouched.
QByteArray encode(TicBitmap& image, Format format, bool useLZW, int quality, const Purpose& purpose,
                  LostBlocks* lostBlocks = nullptr) {
    if (image.Empty())
        throw EInvalidGraphic(QStringLiteral("There is no image to write"));
    WriteOptions options = writeOptionsOf(image, useLZW, quality);
    // Declared outside the switch because a converted image must outlive the codec call that reads
    // it.
    TicBitmap scratch;
    LostBlocks lost;
    QByteArray encoded;
    switch (format) {
        case Format::BMP: return BmpCodec::Write(image);
        case Format::GIF: return GifCodec::Write(withDepth(image, scratch, Depths::Palette, cf256Color), options);
        case Format::PCX:
            return PcxCodec::Write(withDepth(image, scratch, Depths::Processed, cf24bit), options.xDpi,
                                   options.yDpi);
        case Format::PNG: return PngCodec::Write(withDepth(image, scratch, Depths::Processed, cf24bit), options);
        case Format::JPEG:
            jpegMetadata(image, options, lost);
            encoded = JpegCodec::Write(image, options);
            break;
        case Format::WBMP: return WbmpCodec::Write(withDepth(image, scratch, Depths::OneBit, cfMonoBW));
        case Format::PSD:
            // Must come before psdResources(), which looks at these values to decide whether the
            // File Info's own resolution stays.
            if (!purpose.psdResolution)
                options.xDpi = options.yDpi = 0;
            options.photoshopResources = psdResources(image, options, lost);
            encoded =
                PsdCodec::Write(withDepth(image, scratch, Depths::Processed, cf24bit), options);
            break;
        case Format::TIFF:
            // The File Info and XMP are put into the page by tiffPageOf(), whatever the purpose
            // says about Exif.
            encoded = TiffCodec::Write({tiffPageOf(image, scratch, options, purpose)});
            // Callers that leave Exif out do not ask for a loss report either, so nothing is
            // gathered for them.
            if (purpose.tiffExif) {
                if (!image.Extra().Comments().empty())
                    lost << QStringLiteral("JPEG comment");
                if (image.Extra().HasExtendedXMP())
                    lost << QStringLiteral("extended XMP");
            }
            break;
        case Format::PDF: return onePagePDF(image, options.jpegQuality).Document();
        case Format::None:
            throw EInvalidFormat(
                QStringLiteral("File extension is not a supported graphics format"));
    }
    if (lostBlocks)
        *lostBlocks = lost;
    return encoded;
}

// Reads a whole file, mapped where the system allows it.
class FileData {
public:
    // The span points into the mapping or into copy_, both owned by this object, so it is valid
    // only while the object lives. A file of size 0 is not mapped and ends with an empty span,
    // which callers must test before they look at the first byte.
    explicit FileData(const QString& fileName) : file_(fileName) {
        if (!file_.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file_.errorString()));
        const qint64 size = file_.size();
        if (size > 0) {
            const uchar* mapped = file_.map(0, size);
            if (mapped) {
                span_ = {mapped, std::size_t(size)};
                return;
            }
        }
        copy_ = file_.readAll();
        span_ = SpanOf(copy_);
    }
    ByteSpan span() const { return span_; }

private:
    QFile file_;
    QByteArray copy_;
    ByteSpan span_;
};

}  // namespace

std::pair<int, int> TicBitmap::LoadImageFile(const QString& fileName, int page, int fitWidth,
                                             int fitHeight, bool fitResample) {
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        throw EFOpenError(QStringLiteral("File not found: ") + info.fileName());
    const FileData data(fileName);
    // Tested before the first byte is read below.
    if (data.span().size == 0)
        throw EReadError(QStringLiteral("Stream read error"));
    const Format format = formatOfSignature(data.span().data[0]);
    const imageformat::Kind content = contentOf(data.span());
    if (format == Format::None)
        throw EInvalidFormat(unsupportedText(content));

    // Decoding goes into a temporary that takes over the two settings decode() looks at. If
    // anything throws, this image keeps its old contents.
    TicBitmap temp;
    temp.SetKeepICCProfile(KeepICCProfile());
    temp.SetUseLZW(UseLZW());
    FitDecode fit{fitWidth, fitHeight, fitResample};
    // With LZW switched off a GIF is not decoded, and the empty temporary is assigned below.
    // ReadBinary and LoadFromURL throw in the same case.
    if (format != Format::GIF || UseLZW()) {
        // Outside the try block, so that the text naming the format and the size reaches the
        // caller unchanged.
        guardSize(data.span(), format, content);
        try {
            decode(data.span(), format, temp, page, Source::File, &fit);
        } catch (const EImageBoxError& e) {
            // Two kinds of error are reworded below: invalid data and a premature end of the data.
            // Others pass on as they are.
            const bool invalid = dynamic_cast<const EInvalidGraphic*>(&e) != nullptr;
            if (!invalid && !dynamic_cast<const EReadError*>(&e))
                throw;
            if (!readerTextStands(format, content))
                throw EInvalidGraphic(unsupportedText(content));
            // Only invalid JPEG data gets the text with the file name; a read error of a JPEG and
            // the errors of other formats keep the codec's wording.
            if (format != Format::JPEG || !invalid)
                throw;
            throw EInvalidGraphic(QStringLiteral("The file %1 is corrupt or not in JPG format.")
                                      .arg(info.fileName()));
        }
    }
    Assign(std::move(temp));
    DetectColorFormat();
    // With a fit box the decoded JPEG can be smaller than the one in the file, so the size in the
    // file is returned. For other formats it is the size of the image just loaded.
    if (format == Format::JPEG && fit.fullWidth > 0)
        return {fit.fullWidth, fit.fullHeight};
    return {Width(), Height()};
}

void TicBitmap::ReadMetaData(const QString& fileName, int page) {
    const QFileInfo info(fileName);
    // A missing file or a folder is passed over without an error, and the records stay as they
    // were. LoadImageFile throws here.
    if (!info.exists() || info.isDir())
        return;
    const QString unreadable = QStringLiteral("Error reading file. It may be corrupt or not in the correct format.");
    // The optional allows the object to be built inside the try block and still live on after it,
    // since the span read from it is needed to the end.
    std::optional<FileData> data;
    try {
        data.emplace(fileName);
    } catch (const EImageBoxError&) {
        throw EInvalidGraphic(unreadable);
    }
    const ByteSpan span = data->span();
    const Format format = span.size == 0 ? Format::None : formatOfSignature(span.data[0]);
    if (format != Format::JPEG && format != Format::TIFF)
        throw EInvalidFormat(QStringLiteral("File is not in JPEG or TIFF format"));
    TicBitmap temp;
    // Has to be set before the list is loaded, as it governs how the texts are converted.
    temp.Exif().SetExifConvertUTF8(Exif().ExifConvertUTF8());
    ReadResult r;
    try {
        if (format == Format::JPEG) {
            JpegCodec::ReadOptions options;
            options.estimateQuality = false;
            // The codec is asked for the records alone, so the size guard for pixels is not called
            // on this path.
            options.metadataOnly = true;
            JpegCodec::Read(span, temp, r, options);
        } else {
            TiffCodec::ReadOptions options;
            options.page = std::max(page, 1);
            options.metadataOnly = true;
            TiffCodec::Read(span, temp, r, options);
        }
    } catch (const EImageBoxError&) {
        throw EInvalidGraphic(unreadable);
    }
    takeMetadata(temp, format, r, span, Source::File);
    applyResolution(*this, r);
    // Only File Info and Exif are copied over. The pixels of this image and its XMP and comments
    // are left alone.
    fileInfo_.Assign(temp.FileInfo());
    exif_.Assign(temp.Exif());
}

QStringList TicBitmap::SaveImageFile(const QString& fileName, bool useLZW, int jpegQuality) {
    const Format format = formatOfExtension(fileName);
    if (format == Format::None)
        throw EInvalidFormat(QStringLiteral("File extension is not a supported graphics format"));
    LostBlocks lost;
    // The whole file is encoded before SaveFileParts is called, so an encoding error leaves an
    // existing file untouched.
    SaveFileParts(fileName, {encode(*this, format, useLZW, jpegQuality, Purpose{}, &lost)});
    return lost;
}

void TicBitmap::InsertTIF(const QString& source, const QString& dest, int page) {
    if (Empty())
        throw EInvalidGraphic(QStringLiteral("There is no image to write"));
    const QString from = source.trimmed();
    // An empty destination means that the source file itself is rewritten.
    const QString to = dest.trimmed().isEmpty() ? from : dest.trimmed();
    Purpose purpose;
    purpose.tiffExif = false;
    purpose.tiffICC = false;
    TicBitmap scratch;
    // The flags for LZW and quality have no effect here: a page takes only the resolution and the
    // profile from the options, and its compression from the image.
    const TiffCodec::Page tiffPage = tiffPageOf(*this, scratch, writeOptionsOf(*this, false, 100), purpose);
    const QFileInfo info(from);
    if (!info.exists() || info.isDir()) {
        // Without a source file there is nothing to insert into, so the page becomes a new
        // single-page file.
        SaveFileParts(to, {TiffCodec::Write({tiffPage})});
        return;
    }
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(from, file.errorString()));
    QByteArray data = file.readAll();
    // The insertion happens in memory, and the file is written only once it has succeeded.
    TiffCodec::InsertPage(data, tiffPage, page);
    SaveFileParts(to, {data});
}

void TicBitmap::InsertPDF(const QString& source, const QString& dest, int page, int jpegQuality) const {
    if (Empty())
        throw EInvalidGraphic(QStringLiteral("There is no image to write"));
    const QString from = source.trimmed();
    // An empty destination again means the source. The quality matters for a JPEG page only; a
    // cfMonoBW image goes in as a fax page.
    onePagePDF(*this, std::clamp(jpegQuality, 1, 100)).InsertIntoFile(from, dest.trimmed().isEmpty() ? from : dest.trimmed(), page);
}

void TicBitmap::OverwriteMetaData(const QString& fileName) const {
    // Just the File Info and the Exif list are handed over; XMP and comments held by this image
    // are not part of it.
    OverwriteJPEGMetaData(fileName, fileInfo_, exif_);
}

void TicBitmap::WriteMetaData(const QString& fileName) const {
    OverwriteFileMetaData(fileName, fileInfo_, exif_);
}

void TicBitmap::ReadBinary(const QByteArray& data, int page) {
    if (data.isEmpty())
        throw EInvalidGraphic(kReadBinaryFailed);
    const Format format = formatOfSignature(std::uint8_t(data[0]));
    if (format == Format::None)
        throw EInvalidFormat(QStringLiteral("Data is not in a supported graphics format"));
    // Refused up front when LZW is off, with the same text as a failed decode.
    if (format == Format::GIF && !UseLZW())
        throw EInvalidGraphic(kReadBinaryFailed);
    TicBitmap temp;
    temp.SetKeepICCProfile(KeepICCProfile());
    temp.SetUseLZW(UseLZW());
    try {
        // Inside the try block, unlike in LoadImageFile, so a refused size also ends in the
        // general text. Errors of other types than EInvalidGraphic keep their own wording.
        guardSize(SpanOf(data), format, contentOf(SpanOf(data)));
        decode(SpanOf(data), format, temp, page, Source::Memory);
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(kReadBinaryFailed);
    }
    // A reader that returned without an error but also without rows counts as a failure, and the
    // current image stays.
    if (temp.Height() == 0)
        throw EInvalidGraphic(kReadBinaryFailed);
    Assign(std::move(temp));
    DetectColorFormat();
}

QByteArray TicBitmap::WriteBinary(TxGraphicsFormat format, bool useLZW, int jpegQuality) {
    const Format f = formatOfMemory(format);
    // PDF has no memory form here and gives empty data like an unknown number, without an
    // exception. EncodedSize does accept it.
    if (f == Format::None || f == Format::PDF)
        return {};
    Purpose purpose;
    // Exif directories, the main directory's texts and the orientation are left out of TIFF data
    // made in memory; resolution and ICC profile stay in.
    purpose.tiffExif = false;
    return encode(*this, f, useLZW, jpegQuality, purpose);
}

std::int64_t TicBitmap::EncodedSize(TxGraphicsFormat format, bool useLZW, int jpegQuality) {
    const Format f = formatOfMemory(format);
    if (f == Format::None)
        return 0;
    // The size is found by a complete encoding whose result is thrown away, so it costs as much as
    // a save. Because Exif and resolution records are off, it can differ from the size of a saved
    // file.
    Purpose purpose;
    purpose.tiffExif = false;
    purpose.tiffResolution = false;
    purpose.psdResolution = false;
    return encode(*this, f, useLZW, jpegQuality, purpose).size();
}

// The first 14 bytes are the BMP file header; what remains is the bitmap information, the palette
// if there is one, and the pixels.
QByteArray TicBitmap::PictureData() const { return BmpCodec::Write(*this).mid(14); }

void TicBitmap::LoadFromURL(const QString& url, const QString& userName, const QString& password,
                            int page, const QString& userAgent) {
    HttpOptions options;
    options.userName = userName;
    options.password = password;
    options.userAgent = userAgent;
    QByteArray data;
    // Each failure of the transfer, whatever its type, becomes one EInvalidGraphic, so the cause
    // does not reach the caller.
    try {
        data = HttpGet(QUrl(url.trimmed()), options);
    } catch (const std::exception&) {
        throw EInvalidGraphic(QStringLiteral("The ReadURL method has failed to read an image."));
    }
    const QString failed = QStringLiteral("The LoadFromURL method has failed to read an image.");
    // From here on the downloaded data is treated as in ReadBinary, as a memory read: there is no
    // JPEG quality estimate, and TIFF data brings no Exif or File Info.
    const Format format = data.isEmpty() ? Format::None : formatOfSignature(std::uint8_t(data[0]));
    if (format == Format::None)
        throw EInvalidFormat(QStringLiteral("Image type specified is not a supported format."));
    if (format == Format::GIF && !UseLZW())
        throw EInvalidGraphic(failed);
    TicBitmap temp;
    temp.SetKeepICCProfile(KeepICCProfile());
    temp.SetUseLZW(UseLZW());
    try {
        guardSize(SpanOf(data), format, contentOf(SpanOf(data)));
        decode(SpanOf(data), format, temp, page, Source::Memory);
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(failed);
    }
    if (temp.Height() == 0)
        throw EInvalidGraphic(failed);
    // The current image is replaced only at this point, after download, check and decoding have
    // succeeded.
    Assign(std::move(temp));
    DetectColorFormat();
}

bool TicBitmap::PostImage(const QString& url, const QString& fileName, const QString& fieldName,
                          int format, const QStringList& formVars, bool useLZW, int jpegQuality,
                          int& returnCode) {
    Purpose purpose;
    purpose.tiffExif = false;
    // An empty image or a failed encoding throws before anything is sent, and returnCode is then
    // not set.
    const QByteArray data = encode(*this, formatOfEngineNumber(format), useLZW, jpegQuality, purpose);
    const HttpPostResult result =
        HttpPostFile(QUrl(url.trimmed()), fileName, fieldName, data, formVars, HttpOptions{});
    returnCode = result.statusCode;
    // Only status 200 counts as success. A server that answers 201 or 204 gives false, and the
    // caller can tell by returnCode.
    return result.sent && result.statusCode == 200;
}

}  // namespace pixmoor::imagebox
