#pragma once

// Gaussian blurs by running sums: the cost per pixel does not grow with the radius.

#include <QImage>

namespace pixmoor::effects {

// What lies beyond the border: the border pixels repeated, or the picture wrapped round.
enum class Edge { Clamp, Wrap };

// Gaussian blur of standard deviation `sigma` from `in` into `out` (Format_RGB32, same size,
// different images): as three box blurs in each direction, or with the kernel itself below
// sigma 2, where boxes cannot match the variance closely.
void gaussianBlur(const QImage& in, QImage& out, double sigma, Edge edge);

}  // namespace pixmoor::effects
