// Damaged EXIF side files: every truncation and many byte mutations of a real file are
// imported into a box; the import ends cleanly each time (no crash, no hang, the box intact).
#include "core/errors/modGlobalErrorHandling.h"
#include "metadata/modMetadata.h"
#include "tests/batch/support/TestImageBox.h"
#include "tests/support/TestSupport.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

TEST(ExifSideFileFuzz, TruncationsAndMutationsImportCleanly) {
    modMetadata::subInitMetadataTables();
    const auto previous = modGlobalErrorHandling::setReportPresenter([] {});
    const QByteArray original =
        "\"Make\",\"Kestrel\"\r\n\"DateTime\",\"2008:05:09 14:05:09\"\r\n\"Artist\",\"A \"\"B\"\"\"\r\n"
        "\"DateTimeOriginal\",\"5/9/2008 2:05:09 PM\"\r\n";
    test::ScratchDir dir;
    const QString path = dir.file("fuzz.xiff");
    QRandomGenerator random(20081);
    std::vector<QByteArray> inputs;
    for (qsizetype n = 0; n <= original.size(); ++n)
        inputs.push_back(original.left(n));
    for (int i = 0; i < 400; ++i) {
        QByteArray mutated = original;
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const auto at = qsizetype(random.bounded(quint32(mutated.size())));
            static const char kBytes[] = {'"', ',', '\r', '\n', ':', '\0', ' ', char(0xFF), '9'};
            mutated[at] = kBytes[random.bounded(quint32(sizeof kBytes))];
        }
        inputs.push_back(mutated);
    }
    for (const QByteArray& input : inputs) {
        test::writeAll(path, input);
        test::TestImageBox box;
        box.image = QImage(4, 4, QImage::Format_RGB32);
        modMetadata::subLoadEXIFFile(path, box);
        EXPECT_LE(box.exifPairs.size(), 5);
        EXPECT_FALSE(box.image.isNull());
    }
    modGlobalErrorHandling::setReportPresenter(previous);
}

}  // namespace
}  // namespace pixmoor
