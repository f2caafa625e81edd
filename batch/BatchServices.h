#pragma once

#include "batch/BatchImageBox.h"
#include "platform/gdi/Picture.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace pixmoor {

namespace graphicengine {
class GraphicEngine;
}

// What a file dialog is asked for: title, filter ("|"-separated caption and pattern pairs),
// flags, and the 1-based filter to start on (empty: the one the last dialog left).
struct FileDialogRequest {
    QString title;
    QString filter;
    std::int32_t flags = 0;
    std::optional<std::int32_t> filterIndex;
};

// What the user chose: the full file name ("" when cancelled) and the filter left selected.
struct FileDialogResult {
    QString fileName;
    std::int32_t filterIndex = 0;
};

// Procedures of other parts of the program that the basket commands and the multi-page jobs
// call. The main window binds each slot at start-up to the procedure its comment names; a
// call through a slot that is not bound raises vb::Err 91 naming the procedure, which the
// caller's error handling reports like any other failure.
struct BatchServices {
    // modBitmapPro.LoadPic: (path, load mode, box width, box height, back colour 0x00BBGGRR,
    // actual width, actual height) -> the picture, or nullptr when no decoder read the file.
    // Load mode 2 gives a picture of exactly the box size with the image fitted and centred
    // on the back colour; the actual size is reported by the routes that know it.
    std::function<gdi::PicturePtr(const QString& path, std::int32_t loadAs, std::int32_t width,
                                  std::int32_t height, std::uint32_t backColor,
                                  std::int32_t& actualWidth, std::int32_t& actualHeight)>
        LoadPic;

    // frmMain.gdip.ResizePicture: (bitmap handle, its width, its height, picture kind, fixed
    // width, fixed height, load mode, back colour, keep aspect ratio) -> the picture, or
    // nullptr when none could be made.
    std::function<gdi::PicturePtr(gdi::Handle handle, std::int32_t actualWidth,
                                  std::int32_t actualHeight, std::int32_t pictureKind,
                                  std::int32_t fixedWidth, std::int32_t fixedHeight,
                                  std::int32_t loadAs, std::uint32_t backColor, bool retainRatio)>
        ResizePicture;

    // modProcessAllTasks.fncTaskName: task id -> its list name ("" for an unknown id).
    std::function<QString(std::int16_t functionID)> fncTaskName;

    // modProcessAllTasks.subProcessPages: (first list, task list, image box, second list,
    // mode) applies the task basket to the box; mode -1 every row (batch), 0 the rows up to
    // the selected display row (preview).
    std::function<void(ui::ListView* first, ui::ListView& tasks, BatchImageBox& box,
                       ui::ListView* second, std::int32_t mode)>
        subProcessPages;

    // modCImageX.subCopyRawExifToImageBox: (graphic engine, image box, path of a camera RAW
    // file) copies the RAW file's EXIF into the box; reports and clears its own errors.
    std::function<void(graphicengine::GraphicEngine& engine, BatchImageBox& box, const QString& path)>
        subCopyRawExifToImageBox;

    // modGraphicEngine.gGraphicEngine: the program's one graphic engine, created on first
    // use and kept until the main window shuts down.
    std::function<graphicengine::GraphicEngine&()> gGraphicEngine;

    // modBitmapPro.SaveJPEG2000FromBitmap: (graphic engine, image box, target, rate 1..40,
    // 40 lossless) hands the box's image to the engine as a JPEG of quality 100 and has the
    // engine write the target; reports its own errors; True when the file was written.
    std::function<bool(graphicengine::GraphicEngine& engine, BatchImageBox& box,
                       const QString& target, std::int32_t rate)>
        SaveJPEG2000FromBitmap;

    // modFreeImage.fncSavePicture: (picture, target, FreeImage format, flags) writes the
    // picture in the format, stepping its colour depth down to one the format can write;
    // False when the library wrote no file; raises vb::Err for a format or depth it cannot
    // write at all.
    std::function<bool(const gdi::PicturePtr& picture, const QString& target, std::int32_t format,
                       std::int32_t flags)>
        fncSavePicture;

    // modCommonDialog.subShowOpen and subShowSave.
    std::function<FileDialogResult(const FileDialogRequest&)> subShowOpen;
    std::function<FileDialogResult(const FileDialogRequest&)> subShowSave;

    // modListViewDrapDrop.subDeleteSelectedItems: removes the selected rows of the list and
    // the thumbnails keyed like them, then re-attaches the remaining thumbnails by key.
    std::function<void(ui::ListView& list, ui::ImageList& images)> subDeleteSelectedItems;
};

// The program's one set of bindings.
BatchServices& batchServices();

// Binds every slot whose procedure the program has: the loading pipeline's
// (installLoadingServices), the task executor's, the common file dialogs and the list row
// deletion. subCopyRawExifToImageBox stays unbound until the RAW EXIF tables of the side tools
// exist. The program calls it once before the first batch runs.
void installBatchServices(BatchServices& services);

// The bound procedure of a slot; vb::Err 91 naming `procedure` when it is not bound.
template <typename F>
const F& boundService(const F& slot, const char* procedure) {
    if (!slot)
        throw vb::Err(vb::vbErrObjectNotSet,
                      QStringLiteral("Object variable not set: %1").arg(QLatin1String(procedure)));
    return slot;
}

}  // namespace pixmoor
