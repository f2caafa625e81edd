/*
 * Checks that a page is put into an existing PDF by appending: the old bytes stay, and the changed
 * page tree nodes, the new page, a cross reference section and a trailer follow them. Most tests
 * build a source with WriterDocument or CraftDocument, insert the page from OnePage and compare
 * the appended text. TPDFSource then reads the page order back, and the external programs qpdf and
 * pdfinfo judge the written file. For bad sources the tests expect an EPDFError and untouched
 * data.
 */
#include "imagebox/icPDF/EPDFError.h"
#include "imagebox/icPDF/TPDFSource.h"
#include "imagebox/icPDF/TicPDF.h"
#include "tests/imagebox/icPDF/PDFFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// qpdf's verdict and pdfinfo's page count of a file.
void ExpectValidPdf(const QString& path, int pages) {
    // Both programs write into the same buffer. The second check is an ASSERT because the page
    // count is worthless if pdfinfo failed; it leaves this helper but not the calling test.
    QByteArray out;
    EXPECT_EQ(runProgram("qpdf", {"--check", path}, &out), 0) << out.toStdString();
    ASSERT_EQ(runProgram("pdfinfo", {path}, &out), 0);
    EXPECT_TRUE(out.contains("Pages:           " + QByteArray::number(pages))) << out.toStdString();
}

QString Write(const ScratchDir& dir, const QString& name, const QByteArray& doc) {
    const QString path = dir.file(name);
    writeAll(path, doc);
    return path;
}

QByteArray LineWith(const QByteArray& doc, const QByteArray& start, qsizetype from) {
    // The carriage return in the search ties the match to the start of a line, and the + 1 steps
    // over it. A failed search gives -1 + 1 = 0, which the next line turns into an empty result.
    // Passing the source's length as the start looks at the update alone.
    const qsizetype at = doc.indexOf("\r" + start, from) + 1;
    return at <= 0 ? QByteArray() : doc.mid(at, doc.indexOf('\r', at) - at);
}

QString MessageOf(const QByteArray& doc, std::int32_t position = 0) {
    // The insertion works on a copy so that the original is there to compare after a failure. An
    // empty result means the insertion succeeded; exceptions of other types pass through and fail
    // the test.
    QByteArray copy = doc;
    try {
        OnePage().InsertIntoStream(copy, position);
    } catch (const EPDFError& e) {
        EXPECT_EQ(copy, doc) << "a failed insertion changed the data";
        return e.message();
    }
    return QString();
}

}  // namespace

TEST(PDFInserterTest, AppendsToAWriterDocumentByAnIncrementalUpdate) {
    // Three written pages take four objects each: the pages are 3, 7 and 11, and 14 is the last
    // number used. The inserted page therefore gets 15, its image 16, its contents 17 and the
    // length of the contents 18.
    const QByteArray source = WriterDocument(3);
    QByteArray doc = source;
    OnePage().InsertIntoStream(doc, 0);

    // An ASSERT, because cutting off the update by length below makes sense only if the source is
    // still in front.
    ASSERT_TRUE(doc.startsWith(source));
    const QByteArray update = doc.mid(source.size());
    // The page tree node is written again under its old number 2, so references to it stay valid
    // and the newer copy replaces the older one.
    EXPECT_TRUE(update.startsWith("2 0 obj\r<<\r/Type /Pages\r/Kids [3 0 R 7 0 R 11 0 R 15 0 R ]\r/Count 4\r>>\rendobj\r"));
    EXPECT_TRUE(update.contains("15 0 obj\r<<\r/Type /Page\r/Parent 2 0 R \r"));
    EXPECT_TRUE(update.contains("/Im10015 16 0 R \r"));
    EXPECT_TRUE(update.contains("/Contents 17 0 R\r"));
    EXPECT_TRUE(update.contains("17 0 obj\r<< /Length 18 0 R >>\r"));
    const qsizetype xref = update.indexOf("xref\r");
    // Offsets count from the start of the whole document, so the source's length is added to the
    // position within the update.
    EXPECT_EQ(LastStartXref(doc), source.size() + xref);
    const QList<QByteArray> lines = update.mid(xref).split('\r');
    // Object 0 and the rewritten object 2 get subsections of their own, because numbers within a
    // subsection must be consecutive. The four new objects from 15 on form the third.
    EXPECT_EQ(lines.mid(0, 4), (QList<QByteArray>{"xref", "0 1", "0000000000 65535 f ", "2 1"}));
    EXPECT_EQ(lines[5], "15 4");
    // Every entry points at its object.
    for (const auto& [line, object] : {std::pair{4, 2}, {6, 15}, {7, 16}, {8, 17}, {9, 18}}) {
        // Splitting removed the carriage return. With it, an entry has the fixed 20 bytes that let
        // readers find entries by calculation.
        EXPECT_EQ(lines[line].size() + 1, 20);
        EXPECT_TRUE(doc.mid(lines[line].left(10).toLongLong()).startsWith(QByteArray::number(object) + " 0 obj\r"));
    }
    // The size is the highest object number plus one, 18 + 1. /Prev leads to the source's own
    // table, which still describes the unchanged objects.
    EXPECT_TRUE(update.contains("trailer\r<< \r/Size 19\r/Root 1 0 R\r/Prev " +
                                QByteArray::number(LastStartXref(source)) + "\r>> \rstartxref\r"));
    EXPECT_TRUE(update.endsWith("%%EOF\r"));

    ScratchDir dir;
    ExpectValidPdf(Write(dir, "out.pdf", doc), 4);
}

TEST(PDFInserterTest, PositionsPlaceThePageInTheKidsArray) {
    // Positions count from 1 and name the place the new page takes: 2 puts it before the old
    // second page. 0, negative numbers and numbers past the end all append.
    const struct {
        std::int32_t position;
        const char* kids;
        std::vector<std::int32_t> order;
    } cases[] = {
        {1, "/Kids [ 15 0 R 3 0 R 7 0 R 11 0 R ]", {15, 3, 7, 11}},
        {2, "/Kids [3 0 R 15 0 R 7 0 R 11 0 R ]", {3, 15, 7, 11}},
        {3, "/Kids [3 0 R 7 0 R 15 0 R 11 0 R ]", {3, 7, 15, 11}},
        {4, "/Kids [3 0 R 7 0 R 11 0 R 15 0 R ]", {3, 7, 11, 15}},
        {99, "/Kids [3 0 R 7 0 R 11 0 R 15 0 R ]", {3, 7, 11, 15}},
        {-5, "/Kids [3 0 R 7 0 R 11 0 R 15 0 R ]", {3, 7, 11, 15}},
    };
    const QByteArray source = WriterDocument(3);
    for (const auto& c : cases) {
        QByteArray doc = source;
        OnePage().InsertIntoStream(doc, c.position);
        EXPECT_EQ(LineWith(doc, "/Kids", source.size()), c.kids) << c.position;
        // Reads the updated document from scratch, so the new table and tree must work together
        // and not just look right as text.
        EXPECT_EQ(TPDFSource(doc).Pages(), c.order) << c.position;
    }
}

TEST(PDFInserterTest, KidsArraysOfOtherSpacingsTakeTheReference) {
    const struct {
        const char* kids;
        std::int32_t position;
        const char* result;
    } cases[] = {
        {"/Kids [3 0 R]", 1, "/Kids [ 5 0 R 3 0 R]"},
        {"/Kids [ 3 0 R ]", 1, "/Kids [ 5 0 R 3 0 R ]"},
        {"/Kids [3 0 R]", 0, "/Kids [3 0 R 5 0 R ]"},
        {"/Kids [3 0 R 4 0 R]", 2, "/Kids [3 0 R 5 0 R 4 0 R]"},
    };
    for (const auto& c : cases) {
        // The one-page cases have no second page, which changes /Count, object 4 and the expected
        // total.
        const bool two = QByteArray(c.kids).contains("4 0 R");
        std::vector<std::pair<int, QByteArray>> objects = {
            {1, "<<\r/Type /Catalog\r/Pages 2 0 R >>"},
            {2, "<<\r/Type /Pages\r" + QByteArray(c.kids) + "\r/Count " + (two ? "2" : "1") + "\r>>"},
            {3, CraftPage(2)}};
        // Object 4 is written in either case, as null if it isn't a page. That keeps the numbering
        // free of gaps and makes the inserted page number 5 throughout.
        objects.push_back({4, two ? CraftPage(2) : QByteArray("null")});
        const QByteArray source = CraftDocument(objects);
        QByteArray doc = source;
        OnePage().InsertIntoStream(doc, c.position);
        EXPECT_EQ(LineWith(doc, "/Kids", source.size()), c.result) << c.kids;
        ScratchDir dir;
        ExpectValidPdf(Write(dir, "k.pdf", doc), two ? 3 : 2);
    }
}

TEST(PDFInserterTest, NestedPageTreeRewritesTheNodeAndItsAncestors) {
    // Root 2 -> node 3 (pages 5, 6) and node 4 (page 7).
    const QByteArray source = CraftDocument({
        {1, "<<\r/Type /Catalog\r/Pages 2 0 R >>"},
        {2, "<<\r/Type /Pages\r/Kids [3 0 R 4 0 R ]\r/Count 3\r>>"},
        {3, "<<\r/Type /Pages\r/Parent 2 0 R\r/Kids [5 0 R 6 0 R ]\r/Count 2\r>>"},
        {4, "<<\r/Type /Pages\r/Parent 2 0 R\r/Kids [7 0 R ]\r/Count 1\r>>"},
        {5, CraftPage(3)},
        {6, CraftPage(3)},
        {7, CraftPage(4)},
    });
    // Pages are listed depth first, so those of node 3 come before the page of node 4.
    EXPECT_EQ(TPDFSource(source).Pages(), (std::vector<std::int32_t>{5, 6, 7}));
    QByteArray doc = source;
    OnePage().InsertIntoStream(doc, 2);  // after page 5, inside node 3
    const QByteArray update = doc.mid(source.size());
    // The node that takes the page is written first, with its count raised from 2 to 3, and then
    // the root with 3 raised to 4. Node 4 is not on the path and is not rewritten.
    EXPECT_TRUE(update.startsWith("3 0 obj\r<<\r/Type /Pages\r/Parent 2 0 R\r/Kids [5 0 R 8 0 R 6 0 R ]\r/Count 3\r"));
    EXPECT_TRUE(update.contains("2 0 obj\r<<\r/Type /Pages\r/Kids [3 0 R 4 0 R ]\r/Count 4\r"));
    EXPECT_TRUE(update.contains("/Parent 3 0 R \r"));
    // Objects 2 and 3 are neighbours and share one subsection, sorted by number although the
    // objects were written the other way round.
    EXPECT_TRUE(update.contains("xref\r0 1\r0000000000 65535 f \r2 2\r"));
    EXPECT_EQ(TPDFSource(doc).Pages(), (std::vector<std::int32_t>{5, 8, 6, 7}));

    QByteArray last = source;
    OnePage().InsertIntoStream(last, 0);  // after page 7, inside node 4
    // Appending goes into the last node of the tree and not into the root. The first /Kids line of
    // the update is that node's, since ancestors follow it.
    EXPECT_EQ(LineWith(last, "/Kids", source.size()), "/Kids [7 0 R 8 0 R ]");
    ScratchDir dir;
    ExpectValidPdf(Write(dir, "nested.pdf", doc), 4);
    ExpectValidPdf(Write(dir, "nested-last.pdf", last), 4);
}

TEST(PDFInserterTest, RepeatedUpdatesAreReadThroughTheirPrevChain) {
    QByteArray doc = WriterDocument(2);
    std::vector<std::int64_t> startxrefs;
    for (int round = 0; round < 4; ++round) {
        // Taken before the insertion, because the new section's /Prev has to name the table that
        // was newest until then.
        startxrefs.push_back(LastStartXref(doc));
        // Even rounds insert at the front and odd rounds at the end. Two pages use objects up to
        // 10 and each round adds four, so the new pages are 11, 15, 19 and 23.
        OnePage().InsertIntoStream(doc, round % 2 == 0 ? 1 : 0);
        EXPECT_TRUE(doc.contains("/Prev " + QByteArray::number(startxrefs.back()) + "\r>> \r"));
    }
    const TPDFSource pdf(doc);
    // The writer's pages 3 and 7 with the inserts at the front and at the end, newest outside.
    EXPECT_EQ(pdf.Pages(), (std::vector<std::int32_t>{19, 11, 3, 7, 15, 23}));
    // 11 entries at first plus 4 rounds of 4 objects make 27.
    EXPECT_EQ(pdf.TableSize(), 27);
    ScratchDir dir;
    ExpectValidPdf(Write(dir, "chain.pdf", doc), 6);
}

TEST(PDFInserterTest, InfoAndIdOfTheDocumentAreCarriedOn) {
    const QByteArray source = CraftDocument(
        {{1, "<<\r/Type /Catalog\r/Pages 2 0 R >>"},
         {2, "<<\r/Type /Pages\r/Kids [3 0 R ]\r/Count 1\r>>"},
         {3, CraftPage(2)},
         {4, "<<\r/Title (Harbour at dusk)\r>>"}},
        "/Info 4 0 R\r/ID [<0123456789ABCDEF0123456789ABCDEF><0123456789ABCDEF0123456789ABCDEF>]\r");
    QByteArray doc = source;
    OnePage().InsertIntoStream(doc, 0);
    // Readers take these entries from the newest trailer, so they must be repeated there or the
    // document would lose its title and identifier.
    EXPECT_TRUE(doc.mid(source.size()).contains(
        "/Root 1 0 R\r/Info 4 0 R\r/ID [<0123456789ABCDEF0123456789ABCDEF><0123456789ABCDEF0123456789ABCDEF>]\r/Prev "));
    ScratchDir dir;
    const QString path = Write(dir, "info.pdf", doc);
    ExpectValidPdf(path, 2);
    QByteArray out;
    // The exit code was already checked by ExpectValidPdf; this run is for the title.
    runProgram("pdfinfo", {path}, &out);
    EXPECT_TRUE(out.contains("Harbour at dusk"));
}

TEST(PDFInserterTest, DamagedOrUnsupportedSourcesGiveTheirMessage) {
    // Each variant below changes one detail of this document, whose ten objects give /Size 11.
    // Replacements of equal length, or behind the table, leave the offsets valid, so the error
    // comes from the detail itself.
    const QByteArray good = WriterDocument(2);
    QByteArray lf = good;
    lf.replace('\r', '\n');
    QByteArray noTrailer = good;
    noTrailer.replace("trailer\r", "trailor\r");
    QByteArray badSize = good;
    badSize.replace("/Size 11\r", "/Size 1x\r");
    QByteArray hugeSize = good;
    hugeSize.replace("/Size 11\r", "/Size 2000000000\r");
    QByteArray largerSize = good;
    // Claims an object 11 for which no section has an entry.
    largerSize.replace("/Size 11\r", "/Size 12\r");
    QByteArray encrypted = good;
    encrypted.replace("/Root 1 0 R\r", "/Root 1 0 R\r/Encrypt 9 0 R\r");
    QByteArray wrongStart = good;
    // Three bytes early lands inside the text before the section. One byte early would not do: the
    // kidOutside case shifts the section by one and still gets as far as the page tree.
    wrongStart.replace("startxref\r" + QByteArray::number(LastStartXref(good)),
                       "startxref\r" + QByteArray::number(LastStartXref(good) - 3));
    QByteArray beyondEnd = good;
    beyondEnd.replace("startxref\r" + QByteArray::number(LastStartXref(good)), "startxref\r99999999");
    QByteArray badEntry = good;
    badEntry.replace(" 00000 n \r", " 00000 x \r");
    QByteArray badCount = good;
    badCount.replace("/Count 2\r", "/Count x\r");
    QByteArray countShared = good;
    // The carriage return becomes a space, so the count stays readable but no longer ends its
    // line, which the inserter requires.
    countShared.replace("/Count 2\r>>", "/Count 2 >>");
    QByteArray badGeneration = good;
    badGeneration.replace("/Kids [3 0 R", "/Kids [3 1 R");
    QByteArray kidOutside = good;
    // Object 30 lies beyond the 11 entries. The extra digit also moves the table one byte away
    // from startxref, and the expected page tree message shows that this is tolerated.
    kidOutside.replace("/Kids [3 0 R", "/Kids [30 0 R");
    QByteArray moreKids = good;
    // The node still lists two pages while it claims one.
    moreKids.replace("/Count 2\r", "/Count 1\r");
    QByteArray noPages = good;
    noPages.replace("/Pages 2 0 R", "/Pagez 2 0 R");

    // A self-referencing /Prev: an update section whose trailer points back at itself.
    QByteArray selfPrev = good;
    // The new section starts at the old end of the document. Its /Prev names the same offset, so
    // following the chain without a check would never end.
    const qsizetype section = selfPrev.size();
    selfPrev += "xref\r0 1\r0000000000 65535 f \rtrailer\r<< \r/Size 11\r/Root 1 0 R\r/Prev " +
                QByteArray::number(section) + "\r>> \rstartxref\r" + QByteArray::number(section) + "\r%%EOF\r";

    // Page tree cycle: node 3 lists the root again.
    const QByteArray cycle = CraftDocument({
        {1, "<<\r/Type /Catalog\r/Pages 2 0 R >>"},
        {2, "<<\r/Type /Pages\r/Kids [3 0 R ]\r/Count 2\r>>"},
        {3, "<<\r/Type /Pages\r/Parent 2 0 R\r/Kids [2 0 R 4 0 R ]\r/Count 2\r>>"},
        {4, CraftPage(3)},
    });
    // A document whose cross references are a stream.
    QByteArray xrefStream = "%PDF-1.5\r1 0 obj\r<< /Type /Catalog /Pages 2 0 R >>\rendobj\r";
    // startxref leads to object 5 and not to an xref keyword. The plain trailer is there so that
    // reading gets past the search for one and fails at the section.
    const qsizetype streamAt = xrefStream.size();
    xrefStream += "5 0 obj\r<< /Type /XRef /Size 6 /W [1 2 1] /Root 1 0 R /Length 0 >>\rstream\r\nendstream\rendobj\r"
                  "trailer\r<< /Size 6 /Root 1 0 R >>\rstartxref\r" + QByteArray::number(streamAt) + "\r%%EOF\r";
    // A linearised file whose first section disagrees with its trailer.
    QByteArray linearized = "%PDF-1.4\r1 0 obj\r<<\r/Linearized 1\r/L 00000\r>>\rendobj\r";
    // The last startxref leads to this first section, whose trailer says /Size 9 while the final
    // trailer says 4.
    const qsizetype firstSection = linearized.size();
    linearized += "xref\r0 4\r0000000000 65535 f \r0000000009 00000 n \r0000000009 00000 n \r0000000009 00000 n \r"
                  "trailer\r<< \r/Size 9\r/Root 1 0 R\r>> \rstartxref\r0\r%%EOF\r";
    linearized += "trailer\r<< \r/Size 4\r>> \rstartxref\r" + QByteArray::number(firstSection) + "\r%%EOF\r";
    // Padded to the five digits of the placeholder, so that filling in the length changes neither
    // the length nor the offsets.
    linearized.replace("/L 00000", "/L " + QByteArray::number(linearized.size()).rightJustified(5, '0'));

    const struct {
        const char* name;
        QByteArray doc;
        const char* message;
    } cases[] = {
        {"line feeds only", lf, "Source PDF file is invalid"},
        {"empty", QByteArray(), "Source PDF file is invalid"},
        {"no trailer", noTrailer, "Source PDF file is invalid"},
        {"size not a number", badSize, "Source PDF file is invalid"},
        {"encrypted", encrypted, "Source PDF file is invalid"},
        {"huge size", hugeSize, "Missing data in cross reference tables"},
        {"object without entry", largerSize, "Missing data in cross reference tables"},
        {"startxref off the section", wrongStart, "Error reading cross reference table"},
        {"startxref beyond the end", beyondEnd, "Error reading cross reference table"},
        {"entry type", badEntry, "Error reading cross reference table"},
        {"self-referencing prev", selfPrev, "Error reading cross reference table"},
        {"xref stream", xrefStream, "Error reading cross reference table"},
        {"linearised size", linearized, "Error in source PDF file"},
        {"catalog without pages", noPages, "Unable to find Pages table in source PDF file"},
        {"count not a number", badCount, "Error reading Pages table in source PDF file"},
        {"count shares its line", countShared, "Error reading Pages table in source PDF file"},
        {"kid generation", badGeneration, "Error reading Pages table in source PDF file"},
        {"kid beyond the table", kidOutside, "Error reading Pages table in source PDF file"},
        {"more kids than pages", moreKids, "Error reading Pages table in source PDF file"},
        {"page tree cycle", cycle, "Error reading Pages table in source PDF file"},
    };
    // MessageOf also checks that the data is unchanged, so each case covers the message and the
    // untouched source.
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf(c.doc).toStdString(), c.message) << c.name;
}

TEST(PDFInserterTest, FilesAreReplacedWholeOrNotAtAll) {
    ScratchDir dir;
    const QByteArray source = WriterDocument(1);
    const QString path = Write(dir, "book.pdf", source);
    const TicPDF page = OnePage();

    // With a separate target the source file must stay as it was.
    page.InsertIntoFile(path, dir.file("copy.pdf"), 1);
    EXPECT_EQ(readAll(path), source);
    ExpectValidPdf(dir.file("copy.pdf"), 2);

    // Source and target are the same file here, so the source has to be read completely before it
    // is replaced.
    page.InsertIntoFile(path, path, 0);
    EXPECT_TRUE(readAll(path).startsWith(source));
    ExpectValidPdf(path, 2);

    // A missing source throws nothing and creates no target, unlike a damaged one.
    page.InsertIntoFile(dir.file("missing.pdf"), dir.file("never.pdf"), 0);
    EXPECT_FALSE(QFile::exists(dir.file("never.pdf")));

    QByteArray damaged = readAll(path);
    // The new text has the same length, so the offsets still fit and the failure comes from the
    // count.
    damaged.replace("/Count 2", "/Count x");
    Write(dir, "damaged.pdf", damaged);
    // Tried with the damaged file as its own target and then with a new one: the first must keep
    // its bytes and the second must not appear.
    EXPECT_THROW(page.InsertIntoFile(dir.file("damaged.pdf"), dir.file("damaged.pdf"), 0), EPDFError);
    EXPECT_EQ(readAll(dir.file("damaged.pdf")), damaged);
    EXPECT_THROW(page.InsertIntoFile(dir.file("damaged.pdf"), dir.file("other.pdf"), 0), EPDFError);
    EXPECT_FALSE(QFile::exists(dir.file("other.pdf")));

    // An empty page list has nothing to insert, which is an error even with a good source.
    EXPECT_THROW(TicPDF().InsertIntoFile(path, path, 0), EImageBoxError);
}

TEST(PDFInserterTest, LinesAndTokens) {
    // Mixes both kinds of line end and finishes without one. Blank lines are skipped, and spaces
    // and tabs round a line are cut off.
    const QByteArray data = "\r\n  first line \t\r\nsecond\rlast";
    std::int64_t pos = 0;
    QByteArray line;
    std::vector<QByteArray> lines;
    // Each call moves pos past the line it read and returns false at the end of the data.
    while (ReadPDFLine(data, pos, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<QByteArray>{"first line", "second", "last"}));

    // A slash starts a new token even without a space. A bracket after a space stays with the
    // number, "[3", but one directly after a name is dropped. Closing brackets stay attached, as
    // in "R]" and "R>>", so code that compares tokens has to expect them.
    const struct {
        const char* line;
        std::vector<QByteArray> tokens;
    } cases[] = {
        {"/Kids [3 0 R 5 0 R]", {"/Kids", "[3", "0", "R", "5", "0", "R]"}},
        {"/Kids[3 0 R]", {"/Kids", "3", "0", "R]"}},
        {"<</Size 4/Root 1 0 R>>", {"<<", "/Size", "4", "/Root", "1", "0", "R>>"}},
        {"/Type/Pages", {"/Type", "/Pages"}},
    };
    for (const auto& c : cases) {
        std::vector<QByteArray> tokens;
        // Positions in the line count from 1. Each call moves p on, and an empty token marks the
        // end of the line.
        int p = 1;
        for (QByteArray t = NextPDFToken(c.line, p); !t.isEmpty(); t = NextPDFToken(c.line, p))
            tokens.push_back(t);
        EXPECT_EQ(tokens, c.tokens) << c.line;
    }
}
