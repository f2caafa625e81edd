#pragma once

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/frmFrameDummy.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "tests/batch/tasks/EngineImageBox.h"

#include <QImage>
#include <QStringList>

#include <memory>

namespace pixmoor::test {

// A picture with gradients, edges and a disc, like a small photo.
QImage photoLike(int width, int height);

// The main window's task lists and work pictures, the frame form with its scratch box, and a
// report presenter that records the error reports instead of showing them.
class TaskEnvironment {
public:
    TaskEnvironment();
    ~TaskEnvironment();

    // Appends a task row to the task list and a display row to both display lists.
    void addRow(const QString& id, const QStringList& parameters = {});

    ui::ListView lvEditBatch, lvEdit, lvEditPreview;
    ui::PictureBox pTemp, pDest;
    std::unique_ptr<frmFrameDummy> frameForm;
    EngineImageBox* scratch = nullptr;
    // Each report as "number - description".
    QStringList reports;

private:
    modGlobalErrorHandling::ReportPresenter previous_;
};

}  // namespace pixmoor::test
