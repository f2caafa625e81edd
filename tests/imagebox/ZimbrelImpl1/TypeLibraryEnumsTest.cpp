/*
 * Pins the enumerations of the type library and the way their values are converted for a host. The
 * first test compares TypeLibraryEnums() with an expected list position by position, so the order
 * of the enumerations counts as well as their contents. The second test passes values through
 * EnumFromHost and EnumToHost, where the signed flag decides how a stored byte is widened again.
 */
#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

namespace pixmoor::imagebox {
namespace {

TEST(TypeLibraryEnumsTest, SeventeenEnumerationsWithTheirValues) {
    // name -> (member count, first value, last member name, last value)
    struct Expected {
        const char* name;
        std::size_t count;
        std::int32_t first;
        const char* lastName;
        std::int32_t last;
    };
    const Expected expected[] = {
        {"TxFlipMode", 2, 0, "fmVert", 1},
        {"TxGraphicsFormat", 9, 0, "gfPDF", 8},
        {"TxColorFormat", 8, 0, "cfNone", 7},
        {"TxWMStyle", 4, 0, "wmWrap", 3},
        {"TxPenMode", 16, 0, "pmNotXor", 15},
        {"TxPenStyle", 7, 0, "psInsideFrame", 6},
        {"TxBrushStyle", 8, 0, "bsDiagCross", 7},
        {"TxHelpType", 2, 0, "htContext", 1},
        {"TxFloodFillStyle", 2, 0, "fsBorder", 1},
        {"TxSelectionType", 3, 0, "seEllipse", 2},
        {"TxPrinterOrientation", 2, 0, "poLandscape", 1},
        {"TxPrintUnits", 2, 0, "puInch", 1},
        {"TxCompression", 3, 0, "cmGroup4", 2},
        {"TxTextJustify", 3, 0, "tjRight", 2},
        {"TxTwainUnits", 7, -1, "unPixels", 5},
        {"TxPixelType", 4, -1, "ptRGB", 2},
        {"TxTwainFileFormat", 11, -1, "tfEXIF", 9},
    };
    const auto enums = TypeLibraryEnums();
    // Fatal, since the loop uses the same index for both lists.
    ASSERT_EQ(enums.size(), std::size(expected));
    QSet<QString> guids;
    for (std::size_t i = 0; i < enums.size(); ++i) {
        const TypeLibEnum& e = enums[i];
        SCOPED_TRACE(e.Name);
        EXPECT_STREQ(e.Name, expected[i].name);
        // Every expected count is at least 2, so once this holds front() and back() have a member
        // to return.
        ASSERT_EQ(e.Members.size(), expected[i].count);
        EXPECT_EQ(e.Members.front().Value, expected[i].first);
        EXPECT_STREQ(e.Members.back().Name, expected[i].lastName);
        EXPECT_EQ(e.Members.back().Value, expected[i].last);
        // Values ascend by one, and only the scanner enumerations start at -1.
        for (std::size_t m = 1; m < e.Members.size(); ++m)
            EXPECT_EQ(e.Members[m].Value, e.Members[m - 1].Value + 1);
        // An enumeration starting at -1 must be marked signed; otherwise its first value would
        // come back as 255.
        EXPECT_EQ(e.SignedByte, expected[i].first == -1);
        // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
        EXPECT_EQ(QString(e.Guid).size(), 38);
        guids.insert(e.Guid);
    }
    EXPECT_EQ(guids.size(), 17);
    EXPECT_STREQ(enums[7].HelpString, "");  // TxHelpType has none
    EXPECT_STREQ(enums[2].HelpString, "Color format.");
}

TEST(TypeLibraryEnumsTest, HostValuesTravelAsTheLowByte) {
    // -1 keeps only its low byte, 0xFF, which is 255; the signed conversion in the next line turns
    // it back into -1.
    EXPECT_EQ(EnumFromHost(ptUnknown), 255);
    EXPECT_EQ(EnumToHost(EnumFromHost(ptUnknown), true), -1);
    // 0x107 is 263; dropping the high byte leaves 7, the same as cfNone.
    EXPECT_EQ(EnumFromHost(0x107), 7);  // no range check
    EXPECT_EQ(EnumToHost(EnumFromHost(cfNone), false), 7);
    EXPECT_EQ(EnumToHost(255, false), 255);
}

}  // namespace
}  // namespace pixmoor::imagebox
