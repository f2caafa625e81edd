// Frames, shadows, masks and the placing of text on the task rows that use them.

#include "batch/tasks/TaskSteps.h"
#include "batch/tasks/frmFrameDummy.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "platform/vb/Conversions.h"

namespace pixmoor {

// Divides as doubles to keep the fraction: 3000 / 700 gives about 4.29, where whole numbers would
// give 4 and shift scaled positions.
double TaskSteps::ratio(std::int32_t a, std::int32_t b) {
    if (b == 0)
        throw vb::Err(11, QStringLiteral("Division by zero"));
    return double(a) / double(b);
}

namespace modProcessAllTasks {
namespace {

constexpr std::int32_t kMergeSingle = 1;

// Gives the form that holds the tile and mask pictures, or an error when there is none, so callers
// need no null test.
frmFrameDummy& frameForm() {
    frmFrameDummy* form = frmFrameDummy::instance();
    if (!form)
        throw vb::Err(vb::vbErrObjectNotSet);
    return *form;
}

std::int32_t frameRounded(double value) {
    return vb::CLng(value);
}

// Places one tile with its top left corner at x, y. The merge style must already be the single
// one, and the box keeps the last position afterwards.
void merge(BatchImageBox& box, const gdi::PicturePtr& tile, std::int32_t x, std::int32_t y) {
    box.setMergeTop(y);
    box.setMergeLeft(x);
    box.MergeHandle(tile->handle());
}

}  // namespace

void subApplyFrameStyle(BatchImageBox& box, std::int16_t style, std::uint8_t canvas,
                        bool corners) {
    // Checked before the tile arrays are indexed and before the image changes.
    if (style < 0 || style >= FrameArtwork::kStyleCount)
        throw vb::Err(vb::vbErrSubscriptOutOfRange);
    const frmFrameDummy& form = frameForm();
    const auto s = static_cast<std::size_t>(style);
    const gdi::PicturePtr &tl = form.pTop_left[s], &tm = form.pTop_middle[s],
                          &tr = form.pTop_right[s], &l = form.pleft[s], &r = form.pRight[s],
                          &bl = form.pBottom_left[s], &bm = form.pBottom_middle[s],
                          &br = form.pBottom_right[s];
    auto w = [](const gdi::PicturePtr& p) { return p->image().width(); };
    auto h = [](const gdi::PicturePtr& p) { return p->image().height(); };
    // These ask the box each time, because the crop below changes the size and the later positions
    // need the new one.
    auto W = [&box] { return box.ImageWidth(); };
    auto H = [&box] { return box.ImageHeight(); };

    // Crop includes both ends: an 800 pixel wide image with side tiles of 20 pixels is cut from
    // -20 to 818 and becomes 839 wide. frameCanvas predicts the same figure.
    if (canvas == 1)
        box.Crop(-w(l), -h(tl), W() + w(r) - 2, H() + h(bl) - 2);
    box.setMergeStyle(kMergeSingle);

    // Top edge: the middle tile runs to the right edge, the right corner covers its end.
    merge(box, tl, 0, 0);
    // The last tile may run past the edge: at a width of 839, with a 20 pixel corner and 50 pixel
    // tiles, it starts at 820. The loop needs a tile width above 0 to end.
    for (std::int32_t x = w(tl); x < W(); x += w(tm))
        merge(box, tm, x, 0);
    merge(box, tr, W() - w(tr), 0);

    std::int32_t y = h(tl);
    // The extra corners sit directly below the top ones, and the side tiles start beneath them.
    if (corners) {
        merge(box, form.left_top, 0, y);
        merge(box, form.right_top, W() - w(form.left_top), y);
        y += h(form.left_top);
    }
    // Side edges down to the bottom edge, which covers their end.
    for (; y < H(); y += h(l)) {
        merge(box, l, 0, y);
        merge(box, r, W() - w(r), y);
    }
    if (corners) {
        // Leaves room for a bottom corner as high as the top one: with H = 600, a corner of 20 and
        // an extra tile of 30, y is 550 and the tile ends at 580. Drawn after the side tiles, it
        // covers them.
        y = H() - (h(tl) + h(form.left_top));
        merge(box, form.left_bottom, 0, y);
        merge(box, form.right_bottom, W() - w(form.right_bottom), y);
    }

    // Bottom edge, stepped and placed like the top one.
    merge(box, bl, 0, H() - h(bl));
    // Stepping by the top tile's width makes the bottom tiles start at the same x as those above.
    for (std::int32_t x = w(tl); x < W(); x += w(tm))
        merge(box, bm, x, H() - h(bl));
    merge(box, br, W() - w(tr), H() - h(bl));
}

void subApplyMask(BatchImageBox& box, const QString& p1, const QString& p2, const QString& p3) {
    using TaskSteps::step;
    step([&] { box.setMergeTransparentColor(0); });
    step([&] { box.setMergeTransparent(vb::CBool(p1)); });
    step([&] { box.setMergeTransparency(vb::CInt(p2)); });
    step([&] { box.setMergeStyle(kMergeSingle); });
    step([&] { box.setMergeLeft(0); });
    step([&] { box.setMergeTop(0); });
    // Fetched outside step(), so a missing form ends the whole row rather than one step.
    BatchImageBox& scratch = frameForm().ibTemp();
    // Without the mask of this row, the scratch box would still hold an earlier row's mask:
    // nothing is laid over the image then.
    bool maskLoaded = false;
    step([&] {
        const std::int16_t number = vb::CInt(p3);
        if (number < 0 || number >= FrameArtwork::kMaskCount)
            throw vb::Err(vb::vbErrSubscriptOutOfRange);
        scratch.setBMPHandle(frameForm().Mask(number)->handle());
        // Set last, so a bad number or a failed load leaves it false.
        maskLoaded = true;
    });
    if (!maskLoaded)
        return;
    // The mask is stretched in the scratch box, which leaves the stored mask picture at its own
    // size for other images.
    step([&] { scratch.ResizeImage(box.ImageWidth(), box.ImageHeight()); });
    step([&] {
        if (const gdi::PicturePtr stretched = scratch.Picture())
            box.MergeHandle(stretched->handle());
    });
    step([&] {
        if (box.MergeTransparent())
            box.BlurBy(2);
    });
}

void subTextPosition(std::uint8_t vertical, std::int16_t position, BatchImageBox& box,
                     const QString& text, std::int32_t& x, std::int32_t& y) {
    subTextAnchor(vertical, position, box.TextJustify(), box, text, x, y);
}

void subTextAnchor(std::uint8_t vertical, std::int16_t position, std::int32_t justify,
                   BatchImageBox& box, const QString& text, std::int32_t& x, std::int32_t& y) {
    if (position < 0 || position > 8)
        return;
    const std::int32_t W = box.ImageWidth(), H = box.ImageHeight();
    const std::int32_t TW = box.TextWidth(text), TH = box.TextHeight(text);
    // Splits the code into grid cells: 5 is column 2, row 1, the right end of the middle row.
    const int column = position % 3, row = position / 3;

    // Vertical text swaps the measures: its height takes up room across and its width runs down.
    // The x values mark its right edge, so W = 800 and TH = 40 give 40, 420 and 800.
    if (vertical != 0) {
        const std::int32_t xs[] = {TH, frameRounded((double(TH) + W) / 2), W};
        const std::int32_t ys[] = {0, frameRounded((H - TW) / 2.0), H - TW};
        x = xs[column];
        y = ys[row];
        return;
    }
    const std::int32_t ys[] = {0, frameRounded((H - TH) / 2.0), H - TH};
    y = ys[row];
    // The justification decides which point of the text x names: left edge, centre or right edge.
    // For W = 800 and TW = 200 the columns are 0, 300, 600 for left, 100, 400, 700 for centred and
    // 200, 500, 800 for right, which cover the same places.
    switch (justify) {
    case 0: {
        const std::int32_t xs[] = {0, frameRounded((W - TW) / 2.0), W - TW};
        x = xs[column];
        break;
    }
    case 1: {
        const std::int32_t xs[] = {frameRounded(TW / 2.0), frameRounded(W / 2.0),
                                   frameRounded(W - TW / 2.0)};
        x = xs[column];
        break;
    }
    default: {
        const std::int32_t xs[] = {TW, frameRounded((double(TW) + W) / 2), W};
        x = xs[column];
        break;
    }
    }
}

}  // namespace modProcessAllTasks
}  // namespace pixmoor
