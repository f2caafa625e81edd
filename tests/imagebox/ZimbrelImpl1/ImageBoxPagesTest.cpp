// The multi-page TIFF and PDF members of the image box, driven by name as the main program
// drives them.
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace pixmoor::imagebox;
using namespace pixmoor::com;
using namespace pixmoor::test;

namespace {

void pagesCall(ImageBox& box, const char* name, std::vector<Variant> args = {}) {
    EXPECT_EQ(dispatchCall(box, QString::fromLatin1(name), std::move(args)), S_OK) << name;
}

Variant page(std::int32_t n) {
    return Variant(n);
}

// The widths of the pages of a TIFF file, each page loaded by a box of its own.
std::vector<int> TiffPageWidths(const QString& path) {
    QByteArray info;
    EXPECT_EQ(runProgram("tiffinfo", {path}, &info), 0);
    ImageBox reader;
    Variant count;
    EXPECT_EQ(dispatchCall(reader, QStringLiteral("ImageCount"), {Variant(path)}, &count), S_OK);
    std::vector<int> widths;
    for (std::int32_t n = 1; n <= *count.get<std::int32_t>(); ++n) {
        EXPECT_EQ(reader.Set_ReadImageNumber(n), S_OK);
        EXPECT_EQ(reader.LoadFromFile(path), S_OK);
        std::int32_t width = 0;
        reader.Get_ImageWidth(width);
        widths.push_back(width);
    }
    EXPECT_EQ(info.count("TIFF Directory"), qsizetype(widths.size()));
    return widths;
}

int PdfPageCount(const QString& path) {
    QByteArray out;
    EXPECT_EQ(runProgram("qpdf", {"--check", path}, &out), 0) << out.toStdString();
    EXPECT_EQ(runProgram("pdfinfo", {path}, &out), 0);
    const qsizetype at = out.indexOf("Pages:");
    return at < 0 ? -1 : out.mid(at + 6, out.indexOf('\n', at) - at - 6).trimmed().toInt();
}

TEST(ImageBoxPagesTest, MultiPageTiffBuiltAndEdited) {
    ScratchDir dir;
    ImageBox box;
    for (std::int32_t width : {10, 20, 30}) {
        ASSERT_EQ(box.NewImage(width, 8), S_OK);
        pagesCall(box, "AddToTIF", {page(0)});
    }
    pagesCall(box, "WriteTIF", {Variant(dir.file("album"))});
    const QString album = dir.file("album.tif");
    EXPECT_EQ(readAll(album).mid(4, 4), QByteArray("\x08\0\0\0", 4));
    EXPECT_EQ(TiffPageWidths(album), (std::vector<int>{10, 20, 30}));

    // A page put in second place, the file being its own destination.
    ASSERT_EQ(box.NewImage(15, 8), S_OK);
    pagesCall(box, "InsertTIF", {Variant(album), Variant(QString()), page(2)});
    EXPECT_EQ(TiffPageWidths(album), (std::vector<int>{10, 15, 20, 30}));
    // Two pages taken out from the second, written elsewhere; the source stays.
    pagesCall(box, "DeleteTIF", {Variant(album), Variant(dir.file("short.tif")), page(2), page(2)});
    EXPECT_EQ(TiffPageWidths(dir.file("short.tif")), (std::vector<int>{10, 30}));
    EXPECT_EQ(TiffPageWidths(album).size(), 4u);

    // The list outlives writing; once cleared nothing is written.
    pagesCall(box, "WriteTIF", {Variant(dir.file("again.tif"))});
    EXPECT_EQ(TiffPageWidths(dir.file("again.tif")).size(), 3u);
    pagesCall(box, "ClearTIF");
    pagesCall(box, "WriteTIF", {Variant(dir.file("none.tif"))});
    EXPECT_FALSE(QFile::exists(dir.file("none.tif")));
}

TEST(ImageBoxPagesTest, PdfBuiltAndExtended) {
    ScratchDir dir;
    ImageBox box;
    pagesCall(box, "ClearPDF");
    pagesCall(box, "AddToPDF", {page(1)});  // no image: nothing
    for (std::int32_t width : {40, 60, 80}) {
        ASSERT_EQ(box.NewImage(width, 30), S_OK);
        pagesCall(box, "AddToPDF", {page(0)});
    }
    // A black-and-white page goes in as a fax page.
    ASSERT_EQ(box.Set_ColorFormat(cfMonoBW), S_OK);
    pagesCall(box, "AddToPDF", {page(1)});
    pagesCall(box, "WritePDF", {Variant(dir.file("book"))});
    const QString book = dir.file("book.pdf");
    ASSERT_TRUE(QFile::exists(book));
    EXPECT_EQ(PdfPageCount(book), 4);
    EXPECT_TRUE(readAll(book).contains("/Filter /CCITTFaxDecode"));

    pagesCall(box, "WritePDF", {Variant(dir.file("Copy.PDF"))});
    EXPECT_EQ(PdfPageCount(dir.file("Copy.PDF")), 4);

    // A page added to the written file by an incremental update behind its bytes.
    const QByteArray before = readAll(book);
    ASSERT_EQ(box.NewImage(50, 50), S_OK);
    pagesCall(box, "InsertPDF", {Variant(book), Variant(QString()), page(1)});
    EXPECT_TRUE(readAll(book).startsWith(before));
    EXPECT_EQ(PdfPageCount(book), 5);

    // A damaged source is refused with the inserter's message and left alone.
    writeAll(dir.file("bad.pdf"), QByteArray("%PDF-1.3\rgarbage\r"));
    ExcepInfo excep;
    EXPECT_EQ(
        dispatchCall(box, QStringLiteral("InsertPDF"),
                     {Variant(dir.file("bad.pdf")), Variant(QString()), page(0)}, nullptr, &excep),
        DISP_E_EXCEPTION);
    EXPECT_FALSE(excep.Description.isEmpty());
    EXPECT_EQ(readAll(dir.file("bad.pdf")), QByteArray("%PDF-1.3\rgarbage\r"));

    pagesCall(box, "ClearPDF");
    pagesCall(box, "WritePDF", {Variant(dir.file("none.pdf"))});
    EXPECT_FALSE(QFile::exists(dir.file("none.pdf")));
}

}  // namespace
