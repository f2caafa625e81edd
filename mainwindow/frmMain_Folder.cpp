// The browse pane (folder tree and the task basket's tab) and the folder pane.
#include "mainwindow/frmMain.h"

#include "mainwindow/FormBuilder.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>

namespace pixmoor {

using formbuilder::button;
using formbuilder::indexed;
using formbuilder::named;
using formbuilder::panel;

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
    ftvBrowse->setCurrentIndex(index);
    ftvBrowse->scrollTo(index);
}

void frmMain::subCreateFolderPane() {
    lbl[26] = formbuilder::title(picFolder, 26, QStringLiteral(" Folder view"), 120);
    PicToolbarFolder = panel(picFolder, "PicToolbarFolder", 120, 0, 233, 25);
    const struct {
        const char* caption;
        int x, width;
        const char* tip;
    } buttons[] = {{"", 0, 26, "Detail view"},
                   {"", 26, 26, "Thumbnail view"},
                   {"     Preferences", 52, 101, "Preferences"},
                   {"      Help", 153, 80, "Help"}};
    for (int i = 0; i < 4; ++i)
        cmdFolderView[std::size_t(i)] =
            button(PicToolbarFolder, indexed("cmdFolderView", i),
                   QString::fromLatin1(buttons[i].caption), {buttons[i].x, 0, buttons[i].width, 25},
                   QString::fromLatin1(buttons[i].tip));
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
    timerShowFiles = new QTimer(this);
    timerShowFiles->setObjectName(QStringLiteral("timerShowFiles"));
    timerShowFiles->setInterval(200);
    timerShowFiles->setSingleShot(true);
}

}  // namespace pixmoor
