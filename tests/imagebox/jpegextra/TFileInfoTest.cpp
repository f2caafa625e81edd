/*
 * Exercises TFileInfo against exact bytes: the fixtures build IPTC datasets, wrap them in 8BIM
 * image resources and feed them to the readers, and the record is then queried or written back and
 * compared. The cases cover three carriers: Photoshop resources (bare or in a JPEG APP13 block),
 * raw IPTC data as in a TIFF page, and the side file with its own header. Reading resources or
 * IPTC data adds to a record, while loading a side file replaces its fields. Later cases check
 * that a record remembers the bytes it was read from, so that unchanged or unknown data survives a
 * rewrite.
 */
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/TFileInfo.h"
#include "platform/vb/OleDate.h"
#include "tests/imagebox/jpegextra/MetadataFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace pixmoor::imagebox {
namespace {

using fixtures::Bytes;

// Lays out marker 0x1C, record, number, a two-byte length with the high byte first, then the text:
// Dataset(25, "a") gives 1C 02 19 00 01 61. The length is taken from the text, so cases with a
// wrong length spell out their bytes by hand.
QByteArray Dataset(int number, const QByteArray& text, int record = 2) {
    return Bytes{true, {}}.u8(0x1C).u8(record).u8(number).u16(unsigned(text.size())).raw(text).data;
}

QByteArray Resource(int id, const QByteArray& name, const QByteArray& data) {
    Bytes b{true, {}};
    b.raw("8BIM").u16(id).u8(unsigned(name.size())).raw(name);
    if (name.size() % 2 == 0)
        b.u8(0);
    b.u32(std::uint32_t(data.size())).raw(data);
    if (data.size() % 2)
        b.u8(0);
    return b.data;
}

double Date(int y, int m, int d) {
    return vb::toOleDate(QDate(y, m, d));
}
// 1899-12-30 is day zero of OLE dates, so the result is just the fraction of a day, for example
// 0.5 for noon.
double Time(int h, int m, int s) {
    return vb::toOleDate(QDate(1899, 12, 30), QTime(h, m, s));
}

TEST(TFileInfoTest, ReadRules) {
    // Repeats are deliberate, because the rule depends on the field: the first caption (120) wins,
    // the last edit status (7) wins, and keywords (25) collect in order of appearance.
    QByteArray datasets =
        Dataset(120, "first caption") + Dataset(120, "second caption") + Dataset(7, "draft") +
        Dataset(7, "final") + Dataset(25, "sea") + Dataset(25, "sky") + Dataset(25, "sand") +
        Dataset(20, "travel") + Dataset(55, "20051303") + Dataset(30, "20050703") +
        Dataset(60, "143000+0100") + Dataset(35, "09:05:07") + Dataset(10, "7") +
        Dataset(5, "title", 1) /* record 1: skipped */ + Dataset(99, "unknown") +
        Dataset(200, "custom 1") + Dataset(219, "custom 20") + Dataset(230, "notes");
    TFileInfo info;
    EXPECT_TRUE(info.ReadResources(Resource(0x0404, "Caption", datasets)));
    EXPECT_TRUE(info.HasFileInfo());
    EXPECT_EQ(info.Text(TFileInfo::Caption), "first caption");
    EXPECT_EQ(info.Text(TFileInfo::EditStatus), "final");
    EXPECT_EQ(info.List(TFileInfo::Keywords), (QList<QByteArray>{"sea", "sky", "sand"}));
    EXPECT_EQ(info.List(TFileInfo::SupplementalCategories), QList<QByteArray>{"travel"});
    EXPECT_EQ(info.Date(TFileInfo::DateCreated), 0);  // month 13
    EXPECT_EQ(info.Date(TFileInfo::DateReleased), Date(2005, 7, 3));
    EXPECT_DOUBLE_EQ(info.Date(TFileInfo::TimeCreated), Time(14, 0, 0));  // characters 4-5 are 00
    EXPECT_DOUBLE_EQ(info.Date(TFileInfo::TimeReleased), Time(9, 5, 7));
    EXPECT_EQ(info.Urgency(), 7);
    EXPECT_TRUE(info.Text(TFileInfo::ObjectName).isEmpty());
    // Datasets 200 to 219 hold the twenty custom fields, so the two ends of the run are checked
    // here, and 230 holds the notes.
    EXPECT_EQ(info.Text(TFileInfo::CustomField1), "custom 1");
    EXPECT_EQ(info.Text(TFileInfo::CustomField20), "custom 20");
    EXPECT_EQ(info.Text(TFileInfo::ImageNotes), "notes");

    struct Urgency {
        QByteArray text;
        int value;
    };
    // Urgency is kept in one byte: "300" wraps to 300 - 256 = 44, and text that is not a number
    // reads as 0. A value such as 8 is taken without a range check.
    for (const Urgency& u : {Urgency{"x", 0}, Urgency{"8", 8}, Urgency{"300", 44}}) {
        TFileInfo record;
        record.ReadIPTCData(Dataset(10, u.text));
        EXPECT_EQ(record.Urgency(), u.value) << u.text.constData();
    }
}

TEST(TFileInfoTest, ResourceScanRules) {
    // Other resources are passed over, later ones replace earlier flags and URLs, and the URL
    // loses its zero bytes.
    const QByteArray block =
        Resource(0x0425, "", QByteArray(16, '\x01')) + Resource(0x040A, "Copyright Flag", "\x01") +
        Resource(0x040B, "", QByteArray("http://a\0/b", 11)) +
        Resource(0x0404, "Caption", Dataset(120, "c")) + Resource(0x040A, "", QByteArray());
    TFileInfo info;
    // The explicit length 14 takes in the zero byte that ends the signature, which a plain literal
    // conversion would drop.
    EXPECT_TRUE(info.ReadAPP13(QByteArray("Photoshop 3.0\0", 14) + block));
    EXPECT_EQ(info.ImageURL(), "http://a/b");
    EXPECT_FALSE(info.CopyrightFlag());  // the empty 0x040A came last
    EXPECT_EQ(info.Text(TFileInfo::Caption), "c");

    // An IPTC record without datasets ends the reading: the URL after it is not read.
    TFileInfo stopped;
    // The result is still true: finding the 0x0404 resource counts, even when it is empty.
    EXPECT_TRUE(stopped.ReadResources(Resource(0x0404, "", "") + Resource(0x040B, "", "http://x")));
    EXPECT_TRUE(stopped.ImageURL().isEmpty());

    TFileInfo none;
    // A block holding nothing but foreign resources yields false and leaves the record without
    // File Info.
    EXPECT_FALSE(none.ReadResources(Resource(0x03ED, "", "resolution")));
    EXPECT_FALSE(none.HasFileInfo());

    // Reading adds to the record; callers clear it first.
    TFileInfo adds;
    adds.SetText(TFileInfo::City, "Paris");
    adds.ReadIPTCData(Dataset(25, "k"));
    EXPECT_EQ(adds.Text(TFileInfo::City), "Paris");
}

TEST(TFileInfoTest, WriteLayout) {
    TFileInfo flagOnly;
    flagOnly.SetCopyrightFlag(true);
    // The IPTC data is 0x16 = 22 bytes: envelope version (7), the UTF-8 declaration 1:90 (8) and
    // record version (7). The literals are split after \x07 and \x0E because the C that follows is
    // a hex digit and would be read as part of the escape.
    const QByteArray expected = QByteArray("Photoshop 3.0\0", 14) +
                                QByteArray(
                                    "8BIM\x04\x04\x07"
                                    "Caption\0\0\0\x16",
                                    18) +
                                QByteArray("\x1C\x01\x00\x00\x02\x00\x04"
                                           "\x1C\x01\x5A\x00\x03\x1B%G"
                                           "\x1C\x02\x00\x00\x02\x00\x02",
                                           22) +
                                QByteArray(
                                    "8BIM\x04\x0A\x0E"
                                    "Copyright Flag\0\0\0\0\x01\x01\x00",
                                    28);
    EXPECT_EQ(flagOnly.WriteAPP13(), expected);
    TFileInfo back;
    back.ReadAPP13(flagOnly.WriteAPP13());
    // Reading switches the File Info mark on, while flagOnly never had it set. Equality covers the
    // mark, so it has to be cleared before the comparison.
    back.SetHasFileInfo(false);
    EXPECT_EQ(back, flagOnly);

    TFileInfo withURL;
    withURL.SetImageURL("http://ab");  // "Image URL" has an odd length: no filler
    EXPECT_TRUE(
        withURL.WriteResources().contains(QByteArray("\x04\x0B\x09"
                                                     "Image URL\0\0\0\x09http://ab\0",
                                                     26)));

    // Texts, then dates and times, keywords, categories, urgency; empty entries skipped.
    TFileInfo info;
    info.SetText(TFileInfo::ObjectName, "t");
    info.SetText(TFileInfo::Caption, "c");
    info.SetText(TFileInfo::CustomField1, "z");
    info.SetDate(TFileInfo::DateCreated, Date(2005, 7, 3) + 0.75);  // the time of day is dropped
    // Only the time of day is written, so the date part must vanish, and the extra 0.4 second must
    // not push the result past 09:05:00.
    info.SetDate(TFileInfo::TimeCreated, Date(2001, 1, 1) + Time(9, 5, 0) + 0.4 / 86400);
    info.List(TFileInfo::Keywords) = {"a", "", "b"};
    info.SetUrgency(3);
    // Texts come out in the record's own field order, neither in the order they were set nor by
    // dataset number: 120, 5, 200. Writers of new fields must keep to that order or this
    // comparison fails.
    EXPECT_EQ(info.Datasets(), Dataset(0, QByteArray("\0\x02", 2)) + Dataset(120, "c") +
                                   Dataset(5, "t") + Dataset(200, "z") + Dataset(55, "20050703") +
                                   Dataset(60, "09:05:00") + Dataset(25, "a") + Dataset(25, "b") +
                                   Dataset(10, "3"));
    TFileInfo none;
    EXPECT_EQ(none.Datasets(), Dataset(0, QByteArray("\0\x02", 2)));  // urgency 0: no 2:10

    // TIFF tag 33723 carries the envelope record (UTF-8 declared) and the datasets,
    // zero-filled to a multiple of 4.
    const QByteArray raw = info.WriteIPTCData();
    EXPECT_EQ(raw.size() % 4, 0);
    EXPECT_TRUE(raw.startsWith(Dataset(0, QByteArray("\0\x04", 2), 1) + Dataset(90, "\x1B%G", 1) +
                               info.Datasets()));
    EXPECT_FALSE(raw.contains("8BIM"));
}

TEST(TFileInfoTest, EveryFieldRoundTrips) {
    TFileInfo info;
    // The index makes each text different, so two fields mapped to the same or swapped datasets
    // would show up. The é takes the texts through the UTF-8 path.
    for (int f = 0; f < TFileInfo::TextFieldCount; ++f)
        info.SetText(TFileInfo::TextField(f), "text " + QByteArray::number(f) + " é");
    info.SetDate(TFileInfo::DateCreated, Date(1999, 12, 31));
    info.SetDate(TFileInfo::DateReleased, Date(2024, 2, 29));
    // A date before 1899-12-30 has a negative OLE value and must survive as well.
    info.SetDate(TFileInfo::ReferenceDate, Date(1850, 1, 2));
    info.SetDate(TFileInfo::TimeCreated, Time(23, 59, 59));
    info.SetDate(TFileInfo::TimeReleased, Time(0, 0, 1));
    info.List(TFileInfo::Keywords) = {"one", "two", "three"};
    info.List(TFileInfo::SupplementalCategories) = {"x", "y"};
    info.SetUrgency(255);
    info.SetCopyrightFlag(true);
    info.SetImageURL("http://example.org/p.jpg");
    info.SetHasFileInfo(true);
    TFileInfo back;
    back.ReadResources(info.WriteResources());
    // The record just read also remembers its source bytes, which info does not have; equality
    // looks at the fields and not at that memory.
    EXPECT_EQ(back, info);
}

TEST(TFileInfoTest, OversizedTextsKeepLengthsRight) {
    TFileInfo info;
    // A dataset holds at most 32767 bytes here. The é takes two bytes in UTF-8, so the text is
    // 32768 long; cutting at the limit would leave half a character, hence the whole é goes and
    // 32766 bytes remain.
    info.SetText(TFileInfo::Caption, QByteArray(32766, 'a') + "é");  // é would straddle the limit
    TFileInfo back;
    back.ReadResources(info.WriteResources());
    EXPECT_EQ(back.Text(TFileInfo::Caption), QByteArray(32766, 'a'));
    info.SetText(TFileInfo::Headline, QByteArray(32767, 'h'));
    // A JPEG segment has room for 65535 - 2 = 65533 bytes after its length field. The two texts
    // alone make 32766 + 32767 = 65533, so the headers around them push the block over.
    EXPECT_THROW(info.WriteAPP13(), EInvalidGraphic);  // beyond one segment
    EXPECT_GT(info.WriteResources().size(), 65533);    // TIFF and PSD have room
}

TEST(TFileInfoTest, SideFileLayouts) {
    QByteArray empty;
    TFileInfo().SaveToStream(empty);
    EXPECT_EQ(empty,
              QByteArray("\xAA\x01\x00\x00\x00\x00\x01\x00\x00\x1C\x02\x00\x00\x02\x00\x02", 16));

    TFileInfo info;
    info.SetImageURL("abc");
    info.SetCopyrightFlag(true);
    QByteArray bytes;
    info.SaveToStream(bytes);
    // "abc" counts 4 units, stored high byte first: 00 61, 00 62, 00 63, 00 00. The total is 7 + 8
    // + 7 = 22 bytes.
    EXPECT_EQ(bytes, QByteArray("\xAA\x01\x01\x00\x00\x00\x04\x00\x61\x00\x62\x00\x63\x00\x00"
                                "\x1C\x02\x00\x00\x02\x00\x02",
                                22));

    TFileInfo longURL;
    longURL.SetImageURL(QByteArray(300, 'u'));
    QByteArray cut;
    longURL.SaveToStream(cut);
    // The count is a single byte, so 255 units is the most it can express and a longer URL is cut
    // rather than refused.
    EXPECT_EQ(std::uint8_t(cut[6]), 255);  // 254 characters and the terminator
    TFileInfo back;
    back.LoadFromStream(cut);
    EXPECT_EQ(back.ImageURL(), QByteArray(254, 'u'));
}

TEST(TFileInfoTest, SideFileRoundTripAndReadRules) {
    test::ScratchDir dir;
    TFileInfo info;
    info.SetText(TFileInfo::Byline, "Ann");
    info.SetText(TFileInfo::CountryCode, "FR");
    info.SetDate(TFileInfo::DateCreated, Date(2005, 7, 3));
    info.SetDate(TFileInfo::TimeReleased, Time(9, 5, 0));
    info.List(TFileInfo::Keywords) = {"a", "b"};
    info.SetUrgency(5);
    info.SetCopyrightFlag(true);
    info.SetImageURL("http://x");
    const TFileInfo before = info;
    const QString path = dir.file("info.ffo");
    info.SaveToFile(path);
    EXPECT_EQ(info, before);  // saving leaves the record as it was
    info.SaveToFile(path);    // and replaces an existing file

    TFileInfo loaded;
    loaded.SetText(TFileInfo::City, "stale");  // loading replaces everything
    loaded.LoadFromFile(path);
    TFileInfo expected = before;
    // Saving does not need the File Info mark, but loading datasets turns it on, so the expected
    // record gets it too.
    expected.SetHasFileInfo(true);
    EXPECT_EQ(loaded, expected);

    // Nine bytes: the header alone; the flag is taken, the record stays without File Info.
    TFileInfo nine;
    nine.LoadFromStream(
        QByteArray("\x00\x07\x01\x00\x00\x00\x01\x00\x00", 9));  // first byte not 0xAA
    EXPECT_TRUE(nine.CopyrightFlag());
    EXPECT_TRUE(nine.ImageURL().isEmpty());
    EXPECT_FALSE(nine.HasFileInfo());

    struct Bad {
        QByteArray data;
        bool flag;
        QByteArray url;
    };
    // Each row breaks off one stage later, showing what has been taken by then. Eight bytes are
    // below the nine-byte minimum, so not even the flag is read. A count of 5 needs 10 URL bytes
    // where 3 remain. In the last row the second keyword announces 9 bytes and has 1.
    for (const Bad& bad :
         {Bad{QByteArray("\xAA\x01\x01\x00\x00\x00\x01\x00", 8), false, ""},  // too short: cleared
          Bad{QByteArray("\xAA\x01\x01\x00\x00\x00\x05\x00\x61\x00", 10), true,
              ""},  // URL units cut
          Bad{QByteArray("\xAA\x01\x00\x00\x00\x00\x02\x00\x61\x00\x00\x1C\x02\x19\x00\x01k\x1C\x02"
                         "\x19\x00\x09x",
                         23),
              false, "a"}}) {  // second dataset cut
        TFileInfo record;
        record.SetText(TFileInfo::City, "old");
        try {
            record.LoadFromStream(bad.data);
            ADD_FAILURE() << "accepted " << bad.data.toHex().constData();
        } catch (const EInvalidFormat& e) {
            EXPECT_EQ(e.message(), "Invalid File Info.");
        }
        // The old fields are cleared before parsing, so a failed load does not bring them back.
        // Callers that need the old record must keep a copy.
        EXPECT_TRUE(record.Text(TFileInfo::City).isEmpty());
        EXPECT_EQ(record.CopyrightFlag(), bad.flag);
        EXPECT_EQ(record.ImageURL(), bad.url);
        EXPECT_FALSE(record.HasFileInfo());
    }
    TFileInfo partial;
    // A lone 0x1C after a complete keyword is an error too, not padding to be ignored.
    EXPECT_THROW(partial.LoadFromStream(QByteArray(
                     "\xAA\x01\x00\x00\x00\x00\x01\x00\x00\x1C\x02\x19\x00\x01k\x1C", 16)),
                 EInvalidFormat);
    EXPECT_EQ(partial.List(TFileInfo::Keywords), QList<QByteArray>{"k"});  // what had been taken

    TFileInfo untouched;
    untouched.SetText(TFileInfo::City, "kept");
    try {
        // A missing file is noticed before anything is cleared, unlike damaged content, so the
        // record keeps its fields.
        untouched.LoadFromFile(dir.file("missing.ffo"));
        ADD_FAILURE();
    } catch (const EInvalidFormat& e) {
        EXPECT_EQ(e.message(), "Info file not found.");
    }
    EXPECT_EQ(untouched.Text(TFileInfo::City), "kept");
}

TEST(TFileInfoTest, TextsOfRecordsWithoutAUTF8DeclarationReadAsLatin1) {
    // F6 is ö in Latin-1 and can never occur in valid UTF-8, which lets the reader tell the two
    // apart. The literal is split so that the e is not taken into the hex escape.
    const QByteArray latin1 = QByteArray("Z\xF6" "e", 3);
    const QByteArray utf8 = QStringLiteral("Zöe").toUtf8();
    const QByteArray declared = Dataset(90, "\x1B%G", 1);
    const struct {
        QByteArray envelope;
        QByteArray stored;
        QByteArray read;
    } cases[] = {
        {{}, latin1, utf8},                             // no declaration
        {{}, utf8, utf8},                               // valid UTF-8 stays
        {declared, utf8, utf8},                         // declared
        {declared, latin1, latin1},                     // declared: taken as it stands
        {Dataset(90, "\x1B.A", 1), latin1, utf8},       // another character set
    };
    for (const auto& c : cases) {
        TFileInfo info;
        info.ReadIPTCData(c.envelope + Dataset(120, c.stored) + Dataset(25, c.stored));
        EXPECT_EQ(info.Text(TFileInfo::Caption), c.read) << c.stored.toHex().toStdString();
        // value(0) gives an empty array if no keyword was read, so the check fails cleanly instead
        // of indexing past the end.
        EXPECT_EQ(info.List(TFileInfo::Keywords).value(0), c.read) << c.stored.toHex().toStdString();
    }
}

TEST(TFileInfoTest, MergedResourcesKeepWhatIsNotTheRecord) {
    const QByteArray resolution = Resource(0x03ED, "", QByteArray(16, '\x01'));
    const QByteArray other = Resource(0x0FA0, "plug-in", "keep me");
    const QByteArray existing = resolution + Resource(0x0404, "", Dataset(120, "old")) +
                                Resource(0x0425, "", QByteArray(16, '\x02')) + other +
                                Resource(0x040A, "", QByteArray(1, '\x01'));
    TFileInfo info;
    info.SetText(TFileInfo::Caption, "new");
    info.SetHasFileInfo(true);
    // The record's datasets follow the old record's form (no envelope for ASCII texts).
    EXPECT_EQ(info.MergeResources(existing),
              resolution + other +
                  Resource(0x0404, "Caption",
                           Dataset(0, QByteArray("\x00\x02", 2)) + Dataset(120, "new")));
    TFileInfo back;
    back.ReadResources(info.MergeResources(existing));
    EXPECT_EQ(back.Text(TFileInfo::Caption), "new");
    EXPECT_FALSE(back.CopyrightFlag());

    EXPECT_EQ(TFileInfo().MergeResources(existing), resolution + other);  // no record: none
    EXPECT_EQ(info.MergeResources({}), info.WriteResources());
    // The cuts fall in the first resource's header, in its data, and in the name of the plug-in
    // resource (the last 14 + 26 bytes hold the flag and the plug-in). A damaged block is refused
    // rather than merged with its tail lost.
    for (const qsizetype cut : {qsizetype(5), qsizetype(20), qsizetype(existing.size() - 30)})
        EXPECT_THROW(info.MergeResources(existing.left(cut)), EInvalidGraphic) << cut;
}

// A camera's or another program's IPTC block: the record version, datasets the record knows
// (a date, a time in IIM form it cannot read), datasets it does not (DigitalCreationDate and
// -Time), the digest and another program's resource.
struct ForeignBlock {
    QByteArray datasets = Dataset(0, QByteArray("\x00\x04", 2)) + Dataset(5, "Harbour") +
                          Dataset(55, "20210506") + Dataset(60, "070809+0200") +
                          Dataset(62, "20210506") + Dataset(63, "070809+0200") +
                          Dataset(90, "Bristol");
    QByteArray digest = Resource(0x0425, "", QByteArray(16, '\x5A'));
    QByteArray other = Resource(0x0FA0, "plug-in", "keep me");
    // Members are initialised in the order they are declared, so this one must stay below the
    // three it is built from.
    QByteArray resources = Resource(0x0404, "", datasets) + digest + other;
};

TEST(TFileInfoTest, AnUnchangedRecordGoesBackByteForByte) {
    const ForeignBlock block;
    TFileInfo info;
    ASSERT_TRUE(info.ReadResources(block.resources));
    EXPECT_TRUE(info.Unchanged());
    EXPECT_EQ(info.WriteResources(), block.resources);
    QByteArray padded = block.datasets;
    // Rounds up to a multiple of 4: the datasets take 89 bytes, so (89 + 3) / 4 * 4 = 92 and three
    // zeros are added.
    padded.resize((padded.size() + 3) / 4 * 4, '\0');
    EXPECT_EQ(info.WriteIPTCData(), padded);
    TFileInfo copy;
    // Assign has to carry the remembered source bytes along with the fields, or the copy would be
    // written out afresh.
    copy.Assign(info);
    EXPECT_EQ(copy.WriteResources(), block.resources);
    // Raw IPTC data of a TIFF page is a source too.
    TFileInfo page;
    // The zero filler at the end is accepted when reading, and 92 bytes are already a multiple of
    // 4, so no more is added.
    page.ReadIPTCData(padded);
    EXPECT_EQ(page.WriteIPTCData(), padded);
}

TEST(TFileInfoTest, AChangedRecordKeepsWhatItDidNotChange) {
    const ForeignBlock block;
    TFileInfo info;
    ASSERT_TRUE(info.ReadResources(block.resources));
    // City is dataset 90, so this replaces "Bristol" and leaves the other datasets of the block
    // alone.
    info.SetText(TFileInfo::City, "Bath");
    EXPECT_FALSE(info.Unchanged());
    const QByteArray written = info.WriteResources();
    // The datasets it does not know, its unchanged time and the version stand as they were;
    // the digest, which no longer matches, is gone; the other resource stays.
    for (const QByteArray& kept :
         {Dataset(0, QByteArray("\x00\x04", 2)), Dataset(60, "070809+0200"),
          Dataset(62, "20210506"), Dataset(63, "070809+0200"), Dataset(55, "20210506"),
          Dataset(90, "Bath"), block.other})
        EXPECT_TRUE(written.contains(kept)) << kept.toHex().toStdString();
    EXPECT_FALSE(written.contains(block.digest));
    EXPECT_FALSE(written.contains("Bristol"));
    EXPECT_FALSE(written.contains("\x1B%G"));  // ASCII texts: no character set declared
    TFileInfo back;
    back.ReadResources(written);
    EXPECT_EQ(back.Text(TFileInfo::City), "Bath");
    EXPECT_EQ(back.Text(TFileInfo::ObjectName), "Harbour");

    // A text beyond ASCII declares UTF-8.
    info.SetText(TFileInfo::City, "Zürich");
    // The source had no envelope; the declaration is added as soon as a text needs it, since
    // readers would otherwise have to guess the character set.
    EXPECT_TRUE(info.WriteResources().contains("\x1B%G"));
}

TEST(TFileInfoTest, ASideFileReplacesTheRecordButNotTheOtherResources) {
    const ForeignBlock block;
    TFileInfo info;
    ASSERT_TRUE(info.ReadResources(block.resources));
    TFileInfo side;
    side.SetText(TFileInfo::Caption, "from the side file");
    side.SetHasFileInfo(true);
    QByteArray stream;
    side.SaveToStream(stream);
    // Loading drops the datasets of the earlier read, even those the record does not know, such as
    // 62, but keeps the foreign resources remembered from it.
    info.LoadFromStream(stream);
    const QByteArray written = info.WriteResources();
    EXPECT_TRUE(written.contains(block.other));
    EXPECT_TRUE(written.contains("from the side file"));
    EXPECT_FALSE(written.contains("Harbour"));
    EXPECT_FALSE(written.contains(Dataset(62, "20210506")));
}

}  // namespace
}  // namespace pixmoor::imagebox
