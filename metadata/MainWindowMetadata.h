#pragma once

#include <QString>

#include <array>
#include <functional>

class QAbstractButton;
class QTabBar;
class QWidget;

namespace pixmoor {

class BatchImageBox;

namespace ui {
class ListView;
class PictureBox;
}  // namespace ui

// The controls of the main window's metadata pane and information list that the pane commands
// (modMetadataPane) work on. The main window owns them and binds them here at start-up; the
// commands reach them only through this object.
struct MainWindowMetadata {
    // The tab strip ("EXIF Tags", "File Info"), the two lists with their toolbars.
    QTabBar* tbsMetadata = nullptr;
    ui::ListView* lvExif = nullptr;
    ui::ListView* lvIPTC = nullptr;
    QWidget* picEXIFBar = nullptr;
    QWidget* picIPTCBar = nullptr;
    std::array<QAbstractButton*, 6> cmdEXIFBar{};
    std::array<QAbstractButton*, 5> cmdIPTCBar{};
    // The information list under the preview: for a JPEG file row 2 is "Comment".
    ui::ListView* lvInfo = nullptr;
    // The preview box (its Tag is the previewed file) and the hidden picture whose Tag holds
    // the same path.
    BatchImageBox* ibMain = nullptr;
    ui::PictureBox* PicTiff = nullptr;
    // The owner of the pane's dialogs.
    QWidget* owner = nullptr;
    // frmJPEGComment: shows the dialog modally with `comment` in its text box and gives the
    // text box afterwards ("" after Cancel).
    std::function<QString(const QString& comment)> frmJPEGComment;
};

// The main window's one instance.
MainWindowMetadata& frmMainMetadata();

}  // namespace pixmoor
