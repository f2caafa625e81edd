// Metadata of JPEG and TIFF files read into an image, and rewritten in a JPEG file without
// touching its image data.
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/JPEGMetaData.h"
#include "tests/imagebox/jpegextra/MetadataFixtures.h"
#include "tests/support/FuzzMutations.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <functional>
#include <gtest/gtest.h>

namespace pixmoor::imagebox {
namespace {

using fixtures::Bytes;

// The length field is big-endian and counts its own two bytes but not the marker: a payload of 4
// bytes gets the length 6. Payloads beyond 65533 bytes do not fit the field.
QByteArray Segment(std::uint8_t marker, const QByteArray& payload) {
    return Bytes{true, {}}.u8(0xFF).u8(marker).u16(unsigned(payload.size() + 2)).raw(payload).data;
}

// A photo-like JPEG split into SOI, its APP0 and everything after APP0.
struct JpegParts {
    // app0 includes its marker and length, and rest begins with the next marker, so joining the
    // three gives the file back.
    QByteArray soi, app0, rest;
};

JpegParts Parts() {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    // The slicing below relies on APP0 coming directly after SOI, that is on the file beginning FF
    // D8 FF E0.
    EXPECT_EQ(std::uint8_t(data[3]), 0xE0);
    // The length field excludes the two marker bytes, hence the 2. A usual JFIF length of 16 gives
    // an 18-byte segment, and the rest starts at 20.
    const int app0 = (std::uint8_t(data[4]) << 8 | std::uint8_t(data[5])) + 2;
    return {data.left(2), data.mid(2, app0), data.mid(2 + app0)};
}

TExif CameraExif(const char* make) {
    TExif exif;
    EXPECT_TRUE(exif.SetAttribute(QStringLiteral("Make"), QLatin1String(make)));
    EXPECT_TRUE(exif.SetAttribute(QStringLiteral("ExposureTime"), QStringLiteral("1/60")));
    return exif;
}

TFileInfo Caption(const char* text) {
    TFileInfo info;
    info.SetText(TFileInfo::Caption, text);
    info.List(TFileInfo::Keywords) = {"harbour", "dusk"};
    // States outright that a record is present, which a default TFileInfo does not; empty records
    // are what the overwrite test uses for removal.
    info.SetHasFileInfo(true);
    return info;
}

QByteArray App1(const TExif& exif) {
    QByteArray payload;
    exif.SaveToStream(payload, false);
    return payload;
}

// One Photoshop image resource: "8BIM", its id, an empty name and the data, padded to even.
QByteArray UnnamedResource(unsigned id, const QByteArray& data) {
    // The two zero bytes after the id are the empty name with its padding. The size field gives
    // the unpadded length: 3 bytes of data are recorded as 3, then one zero follows.
    QByteArray r = Bytes{true, {}}.raw("8BIM").u16(id).u16(0).u32(unsigned(data.size())).raw(data).data;
    return data.size() % 2 ? r + '\0' : r;
}

// XMP uses the same APP1 marker as Exif, so a rewrite has to tell them apart by the identifier at
// the start. The length 41 covers the 28-character identifier, its zero byte and the 12 characters
// of the packet.
const QByteArray kXmp = Segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41));
// Another program's resource (a global angle) in the Photoshop segment, and another program's
// APP13 segment of its own.
const QByteArray kAngle = UnnamedResource(0x040D, QByteArray("\0\0\0\x1E", 4));
// This shares the marker of the Photoshop segment but not its identifier, so it has to survive
// untouched.
const QByteArray kOtherApp13 = Segment(0xED, QByteArray("Other 1.0\0data", 15));

// A file with old metadata before and after APP0: an XMP packet, the old record with another
// program's resource, an ICC chunk, another APP13 and a comment.
QByteArray Original(const JpegParts& p) {
    // WriteAPP13 ends with the record's resource, so a further resource can simply be appended
    // within the same segment.
    const QByteArray photoshop = Caption("old").WriteAPP13() + kAngle;
    return p.soi + kXmp + p.app0 + Segment(0xED, photoshop) +
           Segment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + "icc") +
           Segment(0xE1, App1(CameraExif("OldCam"))) + kOtherApp13 + Segment(0xFE, "a comment") + p.rest;
}

// Takes Width() * 3 bytes of a row, which fits 24-bit pictures and leaves out any padding at the
// row end, whose content may vary between loads.
std::vector<std::uint8_t> Pixels(const QString& path) {
    TicBitmap image;
    image.LoadImageFile(path, 1);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < image.Height(); ++y)
        pixels.insert(pixels.end(), image.ScanLine(y), image.ScanLine(y) + image.Width() * 3);
    return pixels;
}

// An empty result means that nothing of type EImageBoxError was thrown. Exceptions of other types
// pass through and fail the test.
QString Failure(const std::function<void()>& call) {
    try {
        call();
    } catch (const EImageBoxError& e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST(JPEGMetaDataTest, OverwriteReplacesFileInfoAndExifAndKeepsEverythingElse) {
    test::ScratchDir dir;
    const JpegParts p = Parts();
    const QString path = dir.file("photo.jpg");
    test::writeAll(path, Original(p));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // The permissions are read back instead of assumed, since the file system may not apply
    // exactly the requested set.
    const QFile::Permissions permissions = QFile::permissions(path);
    const std::vector<std::uint8_t> before = Pixels(path);

    const TFileInfo info = Caption("Harbour at dusk");
    const TExif exif = CameraExif("Korrin");
    OverwriteJPEGMetaData(path, info, exif);
    // The record and the Exif block are replaced where they stood; XMP, the ICC chunk, the
    // other program's resource and APP13 segment stay.
    const QByteArray icc = Segment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + "icc");
    const QByteArray kept = kOtherApp13 + Segment(0xFE, "a comment") + p.rest;
    // The foreign resource now comes first and the new record after it, the reverse of the
    // original order: what is kept is copied, then the record is added.
    const QByteArray photoshop = QByteArray("Photoshop 3.0\0", 14) + kAngle + info.WriteResources();
    EXPECT_EQ(test::readAll(path), p.soi + kXmp + p.app0 + Segment(0xED, photoshop) + icc +
                                       Segment(0xE1, App1(exif)) + kept);
    // The byte comparison already covers the image data; decoding shows in addition that the
    // rewritten file still loads.
    EXPECT_EQ(Pixels(path), before);
    EXPECT_EQ(QFile::permissions(path), permissions);

    QByteArray out;
    // Three -s options print bare values, one per line in the order asked for, with the keywords
    // joined by a comma.
    ASSERT_EQ(test::runProgram("exiftool", {"-s", "-s", "-s", "-Make", "-ExposureTime", "-Caption-Abstract",
                                            "-Keywords", path},
                               &out),
              0);
    EXPECT_EQ(out, "Korrin\n1/60\nHarbour at dusk\nharbour, dusk\n");

    // Empty records take the record and the Exif block out, nothing else.
    OverwriteJPEGMetaData(path, TFileInfo(), TExif());
    // The Photoshop segment stays because the angle is still in it, while the Exif segment
    // disappears with its marker.
    EXPECT_EQ(test::readAll(path), p.soi + kXmp + p.app0 +
                                       Segment(0xED, QByteArray("Photoshop 3.0\0", 14) + kAngle) +
                                       icc + kept);
    EXPECT_EQ(Pixels(path), before);
}

TEST(JPEGMetaDataTest, SegmentWalkLayouts) {
    const JpegParts p = Parts();
    const TFileInfo record = Caption("x");
    const QByteArray app13 = record.WriteAPP13();
    const struct {
        const char* name;
        QByteArray file;
        QByteArray expected;
    } cases[] = {
        // Without APP0 the new segments follow SOI.
        {"no APP0", p.soi + Segment(0xE1, QByteArray("Exif\0\0old", 9)) + p.rest,
         p.soi + Segment(0xED, app13) + p.rest},
        // Fill bytes before a marker and bytes between segments are copied.
        {"fill bytes",
         p.soi + p.app0 + QByteArray("\xFF\xFF", 2) + Segment(0xE1, QByteArray("Exif\0\0old", 9)) + p.rest,
         p.soi + p.app0 + Segment(0xED, app13) + QByteArray("\xFF\xFF", 2) + p.rest},
        {"two APP0", p.soi + p.app0 + Segment(0xE0, "JFXX\0") + p.rest,
         p.soi + p.app0 + Segment(0xE0, "JFXX\0") + Segment(0xED, app13) + p.rest},
    };
    for (const auto& c : cases) {
        // The head is the rewritten beginning of the file, and tail is set to the offset in the
        // source from which the remaining bytes are taken over unchanged. Joined, they form the
        // complete new file. The empty Exif argument removes the old block.
        qsizetype tail = 0;
        const QByteArray head = JPEGMetaDataHead(c.file, record, {}, tail);
        EXPECT_EQ(head + c.file.mid(tail), c.expected) << c.name;
    }
}

TEST(JPEGMetaDataTest, DamagedFilesAndFailedWritesLeaveTheFileAlone) {
    test::ScratchDir dir;
    const JpegParts p = Parts();
    // The length counts its own two bytes, so 0 and 1 are impossible. The third file claims 65520
    // bytes where 3 follow, the fourth ends before any picture data, and the last does not begin
    // with SOI.
    const QByteArray lengthOne = p.soi + p.app0 + QByteArray("\xFF\xE3\x00\x01", 4) + p.rest;
    const QByteArray lengthZero = p.soi + p.app0 + QByteArray("\xFF\xE3\x00\x00", 4) + p.rest;
    const QByteArray pastEnd = p.soi + p.app0 + QByteArray("\xFF\xE3\xFF\xF0", 4) + "abc";
    const QByteArray eoiFirst = p.soi + p.app0 + QByteArray("\xFF\xD9", 2);
    const QByteArray png = "\x89PNG\r\n\x1a\n";
    const QString message = QStringLiteral("Error overwriting JPEG Meta Data.");
    const TFileInfo info = Caption("new");
    for (const QByteArray& bad : {lengthOne, lengthZero, pastEnd, eoiFirst, png}) {
        qsizetype tail = 0;
        // Even with nothing to write, the walk has to reject the file, so damage is found before
        // any decision about the contents.
        EXPECT_EQ(Failure([&] { JPEGMetaDataHead(bad, TFileInfo(), {}, tail); }), message);
        test::writeAll(dir.file("bad.jpg"), bad);
        EXPECT_EQ(Failure([&] { OverwriteJPEGMetaData(dir.file("bad.jpg"), info, TExif()); }), message);
        EXPECT_EQ(test::readAll(dir.file("bad.jpg")), bad);
    }

    // The message names the file without its directory.
    EXPECT_EQ(Failure([&] { OverwriteJPEGMetaData(dir.file("missing.jpg"), info, TExif()); }),
              QStringLiteral("File not found: missing.jpg"));

    // An Exif list too large for one segment, and a disk that fills up.
    const QByteArray original = Original(p);
    test::writeAll(dir.file("photo.jpg"), original);
    TExif huge;
    // 70000 characters exceed the 65533 bytes that a segment's 16-bit length leaves for its
    // payload.
    huge.AppendLine(QStringLiteral("ImageDescription"), QString(70000, QLatin1Char('d')));
    EXPECT_EQ(Failure([&] { OverwriteJPEGMetaData(dir.file("photo.jpg"), info, huge); }), message);
    {
        // The limit ends with the block, so it does not affect later writes. Half the original
        // size makes the write break off midway.
        test::ScopedFileSizeLimit limit(original.size() / 2);
        EXPECT_EQ(Failure([&] { OverwriteJPEGMetaData(dir.file("photo.jpg"), info, CameraExif("X")); }), message);
    }
    // Had the new contents been written straight over the photo, the second failure would have
    // left it cut short.
    EXPECT_EQ(test::readAll(dir.file("photo.jpg")), original);
}

TEST(JPEGMetaDataTest, ReadMetaDataTakesRecordsAndResolutionButNoPixels) {
    test::ScratchDir dir;
    const JpegParts p = Parts();
    test::writeAll(dir.file("photo.jpg"), Original(p));
    // A two-page TIFF whose second page has its own File Info and resolution.
    TicBitmap first, second;
    first.SetSize(3, 2, 24);
    second.SetSize(5, 4, 24);
    std::vector<codecs::TiffCodec::Page> pages(2);
    pages[0].image = &first;
    pages[1].image = &second;
    // Only the second page gets a resolution and a record here, so the values expected below can
    // come from no other page.
    pages[1].xDpi = pages[1].yDpi = 300;
    pages[1].iptcData = Caption("page two").WriteIPTCData();
    pages[1].description = "second page";
    test::writeAll(dir.file("pages.tif"), codecs::TiffCodec::Write(pages));

    TicBitmap image;
    image.SetSize(7, 3, 24);
    // One marked byte, together with the 7 x 3 size, shows later that reading metadata left the
    // picture alone.
    image.ScanLine(1)[4] = 99;
    image.SetXDPI(96);
    image.SetYDPI(96);
    // This is a setting and not part of the file's data, so it must outlast both reads although
    // the Exif attributes are replaced.
    image.Exif().SetExifConvertUTF8(false);

    // Pages count from 1. The 96 dpi set above has to give way to the page's 300.
    image.ReadMetaData(dir.file("pages.tif"), 2);
    EXPECT_EQ(image.FileInfo().Text(TFileInfo::Caption), "page two");
    // The TIFF page's own description tag is delivered as an Exif attribute.
    EXPECT_EQ(image.Exif().ValueByName(QStringLiteral("ImageDescription")), QStringLiteral("second page"));
    EXPECT_EQ(image.XDPI(), 300);
    EXPECT_FALSE(image.Exif().ExifConvertUTF8());

    image.ReadMetaData(dir.file("photo.jpg"), 1);
    EXPECT_EQ(image.FileInfo().Text(TFileInfo::Caption), "old");
    EXPECT_EQ(image.Exif().ValueByName(QStringLiteral("Make")), QStringLiteral("OldCam"));
    EXPECT_FALSE(image.Exif().ExifConvertUTF8());
    EXPECT_EQ(image.Width(), 7);
    EXPECT_EQ(image.Height(), 3);
    EXPECT_EQ(image.ScanLine(1)[4], 99);

    const TFileInfo keptInfo = image.FileInfo();
    // A missing file is passed over without an exception, and the comparison at the end shows that
    // the records stay as they were.
    image.ReadMetaData(dir.file("missing.jpg"), 1);
    test::writeAll(dir.file("p.png"), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(Failure([&] { image.ReadMetaData(dir.file("p.png"), 1); }),
              QStringLiteral("File is not in JPEG or TIFF format"));
    // This file begins with SOI, so it is accepted as a JPEG and then fails as corrupt, unlike the
    // PNG, which is turned away for its format.
    test::writeAll(dir.file("broken.jpg"), p.soi + "garbage");
    EXPECT_EQ(Failure([&] { image.ReadMetaData(dir.file("broken.jpg"), 1); }),
              QStringLiteral("Error reading file. It may be corrupt or not in the correct format."));
    // Neither failed read may leave half-replaced records behind.
    EXPECT_EQ(image.FileInfo(), keptInfo);
}

TEST(JPEGMetaDataFuzzTest, DamagedSegmentsFailCleanly) {
    // Cutting the seed to 1200 bytes concentrates the damage on the front of the file, where the
    // inserted segments are.
    const QByteArray seed = Original(Parts()).left(1200);
    const TFileInfo record = Caption("x");
    test::ForEachDamagedCopy(seed, 4000, [&](const QByteArray& data) {
        // Starting at -1 makes a return that never set tail fail the range check below.
        qsizetype tail = -1;
        try {
            const QByteArray head = JPEGMetaDataHead(data, record, "Exif", tail);
            // On success tail must lie inside the data with at least one byte left to copy. The
            // one accepted alternative is EInvalidGraphic; another kind of exception escapes and
            // fails the test.
            ASSERT_TRUE(tail >= 0 && tail < data.size());
            ASSERT_TRUE(head.startsWith("\xFF\xD8") || head.contains("\xFF\xD8"));
        } catch (const EInvalidGraphic&) {
        }
    });
}

}  // namespace pixmoor::imagebox
