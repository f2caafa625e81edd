#pragma once

#include "batch/BatchImageBox.h"
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/zmImageProcs/TzmCanvas.h"

#include <QImage>
#include <QStringList>

#include <memory>

namespace pixmoor::test {

// An image box for the task tests and the task benchmark, on the real image engine: every
// editing member runs the engine operation the image box's own member runs, with the
// control-level rules around it (fit and scale arithmetic, text anchoring, merging through a
// temporary image, the zoom of AutoZoom, image values that go with the image). Failures throw
// vb::Err E_UNEXPECTED with the engine's message. Calls are logged by name for the tests.
class EngineImageBox : public BatchImageBox {
public:
    EngineImageBox() = default;
    explicit EngineImageBox(const QImage& image) { setImage(image); }

    void setImage(const QImage& image);
    // The current image as RGB32 (null with none).
    QImage image() const;
    imagebox::TicBitmap* bitmap() { return image_.get(); }

    bool ImageLoaded() const override { return image_ != nullptr; }
    std::int32_t ImageWidth() const override { return image_ ? image_->Width() : 0; }
    std::int32_t ImageHeight() const override { return image_ ? image_->Height() : 0; }
    bool IsBlank() override { return image_ && image_->IsBlank(0); }
    gdi::PicturePtr Picture() override;
    void setBMPHandle(gdi::Handle handle) override;

    // Files, encoded images and page lists do not belong to this box: refused as a box failure.
    void Clear() override { image_.reset(); }
    std::int32_t ImageCount(const QString&) override { refuse("ImageCount"); }
    void setReadImageNumber(std::int32_t) override { refuse("ReadImageNumber"); }
    void LoadFromFile(const QString&) override { refuse("LoadFromFile"); }
    void SaveToFile(const QString&) override { refuse("SaveToFile"); }
    void ReadBinary(std::int32_t, const QByteArray&) override { refuse("ReadBinary"); }
    QByteArray WriteBinary(std::int32_t) override { refuse("WriteBinary"); }
    void setJPEGQuality(std::int32_t) override { refuse("JPEGQuality"); }
    void setColorFormat(std::int32_t) override { refuse("ColorFormat"); }
    void setCompression(std::int32_t) override { refuse("Compression"); }
    bool ExifSetAttribute(const QString&, const QString&) override { refuse("ExifSetAttribute"); }
    void AddToTIF(std::int32_t) override { refuse("AddToTIF"); }
    void WriteTIF(const QString&) override { refuse("WriteTIF"); }
    void ClearTIF() override { refuse("ClearTIF"); }
    void AddToPDF(std::int32_t) override { refuse("AddToPDF"); }
    void WritePDF(const QString&) override { refuse("WritePDF"); }
    void ClearPDF() override { refuse("ClearPDF"); }
    void InsertTIF(const QString&, const QString&, std::int32_t) override { refuse("InsertTIF"); }
    void InsertPDF(const QString&, const QString&, std::int32_t) override { refuse("InsertPDF"); }

    void setControlWidth(std::int32_t width) override;
    void setControlHeight(std::int32_t height) override;
    void setAutoZoom(bool on) override;
    std::int32_t ZoomedWidth() const override;
    std::int32_t ZoomedHeight() const override;

    void setBGColor(std::int32_t colour) override;
    void setResample(bool on) override { resample = on; }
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
    void setUseSelection(bool on) override;
    void CropToSelection() override;

    void Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue) override;
    void Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue) override;
    void BlurBy(std::int32_t value) override;
    void SharpenBy(std::int32_t value) override;
    void Invert() override;

    bool MergeTransparent() const override { return mergeTransparent; }
    void setMergeTransparent(bool on) override { mergeTransparent = on; }
    void setMergeTransparentColor(std::int32_t colour) override { mergeColour = colour; }
    void setMergeTransparency(double percent) override { mergeTransparency = percent; }
    void setMergeStyle(std::int32_t style) override { mergeStyle = style; }
    void setMergeLeft(std::int32_t left) override { mergeLeft = left; }
    void setMergeTop(std::int32_t top) override { mergeTop = top; }
    void MergeFile(const QString& fileName) override;
    void MergeHandle(gdi::Handle handle) override;

    void setAntialias(bool on) override { antialias = on; }
    void setTextTransparent(bool on) override { textTransparent = on; }
    void setTextAngle(float degrees) override { textAngle = degrees; }
    std::int32_t TextJustify() const override { return textJustify; }
    void setTextJustify(std::int32_t justify) override { textJustify = justify; }
    QFont TextFont() const override;
    void setTextFont(const QFont& font) override;
    void setPenColor(std::int32_t colour) override { penColour = colour; }
    void setBrushColor(std::int32_t colour) override { brushColour = colour; }
    std::int32_t TextWidth(const QString& text) override;
    std::int32_t TextHeight(const QString& text) override;
    void DrawText(std::int32_t x, std::int32_t y, const QString& text) override;

    // Output and naming members: refused like the file members.
    QString Tag() const override { return tag; }
    void setTag(const QString& value) override { tag = value; }
    std::int32_t ColorFormat() const override { return image_ ? image_->ColorFormat() : 7; }
    void setProgressiveJPEG(bool) override { refuse("ProgressiveJPEG"); }
    bool UseLZW() const override { return true; }
    void setUseLZW(bool) override { refuse("UseLZW"); }
    void setTransparent(bool) override { refuse("Transparent"); }
    std::int32_t NewFileSize(std::int32_t) override { refuse("NewFileSize"); }
    std::int32_t ExifCount() const override { return 0; }
    QString ExifName(std::int32_t) const override { return {}; }
    QString ExifValueByIndex(std::int32_t) const override { return {}; }
    QString ExifValueByName(const QString&) const override { return {}; }
    double ExifStringToDate(const QString&) const override { return 0; }
    QString ExifDateToString(double) const override { return {}; }
    bool HasFileInfo() const override { return false; }
    QString FFO_Headline() const override { return {}; }
    QString FFO_Caption() const override { return {}; }
    QString FFO_Author() const override { return {}; }
    QString FFO_ReferenceNumber() const override { return {}; }
    double FFO_DateCreated() const override { return 0; }
    double FFO_DateReleased() const override { return 0; }
    double FFO_ReferenceDate() const override { return 0; }
    void FFO_Load(const QString&) override { refuse("FFO_Load"); }

    // The settings as the tests read them (defaults of a new image box).
    bool mergeTransparent = false;
    std::int32_t mergeColour = 0xFFFFFF;
    double mergeTransparency = 0;
    std::int32_t mergeStyle = 1;
    std::int32_t mergeLeft = 0;
    std::int32_t mergeTop = 0;
    bool resample = false;
    bool autoZoom = false;
    std::int32_t controlWidth = 400;
    std::int32_t controlHeight = 300;
    bool antialias = false;
    bool textTransparent = false;
    float textAngle = 0;
    std::int32_t textJustify = 0;
    imagebox::TzmFont font;
    std::int32_t penColour = 0;
    std::int32_t brushColour = 0xFFFFFF;
    QString tag;
    QStringList calls;

private:
    [[noreturn]] void refuse(const char* member);
    double zoom() const;
    void merge(imagebox::TicBitmap& overlay);
    void measure(const QString& text, int& width, int& height);

    std::unique_ptr<imagebox::TicBitmap> image_;
};

}  // namespace pixmoor::test
