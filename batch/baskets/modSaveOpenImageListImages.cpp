// The image basket commands of modSaveOpenImageList: ".ibf" and ".ibd" files, the rows of
// one file, new basket and removal.

#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/baskets/clsFile.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "core/errors/modMain.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/BasketAdding.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "platform/app/TempFolder.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QFile>
#include <QSet>

#include <vector>

namespace pixmoor::modSaveOpenImageList {
namespace {

// Columns of the basket rows (sub-item numbers).
enum BasketColumn : int {
    colResolution = 1,
    colSize = 2,
    colType = 3,
    colPath = 4,
    // subAddBasketRow leaves this one alone; fncOpenImageBasket fills it afterwards, on the first
    // row of a file.
    colDescription = 5,
};

// These two values double as filter positions: subSaveImageBasket passes the dialog's filterIndex
// on as the kind, so they must follow the order of the entries in kSaveFilter.
constexpr std::int16_t kFavoriteFile = 1;
constexpr std::int16_t kDescriptionFile = 2;
constexpr std::int32_t kDialogFlags = 5;  // read-only box hidden
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kThumbnailOfBox = 2;  // load mode: the box size, image fitted and centred
constexpr std::int32_t kBitmapPicture = 1;
// Far beyond any real basket; bounds what a damaged or hostile file can make us allocate.
constexpr qsizetype kMaxBasketRecords = 1000000;

const QString kOpenFilter = QStringLiteral(
    "Image basket formats (*.ibf;*.ibd)|*.ibf;*.ibd|Image basket favorite file (*.ibf)|*.ibf|"
    "Image basket description file (*.ibd)|*.ibd|");
const QString kSaveFilter = QStringLiteral(
    "Image basket favorite file (*.ibf)|*.ibf|Image basket description file (*.ibd)|*.ibd|");

struct BasketRecord {
    QString path;
    QString description;
};

// Called before a record is read, so a file of exactly 1000000 records still loads and one more
// raises the overflow error. Both readers run before fncOpenImageBasket clears anything, so the
// basket survives that error.
void checkRecordCount(const std::vector<BasketRecord>& records) {
    if (static_cast<qsizetype>(records.size()) >= kMaxBasketRecords)
        throw vb::Err(vb::vbErrOverflow, QStringLiteral("The basket file holds too many files."));
}

std::vector<BasketRecord> readFavoriteFile(clsFile& file) {
    std::vector<BasketRecord> records;
    while (!file.fEof()) {
        checkRecordCount(records);
        // A blank line is no empty record: fncReadLineRecord raises error 5 for it, and the whole
        // file is refused.
        records.push_back({fncReadLineRecord(file), {}});
    }
    return records;
}

// A last record without its description ends reading with the past-end-of-file error; the
// records before it are kept.
std::vector<BasketRecord> readDescriptionFile(clsFile& file) {
    std::vector<BasketRecord> records;
    try {
        while (!file.fEof()) {
            checkRecordCount(records);
            // Built locally and added only once both fields are read, so a record that breaks off
            // half-way never reaches the result.
            BasketRecord record;
            file.read_ImageBasket(record.path, record.description);
            records.push_back(std::move(record));
        }
    } catch (const vb::Err& e) {
        // Any other error, the overflow of checkRecordCount among them, must reach the caller, or
        // a file read in part would replace the basket.
        if (e.number() != vb::vbErrInputPastEndOfFile)
            throw;
    }
    return records;
}

// The name a row shows: the file name without its extension (the whole name when it has none).
QString fncDisplayName(const QString& path) {
    const QString name = modFileSystem::fncGetFileName(path);
    return name.contains(u'.') ? modFileSystem::fncGetBaseName(path) : name;
}

}  // namespace

QString fncCreatePageFile(const QString& baseName, int page, const ui::ListView& basket) {
    return BasketAdding::fncCreatePageFile(baseName, page, &basket);
}

void subAddBasketRow(ui::ListView& basket, ui::ImageList& thumbnails, const QString& loadPath,
                     const QString& text, const QString& resolution, const QString& sourcePath,
                     const gdi::PicturePtr& thumbnail) {
    // The file is looked up before either list changes, so an exception here leaves no half-made
    // entry.
    modFSO::gobjFile = modFSO::gobjFSO->GetFile(loadPath);
    const QString size =
        modFileSystem::fncFormatFileSize(modFSO::gobjFile->Size(), gFolder.FileSize);
    const QString type = modFSO::gobjFile->Type();
    // The image goes in before the row, because the row names its icon by the same key, loadPath.
    // For a page of a TIFF that key is the page file, which keeps the pages apart although they
    // share one source path.
    thumbnails.listImages().Add(0, loadPath, thumbnail);
    // Attached on each call because subNewImageBasket and fncOpenImageBasket detach the image list
    // when they empty the basket.
    basket.setSmallIcons(&thumbnails);
    const ui::ListItemPtr row = basket.listItems().Add(0, loadPath, text, {}, loadPath);
    row->setTag(loadPath);
    row->setSubItems(colResolution, resolution);
    row->setSubItems(colSize, size);
    row->setSubItems(colType, type);
    row->setSubItems(colPath, sourcePath);
}

QString fncResolutionText(std::int32_t width, std::int32_t height) {
    return QStringLiteral("%1 X %2").arg(width).arg(height);
}

namespace {

// One row per page of a multi-page TIFF, each page saved as a single-page TIFF that later
// jobs load.
void subAddPages(const QString& path, std::int32_t pageCount, ui::ListView& basket,
                 BatchImageBox& box, ui::ImageList& thumbnails) {
    const auto& resize = boundService(batchServices().ResizePicture, "cGDIP.ResizePicture");
    const QString baseName = fncDisplayName(path);
    for (std::int32_t i = 1; i <= pageCount; ++i) {
        // Lets waiting window events run between pages, so other handlers may act in the middle of
        // this loop.
        vb::DoEvents();
        // The page file exists on disk from here on, before it is known whether the page yields a
        // thumbnail. keep turns true only when a row refers to the file; on the other paths, a
        // null picture, a null thumbnail or an exception, it is removed again.
        const QString pageFile = fncCreatePageFile(baseName, i, basket);
        bool keep = false;
        try {
            box.setReadImageNumber(i);
            box.LoadFromFile(path);
            const gdi::PicturePtr page = box.Picture();
            const gdi::PicturePtr thumbnail =
                page ? resize(page->handle(), box.ImageWidth(), box.ImageHeight(), kBitmapPicture,
                              modMain::glngQueueThumbWidth, modMain::glngQueueThumbHeight, kThumbnailOfBox,
                              kWhite, true)
                     : nullptr;
            if (thumbnail) {
                box.SaveToFile(pageFile);
                // Page 3 of "scan.tif" is shown as "scan3". The row loads the page file but
                // records the TIFF as its source path, which is what fncSaveImageBasket writes
                // out.
                subAddBasketRow(basket, thumbnails, pageFile, baseName + QString::number(i),
                                fncResolutionText(box.ImageWidth(), box.ImageHeight()), path,
                                thumbnail);
                keep = true;
            }
        } catch (...) {
            // The exception goes on to subAddEntryToListView, so the remaining pages are not
            // tried, while rows of earlier pages stay.
            QFile::remove(pageFile);
            throw;
        }
        if (!keep)
            QFile::remove(pageFile);
    }
}

void subAddSingleImage(const QString& path, ui::ListView& basket, ui::ImageList& thumbnails) {
    // A single image is keyed by its own path, so a path already in the basket is skipped without
    // a message. The row count then stays the same, which fncOpenImageBasket uses to tell that
    // nothing was added.
    if (basket.listItems().find(path))
        return;
    std::int32_t actualWidth = 0;
    std::int32_t actualHeight = 0;
    const gdi::PicturePtr thumbnail = boundService(batchServices().LoadPic, "modBitmapPro.LoadPic")(
        path, kThumbnailOfBox, modMain::glngQueueThumbWidth, modMain::glngQueueThumbHeight, kWhite, actualWidth,
        actualHeight);
    if (!thumbnail)
        return;
    subAddBasketRow(basket, thumbnails, path, fncDisplayName(path),
                    fncResolutionText(actualWidth, actualHeight), path, thumbnail);
}

// Deletes the page files of the basket (only files of the private temporary folder) and
// empties the basket; every step ignores its own failure.
void subNewImageBasket(MainWindowBaskets& w) {
    // The files are deleted while the rows still exist, because the rows' tags are where their
    // names are kept. The temporary folder test matters: a single-image ".tif" row has the user's
    // own file as its tag, and that file must stay.
    try {
        for (const ui::ListItemPtr& row : w.lvPages->listItems().items()) {
            const QString& file = row->Tag();
            if (file.toLower().endsWith(QStringLiteral(".tif")) && app::TempFolder::contains(file))
                QFile::remove(file);
        }
    } catch (...) {
    }
    try {
        w.lvPages->listItems().Clear();
    } catch (...) {
    }
    w.lvPages->setSmallIcons(nullptr);
    w.ilPages->listImages().Clear();
    if (w.setQueueStatus)
        w.setQueueStatus(QStringLiteral("New Basket"));
}

void subOpenImageBasket(MainWindowBaskets& w) {
    if (w.lvPages->listItems().Count() > 0 &&
        vb::MsgBox(QStringLiteral("There are currently files in the Basket!.\r\nDo you want to "
                                  "continue?"),
                   vb::vbInformation + vb::vbOKCancel) != vb::vbOK)
        return;
    const FileDialogResult chosen =
        boundService(batchServices().subShowOpen, "modCommonDialog.subShowOpen")(
            {QStringLiteral("Open Image Basket"), kOpenFilter, kDialogFlags, 1});
    if (chosen.fileName.isEmpty())
        return;
    if (fncOpenImageBasket(chosen.fileName, *w.lvPages, *w.ilPages, *w.lvTemp, *w.ibMain,
                           *w.pbQueue))
        subShowBasketCount();
    else
        vb::MsgBox(QStringLiteral("Error opening image basket!\r\nPlease select a valid image "
                                  "basket file."),
                   vb::vbInformation + vb::vbOKOnly);
}

void subSaveImageBasket(MainWindowBaskets& w) {
    if (w.lvPages->listItems().Count() == 0)
        return;
    FileDialogResult chosen =
        boundService(batchServices().subShowSave, "modCommonDialog.subShowSave")(
            {QStringLiteral("Save image basket"), kSaveFilter, kDialogFlags, std::nullopt});
    if (chosen.fileName.isEmpty())
        return;
    if (!fncSaveImageBasket(static_cast<std::int16_t>(chosen.filterIndex), chosen.fileName,
                            *w.lvPages, w.lstUniqueFiles))
        vb::MsgBox(QStringLiteral("Error saving image basket!\r\nPlease try again!"),
                   vb::vbInformation + vb::vbOKOnly);
}

void subRemoveSelectedImages(MainWindowBaskets& w) {
    boundService(batchServices().subDeleteSelectedItems,
                 "modListViewDrapDrop.subDeleteSelectedItems")(*w.lvPages, *w.ilPages);
    subShowBasketCount();
}

}  // namespace

void subShowBasketCount() {
    const MainWindowBaskets& w = frmMainBaskets();
    if (w.setQueueStatus && w.lvPages)
        w.setQueueStatus(QString::number(w.lvPages->listItems().Count()) +
                         QStringLiteral(" file(s) in basket"));
}

void subImageBasket(std::int16_t index) {
    if (index < 0 || index > 3)
        return;
    // Step marker for the error report: it holds the number of the last step reached when
    // something throws.
    std::int32_t line = 0;
    try {
        MainWindowBaskets& w = frmMainBaskets();
        // Checked once here, so the commands below can dereference these five without tests; the
        // throw is caught and reported below.
        if (!w.lvPages || !w.ilPages || !w.lvTemp || !w.ibMain || !w.pbQueue)
            throw vb::Err(vb::vbErrObjectNotSet);
        line = 10;
        switch (index) {
            case 0:
                subNewImageBasket(w);
                break;
            case 1:
                line = 20;
                subOpenImageBasket(w);
                break;
            case 2:
                line = 30;
                subSaveImageBasket(w);
                break;
            default:
                line = 40;
                subRemoveSelectedImages(w);
                break;
        }
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line,
                                                          "modSaveOpenImageList.subImageBasket");
    }
}

bool fncSaveImageBasket(std::int16_t kind, QString& fileName, ui::ListView& basket,
                        QStringList& uniqueFiles) {
    std::int32_t line = 0;
    try {
        if (basket.listItems().Count() == 0)
            return false;
        // The distinct source paths in the order of first occurrence, each with the
        // description of the first row that shows it.
        line = 10;
        // The caller's list is refilled and keeps the paths after the return. descriptions grows
        // in step with it, so index b means the same file in both. With rows for a.tif page 1,
        // a.tif page 2 and b.jpg the list becomes a.tif, b.jpg.
        uniqueFiles.clear();
        QStringList descriptions;
        QSet<QString> seen;
        for (const ui::ListItemPtr& row : basket.listItems().items()) {
            const QString path = row->SubItems(colPath);
            // Pages of one TIFF share a source path and are written once; opening the basket file
            // splits the TIFF again.
            if (seen.contains(path))
                continue;
            seen.insert(path);
            uniqueFiles << path;
            descriptions << row->SubItems(colDescription);
        }
        line = 20;
        // An extension is added, not exchanged: with kind 1 "trip.ibd" becomes "trip.ibd.ibf",
        // while "trip.IBF" stays as it is.
        if (kind == kFavoriteFile)
            subAppendExtension(fileName, QStringLiteral(".ibf"));
        else if (kind == kDescriptionFile)
            subAppendExtension(fileName, QStringLiteral(".ibd"));
        clsFile file;
        if (!file.OpenForWrite(fileName))
            return false;
        line = 30;
        for (qsizetype b = 0; b < uniqueFiles.size(); ++b) {
            if (kind == kFavoriteFile)
                file.writeline(uniqueFiles[b]);
            else
                file.write_ImageBasket(uniqueFiles[b], descriptions[b]);
        }
        file.closefile();
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, "modSaveOpenImageList.fncSaveImageBasket");
        return false;
    }
}

bool fncOpenImageBasket(const QString& fileName, ui::ListView& basket, ui::ImageList& thumbnails,
                        ui::ListView& scratch, BatchImageBox& box, ui::ProgressBar& progress) {
    std::int32_t line = 0;
    try {
        const QString ending = fileName.right(4).toLower();
        if (ending != QStringLiteral(".ibf") && ending != QStringLiteral(".ibd"))
            return false;
        // The whole file is read first: a file that cannot be read leaves the basket as it is.
        clsFile file;
        if (!file.OpenForRead(fileName))
            return false;
        line = 10;
        const std::vector<BasketRecord> records =
            ending == QStringLiteral(".ibf") ? readFavoriteFile(file) : readDescriptionFile(file);
        file.closefile();
        scratch.listItems().Clear();
        // The description waits in sub-item 1 of the scratch row, not in colDescription, and the
        // loop below reads it back from there.
        for (const BasketRecord& record : records)
            scratch.listItems().Add(0, {}, record.path)->setSubItems(1, record.description);

        // From here the old rows are given up, so a later failure cannot bring them back.
        line = 20;
        basket.setSmallIcons(nullptr);
        basket.listItems().Clear();
        thumbnails.listImages().Clear();
        const int count = scratch.listItems().Count();
        if (count == 0)
            return true;
        progress.setMax(count);
        progress.setValue(1);
        progress.show();
        line = 30;
        for (int b = 1; b <= count; ++b) {
            const ui::ListItemPtr record = scratch.listItems().Item(b);
            const QString path = record->Text();
            // Files that no longer exist are passed over without a message, but still count
            // towards the progress.
            if (modFileSystem::fncFileExists(path)) {
                // The count before the call finds the file's first row: with 3 rows present, a
                // five-page TIFF adds rows 4 to 8 and the description goes to row 4. If nothing
                // was added, there is no row at before + 1 and the description is dropped.
                const int before = basket.listItems().Count();
                subAddEntryToListView(path, basket, box, thumbnails);
                // The description belongs to the first row of its own file.
                if (basket.listItems().Count() > before)
                    basket.listItems()
                        .Item(before + 1)
                        ->setSubItems(colDescription, record->SubItems(1));
            }
            progress.setValue(b);
        }
        progress.hide();
        return true;
    } catch (...) {
        progress.hide();
        modGlobalErrorHandling::subHandleCurrentException(
            line, "modSaveOpenImageList.fncOpenImageBasket");
        return false;
    }
}

void subAddEntryToListView(const QString& path, ui::ListView& basket, BatchImageBox& box,
                           ui::ImageList& thumbnails) {
    std::int32_t line = 0;
    try {
        modGlobalErrorHandling::gstrTrappingString =
            QStringLiteral("Opening image list from file!");
        line = 10;
        const QString extension = modFileSystem::fncGetExtension(path).toLower();
        // Only TIFF names are asked for their page count; other files count as one image. A count
        // of 1 or less takes the single-image path, which loads the original file and needs no
        // page file.
        const std::int32_t pageCount =
            extension == QStringLiteral("tiff") || extension == QStringLiteral("tif")
                ? box.ImageCount(path)
                : 1;
        line = 20;
        if (pageCount > 1)
            subAddPages(path, pageCount, basket, box, thumbnails);
        else
            subAddSingleImage(path, basket, thumbnails);
    } catch (...) {
        // The exception ends here, so one file that fails does not stop the loop of
        // fncOpenImageBasket, which still returns true.
        modGlobalErrorHandling::subHandleCurrentException(line, "subAddEntryToListView");
    }
}

}  // namespace pixmoor::modSaveOpenImageList
