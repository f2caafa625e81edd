#pragma once

#include "platform/imageformat/HeaderBytes.h"

#include <QString>

namespace pixmoor::imageformat {

// Image formats as their content tells them, whatever the file's name says.
enum class Kind {
    Unknown,
    Bmp,
    Gif,
    Jpeg,
    Jpeg2000,
    JpegXr,
    Png,
    Mng,
    Jng,
    Tiff,
    Psd,
    Pcx,
    Dcx,
    Dds,
    Ico,
    Cur,
    Pbm,
    Pgm,
    Ppm,
    Pam,
    Pfm,
    Sgi,
    SunRaster,
    Xbm,
    Xpm,
    Hdr,
    Exr,
    WebP,
    Iff,
    Psp,
    Emf,
    Wmf,
    Wbmp,
    Tga,
    Heif,
    Pdf,
};

// The format of the data by its signature. Formats without one are recognised by a header
// that holds together: WBMP when its rows fill the data exactly, TGA when every header field
// has a value the format allows; both are tried only when no signature matched.
Kind fncDetect(const HeaderBytes& bytes);
Kind fncDetectFile(const QString& path);

// The format's name as the user knows it: "JPEG 2000", "TGA", "PNG".
QString fncKindName(Kind kind);

}  // namespace pixmoor::imageformat
