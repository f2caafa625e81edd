// The metadata pane's commands on real files: the RAW refusal, edit, add, delete and discard of
// EXIF and IPTC attributes, the keyword and category dialogs, the ".ffo" and ".xiff" side files
// and the JPEG comment, each checked in the rows and, with exiftool, in the file.
#include "controls/datepicker/ucDateTimePicker.h"
#include "metadata/frmExifEditAttribute.h"
#include "metadata/frmExifNewAttribute.h"
#include "metadata/frmIPTCCategory.h"
#include "metadata/frmIPTCKeywords.h"
#include "metadata/modMetadata.h"
#include "metadata/modMetadataPane.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/OleDate.h"
#include "tests/metadata/PaneFixture.h"
#include "tests/support/ModalDriver.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using namespace modMetadata;
using modMetadataPane::cmdEXIFBar_Click;
using modMetadataPane::cmdIPTCBar_Click;

const QString kRawMessage = QStringLiteral(
    "Editing of metadata in Raw files is not supported!\r\nConvert it to TIFF or JPEG to edit the "
    "metadata.");

// exiftool's value of a tag as one text (lists joined with ",").
QString tagText(const QJsonObject& tags, const char* name) {
    const QJsonValue v = tags[QLatin1String(name)];
    if (v.isArray()) {
        QStringList items;
        for (const QJsonValue& item : v.toArray())
            items << item.toVariant().toString();
        return items.join(QLatin1Char(','));
    }
    return v.toVariant().toString();
}

class MetadataPaneTest : public test::PaneFixture {
protected:
    // A tagged photo of either kind, previewed.
    QString previewed(const QString& name, const QStringList& tags) {
        QString path = dir_.file(name);
        if (name.endsWith(QLatin1String(".tif"))) {
            test::writeTiffPhoto(path, 2);
            EXPECT_TRUE(test::exiftoolWrite(path, tags));
        } else {
            path = jpeg(name, tags);
        }
        preview(path);
        return path;
    }
    // Adds the text and presses "Add" in a keyword or category dialog.
    static void add(QLineEdit* box, QPushButton* button, const QString& text) {
        box->setText(text);
        button->click();
    }
};

TEST_F(MetadataPaneTest, RawSourceRefusesEveryCommandAndChangesNothing) {
    // A JPEG under a camera RAW name (exiftool writes it under its own name first).
    const QString path = dir_.file("frame.NEF");
    ASSERT_TRUE(QFile::rename(jpeg(QStringLiteral("frame.jpg"), {"-Artist=Jo", "-Keywords=sea"}), path));
    preview(path);
    const QByteArray before = test::readAll(path);
    ASSERT_TRUE(select(*lvExif_, QStringLiteral("Artist")));
    ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Keywords")));
    const int exifRows = lvExif_->listItems().Count();
    test::ModalGuard guard;
    for (int kind = 0; kind < 2; ++kind) {
        showTab(kind);
        for (int i = 0; i < 6; ++i)
            cmdEXIFBar_Click(std::int16_t(i));
        for (int i = 0; i < 5; ++i)
            cmdIPTCBar_Click(std::int16_t(i));
    }
    EXPECT_EQ(prompts_, QStringList(22, kRawMessage));
    EXPECT_EQ(buttons_, QList<int>(22, vb::vbInformation));
    EXPECT_EQ(guard.closed(), 0);
    EXPECT_EQ(test::readAll(path), before);
    EXPECT_EQ(lvExif_->listItems().Count(), exifRows);
    EXPECT_EQ(cell(*lvExif_, QStringLiteral("Artist")), QStringLiteral("Jo"));
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Keywords")), QStringLiteral("sea"));
    EXPECT_EQ(reports_, 0);
}

TEST_F(MetadataPaneTest, ExifEditAddDeleteDiscardWriteTheJpeg) {
    const QString path = previewed(QStringLiteral("beach.jpg"),
                                   {"-Artist=Jo", "-Make=Kestrel", "-DateTimeOriginal=2004:05:06 13:02:03",
                                    "-ExposureTime=0.01"});
    // Edit: the value typed into the dialog.
    ASSERT_TRUE(select(*lvExif_, QStringLiteral("Artist")));
    test::whenModal<frmExifEditAttribute>([](frmExifEditAttribute& d) {
        d.txtValue->setPlainText(QStringLiteral(" Ann Lee "));
        d.cmdOK->click();
    });
    cmdEXIFBar_Click(0);
    EXPECT_EQ(cell(*lvExif_, QStringLiteral("Artist")), QStringLiteral("Ann Lee"));
    // A date moved to another day keeps its time of day.
    ASSERT_TRUE(select(*lvExif_, QStringLiteral("DateTimeOriginal")));
    test::whenModal<frmExifEditAttribute>([](frmExifEditAttribute& d) {
        d.ucDateTime->setDateSelected(vb::toOleDate(QDate(2004, 5, 7)));
        d.cmdOK->click();
    });
    cmdEXIFBar_Click(0);
    EXPECT_EQ(cell(*lvExif_, QStringLiteral("DateTimeOriginal")), QStringLiteral("5/7/2004 1:02:03 PM"));
    // A row that is no editable attribute opens nothing.
    ASSERT_TRUE(select(*lvExif_, QStringLiteral("ExposureTime")));
    {
        test::ModalGuard guard;
        cmdEXIFBar_Click(0);
        EXPECT_EQ(guard.closed(), 0);
    }
    // Add: the new row shows its raw name until the file is listed again.
    test::whenModal<frmExifNewAttribute>([](frmExifNewAttribute& d) {
        d.cmbAttribute->setCurrentText(QStringLiteral("Copyright"));
        d.cmbAttribute_Click();
        d.txtValue->setPlainText(QStringLiteral("(c) Jo"));
        d.cmdOK->click();
    });
    cmdEXIFBar_Click(1);
    const ui::ListItemPtr added = row(*lvExif_, QStringLiteral("Copyright"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Text(), QStringLiteral("Copyright"));
    EXPECT_EQ(added->Key(), QStringLiteral("Copyright"));
    EXPECT_EQ(added->SubItems(1), QStringLiteral("(c) Jo"));

    QJsonObject tags = test::exiftoolRead(path);
    EXPECT_EQ(tagText(tags, "IFD0:Artist"), QStringLiteral("Ann Lee"));
    EXPECT_EQ(tagText(tags, "ExifIFD:DateTimeOriginal"), QStringLiteral("2004:05:07 13:02:03"));
    EXPECT_EQ(tagText(tags, "IFD0:Copyright"), QStringLiteral("(c) Jo"));
    EXPECT_EQ(tagText(tags, "IFD0:Software"), QString::fromUtf8(app::kTitle));

    // Delete removes the row and the tag.
    ASSERT_TRUE(select(*lvExif_, QStringLiteral("Make")));
    cmdEXIFBar_Click(2);
    EXPECT_FALSE(row(*lvExif_, QStringLiteral("Make")));
    EXPECT_FALSE(test::exiftoolRead(path).contains("IFD0:Make"));

    // Discard all, declined and then confirmed.
    answers_ = {vb::vbNo};
    cmdEXIFBar_Click(3);
    EXPECT_GT(lvExif_->listItems().Count(), 0);
    cmdEXIFBar_Click(3);
    EXPECT_EQ(lvExif_->listItems().Count(), 0);
    tags = test::exiftoolRead(path);
    EXPECT_FALSE(tags.contains("IFD0:Artist"));
    EXPECT_FALSE(tags.contains("ExifIFD:ExposureTime"));
    EXPECT_EQ(prompts_.size(), 2);
    EXPECT_EQ(prompts_.last(), QStringLiteral("All EXIF metadata available in the current image "
                                              "will be deleted!\r\nDo you want to continue?"));
    EXPECT_EQ(reports_, 0);
}

TEST_F(MetadataPaneTest, AddAndDeleteRefusals) {
    // Add on a source that is no JPEG or TIFF, or while the File Info tab is shown: no dialog.
    test::ModalGuard guard;
    const QString jpe = previewed(QStringLiteral("a.jpe"), {"-Artist=Jo"});
    cmdEXIFBar_Click(1);
    const QString jpg = previewed(QStringLiteral("b.jpg"), {"-Artist=Jo", "-IPTC:Headline=h"});
    showTab(1);
    cmdEXIFBar_Click(1);
    EXPECT_EQ(guard.closed(), 0);
    // The EXIF popup's delete used on the File Info tab empties the selected IPTC value.
    ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Headline")));
    cmdEXIFBar_Click(2);
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Headline")), QString());
    EXPECT_EQ(cell(*lvExif_, QStringLiteral("Artist")), QStringLiteral("Jo"));
    EXPECT_FALSE(test::exiftoolRead(jpg).contains("IPTC:Headline"));
    // A blank IPTC value: nothing.
    const QByteArray unchanged = test::readAll(jpg);
    cmdEXIFBar_Click(2);
    EXPECT_EQ(test::readAll(jpg), unchanged);
    // A single EXIF row is not deleted.
    showTab(0);
    const ui::ListItemPtr artist = row(*lvExif_, QStringLiteral("Artist"));
    lvExif_->listItems().Clear();
    lvExif_->listItems().Add(0, artist->Key(), artist->Text())->setTag(artist->Tag());
    ASSERT_TRUE(select(*lvExif_, QStringLiteral("Artist")));
    const QByteArray before = test::readAll(jpg);
    cmdEXIFBar_Click(2);
    EXPECT_EQ(lvExif_->listItems().Count(), 1);
    EXPECT_EQ(test::readAll(jpg), before);
    EXPECT_TRUE(prompts_.isEmpty());
    EXPECT_EQ(reports_, 0);
    Q_UNUSED(jpe);
}

TEST_F(MetadataPaneTest, AfterSortingByValueAnAddedRowTakesItsSortedPlace) {
    previewed(QStringLiteral("s.jpg"), {"-Artist=Mm", "-Make=Zz", "-Model=Bb"});
    const auto values = [this] {
        QStringList cells;
        for (const ui::ListItemPtr& item : lvExif_->listItems().items())
            if (!item->Key().isEmpty())
                cells << item->SubItems(1);
        return cells;
    };
    modMetadataPane::lvExif_ColumnClick(lvExif_->columnHeaders().Item(2));
    test::whenModal<frmExifNewAttribute>([](frmExifNewAttribute& d) {
        d.cmbAttribute->setCurrentText(QStringLiteral("Copyright"));
        d.cmbAttribute_Click();
        d.txtValue->setPlainText(QStringLiteral("Cc"));
        d.cmdOK->click();
    });
    cmdEXIFBar_Click(1);
    EXPECT_EQ(values(), QStringList({"Bb", "Cc", "Mm", "Zz"}));
    EXPECT_EQ(row(*lvExif_, QStringLiteral("Copyright"))->SubItems(1), QStringLiteral("Cc"));
    // A second click on the column flips the order.
    modMetadataPane::lvExif_ColumnClick(lvExif_->columnHeaders().Item(2));
    EXPECT_EQ(values(), QStringList({"Zz", "Mm", "Cc", "Bb"}));
}

class MetadataPaneIptcTest : public MetadataPaneTest, public ::testing::WithParamInterface<const char*> {};

// The File Info commands on a JPEG and on the first page of a two-page TIFF: every one writes
// the file by its kind (the list fields and discard too).
TEST_P(MetadataPaneIptcTest, EditListsDeleteDiscard) {
    const QString path = previewed(QStringLiteral("shore.") + QLatin1String(GetParam()),
                                   {"-IPTC:Headline=Old", "-IPTC:Keywords=sea",
                                    "-IPTC:Keywords=sand", "-IPTC:SupplementalCategories=trip",
                                    "-IPTC:Urgency=3", "-IPTC:DateCreated=2004:05:06",
                                    "-Artist=Jo"});
    showTab(1);
    ASSERT_EQ(gbMetadataKind, 1);
    ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Headline")));
    test::whenModal<frmExifEditAttribute>([](frmExifEditAttribute& d) {
        d.txtValue->setPlainText(QStringLiteral("New"));
        d.cmdOK->click();
    });
    cmdIPTCBar_Click(0);
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Headline")), QStringLiteral("New"));
    ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Date Created")));
    test::whenModal<frmExifEditAttribute>([](frmExifEditAttribute& d) {
        d.ucDateTime->setDateSelected(vb::toOleDate(QDate(2005, 1, 2)));
        d.cmdOK->click();
    });
    cmdIPTCBar_Click(0);
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Date Created")), QStringLiteral("1/2/2005"));

    // Keywords: one added twice; both go into the file.
    ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Keywords")));
    test::whenModal<frmIPTCKeywords>([](frmIPTCKeywords& d) {
        EXPECT_EQ(d.lstKeywords->count(), 2);
        add(d.txtKeywordAdd, d.cmdAddKeyword, QStringLiteral("dune "));
        add(d.txtKeywordAdd, d.cmdAddKeyword, QStringLiteral("dune "));
        d.cmdOK->click();
    });
    cmdIPTCBar_Click(0);
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Keywords")), QStringLiteral("sea,sand,dune ,dune "));
    // Categories: the first removed, the urgency typed.
    ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Supplemental Categories")));
    test::whenModal<frmIPTCCategory>([](frmIPTCCategory& d) {
        EXPECT_EQ(d.cboUrgency->currentText(), QStringLiteral("3"));
        d.lstSupCats->setCurrentRow(0);
        d.cmdDelSupCat->click();
        add(d.txtSupCatAdd, d.cmdAddSupCat, QStringLiteral("walk"));
        d.cboUrgency->setEditText(QStringLiteral("5 soon"));
        d.cmdOK->click();
    });
    cmdIPTCBar_Click(0);
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Supplemental Categories")), QStringLiteral("walk"));

    QJsonObject tags = test::exiftoolRead(path);
    EXPECT_EQ(tagText(tags, "IPTC:Headline"), QStringLiteral("New"));
    EXPECT_EQ(tagText(tags, "IPTC:DateCreated"), QStringLiteral("2005:01:02"));
    EXPECT_EQ(tagText(tags, "IPTC:Keywords"), QStringLiteral("sea,sand,dune ,dune "));
    EXPECT_EQ(tagText(tags, "IPTC:SupplementalCategories"), QStringLiteral("walk"));
    EXPECT_EQ(tagText(tags, "IPTC:Urgency"), QStringLiteral("5"));
    EXPECT_EQ(tagText(tags, "IFD0:Artist"), QStringLiteral("Jo"));

    // Cancel writes nothing.
    const QByteArray before = test::readAll(path);
    test::whenModal<frmIPTCCategory>([](frmIPTCCategory& d) { d.cmdCancel->click(); });
    cmdIPTCBar_Click(0);
    EXPECT_EQ(test::readAll(path), before);

    // Delete: a list field and a date empty their cells and leave the file without them.
    ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Keywords")));
    cmdIPTCBar_Click(3);
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Keywords")), QString());
    ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Date Created")));
    cmdIPTCBar_Click(3);
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Date Created")), QString());
    tags = test::exiftoolRead(path);
    EXPECT_FALSE(tags.contains("IPTC:Keywords"));
    EXPECT_FALSE(tags.contains("IPTC:DateCreated"));
    EXPECT_EQ(tagText(tags, "IPTC:Headline"), QStringLiteral("New"));

    // Discard all: every cell empty, the rows kept, no IPTC left in the file, EXIF kept.
    const int rows = lvIPTC_->listItems().Count();
    cmdIPTCBar_Click(4);
    EXPECT_EQ(lvIPTC_->listItems().Count(), rows);
    for (const ui::ListItemPtr& item : lvIPTC_->listItems().items())
        EXPECT_TRUE(item->SubItems(1).isEmpty()) << item->Text().toStdString();
    tags = test::exiftoolRead(path);
    EXPECT_FALSE(tags.contains("IPTC:Headline"));
    EXPECT_EQ(tagText(tags, "IFD0:Artist"), QStringLiteral("Jo"));
    EXPECT_FALSE(tags.contains("ExifTool:Warning")) << tagText(tags, "ExifTool:Warning").toStdString();
    EXPECT_EQ(prompts_, QStringList{"All IPTC metadata available in the current image will be "
                                    "deleted!\r\nDo you want to continue?"});
    EXPECT_EQ(reports_, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MetadataPaneIptcTest, ::testing::Values("jpg", "tif"));

TEST_F(MetadataPaneTest, CategoryAndKeywordDialogSetup) {
    // No image: empty lists, urgency "None".
    {
        frmIPTCCategory dialog;
        dialog.subSetup(box_);
        EXPECT_EQ(dialog.lstSupCats->count(), 0);
        EXPECT_EQ(dialog.cboUrgency->currentText(), QStringLiteral("None"));
        QStringList entries;
        for (int i = 0; i < dialog.cboUrgency->count(); ++i)
            entries << dialog.cboUrgency->itemText(i);
        EXPECT_EQ(entries, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "None"}));
        frmIPTCKeywords keywords;
        keywords.subSetup(box_);
        EXPECT_EQ(keywords.lstKeywords->count(), 0);
    }
    // An urgency outside 1 to 8 shows as its number; no categories, urgency 0: "None".
    previewed(QStringLiteral("u.jpg"), {"-IPTC:Urgency=9", "-IPTC:SupplementalCategories=a"});
    {
        frmIPTCCategory dialog;
        dialog.subSetup(box_);
        EXPECT_EQ(dialog.cboUrgency->currentText(), QStringLiteral("9"));
        EXPECT_EQ(dialog.lstSupCats->count(), 1);
        // Delete without a selection does nothing; an empty text box adds nothing.
        dialog.lstSupCats->setCurrentRow(-1);
        dialog.cmdDelSupCat->click();
        dialog.cmdAddSupCat->click();
        EXPECT_EQ(dialog.lstSupCats->count(), 1);
    }
    previewed(QStringLiteral("n.jpg"), {"-IPTC:Headline=h"});
    frmIPTCCategory dialog;
    dialog.subSetup(box_);
    EXPECT_EQ(dialog.lstSupCats->count(), 0);
    EXPECT_EQ(dialog.cboUrgency->currentText(), QStringLiteral("None"));
}

TEST_F(MetadataPaneTest, UrgencyTextsAndAnEmptiedListOnOk) {
    const QString path = previewed(QStringLiteral("k.jpg"), {"-IPTC:Keywords=a", "-IPTC:Urgency=4"});
    showTab(1);
    ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Keywords")));
    test::whenModal<frmIPTCKeywords>([](frmIPTCKeywords& d) {
        d.lstKeywords->setCurrentRow(0);
        d.cmdDelKeyword->click();
        d.cmdOK->click();
    });
    cmdIPTCBar_Click(0);
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Keywords")), QString());
    EXPECT_FALSE(test::exiftoolRead(path).contains("IPTC:Keywords"));

    struct Case {
        const char* typed;
        int stored;
    };
    for (const Case c : {Case{"None", 0}, Case{"5", 5}, Case{"2.5", 2}, Case{"soon", 0}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(select(*lvIPTC_, QStringLiteral("Supplemental Categories")));
        test::whenModal<frmIPTCCategory>([c](frmIPTCCategory& d) {
            d.cboUrgency->setEditText(QString::fromLatin1(c.typed));
            d.cmdOK->click();
        });
        cmdIPTCBar_Click(0);
        EXPECT_EQ(box_.FFO_Urgency(), c.stored);
    }
    EXPECT_EQ(reports_, 0);
}

TEST_F(MetadataPaneTest, FileInfoSideFileExportAndImport) {
    const QString from = previewed(QStringLiteral("from.jpg"),
                                   {"-IPTC:Headline=Harbour", "-IPTC:Keywords=boat"});
    showTab(1);
    // Export: ".ffo" appended to a name without it, kept on one that ends so in any case.
    answerFileDialog(dir_.file("notes.ffo.txt"));
    cmdIPTCBar_Click(2);
    EXPECT_TRUE(QFile::exists(dir_.file("notes.ffo.txt.ffo")));
    answerFileDialog(dir_.file("info.FFO"));
    cmdIPTCBar_Click(2);
    ASSERT_TRUE(QFile::exists(dir_.file("info.FFO")));

    // Import into a TIFF with a record of its own: asked, then replaced and written.
    const QString to = previewed(QStringLiteral("to.tif"), {"-IPTC:Headline=Other", "-Artist=Jo"});
    answerFileDialog(dir_.file("info.FFO"));
    cmdIPTCBar_Click(1);
    EXPECT_EQ(prompts_, QStringList{"Loading a .ffo file will replace all IPTC metadata of the "
                                    "current image.\r\nDo you want to continue?"});
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Headline")), QStringLiteral("Harbour"));
    QJsonObject tags = test::exiftoolRead(to);
    EXPECT_EQ(tagText(tags, "IPTC:Headline"), QStringLiteral("Harbour"));
    EXPECT_EQ(tagText(tags, "IPTC:Keywords"), QStringLiteral("boat"));
    EXPECT_EQ(tagText(tags, "IFD0:Artist"), QStringLiteral("Jo"));

    // A side file with no record leaves the box, the file and the list as they were.
    const QByteArray header = test::readAll(dir_.file("info.FFO")).left(4);
    const QString empty = dir_.file("empty.ffo");
    test::writeAll(empty, header);
    const QByteArray before = test::readAll(to);
    answerFileDialog(empty);
    cmdIPTCBar_Click(1);
    EXPECT_EQ(test::readAll(to), before);
    EXPECT_EQ(box_.FFO_Text(ffoHeadline), QStringLiteral("Harbour"));
    EXPECT_EQ(cell(*lvIPTC_, QStringLiteral("Headline")), QStringLiteral("Harbour"));
    // Declined: no dialog at all.
    answers_ = {vb::vbNo};
    test::ModalGuard guard;
    cmdIPTCBar_Click(1);
    EXPECT_EQ(guard.closed(), 0);
    Q_UNUSED(from);
}

TEST_F(MetadataPaneTest, ExifSideFileRoundTripWritesOnlyEditableNames) {
    const QString from = previewed(QStringLiteral("src.jpg"),
                                   {"-Make=Kestrel", "-Artist=Ann", "-ExposureTime=0.01",
                                    "-DateTimeOriginal=2004:05:06 13:02:03"});
    // Export: the records in the box's order, names raw, dates in the Exif form.
    answerFileDialog(dir_.file("side"));
    cmdEXIFBar_Click(5);
    const QString side = dir_.file("side.xiff");
    ASSERT_TRUE(QFile::exists(side));
    QStringList expected;
    for (int i = 0; i < box_.ExifCount(); ++i)
        expected << QStringLiteral("\"%1\",\"%2\"").arg(box_.ExifName(i), box_.ExifValueByIndex(i));
    const QStringList lines =
        QString::fromUtf8(test::readAll(side)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(lines.contains(QStringLiteral("\"DateTimeOriginal\",\"2004:05:06 13:02:03\"")));

    // Import into a photo with EXIF of its own: asked, editable names written, the rest not.
    const QString to = previewed(QStringLiteral("dst.jpg"), {"-Artist=Other", "-FNumber=4"});
    answerFileDialog(side);
    cmdEXIFBar_Click(4);
    EXPECT_EQ(prompts_, QStringList{"Loading a .xiff will only overwrite user editable EXIF "
                                    "attributes!\r\nDo you want to continue?"});
    const QJsonObject tags = test::exiftoolRead(to);
    EXPECT_EQ(tagText(tags, "IFD0:Make"), QStringLiteral("Kestrel"));
    EXPECT_EQ(tagText(tags, "IFD0:Artist"), QStringLiteral("Ann"));
    EXPECT_EQ(tagText(tags, "ExifIFD:DateTimeOriginal"), QStringLiteral("2004:05:06 13:02:03"));
    EXPECT_EQ(tagText(tags, "IFD0:Software"), QString::fromUtf8(app::kTitle));
    EXPECT_FALSE(tags.contains("ExifIFD:ExposureTime"));
    EXPECT_EQ(tagText(tags, "ExifIFD:FNumber"), QStringLiteral("4"));
    // The list was filled again: display names, new values.
    EXPECT_EQ(cell(*lvExif_, QStringLiteral("Make")), QStringLiteral("Kestrel"));
    EXPECT_EQ(cell(*lvExif_, QStringLiteral("Artist")), QStringLiteral("Ann"));

    // A photo without EXIF exports no file.
    previewed(QStringLiteral("bare.jpg"), {});
    answerFileDialog(dir_.file("none.xiff"));
    cmdEXIFBar_Click(5);
    EXPECT_FALSE(QFile::exists(dir_.file("none.xiff")));
    EXPECT_EQ(reports_, 0);
    Q_UNUSED(from);
}

TEST_F(MetadataPaneTest, JpegCommentWrittenBlankNot) {
    const QString path = previewed(QStringLiteral("c.jpg"), {"-Comment=old"});
    lvInfo_->listItems().Add(0, {}, QStringLiteral("File"))->setSubItems(1, QStringLiteral("c.jpg"));
    const ui::ListItemPtr comment = lvInfo_->listItems().Add(0, {}, QStringLiteral("Comment"));
    comment->setSubItems(1, QStringLiteral("old"));
    lvInfo_->setSelectedItem(comment);

    commentAnswer_ = QStringLiteral("   ");
    modMetadataPane::lvInfo_DblClick();
    EXPECT_EQ(commentsShown_, QStringList{"old"});
    EXPECT_EQ(tagText(test::exiftoolRead(path), "File:Comment"), QStringLiteral("old"));

    commentAnswer_ = QStringLiteral(" Low tide ");
    modMetadataPane::lvInfo_DblClick();
    EXPECT_EQ(comment->SubItems(1), QStringLiteral(" Low tide "));
    EXPECT_EQ(tagText(test::exiftoolRead(path), "File:Comment"), QStringLiteral(" Low tide "));

    // Another row, or a source that is no JPEG: nothing shown.
    lvInfo_->setSelectedItem(lvInfo_->listItems().Item(1));
    modMetadataPane::lvInfo_DblClick();
    EXPECT_EQ(commentsShown_.size(), 2);
    EXPECT_EQ(reports_, 0);
}

}  // namespace
}  // namespace pixmoor
