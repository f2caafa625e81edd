/*
 * Runs the key filter, the field helpers and the drag panning on real Qt widgets that are never
 * shown. The key and clamp tests are tables fed through one loop, so a new rule needs only a new
 * row. Panning keeps its state outside the widgets, in the gblnPanning and start position globals
 * and in the application's override cursor, so it has to be stopped before the next test begins.
 * Mouse positions go in as twips, written here as pixels times twipsPerPixel(), while scroll bar
 * values are expected in pixels.
 */
#include "core/helpers/modGenericFunctions.h"
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>

using namespace pixmoor::modGenericFunctions;

// An extra of -1 admits no further key. Any other extra admits exactly that one code: 45 is '-',
// so '-' passes with it while '+' (43) is still refused.
TEST(modGenericFunctions, KeyFilterPassesDigitsBackspaceAndTheExtraCharacterOnly) {
    struct Case {
        int key;
        int extra;
        bool passes;
    };
    const Case cases[] = {
        {'0', -1, true},  {'9', -1, true},  {8, -1, true},    {'-', -1, false}, {'-', 45, true},
        {'a', 45, false}, {' ', -1, false}, {'.', -1, false}, {',', -1, false}, {13, -1, false},
        {22, -1, false},  {'/', -1, false}, {':', -1, false}, {'+', 45, false},
    };
    for (const Case& c : cases) {
        // The filter changes the key in place and signals a refusal by setting it to 0, so it gets
        // a copy and c.key stays intact for the comparison.
        std::int16_t key = static_cast<std::int16_t>(c.key);
        subNumericKeyFilter(key, static_cast<std::int16_t>(c.extra));
        EXPECT_EQ(key, c.passes ? c.key : 0) << "key " << c.key << " extra " << c.extra;
    }
}

TEST(modGenericFunctions, ClampKeepsTheFieldInRangeAndTreatsUnreadableTextAsTooLarge) {
    struct Case {
        const char* text;
        const char* after;
    };
    // Only a value out of range is rewritten, which is why "050" keeps its leading zero. "-5" is
    // readable and goes up to 30, but "-40000", below the 16-bit minimum of -32768, counts as
    // unreadable and ends at 300. Among the fractions, 29.4 reads as 29 and is raised, 29.5 reads
    // as 30 and stays, 300.5 reads as the even 300 and stays, and 300.6 reads as 301 and is
    // lowered.
    const Case cases[] = {
        {"0", "30"},
        {"12", "30"},
        {"500", "300"},
        {"99999", "300"},
        {"-", "300"},
        {"", "300"},
        {"1-2", "300"},
        {"-40000", "300"},
        {"-5", "30"},
        {"150", "150"},
        {"050", "050"},
        {"300", "300"},
        {"30", "30"},
        {"abc", "300"},
        // Read rounded half to even; a number in range keeps its text.
        {"29.4", "30"},
        {"29.5", "29.5"},
        {"300.5", "300.5"},
        {"300.6", "300"},
    };
    QLineEdit field;
    for (const Case& c : cases) {
        field.setText(c.text);
        subClampValue(&field, 30, 300);
        EXPECT_EQ(field.text(), c.after) << "from \"" << c.text << "\"";
    }
}

TEST(modGenericFunctions, EmptiedFieldIsRefilledWithItsDefaultSelected) {
    QLineEdit field;
    field.setText("77");
    subDefaultIfEmpty(&field, "55");
    EXPECT_EQ(field.text(), "77");

    field.setText("");
    subDefaultIfEmpty(&field, "55");
    EXPECT_EQ(field.text(), "55");
    EXPECT_EQ(field.selectedText(), "55");

    // The next key replaces the whole default.
    field.insert("4");
    EXPECT_EQ(field.text(), "4");

    field.setText("1234");
    // Selecting everything first makes the call's effect visible: the selection must be gone
    // afterwards, not just the caret at the end.
    field.selectAll();
    subCaretToEnd(&field);
    EXPECT_FALSE(field.hasSelectedText());
    EXPECT_EQ(field.cursorPosition(), 4);
}

namespace {

// Both bars start at 100, away from either end, so a drag can move them in both directions.
struct PanBars {
    PanBars() {
        // The ranges must be set before the values: a new QScrollBar ends at 99 and would cut the
        // 100 down.
        horizontal.setRange(0, 400);
        vertical.setRange(0, 300);
        horizontal.setValue(100);
        vertical.setValue(100);
    }
    // Runs even when a failed ASSERT leaves the test early, so no panning flag or override cursor
    // leaks into the next test.
    ~PanBars() { subPanStop(nullptr); }
    QScrollBar horizontal{Qt::Horizontal};
    QScrollBar vertical{Qt::Vertical};
};

}  // namespace

// Each move adds the start position minus the current position to the bar's present value, and the
// start itself stays put. From a start at 40, a move to 30 gives 100 + 10 = 110, and a move to 20
// then gives 110 + 20 = 130, not 120.
TEST(modGenericFunctions, PanningMovesEnabledBarsByTheDistanceFromTheStart) {
    PanBars bars;
    const int tpp = pixmoor::ui::twipsPerPixel();
    // Not panning yet: nothing moves.
    subPanMove(nullptr, 0, 0, &bars.horizontal, &bars.vertical);
    EXPECT_EQ(bars.horizontal.value(), 100);

    QImage cursor(16, 16, QImage::Format_ARGB32);
    cursor.fill(Qt::black);
    subPanStart(nullptr, pixmoor::gdi::Picture::fromImage(cursor), 40 * tpp, 30 * tpp);
    EXPECT_EQ(gblnPanning, -1);
    EXPECT_FLOAT_EQ(gsngPanStartX, 40);
    EXPECT_FLOAT_EQ(gsngPanStartY, 30);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);

    // Dragging left and up by (10, 5) converted units scrolls right and down by as much.
    subPanMove(nullptr, 30 * tpp, 25 * tpp, &bars.horizontal, &bars.vertical);
    EXPECT_EQ(bars.horizontal.value(), 110);
    EXPECT_EQ(bars.vertical.value(), 105);

    // A disabled bar stays.
    bars.vertical.setEnabled(false);
    // The y of 0 asks the vertical bar for 30 more, so its unchanged 105 is due to its being
    // disabled and not to a lack of movement.
    subPanMove(nullptr, 20 * tpp, 0, &bars.horizontal, &bars.vertical);
    EXPECT_EQ(bars.horizontal.value(), 130);
    EXPECT_EQ(bars.vertical.value(), 105);

    subPanStop(nullptr);
    EXPECT_EQ(gblnPanning, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    subPanMove(nullptr, 0, 0, &bars.horizontal, &bars.vertical);
    EXPECT_EQ(bars.horizontal.value(), 130);
}

// A target outside the range is refused whole, not cut to the nearest end, and each bar is judged
// by itself.
TEST(modGenericFunctions, PanningPastTheEndOfARangeLeavesThatBar) {
    PanBars bars;
    const int tpp = pixmoor::ui::twipsPerPixel();
    subPanStart(nullptr, nullptr, 500 * tpp, 10 * tpp);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // no picture: pointer unchanged
    // 100 + 500 is past 400: the horizontal bar refuses; the vertical one moves.
    subPanMove(nullptr, 0, 0, &bars.horizontal, &bars.vertical);
    EXPECT_EQ(bars.horizontal.value(), 100);
    EXPECT_EQ(bars.vertical.value(), 110);
    // Below the minimum likewise.
    subPanMove(nullptr, 0, 200 * tpp, &bars.horizontal, &bars.vertical);
    // The target would be 110 + (10 - 200) = -80, below the minimum of 0.
    EXPECT_EQ(bars.vertical.value(), 110);
}
