/*
 * Damages a basket file in many ways and checks that reading always comes to an end. One intact
 * file with task, line and two-field records is written, then cut at growing lengths and later
 * mutated at random. Each damaged copy goes through readEveryWay, which reads it by lines and
 * again by fields and returns the joint count for comparison with the file's size.
 */
#include "batch/baskets/clsFile.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "platform/vb/Err.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

using namespace pixmoor;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;
namespace basket = pixmoor::modSaveOpenImageList;

namespace {

// Reads the file to its end or its first error both ways, as the basket readers do; returns
// the number of records read. Anything but a run-time error fails the test.
qsizetype readEveryWay(const QString& path) {
    qsizetype records = 0;
    {
        clsFile file;
        EXPECT_TRUE(file.OpenForRead(path));
        try {
            while (!file.fEof()) {
                // A record counts only after its read has succeeded, so the one that raises the
                // error is left out.
                basket::fncReadLineRecord(file);
                ++records;
            }
        } catch (const vb::Err& e) {
            // Line reading may also refuse a line that is too short, while field reading below may
            // only run past the end.
            EXPECT_TRUE(e.number() == vb::vbErrInvalidProcedureCall ||
                        e.number() == vb::vbErrInputPastEndOfFile)
                << e.number();
        }
    }
    clsFile file;
    EXPECT_TRUE(file.OpenForRead(path));
    try {
        while (!file.fEof()) {
            QString id, tag;
            TaskParameters p;
            file.read_EditingList(id, tag, p);
            ++records;
        }
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.number(), vb::vbErrInputPastEndOfFile);
    }
    return records;
}

}  // namespace

// Truncations and byte mutations of real basket files: every read ends, with records or with
// the readers' own errors.
TEST(BasketFilesFuzz, DamagedFilesEndInRunTimeErrorsOnly) {
    ScratchDir dir;
    const QString source = dir.file("source.tb2");
    {
        clsFile file;
        ASSERT_TRUE(file.OpenForWrite(source));
        TaskParameters p;
        p.fill("12");
        // This value holds a quote, a comma and a line break, so cuts and mutations also hit
        // quoted text that looks like record structure.
        p[0] = "say \"hi\",\r\nthere";
        for (int i = 0; i < 4; ++i)
            file.write_EditingList(QString::number(i), "text", p);
        file.writeline("/photos/a \"b\".jpg");
        file.write_ImageBasket("/photos/c.jpg", "desc, with comma");
        file.closefile();
    }
    const QByteArray original = pixmoor::test::readAll(source);
    const QString path = dir.file("damaged");

    // Starts with the empty file and cuts at 0, 3, 6 and so on, which also lands inside quotes and
    // line ends.
    for (qsizetype length = 0; length < original.size(); length += 3) {
        writeAll(path, original.left(length));
        EXPECT_LE(readEveryWay(path), length + 1);
    }
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    QRandomGenerator random(20240501);
    // Besides the separators, \xC3 opens a two-byte UTF-8 sequence and \xFF is never valid in
    // UTF-8.
    const char special[] = {'"', ',', '\r', '\n', ' ', '\0', '\xC3', '\xFF'};
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = original;
        // Overwrites 1 to 6 bytes, about half of them with special ones; the length stays the same
        // and a position may be hit twice.
        for (int k = 0, n = 1 + random.bounded(6); k < n; ++k) {
            const auto at = random.bounded(static_cast<int>(bytes.size()));
            bytes[at] = random.bounded(2) ? special[random.bounded(8)]
                                          : static_cast<char>(random.bounded(256));
        }
        writeAll(path, bytes);
        EXPECT_LE(readEveryWay(path), bytes.size() + 1);
    }
}
