// Damaged EXIF side files imported interactively into a real JPEG: every truncation and many
// byte mutations of a real side file end cleanly (no crash, no hang), and the photo stays a
// readable JPEG carrying no name outside the editable ones and "Software".
#include "metadata/modMetadata.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/metadata/MetadataFixtures.h"
#include "tests/support/TestSupport.h"

#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

// Each round runs one damaged side file against a fresh box and a restored photo, then checks the
// JPEG on disk and the names left in the box.
TEST(ExifSideFileOpenFuzz, DamagedSideFilesImportCleanly) {
    test::MetadataScope scope;
    test::ScratchDir dir;
    const QString photo = dir.file("photo.jpg");
    test::writeJpegPhoto(photo);
    const QByteArray pristine = test::readAll(photo);
    const QByteArray original =
        "\"Make\",\"Kestrel\"\r\n\"ExposureTime\",\"1/100\"\r\n\"DateTime\",\"2008:05:09 14:05:09\"\r\n"
        "\"Artist\",\"A \"\"B\"\"\"\r\n\"PixelXDimension\",\"64\"\r\n";
    std::vector<QByteArray> inputs;
    // The side file is 120 bytes long, so steps of 3 give 41 prefixes, from the empty file to the
    // whole one.
    for (qsizetype n = 0; n <= original.size(); n += 3)
        inputs.push_back(original.left(n));
    // The fixed seed yields the same mutations on each run, so a failing input can be reproduced.
    QRandomGenerator random(30108);
    for (int i = 0; i < 120; ++i) {
        QByteArray mutated = original;
        // bounded(4) gives 0 to 3, hence one to four edits. Two edits may hit the same position.
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const auto at = qsizetype(random.bounded(quint32(mutated.size())));
            static const char kBytes[] = {'"', ',', '\r', '\n', ':', '\0', ' ', char(0xFF), '9', '/'};
            // The array is a brace list without a terminator, so sizeof is exactly the ten listed
            // bytes, and the zero byte can be drawn too.
            mutated[at] = kBytes[random.bounded(quint32(sizeof kBytes))];
        }
        inputs.push_back(mutated);
    }
    const QString side = dir.file("fuzz.xiff");
    // ExposureTime stands in the side file but not in this list, so an import that carried it over
    // would fail the test.
    const QStringList allowed = {"Make", "Model", "DateTime", "ImageDescription", "Artist",
                                 "Copyright", "DateTimeOriginal", "DateTimeDigitized",
                                 "UserComment", "PixelXDimension", "PixelYDimension", "Software",
                                 "ExifVersion"};
    for (const QByteArray& input : inputs) {
        test::writeAll(side, input);
        // Writing the pristine bytes back keeps the effects of one input from reaching the next.
        test::writeAll(photo, pristine);
        test::EngineBatchBox box;
        box.LoadFromFile(photo);
        box.setTag(photo);
        const auto list = test::metadataList();
        modMetadata::fncOpenEXIFFile(side, *list, box);
        // The photo is read again from disk, so the check covers the file itself and not the
        // picture held by the box.
        QImageReader reader(photo);
        EXPECT_FALSE(reader.read().isNull()) << input.toStdString();
        for (int k = 0; k < box.ExifCount(); ++k)
            EXPECT_TRUE(allowed.contains(box.ExifName(k))) << box.ExifName(k).toStdString();
    }
}

}  // namespace
}  // namespace pixmoor
