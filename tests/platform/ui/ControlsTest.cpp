#include "platform/ui/ColorSwatchDelegate.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Err.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QWidget>

using namespace pixmoor::ui;
namespace vb = pixmoor::vb;

TEST(ProgressBar, RangeRulesOfTheControl) {
    QWidget window;  // never shown: the bar's own Visible still changes
    ProgressBar bar(&window);
    bar.hide();
    EXPECT_FALSE(bar.Visible());
    bar.setMax(3);
    bar.setValue(0);
    bar.show();
    EXPECT_TRUE(bar.Visible());
    bar.setValue(3);
    EXPECT_EQ(bar.value(), 3);
    EXPECT_THROW(bar.setValue(4), vb::Err);
    EXPECT_THROW(bar.setValue(-1), vb::Err);
    EXPECT_THROW(bar.setMax(-1), vb::Err);
    bar.setMax(1);  // the value follows a shorter range
    EXPECT_EQ(bar.Value(), 1);
    bar.setMax(0);  // no items: an empty bar, not a busy one
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.maximum(), 1);
    EXPECT_EQ(bar.value(), 0);
}

TEST(PictureBox, PictureDrawingClsAndImage) {
    PictureBox box;
    box.setAutoSize(true);
    box.setBackColor(Qt::white);
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    box.setPicture(pixmoor::gdi::Picture::fromImage(red));
    box.setTag("/pics/a.jpg");
    EXPECT_EQ(box.size(), QSize(4, 3));
    EXPECT_EQ(box.Tag(), "/pics/a.jpg");

    box.surface().setPixel(1, 1, qRgb(0, 0, 255));
    EXPECT_EQ(box.Image()->image().pixel(1, 1), qRgb(0, 0, 255));

    // A larger box keeps the drawing and shows the back colour beyond the picture.
    box.resize(6, 3);
    EXPECT_EQ(box.surface().pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(box.surface().pixel(5, 0), qRgb(255, 255, 255));

    box.Cls();
    EXPECT_EQ(box.surface().pixel(1, 1), qRgb(255, 0, 0));
    box.setPicture(nullptr);
    box.Cls();
    EXPECT_EQ(box.Picture(), nullptr);
    EXPECT_EQ(box.Image()->image().pixel(1, 1), qRgb(255, 255, 255));
}

// A colour button keeps its caption readable: light letters on a dark face, dark on a light
// one; a colour cell of a list shows a swatch of the colour it holds.
TEST(ColourFaces, CaptionsStayReadableAndColourCellsShowTheirColour) {
    for (const auto& [colour, light] : {std::pair{0x000000, true}, std::pair{0xFFFFFF, false}}) {
        CommandButton button(QStringLiteral("Border Color"));
        button.resize(160, 26);
        button.setBackColor(colour);
        const QImage face = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor back = translateOleColor(colour);
        int letters = 0;
        for (int y = 6; y < 20; ++y)
            for (int x = 10; x < 150; ++x) {
                const int grey = qGray(face.pixel(x, y));
                letters += light ? grey > 200 : grey < 60;
            }
        EXPECT_GT(letters, 30) << back.name().toStdString();
    }
    EXPECT_EQ(ColorSwatchDelegate::fncCellColor(QStringLiteral("255")), QColor(255, 0, 0));
    EXPECT_EQ(ColorSwatchDelegate::fncCellColor(QStringLiteral("-2147483634")),
              translateOleColor(std::int32_t(0x8000000E)));
    EXPECT_FALSE(ColorSwatchDelegate::fncCellColor(QStringLiteral("red")).isValid());
}
