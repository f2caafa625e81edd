/*
 * Describes the image box's enumerations as data, so that type information can be built from
 * names, values, GUIDs and help texts. A constant array per enumeration holds its members, kEnums
 * gathers those arrays into one list by way of spans, and TypeLibraryEnums hands the list out. The
 * spans point into the arrays, so both levels have static storage and nothing is copied or freed.
 * The values come from the enumerators in the header, which stays the one place where a number is
 * set.
 */
#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"

#include <array>

namespace pixmoor::imagebox {

namespace {

// Makes the name and the value from one token, so the two cannot drift apart: MEMBER(pucm) becomes
// {"pucm", 0}. The name is the spelling as written, so renaming an enumerator also changes the
// published name.
#define MEMBER(name)    \
    TypeLibEnumMember { \
#name, name     \
    }

// The array lengths are deduced from the lists, so an enumerator added in the header but not here
// goes unreported by the compiler and is simply absent from the description.
constexpr std::array kFlipMode{MEMBER(fmHoriz), MEMBER(fmVert)};
constexpr std::array kGraphicsFormat{MEMBER(gfBMP), MEMBER(gfGIF), MEMBER(gfJPG),
                                     MEMBER(gfPCX), MEMBER(gfPNG), MEMBER(gfWBMP),
                                     MEMBER(gfPSD), MEMBER(gfTIF), MEMBER(gfPDF)};
constexpr std::array kColorFormat{MEMBER(cf24bit),   MEMBER(cf256Color),    MEMBER(cf256Grayscale),
                                  MEMBER(cf16Color), MEMBER(cf16Grayscale), MEMBER(cfMono),
                                  MEMBER(cfMonoBW),  MEMBER(cfNone)};
constexpr std::array kWMStyle{MEMBER(wmCentre), MEMBER(wmSingle), MEMBER(wmTile), MEMBER(wmWrap)};
constexpr std::array kPenMode{
    MEMBER(pmBlack),       MEMBER(pmWhite),      MEMBER(pmNop),         MEMBER(pmNot),
    MEMBER(pmCopy),        MEMBER(pmNotCopy),    MEMBER(pmMergePenNot), MEMBER(pmMaskPenNot),
    MEMBER(pmMergeNotPen), MEMBER(pmMaskNotPen), MEMBER(pmMerge),       MEMBER(pmNotMerge),
    MEMBER(pmMask),        MEMBER(pmNotMask),    MEMBER(pmXor),         MEMBER(pmNotXor)};
constexpr std::array kPenStyle{MEMBER(psSolid),      MEMBER(psDash),       MEMBER(psDot),
                               MEMBER(psDashDot),    MEMBER(psDashDotDot), MEMBER(psClear),
                               MEMBER(psInsideFrame)};
constexpr std::array kBrushStyle{MEMBER(bsSolid),    MEMBER(bsClear),     MEMBER(bsHorizontal),
                                 MEMBER(bsVertical), MEMBER(bsFDiagonal), MEMBER(bsBDiagonal),
                                 MEMBER(bsCross),    MEMBER(bsDiagCross)};
constexpr std::array kHelpType{MEMBER(htKeyword), MEMBER(htContext)};
constexpr std::array kFloodFillStyle{MEMBER(fsSurface), MEMBER(fsBorder)};
constexpr std::array kSelectionType{MEMBER(seNone), MEMBER(seRectangle), MEMBER(seEllipse)};
constexpr std::array kPrinterOrientation{MEMBER(poPortrait), MEMBER(poLandscape)};
constexpr std::array kPrintUnits{MEMBER(pucm), MEMBER(puInch)};
constexpr std::array kCompression{MEMBER(cmNone), MEMBER(cmPackBits), MEMBER(cmGroup4)};
constexpr std::array kTextJustify{MEMBER(tjLeft), MEMBER(tjCenter), MEMBER(tjRight)};
// The first member is -1, so position and value differ by one: unInches sits at index 1 with value
// 0. Members have to be found by Value, not by index.
constexpr std::array kTwainUnits{MEMBER(unUnknown), MEMBER(unInches), MEMBER(unCentimeters),
                                 MEMBER(unPicas),   MEMBER(unPoints), MEMBER(unTwips),
                                 MEMBER(unPixels)};
constexpr std::array kPixelType{MEMBER(ptUnknown), MEMBER(ptBW), MEMBER(ptGray), MEMBER(ptRGB)};
// These numbers are independent of TxGraphicsFormat: BMP is 2 here and 0 there, PNG is 7 here and
// 4 there, so passing a value from one to the other needs a mapping.
constexpr std::array kTwainFileFormat{MEMBER(tfUnknown), MEMBER(tfTIFF),     MEMBER(tfPICT),
                                      MEMBER(tfBMP),     MEMBER(tfXBM),      MEMBER(tfJPEG),
                                      MEMBER(tfFPX),     MEMBER(tfTIFFMult), MEMBER(tfPNG),
                                      MEMBER(tfSPIFF),   MEMBER(tfEXIF)};

#undef MEMBER

// The last field must be true for an enumeration with a -1 member, as in the final three rows.
// EnumFromHost cuts -1 to the byte 255, and EnumToHost turns that back into -1 with the flag but
// into 255 without it. Each row spells out TypeLibEnum because std::array deduces its element type
// from the rows.
const std::array kEnums{
    TypeLibEnum{"TxFlipMode", "{62E57FC7-1CCD-11D7-8344-00C1261173F0}",
                "Mode of operation of Flip Method.", kFlipMode, false},
    TypeLibEnum{"TxGraphicsFormat", "{62E57FC8-1CCD-11D7-8344-00C1261173F0}",
                "File format used for loading and saving.", kGraphicsFormat, false},
    TypeLibEnum{"TxColorFormat", "{62E57FC9-1CCD-11D7-8344-00C1261173F0}", "Color format.",
                kColorFormat, false},
    TypeLibEnum{"TxWMStyle", "{62E57FCA-1CCD-11D7-8344-00C1261173F0}",
                "Merged image (watermark) style.", kWMStyle, false},
    TypeLibEnum{"TxPenMode", "{62E57FCB-1CCD-11D7-8344-00C1261173F0}", "Mode of the drawing pen.",
                kPenMode, false},
    TypeLibEnum{"TxPenStyle", "{62E57FCC-1CCD-11D7-8344-00C1261173F0}", "Style of the drawing pen.",
                kPenStyle, false},
    TypeLibEnum{"TxBrushStyle", "{62E57FCD-1CCD-11D7-8344-00C1261173F0}",
                "Style of the drawing brush.", kBrushStyle, false},
    TypeLibEnum{"TxHelpType", "{62E57FCE-1CCD-11D7-8344-00C1261173F0}", "", kHelpType, false},
    TypeLibEnum{"TxFloodFillStyle", "{A4926500-20A1-11D7-8344-00C1261173F0}",
                "Defines the behaviour of the FloodFill method.", kFloodFillStyle, false},
    TypeLibEnum{"TxSelectionType", "{D7D6DF41-394C-11D7-8344-00C1261173F0}",
                "Shape of the selected region of the image.", kSelectionType, false},
    TypeLibEnum{"TxPrinterOrientation", "{069201A0-73F6-11D7-8344-00C1261173F0}",
                "Orientation of the selected printer.", kPrinterOrientation, false},
    TypeLibEnum{"TxPrintUnits", "{069201A1-73F6-11D7-8344-00C1261173F0}",
                "Units of measurement for printing.", kPrintUnits, false},
    TypeLibEnum{"TxCompression", "{7AD329A0-DAD4-11D7-8697-00C1261173F0}",
                "Compression method used to save files.", kCompression, false},
    TypeLibEnum{"TxTextJustify", "{2E0C1B42-2354-11D8-8670-00C1261173F0}", "Text justification.",
                kTextJustify, false},
    TypeLibEnum{"TxTwainUnits", "{0B5039A4-9704-11D8-8671-00C1261173F0}",
                "Enumeration for the available units of measure.", kTwainUnits, true},
    TypeLibEnum{"TxPixelType", "{0B5039A9-9704-11D8-8671-00C1261173F0}",
                "Enumeration for the available values of TwainPixelType.", kPixelType, true},
    TypeLibEnum{"TxTwainFileFormat", "{FE3037BF-53F6-4D54-B3DB-C8C9F84B58C6}",
                "Enumeration for the available file formats for TWAIN file transfer.",
                kTwainFileFormat, true},
};

}  // namespace

// The returned span takes its length from kEnums and stays valid for the life of the program, as
// do the member spans inside it.
std::span<const TypeLibEnum> TypeLibraryEnums() {
    return kEnums;
}

}  // namespace pixmoor::imagebox
