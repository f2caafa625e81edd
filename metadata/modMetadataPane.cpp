// The metadata pane: dispatch of its toolbars, the tab switch, the attribute commands, sorting
// and the JPEG comment.
#include "metadata/modMetadataPane.h"

#include "batch/BatchImageBox.h"
#include "batch/loading/modGraphicEngine.h"
#include "controls/common/DateText.h"
#include "core/helpers/modListViewDrapDrop.h"
#include "metadata/MainWindowMetadata.h"
#include "metadata/frmExifEditAttribute.h"
#include "metadata/frmExifNewAttribute.h"
#include "metadata/frmIPTCCategory.h"
#include "metadata/frmIPTCKeywords.h"
#include "metadata/modMetadata.h"
#include "metadata/modMetadataPane_Support.h"
#include "platform/ui/ListView.h"
#include "platform/vb/MsgBox.h"

#include <QAbstractButton>
#include <QTabBar>

namespace pixmoor::modMetadataPane {

using modGlobalErrorHandling::gstrTrappingString;
using namespace modMetadata;
using namespace support;

namespace {

// Marks a row as editable. New EXIF rows get it together with a key, and the key is what
// subEditAttribute tests.
constexpr int kEditIcon = 1;

// The camera RAW files whose metadata the pane does not edit.
constexpr const char* kRawExtensions[] = {"raf", "crw", "cr2", "mrw", "nef", "orf", "dng", "pef",
                                          "ptx", "raw", "sr2", "x3f", "dcr", "kdc", "dc2", "k25",
                                          "mdc", "bay", "erf", "fff", "mos", "pxn", "rdc"};

// The list gbMetadataKind names, or nullptr for another kind.
ui::ListView* fncCurrentList() {
    if (gbMetadataKind == 0)
        return pane().lvExif;
    if (gbMetadataKind == 1)
        return pane().lvIPTC;
    return nullptr;
}

// Shows the dialog of an IPTC list field; the change comes back through its OK.
template <typename Dialog>
void subShowListDialog() {
    // The rows are filled before the dialog runs. exec returns after it has closed, so a confirmed
    // change has already been handed over and nothing is read from the dialog here.
    Dialog dialog(pane().owner);
    dialog.subSetup(*pane().ibMain);
    dialog.exec();
}

// Writes the edited attribute; the value cell shows the new value (an IPTC date as the IPTC
// list shows dates). False when the write did not happen.
bool fncWriteEditedValue(const ui::ListItemPtr& row, const QString& name) {
    BatchImageBox& box = *pane().ibMain;
    const QString file = fncSourcePath();
    // In each branch the cell changes after fncUpdateAttribute has returned true, so a refused or
    // failed write leaves the old text in the row. The final 0 marks the value as ordinary date
    // text where the attribute is a date, not as text already in the Exif form.
    if (gbMetadataKind == 0) {
        if (!fncUpdateAttribute(file, 0, name, gstrAttributeValue, box, 0))
            return false;
        row->setSubItems(1, gstrAttributeValue);
    } else if (fncIsIptcDateField(name)) {
        // The text is converted first, so one that is no date throws here before anything is
        // written. The update then gets a number instead of text.
        const double date = fncDateOfText(gstrAttributeValue);
        if (!fncUpdateAttribute(file, 1, name, date, box, 0))
            return false;
        row->setSubItems(1, datetext::ShortDate(date));
    } else {
        if (!fncUpdateAttribute(file, 1, name, gstrAttributeValue, box, 0))
            return false;
        row->setSubItems(1, gstrAttributeValue);
    }
    return true;
}

// Deletes the selected IPTC field's value: the lists are emptied, a date becomes unset, a
// text empty. False when it was not written.
bool fncDeleteIptcValue(const QString& caption) {
    BatchImageBox& box = *pane().ibMain;
    const QString file = fncSourcePath();
    if (caption == QLatin1String("Keywords") || caption == QLatin1String("Supplemental Categories"))
        return fncDeleteIPTC_Keywords_suppCat(file, caption, box);
    // 0.0 is the unset date, which the IPTC list shows as an empty cell.
    if (fncIsIptcDateField(caption))
        return fncUpdateAttribute(file, 1, caption, 0.0, box, 0);
    return fncUpdateAttribute(file, 1, caption, QString(), box, 0);
}

}  // namespace

// Call this once for a pane, as a second call would connect the button and tab handlers twice.
// Each connection has its sender as context and so ends with that widget. The handlers fetch the
// pane through pane() when they run and do not hold on to p.
void subConnectPane(MainWindowMetadata& p) {
    QObject::connect(p.tbsMetadata, &QTabBar::currentChanged, p.tbsMetadata,
                     [] { tbsMetadata_Click(); });
    // The index is captured by value because the lambda outlives the loop variable.
    for (std::size_t i = 0; i < p.cmdEXIFBar.size(); ++i)
        QObject::connect(p.cmdEXIFBar[i], &QAbstractButton::clicked, p.cmdEXIFBar[i],
                         [i] { cmdEXIFBar_Click(std::int16_t(i)); });
    for (std::size_t i = 0; i < p.cmdIPTCBar.size(); ++i)
        QObject::connect(p.cmdIPTCBar[i], &QAbstractButton::clicked, p.cmdIPTCBar[i],
                         [i] { cmdIPTCBar_Click(std::int16_t(i)); });
    QObject::connect(p.lvExif, &ui::ListView::DblClick, p.lvExif, &lvExif_DblClick);
    QObject::connect(p.lvIPTC, &ui::ListView::DblClick, p.lvIPTC, &lvIPTC_DblClick);
    QObject::connect(p.lvExif, &ui::ListView::ColumnClick, p.lvExif, &lvExif_ColumnClick);
    QObject::connect(p.lvIPTC, &ui::ListView::ColumnClick, p.lvIPTC, &lvIPTC_ColumnClick);
    QObject::connect(p.lvInfo, &ui::ListView::DblClick, p.lvInfo, &lvInfo_DblClick);
}

// Judges by the extension alone and does not look into the file. A refusal shows a message box, so
// call this in answer to a user command and not as a silent test.
bool fncAllowMetadataEditing(const QString& path) {
    for (const char* raw : kRawExtensions) {
        if (fncExtensionIn(path, {raw})) {
            vb::MsgBox(QStringLiteral("Editing of metadata in Raw files is not supported!") + kCrLf +
                           QStringLiteral("Convert it to TIFF or JPEG to edit the metadata."),
                       vb::vbInformation);
            return false;
        }
    }
    return true;
}

void cmdEXIFBar_Click(std::int16_t index) {
    std::int32_t line = 10;
    fncTrapped("FrmMain.cmdEXIFBar_Click", line, [&] {
        // The RAW check stands before the dispatch, so for those files it stops import and export
        // as well as editing.
        if (!pane().ibMain || !fncAllowMetadataEditing(pane().ibMain->Tag()))
            return;
        line = 20;
        switch (index) {
            case 0: subEditAttribute(); break;
            case 1: subAddExifAttribute(); break;
            case 2: subDeleteAttribute(); break;
            case 3: subClearAllAttributes(); break;
            case 4: fncOpenEXIF(*pane().lvExif, *pane().ibMain); break;
            case 5: fncSaveEXIF(*pane().ibMain); break;
            default: break;
        }
    });
}

// The button order differs from the EXIF bar: delete is 3 here and 2 there, and clear is 4 here
// and 3 there. Adding or moving a button means changing the matching switch.
void cmdIPTCBar_Click(std::int16_t index) {
    std::int32_t line = 10;
    fncTrapped("FrmMain.cmdIPTCBar_Click", line, [&] {
        if (!pane().ibMain || !fncAllowMetadataEditing(pane().ibMain->Tag()))
            return;
        line = 20;
        switch (index) {
            case 0: subEditAttribute(); break;
            case 1: subImportFileInfo(); break;
            case 2: subExportFileInfo(); break;
            case 3: subDeleteAttribute(); break;
            case 4: subClearAllAttributes(); break;
            default: break;
        }
    });
}

void tbsMetadata_Click() {
    MainWindowMetadata& p = pane();
    if (!p.tbsMetadata)
        return;
    // Tabs count from 1 here: Qt's index 0 becomes 1 for EXIF, and index 1 becomes 2 for IPTC.
    // With no current tab Qt reports -1, which becomes 0 and is turned away below.
    const int tab = p.tbsMetadata->currentIndex() + 1;
    if (tab != 1 && tab != 2)
        return;
    const bool exif = tab == 1;
    p.lvExif->setVisible(exif);
    p.picEXIFBar->setVisible(exif);
    p.lvIPTC->setVisible(!exif);
    p.picIPTCBar->setVisible(!exif);
    // This has to change together with the visible list, because the edit, delete and clear
    // commands choose their list by it.
    gbMetadataKind = exif ? 0 : 1;
}

// Both double-click handlers run the same command, which picks the list by gbMetadataKind and not
// by the list that was clicked.
void lvExif_DblClick() {
    subEditAttribute();
}

void lvIPTC_DblClick() {
    subEditAttribute();
}

void lvExif_ColumnClick(const std::shared_ptr<ui::ColumnHeader>& column) {
    modListViewDrapDrop::subSortColumn(pane().lvExif, column);
}

void lvIPTC_ColumnClick(const std::shared_ptr<ui::ColumnHeader>& column) {
    modListViewDrapDrop::subSortColumn(pane().lvIPTC, column);
}

// Edits the selected row of the current list. Name and value travel to the dialog through the
// shared globals, and the new value comes back the same way with gblnAttributeChanged set to -1.
// The two IPTC list fields leave early, because their own dialogs hand over the change themselves.
void subEditAttribute() {
    std::int32_t line = 0;
    fncTrapped("FrmMain.subEditAttribute", line, [&] {
        line = 10;
        gstrTrappingString = QStringLiteral("Editing EXIF/IPTC Metadata");
        ui::ListView* list = fncCurrentList();
        if (!list || list->listItems().Count() == 0)
            return;
        const ui::ListItemPtr row = list->SelectedItem();
        // In the EXIF list a row without a key cannot be edited. IPTC rows have no key at all, so
        // the key test must stay limited to kind 0.
        if (!row || (gbMetadataKind == 0 && row->Key().isEmpty()))
            return;
        line = 20;
        // An EXIF row may show a caption such as "F-Number" while its tag keeps the raw name
        // "FNumber" that the update needs. An IPTC field is looked up by the caption itself.
        gstrAttributeName = gbMetadataKind == 0 ? row->Tag() : row->Text();
        gstrAttributeValue = row->SubItems(1);
        // A local copy keeps the name fixed for the write below, even if the shared global changes
        // while a dialog is open.
        const QString name = gstrAttributeName;
        if (name == QLatin1String("Supplemental Categories")) {
            subShowListDialog<frmIPTCCategory>();
            return;
        }
        if (name == QLatin1String("Keywords")) {
            subShowListDialog<frmIPTCKeywords>();
            return;
        }
        line = 30;
        {
            // The inner block destroys the dialog before the file is written.
            frmExifEditAttribute dialog(pane().owner);
            dialog.exec();
        }
        if (gblnAttributeChanged != -1)
            return;
        line = 40;
        const bool written = fncWriteEditedValue(row, name);
        gblnAttributeChanged = 0;
        // After a failed write the box may hold a value that the file lacks, so the lists are read
        // again.
        if (!written)
            subReadListsAgain();
    });
    // Placed outside the trapped body so that the early returns and a trapped error also pass
    // here. A leftover -1 would make the next cancelled dialog look confirmed.
    gblnAttributeChanged = 0;
}

void subAddExifAttribute() {
    std::int32_t line = 0;
    fncTrapped("FrmMain.subAddExifAttribute", line, [&] {
        line = 10;
        gstrTrappingString = QStringLiteral("Adding new metadata attribute!");
        const QString file = fncSourcePath();
        // An attribute can be added to the EXIF list of a JPEG or TIFF. For other files, or while
        // the IPTC list is shown, the command ends without a message.
        if (file.isEmpty() || gbMetadataKind == 1 ||
            !fncExtensionIn(file, {"jpeg", "jpg", "tif", "tiff"}))
            return;
        line = 20;
        {
            frmExifNewAttribute dialog(*pane().lvExif, pane().owner);
            dialog.exec();
        }
        if (gblnAttributeChanged != -1)
            return;
        line = 30;
        // The flag is cleared before the write, but the name and value globals still hold the
        // dialog's answer and are used from here on.
        gblnAttributeChanged = 0;
        if (!fncUpdateAttribute(file, 0, gstrAttributeName, gstrAttributeValue, *pane().ibMain, 0)) {
            subReadListsAgain();
            return;
        }
        line = 40;
        ui::ListView& list = *pane().lvExif;
        // The raw name serves as key, text and tag: the key makes the row editable, and edit and
        // delete read the tag. The row is added after the write succeeded, so a refused attribute
        // gets no row.
        const ui::ListItemPtr row =
            list.listItems().Add(0, gstrAttributeName, gstrAttributeName, {}, kEditIcon);
        row->setTag(gstrAttributeName);
        row->setSubItems(1, gstrAttributeValue);
        // The value came after the row took its place: a list sorted by value sorts again.
        if (list.Sorted())
            list.setSorted(true);
    });
    gblnAttributeChanged = 0;
}

void subDeleteAttribute() {
    std::int32_t line = 0;
    fncTrapped("FrmMain.subDeleteAttribute", line, [&] {
        line = 10;
        gstrTrappingString = QStringLiteral("Deleting metadata EXIF/IPTC attribute");
        if (gbMetadataKind == 0) {
            ui::ListView& list = *pane().lvExif;
            const ui::ListItemPtr row = list.SelectedItem();
            // The last remaining attribute is not deleted.
            if (list.listItems().Count() < 2 || !row)
                return;
            line = 20;
            gstrAttributeName = row->Tag();
            // fncDeleteAttribute removes the selected row itself on success. The IPTC branch below
            // differs: its row stays and just the value cell is emptied.
            if (!fncDeleteAttribute(gstrAttributeName, *pane().ibMain, list)) {
                vb::MsgBox(QStringLiteral("Error deleting attribute"), vb::vbCritical);
                subReadListsAgain();
            }
        } else if (gbMetadataKind == 1) {
            ui::ListView& list = *pane().lvIPTC;
            const ui::ListItemPtr row = list.SelectedItem();
            // A value made of blanks counts as empty, so there is nothing to delete and the file
            // is not written.
            if (list.listItems().Count() == 0 || !row || row->SubItems(1).trimmed().isEmpty())
                return;
            line = 30;
            gstrAttributeName = row->Text();
            if (fncDeleteIptcValue(gstrAttributeName)) {
                row->setSubItems(1, QString());
            } else {
                vb::MsgBox(QStringLiteral("Error deleting the attribute!"), vb::vbCritical);
                subReadListsAgain();
            }
        }
    });
}

// Empties the box's record and the list first and writes the file once at the end. If the user
// declines, discarded stays false and neither the box nor the file is touched.
void subClearAllAttributes() {
    std::int32_t line = 0;
    const bool ranThrough = fncTrapped("FrmMain.subClearAllAttributes", line, [&] {
        line = 10;
        gstrTrappingString = QStringLiteral("Clear all EXIF/IPTC Metadata");
        BatchImageBox& box = *pane().ibMain;
        bool discarded = false;
        const auto ask = [](const char* kind) {
            return vb::MsgBox(QStringLiteral("All %1 metadata available in the current image will "
                                             "be deleted!")
                                      .arg(QLatin1String(kind)) +
                                  kCrLf + QStringLiteral("Do you want to continue?"),
                              vb::vbYesNo | vb::vbInformation) == vb::vbYes;
        };
        // ask stands last in the condition, so an empty list brings up no question. Declining
        // leads on to the IPTC test, which fails on the kind, so the user is not asked a second
        // time.
        if (gbMetadataKind == 0 && pane().lvExif->listItems().Count() > 0 && ask("EXIF")) {
            line = 20;
            box.ExifClear();
            pane().lvExif->listItems().Clear();
            discarded = true;
        } else if (gbMetadataKind == 1 && pane().lvIPTC->listItems().Count() > 0 && ask("IPTC")) {
            line = 30;
            box.FFO_Clear();
            // The IPTC list shows a fixed set of fields, so its rows stay and lose their values,
            // while the EXIF rows above are removed.
            for (const ui::ListItemPtr& row : pane().lvIPTC->listItems().items())
                row->setSubItems(1, QString());
            discarded = true;
        }
        line = 40;
        // Box failures in subSaveMetadata are not handled here; they end the body and make
        // ranThrough false.
        if (discarded && box.ImageLoaded())
            subSaveMetadata(box, fncSourcePath());
    });
    // By now the box and the list may already be empty although the file kept its metadata.
    // Reading again brings the lists back in line with it.
    if (!ranThrough)
        subReadListsAgain();
}

void lvInfo_DblClick() {
    std::int32_t line = 0;
    fncTrapped("FrmMain.lvInfo_DblClick", line, [&] {
        line = 10;
        const QString file = fncSourcePath();
        if (file.isEmpty() || !fncExtensionIn(file, {"jpg", "jpeg", "jpe"}))
            return;
        const ui::ListItemPtr row = pane().lvInfo->SelectedItem();
        // The row with index 2 is the one that carries the JPEG comment. frmJPEGComment is a
        // callable that may be unset, and then the double-click does nothing.
        if (!row || row->Index() != 2 || !pane().frmJPEGComment)
            return;
        line = 20;
        // A blank answer is treated like a cancel, so this path can replace a comment but not
        // remove it. Other text is stored as typed, with its outer blanks.
        const QString text = pane().frmJPEGComment(row->SubItems(1));
        if (text.trimmed().isEmpty())
            return;
        line = 30;
        // The file is changed before the row, so if this call throws, the row still shows the old
        // comment.
        modGraphicEngine::fncGraphicEngine().SetJPEGComment(file, text);
        row->setSubItems(1, text);
    });
}

}  // namespace pixmoor::modMetadataPane
