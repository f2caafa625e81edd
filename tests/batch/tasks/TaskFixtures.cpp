/*
 * Supplies the picture and the surroundings that the task tests run on. The environment points the
 * shared main window record at its own lists and pictures and redirects error reports into a list,
 * then undoes both when it ends, so two environments must not overlap. Rows go into all three
 * lists together, which keeps their positions matched.
 */
#include "tests/batch/tasks/TaskFixtures.h"

#include <QPainter>

namespace pixmoor::test {

QImage photoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Each channel stays within a byte: red ends at 219 at most, green at 219 and blue at 229.
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(40 + x * 180 / width, 60 + y * 160 / height, (x * 7 + y * 3) % 200 + 30);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(230, 200, 60));
    painter.setPen(QPen(QColor(30, 30, 80), 2));
    painter.drawEllipse(QRectF(width * 0.3, height * 0.25, width * 0.4, height * 0.5));
    return image;
}

TaskEnvironment::TaskEnvironment() {
    lvEditBatch.columnHeaders().Add(0, {}, "functionID");
    for (int k = 1; k <= 17; ++k)
        lvEditBatch.columnHeaders().Add(0, {}, QString("p%1").arg(k));
    MainWindowBaskets& w = frmMainBaskets();
    w.lvEdit = &lvEdit;
    w.lvEditPreview = &lvEditPreview;
    w.lvEditBatch = &lvEditBatch;
    w.glngEditMode = 0;
    w.pTemp = &pTemp;
    w.pDest = &pDest;
    auto box = std::make_unique<EngineImageBox>();
    // Taken before the move below, which leaves the local pointer null; the form then owns the
    // box.
    scratch = box.get();
    frameForm = std::make_unique<frmFrameDummy>(std::move(box));
    previous_ = modGlobalErrorHandling::setReportPresenter(
        [this] { reports << modGlobalErrorHandling::gstrErrorText; });
}

TaskEnvironment::~TaskEnvironment() {
    // The presenter captures this object, so it must not stay installed after it.
    modGlobalErrorHandling::setReportPresenter(previous_);
    MainWindowBaskets& w = frmMainBaskets();
    w.lvEdit = w.lvEditPreview = w.lvEditBatch = nullptr;
    w.pTemp = w.pDest = nullptr;
    w.glngEditMode = 0;
}

void TaskEnvironment::addRow(const QString& id, const QStringList& parameters) {
    const ui::ListItemPtr row = lvEditBatch.listItems().Add(0, {}, id);
    // Sub-items count from 1, so parameters[0] lands in column p1.
    for (int k = 0; k < parameters.size(); ++k)
        row->setSubItems(k + 1, parameters[k]);
    lvEdit.listItems().Add(0, {}, id);
    lvEditPreview.listItems().Add(0, {}, id);
}

}  // namespace pixmoor::test
