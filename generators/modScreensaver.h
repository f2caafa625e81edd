#pragma once

#include "batch/BatchImageBox.h"
#include "generators/ImagePack/ImagePack.h"
#include "batch/WorkBoxRows.h"

#include <QString>

#include <cstdint>

// The program writers: a template program copied byte for byte with an ImagePack of the
// chosen pictures appended, as a slide show, a one-picture greeting or screensaver, or a
// screensaver of every basket picture. They work on the main window's controls bound in
// frmMainBaskets() (image basket, task lists, ibTemp, pTemp).
//
// Every program is written to a temporary file in the target's folder, made executable (mode
// 0755 less the umask) and renamed over the target only when complete; a failure leaves an
// existing target as it was and no partial program. Scratch files (converted pictures,
// "plugin.tmp", the ".lst" index files) live in the private temporary folder.
namespace pixmoor::modScreensaver {

// The options written into a slide show; frmSlideShow fills them before MkSlideShow.
extern ImagePack::SlideOptions gSlideOptions;

// The slide-show template carried by the program (resource "PLUGINS", name "SLIDESHOW").
inline constexpr char kSlideShowTemplate[] = ":/PLUGINS/SLIDESHOW";

// The private temporary folder, ending with "/".
QString fncTempFolder();

// `name` with "." + `extension` appended unless its last four characters, lower-cased, are
// that already ("card" and "card.exe.bak" get ".exe", "card.EXE" stays).
QString fncWithExtension(const QString& name, const QString& extension);

// Loads a source file into `box`: the box's own reader for its extensions, the loading
// pipeline for other files (or always when `throughPipeline`), whose picture passes through
// the hidden picture pTemp (`onWorker`: a work box on a worker thread, which takes the picture
// without it). False when the pipeline gave no picture.
bool fncLoadSource(BatchImageBox& box, const QString& path, bool throughPipeline,
                   bool onWorker = false);

// fncLoadSource, and once more through the pipeline when the box's reader fails.
bool fncLoadSourceOrPipeline(BatchImageBox& box, const QString& path, bool onWorker = false);

// Converts one source into the temporary JPEG "temp000" + row + ".jpg" through ibTemp: load,
// the task basket in preview mode when `process` is 1, then JPEG at `quality`. Returns its path,
// or "" when no picture was produced; `notLoaded`, when given, tells whether that was because
// no decoder read the source. A box failure runs the conversion once more through the loading
// pipeline; a failure of that second run reaches the caller. Other errors are reported here
// and give "".
QString SaveTempJPEG(const QString& source, std::int32_t row, std::int16_t quality,
                     std::uint8_t process, bool* notLoaded = nullptr);
// SaveTempJPEG on the box and with the task basket of `place`.
QString fncSaveTempJPEG(const WorkBoxRow& place, const QString& source, std::int32_t row,
                        std::int16_t quality, std::uint8_t process, bool* notLoaded);

// The slide show of every basket row: asks for the target (".exe" appended; an existing file
// is offered for overwriting, No asks again), then writes the slide-show template, the
// pictures, gSlideOptions, index and trailer, with progress and stop.
void MkSlideShow(std::int16_t quality, std::uint8_t process);

// A one-picture program from `templatePath` holding `source` as "Single". With `ask` -1 an
// existing target is offered for replacing (No ends); with any other value it is replaced.
// The picture is converted first: a failed conversion is reported and writes nothing.
void subMakeSingleScreensaver(const QString& templatePath, const QString& target,
                              const QString& source, std::int16_t quality, std::uint8_t process,
                              std::int16_t ask);

// A screensaver holding every basket row, converted with gScreenSaver's Quality and
// ProcessTaskBasket; `ask` as above; progress and stop.
void subGenerateScreenSaver(const QString& templatePath, const QString& target, std::int16_t ask);

}  // namespace pixmoor::modScreensaver
