/*
 * Encodes bitmaps as JPEG or Group 4 pages, keeps them in an ordered list and writes that list as
 * one PDF document assembled in memory. Each page takes four consecutive objects (page, image,
 * content, length), so its numbers follow from its place in the list. The static line builders are
 * shared with the page inserter, which hands them its own numbers. Byte offsets are gathered while
 * objects are appended and become the cross-reference table at the end.
 */
#include "imagebox/icPDF/TicPDF.h"

#include "imagebox/icBitmap/codecs/Group4.h"
#include "imagebox/icBitmap/codecs/JpegCodec.h"
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/icPDF/PDFSyntax.h"

#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace pixmoor::imagebox {

namespace {

using pdfsyntax::kEol;
using pdfsyntax::line;
using pdfsyntax::num;

// The stream keyword is the one line that ends with CR LF: a lone CR there is not allowed
// by PDF and makes readers take a leading LF of the data as part of the line end.
void streamKeyword(QByteArray& out) { out += "stream\r\n"; }

// An image occupies the unit square, so the matrix stretches it over the full page. The same page
// and name must give the same bytes each time, because LengthObjectLines builds the stream again
// to measure it.
QByteArray contentStream(const TPDFImage& page, std::int32_t imageName) {
    QByteArray s;
    line(s, "q");
    line(s, "q");
    line(s, num(page.PageWidth) + " 0 0 " + num(page.PageHeight) + " 0 0 cm");
    line(s, "/Im" + num(imageName) + " Do");
    line(s, "");
    line(s, "Q");
    line(s, "Q");
    return s;
}

}  // namespace

void TicPDF::AddJPEGImage(const TBitmap& bitmap, std::int32_t position, int quality) {
    codecs::WriteOptions options;
    options.jpegQuality = quality;
    // Pels per metre become dots per inch, rounded by the added half: 11811 / 39.37007874 is
    // 299.9994, which gives 300.
    options.xDpi = int(bitmap.XPelsPerMeter() / 39.37007874 + 0.5);
    options.yDpi = int(bitmap.YPelsPerMeter() / 39.37007874 + 0.5);
    auto page = std::make_unique<TPDFImage>();
    page->Data = codecs::JpegCodec::Write(bitmap, options);
    const TPalette& palette = bitmap.Palette();
    // all_of is true for an empty palette, so the depth test is needed to keep a deeper bitmap
    // without a palette from being labelled grey.
    const bool grey = bitmap.BitsPerPixel() <= 8 &&
                      std::all_of(palette.begin(), palette.end(),
                                  [](const TPaletteEntry& e) { return e.IsGrey(); });
    page->Kind = grey ? TPDFImage::JpegGray : TPDFImage::JpegRGB;
    SetPDFImageSize(*page, bitmap.Width(), bitmap.Height(), bitmap.XPelsPerMeter(),
                    bitmap.YPelsPerMeter());
    AddPage(std::move(page), position);
}

void TicPDF::AddFaxImage(const TBitmap& bitmap, std::int32_t position) {
    if (bitmap.BitsPerPixel() != 1 || bitmap.Empty())
        throw EInvalidGraphic(QStringLiteral("Group 4 pages need a one-bit image"));
    const TPalette& palette = bitmap.Palette();
    auto sum = [](const TPaletteEntry& e) { return e.Red + e.Green + e.Blue; };
    auto page = std::make_unique<TPDFImage>();
    // The last argument is true when index 1 is the darker colour: white then black gives 0 < 765.
    // Two equally bright entries give false.
    page->Data = codecs::EncodeGroup4(bitmap.ScanLine(0), std::ptrdiff_t(bitmap.BytesPerLine()),
                                      bitmap.Width(), bitmap.Height(),
                                      sum(palette[1]) < sum(palette[0]));
    page->Kind = TPDFImage::Fax;
    SetPDFImageSize(*page, bitmap.Width(), bitmap.Height(), bitmap.XPelsPerMeter(),
                    bitmap.YPelsPerMeter());
    AddPage(std::move(page), position);
}

void WritePDFFile(const QString& fileName, const std::vector<const TBitmap*>& pages, int quality) {
    TicPDF pdf;
    for (const TBitmap* bitmap : pages) {
        const TPalette& p = bitmap->Palette();
        // The depth comes first so that entries 0 and 1 are read only for a one-bit image. One-bit
        // images in other colours go to JPEG, as a fax page holds only black and white.
        const bool blackWhite = bitmap->BitsPerPixel() == 1 && p[0] == TPaletteEntry{0, 0, 0} &&
                                p[1] == TPaletteEntry{255, 255, 255};
        if (blackWhite)
            pdf.AddFaxImage(*bitmap, 0);
        else
            pdf.AddJPEGImage(*bitmap, 0, quality);
    }
    // The file is touched only after every page is encoded, so an error from a coder leaves an
    // existing file as it was.
    pdf.SaveToFile(fileName);
}

void TicPDF::AddPage(std::unique_ptr<TPDFImage> page, std::int32_t position) {
    pages_.Insert(std::move(page), position);
}

QByteArray TicPDF::FormatXrefOffset(std::int64_t offset) {
    return num(offset).rightJustified(10, '0');
}

QByteArray TicPDF::PageObjectLines(std::int32_t pageObject, std::int32_t parent,
                                   const TPDFImage& page, std::int32_t imageName,
                                   std::int32_t imageObject) {
    QByteArray o;
    line(o, num(pageObject) + " 0 obj");
    line(o, "<<");
    line(o, "/Type /Page");
    line(o, "/Parent " + num(parent) + " 0 R ");
    line(o, "/MediaBox [ 0 0 " + num(page.PageWidth) + " " + num(page.PageHeight) + "]");
    line(o, "/Resources ");
    line(o, "<<");
    line(o, "/XObject <<");
    line(o, "/Im" + num(imageName) + " " + num(imageObject) + " 0 R ");
    line(o, ">>");
    line(o, "/ProcSet [ /PDF /ImageC ]");
    line(o, ">>");
    // The content object has no parameter of its own: callers must number it directly after the
    // image object.
    line(o, "/Contents " + num(imageObject + 1) + " 0 R");
    line(o, ">>");
    line(o, "endobj");
    return o;
}

QByteArray TicPDF::ImageObjectLines(std::int32_t imageObject, const TPDFImage& page) {
    const bool fax = page.Kind == TPDFImage::Fax;
    QByteArray o;
    line(o, num(imageObject) + " 0 obj");
    line(o, "<<");
    line(o, "/Type /XObject");
    line(o, "/Subtype /Image");
    if (fax) {
        line(o, "/Filter /CCITTFaxDecode");
        line(o, "/DecodeParms ");
        line(o, "<<");
        // K -1 selects pure two-dimensional Group 4 coding. Columns has to be written because a
        // reader otherwise assumes 1728 pixels a row.
        line(o, "/K -1 /Columns " + num(page.ImageWidth) + ">>");
    } else {
        line(o, "/Filter /DCTDecode");
    }
    line(o, "/Width " + num(page.ImageWidth));
    line(o, "/Height " + num(page.ImageHeight));
    if (fax) {
        line(o, "/BitsPerComponent 1");
        line(o, "/ColorSpace /DeviceGray");
    } else {
        line(o, "/BitsPerComponent 8");
        line(o, page.Kind == TPDFImage::JpegGray ? "/ColorSpace /DeviceGray"
                                                 : "/ColorSpace /DeviceRGB");
    }
    // One more than the data, for the carriage return that the empty line below puts behind it:
    // 5000 bytes give 5001.
    line(o, "/Length " + num(page.Data.size() + 1) + " >>");
    streamKeyword(o);
    o += page.Data;
    line(o, "");
    line(o, "endstream");
    line(o, "endobj");
    return o;
}

QByteArray TicPDF::ContentObjectLines(std::int32_t contentObject, const TPDFImage& page,
                                      std::int32_t imageName) {
    QByteArray o;
    line(o, num(contentObject) + " 0 obj");
    // The length is a reference to the next object number, so LengthObjectLines must be emitted
    // under contentObject + 1.
    line(o, "<< /Length " + num(contentObject + 1) + " 0 R >>");
    streamKeyword(o);
    o += contentStream(page, imageName);
    line(o, "endstream");
    line(o, "endobj");
    return o;
}

QByteArray TicPDF::LengthObjectLines(std::int32_t lengthObject, const TPDFImage& page,
                                     std::int32_t imageName) {
    QByteArray o;
    line(o, num(lengthObject) + " 0 obj");
    line(o, num(contentStream(page, imageName).size()));
    line(o, "endobj");
    return o;
}

QByteArray TicPDF::Document() const {
    const std::int32_t n = pages_.Count();
    // Objects 1 and 2 plus four per page, with slot 0 unused: two pages need 11 slots. The cast
    // widens before the multiplication.
    std::vector<std::int64_t> offsets(static_cast<std::size_t>(4) * n + 3, 0);
    QByteArray doc;
    auto object = [&](std::int32_t number, const QByteArray& lines) {
        // Taken before the append, so the offset is that of the object's first byte.
        offsets[static_cast<std::size_t>(number)] = doc.size();
        doc += lines;
    };

    line(doc, "%PDF-1.3");
    {
        QByteArray catalog;
        line(catalog, "1 0 obj");
        line(catalog, "<<");
        line(catalog, "/Type /Catalog");
        line(catalog, "/Pages 2 0 R >>");
        line(catalog, "endobj");
        object(1, catalog);
    }
    {
        QByteArray tree;
        line(tree, "2 0 obj");
        line(tree, "<<");
        line(tree, "/Type /Pages");
        QByteArray kids = "/Kids [";
        for (std::int32_t p = 1; p <= n; ++p)
            kids += num(4 * p - 1) + " 0 R ";
        line(tree, kids + "]");
        line(tree, "/Count " + num(n));
        line(tree, ">>");
        line(tree, "endobj");
        object(2, tree);
    }
    for (std::int32_t p = 1; p <= n; ++p) {
        const TPDFImage& page = *pages_.Items(p);
        // Page 2 has k = 8: page object 7, image 8, content 9, length 10. The /Kids loop above
        // relies on the same numbering.
        const std::int32_t k = 4 * p;
        object(k - 1, PageObjectLines(k - 1, 2, page, p, k));
        object(k, ImageObjectLines(k, page));
        object(k + 1, ContentObjectLines(k + 1, page, p));
        object(k + 2, LengthObjectLines(k + 2, page, p));
    }

    // startxref must give the position of the xref keyword, so it is noted before that line is
    // added.
    const std::int64_t xref = doc.size();
    line(doc, "xref");
    line(doc, "0 " + num(4 * n + 3));
    line(doc, "0000000000 65535 f ");
    // Each entry must be exactly 20 bytes: 10 digits, a space, 5 digits, a space, n, then a space
    // and the carriage return as a two-byte line end. The space after n is therefore required.
    for (std::int32_t i = 1; i <= 4 * n + 2; ++i)
        line(doc, FormatXrefOffset(offsets[static_cast<std::size_t>(i)]) + " 00000 n ");
    line(doc, "trailer");
    line(doc, "<< ");
    line(doc, "/Size " + num(4 * n + 3));
    line(doc, "/Root 1 0 R");
    line(doc, ">> ");
    line(doc, "startxref");
    line(doc, num(xref));
    line(doc, "%%EOF");
    return doc;
}

void TicPDF::SaveToStream(QIODevice& stream) const {
    const QByteArray doc = Document();
    if (stream.write(doc) != doc.size())
        throw std::runtime_error("Cannot write the PDF document: " +
                                 stream.errorString().toStdString());
}

void TicPDF::SaveToFile(const QString& fileName) const {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("Cannot create file " + fileName.toStdString() + ". " +
                                 file.errorString().toStdString());
    // If this throws, the QSaveFile is destroyed without a commit, which drops the new data and
    // leaves the old file.
    SaveToStream(file);
    if (!file.commit())
        throw std::runtime_error("Cannot write file " + fileName.toStdString() + ". " +
                                 file.errorString().toStdString());
}

}  // namespace pixmoor::imagebox
