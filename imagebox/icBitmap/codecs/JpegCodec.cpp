/*
 * Decodes and encodes JPEG through libjpeg, carrying metadata segments as raw payloads. Read
 * collects markers, density and quality from the header, may stop there, then checks the size,
 * picks a reduced DCT scale for a wanted fit and decodes rows into the bitmap. Write sets the
 * parameters, emits the metadata segments and then the rows. In both, a fatal libjpeg error jumps
 * back to the setjmp near the top of the function, which destroys the codec object and throws
 * EInvalidGraphic with libjpeg's text.
 */
#include "imagebox/icBitmap/codecs/JpegCodec.h"

#include "imagebox/icBitmap/codecs/JpegEighth.h"
#include "imagebox/icBitmap/codecs/JpegQuality.h"
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/icBitmap/icFitSize.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace pixmoor::imagebox::codecs::JpegCodec {

namespace {

// The length is given because the terminating zero belongs to the tag: 11 characters and the zero.
const QByteArray kIccTag("ICC_PROFILE\0", 12);

// libjpeg reports fatal errors through error_exit; it jumps back to the routine that set the
// jump buffer, which cleans up and throws. Warnings are not printed; the first that tells of
// damaged data (the file ends early, or its coded data is corrupt) is kept in `damage`.
struct ErrorManager {
    // Must stay the first member: the handlers cast libjpeg's jpeg_error_mgr pointer back to
    // ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char damage[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo) {
    // The text is formatted before the jump, as the codec object is destroyed right after it.
    // libjpeg requires that error_exit does not return.
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// The warnings of data that was cut short or is corrupt: the decoder fills what it cannot read
// (grey) and goes on.
bool isDamageWarning(int code) {
    // Codes outside this list still raise num_warnings but leave damage empty, so they do not
    // reach ReadResult.
    switch (code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_MUST_RESYNC: return true;
        default: return false;
    }
}

void noteDamage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    // Warnings come with level -1, trace messages with 0 and up.
    if (level >= 0)
        return;  // trace messages
    ++cinfo->err->num_warnings;
    // An empty text means that no damage has been noted yet, so later warnings leave the first one
    // in place.
    if (err->damage[0] == '\0' && isDamageWarning(cinfo->err->msg_code))
        (*cinfo->err->format_message)(cinfo, err->damage);
}

void installErrors(ErrorManager& err) {
    // jpeg_std_error fills the whole handler table, so the two replacements have to follow it. The
    // emptied damage text is the starting state that noteDamage tests for.
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = noteDamage;
    err.message[0] = '\0';
    err.damage[0] = '\0';
}

// Copies the tables libjpeg has read so far; empty slots are skipped and id keeps the slot number.
// libjpeg holds the entries in natural order, not in the zigzag order of the file.
std::vector<QuantTable> quantTables(const jpeg_decompress_struct& cinfo) {
    std::vector<QuantTable> tables;
    for (int i = 0; i < NUM_QUANT_TBLS; ++i) {
        const JQUANT_TBL* t = cinfo.quant_tbl_ptrs[i];
        if (!t)
            continue;
        QuantTable q;
        q.id = i;
        std::copy(t->quantval, t->quantval + 64, q.entries);
        tables.push_back(q);
    }
    return tables;
}

// Sorts the saved segments into the result in file order. libjpeg frees its marker list together
// with the codec object, so the payloads are copied. A marker type shows up here only if Read
// asked for it with jpeg_save_markers.
void takeMarkers(const jpeg_decompress_struct& cinfo, ReadResult& result, bool keepICC) {
    std::vector<QByteArray> iccChunks;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        QByteArray payload(reinterpret_cast<const char*>(m->data), qsizetype(m->data_length));
        if (m->marker == JPEG_APP0 + 1) {
            result.app1Blocks.push_back(std::move(payload));
        } else if (m->marker == JPEG_APP0 + 13) {
            result.app13Blocks.push_back(std::move(payload));
        } else if (m->marker == JPEG_COM) {
            result.comments.push_back(std::move(payload));
        } else if (m->marker == JPEG_APP0 + 2 && keepICC) {
            // APP2 also carries other kinds of data, so segments without the tag are passed over.
            if (payload.startsWith(kIccTag))
                iccChunks.push_back(std::move(payload));
        }
    }
    if (keepICC)
        result.iccProfile = AssembleIccProfile(iccChunks);
}

void takeDensity(const jpeg_decompress_struct& cinfo, ReadResult& result) {
    // Unit 0 means that the densities give just the aspect ratio of a pixel, so no resolution is
    // reported.
    if (!cinfo.saw_JFIF_marker || cinfo.density_unit == 0)
        return;
    result.resolution = ResolutionKind::Dpi;
    if (cinfo.density_unit == 1) {
        result.resolutionX = cinfo.X_density;
        result.resolutionY = cinfo.Y_density;
    } else {  // dots per centimetre
        // 118 dots per centimetre give 299.72 + 0.5, cut to 300 dpi.
        result.resolutionX = std::int32_t(cinfo.X_density * 2.54 + 0.5);
        result.resolutionY = std::int32_t(cinfo.Y_density * 2.54 + 0.5);
    }
}

// CMYK as stored to blue, green, red. Adobe's files hold the inks inverted.
void cmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, std::size_t width, bool inverted) {
    for (std::size_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        // After the optional inversion 255 means no ink, and a channel is its own value times k,
        // scaled back to 0..255 with rounding. Inks 0, 255, 255, 0 stored plainly become 255, 0,
        // 0, 255 and give blue 0, green 0, red 255.
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = std::uint8_t((y * k + 127) / 255);
        bgr[1] = std::uint8_t((m * k + 127) / 255);
        bgr[2] = std::uint8_t((c * k + 127) / 255);
    }
}

}  // namespace

// Cuts the profile into APP2 payloads made of the tag, the chunk number from 1, the chunk count
// and the data. A profile one byte longer than kMaxIccChunk gives two chunks, the second with a
// single data byte. Number and count have one byte each, so a profile that needs more than 255
// chunks gives an empty list, and Write then embeds none.
std::vector<QByteArray> SplitIccProfile(const QByteArray& profile) {
    std::vector<QByteArray> chunks;
    const std::size_t size = std::size_t(profile.size());
    const std::size_t count = (size + kMaxIccChunk - 1) / kMaxIccChunk;
    if (size == 0 || count > 255)
        return chunks;
    for (std::size_t i = 0; i < count; ++i) {
        QByteArray chunk = kIccTag;
        chunk += char(i + 1);
        chunk += char(count);
        chunk += profile.mid(qsizetype(i * kMaxIccChunk), qsizetype(kMaxIccChunk));
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

// Puts the chunks in order by their numbers, so 2 of 2 followed by 1 of 2 works. Differing counts,
// a number of 0 or above the count, a repeated number or a gap give an empty result rather than
// part of a profile. Payloads that are too short or lack the tag are passed over.
QByteArray AssembleIccProfile(const std::vector<QByteArray>& app2Payloads) {
    const std::size_t header = std::size_t(kIccTag.size()) + 2;
    std::vector<const QByteArray*> bySequence;
    std::size_t count = 0;
    for (const QByteArray& p : app2Payloads) {
        if (std::size_t(p.size()) < header || !p.startsWith(kIccTag))
            continue;
        const auto sequence = std::uint8_t(p[kIccTag.size()]);
        const auto total = std::uint8_t(p[kIccTag.size() + 1]);
        if (total == 0 || sequence == 0 || sequence > total || (count && total != count))
            return {};
        if (!count) {
            count = total;
            bySequence.assign(count, nullptr);
        }
        // A filled slot means that this number has come before.
        if (bySequence[sequence - 1])
            return {};
        bySequence[sequence - 1] = &p;
    }
    QByteArray profile;
    for (const QByteArray* p : bySequence) {
        if (!p)
            return {};
        profile += p->mid(qsizetype(header));
    }
    return profile;
}

namespace {

// Sets the smallest DCT reduction (1/8, 1/4, 1/2) whose output covers twice the fitted size;
// leaves the full size otherwise, and for a fit that picks pixels instead of filtering them.
void chooseFitScale(jpeg_decompress_struct& cinfo, std::int32_t fitWidth, std::int32_t fitHeight,
                    bool resample, int depth) {
    // For a 4000 x 3000 image and a target of 400 x 300, 1/8 gives 500 x 375, below the wanted 800
    // x 600; 2/8 gives 1000 x 750 and is taken. The margin leaves the later filtering enough
    // pixels to work with.
    const auto target = FitSize(cinfo.image_width, cinfo.image_height, fitWidth, fitHeight);
    if (!target ||
        !FitFilters(resample, depth, cinfo.image_width, cinfo.image_height, target->second))
        return;
    for (const unsigned int num : {1u, 2u, 4u}) {
        cinfo.scale_num = num;
        cinfo.scale_denom = 8;
        jpeg_calc_output_dimensions(&cinfo);
        const std::int64_t w = cinfo.output_width, h = cinfo.output_height;
        if (w >= 2 * std::int64_t(target->first) && h >= 2 * std::int64_t(target->second))
            return;
    }
    // The loop has left 4/8 in place, so the full size has to be set again.
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
}

}  // namespace

void Read(ByteSpan data, TBitmap& image, ReadResult& result, const ReadOptions& options,
          std::int32_t* fullWidth, std::int32_t* fullHeight) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    // Declared before setjmp, so that the throw after a jump still destroys them.
    std::vector<JSAMPROW> rows;
    std::vector<std::uint8_t> cmykRow;
    cinfo.err = &err.pub;
    installErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        throw EInvalidGraphic(QString::fromLocal8Bit(err.message));
    }
    jpeg_create_decompress(&cinfo);
    // Raised through libjpeg's own handler, so empty input takes the same path to the throw as a
    // fatal decoding error.
    if (data.size == 0)
        ERREXIT(&cinfo, JERR_INPUT_EMPTY);
    // libjpeg reads the span in place, so its bytes have to stay valid until decoding ends.
    jpeg_mem_src(&cinfo, data.data, static_cast<unsigned long>(data.size));
    // Markers are kept only if this is asked for before jpeg_read_header. The limit of 0xFFFF is
    // above the largest possible payload, so none is cut short.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 13, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    if (options.keepICCProfile)
        jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    // Reads up to the first scan without decoding it; TRUE makes a file that has tables but no
    // image an error.
    jpeg_read_header(&cinfo, TRUE);

    takeMarkers(cinfo, result, options.keepICCProfile);
    takeDensity(cinfo, result);
    result.progressive = cinfo.progressive_mode != 0;
    result.wasCMYK = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (options.estimateQuality) {
        const JpegQualityEstimate q = EstimateJpegQuality(quantTables(cinfo));
        result.approxQuality = q.quality;
        result.approxQualityError = q.variance;
    }
    // Returns ahead of the size checks and the assignments below, so image, fullWidth and
    // fullHeight are left as they were.
    if (options.metadataOnly) {
        jpeg_destroy_decompress(&cinfo);
        return;
    }

    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    const int depth = grey ? 8 : 24;
    // Both checks run before SetSize and jpeg_start_decompress allocate for the full size. One bit
    // per block of 64 pixels makes the 512 pixels per byte used below.
    TBitmap::CheckSize(cinfo.image_width, cinfo.image_height, depth);
    // Every 8 x 8 block of the first component takes at least one bit of coded data.
    CheckExpansion(std::uint64_t(cinfo.image_width) * cinfo.image_height, data.size, 512,
                   QStringLiteral("The JPEG data is too small for its image size"));
    // Set before the scale is chosen, because jpeg_calc_output_dimensions also works out the
    // output components from it. libjpeg turns YCCK into CMYK; the step from there to blue, green,
    // red is left to cmykToBgr.
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : result.wasCMYK ? JCS_CMYK : JCS_EXT_BGR;
    // The caller gets the unreduced size here, as the bitmap may come out smaller.
    if (fullWidth)
        *fullWidth = std::int32_t(cinfo.image_width);
    if (fullHeight)
        *fullHeight = std::int32_t(cinfo.image_height);
    chooseFitScale(cinfo, options.fitWidth, options.fitHeight, options.fitResample, depth);
    // CMYK images are kept out of this path because their rows still have to go through cmykToBgr.
    if (cinfo.scale_num == 1 && cinfo.scale_denom == 8 && !result.wasCMYK &&
        JpegEighth::fncSupported(cinfo)) {
        // The strongest reduction reads only what that size needs; a file whose data breaks is
        // decoded again by libjpeg below, which deals with it as with any other.
        image.SetSize(JpegEighth::fncWidth(cinfo), JpegEighth::fncHeight(cinfo), depth);
        if (grey)
            image.SetPalette(GreyPalette(256));
        if (JpegEighth::fncDecode(&cinfo, grey ? 1 : 3,
                                  [&image](int y) { return image.ScanLine(y); })) {
            jpeg_destroy_decompress(&cinfo);
            return;
        }
    }
    jpeg_start_decompress(&cinfo);
    // jpeg_start_decompress has fixed the output size, which is the reduced one when a scale was
    // set.
    image.SetSize(int(cinfo.output_width), int(cinfo.output_height), depth);
    if (grey)
        image.SetPalette(GreyPalette(256));

    if (result.wasCMYK) {
        // Four stored bytes become three, so a row is decoded into this buffer first and not
        // straight into the bitmap.
        cmykRow.resize(std::size_t(cinfo.output_width) * 4);
        JSAMPROW row = cmykRow.data();
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = int(cinfo.output_scanline);
            jpeg_read_scanlines(&cinfo, &row, 1);
            cmykToBgr(cmykRow.data(), image.ScanLine(y), cinfo.output_width,
                      cinfo.saw_Adobe_marker != 0);
        }
    } else {
        // Rows are handed to libjpeg as they lie in the image: no copy.
        rows.resize(cinfo.output_height);
        // These pointers hold only while image is not resized, so SetSize has to come before.
        for (JDIMENSION y = 0; y < cinfo.output_height; ++y)
            rows[y] = image.ScanLine(int(y));
        // libjpeg may deliver fewer rows than asked for, so the next call goes on from
        // output_scanline.
        while (cinfo.output_scanline < cinfo.output_height)
            jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline,
                                cinfo.output_height - cinfo.output_scanline);
    }
    // This reads on to the end of the image and can still raise a warning, so damage is copied
    // afterwards. err is a local and outlives the codec object.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    result.damage = QString::fromLocal8Bit(err.damage);
}

QByteArray Write(const TBitmap& image, const WriteOptions& options) {
    if (image.Empty())
        throw EInvalidGraphic(QStringLiteral("Cannot write an empty image as JPEG"));

    jpeg_compress_struct cinfo;
    ErrorManager err;
    // A null buffer makes jpeg_mem_dest allocate one with malloc; libjpeg leaves freeing it to
    // this function.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> scratch;
    const std::vector<QByteArray> iccChunks = SplitIccProfile(options.iccProfile);
    cinfo.err = &err.pub;
    installErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw EInvalidGraphic(QString::fromLocal8Bit(err.message));
    }
    // Everything below the jump point is computed after it, so nothing live across setjmp
    // can be clobbered.
    const int depth = image.BitsPerPixel();
    const TPalette& palette = image.Palette();
    // The whole palette counts, used entries or not: one coloured entry makes a colour JPEG.
    // Depths above 8 are written in colour even if their pixels are grey.
    const bool grey = depth <= 8 && std::all_of(palette.begin(), palette.end(), [](const TPaletteEntry& e) {
                          return e.IsGrey();
                      });
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.Width());
    cinfo.image_height = JDIMENSION(image.Height());
    // 32-bit pixels are passed as four components, of which JCS_EXT_BGRX ignores the last.
    cinfo.input_components = grey ? 1 : depth == 32 ? 4 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : depth == 32 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    // Needs in_color_space and resets the other parameters, so quality, density and progression
    // have to follow it.
    jpeg_set_defaults(&cinfo);
    // TRUE holds the quantization entries at 255 or less, as baseline JPEG needs.
    jpeg_set_quality(&cinfo, std::clamp(options.jpegQuality, 1, 100), TRUE);
    // Both values must be positive, otherwise the file keeps libjpeg's default of no unit. The
    // density fields have 16 bits, hence the cap at 65535.
    if (options.xDpi > 0 && options.yDpi > 0) {
        cinfo.density_unit = 1;
        cinfo.X_density = UINT16(std::min(options.xDpi, 65535));
        cinfo.Y_density = UINT16(std::min(options.yDpi, 65535));
    }
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    // libjpeg takes extra markers only between this call and the first row, so the segments are
    // written right here.
    jpeg_start_compress(&cinfo, TRUE);

    auto marker = [&cinfo](int code, const QByteArray& payload) {
        // jpeg_write_marker adds the marker code and the length itself, so the payload comes
        // without them.
        jpeg_write_marker(&cinfo, code, reinterpret_cast<const JOCTET*>(payload.constData()),
                          unsigned(payload.size()));
    };
    // Empty payloads and those too long for one segment are left out without an error.
    const auto segments = [&](int code, const std::vector<QByteArray>& payloads) {
        for (const QByteArray& payload : payloads)
            if (!payload.isEmpty() && std::size_t(payload.size()) <= kMaxSegmentData)
                marker(code, payload);
    };
    segments(JPEG_APP0 + 1, {options.exifApp1});
    segments(JPEG_APP0 + 1, options.xmpSegments);
    for (const QByteArray& chunk : iccChunks)
        marker(JPEG_APP0 + 2, chunk);
    segments(JPEG_APP0 + 13, options.app13Segments);
    segments(JPEG_COM, options.comments);

    if (depth == 24 || depth == 32) {
        while (cinfo.next_scanline < cinfo.image_height) {
            // libjpeg's signature wants non-const rows, but the compressor only reads them.
            auto row = const_cast<JSAMPROW>(image.ScanLine(int(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
    } else {
        // Palette and 16-bit rows are widened one at a time.
        const std::size_t width = std::size_t(image.Width());
        // Grey needs one byte per pixel, colour three.
        scratch.resize(width * (grey ? 1 : 3));
        JSAMPROW row = scratch.data();
        while (cinfo.next_scanline < cinfo.image_height) {
            const int y = int(cinfo.next_scanline);
            const std::uint8_t* src = image.ScanLine(y);
            for (std::size_t x = 0; x < width; ++x) {
                if (depth == 16) {
                    const TColor c = image.PixelColor(int(x), y);
                    scratch[3 * x] = ColorBlue(c);
                    scratch[3 * x + 1] = ColorGreen(c);
                    scratch[3 * x + 2] = ColorRed(c);
                    continue;
                }
                // In the packed depths the left pixel has the higher bits: at 4 bits, x = 3 is the
                // low half of byte 1.
                const int index = depth == 8   ? src[x]
                                  : depth == 4 ? (x & 1 ? src[x / 2] & 0x0F : src[x / 2] >> 4)
                                               : (src[x / 8] >> (7 - x % 8)) & 1;
                const TPaletteEntry& e = palette[std::size_t(index)];
                if (grey) {
                    // The channels of a grey entry are equal, so one stands for all three.
                    scratch[x] = e.Red;
                } else {
                    scratch[3 * x] = e.Blue;
                    scratch[3 * x + 1] = e.Green;
                    scratch[3 * x + 2] = e.Red;
                }
            }
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
    }
    // buffer and size are final only after this call, so the bytes are copied between it and free.
    jpeg_finish_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace pixmoor::imagebox::codecs::JpegCodec
