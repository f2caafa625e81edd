#pragma once

#include "generators/AlbumValues.h"

#include <QStringList>

namespace pixmoor {

// The album's "index.htm": the head and the opened thumbnail table, one cell line per basket
// row with the row breaks, and the closing lines. Built line by line in memory, written once.
class AlbumIndexPage {
public:
    // Lines 1 to 15: comment, head, body, title and the opened table.
    explicit AlbumIndexPage(const AlbumValues& values);

    // Row breaking before each cell: the cell that makes the column counter reach `perRow`
    // closes its table row. Returns whether it does (the counter restarts).
    bool fncClosesRow(std::int32_t perRow);

    // Appends a row's cell; a cell that closes its row is followed by "</tr>", "<tr>" and an
    // empty line.
    void subAddCell(const AlbumRow& row, bool closesRow);

    // The finished page: the lines so far, then the closing lines.
    QStringList fncLines() const;

    // The one-line thumbnail cell of a row.
    static QString fncThumbnailCell(const AlbumValues& values, const AlbumRow& row);

private:
    const AlbumValues& values_;
    QStringList lines_;
    std::int32_t column_ = 0;
};

}  // namespace pixmoor
