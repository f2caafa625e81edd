#include "batch/tasks/modCommonPixmoorEffects.h"

#include "batch/tasks/EffectCall.h"

namespace pixmoor::modCommonPixmoor {

void subApplyEffect(std::int32_t id, BatchImageBox& box, ui::PictureBox& source,
                    ui::PictureBox& destination, std::int32_t a, std::int32_t b) {
    const std::optional<EffectCall> call = fncEffectCall(id, a, b);
    if (!call || !box.ImageLoaded())
        return;

    source.setAutoSize(true);
    source.setPicture(box.Picture());
    if (!source.Picture())
        return;
    destination.resize(box.ImageWidth(), box.ImageHeight());
    QImage& drawn = destination.surface();
    effectsLibrary()(*call, drawn, source.Picture()->image());
    // The source picture was only a view of the box's image: let it go now rather than keep a
    // second copy of a large photo alive until the next effect.
    source.setPicture(nullptr);
    destination.Refresh();

    // The drawn surface itself becomes the picture handed to the box (no copy: the box copies
    // the bitmap into its own store, and the surface stays the destination's for reuse). It is
    // still the same photograph: its metadata stays.
    const gdi::PicturePtr result = gdi::Picture::fromImage(drawn);
    if (result)
        box.setBMPHandleKeepingMetadata(result->handle());
}

void subApplyEffect(std::int32_t id, BatchImageBox& box, QImage& destination, std::int32_t a,
                    std::int32_t b) {
    const std::optional<EffectCall> call = fncEffectCall(id, a, b);
    if (!call || !box.ImageLoaded())
        return;
    const gdi::PicturePtr source = box.Picture();
    if (!source)
        return;
    const QSize size = QSize(box.ImageWidth(), box.ImageHeight()).expandedTo(QSize(1, 1));
    if (destination.size() != size || destination.format() != QImage::Format_RGB32) {
        destination = QImage(size, QImage::Format_RGB32);
        destination.fill(Qt::black);
    }
    effectsLibrary()(*call, destination, source->image());
    const gdi::PicturePtr result = gdi::Picture::fromImage(destination);
    if (result)
        box.setBMPHandle(result->handle());
}

}  // namespace pixmoor::modCommonPixmoor
