// Pages put into existing documents and metadata rewritten in place: a photo page inserted
// into a four-page 6-megapixel TIFF held in memory, a page inserted into a 400-page PDF by an
// incremental update, and the File Info and Exif segments of a 12-megapixel JPEG file
// rewritten without re-encoding.
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/codecs/TiffPageInsert.h"
#include "imagebox/icPDF/TicPDF.h"
#include "imagebox/jpegextra/JPEGMetaData.h"
#include "imagebox/jpegextra/TExif.h"
#include "imagebox/jpegextra/TFileInfo.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

using namespace pixmoor::imagebox;

namespace {

// The generator starts from a fixed seed, so equal sizes give identical pixels in every run and
// timings stay comparable.
TicBitmap photo(int width, int height) {
    TicBitmap image;
    image.SetSize(width, height, 24);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top three bits of the 32-bit state give grain of 0 to 7. Added to a gradient
            // near its end it can pass 255, and the mask wraps it: at width 3000, x = 2999 gives
            // 254, and with grain 7 the sum 261 is stored as 5.
            const int grain = int(seed >> 29);
            row[3 * x] = std::uint8_t((x * 255 / width + grain) & 0xFF);
            row[3 * x + 1] = std::uint8_t((y * 255 / height + grain) & 0xFF);
            row[3 * x + 2] = std::uint8_t(((x + y) / 16 + grain) & 0xFF);
        }
    }
    return image;
}

void BM_TiffInsertPage(benchmark::State& state) {
    const TicBitmap page = photo(3000, 2000);
    codecs::TiffCodec::Page p;
    // The page record holds only a pointer, so the picture has to outlive every use of it below.
    p.image = &page;
    p.compression = cmNone;
    p.xDpi = p.yDpi = 300;
    const QByteArray source = codecs::TiffCodec::Write({p, p, p, p});
    for (auto _ : state) {
        // Each round starts again from the four-page document; otherwise it would grow with every
        // insertion. QByteArray shares its data until written to, so copying the bytes falls
        // inside the timed work.
        QByteArray file = source;
        codecs::TiffCodec::InsertPage(file, p, 2);
        benchmark::DoNotOptimize(file.constData());
    }
    // Counts the source document plus the inserted page's raw pixels, 3000 x 2000 x 3 = 18,000,000
    // bytes per round.
    state.SetBytesProcessed(state.iterations() * (source.size() + 3000 * 2000 * 3));
}
BENCHMARK(BM_TiffInsertPage)->Unit(benchmark::kMillisecond);

void BM_PdfInsertIntoStream(benchmark::State& state) {
    TicPDF pages;
    const TicBitmap small = photo(64, 48);
    // The 400 pages are tiny and built before the loop, so neither their encoding nor that of the
    // inserted page is timed.
    for (int i = 0; i < 400; ++i)
        pages.AddJPEGImage(small, 0, 80);
    const QByteArray source = pages.Document();
    TicPDF one;
    one.AddJPEGImage(photo(1200, 900), 1, 85);
    for (auto _ : state) {
        // A fresh copy keeps the insertion working on 400 pages in every round, while the one-page
        // document is reused.
        QByteArray doc = source;
        one.InsertIntoStream(doc, 200);
        benchmark::DoNotOptimize(doc.constData());
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_PdfInsertIntoStream)->Unit(benchmark::kMillisecond);

// The JPEG is encoded once, before timing starts. All rounds then work on that same file, so later
// ones meet what earlier ones left there.
void BM_OverwriteJPEGMetaData(benchmark::State& state) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    image.save(path, "JPG", 90);
    TFileInfo info;
    info.SetText(TFileInfo::Caption, "Harbour at dusk");
    info.SetHasFileInfo(true);
    TExif exif;
    exif.SetAttribute(QStringLiteral("Make"), QStringLiteral("Korrin"));
    exif.SetAttribute(QStringLiteral("ExposureTime"), QStringLiteral("1/60"));
    for (auto _ : state)
        OverwriteJPEGMetaData(path, info, exif);
    // The size is read after the last round and stands for every round.
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_OverwriteJPEGMetaData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
