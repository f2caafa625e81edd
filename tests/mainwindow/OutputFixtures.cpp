/*
 * Stands in for the forms, dialogs and user of the main window, and reads back the files it
 * writes. The recorder swaps lambdas into the shared opener table and restores the saved copy when
 * destroyed. The guard polls from a timer instead, which still fires while a modal dialog runs its
 * own event loop. Both gather strings that take() hands over and empties. A file dialog's answer
 * is arranged before the action that opens the dialog, because that action does not return until
 * the dialog ends.
 */
#include "tests/mainwindow/OutputFixtures.h"

#include "core/dialogs/FileDialogSupport.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QRegularExpression>

#include <tiffio.h>

namespace pixmoor::test::output {

// The table is copied in the initializer list, before the first slot changes. The lambdas hold
// this object and the window by address, so both must live as long as the slots are in place.
RecordedOpeners::RecordedOpeners(const frmMain& window) : saved_(formOpeners()) {
    FormOpeners& table = formOpeners();
    const auto plain = [this, &window](const char* name) {
        return [this, &window, name](QWidget* owner) {
            calls_ << QString::fromLatin1(name) + (owner == &window ? QStringLiteral("@owner") : QString());
        };
    };
    const auto withMode = [this, &window](const char* name) {
        return [this, &window, name](QWidget* owner, std::int32_t mode) {
            // With mode 2 and the main window as owner, the ASCII slot records
            // "frmASCIIWeb@owner:2".
            calls_ << QString::fromLatin1(name) + (owner == &window ? QStringLiteral("@owner") : QString()) +
                          QStringLiteral(":%1").arg(mode);
        };
    };
    table.frmGIFgdi = plain("frmGIFgdi");
    table.frmAlbum = plain("frmAlbum");
    table.frmASCIIWeb = withMode("frmASCIIWeb");
    table.frmAVI = plain("frmAVI");
    table.frmPrintThumbnails = plain("frmPrintThumbnails");
    table.frmGreetings = withMode("frmGreetings");
    table.frmScreensaver = withMode("frmScreensaver");
    table.frmSlideShow = plain("frmSlideShow");
    table.frmExportMetadata = plain("frmExportMetadata");
    table.frmSaveAdvanced = plain("frmSaveAdvanced");
    table.frmTwain = plain("frmTwain");
    table.frmCapture = plain("frmCapture");
    table.frmJPEGFromRAW = plain("frmJPEGFromRAW");
    table.frmRawConverter = plain("frmRawConverter");
    table.frmConvertMultiPageToPDF = plain("frmConvertMultiPageToPDF");
    table.frmVideoExtractFrames = plain("frmVideoExtractFrames");
    table.frmExtractFrames = plain("frmExtractFrames");
    table.frmPreferences = plain("frmPreferences");
    table.frmAbout = plain("frmAbout");
}

RecordedOpeners::~RecordedOpeners() {
    formOpeners() = saved_;
}

QStringList RecordedOpeners::take() {
    // The exchange leaves an empty list behind, so a second take() returns just the calls made
    // since the first.
    return std::exchange(calls_, {});
}

ModalGuard::ModalGuard() : timer_(new QTimer) {
    timer_->setInterval(10);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        // One dialog is closed per tick. With nested dialogs the innermost goes first and the next
        // tick finds the one below it.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            titles_ << dialog->windowTitle();
            dialog->reject();
        }
    });
    timer_->start();
}

ModalGuard::~ModalGuard() {
    // Deleting the timer also drops its connection, so no later tick can reach the destroyed
    // titles_.
    delete timer_;
}

QStringList ModalGuard::take() {
    return std::exchange(titles_, {});
}

void addToBasket(frmMain& window, const QString& path) {
    const QImage image(path);
    const QString name = QFileInfo(path).fileName();
    // "a.b.jpg" gives "a.b"; without a dot the index is -1 and left() returns the whole name.
    const QString text = name.left(name.lastIndexOf(QLatin1Char('.')));
    window.ilPages->listImages().Add(0, path, image.scaled(55, 40));
    const ui::ListItemPtr row = window.lvPages->listItems().Add(0, path, text, {}, path);
    row->setTag(path);
    row->setSubItems(1, QStringLiteral("%1 X %2").arg(image.width()).arg(image.height()));
}

void answerFileDialog(const QString& name, QString* title) {
    whenModal<QFileDialog>([name, title](QFileDialog& dialog) {
        if (title)
            *title = dialog.windowTitle();
        if (name.isEmpty()) {
            dialog.reject();
            return;
        }
        // The folder is set first, so that the bare file name typed into the box resolves against
        // it.
        dialog.setDirectory(QFileInfo(name).absolutePath());
        FileDialogSupport::fncFileNameBox(dialog)->setText(QFileInfo(name).fileName());
        pressOk(dialog);
    });
}

int pdfPages(const QString& path) {
    QByteArray out;
    if (runProgram(QStringLiteral("pdfinfo"), {path}, &out) != 0)
        return -1;
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(out));
    // Output without a "Pages:" line counts as unreadable too.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

int tiffDirectories(const QString& path) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return -1;
    const int count = TIFFNumberOfDirectories(tif);
    TIFFClose(tif);
    return count;
}

}  // namespace pixmoor::test::output
