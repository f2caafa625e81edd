// The page inserter of TicPDF: one page put into an existing document by an incremental update
// (the changed page-tree nodes, the four objects of the new page, a cross-reference section
// and a trailer) appended behind the document's unchanged bytes.
#include "imagebox/icBitmap/codecs/CodecErrors.h"
#include "imagebox/icBitmap/icSaveFile.h"
#include "imagebox/icPDF/EPDFError.h"
#include "imagebox/icPDF/PDFMessages.h"
#include "imagebox/icPDF/PDFSyntax.h"
#include "imagebox/icPDF/TPDFSource.h"
#include "imagebox/icPDF/TicPDF.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace pixmoor::imagebox {

namespace {

using pdfsyntax::fail;
using pdfsyntax::kEol;
using pdfsyntax::line;
using pdfsyntax::num;

// Puts a reference to object `g` into a node's kids line: first in the array when `after` is
// 0, else right behind the reference to page `after`.
QByteArray insertKid(QByteArray kids, std::int32_t after, std::int32_t g) {
    const qsizetype name = kids.indexOf("/Kids");
    const qsizetype bracket = name < 0 ? -1 : kids.indexOf('[', name + 5);
    if (bracket < 0)
        fail(kPDFPages);
    const QByteArray ref = num(g) + " 0 R";
    if (after == 0) {
        const bool blank = bracket + 1 < kids.size() && kids[bracket + 1] == ' ';
        return kids.insert(bracket + 1, blank ? " " + ref : " " + ref + " ");
    }
    int p = int(bracket) + 2;
    for (;;) {
        const QByteArray number = NextPDFToken(kids, p);
        if (number.isEmpty() || number == "]")
            fail(kPDFPages);  // the page is not among the node's kids
        NextPDFToken(kids, p);
        const QByteArray r = NextPDFToken(kids, p);
        const qsizetype end = p - 1;  // just behind the "R" or "R]" token
        if (number == num(after)) {
            if (r == "R]")
                return kids.insert(end - 1, " " + ref + " ");
            if (end < kids.size() && kids[end] == ' ')
                return kids.insert(end + 1, ref + " ");
            return kids.insert(end, " " + ref + " ");
        }
        if (r != "R")
            fail(kPDFPages);
    }
}

// A page-tree node re-emitted with its /Count one higher and, for the node that receives the
// page, the new reference in its kids. The count must stand alone on its line: replacing a
// line that holds other entries would lose them.
QByteArray rewriteNode(const TPDFSource& source, std::int32_t node, bool receives,
                       std::int32_t after, std::int32_t g) {
    bool kidsDone = !receives;
    bool countDone = false;
    QByteArray out;
    for (QByteArray text : source.ObjectLines(node, kPDFPages)) {
        const std::vector<QByteArray> tokens = PDFTokens(text);
        const bool hasCount = std::find(tokens.begin(), tokens.end(), "/Count") != tokens.end();
        if (!kidsDone && std::find(tokens.begin(), tokens.end(), "/Kids") != tokens.end()) {
            text = insertKid(text, after, g);
            kidsDone = true;
        }
        if (hasCount) {
            bool ok = false;
            const qlonglong count = tokens.size() == 2 ? tokens[1].toLongLong(&ok) : 0;
            if (countDone || tokens[0] != "/Count" || !ok || count < 0 || count >= source.TableSize())
                fail(kPDFPages);
            text = "/Count " + num(count + 1);
            countDone = true;
        }
        line(out, text);
    }
    if (!kidsDone || !countDone)
        fail(kPDFPages);
    return out;
}

// The update for `source`: everything appended behind its last byte.
QByteArray buildUpdate(const QByteArray& source, const TPDFImage& page, std::int32_t position) {
    const TPDFSource pdf(source);
    const std::vector<std::int32_t>& pages = pdf.Pages();
    const auto count = std::uint32_t(pages.size());
    // The position counts as an unsigned number: 0, negative values and values beyond the
    // count append.
    std::uint32_t at = std::uint32_t(position);
    if (at == 0 || at > count)
        at = count + 1;
    std::int32_t node = pdf.PagesRoot();
    std::int32_t after = 0;
    if (count > 0 && at == 1) {
        node = pdf.Object(pages[0]).Parent;
    } else if (count > 0) {
        after = pages[at - 2];
        node = pdf.Object(after).Parent;
    }
    const std::int32_t g = pdf.TableSize();
    if (g > INT32_MAX - 10004)
        fail(kPDFInvalid);
    const std::int32_t imageName = g + 10000;

    const std::int64_t base = source.size();
    QByteArray out;
    // A document that ends without a line end still gets its update on a line of its own.
    if (!source.isEmpty() && source.back() != '\r' && source.back() != '\n')
        out += kEol;
    std::map<std::int32_t, std::int64_t> written;
    auto object = [&](std::int32_t number, const QByteArray& lines) {
        written[number] = base + out.size();
        out += lines;
    };
    object(node, rewriteNode(pdf, node, true, after, g));
    std::int32_t steps = 0;
    for (std::int32_t up = pdf.Object(node).Parent; up != 0; up = pdf.Object(up).Parent) {
        if (++steps > g || written.count(up))
            fail(kPDFPages);
        object(up, rewriteNode(pdf, up, false, 0, g));
    }
    object(g, TicPDF::PageObjectLines(g, node, page, imageName, g + 1));
    object(g + 1, TicPDF::ImageObjectLines(g + 1, page));
    object(g + 2, TicPDF::ContentObjectLines(g + 2, page, imageName));
    object(g + 3, TicPDF::LengthObjectLines(g + 3, page, imageName));

    const std::int64_t xref = base + out.size();
    line(out, "xref");
    line(out, "0 1");
    line(out, "0000000000 65535 f ");
    for (auto run = written.begin(); run != written.end();) {
        auto end = run;
        std::int32_t length = 0;
        while (end != written.end() && end->first == run->first + length) {
            ++end;
            ++length;
        }
        line(out, num(run->first) + " " + num(length));
        for (; run != end; ++run)
            line(out, TicPDF::FormatXrefOffset(run->second) + " 00000 n ");
    }
    line(out, "trailer");
    line(out, "<< ");
    line(out, "/Size " + num(g + 4));
    line(out, "/Root " + num(pdf.Root()) + " 0 R");
    // The document's information dictionary and identifier stay with it.
    if (!pdf.InfoReference().isEmpty())
        line(out, "/Info " + pdf.InfoReference());
    if (!pdf.IdArray().isEmpty())
        line(out, pdf.IdArray());
    line(out, "/Prev " + num(pdf.StartXref()));
    line(out, ">> ");
    line(out, "startxref");
    line(out, num(xref));
    line(out, "%%EOF");
    return out;
}

const TPDFImage& firstPage(const TImageList& pages) {
    const TPDFImage* page = pages.Items(1);
    if (!page)
        throw EInvalidGraphic(QStringLiteral("There is no page to insert"));
    return *page;
}

}  // namespace

void TicPDF::InsertIntoStream(QByteArray& stream, std::int32_t position) const {
    stream += buildUpdate(stream, firstPage(pages_), position);
}

void TicPDF::InsertIntoFile(const QString& source, const QString& dest, std::int32_t position) const {
    const QFileInfo info(source);
    if (!info.exists() || info.isDir())
        return;
    const TPDFImage& page = firstPage(pages_);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(source, in.errorString()));
    // The source is mapped, not copied; it stays readable while the destination replaces it.
    QByteArray data;
    const qint64 size = in.size();
    const uchar* mapped = size > 0 ? in.map(0, size) : nullptr;
    if (mapped)
        data = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size));
    else
        data = in.readAll();
    const QByteArray update = buildUpdate(data, page, position);
    SaveFileParts(dest, {data, update});
}

}  // namespace pixmoor::imagebox
