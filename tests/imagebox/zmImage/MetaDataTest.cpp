// Metadata members of the image control.
#include "imagebox/zmImage/TzmImage.h"
#include "tests/imagebox/zmImage/ZmImageFixtures.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

constexpr auto kKeywords = TFileInfo::Keywords;

}  // namespace

// With no image loaded the members must not raise errors. Texts and lists read as empty, and what
// is set is dropped.
TEST(MetaDataTest, WithoutAnImageGettersAreNeutralAndSettersDoNothing) {
    TzmImage c;
    c.SetFFO_Text(TFileInfo::Caption, QStringLiteral("x"));
    EXPECT_FALSE(c.HasFileInfo());
    EXPECT_TRUE(c.FFO_Text(TFileInfo::Caption).isEmpty());
    // Zero is also the index of a first item that was really added, so only the count of 0 shows
    // that nothing was stored.
    EXPECT_EQ(c.FFO_ListAdd(kKeywords, QStringLiteral("x")), 0);
    EXPECT_EQ(c.FFO_ListCount(kKeywords), 0);
    EXPECT_EQ(c.ExifCount(), 0);
    EXPECT_FALSE(c.ExifSetAttribute(QStringLiteral("Make"), QStringLiteral("Korrin")));
    EXPECT_TRUE(c.ExifConvertUTF8());
    EXPECT_FALSE(c.HasICCProfile());
    // The static members need no image. Type 5 is the Exif code for an unsigned rational.
    EXPECT_DOUBLE_EQ(TzmImage::RationalToReal(QStringLiteral("1/4")), 0.25);
    EXPECT_EQ(TzmImage::ExifDataType(QStringLiteral("FNumber")), 5);
    // Neither file exists, yet nothing is raised: without an image both calls do nothing. With
    // one, a missing file is an error, as the last test shows.
    c.ReadMetaData(QStringLiteral("/nonexistent/x.jpg"));
    c.OverwriteMetaData(QStringLiteral("/nonexistent/x.jpg"));
}

TEST(MetaDataTest, FileInfoFieldsAndLists) {
    TzmImage c;
    Show(c, Gradient(4, 4));
    // Setting a field marks the file info as present even if the text is empty.
    c.SetFFO_Text(TFileInfo::Caption, QString());
    EXPECT_TRUE(c.HasFileInfo());
    c.FFO_Clear();
    EXPECT_FALSE(c.HasFileInfo());

    // Texts travel as entered, beyond Latin-1 too; urgency keeps the low byte.
    c.SetFFO_Text(TFileInfo::ObjectName, QStringLiteral("Hafen bei Dämmerung – 港"));
    EXPECT_EQ(c.FFO_Text(TFileInfo::ObjectName), QStringLiteral("Hafen bei Dämmerung – 港"));
    // 0x1207 has the low byte 0x07, hence 7.
    c.SetFFO_Urgency(0x1207);
    EXPECT_EQ(c.FFO_Urgency(), 7);
    c.SetFFO_Date(TFileInfo::DateCreated, 45000.5);
    EXPECT_DOUBLE_EQ(c.FFO_Date(TFileInfo::DateCreated), 45000.5);

    c.FFO_Clear();
    // FFO_ListAdd returns the new item's index, and an empty text counts as an item.
    EXPECT_EQ(c.FFO_ListAdd(kKeywords, QStringLiteral("harbour")), 0);
    EXPECT_EQ(c.FFO_ListAdd(kKeywords, QString()), 1);
    EXPECT_EQ(c.FFO_ListAdd(kKeywords, QStringLiteral("dusk")), 2);
    c.SetFFO_ListItem(kKeywords, 1, QStringLiteral("boats"));
    // Index 3 is just past the three items: writing there is ignored and reading gives an empty
    // text. A negative index raises an error instead.
    c.SetFFO_ListItem(kKeywords, 3, QStringLiteral("ignored"));
    EXPECT_EQ(c.FFO_ListItem(kKeywords, 1), QStringLiteral("boats"));
    EXPECT_TRUE(c.FFO_ListItem(kKeywords, 3).isEmpty());
    EXPECT_EQ(ErrorOf([&] { c.FFO_ListItem(kKeywords, -1); }), QStringLiteral("List index out of bounds (-1)"));
    EXPECT_EQ(ErrorOf([&] { c.FFO_ListInsert(kKeywords, 5, QStringLiteral("x")); }),
              QStringLiteral("List index out of bounds (5)"));
    // Inserting at the count is allowed and appends, whereas 5 was beyond it and raised an error.
    c.FFO_ListInsert(kKeywords, 3, QStringLiteral("last"));
    c.FFO_ListInsert(kKeywords, 0, QStringLiteral("first"));
    EXPECT_EQ(c.Bitmap()->FileInfo().List(kKeywords),
              (QList<QByteArray>{"first", "harbour", "boats", "dusk", "last"}));
    // Deleting and clearing leave HasFileInfo as it is.
    c.Bitmap()->FileInfo().SetHasFileInfo(false);
    // Past the end, so nothing is removed; the next call takes away "first".
    c.FFO_ListDelete(kKeywords, 9);
    c.FFO_ListDelete(kKeywords, 0);
    EXPECT_EQ(c.FFO_ListItem(kKeywords, 0), QStringLiteral("harbour"));
    c.FFO_ListClear(kKeywords);
    EXPECT_EQ(c.FFO_ListCount(kKeywords), 0);
    EXPECT_FALSE(c.HasFileInfo());
}

TEST(MetaDataTest, ExifListAndLookups) {
    TzmImage c;
    Show(c, Gradient(4, 4));
    ASSERT_TRUE(c.ExifSetAttribute(QStringLiteral("ExposureTime"), QStringLiteral("1/60")));
    ASSERT_TRUE(c.ExifSetAttribute(QStringLiteral("Make"), QStringLiteral("Korrin")));
    // Adds a second line of the same name at the end instead of replacing the first.
    c.Bitmap()->Exif().AppendLine(QStringLiteral("Make"), QStringLiteral("Second"));
    const std::int32_t count = c.ExifCount();
    EXPECT_EQ(count, c.Bitmap()->Exif().Count());
    EXPECT_EQ(c.ExifName(count - 1), QStringLiteral("Make"));
    // The value is looked up by the line's name, so the last line does not give its own "Second".
    EXPECT_EQ(c.ExifValueByIndex(count - 1), QStringLiteral("Korrin"));  // the first line of that name
    EXPECT_TRUE(c.ExifName(count).isEmpty());
    EXPECT_TRUE(c.ExifName(-1).isEmpty());
    // Names are found whatever their case.
    EXPECT_EQ(c.ExifValueByName(QStringLiteral("exposuretime")), QStringLiteral("1/60"));
    EXPECT_TRUE(c.ExifDelete(QStringLiteral("Make")));
    // ExifDelete removed only the first line of that name, which uncovers the other.
    EXPECT_EQ(c.ExifValueByName(QStringLiteral("Make")), QStringLiteral("Second"));
    c.SetExifConvertUTF8(false);
    EXPECT_FALSE(c.ExifConvertUTF8());
    c.ExifClear();
    EXPECT_EQ(c.ExifCount(), 0);

    EXPECT_EQ(TzmImage::ExifAttributeName(33434), QStringLiteral("ExposureTime"));
    // Tag 0 is a real tag, so only an empty name means unknown. Tags have 16 bits, which puts
    // 70000 out of range.
    EXPECT_EQ(TzmImage::ExifAttributeName(0), QStringLiteral("GPSVersionID"));
    EXPECT_TRUE(TzmImage::ExifAttributeName(70000).isEmpty());
    EXPECT_TRUE(TzmImage::ExifAttributeName(-1).isEmpty());
}

TEST(MetaDataTest, MetadataOfFilesIsReadAndRewrittenWithoutPixels) {
    ScratchDir dir;
    QImage photo(32, 24, QImage::Format_RGB32);
    photo.fill(qRgb(90, 140, 200));
    ASSERT_TRUE(photo.save(dir.file("photo.jpg"), "JPG", 90));
    // FF DB starts a quantization table. From there to the end of the file lie the tables and the
    // compressed pixels, which rewriting the metadata must not touch.
    const QByteArray scan = readAll(dir.file("photo.jpg")).mid(readAll(dir.file("photo.jpg")).indexOf("\xFF\xDB"));

    TzmImage c;
    Show(c, Gradient(5, 3));
    c.SetFFO_Text(TFileInfo::Caption, QStringLiteral("Harbour at dusk"));
    ASSERT_TRUE(c.ExifSetAttribute(QStringLiteral("Make"), QStringLiteral("Korrin")));
    // Only the metadata of this 5 by 3 picture goes into the file; its pixels do not.
    c.OverwriteMetaData(dir.file("photo.jpg"));
    // The same bytes at the end show that the photo was not compressed again.
    EXPECT_TRUE(readAll(dir.file("photo.jpg")).endsWith(scan));

    TzmImage other;
    Show(other, Gradient(7, 2));
    other.ReadMetaData(dir.file("photo.jpg"));
    EXPECT_EQ(other.FFO_Text(TFileInfo::Caption), QStringLiteral("Harbour at dusk"));
    EXPECT_EQ(other.ExifValueByName(QStringLiteral("Make")), QStringLiteral("Korrin"));
    // Reading brings in the metadata alone, so the control keeps its own 7 by 2 picture rather
    // than the photo.
    EXPECT_EQ(Colors(*other.Bitmap()), Colors(Gradient(7, 2)));

    ASSERT_TRUE(photo.save(dir.file("photo.png"), "PNG"));
    EXPECT_EQ(ErrorOf([&] { other.ReadMetaData(dir.file("photo.png")); }),
              QStringLiteral("File is not in JPEG or TIFF format"));
    // The message names the file without its folder.
    EXPECT_EQ(ErrorOf([&] { c.OverwriteMetaData(dir.file("gone.jpg")); }), QStringLiteral("File not found: gone.jpg"));
}
