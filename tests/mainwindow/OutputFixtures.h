#pragma once

// What the output and dispatch tests share: a recorder in every slot of the form opener table,
// basket rows made the way the basket makes them, and the answers to the file dialogs.

#include "mainwindow/FormOpeners.h"
#include "mainwindow/frmMain.h"

#include <QString>
#include <QStringList>

class QTimer;

namespace pixmoor::test::output {

// Puts a recorder into every slot of the table while it lives; each call is recorded as
// "name" (no owner) or "name@owner" (the main window as owner), then ":mode" for the forms
// with a mode. The slots in place before come back afterwards.
class RecordedOpeners {
public:
    explicit RecordedOpeners(const frmMain& window);
    ~RecordedOpeners();
    RecordedOpeners(const RecordedOpeners&) = delete;
    RecordedOpeners& operator=(const RecordedOpeners&) = delete;

    // The calls so far, and forgets them.
    QStringList take();

private:
    FormOpeners saved_;
    QStringList calls_;
};

// Adds a basket row for `path`: key and tag the path, text the name before its last dot,
// resolution "W X H", and a thumbnail keyed like the row.
void addToBasket(frmMain& window, const QString& path);

// While it lives, closes every modal dialog that shows and records its title: the dispatch
// tests use it where no dialog may show, so that one shown in error fails the test instead of
// waiting for an answer.
class ModalGuard {
public:
    ModalGuard();
    ~ModalGuard();
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;
    // The titles of the dialogs closed so far, and forgets them.
    QStringList take();

private:
    QTimer* timer_;
    QStringList titles_;
};

// Answers the next file dialog: the title it showed goes to `title` (when given); `name`
// (a full path) is chosen, or the dialog is cancelled when `name` is empty.
void answerFileDialog(const QString& name, QString* title = nullptr);

// The number of pages of a PDF (pdfinfo), of directories of a TIFF (libtiff); -1 when the
// file cannot be read.
int pdfPages(const QString& path);
int tiffDirectories(const QString& path);

}  // namespace pixmoor::test::output
