// The batch import of EXIF side files into an image box.
#include "core/errors/modGlobalErrorHandling.h"
#include "metadata/modMetadata.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/OleDate.h"
#include "tests/batch/support/TestImageBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

// Each test writes its side file into its own scratch folder, imports it into an 8 by 8 box and
// compares the resulting pairs.
class ExifSideFileImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        modMetadata::subInitMetadataTables();
        // The presenter captures this, so TearDown must put the previous one back before the
        // fixture goes away.
        previous_ = modGlobalErrorHandling::setReportPresenter([this] { ++reports_; });
        box_.image = QImage(8, 8, QImage::Format_RGB32);
    }
    void TearDown() override { modGlobalErrorHandling::setReportPresenter(previous_); }
    void import(const QByteArray& content) {
        const QString path = dir_.file("side.xiff");
        test::writeAll(path, content);
        modMetadata::subLoadEXIFFile(path, box_);
    }

    test::ScratchDir dir_;
    test::TestImageBox box_;
    int reports_ = 0;
    modGlobalErrorHandling::ReportPresenter previous_;
};

// The date "2008/05/09 2:05:09 PM" has to come out as "2008:05:09 14:05:09", while the value
// already in Exif form keeps its text. A Software line from the file stays in its place and the
// program's own title is added after it.
TEST_F(ExifSideFileImportTest, PairsInFileOrderDatesThroughADateSoftwareLast) {
    // Dates in the Exif form pass unchanged; a date typed in a readable form becomes one.
    import("\"Make\",\"Kestrel\"\r\n"
           "\"Artist\",\"First\"\r\n"
           "\"Artist\",\"Second \"\"Jo\"\"\"\r\n"
           "\"Software\",\"Other\"\r\n"
           "\"DateTimeOriginal\",\"2007:12:24 09:03:00\"\r\n"
           "\"DateTime\",\"2008/05/09 2:05:09 PM\"\r\n");
    const QStringList expected = {
        "Make=Kestrel",
        "Artist=First",
        "Artist=Second \"Jo\"",
        "Software=Other",
        "DateTimeOriginal=2007:12:24 09:03:00",
        "DateTime=2008:05:09 14:05:09",
        "Software=" + QString::fromUtf8(app::kTitle),
    };
    EXPECT_EQ(box_.exif, expected);
    // With two Artist pairs in the box, the lookup by name gives the later one.
    EXPECT_EQ(box_.ExifValueByName(QStringLiteral("Artist")), QStringLiteral("Second \"Jo\""));
    EXPECT_EQ(reports_, 0);
}

// A side file that does not exist counts as an empty one: no report, and the closing Software pair
// is still set.
TEST_F(ExifSideFileImportTest, MissingFileStillSetsSoftware) {
    modMetadata::subLoadEXIFFile(dir_.file("missing.xiff"), box_);
    EXPECT_EQ(box_.exif, QStringList{"Software=" + QString::fromUtf8(app::kTitle)});
    EXPECT_EQ(reports_, 0);
}

// Pairs read before the bad date stay in the box. Model, which follows it, and the closing
// Software pair are both absent, so the import stops at that line.
TEST_F(ExifSideFileImportTest, AnUnreadableDateEndsTheImportWithAReport) {
    import("\"Make\",\"Kestrel\"\r\n\"DateTimeDigitized\",\"yesterday\"\r\n\"Model\",\"K\"\r\n");
    EXPECT_EQ(box_.exif, QStringList{"Make=Kestrel"});
    EXPECT_EQ(reports_, 1);
}

}  // namespace
}  // namespace pixmoor
