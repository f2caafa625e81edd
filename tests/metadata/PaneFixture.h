#pragma once

// The metadata pane on a harness: its own tab strip, lists, toolbars, information list,
// preview box (the real image box) and hidden picture, bound like the main window binds them;
// message boxes are recorded and answered from a queue.

#include "metadata/MainWindowMetadata.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/metadata/MetadataFixtures.h"
#include "tests/support/TestSupport.h"

#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace pixmoor::test {

class PaneFixture : public ::testing::Test {
protected:
    PaneFixture();
    ~PaneFixture() override;

    // What the preview does with a picked file: loads it into the box, sets both tags and
    // fills both lists (the RAW-named files of the tests are JPEGs the box reads).
    void preview(const QString& path);
    // A 64 x 48 JPEG photo tagged by exiftool with `tags`.
    QString jpeg(const QString& name, const QStringList& tags);
    // The row whose text (or, for the EXIF list, tag) is `name`; nullptr when none.
    ui::ListItemPtr row(ui::ListView& list, const QString& name) const;
    // Selects that row; false when there is none.
    bool select(ui::ListView& list, const QString& name);
    // The value cell of that row ("<no row>" when there is none).
    QString cell(ui::ListView& list, const QString& name) const;
    // Shows the EXIF (0) or IPTC (1) tab as a click on it does.
    void showTab(int kind);
    // Answers the next file dialog with `path` (its folder and name typed), or cancels it when
    // `path` is empty.
    void answerFileDialog(const QString& path);

    MetadataScope scope_;
    int& reports_ = scope_.reports;
    ScratchDir dir_;
    QWidget window_;
    QTabBar* tabs_ = nullptr;
    std::unique_ptr<ui::ListView> lvExif_ = metadataList();
    std::unique_ptr<ui::ListView> lvIPTC_ = metadataList();
    std::unique_ptr<ui::ListView> lvInfo_ = metadataList();
    QWidget* exifBar_ = nullptr;
    QWidget* iptcBar_ = nullptr;
    std::array<QPushButton*, 6> exifButtons_{};
    std::array<QPushButton*, 5> iptcButtons_{};
    EngineBatchBox box_;
    ui::PictureBox picTiff_;
    // The comment dialog as the pane calls it: its text as given, and the text it returns.
    QStringList commentsShown_;
    QString commentAnswer_;

    // Message boxes: prompts and buttons as shown; the answers given in order (vbYes after).
    QStringList prompts_;
    QList<int> buttons_;
    QList<int> answers_;
    vb::ScopedMsgBoxHandler messages_{[this](const vb::MsgBoxRequest& r) {
        prompts_ << r.prompt;
        buttons_ << r.buttons;
        return answers_.isEmpty() ? int(vb::vbYes) : answers_.takeFirst();
    }};
};

// While it lives, every modal dialog that shows is closed at once and counted: for commands
// that must open none.
class ModalGuard {
public:
    ModalGuard();
    ~ModalGuard();
    int closed() const { return *closed_; }

private:
    std::shared_ptr<int> closed_ = std::make_shared<int>(0);
    QTimer* timer_;
};

}  // namespace pixmoor::test
