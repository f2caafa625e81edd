#pragma once

#include "batch/loading/OutsideLibrary.h"

#include <FreeImage.h>

namespace pixmoor {

// The FreeImage routines the program calls, resolved from the shared library at first use.
class FreeImageLibrary : public OutsideLibrary {
public:
    // The program's one FreeImage; nullptr-free: calls go through require() or available().
    static FreeImageLibrary& instance();
    // Points the program at another library file (tests use a missing one); the library is
    // loaded again on the next use. An empty name restores the system's FreeImage.
    static void setFileName(const QString& fileName);

#define PIXMOOR_FI(name) decltype(::name)* name = nullptr;
#define PIXMOOR_FI_ROUTINES(X)                                                                     \
    X(FreeImage_Initialise)                                                                        \
    X(FreeImage_GetFileType) X(FreeImage_GetFIFFromFilename) X(FreeImage_FIFSupportsReading) X(    \
        FreeImage_FIFSupportsWriting) X(FreeImage_FIFSupportsExportType)                           \
        X(FreeImage_FIFSupportsExportBPP) X(FreeImage_GetFormatFromFIF) X(                         \
            FreeImage_GetFIFExtensionList) X(FreeImage_Load) X(FreeImage_Save) X(FreeImage_Unload) \
            X(FreeImage_Allocate) X(FreeImage_GetBPP) X(FreeImage_GetWidth) X(FreeImage_GetHeight) \
                X(FreeImage_GetPitch) X(FreeImage_GetBits) X(FreeImage_GetScanLine) X(             \
                    FreeImage_GetPalette) X(FreeImage_GetColorsUsed) X(FreeImage_GetColorType)     \
                    X(FreeImage_GetImageType) X(FreeImage_GetInfoHeader) X(                        \
                        FreeImage_ConvertTo4Bits) X(FreeImage_ConvertTo8Bits)                      \
                        X(FreeImage_ConvertToGreyscale) X(FreeImage_ConvertTo16Bits555) X(         \
                            FreeImage_ConvertTo16Bits565) X(FreeImage_ConvertTo24Bits)             \
                            X(FreeImage_ConvertTo32Bits) X(FreeImage_ConvertToStandardType) X(     \
                                FreeImage_ToneMapping) X(FreeImage_Threshold) X(FreeImage_Dither)  \
                                X(FreeImage_ColorQuantize) X(FreeImage_ColorQuantizeEx)            \
                                    X(FreeImage_Rescale) X(FreeImage_GetDotsPerMeterX) X(          \
                                        FreeImage_GetDotsPerMeterY) X(FreeImage_SetDotsPerMeterX)  \
                                        X(FreeImage_SetDotsPerMeterY) X(FreeImage_IsTransparent)   \
                                            X(FreeImage_HasPixels) X(FreeImage_GetRedMask)         \
                                                X(FreeImage_FIFSupportsNoPixels)                   \
                                                    X(FreeImage_SaveToHandle)
    PIXMOOR_FI_ROUTINES(PIXMOOR_FI)
#undef PIXMOOR_FI

private:
    explicit FreeImageLibrary(const QString& fileName) : OutsideLibrary(fileName) {}
    bool resolveAll() override;
};

// The system's FreeImage library file.
inline constexpr const char* kFreeImageFile = "libfreeimage.so.3";

}  // namespace pixmoor
