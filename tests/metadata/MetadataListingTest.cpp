// The EXIF and IPTC lists of the metadata pane, filled from photos tagged by exiftool.
#include "core/errors/modGlobalErrorHandling.h"
#include "metadata/modMetadata.h"
#include "platform/vb/OleDate.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/metadata/MetadataFixtures.h"
#include "tests/support/TestSupport.h"

#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using namespace modMetadata;

// One row as the list holds it.
struct Row {
    QString text;
    QString key;
    // A QVariant, so that a row without an icon compares equal to the `{}` in the expected tables,
    // while rows with one hold 1.
    QVariant icon;
    QString tag;
    QString value;
};

// The braces fill Row by position, so this order must follow the order of its fields. Four of them
// are strings, and a swap would compile unnoticed.
Row rowOf(const ui::ListItemPtr& item) {
    return {item->Text(), item->Key(), item->SmallIcon(), item->Tag(), item->SubItems(1)};
}

// The row with this tag (the raw attribute name); an empty row when there is none.
Row rowTagged(const ui::ListView& list, const QString& tag) {
    // The search goes from the top and stops at the first match, so of two rows with the same tag,
    // such as a repeated FNumber, the later one is never returned.
    for (const ui::ListItemPtr& item : list.listItems().items())
        if (item->Tag() == tag)
            return rowOf(item);
    return {};
}

class MetadataListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine without exiftool
        // gets this one message instead of a string of value mismatches.
        ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
            << "exiftool (libimage-exiftool-perl) is needed";
    }
    // A box holding an image with exactly these attributes, in this order.
    void holdAttributes(const QList<QPair<QString, QString>>& attributes) {
        // The image comes first because the attributes hang on the bitmap of the box's control.
        // With an empty list the box still holds an image, which is a different case for the
        // listing than no image at all.
        box_.setImage(QImage(8, 8, QImage::Format_RGB32));
        for (const auto& [name, value] : attributes)
            box_.box().Control().Bitmap()->Exif().AppendLine(name, value);
    }

    // Declared first, so it is built before the other members and destroyed after them: the list
    // and the box live wholly within its locale and report counter.
    test::MetadataScope scope_;
    // Bound to a field of `scope_`, so it has to stay below it.
    int& reports_ = scope_.reports;
    test::ScratchDir dir_;
    test::EngineBatchBox box_;
    std::unique_ptr<ui::ListView> list_ = test::metadataList();
};

TEST_F(MetadataListingTest, JpegRowsCarryCaptionsKeysIconsTagsAndReadableValues) {
    const QString path = dir_.file("beach.jpg");
    test::writeJpegPhoto(path);
    // A "#" after a tag name makes exiftool take the raw number: `-Orientation#=1` stores 1, which
    // the list must then turn into "Upper Left" by itself.
    ASSERT_TRUE(test::exiftoolWrite(
        path, {"-Make=Kestrel", "-Artist=Ann Lee", "-FNumber=2.8", "-Orientation#=1", "-ISO=200",
               "-EXIF:Flash#=16", "-ExposureTime=0.008", "-ExifVersion=0220", "-ColorSpace#=1",
               "-DateTimeOriginal=2004:07:15 18:05:09", "-FocalLength=18.5"}));
    box_.LoadFromFile(path);
    ReadFileEXIFInfo(box_, *list_, path);

    EXPECT_EQ(list_->Tag(), path);
    // Fatal on a mismatch, because the loop below indexes both sides by this count. List items
    // count from 1 and box attributes from 0, hence `i + 1`.
    ASSERT_EQ(list_->listItems().Count(), box_.ExifCount());
    for (int i = 0; i < box_.ExifCount(); ++i)
        EXPECT_EQ(list_->listItems().Item(i + 1)->Tag(), box_.ExifName(i))
            << "rows keep the box's order";
    // Columns are text, key, icon, tag and value. Make, Artist and DateTimeOriginal carry their
    // raw name as key and icon 1; the other rows have an empty key and no icon. Values are
    // rewritten for reading: 0.008 becomes 1/125 s, "0220" becomes 2.2 and 18:05:09 becomes
    // 6:05:09 PM.
    const struct {
        const char* tag;
        Row row;
    } expected[] = {
        {"Make", {"Make", "Make", 1, "Make", "Kestrel"}},
        {"Artist", {"Artist", "Artist", 1, "Artist", "Ann Lee"}},
        {"FNumber", {"F-Number", "", {}, "FNumber", "f/2.8"}},
        {"Orientation", {"Orientation", "", {}, "Orientation", "Upper Left"}},
        {"ISOSpeedRatings", {"ISO Speed Ratings", "", {}, "ISOSpeedRatings", "200"}},
        {"Flash", {"Flash", "", {}, "Flash", "Flash did not fire, compulsory flash mode"}},
        {"ExposureTime", {"Exposure Time", "", {}, "ExposureTime", "1/125 s"}},
        {"ExifVersion", {"Exif Version", "", {}, "ExifVersion", "2.2"}},
        {"ColorSpace", {"Color Space", "", {}, "ColorSpace", "sRGB"}},
        {"DateTimeOriginal",
         {"Date/Time Original", "DateTimeOriginal", 1, "DateTimeOriginal", "7/15/2004 6:05:09 PM"}},
        {"FocalLength", {"Focal Length", "", {}, "FocalLength", "18.5 mm"}},
    };
    for (const auto& e : expected) {
        // A missing attribute gives an empty Row, so it shows up below as mismatches labelled with
        // its tag.
        const Row row = rowTagged(*list_, QLatin1String(e.tag));
        EXPECT_EQ(row.text, e.row.text) << e.tag;
        EXPECT_EQ(row.key, e.row.key) << e.tag;
        EXPECT_EQ(row.icon, e.row.icon) << e.tag;
        EXPECT_EQ(row.tag, e.row.tag) << e.tag;
        EXPECT_EQ(row.value, e.row.value) << e.tag;
    }
    EXPECT_EQ(reports_, 0);
}

TEST_F(MetadataListingTest, TiffRowsComeFromTheFirstPageDirectory) {
    const QString path = dir_.file("scan.tif");
    test::writeTiffPhoto(path, 2);
    ASSERT_TRUE(test::exiftoolWrite(
        path, {"-Make=Kestrel", "-ModifyDate=2001:02:03 04:05:06", "-ExposureTime=0.5"}));
    box_.LoadFromFile(path);
    ReadFileEXIFInfo(box_, *list_, path);

    EXPECT_EQ(list_->Tag(), path);
    EXPECT_EQ(rowTagged(*list_, "Make").value, QStringLiteral("Kestrel"));
    EXPECT_EQ(rowTagged(*list_, "Make").key, QStringLiteral("Make"));
    EXPECT_EQ(rowTagged(*list_, "DateTime").text, QStringLiteral("Date/Time"));
    EXPECT_EQ(rowTagged(*list_, "DateTime").value, QStringLiteral("2/3/2001 4:05:06 AM"));
    EXPECT_EQ(rowTagged(*list_, "ExposureTime").value, QStringLiteral("1/2 s"));
    // This row and the two below were not set through exiftool; they come from the tags that
    // describe the TIFF page itself.
    EXPECT_EQ(rowTagged(*list_, "PhotometricInterpretation").value, QStringLiteral("RGB"));
    EXPECT_EQ(rowTagged(*list_, "Compression").value, QStringLiteral("PackBytes"));
    EXPECT_EQ(rowTagged(*list_, "BitsPerSample").text, QStringLiteral("Bits Per Sample"));
    EXPECT_EQ(reports_, 0);
}

TEST_F(MetadataListingTest, NoImageChangesNothingAndNoAttributesStillSetTheTag) {
    // A marker value, so that an untouched tag can be told from one that was cleared.
    list_->setTag(QStringLiteral("before"));
    ReadFileEXIFInfo(box_, *list_, QStringLiteral("/photos/a.jpg"));
    ReadFileIPTCInfo(box_, *list_, QStringLiteral("/photos/a.jpg"));
    EXPECT_EQ(list_->Tag(), QStringLiteral("before"));
    EXPECT_EQ(list_->listItems().Count(), 0);

    holdAttributes({});
    ReadFileEXIFInfo(box_, *list_, QStringLiteral("/photos/a.jpg"));
    EXPECT_EQ(list_->Tag(), QStringLiteral("/photos/a.jpg"));
    EXPECT_EQ(list_->listItems().Count(), 0);
}

TEST_F(MetadataListingTest, FailuresSkipOneAttributeAndTheListingGoesOn) {
    // Nine attributes give eight rows. The second Make is dropped because its key is already in
    // the list, while the second FNumber stays, since its row has no key to clash.
    holdAttributes({{"Make", "First"},
                    {"FNumber", "28/10"},
                    {"DateTime", "0000:00:00 00:00:00"},
                    {"Make", "Second"},
                    {"DateTimeOriginal", "0000:00:00 00:00:00"},
                    {"FNumber", "56/10"},
                    {"DateTimeDigitized", "2004:07:15"},
                    {"ColorSpace", "abc"},
                    {"Model", "K 10"}});
    ReadFileEXIFInfo(box_, *list_, QStringLiteral("x.jpg"));
    QList<QStringList> rows;
    // The icon is left out here; one comparison of the nested lists then covers the number, order
    // and contents of the rows.
    for (const ui::ListItemPtr& item : list_->listItems().items())
        rows << QStringList{item->Text(), item->Key(), item->Tag(), item->SubItems(1)};
    const QList<QStringList> expected = {
        {"Make", "Make", "Make", "First"},
        {"F-Number", "", "FNumber", "f/2.8"},
        {"DateTime", "DateTime", "DateTime", ""},  // an impossible date: name and no value
        {"DateTimeOriginal", "DateTimeOriginal", "DateTimeOriginal", ""},
        {"F-Number", "", "FNumber", "f/2.8"},  // values are read by name
        {"Date/Time Digitized", "DateTimeDigitized", "DateTimeDigitized", "12/30/1899 12:00:00 AM"},
        {"Color Space", "", "ColorSpace", "NA"},
        {"Model", "Model", "Model", "K 10"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(reports_, 0);

    // A second listing appends again, except the rows whose keys are taken.
    ReadFileEXIFInfo(box_, *list_, QStringLiteral("x.jpg"));
    // The list is not emptied first. The five keyed rows (Make, DateTime, DateTimeOriginal,
    // DateTimeDigitized, Model) are refused as duplicates, and the three without a key (two
    // F-Number, one Color Space) are added again.
    EXPECT_EQ(list_->listItems().Count(), 8 + 3);
    EXPECT_EQ(reports_, 0);
}

TEST_F(MetadataListingTest, AnyOtherFailureEndsTheListingWithAReport) {
    holdAttributes({{"Make", "Kestrel"}, {"Model", "K 10"}});
    // Without column headers a row can be added but its value has no column to go to.
    ui::ListView noColumns;
    ReadFileEXIFInfo(box_, noColumns, QStringLiteral("x.jpg"));
    // Two attributes but one row: the listing stopped at the first failure instead of moving on to
    // Model.
    EXPECT_EQ(noColumns.listItems().Count(), 1);
    EXPECT_EQ(reports_, 1);
    EXPECT_EQ(modGlobalErrorHandling::gstrErrorRoutine,
              QStringLiteral("modMetadata.ReadFileEXIFInfo"));

    ui::ListView noIptcColumns;
    ReadFileIPTCInfo(box_, noIptcColumns, QStringLiteral("x.jpg"));
    EXPECT_EQ(noIptcColumns.listItems().Count(), 1);
    // The tag is set even though the listing broke off.
    EXPECT_EQ(noIptcColumns.Tag(), QStringLiteral("x.jpg"));
    // The counter runs on from the EXIF failure above, so 2 means one further report.
    EXPECT_EQ(reports_, 2);
    EXPECT_EQ(modGlobalErrorHandling::gstrErrorRoutine,
              QStringLiteral("modMetadata.ReadFileIPTCInfo"));
}

TEST_F(MetadataListingTest, DatesUseTheUsersSeparators) {
    // Replaces the US English default that `scope_` put in place, so it must come before the
    // listing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    holdAttributes({{"DateTime", "2004:07:15 18:05:09"}});
    ReadFileEXIFInfo(box_, *list_, QStringLiteral("x.jpg"));
    // The separator alone follows the locale: month, day, year and AM/PM stay in the US order,
    // where a German date would read 15.07.2004.
    EXPECT_EQ(rowTagged(*list_, "DateTime").value, QStringLiteral("7.15.2004 6:05:09 PM"));
}

TEST_F(MetadataListingTest, IptcRowsInListOrderWithJoinedListsAndShortDates) {
    const QString path = dir_.file("harbour.jpg");
    test::writeJpegPhoto(path);
    // The charset option and the CodedCharacterSet tag go together: the first says how exiftool
    // encodes the umlaut, the second declares it in the file. Repeating `-IPTC:Keywords` adds one
    // list item each time.
    ASSERT_TRUE(test::exiftoolWrite(
        path,
        {"-charset", "iptc=UTF8", "-IPTC:CodedCharacterSet=UTF8",
         "-IPTC:Caption-Abstract=Hafen bei Dämmerung", "-IPTC:Keywords=sky", "-IPTC:Keywords=sea",
         "-IPTC:Keywords=sand, wet", "-IPTC:SupplementalCategories=travel",
         "-IPTC:DateCreated=2005:07:03", "-IPTC:TimeCreated=09:05:00", "-IPTC:By-line=Ann Lee"}));
    box_.LoadFromFile(path);
    ReadFileIPTCInfo(box_, *list_, path);

    EXPECT_EQ(list_->Tag(), path);
    // The number of rows is fixed and does not depend on which fields the photo has.
    ASSERT_EQ(list_->listItems().Count(), 52);
    QStringList captions;
    for (const ui::ListItemPtr& item : list_->listItems().items()) {
        captions << item->Text();
        // No IPTC row has a key, so nothing can clash when the same list is filled twice.
        EXPECT_TRUE(item->Key().isEmpty());
        EXPECT_TRUE(item->Tag().isEmpty());
        EXPECT_EQ(item->SmallIcon(), QVariant(1));
    }
    EXPECT_EQ(captions.first(), QStringLiteral("Caption"));
    EXPECT_EQ(captions[4], QStringLiteral("Keywords"));
    // Indexes 31 to 50 are the twenty custom fields, which leaves 51 for the last row.
    EXPECT_EQ(captions[31], QStringLiteral("Custom Field 1"));
    EXPECT_EQ(captions[50], QStringLiteral("Custom Field 20"));
    EXPECT_EQ(captions.last(), QStringLiteral("Image Notes"));
    // The photo does have a TimeCreated, yet times get no row.
    EXPECT_FALSE(captions.contains(QStringLiteral("Time Created")));
    EXPECT_FALSE(captions.contains(QStringLiteral("Time Released")));

    // Looks rows up by caption, as their tags are empty. The "(no row)" text keeps a missing row
    // apart from one with an empty value.
    const auto value = [&](const char* caption) {
        for (const ui::ListItemPtr& item : list_->listItems().items())
            if (item->Text() == QLatin1String(caption))
                return item->SubItems(1);
        return QStringLiteral("(no row)");
    };
    EXPECT_EQ(value("Caption"), QStringLiteral("Hafen bei Dämmerung"));
    // Items are joined with a bare comma and nothing is escaped, so the three keywords read like
    // four in the cell.
    EXPECT_EQ(value("Keywords"), QStringLiteral("sky,sea,sand, wet"));
    EXPECT_EQ(value("Supplemental Categories"), QStringLiteral("travel"));
    EXPECT_EQ(value("Date Created"), QStringLiteral("7/3/2005"));
    // An unset date gives an empty cell, not the text of day zero.
    EXPECT_EQ(value("Date Released"), QString());
    EXPECT_EQ(value("By (Author)"), QStringLiteral("Ann Lee"));
    EXPECT_EQ(value("Headline"), QString());
    EXPECT_EQ(reports_, 0);

    ReadFileIPTCInfo(box_, *list_, path);
    EXPECT_EQ(list_->listItems().Count(), 104);
}

TEST_F(MetadataListingTest, AnEmptyRecordStillListsEveryRow) {
    holdAttributes({});
    box_.setFFO_Text(ffoCustomField20, QStringLiteral("last"));
    // Day zero of OLE dates is 30 December 1899, so this value is a pure time of day, 9/24 =
    // 0.375.
    box_.setFFO_Date(ffoTimeCreated, vb::toOleDate(QDate(1899, 12, 30), QTime(9, 0)));
    box_.FFO_ListAdd(ffoKeywords, QStringLiteral("one"));
    ReadFileIPTCInfo(box_, *list_, QStringLiteral("x.jpg"));
    ASSERT_EQ(list_->listItems().Count(), 52);
    int filled = 0;
    for (const ui::ListItemPtr& item : list_->listItems().items())
        filled += item->SubItems(1).isEmpty() ? 0 : 1;
    // Three fields were set but two cells are filled, because the time has no row.
    EXPECT_EQ(filled, 2);
    // Items count from 1, so 51 is Custom Field 20 and 5 is Keywords, at indexes 50 and 4 in the
    // test above.
    EXPECT_EQ(list_->listItems().Item(51)->SubItems(1), QStringLiteral("last"));
    EXPECT_EQ(list_->listItems().Item(5)->SubItems(1), QStringLiteral("one"));
}

}  // namespace
}  // namespace pixmoor
