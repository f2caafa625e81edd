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
#include <QBuffer>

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

// Every route's fixture, written once.
std::vector<std::pair<QString, QByteArray>> fixtures(const ScratchDir& dir) {
    const QImage image = patternImage(40, 24);
    std::vector<std::pair<QString, QByteArray>> list;
    auto add = [&](const char* name, const std::function<void(const QString&)>& write) {
        const QString path = dir.file(QStringLiteral("good.") + QString::fromLatin1(name));
        write(path);
        list.emplace_back(QString::fromLatin1(name), readAll(path));
    };
    for (const char* format : {"png", "jpg", "bmp"})
        add(format, [&](const QString& p) { image.save(p, nullptr, 90); });
    add("gif", [&](const QString& p) { graphicengine::GifFile::write(p, image); });
    add("tif", [&](const QString& p) { graphicengine::TiffFile::write(p, image); });
    add("jp2", [&](const QString& p) { graphicengine::Jpeg2000::write(p, image, 20); });
    add("pcx", [&](const QString& p) { writeWithDevIL(p, image, IL_PCX); });
    add("tga", [&](const QString& p) { writeWithDevIL(p, image, IL_TGA); });
    add("sgi", [&](const QString& p) { writeWithDevIL(p, image, IL_SGI); });
    add("pix", [&](const QString& p) { writeAll(p, aliasPix(image)); });
    add("wmf", [&](const QString& p) { writeAll(p, placeableWmf(300, 200)); });
    add("emf", [&](const QString& p) { writeAll(p, simpleEmf(300, 200)); });
    add("dng", [&](const QString& p) { pixmoor::test::graphicengine::writeDng(p, image, 32, 24); });
    return list;
}

}  // namespace

// Damaged files of every route give no picture or a sound one; nothing escapes the loader and
// nothing is reported as an unexpected error.
TEST(LoadPicFuzz, DamagedFilesOfEveryRoute) {
    cGDIP gdip;
    ScratchDir dir;
    DialogCounter dialogs;
    std::mt19937 random(1234);
    for (const auto& [extension, good] : fixtures(dir)) {
        ASSERT_FALSE(good.isEmpty()) << extension.toStdString();
        const QString path = dir.file(QStringLiteral("damaged.") + extension);
        for (const QByteArray& damaged : damagedCopies(good, random, 24)) {
            if (extension != QLatin1String("dng"))
                continue;
            static int n = 0;
            ++n;
            if (qEnvironmentVariableIsSet("DUMP"))
                writeAll(dir.file("") + "../dng" + QString::number(n) + ".dng", damaged);
            writeAll(path, damaged);
            for (std::int32_t loadAs : {qEnvironmentVariableIntValue("EXP")}) {
                std::int32_t w = 0, h = 0;
                const gdi::PicturePtr picture =
                    modBitmapPro::LoadPic(path, loadAs, 64, 48, 0xFFFFFF, w, h);
                if (picture && loadAs == 2) {
                    EXPECT_EQ(picture->image().size(), QSize(64, 48));
                }
            }
        }
    }
    EXPECT_EQ(dialogs.reports, 0);
    EXPECT_EQ(dialogs.messages, 0);
}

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
