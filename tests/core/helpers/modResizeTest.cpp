/*
 * Checks how an image box is placed in a 400 x 300 container, how the scroll bars are set up for
 * it and how they move it. subFitImageBox() sizes and places the box and gives each bar its
 * enabled state and maximum; the two scroll functions then turn a bar's value into a box position.
 * FakeImageBox supplies the image sizes, so no picture has to be loaded. subCenterPicture() is
 * tested apart, as it works on plain widgets without bars.
 */
#include "core/helpers/modResize.h"
#include "platform/vb/Err.h"

#include <gtest/gtest.h>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

using namespace pixmoor::modResize;

namespace {

// An image box holding an image of a fixed size; with AutoZoom it zooms the image to fit the
// size it was given last, as the real box does.
class FakeImageBox : public FitImageBox {
public:
    // The widget is a child of the container but owned by this object, so the container must be
    // declared first and the box destroyed first. In the other order the container would delete a
    // member.
    FakeImageBox(QWidget* container, int width, int height, bool autoZoom)
        : box_(container), width_(width), height_(height), autoZoom_(autoZoom) {}
    QWidget* widget() override { return &box_; }
    bool AutoZoom() const override { return autoZoom_; }
    // Worked out from the widget's present size at every call, so the result changes as soon as
    // the box is resized.
    std::int32_t ZoomedWidth() const override { return int(width_ * zoom()); }
    std::int32_t ZoomedHeight() const override { return int(height_ * zoom()); }
    std::int32_t ImageWidth() const override { return width_; }
    std::int32_t ImageHeight() const override { return height_; }

private:
    // The smaller ratio keeps the whole image inside: 1600 x 400 in 400 x 300 gives min(0.25,
    // 0.75) = 0.25, hence 400 x 100.
    double zoom() const {
        return std::min(double(box_.width()) / width_, double(box_.height()) / height_);
    }
    QWidget box_;
    int width_, height_;
    bool autoZoom_;
};

}  // namespace

TEST(modResize, FitCentresSmallImagesAndScrollsLargeOnes) {
    struct Case {
        int imageW, imageH;
        bool autoZoom;
        QPoint at;
        QSize size;
        bool hEnabled, vEnabled;
        int hMax, vMax;
    };
    // A side that fits is centred, such as (400 - 200) / 2 = 100, and its bar is disabled with
    // maximum 0. A side that is too long starts at 0, and its bar's maximum is the overhang: 800 -
    // 400 = 400 and 600 - 300 = 300.
    const Case cases[] = {
        {200, 100, false, {100, 100}, {200, 100}, false, false, 0, 0},
        {800, 600, false, {0, 0}, {800, 600}, true, true, 400, 300},
        // Wider than the container only: centred vertically, scrolled horizontally.
        {1000, 100, false, {0, 100}, {1000, 100}, true, false, 600, 0},
        // With AutoZoom the zoomed size decides: 800 x 600 zoomed into 400 x 300 fits exactly.
        {800, 600, true, {0, 0}, {400, 300}, false, false, 0, 0},
        {1600, 400, true, {0, 100}, {400, 100}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        QWidget container;
        container.resize(400, 300);
        FakeImageBox box(&container, c.imageW, c.imageH, c.autoZoom);
        QScrollBar vertical(Qt::Vertical), horizontal(Qt::Horizontal);
        horizontal.setValue(0);
        // The vertical bar comes before the horizontal one. Both have the same type, so swapping
        // them would still compile.
        subFitImageBox(&container, box, &vertical, &horizontal);
        const QWidget* w = box.widget();
        EXPECT_EQ(w->pos(), c.at) << c.imageW << "x" << c.imageH;
        EXPECT_EQ(w->size(), c.size) << c.imageW << "x" << c.imageH;
        // isVisible() would be no use here, because the container is never shown.
        EXPECT_FALSE(w->isHidden());
        EXPECT_EQ(horizontal.isEnabled(), c.hEnabled);
        EXPECT_EQ(vertical.isEnabled(), c.vEnabled);
        EXPECT_EQ(horizontal.maximum(), c.hMax);
        EXPECT_EQ(vertical.maximum(), c.vMax);
    }
}

TEST(modResize, BarsMoveTheFittedBoxAndKeepTheirValueOnRefit) {
    QWidget container;
    container.resize(400, 300);
    FakeImageBox box(&container, 800, 600, false);
    QScrollBar vertical(Qt::Vertical), horizontal(Qt::Horizontal);
    subFitImageBox(&container, box, &vertical, &horizontal);
    // Setting a value does not move the box by itself, as no signal is connected; the scroll
    // functions below read the bars.
    horizontal.setValue(150);
    vertical.setValue(70);
    subScrollImageHorizontal(box, &horizontal);
    subScrollImageVertical(box, &vertical);
    EXPECT_EQ(box.widget()->pos(), QPoint(-150, -70));
    // Fitting again puts the box back but leaves the bars where they are.
    subFitImageBox(&container, box, &vertical, &horizontal);
    EXPECT_EQ(box.widget()->pos(), QPoint(0, 0));
    EXPECT_EQ(horizontal.value(), 150);
    EXPECT_EQ(vertical.value(), 70);
    EXPECT_THROW(subFitImageBox(nullptr, box, &vertical, &horizontal), pixmoor::vb::Err);
}

// Each axis is handled separately: a width of 500 would give (400 - 500) / 2 = -50 and becomes 0,
// while the height is still centred at (300 - 50) / 2 = 125.
TEST(modResize, CenterPictureCentresWhereItFitsElseStartsAtZero) {
    QWidget container;
    container.resize(400, 300);
    QWidget picture(&container);
    picture.resize(101, 50);
    subCenterPicture(&container, &picture);
    EXPECT_EQ(picture.pos(), QPoint(150, 125));  // 149.5 rounds to the even 150
    picture.resize(500, 50);
    subCenterPicture(&container, &picture);
    EXPECT_EQ(picture.pos(), QPoint(0, 125));
}
