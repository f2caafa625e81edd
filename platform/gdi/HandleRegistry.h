#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

class QWidget;

namespace pixmoor::gdi {

// A handle as the procedures pass it around: a positive 32-bit number, 0 meaning none.
using Handle = std::int32_t;

enum class HandleKind {
    None,       // not a live handle
    Bitmap,     // a bitmap (an image)
    PackedDib,  // a block of memory holding a packed bitmap: BITMAPINFOHEADER, colours, rows
    Window,     // a window (a top-level or child widget)
};

// The process-wide table of handles. Bitmaps, packed bitmaps and windows share one number
// space, so a handle tells by itself what it stands for (a receiver that accepts either a
// bitmap or a packed bitmap asks kind()). Numbers are not reused while they are live.
// Thread-safe; images are held by value (implicitly shared, so handing them out is cheap).
class HandleRegistry {
public:
    // A new bitmap handle for `image` (which must not be null). The caller owns the handle
    // and releases it with deleteObject().
    static Handle createBitmap(const QImage& image);
    // The image of a bitmap handle; a null image when `handle` is no live bitmap.
    static QImage bitmap(Handle handle);

    // A new packed-bitmap handle holding `bytes`; released by deleteObject() or consumed by
    // takePackedDib().
    static Handle createPackedDib(const QByteArray& bytes);
    // The bytes of a packed-bitmap handle (empty when it is none).
    static QByteArray packedDib(Handle handle);
    // The bytes of a packed-bitmap handle, releasing the handle (a receiver that consumes the
    // memory it was given). Empty, and nothing released, when it is no packed bitmap.
    static QByteArray takePackedDib(Handle handle);

    // The handle of a window: the same number for the same widget for as long as it lives; it
    // is dropped when the widget is destroyed. 0 for a null widget.
    static Handle windowHandle(QWidget* widget);
    // The widget of a window handle, or nullptr when it is no live window.
    static QWidget* window(Handle handle);

    static HandleKind kind(Handle handle);
    // Releases a bitmap or packed-bitmap handle. False when it was none of those (window
    // handles belong to their widget and are not released here).
    static bool deleteObject(Handle handle);
    // Number of live bitmap and packed-bitmap handles (to find leaks in tests).
    static int objectCount();
};

}  // namespace pixmoor::gdi
