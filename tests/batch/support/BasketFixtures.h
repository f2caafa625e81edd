#pragma once

#include "batch/BatchServices.h"
#include "platform/gdi/Picture.h"

#include <QImage>
#include <QString>

namespace pixmoor::test {

// A picture of exactly width x height on the back colour (0x00BBGGRR) with the image fitted
// and centred, as the thumbnail routes of the program make them.
QImage fittedThumbnail(const QImage& image, int width, int height, std::uint32_t backColor);

// Binds LoadPic (Qt's readers and libtiff) and ResizePicture to simple real implementations for
// tests.
void bindThumbnailServices(BatchServices& services);

}  // namespace pixmoor::test
