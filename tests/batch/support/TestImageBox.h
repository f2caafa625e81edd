#pragma once

#include "batch/BatchImageBox.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace pixmoor::test {

// An image box for the batch tests: TIFF through libtiff (any page, multi-page output and
// page insertion), PDF output through QPdfWriter, other formats through QImage. Every call is
// logged by name and main arguments so tests can check what a job asked of the box.
// PDF insertion only logs its calls (no PDF reader here). Failures throw vb::Err with
// kImageBoxFailure like the real box.
class TestImageBox : public BatchImageBox {
public:
    bool ImageLoaded() const override { return !image.isNull(); }
    std::int32_t ImageWidth() const override { return image.width(); }
    std::int32_t ImageHeight() const override { return image.height(); }
    void Clear() override;
    std::int32_t ImageCount(const QString& fileName) override;
    void setReadImageNumber(std::int32_t number) override;
    void LoadFromFile(const QString& fileName) override;
    void SaveToFile(const QString& fileName) override;
    gdi::PicturePtr Picture() override;
    void setBMPHandle(gdi::Handle handle) override;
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

    QImage image;
    QStringList calls;
    QList<QImage> tifPages;
    QList<QImage> pdfPages;
    std::int32_t readImageNumber = 1;
    std::int32_t jpegQuality = 80;
    std::int32_t colorFormat = 0;
    std::int32_t compression = 0;
    QStringList exif;
    // Files whose loading fails as a box failure although they are readable (1-based count of
    // LoadFromFile calls that fail; 0 none).
    int failLoadCall = 0;

private:
    int loadCalls_ = 0;
};

}  // namespace pixmoor::test
