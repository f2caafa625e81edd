#pragma once

#include "platform/gdi/Picture.h"
#include "platform/ui/ListView.h"

#include <QString>

#include <cstdint>

// The loading pipeline: the one place that decides which decoder reads a file (the graphic
// engine for camera RAW and JPEG 2000, the image session for the common formats and
// metafiles, FreeImage for most others, DevIL for a set of rarer formats) and turns it into
// a picture, optionally fitted into a box on a back colour.
namespace pixmoor {
class BatchImageBox;
class RunReport;
struct tRawSetting;
namespace graphicengine {
class GraphicEngine;
}
}  // namespace pixmoor

namespace pixmoor::modBitmapPro {

// Load modes.
inline constexpr std::int32_t kLoadOwnSize = 0;
inline constexpr std::int32_t kLoadFitDown = 1;
inline constexpr std::int32_t kLoadInBox = 2;

// The extension lists that route a file.
bool fncIsRawExtension(const QString& extension);
bool fncIsDevILExtension(const QString& extension);
bool fncIsGdipExtension(const QString& extension);

// Loads `path` as a picture: mode 0 at its own size (box -1 x -1), mode 2 a picture of exactly
// `width` x `height` filled with `backColor` (0x00BBGGRR) with the image fitted and centred.
// `actualWidth`/`actualHeight` receive the size of the decoded image before fitting. The
// decoder reads the format the content shows, whatever the name says; when it refuses the file,
// the next decoder that reads that content is tried. A header that declares a size beyond the
// engine's limits, or more than the file holds, is refused before any decoder runs. Returns
// nullptr when no decoder produced a picture; never throws.
gdi::PicturePtr LoadPic(const QString& path, std::int32_t loadAs, std::int32_t width,
                        std::int32_t height, const std::uint32_t& backColor,
                        std::int32_t& actualWidth, std::int32_t& actualHeight);

// Why a file gives no picture, in a few words for a closing report: the size guard's
// refusal (format and declared size), the format that no decoder could read, or that the
// format is unknown or the file missing.
QString fncRefusalText(const QString& path);
// Adds the basket row `item` (its display name) whose file `path` gave no picture to the
// closing report of a job, with the reason.
void subReportNotLoaded(RunReport& report, const QString& item, const QString& path);

// Develops a camera RAW file with the given values (whatever the Preferences say) into a
// picture at its own size; nullptr when it cannot be read. Errors as LoadPic; never throws.
gdi::PicturePtr LoadRawPic(const QString& path, const tRawSetting& development);

// A new picture of the box drawn from `picture`; nullptr on any error.
gdi::PicturePtr fncResizePicture(const gdi::PicturePtr& picture, std::int32_t loadAs,
                                 std::int32_t width, std::int32_t height, std::uint32_t backColor);

// The main window's task lists that a preview of the task basket runs with: the display
// list of the browse pane, the hidden basket list, the display list of the task pane.
struct TaskLists {
    ui::ListView* lvEdit = nullptr;
    ui::ListView* lvEditBatch = nullptr;
    ui::ListView* lvEditPreview = nullptr;
};

// Loads `path` into `box` for viewing: TIFF and JPEG through the box itself (a blank page is
// left as it is), everything else through LoadPic. With `applyTasks` 1 the task basket is
// previewed on it; then the box takes `colorFormat`. Errors are reported, never raised.
void fncViewImageFile(const QString& path, BatchImageBox& box, std::int16_t colorFormat,
                      std::uint8_t applyTasks, const TaskLists& lists);

// Writes the image of `box` as a JPEG 2000 file (".jp2" or ".j2k") through the engine at
// `quality` 1..40 (40 lossless). The image reaches the engine uncompressed, so a lossless file
// holds exactly the box's pixels. Errors are reported; false when no file was written.
bool SaveJPEG2000FromBitmap(graphicengine::GraphicEngine& engine, BatchImageBox& box,
                            const QString& path, std::int32_t quality);

// Scales an image size down into a box keeping its aspect ratio; a size that fits is kept.
void subFitInBox(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t boxWidth,
                 std::int32_t boxHeight, std::int32_t& outWidth, std::int32_t& outHeight);

}  // namespace pixmoor::modBitmapPro
