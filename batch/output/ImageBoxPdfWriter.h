#pragma once

#include "imagebox/icPDF/TicPDF.h"
#include "platform/graphicengine/TiffToPdf.h"

#include <QString>

namespace pixmoor {

// The PDF writer of the graphic engine's TIFF-to-PDF conversion: the image box's PDF writer
// (black-and-white pages as CCITT Group 4, others as JPEG), with the producer text in the
// document's information dictionary. Pages take their size as the image box's pages do: the
// pixels at the page's resolution, 72 dpi when it has none.
class ImageBoxPdfWriter : public graphicengine::PdfPageWriter {
public:
    explicit ImageBoxPdfWriter(QString producer) : producer_(std::move(producer)) {}

    void addPage(const QImage& page, QSize dotsPerMetre) override;
    bool save(const QString& path) override;

    // Appends to a complete document an update whose trailer names an information dictionary
    // with `producer`; the document's own bytes stay as they are.
    static void appendProducer(QByteArray& document, const QString& producer);

    // Installs this writer for every engine (done once at start-up).
    static void install();

private:
    static constexpr int kJpegQuality = 90;  // the image box's default
    QString producer_;
    imagebox::TicPDF pdf_;
};

}  // namespace pixmoor
