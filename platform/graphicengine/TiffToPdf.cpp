/*
 * Decodes a TIFF page by page into a writer made by the installed factory, then saves the finished
 * document. A factory must be installed before converting.
 */
#include "platform/graphicengine/TiffToPdf.h"

#include "platform/app/ReplaceFile.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/TiffFile.h"

#include <stdexcept>

namespace pixmoor::graphicengine::TiffToPdf {

namespace {

PdfWriterFactory& factory() {
    // Built on first use, so installing works even during another file's static initialisation.
    static PdfWriterFactory installed;
    return installed;
}

}  // namespace

void setWriterFactory(PdfWriterFactory f) {
    factory() = std::move(f);
}

void convert(const QString& tiff, const QString& pdf, const QString& producer) {
    const int pages = TiffFile::pageCount(tiff);
    if (!factory())
        throw GraphicEngineError(QStringLiteral("No PDF writer is installed."));
    std::unique_ptr<PdfPageWriter> writer = factory()(producer);
    if (!writer)
        throw GraphicEngineError(QStringLiteral("The PDF writer cannot be started."));
    try {
        for (int page = 1; page <= pages; ++page)
            writer->addPage(TiffFile::readPage(tiff, page), TiffFile::pageResolution(tiff, page));
        // Reached only after every page was added: a page that fails to decode leaves an existing
        // PDF untouched.
        if (!app::replaceFile(pdf, [&](const QString& temp) { return writer->save(temp); }))
            throw GraphicEngineError(QStringLiteral("Cannot write the PDF file \"%1\".").arg(pdf));
    } catch (const GraphicEngineError&) {
        // Passes on unchanged, keeping its own message; other standard exceptions are wrapped
        // below with the PDF's name.
        throw;
    } catch (const std::exception& e) {
        throw GraphicEngineError(QStringLiteral("Cannot write the PDF file \"%1\": %2")
                                     .arg(pdf, QString::fromLocal8Bit(e.what())));
    }
}

}  // namespace pixmoor::graphicengine::TiffToPdf
