#pragma once

#include "platform/gdi/Picture.h"

#include <QFont>
#include <QString>

#include <cstdint>

namespace pixmoor {

// An image box as the task executor, the effects dispatcher and the frame, mask and text
// routines drive it: the image box members they call, by their catalogue names (a property put
// is setX). Every member throws vb::Err with the number E_UNEXPECTED (0x8000FFFF) and the
// failure's text when the box fails. The main window hands its boxes through this interface.
class TaskImageBox {
public:
    virtual ~TaskImageBox() = default;

    // The image.
    virtual bool ImageLoaded() const = 0;
    virtual std::int32_t ImageWidth() const = 0;
    virtual std::int32_t ImageHeight() const = 0;
    // A picture of the current image; its handle is a bitmap the caller may read.
    virtual gdi::PicturePtr Picture() = 0;
    // Replaces the image by a copy of the bitmap; the caller keeps the handle.
    virtual void setBMPHandle(gdi::Handle handle) = 0;

    // The view: the size of the box's own window in pixels, zooming large images out to fit
    // it, and the size of the image as shown.
    virtual void setControlWidth(std::int32_t width) = 0;
    virtual void setControlHeight(std::int32_t height) = 0;
    virtual void setAutoZoom(bool on) = 0;
    virtual std::int32_t ZoomedWidth() const = 0;
    virtual std::int32_t ZoomedHeight() const = 0;

    // Geometry. Crop is inclusive (X2 - X1 + 1 wide) and fills area outside the image with
    // BGColor; Resample chooses smooth resampling for ResizeFit, ResizeImage, ScaleImage and
    // Rotate.
    virtual void setBGColor(std::int32_t colour) = 0;
    virtual void setResample(bool on) = 0;
    virtual void Crop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    virtual bool ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) = 0;
    virtual void ResizeImage(std::int32_t width, std::int32_t height) = 0;
    virtual void ScaleImage(float percent) = 0;
    virtual void Flip(std::int32_t mode) = 0;
    virtual void Rotate(float angle) = 0;

    // Selection.
    virtual void SelectRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2) = 0;
    virtual void SelectEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2) = 0;
    virtual void setUseSelection(bool on) = 0;
    virtual void CropToSelection() = 0;

    // Tone and filters.
    virtual void Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue) = 0;
    virtual void Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue) = 0;
    virtual void BlurBy(std::int32_t value) = 0;
    virtual void SharpenBy(std::int32_t value) = 0;
    virtual void Invert() = 0;

    // Merging a picture onto the image.
    virtual bool MergeTransparent() const = 0;
    virtual void setMergeTransparent(bool on) = 0;
    virtual void setMergeTransparentColor(std::int32_t colour) = 0;
    virtual void setMergeTransparency(double percent) = 0;
    virtual void setMergeStyle(std::int32_t style) = 0;
    virtual void setMergeLeft(std::int32_t left) = 0;
    virtual void setMergeTop(std::int32_t top) = 0;
    virtual void MergeFile(const QString& fileName) = 0;
    virtual void MergeHandle(gdi::Handle handle) = 0;

    // Text.
    virtual void setAntialias(bool on) = 0;
    virtual void setTextTransparent(bool on) = 0;
    virtual void setTextAngle(float degrees) = 0;
    virtual std::int32_t TextJustify() const = 0;
    virtual void setTextJustify(std::int32_t justify) = 0;
    // The text font (name, size in points, bold, italic, underline).
    virtual QFont TextFont() const = 0;
    virtual void setTextFont(const QFont& font) = 0;
    virtual void setPenColor(std::int32_t colour) = 0;
    virtual void setBrushColor(std::int32_t colour) = 0;
    virtual std::int32_t TextWidth(const QString& text) = 0;
    virtual std::int32_t TextHeight(const QString& text) = 0;
    virtual void DrawText(std::int32_t x, std::int32_t y, const QString& text) = 0;
};

}  // namespace pixmoor
