/*
 * Drives the font and colour dialogs from the inside: a callback is handed to whenModal first,
 * then the call that opens the dialog is made, and the callback inspects, edits and closes the
 * dialog so that the call can return. What the callback copies out is checked after the call.
 * Flags in the results are 0 or -1, and colours are numbers with red in the lowest byte. An
 * accepted size or colour is the starting point of the following dialog, so the calls within a
 * test depend on their order.
 */
#include "core/dialogs/modCommonDialogAPI.h"
#include "platform/ui/CommandButton.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGuiApplication>
#include <QScreen>

using namespace pixmoor;
using namespace pixmoor::modCommonDialogAPI;
using test::whenModal;

// Exact halves go to the even neighbour, so 10.5 gives 10 while 11.5 and 12.5 both give 12. The
// bold flag turns on just above weight 400: 400 gives 0 and 401 gives -1.
TEST(FontResult, SizeRoundsHalvesToEvenAndBoldMeansHeavierThanNormal) {
    struct Case {
        double points;
        int weight;
        std::int16_t size;
        std::int16_t bold;
    } cases[] = {
        {10.5, 400, 10, 0}, {11.5, 401, 12, -1}, {12.5, 700, 12, -1}, {8.0, 300, 8, 0},
        {10.44, 400, 10, 0},  // 104.4 tenths count as 104
    };
    for (const Case& c : cases) {
        QFont font("DejaVu Sans");
        font.setPointSizeF(c.points);
        font.setWeight(QFont::Weight(c.weight));
        const tSelectedFont result = fncSelectedFont(font, 0x0000FF);
        EXPECT_EQ(result.intSize, c.size) << c.points;
        EXPECT_EQ(result.blnBold, c.bold) << c.weight;
        EXPECT_EQ(result.blnCanceled, 0);
        EXPECT_EQ(result.lngColor, 0x0000FF);
    }
    // Italic and strikeout are set and underline is not, so a mix-up between the three flags would
    // show.
    QFont styled("DejaVu Sans");
    styled.setItalic(true);
    styled.setStrikeOut(true);
    const tSelectedFont result = fncSelectedFont(styled, 0);
    EXPECT_EQ(result.strFontName, "DejaVu Sans");
    EXPECT_EQ(result.blnItalic, -1);
    EXPECT_EQ(result.blnStrikeout, -1);
    EXPECT_EQ(result.blnUnderline, 0);
}

TEST(FontDialog, StartsAtTheLastSizeInAquaAndCancelGivesAnEmptyRecord) {
    QFont shown;
    whenModal<QFontDialog>([&shown](QFontDialog& dialog) {
        auto* colors = dialog.findChild<QComboBox*>("cboFontColor");
        // ASSERT_NE leaves its function with a plain return, so the callback has to return void.
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->currentText(), "Aqua");
        colors->setCurrentIndex(colors->findText("Red"));
        QFont chosen = dialog.currentFont();
        chosen.setPointSize(14);
        chosen.setUnderline(true);
        dialog.setCurrentFont(chosen);
        // Read back after the change, so the family expected below is the one the dialog really
        // holds.
        shown = dialog.currentFont();
        dialog.accept();
    });
    const tSelectedFont ok = fncShowFont(nullptr, "DejaVu Sans", -1);
    EXPECT_EQ(ok.blnCanceled, 0);
    EXPECT_EQ(ok.strFontName, shown.family());
    EXPECT_EQ(ok.intSize, 14);
    EXPECT_EQ(ok.blnUnderline, -1);
    EXPECT_EQ(ok.lngColor, 0x0000FF);

    double startSize = 0;
    QString startColor;
    whenModal<QFontDialog>([&](QFontDialog& dialog) {
        startSize = dialog.currentFont().pointSizeF();
        startColor = dialog.findChild<QComboBox*>("cboFontColor")->currentText();
        dialog.reject();
    });
    // The accepted size 14 is carried into this dialog, but the accepted Red is not: the list is
    // back at Aqua.
    const tSelectedFont cancelled = fncShowFont(nullptr, "DejaVu Sans", 0);
    EXPECT_EQ(startSize, 14.0);
    EXPECT_EQ(startColor, "Aqua");
    EXPECT_EQ(cancelled.blnCanceled, -1);
    EXPECT_EQ(cancelled.strFontName, "");
    EXPECT_EQ(cancelled.intSize, 0);
    EXPECT_EQ(cancelled.blnUnderline, 0);
    EXPECT_EQ(cancelled.lngColor, 0);
}

TEST(ColorDialog, OkGivesTheColourAndNextTimeStartsThereCancelGivesZero) {
    QWidget owner;
    owner.setGeometry(100, 80, 600, 400);
    owner.show();
    QPoint centre;
    whenModal<QColorDialog>([&centre](QColorDialog& dialog) {
        // Qt has 16 custom colour slots, so 0 and 15 are the first and the last.
        EXPECT_EQ(QColorDialog::customColor(0), QColor(254, 254, 254));
        EXPECT_EQ(QColorDialog::customColor(15), QColor(254, 254, 254));
        centre = dialog.frameGeometry().center();
        dialog.setCurrentColor(Qt::white);
        dialog.accept();
    });
    const tSelectedColor white = fncShowColor(&owner, -1);
    EXPECT_EQ(white.lngColor, 16777215);
    EXPECT_EQ(white.blnCanceled, 0);
    // Whole-pixel centres can differ slightly for odd frame sizes, hence a tolerance of 2 for both
    // axes together.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);

    QColor start;
    whenModal<QColorDialog>([&start](QColorDialog& dialog) {
        start = dialog.currentColor();
        dialog.reject();
    });
    const tSelectedColor cancelled = fncShowColor(&owner, -1);
    EXPECT_EQ(start, QColor(Qt::white));
    EXPECT_EQ(cancelled.lngColor, 0);
    EXPECT_EQ(cancelled.blnCanceled, -1);
}

TEST(ColorDialog, TheColourButtonTakesAChosenColourOnly) {
    ui::CommandButton button;
    // The top bit makes this value negative, so no 24-bit colour can equal it, and cancelling must
    // leave it untouched.
    button.setBackColor(std::int32_t(0x8000000E));
    whenModal<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(fncShowColorDialog(nullptr, &button));
    EXPECT_EQ(button.BackColor(), std::int32_t(0x8000000E));

    whenModal<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog.accept();
    });
    EXPECT_TRUE(fncShowColorDialog(nullptr, &button));
    // Red 0x12 is the low byte, green 0x34 the middle one and blue 0x56 the high one.
    EXPECT_EQ(button.BackColor(), 0x563412);
}
