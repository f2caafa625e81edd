#pragma once

#include <QString>

#include <utility>

namespace pixmoor {

// A file a worker wrote beside its target under another name, for the user-interface thread
// to put in place of the target at the item's turn; removed unless it was put in place.
class WrittenBeside {
public:
    WrittenBeside() = default;
    explicit WrittenBeside(QString path) : path_(std::move(path)) {}
    WrittenBeside(WrittenBeside&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    WrittenBeside& operator=(WrittenBeside&& other) noexcept;
    ~WrittenBeside() { remove(); }

    // A name beside `target` for a worker's write: hidden, unique, with the target's extension
    // (by which a writer chooses the format).
    static QString fncNameBeside(const QString& target);

    const QString& path() const { return path_; }
    // Puts the file in place of `target` (app::fncPutInPlace); false, and the file kept for
    // removal, when that fails.
    bool fncPutInPlace(const QString& target);

private:
    void remove();
    QString path_;
};

}  // namespace pixmoor
