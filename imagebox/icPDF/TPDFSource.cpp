/*
 * Reads an existing PDF far enough to locate its objects and list its pages in document order. The
 * constructor runs the steps in a fixed order: the last trailer, the cross reference sections that
 * fill table_, the catalog, and the page tree, which ends up flattened in pages_. Object reads go
 * through table_, so it is completed and checked before the catalog is touched. Parsing works on
 * trimmed lines and simple tokens, so a layout that does not fit is refused by throwing EPDFError
 * through fail.
 */
#include "imagebox/icPDF/TPDFSource.h"

#include "imagebox/icPDF/EPDFError.h"
#include "imagebox/icPDF/PDFMessages.h"
#include "imagebox/icPDF/PDFSyntax.h"

#include <algorithm>
#include <unordered_set>

namespace pixmoor::imagebox {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
// The cast matters where char is signed: bytes from 0x80 up would be negative there and count as
// blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

using pdfsyntax::fail;

// A whole token as a number; false for anything else.
bool toNumber(const QByteArray& token, std::int64_t& value) {
    // Eighteen characters keep the result below 10^18, so the multiplication further down cannot
    // overflow 64 bits.
    if (token.isEmpty() || token.size() > 18)
        return false;
    const bool negative = token[0] == '-';
    qsizetype i = negative || token[0] == '+' ? 1 : 0;
    if (i == token.size())
        return false;
    std::int64_t v = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        v = v * 10 + (token[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

std::int64_t numberOr(const QByteArray& token, const char* message) {
    std::int64_t v = 0;
    if (!toNumber(token, v))
        fail(message);
    return v;
}

bool hasToken(const std::vector<QByteArray>& tokens, const char* token) {
    return std::find(tokens.begin(), tokens.end(), QByteArray(token)) != tokens.end();
}

// "12 0 obj": the first line of an object.
bool isObjectHeader(const std::vector<QByteArray>& tokens, std::int64_t* number = nullptr) {
    std::int64_t n = 0, g = 0;
    // The prefix match also takes "12 0 obj<<", where the dictionary opens on the header line.
    if (tokens.size() < 3 || !toNumber(tokens[0], n) || !toNumber(tokens[1], g) ||
        !tokens[2].startsWith("obj"))
        return false;
    if (number)
        *number = n;
    return true;
}

}  // namespace

// Leading line ends are skipped, so empty lines vanish and the LF of a CR LF pair is consumed by
// the next call. The result can still be true with an empty line, when just blanks or line ends
// were left; false means that pos was already outside the data.
bool ReadPDFLine(const QByteArray& data, std::int64_t& pos, QByteArray& line) {
    const std::int64_t n = data.size();
    if (pos < 0 || pos >= n)
        return false;
    const char* d = data.constData();
    while (pos < n && isLineEnd(d[pos]))
        ++pos;
    std::int64_t start = pos;
    while (pos < n && !isLineEnd(d[pos]))
        ++pos;
    std::int64_t end = pos;
    if (pos < n)
        ++pos;
    while (start < end && isBlank(d[start]))
        ++start;
    while (end > start && isBlank(d[end - 1]))
        --end;
    line = data.mid(qsizetype(start), qsizetype(end - start));
    return true;
}

// Positions are 1-based, and on return position points behind the token; an empty token means the
// line is used up. A '/' or '[' inside a token ends it, so "/Kids[3 0 R]" splits into "/Kids",
// "3", "0" and "R]".
QByteArray NextPDFToken(const QByteArray& line, int& position) {
    int i = std::max(position, 1) - 1;
    const int n = int(line.size());
    while (i < n && isBlank(line[i]))
        ++i;
    QByteArray token;
    while (i < n && !isBlank(line[i])) {
        const char c = line[i];
        if ((c == '/' || c == '[') && !token.isEmpty()) {
            // This bracket is dropped so that the next token is a bare number; a '/' stays,
            // because it begins the next name. A '[' that starts a token is kept as part of it.
            if (c == '[')
                ++i;
            break;
        }
        token += c;
        ++i;
    }
    position = i + 1;
    return token;
}

std::vector<QByteArray> PDFTokens(const QByteArray& line) {
    std::vector<QByteArray> tokens;
    int position = 1;
    for (QByteArray t = NextPDFToken(line, position); !t.isEmpty();
         t = NextPDFToken(line, position))
        tokens.push_back(std::move(t));
    return tokens;
}

TPDFSource::TPDFSource(const QByteArray& data) : data_(data) {
    const bool linearized = IsLinearized();
    const Trailer last = ReadPDFTrailer(FindTrailer());
    if (last.StartXref < 0)
        fail(kPDFInvalid);
    startXref_ = last.StartXref;
    info_ = last.Info;
    id_ = last.Id;
    // A linearized file gets its table size from the headers of its first section instead, inside
    // ReadXrefSections.
    if (!linearized) {
        if (last.Size < 1)
            fail(kPDFInvalid);
        // Every object number below /Size needs its own 20-byte entry in some section.
        if (last.Size > data_.size() / 20 + 1)
            fail(kPDFMissingData);
        table_.assign(std::size_t(last.Size), Entry{});
    }
    root_ = last.Root;
    ReadXrefSections(linearized);
    // Gaps are refused: with /Size 10 and no entry for object 5, loading stops here. Free entries
    // need no valid offset.
    for (const Entry& e : table_)
        if (!e.Present || (!e.Free && (e.Offset <= 0 || e.Offset >= data_.size())))
            fail(kPDFMissingData);
    ReadCatalog();
    // ReadRootCount runs first, as the argument, and fills pages_ with the root's kids, which
    // FlattenPageTree then expands.
    FlattenPageTree(ReadRootCount());
}

// Looks for a line that starts with /Linearized before the first "endobj", then compares a
// line-leading /L with the real file size. A file written with /L 5000 that has since grown to
// 5600 bytes by an appended update is therefore treated as an ordinary one.
bool TPDFSource::IsLinearized() const {
    std::int64_t pos = 0;
    QByteArray line;
    bool linearized = false;
    while (ReadPDFLine(data_, pos, line)) {
        int p = 1;
        const QByteArray first = NextPDFToken(line, p);
        if (!linearized) {
            if (first == "endobj")
                return false;
            linearized = first == "/Linearized";
            continue;
        }
        if (line == "endobj")
            return true;
        if (first == "/L") {
            std::int64_t length = 0;
            if (!toNumber(NextPDFToken(line, p), length) || length != data_.size())
                return false;
        }
    }
    return linearized;
}

// The line after the last "%%EOF" behind a carriage return, then the last "trailer" line
// before it; returns the position of the "trailer" line.
std::int64_t TPDFSource::FindTrailer() const {
    const char* d = data_.constData();
    QByteArray line;
    std::int64_t eof = -1;
    for (std::int64_t i = data_.size() - 2; i >= 0 && eof < 0; --i) {
        std::int64_t p = i;
        if (d[i] == '\r' && ReadPDFLine(data_, p, line) && line == "%%EOF")
            eof = i;
    }
    if (eof < 0)
        fail(kPDFInvalid);
    for (std::int64_t i = eof - 1; i >= 0; --i) {
        std::int64_t p = i;
        // The returned index is that of a line end before the keyword, which works because
        // ReadPDFLine skips leading line ends.
        if (isLineEnd(d[i]) && ReadPDFLine(data_, p, line) && line == "trailer")
            return i;
    }
    fail(kPDFInvalid);
}

// Collects keys line by line until "%%EOF", starting either at the "trailer" line or just behind
// it. A value must stand on the same line as its key, except for the startxref offset, which is
// read from the next line.
TPDFSource::Trailer TPDFSource::ReadPDFTrailer(std::int64_t pos) const {
    Trailer t;
    QByteArray line;
    for (;;) {
        if (!ReadPDFLine(data_, pos, line))
            fail(kPDFInvalid);
        if (line == "%%EOF")
            return t;
        if (line == "startxref") {
            if (!ReadPDFLine(data_, pos, line))
                fail(kPDFInvalid);
            t.StartXref = numberOr(line, kPDFInvalid);
            continue;
        }
        int p = 1;
        for (QByteArray token = NextPDFToken(line, p); !token.isEmpty(); token = NextPDFToken(line, p)) {
            if (token == "/Size" || token == "<</Size") {
                t.Size = numberOr(NextPDFToken(line, p), kPDFInvalid);
            } else if (token == "/Root") {
                const std::int64_t root = numberOr(NextPDFToken(line, p), kPDFInvalid);
                // The range check comes before the narrowing, so a huge number cannot turn into
                // some other valid object number.
                if (root < 1 || root > INT32_MAX)
                    fail(kPDFInvalid);
                t.Root = std::int32_t(root);
            } else if (token == "/Prev") {
                t.Prev = numberOr(NextPDFToken(line, p), kPDFInvalid);
            } else if (token == "/Info") {
                const QByteArray number = NextPDFToken(line, p);
                const QByteArray generation = NextPDFToken(line, p);
                numberOr(number, kPDFInvalid);
                if (t.Info.isEmpty() && numberOr(generation, kPDFInvalid) >= 0)
                    t.Info = number + ' ' + generation + " R";
            } else if (token == "/Encrypt") {
                // An encrypted document cannot take an unencrypted update.
                fail(kPDFInvalid);
            } else if (token == "/ID" && t.Id.isEmpty()) {
                // The array is cut from the raw line, not built from tokens, because tokenizing
                // would lose its spacing and could drop the bracket. Without a closing bracket on
                // this line the ID is left unset.
                const qsizetype start = line.indexOf("/ID");
                const qsizetype end = line.indexOf(']', start);
                if (start >= 0 && end > start)
                    t.Id = line.mid(start, end - start + 1);
            }
        }
    }
}

// An ordinary file is followed from the newest section through /Prev to the oldest. A linearized
// file stops after its second section, without reading that section's trailer.
void TPDFSource::ReadXrefSections(bool linearized) {
    std::unordered_set<std::int64_t> visited;
    std::int64_t section = startXref_;
    for (bool first = true;; first = false) {
        if (!visited.insert(section).second)
            fail(kPDFXref);  // a /Prev chain that loops
        const std::int64_t after = ReadXrefSection(section, linearized && first);
        if (linearized && !first)
            return;
        const Trailer t = ReadPDFTrailer(after);
        if (t.Root != 0)
            root_ = t.Root;
        // Info and ID found in the last trailer are kept; older trailers just fill a gap.
        if (info_.isEmpty())
            info_ = t.Info;
        if (id_.isEmpty())
            id_ = t.Id;
        if (linearized && t.Size != TableSize())
            fail(kPDFLinearized);
        if (t.Prev == 0)
            return;
        section = t.Prev;
    }
}

// Reads one section at `pos`; returns the position after the line that ended it.
std::int64_t TPDFSource::ReadXrefSection(std::int64_t pos, bool sizeFromHeaders) {
    QByteArray line;
    // An offset that lands on blanks before the keyword yields one empty line, which is tolerated.
    if (pos < 0 || !ReadPDFLine(data_, pos, line) || (line.isEmpty() && !ReadPDFLine(data_, pos, line)) ||
        line != "xref")
        fail(kPDFXref);
    for (;;) {
        if (!ReadPDFLine(data_, pos, line))
            fail(kPDFXref);
        const std::vector<QByteArray> tokens = PDFTokens(line);
        std::int64_t first = 0, count = 0;
        // A line that does not begin with two numbers ends the section, normally "trailer". It is
        // already consumed, so the caller's ReadPDFTrailer continues with the dictionary.
        if (tokens.size() < 2 || !toNumber(tokens[0], first) || !toNumber(tokens[1], count))
            return pos;
        // An entry takes about 20 bytes, so the file size bounds the object numbers. This has to
        // precede the assign below, or a bogus header could request an enormous table.
        if (first < 0 || count < 0 || first + count > data_.size() / 20 + 1)
            fail(kPDFXref);
        // A header "20 5" makes a table of 25 entries; 0 to 19 stay absent until the second
        // section supplies them.
        if (sizeFromHeaders)
            table_.assign(std::size_t(first + count), Entry{});
        if (first + count > TableSize())
            fail(kPDFXref);  // object numbers beyond the table
        for (std::int64_t k = 0; k < count; ++k) {
            if (!ReadPDFLine(data_, pos, line))
                fail(kPDFXref);
            const std::vector<QByteArray> entry = PDFTokens(line);
            std::int64_t offset = 0, generation = 0;
            if (entry.size() != 3 || !toNumber(entry[0], offset) || !toNumber(entry[1], generation) ||
                offset < 0 || generation < 0 || generation > INT32_MAX || (entry[2] != "f" && entry[2] != "n"))
                fail(kPDFXref);
            Entry& e = table_[std::size_t(first + k)];
            // The newest section is read first: its in-use entries win.
            if (!e.Present || e.Free) {
                e.Present = true;
                e.Offset = offset;
                e.Generation = std::int32_t(generation);
                e.Free = entry[2] == "f";
            }
        }
    }
}

// Callers index table_ or narrow the number to 32 bits right after this, so it must come first.
// Object 0 and free entries are refused too.
void TPDFSource::CheckObjectNumber(std::int64_t number, const char* message) const {
    if (number < 1 || number >= TableSize() || table_[std::size_t(number)].Free)
        fail(message);
}

// Returns the trimmed lines from the header up to and including "endobj". The header must carry
// the requested number, which catches a table whose offsets point at the wrong object.
std::vector<QByteArray> TPDFSource::ObjectLines(std::int32_t number, const char* message) const {
    CheckObjectNumber(number, message);
    std::int64_t pos = table_[std::size_t(number)].Offset;
    std::vector<QByteArray> lines;
    QByteArray line;
    std::int64_t header = -1;
    if (!ReadPDFLine(data_, pos, line) || !isObjectHeader(PDFTokens(line), &header) ||
        header != number)
        fail(message);
    lines.push_back(line);
    for (;;) {
        // An object ends at "endobj"; meeting the next object or the end first means the
        // layout is not one this reader can take.
        if (!ReadPDFLine(data_, pos, line))
            fail(message);
        if (line.startsWith("xref") || line.startsWith("trailer") || line.startsWith("startxref"))
            fail(message);
        const std::vector<QByteArray> tokens = PDFTokens(line);
        if (isObjectHeader(tokens))
            fail(message);
        lines.push_back(line);
        // The keyword must stand alone: after ">> endobj" reading goes on and fails at the next
        // object header.
        if (line == "endobj")
            return lines;
    }
}

void TPDFSource::ReadCatalog() {
    for (const QByteArray& line : ObjectLines(root_, kPDFNoPages)) {
        int p = 1;
        for (QByteArray token = NextPDFToken(line, p); !token.isEmpty(); token = NextPDFToken(line, p)) {
            if (token == "/Pages") {
                const std::int64_t pages = numberOr(NextPDFToken(line, p), kPDFNoPages);
                CheckObjectNumber(pages, kPDFNoPages);
                pagesRoot_ = std::int32_t(pages);
                return;
            }
        }
    }
    fail(kPDFNoPages);
}

// The page count of the page-tree root, and its kids as the first page order.
std::int32_t TPDFSource::ReadRootCount() {
    QByteArray kidsLine;
    std::int64_t count = -1;
    for (const QByteArray& line : ObjectLines(pagesRoot_, kPDFPages)) {
        const std::vector<QByteArray> tokens = PDFTokens(line);
        if (kidsLine.isEmpty() && hasToken(tokens, "/Kids"))
            kidsLine = line;
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i] == "/Count" && count < 0)
                count = numberOr(i + 1 < tokens.size() ? tokens[i + 1] : QByteArray(), kPDFPages);
    }
    // Every page is an object of its own.
    if (count < 0 || count >= TableSize() || kidsLine.isEmpty())
        fail(kPDFPages);
    pages_ = ReadPDFKids(kidsLine, pagesRoot_, std::int32_t(count));
    return std::int32_t(count);
}

std::vector<std::int32_t> TPDFSource::ReadPDFKids(const QByteArray& kidsLine, std::int32_t node,
                                                  std::int32_t limit) {
    // The search starts at 5, the length of "/Kids".
    const qsizetype bracket = kidsLine.indexOf('[', 5);
    if (bracket < 0)
        fail(kPDFPages);
    std::vector<std::int32_t> kids;
    // One step moves past the bracket and one converts to the 1-based position: in "/Kids [3 0 R]"
    // the bracket is at index 6, so p is 8 and reads "3".
    int p = int(bracket) + 2;
    for (;;) {
        // Once the limit is reached, only the closing bracket or the end of the line may follow; a
        // further kid means the counts disagree.
        if (std::int32_t(kids.size()) == limit) {
            const QByteArray next = NextPDFToken(kidsLine, p);
            if (!next.isEmpty() && next != "]")
                fail(kPDFPages);
            break;
        }
        const QByteArray token = NextPDFToken(kidsLine, p);
        if (token.isEmpty() || token == "]")
            break;
        const std::int64_t kid = numberOr(token, kPDFPages);
        CheckObjectNumber(kid, kPDFPages);
        // A node cannot be its own kid, and references with a generation other than 0 are refused.
        if (kid == node || NextPDFToken(kidsLine, p) != "0")
            fail(kPDFPages);
        const QByteArray r = NextPDFToken(kidsLine, p);
        if (r != "R" && r != "R]")
            fail(kPDFPages);
        kids.push_back(std::int32_t(kid));
        if (r == "R]")
            break;
    }
    // Parents are recorded after the whole array has passed its checks.
    for (const std::int32_t kid : kids)
        table_[std::size_t(kid)].Parent = node;
    return kids;
}

// Replaces intermediate nodes by their kids until only pages are left. A node is expanded at
// most once (a cycle fails) and the order never grows past the page count.
void TPDFSource::FlattenPageTree(std::int32_t count) {
    // Remembers the leaves found so far, so later passes copy them without parsing their objects
    // again.
    std::vector<char> isPage(table_.size(), 0);
    std::vector<char> expanded(table_.size(), 0);
    expanded[std::size_t(pagesRoot_)] = 1;
    // Each pass replaces nodes in place, which preserves reading order: from [4, 7], where 4 has
    // kids 5 and 6, the first pass gives [5, 6, 7]. The second finds 5 and 6 to be pages, changes
    // nothing and ends the loop.
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<std::int32_t> order;
        order.reserve(pages_.size());
        for (const std::int32_t object : pages_) {
            if (isPage[std::size_t(object)]) {
                order.push_back(object);
                continue;
            }
            QByteArray kidsLine;
            for (const QByteArray& line : ObjectLines(object, kPDFPages)) {
                const std::vector<QByteArray> tokens = PDFTokens(line);
                if (!tokens.empty() && tokens[0] == "/Kids") {
                    kidsLine = line;
                    break;
                }
                if (hasToken(tokens, "/Kids"))
                    fail(kPDFPages);  // a node whose kids do not begin a line
            }
            // An object without /Kids counts as a page; its /Type is not examined.
            if (kidsLine.isEmpty()) {
                isPage[std::size_t(object)] = 1;
                order.push_back(object);
                continue;
            }
            if (expanded[std::size_t(object)])
                fail(kPDFPages);  // the tree loops
            expanded[std::size_t(object)] = 1;
            const std::vector<std::int32_t> kids = ReadPDFKids(kidsLine, object, count);
            order.insert(order.end(), kids.begin(), kids.end());
            if (std::int32_t(order.size()) > count)
                fail(kPDFPages);
            changed = true;
        }
        pages_ = std::move(order);
    }
    // A page listed twice is refused, since table_ holds a single parent per object.
    std::vector<char> seen(table_.size(), 0);
    for (const std::int32_t page : pages_)
        if (seen[std::size_t(page)]++)
            fail(kPDFPages);
    // The leaves found must match the root's /Count exactly, which also catches kids lost from an
    // array that continued on another line.
    if (std::int32_t(pages_.size()) != count)
        fail(kPDFPages);
}

}  // namespace pixmoor::imagebox
