/*
 * Converts between QImage and JPEG 2000 through OpenJPEG. read() checks the signature, sets up a
 * codec, reads the header, tests the picture size and only then decodes; toQImage() scales up to
 * four components to 8 bits and assembles the rows. write() copies the picture into three 8-bit
 * planes, so transparency is not stored, chooses the rate and resolution levels, and compresses
 * into a temporary file named by app::replaceFile. Each codec writes its first error text into a
 * QString of the caller, which ends up in the exception.
 */
#include "platform/graphicengine/Jpeg2000.h"

#include "platform/app/ReplaceFile.h"
#include "platform/graphicengine/FileBytes.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/ImageLimits.h"

#include <QFile>
#include <QThread>

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pixmoor::graphicengine::Jpeg2000 {

namespace {

// The explicit length matters because the signature starts with zero bytes: as a C string it would
// be empty, and every file would match it.
const QByteArray kJp2Signature("\x00\x00\x00\x0cjP  \r\n\x87\n", 12);
const QByteArray kJ2kSignature("\xff\x4f\xff\x51", 4);

// opj_codec_t and opj_stream_t are both void: each handle gets its own deleter type.
struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
using Codec = std::unique_ptr<opj_codec_t, CodecDeleter>;
using Stream = std::unique_ptr<opj_stream_t, StreamDeleter>;
using Image = std::unique_ptr<opj_image_t, ImageDeleter>;

// Only the first message is kept, so the exception reports the earliest failure even if the
// library goes on to complain about its consequences.
void collectError(const char* msg, void* user) {
    auto* text = static_cast<QString*>(user);
    if (text->isEmpty())
        *text = QString::fromLocal8Bit(msg).trimmed();
}
void ignore(const char*, void*) {}

// The codec keeps the `error` pointer, so the string must outlive it. Callers declare the string
// before the codec for that reason.
void setHandlers(opj_codec_t* codec, QString* error) {
    opj_set_error_handler(codec, collectError, error);
    opj_set_warning_handler(codec, ignore, nullptr);
    opj_set_info_handler(codec, ignore, nullptr);
}

[[noreturn]] void fail(const QString& what, const QString& error) {
    throw GraphicEngineError(error.isEmpty() ? what + u'.' : what + QStringLiteral(": ") + error);
}

// Sample of component `c` at picture position (x, y), scaled to 8 bits.
struct Plane {
    // Borrowed from the opj_image_t, which must stay alive as long as the plane is used.
    const OPJ_INT32* data;
    // One sample covers dx by dy picture pixels. `shift` is the precision minus 8, negative for
    // samples of fewer than 8 bits.
    int width, height, dx, dy, shift;
    OPJ_INT32 offset, maxValue;
};

// Precision is held to 1..31 so that the shifts fit their types, and dx and dy to at least 1
// because sample8() divides by them. A signed 12-bit component gets shift 4, offset 2048 and
// maxValue 4095, so -2048 becomes 0 and 2047 becomes 4095 >> 4 = 255.
Plane planeOf(const opj_image_comp_t& c) {
    const int prec = int(std::clamp<OPJ_UINT32>(c.prec, 1, 31));
    return {c.data,
            int(c.w),
            int(c.h),
            int(std::max<OPJ_UINT32>(c.dx, 1)),
            int(std::max<OPJ_UINT32>(c.dy, 1)),
            prec - 8,
            c.sgnd ? (OPJ_INT32(1) << (prec - 1)) : 0,
            OPJ_INT32((qint64(1) << prec) - 1)};
}

// Subsampled components are enlarged by repetition: with dx = 2, columns 6 and 7 both read sample
// 3. The minimum repeats the last sample where a component is narrower or lower than the picture
// needs.
inline int sample8(const Plane& p, int x, int y) {
    const int px = std::min(x / p.dx, p.width - 1);
    const int py = std::min(y / p.dy, p.height - 1);
    OPJ_INT32 v = p.data[qsizetype(py) * p.width + px] + p.offset;
    // Clamping comes before the shift, since a value outside the declared precision would
    // otherwise leave 0..255 and wrap in qRgba().
    v = std::clamp<OPJ_INT32>(v, 0, p.maxValue);
    return p.shift >= 0 ? int(v >> p.shift) : int(v << -p.shift);
}

// Chroma is centred on 128. For y = 100, cb = 128, cr = 228 the result is red 240, green 29, blue
// 100. Strong chroma can push a channel outside 0..255, hence the clamp.
inline QRgb fromYcc(int y, int cb, int cr) {
    const double r = y + 1.402 * (cr - 128);
    const double g = y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128);
    const double b = y + 1.772 * (cb - 128);
    auto c = [](double v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
    return qRgb(c(r), c(g), c(b));
}

// The meaning of the components follows from their number: 1 is grey, 2 grey with alpha, 3 colour,
// 4 or more colour with alpha, where those after the fourth are ignored. read() has already
// checked the size, so the conversions to int keep the value.
QImage toQImage(const opj_image_t& img) {
    const int width = int(img.x1 - img.x0), height = int(img.y1 - img.y0);
    const int comps = int(img.numcomps);
    if (comps < 1)
        throw GraphicEngineError(QStringLiteral("The JPEG 2000 image has no colour components."));
    QList<Plane> planes;
    for (int i = 0; i < std::min(comps, 4); ++i) {
        // A component with no width or height would make sample8() compute the index -1.
        if (!img.comps[i].data || img.comps[i].w == 0 || img.comps[i].h == 0)
            throw GraphicEngineError(QStringLiteral("The JPEG 2000 image is incomplete."));
        planes.append(planeOf(img.comps[i]));
    }
    const bool colour = comps >= 3;
    const bool alpha = comps == 2 || comps >= 4;
    // Conversion happens only when the library reports sYCC; three components with another or an
    // unknown colour space are taken as RGB.
    const bool ycc = colour && img.color_space == OPJ_CLRSPC_SYCC;
    QImage out(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull())
        throw GraphicEngineError(QStringLiteral("Not enough memory for the JPEG 2000 image."));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = alpha ? sample8(planes[colour ? 3 : 1], x, y) : 255;
            if (!colour) {
                const int v = sample8(planes[0], x, y);
                row[x] = qRgba(v, v, v, a);
            } else if (ycc) {
                const QRgb c = fromYcc(sample8(planes[0], x, y), sample8(planes[1], x, y),
                                       sample8(planes[2], x, y));
                row[x] = qRgba(qRed(c), qGreen(c), qBlue(c), a);
            } else {
                row[x] = qRgba(sample8(planes[0], x, y), sample8(planes[1], x, y),
                               sample8(planes[2], x, y), a);
            }
        }
    }
    return out;
}

// OpenJPEG wants the thread count set after the codec's setup and before the header is read or
// compression starts. Both callers keep that order.
void useThreads(opj_codec_t* codec) {
    if (opj_has_thread_support())
        opj_codec_set_threads(codec, std::max(1, QThread::idealThreadCount()));
}

}  // namespace

bool isJpeg2000(const QByteArray& head) {
    return head.startsWith(kJp2Signature) || head.startsWith(kJ2kSignature);
}

QImage read(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw GraphicEngineError(
            QStringLiteral("Cannot open \"%1\": %2").arg(file, f.errorString()));
    const QByteArray head = f.read(12);
    f.close();
    if (!isJpeg2000(head))
        throw GraphicEngineError(QStringLiteral("\"%1\" is not a JPEG 2000 file.").arg(file));
    QString error;
    // The codec is chosen by the signature, not the extension, so a bare codestream named .jp2
    // still opens.
    Codec codec(
        opj_create_decompress(head.startsWith(kJp2Signature) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    setHandlers(codec.get(), &error);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(codec.get(), &params))
        fail(QStringLiteral("The JPEG 2000 decoder cannot be set up"), error);
    useThreads(codec.get());
    Stream stream(
        opj_stream_create_default_file_stream(QFile::encodeName(file).constData(), OPJ_TRUE));
    if (!stream)
        fail(QStringLiteral("Cannot open \"%1\"").arg(file), error);
    // Ownership passes to `image` before the result is tested, so an image handed back along with
    // a failure is freed as well.
    opj_image_t* raw = nullptr;
    const bool header = opj_read_header(stream.get(), codec.get(), &raw);
    Image image(raw);
    if (!header || !image)
        fail(QStringLiteral("Cannot read the JPEG 2000 file \"%1\"").arg(file), error);
    // The subtraction is done in 64 bits: with x1 below x0 the result is negative and gets
    // rejected, where unsigned 32-bit arithmetic would wrap to a huge width. The test precedes
    // opj_decode(), which allocates the samples.
    const qint64 w = qint64(image->x1) - image->x0, h = qint64(image->y1) - image->y0;
    if (!fitsLimits(w, h))
        fail(QStringLiteral("The JPEG 2000 image has an unsupported size %1 x %2").arg(w).arg(h),
             {});
    if (!opj_decode(codec.get(), stream.get(), image.get()) ||
        !opj_end_decompress(codec.get(), stream.get()))
        fail(QStringLiteral("Cannot decode the JPEG 2000 file \"%1\"").arg(file), error);
    return toQImage(*image);
}

void write(const QString& file, const QImage& source, int quality) {
    if (source.isNull())
        throw GraphicEngineError(QStringLiteral("There is no image to save."));
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width(), height = rgb.height();

    opj_image_cmptparm_t parms[3] = {};
    for (auto& p : parms) {
        p.dx = p.dy = 1;
        p.w = OPJ_UINT32(width);
        p.h = OPJ_UINT32(height);
        p.prec = 8;
        p.sgnd = 0;
    }
    Image image(opj_image_create(3, parms, OPJ_CLRSPC_SRGB));
    if (!image)
        throw GraphicEngineError(QStringLiteral("Not enough memory for the JPEG 2000 image."));
    // opj_image_create() sizes only the components; the picture's own extent must be set here,
    // while x0 and y0 stay 0.
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    for (int y = 0; y < height; ++y) {
        const uchar* row = rgb.constScanLine(y);
        // QImage pads its rows to 4 bytes but the planes are packed: at width 5 a source row takes
        // 16 bytes, while each plane advances by 5 samples.
        const qsizetype base = qsizetype(y) * width;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image->comps[c].data[base + x] = row[3 * x + c];
    }

    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    // One quality layer, sized by the ratio in tcp_rates, with the colour transform on; the
    // transform needs the three components to be of equal size, as they are here.
    params.tcp_numlayers = 1;
    params.cp_disto_alloc = 1;
    params.tcp_mct = 1;
    const int q = std::clamp(quality, 1, kLosslessQuality);
    // Wavelet and rate switch together: quality 40 takes the reversible wavelet and rate 0,
    // meaning no truncation, while quality 30 takes the irreversible one at 11:1.
    params.irreversible = q < kLosslessQuality ? 1 : 0;
    params.tcp_rates[0] = q < kLosslessQuality ? float(kLosslessQuality + 1 - q) : 0.0f;
    // Each resolution level halves the size; small pictures get fewer levels.
    int levels = 1;
    // A shorter side of 20 gives 10, 5, 2, 1 and then 0, so the loop stops at 5 levels. From 32
    // pixels on, the maximum of 6 is reached; a side of 1 keeps a single level.
    while (levels < 6 && (std::min(width, height) >> levels) > 0)
        ++levels;
    params.numresolution = levels;

    const QString ext = FileBytes::extension(file);
    // Decided from the target's name, not from the temporary name passed to the callback.
    const bool codestream = ext == QStringLiteral("j2k") || ext == QStringLiteral("jpc");
    QString error;
    const bool ok = app::replaceFile(file, [&](const QString& temp) {
        Codec codec(opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
        setHandlers(codec.get(), &error);
        if (!opj_setup_encoder(codec.get(), &params, image.get()))
            return false;
        useThreads(codec.get());
        // The stream is local to the callback, so the temporary file is closed before replaceFile
        // sees the result.
        Stream stream(
            opj_stream_create_default_file_stream(QFile::encodeName(temp).constData(), OPJ_FALSE));
        return stream && opj_start_compress(codec.get(), image.get(), stream.get()) &&
               opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
    });
    if (!ok)
        fail(QStringLiteral("Cannot write the JPEG 2000 file \"%1\"").arg(file), error);
}

}  // namespace pixmoor::graphicengine::Jpeg2000
