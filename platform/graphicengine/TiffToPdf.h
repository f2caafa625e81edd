#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace pixmoor::graphicengine {

// The seam through which TIFF-to-PDF conversion reaches a PDF writer: the engine decodes the
// pages of the TIFF file and hands them, in order, to a page writer. By default that is the
// image box's PDF writer (black-and-white pages as Group 4, others as JPEG).
class PdfPageWriter {
public:
    virtual ~PdfPageWriter() = default;
    // Adds a page showing `page` at its resolution (dots per metre of the picture).
    virtual void addPage(const QImage& page) = 0;
    // Writes the document of all pages to `path`; false when nothing could be written.
    virtual bool save(const QString& path) = 0;
};

using PdfWriterFactory = std::function<std::unique_ptr<PdfPageWriter>(const QString& producer)>;

namespace TiffToPdf {

// Replaces the PDF writer used by every engine; an empty factory restores the default one.
void setWriterFactory(PdfWriterFactory factory);

// Converts every page of `tiff` into one PDF document `pdf` (replaced only when complete).
void convert(const QString& tiff, const QString& pdf, const QString& producer);

}  // namespace TiffToPdf

}  // namespace pixmoor::graphicengine
