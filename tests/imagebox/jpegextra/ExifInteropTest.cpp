// Exif blocks checked against an independent reader and writer (exiftool).
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/jpegextra/TExif.h"
#include "tests/imagebox/jpegextra/MetadataFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace pixmoor::imagebox {
namespace {

// exiftool's JSON view of a file, numbers unformatted, tags named with their directory.
QJsonObject ExifToolRead(const QString& path) {
    QByteArray out;
    // With -a, exiftool also lists tags that occur more than once, where it would otherwise drop
    // the duplicates.
    EXPECT_EQ(test::runProgram("exiftool", {"-j", "-n", "-G1", "-a", path}, &out), 0);
    const QJsonArray files = QJsonDocument::fromJson(out).array();
    // The output is an array with one element per file. If the run fails, the caller gets an empty
    // object, and its value checks fail instead of reading a missing element.
    return files.isEmpty() ? QJsonObject() : files.first().toObject();
}

// A fatal failure in SetUp keeps the test body from running, so a machine without exiftool reports
// these tests as failed rather than skipping them. The scratch directory belongs to one test.
class ExifInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
            << "exiftool (libimage-exiftool-perl) is needed";
    }
    test::ScratchDir dir_;
};

TEST_F(ExifInteropTest, ExifToolReadsOurBlock) {
    TExif exif;
    // The values are given as text in the forms the attribute list accepts: whole numbers,
    // decimals, fractions, hex bytes, and space-separated rationals for the three parts of a
    // latitude.
    for (auto [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Make", "Korrin"},
             {"Artist", "Zoë Ærø"},
             {"XResolution", "300"},
             {"ResolutionUnit", "2"},
             {"Orientation", "6"},
             {"ExposureTime", "1/250"},
             {"FNumber", "2.8"},
             {"ExposureBiasValue", "-1/3"},
             {"ISOSpeedRatings", "400"},  // count 0: refused by the setter, appended below
             {"DateTimeOriginal", "2005:07:03 14:30:05"},
             {"ComponentsConfiguration", "01 02 03 00"},
             {"GPSLatitudeRef", "N"},
             {"GPSLatitude", "51/1 30/1 1234/100"},
             {"GPSAltitude", "35.5"}})
        exif.SetAttribute(name, value);
    // AppendLine adds the line without the check that makes SetAttribute refuse it, so the tag
    // still reaches the block.
    exif.AppendLine("ISOSpeedRatings", "400");
    QByteArray block;
    // With false the result is a complete APP1 payload, which WithSegment can place in a JPEG as
    // it is. The TIFF test below passes true to add entries to a directory that already exists.
    exif.SaveToStream(block, false);
    const QString path = dir_.file("ours.jpg");
    test::writeAll(path, fixtures::WithSegment(fixtures::SmallJpeg(), 0xE1, block));

    const QJsonObject tags = ExifToolRead(path);
    // exiftool reports many structural problems as a Warning tag while still printing values and
    // returning 0, so the values alone would not reveal a badly laid out block.
    EXPECT_FALSE(tags.contains("ExifTool:Warning"))
        << tags["ExifTool:Warning"].toString().toStdString();
    EXPECT_EQ(tags["IFD0:Make"].toString(), "Korrin");
    EXPECT_EQ(tags["IFD0:Artist"].toString(), QString::fromUtf8("Zoë Ærø"));
    EXPECT_EQ(tags["IFD0:XResolution"].toDouble(), 300);
    EXPECT_EQ(tags["IFD0:Orientation"].toInt(), 6);
    // 1/250 is 0.004. The decimal 2.8 given for FNumber has to survive its conversion to a
    // fraction in the same way.
    EXPECT_DOUBLE_EQ(tags["ExifIFD:ExposureTime"].toDouble(), 0.004);
    EXPECT_DOUBLE_EQ(tags["ExifIFD:FNumber"].toDouble(), 2.8);
    // exiftool has its own names for some tags: ExposureBiasValue appears as ExposureCompensation
    // and ISOSpeedRatings as ISO. A third has no finite decimal form, hence the tolerance.
    EXPECT_NEAR(tags["ExifIFD:ExposureCompensation"].toDouble(), -1.0 / 3, 1e-6);
    EXPECT_EQ(tags["ExifIFD:ISO"].toInt(), 400);
    EXPECT_EQ(tags["ExifIFD:DateTimeOriginal"].toString(), "2005:07:03 14:30:05");
    // Neither ExifVersion nor GPSVersionID was set above; the written block has to supply both.
    EXPECT_EQ(tags["ExifIFD:ExifVersion"].toString(), "0220");
    EXPECT_EQ(tags["ExifIFD:ComponentsConfiguration"].toString(), "1 2 3 0");
    EXPECT_EQ(tags["GPS:GPSVersionID"].toString(), "2 2 0 0");
    EXPECT_EQ(tags["GPS:GPSLatitudeRef"].toString(), "N");
    // The three rationals are degrees, minutes and seconds, with 1234/100 giving 12.34 seconds: 51
    // + 0.5 + 0.003428 = 51.503428 degrees.
    EXPECT_NEAR(tags["GPS:GPSLatitude"].toDouble(), 51 + 30 / 60.0 + 12.34 / 3600, 1e-6);
    EXPECT_DOUBLE_EQ(tags["GPS:GPSAltitude"].toDouble(), 35.5);
}

TEST_F(ExifInteropTest, WeReadWhatExifToolWrote) {
    const QString path = dir_.file("theirs.jpg");
    test::writeAll(path, fixtures::SmallJpeg());
    ASSERT_EQ(
        test::runProgram(
            "exiftool",
            {"-q", "-overwrite_original", "-Make=Nikon", "-Model=D70", "-ExposureTime=1/250",
             "-FNumber=5.6", "-ISO=200", "-ExposureCompensation=-0.7",
             "-DateTimeOriginal=2005:07:03 14:30:05", "-GPSLatitude=48.8584", "-GPSLatitudeRef=N",
             "-GPSLongitude=2.2945", "-GPSLongitudeRef=E", "-Orientation#=8", "-XResolution=300",
             "-ResolutionUnit=inches", "-UserComment=hello", path}),
        0);
    const std::vector<QByteArray> app1 = fixtures::Segments(test::readAll(path), 0xE1);
    // front() needs at least one segment, so an empty result has to end the test here.
    ASSERT_FALSE(app1.empty());
    TExif exif;
    ASSERT_TRUE(exif.LoadFromStream(app1.front(), false));

    EXPECT_EQ(exif.ValueByName("Make"), "Nikon");
    EXPECT_EQ(exif.ValueByName("Model"), "D70");
    EXPECT_EQ(exif.ValueByName("Orientation"), "8");
    // exiftool was told "inches", but the file stores the code 2, and ValueByName returns the
    // stored number as text.
    EXPECT_EQ(exif.ValueByName("ResolutionUnit"), "2");
    EXPECT_EQ(exif.ValueByName("ISOSpeedRatings"), "200");
    EXPECT_EQ(exif.ValueByName("DateTimeOriginal"), "2005:07:03 14:30:05");
    // Rationals are compared as numbers because the writer is free to choose the fraction: 300 may
    // be stored as 300/1 or as an equal fraction with other terms.
    EXPECT_DOUBLE_EQ(TExif::RationalToReal(exif.ValueByName("XResolution")), 300);
    EXPECT_DOUBLE_EQ(TExif::RationalToReal(exif.ValueByName("ExposureTime")), 0.004);
    EXPECT_DOUBLE_EQ(TExif::RationalToReal(exif.ValueByName("FNumber")), 5.6);
    EXPECT_NEAR(TExif::RationalToReal(exif.ValueByName("ExposureBiasValue")), -0.7, 1e-9);
    EXPECT_EQ(exif.ValueByName("GPSLatitudeRef"), "N");
    // Values read from a block are joined with commas, although SetAttribute above took the parts
    // separated by spaces. 48.8584 degrees is 48 degrees, 51 minutes and 30.24 seconds, and the
    // sum below turns that back into degrees.
    const QStringList lat = exif.ValueByName("GPSLatitude").split(',');
    ASSERT_EQ(lat.size(), 3);
    EXPECT_NEAR(TExif::RationalToReal(lat[0]) + TExif::RationalToReal(lat[1]) / 60 +
                    TExif::RationalToReal(lat[2]) / 3600,
                48.8584, 1e-6);
    // UserComment: 8 bytes of character code, then the text.
    EXPECT_TRUE(
        exif.ValueByName("UserComment").startsWith("41,53,43,49,49,00,00,00,68,65,6C,6C,6F"));

    // Rebuilt by us, exiftool still reads the same values.
    QByteArray block;
    // The list now holds values in the form the reader produced, so this write shows that reading
    // and writing agree, not just that the setter's input can be written.
    exif.SaveToStream(block, false);
    const QString copy = dir_.file("rebuilt.jpg");
    test::writeAll(copy, fixtures::WithSegment(fixtures::SmallJpeg(), 0xE1, block));
    const QJsonObject tags = ExifToolRead(copy);
    EXPECT_EQ(tags["IFD0:Make"].toString(), "Nikon");
    EXPECT_DOUBLE_EQ(tags["ExifIFD:FNumber"].toDouble(), 5.6);
    EXPECT_NEAR(tags["GPS:GPSLongitude"].toDouble(), 2.2945, 1e-6);
    // exiftool strips the character code before it prints the comment. A damaged code would change
    // this text even if the letters themselves had survived.
    EXPECT_EQ(tags["ExifIFD:UserComment"].toString(), "hello");
}

TEST_F(ExifInteropTest, ExifToolReadsTheDirectoriesWeAddToATiffPage) {
    TExif exif;
    exif.SetAttribute("ExposureTime", "1/125");
    exif.SetAttribute("DateTimeOriginal", "2006:01:02 03:04:05");
    exif.SetAttribute("GPSLatitudeRef", "S");
    exif.SetAttribute("GPSLatitude", "33/1 51/1 54/1");

    // A one-pixel grey TIFF page: nine entries of its own, then the two pointer entries.
    fixtures::Bytes page{false, {}};
    // Little-endian mark, the number 42, the first directory at offset 8, and its entry count. The
    // count of 11 already includes the two pointer entries that SaveToStream adds later, so both
    // must really be added.
    page.raw("II").u16(42).u32(8).u16(11);
    // TIFF wants directory entries in ascending tag order, and the two pointers have higher tags
    // than these. Tag 273, the strip offset, is 0 for now because the pixel has no place yet.
    const std::pair<unsigned, unsigned> own[] = {{256, 1}, {257, 1}, {258, 8}, {259, 1}, {262, 1},
                                                 {273, 0}, {277, 1}, {278, 1}, {279, 1}};
    // An entry is 12 bytes: tag, type 3 (SHORT), count 1 and the value. In little-endian order a
    // SHORT written as 32 bits has its two bytes first in the field, where a reader looks for
    // them.
    for (auto [tag, value] : own)
        page.u16(tag).u16(3).u32(1).u32(value);
    QByteArray file = page.data;
    std::int64_t next = 0;
    // The file is 8 + 2 + 9 * 12 = 118 bytes long here, just behind the ninth entry, and that
    // position is passed along so that offsets count from the start of the file. The result 2
    // matches the entries promised in the count.
    ASSERT_EQ(exif.SaveToStream(file, true, file.size(), &next), 2);
    // Tag 273 is the sixth entry, so five entries are skipped after the header and the count, then
    // 8 bytes of tag, type and count: 8 + 2 + 60 + 8 = 78.
    const auto stripOffsetField = 8 + 2 + 5 * 12 + 8;
    // The pixel goes to the present end of the file. Its offset has to be taken after the
    // directories were added and before the pixel itself is appended.
    const auto pixel = std::uint16_t(file.size());
    file[stripOffsetField] = char(pixel & 0xFF);
    file[stripOffsetField + 1] = char(pixel >> 8);
    file.append('\x80');
    const QString path = dir_.file("page.tif");
    test::writeAll(path, file);

    const QJsonObject tags = ExifToolRead(path);
    EXPECT_FALSE(tags.contains("ExifTool:Warning"))
        << tags["ExifTool:Warning"].toString().toStdString();
    EXPECT_EQ(tags["IFD0:ImageWidth"].toInt(), 1);
    EXPECT_DOUBLE_EQ(tags["ExifIFD:ExposureTime"].toDouble(), 0.008);
    EXPECT_EQ(tags["ExifIFD:DateTimeOriginal"].toString(), "2006:01:02 03:04:05");
    EXPECT_EQ(tags["GPS:GPSLatitudeRef"].toString(), "S");
    // 33 degrees, 51 minutes and 54 seconds make 33 + 0.85 + 0.015 = 33.865. The southern sign is
    // held in GPSLatitudeRef, so this number stays positive.
    EXPECT_NEAR(tags["GPS:GPSLatitude"].toDouble(), 33 + 51 / 60.0 + 54 / 3600.0, 1e-6);
}

// What a camera's block holds beyond the attribute list, as exiftool reads a file written by
// one of our write paths; `edited` is the DateTimeOriginal the edit set.
void ExpectCameraPartsKept(const QJsonObject& tags, const QString& edited, bool jpeg) {
    // In a TIFF file the note cannot stand where it stood in the JPEG block: it moves with its
    // value offsets and takes the file's byte order, so it reads as before.
    const QString warning = tags["ExifTool:Warning"].toString();
    EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
    EXPECT_FALSE(tags.contains("ExifTool:Error")) << tags["ExifTool:Error"].toString().toStdString();
    // The edited attribute is checked along with the carried ones, so a write path that merely
    // copied the old block would fail here.
    EXPECT_EQ(tags["ExifIFD:DateTimeOriginal"].toString(), edited);
    EXPECT_EQ(tags["ExifIFD:LensModel"].toString(), "EF24-70mm f/2.8");
    EXPECT_EQ(tags["ExifIFD:LensInfo"].toString(), "24 70 2.8 2.8");
    EXPECT_EQ(tags["InteropIFD:InteropIndex"].toString(), "R98");
    EXPECT_EQ(tags["InteropIFD:InteropVersion"].toString(), "0100");
    EXPECT_EQ(tags["GPS:GPSHPositioningError"].toDouble(), 5);
    EXPECT_EQ(tags["GPS:GPSLatitudeRef"].toString(), "N");
    EXPECT_EQ(tags["IFD0:Rating"].toInt(), 4);
    // exiftool finds these texts by following offsets inside the note, so they show that the note
    // can still be decoded and not just that its bytes are present.
    EXPECT_EQ(tags["Canon:CanonImageType"].toString(), "Canon EOS 5D");
    EXPECT_EQ(tags["Canon:CanonFirmwareVersion"].toString(), "Firmware 1.1.1");
    // The thumbnail directory is expected in JPEG output alone; the checks up to here hold for
    // TIFF pages too.
    if (!jpeg)
        return;
    // Compression 6 declares the thumbnail to be a JPEG stream.
    EXPECT_EQ(tags["IFD1:Compression"].toInt(), 6);
}

// The note as the block of a written JPEG holds it.
void ExpectNoteInPlace(const QByteArray& jpeg, const fixtures::CameraBlock& camera, bool big) {
    const std::vector<QByteArray> app1 = fixtures::Segments(jpeg, 0xE1);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // check.
    ASSERT_EQ(app1.size(), 1u);
    // The payload starts with the six bytes "Exif\0\0", so the byte order mark of the TIFF header
    // is at 6. The rewritten block has to keep the camera's byte order, or the untouched note
    // would be read the wrong way round.
    EXPECT_EQ(app1.front().mid(6, 2), big ? "MM" : "II");
    TExif back;
    ASSERT_TRUE(back.LoadFromStream(app1.front(), false));
    ASSERT_NE(back.Carried(), nullptr);
    EXPECT_EQ(back.Carried()->MakerNote.Value, camera.makerNote);
    // The note's inner offsets count from the TIFF header. Identical bytes at another position
    // would point at the wrong data, so the offset must match as well as the value.
    EXPECT_EQ(back.Carried()->MakerNoteOffset, camera.makerNoteOffset);
}

TEST_F(ExifInteropTest, EditingACameraJpegKeepsWhatTheListDoesNotHold) {
    const QString edited = "2021:01:02 03:04:05";
    // Both byte orders go through the same steps, as the carried values are stored differently in
    // the two.
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const QByteArray thumbnail = fixtures::SmallJpeg();
        const fixtures::CameraBlock camera = fixtures::MakeCameraBlock(big, thumbnail);
        const QString original = dir_.file("camera.jpg");
        test::writeAll(original, fixtures::WithSegment(fixtures::SmallJpeg(), 0xE1, camera.payload));
        // The fixture itself reads right.
        ExpectCameraPartsKept(ExifToolRead(original), "2005:07:03 14:30:05", true);

        // The metadata rewrite: read the records, edit, write them back into the file.
        const QString rewritten = dir_.file("rewritten.jpg");
        // QFile::copy does not overwrite an existing file. Without the removal, the second round
        // would go on with the little-endian file of the first.
        QFile::remove(rewritten);
        QFile::copy(original, rewritten);
        TicBitmap image;
        // The 2 x 2 size is unrelated to the picture in the file: this route reads and writes
        // records and leaves the image data alone.
        image.SetSize(2, 2, 24);
        image.ReadMetaData(rewritten, 1);
        ASSERT_TRUE(image.Exif().SetAttribute("DateTimeOriginal", edited));
        image.OverwriteMetaData(rewritten);
        // The JPEG writer: the loaded picture, edited and saved as a new file.
        TicBitmap loaded;
        // Here the picture and its records both pass through memory, and the JPEG is encoded
        // again, so the block is built for a new file instead of being replaced in an old one.
        loaded.LoadImageFile(original, 1);
        ASSERT_TRUE(loaded.Exif().SetAttribute("DateTimeOriginal", edited));
        const QString saved = dir_.file("saved.jpg");
        loaded.SaveImageFile(saved, false, 90);

        for (const QString& path : {rewritten, saved}) {
            SCOPED_TRACE(path.toStdString());
            ExpectCameraPartsKept(ExifToolRead(path), edited, true);
            ExpectNoteInPlace(test::readAll(path), camera, big);
            QByteArray extracted;
            // With -b exiftool writes the raw thumbnail bytes, which have to equal the embedded
            // ones exactly; a thumbnail that was encoded again would differ.
            EXPECT_EQ(test::runProgram("exiftool", {"-b", "-ThumbnailImage", path}, &extracted), 0);
            EXPECT_EQ(extracted, thumbnail);
        }
    }
}

TEST_F(ExifInteropTest, TiffPagesKeepTheCarriedDirectoriesAndTheNoteInPlace) {
    const QString edited = "2021:01:02 03:04:05";
    // The big-endian camera block is chosen because the TIFF written below is little-endian, which
    // forces the conversion of the carried values and of the note.
    const fixtures::CameraBlock camera = fixtures::MakeCameraBlock(true, fixtures::SmallJpeg());
    const QString jpeg = dir_.file("camera.jpg");
    test::writeAll(jpeg, fixtures::WithSegment(fixtures::SmallJpeg(), 0xE1, camera.payload));
    TicBitmap loaded;
    loaded.LoadImageFile(jpeg, 1);
    ASSERT_TRUE(loaded.Exif().SetAttribute("DateTimeOriginal", edited));
    const QString tiff = dir_.file("page.tif");
    loaded.SaveImageFile(tiff, false, 90);  // a little-endian file: big-endian values turned
    ExpectCameraPartsKept(ExifToolRead(tiff), edited, false);

    // Rewriting the page's metadata leaves the note's bytes where they are and points at them.
    TicBitmap page;
    page.SetSize(2, 2, 24);
    page.ReadMetaData(tiff, 1);
    ASSERT_NE(page.Exif().Carried(), nullptr);
    // The reference position is taken from the TIFF, after the note made its one move out of the
    // JPEG block. From here on it has to stay where it is.
    const std::int64_t noteAt = page.Exif().Carried()->MakerNoteOffset;
    const QByteArray note = page.Exif().Carried()->MakerNote.Value;
    // The size alone can be compared with the camera's note, since the change of byte order and
    // the moved offsets alter its bytes but not its length.
    EXPECT_EQ(note.size(), camera.makerNote.size());
    ASSERT_TRUE(page.Exif().SetAttribute("DateTimeOriginal", "2022:02:03 04:05:06"));
    page.WriteMetaData(tiff);
    ExpectCameraPartsKept(ExifToolRead(tiff), "2022:02:03 04:05:06", false);
    TicBitmap again;
    // A fresh image reads the file again, so the comparison sees what was written and not what the
    // edited image still had in memory.
    again.SetSize(2, 2, 24);
    again.ReadMetaData(tiff, 1);
    ASSERT_NE(again.Exif().Carried(), nullptr);
    EXPECT_EQ(again.Exif().Carried()->MakerNoteOffset, noteAt);
    EXPECT_EQ(again.Exif().Carried()->MakerNote.Value, note);
}

// Panasonic's, Sony's and Olympus's first notes put a header before a directory whose values
// stand at offsets from the TIFF header: moved into a TIFF page (another place, the other byte
// order) they still read right.
TEST_F(ExifInteropTest, HeaderedNotesReadRightInTiffPages) {
    // Pairs a note description with the names under which exiftool reports its two values:
    // firstTag goes with the text in maker.first, secondTag with the serial number.
    struct Case {
        fixtures::NoteMaker maker;
        const char* firstTag;
        const char* secondTag;
    };
    // The headers contain zero bytes, so their lengths are stated. Without the 8, the third header
    // would end after the five letters of "OLYMP".
    const Case cases[] = {
        {{"Panasonic", "DMC-GX7", QByteArray("Panasonic\0\0\0", 12), 0x51, 0x52,
          "LUMIX G 20/F1.7", "XA1234567"},
         "Panasonic:LensType",
         "Panasonic:LensSerialNumber"},
        {{"SONY", "ILCE-7M3", QByteArray("SONY DSC \0\0\0", 12), 0xB020, 0x2031, "Landscape",
          "12345678"},
         "Sony:CreativeStyle",
         "Sony:SerialNumber"},
        {{"OLYMPUS OPTICAL CO.,LTD", "C4040Z", QByteArray("OLYMP\0\x01\0", 8), 0x0207, 0x0404,
          "SX351", "123456789"},
         "Olympus:CameraType",
         "Olympus:SerialNumber"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maker.make);
        const fixtures::CameraBlock camera =
            fixtures::MakeCameraBlock(true, fixtures::SmallJpeg(), {}, c.maker);
        const QString jpeg = dir_.file("camera.jpg");
        test::writeAll(jpeg, fixtures::WithSegment(fixtures::SmallJpeg(), 0xE1, camera.payload));
        const QJsonObject original = ExifToolRead(jpeg);
        // The reading of the JPEG is the reference for the TIFF. It is checked first, because two
        // missing tags would compare as equal empty strings below.
        ASSERT_EQ(original[c.firstTag].toString(), c.maker.first);
        ASSERT_TRUE(original.contains(c.secondTag));

        TicBitmap loaded;
        loaded.LoadImageFile(jpeg, 1);
        const QString tiff = dir_.file("page.tif");
        loaded.SaveImageFile(tiff, false, 90);
        const QJsonObject page = ExifToolRead(tiff);
        EXPECT_FALSE(page.contains("ExifTool:Warning"))
            << page["ExifTool:Warning"].toString().toStdString();
        // exiftool's JSON can present a serial number made of digits as a number, for which
        // toString() alone returns an empty string. Going through a variant gives text for both
        // kinds.
        const auto value = [](const QJsonObject& tags, const char* tag) {
            return tags[tag].toVariant().toString().toStdString();
        };
        EXPECT_EQ(value(page, c.firstTag), value(original, c.firstTag));
        EXPECT_EQ(value(page, c.secondTag), value(original, c.secondTag));
    }
}

}  // namespace
}  // namespace pixmoor::imagebox
