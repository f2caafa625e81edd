#pragma once

#include "batch/tasks/FrameArtwork.h"
#include "batch/BatchImageBox.h"
#include "platform/gdi/Picture.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QAction;
class QMenu;

namespace pixmoor {

// The hidden form of the frame and shadow tiles, the extra corners of frame style 4, the mask
// pictures and the scratch image box of the mask task; it also carries three popup menus of
// the main window. Loaded once at start-up and never shown.
class frmFrameDummy : public QWidget {
    Q_OBJECT
public:
    // The form with its scratch image box; it becomes the instance the tasks use.
    explicit frmFrameDummy(std::unique_ptr<BatchImageBox> scratchBox, QWidget* parent = nullptr);
    ~frmFrameDummy() override;

    // The loaded form, or nullptr.
    static frmFrameDummy* instance();

    // Tiles by style (0 .. 7 frames, 8 .. 15 shadows).
    using Tiles = std::array<gdi::PicturePtr, FrameArtwork::kStyleCount>;
    Tiles pTop_left, pTop_middle, pTop_right, pleft, pRight, pBottom_left, pBottom_middle,
        pBottom_right;
    // The extra corners of frame style 4.
    gdi::PicturePtr left_top, right_top, left_bottom, right_bottom;
    // Mask picture `number` (0 .. 7), 800 x 600, drawn when first asked for.
    const gdi::PicturePtr& Mask(int number);
    // Scratch box of the mask task (never the work box of a batch). A worker thread of a batch
    // gets a box of its own, made from this one on its first mask.
    BatchImageBox& ibTemp();

    // The popup menus the main window shows ("Metatada" holds the EXIF and IPTC menus), and
    // the items of each.
    QMenu* mnuMetadata = nullptr;
    QMenu* mnuEXIFParent = nullptr;
    QMenu* mnuIPTCParent = nullptr;
    QMenu* mnuTaskBasketParent = nullptr;
    std::array<QAction*, 6> mnuEXIF{};
    std::array<QAction*, 5> mnuIPTC{};
    std::array<QAction*, 4> mnuTaskBasket{};

    // Where a menu click goes: the main window's toolbar commands, given the item's index.
    std::function<void(std::int16_t index)> cmdEXIFBar_Click;
    std::function<void(std::int16_t index)> cmdIPTCBar_Click;
    std::function<void(std::int16_t index)> cmdEditBar_Click;

    void mnuEXIF_Click(std::int16_t index);
    void mnuIPTC_Click(std::int16_t index);
    void mnuTaskBasket_Click(std::int16_t index);

private:
    void loadPictures();
    void buildMenus();

    std::unique_ptr<BatchImageBox> ibTemp_;
    std::array<gdi::PicturePtr, FrameArtwork::kMaskCount> masks_;
    std::mutex masksDrawn_;
};

}  // namespace pixmoor
