#pragma once

#include "batch/BatchImageBox.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <array>

namespace pixmoor::test {

// An image box for the batch tests: TIFF through libtiff (any page, multi-page output and
// page insertion), PDF output through QPdfWriter, other formats through QImage. Every call is
// logged by name and main arguments so tests can check what a job asked of the box.
// PDF insertion only logs its calls (no PDF reader here). The editing members of the task
// rows are logged and refused as a box failure (the task tests have their own box over the
// image engine). Failures throw vb::Err with kImageBoxFailure like the real box.
class TestImageBox : public BatchImageBox {
public:
    bool ImageLoaded() const override { return !image.isNull(); }
    std::int32_t ImageWidth() const override { return image.width(); }
    std::int32_t ImageHeight() const override { return image.height(); }
    bool IsBlank() override;
    void Clear() override;
    std::int32_t ImageCount(const QString& fileName) override;
    void setReadImageNumber(std::int32_t number) override;
    void LoadFromFile(const QString& fileName) override;
    void SaveToFile(const QString& fileName) override;
    QString LostMetadata() const override { return lostMetadata; }
    gdi::PicturePtr Picture() override;
    void setBMPHandle(gdi::Handle handle) override;
    // The picture replaces the image; the Exif pairs and File Info stay.
    void setBMPHandleKeepingMetadata(gdi::Handle handle) override;
    // The image, Exif pairs and File Info of another box.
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

    // Editing members: logged by name, then refused.
    void setControlWidth(std::int32_t) override { refuse("ControlWidth"); }
    void setControlHeight(std::int32_t) override { refuse("ControlHeight"); }
    void setAutoZoom(bool) override { refuse("AutoZoom"); }
    std::int32_t ZoomedWidth() const override { refuse("ZoomedWidth"); }
    std::int32_t ZoomedHeight() const override { refuse("ZoomedHeight"); }
    void Crop(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { refuse("Crop"); }
    void ScaleImage(float) override { refuse("ScaleImage"); }
    void Flip(std::int32_t) override { refuse("Flip"); }
    void Rotate(float) override { refuse("Rotate"); }
    void SelectRectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
        refuse("SelectRectangle");
    }
    void SelectEllipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
        refuse("SelectEllipse");
    }
    void setUseSelection(bool) override { refuse("UseSelection"); }
    void CropToSelection() override { refuse("CropToSelection"); }
    void Brightness(std::int32_t, bool, bool, bool) override { refuse("Brightness"); }
    void Contrast(std::int32_t, bool, bool, bool) override { refuse("Contrast"); }
    void BlurBy(std::int32_t) override { refuse("BlurBy"); }
    void SharpenBy(std::int32_t) override { refuse("SharpenBy"); }
    void Invert() override { refuse("Invert"); }
    bool MergeTransparent() const override { refuse("MergeTransparent"); }
    void setMergeTransparent(bool) override { refuse("MergeTransparent"); }
    void setMergeTransparentColor(std::int32_t) override { refuse("MergeTransparentColor"); }
    void setMergeTransparency(double) override { refuse("MergeTransparency"); }
    void setMergeStyle(std::int32_t) override { refuse("MergeStyle"); }
    void setMergeLeft(std::int32_t) override { refuse("MergeLeft"); }
    void setMergeTop(std::int32_t) override { refuse("MergeTop"); }
    void MergeFile(const QString&) override { refuse("MergeFile"); }
    void MergeHandle(gdi::Handle) override { refuse("MergeHandle"); }
    void setAntialias(bool) override { refuse("Antialias"); }
    void setTextTransparent(bool) override { refuse("TextTransparent"); }
    void setTextAngle(float) override { refuse("TextAngle"); }
    std::int32_t TextJustify() const override { refuse("TextJustify"); }
    void setTextJustify(std::int32_t) override { refuse("TextJustify"); }
    QFont TextFont() const override { refuse("TextFont"); }
    void setTextFont(const QFont&) override { refuse("TextFont"); }
    void setPenColor(std::int32_t) override { refuse("PenColor"); }
    void setBrushColor(std::int32_t) override { refuse("BrushColor"); }
    std::int32_t TextWidth(const QString&) override { refuse("TextWidth"); }
    std::int32_t TextHeight(const QString&) override { refuse("TextHeight"); }
    void DrawText(std::int32_t, std::int32_t, const QString&) override { refuse("DrawText"); }

    // Output and naming members: plain state, resizes through QImage, Exif as name/value pairs
    // in insertion order, File Info fields as members.
    QString Tag() const override { return tag; }
    void setTag(const QString& value) override { tag = value; }
    std::int32_t ColorFormat() const override { return image.isNull() ? 7 : colorFormat; }
    void setProgressiveJPEG(bool value) override { progressive = value; }
    bool UseLZW() const override { return useLZW; }
    void setUseLZW(bool value) override { useLZW = value; }
    void setTransparent(bool value) override { transparent = value; }
    void setBGColor(std::int32_t value) override { bgColor = std::uint32_t(value); }
    bool Resample() const override { return resample; }
    void setResample(bool value) override { resample = value; }
    bool ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) override;
    void ResizeImage(std::int32_t width, std::int32_t height) override;
    std::int32_t NewFileSize(std::int32_t format) override;
    std::int32_t ExifCount() const override { return std::int32_t(exifPairs.size()); }
    QString ExifName(std::int32_t index) const override;
    QString ExifValueByIndex(std::int32_t index) const override;
    QString ExifValueByName(const QString& name) const override;
    double ExifStringToDate(const QString& value) const override;
    QString ExifDateToString(double date) const override;
    bool ExifDelete(const QString& name) override;
    void ExifClear() override;
    std::int32_t ExifDataType(const QString& name) const override;
    double RationalToReal(const QString& value) const override;
    bool HasFileInfo() const override { return hasFileInfo; }
    QString FFO_Text(FFOTextField field) const override { return ffoTexts[field]; }
    void setFFO_Text(FFOTextField field, const QString& value) override;
    double FFO_Date(FFODateField field) const override { return ffoDates[field]; }
    void setFFO_Date(FFODateField field, double value) override;
    std::int32_t FFO_ListCount(FFOListField list) const override {
        return std::int32_t(ffoLists[list].size());
    }
    QString FFO_ListItem(FFOListField list, std::int32_t index) const override;
    std::int32_t FFO_ListAdd(FFOListField list, const QString& value) override;
    void FFO_ListClear(FFOListField list) override { ffoLists[list].clear(); }
    std::int32_t FFO_Urgency() const override { return ffoUrgency; }
    void setFFO_Urgency(std::int32_t value) override;
    void FFO_Clear() override;
    void FFO_Load(const QString& fileName) override;
    // Logged; writes the record's texts, one a line.
    void FFO_Save(const QString& fileName) override;
    // Logged; the records stay (this box reads no metadata from files).
    void ReadMetaData(const QString& fileName) override;
    // Metadata writes are logged with the file's name; a missing file fails as in the box.
    void OverwriteMetaData(const QString& fileName) override;
    void WriteMetaData(const QString& fileName) override;

    QImage image;
    // mutable: the refused const members are logged too.
    mutable QStringList calls;
    QList<QImage> tifPages;
    QList<QImage> pdfPages;
    std::int32_t readImageNumber = 1;
    std::int32_t jpegQuality = 80;
    std::int32_t colorFormat = 0;
    std::int32_t compression = 0;
    QStringList exif;
    QList<QPair<QString, QString>> exifPairs;
    QString tag;
    bool progressive = false;
    bool useLZW = true;
    bool transparent = false;
    std::uint32_t bgColor = 0xFFFFFF;
    bool resample = false;
    bool hasFileInfo = false;
    std::array<QString, ffoImageURL + 1> ffoTexts;
    std::array<double, ffoReferenceDate + 1> ffoDates{};
    std::array<QStringList, 2> ffoLists;
    std::int32_t ffoUrgency = 0;
    // What LostMetadata reports after every save.
    QString lostMetadata;
    // Files whose loading fails as a box failure although they are readable (1-based count of
    // LoadFromFile calls that fail; 0 none).
    int failLoadCall = 0;

private:
    [[noreturn]] void refuse(const char* member) const;

    int loadCalls_ = 0;
};

}  // namespace pixmoor::test
