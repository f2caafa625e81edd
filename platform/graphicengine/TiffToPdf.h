#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace pixmoor::graphicengine {

// The seam through which TIFF-to-PDF conversion reaches a PDF writer: the engine decodes the
// pages of the TIFF file and hands them, in order, to a page writer that the program installs
// at start-up (the engine knows no writer of its own).
class PdfPageWriter {
public:
    virtual ~PdfPageWriter() = default;
    // Adds a page showing `page` at `dotsPerMetre`; 0 x 0: the page has no resolution of its
    // own and is laid out as every PDF page without one.
    virtual void addPage(const QImage& page, QSize dotsPerMetre) = 0;
    // Writes the document of all pages to `path`; false when nothing could be written.
    virtual bool save(const QString& path) = 0;
};

// Makes the writer of one document; the producer text belongs in the document's information.
using PdfWriterFactory = std::function<std::unique_ptr<PdfPageWriter>(const QString& producer)>;

namespace TiffToPdf {

// Installs the PDF writer used by every engine; an empty factory leaves none, and conversions
// then fail.
void setWriterFactory(PdfWriterFactory factory);

// Converts every page of `tiff` into one PDF document `pdf` (replaced only when complete); each
// page keeps the resolution the TIFF gives it.
void convert(const QString& tiff, const QString& pdf, const QString& producer);

}  // namespace TiffToPdf

}  // namespace pixmoor::graphicengine
