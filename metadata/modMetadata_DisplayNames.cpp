// The captions under which the EXIF list shows attribute names.
#include "metadata/modMetadata.h"

#include "core/errors/modGlobalErrorHandling.h"

namespace pixmoor::modMetadata {

namespace {

// One row pairs a tag name with its caption. Both are literals that live as long as the program,
// so rows hold plain pointers and nothing is freed.
struct ExifDisplayName {
    // Compared whole and with case, so the spelling must be exactly the one the caller passes in.
    const char* tagName;
    // Converted with fromLatin1, so captions should stay plain ASCII; a UTF-8 encoded accent would
    // come out as two wrong characters.
    const char* caption;
};

// ExifDisplayNames: tag names and captions in the order they are compared.
constexpr ExifDisplayName kExifDisplayNames[] = {
    {"CFARepeatPatternDim", "CFA Repeat Pattern Dimension"},
    {"CFAPattern", "CFA Pattern"},
    {"BatteryLevel", "Battery Level"},
    {"ExposureTime", "Exposure Time"},
    {"FNumber", "F-Number"},
    {"ExifOffset", "Exif Offset"},
    {"InterColorProfile", "Inter Color Profile"},
    {"ExposureProgram", "Exposure Program"},
    {"SpectralSensitivity", "Spectral Sensitivity"},
    {"ISOSpeedRatings", "ISO Speed Ratings"},
    {"ExifVersion", "Exif Version"},
    {"DateTimeOriginal", "Date/Time Original"},
    {"DateTimeDigitized", "Date/Time Digitized"},
    {"ComponentsConfiguration", "Components Configuration"},
    {"CompressedBitsPerPixel", "Compressed BPP"},
    {"ShutterSpeedValue", "Shutter Speed Value"},
    {"ApertureValue", "Aperture Value"},
    {"BrightnessValue", "Brightness Value"},
    {"ExposureBiasValue", "Exposure Bias Value"},
    {"MaxApertureValue", "Max. Aperture Value"},
    {"SubjectDistance", "Subject Distance"},
    {"MeteringMode", "Metering Mode"},
    {"LightSource", "Light Source"},
    {"FocalLength", "Focal Length"},
    {"SubjectArea", "Subject Area"},
    {"MakerNote", "Maker Note"},
    {"UserComment", "User Comment"},
    {"SubSecTime", "Sub-Second Time"},
    {"SubSecTimeOriginal", "Sub-Second Time Original"},
    {"SubSecTimeDigitized", "Sub-Second Time Digitized"},
    {"FlashPixVersion", "Flash Pix Version"},
    {"ColorSpace", "Color Space"},
    {"ExifImageWidth", "Exif Image Width"},
    {"ExifImageLength", "Exif Image Length"},
    {"RelatedAudioFile", "Related Audio File"},
    {"InteroperabilityOffset", "Interoperability Offset"},
    {"FlashEnergy", "Flash Energy"},
    {"SpatialFrequencyResponse", "Spatial Frequency Response"},
    {"FocalPlaneXResolution", "Focal Plane X Resolution"},
    {"FocalPlaneYResolution", "Focal Plane Y Resolution"},
    {"FocalPlaneResolutionUnit", "Focal Plane Resolution Unit"},
    {"SubjectLocation", "Subject Location"},
    {"ExposureIndex", "Exposure Index"},
    {"SensingMethod", "Sensing Method"},
    {"FileSource", "File Source"},
    {"SceneType", "Scene Type"},
    {"CustomRendered", "Custom Rendered"},
    {"ExposureMode", "Exposure Mode"},
    {"WhiteBalance", "White Balance"},
    {"DigitalZoomRatio", "Digital Zoom Ratio"},
    {"FocalLengthIn35mmFilm", "FocalLength In 35mm Film"},
    {"SceneCaptureType", "Scene Capture Type"},
    {"GainControl", "Gain Control"},
    {"DeviceSettingDescription", "Device Setting Description"},
    {"SubjectDistanceRange", "Subject Distance Range"},
    {"ImageUniqueID", "Image Unique ID"},
    {"NewSubfileType", "New Subfile Type"},
    {"SubfileType", "Subfile Type"},
    {"BitsPerSample", "Bits Per Sample"},
    {"PhotometricInterpretation", "Photometric Interpretation"},
    {"FillOrder", "Fill Order"},
    {"ImageDescription", "Image Description"},
    {"StripOffsets", "Strip Offsets"},
    {"SamplesPerPixel", "Samples Per Pixel"},
    {"RowsPerStrip", "Rows Per Strip"},
    {"StripByteCounts", "Strip Byte Counts"},
    {"XResolution", "X Resolution"},
    {"YResolution", "Y Resolution"},
    {"PlanarConfiguration", "Planar Configuration"},
    {"ResolutionUnit", "Resolution Unit"},
    {"PageNumber", "Page Number"},
    {"TransferFunction", "Transfer Function"},
    {"DateTime", "Date/Time"},
    {"WhitePoint", "White Point"},
    {"PrimaryChromaticities", "Primary Chromaticities"},
    {"ColorMap", "Color Map"},
    {"JPEGInterchangeFormat", "JPEG Interchange Format"},
    {"JPEGInterchangeFormatLength", "JPEG Interchange Format Length"},
    {"YCbCrCoefficients", "YCbCr Coefficients"},
    {"YCbCrSubSampling", "YCbCr SubSampling"},
    {"YCbCrPositioning", "YCbCr Positioning"},
    {"ReferenceBlackWhite", "Reference Black/White"},
    {"GPSInfo", "GPS Info"},
    {"PixelXDimension", "Pixel X Dimension"},
    {"PixelYDimension", "Pixel Y Dimension"},
};
// Pins the number of rows, so a row lost or added by accident stops the build. Change the number
// together with the table.
static_assert(std::size(kExifDisplayNames) == 85);

}  // namespace

// Walks the table and returns the caption of the row whose name equals the argument: "FNumber"
// gives "F-Number". Because whole names are compared, "DateTime" does not stop at the earlier
// "DateTimeOriginal" row. A name without a row, such as "Flash", gives an empty string, which
// callers must tell apart from a caption.
QString fncFormattedAttributed(const QString& name) {
    try {
        // Set before the search so that the shared text already names this activity if something
        // below throws. It is not cleared afterwards and keeps this value until other code sets it
        // again.
        modGlobalErrorHandling::gstrTrappingString =
            QStringLiteral("Formatting Exif Attribute name");
        // The first equal name wins. No tag name occurs twice here, so the order of the rows does
        // not change a result.
        for (const ExifDisplayName& row : kExifDisplayNames)
            if (name == QLatin1String(row.tagName))
                return QString::fromLatin1(row.caption);
        return {};
    } catch (...) {
        // The step number is fixed at 10 because this function does not track its progress.
        modGlobalErrorHandling::subHandleCurrentException(
            10, QStringLiteral("modMetadata.fncFormattedAttributed"));
        // After an error the raw tag name comes back, so the caller still has a label. This
        // differs from the empty string for a name that is merely not listed.
        return name;
    }
}

}  // namespace pixmoor::modMetadata
