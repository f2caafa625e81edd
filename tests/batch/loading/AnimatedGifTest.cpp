/*
 * Writes animated GIFs with cMultiPage and checks them by reading the result back through giflib,
 * apart from the session's own reader, which gets a check as well. The fixture makes three frame
 * files in plain red, green and blue with delays 10, 20 and 30, so both colour and delay tell
 * which source frame landed where. SaveMultipageGif takes the frame paths, delays, target, gdip
 * and loop count, and DroppedFrames then names the frames left out.
 */
#include "batch/loading/cBitmap.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/cMultiPage.h"
#include "platform/graphicengine/GifFile.h"
#include "tests/batch/loading/LoadingFixtures.h"
#include "tests/support/TestSupport.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <QFile>
#include <QSignalSpy>

#include <optional>
#include <vector>

using namespace pixmoor;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;
using pixmoor::test::loading::solidImage;

namespace {

// What giflib reads back from an animation: the frames' delays and colours of their first
// pixel, and the loop count of the NETSCAPE2.0 block (-1 when absent).
struct GifContents {
    std::vector<int> delays;
    std::vector<QRgb> firstPixels;
    int loopCount = -1;
};

// Returns nothing if the file cannot be opened or decoded. Once opened, the handle is closed on
// either way out, and the result holds copies only, so it stays valid afterwards.
std::optional<GifContents> readGif(const QString& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif)
        return std::nullopt;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return std::nullopt;
    }
    GifContents contents;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // Zeroed, so a frame without a graphics control block reports delay 0.
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        contents.delays.push_back(control.DelayTime);
        // A frame's own colour table takes precedence over the shared one; RasterBits holds
        // indices into the table, not colours.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifColorType c = map->Colors[image.RasterBits[0]];
        contents.firstPixels.push_back(qRgb(c.Red, c.Green, c.Blue));
        // Blocks are looked at in pairs, as the loop count sits in the block after the 11-byte
        // name, low byte first: bytes 7 and 0 give 7, bytes 0 and 1 give 256. The loop stops one
        // short so that next exists.
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                QByteArray(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
                next.ByteCount == 3)
                contents.loopCount = next.Bytes[1] | (next.Bytes[2] << 8);
        }
    }
    DGifCloseFile(gif, &error);
    return contents;
}

class AnimatedGif : public ::testing::Test {
protected:
    void SetUp() override {
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        for (int i = 0; i < 3; ++i) {
            frames << dir.file(QStringLiteral("frame%1.gif").arg(i));
            graphicengine::GifFile::write(frames.last(), solidImage(32, 24, colours[i]));
        }
    }
    ScratchDir dir;
    cGDIP gdip;
    cMultiPage writer;
    QStringList frames;
    const std::int32_t delays[3] = {10, 20, 30};
};

}  // namespace

TEST_F(AnimatedGif, FramesDelaysAndLoopCountReadBack) {
    // The encoder is chosen by the target's extension, which must work in either case.
    for (const char* name : {"anim.gif", "ANIM2.GIF"}) {
        SCOPED_TRACE(name);
        const QString target = dir.file(QString::fromLatin1(name));
        ASSERT_TRUE(writer.SaveMultipageGif(frames, delays, target, gdip, 0));
        const auto gif = readGif(target);
        ASSERT_TRUE(gif);
        EXPECT_EQ(gif->delays, (std::vector<int>{10, 20, 30}));
        EXPECT_EQ(gif->firstPixels,
                  (std::vector<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}));
        EXPECT_EQ(gif->loopCount, 0);
        EXPECT_TRUE(writer.DroppedFrames().isEmpty());
    }
    // The session's own reader sees the same animation.
    cBitmap bitmap;
    ASSERT_EQ(bitmap.LoadFromFile(dir.file("anim.gif")), Ok);
    EXPECT_EQ(bitmap.FrameCount(), 3);
    EXPECT_EQ(bitmap.GetDelay(2), 30);
    EXPECT_EQ(bitmap.GetLoopCount(), 0);
    // Frames count from zero, so 1 is the green one; 0xFF00FF00 is opaque green with alpha in the
    // top byte.
    ASSERT_EQ(bitmap.SelectActiveFrame(1, true), Ok);
    EXPECT_EQ(bitmap.GetPixelLong(0, 0), 0xFF00FF00u);
}

TEST_F(AnimatedGif, AMissingFrameIsLeftOutAndReportedAndTheOthersKeepTheirDelays) {
    QSignalSpy errors(&gdip, &cGDIP::GdiError);
    frames[1] = dir.file("missing.gif");
    const QString target = dir.file("anim.gif");
    ASSERT_TRUE(writer.SaveMultipageGif(frames, delays, target, gdip, 7));
    const auto gif = readGif(target);
    ASSERT_TRUE(gif);
    // The delay 20 goes out together with its frame; the blue frame keeps 30 instead of sliding to
    // 20.
    EXPECT_EQ(gif->delays, (std::vector<int>{10, 30}));
    EXPECT_EQ(gif->loopCount, 7);
    EXPECT_EQ(writer.DroppedFrames(), QStringList{frames[1]});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][2].toString(), QStringLiteral("cBitmap"));
}

TEST_F(AnimatedGif, FailuresLeaveTheTargetAsItWas) {
    const QString target = dir.file("anim.gif");
    writeAll(target, "previous animation");
    // The first frame cannot be read: nothing is written.
    QStringList firstMissing = frames;
    firstMissing[0] = dir.file("missing.gif");
    EXPECT_FALSE(writer.SaveMultipageGif(firstMissing, delays, target, gdip, 0));
    // No list, no encoder for the target's extension.
    EXPECT_FALSE(writer.SaveMultipageGif(std::nullopt, delays, target, gdip, 0));
    EXPECT_FALSE(writer.SaveMultipageGif(frames, delays, dir.file("anim"), gdip, 0));
    // The dot here belongs to the folder name, so the target still has no extension.
    EXPECT_FALSE(writer.SaveMultipageGif(frames, delays, dir.file("a.gif/anim"), gdip, 0));
    EXPECT_FALSE(writer.SaveMultipageGif(frames, delays, dir.file("anim.xyz"), gdip, 0));
    EXPECT_EQ(readAll(target), QByteArray("previous animation"));
    EXPECT_FALSE(QFile::exists(dir.file("anim")));

    // A complete animation replaces it.
    ASSERT_TRUE(writer.SaveMultipageGif(frames, delays, target, gdip, 0));
    EXPECT_EQ(readGif(target)->delays.size(), 3u);
}

// The extension is returned without its dot and in its own case, and dots in folder names do not
// count. FileExists accepts a folder but not an empty path.
TEST(cMultiPage, ExtensionsAndFileTests) {
    EXPECT_EQ(cMultiPage::GetExtension(QStringLiteral("/a/b.c/anim.GIF")), QStringLiteral("GIF"));
    EXPECT_EQ(cMultiPage::GetExtension(QStringLiteral("/a/b.c/anim")), QString());
    EXPECT_EQ(cMultiPage::GetExtension(QStringLiteral("anim")), QString());
    EXPECT_FALSE(cMultiPage::FileExists(QString()));
    EXPECT_TRUE(cMultiPage::FileExists(QStringLiteral("/")));
}
