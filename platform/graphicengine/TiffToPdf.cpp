#include "platform/graphicengine/TiffToPdf.h"

#include "platform/app/ReplaceFile.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/TiffFile.h"

#include "imagebox/icBitmap/TBitmap.h"
#include "imagebox/icPDF/TicPDF.h"

#include <stdexcept>

namespace pixmoor::graphicengine::TiffToPdf {

namespace {

// Pages go to the image box's writer as they are decoded and are kept there encoded, so a long
// document never holds more than one decoded page.
class ImageBoxPdfWriter : public PdfPageWriter {
public:
    void addPage(const QImage& page) override {
        imagebox::TBitmap bitmap;
        bitmap.Assign(page);
        const bool fax =
            page.format() == QImage::Format_Mono || page.format() == QImage::Format_MonoLSB;
        if (fax)
            pdf_.AddFaxImage(bitmap, 0);  // position 0 appends
        else
            pdf_.AddJPEGImage(bitmap, 0, kJpegQuality);
    }
    bool save(const QString& path) override {
        pdf_.SaveToFile(path);
        return true;
    }

private:
    static constexpr int kJpegQuality = 90;  // the image box's default
    imagebox::TicPDF pdf_;
};

PdfWriterFactory& factory() {
    static PdfWriterFactory installed;
    return installed;
}

}  // namespace

void setWriterFactory(PdfWriterFactory f) {
    factory() = std::move(f);
}

void convert(const QString& tiff, const QString& pdf, const QString& producer) {
    const int pages = TiffFile::pageCount(tiff);
    // The image box's documents carry no information dictionary, so the producer text only
    // reaches writers that can use it.
    std::unique_ptr<PdfPageWriter> writer =
        factory() ? factory()(producer) : std::make_unique<ImageBoxPdfWriter>();
    if (!writer)
        throw GraphicEngineError(QStringLiteral("The PDF writer cannot be started."));
    try {
        for (int page = 1; page <= pages; ++page)
            writer->addPage(TiffFile::readPage(tiff, page));
        if (!app::replaceFile(pdf, [&](const QString& temp) { return writer->save(temp); }))
            throw GraphicEngineError(QStringLiteral("Cannot write the PDF file \"%1\".").arg(pdf));
    } catch (const GraphicEngineError&) {
        throw;
    } catch (const std::exception& e) {
        throw GraphicEngineError(QStringLiteral("Cannot write the PDF file \"%1\": %2")
                                     .arg(pdf, QString::fromLocal8Bit(e.what())));
    }
}

}  // namespace pixmoor::graphicengine::TiffToPdf
