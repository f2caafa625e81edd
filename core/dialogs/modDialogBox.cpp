#include "core/dialogs/modDialogBox.h"

#include "core/dialogs/FileDialogSupport.h"
#include "core/helpers/modFileSystem.h"
#include "platform/vb/MsgBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScreen>

#include <array>

namespace pixmoor::modDialogBox {

QPointer<QFileDialog> glngHookDialog;
QPointer<QWidget> gfrmHookHost;
tHookHostParent glngHookHostParent;
QString gstrHookFilter;
QString gstrHookPattern;

namespace {

constexpr QChar kNul = QChar(0);
constexpr int kFilterLength = 260;
constexpr int kListGrowth = 50;  // the file list grows by this much to make room

// The open flag of the running dialog, and the name the last type change put into the name
// box (Qt may change the name's extension after the type change; the name is put back).
bool gblnHookOpen = false;
QString gstrHookName;
bool gblnHookTypeChanged = false;
// fncGetSelectedFile's memory of the last path or item it saw.
QString strLastSelection;

// Extensions the program writes; in append mode only the multi-page ones count.
constexpr std::array<const char*, 23> kKnownExtensions = {
    "bmp", "gif", "jpg", "jpe", "jpeg", "jp2", "j2k", "tif", "tiff", "png", "psd", "pcx",
    "pdf", "tga", "sgi", "xpm", "pbm", "pgm", "ppm", "wbm", "wbmp", "wap", "ico"};
constexpr std::array<const char*, 3> kAppendExtensions = {"tiff", "tif", "pdf"};

template <std::size_t N>
bool listed(const std::array<const char*, N>& list, const QString& ext) {
    for (const char* e : list)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

// The lower-cased extension of the file name; "" for a name without ".".
QString nameExtension(const QString& path) {
    const QString name = modFileSystem::fncGetFileName(path);
    return name.contains('.') ? modFileSystem::fncGetExtension(name).toLower() : QString();
}

// The option panels shown for the first pattern of a file type.
struct PanelRule {
    const char* pattern;
    std::array<const char*, 2> panels;
};
constexpr std::array<PanelRule, 14> kPanelRules = {{
    {"*.gif", {"picFrameGIF", nullptr}},
    {"*.png", {"picFramePNG", nullptr}},
    {"*.jpg", {"picFrameJPG", nullptr}},
    {"*.jpeg", {"picFrameJPG", nullptr}},
    {"*.jpe", {"picFrameJPG", nullptr}},
    {"*.tif", {"picFrameTiffOnly", "picFrameTiff"}},
    {"*.tiff", {"picFrameTiffOnly", "picFrameTiff"}},
    {"*.pdf", {"picFrameTiff", nullptr}},  // the append row alone: no compression for PDF
    {"*.ico", {"picFrameICO", nullptr}},
    {"*.jp2", {"picFrameJPG2000", nullptr}},
    {"*.j2k", {"picFrameJPG2000", nullptr}},
    {"*.pbm", {"picFramePNM", nullptr}},
    {"*.pgm", {"picFramePNM", nullptr}},
    {"*.ppm", {"picFramePNM", nullptr}},
}};

void showHostPanel(const char* name, bool visible) {
    if (!gfrmHookHost || !name)
        return;
    if (auto* panel = gfrmHookHost->findChild<QWidget*>(QLatin1String(name)))
        panel->setVisible(visible);
}

// The options form takes room below the file list only while it shows a panel: a file type
// without options leaves no empty band there.
void subFitHostForm() {
    if (!gfrmHookHost || !glngHookHostParent.moved)
        return;
    bool shown = false;
    for (const QWidget* panel : gfrmHookHost->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        shown = shown || !panel->isHidden();
    gfrmHookHost->setVisible(shown);
}

void subFileTypeChanged(QFileDialog& dialog) {
    QLineEdit* nameBox = FileDialogSupport::fncFileNameBox(dialog);
    QString name = nameBox ? fncTrimNull(nameBox->text()) : QString();
    // An old extension of up to four letters goes.
    if (name.size() > 4) {
        const qsizetype dot = name.right(5).indexOf('.');
        if (dot >= 0)
            name = name.left(name.size() - 5 + dot);
    }
    gstrHookPattern = fncGetFilterPattern();
    if (gfrmHookHost)
        QMetaObject::invokeMethod(gfrmHookHost, "subSetVisibility", Qt::DirectConnection);
    const QString pattern = gstrHookPattern.toLower();
    for (const PanelRule& rule : kPanelRules)
        if (pattern == QLatin1String(rule.pattern))
            for (const char* panel : rule.panels)
                showHostPanel(panel, true);
    subFitHostForm();
    if (gstrHookPattern.size() >= 3)
        dialog.setDefaultSuffix(gstrHookPattern.mid(2));
    gstrHookName = name;
    gblnHookTypeChanged = true;
    if (nameBox)
        nameBox->setText(name);
}

void subGiveHostFormBack() {
    if (!glngHookHostParent.moved)
        return;
    glngHookHostParent.moved = false;
    if (!gfrmHookHost)
        return;
    gfrmHookHost->hide();
    if (glngHookDialog && glngHookDialog->layout())
        glngHookDialog->layout()->removeWidget(gfrmHookHost);
    gfrmHookHost->setParent(glngHookHostParent.parent, glngHookHostParent.flags);
}

// The Qt file dialog with the checks the program makes before it lets the dialog close.
class HookedFileDialog : public QFileDialog {
public:
    HookedFileDialog(QWidget* owner, bool open, bool append)
        : QFileDialog(owner), open_(open), append_(append) {}

    void accept() override {
        for (const QString& file : selectedFiles())
            if (!QFileInfo(file).isDir() && !mayClose(file))
                return;
        QFileDialog::accept();
    }

private:
    bool mayClose(const QString& path) {
        if (open_) {
            // An Open dialog returns only files of a type it can take.
            const QString ext = nameExtension(path);
            const bool fits = append_ ? listed(kAppendExtensions, ext) : listed(kKnownExtensions, ext);
            if (fits || !QFileInfo::exists(path))
                return true;  // a missing file gets the dialog's own warning
            vb::MsgBox(modFileSystem::fncGetFileName(path) + " cannot be opened here." + "\r\n" +
                           (append_ ? "Please select a TIFF or PDF file."
                                    : "Please select a file of one of the listed types."),
                       vb::vbOKOnly | vb::vbExclamation, windowTitle());
            return false;
        }
        // A Save dialog asks about the file it will really write.
        const QString target = fncResultPath(path, append_);
        if (!QFileInfo::exists(target))
            return true;
        return vb::MsgBox(target + " already exists." + "\r\n" + "Do you want to replace it?",
                          vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2,
                          windowTitle()) == vb::vbYes;
    }

    bool open_;
    bool append_;
};

void connectHook(QFileDialog& dialog) {
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                     [&dialog] { fncDialogHookProc(dialog, WM_NOTIFY, CDN_SELCHANGE); });
    // Every way into another folder (list, path box, sidebar, typed path) changes the root of
    // the dialog's file model.
    if (auto* files = dialog.findChild<QFileSystemModel*>())
        QObject::connect(files, &QFileSystemModel::rootPathChanged, &dialog,
                         [&dialog] { fncDialogHookProc(dialog, WM_NOTIFY, CDN_FOLDERCHANGE); });
    QObject::connect(&dialog, &QDialog::finished, &dialog,
                     [&dialog] { fncDialogHookProc(dialog, WM_DESTROY, 0); });
    if (QComboBox* types = FileDialogSupport::fncFileTypeBox(dialog)) {
        QObject::connect(types, &QComboBox::currentIndexChanged, &dialog,
                         [&dialog] { fncDialogHookProc(dialog, WM_NOTIFY, CDN_TYPECHANGE); });
        // Qt puts the new type's extension on a name that still has one; the stripped name
        // stays.
        QObject::connect(types, &QComboBox::activated, &dialog, [&dialog] {
            if (!gblnHookTypeChanged)
                return;
            gblnHookTypeChanged = false;
            if (QLineEdit* nameBox = FileDialogSupport::fncFileNameBox(dialog);
                nameBox && nameBox->text() != gstrHookName)
                nameBox->setText(gstrHookName);
        });
    }
}

}  // namespace

QString fncTrimNull(const QString& text) {
    return modFileSystem::fncTrimAtNull(text);
}

QString fncResultPath(const QString& path, bool appendMode) {
    const QString ext = nameExtension(path);
    if (!listed(kKnownExtensions, ext))
        return path + ".tif";
    if (appendMode && !listed(kAppendExtensions, ext))
        return path + ".tif";
    return path;
}

std::int32_t fncGetFilterIndex(const QString& fileName) {
    const QString pattern = "*." + modFileSystem::fncGetExtension(fileName);
    std::int32_t count = 0;
    for (qsizetype i = gstrHookFilter.indexOf(kNul); i >= 0; i = gstrHookFilter.indexOf(kNul, i + 1)) {
        if (gstrHookFilter.mid(i + 1, pattern.size()).compare(pattern, Qt::CaseInsensitive) == 0)
            return count / 2 + 1;
        ++count;
    }
    return 1;  // no entry of that type: the first one
}

QString fncGetFilterPattern() {
    int index = 0;
    if (glngHookDialog)
        index = FileDialogSupport::fncSelectedFilterIndex(*glngHookDialog) - 1;
    QString text = gstrHookFilter;
    for (int skip = 0; skip < 2 * index + 1; ++skip) {
        const qsizetype nul = text.indexOf(kNul);
        if (nul < 0)
            break;
        text = text.mid(nul + 1);
    }
    text = fncTrimNull(text);
    const qsizetype semicolon = text.indexOf(';');
    return semicolon < 0 ? text : text.left(semicolon);
}

QString fncGetSelectedFile() {
    if (!glngHookDialog)
        return QString();
    const QString path = fncTrimNull(glngHookDialog->selectedFiles().value(0));
    if (path.compare(strLastSelection, Qt::CaseInsensitive) != 0) {
        strLastSelection = path;
        return QString();  // the dialog fills the name box itself
    }
    QAbstractItemView* list = FileDialogSupport::fncFileListView(*glngHookDialog);
    if (!list || !list->selectionModel())
        return QString();
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return QString();
    const QString text = selected.first().data(Qt::DisplayRole).toString();
    if (text.size() < 2)
        return QString();
    strLastSelection = text;
    return text;
}

void subEmbedHostForm(std::int16_t flag) {
    if (!glngHookDialog)
        return;
    QFileDialog& dialog = *glngHookDialog;
    const QSize before = dialog.size().expandedTo(dialog.sizeHint());
    int formHeight = 0;
    if (flag == -1 && gfrmHookHost) {
        QWidget* form = gfrmHookHost;
        glngHookHostParent = {true, form->parentWidget(), form->windowFlags()};
        form->setParent(&dialog, Qt::Widget);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(form, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
        form->show();
        formHeight = form->height();
    }
    // The dialog keeps its width (or takes the form's), grows by the form and the larger file
    // list, and is centred on the screen.
    const int width = std::max(before.width(), dialog.minimumSizeHint().width());
    const int height = before.height() + kListGrowth + formHeight;
    dialog.resize(width, height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        dialog.move(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2);
    }
}

int fncDialogHookProc(QFileDialog& dialog, int message, int code) {
    if (message == WM_DESTROY) {
        subGiveHostFormBack();
        return 0;
    }
    if (message != WM_NOTIFY)
        return 0;
    switch (code) {
        case CDN_INITDONE:
            glngHookDialog = &dialog;
            subEmbedHostForm(-1);
            subFitHostForm();
            break;
        case CDN_SELCHANGE:
            if (const QString name = fncGetSelectedFile(); !name.isEmpty())
                if (QLineEdit* nameBox = FileDialogSupport::fncFileNameBox(dialog))
                    nameBox->setText(name);
            break;
        case CDN_FOLDERCHANGE:
            if (QLineEdit* nameBox = FileDialogSupport::fncFileNameBox(dialog))
                nameBox->clear();
            break;
        case CDN_TYPECHANGE:
            subFileTypeChanged(dialog);
            break;
        default:
            break;
    }
    return 0;
}

QString fncShowFileDialog(const QString& defaultFileName, QString& filter,
                          std::int32_t& filterIndex, const QString& title, std::int32_t openFlag,
                          QWidget* optionsForm, std::int16_t appendMode) {
    glngHookHostParent = {};
    glngHookDialog = nullptr;
    gfrmHookHost = nullptr;
    gblnHookOpen = openFlag != 0;
    gstrHookName.clear();
    gblnHookTypeChanged = false;

    filter.replace('|', kNul);
    if (filter.size() >= kFilterLength)
        filter += QString(2, kNul);
    else
        filter = filter.leftJustified(kFilterLength, kNul);
    gstrHookFilter = filter;
    if (!defaultFileName.isEmpty() && filterIndex == 0)
        filterIndex = fncGetFilterIndex(defaultFileName);

    const bool append = appendMode == -1;
    HookedFileDialog dialog(QApplication::activeWindow(), gblnHookOpen, append);
    FileDialogSupport::subPrepare(dialog, title, FileDialogSupport::fncParseFilter(filter, kNul),
                                  filterIndex);
    dialog.setDirectory(FileDialogSupport::fncDefaultFolder());
    if (gblnHookOpen) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);  // asked under the final name
    }
    if (!defaultFileName.isEmpty())
        dialog.selectFile(defaultFileName);

    gfrmHookHost = optionsForm;
    showHostPanel("picAppendMode", append);
    connectHook(dialog);
    fncDialogHookProc(dialog, WM_NOTIFY, CDN_INITDONE);

    const bool chosen = dialog.exec() == QDialog::Accepted;
    subGiveHostFormBack();  // also when the dialog ended without finishing
    glngHookDialog = nullptr;
    if (!chosen)
        return QString();
    const QString path = fncTrimNull(dialog.selectedFiles().value(0));
    if (path.isEmpty())
        return QString();
    FileDialogSupport::subRememberFolder(path);
    return fncResultPath(path, append);
}

}  // namespace pixmoor::modDialogBox
