#pragma once

#include "batch/BatchImageBox.h"

#include <QString>

#include <cstdint>
#include <functional>

// The batch writer: the twenty output formats of the batch and how each is written from the
// work image box (the box's own writers, FreeImage, DevIL or the graphic engine), with the
// per-format options of the batch output settings (gSaveSingle.tSetting).
namespace pixmoor::modSaveToAllFormat {

// Number of output formats; indexes run from 0 to kFormatCount - 1.
inline constexpr std::int32_t kFormatCount = 20;

// The extension of an output format index, lower case without the dot; "" outside 0..19.
QString fncFormatExtension(std::int32_t formatIndex);

// Bits per pixel of an icon colour-depth code: 1 -> 8, 2 -> 4, 3 -> 2, 4 -> 1, any other 24.
std::int32_t fncColorDepthBits(std::int32_t iconDepth);

// Writes the box's current image to `target` in the format of its lower-cased extension,
// setting the box's format properties from gSaveSingle.tSetting first (they stay set). An
// existing target is replaced only by a complete new file. True when the file was written;
// False when the extension has no writer, a library wrote nothing, or an error stopped the
// write (a box failure shows the permission message, other errors the error report). With
// `refusal` given, the permission message is put there instead of shown, for a caller that
// tells it once for many writes. A write that failed because the target's disk is full
// (fncDiskFull) tells nothing and throws vb::Err 61 (disk full) naming the folder. With
// `lostMetadata` given, a written file's missing metadata blocks are put there, joined by ", "
// (for TIFF that FreeImage writes, every block the image holds).
bool fncSaveToManyFormats(BatchImageBox& box, const QString& target, QString* refusal = nullptr,
                          QString* lostMetadata = nullptr);

// True when a write of about `bytesNeeded` bytes into `folder` can have failed for want of
// room: the folder may be written and its file system has fewer free bytes than that.
bool fncDiskFull(const QString& folder, std::int64_t bytesNeeded);

// The free bytes of the file system holding a folder (-1 when unknown). Tests put their own
// query in place; an empty function restores the system's. Returns the one in place before.
using FreeSpaceQuery = std::function<std::int64_t(const QString& folder)>;
FreeSpaceQuery setFreeSpaceQuery(FreeSpaceQuery query);

// The preview save's writer: the roads of fncSaveToManyFormats with the options of
// gSavePreview.iFormat, except that BMP, TGA and SGI are written in true colour, GIF in 256
// colours, PCX and PDF in the image's own colour format, PCX without and PSD with the
// "Software" attribute. True for an empty target (a cancelled dialog, nothing written) and
// when the file was written; False otherwise, after the error report for any error.
bool fncSavePreview(BatchImageBox& box, const QString& target);

// The message of a write refused by the image box.
extern const QString kPermissionMessage;

}  // namespace pixmoor::modSaveToAllFormat
