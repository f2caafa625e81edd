#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QListWidget;

namespace pixmoor {

struct MainWindowMetadata;

namespace ui {
class ColumnHeader;
}  // namespace ui

// The main window's metadata pane commands (its handlers keep the window's names): the tab
// switch, the EXIF and IPTC toolbars and their popup menus, edit, add, delete and discard of
// attributes, the ".ffo" side files, the keyword and category updates, sorting, and the JPEG
// comment of the information list. They work on the controls bound in frmMainMetadata() and
// write every change into the previewed file at once. No command lets an error out: each
// reports it, and after a failed write the lists show again what the file holds.
namespace modMetadataPane {

// Wires the bound controls' events (tab change, toolbar clicks, double clicks, column
// clicks) to the handlers below.
void subConnectPane(MainWindowMetadata& pane);

// The toolbars and their popup menus. EXIF: 0 edit, 1 add, 2 delete, 3 discard all, 4 ".xiff"
// import, 5 ".xiff" export. IPTC: 0 edit, 1 ".ffo" import, 2 ".ffo" export, 3 delete, 4
// discard all. A camera RAW source is refused with a message; other indexes do nothing.
void cmdEXIFBar_Click(std::int16_t index);
void cmdIPTCBar_Click(std::int16_t index);
// False, after telling the user, for a camera RAW file (by its extension).
bool fncAllowMetadataEditing(const QString& path);

// Tab 1 shows the EXIF list and toolbar (gbMetadataKind 0), tab 2 the IPTC ones (1).
void tbsMetadata_Click();
void lvExif_DblClick();
void lvIPTC_DblClick();
// Sorts by the clicked column; a second click on it flips the order.
void lvExif_ColumnClick(const std::shared_ptr<ui::ColumnHeader>& column);
void lvIPTC_ColumnClick(const std::shared_ptr<ui::ColumnHeader>& column);
// The "Comment" row of a JPEG file: edited in frmJPEGComment and written into the file.
void lvInfo_DblClick();

// Edit, delete and discard act on the list gbMetadataKind names; add is EXIF only.
void subEditAttribute();
void subAddExifAttribute();
void subDeleteAttribute();
void subClearAllAttributes();

// The ".ffo" side files: the import replaces the preview's File Info record and writes the
// file; the export writes the record.
void subImportFileInfo();
void subExportFileInfo();

// The OK of the category and keyword dialogs: the list (and the urgency: "None" 0, else its
// leading number) replaces the record's field, the file is written, and the selected IPTC row
// shows the entries joined with ",".
void subUpdateIPTC_Category(const QListWidget& categories, const QString& urgency);
void subUpdateIPTC_Keywords(const QListWidget& keywords);

// After a failed write: the records of the previewed file read again into the preview box and
// both lists filled again from them (files the commands do not write are left alone). Its own
// errors are reported.
void subReadListsAgain();

}  // namespace modMetadataPane

}  // namespace pixmoor
