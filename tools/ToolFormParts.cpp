/*
 * Builds the widgets that several tool dialogs have in common and runs their conversion loop. The
 * builders hand the new controls back through reference parameters, with Qt parents as owners. A
 * conversion points a file list at a folder, turns its files into list rows, and lets fncRunRows
 * pass each row to the caller's handler, which can record failures in RunFailures. RunState, held
 * for the length of a run, locks the form. Stopping goes through a global flag that fncRunRows
 * clears at its start.
 */
#include "tools/ToolFormParts.h"

#include "batch/BatchImageBox.h"
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/dialogs/NumberField.h"
#include "batch/output/modSaveBatch.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/dialogs/DialogBanner.h"
#include "core/dialogs/modBrowseForFolder.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace pixmoor::toolparts {

void subAddHeader(QVBoxLayout* layout, QWidget* parent, const QString& headline,
                  const QString& subLine, const QString& text) {
    DialogBanner::fncAddBanner(layout, parent, headline, subLine);
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    layout->addWidget(note);
}

QWidget* newFolderRow(QWidget* parent, QLineEdit*& text, QPushButton*& button,
                      const QString& buttonCaption) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    text = new QLineEdit(row);
    // Read-only keeps the user from typing a path here; the text changes only through code such as
    // fncChooseFolder.
    text->setReadOnly(true);
    button = new QPushButton(buttonCaption, row);
    layout->addWidget(text, 1);
    layout->addWidget(button);
    return row;
}

QWidget* labelled(QWidget* parent, const QString& label, QWidget* field) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, row);
    // The buddy gives `field` the focus when a shortcut marked with & in the label is pressed.
    caption->setBuddy(field);
    field->setParent(row);
    layout->addWidget(caption);
    layout->addWidget(field, 1);
    return row;
}

ui::ListView* newFileList(QWidget* parent, std::initializer_list<const char*> columns) {
    auto* list = new ui::ListView(parent);
    list->setView(ui::lvwReport);
    list->setFullRowSelect(true);
    for (const char* column : columns)
        list->columnHeaders().Add(0, {}, QString::fromLatin1(column));
    return list;
}

QHBoxLayout* newRunRow(QWidget* parent, ui::ProgressBar*& progress, QPushButton*& cancel,
                       QPushButton*& exit, QPushButton*& run, const QString& runCaption) {
    auto* row = new QHBoxLayout;
    progress = new ui::ProgressBar(parent);
    cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    exit = new QPushButton(QStringLiteral("E&xit"), parent);
    run = new QPushButton(runCaption, parent);
    row->addWidget(progress, 1);
    row->addWidget(cancel);
    // While the progress bar is hidden this stretch takes up the free width and keeps Exit and the
    // run's button at the right edge.
    row->addStretch();
    row->addWidget(exit);
    row->addWidget(run);
    // A layout cannot be hidden as a whole, so the two run controls are hidden one by one, and a
    // run has to show both.
    progress->hide();
    cancel->hide();
    return row;
}

NumberField* newQualityField(QWidget* parent, QSlider*& slider, QLineEdit*& text, QScrollBar*& spin,
                             std::function<QString()> emptyText) {
    slider = new QSlider(Qt::Horizontal, parent);
    slider->setPageStep(10);
    slider->setSingleStep(1);
    text = NumberField::newText(parent);
    spin = NumberField::newSpin(parent, 5);
    return new NumberField(text, spin, slider, {1, 100, 3, std::move(emptyText)});
}

QHBoxLayout* newExtractButtons(QWidget* parent, QPushButton*& run, QPushButton*& exit) {
    auto* row = new QHBoxLayout;
    run = new QPushButton(QStringLiteral("Extract"), parent);
    exit = new QPushButton(QStringLiteral("Exit"), parent);
    run->setDefault(true);
    row->addStretch();
    row->addWidget(run);
    row->addWidget(exit);
    return row;
}

// Takes up two grid rows and four columns: with `row` 3 the fields are in row 3 and the check box
// spans row 4, so the caller's next free row is 5.
void subAddNamingRows(QGridLayout* grid, QWidget* parent, int row, QLineEdit*& name,
                      QComboBox*& count, QCheckBox*& overwrite) {
    name = new QLineEdit(QStringLiteral("Sample"), parent);
    count = newCountList(parent);
    grid->addWidget(new QLabel(QStringLiteral("Name"), parent), row, 0);
    grid->addWidget(name, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Count"), parent), row, 2);
    grid->addWidget(count, row, 3);
    overwrite = new QCheckBox(QStringLiteral("Overwrite existing files"), parent);
    grid->addWidget(overwrite, row + 1, 0, 1, 4);
    ui::onKeyPress(name, modFileSystem::subFileNameKeyFilter);
}

bool fncChooseFolder(QWidget* form, QLineEdit* folder) {
    const QString chosen = modBrowseForFolder::fncBrowseForDestination(form, folder->text());
    // An empty answer means nothing was chosen; the text box then keeps its folder.
    if (chosen.isEmpty())
        return false;
    folder->setText(chosen);
    return true;
}

bool fncChangeSourceFolder(QWidget* form, QLineEdit* folder, ui::ListView& list,
                           ui::FileListBox& files) {
    const QString chosen = modBrowseForFolder::fncBrowseForDestination(form, folder->text());
    // This test comes before the list is emptied, so a cancelled choice leaves the old rows and
    // folder as they were.
    if (chosen.isEmpty())
        return false;
    list.listItems().Clear();
    folder->setText(chosen);
    subPointFileList(files, chosen);
    return true;
}

QWidget* newStatusPanel(QWidget* parent, QLabel*& status, ui::ProgressBar*& progress,
                        QPushButton*& cancel) {
    auto* panel = new QWidget(parent);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    status = new QLabel(panel);
    progress = new ui::ProgressBar(panel);
    cancel = new QPushButton(QStringLiteral("Cancel"), panel);
    layout->addWidget(status, 0, 0, 1, 2);
    layout->addWidget(progress, 1, 0);
    layout->addWidget(cancel, 1, 1);
    // Hiding the panel hides its children with it, so showing the panel alone brings up status,
    // progress and Cancel together.
    panel->hide();
    return panel;
}

QComboBox* newCountList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setEditable(true);
    // A typed number stays in the edit field and is not added to the list's two entries.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems({QStringLiteral("[Starting 1]"), QStringLiteral("[Starting 1001]")});
    return list;
}

void subShowCount(QComboBox* list, const QString& text) {
    // A listed text also becomes the current entry. For any other text, such as "25", findText
    // gives -1 and only the edit field changes.
    const int index = list->findText(text);
    if (index >= 0)
        list->setCurrentIndex(index);
    list->setEditText(text);
}

QString fncOpenFile(const QString& title, const QString& filter) {
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.flags = 5;
    return boundService(batchServices().subShowOpen, "modCommonDialog.subShowOpen")(request)
        .fileName;
}

// `extension` brings its own dot here: "a.b.nef" with ".tif" gives "a.b.tif". fncNumberedFile, in
// contrast, adds the dot itself.
QString fncConvertedName(const QString& fileName, const QString& extension) {
    return modFileSystem::fncGetBaseName(fileName) + extension;
}

QString fncTargetPath(QString folder, const QString& name) {
    return modFileSystem::fncAddBackslash(folder) + name;
}

// Adds to the rows already there, so a caller that wants a fresh list empties it first, as
// fncChangeSourceFolder does. The Tag keeps the source path, because the row's text is the bare
// file name.
void subListSourceRows(ui::ListView& list, const ui::FileListBox& files, const QString& extension) {
    for (int i = 0; i < files.ListCount(); ++i) {
        const QString name = files.List(i);
        const ui::ListItemPtr row = list.listItems().Add(0, {}, name);
        row->setTag(fncTargetPath(files.Path(), name));
        row->setSubItems(1, fncConvertedName(name, extension));
    }
}

void subPointFileList(ui::FileListBox& files, const QString& folder) {
    files.setPath(modFileSystem::fncPathExists(folder, true) && !folder.isEmpty() ? folder
                                                                                  : QString());
}

void subRenameTargets(ui::ListView& list, const QString& extension) {
    // The name is built from the row's source name and not from the earlier target, so repeated
    // changes of extension do not pile up.
    for (const ui::ListItemPtr& row : list.listItems().items())
        row->setSubItems(1, fncConvertedName(row->Text(), extension));
}

void subSetStatus(const ui::ListItemPtr& row, const QString& status) {
    // Sub-item 1 holds the converted name, so the status column must be the third column of the
    // list.
    row->setSubItems(2, status);
}

// The result is the number before the first file's: "[Starting 1001]" gives 1001 for position 1,
// less 1 is 1000, and frame 1 then becomes 1001. A typed 5 is returned as 5, so frame 1 becomes 6.
// The two captions are compared exactly; a caption in another spelling goes to CLng as a number.
std::int64_t fncCounterBase(const QString& countText) {
    // The number of the generic naming scheme for position 1 is the first file's number; a
    // typed number k there names the first file k, here it is added to the frame.
    if (countText == QLatin1String("[Starting 1]") || countText == QLatin1String("[Starting 1001]"))
        return modSaveBatch::fncGenericCounter(countText, 1) - 1;
    return vb::CLng(countText);
}

QString fncNumberedFile(const QString& folder, const QString& name, std::int64_t number,
                        const QString& extension) {
    const QString file =
        modSaveBatch::fncFileNameComponent(name) + QString::number(number) + u'.' + extension;
    // The check is made on the finished name, after number and extension are joined on, so an
    // extension holding a path separator is caught too. "Sample", 12 and "gif" give
    // "Sample12.gif".
    if (!modSaveBatch::fncIsSingleComponent(file))
        throw vb::Err(vb::vbErrBadFileNameOrNumber);
    return fncTargetPath(folder, file);
}

// Every failed row counts for the report, but only write failures count towards ending the run.
// They need not follow each other: a write failure, a reading failure and another write failure
// give true, true, false, with three rows counted.
bool RunFailures::rowFailed(const ui::ListItemPtr& row, bool writeFailure) {
    subSetStatus(row, QStringLiteral("Failed"));
    ++rows_;
    if (writeFailure && ++writes_ >= 2) {
        vb::MsgBox(modSaveToAllFormat::kPermissionMessage, vb::vbInformation);
        return false;
    }
    return true;
}

void RunFailures::report(const QString& outcome) const {
    if (rows_ <= 0)
        return;
    vb::MsgBox(rows_ == 1 ? QStringLiteral("1 file %1.").arg(outcome)
                          : QStringLiteral("%1 files %2.").arg(rows_).arg(outcome),
               vb::vbInformation);
}

// A stop request leaves the loop by break and so returns true, as a finished run does; a caller
// that must tell them apart has to look at the stop flag. An empty list also returns true, without
// calling `handle`.
bool fncRunRows(ui::ListView& list, ui::ProgressBar& progress, const QString& routine,
                const std::function<bool(const ui::ListItemPtr& row)>& handle) {
    const int rows = list.listItems().Count();
    progress.setMin(0);
    progress.setMax(rows);
    // Cleared before the first row, or a stop request left from an earlier run would end this one
    // at once.
    modMain::gblnStopProcess = 0;
    std::int32_t line = 0;
    try {
        for (int i = 1; i <= rows; ++i) {
            // `line` records the step reached, so the error report can tell the stop test (10)
            // from the row's own work (20).
            line = 10;
            if (modMain::fncStopRequested())
                break;
            // Set before the row is handled, so the bar is already full while the last row is
            // being worked on.
            progress.setValue(i);
            line = 20;
            if (!handle(list.listItems().Item(i)))
                return false;
        }
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, routine);
        return false;
    }
}

void subClearWorkBox() {
    if (BatchImageBox* box = frmMainBaskets().ibTemp) {
        try {
            box->Clear();
        } catch (const vb::Err&) {
        }
    }
}

RunState::RunState(std::initializer_list<QWidget*> locked, std::initializer_list<QWidget*> shown) {
    for (QWidget* control : locked) {
        // The state is saved before disabling, so a control that was already disabled stays so
        // after the run. List each control once: a second entry would record it as disabled and,
        // being restored last, leave it disabled.
        disabled_.emplace_back(control, control->isEnabled());
        control->setEnabled(false);
    }
    for (QWidget* control : shown) {
        shown_.emplace_back(control);
        control->show();
    }
}

RunState::~RunState() {
    for (const QPointer<QWidget>& control : shown_)
        if (control)
            control->hide();
    for (const auto& [widget, enabled] : disabled_)
        if (widget)
            widget->setEnabled(enabled);
}

}  // namespace pixmoor::toolparts
