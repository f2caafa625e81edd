/*
 * Shows message boxes and lets handlers answer them instead. MsgBox fills in the title, then tries
 * the calling thread's handler, the program-wide handler and last the real dialog. The button
 * table drives both the dialog and fncDefaultAnswer, so they agree on which button is the default.
 */
#include "platform/vb/MsgBox.h"

#include "platform/app/AppInfo.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace pixmoor::vb {
namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    MsgBoxResult result;
};

// The low four bits choose the button set, and the order of the entries gives the default button
// its index. Take vbYesNo + vbQuestion + vbDefaultButton2, which is 4 + 32 + 256 = 292: the low
// bits give 4 (Yes, No), iconOf finds 32, and 292 >> 8 gives index 1, the No button.
std::vector<ButtonChoice> buttonsOf(int style) {
    switch (style & 0xF) {
        case vbOKCancel:
            return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        case vbAbortRetryIgnore:
            return {{QMessageBox::Abort, vbAbort},
                    {QMessageBox::Retry, vbRetry},
                    {QMessageBox::Ignore, vbIgnore}};
        case vbYesNoCancel:
            return {{QMessageBox::Yes, vbYes},
                    {QMessageBox::No, vbNo},
                    {QMessageBox::Cancel, vbCancel}};
        case vbYesNo:
            return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        case vbRetryCancel:
            return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        default:
            return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbQuestion:
            return QMessageBox::Question;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

int showRealMessageBox(const MsgBoxRequest& request) {
    // Widgets need a QApplication. Without one nothing is shown and the first button of the set is
    // the answer, whatever default the style names.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return buttonsOf(request.buttons).front().result;
    QMessageBox box(iconOf(request.buttons), request.title, request.prompt, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::vector<ButtonChoice> choices = buttonsOf(request.buttons);
    for (const ButtonChoice& choice : choices)
        box.addButton(choice.button);
    const std::size_t defaultIndex = static_cast<std::size_t>((request.buttons >> 8) & 0x3);
    // An index past the end, such as vbDefaultButton3 with two buttons, falls back to the first.
    box.setDefaultButton(choices[defaultIndex < choices.size() ? defaultIndex : 0].button);
    // Escape answers Cancel, else No, else the only button (OK).
    for (QMessageBox::StandardButton escape :
         {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
        // Abort, Retry, Ignore has none of these three buttons, so there the loop sets nothing and
        // Qt's own choice stands.
        if (QAbstractButton* b = box.button(escape)) {
            box.setEscapeButton(b);
            break;
        }
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonChoice& choice : choices)
        if (choice.button == clicked)
            return choice.result;
    // Reached when the box ended without a click on one of the listed buttons.
    return choices.size() == 1 ? choices.front().result : vbCancel;
}

MsgBoxHandler& currentHandler() {
    static MsgBoxHandler handler;
    return handler;
}

// Each thread has its own handler, empty until a ScopedThreadMsgBoxHandler fills it.
MsgBoxHandler& threadHandler() {
    thread_local MsgBoxHandler handler;
    return handler;
}

}  // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    MsgBoxRequest request{prompt, buttons,
                          title.isEmpty() ? QString::fromUtf8(app::kTitle) : title};
    if (const MsgBoxHandler& own = threadHandler())
        return own(request);
    const MsgBoxHandler& handler = currentHandler();
    return handler ? handler(request) : showRealMessageBox(request);
}

ScopedThreadMsgBoxHandler::ScopedThreadMsgBoxHandler(MsgBoxHandler handler)
    : previous_(std::exchange(threadHandler(), std::move(handler))) {}

// Restores the handler of the thread that runs the destructor, so the object must die on the
// thread that created it, and nested ones in reverse order.
ScopedThreadMsgBoxHandler::~ScopedThreadMsgBoxHandler() {
    threadHandler() = std::move(previous_);
}

int fncDefaultAnswer(int buttons) {
    const std::vector<ButtonChoice> choices = buttonsOf(buttons);
    const std::size_t index = static_cast<std::size_t>((buttons >> 8) & 0x3);
    return choices[index < choices.size() ? index : 0].result;
}

MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler) {
    return std::exchange(currentHandler(), std::move(handler));
}

}  // namespace pixmoor::vb
