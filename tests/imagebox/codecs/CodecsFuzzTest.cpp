// Every reader over truncated and mutated files: a damaged file gives an error of the image
// box, never a crash, a hang or a read outside the data (the sanitizer build checks).
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "imagebox/icBitmap/icErrors.h"
#include "tests/imagebox/codecs/CodecFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

void ReadSurvives(const QByteArray& data) {
    TicBitmap image;
    image.SetUseLZW(true);
    image.SetKeepICCProfile(true);
    try {
        image.ReadBinary(data, 1);
    } catch (const EImageBoxError&) {
    }
    codecs::TiffCodec::PageCount(codecs::SpanOf(data));
}

std::vector<std::pair<std::string, QByteArray>> Fixtures() {
    std::vector<std::pair<std::string, QByteArray>> fixtures;
    TicBitmap colour = MakeImage(24, 19, 11);
    TicBitmap palette = MakeImage(8, 19, 11);
    palette.SetTransparent(true);
    palette.SetBGColor(palette.PixelColor(1, 1));
    TicBitmap mono = MakeImage(1, 19, 11, PaletteKind::BlackWhite);
    TicBitmap nibbles = MakeImage(4, 19, 11);
    for (TicBitmap* image : {&palette, &nibbles, &mono}) {
        const std::string depth = std::to_string(image->BitsPerPixel());
        for (const auto& [name, format] : {std::pair{"bmp", gfBMP}, {"gif", gfGIF}, {"pcx", gfPCX},
                                           {"png", gfPNG}, {"psd", gfPSD}, {"tif", gfTIF}})
            fixtures.emplace_back(name + depth, image->WriteBinary(format, true, 90));
    }
    TicBitmap tiffPackBits;
    tiffPackBits.Assign(colour);
    tiffPackBits.SetCompression(cmPackBits);
    fixtures.emplace_back("tif-packbits", tiffPackBits.WriteBinary(gfTIF, false, 90));
    mono.SetCompression(cmGroup4);
    fixtures.emplace_back("tif-g4", mono.WriteBinary(gfTIF, false, 90));
    fixtures.emplace_back("wbmp", mono.WriteBinary(gfWBMP, false, 90));
    TicBitmap jpeg;
    jpeg.Assign(colour);
    jpeg.SetKeepICCProfile(true);
    jpeg.SetICCProfile(QByteArray(300, 'p'));
    fixtures.emplace_back("jpg", jpeg.WriteBinary(gfJPG, false, 80));
    jpeg.SetProgressiveJPEG(true);
    fixtures.emplace_back("jpg-progressive", jpeg.WriteBinary(gfJPG, false, 80));
    fixtures.emplace_back("png24", colour.WriteBinary(gfPNG, false, 90));
    fixtures.emplace_back("psd24", colour.WriteBinary(gfPSD, false, 90));
    fixtures.emplace_back("pcx24", colour.WriteBinary(gfPCX, false, 90));
    // Files of an independent encoder: RLE-compressed bitmaps.
    ScratchDir dir;
    writeAll(dir.file("p.ppm"), ToPpm(palette));
    fixtures.emplace_back("bmp-rle8", RunTool("ppmtobmp", {"-bpp=8", dir.file("p.ppm")}));
    // TIFF samples wider than 8 bits, planes apart and in tiles. ImageMagick writes floating
    // point from PNG sources (from PPM it sets a predictor its libtiff refuses).
    RunTool("convert", {dir.file("p.ppm"), dir.file("p.png")});
    fixtures.emplace_back("tif-12bit", RunTool("convert", {dir.file("p.png"), "-depth", "12", "tif:-"}));
    fixtures.emplace_back("tif-float-tiles",
                          RunTool("convert", {dir.file("p.png"), "-depth", "32", "-define", "quantum:format=floating-point",
                                              "-define", "tiff:tile-geometry=16x16", "-interlace", "Plane", "tif:-"}));
    return fixtures;
}

}  // namespace

// The damaged copies are checked in parts that run side by side: copy i of the whole run goes
// to part i % kShards, so every part gets its share of each fixture. Every part draws the whole
// random sequence, so each copy is the same whichever part checks it.
constexpr int kShards = 4;
class CodecsFuzzTest : public ::testing::TestWithParam<int> {};

TEST_P(CodecsFuzzTest, TruncatedAndMutatedFilesFailCleanly) {
    std::mt19937 random(20261216);
    int copy = 0;
    auto mine = [&] { return copy++ % kShards == GetParam(); };
    for (const auto& [name, data] : Fixtures()) {
        SCOPED_TRACE(name);
        ASSERT_GT(data.size(), 8);
        for (qsizetype cut = 1; cut < data.size(); cut += std::max<qsizetype>(1, data.size() / 60))
            if (mine())
                ReadSurvives(data.left(cut));
        for (int round = 0; round < 250; ++round) {
            QByteArray mutated = data;
            const int changes = 1 + int(random() % 8);
            for (int i = 0; i < changes; ++i) {
                // Headers hold most of the lengths and counts: hit them more often.
                const qsizetype span = (random() % 2) ? std::min<qsizetype>(mutated.size(), 64) : mutated.size();
                const qsizetype at = qsizetype(random() % std::uint32_t(span));
                mutated[at] = (random() % 3 == 0) ? char(0xFF) : char(random());
            }
            if (mine())
                ReadSurvives(mutated);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, CodecsFuzzTest, ::testing::Range(0, kShards));
