#pragma once

#include "batch/BatchImageBox.h"
#include "imagebox/ZimbrelImpl1/ImageBox.h"

#include <memory>

namespace pixmoor {

// The batch pipeline's view of a real image box (libqnzmlib's ImageBox): every member calls
// the box's own member of that name; a failure the box reports as E_UNEXPECTED becomes
// vb::Err with kImageBoxFailure and the box's error text. The main window's ibMain and ibTemp
// reach the batch code through this adapter.
class ImageBoxAdapter : public BatchImageBox {
public:
    // A new box created through the class factory.
    ImageBoxAdapter();
    explicit ImageBoxAdapter(std::shared_ptr<imagebox::ImageBox> box);

    imagebox::ImageBox& box() { return *box_; }
    // Throws vb::Err kImageBoxFailure with the error text of a failed member (result < 0);
    // also for a form's own boxes, whose members the form calls directly.
    static void check(com::HRESULT result);
    const std::shared_ptr<imagebox::ImageBox>& shared() const { return box_; }

    // A new box of the class factory with this box's settings (the adapter's kind: a derived
    // adapter that needs its own kind of work box makes it itself).
    std::unique_ptr<BatchImageBox> NewWorkBox() const override;
    // The control's stored properties (its component stream), the size of its window, its
    // resampling filter and the page its next load reads.
    QByteArray Settings() const override;
    void setSettings(const QByteArray& settings) override;

    bool ImageLoaded() const override;
    std::int32_t ImageWidth() const override;
    std::int32_t ImageHeight() const override;
    bool IsBlank() override;
    void Clear() override;

    std::int32_t ImageCount(const QString& fileName) override;
    void setReadImageNumber(std::int32_t number) override;
    void LoadFromFile(const QString& fileName) override;
    QSize LoadFromFileForFit(const QString& fileName, std::int32_t maxWidth,
                             std::int32_t maxHeight) override;
    void SaveToFile(const QString& fileName) override;
    QString JPEGDamage() const override;
    QString LostMetadata() const override;
    QString HeldMetadata() const override;

    gdi::PicturePtr Picture() override;
    void setBMPHandle(gdi::Handle handle) override;
    void setBMPHandleKeepingMetadata(gdi::Handle handle) override;
    // Another adapter's image with its records; any other box fails.
    void AssignImage(BatchImageBox& source) override;
    void ReadBinary(std::int32_t format, const QByteArray& data) override;
    QByteArray WriteBinary(std::int32_t format) override;
    void setJPEGQuality(std::int32_t quality) override;

    void setColorFormat(std::int32_t format) override;
    void setCompression(std::int32_t compression) override;
    bool ExifSetAttribute(const QString& name, const QString& value) override;

    void AddToTIF(std::int32_t page) override;
    void WriteTIF(const QString& fileName) override;
    void ClearTIF() override;
    void AddToPDF(std::int32_t page) override;
    void WritePDF(const QString& fileName) override;
    void ClearPDF() override;
    void InsertTIF(const QString& source, const QString& dest, std::int32_t page) override;
    void InsertPDF(const QString& source, const QString& dest, std::int32_t page) override;

    void setControlWidth(std::int32_t width) override;
    void setControlHeight(std::int32_t height) override;
    void setAutoZoom(bool on) override;
    std::int32_t ZoomedWidth() const override;
    std::int32_t ZoomedHeight() const override;

    void setBGColor(std::int32_t colour) override;
    bool Resample() const override;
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
    void setUseSelection(bool on) override;
    void CropToSelection() override;

    void Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue) override;
    void Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue) override;
    void BlurBy(std::int32_t value) override;
    void SharpenBy(std::int32_t value) override;
    void Invert() override;

    bool MergeTransparent() const override;
    void setMergeTransparent(bool on) override;
    void setMergeTransparentColor(std::int32_t colour) override;
    void setMergeTransparency(double percent) override;
    void setMergeStyle(std::int32_t style) override;
    void setMergeLeft(std::int32_t left) override;
    void setMergeTop(std::int32_t top) override;
    void MergeFile(const QString& fileName) override;
    void MergeHandle(gdi::Handle handle) override;

    void setAntialias(bool on) override;
    void setTextTransparent(bool on) override;
    void setTextAngle(float degrees) override;
    std::int32_t TextJustify() const override;
    void setTextJustify(std::int32_t justify) override;
    QFont TextFont() const override;
    void setTextFont(const QFont& font) override;
    void setPenColor(std::int32_t colour) override;
    void setBrushColor(std::int32_t colour) override;
    std::int32_t TextWidth(const QString& text) override;
    std::int32_t TextHeight(const QString& text) override;
    void DrawText(std::int32_t x, std::int32_t y, const QString& text) override;

    QString Tag() const override { return tag_; }
    void setTag(const QString& tag) override { tag_ = tag; }

    std::int32_t ColorFormat() const override;
    void setProgressiveJPEG(bool progressive) override;
    bool UseLZW() const override;
    void setUseLZW(bool useLZW) override;
    void setTransparent(bool transparent) override;
    std::int32_t NewFileSize(std::int32_t format) override;

    std::int32_t ExifCount() const override;
    QString ExifName(std::int32_t index) const override;
    QString ExifValueByIndex(std::int32_t index) const override;
    QString ExifValueByName(const QString& name) const override;
    double ExifStringToDate(const QString& value) const override;
    QString ExifDateToString(double date) const override;

    bool ExifDelete(const QString& name) override;
    void ExifClear() override;
    std::int32_t ExifDataType(const QString& name) const override;
    double RationalToReal(const QString& value) const override;

    bool HasFileInfo() const override;
    QString FFO_Text(FFOTextField field) const override;
    void setFFO_Text(FFOTextField field, const QString& value) override;
    double FFO_Date(FFODateField field) const override;
    void setFFO_Date(FFODateField field, double value) override;
    std::int32_t FFO_ListCount(FFOListField list) const override;
    QString FFO_ListItem(FFOListField list, std::int32_t index) const override;
    std::int32_t FFO_ListAdd(FFOListField list, const QString& value) override;
    void FFO_ListClear(FFOListField list) override;
    std::int32_t FFO_Urgency() const override;
    void setFFO_Urgency(std::int32_t value) override;
    void FFO_Clear() override;
    void FFO_Load(const QString& fileName) override;
    void FFO_Save(const QString& fileName) override;
    void ReadMetaData(const QString& fileName) override;

    void OverwriteMetaData(const QString& fileName) override;
    void WriteMetaData(const QString& fileName) override;

private:
    std::shared_ptr<imagebox::ImageBox> box_;
    QString tag_;
};

}  // namespace pixmoor
