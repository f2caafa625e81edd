// The preview pane (toolbar, viewport with the preview image box and its scroll bars, JPEG
// toolbar, information strip, task toolbar) and the metadata pane beside it; the preview road
// that loads a picked file into the preview and fills the panes of its file type.
#include "mainwindow/frmMain.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/loading/modGraphicEngine.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "controls/splitter/Splitter.h"
#include "imagebox/zmImage/TzmImage.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/modFSO.h"
#include "mainwindow/Extensions.h"
#include "mainwindow/FormBuilder.h"
#include "mainwindow/frmDummy.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/Err.h"
#include "platform/vb/ResumeNext.h"
#include "tasks/TaskEditor.h"
#include "tools/modCImageX.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTabBar>

#include <algorithm>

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
        {&cmdPreviewPrevious, "cmdPreviewPrevious", "", 0, 26, "View the image of the previous file"},
        {&cmdPreviewNext, "cmdPreviewNext", "", 26, 26, "View the image of the next file"},
        {&cmdPreviewSave, "cmdPreviewSave", "", 52, 26, "Save the current preview image to file"},
        {&cmdPreviewPrint, "cmdPreviewPrint", "", 78, 26, "Print the current preview image"},
        {&cmdPreviewView, "cmdPreviewView", "  Best Fit", 104, 94, "Set the fit mode of the image"},
        {&cmdPreviewType, "cmdPreviewType", "    Optimized", 198, 100, "Set the view type to either Original or Optimized"},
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
    // The preview keeps the colour profile of what it loads: the information list reports it
    // and what is written from the preview keeps it.
    ibMain->box().Set_KeepICCProfile(true);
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
    ilMetadata = new ui::ImageList(this);
    ilMetadata->setObjectName(QStringLiteral("ilMetadata"));
    ilMetadata->listImages().Add(0, QStringLiteral("editable"),
                                 QImage(QStringLiteral(":/mainwindow/picMetadataEdit.png")));
    lvInfo->setSmallIcons(ilMetadata);
    // The strip shows its header and the two rows a file can have.
    if (auto* table = qobject_cast<QTableView*>(lvInfo->itemView())) {
        const int rows = table->horizontalHeader()->sizeHint().height() +
                         2 * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth();
        picInfo->resize(picInfo->width(), std::max(kDesignInfoHeight, 4 + rows));
    }

    picToolbarFilters = panel(picView, "picToolbarFilters", 452, 0, 297, 25);
    cmdAdjust = button(picToolbarFilters, QStringLiteral("cmdAdjust"), QStringLiteral("     Adjust..."),
                       {0, 0, 99, 25});
    cmdFilters = button(picToolbarFilters, QStringLiteral("cmdFilters"), QStringLiteral("     Filters..."),
                        {99, 0, 99, 25});
    cmdTools = button(picToolbarFilters, QStringLiteral("cmdTools"),
                      QStringLiteral("     Enhancement..."), {198, 0, 99, 25});
    picToolbarFilters->hide();
    // Buttons whose caption changes are fitted to their longest caption.
    const QString view = cmdPreviewView->text(), edit = CmdPreviewEdit->text();
    cmdPreviewView->setText(QStringLiteral("  Actual Size"));
    CmdPreviewEdit->setText(QStringLiteral("     Finish"));
    formbuilder::fitButtonRow(picToolbarPreview, {cmdPreviewPrevious, cmdPreviewNext, cmdPreviewSave,
                                                  cmdPreviewPrint, cmdPreviewView, cmdPreviewType,
                                                  CmdPreviewEdit});
    cmdPreviewView->setText(view);
    CmdPreviewEdit->setText(edit);
    formbuilder::fitButtonRow(picToolbarFilters, {cmdAdjust, cmdFilters, cmdTools});
}

void frmMain::subCreateMetadataPane() {
    lbl[29] = formbuilder::title(PicMetadata, 29, QStringLiteral(" Metadata"), 104);
    picEXIFBar = panel(PicMetadata, "picEXIFBar", 104, 0, 193, 25);
    const char* const exifTips[] = {
        "Edit the selected EXIF tag", "Create a new editable EXIF tag",
        "Remove the selected EXIF tag from the image",
        "Empty all EXIF tags from the image ( all EXIF tags will be discarded)",
        "Open an existing EXIF file (.XIFF)",
        "Save the current EXIF tags from the image to file (.XIFF)"};
    for (int i = 0; i < 6; ++i)
        cmdEXIFBar[std::size_t(i)] = button(picEXIFBar, indexed("cmdEXIFBar", i), {},
                                            {i * 32, 0, 32, 25}, QString::fromLatin1(exifTips[i]));
    picIPTCBar = panel(PicMetadata, "picIPTCBar", 104, 0, 161, 25);
    const char* const iptcTips[] = {
        "Edit the selected IPTC tag", "Open an existing IPTC file (.FFO)",
        "Save the current IPTC tags from the image to file (.FFO)",
        "Delete the selected IPTC tag from the image",
        "Empty all IPTC tags from the image (all tags will be discarded)"};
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
    lvExif->setSmallIcons(ilMetadata);
    lvIPTC->setSmallIcons(ilMetadata);
    lvIPTC->hide();
    // The tab strip draws only its row of tabs: the lists sit below it.
    tbsMetadata->lower();
}

// The preview road ---------------------------------------------------------------------------

namespace {

namespace eh = modGlobalErrorHandling;

// What the preview does for each kind of file: the JPEG toolbar, the two halves of the metadata
// pane, which lists it fills, and the tab it selects (-1 leaves the tab strip as it is).
enum class PreviewListing { ExifAndIptc, Iptc, RawExif, None };
struct PreviewClass {
    bool jpegToolbar;
    bool exifPane;
    bool iptcPane;
    PreviewListing listing;
    int tab;         // 0 "EXIF Tags", 1 "File Info", -1 unchanged
    int tabEnabled;  // 1 enabled, 0 disabled, -1 unchanged
};
constexpr PreviewClass kJpegClass{true, true, true, PreviewListing::ExifAndIptc, 0, 1};
constexpr PreviewClass kTiffClass{false, true, true, PreviewListing::ExifAndIptc, 0, 1};
constexpr PreviewClass kPsdClass{false, false, true, PreviewListing::Iptc, 1, 0};
constexpr PreviewClass kRawClass{false, true, false, PreviewListing::RawExif, -1, -1};
constexpr PreviewClass kOtherClass{false, false, false, PreviewListing::None, -1, 1};

const PreviewClass& fncPreviewClass(const QString& extension) {
    if (mainwindow::fncExtensionIn(extension, {"jpg", "jpeg", "jpe"}))
        return kJpegClass;
    if (mainwindow::fncExtensionIn(extension, {"tif", "tiff"}))
        return kTiffClass;
    if (extension == QLatin1String("psd"))
        return kPsdClass;
    // The camera RAW files are those with a RAW type name.
    if (!frmMain::fncRawTypeName(extension).isEmpty())
        return kRawClass;
    return kOtherClass;
}

constexpr const char* kReadFileRoutine = "FrmMain.fncReadFile";

// The preview's JPEG of the image as loaded (WriteBinary format 2 at quality 100), made when
// first read from a copy of the image with its records: at 24 megapixels that encoding would
// cost as much as the load.
std::function<QByteArray()> fncOriginalImageEncoding(imagebox::ImageBox& box) {
    const imagebox::TicBitmap* shown = box.Control().Bitmap();
    if (!shown)
        return [] { return QByteArray(); };
    auto copy = std::make_shared<imagebox::TicBitmap>();
    copy->Assign(*shown);
    return [copy] {
        try {
            return copy->WriteBinary(imagebox::gfJPG, false, 100);
        } catch (const std::exception& e) {
            throw vb::Err(kImageBoxFailure, QString::fromUtf8(e.what()));
        }
    };
}

}  // namespace

void frmMain::subConnectPreviewPane() {
    connect(cmdPreviewNext, &QPushButton::clicked, this, [this] { cmdPreviewNext_Click(); });
    connect(cmdPreviewPrevious, &QPushButton::clicked, this, [this] { cmdPreviewPrevious_Click(); });
    connect(cmdPreviewView, &QPushButton::clicked, this, [this] { cmdPreviewView_Click(); });
    connect(cmdPreviewType, &QPushButton::clicked, this, [this] { cmdPreviewType_Click(); });
    connect(cmdPreviewSave, &QPushButton::clicked, this, [this] { cmdPreviewSave_Click(); });
    connect(cmdPreviewPrint, &QPushButton::clicked, this, [this] { cmdPreviewPrint_Click(); });
    connect(sbMain, &ui::StatusBar::PanelClick, this,
            [this](const QString& key) { sbMain_PanelClick(key); });
    connect(mnuPreview, &QAction::triggered, this, [this] { mnuPreview_Click(); });
    // A menu item's click runs with the item as it was: Qt has already moved the tick.
    const auto clickWithTickAsItWas = [this](QAction* item, auto handler) {
        connect(item, &QAction::triggered, this, [item, handler](bool checked) {
            item->setChecked(!checked);
            handler();
        });
    };
    for (std::int16_t i : {0, 1}) {
        clickWithTickAsItWas(mnuPreviewFit[std::size_t(i)], [this, i] { mnuPreviewFit_Click(i); });
        clickWithTickAsItWas(mnuPreviewType[std::size_t(i)], [this, i] { mnuPreviewType_Click(i); });
    }
    // The view type is fixed while editing: its menu items are enabled with the button.
    ui::onEnabledChange(cmdPreviewType, [this](bool enabled) {
        for (QAction* item : mnuPreviewType)
            item->setEnabled(enabled);
    });
}

void frmMain::subPreviewItem(const ui::ListItemPtr& item) {
    if (!item)
        return;
    const QString path = item->Tag();
    // The file already shown is not loaded again.
    if (PicTiff->Tag() == path)
        return;
    vb::ResumeNext([&] { ibMain->Clear(); });
    // The cleared preview shows no file: after a load that fails, the file shown before can be
    // picked again and shows again.
    PicTiff->setTag(QString());
    ibMain->setTag(QString());
    vb::ResumeNext([&] { lvExif->listItems().Clear(); });
    vb::ResumeNext([&] { lvIPTC->listItems().Clear(); });
    vb::ResumeNext([&] { fncReadFile(path, *ibMain); });
    vb::ResumeNext([&] {
        // The header reader found no size (or only a zero width or height): the loaded image
        // gives it.
        const QStringList sides =
            item->SubItems(1).replace(QStringLiteral(" x "), QStringLiteral(" X ")).split(QStringLiteral(" X "));
        if (sides.size() < 2 || sides[0].toInt() == 0 || sides[1].toInt() == 0) {
            std::int32_t dpi = 0;
            ibMain->box().Get_XDPI(dpi);
            item->setSubItems(1, QString::number(ibMain->ImageWidth()) + QStringLiteral(" X ") +
                                     QString::number(ibMain->ImageHeight()) + QStringLiteral(" X ") +
                                     QString::number(dpi));
        }
    });
    QString extension;
    vb::ResumeNext([&] { extension = modFSO::gobjFSO->GetExtensionName(path).toLower(); });
    const PreviewClass& kind = fncPreviewClass(extension);
    vb::ResumeNext([&] { picJPEGTransformParent->setVisible(kind.jpegToolbar); });
    if (kind.listing != PreviewListing::RawExif)
        vb::ResumeNext([&] { subShowMetadataPane(kind.exifPane, kind.iptcPane); });
    const QString shown = PicTiff->Tag();
    switch (kind.listing) {
        case PreviewListing::ExifAndIptc:
            vb::ResumeNext([&] { modMetadata::ReadFileEXIFInfo(*ibMain, *lvExif, shown); });
            [[fallthrough]];
        case PreviewListing::Iptc:
            vb::ResumeNext([&] { modMetadata::ReadFileIPTCInfo(*ibMain, *lvIPTC, shown); });
            break;
        case PreviewListing::RawExif:
            vb::ResumeNext([&] { modCImageX::subListRawExif(path, *lvExif); });
            // The engine is made again by its next use.
            vb::ResumeNext([&] { modGraphicEngine::subReleaseGraphicEngine(); });
            vb::ResumeNext([&] { subShowMetadataPane(kind.exifPane, kind.iptcPane); });
            break;
        case PreviewListing::None:
            break;
    }
    if (kind.tab >= 0)
        vb::ResumeNext([&] { tbsMetadata->setCurrentIndex(kind.tab); });
    if (kind.tabEnabled >= 0)
        vb::ResumeNext([&] { tbsMetadata->setEnabled(kind.tabEnabled == 1); });
    vb::ResumeNext([&] { subFillFileInfo(); });
}

void frmMain::fncReadFile(const QString& path, ImageBoxAdapter& box) {
    std::int32_t line = 0;
    try {
        line = 10;
        eh::gstrTrappingString = QStringLiteral("Trying to read/view selected image file");
        line = 20;
        if (!modFileSystem::fncFileExists(path))
            return;
        line = 30;
        modFSO::gobjFile = modFSO::gobjFSO->GetFile(path);
        box.Clear();
        line = 40;
        if (mnuPreviewFit[0]->isChecked())
            box.setAutoZoom(true);
        else if (mnuPreviewFit[1]->isChecked())
            box.setAutoZoom(false);
        line = 50;
        const QString extension = modFSO::gobjFSO->GetExtensionName(path).toLower();
        // The box reads TIFF and JPEG itself, from the first page; the pipeline the rest.
        if (mainwindow::fncExtensionIn(extension, {"tiff", "tif", "jpg", "jpeg"})) {
            box.setReadImageNumber(1);
            box.LoadFromFile(path);
        } else if (!fncLoadThroughPipeline(path)) {
            return;
        }
        subFinishReadFile(path, line);
    } catch (const vb::Err& e) {
        if (e.number() == kImageBoxFailure) {
            // What the box cannot read goes through the loading pipeline; a failure of this
            // second attempt ends the load without a report.
            try {
                std::int32_t again = 0;
                if (fncLoadThroughPipeline(path))
                    subFinishReadFile(path, again);
            } catch (...) {
            }
            return;
        }
        eh::subHandleCurrentException(line, QString::fromLatin1(kReadFileRoutine));
    } catch (...) {
        eh::subHandleCurrentException(line, QString::fromLatin1(kReadFileRoutine));
    }
}

// Step 5 of the load through the loading pipeline: the decoded picture goes to PicTiff and from
// there to the preview. False when nothing could be decoded.
bool frmMain::fncLoadThroughPipeline(const QString& path) {
    std::int32_t width = 0, height = 0;
    const gdi::PicturePtr picture =
        modBitmapPro::LoadPic(path, modBitmapPro::kLoadOwnSize, -1, -1, 0xFFFFFF, width, height);
    if (!picture) {
        PicTiff->setVisible(false);
        return false;
    }
    PicTiff->setPicture(picture);
    ibMain->setBMPHandle(PicTiff->Picture()->handle());
    return true;
}

void frmMain::subKeepImageAsLoaded() {
    ibMain->setJPEGQuality(100);
    frmMainBaskets().gvarOriginalImage.setEncoding(fncOriginalImageEncoding(ibMain->box()));
}

// Steps 6 to 13 of the load.
void frmMain::subFinishReadFile(const QString& path, std::int32_t& line) {
    line = 60;
    // A damaged JPEG shows as far as it could be read; the status bar says so.
    const QString damage = ibMain->JPEGDamage();
    subKeepImageAsLoaded();
    line = 70;
    if (blnOptimizedView)
        modProcessAllTasks::subProcessPages(lvEdit, *lvEditBatch, *ibMain, lvEditPreview, 0);
    // In edit mode (Next and Previous browse there too) the confirmed image becomes this
    // photo's, so Preview, Reset and Finish work on the photo shown.
    if (taskEditor && taskEditor->fncInEditMode())
        taskEditor->subEditLoadedImage();
    line = 80;
    modResize::subFitImageBox(PicViewImage, *previewFit_, vsbView, hsbView);
    line = 90;
    PicTiff->setTag(path);
    line = 100;
    // The panels follow the photo shown: its own folder row when the folder list holds it (the
    // selection may still be on the row shown before, as during Next and Previous), else the
    // folder list's selected row.
    ui::ListItemPtr source = lvFolder->listItems().find(path);
    if (!source)
        source = lvFolder->SelectedItem();
    if (source) {
        sbMain->Panels(QStringLiteral("filename"))
            .setText(modFSO::gobjFile->Name() + QStringLiteral("  ") + source->SubItems(3) +
                     QStringLiteral(" page(s)"));
        sbMain->Panels(QStringLiteral("resolution"))
            .setText(source->SubItems(1) + QStringLiteral("     ") + source->SubItems(2));
    }
    if (!damage.isEmpty())
        sbMain->Panels(QStringLiteral("filename"))
            .setText(modFSO::gobjFile->Name() + QStringLiteral(" is damaged: ") + damage);
    line = 110;
    ibMainWidget->show();
    ibMain->setTag(path);
    line = 120;
    eh::gstrTrappingString = QStringLiteral("Resizing image to fit the container control");
    line = 130;
    PicTiff->Cls();
    PicTiff->setPicture(nullptr);
}

// The metadata pane is the right side of splView; without it the preview takes the whole area.
void frmMain::subShowMetadataPane(bool blnExif, bool blnIptc) {
    if (blnExif || blnIptc) {
        if (!splView->LeftOrTopControl() && !splView->RightOrBottomControl()) {
            splView->setLeftOrTopControl(picView);
            splView->setRightOrBottomControl(PicMetadata);
        }
    } else if (splView->LeftOrTopControl() && splView->RightOrBottomControl()) {
        splView->setLeftOrTopControl(nullptr);
        splView->setRightOrBottomControl(nullptr);
    }
    subResize();
}

// Next and previous -----------------------------------------------------------------------------

void frmMain::cmdPreviewNext_Click() {
    vb::ResumeNext([&] { cmdPreviewNext->update(); });
    vb::ResumeNext([&] {
        subPreviewNextItem(strActiveList == QLatin1String("lvPages") ? lvPages : lvFolder);
    });
}

// The Previous button steps back through the list the user works in, as Next steps forward.
void frmMain::cmdPreviewPrevious_Click() {
    vb::ResumeNext([&] { cmdPreviewPrevious->update(); });
    vb::ResumeNext([&] {
        subPreviewPreviousItem(strActiveList == QLatin1String("lvPages") ? lvPages : lvFolder);
    });
}

namespace {

// Previews `next`, then makes it the list's one selected row and gives the list the focus.
void subStepTo(frmMain& window, ui::ListView& list, const ui::ListItemPtr& next) {
    vb::ResumeNext([&] { window.subPreviewItem(next); });
    vb::ResumeNext([&] {
        for (const ui::ListItemPtr& row : list.listItems().items())
            row->setSelected(false);
    });
    vb::ResumeNext([&] { list.setSelectedItem(next); });
    vb::ResumeNext([&] { list.itemView()->setFocus(); });
}

}  // namespace

void frmMain::subPreviewNextItem(ui::ListView* list) {
    if (!list)
        return;
    const int count = list->listItems().Count();
    const ui::ListItemPtr selected = list->SelectedItem();
    if (count < 2 || !selected || selected->Index() >= count)
        return;
    subStepTo(*this, *list, list->listItems().Item(selected->Index() + 1));
}

void frmMain::subPreviewPreviousItem(ui::ListView* list) {
    if (!list)
        return;
    const int count = list->listItems().Count();
    const ui::ListItemPtr selected = list->SelectedItem();
    if (count < 2 || !selected || selected->Index() < 2)
        return;
    subStepTo(*this, *list, list->listItems().Item(selected->Index() - 1));
}

// The JPEG-only entries of the popups -------------------------------------------------------------

void frmMain::fncIsJPEG(const QString& strPath) {
    const bool jpeg =
        !strPath.isEmpty() &&
        mainwindow::fncExtensionIn(modFileSystem::fncGetExtension(strPath).toLower(), {"jpg", "jpe", "jpeg"});
    Dummy->menu(QStringLiteral("mnuJPEGTransformationParent"))->menuAction()->setVisible(jpeg);
    Dummy->item(QStringLiteral("mnuSavePreviewAs"), 18)->setVisible(jpeg);
    Dummy->item(QStringLiteral("mnuSavePreviewAs"), 22)->setVisible(jpeg);
    Dummy->menu(QStringLiteral("mnuContextJPEGTransformParent"))->menuAction()->setVisible(jpeg);
    strSelectedFileName = jpeg ? strPath : QString();
}

}  // namespace pixmoor
