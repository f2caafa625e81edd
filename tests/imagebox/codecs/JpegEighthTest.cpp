// JPEGs decoded at one eighth of their size with only the coefficients that size needs: the
// same pixels as libjpeg's scaled decode for every sampling, size and restart interval; other
// kinds left to libjpeg; damaged data refused cleanly.
#include "imagebox/icBitmap/codecs/JpegEighth.h"
#include "tests/support/FuzzMutations.h"

#include <QImage>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace pixmoor::imagebox::codecs {
namespace {

// The libjpeg manager must stay the first member: libjpeg hands back a pointer to it, and jumpOut
// casts that pointer to the whole struct.
struct Jump {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit never returns. This one jumps to the setjmp of the function
// that owns the struct, so an error becomes an empty result instead of the end of the process.
void jumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<Jump*>(cinfo->err)->jump, 1);
}

// A photo-like picture with detail in every channel.
QImage picture(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = std::uint8_t((x * 3 + y + seed * 31) ^ (y * 7));
            // The max keeps a picture one pixel wide from dividing by zero. The ramp reaches 255
            // at the right edge, where the added low bits may wrap the byte and give extra detail.
            row[3 * x + 1] = std::uint8_t(x * 255 / std::max(1, width - 1) + ((x * y) & 15));
            row[3 * x + 2] = std::uint8_t(y * 5 + ((x ^ y) * seed & 63));
        }
    }
    return image;
}

// The tests fill this by position, as in {2, 2, false, 80, 2}, so the order of the fields must not
// change. The defaults are 4:2:0 colour.
struct Encoding {
    int lumaH = 2, lumaV = 2;
    bool grey = false;
    int quality = 85;
    unsigned restart = 0;  // in MCUs
    bool progressive = false;
};

QByteArray encode(const QImage& image, const Encoding& e) {
    jpeg_compress_struct cinfo;
    Jump err;
    cinfo.err = jpeg_std_error(&err.pub);
    // Set after jpeg_std_error, which fills in all the handlers and would overwrite it.
    err.pub.error_exit = jumpOut;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = e.grey ? 1 : 3;
    cinfo.in_color_space = e.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, e.quality, TRUE);
    if (!e.grey) {
        // jpeg_set_defaults leaves both chroma components at 1x1, so the luma factors alone decide
        // the sampling: 2x2 is 4:2:0, 2x1 is 4:2:2 and 1x1 is 4:4:4. Setting them earlier would be
        // undone by the defaults.
        cinfo.comp_info[0].h_samp_factor = e.lumaH;
        cinfo.comp_info[0].v_samp_factor = e.lumaV;
    }
    cinfo.restart_interval = e.restart;
    // The scan script is built from the components already set up, so this must follow the
    // defaults and precede jpeg_start_compress.
    if (e.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const QImage source = e.grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes non-const rows but only reads them. Going row by row also skips the
        // padding QImage puts at the end of its lines.
        JSAMPROW row = const_cast<JSAMPROW>(source.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

// libjpeg's own decode at 1/8, as RGB32.
QImage libjpegEighth(const QByteArray& jpeg) {
    jpeg_decompress_struct cinfo;
    Jump err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpOut;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    // The scale and colour space go between reading the header, which resets them to defaults, and
    // starting the decode, which computes the output size from them. Sizes round up: 17 x 33
    // becomes 3 x 5.
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    // Blue first in memory is how RGB32 lies on a little-endian machine, so rows can be decoded
    // straight into the image.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // libjpeg leaves the fourth byte of BGRX as it was.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return image;
}

// A null image is how the decoder declines or fails; the tests below rely on it.
QImage eighth(const QByteArray& jpeg) {
    return JpegEighth::fncDecodeFile(reinterpret_cast<const std::uint8_t*>(jpeg.constData()),
                                     std::size_t(jpeg.size()));
}

TEST(JpegEighth, GivesLibjpegsPixelsForEverySamplingSizeAndRestartInterval) {
    const struct {
        int h, v;
        bool grey;
    } samplings[] = {{2, 2, false}, {2, 1, false}, {1, 2, false}, {1, 1, false}, {1, 1, true}};
    // Apart from 8 x 8, these sizes leave partly filled blocks at the right and bottom edges: 250
    // x 131 must give 32 x 17, and 403 x 299 must give 51 x 38.
    const QSize sizes[] = {{1, 1}, {7, 9}, {8, 8}, {17, 33}, {250, 131}, {403, 299}};
    int seed = 0;
    for (const auto& s : samplings) {
        for (const QSize size : sizes) {
            for (const unsigned restart : {0u, 1u, 3u}) {
                // The quality cycles through 60, 70, 80 and 90, so the quantisation tables vary
                // too. The seed is raised only when the picture is made below, so the first round
                // uses quality 60 with picture 1.
                const Encoding e{s.h, s.v, s.grey, 60 + 10 * (seed % 4), restart};
                SCOPED_TRACE(testing::Message()
                             << s.h << "x" << s.v << (s.grey ? " grey " : " ") << size.width()
                             << "x" << size.height() << " restart " << restart);
                const QByteArray jpeg = encode(picture(size.width(), size.height(), ++seed), e);
                ASSERT_FALSE(jpeg.isEmpty());
                const QImage expected = libjpegEighth(jpeg);
                const QImage ours = eighth(jpeg);
                ASSERT_EQ(ours.size(), expected.size());
                EXPECT_EQ(ours, expected);
            }
        }
    }
}

TEST(JpegEighth, LeavesOtherKindsToLibjpeg) {
    const QImage image = picture(64, 48, 3);
    Encoding progressive;
    progressive.progressive = true;
    EXPECT_TRUE(eighth(encode(image, progressive)).isNull());
    Encoding wide;  // 4:1:1
    wide.lumaH = 4;
    wide.lumaV = 1;
    EXPECT_TRUE(eighth(encode(image, wide)).isNull());
    EXPECT_TRUE(eighth(QByteArray("not a jpeg")).isNull());
}

// Truncated and damaged copies of files of every sampling: a null picture or one of the right
// size, never a crash or a read outside the data (the sanitizer build watches).
TEST(JpegEighthFuzz, DamagedDataIsRefusedCleanly) {
    std::vector<QByteArray> seeds;
    // Restart markers come every two MCUs, every MCU or not at all, so the damage meets both short
    // intervals and long unbroken scans. At 47 x 29 the edge blocks are partly filled as well.
    for (const Encoding& e : {Encoding{2, 2, false, 80, 2}, Encoding{1, 1, false, 90, 0},
                              Encoding{1, 1, true, 75, 1}, Encoding{2, 1, false, 50, 0}})
        seeds.push_back(encode(picture(47, 29, 5), e));
    for (const QByteArray& seed : seeds) {
        test::ForEachDamagedCopy(seed, 300, [](const QByteArray& copy) {
            const QImage image = eighth(copy);
            if (!image.isNull()) {
                // Damage can change the declared size, so the original one cannot be expected. A
                // JPEG side is at most 65535, and an eighth of that, rounded up, is 8192.
                EXPECT_LE(image.width(), 8192);
                EXPECT_LE(image.height(), 8192);
            }
        });
    }
}

}  // namespace
}  // namespace pixmoor::imagebox::codecs
