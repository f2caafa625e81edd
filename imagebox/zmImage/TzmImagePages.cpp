// Multi-page TIFF and PDF members of the image control: the TIFF page list, pages put into
// and taken out of existing TIFF files, the PDF page list, and pages put into existing PDF
// files.
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "imagebox/icBitmap/icSaveFile.h"
#include "imagebox/zmImage/TzmImage.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace pixmoor::imagebox {

namespace {

// Trims the name and gives it the extension unless it has it (or, for TIFF, ".tiff")
// already, compared without regard to case.
QString WithExtension(const QString& fileName, const QString& extension, const QString& alternative = {}) {
    QString name = fileName.trimmed();
    const QString lower = name.toLower();
    if (!lower.endsWith(extension) && (alternative.isEmpty() || !lower.endsWith(alternative)))
        name += extension;
    return name;
}

QString TiffName(const QString& fileName) {
    return WithExtension(fileName, QStringLiteral(".tif"), QStringLiteral(".tiff"));
}

bool IsFile(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}

}  // namespace

void TzmImage::AddToTIF(std::int32_t page) {
    if (!FImage)
        return;
    WithHandedOutImage(false, [&](TicBitmap& image) { FTifPages.Insert(image, page); });
}

void TzmImage::WriteTIF(const QString& fileName) {
    if (FTifPages.Empty())
        return;
    SaveFileParts(TiffName(fileName), {FTifPages.Encode()});
}

void TzmImage::InsertTIF(const QString& source, const QString& dest, std::int32_t page) {
    if (!FImage)
        return;
    const QString from = TiffName(source);
    const QString to = dest.trimmed().isEmpty() ? from : TiffName(dest);
    // A Group 4 page turns the working image black and white: it works on a copy.
    WithHandedOutImage(true, [&](TicBitmap& image) { image.InsertTIF(from, to, page); });
}

void TzmImage::DeleteTIF(const QString& source, const QString& dest, std::int32_t first, std::int32_t count) {
    const QString from = TiffName(source);
    const QString to = dest.trimmed().isEmpty() ? from : TiffName(dest);
    if (!IsFile(from) || first <= 0 || count <= 0)
        return;
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    const std::int32_t pages = codecs::TiffCodec::PageCount(codecs::ByteSpan{
        reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())});
    if (pages < first || (first == 1 && count >= pages))
        return;
    const std::int32_t last = std::int32_t(std::min<std::int64_t>(std::int64_t(first) + count - 1, pages));
    // Every kept page is read and written again, so the result is one consistent file.
    TTifPageList kept;
    for (std::int32_t n = 1; n <= pages; ++n) {
        if (n >= first && n <= last)
            continue;
        const std::unique_ptr<TicBitmap> page = NewBitmap();
        page->ReadBinary(data, n);
        kept.Insert(*page, 0);
    }
    SaveFileParts(to, {kept.Encode()});
}

void TzmImage::AddToPDF(std::int32_t page) {
    if (!FImage)
        return;
    WithHandedOutImage(false, [&](TicBitmap& image) {
        if (image.ColorFormat() == cfMonoBW)
            FPdfPages.AddFaxImage(image, page);
        else
            FPdfPages.AddJPEGImage(image, page, std::clamp<int>(FJPEGQuality, 1, 100));
    });
}

void TzmImage::WritePDF(const QString& fileName) {
    if (FPdfPages.Count() == 0)
        return;
    FPdfPages.SaveToFile(WithExtension(fileName, QStringLiteral(".pdf")));
}

void TzmImage::InsertPDF(const QString& source, const QString& dest, std::int32_t page) {
    if (!FImage)
        return;
    const QString from = WithExtension(source, QStringLiteral(".pdf"));
    const QString to = dest.trimmed().isEmpty() ? from : WithExtension(dest, QStringLiteral(".pdf"));
    if (!IsFile(from)) {
        SaveToFile(from);
        return;
    }
    WithHandedOutImage(false, [&](TicBitmap& image) { image.InsertPDF(from, to, page, FJPEGQuality); });
}

}  // namespace pixmoor::imagebox
