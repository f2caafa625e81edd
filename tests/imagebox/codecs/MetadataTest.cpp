// File Info, Exif, ICC and resolution written into JPEG, TIFF and PSD files are read back by
// exiftool and by our readers.
#include "tests/imagebox/codecs/CodecFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// The tests below compare against these exact strings and the 240 dpi, so a change here must be
// repeated there. Depth 8 gives a grey picture, which the PSD test counts on.
TicBitmap Tagged(int depth) {
    TicBitmap image = MakeImage(depth, 24, 16, depth == 8 ? PaletteKind::Grey : PaletteKind::Colour);
    image.FFO_SetText(TFileInfo::Caption, "Harbour at dawn");
    image.FFO_ListAdd(TFileInfo::Keywords, "sea");
    image.FFO_ListAdd(TFileInfo::Keywords, "boats");
    EXPECT_TRUE(image.Exif().SetAttribute("Make", "Korrin"));
    EXPECT_TRUE(image.Exif().SetAttribute("Model", "K-1"));
    EXPECT_TRUE(image.Exif().SetAttribute("DateTimeOriginal", "2024:05:06 07:08:09"));
    image.SetXDPI(240);
    image.SetYDPI(240);
    return image;
}

// The IPTC and EXIF prefixes tie each value to its own block, so a copy elsewhere in the file
// cannot stand in for it. With -n the resolution is a plain number. Output that is not JSON ends
// as an empty object, and the callers' comparisons then fail.
QJsonObject ExifTool(const QString& path) {
    const QByteArray json = RunTool("exiftool", {"-j", "-n", "-IPTC:Caption-Abstract", "-IPTC:Keywords",
                                                 "-EXIF:Make", "-EXIF:Model", "-EXIF:DateTimeOriginal",
                                                 "-XResolution", path});
    return QJsonDocument::fromJson(json).array().at(0).toObject();
}

}  // namespace

TEST(MetadataTest, JpegAndTiffCarryFileInfoAndExifBothWays) {
    ScratchDir dir;
    for (const char* ext : {".jpg", ".tif"}) {
        SCOPED_TRACE(ext);
        TicBitmap image = Tagged(24);
        const QString path = dir.file(QStringLiteral("tagged%1").arg(ext));
        image.SaveImageFile(path, false, 90);

        const QJsonObject tags = ExifTool(path);
        EXPECT_EQ(tags["Caption-Abstract"].toString(), "Harbour at dawn");
        // exiftool gives an array only for two or more keywords; a single one would be a plain
        // string.
        EXPECT_EQ(tags["Keywords"].toArray(), QJsonArray({"sea", "boats"}));
        EXPECT_EQ(tags["Make"].toString(), "Korrin");
        EXPECT_EQ(tags["Model"].toString(), "K-1");
        EXPECT_EQ(tags["DateTimeOriginal"].toString(), "2024:05:06 07:08:09");
        EXPECT_EQ(tags["XResolution"].toInt(), 240);

        TicBitmap back;
        back.LoadImageFile(path, 1);
        EXPECT_TRUE(back.FileInfo().HasFileInfo());
        EXPECT_EQ(back.FFO_Text(TFileInfo::Caption), "Harbour at dawn");
        EXPECT_EQ(back.FFO_ListCount(TFileInfo::Keywords), 2);
        EXPECT_EQ(back.Exif().ValueByName("Model"), "K-1");
        EXPECT_EQ(back.Exif().ValueByName("DateTimeOriginal"), "2024:05:06 07:08:09");
        EXPECT_EQ(back.XDPI(), 240);
    }
}

TEST(MetadataTest, JpegSegmentsFollowTheJfifHeaderInOrder) {
    TicBitmap image = Tagged(24);
    image.SetKeepICCProfile(true);
    image.SetICCProfile(QByteArray(1000, 'c'));
    const QByteArray jpeg = image.WriteBinary(gfJPG, false, 90);
    QList<int> markers;
    // Starts behind the two-byte start marker. The big-endian length counts its own two bytes but
    // not the marker, so a JFIF segment of length 16 at offset 2 leads to offset 20. The walk
    // stops at the scan header 0xDA, because the compressed data after it has no segment lengths.
    for (qsizetype at = 2; at + 4 <= jpeg.size() && std::uint8_t(jpeg[at]) == 0xFF;) {
        const int marker = std::uint8_t(jpeg[at + 1]);
        if (marker == 0xDA)
            break;
        markers.append(marker);
        at += 2 + ((std::uint8_t(jpeg[at + 2]) << 8) | std::uint8_t(jpeg[at + 3]));
    }
    ASSERT_GE(markers.size(), 4);
    // In order: JFIF, Exif, the ICC profile, and the Photoshop block that holds the IPTC data.
    EXPECT_EQ(markers.mid(0, 4), QList<int>({0xE0, 0xE1, 0xE2, 0xED}));
}

// The same bytes are read once from memory and once from a file, so a difference in the records
// comes from the way they are loaded, not from the data.
TEST(MetadataTest, TiffRecordsComeOnlyFromFiles) {
    TicBitmap image = Tagged(24);
    const QByteArray tiff = image.WriteBinary(gfTIF, false, 90);
    ScratchDir dir;
    writeAll(dir.file("t.tif"), tiff);

    TicBitmap fromMemory;
    fromMemory.ReadBinary(tiff, 1);
    EXPECT_FALSE(fromMemory.FileInfo().HasFileInfo());
    EXPECT_EQ(fromMemory.Exif().Count(), 0);
    EXPECT_EQ(fromMemory.XDPI(), 240);  // the resolution is taken

    TicBitmap fromFile;
    fromFile.LoadImageFile(dir.file("t.tif"), 1);
    EXPECT_EQ(fromFile.FFO_Text(TFileInfo::Caption), "Harbour at dawn");
    // The page's own structure tags are attributes too; memory writes carry no Exif.
    EXPECT_EQ(fromFile.Exif().ValueByName("ImageWidth"), "24");
    EXPECT_TRUE(fromFile.Exif().ValueByName("Model").isEmpty());
}

TEST(MetadataTest, PsdCarriesFileInfoAndResolution) {
    ScratchDir dir;
    TicBitmap image = Tagged(8);
    image.SaveImageFile(dir.file("p.psd"), false, 90);
    const QJsonObject tags = ExifTool(dir.file("p.psd"));
    EXPECT_EQ(tags["Caption-Abstract"].toString(), "Harbour at dawn");
    TicBitmap back;
    back.LoadImageFile(dir.file("p.psd"), 1);
    // The list counts from zero, so index 1 is the second keyword, and their order is checked as
    // well.
    EXPECT_EQ(back.FFO_ListGet(TFileInfo::Keywords, 1), "boats");
    EXPECT_EQ(back.XDPI(), 240);
    EXPECT_EQ(back.ColorFormat(), cf256Grayscale);
}
