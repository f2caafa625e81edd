#pragma once

#include "batch/loading/cGDIP.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace pixmoor::test {

// The main window's work box on the image box's engine, counting the frames it writes; a
// test may act after each write (as a Cancel click between two frames would).
class ToolWorkBox : public EngineBatchBox {
public:
    void SaveToFile(const QString& fileName) override;
    void setBGColor(std::int32_t colour) override;

    int saves = 0;
    std::function<void(int saves)> afterSave;
    // Every BGColor the box was given, in order.
    std::vector<std::int32_t> bgColors;
};

// What the side tools reach of the main window, bound with this test's own controls: the image
// basket, the task lists (with a task row helper), the work box and pTemp; the program's
// loading services and task executor; a save dialog that answers `saveAnswer` and records its
// title; an image session; recorded messages and error reports. Settings records of the tools
// start at their first-run values, and jobs run on one worker (SaveSingle iWorkers 1).
class ToolEnvironment {
public:
    ToolEnvironment();
    ~ToolEnvironment();
    ToolEnvironment(const ToolEnvironment&) = delete;
    ToolEnvironment& operator=(const ToolEnvironment&) = delete;

    // Writes `image` as `name` into the scratch folder and returns its path.
    QString image(const QString& name, const QImage& image) const;
    // Appends a basket row: text = the file's name, tag = its path.
    void addToBasket(const QString& path);
    // A basket of two images whose first is readable or a file of text, and a file of text
    // named `kept` that a failed run must leave as it is.
    void addTwoImagesFirst(bool readable, const QString& kept);
    // Appends a task row (id and parameters) to the task list and its two display lists.
    void addTask(const QString& id, const QStringList& parameters);
    // The files of the private temporary folder whose names match `pattern`.
    static QStringList tempFiles(const QString& pattern);

    ScratchDir dir;
    ui::ListView lvPages, lvEdit, lvEditBatch, lvEditPreview;
    ui::PictureBox pTemp;
    ToolWorkBox ibTemp;
    std::unique_ptr<cGDIP> gdip;
    QString saveAnswer;
    QStringList saveTitles;
    QStringList saveFilters;
    // Message prompts, and error reports as "routine: number - description".
    QStringList messages;
    QStringList reports;

private:
    modGlobalErrorHandling::ReportPresenter previousReport_;
    vb::MsgBoxHandler previousMsgBox_;
};

// A picture of one colour.
QImage filled(int width, int height, QRgb colour);
// A picture of colour `left` with its right part from column `split` on in colour `right`.
QImage split(int width, int height, int splitColumn, QRgb left, QRgb right);

}  // namespace pixmoor::test
