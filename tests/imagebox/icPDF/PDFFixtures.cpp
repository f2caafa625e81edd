/*
 * Builds the pictures and PDF documents that the inserter tests start from. Documents come either
 * from TicPDF itself or from hand-written object bodies, for which the byte offsets of the cross
 * reference table are worked out here.
 */
#include "tests/imagebox/icPDF/PDFFixtures.h"

#include <algorithm>

namespace pixmoor::test {

using namespace imagebox;

TicBitmap PdfPicture(int width, int height, int depth, std::int32_t pelsPerMeter) {
    TicBitmap image;
    image.SetSize(width, height, depth);
    if (depth == 8)
        image.SetPalette(GreyPalette(256));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (depth == 24)
                image.SetPixelColor(x, y, RGBColor(std::uint8_t(x * 7), std::uint8_t(y * 5), 90));
            else
                image.SetPixelIndex(x, y, depth == 1 ? (x + y) % 3 == 0 : (x + y) % 256);
        }
    image.SetXPelsPerMeter(pelsPerMeter);
    image.SetYPelsPerMeter(pelsPerMeter);
    // Comes last, when the palette and the pixels are both in place.
    image.DetectColorFormat();
    return image;
}

TicPDF OnePage(int width, int height) {
    TicPDF pdf;
    pdf.AddJPEGImage(PdfPicture(width, height, 24), 1, 80);
    return pdf;
}

QByteArray WriterDocument(int pages) {
    TicPDF pdf;
    // Each page is one pixel wider and higher than the one before, so no two pages are the same
    // size.
    for (int p = 0; p < pages; ++p)
        pdf.AddJPEGImage(PdfPicture(16 + p, 8 + p, 24), 0, 80);
    return pdf.Document();
}

QByteArray CraftDocument(const std::vector<std::pair<int, QByteArray>>& objects,
                         const QByteArray& trailerExtra) {
    // The table covers object 0 up to the highest number, hence the + 1.
    int size = 1;
    for (const auto& [number, body] : objects)
        size = std::max(size, number + 1);
    // Indexed by object number, not by list position. A skipped number would keep offset 0 and
    // still get an in-use entry, so callers number their objects without gaps.
    std::vector<qsizetype> offsets(std::size_t(size), 0);
    QByteArray doc = "%PDF-1.3\r";
    for (const auto& [number, body] : objects) {
        // Taken before the object is appended, so that it points at the object's number.
        offsets[std::size_t(number)] = doc.size();
        doc += QByteArray::number(number) + " 0 obj\r" + body + "\rendobj\r";
    }
    const qsizetype xref = doc.size();
    doc += "xref\r0 " + QByteArray::number(size) + "\r0000000000 65535 f \r";
    for (int i = 1; i < size; ++i)
        doc += TicPDF::FormatXrefOffset(offsets[std::size_t(i)]) + " 00000 n \r";
    doc += "trailer\r<< \r/Size " + QByteArray::number(size) + "\r/Root 1 0 R\r" + trailerExtra +
           ">> \rstartxref\r" + QByteArray::number(xref) + "\r%%EOF\r";
    return doc;
}

QByteArray CraftPage(int parent) {
    return "<<\r/Type /Page\r/Parent " + QByteArray::number(parent) +
           " 0 R \r/MediaBox [ 0 0 20 20]\r/Resources << >>\r>>";
}

std::int64_t LastStartXref(const QByteArray& doc) {
    // The last match belongs to the newest update, and 10 is the length of the keyword with its
    // carriage return. The document must contain the keyword.
    const qsizetype at = doc.lastIndexOf("startxref\r") + 10;
    return doc.mid(at, doc.indexOf('\r', at) - at).toLongLong();
}

}  // namespace pixmoor::test
