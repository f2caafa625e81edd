#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Windows metafiles (placeable WMF and EMF) played with QPainter: pens, brushes (solid,
// hatched, pattern), fonts and text, lines, polygons, curves, ellipses, arcs, paths, clipping,
// mapping modes, world transforms and device-independent bitmaps. Records the player does not
// know are skipped. Every length, count and offset is checked against the data.
namespace pixmoor::Metafile {

// True when the bytes start a placeable WMF or an EMF file.
bool isMetafile(const QByteArray& head);

// The picture's size in pixels at 96 dots per inch; empty when the header is unusable.
QSize pixelSize(const QByteArray& data);

// The picture drawn to fill `size` on `background` (RGB32): raster operations of bitmaps
// combine with what lies below, as they do on a device.
QImage render(const QByteArray& data, QSize size, const QColor& background);

}  // namespace pixmoor::Metafile
