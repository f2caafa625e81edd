// Truncated and mutated metadata blocks: every parser must stay inside its data, end, and
// fail only in its documented ways.
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/FileMetaData.h"
#include "imagebox/jpegextra/TExif.h"
#include "imagebox/jpegextra/TFileInfo.h"
#include "tests/imagebox/jpegextra/MetadataFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace pixmoor::imagebox {
namespace {

// Runs `parse` on every truncation of `seed` and on mutated copies of it.
void Fuzz(const QByteArray& seed, const std::function<void(const QByteArray&)>& parse,
          int mutations = 4000) {
    for (qsizetype n = 0; n <= seed.size(); ++n)
        parse(seed.left(n));
    std::mt19937 random(1234);
    const char interesting[] = {'\0', '\x01', '\x7F', '\x80', '\xFF', '\x1C', '\x10'};
    for (int i = 0; i < mutations; ++i) {
        QByteArray data = seed;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits && !data.isEmpty(); ++e) {
            const qsizetype at = qsizetype(random() % std::uint32_t(data.size()));
            switch (random() % 4) {
                case 0:
                    data[at] = char(random());
                    break;
                case 1:
                    data[at] = interesting[random() % sizeof interesting];
                    break;
                case 2:
                    data.remove(at, 1 + qsizetype(random() % 8));
                    break;
                default:
                    data.insert(at, QByteArray(1 + int(random() % 8), char(random())));
                    break;
            }
        }
        parse(data);
    }
}

TExif RichExif() {
    TExif exif;
    for (auto [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Make", "Canon"},
             {"Model", "EOS"},
             {"Orientation", "1"},
             {"XResolution", "72"},
             {"DateTime", "2005:07:03 14:30:00"},
             {"WhitePoint", "1/2 3/4"},
             {"ExposureTime", "1/60"},
             {"ExposureBiasValue", "-1/3"},
             {"ComponentsConfiguration", "01 02 03 00"},
             {"SubjectArea", "1 2 3 4"},
             {"UserComment", "41 53 43 49 49 00 00 00 68 69"},
             {"GPSLatitudeRef", "N"},
             {"GPSLatitude", "51/1 30/1 1234/100"},
             {"GPSAltitudeRef", "0"}})
        exif.SetAttribute(name, value);
    return exif;
}

TEST(MetadataFuzzTest, ExifParser) {
    const TExif rich = RichExif();
    QByteArray jpegBlock;
    rich.SaveToStream(jpegBlock, false);
    // The same content big-endian, laid out by the fixture builder.
    fixtures::Directory main, exif;
    main.entries = {{271, 2, 6, QByteArray("Canon\0", 6), true},
                    {274, 3, 1, QByteArray("\0\x01", 2)}};
    main.pointers = {{34665, 1}};
    exif.entries = {{33434, 5, 1, QByteArray("\0\0\0\x01\0\0\0\x3C", 8), true}};
    const QByteArray bigBlock = fixtures::ExifPayload(fixtures::BuildTiff(true, {main, exif}));
    // Camera blocks: unknown tags, Interop, a maker's note and IFD1 with a thumbnail.
    const QByteArray cameraLittle = fixtures::MakeCameraBlock(false, "\xFF\xD8thumb\xFF\xD9").payload;
    const QByteArray cameraBig = fixtures::MakeCameraBlock(true, "\xFF\xD8thumb\xFF\xD9").payload;
    // A note with a maker's header before its directory.
    const QByteArray cameraHeadered =
        fixtures::MakeCameraBlock(true, "\xFF\xD8thumb\xFF\xD9", {},
                                  {"Panasonic", "DMC-GX7", QByteArray("Panasonic\0\0\0", 12),
                                   0x51, 0x52, "LUMIX G", "XA1"})
            .payload;
    // A TIFF page directory with one entry of its own, then the Exif and GPS pointers.
    fixtures::Bytes page{false, {}};
    page.raw("II").u16(42).u32(8).u16(3).u16(274).u16(3).u32(1).u32(1);
    QByteArray tiff = page.data;
    ASSERT_EQ(rich.SaveToStream(tiff, true, tiff.size()), 2);
    // The same page with a camera's Exif directory: unknown tags, Interop, a maker's note.
    TExif camera;
    ASSERT_TRUE(camera.LoadFromStream(cameraLittle, false));
    QByteArray cameraTiff = page.data;
    ASSERT_EQ(camera.SaveToStream(cameraTiff, true, cameraTiff.size()), 2);

    int parsed = 0;
    const auto check = [&](const TExif& result) {
        ++parsed;
        ASSERT_LE(result.Count(), 3 * 110 + 65535);
        // Whatever was read builds again or is refused with a conversion error; a block
        // built keeps the maker's note that was read.
        QByteArray rebuilt;
        try {
            result.SaveToStream(rebuilt, false);
        } catch (const EConvertError&) {
            return;
        } catch (const EInvalidGraphic&) {
            return;
        }
        const TExifCarried* carried = result.Carried();
        if (rebuilt.isEmpty() || !carried || !carried->HasMakerNote())
            return;
        TExif back;
        ASSERT_TRUE(back.LoadFromStream(rebuilt, false));
        ASSERT_NE(back.Carried(), nullptr);
        // In place it keeps its bytes; moved, a note may take new value offsets.
        if (back.Carried()->MakerNoteOffset == carried->MakerNoteOffset) {
            EXPECT_EQ(back.Carried()->MakerNote.Value, carried->MakerNote.Value);
        }
        EXPECT_EQ(back.Carried()->MakerNote.Value.size(), carried->MakerNote.Value.size());
    };
    // The larger camera seeds get fewer mutations, so the test stays quick.
    for (const QByteArray& seed : {jpegBlock, bigBlock, cameraLittle, cameraBig, cameraHeadered}) {
        Fuzz(
            seed,
            [&](const QByteArray& data) {
                TExif result;
                result.LoadFromStream(data, false);
                check(result);
            },
            seed.size() > 500 ? 2000 : 4000);
    }
    for (const QByteArray& seed : {tiff, cameraTiff}) {
        Fuzz(seed, [&](const QByteArray& data) {
            TExif result;
            result.LoadFromStream(data, true, 8);
            check(result);
            // Directories appended to the file, a maker's note pointed at where it stands.
            std::int64_t exifAt = 0, gpsAt = 0;
            try {
                result.SubDirectoryBlock(data.size(), false, exifAt, gpsAt, data);
            } catch (const EConvertError&) {
            }
            TExif far;
            far.LoadFromStream(data, true, std::int64_t(data.size()) + 5);
            EXPECT_TRUE(far.IsEmpty());
        }, seed.size() > 500 ? 2000 : 4000);
    }
    EXPECT_GT(parsed, 20000);
}

TFileInfo RichFileInfo() {
    TFileInfo info;
    info.SetText(TFileInfo::Caption, "caption");
    info.SetText(TFileInfo::City, "city");
    info.SetDate(TFileInfo::DateCreated, 38536);
    info.SetDate(TFileInfo::TimeCreated, 0.5);
    info.List(TFileInfo::Keywords) = {"a", "b"};
    info.SetUrgency(4);
    info.SetCopyrightFlag(true);
    info.SetImageURL("http://u");
    return info;
}

TEST(MetadataFuzzTest, IptcAndSideFileParsers) {
    const TFileInfo rich = RichFileInfo();
    int runs = 0;
    Fuzz(rich.WriteAPP13(), [&](const QByteArray& data) {
        TFileInfo a, b, c;
        a.ReadAPP13(data);
        b.ReadResources(data);
        c.ReadIPTCData(data);
        ++runs;
        ASSERT_LE(a.List(TFileInfo::Keywords).size(), data.size() / 5 + 1);
    });
    QByteArray side;
    rich.SaveToStream(side);
    Fuzz(side, [&](const QByteArray& data) {
        TFileInfo info;
        try {
            info.LoadFromStream(data);
            EXPECT_GE(data.size(), 9);
        } catch (const EInvalidFormat& e) {
            EXPECT_EQ(e.message(), "Invalid File Info.");
        }
        ++runs;
    });
    EXPECT_GT(runs, 8000);
}

// Damaged TIFF and PSD files given new metadata: the rewrite either refuses the file or
// builds parts whose first directory reads back, never reading outside the data.
TEST(MetadataFuzzTest, TiffAndPsdMetadataRewrite) {
    const TFileInfo info = RichFileInfo();
    const TExif exif = RichExif();
    // Two pages, the first with a Photoshop block, big-endian.
    fixtures::Directory first, second;
    first.entries = {{256, 3, 1, QByteArray("\0\x02", 2)},
                     {273, 4, 1, QByteArray("\0\0\0\x08", 4)},
                     {305, 2, 4, QByteArray("old\0", 4)},
                     {34377, 1, 20, info.WriteResources().left(20), true}};
    first.pointers = {};
    second.entries = {{256, 3, 1, QByteArray("\0\x02", 2)}};
    const QByteArray tiff = fixtures::BuildTiff(true, {first, second});
    int built = 0;
    Fuzz(tiff, [&](const QByteArray& data) {
        try {
            const TTIFFMetaDataParts parts = TIFFMetaDataParts(data, info, exif);
            const QByteArray whole = parts.head + data.mid(8) + parts.tail;
            TExif back;
            back.LoadFromStream(whole, true, qsizetype(data.size() + (data.size() & 1)));
            ++built;
        } catch (const EInvalidGraphic&) {
        } catch (const EConvertError&) {
        }
    });
    EXPECT_GT(built, 0);

    fixtures::Bytes psd{true, {}};
    const QByteArray resources = info.WriteResources();
    psd.raw("8BPS").u16(1).raw(QByteArray(6, '\0')).u16(3).u32(2).u32(2).u16(8).u16(3);
    psd.u32(0).u32(std::uint32_t(resources.size())).raw(resources).u32(0).u16(0).raw(QByteArray(12, '\x7F'));
    Fuzz(psd.data, [&](const QByteArray& data) {
        try {
            const TPSDResourcesSection section = PSDResourcesSection(data, info, TExif());
            ASSERT_LE(section.start, section.end);
            ASSERT_LE(section.end, data.size());
        } catch (const EInvalidGraphic&) {
        }
    });
}

}  // namespace
}  // namespace pixmoor::imagebox
