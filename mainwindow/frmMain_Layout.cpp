// The layout pass of the main window, the browse pane's tab strip and the preview's panning.
#include "mainwindow/frmMain.h"

#include "controls/splitter/Splitter.h"
#include "controls/taskpane/zuZudozodiDid.h"
#include "mainwindow/FormBuilder.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Twips.h"
#include "imagebox/zmImage/TzmImage.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/ResumeNext.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeView>

#include <cmath>

namespace pixmoor {
namespace {

// Design sizes of the preview pane's parts, in pixels.
constexpr int kPreviewToolbarHeight = 25;  // H
constexpr int kJpegToolbarWidth = 28;      // J
// Reserved on the right and at the bottom of the picture while it is not fitted;
// subLayoutPreviewPane also uses it to put picInfo below the horizontal bar.
constexpr int kScrollBarSize = 17;         // Sv, Sh

// The window's minimum outer size, in twips.
constexpr int kMinimumWidthTwips = 8000;
constexpr int kMinimumHeightTwips = 6000;

// Places a control; a rectangle of negative width or height is not applied, so the control
// keeps its place. Errors of a step never stop the pass.
void subPlace(QWidget* control, int x, int y, int width, int height) {
    // Zero sizes pass. Callers subtract margins without checking, so a pane squeezed too small
    // ends here, and those that need the real place read geometry() back afterwards.
    if (!control || width < 0 || height < 0)
        return;
    control->setGeometry(x, y, width, height);
}

void subMove(QWidget* control, int x, int y) {
    if (control)
        control->move(x, y);
}

// The height of a tab strip's row of tabs.
int fncTabRowHeight(const QTabBar* tabs) {
    // The hint is used because the strips are stretched over their whole pane, so their actual
    // height says nothing about the row of tabs.
    return tabs->sizeHint().height();
}

}  // namespace

// PreviewFit is the adapter through which modResize reads the preview: the calls go to the
// window's image box, so it keeps no copy of the size or zoom that could go stale.
QWidget* frmMain::PreviewFit::widget() {
    return window_.ibMainWidget;
}
bool frmMain::PreviewFit::AutoZoom() const {
    bool on = false;
    window_.ibMain->box().Get_AutoZoom(on);
    return on;
}
// The zoom that fits follows the control's size; a hidden control gets its resize event only
// when shown again, so the box takes the size first.
std::int32_t frmMain::PreviewFit::ZoomedWidth() const {
    syncClientSize();
    return window_.ibMain->ZoomedWidth();
}
std::int32_t frmMain::PreviewFit::ZoomedHeight() const {
    syncClientSize();
    return window_.ibMain->ZoomedHeight();
}
// Const for the adapter, yet it does change the box: its client size becomes the widget's current
// size, which both zoomed sizes rely on.
void frmMain::PreviewFit::syncClientSize() const {
    const QSize size = window_.ibMainWidget->size();
    window_.ibMain->box().Control().SetClientSize(size.width(), size.height());
}
std::int32_t frmMain::PreviewFit::ImageWidth() const {
    return window_.ibMain->ImageWidth();
}
std::int32_t frmMain::PreviewFit::ImageHeight() const {
    return window_.ibMain->ImageHeight();
}

// The five panes and the four splitter bars between them; the panes are joined to their bars
// by the set-up.
void frmMain::subCreatePanes() {
    using formbuilder::named;
    // The nesting matters to the layout: splMain holds splRight and splLeft, and splRight holds
    // splView. subLayoutPreviewPane stretches this chain from the outside in.
    auto* client = named<QWidget>(this, "client");
    setCentralWidget(client);
    splMain = named<Splitter>(client, "splMain");
    splMain->setOrientation(1);
    splRight = named<Splitter>(splMain, "splRight");
    splLeft = named<Splitter>(splMain, "splLeft");
    splView = named<Splitter>(splRight, "splView");
    picBrowse = formbuilder::panel(splRight, "picBrowse", 0, 0, 250, 300);
    picView = formbuilder::panel(splView, "picView", 0, 0, 500, 300);
    PicMetadata = formbuilder::panel(splView, "PicMetadata", 0, 0, 300, 300);
    picFolder = formbuilder::panel(splLeft, "picFolder", 0, 0, 400, 200);
    PicQueue = formbuilder::panel(splLeft, "PicQueue", 0, 0, 600, 200);
    // The adapter refers back to this window and must exist before the first full layout pass,
    // which dereferences it.
    previewFit_ = std::make_unique<PreviewFit>(*this);
    connect(splMain, &Splitter::SplitComplete, this, &frmMain::splMain_SplitComplete);
    connect(splRight, &Splitter::SplitComplete, this, &frmMain::splRight_SplitComplete);
    connect(splView, &Splitter::SplitComplete, this, &frmMain::splView_SplitComplete);
    connect(splLeft, &Splitter::SplitComplete, this, &frmMain::splLeft_SplitComplete);
}

// A bar that was moved changes only its own panes' sizes; the full pass then refits what lies
// inside them. The other three handlers work alike.
void frmMain::splMain_SplitComplete() {
    subResize();
}
void frmMain::splRight_SplitComplete() {
    subResize();
}
void frmMain::splView_SplitComplete() {
    subResize();
}
void frmMain::splLeft_SplitComplete() {
    subResize();
}

// Derived from which panes are joined to the bars, with no stored mode. The first test wins: with
// the left or top control gone from both splView and splMain the answer is 0, even if splView has
// no right or bottom control either.
int frmMain::fncArrangement() const {
    if (!splView->LeftOrTopControl() && !splMain->LeftOrTopControl())
        return 0;
    if (!splView->LeftOrTopControl() && !splView->RightOrBottomControl())
        return 1;
    return 2;
}

QRect frmMain::fncPreviewRect(int arrangement, bool fitMode, bool jpegToolbar, int W, int Hp,
                              int E, int I) {
    constexpr int H = kPreviewToolbarHeight, J = kJpegToolbarWidth, Sv = kScrollBarSize,
                  Sh = kScrollBarSize;
    // The JPEG toolbar never shows without the metadata pane: such rows have none.
    const int j = jpegToolbar && arrangement != 1 ? J : 0;
    // Scroll bars cost room only when the picture is not fitted; the example above would shrink to
    // 555 by 558.
    const int sv = fitMode ? 0 : Sv;
    const int sh = fitMode ? 0 : Sh;
    switch (arrangement) {
    case 0: return {j, H, W - sv - E - j, Hp - H - sh};
    case 1: return {0, H, W - sv - 10, Hp - H - sh};
    // Only this arrangement leaves room for picInfo below the picture. With 500 by 300, not
    // fitted, no JPEG toolbar and I 80 the result is 1, 26, 482, 176.
    default: return {jpegToolbar ? J : 1, H + 1, W - sv - 1 - j, Hp - H - sh - 2 - I};
    }
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    subResize();
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A minimized window is skipped here and in subResize; restoring it is a state change too, and
    // brings the layout up to date.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        subResize();
}

// Returns true when it had to resize. That resize can come back through resizeEvent into a nested
// subResize, so the size chosen here must satisfy the test on the next call.
bool frmMain::fncEnforceMinimumSize() {
    if (isMaximized() || isFullScreen())
        return false;
    const int tpp = ui::twipsPerPixel();
    const QRect outer = frameGeometry();
    // The limits apply to the outer frame while resize() takes the inner size, so the frame's
    // share is measured here and subtracted below.
    const int frameWidth = outer.width() - width();
    const int frameHeight = outer.height() - height();
    int newWidth = width();
    int newHeight = height();
    // Rounded up, so that the result is not again below the limit: at 15 twips per pixel 8000
    // becomes 534 pixels, or 8010 twips, where rounding down would give 533 and 7995.
    if (outer.width() * tpp < kMinimumWidthTwips)
        newWidth = (kMinimumWidthTwips + tpp - 1) / tpp - frameWidth;
    if (outer.height() * tpp < kMinimumHeightTwips)
        newHeight = (kMinimumHeightTwips + tpp - 1) / tpp - frameHeight;
    if (newWidth == width() && newHeight == height())
        return false;
    resize(newWidth, newHeight);
    return true;
}

void frmMain::subResize() {
    // Resize events can arrive before subCreatePanes has made the splitters.
    if (!splMain || isMinimized())
        return;
    // Counts passes nested in one another, since placing or resizing can start another. Each step
    // is guarded separately, so a failing one neither skips the rest nor the decrement at the end.
    ++resizeDepth_;
    vb::ResumeNext([&] { fncEnforceMinimumSize(); });
    // The outermost splitter is sized first because the pane steps below measure the panes inside
    // it.
    vb::ResumeNext([&] {
        QWidget* client = centralWidget();
        subPlace(splMain, 0, 0, client->width(), client->height());
    });
    vb::ResumeNext([&] { subLayoutBrowsePane(); });
    vb::ResumeNext([&] { subLayoutMetadataPane(); });
    vb::ResumeNext([&] { subLayoutFolderPane(); });
    // Comes before the preview step, which leaves a column for this toolbar beside the picture.
    vb::ResumeNext([&] { subMove(picJPEGTransformParent, 0, picToolbarPreview->height()); });
    vb::ResumeNext([&] { subLayoutPreviewPane(); });
    vb::ResumeNext([&] { subLayoutBasketPane(); });
    // Needs the final rectangle of PicViewImage, so it follows the preview step.
    vb::ResumeNext([&] {
        modResize::subFitImageBox(PicViewImage, *previewFit_, vsbView, hsbView);
    });
    // Follows the preview step and the fitting because, without an image, it overrides the
    // picture's rectangle and hides the bars they may have shown.
    vb::ResumeNext([&] { subLayoutImageState(); });
    vb::ResumeNext([&] { PicViewImage->show(); });
    vb::ResumeNext([&] {
        double zoom = 100;
        ibMain->box().Get_Zoom(zoom);
        sbMain->Panels(QStringLiteral("zoom"))
            .setText(QString::number(vb::roundHalfEven(zoom), 'f', 0) + QLatin1Char('%'));
    });
    vb::ResumeNext([&] { subStackOptionPanels(); });
    --resizeDepth_;
}

// Step 4: the tab strip and the two contents of the browse pane share one rectangle.
void frmMain::subLayoutBrowsePane() {
    // Example: a 250 by 300 pane with a 25 pixel edit bar and a 24 pixel tab row puts the strip at
    // 2, 25 with 248 by 275, and both contents at 4, 54 with 242 by 243, inside the strip's frame.
    const int top = picEditBar->height();
    subPlace(tbsBrowse, 2, top, picBrowse->width() - 2, picBrowse->height() - top);
    const int T = fncTabRowHeight(tbsBrowse);
    const QRect tabs = tbsBrowse->geometry();
    // Both contents are placed, the hidden one too, so that tbsBrowse_Click need only switch
    // visibility.
    for (QWidget* content : {picFileSystem, static_cast<QWidget*>(lvEdit)})
        subPlace(content, 4, tabs.top() + T + 5, tabs.width() - 6, tabs.height() - T - 8);
    subPlace(ftvBrowse, 0, 0, picFileSystem->width(), picFileSystem->height());
}

// Step 5.
void frmMain::subLayoutMetadataPane() {
    const int top = picEXIFBar->height();
    subPlace(tbsMetadata, 0, top, PicMetadata->width() - 20, PicMetadata->height() - top);
    const int T = fncTabRowHeight(tbsMetadata);
    const QRect tabs = tbsMetadata->geometry();
    subPlace(lvExif, 2, tabs.top() + T + 4, tabs.width() - 6, tabs.height() - T - 8);
    // Read back instead of reusing the numbers: if the placement was refused, lvIPTC still covers
    // exactly the place lvExif kept.
    const QRect list = lvExif->geometry();
    subPlace(lvIPTC, list.x(), list.y(), list.width(), list.height());
    subMove(picIPTCBar, picIPTCBar->x(), picEXIFBar->y());
}

// Step 6.
void frmMain::subLayoutFolderPane() {
    const int top = PicToolbarFolder->height();
    subPlace(lvFolder, 2, top, picFolder->width() - 2, picFolder->height() - top - 2);
}

// Step 9.
void frmMain::subLayoutBasketPane() {
    // The list starts at the right edge of picLiveBar and gives up that bar's width plus 12
    // pixels.
    subPlace(lvPages, picLiveBar->x() + picLiveBar->width(), picLiveBar->y() + 2,
             PicQueue->width() - picLiveBar->width() - 12,
             PicQueue->height() - PicToolBarQueue->height() - 2);
}

// Step 8: the preview pane by arrangement.
void frmMain::subLayoutPreviewPane() {
    const int arrangement = fncArrangement();
    if (arrangement == 0) {
        // Outer to inner: each splitter takes the size its parent has just been given, so swapping
        // these lines would use old sizes.
        subPlace(splRight, 0, 0, splMain->width(), splMain->height());
        subPlace(splView, 0, 0, splRight->width(), splRight->height());
        subPlace(picView, 0, 0, centralWidget()->width(), centralWidget()->height());
        // The covered panes stay below the stretched chain.
        splRight->raise();
        splView->raise();
        picView->raise();
    } else if (arrangement == 1) {
        subPlace(picView, 0, 0, splView->width(), splView->height());
        picView->raise();
    } else {
        picInfo->show();
        subMove(picToolbarFilters, picToolbarPreview->x() + picToolbarPreview->width(), 0);
    }
    bool fitMode = false;
    ibMain->box().Get_AutoZoom(fitMode);
    vsbView->setVisible(!fitMode);
    hsbView->setVisible(!fitMode);
    // isHidden() tells whether the toolbar itself was hidden; isVisible() would also be false
    // while a parent is not shown, and the column would be lost.
    const bool jpegToolbar = !picJPEGTransformParent->isHidden();
    const QRect r = fncPreviewRect(arrangement, fitMode, jpegToolbar, picView->width(),
                                   picView->height(), taskPaneWidth_, picInfo->height());
    subPlace(PicViewImage, r.x(), r.y(), r.width(), r.height());
    // The bars and panels below attach to the rectangle the picture really has, which is the
    // former one if the new size was negative.
    const QRect placed = PicViewImage->geometry();
    const int x = placed.x(), y = placed.y(), w = placed.width(), h = placed.height();
    if (!fitMode) {
        subPlace(vsbView, x + w, y, vsbView->width(), h);
        subPlace(hsbView, x, y + h, w, hsbView->height());
    }
    if (arrangement == 0) {
        // The task pane starts where the picture ends, or after the vertical bar when that is
        // showing.
        const int left = fitMode ? x + w : vsbView->x() + vsbView->width();
        subPlace(eb, left, y, taskPaneWidth_, h);
        eb->show();
        picInfo->hide();
    } else if (arrangement == 1) {
        picInfo->hide();
        eb->hide();
    } else {
        if (fitMode)
            subPlace(picInfo, x, y + h, w, picInfo->height());
        else
            subPlace(picInfo, 1, y + h + kScrollBarSize, picView->width(), picInfo->height());
        subPlace(lvInfo, 0, 4, picInfo->width() - 2, picInfo->height() - 4);
        const double first = lvInfo->columnHeaders().Item(1)->Width();
        // Column widths are in twips, so pixels are converted first. The second column takes what
        // the first leaves, less 50 pixels: at 15 twips per pixel, a 298 pixel list with a first
        // column of 1500 gives 4470 - 1500 - 750 = 2220. A negative rest leaves the column as it
        // was.
        const double second = ui::pixelsToTwips(lvInfo->width()) - first - ui::pixelsToTwips(50);
        if (second >= 0)
            lvInfo->columnHeaders().Item(2)->setWidth(second);
        eb->hide();
    }
}

// Step 11: what shows and what may be used with and without an image.
void frmMain::subLayoutImageState() {
    // Stays false if the box reports nothing, which gives the layout without an image.
    bool loaded = false;
    ibMain->box().Get_ImageLoaded(loaded);
    if (loaded) {
        ibMainWidget->show();
    } else {
        vsbView->hide();
        hsbView->hide();
        picInfo->hide();
        const int W = picView->width(), Hp = picView->height(), H = kPreviewToolbarHeight;
        // With no bars or picInfo to make room for, the empty frame fills the pane below the
        // toolbar: 500 by 300 gives 1, 26, 499, 273.
        subPlace(PicViewImage, 1, H + 1, W - 1, Hp - H - 2);
        ibMainWidget->hide();
    }
    for (ui::CommandButton* b : {CmdPreviewEdit, cmdPreviewPrint, cmdPreviewSave}) {
        b->setEnabled(loaded);
        b->update();
    }
}

// Step 14: the option panels lie stacked at the top left of the task options.
void frmMain::subStackOptionPanels() {
    // Only positions change; which panel is showing is left alone, and the shared corner means
    // that switching panels needs no new layout.
    for (QWidget* panel : {picContrast, picBrightness, picSharpen, picBlur, picFlip, picResize,
                           picRotate, picCrop, picWatermark, picText, picNothing, picCanvas,
                           picFrame, picMask, picShadow, picFilters, picRedEye})
        subMove(panel, 0, 0);
}

// The title shortens with the task basket because picEditBar then appears over the right part of
// the same title row.
void frmMain::tbsBrowse_Click() {
    const bool fileSystem = tbsBrowse->currentIndex() == 0;
    picFileSystem->setVisible(fileSystem);
    lvEdit->setVisible(!fileSystem);
    picEditBar->setVisible(!fileSystem);
    lbl[27]->setText(fileSystem ? QStringLiteral("Browse File System") : QStringLiteral("Task Basket"));
}

// Scrolling pans the picture through the same adapter that fitted it, without a layout pass.
void frmMain::vsbView_Change() {
    vb::ResumeNext([&] { modResize::subScrollImageVertical(*previewFit_, vsbView); });
}

void frmMain::hsbView_Change() {
    vb::ResumeNext([&] { modResize::subScrollImageHorizontal(*previewFit_, hsbView); });
}

}  // namespace pixmoor
