// The "Task Basket" menu of the menu bar and of the browse pane's title: each item runs the
// task-basket command of the toolbar button with its index, in browse and in edit mode.
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/frmFrameDummy.h"
#include "imagebox/zmImage/TzmImage.h"
#include "platform/ui/ListView.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/PreviewFixtures.h"

#include <QAction>
#include <QTest>

namespace pixmoor::test {
namespace {

// A ".tb2" record: the task id, its tag and 17 parameters, each quoted, CR LF at the end.
QByteArray taskRecord(const char* id, const char* tag, const char* p1 = "") {
    QByteArrayList fields{id, tag, p1};
    while (fields.size() < 19)
        fields << QByteArray();
    QByteArray line;
    for (const QByteArray& field : fields)
        line += (line.isEmpty() ? "\"" : ",\"") + field + "\"";
    return line + "\r\n";
}

class TaskBasketMenuTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        window_->show();
        QTest::qWait(100);
        batchServices().subShowOpen = [this](const FileDialogRequest& request) {
            dialogs_ << request.title + "|" + request.filter;
            return FileDialogResult{chosen_, 1};
        };
        batchServices().subShowSave = batchServices().subShowOpen;
        // Invert, then mirror: the preview tells which tasks were applied.
        basket_ = dir_.file("two.tb2");
        writeAll(basket_, taskRecord("59", "invert") + taskRecord("4", "orientation", "0"));
        window_->mnuPreviewType_Click(0);
        const QString photo = preview::writeJpeg(dir_.file("photo.jpg"), 40, 30);
        const ui::ListItemPtr row = std::make_shared<ui::ListItem>();
        row->setTag(photo);
        window_->subPreviewItem(row);
        original_ = decoded(frmMainBaskets().gvarOriginalImage);
    }
    void TearDown() override {
        close(window_);
        MainWindowTest::TearDown();
    }

    // Chooses the menu item as the user does, with `file` as the answer of its file dialog.
    void choose(int item, const QString& file = QString()) {
        chosen_ = file;
        window_->FrameDummy->mnuTaskBasket[std::size_t(item)]->trigger();
    }
    QStringList taskIds() const {
        QStringList ids;
        for (const ui::ListItemPtr& row : window_->lvEditBatch->listItems().items())
            ids << row->Text();
        return ids;
    }
    QImage shown() const {
        return window_->ibMain->Picture()->image().convertToFormat(original_.format());
    }
    static QImage decoded(const QByteArray& jpeg) {
        ImageBoxAdapter box;
        box.ReadBinary(2, jpeg);
        return box.Picture()->image();
    }
    QImage inverted() const {
        QImage image = original_;
        image.invertPixels();
        return image;
    }
    static void selectRow(ui::ListView* list, int index) {
        list->setSelectedItem(list->listItems().Item(index));
    }

    std::unique_ptr<frmMain> window_;
    QString basket_, chosen_;
    QStringList dialogs_;
    QImage original_;
};

TEST_F(TaskBasketMenuTest, OpenSaveRemoveAndNewRunFromTheMenuInBrowseMode) {
    choose(1, basket_);
    EXPECT_EQ(dialogs_, QStringList{"Open task basket|Task basket file (*.tb2)|*.tb2"});
    EXPECT_EQ(taskIds(), (QStringList{"59", "4"}));
    EXPECT_EQ(window_->lvEdit->listItems().Count(), 2);
    EXPECT_EQ(window_->lvEditPreview->listItems().Count(), 2);
    EXPECT_EQ(shown(), inverted().mirrored(true, false));

    // Saved under a name without extension: the same records in a ".tb2" file.
    choose(2, dir_.file("copy"));
    EXPECT_EQ(dialogs_.last(), "Save task basket|Task basket file (*.tb2)|*.tb2");
    EXPECT_EQ(readAll(dir_.file("copy.tb2")), readAll(basket_));

    // Remove takes the row selected in the browse pane's list and replays the rest.
    selectRow(window_->lvEdit, 2);
    choose(3);
    EXPECT_EQ(taskIds(), QStringList{"59"});
    EXPECT_EQ(shown(), inverted());

    choose(0);
    EXPECT_TRUE(taskIds().isEmpty());
    EXPECT_EQ(window_->lvEdit->listItems().Count(), 0);
    EXPECT_EQ(shown(), original_);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

TEST_F(TaskBasketMenuTest, InEditModeRemoveTakesTheTaskPaneRowAndAFileThatIsNoBasketIsTold) {
    window_->CmdPreviewEdit_Click();
    ASSERT_EQ(frmMainBaskets().glngEditMode, 1);
    choose(1, basket_);
    EXPECT_EQ(taskIds(), (QStringList{"59", "4"}));
    selectRow(window_->lvEditPreview, 1);
    selectRow(window_->lvEdit, 2);
    choose(3);
    EXPECT_EQ(taskIds(), QStringList{"4"});
    EXPECT_EQ(window_->lvEditPreview->listItems().Item(1)->Text(),
              window_->lvEdit->listItems().Item(1)->Text());

    // Nothing to save in an empty basket: no dialog.
    choose(0);
    dialogs_.clear();
    choose(2, dir_.file("empty.tb2"));
    EXPECT_TRUE(dialogs_.isEmpty());
    EXPECT_FALSE(QFile::exists(dir_.file("empty.tb2")));

    writeAll(dir_.file("bad.tb2"), "\"not a number\",\"x\"\r\n");
    choose(1, dir_.file("bad.tb2"));
    ASSERT_FALSE(messages_.isEmpty());
    EXPECT_EQ(messages_.last(),
              "Error opening task basket!\r\nPlease select a valid task basket file.");
}

}  // namespace
}  // namespace pixmoor::test
