#pragma once

#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icPDF/TicPDF.h"

#include <QByteArray>

#include <utility>
#include <vector>

namespace pixmoor::test {

// A small picture with a gradient, at a resolution in pixels per metre.
imagebox::TicBitmap PdfPicture(int width, int height, int depth, std::int32_t pelsPerMeter = 0);

// A one-page list holding a JPEG page of a small picture: the page the inserter puts in.
imagebox::TicPDF OnePage(int width = 24, int height = 16);

// A document of `pages` JPEG pages written by the writer.
QByteArray WriterDocument(int pages);

// A document laid out like the writer's (one entry per line, carriage returns) from numbered
// object bodies; the trailer holds /Size, /Root 1 0 R and the extra lines.
QByteArray CraftDocument(const std::vector<std::pair<int, QByteArray>>& objects,
                         const QByteArray& trailerExtra = {});
// A page object body for crafted documents.
QByteArray CraftPage(int parent);

// The newest startxref value of a document.
std::int64_t LastStartXref(const QByteArray& doc);

}  // namespace pixmoor::test
