/*
 * Builds a working metadata pane out of bare widgets and an engine box, and registers it as the
 * program's one global pane. A test first calls preview to load a file and fill both lists, then
 * selects rows and presses buttons, and reads cells or logged calls. Modal dialogs would block a
 * test, so file dialogs get a prepared answer and ModalGuard rejects whatever dialog it finds
 * open.
 */
#include "tests/metadata/PaneFixture.h"

#include "metadata/modMetadata.h"
#include "metadata/modMetadataPane.h"

#include "core/dialogs/FileDialogSupport.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

namespace pixmoor::test {

PaneFixture::PaneFixture() {
    EXPECT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
        << "exiftool (libimage-exiftool-perl) is needed";
    tabs_ = new QTabBar(&window_);
    tabs_->addTab(QStringLiteral("EXIF Tags"));
    tabs_->addTab(QStringLiteral("File Info"));
    exifBar_ = new QWidget(&window_);
    iptcBar_ = new QWidget(&window_);
    MainWindowMetadata& pane = frmMainMetadata();
    // Each button is stored twice, for the pane code and for the tests; its bar owns it.
    for (std::size_t i = 0; i < exifButtons_.size(); ++i)
        pane.cmdEXIFBar[i] = exifButtons_[i] = new QPushButton(exifBar_);
    for (std::size_t i = 0; i < iptcButtons_.size(); ++i)
        pane.cmdIPTCBar[i] = iptcButtons_[i] = new QPushButton(iptcBar_);
    pane.tbsMetadata = tabs_;
    pane.lvExif = lvExif_.get();
    pane.lvIPTC = lvIPTC_.get();
    pane.picEXIFBar = exifBar_;
    pane.picIPTCBar = iptcBar_;
    pane.lvInfo = lvInfo_.get();
    pane.ibMain = &box_;
    pane.PicTiff = &picTiff_;
    pane.owner = &window_;
    pane.frmJPEGComment = [this](const QString& comment) {
        commentsShown_ << comment;
        return commentAnswer_;
    };
    // Connecting comes after the fields are filled, since the widgets must exist by then.
    modMetadataPane::subConnectPane(pane);
    modMetadata::gbMetadataKind = 0;
    modMetadata::gblnAttributeChanged = 0;
}

PaneFixture::~PaneFixture() {
    // The global pane outlives the fixture, so its pointers and the callback holding this are
    // dropped here.
    frmMainMetadata() = MainWindowMetadata{};
    modMetadata::gbMetadataKind = 0;
}

void PaneFixture::preview(const QString& path) {
    lvExif_->listItems().Clear();
    lvIPTC_->listItems().Clear();
    box_.LoadFromFile(path);
    box_.setTag(path);
    picTiff_.setTag(path);
    modMetadata::ReadFileEXIFInfo(box_, *lvExif_, path);
    modMetadata::ReadFileIPTCInfo(box_, *lvIPTC_, path);
    // Loading has filled the logs; clearing them last leaves only the test's own calls.
    box_.calls.clear();
    box_.exif.clear();
}

QString PaneFixture::jpeg(const QString& name, const QStringList& tags) {
    const QString path = dir_.file(name);
    writeJpegPhoto(path);
    if (!tags.isEmpty()) {
        EXPECT_TRUE(exiftoolWrite(path, tags));
    }
    return path;
}

ui::ListItemPtr PaneFixture::row(ui::ListView& list, const QString& name) const {
    // EXIF rows are found by Tag, IPTC rows by their visible text.
    for (const ui::ListItemPtr& item : list.listItems().items())
        if ((&list == lvExif_.get() ? item->Tag() : item->Text()) == name)
            return item;
    return nullptr;
}

bool PaneFixture::select(ui::ListView& list, const QString& name) {
    const ui::ListItemPtr item = row(list, name);
    if (item)
        list.setSelectedItem(item);
    return item != nullptr;
}

QString PaneFixture::cell(ui::ListView& list, const QString& name) const {
    const ui::ListItemPtr item = row(list, name);
    // The marker tells a missing row from an empty value.
    return item ? item->SubItems(1) : QStringLiteral("<no row>");
}

void PaneFixture::showTab(int kind) {
    tabs_->setCurrentIndex(kind);
}

void PaneFixture::answerFileDialog(const QString& path) {
    // The path is captured by value because the answer runs later, once a dialog is open. An empty
    // path cancels.
    whenModal<QFileDialog>([path](QFileDialog& dialog) {
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.setDirectory(QFileInfo(path).path());
        FileDialogSupport::fncFileNameBox(dialog)->setText(QFileInfo(path).fileName());
        pressOk(dialog);
    });
}

ModalGuard::ModalGuard() : timer_(new QTimer(QApplication::instance())) {
    timer_->setInterval(5);
    // Every 5 ms an open dialog is counted and rejected; with none open the cast gives null.
    QObject::connect(timer_, &QTimer::timeout, timer_, [closed = closed_] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++*closed;
            dialog->reject();
        }
    });
    timer_->start();
}

ModalGuard::~ModalGuard() {
    // The application is the timer's parent, so without this it would go on closing dialogs in
    // later tests.
    delete timer_;
}

}  // namespace pixmoor::test
