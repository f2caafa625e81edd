/*
 * Runs the rows of a task list on one image box, turning each row's text parameters into calls on
 * the box. subProcessPages reads a row, runTask picks the handler for its id, and the handler sets
 * box properties before the call that uses them, so later rows work on the result of earlier ones.
 * Single statements go through step(), so that a row can go on after one fails, while RowSkipped,
 * thrown by the size guards outside step(), abandons the whole row. fncRowsApplied repeats the
 * loop's stop test without touching an image, so the two must change together.
 */
#include "batch/tasks/modProcessAllTasks.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/FrameArtwork.h"
#include "batch/tasks/TaskSteps.h"
#include "batch/tasks/modCommonPixmoorEffects.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/jobs/WorkerPool.h"
#include "core/helpers/modFileSystem.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DoEvents.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <cmath>
#include <optional>

namespace pixmoor::modProcessAllTasks {
namespace {

using modGlobalErrorHandling::gstrTrappingString;
using TaskSteps::ratio;
using TaskSteps::step;
using Params = std::array<QString, kTaskParameterCount>;

const QString kRoutine = QStringLiteral("subProcessPages");

// Bounds of the image a task row may make: rows that would go beyond them are skipped.
constexpr std::int64_t kMaxSide = 32767;
// 2^28 is 268435456 pixels, or 16384 x 16384. The side limit alone would let a 32767 x 32767 image
// through, which is about four times as many.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;

// A row skipped as a whole, with the error number and text of its report.
struct RowSkipped {
    // This is deliberately not a vb::Err: the catch blocks for vb::Err inside the guards let it
    // pass, and it reaches the handler around runTask.
    std::int32_t number;
    QString description;
};

// The value of a conversion, or nothing when the statement is skipped.
template <typename F>
auto value(F&& conversion) -> std::optional<decltype(conversion())> {
    // The result stays empty when step() swallows a failed conversion, so callers can tell an
    // unreadable parameter from a real 0 or False.
    std::optional<decltype(conversion())> result;
    step([&] { result = conversion(); });
    return result;
}

std::int32_t rounded(double v) {
    return vb::CLng(v);
}
// Sums and negations of 32-bit parameters overflow as the stored numbers would (error 6).
std::int32_t sum(std::int32_t a, std::int32_t b) {
    // A double holds the sum of two 32-bit numbers exactly, so 2147483647 + 1 reaches CLng as
    // 2147483648 and raises the error, where an int addition would be undefined.
    return vb::CLng(double(a) + double(b));
}
std::int32_t negated(std::int32_t a) {
    // Only -2147483648 has no positive 32-bit counterpart; negating it as a double lets CLng
    // report that.
    return vb::CLng(-double(a));
}

// Reports a problem of the task basket once per process for the same row, so that a batch of
// many images does not repeat it for every image.
void reportOnce(std::int32_t number, const QString& description, std::int32_t line) {
    // The key joins the description with the trapping text, which names the task and its
    // parameters, so two different rows with the same description are still reported separately.
    modGlobalErrorHandling::subGlobalErrorHandlerOnce(description + QLatin1Char('\n') + gstrTrappingString,
                                                      description, number, line, kRoutine);
}

// Throws RowSkipped when a row would enlarge the image beyond the limits. The sizes are 64-bit
// because they come from sums of 32-bit parameters, and the product is formed only once both sides
// are known to be at most 32767.
void checkBounds(const BatchImageBox& box, std::int64_t width, std::int64_t height) {
    const bool tooLarge =
        width > kMaxSide || height > kMaxSide || width * height > kMaxPixels;
    // An image that is already too large may still be reduced: cropping 40000 x 100 to 35000 x 100
    // stays over the side limit but grows in neither direction, so it passes.
    const bool grows = width > box.ImageWidth() || height > box.ImageHeight();
    if (tooLarge && grows)
        throw RowSkipped{vb::vbErrOverflow,
                         QStringLiteral("The task would make an image of %1 x %2 pixels, beyond "
                                        "%3 pixels a side or %4 pixels in all; it was skipped.")
                             .arg(width)
                             .arg(height)
                             .arg(kMaxSide)
                             .arg(kMaxPixels)};
}

// Checks the size a row would give the image, when its parameters can be read (otherwise the
// row's own statements fail on them).
template <typename Predict>
void guardSize(const BatchImageBox& box, Predict&& predict) {
    // Predict must use the same conversions and arithmetic as the statement it guards, or the
    // check and the real result drift apart.
    std::int64_t width = 0, height = 0;
    try {
        std::tie(width, height) = predict();
    } catch (const vb::Err&) {
        return;
    }
    // This stands outside the try block, which is there for unreadable parameters alone.
    checkBounds(box, width, height);
}

// The size of the box's own window, which a crop drawn on a preview sets.
void guardControlSize(const QString& width, const QString& height) {
    std::int32_t w = 0, h = 0;
    try {
        w = vb::CLng(width);
        h = vb::CLng(height);
    } catch (const vb::Err&) {
        return;
    }
    // Unlike checkBounds, this looks at the requested size alone; the present size of the image or
    // its window plays no part.
    if (w > kMaxSide || h > kMaxSide)
        throw RowSkipped{vb::vbErrOverflow,
                         QStringLiteral("The task would make the image box %1 x %2 pixels, beyond "
                                        "%3 pixels a side; it was skipped.")
                             .arg(w)
                             .arg(h)
                             .arg(kMaxSide)};
}

std::pair<std::int64_t, std::int64_t> cropSpan(std::int64_t x1, std::int64_t y1,
                                               std::int64_t x2, std::int64_t y2) {
    // Both corners belong to the crop, hence the + 1: x from 0 to 99 is 100 pixels wide. The
    // arguments are 64-bit so that the difference of two extreme 32-bit coordinates cannot
    // overflow.
    return {x2 - x1 + 1, y2 - y1 + 1};
}

// The canvas a frame or shadow style adds round the image.
std::pair<std::int64_t, std::int64_t> frameCanvas(const BatchImageBox& box, std::int16_t style) {
    // An unknown style predicts no growth, so the guard passes and subApplyFrameStyle raises its
    // own error for it.
    if (style < 0 || style >= FrameArtwork::kStyleCount)
        return {box.ImageWidth(), box.ImageHeight()};
    const auto& s = FrameArtwork::tileSizes(style);
    // Must agree with the Crop call in subApplyFrameStyle. With an 800 pixel wide image and side
    // tiles of 20 pixels, that crop runs from -20 to 818, which is 839 pixels, the same as 800 +
    // 20 + 20 - 1.
    return {std::int64_t(box.ImageWidth()) + s[FrameArtwork::Left].width() +
                s[FrameArtwork::Right].width() - 1,
            std::int64_t(box.ImageHeight()) + s[FrameArtwork::TopLeft].height() +
                s[FrameArtwork::BottomLeft].height() - 1};
}

// ", P2=" + p2 + ", P3=" + p3 ... up to parameter `last`, for the trapping texts.
QString parameterList(const Params& p, int first, int last) {
    // Parameters are numbered from 1 in the texts and from 0 in the array, so P2 is p[1].
    QString text;
    for (int k = first; k <= last; ++k)
        text += QStringLiteral(", P%1=").arg(k) + p[static_cast<std::size_t>(k - 1)];
    return text;
}

// The tasks ------------------------------------------------------------------------------

void taskCrop(BatchImageBox& box, const Params& p) {
    gstrTrappingString = "Crop (1) P1='" + p[0] + "'" + parameterList(p, 2, 7);
    // This flag decides what the other parameters mean, so nothing can be done when it is
    // unreadable.
    const std::optional<bool> typed = value([&] { return vb::CBool(p[0]); });
    if (!typed)
        return;
    // Typed coordinates: p[1] is the shape, p[2] to p[5] are the corners in image pixels and p[6]
    // is the colour, which only the ellipse uses.
    if (*typed) {
        guardSize(box, [&] {
            return cropSpan(vb::CLng(p[2]), vb::CLng(p[3]), vb::CLng(p[4]), vb::CLng(p[5]));
        });
        if (const auto shape = value([&] { return vb::CInt(p[1]); })) {
            if (*shape != 0) {
                step([&] { box.setBGColor(vb::CLng(p[6])); });
                step([&] {
                    box.SelectEllipse(vb::CLng(p[2]), vb::CLng(p[3]), vb::CLng(p[4]),
                                      vb::CLng(p[5]));
                });
            } else {
                step([&] {
                    box.SelectRectangle(vb::CLng(p[2]), vb::CLng(p[3]), vb::CLng(p[4]),
                                        vb::CLng(p[5]));
                });
            }
        }
        step([&] { box.setUseSelection(true); });
        step([&] { box.CropToSelection(); });
        return;
    }
    if (!p[5].isEmpty() && !p[6].isEmpty()) {
        // Coordinates drawn on the zoomed view of a preview box of p6 x p7 pixels.
        guardControlSize(p[5], p[6]);
        // The window size and the automatic zoom have to be set before ZoomedWidth and
        // ZoomedHeight are read below, because the coordinates were drawn on a view of that size.
        step([&] { box.setControlWidth(vb::CLng(p[5])); });
        step([&] { box.setControlHeight(vb::CLng(p[6])); });
        step([&] { box.setAutoZoom(true); });
        // A coordinate that cannot be read stays 0 and the crop goes on with the others.
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        step([&] { x1 = vb::CLng(p[1]); });
        step([&] { y1 = vb::CLng(p[2]); });
        step([&] { x2 = vb::CLng(p[3]); });
        step([&] { y2 = vb::CLng(p[4]); });
        // Scales from view to image: with an image 3000 pixels wide shown 300 wide, the ratio is
        // 10 and x = 25 becomes 250. If this step is skipped, the unscaled coordinate remains.
        step([&] { x1 = rounded(ratio(box.ImageWidth(), box.ZoomedWidth()) * x1); });
        step([&] { y1 = rounded(ratio(box.ImageHeight(), box.ZoomedHeight()) * y1); });
        step([&] { x2 = rounded(ratio(box.ImageWidth(), box.ZoomedWidth()) * x2); });
        step([&] { y2 = rounded(ratio(box.ImageHeight(), box.ZoomedHeight()) * y2); });
        // Checked only now, since the span depends on the scaled coordinates.
        guardSize(box, [&] { return cropSpan(x1, y1, x2, y2); });
        step([&] { box.Crop(x1, y1, x2, y2); });
        return;
    }
    // Without a preview size the coordinates p[1] to p[4] are taken as image pixels.
    guardSize(box, [&] {
        return cropSpan(vb::CLng(p[1]), vb::CLng(p[2]), vb::CLng(p[3]), vb::CLng(p[4]));
    });
    step([&] { box.Crop(vb::CLng(p[1]), vb::CLng(p[2]), vb::CLng(p[3]), vb::CLng(p[4])); });
}

void taskResize(BatchImageBox& box, const Params& p) {
    gstrTrappingString = "Resize (2) P1='" + p[0] + "', P2=" + p[1] + ", P3=" + p[2];
    const std::optional<bool> fit = value([&] { return vb::CBool(p[0]); });
    if (!fit)
        return;
    if (*fit) {
        step([&] { box.ResizeFit(vb::CLng(p[1]), vb::CLng(p[2])); });
        return;
    }
    // Predicts the size from the percentage, rounding up so as not to underestimate: 150 percent
    // of 801 x 600 gives 1202 x 900.
    guardSize(box, [&] {
        const double factor = vb::CInt(p[1]) / 100.0;
        return std::pair<std::int64_t, std::int64_t>(std::ceil(box.ImageWidth() * factor),
                                                     std::ceil(box.ImageHeight() * factor));
    });
    step([&] { box.ScaleImage(float(vb::CInt(p[1]))); });
}

void taskCanvas(BatchImageBox& box, const Params& p) {
    // The margins are left, top, right and bottom in p[1] to p[4]. Crop includes both ends, so
    // margins of 10 on a 100 pixel wide image run from -10 to 110, which is 121 pixels and
    // explains the + 1.
    guardSize(box, [&] {
        return std::pair<std::int64_t, std::int64_t>(
            std::int64_t(box.ImageWidth()) + vb::CLng(p[1]) + vb::CLng(p[3]) + 1,
            std::int64_t(box.ImageHeight()) + vb::CLng(p[2]) + vb::CLng(p[4]) + 1);
    });
    // The colour must be set before the crop, which fills the new area with it.
    step([&] { box.setBGColor(vb::CLng(p[0])); });
    step([&] {
        box.Crop(negated(vb::CLng(p[1])), negated(vb::CLng(p[2])),
                 sum(box.ImageWidth(), vb::CLng(p[3])), sum(box.ImageHeight(), vb::CLng(p[4])));
    });
}

void taskRotate(BatchImageBox& box, const Params& p) {
    // Predicts the upright rectangle round the turned image. Absolute values make it hold in every
    // quadrant: 1000 x 500 turned by 30 degrees needs 1117 x 934.
    guardSize(box, [&] {
        const double a = vb::CInt(p[1]) * M_PI / 180;
        const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
        const double w = box.ImageWidth(), h = box.ImageHeight();
        return std::pair<std::int64_t, std::int64_t>(std::ceil(w * c + h * s),
                                                     std::ceil(w * s + h * c));
    });
    step([&] { box.setBGColor(vb::CLng(p[2])); });
    // The setting stays on the box after this row; subProcessPages clears it before the first row
    // of a run.
    step([&] { box.setResample(vb::CBool(p[0])); });
    step([&] { box.Rotate(float(vb::CInt(p[1]))); });
}

void taskTone(BatchImageBox& box, const Params& p, bool brightness) {
    gstrTrappingString = QString(brightness ? "Brightness (8)" : "Contrast (9)") + " P1=" + p[0] +
                         ", P2='" + p[1] + "', P3='" + p[2] + "', P4='" + p[3] + "'";
    // Everything is one step, so an unreadable amount or channel flag skips the whole adjustment
    // instead of applying it with a wrong value.
    step([&] {
        const std::int32_t amount = vb::CLng(p[0]);
        const bool red = vb::CBool(p[1]), green = vb::CBool(p[2]), blue = vb::CBool(p[3]);
        if (brightness)
            box.Brightness(amount, red, green, blue);
        else
            box.Contrast(amount, red, green, blue);
    });
}

void taskFrame(BatchImageBox& box, const Params& p) {
    // p[2] has two meanings: a border width when p[1] is not 0, otherwise a frame style. A border
    // of 10 turns a width of 800 into 821, as the crop below includes both ends. A style enlarges
    // the image only when p[3] is 1.
    guardSize(box, [&] {
        if (vb::CByte(p[1]) != 0) {
            const std::int64_t border = 2 * std::int64_t(vb::CLng(p[2])) + 1;
            return std::pair<std::int64_t, std::int64_t>(box.ImageWidth() + border,
                                                         box.ImageHeight() + border);
        }
        if (vb::CByte(p[3]) == 1)
            return frameCanvas(box, vb::CInt(p[2]));
        return std::pair<std::int64_t, std::int64_t>(box.ImageWidth(), box.ImageHeight());
    });
    // subApplyFrameStyle leaves these merge settings to its caller, so values from an earlier
    // watermark or mask row have to be replaced here.
    step([&] { box.setMergeTransparent(false); });
    step([&] { box.setMergeTransparency(0); });
    step([&] { box.setBGColor(vb::CLng(p[0])); });
    const std::optional<std::uint8_t> plain = value([&] { return vb::CByte(p[1]); });
    if (!plain)
        return;
    if (*plain != 0) {
        step([&] {
            const std::int32_t b = vb::CLng(p[2]);
            box.Crop(negated(b), negated(b), sum(box.ImageWidth(), b), sum(box.ImageHeight(), b));
        });
        return;
    }
    step([&] {
        // Style 4 is the one with extra corner tiles.
        const std::int16_t style = vb::CInt(p[2]);
        subApplyFrameStyle(box, style, vb::CByte(p[3]), style == 4);
    });
}

void taskShadow(BatchImageBox& box, const Params& p) {
    // Shadows follow the eight frames in the shared style numbering, so shadow 0 is style 8.
    guardSize(box, [&] { return frameCanvas(box, vb::CInt(p[0]) + 8); });
    step([&] { box.setMergeTransparency(0); });
    // Adding 8.0 makes the sum a double, so CInt checks its range: 32760 becomes 32768 and raises
    // an overflow instead of wrapping to a negative style.
    step([&] { subApplyFrameStyle(box, vb::CInt(vb::CInt(p[0]) + 8.0), 1, false); });
}

void taskWatermark(BatchImageBox& box, const Params& p) {
    gstrTrappingString = "Watermark (63) P1=" + p[0] + parameterList(p, 2, 7);
    step([&] { box.setMergeTransparent(vb::CBool(p[0])); });
    gstrTrappingString = "Reading Watermark value '" + p[0] + "'";
    step([&] { box.setMergeTransparency(vb::CInt(p[1])); });
    step([&] { box.setMergeStyle(vb::CInt(p[2])); });
    // An unreadable style gives an empty optional, which never equals 1, so the position is then
    // left alone.
    if (value([&] { return vb::CInt(p[2]); }) == std::int16_t(1)) {
        // A position on the view of the box the task was made on.
        std::optional<std::int32_t> left, top;
        // The parameters hold the top before the left: p[5] is vertical and p[6] horizontal. When
        // scaling fails, the optional stays empty and the unscaled number is used below.
        step([&] { left = rounded(ratio(box.ImageWidth(), box.ZoomedWidth()) * vb::CDbl(p[6])); });
        step([&] { top = rounded(ratio(box.ImageHeight(), box.ZoomedHeight()) * vb::CDbl(p[5])); });
        step([&] { box.setMergeTop(top ? *top : vb::CLng(p[5])); });
        step([&] { box.setMergeLeft(left ? *left : vb::CLng(p[6])); });
    }
    // Asks the box rather than p[0], so the colour is needed only if transparency is really on.
    step([&] {
        if (box.MergeTransparent())
            box.setMergeTransparentColor(vb::CLng(p[4]));
    });
    // A missing file leaves the image without a watermark and raises no error.
    step([&] {
        if (modFileSystem::fncFileExists(p[3]))
            box.MergeFile(p[3]);
    });
}

void taskText(BatchImageBox& box, const Params& p) {
    step([&] { box.setAntialias(vb::CBool(p[0])); });
    step([&] { box.setTextTransparent(vb::CBool(p[2])); });
    step([&] { box.setTextAngle(float(vb::CInt(p[3]))); });
    step([&] { box.setTextJustify(vb::CInt(p[4])); });
    // Changes one attribute on a copy of the font and stores it back, each in its own step, so an
    // unreadable size does not lose the family or the bold setting.
    auto font = [&box](auto&& change) {
        step([&] {
            QFont f = box.TextFont();
            change(f);
            box.setTextFont(f);
        });
    };
    font([&](QFont& f) { f.setFamily(p[5]); });
    // QFont needs a point size above 0, so 0 and negative values become 1.
    font([&](QFont& f) { f.setPointSize(std::max<int>(1, vb::CInt(p[6]))); });
    font([&](QFont& f) { f.setBold(vb::CBool(p[7])); });
    font([&](QFont& f) { f.setItalic(vb::CBool(p[8])); });
    font([&](QFont& f) { f.setUnderline(vb::CBool(p[9])); });
    step([&] { box.setPenColor(vb::CLng(p[10])); });
    step([&] { box.setBrushColor(vb::CLng(p[11])); });

    // The text is drawn at the top left corner if no position can be worked out.
    std::int32_t x = 0, y = 0;
    if (const auto position = value([&] { return vb::CInt(p[13]); })) {
        // Code 9 is a free point on the zoomed view, scaled like a crop corner. Other codes go to
        // the grid, which measures the text, so the font and justification must already be set.
        if (*position == 9) {
            step([&] { x = vb::CLng(p[15]); });
            step([&] { y = vb::CLng(p[16]); });
            step([&] { x = rounded(ratio(box.ImageWidth(), box.ZoomedWidth()) * x); });
            step([&] { y = rounded(ratio(box.ImageHeight(), box.ZoomedHeight()) * y); });
        } else {
            step([&] { subTextPosition(vb::CByte(p[12]), *position, box, p[14], x, y); });
        }
    }
    step([&] { box.DrawText(x, y, p[14]); });
}

void taskEffect(std::int32_t id, BatchImageBox& box, const Params& p) {
    step([&] {
        // Both amounts are read before any drawing, so an unreadable one leaves the image
        // unchanged.
        const std::int32_t a = vb::CLng(p[0]), b = vb::CLng(p[1]);
        if (WorkerPool::onWorkerThread()) {
            // A worker of a batch draws into a picture of its own: the main window's work
            // pictures belong to the user-interface thread.
            thread_local QImage drawn;
            // The picture lives as long as its thread, so later effects and images on the same
            // worker can reuse it.
            modCommonPixmoor::subApplyEffect(id, box, drawn, a, b);
            return;
        }
        MainWindowBaskets& w = frmMainBaskets();
        if (!w.pTemp || !w.pDest)
            throw vb::Err(vb::vbErrObjectNotSet);
        modCommonPixmoor::subApplyEffect(id, box, *w.pTemp, *w.pDest, a, b);
    });
}

void runTask(std::int32_t id, BatchImageBox& box, const Params& p) {
    switch (id) {
    case tfCrop: return taskCrop(box, p);
    case tfResize: return taskResize(box, p);
    case tfCanvas: return taskCanvas(box, p);
    // Compares text and converts nothing, so anything but "0", even an empty parameter, gives flip
    // mode 1.
    case tfOrientation: return step([&] { box.Flip(p[0] == QLatin1String("0") ? 0 : 1); });
    case tfRotate: return taskRotate(box, p);
    case tfBrightness: return taskTone(box, p, true);
    case tfContrast: return taskTone(box, p, false);
    case tfBlur: return step([&] { box.BlurBy(vb::CLng(p[0])); });
    case tfSharpen: return step([&] { box.SharpenBy(vb::CLng(p[0])); });
    case tfInvert: return step([&] { box.Invert(); });
    case tfFrame: return taskFrame(box, p);
    // subApplyMask divides its work into steps itself, so it is not wrapped in one here.
    case tfMask: return subApplyMask(box, p[0], p[1], p[2]);
    case tfShadow: return taskShadow(box, p);
    case tfWatermark: return taskWatermark(box, p);
    case tfText: return taskText(box, p);
    default: break;
    }
    // Ids without an action (0, Levels, red-eye correction, numbers that are no task) leave
    // the image as it is.
    const TaskCatalogueEntry* entry = fncFindTask(id);
    // Effects have no case of their own; the catalogue decides, and an id it does not know gives a
    // null entry.
    if (entry && entry->action == TaskAction::Effect)
        taskEffect(id, box, p);
}

// The preview stops after the row that is selected in the display list the user looks at.
bool stopAfter(int row, ui::ListView* selectionList, ui::ListView* previewList) {
    // Only edit modes 0 and 1 have a display list to test; in other modes a preview runs through
    // all rows.
    const std::int32_t editMode = frmMainBaskets().glngEditMode;
    if (editMode != 0 && editMode != 1)
        return false;
    ui::ListView* list = editMode == 0 ? selectionList : previewList;
    if (!list)
        throw vb::Err(vb::vbErrObjectNotSet);
    // With nothing selected the row is not looked up at all, so a display list shorter than the
    // task list does no harm here.
    if (!list->SelectedItem())
        return false;
    // Relies on row n of the display list standing for row n of the task list.
    return list->listItems().Item(row)->Selected();
}

// The busy pointer while rows run, put back however the run ends; a worker thread of a batch
// leaves the pointer alone.
class BusyPointer {
public:
    // The cast fails without a graphical application, and the && then keeps the thread test from
    // using a null instance.
    BusyPointer()
        : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
              QThread::currentThread() == QCoreApplication::instance()->thread()) {
        if (on_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyPointer() {
        if (on_)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the pointer a second time and undo an override set elsewhere.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool on_;
};

}  // namespace

void subApplyTask(std::int32_t id, BatchImageBox& box,
                  const std::array<QString, kTaskParameterCount>& p) {
    // RowSkipped is private to this unit, so it is turned into an error that callers can catch.
    try {
        runTask(id, box, p);
    } catch (const RowSkipped& skipped) {
        throw vb::Err(skipped.number, skipped.description);
    }
}

std::optional<int> fncRowsApplied(ui::ListView* selectionList, const ui::ListView& taskList,
                                  ui::ListView* previewList, std::int16_t mode) {
    const int rows = taskList.listItems().Count();
    if (mode != 0)
        return rows;
    int row = 1;
    try {
        // The stopping row counts as applied, because the run tests after applying: with row 3 of
        // 5 selected the result is 3. An empty task list gives 0.
        for (; row <= rows; ++row)
            if (stopAfter(row, selectionList, previewList))
                return row;
    } catch (const vb::Err& err) {
        // A display row that no longer exists ends the run silently after this row.
        if (err.number() == vb::vbErrIndexOutOfBounds)
            return row;
        return std::nullopt;
    }
    return rows;
}

void subProcessPages(ui::ListView* selectionList, ui::ListView& taskList, BatchImageBox& box,
                     ui::ListView* previewList, std::int16_t mode) {
    // Marks how far the run has got, for the error reports: 5 before the loop, 10 while reading a
    // row, 20 while applying it and 30 at the stop test.
    std::int32_t line = 0;
    gstrTrappingString = QStringLiteral("Processing all available tasks in the basket");
    const int rows = taskList.listItems().Count();
    if (rows == 0)
        return;
    BusyPointer busy;
    try {
        // Each run starts with resampling off, as a new box has it: a Rotate row or a
        // generator that resampled on this box earlier does not change how this run resizes.
        line = 5;
        box.setResample(false);
        for (int i = 1; i <= rows; ++i) {
            line = 10;
            // Pending events run here and may change the lists, while the row count was taken
            // before the loop. The row is therefore fetched afterwards, and one that has gone ends
            // the run through the handler below.
            vb::DoEvents();
            const ui::ListItemPtr row = taskList.listItems().Item(i);
            gstrTrappingString = "Processing task ID - '" + row->Text() + "'";
            Params p;
            // Sub-item 0 is not a parameter: p[0] comes from sub-item 1.
            for (int k = 0; k < kTaskParameterCount; ++k)
                p[static_cast<std::size_t>(k)] = row->SubItems(k + 1).trimmed();
            gstrTrappingString += QStringLiteral(" Parameters -> ");
            for (const QString& parameter : p)
                gstrTrappingString += parameter + QStringLiteral(" - ");

            line = 20;
            // The inner try confines a skipped row to itself; the loop goes on with the stop test
            // and the next row.
            try {
                std::int32_t id = 0;
                try {
                    id = vb::CInt(row->Text().trimmed());
                } catch (const vb::Err& err) {
                    throw RowSkipped{err.number(), "The task ID '" + row->Text().trimmed() +
                                                       "' cannot be read; the task was skipped."};
                }
                runTask(id, box, p);
            } catch (const RowSkipped& skipped) {
                reportOnce(skipped.number, skipped.description, line);
            }

            line = 30;
            if (mode == 0 && stopAfter(i, selectionList, previewList))
                break;
        }
    } catch (const vb::Err& err) {
        // Raised when a task row or display row has gone; the rows already applied stay in the
        // image.
        if (err.number() == vb::vbErrIndexOutOfBounds)
            return;
        modGlobalErrorHandling::subGlobalErrorHandler(err.description(), err.number(), line,
                                                      kRoutine);
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, kRoutine);
    }
}

}  // namespace pixmoor::modProcessAllTasks
