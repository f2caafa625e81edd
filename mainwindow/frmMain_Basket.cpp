// The basket pane: its output toolbar, the basket buttons, the progress bars and the basket list.
#include "mainwindow/frmMain.h"

#include "mainwindow/FormBuilder.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"

#include <QLabel>

namespace pixmoor {

using formbuilder::button;
using formbuilder::indexed;
using formbuilder::named;
using formbuilder::panel;

void frmMain::subCreateBasketPane() {
    lbl[28] = formbuilder::title(PicQueue, 28, QStringLiteral(" Basket"), 80);
    PicToolBarQueue = panel(PicQueue, "PicToolBarQueue", 80, 0, 489, 29);
    const char* const tips[] = {"Generate image documents in batch",
                                "Generate Animated GIF",
                                "Generate multipage document (TIFF, PDF)",
                                "Generate HTML Photo art files in batch",
                                "Generate greeting images in batch",
                                "Generate screensaver",
                                "Generate Slide show from the image basket",
                                "Generate AVI video from the image basket",
                                "Generate a web album out of the image basket",
                                "Generate thumbnail pages from the basket",
                                "Extract frames from video file",
                                "Convert RAW Photos to JPEGs/TIFFs",
                                "Print all images in the basket in batch mode."};
    for (int j = 0; j < 13; ++j)
        cmdBasket[std::size_t(j)] = button(PicToolBarQueue, indexed("cmdBasket", j), {},
                                           {j * 37, 0, 37, 29}, QString::fromLatin1(tips[j]));
    picLiveBar = panel(PicQueue, "picLiveBar", 0, 27, 28, 145);
    const char* const pageTips[] = {"New image basket", "Open image basket", "Save image basket",
                                    "Remove images"};
    for (int i = 0; i < 4; ++i)
        cmdPages[std::size_t(i)] = button(picLiveBar, indexed("cmdPages", i), {},
                                          {0, i * 29, 28, 29}, QString::fromLatin1(pageTips[i]));
    cmdAddToQueue = button(picLiveBar, QStringLiteral("cmdAddToQueue"), {}, {0, 116, 28, 29},
                           QStringLiteral("Add the selected files to the basket"));
    pbQueue = named<ui::ProgressBar>(PicQueue, "pbQueue");
    pbAddToBasket = named<ui::ProgressBar>(PicQueue, "pbAddToBasket");
    for (ui::ProgressBar* bar : {pbQueue, pbAddToBasket}) {
        bar->setGeometry(0, 0, 73, 22);
        bar->hide();
    }
    lvPages = formbuilder::reportList(
        PicQueue, "lvPages",
        {QStringLiteral("File Name"), QStringLiteral("Resolution"), QStringLiteral("Size"),
         QStringLiteral("Type"), QStringLiteral("Path"), QStringLiteral("Description")});
    lvPages->setMultiSelect(true);
    ilPages = new ui::ImageList(this);
    ilPages->setObjectName(QStringLiteral("ilPages"));
    lvPages->setSmallIcons(ilPages);
}

}  // namespace pixmoor
