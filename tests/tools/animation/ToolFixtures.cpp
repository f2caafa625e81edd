/*
 * Puts a test's own list views, picture boxes and folder where the tools look for the main window,
 * and turns save dialogs, message boxes and error reports into recorded lists. The ToolEnvironment
 * constructor overwrites global records and keeps the two handlers it replaces; its destructor
 * puts those back and empties the records. An environment therefore has to be built before the
 * form under test and outlive it. The other helpers fill the baskets and draw plain pictures whose
 * pixels a test can predict.
 */
#include "tests/tools/animation/ToolFixtures.h"

#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "platform/app/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace pixmoor::test {

void ToolWorkBox::SaveToFile(const QString& fileName) {
    EngineBatchBox::SaveToFile(fileName);
    ++saves;
    // The count is raised first, so the callback sees 1 after the first write.
    if (afterSave)
        afterSave(saves);
}

void ToolWorkBox::setBGColor(std::int32_t colour) {
    bgColors.push_back(colour);
    EngineBatchBox::setBGColor(colour);
}

ToolEnvironment::ToolEnvironment() : gdip(std::make_unique<cGDIP>()) {
    // The order matters: "Path" is the fifth column, which addToBasket fills as sub-item 4.
    for (const char* column : {"File Name", "Resolution", "Size", "Type", "Path"})
        lvPages.columnHeaders().Add(0, {}, column);
    lvEditBatch.columnHeaders().Add(0, {}, "functionID");
    // Column p1 is sub-item 1, so addTask stores parameters[k] in sub-item k + 1.
    for (int k = 1; k <= 17; ++k)
        lvEditBatch.columnHeaders().Add(0, {}, QString("p%1").arg(k));
    MainWindowBaskets& w = frmMainBaskets();
    w = MainWindowBaskets{};
    w.lvPages = &lvPages;
    w.lvEdit = &lvEdit;
    w.lvEditBatch = &lvEditBatch;
    w.lvEditPreview = &lvEditPreview;
    w.ibTemp = &ibTemp;
    w.pTemp = &pTemp;
    BatchServices& s = batchServices();
    s = BatchServices{};
    // The services are installed before subShowSave is set, so that the recording dialog is the
    // one that stays.
    installBatchServices(s);
    s.subShowSave = [this](const FileDialogRequest& request) {
        saveTitles << request.title;
        saveFilters << request.filter;
        // The answer is read at the moment of the call, so a test can change saveAnswer between
        // two runs of one form.
        return FileDialogResult{saveAnswer, 1};
    };
    previousReport_ = modGlobalErrorHandling::setReportPresenter([this] {
        reports << modGlobalErrorHandling::gstrErrorRoutine + ": " +
                       modGlobalErrorHandling::gstrErrorText;
    });
    previousMsgBox_ = vb::setMsgBoxHandler([this](const vb::MsgBoxRequest& request) {
        messages << request.prompt;
        return int(vb::vbOK);
    });
    // As a signed number 0x8000000E is -2147483634, the text the GIF tests expect in the colour
    // column.
    gAnimatedGIF = tAnimatedGIF{0, 0, 100, 0, 0, std::int32_t(0x8000000Eu), 0, 0, 0, 0};
    gAVI = tAVI{3, 1, 1, 0};
    // One worker: the frames are made in the work box above, which the tests watch. The tests
    // of the frames on workers set their own.
    gSaveSingle.iWorkers = 1;
    modMain::gblnStopProcess = 0;
}

ToolEnvironment::~ToolEnvironment() {
    // Both handlers capture this object, so they must not stay installed after it is gone.
    modGlobalErrorHandling::setReportPresenter(previousReport_);
    vb::setMsgBoxHandler(previousMsgBox_);
    frmMainBaskets() = MainWindowBaskets{};
    batchServices() = BatchServices{};
}

QString ToolEnvironment::image(const QString& name, const QImage& picture) const {
    const QString path = dir.file(name);
    // A fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(picture.save(path)) << name.toStdString();
    return path;
}

void ToolEnvironment::addToBasket(const QString& path) {
    const ui::ListItemPtr row =
        lvPages.listItems().Add(0, path.toLower(), QFileInfo(path).fileName());
    row->setTag(path);
    row->setSubItems(4, path);
}

void ToolEnvironment::addTwoImagesFirst(bool readable, const QString& kept) {
    const QString first = dir.file("first.png");
    if (readable)
        image("first.png", filled(40, 30, qRgb(1, 2, 3)));
    else
        writeAll(first, "not a picture");
    addToBasket(first);
    addToBasket(image("second.png", filled(40, 30, qRgb(3, 2, 1))));
    writeAll(dir.file(kept), "the user's file");
}

void ToolEnvironment::addTask(const QString& id, const QStringList& parameters) {
    const ui::ListItemPtr row = lvEditBatch.listItems().Add(0, {}, id);
    for (int k = 0; k < parameters.size(); ++k)
        row->setSubItems(k + 1, parameters[k]);
    lvEdit.listItems().Add(0, {}, id);
    lvEditPreview.listItems().Add(0, {}, id);
}

QStringList ToolEnvironment::tempFiles(const QString& pattern) {
    return QDir(app::TempFolder::path()).entryList({pattern}, QDir::Files, QDir::Name);
}

QImage filled(int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QImage split(int width, int height, int splitColumn, QRgb left, QRgb right) {
    QImage picture = filled(width, height, left);
    // The temporary painter ends with this statement, before the picture is returned. With width
    // 60 and splitColumn 50, columns 50 to 59 are repainted.
    QPainter(&picture).fillRect(QRect(splitColumn, 0, width - splitColumn, height), QColor(right));
    return picture;
}

}  // namespace pixmoor::test
