// The preview pane (toolbar, viewport with the preview image box and its scroll bars, JPEG
// toolbar, information strip, task toolbar) and the metadata pane beside it.
#include "mainwindow/frmMain.h"

#include "mainwindow/FormBuilder.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <QScrollBar>
#include <QTabBar>

namespace pixmoor {

using formbuilder::button;
using formbuilder::indexed;
using formbuilder::named;
using formbuilder::panel;

void frmMain::subCreatePreviewPane() {
    lbl[25] = formbuilder::title(picView, 25, QStringLiteral("Preview"), 78);
    picToolbarPreview = panel(picView, "picToolbarPreview", 78, 0, 374, 25);
    const struct {
        ui::CommandButton** control;
        const char* name;
        const char* caption;
        int x, width;
        const char* tip;
    } toolbar[] = {
        {&cmdPreviewPrevious, "cmdPreviewPrevious", "", 0, 26, "Preview the previous image"},
        {&cmdPreviewNext, "cmdPreviewNext", "", 26, 26, "Preview the next image"},
        {&cmdPreviewSave, "cmdPreviewSave", "", 52, 26, "Save the previewed image"},
        {&cmdPreviewPrint, "cmdPreviewPrint", "", 78, 26, "Print the previewed image"},
        {&cmdPreviewView, "cmdPreviewView", "  Best Fit", 104, 94, "Best Fit or Actual Size"},
        {&cmdPreviewType, "cmdPreviewType", "    Optimized", 198, 100, "Original or Optimized view"},
        {&CmdPreviewEdit, "CmdPreviewEdit", "     Edit", 298, 76, "Edit the current image"},
    };
    for (const auto& b : toolbar)
        *b.control = button(picToolbarPreview, QString::fromLatin1(b.name),
                            QString::fromLatin1(b.caption), {b.x, 0, b.width, 25},
                            QString::fromLatin1(b.tip));

    PicViewImage = named<ui::PictureBox>(picView, "PicViewImage");
    PicViewImage->setBackColor(palette().color(QPalette::Dark));
    PicViewImage->setGeometry(1, 26, 400, 200);
    ibMain = std::make_unique<ImageBoxAdapter>();
    ibMainWidget = ibMain->box().Widget(PicViewImage);
    ibMainWidget->setObjectName(QStringLiteral("ibMain"));
    ibMainWidget->hide();
    vsbView = named<QScrollBar>(picView, "vsbView");
    vsbView->setOrientation(Qt::Vertical);
    vsbView->resize(17, 100);
    hsbView = named<QScrollBar>(picView, "hsbView");
    hsbView->setOrientation(Qt::Horizontal);
    hsbView->resize(100, 17);
    for (QScrollBar* bar : {vsbView, hsbView}) {
        bar->setSingleStep(50);
        bar->setPageStep(300);
        bar->hide();
    }
    // Change and Scroll both pan: the value follows the thumb while it is dragged.
    connect(vsbView, &QScrollBar::valueChanged, this, [this] { vsbView_Change(); });
    connect(hsbView, &QScrollBar::valueChanged, this, [this] { hsbView_Change(); });

    picJPEGTransformParent = panel(picView, "picJPEGTransformParent", 0, 25, 28, 7 * 26);
    const char* const jpegTips[] = {"Perform lossless JPEG rotation -90°",
                                    "Perform lossless JPEG rotation 90°",
                                    "Perform lossless JPEG rotation 180°",
                                    "Perform lossless JPEG Flip Horizontally",
                                    "Perform lossless JPEG Flip Vertically",
                                    "Perform lossless JPEG transpose",
                                    "Perform lossless JPEG transverse"};
    for (int k = 0; k < 7; ++k)
        cmdJPEGTransform[std::size_t(k)] =
            button(picJPEGTransformParent, indexed("cmdJPEGTransform", k), {}, {0, k * 26, 28, 26},
                   QString::fromUtf8(jpegTips[k]));
    picJPEGTransformParent->hide();

    picInfo = panel(picView, "picInfo", 1, 300, 400, 45);
    lvInfo = formbuilder::reportList(picInfo, "lvInfo", {QStringLiteral("Attribute"), QStringLiteral("Value")});

    picToolbarFilters = panel(picView, "picToolbarFilters", 452, 0, 297, 25);
    cmdAdjust = button(picToolbarFilters, QStringLiteral("cmdAdjust"), QStringLiteral("     Adjust..."),
                       {0, 0, 99, 25});
    cmdFilters = button(picToolbarFilters, QStringLiteral("cmdFilters"), QStringLiteral("     Filters..."),
                        {99, 0, 99, 25});
    cmdTools = button(picToolbarFilters, QStringLiteral("cmdTools"),
                      QStringLiteral("     Enhancement..."), {198, 0, 99, 25});
    picToolbarFilters->hide();
}

void frmMain::subCreateMetadataPane() {
    lbl[29] = formbuilder::title(PicMetadata, 29, QStringLiteral(" Metadata"), 104);
    picEXIFBar = panel(PicMetadata, "picEXIFBar", 104, 0, 193, 25);
    const char* const exifTips[] = {"Edit the selected tag", "Create a new editable EXIF tag",
                                    "Remove the selected EXIF tag",
                                    "Discard all EXIF tags from the image",
                                    "Import an existing EXIF file (.XIFF)", "Export to file (.XIFF)"};
    for (int i = 0; i < 6; ++i)
        cmdEXIFBar[std::size_t(i)] = button(picEXIFBar, indexed("cmdEXIFBar", i), {},
                                            {i * 32, 0, 32, 25}, QString::fromLatin1(exifTips[i]));
    picIPTCBar = panel(PicMetadata, "picIPTCBar", 104, 0, 161, 25);
    const char* const iptcTips[] = {"Edit the selected IPTC tag", "Import an existing IPTC file (.FFO)",
                                    "Export to file (.FFO)", "Remove the selected IPTC tag",
                                    "Discard all IPTC tags from the image"};
    for (int i = 0; i < 5; ++i)
        cmdIPTCBar[std::size_t(i)] = button(picIPTCBar, indexed("cmdIPTCBar", i), {},
                                            {i * 32, 0, 32, 25}, QString::fromLatin1(iptcTips[i]));
    picIPTCBar->hide();
    tbsMetadata = named<QTabBar>(PicMetadata, "tbsMetadata");
    tbsMetadata->addTab(QStringLiteral("EXIF Tags"));
    tbsMetadata->addTab(QStringLiteral("File Info"));
    tbsMetadata->setExpanding(false);
    tbsMetadata->setDrawBase(true);
    const QStringList columns{QStringLiteral("Attribute"), QStringLiteral("Value")};
    lvExif = formbuilder::reportList(PicMetadata, "lvExif", columns);
    lvIPTC = formbuilder::reportList(PicMetadata, "lvIPTC", columns);
    lvIPTC->hide();
    // The tab strip draws only its row of tabs: the lists sit below it.
    tbsMetadata->lower();
}

}  // namespace pixmoor
