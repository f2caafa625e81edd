/*
 * Puts a recorder between the tests and the real image box: an override notes the call and then
 * passes the same arguments to ImageBoxAdapter, so the picture really changes. Editing calls are
 * appended to one list in the order they arrive, while settings go into fields that hold the last
 * value. The note is made before the work, so it stays even when the base call throws. Tests
 * compare list entries as whole strings, so changing the wording of an entry breaks them.
 */
#include "tests/batch/tasks/EngineImageBox.h"

namespace pixmoor::test {

void EngineImageBox::setImage(const QImage& image) {
    if (image.isNull()) {
        Clear();
        return;
    }
    // Kept in a local so that the picture lasts through the next call, which is given only its
    // handle.
    const gdi::PicturePtr picture = gdi::Picture::fromImage(image);
    // Named with its class to bypass the override below; loading a test picture therefore leaves
    // no "BMPHandle" entry in the list.
    ImageBoxAdapter::setBMPHandle(picture->handle());
}

// Takes the picture from the base class, so looking at the result adds no "Picture" entry to the
// list.
QImage EngineImageBox::image() {
    if (!ImageLoaded())
        return {};
    const gdi::PicturePtr picture = ImageBoxAdapter::Picture();
    // QImage equality also looks at the pixel format, so one fixed format lets tests compare
    // results whatever depth the box holds.
    return picture ? picture->image().convertToFormat(QImage::Format_RGB32) : QImage();
}

gdi::PicturePtr EngineImageBox::Picture() {
    calls << "Picture";
    return ImageBoxAdapter::Picture();
}
void EngineImageBox::setBMPHandle(gdi::Handle handle) {
    calls << "BMPHandle";
    ImageBoxAdapter::setBMPHandle(handle);
}
// Leaves no entry in the list, like the other settings: a test can read the last value but not
// when it was set.
void EngineImageBox::setAutoZoom(bool on) {
    autoZoom = on;
    ImageBoxAdapter::setAutoZoom(on);
}
void EngineImageBox::setResample(bool on) {
    resample = on;
    ImageBoxAdapter::setResample(on);
}
void EngineImageBox::Crop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    calls << QStringLiteral("Crop %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
    ImageBoxAdapter::Crop(x1, y1, x2, y2);
}
// Logs the limits asked for, not the size that results.
bool EngineImageBox::ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) {
    calls << QStringLiteral("ResizeFit %1 %2").arg(maxWidth).arg(maxHeight);
    return ImageBoxAdapter::ResizeFit(maxWidth, maxHeight);
}
void EngineImageBox::ResizeImage(std::int32_t width, std::int32_t height) {
    calls << QStringLiteral("ResizeImage %1 %2").arg(width).arg(height);
    ImageBoxAdapter::ResizeImage(width, height);
}
// The number is written in its shortest form: 50 gives "ScaleImage 50" and 12.5 gives "ScaleImage
// 12.5".
void EngineImageBox::ScaleImage(float percent) {
    calls << QStringLiteral("ScaleImage %1").arg(percent);
    ImageBoxAdapter::ScaleImage(percent);
}
void EngineImageBox::Flip(std::int32_t mode) {
    calls << QStringLiteral("Flip %1").arg(mode);
    ImageBoxAdapter::Flip(mode);
}
void EngineImageBox::Rotate(float angle) {
    calls << QStringLiteral("Rotate %1").arg(angle);
    ImageBoxAdapter::Rotate(angle);
}
// The entry holds no coordinates, so a test has to check the area through the resulting image.
void EngineImageBox::SelectRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                     std::int32_t y2) {
    calls << "SelectRectangle";
    ImageBoxAdapter::SelectRectangle(x1, y1, x2, y2);
}
void EngineImageBox::SelectEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                   std::int32_t y2) {
    calls << "SelectEllipse";
    ImageBoxAdapter::SelectEllipse(x1, y1, x2, y2);
}
void EngineImageBox::CropToSelection() {
    calls << "CropToSelection";
    ImageBoxAdapter::CropToSelection();
}
// The channel switches are passed on but not logged.
void EngineImageBox::Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue) {
    calls << QStringLiteral("Brightness %1").arg(value);
    ImageBoxAdapter::Brightness(value, doRed, doGreen, doBlue);
}
void EngineImageBox::Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue) {
    calls << QStringLiteral("Contrast %1").arg(value);
    ImageBoxAdapter::Contrast(value, doRed, doGreen, doBlue);
}
void EngineImageBox::BlurBy(std::int32_t value) {
    calls << QStringLiteral("BlurBy %1").arg(value);
    ImageBoxAdapter::BlurBy(value);
}
void EngineImageBox::SharpenBy(std::int32_t value) {
    calls << QStringLiteral("SharpenBy %1").arg(value);
    ImageBoxAdapter::SharpenBy(value);
}
void EngineImageBox::Invert() {
    calls << "Invert";
    ImageBoxAdapter::Invert();
}
void EngineImageBox::setMergeTransparent(bool on) {
    mergeTransparent = on;
    ImageBoxAdapter::setMergeTransparent(on);
}
void EngineImageBox::setMergeTransparency(double percent) {
    mergeTransparency = percent;
    ImageBoxAdapter::setMergeTransparency(percent);
}
void EngineImageBox::setMergeStyle(std::int32_t style) {
    mergeStyle = style;
    ImageBoxAdapter::setMergeStyle(style);
}
void EngineImageBox::setMergeTransparentColor(std::int32_t colour) {
    mergeColour = colour;
    ImageBoxAdapter::setMergeTransparentColor(colour);
}
void EngineImageBox::setMergeLeft(std::int32_t left) {
    mergeLeft = left;
    ImageBoxAdapter::setMergeLeft(left);
}
void EngineImageBox::setMergeTop(std::int32_t top) {
    mergeTop = top;
    ImageBoxAdapter::setMergeTop(top);
}
void EngineImageBox::MergeFile(const QString& fileName) {
    calls << "MergeFile";
    ImageBoxAdapter::MergeFile(fileName);
}
// Logs the position from the fields, so left and top must be set before the merge: 282 and 15 give
// "MergeHandle 282 15". The frame tests find tiles by these numbers.
void EngineImageBox::MergeHandle(gdi::Handle handle) {
    calls << QStringLiteral("MergeHandle %1 %2").arg(mergeLeft).arg(mergeTop);
    ImageBoxAdapter::MergeHandle(handle);
}
void EngineImageBox::DrawText(std::int32_t x, std::int32_t y, const QString& text) {
    calls << QStringLiteral("DrawText %1 %2").arg(x).arg(y);
    ImageBoxAdapter::DrawText(x, y, text);
}

}  // namespace pixmoor::test
