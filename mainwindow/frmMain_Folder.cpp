// The browse pane (folder tree and the task basket's tab), the folder pane and the folder
// listing: a folder chosen in the tree lists its images with details or thumbnails.
#include "mainwindow/frmMain.h"

#include "batch/loading/modBitmapPro.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modListViewDrapDrop.h"
#include "core/helpers/modFileSystem.h"
#include "core/jobs/DeferredMessages.h"
#include "core/jobs/JobWorkers.h"
#include "core/jobs/OrderedJob.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "mainwindow/Extensions.h"
#include "mainwindow/FormBuilder.h"
#include "mainwindow/frmDummy.h"
#include "metadata/clsImageHeaderInfo.h"
#include "platform/app/AppInfo.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/ResumeNext.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <array>

namespace pixmoor {

using formbuilder::button;
using formbuilder::indexed;
using formbuilder::named;
using formbuilder::panel;

namespace {

namespace eh = modGlobalErrorHandling;

// The extensions the folder list shows (lower case).
constexpr std::array kFolderListExtensions = {
    "jpg", "jpeg", "jpe", "jfi",  "jfif", "tif", "tiff", "gif", "bmp", "dib", "rle", "pcx",
    "png", "wap",  "wbm", "wbmp", "psd",  "psp", "pic",  "pix", "pxr", "xpm", "dcx", "sgi",
    "rgb", "rgba", "bw",  "wmf",  "emf",  "pbm", "pgm",  "ppm", "jng", "mng", "koa", "jp2",
    "jpc", "j2k",  "pcd", "ras",  "tga",  "vda", "vst",  "icb", "cut", "iff", "lbm", "raf",
    "crw", "cr2",  "mrw", "nef",  "orf",  "dng", "raw",  "pef", "sr2", "mef", "ptx", "hdr",
    "x3f", "dcr",  "kdc", "dc2",  "k25",  "mdc", "bay",  "erf", "fff", "mos", "pxn", "rdc"};
static_assert(kFolderListExtensions.size() == 72);

bool fncIsFolderListExtension(const QString& extension) {
    return std::any_of(kFolderListExtensions.begin(), kFolderListExtensions.end(),
                       [&](const char* listed) { return extension == QLatin1String(listed); });
}

// A file date as the folder list shows it: the user's locale, short form.
QString fncListDate(const QDateTime& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

constexpr const char* kListingRoutine = "FrmMain.subShowFilesInFolder";

}  // namespace

// A thumbnail of the folder list, made on a worker: the loading pipeline's picture of a listed
// file fitted into the thumbnail box, the size it reported, and the messages its load raised
// (shown when the file's row is made). Empty for a name the list does not show.
struct FolderThumbnail {
    gdi::PicturePtr picture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    DeferredMessages messages;
};

namespace {

// While a listing runs, its list and its progress bar are painted at most every 100 ms:
// painting them after every file costs more than listing the file. The rows still come one by
// one in order and every yield stays, so a click still stops the listing at the next file.
class ListingPaints {
public:
    ListingPaints(std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets)
            widgets_.push_back(widget);
        setPainted(false);
        clock_.start();
    }
    ~ListingPaints() { setPainted(true); }
    ListingPaints(const ListingPaints&) = delete;
    ListingPaints& operator=(const ListingPaints&) = delete;

    // Around the listing's yield before each file: every 100 ms that yield paints.
    void beforeYield() {
        if (clock_.elapsed() < 100)
            return;
        setPainted(true);
        clock_.restart();
    }
    void afterYield() { setPainted(false); }

private:
    void setPainted(bool on) {
        for (const QPointer<QWidget>& widget : widgets_)
            if (widget && widget->updatesEnabled() != on)
                widget->setUpdatesEnabled(on);
    }
    std::vector<QPointer<QWidget>> widgets_;
    QElapsedTimer clock_;
};

// On a worker: the thumbnail of one name of the folder, when its extension is listed.
FolderThumbnail fncMakeFolderThumbnail(const QString& fullPath, std::int32_t width,
                                       std::int32_t height) {
    FolderThumbnail made;
    if (!fncIsFolderListExtension(modFSO::gobjFSO->GetExtensionName(fullPath).toLower()))
        return made;
    const DeferredMessages::Capture capture(made.messages);
    made.picture = modBitmapPro::LoadPic(fullPath, modBitmapPro::kLoadInBox, width, height,
                                         0xFFFFFF, made.width, made.height);
    return made;
}

}  // namespace

void frmMain::subCreateBrowsePane() {
    // The title runs under the task-basket toolbar, which shows only with the shorter title.
    lbl[27] = formbuilder::title(picBrowse, 27, QStringLiteral(" Browse File System"), 170);
    picEditBar = panel(picBrowse, "picEditBar", 128, 0, 123, 25);
    const char* const tips[] = {"Create a new task basket", "Open an existing task basket (.TBF)",
                                "Save the current task basket to file (.TBF)",
                                "Remove the current task from the basket"};
    for (int i = 0; i < 4; ++i)
        cmdEditBar[std::size_t(i)] = button(picEditBar, indexed("cmdEditBar", i), {},
                                            {i * 30, 0, 30, 25}, QString::fromLatin1(tips[i]));
    picEditBar->hide();
    tbsBrowse = named<QTabBar>(picBrowse, "tbsBrowse");
    tbsBrowse->addTab(QStringLiteral("File System"));
    tbsBrowse->addTab(QStringLiteral("  Task Basket  "));
    tbsBrowse->setExpanding(false);
    tbsBrowse->setDrawBase(true);
    connect(tbsBrowse, &QTabBar::currentChanged, this, [this] { tbsBrowse_Click(); });
    picFileSystem = panel(picBrowse, "picFileSystem", 4, 50, 240, 240);
    ftvBrowseModel = new QFileSystemModel(this);
    ftvBrowseModel->setObjectName(QStringLiteral("ftvBrowseModel"));
    ftvBrowseModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    ftvBrowseModel->setRootPath(QDir::rootPath());
    ftvBrowse = named<QTreeView>(picFileSystem, "ftvBrowse");
    ftvBrowse->setModel(ftvBrowseModel);
    for (int column = 1; column < ftvBrowseModel->columnCount(); ++column)
        ftvBrowse->hideColumn(column);
    ftvBrowse->setHeaderHidden(true);
    ftvBrowse->setCurrentIndex(ftvBrowseModel->index(QDir::homePath()));
    lvEdit = formbuilder::reportList(picBrowse, "lvEdit", {QStringLiteral("Confirmed Tasks")}, 200);
    lvEdit->setSmallIcons(ilEdit);
    lvEdit->hide();
    tbsBrowse->lower();
}

QString frmMain::fncBrowsePath() const {
    const QModelIndex current = ftvBrowse->currentIndex();
    return current.isValid() ? QDir::cleanPath(ftvBrowseModel->filePath(current)) : QString();
}

void frmMain::subSetBrowsePath(const QString& path) {
    const QModelIndex index = ftvBrowseModel->index(QDir::cleanPath(path));
    if (!index.isValid())
        return;
    const bool already = ftvBrowse->currentIndex() == index;
    ftvBrowse->setCurrentIndex(index);
    ftvBrowse->scrollTo(index);
    // The folders above it are read in the background; it is scrolled into view again once
    // its own row has been read, and then left where the user puts it.
    strTreeScrollPending_ = fncBrowsePath();
    // Choosing the folder that is already selected is still a folder change: it is listed.
    if (already)
        ftvBrowse_FolderChange(ftvBrowseModel->filePath(index));
}

void frmMain::subCreateFolderPane() {
    lbl[26] = formbuilder::title(picFolder, 26, QStringLiteral(" Folder view"), 120);
    PicToolbarFolder = panel(picFolder, "PicToolbarFolder", 120, 0, 233, 25);
    const struct {
        const char* caption;
        int x, width;
        const char* tip;
    } buttons[] = {{"", 0, 26, "Detail view of files"},
                   {"", 26, 26, "Thumbnail view of files"},
                   {"     Preferences", 52, 101, "Preferences"},
                   {"      Help", 153, 80, "Help"}};
    for (int i = 0; i < 4; ++i)
        cmdFolderView[std::size_t(i)] =
            button(PicToolbarFolder, indexed("cmdFolderView", i),
                   QString::fromLatin1(buttons[i].caption), {buttons[i].x, 0, buttons[i].width, 25},
                   QString::fromLatin1(buttons[i].tip));
    formbuilder::fitButtonRow(PicToolbarFolder, {cmdFolderView[0], cmdFolderView[1], cmdFolderView[2],
                                                 cmdFolderView[3]});
    // The two view buttons show which view the list is in.
    for (int i = 0; i < 2; ++i)
        cmdFolderView[std::size_t(i)]->setCheckable(true);
    lvFolder = formbuilder::reportList(
        picFolder, "lvFolder",
        {QStringLiteral("File Name"), QStringLiteral("Resolution"), QStringLiteral("Size"),
         QStringLiteral("Pages"), QStringLiteral("Type"), QStringLiteral("Date Created"),
         QStringLiteral("Date Modified"), QStringLiteral("Date Accessed")});
    lvFolder->setMultiSelect(true);
    ilFolder = new ui::ImageList(this);
    ilFolder->setObjectName(QStringLiteral("ilFolder"));
    illvFolder = new ui::ImageList(this);
    illvFolder->setObjectName(QStringLiteral("illvFolder"));
    // Image 1: the generic file icon of the detail view.
    illvFolder->listImages().Add(0, QStringLiteral("generic"),
                                 QImage(QStringLiteral(":/mainwindow/generic.png")));
    timerShowFiles = new QTimer(this);
    timerShowFiles->setObjectName(QStringLiteral("timerShowFiles"));
    timerShowFiles->setInterval(200);
    timerShowFiles->setSingleShot(true);
}

// The folder pane's events, once every control exists.
void frmMain::subConnectFolderPane() {
    connect(ftvBrowse->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                ftvBrowse_FolderChange(current.isValid() ? ftvBrowseModel->filePath(current)
                                                         : QString());
            });
    // The tree's model reads folders in the background: a folder chosen by the program can only
    // be scrolled into view once the folders above it have been read. Only that one scroll is
    // made: a folder the user selects, or one that appears later, leaves the tree where it is.
    connect(ftvBrowseModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        const QString pending = strTreeScrollPending_;
        if (pending.isEmpty() || fncBrowsePath() != pending) {
            strTreeScrollPending_.clear();
            return;
        }
        const QString above = loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/');
        if (pending != loaded && !pending.startsWith(above))
            return;
        ftvBrowse->scrollTo(ftvBrowse->currentIndex());
        // Its row exists once its parent folder is read.
        if (QFileInfo(pending).path() == QDir::cleanPath(loaded) || pending == loaded)
            strTreeScrollPending_.clear();
    });
    connect(timerShowFiles, &QTimer::timeout, this, [this] { timerShowFiles_Timer(); });
    for (std::int16_t i : {0, 1, 2, 3})
        connect(cmdFolderView[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdFolderView_Click(i); });
    connect(lvFolder, &ui::ListView::ItemClick, this, [this] { lvFolder_ItemClick(); });
    ui::onMouseUp(lvFolder->itemView()->viewport(),
                  [this](std::int16_t button, std::int16_t shift, int x, int y) {
                      lvFolder_MouseUp(button, shift, x, y);
                  });
    ui::onGotFocus(lvFolder->itemView(), [this] { lvFolder_GotFocus(); });
    ui::onClick(pbQueue, [this] { pbQueue_Click(); });
}

// Folder change and timer ---------------------------------------------------------------------

void frmMain::ftvBrowse_FolderChange(const QString& folderPath) {
    vb::ResumeNext([&] {
        if (folderPath.isEmpty())
            return;
        // A listing in progress ends at its next file.
        modMain::gblnStopProcess = -1;
        strPendingFolder = folderPath;
        timerShowFiles->start();
    });
}

void frmMain::timerShowFiles_Timer() {
    vb::ResumeNext([&] {
        timerShowFiles->stop();
        subShowFilesInFolder(strPendingFolder);
    });
}

void frmMain::pbQueue_Click() {
    modMain::gblnStopProcess = -1;
}

// One listing at a time: a listing asked for while another waits in one of its yields (the
// timer, or the thumbnail view relisting) starts when that one has ended; the last asked wins.
// While files are added to the basket a listing waits for the add (subEndAdd).
void frmMain::subShowFilesInFolder(QString path) {
    if (listingRuns_ || addRuns_) {
        listingWaiting_ = path;
        return;
    }
    listingRuns_ = true;
    subShowFolderView();
    for (;;) {
        vb::ResumeNext([&] { subListFolder(path); });
        if (!listingWaiting_ || ended_)
            break;
        path = *listingWaiting_;
        listingWaiting_.reset();
    }
    listingWaiting_.reset();
    listingRuns_ = false;
}

// The fileMain list box: the folder's file names in the file system's order of names, and the
// folder itself as its Path.
void frmMain::subFillFileMain(const QString& path) {
    fileMain->setProperty("Path", path);
    fileMain->clear();
    fileMain->addItems(QDir(path).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString frmMain::fncFileMainPath() const {
    return fileMain->property("Path").toString();
}

// The listing --------------------------------------------------------------------------------

void frmMain::subListFolder(const QString& path) {
    std::int32_t line = 0;
    // Up to the clearing of the lists an error ends the listing, as its number says.
    try {
        line = 10;
        eh::gstrTrappingString = QStringLiteral("Showing files from selected folder");
        line = 20;
        sbMain->Panels(QStringLiteral("folder")).setText(QStringLiteral("Current Folder - ") + path);
        line = 30;
        lvFolder->listItems().Clear();
        lvFolder->setSmallIcons(nullptr);
        ilFolder->listImages().Clear();
        // The thumbnails of this listing take the current thumbnail box.
        ilFolder->setImageWidth(modMain::glngFolderThumbWidth);
        ilFolder->setImageHeight(modMain::glngFolderThumbHeight);
    } catch (const vb::Err& e) {
        switch (e.number()) {
            case vb::vbErrInvalidPropertyValue:
            case 68:  // device unavailable
                return;
            case 7: {
                vb::MsgBox(QStringLiteral("The system is low on memory!\r\n"
                                          "Please free up some memory and try running again."),
                           vb::vbCritical, QString::fromLatin1(app::kTitle));
                return;
            }
            default:
                if (e.number() != kImageBoxFailure) {
                    modMain::gblnStopProcess = 0;
                    pbQueue->hide();
                    eh::subHandleCurrentException(line, QString::fromLatin1(kListingRoutine));
                    return;
                }
        }
    } catch (...) {
        modMain::gblnStopProcess = 0;
        pbQueue->hide();
        eh::subHandleCurrentException(line, QString::fromLatin1(kListingRoutine));
        return;
    }

    // From here on a failing step is skipped. A missing folder lists nothing: the list stays
    // empty and the panel names the path.
    bool exists = false;
    vb::ResumeNext([&] { exists = modFileSystem::fncPathExists(path, true); });
    if (!exists)
        return;
    vb::ResumeNext([&] { subFillFileMain(path); });
    const int count = fileMain->count();
    if (count == 0)
        return;
    const QString folder = fncFileMainPath();
    modMain::gblnStopProcess = 0;
    vb::ResumeNext([&] {
        pbQueue->setValue(0);
        pbQueue->setMax(count);
        pbQueue->show();
    });
    // The thumbnail view decodes every file: the thumbnails are made on the workers, ahead of
    // the rows, which are made here in the order of the list as the thumbnails come.
    std::optional<OrderedJob<FolderThumbnail>> thumbnails;
    if (gFolder.view == 0) {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            QString fullPath = folder;
            modFileSystem::fncAddBackslash(fullPath);
            paths << fullPath + (fileMain->item(i) ? fileMain->item(i)->text() : QString());
        }
        const std::int32_t width = modMain::glngFolderThumbWidth;
        const std::int32_t height = modMain::glngFolderThumbHeight;
        thumbnails.emplace(count, fncJobWorkers(count), [paths, width, height](int index, int) {
            return fncMakeFolderThumbnail(paths[index - 1], width, height);
        });
    }
    ListingPaints paints{lvFolder, pbQueue};
    for (int i = 0; i < count; ++i) {
        if (modMain::gblnStopProcess == -1) {
            modMain::gblnStopProcess = 0;
            break;
        }
        // The window went away during a yield: nothing is left to list into.
        if (ended_)
            break;
        paints.beforeYield();
        vb::DoEvents();
        paints.afterYield();
        const QListWidgetItem* entry = fileMain->item(i);
        if (!entry)
            break;
        std::optional<FolderThumbnail> thumbnail;
        if (thumbnails && !(thumbnail = thumbnails->next()))
            break;
        if (ended_)
            break;
        if (fncListFile(folder, entry->text(), thumbnail ? &*thumbnail : nullptr))
            vb::ResumeNext([&] { pbQueue->setValue(i + 1); });
    }
    vb::ResumeNext([&] { pbQueue->hide(); });
    modMain::gblnStopProcess = 0;
}

QString frmMain::fncDetailResolution(const QString& fullPath, const QString& extension) {
    clsImageHeaderInfo header;
    const auto headerText = [&] {
        return QString::number(header.Width()) + QStringLiteral(" X ") +
               QString::number(header.Height()) + QStringLiteral(" X ") +
               QString::number(header.BitsPerPixel());
    };
    if (mainwindow::fncExtensionIn(extension, {"tiff", "tif", "jpeg", "jpg", "png"})) {
        vb::ResumeNext([&] { header.ReadJPEG_TIFF_PNG_Header(fullPath); });
        return headerText();
    }
    if (mainwindow::fncExtensionIn(extension, {"bmp", "gif"})) {
        vb::ResumeNext([&] { header.ReadGIF_BMP_Header(fullPath); });
        return headerText();
    }
    return {};
}

// One name of the listed folder: its row when the extension is listed. False when the
// extension is not listed (the progress bar does not count it).
bool frmMain::fncListFile(const QString& folder, const QString& name, FolderThumbnail* thumbnail) {
    std::int32_t pages = 1;
    QString fullPath = folder;
    modFileSystem::fncAddBackslash(fullPath);
    fullPath += name;
    // The listing reads its own file object: a preview during a yield resets gobjFile.
    std::shared_ptr<Scripting::File> file;
    try {
        file = modFSO::gobjFSO->GetFile(fullPath);
        modFSO::gobjFile = file;
    } catch (...) {
        return true;
    }
    QString extension;
    vb::ResumeNext([&] { extension = modFSO::gobjFSO->GetExtensionName(fullPath).toLower(); });
    if (!fncIsFolderListExtension(extension))
        return false;
    vb::ResumeNext([&] {
        eh::gstrTrappingString = QStringLiteral("Displaying files from selected folder - '") +
                                 QString::number(fileMain->count()) + QStringLiteral("'  - ") +
                                 file->Name();
    });
    vb::DoEvents();
    if (mainwindow::fncExtensionIn(extension, {"tif", "tiff"}))
        vb::ResumeNext([&] { pages = ibMain->ImageCount(fullPath); });

    QString resolution;
    ui::ListItemPtr row;
    if (gFolder.view != 0) {
        resolution = fncDetailResolution(fullPath, extension);
        vb::ResumeNext([&] { lvFolder->setSmallIcons(illvFolder); });
        vb::ResumeNext([&] { row = lvFolder->listItems().Add(0, fullPath, file->Name(), {}, 1); });
    } else {
        // A listing begun in the detail view makes the thumbnails of a switch to this view here.
        FolderThumbnail made;
        if (!thumbnail) {
            made = fncMakeFolderThumbnail(fullPath, modMain::glngFolderThumbWidth,
                                          modMain::glngFolderThumbHeight);
            thumbnail = &made;
        }
        thumbnail->messages.show();
        const gdi::PicturePtr picture = thumbnail->picture;
        if (!picture)
            return true;
        resolution = QString::number(thumbnail->width) + QStringLiteral(" x ") +
                     QString::number(thumbnail->height);
        vb::ResumeNext([&] { ilFolder->listImages().Add(0, fullPath, picture); });
        vb::ResumeNext([&] { lvFolder->setSmallIcons(ilFolder); });
        vb::ResumeNext(
            [&] { row = lvFolder->listItems().Add(0, fullPath, file->Name(), {}, fullPath); });
    }
    if (!row)
        return true;
    row->setTag(fullPath);
    row->setSubItems(1, resolution);
    vb::ResumeNext([&] {
        row->setSubItems(2, modFileSystem::fncFormatFileSize(file->Size(), gFolder.FileSize));
    });
    row->setSubItems(3, QString::number(pages));
    vb::ResumeNext([&] { row->setSubItems(4, file->Type()); });
    vb::ResumeNext([&] { row->setSubItems(5, fncListDate(file->DateCreated())); });
    vb::ResumeNext([&] { row->setSubItems(6, fncListDate(file->DateLastModified())); });
    vb::ResumeNext([&] { row->setSubItems(7, fncListDate(file->DateLastAccessed())); });
    return true;
}

// The view switches ---------------------------------------------------------------------------

void frmMain::cmdFolderView_Click(std::int16_t index) {
    switch (index) {
        case 0: subSetDetailView(); break;
        case 1: subSetThumbnailView(); break;
        case 2: subShowPreferences(); break;
        case 3: subShowHelpMenu(); break;
        default: break;
    }
}

// The view buttons stand pressed for the view the list is in.
void frmMain::subShowFolderView() {
    cmdFolderView[0]->setChecked(gFolder.view != 0);
    cmdFolderView[1]->setChecked(gFolder.view == 0);
}

void frmMain::subSetDetailView() {
    gFolder.view = 3;
    subShowFolderView();
    vb::ResumeNext([&] {
        lvFolder->setSmallIcons(illvFolder);
        for (const ui::ListItemPtr& row : lvFolder->listItems().items())
            row->setSmallIcon(1);
    });
}

void frmMain::subSetThumbnailView() {
    gFolder.view = 0;
    subShowFolderView();
    vb::ResumeNext([&] {
        // A folder listed in the detail view has no thumbnails yet: it is listed again.
        if (ilFolder->listImages().Count() == 0) {
            subShowFilesInFolder(fncFileMainPath());
            return;
        }
        lvFolder->setSmallIcons(ilFolder);
        for (const ui::ListItemPtr& row : lvFolder->listItems().items())
            row->setSmallIcon(row->Tag());
    });
}

// The folder list's mouse and focus ------------------------------------------------------------

void frmMain::lvFolder_GotFocus() {
    strActiveList = QStringLiteral("lvFolder");
}

void frmMain::lvFolder_ItemClick() {
    vb::ResumeNext([&] {
        const auto& rows = lvFolder->listItems().items();
        intSelectedCount = std::int32_t(
            std::count_if(rows.begin(), rows.end(), [](const ui::ListItemPtr& row) { return row->Selected(); }));
        if (intSelectedCount < 2)
            blnSuppressPreview = false;
    });
}

void frmMain::lvFolder_MouseUp(std::int16_t button, std::int16_t, int, int) {
    if (lvFolder->listItems().Count() == 0)
        return;
    if (button == 2) {
        vb::ResumeNext([&] {
            if (intSelectedCount < 2)
                fncIsJPEG(lvFolder->SelectedItem()->Tag());
            else
                Dummy->menu(QStringLiteral("mnuContextJPEGTransformParent"))->menuAction()->setVisible(false);
        });
        vb::ResumeNext([&] { Dummy->item(QStringLiteral("mnuContextFolder"))->setVisible(true); });
        vb::ResumeNext([&] { Dummy->mnuContextFolderParent->popup(QCursor::pos()); });
        return;
    }
    vb::ResumeNext([&] {
        if (!blnSuppressPreview) {
            subPreviewItem(lvFolder->SelectedItem());
            subResize();
        }
    });
    vb::ResumeNext([&] { lvFolder->itemView()->setFocus(); });
}

// The folder list's keys, sorting and drops ------------------------------------------------------

void frmMain::subConnectFolderList() {
    // The selected rows can be dragged onto the basket; a drop on the folder list itself only
    // keeps the next mouse-up from previewing.
    lvFolder->setOLEDragMode(ui::ccOLEDragAutomatic);
    lvFolder->setOLEDropMode(ui::ccOLEDropManual);
    connect(lvFolder, &ui::ListView::ColumnClick, this,
            [this](const ui::ColumnHeaderPtr& column) { lvFolder_ColumnClick(column); });
    connect(lvFolder, &ui::ListView::DblClick, this, [this] { lvFolder_DblClick(); });
    connect(lvFolder, &ui::ListView::OLEDragDrop, this,
            [this](int x, int y) { lvFolder_OLEDragDrop(x, y); });
    QAbstractItemView* rows = lvFolder->itemView();
    ui::onCharacterKey(rows, [this](std::int16_t keyAscii) { lvFolder_KeyPress(keyAscii); });
    ui::onKeyUp(rows, [this](std::int16_t keyCode, std::int16_t shift) {
        lvFolder_KeyUp(keyCode, shift);
    });
}

void frmMain::lvFolder_ColumnClick(const ui::ColumnHeaderPtr& column) {
    modListViewDrapDrop::subSortColumn(lvFolder, column);
}

void frmMain::lvFolder_DblClick() {
    cmdAddToQueue_Click();
}

void frmMain::lvFolder_KeyPress(std::int16_t keyAscii) {
    if (lvFolder->listItems().Count() == 0)
        return;
    switch (keyAscii) {
        case 13:
            cmdAddToQueue_Click();
            break;
        case 1:  // Ctrl+A
            vb::ResumeNext([&] {
                for (const ui::ListItemPtr& row : lvFolder->listItems().items())
                    row->setSelected(true);
            });
            break;
        default:
            break;
    }
}

void frmMain::lvFolder_KeyUp(std::int16_t keyCode, std::int16_t) {
    // Only the arrow keys (37 left to 40 down) preview.
    if (keyCode < 37 || keyCode > 40 || blnSuppressPreview)
        return;
    vb::ResumeNext([&] { subPreviewItem(lvFolder->SelectedItem()); });
    vb::ResumeNext([&] { subResize(); });
}

void frmMain::lvFolder_OLEDragDrop(int, int) {
    blnSuppressPreview = true;
}

}  // namespace pixmoor
