// The inserter over truncated and mutated documents: a damaged source gives one of the
// inserter's messages and leaves the data alone, never a crash, a hang or a read outside it.
#include "imagebox/icPDF/EPDFError.h"
#include "imagebox/icPDF/TicPDF.h"
#include "tests/imagebox/icPDF/PDFFixtures.h"
#include "tests/support/FuzzMutations.h"

#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// The damaged copies are checked in parts that run side by side.
constexpr int kShards = 4;
class PDFInserterFuzzTest : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(PDFInserterFuzzTest, DamagedDocumentsFailCleanly) {
    TicPDF page;
    page.AddFaxImage(PdfPicture(8, 4, 1), 1);
    QByteArray updated = WriterDocument(2);
    page.InsertIntoStream(updated, 1);
    const QByteArray nested = CraftDocument({
        {1, "<<\r/Type /Catalog\r/Pages 2 0 R >>"},
        {2, "<<\r/Type /Pages\r/Kids [3 0 R 4 0 R ]\r/Count 3\r>>"},
        {3, "<<\r/Type /Pages\r/Parent 2 0 R\r/Kids [5 0 R 6 0 R ]\r/Count 2\r>>"},
        {4, "<<\r/Type /Pages\r/Parent 2 0 R\r/Kids [7 0 R ]\r/Count 1\r>>"},
        {5, CraftPage(3)},
        {6, CraftPage(3)},
        {7, CraftPage(4)},
    });
    int accepted = 0;
    for (const QByteArray& seed : {updated, nested}) {
        ForEachDamagedCopy(
            seed, 3000,
            [&](const QByteArray& source) {
                for (const std::int32_t position : {0, 1, 2}) {
                    QByteArray doc = source;
                    try {
                        page.InsertIntoStream(doc, position);
                    } catch (const EPDFError&) {
                        ASSERT_EQ(doc, source);
                        continue;
                    }
                    ++accepted;
                    ASSERT_TRUE(doc.startsWith(source));
                    ASSERT_TRUE(doc.endsWith("%%EOF\r"));
                }
            },
            FuzzShard{GetParam(), kShards});
    }
    // Damage in image data or unused bytes still leaves documents the inserter takes.
    EXPECT_GT(accepted, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, PDFInserterFuzzTest, ::testing::Range(0, kShards));
