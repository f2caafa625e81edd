// The menu bar of the main window. Every top item but View and Help pops up a menu of the
// hidden menu forms; View holds the fit and view-type choices, Help its own items.
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace pixmoor {

namespace {

QAction* fncBarItem(QMenuBar* bar, const char* name, const char* caption) {
    QAction* action = bar->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace

void frmMain::subCreateMenuBar() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    mnuPreview = fncBarItem(bar, "mnuPreview", "&File");
    mnuViewParent = bar->addMenu(QStringLiteral("&View"));
    mnuViewParent->setObjectName(QStringLiteral("mnuViewParent"));
    QMenu* fit = mnuViewParent->addMenu(QStringLiteral("Preview"));
    fit->setObjectName(QStringLiteral("mnuPreviewFitParent"));
    const char* const fits[] = {"Best Fit", "Actual Size"};
    for (int i = 0; i < 2; ++i) {
        mnuPreviewFit[std::size_t(i)] = fit->addAction(QString::fromLatin1(fits[i]));
        mnuPreviewFit[std::size_t(i)]->setObjectName(QStringLiteral("mnuPreviewFit%1").arg(i));
        mnuPreviewFit[std::size_t(i)]->setCheckable(true);
    }
    QMenu* type = mnuViewParent->addMenu(QStringLiteral("PreviewType"));
    type->setObjectName(QStringLiteral("mnuPreviewTypeParent"));
    const char* const types[] = {"Original", "Optimized"};
    for (int i = 0; i < 2; ++i) {
        mnuPreviewType[std::size_t(i)] = type->addAction(QString::fromLatin1(types[i]));
        mnuPreviewType[std::size_t(i)]->setObjectName(QStringLiteral("mnuPreviewType%1").arg(i));
        mnuPreviewType[std::size_t(i)]->setCheckable(true);
    }
    mnuMetadata = fncBarItem(bar, "mnuMetadata", "&Metadata");
    mnuAdjustment = fncBarItem(bar, "mnuAdjustment", "Photo &Adjustments");
    mnuFilters = fncBarItem(bar, "mnuFilters", "Photo F&ilters");
    mnuEnhancement = fncBarItem(bar, "mnuEnhancement", "Add Photo &Enhancements");
    mnuImageBasket = fncBarItem(bar, "mnuImageBasket", "I&mage Basket");
    mnuTaskBasket = fncBarItem(bar, "mnuTaskBasket", "Tas&k Basket");
    mnTools = fncBarItem(bar, "mnTools", "&Tools");
    mnuAboutParent = bar->addMenu(QStringLiteral("&Help"));
    mnuAboutParent->setObjectName(QStringLiteral("mnuAboutParent"));
    const std::pair<int, const char*> help[] = {{0, "More Helps and Tips at Knowledge Base"},
                                                {1, "Visit Home Page"},
                                                {2, "-"},
                                                {5, "Help Manual"},
                                                {6, "About Tarvik Pixmoor"}};
    for (const auto& [index, caption] : help) {
        QAction* item = QLatin1String(caption) == QLatin1String("-")
                            ? mnuAboutParent->addSeparator()
                            : mnuAboutParent->addAction(QString::fromLatin1(caption));
        item->setObjectName(QStringLiteral("mnuAbout%1").arg(index));
        mnuAbout[index] = item;
    }
}

}  // namespace pixmoor
