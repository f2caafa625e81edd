/*
 * Builds JPEG test photographs and turns their tags into comparable text. A picture is saved
 * first, exiftool then writes the tags from an argument file, and the last bytes are patched by
 * hand. The patches find their place by searching for a directory entry's raw bytes, so the tag
 * lists and the search patterns have to agree. On the reading side, exiftool's listing becomes one
 * set of lines per file, and two such sets are compared with a list of tags that may differ.
 */
#include "tests/batch/metadataroads/CameraPhotos.h"

#include "tests/batch/support/OutputServices.h"
#include "tests/support/TestSupport.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <cstdint>

namespace pixmoor::test {
namespace {

// Numbers of a little- or big-endian block.
void putNumber(QByteArray& out, qsizetype at, std::uint32_t value, int bytes, bool big) {
    // Byte i takes the bits that belong at its place: 0x010F in 2 bytes becomes 01 0F big-endian
    // and 0F 01 little-endian. The bytes must already exist in `out`, since nothing here makes it
    // longer.
    for (int i = 0; i < bytes; ++i)
        out[at + i] = char(value >> (8 * (big ? bytes - 1 - i : i)));
}

QByteArray number(std::uint32_t value, int bytes, bool big) {
    QByteArray out(bytes, '\0');
    putNumber(out, 0, value, bytes, big);
    return out;
}

// A Canon maker's note in Intel order: OwnerName (outside the directory, its offset patched
// once the note has its place), SerialNumber and CanonModelID.
constexpr int kNoteEntries = 3;
// The owner text follows the 2-byte entry count, three 12-byte entries and the 4-byte link to a
// next directory: 2 + 36 + 4 = 42 from the start of the note.
constexpr int kOwnerAt = 2 + 12 * kNoteEntries + 4;

QByteArray canonNote() {
    QByteArray note = number(kNoteEntries, 2, false);
    // Each entry is tag, type, count and value. 32 characters of text (type 2) do not fit the
    // 4-byte value field, so it holds an offset; the two entries below are single 32-bit numbers
    // (type 4) and stand in the field itself.
    note += number(0x0009, 2, false) + number(2, 2, false) + number(32, 4, false) +
            number(kOwnerAt, 4, false);
    note += number(0x000C, 2, false) + number(4, 2, false) + number(1, 4, false) +
            number(1234567, 4, false);
    note += number(0x0010, 2, false) + number(4, 2, false) + number(1, 4, false) +
            number(0x80000349, 4, false);
    note += number(0, 4, false);
    // Zero padding brings the text to exactly the 32 bytes its entry counts.
    note += QByteArray("Jo Photographer").leftJustified(32, '\0');
    return note;
}

// The OwnerName offset of the note as it stands in the file: counted from the TIFF header.
bool placeCanonNote(QByteArray& file) {
    // Entry count (2), tag (2), type (2) and count (4) make 10 bytes. The search pattern stops
    // just before the offset, so it matches whatever value that field holds.
    const QByteArray start = canonNote().left(10);
    const qsizetype note = file.indexOf(start);
    // A missing marker gives -1 + 6 = 5, which is why the test below compares with 6.
    const qsizetype header = file.indexOf(QByteArray("Exif\0\0", 6)) + 6;
    if (note < 0 || header < 6)
        return false;
    // Skips the entry count (2) and the first entry's tag, type and count (8) to reach its offset
    // field. A note 1000 bytes after the TIFF header gets 1042.
    putNumber(file, note + 2 + 8, std::uint32_t(note - header + kOwnerAt), 4, false);
    return true;
}

// Make as 5 bytes without their zero, the byte after them "2".
bool cutNokiaMake(QByteArray& file) {
    // The Make entry as it stands in big-endian order, with count 6 for five letters and the
    // closing zero. It is found only while the tags are written with byte order MM and a Make of
    // that length.
    const QByteArray entry = number(0x010F, 2, true) + number(2, 2, true) + number(6, 4, true);
    const qsizetype at = file.indexOf(entry);
    const qsizetype header = file.indexOf(QByteArray("Exif\0\0", 6)) + 6;
    if (at < 0 || header < 6)
        return false;
    // Five bytes are still too many for the 4-byte value field, so the entry goes on holding an
    // offset and only its count changes.
    putNumber(file, at + 4, 5, 4, true);
    // The offset is put together from big-endian bytes; the casts to unsigned keep a byte of 0x80
    // or more from spreading its sign over the higher bits.
    const auto value = std::uint32_t(std::uint8_t(file[at + 8])) << 24 |
                       std::uint32_t(std::uint8_t(file[at + 9])) << 16 |
                       std::uint32_t(std::uint8_t(file[at + 10])) << 8 |
                       std::uint8_t(file[at + 11]);
    // Makes sure the offset really leads to the text before a byte there is overwritten.
    if (file.mid(header + value, 6) != QByteArray("Nokia\0", 6))
        return false;
    // Replaces the closing zero in place. The file keeps its length, so no other offset has to
    // move.
    file[header + value + 5] = '2';
    return true;
}

// `#=` gives exiftool the raw number instead of its printed form, and `<=` takes the value from a
// file. The thumbnail, the note and the profile must therefore be in the scratch folder before
// these arguments are used. The repeated Keywords make a list of two.
QStringList canonTags(const QString& scratch) {
    return {
        "-JFIF:all=",
        "-ExifByteOrder=II",
        "-IFD0:Make=Canon",
        "-IFD0:Model=Canon EOS 5D Mark IV",
        "-IFD0:Orientation#=6",
        "-IFD0:XResolution=72",
        "-IFD0:YResolution=72",
        "-IFD0:ResolutionUnit=inches",
        "-IFD0:Software=Firmware 1.0.4",
        "-IFD0:ModifyDate=2021:05:06 07:08:09",
        "-IFD0:Artist=Jo",
        "-IFD0:Copyright=(c) Jo",
        "-IFD0:Rating=4",
        "-ExifIFD:ExposureTime=1/125",
        "-ExifIFD:FNumber=2.2",
        "-ExifIFD:ExposureProgram#=3",
        "-ExifIFD:ISO=200",
        "-ExifIFD:ExifVersion=0230",
        "-ExifIFD:DateTimeOriginal=2021:05:06 07:08:09",
        "-ExifIFD:CreateDate=2021:05:06 07:08:09",
        "-ExifIFD:OffsetTime=+02:00",
        "-ExifIFD:ShutterSpeedValue=1/125",
        "-ExifIFD:ApertureValue=2.2",
        "-ExifIFD:ExposureCompensation=-1/3",
        "-ExifIFD:MaxApertureValue=2.0",
        "-ExifIFD:MeteringMode#=5",
        "-ExifIFD:Flash#=16",
        "-ExifIFD:FocalLength=50",
        "-ExifIFD:UserComment=camera comment",
        "-ExifIFD:SubSecTimeOriginal=42",
        "-ExifIFD:ColorSpace#=1",
        "-ExifIFD:FocalPlaneXResolution=4000",
        "-ExifIFD:FocalPlaneYResolution=4000",
        "-ExifIFD:FocalPlaneResolutionUnit#=2",
        "-ExifIFD:SensingMethod#=2",
        "-ExifIFD:FileSource#=3",
        "-ExifIFD:SceneType#=1",
        "-ExifIFD:CustomRendered#=0",
        "-ExifIFD:ExposureMode#=0",
        "-ExifIFD:WhiteBalance#=0",
        "-ExifIFD:DigitalZoomRatio=1",
        "-ExifIFD:FocalLengthIn35mmFormat=50",
        "-ExifIFD:SceneCaptureType#=0",
        "-ExifIFD:LensModel=EF50mm f/1.8",
        "-ExifIFD:SerialNumber=0123456789",
        "-InteropIFD:InteropIndex=R98",
        "-InteropIFD:InteropVersion=0100",
        "-GPS:GPSVersionID=2.3.0.0",
        "-GPS:GPSLatitudeRef=N",
        "-GPS:GPSLatitude=51.5",
        "-GPS:GPSLongitudeRef=W",
        "-GPS:GPSLongitude=0.125",
        "-GPS:GPSAltitudeRef#=0",
        "-GPS:GPSAltitude=35",
        "-GPS:GPSTimeStamp=07:08:09",
        "-GPS:GPSDateStamp=2021:05:06",
        "-GPS:GPSMapDatum=WGS-84",
        "-ThumbnailImage<=" + scratch + "/thumb.jpg",
        "-MakerNoteCanon<=" + scratch + "/note.bin",
        "-XMP-dc:Creator=Jo",
        "-XMP-dc:Subject=harbour",
        "-XMP-xmp:Rating=4",
        "-XMP-photoshop:City=Bristol",
        "-IPTC:ObjectName=Harbour",
        "-IPTC:Keywords=sea",
        "-IPTC:Keywords=boat",
        "-IPTC:By-line=Jo",
        "-IPTC:City=Bristol",
        "-IPTC:DateCreated=2021:05:06",
        "-IPTC:TimeCreated=07:08:09+02:00",
        "-IPTC:DigitalCreationDate=2021:05:06",
        "-IPTC:DigitalCreationTime=07:08:09+02:00",
        "-IPTC:CopyrightNotice=(c) Jo",
        "-ICC_Profile<=" + scratch + "/srgb.icc",
        "-Comment=A harbour at dawn",
    };
}

QStringList nokiaTags() {
    return {"-ExifByteOrder=MM",
            "-IFD0:Make=Nokia",
            "-IFD0:Model=N95",
            "-ExifIFD:ExifVersion=0220",
            "-ExifIFD:DateTimeOriginal=2008:01:02 03:04:05",
            "-ExifIFD:ExposureTime=1/60",
            "-ExifIFD:FNumber=2.8",
            "-ExifIFD:ISO=100",
            "-ExifIFD:Flash#=0",
            "-ExifIFD:FocalLength=5.6"};
}

// Passes the arguments through a file, one per line, so values with spaces need no quoting.
// -overwrite_original keeps exiftool from leaving a backup copy beside the photo. Only exit code 0
// counts as success.
bool exiftool(const QStringList& arguments, const QString& path, const ScratchDir& scratch) {
    const QString argFile = scratch.file(QStringLiteral("args.txt"));
    writeAll(
        argFile,
        (arguments + QStringList{QStringLiteral("-overwrite_original"), path}).join('\n').toUtf8() +
            '\n');
    return runProgram(QStringLiteral("exiftool"),
                      {QStringLiteral("-q"), QStringLiteral("-@"), argFile}) == 0;
}

}  // namespace

// A picture of the size: a photo pattern, or for large sizes a smooth gradient, which codes
// small and fast.
QImage pictureOf(int width, int height) {
    // Multiplies in 64 bits so that a large size cannot overflow int. 640 x 480 is 307200 pixels
    // and gets the photo pattern; 6144 x 4096 is 25165824 and gets the gradient.
    if (std::int64_t(width) * height <= 4000000)
        return makePhoto(width, height, 3);
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(200, 60, 40));
    gradient.setColorAt(1, QColor(30, 80, 190));
    painter.fillRect(image.rect(), gradient);
    return image;
}

QString makeCameraJpeg(const QString& path, int width, int height, CameraKind kind) {
    ScratchDir scratch;
    if (!pictureOf(width, height).save(path, "JPG", 90))
        return QStringLiteral("cannot write the picture");
    if (kind == CameraKind::Nokia) {
        if (!exiftool(nokiaTags(), path, scratch))
            return QStringLiteral("exiftool failed");
        // The cut comes after exiftool has finished, as it edits the bytes of the directory
        // exiftool laid out.
        QByteArray file = readAll(path);
        if (!cutNokiaMake(file))
            return QStringLiteral("no Make to cut");
        writeAll(path, file);
        return {};
    }
    if (!makePhoto(160, 120, 4).save(scratch.file("thumb.jpg"), "JPG", 75))
        return QStringLiteral("cannot write the thumbnail");
    writeAll(scratch.file("note.bin"), canonNote());
    writeAll(scratch.file("srgb.icc"), QColorSpace(QColorSpace::SRgb).iccProfile());
    QStringList tags = canonTags(scratch.path());
    tags << QStringLiteral("-ExifIFD:ExifImageWidth=%1").arg(width)
         << QStringLiteral("-ExifIFD:ExifImageHeight=%1").arg(height);
    // The digest is set in a second run, when the IPTC record it is computed from is already in
    // the file. The second run starts only if the first succeeded.
    if (!exiftool(tags, path, scratch) ||
        !exiftool({QStringLiteral("-Photoshop:IPTCDigest=new")}, path, scratch))
        return QStringLiteral("exiftool failed");
    // The note is patched last: its offset depends on where the note finally stands, and another
    // exiftool run could move it.
    QByteArray file = readAll(path);
    if (!placeCanonNote(file))
        return QStringLiteral("no maker's note to place");
    writeAll(path, file);
    return {};
}

QList<QSet<QString>> exifDumps(const QStringList& paths) {
    QByteArray out;
    QStringList arguments{"-a", "-G1", "-s", "-charset", "UTF8"};
    // The exit code is not looked at; a failure shows only in the number of dumps, checked at the
    // end.
    runProgram(QStringLiteral("exiftool"), arguments + paths, &out);
    // Splits "[IFD0]  Artist  : Jo" into group, tag and value, dropping the padding between the
    // columns.
    static const QRegularExpression line(QStringLiteral("^\\[([^\\]]+)\\]\\s+(\\S+)\\s*: ?(.*)$"));
    QList<QSet<QString>> dumps;
    QSet<QString>* dump = nullptr;
    for (const QString& text : QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts)) {
        // Each file's lines follow a "======== name" line when there are several files.
        if (text.startsWith(QLatin1String("======== ")) || !dump) {
            dumps.append(QSet<QString>());
            // Taken anew after each append, because the list may move its elements when it grows.
            dump = &dumps.back();
            // A heading line is used up here. For a single file there is none, so the first line
            // opens the dump and is itself read as a tag below.
            if (text.startsWith(QLatin1String("======== ")))
                continue;
        }
        const QRegularExpressionMatch m = line.match(text.trimmed());
        if (!m.hasMatch())
            continue;
        // A TIFF file holds its IPTC record twice (tag and Photoshop resources); exiftool names
        // the second copy IPTC2. Both are the same record.
        const QString group =
            m.captured(1) == QLatin1String("IPTC2") ? QStringLiteral("IPTC") : m.captured(1);
        const QString tag = m.captured(2);
        const bool fileTag = group == QLatin1String("File") && tag != QLatin1String("Comment") &&
                             tag != QLatin1String("CurrentIPTCDigest");
        if (fileTag || group == QLatin1String("System") || group == QLatin1String("JFIF") ||
            group == QLatin1String("Composite") || group == QLatin1String("ExifTool") ||
            (group == QLatin1String("IFD1") && tag == QLatin1String("ThumbnailOffset")))
            continue;
        // Being a set, the dump folds equal lines into one, so an identical second IPTC copy
        // disappears while a differing one remains as an extra line.
        dump->insert(QStringLiteral("[%1] %2: %3").arg(group, tag, m.captured(3)));
    }
    // Gives one empty set per path, so callers can index the result by path even after a failure.
    if (dumps.size() != paths.size())
        return QList<QSet<QString>>(paths.size());
    return dumps;
}

QSet<QString> exifDump(const QString& path) {
    return exifDumps({path}).value(0);
}

QStringList dumpDifference(const QSet<QString>& a, const QSet<QString>& b,
                           const QStringList& allowed) {
    // Reads back the line form that exifDumps builds, so the two patterns must change together.
    static const QRegularExpression head(QStringLiteral("^\\[([^\\]]+)\\] (\\S+):"));
    const auto isAllowed = [&](const QString& text) {
        const QRegularExpressionMatch m = head.match(text);
        const QString group = m.captured(1), tag = m.captured(2);
        // "[IFD1] Compression: x" is allowed by "IFD1:Compression" or by "IFD1:*".
        return allowed.contains(group + ':' + tag) ||
               allowed.contains(group + QStringLiteral(":*"));
    };
    QStringList difference;
    // Lines are compared whole, so a changed value is reported twice: the old one with "-" here
    // and the new one with "+" below.
    for (const QString& text : a)
        if (!b.contains(text) && !isAllowed(text))
            difference << "- " + text;
    for (const QString& text : b)
        if (!a.contains(text) && !isAllowed(text))
            difference << "+ " + text;
    // A QSet has no fixed order; sorting makes the report the same from run to run.
    difference.sort();
    return difference;
}

}  // namespace pixmoor::test
