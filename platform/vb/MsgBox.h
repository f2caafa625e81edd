#pragma once

#include <QString>

#include <functional>

namespace pixmoor::vb {

// Button, icon and default-button flags of a message box; add one of each kind.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button the user chose.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct MsgBoxRequest {
    QString prompt;
    int buttons = vbOKOnly;
    QString title;  // already resolved: never empty
};

using MsgBoxHandler = std::function<int(const MsgBoxRequest&)>;

// Shows a modal message box and returns the button chosen. An empty title becomes the
// application title. Closing the box with Escape answers Cancel (or No, or OK when those are
// the only ways out). Every message box of the program goes through here.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// Replaces the function that shows message boxes (tests answer them); an empty handler
// restores the real dialog. Returns the handler that was in place.
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler);

// Installs a handler for the lifetime of the object and restores the previous one after.
class ScopedMsgBoxHandler {
public:
    explicit ScopedMsgBoxHandler(MsgBoxHandler handler)
        : previous_(setMsgBoxHandler(std::move(handler))) {}
    ~ScopedMsgBoxHandler() { setMsgBoxHandler(std::move(previous_)); }
    ScopedMsgBoxHandler(const ScopedMsgBoxHandler&) = delete;
    ScopedMsgBoxHandler& operator=(const ScopedMsgBoxHandler&) = delete;

private:
    MsgBoxHandler previous_;
};

// Message boxes raised on the calling thread go to `handler` instead (before the handler of
// setMsgBoxHandler) while the object lives. Worker threads record their messages this way, for
// the user-interface thread to show them in order.
class ScopedThreadMsgBoxHandler {
public:
    explicit ScopedThreadMsgBoxHandler(MsgBoxHandler handler);
    ~ScopedThreadMsgBoxHandler();
    ScopedThreadMsgBoxHandler(const ScopedThreadMsgBoxHandler&) = delete;
    ScopedThreadMsgBoxHandler& operator=(const ScopedThreadMsgBoxHandler&) = delete;

private:
    MsgBoxHandler previous_;
};

// The answer of a message box's default button (vbDefaultButton1..3 of its style).
int fncDefaultAnswer(int buttons);

}  // namespace pixmoor::vb
