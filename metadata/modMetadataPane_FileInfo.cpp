// The metadata pane's File Info commands: the ".ffo" side files, the keyword and category
// updates, and the lists read again after a failed write.
#include "metadata/modMetadataPane.h"

#include "batch/BatchImageBox.h"
#include "metadata/modMetadata.h"
#include "metadata/modMetadataPane_Support.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QListWidget>
#include <QRegularExpression>

#include <limits>
#include <optional>

namespace pixmoor::modMetadataPane {

using namespace modMetadata;
using namespace support;

namespace {

const QString kFileInfoFilter = QStringLiteral("IPTC File Info (*.ffo)|*.ffo");

// The urgency of the category dialog's text: "None" is 0, any other text its leading number
// rounded to a whole number (0 when it starts with none).
std::int32_t fncUrgencyOf(const QString& text) {
    if (text == QLatin1String("None"))
        return 0;
    static const QRegularExpression kLeading(
        QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = kLeading.match(text);
    if (!m.hasMatch())
        return 0;
    const double value = vb::roundHalfEven(m.captured(1).toDouble());
    if (value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min())
        return 0;
    return std::int32_t(value);
}

// Replaces one list field of the record by the entries of `list` and gives them joined by ",".
QString fncReplaceListField(BatchImageBox& box, FFOListField field, const QListWidget& list) {
    box.FFO_ListClear(field);
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) {
        entries << list.item(i)->text();
        box.FFO_ListAdd(field, entries.last());
    }
    return entries.join(QLatin1Char(','));
}

// Writes the preview box's records into its file (the tag of the box) and shows the joined
// entries in the selected IPTC row; a failure is reported and the lists read again.
void subWriteListField(const char* routine, const QString& joined) {
    std::int32_t line = 10;
    const bool written = fncTrapped(routine, line, [&] {
        BatchImageBox& box = *pane().ibMain;
        subSaveMetadata(box, box.Tag());
        line = 20;
        if (const ui::ListItemPtr row = pane().lvIPTC->SelectedItem())
            row->setSubItems(1, joined);
    });
    if (!written)
        subReadListsAgain();
}

}  // namespace

void subUpdateIPTC_Category(const QListWidget& categories, const QString& urgency) {
    std::int32_t line = 10;
    QString joined;
    const bool changed = fncTrapped("FrmMain.subUpdateIPTC_Category", line, [&] {
        BatchImageBox& box = *pane().ibMain;
        joined = fncReplaceListField(box, ffoSuppCat, categories);
        line = 20;
        box.setFFO_Urgency(fncUrgencyOf(urgency));
    });
    if (changed)
        subWriteListField("FrmMain.subUpdateIPTC_Category", joined);
}

void subUpdateIPTC_Keywords(const QListWidget& keywords) {
    std::int32_t line = 10;
    QString joined;
    const bool changed = fncTrapped("FrmMain.subUpdateIPTC_Keywords", line, [&] {
        joined = fncReplaceListField(*pane().ibMain, ffoKeywords, keywords);
    });
    if (changed)
        subWriteListField("FrmMain.subUpdateIPTC_Keywords", joined);
}

void subImportFileInfo() {
    std::int32_t line = 0;
    bool writing = false;
    const bool ranThrough = fncTrapped("FrmMain.subImportFileInfo", line, [&] {
        line = 10;
        ui::ListView& list = *pane().lvIPTC;
        BatchImageBox& box = *pane().ibMain;
        if (list.listItems().Count() == 0)
            return;
        if (box.ImageLoaded() && box.HasFileInfo() &&
            vb::MsgBox(QStringLiteral("Loading a .ffo file will replace all IPTC metadata of the "
                                      "current image.") +
                           kCrLf + QStringLiteral("Do you want to continue?"),
                       vb::vbYesNo | vb::vbInformation) == vb::vbNo)
            return;
        line = 20;
        const QString path =
            fncAskSideFile(QStringLiteral("Open IPTC .ffo file"), kFileInfoFilter, false);
        if (path.isEmpty())
            return;
        line = 30;
        // The record as it was, for a side file that holds none or cannot be read.
        std::optional<FileInfoSnapshot> kept;
        if (box.ImageLoaded())
            kept.emplace(box);
        try {
            box.FFO_Load(path);
        } catch (const vb::Err& e) {
            if (e.number() != kImageBoxFailure)
                throw;
            if (kept)
                kept->restore(box);
            vb::MsgBox(QStringLiteral("The IPTC file could not be read:") + kCrLf + path + kCrLf +
                           e.description(),
                       vb::vbCritical);
            return;
        }
        if (!box.HasFileInfo()) {
            if (kept)
                kept->restore(box);
            return;
        }
        line = 40;
        const QString source = fncSourcePath();
        writing = true;
        subSaveMetadata(box, source);
        writing = false;
        line = 50;
        list.listItems().Clear();
        ReadFileIPTCInfo(box, list, source);
    });
    if (!ranThrough && writing)
        subReadListsAgain();
}

void subExportFileInfo() {
    std::int32_t line = 0;
    fncTrapped("FrmMain.subExportFileInfo", line, [&] {
        line = 10;
        BatchImageBox& box = *pane().ibMain;
        if (pane().lvIPTC->listItems().Count() == 0 || !box.ImageLoaded())
            return;
        line = 20;
        QString path =
            fncAskSideFile(QStringLiteral("Save IPTC Information"), kFileInfoFilter, true);
        if (path.isEmpty())
            return;
        if (path.right(4).toLower() != QLatin1String(".ffo"))
            path += QStringLiteral(".ffo");
        line = 30;
        try {
            box.FFO_Save(path);
        } catch (const vb::Err& e) {
            if (e.number() != kImageBoxFailure)
                throw;
            vb::MsgBox(QStringLiteral("The IPTC file could not be written:") + kCrLf + path +
                           kCrLf + e.description(),
                       vb::vbCritical);
        }
    });
}

void subReadListsAgain() {
    std::int32_t line = 10;
    fncTrapped("FrmMain.subReadListsAgain", line, [&] {
        BatchImageBox& box = *pane().ibMain;
        const QString source = fncSourcePath();
        if (!fncReadMetadataAgain(box, source))
            return;
        line = 20;
        pane().lvIPTC->listItems().Clear();
        ReadFileIPTCInfo(box, *pane().lvIPTC, source);
        // Photoshop files show their File Info only.
        if (fncExtensionIn(source, {"psd"}))
            return;
        line = 30;
        pane().lvExif->listItems().Clear();
        ReadFileEXIFInfo(box, *pane().lvExif, source);
    });
}

}  // namespace pixmoor::modMetadataPane
