/*
 * Gathers page images into one PDF held in memory and writes it out on save. One-bit pages go in
 * as fax images and others as JPEG, so pages must be added before save is called. A producer text
 * is put behind the finished document as an incremental update, which builds on the trailer
 * already there. A failed write is returned as false, while a missing trailer is thrown.
 */
#include "batch/output/ImageBoxPdfWriter.h"

#include "imagebox/icBitmap/TBitmap.h"

#include <QFile>

#include <stdexcept>

namespace pixmoor {

namespace {

// A PDF text string: a literal string for printable ASCII, UTF-16BE with its mark otherwise.
QByteArray pdfText(const QString& text) {
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    // Brackets and backslashes are escaped because they delimit a literal string: a(b becomes
    // (a\(b).
    if (ascii) {
        QByteArray out = "(";
        for (QChar c : text) {
            if (c == u'(' || c == u')' || c == u'\\')
                out += '\\';
            out += char(c.unicode());
        }
        return out + ')';
    }
    // The mark FEFF tells a PDF reader that the hex digits are UTF-16BE, so U+00E9 gives
    // <FEFF00E9>.
    QByteArray utf16 = "\xFE\xFF";
    for (QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// The number after the document's last "startxref" and the /Size of its last trailer.
void readTrailer(const QByteArray& document, qint64* xref, qint64* size) {
    // Searching from the end finds the newest trailer when the document already carries updates.
    const qsizetype start = document.lastIndexOf("startxref");
    const qsizetype sizeAt = document.lastIndexOf("/Size ");
    if (start < 0 || sizeAt < 0)
        throw std::runtime_error("The PDF document has no trailer.");
    *xref = document.mid(start + 9).trimmed().split('\r').value(0).trimmed().toLongLong();
    *size = document.mid(sizeAt + 6).split('\r').value(0).trimmed().toLongLong();
    // toLongLong gives 0 for text that is no number, so this also catches an unreadable value.
    if (*xref <= 0 || *size <= 0)
        throw std::runtime_error("The PDF document has no trailer.");
}

}  // namespace

void ImageBoxPdfWriter::addPage(const QImage& page, QSize dotsPerMetre) {
    imagebox::TBitmap bitmap;
    bitmap.Assign(page);
    bitmap.SetXPelsPerMeter(dotsPerMetre.width());
    bitmap.SetYPelsPerMeter(dotsPerMetre.height());
    const bool fax =
        page.format() == QImage::Format_Mono || page.format() == QImage::Format_MonoLSB;
    if (fax)
        pdf_.AddFaxImage(bitmap, 0);  // position 0 appends
    else
        pdf_.AddJPEGImage(bitmap, 0, kJpegQuality);
}

bool ImageBoxPdfWriter::save(const QString& path) {
    // The update goes into this local copy, so the pages held in pdf_ do not gain a producer
    // object.
    QByteArray document = pdf_.Document();
    if (!producer_.isEmpty())
        appendProducer(document, producer_);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(document) == document.size() &&
           file.flush();
}

void ImageBoxPdfWriter::appendProducer(QByteArray& document, const QString& producer) {
    qint64 previousXref = 0, size = 0;
    readTrailer(document, &previousXref, &size);
    if (!document.endsWith('\r') && !document.endsWith('\n'))
        document += '\r';
    // /Size is one more than the highest object number and so the next free one: with /Size 12 the
    // dictionary becomes object 12 and the new size is 13.
    const QByteArray number = QByteArray::number(size);
    const qint64 infoAt = document.size();
    document += number + " 0 obj\r<< /Producer " + pdfText(producer) + " >>\rendobj\r";
    const qint64 xref = document.size();
    document +=
        "xref\r" + number + " 1\r" + imagebox::TicPDF::FormatXrefOffset(infoAt) + " 00000 n \r";
    // /Prev leads readers back to the older table for all objects but the new one. /Root is fixed,
    // so the catalog must be object 1.
    document += "trailer\r<< /Size " + QByteArray::number(size + 1) + " /Root 1 0 R /Info " +
                number + " 0 R /Prev " + QByteArray::number(previousXref) + " >>\r";
    document += "startxref\r" + QByteArray::number(xref) + "\r%%EOF\r";
}

void ImageBoxPdfWriter::install() {
    graphicengine::TiffToPdf::setWriterFactory([](const QString& producer) {
        return std::unique_ptr<graphicengine::PdfPageWriter>(
            std::make_unique<ImageBoxPdfWriter>(producer));
    });
}

}  // namespace pixmoor
