#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pixmoor {

// The grid of the thumbnail pages: what one run of the page builder keeps (margins, the room
// of the title, columns and rows, the gaps of uniform placement and the next cell), with the
// checks before a run, the grid and the walk from cell to cell. Pure arithmetic: the dialog
// draws what it says.
struct ThumbnailPageLayout {
    std::int32_t PageWidth = 0;
    std::int32_t PageHeight = 0;
    std::int32_t ThumbWidth = 0;
    std::int32_t ThumbHeight = 0;
    std::int16_t MarginTop = 0;
    std::int16_t MarginLeft = 0;
    std::int16_t MarginRight = 0;
    std::int16_t MarginBottom = 0;
    // The height kept free for the title at the top of a page (its height + 10, or 0).
    std::int16_t TitleReserve = 0;
    bool Uniform = false;

    std::int16_t Columns = 0;
    std::int16_t Rows = 0;
    std::int16_t GapX = 0;
    std::int16_t GapY = 0;
    std::int32_t CellX = 0;
    std::int32_t CellY = 0;
    // Thumbnails placed so far in the run; a row ends after every Columns of them.
    std::int64_t Placed = 0;

    // A check that refuses the run: its message and whether it carries the information icon.
    struct Refusal {
        QString message;
        bool information = false;
    };
    // The first failing check, in order: the free width and height must exceed the thumbnail,
    // the thumbnail must be at least 30 x 30, the page at least 300 x 200.
    std::optional<Refusal> fncCheck() const;

    // Columns and rows of the free area and, with uniform placement, the gaps that share out
    // the spare room.
    void subGrid();
    // The first cell of a page, below the title.
    void subFirstCell();
    // After a thumbnail of w x h went into the cell: the next cell. True when the next cell
    // lies below the last row a page holds (PageHeight - ThumbHeight; the bottom margin takes
    // no part), so that a new page begins.
    bool fncAdvance(std::int32_t w, std::int32_t h);

    // The integer part of the text before the last `separator` (the whole text without one);
    // 0 when it is no 16-bit number.
    static std::int16_t fncGetLittleEndian(const QString& text, const QString& separator);

    // Where `count` thumbnails of the thumbnail size go, page by page (0-based), each page
    // keeping `TitleReserve` at its top.
    struct Cell {
        int page = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    std::vector<Cell> fncCells(int count) const;
};

}  // namespace pixmoor
