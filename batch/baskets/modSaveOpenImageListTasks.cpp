// The task basket (".tb2") and metadata basket (".mbf") commands of modSaveOpenImageList.

#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/baskets/clsFile.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QListWidget>

#include <vector>

namespace pixmoor::modSaveOpenImageList {
namespace {

constexpr std::int16_t kGenericIcons = -1;
constexpr std::int32_t kJpegFormat = 2;   // TxGraphicsFormat gfJPG
constexpr std::int32_t kTaskDialogFlags = 5;  // read-only box hidden
constexpr std::int32_t kPreviewMode = 0;  // the executor applies the rows up to the selection
// A task basket file holds a handful of rows; this bounds what a damaged file can make us
// allocate.
constexpr qsizetype kMaxTaskRecords = 100000;
constexpr qsizetype kMaxMetadataRecords = 100000;

const QString kTaskFilter = QStringLiteral("Task basket file (*.tb2)|*.tb2");

// One task as read from the file, with its display name and icon key worked out beforehand, so
// that nothing has to be looked up once the lists are being replaced.
struct TaskRecord {
    QString id;
    QString tag;
    TaskParameters p;
    QString listName;
    QString iconKey;
};

// Display rows take their icon by key from the list's image list: a key it does not hold is
// the list's "element not found" error, as for the control itself.
void checkIconKey(const ui::ListView& list, const QString& key) {
    if (const ui::ImageList* images = list.SmallIcons(); images && !images->listImages().find(key))
        throw vb::Err(vb::vbErrElementNotFound);
}

// Adds one row to each of the three lists. They have to stay in step, since subRemoveTask removes
// the same position from all of them and subSaveTaskBasket writes only the task list.
void addTaskRows(const TaskRecord& record, ui::ListView& display1, ui::ListView& display2,
                 ui::ListView& taskList) {
    const ui::ListItemPtr row = taskList.listItems().Add(0, {}, record.id);
    // p[0] goes to sub-item 1 and p[16] to sub-item 17, the numbering fncSaveTaskBasket2 reads
    // back.
    for (int k = 0; k < 17; ++k)
        row->setSubItems(k + 1, record.p[static_cast<std::size_t>(k)]);
    row->setTag(record.tag);
    display1.listItems().Add(0, {}, record.listName, {}, record.iconKey);
    display2.listItems().Add(0, {}, record.listName, {}, record.iconKey);
}

// Puts the preview back to the image as loaded and applies the task basket to it again.
void subReapplyTaskBasket(MainWindowBaskets& w) {
    // Starts from the image as loaded, because the current one may already carry earlier tasks,
    // which would then be applied twice.
    w.ibMain->ReadBinary(kJpegFormat, w.gvarOriginalImage);
    boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
        w.lvEdit, *w.lvEditBatch, *w.ibMain, w.lvEditPreview, kPreviewMode);
    if (w.subResize)
        w.subResize();
    // The quality is set before WriteBinary encodes the JPEG that becomes the confirmed image; 100
    // keeps the loss of this extra encoding small.
    w.ibMain->setJPEGQuality(100);
    w.gvarConfirmedImage = w.ibMain->WriteBinary(kJpegFormat);
}

void subNewTaskBasket(MainWindowBaskets& w) {
    if (w.lvEdit->listItems().Count() == 0)
        return;
    w.lvEdit->listItems().Clear();
    w.lvEditPreview->listItems().Clear();
    w.lvEditBatch->listItems().Clear();
    if (!w.ibMain->ImageLoaded())
        return;
    w.ibMain->ReadBinary(kJpegFormat, w.gvarOriginalImage);
    // With no task left the original bytes are the confirmed image, so nothing is processed or
    // encoded again.
    w.gvarConfirmedImage = w.gvarOriginalImage;
    if (w.subResize)
        w.subResize();
    w.blnPreviewed = false;
}

void subOpenTaskBasket(MainWindowBaskets& w) {
    const FileDialogResult chosen =
        boundService(batchServices().subShowOpen, "modCommonDialog.subShowOpen")(
            {QStringLiteral("Open task basket"), kTaskFilter, kTaskDialogFlags, std::nullopt});
    if (chosen.fileName.isEmpty())
        return;
    // The generic icon is for display only: addTaskRows still keeps each tag on the task row, so a
    // later save writes it back.
    if (!fncOpenTaskBasket(chosen.fileName, *w.lvEdit, *w.lvEditPreview, *w.lvEditBatch,
                           kGenericIcons)) {
        vb::MsgBox(QStringLiteral("Error opening task basket!\r\nPlease select a valid task "
                                  "basket file."),
                   vb::vbInformation + vb::vbOKOnly);
        return;
    }
    if (w.ibMain->ImageLoaded())
        subReapplyTaskBasket(w);
}

void subSaveTaskBasket(MainWindowBaskets& w) {
    // The display list stands in for the task list in this test, which counts on both having the
    // same rows.
    if (w.lvEdit->listItems().Count() == 0)
        return;
    FileDialogResult chosen =
        boundService(batchServices().subShowSave, "modCommonDialog.subShowSave")(
            {QStringLiteral("Save task basket"), kTaskFilter, kTaskDialogFlags, std::nullopt});
    if (chosen.fileName.isEmpty())
        return;
    if (!fncSaveTaskBasket2(chosen.fileName, *w.lvEditBatch))
        vb::MsgBox(QStringLiteral("Error saving task basket!\r\nPlease try again!"),
                   vb::vbInformation + vb::vbOKOnly);
}

void subRemoveTask(MainWindowBaskets& w) {
    if (w.lvEdit->listItems().Count() == 0)
        return;
    // The selection is taken from the list that belongs to the edit mode; its row number has to
    // hold for the other two as well.
    const ui::ListView& source = w.glngEditMode == 1 ? *w.lvEditPreview : *w.lvEdit;
    const ui::ListItemPtr selected = source.SelectedItem();
    if (!selected)
        return;
    // Taken before the first removal, since one of the lists holds the selected row itself. With
    // row 2 of 3 selected, row 2 goes from each list and the former row 3 becomes row 2.
    const int position = selected->Index();
    w.lvEditBatch->listItems().Remove(position);
    w.lvEditPreview->listItems().Remove(position);
    w.lvEdit->listItems().Remove(position);
    // Runs after the last task is removed too, which puts the image back to its original before
    // the empty lists are processed.
    if (w.ibMain->ImageLoaded())
        subReapplyTaskBasket(w);
}

}  // namespace

void subTaskBasket(std::int16_t index) {
    if (index < 0 || index > 3)
        return;
    std::int32_t line = 0;
    try {
        MainWindowBaskets& w = frmMainBaskets();
        // Later code dereferences these four unchecked; subResize, by contrast, is optional and is
        // tested where it is called.
        if (!w.lvEdit || !w.lvEditPreview || !w.lvEditBatch || !w.ibMain)
            throw vb::Err(vb::vbErrObjectNotSet);
        line = 10;
        switch (index) {
            case 0:
                subNewTaskBasket(w);
                break;
            case 1:
                line = 20;
                subOpenTaskBasket(w);
                break;
            case 2:
                line = 30;
                subSaveTaskBasket(w);
                break;
            default:
                line = 40;
                subRemoveTask(w);
                break;
        }
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line,
                                                          "modSaveOpenImageList.subTaskBasket");
    }
}

bool fncSaveTaskBasket2(QString& fileName, ui::ListView& taskList) {
    std::int32_t line = 0;
    try {
        if (taskList.listItems().Count() == 0)
            return false;
        line = 10;
        subAppendExtension(fileName, QStringLiteral(".tb2"));
        clsFile file;
        if (!file.OpenForWrite(fileName))
            return false;
        line = 20;
        // Reused for each row, as all seventeen entries are overwritten before the record is
        // written.
        TaskParameters p;
        for (const ui::ListItemPtr& row : taskList.listItems().items()) {
            for (int k = 0; k < 17; ++k)
                p[static_cast<std::size_t>(k)] = row->SubItems(k + 1);
            file.write_EditingList(row->Text(), row->Tag(), p);
        }
        line = 30;
        // Closed inside the try, so an exception while closing also gives false instead of a
        // reported success.
        file.closefile();
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, "modSaveOpenImageList.fncSaveTaskBasket2");
        return false;
    }
}

bool fncOpenTaskBasket(const QString& fileName, ui::ListView& display1, ui::ListView& display2,
                       ui::ListView& taskList, std::int16_t iconFlag) {
    std::int32_t line = 0;
    try {
        clsFile file;
        if (!file.OpenForRead(fileName))
            return false;
        // The whole file is read and checked first, so a damaged file leaves the current
        // task basket as it was.
        line = 10;
        const auto& taskName =
            boundService(batchServices().fncTaskName, "modProcessAllTasks.fncTaskName");
        std::vector<TaskRecord> records;
        while (!file.fEof()) {
            // Tested before the read: 100000 records pass, and one more refuses the file.
            if (static_cast<qsizetype>(records.size()) >= kMaxTaskRecords)
                throw vb::Err(vb::vbErrOverflow);
            TaskRecord record;
            // A record that breaks off refuses the whole file, unlike readDescriptionFile, which
            // keeps the records before it.
            file.read_EditingList(record.id, record.tag, record.p);
            // An exception from the conversion or the name lookup also comes before any list is
            // cleared.
            record.listName = taskName(vb::CInt(record.id));
            record.iconKey = iconFlag == kGenericIcons ? QStringLiteral("generic") : record.tag;
            // Both display lists are checked because each may have its own image list; finding a
            // missing key only in addTaskRows would leave the lists partly filled.
            checkIconKey(display1, record.iconKey);
            checkIconKey(display2, record.iconKey);
            records.push_back(std::move(record));
        }
        file.closefile();
        line = 20;
        display1.listItems().Clear();
        taskList.listItems().Clear();
        display2.listItems().Clear();
        for (const TaskRecord& record : records)
            addTaskRows(record, display1, display2, taskList);
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line,
                                                          "modSaveOpenImageList.fncOpenTaskBasket");
        return false;
    }
}

bool fncOpenMetadataBasket(const QString& fileName, QListWidget& list) {
    std::int32_t line = 0;
    try {
        clsFile file;
        if (!file.OpenForRead(fileName))
            return false;
        line = 10;
        // Collected apart from the widget, so a line that fails, such as a blank one with error 5,
        // leaves the old entries in place. A file without records empties the list and returns
        // true.
        QStringList entries;
        while (!file.fEof()) {
            if (entries.size() >= kMaxMetadataRecords)
                throw vb::Err(vb::vbErrOverflow);
            // An entry with line breaks may take several lines of the file but counts as one here.
            entries << fncReadLineRecord(file);
        }
        file.closefile();
        line = 20;
        list.clear();
        list.addItems(entries);
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, "modSaveOpenImageList.fncOpenMetadataBasket");
        return false;
    }
}

bool fncSaveMetadataBasket(QString& fileName, const QListWidget& list) {
    std::int32_t line = 0;
    try {
        if (list.count() == 0)
            return false;
        line = 10;
        subAppendExtension(fileName, QStringLiteral(".mbf"));
        clsFile file;
        if (!file.OpenForWrite(fileName))
            return false;
        line = 20;
        // One writeline per entry, to be read back through fncReadLineRecord; the list order is
        // kept.
        for (int i = 0; i < list.count(); ++i)
            file.writeline(list.item(i)->text());
        file.closefile();
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, "modSaveOpenImageList.fncSaveMetadataBasket");
        return false;
    }
}

}  // namespace pixmoor::modSaveOpenImageList
