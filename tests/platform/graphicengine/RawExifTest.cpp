/*
 * Checks the reading of EXIF tags and maker notes from TIFF-based raw files. A small builder
 * assembles directories byte by byte in either byte order, and two functions use it to make a
 * Canon-style and a Nikon-style file with known values. One test lets exiftool write tags into a
 * DNG and reads them through the engine, which keeps the tags of the last file read. The others
 * pass bytes straight to the parser, first intact and then cut or altered. Expected values are
 * display texts, so the conversion of raw numbers is tested along with the lookup.
 */
#include "platform/graphicengine/GraphicEngine.h"
#include "platform/graphicengine/RawExif.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

using namespace pixmoor::graphicengine;
using namespace pixmoor::test::graphicengine;
using pixmoor::test::readAll;
using pixmoor::test::runProgram;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

// Assembles TIFF structures byte by byte, in either byte order.
class TiffBuilder {
public:
    // One directory entry. The count is in units of the type, not in bytes: two rationals have
    // count 2 and 16 bytes of value.
    struct Field {
        quint16 tag, type;
        quint32 count;
        QByteArray value;  // encoded value, or empty with `pointer` set
        // Used only when the value is empty; it names data already placed in the file, such as a
        // maker note.
        quint32 pointer = 0;
    };

    explicit TiffBuilder(bool big) : big_(big) {
        // The length is given explicitly because the marks contain a zero byte, at which a plain
        // string conversion would stop.
        out_ = big ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
        // Room for the offset of the first directory, which is not known until the directories are
        // written; finish() fills it in. The header is thus 8 bytes long, the smallest offset at
        // which data can start.
        out_.append(QByteArray(4, '\0'));
    }

    // For 0x1234 the result is 12 34 in big-endian order and 34 12 in little-endian order.
    QByteArray u16(quint16 v) const {
        QByteArray b(2, '\0');
        b[big_ ? 0 : 1] = char(v >> 8);
        b[big_ ? 1 : 0] = char(v & 0xFF);
        return b;
    }
    // The halves are swapped as well as the bytes inside them: 0x01020304 becomes 01 02 03 04 or
    // 04 03 02 01.
    QByteArray u32(quint32 v) const {
        return big_ ? u16(quint16(v >> 16)) + u16(quint16(v))
                    : u16(quint16(v)) + u16(quint16(v >> 16));
    }
    // TIFF counts the closing zero byte as part of the text, so "Canon" has count 6.
    Field ascii(quint16 tag, const QByteArray& s) const {
        return {tag, 2, quint32(s.size() + 1), s + '\0'};
    }
    Field shorts(quint16 tag, const QList<quint16>& v) const {
        QByteArray b;
        for (quint16 x : v)
            b += u16(x);
        return {tag, 3, quint32(v.size()), b};
    }
    Field longValue(quint16 tag, quint32 v) const { return {tag, 4, 1, u32(v)}; }
    Field rationals(quint16 tag, const QList<std::pair<quint32, quint32>>& v) const {
        QByteArray b;
        for (auto [n, d] : v)
            b += u32(n) + u32(d);
        return {tag, 5, quint32(v.size()), b};
    }
    // Raw bytes are stored unchanged in both byte orders, unlike the numeric fields above.
    Field bytes(quint16 tag, const QByteArray& v) const { return {tag, 7, quint32(v.size()), v}; }

    // Appends a directory (and its large values) and returns its offset.
    quint32 addIfd(const QList<Field>& fields) {
        const quint32 at = quint32(out_.size());
        QByteArray values;
        // Large values follow the directory directly: 2 bytes of entry count, 12 per entry and 4
        // for the next-directory offset come first. Four entries at offset 8 put the values at 8 +
        // 2 + 48 + 4 = 62.
        const quint32 valuesAt = at + 2 + 12 * quint32(fields.size()) + 4;
        QByteArray ifd = u16(quint16(fields.size()));
        for (const Field& f : fields) {
            ifd += u16(f.tag) + u16(f.type) + u32(f.count);
            if (f.value.isEmpty()) {
                ifd += u32(f.pointer);
            } else if (f.value.size() <= 4) {
                // A value of up to four bytes sits in the entry itself, at its start in both byte
                // orders, with zeros behind it. A single short therefore fills the first two
                // bytes.
                ifd += f.value + QByteArray(4 - f.value.size(), '\0');
            } else {
                ifd += u32(valuesAt + quint32(values.size()));
                values += f.value;
                // Keeps the next value on an even offset, as TIFF expects, provided the directory
                // itself starts on one. A text of 7 bytes takes 8.
                if (values.size() & 1)
                    values += '\0';
            }
        }
        // The zero is the offset of the next directory and ends the chain. It must stand between
        // entries and values, since valuesAt has counted its four bytes.
        out_ += ifd + u32(0) + values;
        return at;
    }
    void append(const QByteArray& raw) { out_ += raw; }
    quint32 size() const { return quint32(out_.size()); }
    // Call this after the directories are added, with the offset addIfd() returned for the main
    // one.
    QByteArray finish(quint32 firstIfd) {
        out_.replace(4, 4, u32(firstIfd));
        return out_;
    }

private:
    bool big_;
    QByteArray out_;
};

// A Canon-style file: camera settings and shot information in a maker-note directory whose
// offsets count from the file's own header.
QByteArray canonFile(bool big) {
    // The file is built from the inside out: the maker note first, then the Exif directory that
    // points to it, then the main directory that points to Exif. Each step needs the offset
    // returned by the one before.
    TiffBuilder t(big);
    QList<quint16> settings(40, 0);
    settings[1] = 1;        // macro
    settings[4] = 2;        // flash on
    settings[7] = 1;        // AI Servo
    // As a signed 16-bit number this is -1.
    settings[13] = 0xFFFF;  // low contrast
    settings[32] = 1;       // continuous
    QList<quint16> shot(20, 0);
    shot[7] = 1;        // daylight
    // As a signed number this is -32, in steps of 1/32 EV.
    shot[15] = 0xFFE0;  // -1 EV
    const quint32 note =
        t.addIfd({t.shorts(0x0001, settings), t.shorts(0x0004, shot),
                  t.ascii(0x0006, "IMG:EOS TEST JPEG"), t.longValue(0x0008, 1234567)});
    // The size of the maker note is the distance from its start to the current end of the file,
    // 200 - 8 = 192 bytes. It is computed before addIfd() appends the new directory, so it covers
    // the note and its values only.
    const quint32 exif = t.addIfd(
        {t.rationals(0x829a, {{10, 2500}}), t.rationals(0x829d, {{56, 10}}),
         t.shorts(0x8827, {400}), t.bytes(0x9000, "0230"), t.shorts(0x9209, {16}),
         t.rationals(0x920a, {{50, 1}}), TiffBuilder::Field{0x927c, 7, t.size() - note, {}, note},
         t.shorts(0xa001, {1}), t.shorts(0xa210, {2})});
    const quint32 ifd0 = t.addIfd({t.ascii(0x010f, "Canon"), t.ascii(0x0110, "Canon EOS Test"),
                                   t.shorts(0x0112, {6}), t.rationals(0x011a, {{72, 1}}),
                                   t.shorts(0x0128, {2}), t.longValue(0x8769, exif)});
    return t.finish(ifd0);
}

// A Nikon-style file: the maker note carries its own TIFF header after "Nikon\0\2\x10\0\0".
QByteArray nikonFile(bool big) {
    // A separate builder is needed because the offsets in the note count from its inner header.
    // That header lies 10 bytes into the note, and the note starts at 8 in the outer file, so
    // inner offset 62 is found at file position 80.
    TiffBuilder inner(big);
    const quint32 innerIfd =
        inner.addIfd({inner.shorts(0x0002, {0, 800}), inner.ascii(0x0004, "FINE  "),
                      inner.rationals(0x0084, {{18, 1}, {55, 1}, {35, 10}, {56, 10}}),
                      inner.bytes(0x0088, QByteArray("\0\x03\0\0", 4))});
    const QByteArray note = QByteArray("Nikon\0\x02\x10\0\0", 10) + inner.finish(innerIfd);
    TiffBuilder t(big);
    const quint32 noteAt = t.size();
    t.append(note);
    const quint32 exif = t.addIfd({TiffBuilder::Field{0x927c, 7, quint32(note.size()), {}, noteAt},
                                   t.shorts(0x8822, {3}), t.shorts(0x9207, {5})});
    const quint32 ifd0 =
        t.addIfd({t.ascii(0x010f, "NIKON CORPORATION"), t.longValue(0x8769, exif)});
    return t.finish(ifd0);
}

}  // namespace

TEST(GraphicEngineRawExif, ReadsTagsWrittenByExiftoolIntoADng) {
    ScratchDir dir;
    const QString dng = dir.file("shot.dng");
    ASSERT_TRUE(writeDng(dng, patternImage(64, 48), 32, 24));
    // The # after a tag name makes exiftool take the number as stored instead of a description.
    ASSERT_EQ(
        runProgram("exiftool", {"-q", "-overwrite_original", "-ExposureTime=1/250", "-FNumber=2.8",
                                "-ISO=100", "-FocalLength=18.5", "-ExposureProgram#=2",
                                "-MeteringMode#=5", "-EXIF:Flash#=0", "-ColorSpace#=1",
                                "-Artist=Ann Berg", "-DateTimeOriginal=2024:05:06 07:08:09", dng}),
        0);
    GraphicEngine engine;
    EXPECT_GT(engine.ReadEXIF(dng), 10);
    // Decimal values come back as reduced fractions: 2.8 as 14/5 and 18.5 as 37/2. The last two
    // entries are absent from the file and must answer with an empty string, not an error.
    const std::pair<const char*, const char*> expected[] = {{"Main.Make", "Korrin"},
                                                            {"Main.Model", "TestCam 1"},
                                                            {"Main.Author", "Ann Berg"},
                                                            {"Sub.s", "1/250 s"},
                                                            {"Sub.f", "14/5"},
                                                            {"Sub.iso", "100"},
                                                            {"Sub.focal", "37/2 mm"},
                                                            {"Sub.prog", "Normal program"},
                                                            {"Sub.meter", "Multi-segment"},
                                                            {"Sub.flash", "No"},
                                                            {"Sub.ColorSpace", "sRGB"},
                                                            {"Sub.OrigTime", "2024:05:06 07:08:09"},
                                                            {"Nikon.ISO", ""},
                                                            {"Sub.SndFile", ""}};
    for (const auto& [tag, value] : expected)
        EXPECT_EQ(engine.EXIFValue(tag), QString::fromLatin1(value)) << tag;
    // The test does not choose the Exif version, so only its start is compared: hex 30 and 32 are
    // the digits 0 and 2, and the final 3 accepts any digit in third place.
    EXPECT_TRUE(engine.EXIFValue("Sub.ExifVer").startsWith("30,32,3"))
        << engine.EXIFValue("Sub.ExifVer").toStdString();

    // A file without EXIF answers 0 and clears what the previous file said.
    writeAll(dir.file("empty.nef"), "nothing to see");
    EXPECT_EQ(engine.ReadEXIF(dir.file("empty.nef")), 0);
    EXPECT_EQ(engine.EXIFValue("Main.Make"), QString());
    // A file that exists but has no tags is a normal answer; one that cannot be opened is an
    // error.
    EXPECT_THROW(engine.ReadEXIF(dir.file("missing.nef")), GraphicEngineError);
}

TEST(GraphicEngineRawExif, MakerNotesInBothByteOrders) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const RawExif::Entries canon = RawExif::parse(canonFile(big));
        // Some texts come from arithmetic: 10/2500 s reduces to 1/250, the image number 1234567
        // splits into 123 and 4567, and -32/32 gives -1.00 EV. The maker note itself yields no
        // Sub.Maker text; its content appears under the Canon names.
        const std::pair<const char*, const char*> canonExpected[] = {
            {"Main.Make", "Canon"},
            {"Main.Ori", "6"},
            {"Main.XRes", "72/1"},
            {"Main.ResUnit", "Inches"},
            {"Sub.s", "1/250 s"},
            {"Sub.f", "28/5"},
            {"Sub.iso", "400"},
            {"Sub.ExifVer", "30,32,33,30"},
            {"Sub.flash", "16"},
            {"Sub.focal", "50 mm"},
            {"Sub.ColorSpace", "sRGB"},
            {"Sub.FPResUnit", "dpi"},
            {"Sub.Maker", ""},
            {"Canon.ImageType", "IMG:EOS TEST JPEG"},
            {"Canon.ImageNo", "123-4567"},
            {"Canon.Macro", "Macro"},
            {"Canon.Flash", "On"},
            {"Canon.Focus", "AI Servo AF"},
            {"Canon.Contrast", "Low"},
            {"Canon.FocusMode", "Continuous"},
            {"Canon.WhiteBal", "Daylight"},
            {"Canon.FlashBias", "-1.00 EV"}};
        for (const auto& [tag, value] : canonExpected)
            EXPECT_EQ(canon.value(tag), QString::fromLatin1(value)) << tag;
        // The first five settings in order, with the 1 at index 1 and the 2 at index 4 set by
        // canonFile().
        EXPECT_TRUE(canon.value("Canon.Set1").startsWith("0,1,0,0,2,"));

        const RawExif::Entries nikon = RawExif::parse(nikonFile(big));
        const std::pair<const char*, const char*> nikonExpected[] = {
            {"Main.Make", "NIKON CORPORATION"},
            {"Sub.prog", "Aperture priority"},
            {"Sub.meter", "Multi-segment"},
            {"Nikon.ISO", "800"},
            {"Nikon.Quality", "FINE"},
            {"Nikon.Lens", "18-55mm f/3.5-5.6"},
            {"Nikon.AFPos", "Left"}};
        for (const auto& [tag, value] : nikonExpected)
            EXPECT_EQ(nikon.value(tag), QString::fromLatin1(value)) << tag;
    }
}

TEST(GraphicEngineRawExifFuzz, DamagedStructuresNeverCrash) {
    ScratchDir dir;
    const QString dng = dir.file("shot.dng");
    ASSERT_TRUE(writeDng(dng, patternImage(16, 16), 16, 16));
    const QList<QByteArray> seeds = {
        canonFile(false), nikonFile(true), readAll(dng).left(4096),
        QByteArray("FUJIFILMCCD-RAW ") + QByteArray(80, '\0') + "\0\0\0\x64"};
    QRandomGenerator random(99);
    qsizetype parsed = 0;
    for (const QByteArray& seed : seeds) {
        // The range includes both the empty input and the complete seed. There is no try block:
        // the parser must answer damage with fewer entries, and an exception would fail the test.
        for (qsizetype cut = 0; cut <= seed.size(); ++cut)
            parsed += RawExif::parse(seed.left(cut)).size();
        for (int round = 0; round < 3000; ++round) {
            QByteArray mutated = seed;
            // Between one and six bytes change per round, anywhere in the seed, so offsets, counts
            // and types are hit as well as values.
            for (int k = 0; k < 1 + round % 6; ++k)
                mutated[random.bounded(qint32(mutated.size()))] = char(random.bounded(256));
            parsed += RawExif::parse(mutated).size();
        }
    }
    EXPECT_GT(parsed, 0);  // damaged files still give what is readable
}
