#pragma once

#include "batch/ImageBoxAdapter.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "tests/tasks/TaskEditingFixture.h"

#include <QImage>

namespace pixmoor::test {

// Edit mode on a small photo-like picture that the preview shows unzoomed; the picture shown
// is the decoded confirmed snapshot, so that a preview and a replay start from the same pixels.
class TaskPreviewTest : public TaskEditingTest {
protected:
    void SetUp() override {
        TaskEditingTest::SetUp();
        edit(160, 120);
    }

    static QByteArray photoJpeg(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y,
                               qRgb((x * 255) / width, (y * 255) / height, ((x + y) * 97) % 256));
        return jpeg(image);
    }

    void edit(int width, int height) {
        if (frmMainBaskets().glngEditMode == 1)
            w->CmdPreviewEdit_Click();
        const QByteArray bytes = photoJpeg(width, height);
        box().ReadBinary(2, bytes);
        frmMainBaskets().gvarOriginalImage = bytes;
        w->CmdPreviewEdit_Click();
        base_ = frmMainBaskets().gvarConfirmedImage;
        restart();
    }

    // The preview and the confirmed image back to the snapshot taken on entering edit mode,
    // with an empty task basket.
    void restart() {
        MainWindowBaskets& b = frmMainBaskets();
        b.gvarConfirmedImage = base_;
        box().ReadBinary(2, base_);
        b.lvEdit->listItems().Clear();
        b.lvEditPreview->listItems().Clear();
        b.lvEditBatch->listItems().Clear();
    }

    // The panel of a task, loaded as a task menu loads it.
    void open(std::int32_t id) {
        gCurrentTask.functionID = id;
        ed->subLoadFilters();
    }

    // Preview after the controls were set.
    void preview() {
        ed->blnSettingsChanged = true;
        ed->cmdApply_Click();
    }

    static QImage pixels(BatchImageBox& b) {
        const gdi::PicturePtr picture = b.Picture();
        return picture ? picture->image().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    QImage shown() { return pixels(box()); }
    static QImage decoded(const QByteArray& jpeg) {
        ImageBoxAdapter b;
        b.ReadBinary(2, jpeg);
        return pixels(b);
    }

    // The executor's replay of the task basket on the snapshot the preview started from.
    QImage replay() {
        ImageBoxAdapter b;
        b.ReadBinary(2, base_);
        modProcessAllTasks::subProcessPages(nullptr, *frmMainBaskets().lvEditBatch, b, nullptr, -1);
        return pixels(b);
    }

    // The parameters as a list, without the trailing empty ones.
    static QStringList written() {
        QStringList p(gCurrentTask.p.begin(), gCurrentTask.p.end());
        while (!p.isEmpty() && p.last().isEmpty())
            p.removeLast();
        return p;
    }

    QByteArray base_;
};

}  // namespace pixmoor::test
