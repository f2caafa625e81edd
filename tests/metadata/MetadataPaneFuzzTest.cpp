// The EXIF and IPTC panes of any file open without an error report: a JPEG whose Exif block
// holds odd values (signed rationals at both ends of their range, zero denominators, dates
// that name no day, ASCII without its zero, types the table does not expect) and every
// truncation and many mutations of that block are listed with no report.
#include "batch/ImageBoxAdapter.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"
#include "tests/imagebox/jpegextra/MetadataFixtures.h"
#include "tests/support/FuzzMutations.h"

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using imagebox::fixtures::BuildTiff;
using imagebox::fixtures::Bytes;
using imagebox::fixtures::Directory;

QByteArray oddExifBlock() {
    const auto u16 = [](unsigned v) { return Bytes{false, {}}.u16(v).data; };
    const auto u32 = [](std::uint32_t v) { return Bytes{false, {}}.u32(v).data; };
    Directory main;
    main.entries = {{271, 2, 5, "Nokia2", true},                 // no zero, "2" behind
                    {274, 3, 1, u16(9)},                         // no such orientation
                    {296, 4, 1, u32(7)},                         // a LONG where SHORT is due
                    {306, 2, 20, "0000:00:00 00:00:00", true}};  // no day
    main.pointers = {{34665, 1}};
    Directory exif;
    exif.entries = {
        {37380, 10, 1, u32(2147483647) + u32(0x80000000u), true},  // ExposureBiasValue
        {37377, 10, 1, u32(0x80000000u) + u32(0), true},           // ShutterSpeedValue n/0
        {33434, 5, 1, u32(4294967295u) + u32(1), true},            // ExposureTime
        {33437, 5, 1, u32(28) + u32(0), true},                     // FNumber 28/0
        {37378, 5, 1, u32(4294967295u) + u32(1), true},            // ApertureValue: a power too big
        {41991, 5, 1, u32(1) + u32(0), true},                      // GainControl 1/0
        {36867, 2, 20, "2021:13:45 25:61:61", true},               // DateTimeOriginal
        {36864, 2, 4, "0230"},                                     // ExifVersion as ASCII
        {37121, 7, 4, QByteArray("\x01\x02\x03\x00", 4)},
        {41729, 7, 1, QByteArray("\x0A", 1)},    // SceneType
        {34855, 9, 1, u32(std::uint32_t(-5))}};  // ISOSpeedRatings SLONG
    return QByteArray("Exif\0\0", 6) + BuildTiff(false, {main, exif});
}

TEST(MetadataPaneFuzz, PanesOfOddAndDamagedBlocksOpenWithoutAReport) {
    modMetadata::subInitMetadataTables();
    int reports = 0;
    const auto previous = modGlobalErrorHandling::setReportPresenter([&reports] { ++reports; });
    const QByteArray jpeg = imagebox::fixtures::SmallJpeg();
    int listed = 0;
    test::ForEachDamagedCopy(oddExifBlock(), 250, [&](const QByteArray& block) {
        ImageBoxAdapter box;
        try {
            box.ReadBinary(2, imagebox::fixtures::WithSegment(jpeg, 0xE1, block));
        } catch (const vb::Err&) {
            return;  // a block that breaks the segment structure breaks the JPEG
        }
        ui::ListView exif, iptc;
        for (ui::ListView* list : {&exif, &iptc})
            for (const char* column : {"Attribute", "Value"})
                list->columnHeaders().Add(0, {}, QString::fromLatin1(column));
        modMetadata::ReadFileEXIFInfo(box, exif, QStringLiteral("odd.jpg"));
        modMetadata::ReadFileIPTCInfo(box, iptc, QStringLiteral("odd.jpg"));
        EXPECT_EQ(iptc.listItems().Count(), 52);
        ++listed;
    });
    EXPECT_GT(listed, 200);
    EXPECT_EQ(reports, 0);
    modGlobalErrorHandling::setReportPresenter(previous);
}

}  // namespace
}  // namespace pixmoor
