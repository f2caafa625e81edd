#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/TExif.h"
#include "platform/vb/OleDate.h"
#include "tests/imagebox/jpegextra/MetadataFixtures.h"

#include <gtest/gtest.h>

namespace pixmoor::imagebox {
namespace {

using fixtures::BuildTiff;
using fixtures::Directory;
using fixtures::Entry;
using fixtures::ExifPayload;

QStringList LinesOf(const TExif& exif) {
    QStringList lines;
    for (const TExif::Line& line : exif.Lines())
        lines << line.Name + '=' + line.Value;
    return lines;
}

// The lines in name order (a block built again holds them ordered by tag).
QStringList SortedLinesOf(const TExif& exif) {
    QStringList lines = LinesOf(exif);
    lines.sort();
    return lines;
}

// A block with a main, an Exif and a GPS directory in the given byte order.
QByteArray SampleBlock(bool big) {
    fixtures::Bytes b{big, {}};
    const auto u16 = [&](unsigned v) { return fixtures::Bytes{big, {}}.u16(v).data; };
    const auto u32 = [&](std::uint32_t v) { return fixtures::Bytes{big, {}}.u32(v).data; };
    Directory main;
    main.entries = {
        {271, 2, 8, QByteArray("Canon\0\0\0", 8), true},  // trailing zeros dropped
        {272, 2, 5, QByteArray("AB\0CD", 5), true},       // inner zero dropped too
        {274, 3, 1, u16(6)},                              // SHORT in the value field
        {282, 5, 1, u32(72) + u32(1), true},              // RATIONAL always out of line
        {258, 3, 3, u16(8) + u16(8) + u16(8), true},      // three SHORTs
        {0xC4A5, 7, 4, "abcd"},                           // tag not in the table
        {305, 2, 0, ""},                                  // count 0: passed over
    };
    main.pointers = {{34665, 1}, {34853, 2}};
    Directory exif;
    exif.entries = {
        {37380, 10, 1, u32(std::uint32_t(-1)) + u32(3), true},  // SRATIONAL
        {36864, 7, 4, "0230"},                                  // UNDEFINED in the field
        {34855, 9, 1, u32(100)},                                // SLONG: kept as its bytes
    };
    Directory gps;
    gps.entries = {
        {0, 1, 4, QByteArray("\x02\x02\x00\x00", 4)},
        {1, 2, 2, QByteArray("N\0", 2)},
        {2, 5, 3, u32(51) + u32(1) + u32(30) + u32(1) + u32(1234) + u32(100), true},
    };
    return ExifPayload(BuildTiff(big, {main, exif, gps}));
}

TEST(TExifTest, ParsesBothByteOrders) {
    for (bool big : {true, false}) {
        TExif exif;
        ASSERT_TRUE(exif.LoadFromStream(SampleBlock(big), false)) << big;
        const QStringList expected = {
            "Make=Canon",
            "Model=ABCD",
            "Orientation=6",
            "XResolution=72/1",
            "BitsPerSample=8,8,8",
            "ExposureBiasValue=-1/3",
            "ExifVersion=30,32,33,30",
            big ? "ISOSpeedRatings=00,00,00,64" : "ISOSpeedRatings=64,00,00,00",
            "GPSVersionID=2,2,0,0",
            "GPSLatitudeRef=N",
            "GPSLatitude=51/1,30/1,1234/100"};
        EXPECT_EQ(LinesOf(exif), expected) << big;
    }
}

TEST(TExifTest, NonExifDataLeavesTheListAlone) {
    TExif exif;
    exif.AppendLine("Make", "Kept");
    const QByteArray xmp = "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta>...</x:xmpmeta>";
    const QByteArray block = SampleBlock(false);
    for (const QByteArray& data :
         {xmp, block.left(19), QByteArray("Exif\0\0XX*\0\x08\0\0\0\0\0\0\0\0\0\0\0", 20),
          QByteArray("Exif\0\0II+\0\x08\0\0\0\0\0\0\0\0\0\0\0", 20)})
        EXPECT_FALSE(exif.LoadFromStream(data, false));
    EXPECT_EQ(LinesOf(exif), QStringList{"Make=Kept"});
}

TEST(TExifTest, DamageKeepsTheLinesReadBefore) {
    const auto u32 = [](std::uint32_t v) { return fixtures::Bytes{false, {}}.u32(v).data; };
    Directory main;
    main.entries = {{271, 2, 4, "Nik\0"}, {272, 2, 5000, "", false}, {274, 3, 1, "\x01\0"}};
    TExif exif;
    EXPECT_TRUE(exif.LoadFromStream(ExifPayload(BuildTiff(false, {main})), false));
    EXPECT_EQ(LinesOf(exif), QStringList{"Make=Nik"});  // a count above 4096 ends the parse

    // A value offset beyond the data ends the parse as well.
    main.entries = {{271, 2, 4, "Nik\0"}, {282, 5, 1, u32(0xFFFFFF00)}, {274, 3, 1, "\x01\0"}};
    EXPECT_TRUE(exif.LoadFromStream(ExifPayload(BuildTiff(false, {main})), false));
    EXPECT_EQ(LinesOf(exif), QStringList{"Make=Nik"});

    // So does an entry table cut short.
    main.entries = {{271, 2, 4, "Nik\0"}, {274, 3, 1, "\x01\0"}};
    QByteArray cut = ExifPayload(BuildTiff(false, {main}));
    cut.truncate(6 + 8 + 2 + 12 + 6);
    EXPECT_TRUE(exif.LoadFromStream(cut, false));
    EXPECT_EQ(LinesOf(exif), QStringList{"Make=Nik"});

    // An Exif pointer into nowhere ends the parse before the GPS directory is read.
    Directory pointing, gps;
    pointing.entries = {{271, 2, 4, "Nik\0"}, {34665, 4, 1, u32(0xFFF0)}};
    pointing.pointers = {{34853, 1}};
    gps.entries = {{1, 2, 2, QByteArray("N\0", 2)}};
    EXPECT_TRUE(exif.LoadFromStream(ExifPayload(BuildTiff(false, {pointing, gps})), false));
    EXPECT_EQ(LinesOf(exif), QStringList{"Make=Nik"});
}

TEST(TExifTest, SetAttributeCases) {
    struct Case {
        const char* name;
        const char* value;
        bool result;
        const char* stored;  // the line afterwards, nullptr when none
    };
    const Case cases[] = {
        {"xresolution", "300", true, "XResolution=300/1"},
        {"FNumber", "2.8", true, "FNumber=14/5"},
        {"FNumber", "-2", false, nullptr},
        {"FNumber", "28/0", false, nullptr},
        {"FNumber", "-1/2", false, nullptr},
        {"FNumber", "4294967295/1", false, nullptr},   // negative taken as signed
        {"FNumber", "12345678901/1", false, nullptr},  // more than 10 characters
        {"FNumber", "1/2/3", false, nullptr},
        {"FNumber", "abc", false, nullptr},
        {"ExposureBiasValue", "-1/3", true, "ExposureBiasValue=-1/3"},
        {"ExposureBiasValue", "-0.5", true, "ExposureBiasValue=-1/2"},
        {"ExposureBiasValue", "1/0", false, nullptr},
        // Both parts of a signed rational keep their sign (the low 32 bits of the number).
        {"ExposureBiasValue", "1/4294967295", true, "ExposureBiasValue=1/-1"},
        {"ExposureBiasValue", "1/-3", true, "ExposureBiasValue=1/-3"},
        {"WhitePoint", "1/2", false, nullptr},
        {"WhitePoint", "1/2 3/4", true, "WhitePoint=1/2,3/4"},
        {"DateTime", "2005:07:03 14:30:00 and more", true, "DateTime=2005:07:03 14:30:00 "},
        {"DateTime", "2005:07:03", true, "DateTime=2005:07:03         "},
        {"Make", "Canon, Inc.", true, "Make=Canon, Inc."},
        {"Make", "", false, nullptr},
        {"ComponentsConfiguration", "01 02 03 00", true, "ComponentsConfiguration=01,02,03,00"},
        {"ComponentsConfiguration", "1 2 3 0", false, nullptr},
        {"ComponentsConfiguration", "0A,FF", true, "ComponentsConfiguration=0a,ff"},
        {"ComponentsConfiguration", "0G", false, nullptr},
        {"Orientation", "65542", true, "Orientation=6"},  // low 16 bits
        {"Orientation", "1 2", false, nullptr},
        {"GPSAltitudeRef", "257", true, "GPSAltitudeRef=1"},
        {"ISOSpeedRatings", "100", false, nullptr},  // count 0 of a number type
        {"NoSuchTag", "1", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        TExif exif;
        exif.AppendLine("Make", "Old");
        EXPECT_EQ(exif.SetAttribute(c.name, c.value), c.result);
        if (!c.result) {
            EXPECT_EQ(LinesOf(exif), QStringList{"Make=Old"});
            continue;
        }
        const QStringList lines = LinesOf(exif);
        EXPECT_TRUE(lines.contains(c.stored)) << lines.join(" | ").toStdString();
        // The new line comes after the old ones; a list without ExifVersion gets one.
        EXPECT_GT(lines.indexOf(c.stored), lines.indexOf("Make=Old"));
        EXPECT_TRUE(lines.contains("ExifVersion=30,32,32,30"));
    }
}

TEST(TExifTest, SetAttributeReplacesAndAddsOnlyMissingVersions) {
    TExif exif;
    exif.AppendLine("Orientation", "1");
    exif.AppendLine("ExifVersion", "30,32,33,30");
    exif.AppendLine("Model", "X");
    ASSERT_TRUE(exif.SetAttribute("orientation", "3"));
    // The version the list holds (0230) stays: tags of that version stay valid.
    EXPECT_EQ(LinesOf(exif), (QStringList{"ExifVersion=30,32,33,30", "Model=X", "Orientation=3"}));
    ASSERT_TRUE(exif.SetAttribute("GPSLatitudeRef", "N"));
    EXPECT_EQ(exif.ValueByName("GPSVersionID"), "2,2,0,0");
    EXPECT_EQ(exif.ValueByName("GPSLatitudeRef"), "N");
    exif.SetValueInPlace("GPSVersionID", "2,3,0,0");
    ASSERT_TRUE(exif.SetAttribute("GPSLongitudeRef", "W"));
    EXPECT_EQ(exif.ValueByName("GPSVersionID"), "2,3,0,0");

    // A failed conversion removes an old line of that name only when its value is empty.
    exif.AppendLine("FNumber", "");
    EXPECT_FALSE(exif.SetAttribute("FNumber", "x"));
    EXPECT_EQ(exif.IndexOfName("FNumber"), -1);
}

TEST(TExifTest, DeleteRemovesOnlyLinesWithAValue) {
    TExif exif;
    EXPECT_FALSE(exif.Delete("Make"));
    exif.AppendLine("Make", "");
    exif.AppendLine("Model", "A");
    EXPECT_FALSE(exif.Delete("Make"));
    EXPECT_EQ(exif.Count(), 2);
    EXPECT_TRUE(exif.Delete("MODEL"));
    EXPECT_EQ(LinesOf(exif), QStringList{"Make="});
}

TEST(TExifTest, TableLookups) {
    EXPECT_EQ(TExif::TExifLookup().size(), 110u);
    EXPECT_EQ(TExif::NameOfTag(33434), "ExposureTime");
    EXPECT_EQ(TExif::NameOfTag(0), "GPSVersionID");
    EXPECT_EQ(TExif::NameOfTag(70000), "");
    EXPECT_EQ(TExif::DataType("fnumber"), 5);
    EXPECT_EQ(TExif::DataType("ExposureBiasValue"), 10);
    EXPECT_EQ(TExif::DataType("GPSVersionID"), 1);
    EXPECT_EQ(TExif::DataType("UserComment"), 7);
    EXPECT_EQ(TExif::DataType("Nothing"), 0);
    EXPECT_EQ(TExif::DataCount("DateTime"), 20);
    EXPECT_EQ(TExif::DataCount("ISOSpeedRatings"), 0);

    TExif exif;
    exif.AppendLine("ExposureTime", "1/60");
    exif.AppendLine("Make", "A");
    exif.AppendLine("exposuretime", "1/30");
    EXPECT_EQ(exif.ValueByName("EXPOSURETIME"), "1/60");
    EXPECT_EQ(exif.ValueByIndex(2), "1/60");  // the first line of that name
    EXPECT_EQ(exif.Name(3), "");
    EXPECT_EQ(exif.ValueByIndex(-1), "");
}

TEST(TExifTest, BuiltBlocksReadBackUnchanged) {
    const std::vector<QStringList> lists = {
        // main directory only
        {"Make=Canon", "XResolution=300/1", "YResolution=300/1", "ResolutionUnit=2",
         "Software=Pixmoor", "DateTime=2005:07:03 14:30:00"},
        // main and GPS, no Exif
        {"Model=M", "GPSVersionID=2,2,0,0", "GPSLatitudeRef=N", "GPSLatitude=51/1,30/1,1234/100",
         "GPSProcessingMethod=47,50,53", "GPSAreaInformation=41,42,43,44,45"},
        // all three, UTF-8 text, values in and out of the field
        {"Artist=Zoë", "Orientation=1", "ExposureTime=1/60", "FNumber=14/5",
         "ExposureBiasValue=-1/3", "ExifVersion=30,32,32,30", "UserComment=41,42",
         "ISOSpeedRatings=100,200,400", "SubjectArea=1,2,3,4", "GPSAltitudeRef=1",
         "GPSAltitude=100/1"},
    };
    for (const QStringList& list : lists) {
        TExif exif;
        for (const QString& line : list)
            exif.AppendLine(line.section('=', 0, 0), line.section('=', 1));
        QByteArray block;
        EXPECT_EQ(exif.SaveToStream(block, false), 0);
        ASSERT_TRUE(block.startsWith(QByteArray("Exif\0\0II*\0\x08\0\0\0", 14)));
        TExif back;
        ASSERT_TRUE(back.LoadFromStream(block, false));
        QStringList got = LinesOf(back), want = list;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
    }
}

TEST(TExifTest, BuildLayout) {
    TExif exif;
    exif.AppendLine("XResolution", "72");  // no "/": taken as 72/1
    exif.AppendLine("Make", "Canon");
    exif.AppendLine("make", "Second");  // written once, with the first value
    exif.AppendLine("Copyright", "");   // no value: not written
    QByteArray block;
    exif.SaveToStream(block, false);
    const QByteArray tiff = block.mid(6);
    // Main directory: 2 entries, ordered by tag, next-directory 0, then the values at 14 + 24.
    EXPECT_EQ(tiff.mid(8, 2), QByteArray("\x02\0", 2));
    EXPECT_EQ(tiff.mid(10, 8), QByteArray("\x0F\x01\x02\0\x06\0\0\0", 8));  // Make, ASCII, 6
    EXPECT_EQ(tiff.mid(18, 4), QByteArray("\x26\0\0\0", 4));                // at offset 38
    EXPECT_EQ(tiff.mid(22, 8), QByteArray("\x1A\x01\x05\0\x01\0\0\0", 8));
    EXPECT_EQ(tiff.mid(30, 4), QByteArray("\x2C\0\0\0", 4));  // after the 6 text bytes
    EXPECT_EQ(tiff.mid(34, 4), QByteArray(4, '\0'));
    EXPECT_EQ(tiff.mid(38), QByteArray("Canon\0\x48\0\0\0\x01\0\0\0", 14));

    TExif empty;
    QByteArray none;
    EXPECT_EQ(empty.SaveToStream(none, false), 0);
    EXPECT_TRUE(none.isEmpty());

    TExif bad;
    bad.AppendLine("Orientation", "up");
    EXPECT_THROW(bad.SaveToStream(none, false), EConvertError);
    TExif huge;
    huge.AppendLine("ImageDescription", QString(70000, 'x'));
    EXPECT_THROW(huge.SaveToStream(none, false), EInvalidGraphic);
}

TEST(TExifTest, TiffModeWritesPointersAndSubDirectories) {
    TExif exif;
    exif.AppendLine("Make", "OnlyMain");  // the TIFF writer writes main attributes itself
    exif.AppendLine("ExposureTime", "1/125");
    exif.AppendLine("GPSLatitudeRef", "S");
    exif.AppendLine("GPSLongitude", "1/1,2/1,3/1");

    // A little-endian TIFF whose first directory has one entry of its own, then our entries.
    fixtures::Bytes file{false, {}};
    file.raw("II").u16(42).u32(8).u16(3);  // 1 own entry + 2 pointers
    file.u16(256).u16(3).u32(1).u32(5);    // ImageWidth = 5
    QByteArray stream = file.data;
    std::int64_t next = -1;
    EXPECT_EQ(exif.SaveToStream(stream, true, stream.size(), &next), 2);
    EXPECT_EQ(next, 8 + 2 + 12 + 24);
    TExif back;
    ASSERT_TRUE(back.LoadFromStream(stream, true, 8));
    EXPECT_EQ(LinesOf(back), (QStringList{"ImageWidth=5", "ExposureTime=1/125", "GPSLatitudeRef=S",
                                          "GPSLongitude=1/1,2/1,3/1"}));

    TExif mainOnly;
    mainOnly.AppendLine("Make", "X");
    QByteArray untouched = file.data;
    EXPECT_EQ(mainOnly.SaveToStream(untouched, true, untouched.size(), &next), 0);
    EXPECT_EQ(untouched, file.data);
}

// The block a list builds, read back.
TExif Rebuilt(const TExif& exif) {
    QByteArray block;
    exif.SaveToStream(block, false);
    TExif back;
    EXPECT_TRUE(back.LoadFromStream(block, false));
    return back;
}

TEST(TExifTest, CarriedPartsGiveWayInOrderWhenTheBlockGrowsTooLarge) {
    // 20000 bytes of thumbnail and 25000 of maker's note in a block that holds 65533.
    QByteArray thumbnail(20000, '\0'), fill(25000, '\0');
    for (int i = 0; i < fill.size(); ++i)
        fill[i] = char(i * 13);
    for (int i = 0; i < thumbnail.size(); ++i)
        thumbnail[i] = char(i * 7);
    const fixtures::CameraBlock camera = fixtures::MakeCameraBlock(false, thumbnail, fill);
    // Texts that grow the block, each short enough to be read back (at most 4096 values).
    const char* const names[] = {"ImageDescription", "Software", "Artist", "Copyright",
                                 "SubSecTime", "SubSecTimeOriginal", "SubSecTimeDigitized",
                                 "SpectralSensitivity", "GPSSatellites", "GPSMapDatum", "Make"};
    struct Case {
        int texts, length;  // how many of the names get a text of that length
        bool thumbnail, note;
    };
    for (const Case c : {Case{0, 0, true, true}, Case{8, 3000, false, true}, Case{11, 3800, false, false}}) {
        SCOPED_TRACE(c.texts);
        TExif exif;
        ASSERT_TRUE(exif.LoadFromStream(camera.payload, false));
        for (int i = 0; i < c.texts; ++i)
            ASSERT_TRUE(exif.SetAttribute(names[i], QString(c.length, QChar(u'a' + i))));
        const TExif back = Rebuilt(exif);
        for (int i = 0; i < c.texts; ++i)
            EXPECT_EQ(back.ValueByName(names[i]), QString(c.length, QChar(u'a' + i))) << names[i];
        EXPECT_EQ(back.ValueByName("Model"), "Canon EOS 5D");
        const TExifCarried* carried = back.Carried();
        ASSERT_EQ(carried != nullptr, c.note);
        if (!carried)
            continue;
        EXPECT_EQ(carried->Thumbnail, c.thumbnail ? thumbnail : QByteArray());
        EXPECT_EQ(carried->HasThumbnail(), c.thumbnail);
        EXPECT_EQ(carried->MakerNote.Value, camera.makerNote);
        EXPECT_EQ(carried->MakerNoteOffset, camera.makerNoteOffset);  // the texts went behind it
    }
}

TEST(TExifTest, ANoteThatCannotStayInPlaceIsKeptElsewhere) {
    // The note stands behind 39000 bytes of another tag: once the main directory grows, the
    // padding in front of it would overflow the segment.
    const QByteArray note = "NOTE-\x01\x02\x03-bytes";
    Directory main, exif;
    main.entries = {{271, 2, 4, QByteArray("Cam\0", 4)}, {0xC000, 7, 39000, QByteArray(39000, 'u'), true}};
    main.pointers = {{34665, 1}};
    exif.entries = {{37500, 7, std::uint32_t(note.size()), note, true}};
    TExif list;
    ASSERT_TRUE(list.LoadFromStream(ExifPayload(BuildTiff(false, {main, exif})), false));
    ASSERT_NE(list.Carried(), nullptr);
    const std::int64_t oldAt = list.Carried()->MakerNoteOffset;
    EXPECT_EQ(oldAt, 8 + 42 + 39000 + 18);
    ASSERT_TRUE(list.SetAttribute("ImageDescription", QString(4000, 'x')));
    const TExif back = Rebuilt(list);
    ASSERT_NE(back.Carried(), nullptr);
    EXPECT_EQ(back.Carried()->MakerNote.Value, note);
    EXPECT_NE(back.Carried()->MakerNoteOffset, oldAt);
    EXPECT_EQ(back.Carried()->Main.size(), 1u);
    EXPECT_EQ(back.ValueByName("ImageDescription").size(), 4000);
}

TEST(TExifTest, RemovedAttributesTakeTheirCarriedCompanionsAlong) {
    const fixtures::CameraBlock camera = fixtures::MakeCameraBlock(true, "thumb");
    TExif exif;
    ASSERT_TRUE(exif.LoadFromStream(camera.payload, false));
    ASSERT_NE(exif.Carried(), nullptr);
    ASSERT_EQ(exif.Carried()->GPS.size(), 1u);

    // Without GPS attributes no GPS directory is written, unknown GPS tags included.
    TExif noGps;
    noGps.Assign(exif);
    EXPECT_EQ(noGps, exif);
    ASSERT_TRUE(noGps.Delete("GPSVersionID"));
    ASSERT_TRUE(noGps.Delete("GPSLatitudeRef"));
    const TExif back = Rebuilt(noGps);
    ASSERT_NE(back.Carried(), nullptr);
    EXPECT_TRUE(back.Carried()->GPS.empty());
    EXPECT_EQ(back.Carried()->MakerNote.Value, camera.makerNote);

    // A cleared list forgets the block it came from.
    TExif cleared = exif;
    cleared.Clear();
    ASSERT_TRUE(cleared.SetAttribute("Make", "Other"));
    EXPECT_EQ(Rebuilt(cleared).Carried(), nullptr);
}

TEST(TExifTest, AsciiEncoding) {
    const QByteArray latin = "\xC9t\xE9";  // not valid UTF-8
    Directory main;
    main.entries = {{270, 2, 4, latin + '\0'}, {271, 2, 6, QByteArray("Zo\xC3\xAB\0\0", 6), true}};
    const QByteArray block = ExifPayload(BuildTiff(false, {main}));
    TExif utf8;
    utf8.LoadFromStream(block, false);
    EXPECT_EQ(utf8.ValueByName("ImageDescription"), QString::fromLatin1(latin));
    EXPECT_EQ(utf8.ValueByName("Make"), QString::fromUtf8("Zo\xC3\xAB"));

    TExif raw;
    raw.SetExifConvertUTF8(false);
    raw.LoadFromStream(block, false);
    EXPECT_EQ(raw.ValueByName("Make"), QString::fromLatin1("Zo\xC3\xAB"));
    QByteArray rebuilt;
    raw.SaveToStream(rebuilt, false);
    TExif again;
    again.SetExifConvertUTF8(false);
    again.LoadFromStream(rebuilt, false);
    EXPECT_EQ(again, raw);  // bytes come back unchanged
}

TEST(TExifTest, RationalConversions) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{72, "72/1"}, Case{2.8, "14/5"}, Case{0.5, "1/2"},
                          Case{1.0 / 3, "1/3"}, Case{-0.75, "-3/4"}, Case{0, "0/1"},
                          Case{0.0001, "1/10000"}, Case{1e-10, "0/1"}, Case{1.25, "5/4"}}) {
        EXPECT_EQ(TExif::RealToRational(c.value), c.text) << c.value;
        EXPECT_NEAR(TExif::RationalToReal(c.text), c.value, 1e-9) << c.text;
    }
    EXPECT_DOUBLE_EQ(TExif::RationalToReal("1/3"), 1.0 / 3);
    EXPECT_DOUBLE_EQ(TExif::RationalToReal("2.8"), 2.8);
    EXPECT_DOUBLE_EQ(TExif::RationalToReal("1/4"), 0.25);
    EXPECT_EQ(TExif::RationalToReal(""), 0);
    EXPECT_EQ(TExif::RationalToReal("1/2/3"), 0);
    EXPECT_DOUBLE_EQ(TExif::RationalToReal("4294967295/1"), -1);  // parts are signed 32-bit
    try {
        TExif::RationalToReal("1/0");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "Conversion error - division by zero.");
    }
    try {
        TExif::RationalToReal("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "Conversion error - value is not a number.");
    }
    EXPECT_THROW(TExif::RationalToReal("1/x"), EConvertError);
}

TEST(TExifTest, DateConversions) {
    const double july3 = vb::toOleDate(QDate(2005, 7, 3), QTime(14, 30, 5));
    EXPECT_DOUBLE_EQ(TExif::ExifStringToDate("2005:07:03 14:30:05"), july3);
    EXPECT_DOUBLE_EQ(TExif::ExifStringToDate("2005-07-03T14:30:05"), july3);
    EXPECT_EQ(TExif::ExifStringToDate("2005:07:03"), 0);
    EXPECT_EQ(TExif::ExifStringToDate("2005:07:0x 14:30:05"), 0);
    EXPECT_THROW(TExif::ExifStringToDate("2005:13:03 14:30:05"), EConvertError);
    EXPECT_THROW(TExif::ExifStringToDate("0000:00:00 00:00:00"), EConvertError);
    EXPECT_THROW(TExif::ExifStringToDate("2005:07:03 24:00:00"), EConvertError);
    EXPECT_EQ(TExif::ExifDateToString(july3), "2005:07:03 14:30:05");
    EXPECT_EQ(TExif::ExifDateToString(0), "1899:12:30 00:00:00");
    EXPECT_EQ(TExif::ExifDateToString(1e12), "");
}

}  // namespace
}  // namespace pixmoor::imagebox

namespace pixmoor::imagebox {
namespace {

// The value of the first entry with `tag` in the block's directory at `dir` (offsets from the
// TIFF header), as type, count and value bytes; Intel order.
struct FoundEntry {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    QByteArray value;
};
FoundEntry FindEntry(const QByteArray& payload, std::uint32_t dir, std::uint16_t tag) {
    const QByteArray tiff = payload.mid(6);
    const auto u16 = [&](qsizetype at) {
        return std::uint16_t(std::uint8_t(tiff[at]) | std::uint8_t(tiff[at + 1]) << 8);
    };
    const auto u32 = [&](qsizetype at) {
        return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16;
    };
    for (int i = 0; i < u16(dir); ++i) {
        const qsizetype entry = dir + 2 + 12 * i;
        if (u16(entry) != tag)
            continue;
        FoundEntry found{u16(entry + 2), u32(entry + 4), {}};
        const int size = found.type == 3                       ? 2
                         : found.type == 4 || found.type == 9  ? 4
                         : found.type == 5 || found.type == 10 ? 8
                                                               : 1;
        const qsizetype length = qsizetype(found.count) * size;
        found.value = length <= 4 ? tiff.mid(entry + 8, length) : tiff.mid(u32(entry + 8), length);
        return found;
    }
    return {};
}

// Signed rationals keep the sign of both parts, unsigned ones their whole range, through the
// reader and the writer.
TEST(TExifTest, RationalsKeepTheirSigns) {
    const auto u32 = [](std::uint32_t v) { return fixtures::Bytes{false, {}}.u32(v).data; };
    Directory main;
    main.entries = {{282, 5, 1, u32(4294967295u) + u32(1), true}};
    main.pointers = {{34665, 1}};
    Directory exif;
    exif.entries = {{37380, 10, 1, u32(2147483647) + u32(0x80000000u), true},
                    {37377, 10, 1, u32(std::uint32_t(-1)) + u32(std::uint32_t(-1)), true}};
    TExif read;
    ASSERT_TRUE(read.LoadFromStream(ExifPayload(BuildTiff(false, {main, exif})), false));
    EXPECT_EQ(LinesOf(read),
              (QStringList{"XResolution=4294967295/1", "ExposureBiasValue=2147483647/-2147483648",
                           "ShutterSpeedValue=-1/-1"}));
    // Built again (the list changed), the numbers are the same.
    read.SetValueInPlace("Make", "M");
    TExif back;
    ASSERT_TRUE(back.LoadFromStream(read.APP1Payload(), false));
    EXPECT_EQ(SortedLinesOf(back), SortedLinesOf(read));
}

// An ASCII value is its counted bytes: a value without its zero ends with its count, also
// when more text follows.
TEST(TExifTest, AsciiValuesEndWithTheirCount) {
    Directory main;
    main.entries = {{271, 2, 5, "Nokia2x", true},         // 5 bytes, "2x" behind them
                    {272, 2, 2, QByteArray("ABCD", 4)}};  // 2 bytes in the value field
    TExif exif;
    ASSERT_TRUE(exif.LoadFromStream(ExifPayload(BuildTiff(false, {main})), false));
    EXPECT_EQ(LinesOf(exif), (QStringList{"Make=Nokia", "Model=AB"}));
    exif.SetValueInPlace("Artist", "A");
    const QByteArray built = exif.APP1Payload();
    EXPECT_EQ(FindEntry(built, 8, 271).value, QByteArray("Nokia\0", 6));
    EXPECT_EQ(FindEntry(built, 8, 272).value, QByteArray("AB\0", 3));
}

// Values are written in the type they were read in, so a value that does not fit the table's
// type (a LONG size, ExifVersion as ASCII, an SLONG) neither fails the block nor changes.
TEST(TExifTest, ValuesKeepTheTypeTheyWereReadIn) {
    const auto u32 = [](std::uint32_t v) { return fixtures::Bytes{false, {}}.u32(v).data; };
    Directory main;
    main.entries = {{271, 2, 2, QByteArray("X\0", 2)}};
    main.pointers = {{34665, 1}};
    Directory sub;
    sub.entries = {{40962, 4, 1, u32(70000)},                 // PixelXDimension, table SHORT
                   {40963, 4, 1, u32(480)},                   // PixelYDimension, LONG too
                   {36864, 2, 4, "0220"},                     // ExifVersion, table UNDEFINED
                   {34855, 9, 1, u32(std::uint32_t(-100))}};  // ISOSpeedRatings, SLONG
    TExif exif;
    ASSERT_TRUE(exif.LoadFromStream(ExifPayload(BuildTiff(false, {main, sub})), false));
    exif.SetValueInPlace("PixelYDimension", "100000");
    const QByteArray built = exif.APP1Payload();
    TExif back;
    ASSERT_TRUE(back.LoadFromStream(built, false));
    EXPECT_EQ(SortedLinesOf(back), SortedLinesOf(exif));
    // A value set from a text takes the table's type, widened when it needs more bits.
    TExif typed;
    typed.AppendLine("PixelXDimension", "640");
    typed.AppendLine("PixelYDimension", "70000");
    const QByteArray own = typed.APP1Payload();
    const std::uint32_t exifDir = std::uint32_t(std::uint8_t(own[6 + 8 + 2 + 8])) |
                                  std::uint32_t(std::uint8_t(own[6 + 8 + 2 + 9])) << 8;
    EXPECT_EQ(FindEntry(own, exifDir, 40962).type, 3);
    EXPECT_EQ(FindEntry(own, exifDir, 40963).type, 4);
}

// A block read from a JPEG file goes back as it was while nothing read from it changed.
TEST(TExifTest, AnUnchangedBlockIsWrittenAsItWasRead) {
    const fixtures::CameraBlock camera = fixtures::MakeCameraBlock(true, fixtures::SmallJpeg());
    TExif exif;
    ASSERT_TRUE(exif.LoadFromStream(camera.payload, false));
    EXPECT_EQ(exif.APP1Payload(), camera.payload);
    TExif copy;
    copy.Assign(exif);
    EXPECT_EQ(copy.APP1Payload(), camera.payload);
    copy.SetValueInPlace("Model", "Other");
    EXPECT_NE(copy.APP1Payload(), camera.payload);
    EXPECT_EQ(exif.APP1Payload(), camera.payload);
}

// A turned picture: Orientation 1, no thumbnail (it shows the old picture).
TEST(TExifTest, ATurnedPictureStandsAsShownWithoutTheOldThumbnail) {
    const fixtures::CameraBlock camera = fixtures::MakeCameraBlock(false, fixtures::SmallJpeg());
    TExif exif;
    ASSERT_TRUE(exif.LoadFromStream(camera.payload, false));
    exif.SetValueInPlace("Orientation", "6");
    exif.PictureTurned();
    EXPECT_EQ(exif.ValueByName("Orientation"), "1");
    ASSERT_TRUE(exif.Carried());
    EXPECT_FALSE(exif.Carried()->HasThumbnail());
    EXPECT_TRUE(exif.Carried()->HasMakerNote());
    EXPECT_EQ(exif.APP1Payload().indexOf(camera.thumbnail), -1);
}

// A Canon-style note moved elsewhere (a TIFF file's Exif directory) and into the other byte
// order still reads its strings: their offsets and numbers go with it.
TEST(TExifTest, AMovedMakersNoteKeepsItsValuesReadable) {
    const fixtures::CameraBlock camera = fixtures::MakeCameraBlock(true, {});
    TExif exif;
    ASSERT_TRUE(exif.LoadFromStream(camera.payload, false));
    std::int64_t exifOffset = 0, gpsOffset = 0;
    const std::int64_t start = 1000;
    QByteArray file(start, '\0');
    file += exif.SubDirectoryBlock(start, false, exifOffset, gpsOffset);
    const qsizetype note = file.indexOf(QByteArray("\x02\x00\x06\x00\x02\x00", 6));
    ASSERT_GT(note, start);
    const auto u32 = [&](qsizetype at) {
        return std::uint32_t(std::uint8_t(file[at])) |
               std::uint32_t(std::uint8_t(file[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(file[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(file[at + 3])) << 24;
    };
    EXPECT_EQ(file.mid(u32(note + 2 + 8), 13), QByteArray("Canon EOS 5D\0", 13));
    EXPECT_EQ(file.mid(u32(note + 14 + 8), 15), QByteArray("Firmware 1.1.1\0", 15));
}

}  // namespace
}  // namespace pixmoor::imagebox
