#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// The Open and Save file dialogs, driven by module globals: the caller sets the filter, title,
// flags (and when it wants the filter index), empties gstrDialogFileName, calls subShowOpen or
// subShowSave and reads the globals afterwards; an empty gstrDialogFileName means Cancel.
namespace pixmoor::modCommonDialog {

// Descriptions and patterns alternating, separated by "|" ("Task basket file (*.tb2)|*.tb2");
// a pattern text may hold several patterns joined by ";"; a trailing "|" is allowed.
extern QString gstrDialogFilter;
// 1-based entry selected when the dialog opens (0 selects the first); after OK the entry the
// user left selected, kept for the next call.
extern std::int32_t glngDialogFilterIndex;
extern QString gstrDialogTitle;
// Option flags of the file-dialog record: OFN_OVERWRITEPROMPT asks before a Save dialog
// returns an existing file, OFN_FILEMUSTEXIST makes the Open dialog accept existing files only;
// the read-only flags have no meaning here.
extern std::int32_t glngDialogFlags;
// The chosen path after OK, untouched on Cancel.
extern QString gstrDialogFileName;
// The chosen file name without its folder after OK.
extern QString gstrDialogFileTitle;
// Owner window (nothing sets it) and start folder (empty: the last folder used in this run).
extern QWidget* glngDialogOwner;
extern QString gstrDialogInitDir;

constexpr std::int32_t OFN_READONLY = 0x1;
constexpr std::int32_t OFN_OVERWRITEPROMPT = 0x2;
constexpr std::int32_t OFN_HIDEREADONLY = 0x4;
constexpr std::int32_t OFN_FILEMUSTEXIST = 0x1000;

void subShowOpen();
void subShowSave();

// The text before its first NUL character, or the whole text.
QString fncStripNulls(const QString& text);

}  // namespace pixmoor::modCommonDialog
