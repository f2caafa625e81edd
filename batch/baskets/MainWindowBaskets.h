#pragma once

#include "batch/BatchImageBox.h"
#include "batch/baskets/JpegSnapshot.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;

namespace pixmoor {

// The controls and shared state of the main window that the basket commands work on. The
// main window owns the controls and binds them here when it loads; the commands reach them
// only through this object.
struct MainWindowBaskets {
    // Image basket: rows of ImageBasketItem, thumbnails keyed by the row key.
    ui::ListView* lvPages = nullptr;
    ui::ImageList* ilPages = nullptr;
    // Hidden scratch lists: the records of a basket file being opened (text = path, sub-item
    // 1 = description) and the distinct source paths of a basket being saved.
    ui::ListView* lvTemp = nullptr;
    QStringList lstUniqueFiles;
    // The preview box, also the work box that splits multi-page files while a basket opens.
    BatchImageBox* ibMain = nullptr;
    // The hidden work box of batch jobs, generators and side tools, and the hidden picture that
    // receives pictures decoded by the loading pipeline (its Tag names the file it holds).
    BatchImageBox* ibTemp = nullptr;
    ui::PictureBox* PicTiff = nullptr;
    // The main window's own progress bar, one step per basket-file record.
    ui::ProgressBar* pbQueue = nullptr;
    // Sets the text of the status bar panel "queue". The basket's thumbnail size is
    // modMain::glngQueueThumbWidth by glngQueueThumbHeight.
    std::function<void(const QString& text)> setQueueStatus;

    // Task basket: the hidden task list and its two display lists, row-parallel.
    ui::ListView* lvEdit = nullptr;
    ui::ListView* lvEditPreview = nullptr;
    ui::ListView* lvEditBatch = nullptr;
    // True while a task was previewed but not confirmed.
    bool blnPreviewed = false;
    // Lays out the panes again after the preview changed.
    std::function<void()> subResize;
    // The main window itself, which the screen capture hides, shows, minimises and maximises.
    QWidget* frmMain = nullptr;
    // The EXIF and IPTC lists of the metadata pane.
    ui::ListView* lvExif = nullptr;
    ui::ListView* lvIPTC = nullptr;

    // Task editing: the preview as loaded and as last confirmed (JPEG bytes), and which
    // display list the user works in (0 lvEdit, 1 lvEditPreview). The preview hands over the
    // original image's encoding, made when it is first read.
    JpegSnapshot gvarOriginalImage;
    QByteArray gvarConfirmedImage;
    std::int32_t glngEditMode = 0;

    // Hidden work pictures of the effect tasks: the image to process and the drawn result.
    ui::PictureBox* pTemp = nullptr;
    ui::PictureBox* pDest = nullptr;
};

// The main window's one instance.
MainWindowBaskets& frmMainBaskets();

}  // namespace pixmoor
