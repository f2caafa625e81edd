#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>

class QFileDialog;
class QWidget;

// The Open or Save file dialog with a caller's options form built in below its file list. The
// form is reached by member names only: its procedure subSetVisibility (hides every option
// panel) and its panels picFrameGIF, picFramePNG, picFrameJPG, picFrameTiff, picFrameTiffOnly,
// picFrameICO, picFrameJPG2000, picFramePNM and picAppendMode. When the file type changes the
// form shows the panel of that type, the default extension follows the type and the name in
// the file-name box loses its old extension.
namespace pixmoor::modDialogBox {

// The file dialog while it runs (null before it has initialised).
extern QPointer<QFileDialog> glngHookDialog;
// The options form to embed; cleared at the start of every call.
extern QPointer<QWidget> gfrmHookHost;
// The parent the options form had before it moved into the dialog, while it is there.
struct tHookHostParent {
    bool moved = false;
    QPointer<QWidget> parent;
    Qt::WindowFlags flags;
};
extern tHookHostParent glngHookHostParent;
// The prepared filter (descriptions and patterns separated by NUL characters).
extern QString gstrHookFilter;
// First pattern of the file type selected last ("*.jpg").
extern QString gstrHookPattern;

// Window messages and notification codes the hook handles.
constexpr int WM_DESTROY = 2;
constexpr int WM_NOTIFY = 78;
constexpr int CDN_INITDONE = -601;
constexpr int CDN_SELCHANGE = -602;
constexpr int CDN_FOLDERCHANGE = -603;
constexpr int CDN_TYPECHANGE = -607;

// Shows the dialog: a Save dialog when openFlag is 0, else an Open dialog; appendMode -1 shows
// the form's append row and restricts the result to multi-page types. The filter ("|"
// separated) is prepared in the caller's variable; a filter index of 0 is filled in from the
// default name's extension. The result is the chosen path, with ".tif" appended when its
// extension is not one the program writes (in append mode: not tif, tiff or pdf), or "" when
// the user cancelled. A Save dialog asks before returning an existing file, under the name it
// returns; an Open dialog refuses a file of a type it cannot take.
QString fncShowFileDialog(const QString& defaultFileName, QString& filter,
                          std::int32_t& filterIndex, const QString& title, std::int32_t openFlag,
                          QWidget* optionsForm, std::int16_t appendMode);

// The hook of the dialog: message WM_DESTROY gives the options form back; WM_NOTIFY with one of
// the CDN_ codes follows the dialog (embedding, selection, folder and type changes). Returns 0.
int fncDialogHookProc(QFileDialog& dialog, int message, int code);

// Moves the options form (flag -1) into the dialog under its controls and makes the dialog
// tall enough for it, centred on the screen.
void subEmbedHostForm(std::int16_t flag);

// A name for the file-name box after a selection change, or "".
QString fncGetSelectedFile();

// The first pattern of the file type selected in the dialog ("*.jpg").
QString fncGetFilterPattern();

// The 1-based filter index whose pattern begins with "*." + the extension of `fileName`
// (case-insensitive), from gstrHookFilter; 1 when no entry matches.
std::int32_t fncGetFilterIndex(const QString& fileName);

// The text before its first NUL character, or the whole text.
QString fncTrimNull(const QString& text);

// The path the dialog returns for the name `path` chosen in it (the ".tif" rule above).
QString fncResultPath(const QString& path, bool appendMode);

}  // namespace pixmoor::modDialogBox
