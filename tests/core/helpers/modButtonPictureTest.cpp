#include "core/helpers/modButtonPicture.h"
#include "platform/gdi/Picture.h"
#include "platform/ui/PictureBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

using namespace pixmoor;
using namespace pixmoor::modButtonPicture;

namespace {

// A 20 x 20 picture: white with a black 10 x 10 square in the middle.
gdi::PicturePtr squarePicture() {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return gdi::Picture::fromImage(image);
}

}  // namespace

// The caption is padded to the face's inner width (inside the style's frame, where the
// caption is drawn) less the margin, so that it ends inside the face at its right.
TEST(modButtonPicture, CaptionIsPaddedToTheFacesInnerWidthLessTheMargin) {
    struct Case {
        const char* caption;
        int width;
        int margin;
    };
    const Case cases[] = {{"Save", 120, 11}, {"&Save", 120, 5}, {"Open the folder", 160, 11}};
    for (const Case& c : cases) {
        QWidget form;
        QPushButton button(c.caption, &form);
        button.resize(c.width, 30);
        QStyleOptionButton face;
        face.initFrom(&button);
        face.rect = button.rect();
        const int inner =
            button.style()->subElementRect(QStyle::SE_PushButtonContents, &face, &button).width();
        ASSERT_LT(inner, c.width);
        ui::PictureBox box(&form);
        subSetButtonPicture(&button, &box);
        const QFontMetrics metrics(box.font());
        const QString padded = button.text();
        ASSERT_TRUE(padded.endsWith(c.caption));
        ASSERT_TRUE(padded.startsWith(' '));
        // The first padding that reaches inner - margin, and not one blank more.
        EXPECT_GE(metrics.horizontalAdvance(padded), inner - c.margin) << c.caption;
        EXPECT_LT(metrics.horizontalAdvance(padded.mid(1)), inner - c.margin) << c.caption;
        EXPECT_LE(metrics.horizontalAdvance(padded), inner) << c.caption;
    }
    // A caption already wider than its button gets one blank.
    QPushButton wide("A caption much wider than its button");
    wide.resize(20, 30);
    ui::PictureBox box;
    subSetButtonPicture(&wide, &box);
    EXPECT_EQ(wide.text(), " A caption much wider than its button");
    EXPECT_TRUE(box.isHidden());
    EXPECT_TRUE(box.AutoSize());
    EXPECT_EQ(box.BackColor(), QColor(Qt::white));
}

TEST(modButtonPicture, PictureIsAndedAtTheLeftUntilRemoved) {
    QWidget form;
    form.resize(200, 100);
    QPushButton button("Go", &form);
    button.setGeometry(10, 10, 100, 30);
    ui::PictureBox box(&form);
    box.setPicture(squarePicture());
    form.show();
    QApplication::processEvents();
    const QImage plain = button.grab().toImage().convertToFormat(QImage::Format_RGB32);

    subSetButtonPicture(&button, &box);
    EXPECT_EQ(button.property("PctOBJ").value<QObject*>(), &box);
    EXPECT_NE(button.property("lpPROC").value<QObject*>(), nullptr);
    const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture's top left is at (5, 30 / 2 - 20 / 2) = (5, 5): its black square covers
    // (10..19, 10..19); white leaves the face as it was.
    EXPECT_EQ(shown.pixel(15, 15), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(7, 7), plain.pixel(7, 7));
    EXPECT_EQ(shown.pixel(22, 22), plain.pixel(22, 22));

    const QString padded = button.text();
    subRemoveButtonPicture(&button);
    EXPECT_FALSE(button.property("PctOBJ").isValid());
    EXPECT_FALSE(button.property("lpPROC").isValid());
    EXPECT_EQ(button.text(), padded);
    const QImage after = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(after.pixel(15, 15), qRgb(0, 0, 0));
}

// The face is drawn in the button's own font: right of its picture a picture button shows
// exactly what the plain button with the same caption and font shows.
TEST(modButtonPicture, TheCaptionIsDrawnInTheButtonsFont) {
    QWidget form;
    form.resize(400, 100);
    QFont large = QApplication::font();
    large.setPointSizeF(large.pointSizeF() * 0.7);
    QPushButton plain("Original", &form);
    QPushButton pictured("Original", &form);
    for (QPushButton* button : {&plain, &pictured}) {
        button->setFont(large);
        button->resize(170, 30);
    }
    plain.move(0, 0);
    pictured.move(0, 40);
    ui::PictureBox box(&form);
    box.setPicture(squarePicture());
    subSetButtonPicture(&pictured, &box);
    plain.setText(pictured.text());
    form.show();
    QApplication::processEvents();
    const QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = pictured.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), shown.size());
    // The caption's dark pixels stand at the same places.
    int caption = 0, differences = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 30; x < shown.width(); ++x) {
            const bool text = qGray(expected.pixel(x, y)) < 128;
            caption += text;
            differences += text != (qGray(shown.pixel(x, y)) < 128);
        }
    EXPECT_GT(caption, 20);
    EXPECT_EQ(differences, 0);
}
