// IPTC File Info blocks checked against an independent reader and writer (exiftool).
#include "imagebox/jpegextra/TFileInfo.h"
#include "platform/vb/OleDate.h"
#include "tests/imagebox/jpegextra/MetadataFixtures.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace pixmoor::imagebox {
namespace {

// Without exiftool, SetUp fails fatally and the test bodies do not run. Files go to a scratch
// directory of the test's own.
class IptcInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
            << "exiftool (libimage-exiftool-perl) is needed";
    }
    test::ScratchDir dir_;
};

TEST_F(IptcInteropTest, ExifToolReadsOurBlock) {
    TFileInfo info;
    info.SetText(TFileInfo::Caption, "A walk by the sea, Zoë");
    info.SetText(TFileInfo::Byline, "Ann Lee");
    info.SetText(TFileInfo::City, "Brest");
    info.SetText(TFileInfo::CountryCode, "FRA");
    info.SetText(TFileInfo::CustomField1, "custom");
    info.SetDate(TFileInfo::DateCreated, vb::toOleDate(QDate(2005, 7, 3)));
    // An OLE date counts days from 30 December 1899, so a time on that day is a bare fraction:
    // 9:05 is 545 of 1440 minutes, about 0.3785.
    info.SetDate(TFileInfo::TimeCreated, vb::toOleDate(QDate(1899, 12, 30), QTime(9, 5, 0)));
    // List hands out the stored list itself, so assigning to it replaces the record's keywords.
    info.List(TFileInfo::Keywords) = {"sea", "sky", "sand"};
    info.List(TFileInfo::SupplementalCategories) = {"travel"};
    info.SetUrgency(5);
    info.SetCopyrightFlag(true);
    info.SetImageURL("http://example.org/a.jpg");
    const QString path = dir_.file("ours.jpg");
    // 0xED is APP13, the segment that holds Photoshop resources; WriteAPP13 delivers its payload
    // without marker and length.
    test::writeAll(path, fixtures::WithSegment(fixtures::SmallJpeg(), 0xED, info.WriteAPP13()));

    QByteArray out;
    // IPTC text carries no encoding of its own unless the block declares one. The charset option
    // makes exiftool decode it as UTF-8; under its Latin default the ë would come out as two
    // characters.
    ASSERT_EQ(
        test::runProgram("exiftool", {"-j", "-n", "-G1", "-charset", "iptc=UTF8", path}, &out), 0);
    const QJsonObject tags = QJsonDocument::fromJson(out).array().first().toObject();
    EXPECT_FALSE(tags.contains("ExifTool:Warning"))
        << tags["ExifTool:Warning"].toString().toStdString();
    EXPECT_EQ(tags["IPTC:Caption-Abstract"].toString(),
              QString::fromUtf8("A walk by the sea, Zoë"));
    EXPECT_EQ(tags["IPTC:By-line"].toString(), "Ann Lee");
    EXPECT_EQ(tags["IPTC:City"].toString(), "Brest");
    EXPECT_EQ(tags["IPTC:Country-PrimaryLocationCode"].toString(), "FRA");
    // A repeated tag arrives as a JSON array in stored order, while the single supplemental
    // category below arrives as a plain string.
    EXPECT_EQ(tags["IPTC:Keywords"].toArray(), (QJsonArray{"sea", "sky", "sand"}));
    EXPECT_EQ(tags["IPTC:SupplementalCategories"].toString(), "travel");
    EXPECT_EQ(tags["IPTC:DateCreated"].toString(), "2005:07:03");
    EXPECT_EQ(tags["IPTC:TimeCreated"].toString(), "09:05:00");
    EXPECT_EQ(tags["IPTC:Urgency"].toInt(), 5);
    // The record version was not set above, so it has to come from WriteAPP13.
    EXPECT_EQ(tags["IPTC:ApplicationRecordVersion"].toInt(), 2);
    EXPECT_EQ(tags["Photoshop:CopyrightFlag"].toInt(), 1);
    EXPECT_EQ(tags["Photoshop:URL"].toString(), "http://example.org/a.jpg");
}

TEST_F(IptcInteropTest, WeReadWhatExifToolWrote) {
    const QString path = dir_.file("theirs.jpg");
    test::writeAll(path, fixtures::SmallJpeg());
    // The two keyword options add up to two entries instead of the second replacing the first.
    // Declaring the coded character set makes exiftool store the caption as UTF-8, which is how
    // Text is compared below.
    ASSERT_EQ(
        test::runProgram("exiftool",
                         {"-q", "-overwrite_original", "-charset", "iptc=UTF8",
                          "-IPTC:CodedCharacterSet=UTF8", "-IPTC:Caption-Abstract=Über alles",
                          "-IPTC:Headline=Head", "-IPTC:Keywords=one", "-IPTC:Keywords=two",
                          "-IPTC:DateCreated=2010:12:31", "-IPTC:TimeCreated=14:30:00+02:00",
                          "-IPTC:Urgency=2", "-IPTC:ObjectName=Title", "-IPTC:EditStatus=final",
                          "-Photoshop:CopyrightFlag=True", "-Photoshop:URL=http://x.org", path}),
        0);
    const std::vector<QByteArray> app13 = fixtures::Segments(test::readAll(path), 0xED);
    // Exactly one segment is expected, and front() below depends on there being one.
    ASSERT_EQ(app13.size(), 1u);
    TFileInfo info;
    ASSERT_TRUE(info.ReadAPP13(app13.front()));
    EXPECT_EQ(info.Text(TFileInfo::Caption), "Über alles");
    EXPECT_EQ(info.Text(TFileInfo::Headline), "Head");
    EXPECT_EQ(info.Text(TFileInfo::ObjectName), "Title");
    EXPECT_EQ(info.Text(TFileInfo::EditStatus), "final");
    // Both keywords must come back as separate entries and in the order written.
    EXPECT_EQ(info.List(TFileInfo::Keywords), (QList<QByteArray>{"one", "two"}));
    // The date has no time part, so it is a whole number of days and can be compared exactly; the
    // time of day is a fraction and is compared with a tolerance.
    EXPECT_EQ(info.Date(TFileInfo::DateCreated), vb::toOleDate(QDate(2010, 12, 31)));
    // The IPTC form "143000+0200" is read at fixed positions: hours 14, minutes 00, seconds +0.
    EXPECT_DOUBLE_EQ(info.Date(TFileInfo::TimeCreated),
                     vb::toOleDate(QDate(1899, 12, 30), QTime(14, 0, 0)));
    EXPECT_EQ(info.Urgency(), 2);
    EXPECT_TRUE(info.CopyrightFlag());
    EXPECT_EQ(info.ImageURL(), "http://x.org");
}

}  // namespace
}  // namespace pixmoor::imagebox
