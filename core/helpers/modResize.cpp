#include "core/helpers/modResize.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QScrollBar>

#include <algorithm>

namespace pixmoor::modResize {
namespace {

// Offset that centres an item of outer size `size` in `space`, or 0 when its inner size
// `innerSize` is larger than the space.
int centred(int space, int size, int innerSize) {
    if (innerSize > space)
        return 0;
    return static_cast<int>(vb::roundHalfEven((space - size) / 2.0));
}

// A bar's Max is the overhang; a negative overhang (the box fits) leaves an empty range, since
// a bar cannot hold a Max below its Min.
void setOverhang(QScrollBar* bar, int overhang) {
    bar->setEnabled(overhang > 0);
    bar->setRange(bar->minimum(), std::max(overhang, bar->minimum()));
}

}  // namespace

void subCenterPicture(QWidget* container, QWidget* picture) {
    if (!container || !picture)
        return;
    const QRect inner = container->contentsRect();
    const QRect pictureInner = picture->contentsRect();
    const int left = centred(inner.width(), picture->width(), pictureInner.width());
    const int top = centred(inner.height(), picture->height(), pictureInner.height());
    picture->move(left, top);
}

void subFitImageBox(QWidget* container, FitImageBox& imageBox, QScrollBar* vertical,
                    QScrollBar* horizontal) {
    QWidget* box = imageBox.widget();
    if (!container || !box || !vertical || !horizontal)
        throw vb::Err(vb::vbErrObjectNotSet);
    box->hide();
    box->resize(container->size());
    const bool zoomed = imageBox.AutoZoom();
    const int w = zoomed ? imageBox.ZoomedWidth() : imageBox.ImageWidth();
    const int h = zoomed ? imageBox.ZoomedHeight() : imageBox.ImageHeight();
    box->resize(w, h);
    const QSize inner = container->contentsRect().size();
    box->move(centred(inner.width(), w, w), centred(inner.height(), h, h));
    setOverhang(horizontal, box->width() - inner.width());
    setOverhang(vertical, box->height() - inner.height());
    box->show();
}

void subScrollImageVertical(FitImageBox& imageBox, QScrollBar* vertical) {
    if (QWidget* box = imageBox.widget(); box && vertical)
        box->move(box->x(), -vertical->value());
}

void subScrollImageHorizontal(FitImageBox& imageBox, QScrollBar* horizontal) {
    if (QWidget* box = imageBox.widget(); box && horizontal)
        box->move(-horizontal->value(), box->y());
}

}  // namespace pixmoor::modResize
