/*
 * Hands out numbers for images, byte blocks and widgets and finds the objects again, all in one
 * table behind one mutex. Images and byte blocks stay until they are deleted or taken, while a
 * widget's entry goes when its destroyed signal fires. Images and bytes leave as values, so no
 * caller holds a reference into the map after the lock ends.
 */
#include "platform/gdi/HandleRegistry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <mutex>
#include <unordered_map>
#include <variant>

namespace pixmoor::gdi {
namespace {

// The QPointer does not own the widget and turns null when the widget dies.
struct WindowEntry {
    QPointer<QWidget> widget;
};
using Entry = std::variant<QImage, QByteArray, WindowEntry>;

// add() does not lock, so its caller must already hold the mutex.
struct Table {
    std::mutex mutex;
    std::unordered_map<Handle, Entry> entries;
    // The way back from widget to number. It must be erased together with the entry, or a new
    // widget at the same address would inherit a dead handle.
    std::unordered_map<const QWidget*, Handle> windows;
    Handle next = 0x100;

    Handle add(Entry entry) {
        // Skip 0, negative numbers and numbers still in use once the counter wraps.
        do {
            // The counter moves before it is used, so the first handle is 0x101. After 0x7FFFFFFF
            // it goes on at 0x100.
            next = next >= 0x7FFFFFFF ? 0x100 : next + 1;
        } while (entries.count(next) != 0);
        entries.emplace(next, std::move(entry));
        return next;
    }
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

Handle HandleRegistry::createBitmap(const QImage& image) {
    if (image.isNull())
        return 0;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.add(image);
}

QImage HandleRegistry::bitmap(Handle handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(handle);
    if (it == t.entries.end())
        return {};
    // A live handle of another kind gives a null pointer here and so a null image.
    const QImage* image = std::get_if<QImage>(&it->second);
    return image ? *image : QImage();
}

Handle HandleRegistry::createPackedDib(const QByteArray& bytes) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.add(bytes);
}

QByteArray HandleRegistry::packedDib(Handle handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(handle);
    if (it == t.entries.end())
        return {};
    const QByteArray* bytes = std::get_if<QByteArray>(&it->second);
    return bytes ? *bytes : QByteArray();
}

QByteArray HandleRegistry::takePackedDib(Handle handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(handle);
    if (it == t.entries.end() || !std::holds_alternative<QByteArray>(it->second))
        return {};
    // Finding, moving out and erasing happen under one lock, so of two concurrent takers only one
    // gets the bytes.
    QByteArray bytes = std::get<QByteArray>(std::move(it->second));
    t.entries.erase(it);
    return bytes;
}

Handle HandleRegistry::windowHandle(QWidget* widget) {
    if (!widget)
        return 0;
    Table& t = table();
    Handle handle = 0;
    {
        // The lock covers only the table change. The mutex is not recursive, and the slot
        // connected below locks it itself.
        std::lock_guard lock(t.mutex);
        const auto it = t.windows.find(widget);
        if (it != t.windows.end())
            return it->second;
        handle = t.add(WindowEntry{widget});
        t.windows.emplace(widget, handle);
    }
    // Reached only when the widget is first registered, so it gets a single connection. The
    // captured pointer serves as a map key and is not dereferenced, because the widget is already
    // being torn down.
    QObject::connect(widget, &QObject::destroyed, [widget, handle] {
        Table& tab = table();
        std::lock_guard lock(tab.mutex);
        tab.windows.erase(widget);
        tab.entries.erase(handle);
    });
    return handle;
}

QWidget* HandleRegistry::window(Handle handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(handle);
    if (it == t.entries.end())
        return nullptr;
    const WindowEntry* entry = std::get_if<WindowEntry>(&it->second);
    return entry ? entry->widget.data() : nullptr;
}

HandleKind HandleRegistry::kind(Handle handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(handle);
    if (it == t.entries.end())
        return HandleKind::None;
    // The index follows the order of the types in Entry, so reordering the variant means changing
    // these cases.
    switch (it->second.index()) {
        case 0:
            return HandleKind::Bitmap;
        case 1:
            return HandleKind::PackedDib;
        default:
            return HandleKind::Window;
    }
}

bool HandleRegistry::deleteObject(Handle handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(handle);
    if (it == t.entries.end() || std::holds_alternative<WindowEntry>(it->second))
        return false;
    t.entries.erase(it);
    return true;
}

int HandleRegistry::objectCount() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    int count = 0;
    for (const auto& [handle, entry] : t.entries)
        count += std::holds_alternative<WindowEntry>(entry) ? 0 : 1;
    return count;
}

}  // namespace pixmoor::gdi
