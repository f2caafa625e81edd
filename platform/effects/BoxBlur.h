#pragma once

// Box and Gaussian blurs by running sums: the cost per pixel does not grow with the radius.

#include <QImage>

namespace pixmoor::effects {

// What lies beyond the border: the border pixels repeated, or the picture wrapped round.
enum class Edge { Clamp, Wrap };

// Horizontal box blur of radius r (window 2r + 1) over every row of a Format_RGB32 image, in
// place.
void boxBlurRows(QImage& image, int r, Edge edge);

// Vertical box blur of radius r from `in` into `out` (two different Format_RGB32 images of one
// size).
void boxBlurColumns(const QImage& in, QImage& out, int r, Edge edge);

// Gaussian blur of standard deviation `sigma` from `in` into `out` (Format_RGB32, same size,
// different images): as three box blurs in each direction, or with the kernel itself below
// sigma 2, where boxes cannot match the variance closely.
void gaussianBlur(const QImage& in, QImage& out, double sigma, Edge edge);

}  // namespace pixmoor::effects
