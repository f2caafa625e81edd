/*
 * Works out where thumbnails go on fixed-size pages. fncCheck gives the reason a layout is
 * refused, subGrid turns the free area into columns, rows and gaps, and subFirstCell and
 * fncAdvance move the current cell. subGrid has to run before subFirstCell, which uses its gaps.
 * fncCells runs this whole sequence on a copy.
 */
#include "generators/ThumbnailPageLayout.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <cmath>

namespace pixmoor {
namespace {

// The integer part of a / b through its text, as the page builder takes it.
std::int16_t layoutIntegerPart(double quotient) {
    // Cuts the fraction instead of rounding it: 6.5 becomes the text "6.5", and the part before
    // the point gives 6.
    return ThumbnailPageLayout::fncGetLittleEndian(vb::CStr(std::fabs(quotient)), QStringLiteral("."));
}

}  // namespace

std::int16_t ThumbnailPageLayout::fncGetLittleEndian(const QString& text, const QString& separator) {
    const qsizetype at = text.lastIndexOf(separator);
    try {
        return vb::CInt(at < 0 ? text : text.left(at));
    } catch (const vb::Err&) {
        return 0;
    }
}

std::optional<ThumbnailPageLayout::Refusal> ThumbnailPageLayout::fncCheck() const {
    const double freeWidth = double(PageWidth) - MarginLeft - MarginRight;
    const double freeHeight = double(PageHeight) - MarginTop - MarginBottom - TitleReserve;
    if (!(freeWidth > ThumbWidth))
        return Refusal{QStringLiteral("The specified thumbnail width is too large for the page area!"), false};
    if (!(freeHeight > ThumbHeight))
        return Refusal{QStringLiteral("The specified thumbnail height is too large for the page area!"), false};
    if (ThumbWidth < 30)
        return Refusal{QStringLiteral("Thumbnail width should be at least 30 pixels!"), true};
    if (ThumbHeight < 30)
        return Refusal{QStringLiteral("Thumbnail height should be at least 30 pixels!"), true};
    if (PageWidth < 300)
        return Refusal{QStringLiteral("Page width should be at least 300 pixels!"), true};
    if (PageHeight < 200)
        return Refusal{QStringLiteral("Page height should be at least 200 pixels!"), true};
    return std::nullopt;
}

void ThumbnailPageLayout::subGrid() {
    const std::int32_t freeWidth = PageWidth - MarginLeft - MarginRight;
    const std::int32_t freeHeight = PageHeight - MarginTop - MarginBottom - TitleReserve;
    // A page 800 wide with side margins of 10 leaves 780; thumbnails 120 wide give 6.5, so 6
    // columns.
    Columns = layoutIntegerPart(double(freeWidth) / ThumbWidth);
    Rows = layoutIntegerPart(double(freeHeight) / ThumbHeight);
    GapX = 0;
    GapY = 0;
    if (Uniform) {
        const std::int32_t spareX = freeWidth - ThumbWidth * Columns;
        const std::int32_t spareY = freeHeight - ThumbHeight * Rows;
        // There is one gap more than there are columns, as both edges get one: 60 spare pixels
        // over 6 columns give 60 / 7, so 8.
        GapX = layoutIntegerPart(double(spareX) / (Columns + 1));
        GapY = layoutIntegerPart(double(spareY) / (Rows + 1));
    }
    Placed = 0;
}

void ThumbnailPageLayout::subFirstCell() {
    CellX = MarginLeft + GapX;
    CellY = MarginTop + GapY + TitleReserve;
}

bool ThumbnailPageLayout::fncAdvance(std::int32_t w, std::int32_t h) {
    ++Placed;
    // The test for Columns comes first because a remainder by zero is undefined.
    if (Columns > 0 && Placed % Columns == 0) {
        CellX = MarginLeft + GapX;
        CellY += h + GapY;
    } else {
        CellX += w + GapX;
    }
    // With a page height of 600 and thumbnails 100 high, a cell at 500 still fits and one at 501
    // starts a new page.
    return PageHeight - ThumbHeight < CellY;
}

std::vector<ThumbnailPageLayout::Cell> ThumbnailPageLayout::fncCells(int count) const {
    ThumbnailPageLayout walk = *this;
    walk.subGrid();
    walk.subFirstCell();
    std::vector<Cell> cells;
    int page = 0;
    for (int i = 0; i < count; ++i) {
        cells.push_back({page, walk.CellX, walk.CellY});
        // The page is turned after a cell is stored, so the next cell already belongs to the new
        // page.
        if (walk.fncAdvance(ThumbWidth, ThumbHeight)) {
            ++page;
            walk.subFirstCell();
        }
    }
    return cells;
}

}  // namespace pixmoor
