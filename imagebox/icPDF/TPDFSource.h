#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace pixmoor::imagebox {

// Line and token reading of PDF documents laid out one dictionary entry per line.

// Reads the next line from `pos`: line ends (CR or LF) before it are skipped, the line ends at
// the next CR or LF (consumed) or at the end of the data, and blanks and control characters
// are trimmed from both ends. Returns false, leaving `pos`, when no byte is left to read.
bool ReadPDFLine(const QByteArray& data, std::int64_t& pos, QByteArray& line);

// The next token of a line from the 1-based `position`, which it advances. Blanks separate
// tokens; "/" and "[" begin a new token and end the one being collected ("/" is then not
// consumed, "[" is consumed and dropped); "]", "<" and ">" are ordinary characters. Past the
// end of the line the token is empty.
QByteArray NextPDFToken(const QByteArray& line, int& position);

// Every token of a line, in order.
std::vector<QByteArray> PDFTokens(const QByteArray& line);

// What the page inserter learns of a source document: its newest trailer, the object table
// rebuilt from every cross-reference section, and the page tree flattened into page order.
// Every structure is checked against the data (object numbers below the table size, offsets
// inside the data, no loops in the /Prev chain or the page tree); a source it cannot take
// safely throws EPDFError with one of the inserter's messages and nothing is changed.
class TPDFSource {
public:
    struct Entry {
        std::int64_t Offset = 0;
        std::int32_t Generation = 0;
        bool Present = false;
        bool Free = false;
        std::int32_t Parent = 0;  // page-tree node whose /Kids lists the object; 0 unknown
    };

    explicit TPDFSource(const QByteArray& data);

    const QByteArray& Data() const { return data_; }
    // Size of the object table: the number the first new object gets.
    std::int32_t TableSize() const { return std::int32_t(table_.size()); }
    const Entry& Object(std::int32_t number) const { return table_[std::size_t(number)]; }
    std::int32_t Root() const { return root_; }
    std::int32_t PagesRoot() const { return pagesRoot_; }
    std::int64_t StartXref() const { return startXref_; }
    // The newest trailer's /Info reference ("5 0 R") and /ID array, empty when it has none.
    const QByteArray& InfoReference() const { return info_; }
    const QByteArray& IdArray() const { return id_; }
    // Page object numbers in document order.
    const std::vector<std::int32_t>& Pages() const { return pages_; }

    // The lines of an object from its table offset up to and including "endobj", trimmed.
    // Throws EPDFError(message) when the object is not there or does not end.
    std::vector<QByteArray> ObjectLines(std::int32_t number, const char* message) const;

private:
    struct Trailer {
        std::int64_t Size = -1;
        std::int32_t Root = 0;
        std::int64_t Prev = 0;
        std::int64_t StartXref = -1;
        QByteArray Info;
        QByteArray Id;
    };

    bool IsLinearized() const;
    std::int64_t FindTrailer() const;
    Trailer ReadPDFTrailer(std::int64_t pos) const;
    void ReadXrefSections(bool linearized);
    std::int64_t ReadXrefSection(std::int64_t pos, bool sizeFromHeaders);
    void ReadCatalog();
    std::int32_t ReadRootCount();
    std::vector<std::int32_t> ReadPDFKids(const QByteArray& kidsLine, std::int32_t node,
                                          std::int32_t limit);
    void FlattenPageTree(std::int32_t count);
    void CheckObjectNumber(std::int64_t number, const char* message) const;

    QByteArray data_;
    std::vector<Entry> table_;
    std::int32_t root_ = 0;
    std::int32_t pagesRoot_ = 0;
    std::int64_t startXref_ = 0;
    QByteArray info_;
    QByteArray id_;
    std::vector<std::int32_t> pages_;
};

}  // namespace pixmoor::imagebox
