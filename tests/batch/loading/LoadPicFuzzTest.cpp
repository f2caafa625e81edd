#include "batch/loading/DevILLibrary.h"
#include "batch/loading/Metafile.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/modBitmapPro.h"
#include "platform/graphicengine/GifFile.h"
#include "platform/graphicengine/Jpeg2000.h"
#include "platform/graphicengine/TiffFile.h"
#include "tests/batch/loading/LoadingFixtures.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>

using namespace pixmoor;
using namespace pixmoor::test::loading;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;
using pixmoor::test::graphicengine::patternImage;

namespace {

// Truncations at spread lengths and copies with a few random bytes changed.
std::vector<QByteArray> damagedCopies(const QByteArray& good, std::mt19937& random, int mutations) {
    std::vector<QByteArray> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(good.left(good.size() * i / 8));
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < mutations && !good.isEmpty(); ++i) {
        QByteArray copy = good;
        std::uniform_int_distribution<qsizetype> at(0, copy.size() - 1);
        const int changes = 1 + i % 4;
        for (int c = 0; c < changes; ++c)
            copy[at(random)] = char(byte(random));
        out.push_back(std::move(copy));
    }
    return out;
}

// One route of the pipeline: the extension that selects it and how its fixture is written.
struct FuzzRoute {
    const char* extension;
    std::function<void(const QString&, const QImage&)> write;
};

const FuzzRoute kFuzzRoutes[] = {
    {"png", [](const QString& p, const QImage& i) { i.save(p, nullptr, 90); }},
    {"jpg", [](const QString& p, const QImage& i) { i.save(p, nullptr, 90); }},
    {"bmp", [](const QString& p, const QImage& i) { i.save(p, nullptr, 90); }},
    {"gif", [](const QString& p, const QImage& i) { graphicengine::GifFile::write(p, i); }},
    {"tif", [](const QString& p, const QImage& i) { graphicengine::TiffFile::write(p, i); }},
    {"jp2", [](const QString& p, const QImage& i) { graphicengine::Jpeg2000::write(p, i, 20); }},
    {"pcx", [](const QString& p, const QImage& i) { writeWithDevIL(p, i, IL_PCX); }},
    {"tga", [](const QString& p, const QImage& i) { writeWithDevIL(p, i, IL_TGA); }},
    {"sgi", [](const QString& p, const QImage& i) { writeWithDevIL(p, i, IL_SGI); }},
    {"pix", [](const QString& p, const QImage& i) { writeAll(p, aliasPix(i)); }},
    {"wmf", [](const QString& p, const QImage&) { writeAll(p, placeableWmf(300, 200)); }},
    {"emf", [](const QString& p, const QImage&) { writeAll(p, simpleEmf(300, 200)); }},
    {"dng", [](const QString& p,
               const QImage& i) { pixmoor::test::graphicengine::writeDng(p, i, 32, 24); }},
};

// A route shows as its extension in test names and messages.
void PrintTo(const FuzzRoute& route, std::ostream* out) {
    *out << route.extension;
}

// Each route is its own test, so the routes run side by side.
class LoadPicFuzz : public ::testing::TestWithParam<FuzzRoute> {};

constexpr std::int32_t kBoxWidth = 64, kBoxHeight = 48;

// Loads `path` in `loadAs` mode (the box for modes 1 and 2, none for mode 0) and checks that a
// picture, when there is one, has the size the mode promises. True when there was one.
bool loadAndCheck(const QString& path, std::int32_t loadAs) {
    const bool ownSize = loadAs == modBitmapPro::kLoadOwnSize;
    std::int32_t w = 0, h = 0;
    const gdi::PicturePtr picture = modBitmapPro::LoadPic(
        path, loadAs, ownSize ? -1 : kBoxWidth, ownSize ? -1 : kBoxHeight, 0xFFFFFF, w, h);
    if (!picture)
        return false;
    const QSize size = picture->image().size();
    SCOPED_TRACE(loadAs);
    EXPECT_FALSE(size.isEmpty());
    if (loadAs == modBitmapPro::kLoadOwnSize) {
        EXPECT_EQ(size, QSize(w, h));
    } else if (loadAs == modBitmapPro::kLoadFitDown) {
        EXPECT_LE(size.width(), kBoxWidth);
        EXPECT_LE(size.height(), kBoxHeight);
    } else {
        EXPECT_EQ(size, QSize(kBoxWidth, kBoxHeight));
    }
    return true;
}

constexpr std::int32_t kLoadModes[] = {modBitmapPro::kLoadOwnSize, modBitmapPro::kLoadFitDown,
                                       modBitmapPro::kLoadInBox};

}  // namespace

// Damaged files of every route, in every load mode, give no picture or one of the size the
// mode promises; nothing escapes the loader and nothing is reported as an unexpected error.
TEST_P(LoadPicFuzz, DamagedFilesOfEveryRoute) {
    const FuzzRoute& route = GetParam();
    const QString extension = QString::fromLatin1(route.extension);
    cGDIP gdip;
    ScratchDir dir;
    DialogCounter dialogs;
    const QString goodPath = dir.file(QStringLiteral("good.") + extension);
    route.write(goodPath, patternImage(40, 24));
    const QByteArray good = readAll(goodPath);
    ASSERT_FALSE(good.isEmpty());
    // The undamaged file loads in every mode, so the damaged ones reach the route's decoder.
    for (const std::int32_t loadAs : kLoadModes)
        EXPECT_TRUE(loadAndCheck(goodPath, loadAs)) << loadAs;
    std::mt19937 random(1234);
    const QString path = dir.file(QStringLiteral("damaged.") + extension);
    int copy = 0;
    for (const QByteArray& damaged : damagedCopies(good, random, 24)) {
        SCOPED_TRACE(copy++);
        writeAll(path, damaged);
        for (const std::int32_t loadAs : kLoadModes)
            loadAndCheck(path, loadAs);
    }
    EXPECT_EQ(dialogs.reports, 0);
    EXPECT_EQ(dialogs.messages, 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, LoadPicFuzz, ::testing::ValuesIn(kFuzzRoutes),
                         [](const ::testing::TestParamInfo<FuzzRoute>& info) {
                             return std::string(info.param.extension);
                         });

// The metafile player on its own, with many more damaged records.
TEST(MetafileFuzz, DamagedRecordsArePlayedOrSkipped) {
    std::mt19937 random(99);
    for (const QByteArray& good : {placeableWmf(120, 80), simpleEmf(120, 80)}) {
        for (const QByteArray& damaged : damagedCopies(good, random, 400)) {
            // Reading the size of a damaged header stays inside the data (checked by the
            // sanitizers); the callers refuse empty sizes.
            if (Metafile::isMetafile(damaged))
                Metafile::pixelSize(damaged);
            const QImage image = Metafile::render(damaged, QSize(60, 40), Qt::white);
            EXPECT_EQ(image.size(), QSize(60, 40));
        }
    }
}
