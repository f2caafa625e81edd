/*
 * Checks the tables that map engine tags to display names, and the EXIF list built from them for a
 * RAW file. The tables must be initialised before any listing, so each test starts with that call.
 * Listing goes through the main table first and then through at most one maker table, chosen by
 * the end of the file name, and adds a row only for entries the file has. The number of entries
 * read is kept in a global count, which the last test presets to see when it is written.
 */
#include "batch/loading/modGraphicEngine.h"
#include "platform/ui/ListView.h"
#include "tests/tools/raw/RawFixtures.h"
#include "tools/modCImageX.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace pixmoor;
using namespace pixmoor::test;
using modCImageX::RawExifTags;

namespace {

// A report list as the main window's EXIF list: name and value columns.
struct ExifList {
    ui::ListView list;
    ExifList() {
        list.setView(ui::lvwReport);
        list.columnHeaders().Add(0, {}, "Name");
        list.columnHeaders().Add(0, {}, "Value");
    }
    QStringList names() const {
        QStringList out;
        for (const auto& row : list.listItems().items())
            out << row->Text();
        return out;
    }
    QString value(const QString& name) const {
        for (const auto& row : list.listItems().items())
            if (row->Text() == name)
                return row->SubItems(1);
        return "<none>";
    }
};

QStringList displayNames(const std::vector<modCImageX::RawExifMakerRow>& table) {
    QStringList out;
    for (const auto& row : table)
        out << row.displayName;
    return out;
}

}  // namespace

TEST(RawExifTables, FourTablesInTheirRowOrder) {
    modCImageX::subInitRawExifTables();
    modCImageX::subInitRawExifTables();  // a second call writes the same values again
    // The sizes are asserted, not just expected, because the checks below index the tables
    // directly and would read outside a shorter one.
    ASSERT_EQ(RawExifTags.Main.size(), 59u);
    ASSERT_EQ(RawExifTags.Nikon.size(), 15u);
    ASSERT_EQ(RawExifTags.Olympus.size(), 9u);
    ASSERT_EQ(RawExifTags.Canon.size(), 22u);

    struct Row {
        size_t index;
        const char *tag, *display, *exif;
    };
    // Samples from the first row to the last, 58 of 59, so a row inserted, lost or moved shifts at
    // least one of them.
    for (const Row& r :
         {Row{0, "Main.Desc", "Image Description", "ImageDescription"},
          Row{15, "Main.ExifOffset", "Sub IFD Offset", "ExifOffset"},
          Row{18, "Main.Author", "Image Author", "Artist"},
          Row{21, "Sub.s", "Exposure Time", "ExposureTime"},
          Row{40, "Sub.Maker", "Maker Note", "MakerNote"},
          Row{50, "Sub.ExitIntOff", "Exif Interoperability Offset", "InteroperabilityOffset"},
          Row{58, "Sub.CFAPat", "CFA Pattern", "CFAPattern"}}) {
        const auto& row = RawExifTags.Main[r.index];
        EXPECT_EQ(row.engineTag, r.tag) << r.index;
        EXPECT_EQ(row.displayName, r.display) << r.index;
        EXPECT_EQ(row.exifName, r.exif) << r.index;
    }
    EXPECT_EQ(RawExifTags.Nikon.front().engineTag, "Nikon.ISO");
    EXPECT_EQ(RawExifTags.Nikon.back().displayName, "Nikon Auto Focus Position");
    EXPECT_EQ(RawExifTags.Olympus[1].displayName, "Olympus JPG Quality");
    EXPECT_EQ(RawExifTags.Olympus.back().engineTag, "Oly.SharpScale");
    // Two Canon rows share their display name.
    EXPECT_EQ(displayNames(RawExifTags.Canon).count("Canon Focus Mode"), 2);
    // The shared display name belongs to two different engine tags, at rows 10 and 18.
    EXPECT_EQ(RawExifTags.Canon[10].engineTag, "Canon.Focus");
    EXPECT_EQ(RawExifTags.Canon[18].engineTag, "Canon.FocusMode");
    // Every engine tag name is distinct within and across the tables.
    QSet<QString> tags;
    for (const auto& row : RawExifTags.Main)
        tags.insert(row.engineTag);
    for (const auto* maker : {&RawExifTags.Nikon, &RawExifTags.Olympus, &RawExifTags.Canon})
        for (const auto& row : *maker)
            tags.insert(row.engineTag);
    // A set drops duplicates, so its size reaches the sum of 105 only if no tag name is repeated.
    EXPECT_EQ(tags.size(), 59 + 15 + 9 + 22);
}

TEST(RawExifList, MainTableThenTheMakerTableChosenByTheNameEnding) {
    modCImageX::subInitRawExifTables();
    ScratchDir dir;
    const QString dng = raw::makeDng(dir, "shot.dng", "NIKON CORPORATION");
    ASSERT_FALSE(dng.isEmpty());
    ASSERT_TRUE(
        raw::addMakerNotes(dng, {"set Exif.Nikon3.Quality FINE", "set Exif.Nikon3.ISOSpeed 0 800",
                                 "set Exif.Nikon3.WhiteBalance AUTO"}));

    // The maker table follows the last three characters of the name, whatever the content.
    struct Case {
        const char* name;
        int makerRows;
    };
    // The content is the same Nikon file each time. "photoNEF" shows that no dot is needed, and
    // the .orf name that a Nikon note yields no Nikon rows under another maker's ending.
    for (const Case& c : {Case{"photo.NEF", 3}, Case{"photo.nef", 3}, Case{"photoNEF", 3},
                          Case{"photo.dng", 0}, Case{"photo.orf", 0}, Case{"photo.raf", 0}}) {
        const QString copy = dir.file(c.name);
        // QFile::copy does not replace an existing file, and where names ignore case photo.NEF and
        // photo.nef are the same file.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(dng, copy));
        ExifList exif;
        modCImageX::subListRawExif(copy, exif.list);
        EXPECT_GT(modCImageX::glngRawExifCount, 0) << c.name;
        const QStringList names = exif.names();
        // Main rows in table order, with no gaps for the entries the file lacks.
        const QStringList expectedMain = {"Camera Make",    "Camera Model", "Orientation",
                                          "X Resolution",   "Y Resolution", "Resolution Unit",
                                          "Sub IFD Offset", "Image Author", "Exposure Time",
                                          "F-Stop",         "Program",      "Equivalent ISO speed"};
        // A missing name has index -1, which is not greater than this start value, so even the
        // first name fails if it is absent.
        int previous = -1;
        for (const QString& name : expectedMain) {
            const int at = int(names.indexOf(name));
            EXPECT_GT(at, previous) << c.name << " " << name.toStdString();
            previous = at;
        }
        const qsizetype nikonRows = names.filter(QRegularExpression("^Nikon ")).size();
        EXPECT_EQ(nikonRows, c.makerRows) << c.name;
        if (c.makerRows) {
            // The maker rows come after every main row.
            EXPECT_EQ(names.indexOf("Nikon ISO Setting"), names.size() - 3) << c.name;
            // The note stores the pair "0 800"; the list shows only the speed.
            EXPECT_EQ(exif.value("Nikon ISO Setting"), "800");
            EXPECT_EQ(exif.value("Nikon Quality"), "FINE");
        }
        EXPECT_EQ(exif.value("Camera Make"), "NIKON CORPORATION");
        // The list shows values in display form, here with the unit added.
        EXPECT_EQ(exif.value("Exposure Time"), "1/250 s");
        EXPECT_EQ(exif.value("Resolution Unit"), "Inches");
        EXPECT_EQ(exif.value("Image Author"), "Ann Berg");
    }
}

TEST(RawExifList, OlympusAndCanonNotesAndTheSharedCanonName) {
    modCImageX::subInitRawExifTables();
    ScratchDir dir;
    const QString orf = raw::makeDng(dir, "p.orf", "OLYMPUS IMAGING CORP.");
    ASSERT_FALSE(orf.isEmpty());
    ASSERT_TRUE(
        raw::addMakerNotes(orf, {"set Exif.Olympus.Quality 2", "set Exif.Olympus.Macro 1"}));
    ExifList olympus;
    modCImageX::subListRawExif(orf, olympus.list);
    // The stored numbers 2 and 1 are listed as words.
    EXPECT_EQ(olympus.value("Olympus JPG Quality"), "HQ");
    EXPECT_EQ(olympus.value("Olympus Macro"), "On");

    const QString canon = raw::makeDng(dir, "p.CR2", "Canon");
    ASSERT_FALSE(canon.isEmpty());
    // Camera settings: macro (1), focus mode AI Servo (7), continuous (32).
    QString cs = "set Exif.Canon.CameraSettings Short";
    // Forty values, at indexes 0 to 39, so that the entry at index 32 exists.
    for (int i = 0; i < 40; ++i)
        cs += i == 1 ? " 1" : i == 7 ? " 1" : i == 32 ? " 1" : " 0";
    ASSERT_TRUE(raw::addMakerNotes(canon, {cs, "set Exif.Canon.OwnerName Ann Berg"}));
    const QString crw = dir.file("p.crw");
    // The same file under a second ending: both CR2 and crw select the Canon table.
    ASSERT_TRUE(QFile::copy(canon, crw));
    for (const QString& file : {canon, crw}) {
        ExifList exif;
        modCImageX::subListRawExif(file, exif.list);
        EXPECT_EQ(exif.value("Canon Owner Name"), "Ann Berg");
        EXPECT_EQ(exif.names().count("Canon Focus Mode"), 2) << file.toStdString();
        // Maker rows follow the main table in their own order: Focus (row 10) before
        // FocusMode (row 18).
        const auto& rows = exif.list.listItems().items();
        QStringList focus;
        for (const auto& row : rows)
            if (row->Text() == "Canon Focus Mode")
                focus << row->SubItems(1);
        // The order of the values tells the two equally named rows apart: the focus mode from row
        // 10 comes first, the drive setting from row 18 second.
        EXPECT_EQ(focus, (QStringList{"AI Servo AF", "Continuous"}));
    }
}

TEST(RawExifList, NoExifListsNothingAndKeepsTheCount) {
    modCImageX::subInitRawExifTables();
    ScratchDir dir;
    // Not a RAW file at all: the engine reads no entries.
    const QString text = dir.file("notes.nef");
    writeAll(text, "nothing to see here");
    ExifList exif;
    // Preset to a value other than 0, so the 0 below must have been written by the call.
    modCImageX::glngRawExifCount = 7;
    modCImageX::subListRawExif(text, exif.list);
    EXPECT_EQ(modCImageX::glngRawExifCount, 0);
    EXPECT_EQ(exif.list.listItems().Count(), 0);

    // An engine failure reaches the caller; the count keeps its value and the list its rows.
    modCImageX::glngRawExifCount = 5;
    // A file that cannot be opened throws, whereas the readable text file above simply gave no
    // entries. The count is written only after a successful read, so the preset 5 survives.
    EXPECT_ANY_THROW(modCImageX::subListRawExif(dir.file("missing.nef"), exif.list));
    EXPECT_EQ(modCImageX::glngRawExifCount, 5);
    // Releases the shared engine after the failed call, so later tests do not continue with its
    // state.
    modGraphicEngine::subReleaseGraphicEngine();
}
