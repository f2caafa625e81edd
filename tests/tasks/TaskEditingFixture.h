#pragma once

#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "controls/taskpane/zuZudozodiDid.h"
#include "core/settings/MemberText.h"
#include "core/settings/SettingsCatalogue.h"
#include "mainwindow/frmDummy.h"
#include "platform/vb/MsgBox.h"
#include "tasks/EditGlobals.h"
#include "tasks/TaskEditor.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QBuffer>
#include <QImage>

#include <memory>

namespace pixmoor::test {

// A loaded main window with its task editor; message boxes answer `answer_` and are recorded.
class TaskEditingTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        gCurrentTask = TaskEntry{};
        w = start();
        ed = w->taskEditor.get();
        boxes_ = std::make_unique<vb::ScopedMsgBoxHandler>([this](const vb::MsgBoxRequest& r) {
            questions_ << r.prompt;
            return answer_;
        });
    }
    void TearDown() override {
        boxes_.reset();
        close(w);
        gCurrentTask = TaskEntry{};
        MainWindowTest::TearDown();
    }

    static QByteArray jpeg(int width, int height, QRgb colour = qRgb(40, 90, 160)) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return jpeg(image);
    }
    static QByteArray jpeg(const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 95);
        return bytes;
    }

    // The preview shows a loaded image of that size, kept as the original.
    void loadImage(int width, int height) {
        const QByteArray bytes = jpeg(width, height);
        box().ReadBinary(2, bytes);
        frmMainBaskets().gvarOriginalImage = bytes;
    }
    BatchImageBox& box() { return *frmMainBaskets().ibMain; }

    // A task row in the three task lists.
    void addTask(std::int32_t id, const QString& name, const QStringList& p) {
        MainWindowBaskets& b = frmMainBaskets();
        const ui::ListItemPtr row = b.lvEditBatch->listItems().Add(0, {}, QString::number(id));
        for (int k = 0; k < p.size(); ++k)
            row->setSubItems(k + 1, p[k]);
        b.lvEdit->listItems().Add(0, {}, name);
        b.lvEditPreview->listItems().Add(0, {}, name);
    }

    // Sets a stored setting by its section and key, as the registry would load it.
    static void setStored(const char* section, const char* key, const QString& text) {
        for (const settings::SettingDescriptor& d : settings::settingsCatalogue())
            if (QLatin1String(d.section) == QLatin1String(section) &&
                QString::fromLatin1(d.key).compare(QLatin1String(key), Qt::CaseInsensitive) == 0) {
                settings::setMemberFromText(d.member, text);
                return;
            }
        ADD_FAILURE() << "no setting " << section << "\\" << key;
    }

    // Chooses a task as a menu click does.
    void choose(const char* array, int index) {
        w->Dummy->click(QString::fromLatin1(array), index);
    }

    std::unique_ptr<frmMain> w;
    TaskEditor* ed = nullptr;
    int answer_ = vb::vbYes;
    QStringList questions_;

private:
    std::unique_ptr<vb::ScopedMsgBoxHandler> boxes_;
};

}  // namespace pixmoor::test
