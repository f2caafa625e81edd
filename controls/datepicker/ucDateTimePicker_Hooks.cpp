// How the date picker watches its host window and its own children: the panel closes on a press
// on the host's client area, on resizing and on hiding, follows the host when it moves, and the
// control follows desktop colour and style changes. Event filters stand in for window hooks.
#include "controls/datepicker/ucDateTimePicker.h"

#include "platform/ui/PictureBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace pixmoor {

namespace {

// Qt key values become the codes that the KeyDown handlers compare with. Both Enter keys give
// vbKeyReturn. Anything not listed keeps its low 16 bits, so Qt::Key_A (0x41) arrives as 65.
int keyCode(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ucDateTimePicker::vbKeyReturn;
        case Qt::Key_Escape:
            return ucDateTimePicker::vbKeyEscape;
        case Qt::Key_Space:
            return ucDateTimePicker::vbKeySpace;
        case Qt::Key_PageUp:
            return ucDateTimePicker::vbKeyPageUp;
        case Qt::Key_PageDown:
            return ucDateTimePicker::vbKeyPageDown;
        case Qt::Key_End:
            return ucDateTimePicker::vbKeyEnd;
        case Qt::Key_Home:
            return ucDateTimePicker::vbKeyHome;
        case Qt::Key_Left:
            return ucDateTimePicker::vbKeyLeft;
        case Qt::Key_Up:
            return ucDateTimePicker::vbKeyUp;
        case Qt::Key_Right:
            return ucDateTimePicker::vbKeyRight;
        case Qt::Key_Down:
            return ucDateTimePicker::vbKeyDown;
        default:
            return e->key() & 0xFFFF;
    }
}

// Keys that move the focus or only modify others are not keys for the drop button.
bool isNavigationOrModifier(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            return true;
        default:
            return false;
    }
}

// Reads the buttons held during the event. On a mouse move Qt reports no causing button, so
// button() could not tell a drag from a hover.
bool leftDown(const QMouseEvent* e) {
    return e->buttons() & Qt::LeftButton;
}

// Qt keeps sending mouse events to the pressed widget until the release, so the position can lie
// outside it. On a widget 20 pixels wide, a release at x = 25 fails this test and the callers drop
// the click.
bool releasedInside(const QWidget* w, const QMouseEvent* e) {
    return w->rect().contains(e->position().toPoint());
}

}  // namespace

// Filters the top-level window the picker currently sits in. Nothing happens when the picker is
// itself that window or the window is already watched, so repeated calls are harmless; a new host
// replaces the old one.
void ucDateTimePicker::installHooks() {
    QWidget* host = window();
    if (host == this || host == m_hookedHost)
        return;
    // The old host must lose its filter first, otherwise its moves and presses would still arrive
    // here after the picker has changed windows.
    removeHooks();
    host->installEventFilter(this);
    m_hookedHost = host;
    // The leave notifications of the three drawn buttons exist only when they were themed.
    m_leaveHooks = m_IsThemed;
}

// A null m_hookedHost also switches off the reactions in hideEvent and systemChanged, which test
// it before acting.
void ucDateTimePicker::removeHooks() {
    if (m_hookedHost)
        m_hookedHost->removeEventFilter(this);
    m_hookedHost = nullptr;
    m_leaveHooks = false;
}

void ucDateTimePicker::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (m_hookedHost && m_IsDropped)
        CloseDropDown();
}

// Receives the host's own events, including a press that a child widget ignored and Qt passed up
// to it. A press that a child accepts does not arrive here.
bool ucDateTimePicker::hostEvent(QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            const auto* me = static_cast<QMouseEvent*>(e);
            // Other buttons, such as the middle one, leave the panel open.
            if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton)
                CloseDropDown();
            break;
        }
        case QEvent::Resize:
            CloseDropDown();
            break;
        // A move keeps the panel open, unlike a resize: only the month list goes, and the calendar
        // is placed again beside the picker's new position.
        case QEvent::Move:
            HideMonthList();
            PositionCalendar();
            break;
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            systemChanged();
            break;
        default:
            break;
    }
    return false;  // the host always handles its messages as well
}

// Returning true stops an event before the watched widget sees it. Host events always pass on; for
// the children, childEvent decides case by case.
bool ucDateTimePicker::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_hookedHost && m_hookedHost)
        return hostEvent(e);
    return childEvent(watched, e);
}

// Finds the child by comparing pointers, one group after another, and each group returns its own
// verdict. An event of a widget that matches no group passes through untouched.
bool ucDateTimePicker::childEvent(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    const bool press = type == QEvent::MouseButtonPress;
    const bool move = type == QEvent::MouseMove;
    const bool release = type == QEvent::MouseButtonRelease;
    // Set for the four mouse event types and null for all others, so the branches further down
    // also use it as the test for a mouse event.
    auto* me = (press || move || release || type == QEvent::MouseButtonDblClick)
                   ? static_cast<QMouseEvent*>(e)
                   : nullptr;

    if (watched == Text1) {
        // The handler's result decides whether the line edit still receives the key: true swallows
        // it.
        if (type == QEvent::KeyPress)
            return Text1_KeyDown(keyCode(static_cast<QKeyEvent*>(e)));
        if (type == QEvent::FocusOut) {
            // Typed text is committed on each loss of focus, whether or not the panel then closes.
            CommitTypedDate();
            CloseIfFocusOutside();
        }
        return false;
    }
    if (watched == picDrop) {
        switch (type) {
            case QEvent::KeyPress: {
                auto* ke = static_cast<QKeyEvent*>(e);
                // These keys must pass through, or Tab could not move the focus away from the drop
                // button.
                if (isNavigationOrModifier(ke))
                    return false;
                picDrop_KeyDown(keyCode(ke));
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
                // With the left button held this gives the pressed look, otherwise the hover look.
                // Pressing only the right button therefore counts as hovering.
                hoverButton(picDrop, leftDown(me) || (press && me->button() == Qt::LeftButton));
                return press;
            case QEvent::MouseButtonRelease:
                if (releasedInside(picDrop, me))
                    picDrop_Click();
                return true;
            case QEvent::Leave:
                if (m_leaveHooks && isEnabled()) {
                    m_DropButtonState = 1;
                    DrawThemedDropButton();
                }
                return false;
            case QEvent::FocusIn: {
                // The closed drop button is skipped when tabbing, in the direction of travel.
                const bool back = static_cast<QFocusEvent*>(e)->reason() == Qt::BacktabFocusReason;
                // A held left mouse button means the focus came from a click, which must keep it.
                // Otherwise the step onwards is queued, because the focus change is still being
                // processed here; hasFocus is asked again when the call runs, in case the focus
                // has moved meanwhile. With the picker as context object, Qt drops the call if the
                // picker is destroyed first.
                if (!(QApplication::mouseButtons() & Qt::LeftButton) && !m_IsDropped)
                    QMetaObject::invokeMethod(
                        this,
                        [this, back] {
                            if (picDrop->hasFocus())
                                sendTab(back);
                        },
                        Qt::QueuedConnection);
                return false;
            }
            case QEvent::FocusOut:
                CloseIfFocusOutside();
                return false;
            default:
                return false;
        }
    }
    if (watched == picOK || watched == picToday) {
        auto* box = static_cast<QWidget*>(watched);
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
                hoverButton(box, leftDown(me) || (press && me->button() == Qt::LeftButton));
                return press;
            case QEvent::MouseButtonRelease:
                if (releasedInside(box, me)) {
                    if (box == picOK)
                        Accept();
                    else
                        TodayAction();
                }
                return true;
            case QEvent::Leave:
                // Back to the normal look, but only if the picker was themed when the host was
                // hooked and is enabled now.
                if (m_leaveHooks && isEnabled()) {
                    (box == picOK ? m_OKButtonState : m_TodayButtonState) = 1;
                    DrawThemedButtons();
                }
                return false;
            // All keys are consumed here, Tab included, so OKToday_KeyDown alone decides what they
            // do. The plain push buttons below let Tab and the modifiers through.
            case QEvent::KeyPress:
                OKToday_KeyDown(box == picOK, keyCode(static_cast<QKeyEvent*>(e)));
                return true;
            // Redrawn on both focus changes because the dotted focus frame is part of the drawn
            // picture.
            case QEvent::FocusIn:
                DrawThemedButtons();
                return false;
            case QEvent::FocusOut:
                DrawThemedButtons();
                CloseIfFocusOutside();
                return false;
            default:
                return false;
        }
    }
    // The unthemed twins of the drawn buttons. Qt paints them and tracks their mouse, so only keys
    // and the loss of focus are handled here.
    if (watched == btnOK || watched == btnToday) {
        if (type == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (isNavigationOrModifier(ke))
                return false;
            OKToday_KeyDown(watched == btnOK, keyCode(ke));
            return true;
        }
        if (type == QEvent::FocusOut)
            CloseIfFocusOutside();
        return false;
    }
    if (watched == btnDrop || watched == picListBox) {
        if (type == QEvent::FocusOut)
            CloseIfFocusOutside();
        return false;
    }
    // The day grid has 42 labels, six rows of seven; the index found here is what the click
    // handlers receive.
    for (int i = 0; i < 42; ++i) {
        if (watched != lblDay[i])
            continue;
        if (press || move) {
            // A label without text stands for no day and shows the ordinary cursor.
            if (lblDay[i]->text().isEmpty())
                lblDay[i]->unsetCursor();
            else
                ShowHandCursor(lblDay[i]);
        } else if (release) {
            // Qt delivers a double-click as press, release, double-click, release. The first
            // release runs lblDay_Click; the double-click sets m_skipClick, so the last release
            // only clears the flag instead of clicking the day again.
            if (m_skipClick)
                m_skipClick = false;
            else if (releasedInside(lblDay[i], me))
                lblDay_Click(i);
        } else if (type == QEvent::MouseButtonDblClick) {
            m_skipClick = true;
            lblDay_DblClick(i);
        }
        return me != nullptr;
    }
    if (watched == picMonthHeaderBackground && (press || move)) {
        // The zones that show the hand reach 10 pixels past each arrow towards the middle. With
        // imgLeft at 4 and 16 wide, x below 30 counts; with imgRight at 180, x above 170 does.
        const int x = int(me->position().x());
        if (x < imgLeft->x() + imgLeft->width() + 10 || x > imgRight->x() - 10)
            ShowHandCursor(picMonthHeaderBackground);
        else
            picMonthHeaderBackground->unsetCursor();
        if (press)
            picMonthHeaderBackground_MouseDown(x);
        return press;
    }
    if ((watched == imgLeft || watched == imgRight) && me) {
        if (press)
            watched == imgLeft ? imgLeft_MouseDown() : imgRight_MouseDown();
        else if (move)
            ShowHandCursor(static_cast<QWidget*>(watched));
        return true;
    }
    // A release reaches lblDateTitle_MouseUp only while m_titleHeld is set, so a stray one has no
    // effect.
    if (watched == lblDateTitle && me) {
        if (press)
            lblDateTitle_MouseDown();
        else if (move)
            lblDateTitle_MouseMove();
        else if (release && m_titleHeld)
            lblDateTitle_MouseUp();
        return true;
    }
    if (watched == lblDateDescription && me) {
        if (press || move)
            ShowHandCursor(lblDateDescription);
        else if (release && releasedInside(lblDateDescription, me))
            lblDateDescription_Click();
        return true;
    }
    return false;
}

}  // namespace pixmoor
