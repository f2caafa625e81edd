// The batch pipeline's view of the real image box: members reach the box, and the box's
// failures arrive as vb::Err with its failure number and text.
#include "batch/ImageBoxAdapter.h"
#include "platform/vb/Err.h"
#include "tests/support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

TEST(ImageBoxAdapter, AFailureOfTheBoxArrivesWithItsNumberAndText) {
    test::ScratchDir dir;
    const QString notAnImage = dir.file("notes.jpg");
    test::writeAll(notAnImage, "plain text, not a picture");
    ImageBoxAdapter box;
    try {
        box.LoadFromFile(notAnImage);
        FAIL() << "the box loaded a text file";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.number(), kImageBoxFailure);
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_FALSE(box.ImageLoaded());
}

TEST(ImageBoxAdapter, PicturesAndEncodedImagesGoInAndOut) {
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(qRgb(200, 40, 40));
    const gdi::PicturePtr picture = gdi::Picture::fromImage(photo);
    ImageBoxAdapter box;
    box.setBMPHandle(picture->handle());
    ASSERT_TRUE(box.ImageLoaded());
    EXPECT_EQ(box.ImageWidth(), 64);
    EXPECT_EQ(box.ImageHeight(), 48);

    box.setJPEGQuality(100);
    const QByteArray jpeg = box.WriteBinary(2);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    ImageBoxAdapter copy;
    copy.ReadBinary(2, jpeg);
    EXPECT_EQ(copy.ImageWidth(), 64);
    const QImage back = copy.Picture()->image();
    EXPECT_NEAR(qRed(back.pixel(10, 10)), 200, 6);

    // Geometry and the zoom of a box sized as the preview would size it.
    copy.ResizeImage(32, 24);
    EXPECT_EQ(copy.ImageWidth(), 32);
    copy.setControlWidth(16);
    copy.setControlHeight(16);
    copy.setAutoZoom(true);
    EXPECT_LE(copy.ZoomedWidth(), 16);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    font.setBold(true);
    copy.setTextFont(font);
    EXPECT_EQ(copy.TextFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(copy.TextFont().bold());
    EXPECT_EQ(copy.TextFont().pointSize(), 14);
}

}  // namespace
}  // namespace pixmoor
