#pragma once

#include <QWidget>

#include <cstdint>

class QScrollBar;

namespace pixmoor::modResize {

// What fitting asks of an image box: the control itself (a child of the container, moved,
// sized, hidden and shown through it) and its sizes. The main window adapts its image boxes.
class FitImageBox {
public:
    virtual ~FitImageBox() = default;
    virtual QWidget* widget() = 0;
    virtual bool AutoZoom() const = 0;
    // The image's size at the zoom the box chose for its current size (AutoZoom on).
    virtual std::int32_t ZoomedWidth() const = 0;
    virtual std::int32_t ZoomedHeight() const = 0;
    // The image's own size in pixels.
    virtual std::int32_t ImageWidth() const = 0;
    virtual std::int32_t ImageHeight() const = 0;
};

// Centres `picture` inside `container` on each axis where it fits; where the picture's inner
// size is larger than the container's it goes to 0 on that axis.
void subCenterPicture(QWidget* container, QWidget* picture);

// Sizes the image box to its image (zoomed when AutoZoom is on), centres it where it is smaller
// than the container (else it starts at 0), enables each bar where the box overhangs and sets
// its Max to the overhang. The bars' values stay. Errors reach the caller.
void subFitImageBox(QWidget* container, FitImageBox& imageBox, QScrollBar* vertical,
                    QScrollBar* horizontal);

// The Change events of the bars beside a fitted image box: the box moves opposite to the bar.
void subScrollImageVertical(FitImageBox& imageBox, QScrollBar* vertical);
void subScrollImageHorizontal(FitImageBox& imageBox, QScrollBar* horizontal);

}  // namespace pixmoor::modResize
