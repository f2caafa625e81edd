// Damaged packs: reading, extracting and stepping through them never touches anything outside
// the file, never crashes, and a run either has pictures inside the file or no window.
#include "platform/vb/MsgBox.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/modMain.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/support/FuzzMutations.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>

using namespace pixmoor;
using namespace pixmoor::saver;

TEST(PackReadingFuzz, DamagedPacksReadNothingOutsideTheFile) {
    test::ScratchDir dir;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    vb::ScopedMsgBoxHandler answer([](const vb::MsgBoxRequest&) { return int(vb::vbOK); });
    // Small pictures keep the number of truncations low; the loader takes any picture file.
    const auto tiny = [](Qt::GlobalColor colour) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    };
    const QByteArray seed = test::fncBuildPack(
        "MZ", {{"a", tiny(Qt::red)}, {"b;x", tiny(Qt::green)}, {"c", tiny(Qt::blue)}});
    ASSERT_FALSE(seed.isEmpty());
    TemplateProfile profile;
    int withWindow = 0;
    int copy = 0;
    test::ForEachDamagedCopy(seed, 300, [&](const QByteArray& bytes) {
        // A new file for each copy: rewriting one file makes the file system flush it.
        const QString path = dir.file(QStringLiteral("Damaged%1.scr").arg(++copy));
        test::writeAll(path, bytes);
        const bool shown = modMain::subLoadImageListFrom(profile, path, -1);
        for (const ImagePack::ImageIndexEntry& e : modMain::gImageIndex) {
            EXPECT_GE(e.Offset, 0);
            EXPECT_GE(e.Length, 0);
            EXPECT_LE(qint64(e.Offset) + e.Length + 1, bytes.size());
        }
        if (shown) {
            ++withWindow;
            for (int i = 0; i < 4; ++i)
                modMain::fncShowNextImage();
        }
        modMain::subUnloadShowWindow();
        QFile::remove(path);
    });
    EXPECT_GT(withWindow, 0);
    qputenv("XDG_CONFIG_HOME", saved);
}
