/*
 * Draws a fading, rippling mirror image of one widget in a band widget placed directly below it.
 * Attach creates the band, installs it as the target's event filter and starts a repeating timer;
 * timer ticks and the target's moves and resizes all lead to subReposition, which places the band
 * and calls subRender. That captures the target's bottom lines, lets subComputeReflection turn
 * them into the shared bitmap and asks the band to repaint from it. Everything works on one static
 * state, so a second Attach needs a Detach first.
 */
#include "plugins/screensavers/Reflection/Reflection.h"

#include "platform/vb/Err.h"
#include "plugins/screensavers/Reflection/ReflectionWindow.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace pixmoor::saver::Reflection {
namespace {

Q_LOGGING_CATEGORY(lcReflection, "pixmoor.reflection", QtInfoMsg)

// No window is wider or higher than the window system's coordinates reach.
constexpr int kMaxWindowExtent = 32767;

// The target and the band belong to their parent widgets and may be destroyed by them at any time;
// the QPointers then turn null instead of dangling.
struct ReflectionState {
    bool attached = false;
    QPointer<QWidget> target;
    QPointer<ReflectionWindow> window;
    std::unique_ptr<QTimer> timer;
    QMetaObject::Connection targetGone;
    // Set at the start of Detach and cleared at the end of Attach; while it is set, timer ticks,
    // filtered events and renders do nothing.
    bool mblnDetaching = false;
    // Set while the target is captured: rendering a widget not yet shown sends it its pending
    // move and resize events, which must not start another render.
    bool capturing = false;
    QImage bitmap;
    // The size last asked for. It stays when the bitmap is freed, so fncEnsureBitmap also checks
    // that the bitmap is not null.
    int headerWidth = 0;
    int headerHeight = 0;
    Clock clock;
};

ReflectionState& reflectionState() {
    static ReflectionState state;
    return state;
}

[[noreturn]] void raiseReflectionError(const char* source, const char* description) {
    throw vb::Err(kErrNumber, QString::fromLatin1(description), QString::fromLatin1(source));
}

std::uint32_t systemMilliseconds() {
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// Four sine periods fill 256 entries, so one period takes 64: entry 16 is 35, entry 32 is 0 and
// entry 48 is -35. Entry 256 closes the last period; subComputeReflection reads only 0 to 255.
const WaveTable& mlngWave() {
    static const WaveTable table = [] {
        WaveTable wave{};
        const double pi = std::acos(-1.0);
        for (std::size_t i = 0; i < wave.size(); ++i)
            wave[i] =
                std::int32_t(std::nearbyint(35.0 * std::sin(2.0 * pi * 4.0 * double(i) / 256.0)));
        return wave;
    }();
    return table;
}

void Attach(gdi::Handle hwnd) {
    ReflectionState& state = reflectionState();
    if (state.attached)
        raiseReflectionError("Reflection::Attach()", "Only one window supported in this version");
    QWidget* target = gdi::HandleRegistry::window(hwnd);
    if (!target)
        raiseReflectionError("Reflection::Attach()", "Not a valid window");
    state.target = target;
    state.attached = true;
    (void)mlngWave();
    // The band lives in the window that holds the target; a top-level target has none.
    QWidget* holder = target->parentWidget();
    // Both fields set above are taken back, or the next Attach would report that a window is
    // attached already.
    if (!holder) {
        state.target = nullptr;
        state.attached = false;
        raiseReflectionError("Reflection::Create()", "Could not create window");
    }
    auto* window = new ReflectionWindow(holder);
    const QRect first = target->geometry();
    // QRect::bottom() is top + height - 1, hence the + 1. This first place is as large as the
    // target; the first subReposition gives the band its real size.
    window->setGeometry(first.left(), first.bottom() + 1, first.width(), first.height());
    window->show();
    state.window = window;
    target->installEventFilter(window);
    // QPointers to the target are already null when destroyed is emitted, so the Detach called
    // here skips removing the event filter.
    state.targetGone = QObject::connect(target, &QObject::destroyed, [] { Detach(); });
    state.timer = std::make_unique<QTimer>();
    state.timer->setInterval(kRefreshMs);
    QObject::connect(state.timer.get(), &QTimer::timeout, [] { subTimerProc(); });
    state.timer->start();
    // An earlier Detach left this set; until it is cleared here, the new timer and event filter
    // have no effect.
    state.mblnDetaching = false;
}

// Takes things down in the reverse sense of their use: first the timer that drives the renders,
// then the links to the target, then the band, and last the bitmap that the band paints from.
void Detach() {
    ReflectionState& state = reflectionState();
    state.mblnDetaching = true;
    subTrace({QStringLiteral("Detach()...")});
    if (!state.attached)
        return;
    state.timer.reset();
    subTrace({QStringLiteral("Unsubclassing...")});
    // If this link stayed, the old target's destruction would later end a reflection that had
    // since been attached to another window.
    QObject::disconnect(state.targetGone);
    if (state.target && state.window)
        state.target->removeEventFilter(state.window);
    subTrace({QStringLiteral("Destroying our window...")});
    delete state.window.data();
    state.window = nullptr;
    subTrace({QStringLiteral("Deleting graphics...")});
    subFreeBitmap();
    state.target = nullptr;
    state.attached = false;
    subTrace({QStringLiteral("Done")});
}

bool fncAttached() {
    return reflectionState().attached;
}

QWidget* fncReflectionWindow() {
    return reflectionState().window.data();
}

// A target 400 wide and 300 high at (50, 10) gives a band 440 wide and 128 high at (30, 310); one
// 200 high gives a band 100 high. At a height of 256 both branches yield 128.
QRect fncReflectionRect(const QRect& target) {
    const int height = target.height();
    return QRect(target.left() - kMargin, target.top() + height, target.width() + 2 * kMargin,
                 height <= 2 * kMaxHeight ? height / 2 : kMaxHeight);
}

// Both images must hold 32-bit pixels, as the lines are read and written as QRgb. Every pixel of
// the bitmap gets written, so it may arrive uninitialised, and an empty capture makes it fully
// transparent.
void subComputeReflection(const QImage& capture, QImage& bitmap, std::uint32_t ms) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int sourceWidth = capture.width();
    const int sourceLines = capture.height();
    // Runs from 0 to 62 (999 / 16) within each second. A wave period is 64 entries, so falling
    // back to 0 moves the wave on by two entries and shows no visible break.
    const int phase = int((ms % 1000u) / 16u);
    const WaveTable& wave = mlngWave();
    std::array<std::uint8_t, 256> scaled{};
    for (int line = 0; line < height; ++line) {
        // y counts the band's lines from its bottom line up; s the target's from its bottom.
        const int y = height - 1 - line;
        const int s = 2 + line;
        auto* out = reinterpret_cast<QRgb*>(bitmap.scanLine(line));
        if (s >= sourceLines) {
            std::fill(out, out + width, QRgb(0));
            continue;
        }
        const int alpha = 255 * y / height;
        const int shift = wave[std::size_t((y + phase) % 256)] * (255 - alpha) / 255;
        const int offset = shift - kMargin;  // source column = x + offset
        // Columns from first up to last have a source pixel. With a target 400 wide and a band 440
        // wide, shift 0 gives columns 20 to 419, shift 35 gives 0 to 384 and shift -35 gives 55 to
        // 439.
        const int first = std::clamp(-offset, 0, width);
        const int last = std::clamp(sourceWidth - offset, first, width);
        // Scaling the 256 possible values once per line saves three divisions per pixel. No result
        // exceeds alpha, as the premultiplied format demands: at alpha 126, 200 becomes 98.
        for (int v = 0; v < 256; ++v)
            scaled[std::size_t(v)] = std::uint8_t(alpha * v / 255);
        const auto* in = reinterpret_cast<const QRgb*>(capture.constScanLine(sourceLines - 1 - s));
        std::fill(out, out + first, QRgb(0));
        for (int x = first; x < last; ++x) {
            const QRgb pixel = in[x + offset];
            out[x] = qRgba(scaled[std::size_t(qRed(pixel))], scaled[std::size_t(qGreen(pixel))],
                           scaled[std::size_t(qBlue(pixel))], alpha);
        }
        std::fill(out + last, out + width, QRgb(0));
    }
}

bool fncEnsureBitmap(int width, int height) {
    ReflectionState& state = reflectionState();
    // A size that failed before is tried again, because its bitmap is null.
    if (width == state.headerWidth && height == state.headerHeight && !state.bitmap.isNull())
        return true;
    subFreeBitmap();
    state.headerWidth = width;
    state.headerHeight = height;
    if (width <= 0 || height <= 0 || width > kMaxWindowExtent || height > kMaxWindowExtent)
        return false;
    state.bitmap = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    return !state.bitmap.isNull();
}

void subFreeBitmap() {
    reflectionState().bitmap = QImage();
}

const QImage& fncBitmap() {
    return reflectionState().bitmap;
}

QImage fncCaptureWindow(QWidget* window, int lines) {
    if (!window)
        return QImage();
    const int width = window->width();
    const int height = window->height();
    // A window with fewer lines than asked for gives a shorter capture; subComputeReflection
    // leaves the band lines without a source transparent.
    const int taken = std::clamp(lines, 0, height);
    if (width <= 0 || taken <= 0)
        return QImage();
    QImage capture(width, taken, QImage::Format_ARGB32_Premultiplied);
    if (capture.isNull())
        return capture;
    capture.fill(Qt::black);
    // The region's top left corner lands at (0, 0), so the window's bottom lines fill the capture
    // from its first line.
    window->render(&capture, QPoint(0, 0), QRegion(0, height - taken, width, taken),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return capture;
}

void subReposition(const QRect& target) {
    ReflectionState& state = reflectionState();
    if (state.mblnDetaching || !state.window)
        return;
    const QRect place = fncReflectionRect(target);
    state.window->setGeometry(place);
    // Repeated on each tick, which keeps the band above sibling widgets raised in the meantime.
    state.window->raise();
    fncEnsureBitmap(place.width(), place.height());
    subRender();
}

void subRender() {
    ReflectionState& state = reflectionState();
    if (state.mblnDetaching || !state.window || !state.target)
        return;
    const QSize size = state.window->size();
    // Without a bitmap nothing is written; the band shows nothing.
    if (fncEnsureBitmap(size.width(), size.height())) {
        state.capturing = true;
        const auto captured = qScopeGuard([&state] { state.capturing = false; });
        // The mirror image skips the target's two lowest lines, so a band of h lines reads up to
        // line h + 2 from the bottom.
        const QImage capture = fncCaptureWindow(state.target, size.height() + 2);
        subComputeReflection(capture, state.bitmap,
                             state.clock ? state.clock() : systemMilliseconds());
    }
    state.window->update();
}

// The result is false on every path, so the target still receives its events. A move or resize is
// followed at once instead of at the next tick.
bool fncWindowProc(QObject* window, QEvent* event) {
    ReflectionState& state = reflectionState();
    if (state.mblnDetaching || state.capturing || window != state.target)
        return false;
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        subReposition(state.target->geometry());
    return false;
}

void subTimerProc() {
    ReflectionState& state = reflectionState();
    if (!state.mblnDetaching && state.target)
        subReposition(state.target->geometry());
}

void subTrace(const QStringList& texts) {
    qCDebug(lcReflection).noquote() << texts.join(QStringLiteral(", "));
}

// After the swap the parameter holds the former clock, which the caller can hand back later to
// restore it.
Clock setClock(Clock clock) {
    std::swap(reflectionState().clock, clock);
    return clock;
}

}  // namespace pixmoor::saver::Reflection
