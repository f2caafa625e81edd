#pragma once

#include "platform/ui/ListItem.h"
#include "platform/vb/Err.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QVBoxLayout;
class QWidget;

namespace pixmoor {
class NumberField;
}

namespace pixmoor::ui {
class FileListBox;
class ListView;
class ProgressBar;
}  // namespace pixmoor::ui

// Parts shared by the side tools' dialogs: the caption block, the folder rows and file lists
// of the folder converters, output names, and the state of a run.
namespace pixmoor::toolparts {

// The camera RAW files a converter lists (23 extensions; each entry also matches longer
// extensions that begin with it).
inline constexpr const char* kRawPattern =
    "*.raf*;*.crw*;*.cr2*;*.mrw*;*.nef*;*.orf*;*.dng*;*.ptx*;*.raw*;*.pef*;*.sr2*;*.x3f*;*.dcr*;"
    "*.kdc*;*.dc2*;*.k25*;*.mdc*;*.bay*;*.erf*;*.fff*;*.mos*;*.pxn*;*.rdc*";

// The top of a tool: the dialogs' banner (headline over sub-line), then the explanatory text.
void subAddHeader(QVBoxLayout* layout, QWidget* parent, const QString& headline,
                  const QString& subLine, const QString& text);

// A read-only folder text box with its browse button to the right.
QWidget* newFolderRow(QWidget* parent, QLineEdit*& text, QPushButton*& button,
                      const QString& buttonCaption);

// Adds "label" before `field` in a row of its own.
QWidget* labelled(QWidget* parent, const QString& label, QWidget* field);

// The report list of a folder converter, with its columns.
ui::ListView* newFileList(QWidget* parent, std::initializer_list<const char*> columns);

// The bottom row of a folder converter: progress bar and Cancel (both hidden until a run), then
// Exit and the run's button.
QHBoxLayout* newRunRow(QWidget* parent, ui::ProgressBar*& progress, QPushButton*& cancel,
                       QPushButton*& exit, QPushButton*& run, const QString& runCaption);

// The JPEG quality of a converter: slider, text box and spin button (1 to 100, at most three
// characters typed), made one number field; an emptied text gets `emptyText()` back.
NumberField* newQualityField(QWidget* parent, QSlider*& slider, QLineEdit*& text, QScrollBar*& spin,
                             std::function<QString()> emptyText);

// The buttons of an extractor: the run's button (the default one) and Exit.
QHBoxLayout* newExtractButtons(QWidget* parent, QPushButton*& run, QPushButton*& exit);

// The naming rows of numbered output files at `row` of a grid: "Name" (text "Sample", the
// file-name key filter) and "Count", then "Overwrite existing files".
void subAddNamingRows(QGridLayout* grid, QWidget* parent, int row, QLineEdit*& name,
                      QComboBox*& count, QCheckBox*& overwrite);

// A folder button: the picker opens on the folder in the text box; a chosen folder goes into
// it. True when one was chosen.
bool fncChooseFolder(QWidget* form, QLineEdit* folder);

// The source folder button of a folder converter: for a chosen folder the list is emptied and
// the file list pointed at the folder (the caller fills the list again). True when chosen.
bool fncChangeSourceFolder(QWidget* form, QLineEdit* folder, ui::ListView& list,
                           ui::FileListBox& files);

// The panel shown while frames or pages are extracted: status line, progress bar, Cancel.
// Hidden until a run shows it.
QWidget* newStatusPanel(QWidget* parent, QLabel*& status, ui::ProgressBar*& progress,
                        QPushButton*& cancel);

// The counter box of numbered output files: an editable list of "[Starting 1]" and
// "[Starting 1001]" showing `text`.
QComboBox* newCountList(QWidget* parent);
void subShowCount(QComboBox* list, const QString& text);

// The open dialog of the common dialogs (title, filter, flags 5 = read-only box hidden, file
// must exist); the chosen path, or "" when cancelled.
QString fncOpenFile(const QString& title, const QString& filter);

// The name of a converted file: the file name without its last extension, then `extension`
// (".tif", ".jpg", ".pdf").
QString fncConvertedName(const QString& fileName, const QString& extension);

// The folder with a "/" added when it has none, then the name.
QString fncTargetPath(QString folder, const QString& name);

// One row per listed file: text = the file name, Tag = the folder's path of it, sub-item 1 =
// its converted name.
void subListSourceRows(ui::ListView& list, const ui::FileListBox& files, const QString& extension);

// Points the file list at `folder` when it exists as a folder; else the list shows nothing.
void subPointFileList(ui::FileListBox& files, const QString& folder);

// Rebuilds every row's converted name for another extension.
void subRenameTargets(ui::ListView& list, const QString& extension);

// Sets sub-item `column` of a row.
void subSetStatus(const ui::ListItemPtr& row, const QString& status);

// The file number of an output name from the text of a counter box: "[Starting 1]" counts
// from 0, "[Starting 1001]" from 1000, any other text is read as a 32-bit number (vb::Err 13
// or 6 when it is none).
std::int64_t fncCounterBase(const QString& countText);

// A numbered output file in `folder`: the typed name made one file-name component, the
// number, "." and the extension. vb::Err 52 (bad file name) when no single file name results.
QString fncNumberedFile(const QString& folder, const QString& name, std::int64_t number,
                        const QString& extension);

// A control of the main window that the tools work with; vb::Err 91 naming it when the main
// window has not bound it.
template <typename T>
T& fncRequired(T* control, const char* name) {
    if (!control)
        throw vb::Err(vb::vbErrObjectNotSet,
                      QStringLiteral("Object variable not set: %1").arg(QLatin1String(name)));
    return *control;
}

// The failed rows of a folder run: each shows "Failed" in its status column, and the second
// failed write ends the run with the message that the folder seems not writable.
class RunFailures {
public:
    // Marks the row; false when the run must end.
    bool rowFailed(const ui::ListItemPtr& row, bool writeFailure);
    // After a run that was not ended by a failure: how many files could not be written, when
    // any ("could not be converted").
    void report(const QString& outcome) const;

private:
    int rows_ = 0;
    int writes_ = 0;
};

// The loop of a folder converter's run over the rows of `list`: the progress bar goes from 0
// to the row count and the stop flag is cleared; before each row pending events run and a
// stop request ends the loop; then `handle` does the row and says whether the run goes on.
// An error that `handle` lets through ends the run and is reported under `routine`. False
// when the run was ended by `handle` or by an error.
bool fncRunRows(ui::ListView& list, ui::ProgressBar& progress, const QString& routine,
                const std::function<bool(const ui::ListItemPtr& row)>& handle);

// Empties the main window's work box after a run (a box that fails to is left as it is).
void subClearWorkBox();

// While a run lasts only Cancel and the progress display are usable: the `locked` controls
// are disabled and the `shown` ones (progress bar, Cancel) shown; when the run ends, however
// it ends, the locked controls get their state back and the shown ones are hidden.
class RunState {
public:
    RunState(std::initializer_list<QWidget*> locked, std::initializer_list<QWidget*> shown);
    ~RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> disabled_;
    std::vector<QPointer<QWidget>> shown_;
};

}  // namespace pixmoor::toolparts
