// Metadata changes written through into the source file: JPEG segments, the first page of a
// multi-page TIFF, the image resources of a layered PSD, and the failures on the way.
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "metadata/modMetadata.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/OleDate.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/metadata/MetadataFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace pixmoor {
namespace {

using namespace modMetadata;

// The entropy-coded data of a JPEG file: everything from its first scan header on.
QByteArray scanData(const QByteArray& jpeg) {
    // Headers in front of the scan may grow or shrink with the metadata, so two versions of a file
    // are compared only from the first FF DA marker on.
    return jpeg.mid(jpeg.indexOf(QByteArray("\xFF\xDA", 2)));
}

// Holds one box, one scratch folder and a message box handler for each test. Two kinds of failure
// are told apart: reports_ counts errors that went to the error handler, messages_ collects the
// prompts that were put to the user. Most tests end by checking that the other channel stayed
// silent.
class MetadataUpdateTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so a missing tool gives one
    // clear message instead of many failed tag checks.
    void SetUp() override {
        ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
            << "exiftool (libimage-exiftool-perl) is needed";
    }
    // The tags are written before the box loads the file, so the box starts with the same Make,
    // Artist and FNumber as the file on disk.
    QString jpeg(const QString& name = QStringLiteral("beach.jpg")) {
        const QString path = dir_.file(name);
        test::writeJpegPhoto(path);
        EXPECT_TRUE(test::exiftoolWrite(path, {"-Make=Kestrel", "-Artist=Old", "-FNumber=2.8"}));
        box_.LoadFromFile(path);
        return path;
    }
    // Kind 0 addresses an EXIF attribute and kind 1 an IPTC field. A nonzero rawDate marks a date
    // text that is already in the EXIF form.
    bool update(const QString& file, int kind, const QString& name, const QVariant& value,
                int rawDate = 0) {
        return fncUpdateAttribute(file, std::uint8_t(kind), name, value, box_, rawDate);
    }
    QStringList messages() const { return messages_; }

    test::MetadataScope scope_;
    // A reference into scope_, so scope_ has to be declared first; the count read here is the live
    // one.
    int& reports_ = scope_.reports;
    test::ScratchDir dir_;
    test::EngineBatchBox box_;
    QStringList messages_;
    // Declared after messages_, which it fills: members are destroyed in reverse order, so the
    // handler is gone before the list it writes to. Buttons and title are checked on every prompt,
    // and the answer is OK.
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& r) {
        messages_ << r.prompt;
        EXPECT_EQ(r.buttons, vb::vbInformation);
        EXPECT_EQ(r.title, QString::fromUtf8(app::kTitle));
        return int(vb::vbOK);
    }};
};

// Equal scan data before and after proves that the picture was not compressed again, which would
// lose quality with each edit. The EXIF edit also stamps Software with the program title, while
// Make and FNumber, which were not edited, must come through.
TEST_F(MetadataUpdateTest, JpegEditKeepsTheScanDataAndCarriesSoftware) {
    const QString path = jpeg();
    const QByteArray before = test::readAll(path);
    ASSERT_TRUE(update(path, 0, QStringLiteral("Artist"), QStringLiteral("Ann Lee")));
    ASSERT_TRUE(
        update(path, 1, QStringLiteral("Caption"), QStringLiteral("A walk by the sea, Zoë")));
    const QByteArray after = test::readAll(path);
    EXPECT_EQ(scanData(after), scanData(before));

    const QJsonObject tags = test::exiftoolRead(path);
    EXPECT_EQ(tags["IFD0:Artist"].toString(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(tags["IFD0:Make"].toString(), QStringLiteral("Kestrel"));
    EXPECT_EQ(tags["IFD0:Software"].toString(), QString::fromUtf8(app::kTitle));
    EXPECT_EQ(tags["ExifIFD:FNumber"].toDouble(), 2.8);
    // The record says UTF-8, so a reader that is told nothing gets the right letters.
    EXPECT_EQ(tags["IPTC:Caption-Abstract"].toString(), QStringLiteral("A walk by the sea, Zoë"));
    EXPECT_FALSE(tags.contains("ExifTool:Warning"))
        << tags["ExifTool:Warning"].toString().toStdString();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(reports_, 0);
}

// The caption lives in the same Photoshop segment as the headline and the global angle, so writing
// it means rebuilding that segment around resources the edit did not name. The XMP title sits in a
// segment of its own and must survive both updates.
TEST_F(MetadataUpdateTest, JpegEditKeepsXmpAndOtherProgramsPhotoshopResources) {
    const QString path = dir_.file("xmp.jpg");
    test::writeJpegPhoto(path);
    ASSERT_TRUE(test::exiftoolWrite(path, {"-XMP:Title=Low tide", "-Photoshop:GlobalAngle=30",
                                           "-IPTC:Headline=Sea", "-Artist=Old"}));
    box_.LoadFromFile(path);
    ASSERT_TRUE(update(path, 0, QStringLiteral("Artist"), QStringLiteral("Ann")));
    ASSERT_TRUE(update(path, 1, QStringLiteral("Caption"), QStringLiteral("Dusk")));
    const QJsonObject tags = test::exiftoolRead(path);
    EXPECT_EQ(tags["XMP-dc:Title"].toString(), QStringLiteral("Low tide"));
    EXPECT_EQ(tags["Photoshop:GlobalAngle"].toInt(), 30);
    EXPECT_EQ(tags["IPTC:Headline"].toString(), QStringLiteral("Sea"));
    EXPECT_EQ(tags["IPTC:Caption-Abstract"].toString(), QStringLiteral("Dusk"));
    EXPECT_EQ(tags["IFD0:Artist"].toString(), QStringLiteral("Ann"));
    EXPECT_FALSE(tags.contains("ExifTool:Warning"))
        << tags["ExifTool:Warning"].toString().toStdString();
}

// A date can arrive as three things: the text shown in the pane, a raw EXIF text, or a date value.
// All of them have to end up as "yyyy:mm:dd hh:mm:ss" in the box and in the file.
TEST_F(MetadataUpdateTest, DatesFromThePaneAndRawDatesFromSideFiles) {
    const QString path = jpeg();
    // Month first with a 12-hour clock: 3:05:09 PM becomes 15:05:09, and 8/14 becomes 08:14.
    ASSERT_TRUE(
        update(path, 0, QStringLiteral("DateTime"), QStringLiteral("8/14/2006 3:05:09 PM")));
    EXPECT_EQ(box_.ExifValueByName(QStringLiteral("DateTime")),
              QStringLiteral("2006:08:14 15:05:09"));
    // With rawDate at -1 the text is stored as it stands, with no conversion from the pane's form.
    ASSERT_TRUE(update(path, 0, QStringLiteral("DateTimeOriginal"),
                       QStringLiteral("2006:08:14 15:05:10"), -1));
    EXPECT_EQ(box_.ExifValueByName(QStringLiteral("DateTimeOriginal")),
              QStringLiteral("2006:08:14 15:05:10"));
    ASSERT_TRUE(update(path, 0, QStringLiteral("DateTimeDigitized"),
                       vb::toOleDate(QDate(2007, 1, 2), QTime(3, 4, 5))));
    const QJsonObject tags = test::exiftoolRead(path);
    EXPECT_EQ(tags["IFD0:ModifyDate"].toString(), QStringLiteral("2006:08:14 15:05:09"));
    EXPECT_EQ(tags["ExifIFD:DateTimeOriginal"].toString(), QStringLiteral("2006:08:14 15:05:10"));
    EXPECT_EQ(tags["ExifIFD:CreateDate"].toString(), QStringLiteral("2007:01:02 03:04:05"));

    // The form the EXIF list shows, under other separators, reads back as the same date.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The month still comes first although German dates put the day first: 8.4.2006 is August 4,
    // stored as 2006:08:04.
    ASSERT_TRUE(update(path, 0, QStringLiteral("DateTime"), QStringLiteral("8.4.2006 3:05:09 PM")));
    EXPECT_EQ(box_.ExifValueByName(QStringLiteral("DateTime")),
              QStringLiteral("2006:08:04 15:05:09"));

    // A text that is no date is reported, not told as a permission problem.
    EXPECT_FALSE(update(path, 0, QStringLiteral("DateTime"), QStringLiteral("yesterday")));
    EXPECT_FALSE(update(path, 1, QStringLiteral("Date Created"), QStringLiteral("soon")));
    // One report for each of the two bad dates, EXIF and IPTC alike; the good dates above added
    // none.
    EXPECT_EQ(reports_, 2);
    EXPECT_EQ(modGlobalErrorHandling::gstrErrorRoutine,
              QStringLiteral("modMetadata.fncUpdateAttribute"));
    EXPECT_TRUE(messages().isEmpty());
}

// A refused change has to stop before anything follows from it: no Software stamp, no file call,
// no message and no report, just false. One case is an unknown name, the other a known name with a
// value that is no number.
TEST_F(MetadataUpdateTest, ANameTheBoxRefusesChangesNothing) {
    const QString path = jpeg();
    const QByteArray before = test::readAll(path);
    // Loading the photo in jpeg() has already been logged, so both logs are emptied to leave only
    // what the refused updates do.
    box_.calls.clear();
    box_.exif.clear();
    EXPECT_FALSE(update(path, 0, QStringLiteral("NoSuchTag"), QStringLiteral("1")));
    EXPECT_FALSE(update(path, 0, QStringLiteral("FNumber"), QStringLiteral("wide open")));
    EXPECT_EQ(test::readAll(path), before);
    // Software goes along with an EXIF change that was accepted; finding it here would mean the
    // box was altered although the caller was told false.
    EXPECT_FALSE(box_.exif.join('\n').contains(QStringLiteral("Software")));
    EXPECT_TRUE(box_.calls.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(reports_, 0);
}

// A field name must match to the letter, but one that matches nothing still counts as success and
// still writes the file. Callers therefore cannot read true as proof that a field changed.
TEST_F(MetadataUpdateTest, IptcCaptionsAreExactAndTheFileIsWrittenAnyway) {
    const QString path = jpeg();
    box_.calls.clear();
    // Keywords form a list and are not set through this function, so the list stays empty even
    // though the name is a real field.
    EXPECT_TRUE(update(path, 1, QStringLiteral("Keywords"), QStringLiteral("sea")));
    EXPECT_TRUE(update(path, 1, QStringLiteral("caption"), QStringLiteral("lower case")));
    EXPECT_TRUE(update(path, 1, QStringLiteral("Caption "), QStringLiteral("trailing blank")));
    // One write for each of the three calls above, although none of them changed the box.
    EXPECT_EQ(box_.calls.count(QStringLiteral("OverwriteMetaData beach.jpg")), 3);
    EXPECT_EQ(box_.FFO_ListCount(ffoKeywords), 0);
    EXPECT_EQ(box_.FFO_Text(ffoCaption), QString());

    // December 30, 1899 is day zero of the date value, so it holds only a time: 9:05 is 545 of
    // 1440 minutes, about 0.378. The field receives 09:05:00 and no date.
    EXPECT_TRUE(update(path, 1, QStringLiteral("Time Created"),
                       vb::toOleDate(QDate(1899, 12, 30), QTime(9, 5))));
    // Read month first, so this is July 3 and is stored as 2005:07:03.
    EXPECT_TRUE(update(path, 1, QStringLiteral("Date Released"), QStringLiteral("7/3/2005")));
    EXPECT_TRUE(update(path, 1, QStringLiteral("Image Notes"), QStringLiteral("notes")));
    EXPECT_TRUE(
        update(path, 1, QStringLiteral("Image URL"), QStringLiteral("http://example.org/a")));
    const QJsonObject tags = test::exiftoolRead(path);
    EXPECT_EQ(tags["IPTC:TimeCreated"].toString(), QStringLiteral("09:05:00"));
    EXPECT_EQ(tags["IPTC:ReleaseDate"].toString(), QStringLiteral("2005:07:03"));
    EXPECT_EQ(tags["IPTC:DocumentNotes"].toString(), QStringLiteral("notes"));
    EXPECT_EQ(tags["Photoshop:URL"].toString(), QStringLiteral("http://example.org/a"));
    // IPTC changes leave the EXIF Software alone.
    EXPECT_FALSE(tags.contains("IFD0:Software"));
    EXPECT_EQ(reports_, 0);
}

// For a BMP the update succeeds in the box alone. The empty call log shows that no write was even
// tried, and the bytes on disk confirm it.
TEST_F(MetadataUpdateTest, OtherFormatsKeepTheChangeInTheBox) {
    const QString path = dir_.file("logo.bmp");
    QImage(8, 8, QImage::Format_RGB32).save(path, "BMP");
    box_.LoadFromFile(path);
    const QByteArray before = test::readAll(path);
    box_.calls.clear();
    EXPECT_TRUE(update(path, 0, QStringLiteral("Artist"), QStringLiteral("Ann")));
    EXPECT_TRUE(update(path, 1, QStringLiteral("Headline"), QStringLiteral("Logo")));
    EXPECT_EQ(box_.ExifValueByName(QStringLiteral("Artist")), QStringLiteral("Ann"));
    EXPECT_EQ(box_.FFO_Headline(), QStringLiteral("Logo"));
    EXPECT_TRUE(box_.calls.isEmpty());
    EXPECT_EQ(test::readAll(path), before);
}

// Only the first page carries the metadata, but the other pages are reached through offsets in the
// same file. An edit that moved or rewrote old data could lose them, so both pixels and directory
// count are checked.
TEST_F(MetadataUpdateTest, MultiPageTiffKeepsEveryPage) {
    // Both byte orders are run because numbers added to the file must follow the order its header
    // declares.
    for (const bool bigEndian : {false, true}) {
        const QString path = dir_.file(bigEndian ? "scan-mm.tif" : "scan-ii.tif");
        test::writeTiffPhoto(path, 3, bigEndian);
        ASSERT_TRUE(test::exiftoolWrite(path, {"-Artist=Old", "-XMP:Title=kept"}));
        const QList<QImage> pagesBefore = test::readTiffPages(path);
        const QByteArray before = test::readAll(path);
        box_.LoadFromFile(path);
        ASSERT_TRUE(update(path, 0, QStringLiteral("Artist"), QStringLiteral("Ann Lee")));
        // A rational text is taken as numerator and denominator: 28/10 reads back as 2.8.
        ASSERT_TRUE(update(path, 0, QStringLiteral("FNumber"), QStringLiteral("28/10")));
        ASSERT_TRUE(
            update(path, 1, QStringLiteral("Caption"), QStringLiteral("Zoë at the harbour")));

        const QByteArray after = test::readAll(path);
        // Only the 8-byte header may differ, since it holds the offset of the first directory. New
        // data goes behind the old end, so everything from byte 8 to the old length must be the
        // same after three updates.
        EXPECT_EQ(after.mid(8, before.size() - 8), before.mid(8)) << "the old file stays as it was";
        EXPECT_EQ(test::readTiffPages(path), pagesBefore);
        QByteArray info;
        // tiffinfo walks the directory chain on its own and prints one such heading for each page,
        // so a broken link between pages would show as fewer than 3.
        ASSERT_EQ(test::runProgram(QStringLiteral("tiffinfo"), {path}, &info), 0);
        EXPECT_EQ(info.count("=== TIFF directory "), 3) << info.toStdString();
        const QJsonObject tags = test::exiftoolRead(path);
        EXPECT_EQ(tags["IFD0:Artist"].toString(), QStringLiteral("Ann Lee"));
        EXPECT_EQ(tags["IFD0:Software"].toString(), QString::fromUtf8(app::kTitle));
        EXPECT_EQ(tags["ExifIFD:FNumber"].toDouble(), 2.8);
        EXPECT_EQ(tags["IPTC:Caption-Abstract"].toString(), QStringLiteral("Zoë at the harbour"));
        EXPECT_EQ(tags["XMP-dc:Title"].toString(), QStringLiteral("kept"));
        EXPECT_FALSE(tags.contains("ExifTool:Warning"))
            << tags["ExifTool:Warning"].toString().toStdString();

        // A second box has none of the first one's state, so what it returns must have come from
        // the file.
        test::EngineBatchBox reread;
        reread.LoadFromFile(path);
        EXPECT_EQ(reread.ExifValueByName(QStringLiteral("Artist")), QStringLiteral("Ann Lee"));
        EXPECT_EQ(reread.FFO_Caption(), QStringLiteral("Zoë at the harbour"));
    }
    EXPECT_EQ(reports_, 0);
    EXPECT_TRUE(messages().isEmpty());
}

// Only the image resources section may change. The layers and the merged picture come after it and
// have to stay byte for byte the same.
TEST_F(MetadataUpdateTest, LayeredPsdKeepsItsLayersAndOtherResources) {
    const QString path = dir_.file("poster.psd");
    test::writeLayeredPsd(path);
    const QByteArray before = test::readAll(path);
    box_.LoadFromFile(path);
    // Makes sure the old caption was really read from the file, so that "new" further down can
    // only come from the update.
    ASSERT_EQ(box_.FFO_Caption(), QStringLiteral("old"));
    ASSERT_TRUE(update(path, 1, QStringLiteral("Caption"), QStringLiteral("new")));
    ASSERT_TRUE(update(path, 0, QStringLiteral("Artist"), QStringLiteral("Ann")));

    const QByteArray after = test::readAll(path);
    // Each file is cut at the end of its own resources, because the section may change in length
    // and push everything behind it to another offset.
    EXPECT_EQ(after.mid(test::psdResourcesEnd(after)), before.mid(test::psdResourcesEnd(before)));
    EXPECT_TRUE(after.contains("keep me"));
    const QJsonObject tags = test::exiftoolRead(path);
    EXPECT_EQ(tags["IPTC:Caption-Abstract"].toString(), QStringLiteral("new"));
    EXPECT_EQ(tags["Photoshop:XResolution"].toInt(), 300);
    EXPECT_EQ(tags["Photoshop:LayerCount"].toInt(), 1);
    test::EngineBatchBox reread;
    reread.LoadFromFile(path);
    EXPECT_EQ(reread.FFO_Caption(), QStringLiteral("new"));
    EXPECT_EQ(reread.ImageWidth(), 4);
    EXPECT_EQ(reports_, 0);
}

// A failed write must leave the old file whole, return false and show one permission message. It
// is not passed to the error handler, so the report count stays at zero.
TEST_F(MetadataUpdateTest, AFileThatCannotBeWrittenGivesThePermissionMessageOnce) {
    const QString path = jpeg();
    const QByteArray before = test::readAll(path);
    {
        // A write that fails like a full disk, for any user.
        test::ScopedFileSizeLimit limit(before.size() / 2);
        EXPECT_FALSE(update(path, 0, QStringLiteral("Artist"), QStringLiteral("Ann")));
    }
    EXPECT_EQ(messages(), QStringList{modSaveToAllFormat::kPermissionMessage});
    EXPECT_EQ(test::readAll(path), before);
    if (::geteuid() != 0) {  // permissions do not stop root
        QFile::setPermissions(path, QFile::ReadOwner);
        EXPECT_FALSE(update(path, 1, QStringLiteral("Caption"), QStringLiteral("x")));
        // One message from the size limit above and one from the read-only file: each failed
        // update adds exactly one.
        EXPECT_EQ(messages().size(), 2);
        EXPECT_EQ(test::readAll(path), before);
    }
    // A file that does not exist ends in the same message as one that may not be written.
    EXPECT_FALSE(update(dir_.file("gone.jpg"), 0, QStringLiteral("Artist"), QStringLiteral("Ann")));
    EXPECT_EQ(messages().last(), modSaveToAllFormat::kPermissionMessage);
    EXPECT_EQ(reports_, 0);
}

// The attribute has to leave the file, the box and the list together. A delete that fails must
// leave the list as it was, or the pane would no longer show what the file holds.
TEST_F(MetadataUpdateTest, ExifDeleteRemovesTheAttributeAndItsRow) {
    const QString path = jpeg();
    auto list = test::metadataList();
    ReadFileEXIFInfo(box_, *list, path);
    const int rows = list->listItems().Count();
    // The row for Artist is selected first, as it would be in the pane; the attribute name is kept
    // in the row's Tag.
    for (const ui::ListItemPtr& row : list->listItems().items())
        if (row->Tag() == QLatin1String("Artist"))
            list->setSelectedItem(row);

    // A delete that returns false removes no row, even while another row is selected.
    EXPECT_FALSE(fncDeleteAttribute(QStringLiteral("Model"), box_, *list));
    EXPECT_EQ(list->listItems().Count(), rows);
    ASSERT_TRUE(fncDeleteAttribute(QStringLiteral("Artist"), box_, *list));
    EXPECT_EQ(list->listItems().Count(), rows - 1);
    EXPECT_TRUE(fncKeyNotInListView(*list, QStringLiteral("Artist")));
    const QJsonObject tags = test::exiftoolRead(path);
    EXPECT_FALSE(tags.contains("IFD0:Artist"));
    EXPECT_EQ(tags["IFD0:Software"].toString(), QString::fromUtf8(app::kTitle));

    // A box that lost its image reloads the listed file first; PSD sources are written too.
    const QString psd = dir_.file("poster.psd");
    test::writeLayeredPsd(psd);
    box_.Clear();
    // The list's Tag names the file on show, and it is the only hint the emptied box has about
    // what to load.
    list->setTag(psd);
    box_.calls.clear();
    // This call loads the PSD, finds no Artist to delete and returns false without writing.
    EXPECT_FALSE(fncDeleteAttribute(QStringLiteral("Artist"), box_, *list));
    // Sets the attribute in the box only, so that the next delete has something to remove.
    box_.ExifSetAttribute(QStringLiteral("Artist"), QStringLiteral("Ann"));
    EXPECT_TRUE(fncDeleteAttribute(QStringLiteral("Artist"), box_, *list));
    // One load and one write for two deletes: the second found the image still in the box and did
    // not load it again.
    EXPECT_EQ(box_.calls, (QStringList{"LoadFromFile poster.psd", "WriteMetaData poster.psd"}));
    EXPECT_EQ(reports_, 0);
}

// Deleting by list name empties the whole list at once, so both keywords go in one call while the
// supplemental categories stay until their own call.
TEST_F(MetadataUpdateTest, KeywordAndCategoryDelete) {
    const QString tif = dir_.file("scan.tif");
    test::writeTiffPhoto(tif, 2);
    ASSERT_TRUE(test::exiftoolWrite(
        tif, {"-IPTC:Keywords=sea", "-IPTC:Keywords=sky", "-IPTC:SupplementalCategories=travel"}));
    box_.LoadFromFile(tif);
    ASSERT_EQ(box_.FFO_ListCount(ffoKeywords), 2);
    // The list name is matched with its case; "keywords" is refused and the two entries remain for
    // the next call.
    EXPECT_FALSE(fncDeleteIPTC_Keywords_suppCat(tif, QStringLiteral("keywords"), box_));
    ASSERT_TRUE(fncDeleteIPTC_Keywords_suppCat(tif, QStringLiteral("Keywords"), box_));
    QJsonObject tags = test::exiftoolRead(tif);
    EXPECT_FALSE(tags.contains("IPTC:Keywords"));
    EXPECT_EQ(tags["IPTC:SupplementalCategories"].toString(), QStringLiteral("travel"));
    ASSERT_TRUE(
        fncDeleteIPTC_Keywords_suppCat(tif, QStringLiteral("Supplemental Categories"), box_));
    tags = test::exiftoolRead(tif);
    EXPECT_FALSE(tags.contains("IPTC:SupplementalCategories"));
    EXPECT_EQ(reports_, 0);

    // A JPEG that cannot be written: the error is reported, the list stays emptied in the box.
    const QString path = jpeg();
    box_.FFO_ListAdd(ffoKeywords, QStringLiteral("sea"));
    // Writes the JPEG once while that is still possible, so the bytes taken next are the state the
    // failed delete must preserve.
    ASSERT_TRUE(
        fncUpdateAttribute(path, 1, QStringLiteral("Caption"), QStringLiteral("c"), box_, 0));
    const QByteArray before = test::readAll(path);
    {
        test::ScopedFileSizeLimit limit(before.size() / 2);
        EXPECT_FALSE(fncDeleteIPTC_Keywords_suppCat(path, QStringLiteral("Keywords"), box_));
    }
    // Unlike a failed update, which shows the permission message, a failed write here goes to the
    // error handler, and the user sees no prompt.
    EXPECT_EQ(reports_, 1);
    EXPECT_EQ(modGlobalErrorHandling::gstrErrorRoutine,
              QStringLiteral("modMetadata.fncDeleteIPTC_Keywords_suppCat"));
    // The list is emptied before the write and not put back, so after a failure the box and the
    // file disagree until the file is loaded again.
    EXPECT_EQ(box_.FFO_ListCount(ffoKeywords), 0);
    EXPECT_EQ(test::readAll(path), before);
    EXPECT_TRUE(messages().isEmpty());
}

}  // namespace
}  // namespace pixmoor
