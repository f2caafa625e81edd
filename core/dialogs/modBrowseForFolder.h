#pragma once

#include <QString>

#include <cstdint>

class QFileDialog;
class QWidget;

// The folder picker and the folder buttons' wrapper around it.
namespace pixmoor::modBrowseForFolder {

// Folder to preselect when the picker opens (empty: none).
extern QString gstrBrowseStartFolder;
// The path of the picker's current selection, shared by the picker and its callback.
extern QString gstrBrowseBuffer;
// Display name of the last chosen folder.
extern QString gstrBrowseDisplayName;

// Picker flags.
constexpr std::int32_t BIF_RETURNONLYFSDIRS = 0x1;
constexpr std::int32_t BIF_STATUSTEXT = 0x4;  // a status line shows the selected path
constexpr std::int32_t BIF_VALIDATE = 0x20;   // a typed name must name an existing folder
constexpr std::int32_t BIF_NEWDIALOGSTYLE = 0x40;

// Callback messages of the picker.
constexpr int BFFM_INITIALIZED = 1;
constexpr int BFFM_SELCHANGED = 2;

// Shows the picker titled `title` over `owner`; the chosen folder, or "" when cancelled.
QString Folder_Browse(QWidget* owner, const QString& title, std::int32_t flags);

// The picker's callback: on BFFM_INITIALIZED selects gstrBrowseStartFolder (when set and
// present); on BFFM_SELCHANGED takes the selected folder `path` into gstrBrowseBuffer and,
// when it is a folder, shows it as the status text. Returns 0.
int fncBrowseCallbackProc(QFileDialog& picker, int message, const QString& path);

// The picker of the program's folder buttons, opened on `startFolder` (the folder in the
// caller's text box): the chosen folder without a trailing "/" (but "/" itself), or "" when
// cancelled.
QString fncBrowseForDestination(QWidget* form, const QString& startFolder);

}  // namespace pixmoor::modBrowseForFolder
