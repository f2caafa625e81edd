/*
 * Drives the image control without a window, through its public methods, and reads the outcome
 * back from image sizes, single pixels and selection corners. The editing tests cover scaling,
 * drawing, flood fill, text and merging; the selection tests cover selections set by coordinates
 * and by a mouse drag. Mouse selection blocks in an event loop, so those tests queue their input
 * with a zero timer before they make the call. Several cases also run a method on a control that
 * has no image yet.
 */
#include "imagebox/zmImage/TzmImage.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace pixmoor::imagebox;

namespace {

std::unique_ptr<TzmImage> imageOf(int width, int height) {
    auto image = std::make_unique<TzmImage>();
    image->NewImage(width, height);
    return image;
}

TEST(TzmImageEditingTest, FittingAndScaling) {
    struct Case {
        int Width, Height, MaxWidth, MaxHeight;
        bool Expected;
        int NewWidth, NewHeight;
    };
    // The tighter side decides and the other follows: 900 x 1600 in 800 x 600 takes height 600 and
    // width 900 * 600 / 1600 = 337.5, rounded to 338. An image that already fits, or a limit of 0,
    // gives false and leaves the size alone.
    const Case cases[] = {
        {1600, 1200, 800, 600, true, 800, 600}, {1600, 900, 800, 600, true, 800, 450},
        {640, 480, 800, 600, false, 640, 480},  {900, 1600, 800, 600, true, 338, 600},
        {640, 480, 0, 600, false, 640, 480},
    };
    for (const Case& c : cases) {
        auto image = imageOf(c.Width, c.Height);
        EXPECT_EQ(image->ResizeFit(c.MaxWidth, c.MaxHeight), c.Expected)
            << c.Width << "x" << c.Height;
        EXPECT_EQ(image->ImageWidth(), c.NewWidth);
        EXPECT_EQ(image->ImageHeight(), c.NewHeight);
    }
    auto odd = imageOf(101, 51);
    // The two sides do not round alike: half of 101 is 50.5 and becomes 51, while half of 51 is
    // 25.5 and 25 is expected.
    odd->ScaleImage(50);
    EXPECT_EQ(odd->ImageWidth(), 51);
    EXPECT_EQ(odd->ImageHeight(), 25);  // the engine's proportional side
    // Zero percent is ignored; it must not produce an empty image.
    odd->ScaleImage(0);
    EXPECT_EQ(odd->ImageWidth(), 51);

    auto wide = imageOf(400, 100);
    wide->SetClientSize(200, 200);
    // The width limits here: 400 to 200 is one half, so 100 becomes 50. The second call finds an
    // image that fits and returns false, as does a control without an image.
    EXPECT_TRUE(wide->AutoScale());
    EXPECT_EQ(wide->ImageWidth(), 200);
    EXPECT_EQ(wide->ImageHeight(), 50);
    EXPECT_FALSE(wide->AutoScale());
    EXPECT_FALSE(TzmImage().AutoScale());
}

TEST(TzmImageEditingTest, PixelsShapesAndFills) {
    auto image = imageOf(100, 100);  // white
    // TColor(-1) marks a position outside the image, or no image at all. Valid columns run from 0
    // to 99, so 100 is already outside.
    EXPECT_EQ(image->PixelColor(-1, 0), TColor(-1));
    EXPECT_EQ(image->PixelColor(100, 5), TColor(-1));
    EXPECT_EQ(TzmImage().PixelColor(0, 0), TColor(-1));

    // CircleCR draws the ellipse in the box (40, 40) to (61, 61), right and bottom excluded.
    image->SetBrushColor(0x0000FF);
    image->CircleCR(50, 50, 10);
    EXPECT_EQ(image->PixelColor(50, 50), TColor(0x0000FF));
    EXPECT_EQ(image->PixelColor(50, 40), TColor(0));  // pen on the top edge
    EXPECT_EQ(image->PixelColor(50, 60), TColor(0));
    EXPECT_EQ(image->PixelColor(50, 61), TColor(0xFFFFFF));
    EXPECT_EQ(image->PixelColor(50, 39), TColor(0xFFFFFF));

    // Surface fill takes the area of one colour; border fill stops at a colour.
    image->SetPixelColor(5, 5, 0x00FF00);
    EXPECT_EQ(image->PixelColor(5, 5), TColor(0x00FF00));
    image->SetBrushColor(0xFF0000);
    image->SetFloodFillColor(0xFFFFFF);
    image->SetFloodFillStyle(fsSurface);
    // The fill spreads through white only. It goes round the green pixel at (5, 5), and the black
    // outline of the circle keeps it from the red centre.
    image->FloodFill(0, 0);
    EXPECT_EQ(image->PixelColor(99, 99), TColor(0xFF0000));
    EXPECT_EQ(image->PixelColor(5, 5), TColor(0x00FF00));
    EXPECT_EQ(image->PixelColor(50, 50), TColor(0x0000FF));
    image->SetBrushColor(0x123456);
    image->SetFloodFillColor(0);
    image->SetFloodFillStyle(fsBorder);
    // Starting at the centre, the fill replaces whatever is not black and stops at the outline
    // drawn by the pen, so the blue outside stays.
    image->FloodFill(50, 50);
    EXPECT_EQ(image->PixelColor(50, 50), TColor(0x123456));
    EXPECT_EQ(image->PixelColor(99, 99), TColor(0xFF0000));
}

TEST(TzmImageEditingTest, PointListsWaitForAnImage) {
    TzmImage image;
    image.PointAdd(10, 10);
    image.PointAdd(90, 10);
    image.PointAdd(50, 80);
    // With no image there is nothing to draw on, and the three points are kept. The same call
    // after NewImage draws the triangle and empties the list.
    image.Polygon();
    EXPECT_EQ(image.PolygonPoints().size(), 3u);
    image.NewImage(100, 100);
    image.SetBrushColor(0x00FF00);
    image.Polygon();
    EXPECT_TRUE(image.PolygonPoints().empty());
    EXPECT_EQ(image.PixelColor(50, 30), TColor(0x00FF00));
    EXPECT_EQ(image.PixelColor(10, 90), TColor(0xFFFFFF));

    // Three points on one line draw two lines from the first point.
    image.SetPenColor(0x0000FF);
    image.Arc3XY(10, 95, 50, 95, 90, 95);
    // Column 70 lies beyond the second point at 50, so only the line from the first point to the
    // third one reaches it.
    EXPECT_EQ(image.PixelColor(70, 95), TColor(0x0000FF));
}

TEST(TzmImageEditingTest, TextIsMeasuredWithTheImagesCanvas) {
    TzmImage empty;
    EXPECT_EQ(empty.TextHeight(QStringLiteral("Pixmoor")), 0);
    auto image = imageOf(400, 100);
    const int small = image->TextHeight(QStringLiteral("Pixmoor"));
    image->TextFont().Height = -32;
    EXPECT_GT(image->TextHeight(QStringLiteral("Pixmoor")), small);

    // Right-justified text ends at X.
    image->SetPenColor(0);
    image->SetTextTransparent(true);
    image->SetTextJustify(tjRight);
    image->DrawText(300, 10, QStringLiteral("MMMM"));
    // Looks for the last column that holds ink. Column 300 itself must stay white, and the ten
    // columns of play leave room for the blank edge a font may put after its last letter.
    int rightmost = -1;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 100; ++y)
            if (image->PixelColor(x, y) != 0xFFFFFF)
                rightmost = std::max(rightmost, x);
    EXPECT_GE(rightmost, 290);
    EXPECT_LT(rightmost, 300);
}

TEST(TzmImageEditingTest, ReverseMergeLaysTheSelectedRegionOnTheLoadedImage) {
    auto base = imageOf(20, 20);
    base->SetBrushColor(0x0000FF);
    // A new image is filled with the current brush colour, so the second NewImage replaces the
    // white 20 x 20 image with a red one.
    base->NewImage(40, 40);  // the file's image: red
    const QByteArray file = base->WriteBinary(gfBMP);

    auto image = imageOf(10, 10);  // white
    // The point (7, 7) checked below lies inside the old 10 x 10 image but outside this selection,
    // which shows that only the selected part is laid on top.
    image->SelectRectangle(0, 0, 4, 4);
    image->SetUseSelection(true);
    image->SetMergeReverse(true);
    image->SetMergeStyle(wmSingle);
    image->MergeBinary(gfBMP, file);
    EXPECT_EQ(image->ImageWidth(), 40);
    EXPECT_EQ(image->PixelColor(2, 2), TColor(0xFFFFFF));  // the former selected region on top
    EXPECT_EQ(image->PixelColor(7, 7), TColor(0x0000FF));  // outside it, the loaded image
}

TEST(TzmImageSelectionTest, SelectionsByCoordinates) {
    auto image = imageOf(100, 60);
    image->SetUseSelection(true);
    // The request is dropped when nothing is selected, and it is not remembered: the flag is still
    // false after the rectangle is made.
    EXPECT_FALSE(image->UseSelection());  // no selection yet
    EXPECT_EQ(image->SelectionX2(), 0);
    image->SelectRectangle(10, 10, 200, 20);
    EXPECT_EQ(image->SelectionType(), seRectangle);
    EXPECT_FALSE(image->UseSelection());
    EXPECT_EQ(image->SelectionX2(), 99);  // clamped
    image->CancelSelection();
    EXPECT_EQ(image->SelectionType(), seNone);
    EXPECT_EQ(image->SelectionX1(), 0);
    // Cancelling resets the reported type and corners, yet the crop still uses the old rectangle.
    // Both corners count as inside: columns 10 to 99 give 90, rows 10 to 20 give 11.
    image->CropToSelection();  // the cancelled rectangle
    EXPECT_EQ(image->ImageWidth(), 90);
    EXPECT_EQ(image->ImageHeight(), 11);

    auto fresh = imageOf(30, 30);
    // No selection was ever made on this image, so the crop leaves it whole.
    fresh->CropToSelection();
    EXPECT_EQ(fresh->ImageWidth(), 30);
}

TEST(TzmImageSelectionTest, ZoomToSelectionFillsTheControl) {
    auto image = imageOf(1000, 1000);
    image->SetShowScrollBars(false);
    image->SetClientSize(400, 400);
    image->SelectRectangle(100, 200, 199, 249);
    image->ZoomToSelection();
    // The selection is 100 x 50 pixels. The width allows a factor of 400 / 100 = 4 and the height
    // 400 / 50 = 8; the smaller wins, giving 400 percent. Its left edge then lies at 100 * 4 =
    // 400.
    EXPECT_DOUBLE_EQ(image->Zoom(), 400);
    EXPECT_FALSE(image->AutoZoom());
    EXPECT_EQ(image->ScrollBarHorizPos(), 400);  // the selection's left edge at the view's left
}

// Drags of a mouse selection, posted to the event loop the member runs.
struct Drag {
    // From and To are positions in the control, while Expected is in image pixels; the two differ
    // once Zoom is not 100.
    double Zoom;
    QPoint From, To;
    bool Cancelled;
    QRect Expected;
};

TEST(TzmImageSelectionTest, MouseSelectionsWaitForTheDrag) {
    // At 50 percent one control pixel covers two image pixels, and the far corner takes the last
    // of them: 10 becomes 20, 29 becomes 59 and 19 becomes 39. A click without movement selects
    // one pixel. Releasing at x = -3, outside the control, cancels.
    const Drag drags[] = {
        {50, {10, 10}, {29, 19}, false, QRect(QPoint(20, 20), QPoint(59, 39))},
        {100, {5, 7}, {5, 7}, false, QRect(QPoint(5, 7), QPoint(5, 7))},
        {100, {5, 7}, {-3, 7}, true, QRect()},
    };
    for (const Drag& d : drags) {
        auto image = imageOf(200, 200);
        image->SetClientSize(300, 300);
        image->SetZoom(d.Zoom);
        image->RecalcLayout();
        int ups = 0;
        image->OnMouseUp = [&](TMouseButton, TShiftState, int, int) { ++ups; };
        // The drag must be queued before the blocking call below, since nothing after that call
        // runs until the selection ends. The captured references stay valid because the call
        // returns within this loop pass.
        QTimer::singleShot(0, [&] {
            image->MouseDown(TzmMouseTarget::PaintBox, mbLeft, ssLeft, d.From.x(), d.From.y());
            image->MouseMove(TzmMouseTarget::PaintBox, ssLeft, d.To.x(), d.To.y());
            image->MouseUp(TzmMouseTarget::PaintBox, mbLeft, 0, d.To.x(), d.To.y());
        });
        image->MouseSelectRectangle();
        if (d.Cancelled) {
            EXPECT_EQ(image->SelectionType(), seNone);
            EXPECT_EQ(ups, 0);  // released outside the control
        } else {
            EXPECT_EQ(image->SelectionType(), seRectangle);
            EXPECT_EQ(QRect(QPoint(image->SelectionX1(), image->SelectionY1()),
                            QPoint(image->SelectionX2(), image->SelectionY2())),
                      d.Expected);
            EXPECT_EQ(ups, 1);
        }
        // During the wait the member uses the mouse handlers itself, so it must put the former
        // ones back, here an empty one, after a cancelled drag too.
        EXPECT_FALSE(image->PaintBoxHandlers().MouseUp);  // the control's handlers are back
    }
}

TEST(TzmImageSelectionTest, ControlMayBeDestroyedWhileWaiting) {
    // A raw pointer, because the timer deletes the control while its own method is still running;
    // an owning pointer would delete it a second time.
    auto* image = new TzmImage;
    image->NewImage(50, 50);
    QTimer::singleShot(0, [&] { delete image; });
    image->MouseSelectEllipse();  // returns without touching the destroyed control
    SUCCEED();
}

}  // namespace
