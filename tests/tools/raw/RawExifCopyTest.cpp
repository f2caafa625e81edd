#include "batch/loading/modGraphicEngine.h"
#include "metadata/modMetadata.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/tools/raw/RawFixtures.h"
#include "tests/tools/support/ToolFixture.h"
#include "tools/modCImageX.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

QString exiftool(const QStringList& args) {
    QByteArray out;
    runProgram("exiftool", args, &out);
    return QString::fromUtf8(out);
}

}  // namespace

TEST(RawExifCopy, MainEntriesInTheBoxesStoredFormsWithoutOffsetsOrMakerNotes) {
    ToolFixture f;
    modCImageX::subInitRawExifTables();
    const QString nef = raw::makeDng(f.dir, "shot.nef", "NIKON CORPORATION");
    ASSERT_FALSE(nef.isEmpty());
    ASSERT_TRUE(raw::addMakerNotes(nef, {"set Exif.Nikon3.Quality FINE"}));
    // An entry that reads as blanks only is not copied.
    ASSERT_EQ(runProgram("exiftool", {"-q", "-overwrite_original", "-Copyright=   ", nef}), 0);

    EngineBatchBox& box = f.ibTemp;
    box.setImage(test::graphicengine::patternImage(64, 48));
    auto& engine = modGraphicEngine::fncGraphicEngine();
    modCImageX::subCopyRawExifToImageBox(engine, box, nef);
    struct Expect {
        const char *name, *value;
    };
    for (const Expect& e :
         {Expect{"Make", "NIKON CORPORATION"},  // unknown to the metadata code
          Expect{"ResolutionUnit", "2"},        // "Inches" in its stored form
          Expect{"ExposureTime", "1/250"}, Expect{"Artist", "Ann Berg"},
          Expect{"ExposureProgram", "3"}, Expect{"DateTimeOriginal", "2024:05:06 07:08:09"}})
        EXPECT_EQ(box.ExifValueByName(e.name), e.value) << e.name;
    for (const char* absent : {"Copyright", "ExifOffset", "InteroperabilityOffset", "MakerNote"})
        EXPECT_EQ(box.ExifValueByName(absent), "") << absent;

    // Written into a JPEG, the entries read back with no pointer or maker-note trouble.
    const QString jpeg = f.dir.file("copy.jpg");
    box.SaveToFile(jpeg);
    const QString tags =
        exiftool({"-s", "-Make", "-ResolutionUnit", "-ExposureTime", "-ISO", jpeg});
    EXPECT_TRUE(tags.contains("Make                            : NIKON CORPORATION"))
        << tags.toStdString();
    EXPECT_TRUE(tags.contains("ResolutionUnit                  : inches")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("ExposureTime                    : 1/250")) << tags.toStdString();
    // No pointer or maker-note entry was copied as a value: the only remarks are about value
    // alignment and tags a camera file would have.
    const QString validate = exiftool({"-validate", "-warning", "-a", jpeg});
    for (const QString& line : validate.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("Warning")) {
            EXPECT_TRUE(line.contains("Odd offset for") || line.contains("Missing required"))
                << line.toStdString();
        }
    }
}

TEST(RawExifCopy, AFileWithoutExifLeavesTheBoxAsItWas) {
    ToolFixture f;
    modCImageX::subInitRawExifTables();
    writeAll(f.dir.file("empty.dng"), "no picture, no EXIF");
    EngineBatchBox& box = f.ibTemp;
    box.setImage(test::graphicengine::patternImage(8, 8));
    box.ExifSetAttribute("Model", "kept");
    const int before = box.ExifCount();
    modCImageX::subCopyRawExifToImageBox(modGraphicEngine::fncGraphicEngine(), box,
                                         f.dir.file("empty.dng"));
    EXPECT_EQ(box.ExifCount(), before);
    EXPECT_EQ(box.ExifValueByName("Model"), "kept");
    EXPECT_TRUE(f.messages.isEmpty());

    // An engine failure ends the copy and is reported under the procedure's name.
    modCImageX::subCopyRawExifToImageBox(modGraphicEngine::fncGraphicEngine(), box,
                                         f.dir.file("missing.dng"));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].startsWith("error report: modCImageX.subCopyRawExifToImageBox"))
        << f.messages[0].toStdString();
}
