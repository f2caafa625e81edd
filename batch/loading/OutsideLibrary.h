#pragma once

#include <QLibrary>
#include <QString>

#include <atomic>
#include <mutex>

namespace pixmoor {

// A decoder library loaded at run time by its file name (FreeImage, DevIL). A library that is
// missing, or lacks one of the routines the program calls, is unavailable: each call through
// it raises vb::Err 53 (file not found) naming the file, and the loading pipeline then shows
// its re-install message once and goes on without that decoder.
class OutsideLibrary {
public:
    explicit OutsideLibrary(QString fileName) : fileName_(std::move(fileName)) {}
    OutsideLibrary(const OutsideLibrary&) = delete;
    OutsideLibrary& operator=(const OutsideLibrary&) = delete;

    const QString& fileName() const { return fileName_; }
    // Loads the library on first use; false when it (or a routine) is missing. Safe to call
    // from several threads.
    bool available();
    // Throws vb::Err 53 naming the file unless the library is available.
    void require();

    // Marks the missing-library message as shown for this library; true for the one caller
    // that marked it first, which shows the message.
    bool fncMarkMessageShown() { return !messageShown_.exchange(true); }

protected:
    // Resolves every routine into the table of the derived class; false when one is missing.
    virtual bool resolveAll() = 0;

    template <typename F>
    bool resolve(F*& pointer, const char* name) {
        pointer = reinterpret_cast<F*>(library_.resolve(name));
        return pointer != nullptr;
    }

private:
    enum class State { Untried, Loaded, Missing };
    QString fileName_;
    QLibrary library_;
    std::mutex loading_;
    State state_ = State::Untried;
    std::atomic<bool> messageShown_ = false;
};

}  // namespace pixmoor
