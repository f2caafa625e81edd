#pragma once

#include "batch/ImageBoxAdapter.h"

#include <QImage>
#include <QStringList>

namespace pixmoor::test {

// The box of the task tests and the task benchmark: a real image box (as the main window's),
// with the calls of the editing members logged by name and main arguments, and the picture
// put in and taken out as a QImage.
class EngineImageBox : public ImageBoxAdapter {
public:
    EngineImageBox() = default;
    explicit EngineImageBox(const QImage& image) { setImage(image); }

    // Replaces the image by a picture (a null picture empties the box).
    void setImage(const QImage& image);
    // The current image as RGB32 (null with none).
    QImage image();

    gdi::PicturePtr Picture() override;
    void setBMPHandle(gdi::Handle handle) override;
    void setAutoZoom(bool on) override;
    void setResample(bool on) override;
    void Crop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    bool ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) override;
    void ResizeImage(std::int32_t width, std::int32_t height) override;
    void ScaleImage(float percent) override;
    void Flip(std::int32_t mode) override;
    void Rotate(float angle) override;
    void SelectRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                         std::int32_t y2) override;
    void SelectEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2) override;
    void CropToSelection() override;
    void Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue) override;
    void Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue) override;
    void BlurBy(std::int32_t value) override;
    void SharpenBy(std::int32_t value) override;
    void Invert() override;
    void setMergeTransparent(bool on) override;
    void setMergeTransparentColor(std::int32_t colour) override;
    void setMergeTransparency(double percent) override;
    void setMergeStyle(std::int32_t style) override;
    void setMergeLeft(std::int32_t left) override;
    void setMergeTop(std::int32_t top) override;
    void MergeFile(const QString& fileName) override;
    void MergeHandle(gdi::Handle handle) override;
    void DrawText(std::int32_t x, std::int32_t y, const QString& text) override;

    // The settings the tests read back, as last set.
    bool autoZoom = false;
    bool resample = false;
    bool mergeTransparent = false;
    std::int32_t mergeColour = 0xFFFFFF;
    double mergeTransparency = 0;
    std::int32_t mergeStyle = 1;
    std::int32_t mergeLeft = 0;
    std::int32_t mergeTop = 0;
    QStringList calls;
};

}  // namespace pixmoor::test
