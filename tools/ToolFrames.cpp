#include "tools/ToolFrames.h"

#include "batch/BatchImageBox.h"
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/Err.h"

#include <QFile>
#include <QFileInfo>

namespace pixmoor::ToolFrames {

namespace {

template <typename T>
T& bound(T* control, const char* name) {
    if (!control)
        throw vb::Err(
            vb::vbErrObjectNotSet,
            QStringLiteral("Object variable not set: frmMain.%1").arg(QLatin1String(name)));
    return *control;
}

// Puts the file into the work box; false when no loader gave a picture.
bool loadWorkImage(BatchImageBox& box, const QString& source, bool viaLoader) {
    MainWindowBaskets& w = frmMainBaskets();
    if (!viaLoader && fncImageBoxReads(QFileInfo(source).suffix().toLower())) {
        box.Clear();
        box.LoadFromFile(source);
        if (box.ImageLoaded())
            return true;
        // The box read nothing (a GIF while its LZW is off): the loading pipeline reads it.
    }
    std::int32_t width = 0, height = 0;
    const gdi::PicturePtr picture = boundService(batchServices().LoadPic, "modBitmapPro.LoadPic")(
        source, 0, -1, -1, 0xFFFFFF, width, height);
    if (!picture)
        return false;
    ui::PictureBox& pTemp = bound(w.pTemp, "pTemp");
    pTemp.setPicture(picture);
    box.setBMPHandle(pTemp.Picture()->handle());
    return true;
}

QString makeOnce(BatchImageBox& box, const QString& source, const QString& target, bool applyTasks,
                 const FrameShaper& shape, bool viaLoader, bool& notLoaded) {
    MainWindowBaskets& w = frmMainBaskets();
    notLoaded = !loadWorkImage(box, source, viaLoader);
    if (notLoaded)
        return {};
    if (applyTasks)
        boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
            w.lvEdit, bound(w.lvEditBatch, "lvEditBatch"), box, w.lvEditPreview, 0);
    if (shape)
        shape(box);
    if (!box.ImageLoaded())
        return {};
    box.SaveToFile(target);
    return target;
}

}  // namespace

ScopedFrameFile::~ScopedFrameFile() {
    if (!path_.isEmpty())
        QFile::remove(path_);
}

int fncBasketCount() {
    const ui::ListView* pages = frmMainBaskets().lvPages;
    return pages ? pages->listItems().Count() : 0;
}

ui::ListItemPtr fncBasketRow(int position) {
    return bound(frmMainBaskets().lvPages, "lvPages").listItems().Item(position);
}

QString fncMakeWorkFrame(const QString& source, const QString& target, bool applyTasks,
                         const FrameShaper& shape, const QString& routine, bool* notLoaded) {
    std::int32_t line = 10;
    bool viaLoader = false;
    bool unread = false;
    if (!notLoaded)
        notLoaded = &unread;
    *notLoaded = false;
    for (;;) {
        try {
            line = 10;
            BatchImageBox& box = bound(frmMainBaskets().ibTemp, "ibTemp");
            line = 20;
            return makeOnce(box, source, target, applyTasks, shape, viaLoader, *notLoaded);
        } catch (const vb::Err& e) {
            // The box could not read or write the file: once more through the general loader.
            if (e.number() == kImageBoxFailure && !viaLoader) {
                viaLoader = true;
                continue;
            }
            modGlobalErrorHandling::subGlobalErrorHandler(e.description(), e.number(), line,
                                                          routine);
        } catch (...) {
            modGlobalErrorHandling::subHandleCurrentException(line, routine);
        }
        QFile::remove(target);
        return {};
    }
}

}  // namespace pixmoor::ToolFrames
