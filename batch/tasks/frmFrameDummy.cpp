/*
 * Fills a hidden widget with frame and shadow tiles and with menus whose clicks it passes on to
 * callbacks set from outside. Tiles are drawn in the constructor, masks on first request. Batch
 * worker threads can share the masks under a lock, while each worker gets its own scratch box.
 */
#include "batch/tasks/frmFrameDummy.h"

#include "core/jobs/WorkerPool.h"
#include "platform/vb/Err.h"

#include <QMenu>
#include <QMenuBar>

namespace pixmoor {
namespace {

frmFrameDummy* gLoaded = nullptr;

gdi::PicturePtr pictureOf(const QImage& image) {
    return gdi::Picture::fromImage(image);
}

// N is deduced from both the labels and the action array, so a label added without resizing the
// array does not compile.
template <std::size_t N>
QMenu* menuOf(QWidget* owner, const QString& title, const char* const (&items)[N],
              std::array<QAction*, N>& actions, void (frmFrameDummy::*click)(std::int16_t),
              frmFrameDummy* form) {
    auto* menu = new QMenu(title, owner);
    for (std::size_t i = 0; i < N; ++i) {
        actions[i] = menu->addAction(QString::fromLatin1(items[i]));
        const auto index = static_cast<std::int16_t>(i);
        // The index is captured by value because the loop variable is gone when a click arrives.
        // Naming the form as context ends the connection when the form is destroyed.
        QObject::connect(actions[i], &QAction::triggered, form,
                         [form, click, index] { (form->*click)(index); });
    }
    return menu;
}

}  // namespace

frmFrameDummy::frmFrameDummy(std::unique_ptr<BatchImageBox> scratchBox, QWidget* parent)
    : QWidget(parent), ibTemp_(std::move(scratchBox)) {
    setAttribute(Qt::WA_DontShowOnScreen);
    loadPictures();
    buildMenus();
    // Set last, so instance() does not return a form whose pictures or menus are still being
    // built.
    gLoaded = this;
}

frmFrameDummy::~frmFrameDummy() {
    // A form created later takes over gLoaded, and destroying the older one must not clear it.
    if (gLoaded == this)
        gLoaded = nullptr;
}

frmFrameDummy* frmFrameDummy::instance() {
    return gLoaded;
}

BatchImageBox& frmFrameDummy::ibTemp() {
    if (!WorkerPool::onWorkerThread())
        return *ibTemp_;
    // One box per thread, kept until the thread ends and reused by later calls. If no copy could
    // be made, it stays empty and the next call tries again.
    thread_local std::unique_ptr<BatchImageBox> own;
    if (!own)
        own = ibTemp_->NewWorkBox();
    if (!own)
        throw vb::Err(vb::vbErrObjectNotSet, QStringLiteral("The mask scratch box has no copy"));
    return *own;
}

void frmFrameDummy::loadPictures() {
    using namespace FrameArtwork;
    // The order must follow the Tile enum, since the tile number picks the array: tile 3 (Left)
    // goes to pleft.
    Tiles* const arrays[kTileCount] = {&pTop_left, &pTop_middle,    &pTop_right,
                                         &pleft,     &pRight,         &pBottom_left,
                                         &pBottom_middle, &pBottom_right};
    for (int style = 0; style < kStyleCount; ++style)
        for (int tile = 0; tile < kTileCount; ++tile)
            (*arrays[tile])[static_cast<std::size_t>(style)] =
                pictureOf(drawTile(style, static_cast<Tile>(tile)));
    left_top = pictureOf(drawCornerExtra(LeftTop));
    right_top = pictureOf(drawCornerExtra(RightTop));
    left_bottom = pictureOf(drawCornerExtra(LeftBottom));
    right_bottom = pictureOf(drawCornerExtra(RightBottom));
}

const gdi::PicturePtr& frmFrameDummy::Mask(int number) {
    // Items of a batch worked on side by side may ask for a mask at the same time.
    std::lock_guard lock(masksDrawn_);
    // A number outside 0 to 7 makes at() throw; -1 turns into a huge index. A filled slot is not
    // written again, so the returned reference can be read after the lock is released.
    gdi::PicturePtr& mask = masks_.at(static_cast<std::size_t>(number));
    if (!mask)
        mask = pictureOf(FrameArtwork::drawMask(number));
    return mask;
}

void frmFrameDummy::buildMenus() {
    // The position of a label is the index its click sends, so reordering changes the commands:
    // removing a tag is 2 here but 3 in the IPTC list.
    static const char* const exif[] = {"Edit the selected tag",
                                       "Create a new editable EXIF tag",
                                       "Remove the selected EXIF tag",
                                       "Discard all EXIF tags from the image",
                                       "Import an existing EXIF file (.XIFF)",
                                       "Export to file (.XIFF)"};
    static const char* const iptc[] = {"Edit the selected IPTC tag",
                                       "Import an existing IPTC file (.FFO)",
                                       "Export to file (.FFO)", "Remove the selected IPTC tag",
                                       "Discard all IPTC tags from the image"};
    static const char* const basket[] = {"New Task Basket", "Open Task Basket",
                                         "Save Task Basket", "Remove selected Task"};
    auto* bar = new QMenuBar(this);
    mnuMetadata = bar->addMenu(QStringLiteral("Metatada"));
    mnuEXIFParent = menuOf(this, QStringLiteral("EXIF"), exif, mnuEXIF,
                           &frmFrameDummy::mnuEXIF_Click, this);
    mnuIPTCParent = menuOf(this, QStringLiteral("IPTC"), iptc, mnuIPTC,
                           &frmFrameDummy::mnuIPTC_Click, this);
    mnuMetadata->addMenu(mnuEXIFParent);
    mnuMetadata->addMenu(mnuIPTCParent);
    mnuTaskBasketParent = menuOf(this, QStringLiteral("Task Basket"), basket, mnuTaskBasket,
                                 &frmFrameDummy::mnuTaskBasket_Click, this);
    bar->addMenu(mnuTaskBasketParent);
}

void frmFrameDummy::mnuEXIF_Click(std::int16_t index) {
    // Calling an empty std::function would throw, so a click does nothing until a handler is set.
    if (cmdEXIFBar_Click)
        cmdEXIFBar_Click(index);
}

void frmFrameDummy::mnuIPTC_Click(std::int16_t index) {
    if (cmdIPTCBar_Click)
        cmdIPTCBar_Click(index);
}

void frmFrameDummy::mnuTaskBasket_Click(std::int16_t index) {
    if (cmdEditBar_Click)
        cmdEditBar_Click(index);
}

}  // namespace pixmoor
