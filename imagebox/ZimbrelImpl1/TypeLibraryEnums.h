#pragma once

#include <cstdint>
#include <span>

namespace pixmoor::imagebox {

// The enumerations of the image box's type library. Hosts pass their values as plain 32-bit
// integers; the image control receives the low byte (EnumFromHost) and gives values out as
// 32-bit integers (EnumToHost).

enum TxFlipMode : std::int32_t { fmHoriz = 0, fmVert = 1 };

enum TxGraphicsFormat : std::int32_t {
    gfBMP = 0,
    gfGIF = 1,
    gfJPG = 2,
    gfPCX = 3,
    gfPNG = 4,
    gfWBMP = 5,
    gfPSD = 6,
    gfTIF = 7,
    gfPDF = 8
};

enum TxColorFormat : std::int32_t {
    cf24bit = 0,
    cf256Color = 1,
    cf256Grayscale = 2,
    cf16Color = 3,
    cf16Grayscale = 4,
    cfMono = 5,
    cfMonoBW = 6,
    cfNone = 7
};

enum TxWMStyle : std::int32_t { wmCentre = 0, wmSingle = 1, wmTile = 2, wmWrap = 3 };

enum TxPenMode : std::int32_t {
    pmBlack = 0,
    pmWhite = 1,
    pmNop = 2,
    pmNot = 3,
    pmCopy = 4,
    pmNotCopy = 5,
    pmMergePenNot = 6,
    pmMaskPenNot = 7,
    pmMergeNotPen = 8,
    pmMaskNotPen = 9,
    pmMerge = 10,
    pmNotMerge = 11,
    pmMask = 12,
    pmNotMask = 13,
    pmXor = 14,
    pmNotXor = 15
};

enum TxPenStyle : std::int32_t {
    psSolid = 0,
    psDash = 1,
    psDot = 2,
    psDashDot = 3,
    psDashDotDot = 4,
    psClear = 5,
    psInsideFrame = 6
};

enum TxBrushStyle : std::int32_t {
    bsSolid = 0,
    bsClear = 1,
    bsHorizontal = 2,
    bsVertical = 3,
    bsFDiagonal = 4,
    bsBDiagonal = 5,
    bsCross = 6,
    bsDiagCross = 7
};

enum TxHelpType : std::int32_t { htKeyword = 0, htContext = 1 };

enum TxFloodFillStyle : std::int32_t { fsSurface = 0, fsBorder = 1 };

enum TxSelectionType : std::int32_t { seNone = 0, seRectangle = 1, seEllipse = 2 };

enum TxPrinterOrientation : std::int32_t { poPortrait = 0, poLandscape = 1 };

enum TxPrintUnits : std::int32_t { pucm = 0, puInch = 1 };

enum TxCompression : std::int32_t { cmNone = 0, cmPackBits = 1, cmGroup4 = 2 };

enum TxTextJustify : std::int32_t { tjLeft = 0, tjCenter = 1, tjRight = 2 };

enum TxTwainUnits : std::int32_t {
    unUnknown = -1,
    unInches = 0,
    unCentimeters = 1,
    unPicas = 2,
    unPoints = 3,
    unTwips = 4,
    unPixels = 5
};

enum TxPixelType : std::int32_t { ptUnknown = -1, ptBW = 0, ptGray = 1, ptRGB = 2 };

enum TxTwainFileFormat : std::int32_t {
    tfUnknown = -1,
    tfTIFF = 0,
    tfPICT = 1,
    tfBMP = 2,
    tfXBM = 3,
    tfJPEG = 4,
    tfFPX = 5,
    tfTIFFMult = 6,
    tfPNG = 7,
    tfSPIFF = 8,
    tfEXIF = 9
};

// A value passed in by a host reaches the image control as its low byte, unchecked.
constexpr std::uint8_t EnumFromHost(std::int32_t value) {
    return std::uint8_t(value);
}
// A value given out: the enumeration value as a 32-bit integer. The scanner enumerations that
// know -1 hold it as the byte 255, which reads back as -1 (a signed byte).
constexpr std::int32_t EnumToHost(std::uint8_t value, bool signedByte) {
    return signedByte ? std::int32_t(std::int8_t(value)) : std::int32_t(value);
}

// The type library's description of one enumeration, for the COM face's type information.
struct TypeLibEnumMember {
    const char* Name;
    std::int32_t Value;
};
struct TypeLibEnum {
    const char* Name;
    const char* Guid;
    const char* HelpString;  // "" when the type library gives none
    std::span<const TypeLibEnumMember> Members;
    bool SignedByte;  // holds -1 and gives it out unchanged
};
// The seventeen enumerations in type-library order, version 1.0 each.
std::span<const TypeLibEnum> TypeLibraryEnums();

}  // namespace pixmoor::imagebox
