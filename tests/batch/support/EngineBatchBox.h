#pragma once

#include "imagebox/icBitmap/TicBitmap.h"
#include "tests/batch/support/TestImageBox.h"

namespace pixmoor::test {

// A work box on the image box's own bitmap engine and codecs: loading, writing, colour
// formats, resizing, encoded sizes, Exif and File Info behave as in the real box, so what
// the batch writes can be checked with independent decoders. Its format properties (quality,
// compression, LZW, transparency) stay on the box and apply to every later write. The page
// lists of multi-page documents are not offered here (TestImageBox's own members stay).
class EngineBatchBox : public TestImageBox {
public:
    bool ImageLoaded() const override { return !bitmap.Empty(); }
    std::int32_t ImageWidth() const override { return bitmap.Width(); }
    std::int32_t ImageHeight() const override { return bitmap.Height(); }
    void Clear() override;
    void LoadFromFile(const QString& fileName) override;
    void SaveToFile(const QString& fileName) override;
    gdi::PicturePtr Picture() override;
    void setBMPHandle(gdi::Handle handle) override;
    QByteArray WriteBinary(std::int32_t format) override;
    void ReadBinary(std::int32_t format, const QByteArray& data) override;
    void setColorFormat(std::int32_t format) override;
    std::int32_t ColorFormat() const override;
    void setCompression(std::int32_t value) override;
    bool ExifSetAttribute(const QString& name, const QString& value) override;
    bool ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) override;
    void ResizeImage(std::int32_t width, std::int32_t height) override;
    std::int32_t NewFileSize(std::int32_t format) override;
    std::int32_t ExifCount() const override { return bitmap.Exif().Count(); }
    QString ExifName(std::int32_t index) const override { return bitmap.Exif().Name(index); }
    QString ExifValueByIndex(std::int32_t index) const override;
    QString ExifValueByName(const QString& name) const override;
    bool HasFileInfo() const override { return bitmap.FileInfo().HasFileInfo(); }
    QString FFO_Headline() const override;
    QString FFO_Caption() const override;
    void FFO_Load(const QString& fileName) override;

    // Sets the image from a picture, as the bitmap handle does.
    void setImage(const QImage& picture);

    imagebox::TicBitmap bitmap;

private:
    void applyWriteProperties();

    int engineLoads_ = 0;
};

}  // namespace pixmoor::test
