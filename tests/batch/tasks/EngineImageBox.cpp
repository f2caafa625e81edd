#include "tests/batch/tasks/EngineImageBox.h"

#include "batch/BatchImageBox.h"
#include "imagebox/zmImageProcs/zmImageProcs.h"
#include "platform/gdi/HandleRegistry.h"
#include "platform/vb/Err.h"

#include <cmath>
#include <exception>

namespace pixmoor::test {
namespace {

using imagebox::TicBitmap;

// Runs a member; an engine failure reaches the caller as the image box reports it.
template <typename F>
auto guarded(F&& member) -> decltype(member()) {
    try {
        return member();
    } catch (const vb::Err&) {
        throw;
    } catch (const std::exception& e) {
        throw vb::Err(kImageBoxFailure, QString::fromUtf8(e.what()),
                      QStringLiteral("Zimbrel.ImageBox"));
    }
}

std::unique_ptr<TicBitmap> fromQImage(const QImage& picture) {
    auto image = std::make_unique<TicBitmap>();
    switch (picture.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8: image->Assign(picture); break;
    default: image->Assign(picture.convertToFormat(QImage::Format_BGR888)); break;
    }
    image->DetectColorFormat();
    return image;
}

}  // namespace

void EngineImageBox::setImage(const QImage& picture) {
    image_ = picture.isNull() ? nullptr : fromQImage(picture);
}

QImage EngineImageBox::image() const {
    return image_ ? image_->ToQImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

gdi::PicturePtr EngineImageBox::Picture() {
    calls << "Picture";
    if (!image_)
        return nullptr;
    return guarded([&] {
        if (!image_->UseSelection())
            return gdi::Picture::fromImage(image_->ToQImage());
        // The selected region is handed out; the image keeps its selection.
        TicBitmap working;
        working.Assign(*image_);
        working.SelMask() = image_->SelMask();
        working.SetSelKind(image_->SelKind());
        working.SetSelBounds(image_->SelX1(), image_->SelX2(), image_->SelY1(), image_->SelY2());
        working.CropToSelection();
        return gdi::Picture::fromImage(working.ToQImage());
    });
}

void EngineImageBox::setBMPHandle(gdi::Handle handle) {
    calls << "BMPHandle";
    if (handle == 0)
        return;
    const QImage picture = gdi::HandleRegistry::bitmap(handle);
    if (picture.isNull())
        throw vb::Err(kImageBoxFailure, QStringLiteral("The bitmap handle is not valid"));
    image_ = guarded([&] { return fromQImage(picture); });
}

void EngineImageBox::refuse(const char* member) {
    calls << QLatin1String(member);
    throw vb::Err(kImageBoxFailure,
                  QStringLiteral("The task test box does not read or write files (%1)").arg(member),
                  QStringLiteral("Zimbrel.ImageBox"));
}

void EngineImageBox::setControlWidth(std::int32_t width) {
    controlWidth = std::max(0, width);
}
void EngineImageBox::setControlHeight(std::int32_t height) {
    controlHeight = std::max(0, height);
}
void EngineImageBox::setAutoZoom(bool on) {
    autoZoom = on;
}

double EngineImageBox::zoom() const {
    if (!autoZoom || !image_)
        return 100;
    const double w = image_->Width(), h = image_->Height();
    if (controlWidth >= w && controlHeight >= h)
        return 100;
    return std::min(controlWidth * 100.0 / w, controlHeight * 100.0 / h);
}

std::int32_t EngineImageBox::ZoomedWidth() const {
    return image_ ? std::int32_t(std::trunc(image_->Width() * zoom() / 100 + 0.5)) : 0;
}
std::int32_t EngineImageBox::ZoomedHeight() const {
    return image_ ? std::int32_t(std::trunc(image_->Height() * zoom() / 100 + 0.5)) : 0;
}

void EngineImageBox::setBGColor(std::int32_t colour) {
    if (image_)
        image_->SetBGColor(colour);
}

void EngineImageBox::Crop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    calls << QStringLiteral("Crop %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
    if (image_)
        guarded([&] { image_->Crop(x1, y1, x2, y2); });
}

bool EngineImageBox::ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) {
    calls << QStringLiteral("ResizeFit %1 %2").arg(maxWidth).arg(maxHeight);
    if (!image_ || maxWidth <= 0 || maxHeight <= 0)
        return false;
    const std::int64_t w = image_->Width(), h = image_->Height();
    const double rw = double(maxWidth) / w, rh = double(maxHeight) / h;
    if (rw >= 1 && rh >= 1)
        return false;
    if (rw >= rh)
        ResizeImage(std::int32_t((maxHeight * w + h / 2) / h), maxHeight);
    else
        ResizeImage(maxWidth, std::int32_t((maxWidth * h + w / 2) / w));
    return true;
}

void EngineImageBox::ResizeImage(std::int32_t width, std::int32_t height) {
    calls << QStringLiteral("ResizeImage %1 %2").arg(width).arg(height);
    if (image_)
        guarded([&] { image_->ResizeImage(width, height, resample, 1); });
}

void EngineImageBox::ScaleImage(float percent) {
    calls << QStringLiteral("ScaleImage %1").arg(percent);
    if (image_ && percent > 0)
        ResizeImage(std::int32_t(std::trunc(percent * image_->Width() / 100 + 0.5)), 0);
}

void EngineImageBox::Flip(std::int32_t mode) {
    calls << QStringLiteral("Flip %1").arg(mode);
    if (image_)
        guarded([&] { image_->Flip(mode); });
}

void EngineImageBox::Rotate(float angle) {
    calls << QStringLiteral("Rotate %1").arg(angle);
    if (image_)
        guarded([&] { image_->Rotate(resample, image_->BGColor(), angle); });
}

void EngineImageBox::SelectRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                     std::int32_t y2) {
    calls << "SelectRectangle";
    if (image_)
        guarded([&] { image_->SelectRectangle(x1, y1, x2, y2); });
}
void EngineImageBox::SelectEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                   std::int32_t y2) {
    calls << "SelectEllipse";
    if (image_)
        guarded([&] { image_->SelectEllipse(x1, y1, x2, y2); });
}
void EngineImageBox::setUseSelection(bool on) {
    if (image_)
        image_->SetUseSelection(on);
}
void EngineImageBox::CropToSelection() {
    calls << "CropToSelection";
    if (image_)
        guarded([&] { image_->CropToSelection(); });
}

void EngineImageBox::Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue) {
    calls << QStringLiteral("Brightness %1").arg(value);
    if (image_)
        guarded([&] { image_->AdjustTone(value, doRed, doGreen, doBlue, TicBitmap::kToneBrightness); });
}
void EngineImageBox::Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue) {
    calls << QStringLiteral("Contrast %1").arg(value);
    if (image_)
        guarded([&] { image_->AdjustTone(value, doRed, doGreen, doBlue, TicBitmap::kToneContrast); });
}
void EngineImageBox::BlurBy(std::int32_t value) {
    calls << QStringLiteral("BlurBy %1").arg(value);
    if (image_)
        guarded([&] { image_->BlurBy(value); });
}
void EngineImageBox::SharpenBy(std::int32_t value) {
    calls << QStringLiteral("SharpenBy %1").arg(value);
    if (image_)
        guarded([&] { image_->SharpenBy(value); });
}
void EngineImageBox::Invert() {
    calls << "Invert";
    if (image_)
        guarded([&] { image_->Invert(); });
}

void EngineImageBox::merge(TicBitmap& overlay) {
    if (image_)
        image_->Merge(overlay, mergeTransparent, mergeColour, mergeTransparency, mergeStyle,
                      mergeLeft, mergeTop);
}

void EngineImageBox::MergeFile(const QString& fileName) {
    calls << "MergeFile";
    guarded([&] {
        TicBitmap overlay;
        overlay.LoadImageFile(fileName, 1);
        merge(overlay);
    });
}

void EngineImageBox::MergeHandle(gdi::Handle handle) {
    calls << QStringLiteral("MergeHandle %1 %2").arg(mergeLeft).arg(mergeTop);
    const QImage picture = gdi::HandleRegistry::bitmap(handle);
    if (picture.isNull())
        throw vb::Err(kImageBoxFailure, QStringLiteral("The bitmap handle is not valid"));
    guarded([&] { merge(*fromQImage(picture)); });
}

QFont EngineImageBox::TextFont() const {
    QFont f(font.Name);
    f.setPixelSize(std::abs(font.Height));
    f.setBold(font.Weight >= 700);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    return f;
}

void EngineImageBox::setTextFont(const QFont& f) {
    font.Name = f.family();
    font.Height = f.pointSize() > 0 ? -int(std::lround(f.pointSizeF() * 96 / 72)) : -f.pixelSize();
    font.Weight = f.bold() ? 700 : 400;
    font.Italic = f.italic();
    font.Underline = f.underline();
}

void EngineImageBox::measure(const QString& text, int& width, int& height) {
    width = height = 0;
    if (!image_)
        return;
    imagebox::TzmCanvas canvas(*image_);
    canvas.Font = font;
    canvas.Font.Escapement = int(std::lround(textAngle * 10));
    imagebox::zmImageProcs::MeasureTextLines(canvas, text, width, height);
}

std::int32_t EngineImageBox::TextWidth(const QString& text) {
    int w = 0, h = 0;
    measure(text, w, h);
    return w;
}

std::int32_t EngineImageBox::TextHeight(const QString& text) {
    int w = 0, h = 0;
    measure(text, w, h);
    return h;
}

void EngineImageBox::DrawText(std::int32_t x, std::int32_t y, const QString& text) {
    calls << QStringLiteral("DrawText %1 %2").arg(x).arg(y);
    if (!image_)
        return;
    int justification = textJustify;
    if (justification == 1)
        x -= TextWidth(text) / 2;
    else if (justification == 2)
        x -= TextWidth(text);
    else if (justification != 0)
        x = 0, justification = 0;
    guarded([&] {
        imagebox::TzmCanvas canvas(*image_);
        canvas.Brush.Style = textTransparent ? imagebox::bsClear : imagebox::bsSolid;
        canvas.Brush.Color = brushColour;
        canvas.Pen.Color = penColour;
        canvas.Font = font;
        canvas.Font.Escapement = int(std::lround(textAngle * 10));
        if (antialias)
            imagebox::zmImageProcs::DrawTextAntialiased(canvas, x, y, justification, 1, text);
        else
            imagebox::zmImageProcs::TextOutLines(canvas, text, x, justification, y);
    });
}

}  // namespace pixmoor::test
