#pragma once

#include <QImage>
#include <QString>

#include <ctime>

namespace pixmoor::graphicengine {

// Development values of a camera RAW decode, in the order the program keeps them.
struct RawDevelopment {
    int whiteBalance = 0;        // 0 none (daylight), 1 automatic, 2 as shot by the camera
    float redMultiplier = 1.0f;  // red and blue scale, daylight = 1.0; 0 or less leaves 1.0
    float blueMultiplier = 1.0f;
    float brightness = 1.0f;        // 1.0 = normal
    float blackPoint = -1.0f;       // sensor black level; below 0 = the camera's own
    int documentMode = 0;           // 0 normal, 1 no colour and no interpolation, 2 totally raw
    int interpolationQuality = -1;  // -1 default (AHD), 0 bilinear, 1 VNG, 2 PPG, 3 AHD
    int halfSize = 0;               // non-zero: half-size output, no interpolation needed
    float bilateralDomain = 0.0f;   // noise reduction: both above 0 switch it on
    float bilateralRange = 0.0f;
};

// What LibRaw itself reads of a RAW file's shooting data; used where the file carries no
// TIFF-structured EXIF block.
struct RawShootingInfo {
    QString make, model, description, artist;
    float iso = 0, shutter = 0, aperture = 0, focalLength = 0;
    std::time_t timestamp = 0;
};

namespace RawDecoder {

// Full decode of the sensor data with the development values; oriented as the camera says.
QImage develop(const QString& file, const RawDevelopment& settings);

// The preview picture the camera stored in the file (usually a full-size JPEG), oriented as
// the camera says. Throws when the file has none.
QImage embeddedPreview(const QString& file);

RawShootingInfo shootingInfo(const QString& file);

// Noise-reduction strength handed to LibRaw's wavelet denoising for the two filter values.
float denoiseThreshold(float domain, float range);

}  // namespace RawDecoder

}  // namespace pixmoor::graphicengine
