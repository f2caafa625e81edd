#pragma once

#include "batch/BatchImageBox.h"
#include "platform/ui/PictureBox.h"

#include <QImage>

#include <cstdint>

namespace pixmoor::modCommonPixmoor {

// Applies the effect task `id` to the image of `box` through the effects library: the image
// goes into the source picture, the library draws the effect into the destination picture at
// the image's size, and the result goes back into the box. `a` is the task's amount and `b`
// its second amount (a colour for the tone and point effects). An id without a routine, or a
// box without an image, leaves the image unchanged. Traps nothing: an overflow in the
// arguments (vb::Err 6) is thrown before anything changes, box failures pass through.
void subApplyEffect(std::int32_t id, BatchImageBox& box, ui::PictureBox& source,
                    ui::PictureBox& destination, std::int32_t a, std::int32_t b);

// The same with a plain picture as the destination, for items worked on away from the
// user-interface thread (whose picture boxes are its own): `destination` is the drawing surface,
// kept by the caller between effects and reused while the size stays.
void subApplyEffect(std::int32_t id, BatchImageBox& box, QImage& destination, std::int32_t a,
                    std::int32_t b);

}  // namespace pixmoor::modCommonPixmoor
