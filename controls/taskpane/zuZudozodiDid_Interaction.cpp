// The task pane's reactions to the mouse, the leave timer, scrolling and desktop changes.
#include "controls/taskpane/zuZudozodiDid.h"

#include "controls/theme/ThemeProvider.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace pixmoor {

namespace {

// The top and bottom edges belong to a rectangle, the left and right edges do not.
bool contains(const RECT& r, float x, float y) {
    return r.Top <= y && y <= r.Bottom && r.Left < x && x < r.Right;
}

// Buttons add up as bits, so left and right together give 3. Tests for exactly 1 therefore mean
// the left button alone.
int paneButton(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

int paneShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Key state of a wheel message: buttons and the Shift and Ctrl keys.
int wheelKeyState(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    return (b & Qt::LeftButton ? 0x1 : 0) | (b & Qt::RightButton ? 0x2 : 0) |
           (m & Qt::ShiftModifier ? 0x4 : 0) | (m & Qt::ControlModifier ? 0x8 : 0) |
           (b & Qt::MiddleButton ? 0x10 : 0) | (m & Qt::AltModifier ? 0x20 : 0);
}

}  // namespace

// The lookup that doesn't raise: null means that the group is gone, which the hover and click code
// must expect after each signal. Hidden groups are returned as well, and a pointer into m_Groups
// holds only until that list changes.
zuZudozodiDid::tGroup* zuZudozodiDid::itemGroup(int group) {
    if (group == -1)
        return &m_SpecialGroup;
    if (group == -2)
        return &m_DetailsGroup;
    if (group >= 1 && group <= m_Groups.size())
        return &m_Groups[group - 1];
    return nullptr;
}

// Only shows the pressed look; the click itself counts on release. A header keeps state 3 in
// iState, while an item's pressed state is just drawn and not stored.
void zuZudozodiDid::UserControl_MouseDown(int Button, int, float X, float Y) {
    if (Button != 1)
        return;
    if (m_bSpecialVisible) {
        if (contains(m_SpecialGroup.rcHeader, X, Y)) {
            m_SpecialGroup.iState = 3;
            DrawSpecialGroupHeader();
        }
        if (m_SpecialGroup.bExpanded)
            for (int i = 0; i < m_SpecialGroup.Items.size(); ++i)
                if (contains(m_SpecialGroup.Items[i].rcLink, X, Y))
                    DrawItem(-1, i + 1, 3);
    }
    for (int n = 1; n <= m_Groups.size(); ++n) {
        if (contains(m_Groups[n - 1].rcHeader, X, Y)) {
            m_Groups[n - 1].iState = 3;
            DrawGroupHeader(n);
        }
        // A collapsed group shows no links, so the rectangles of its items must not be hit.
        if (m_Groups[n - 1].bExpanded)
            for (int i = 0; i < m_Groups[n - 1].Items.size(); ++i)
                if (contains(m_Groups[n - 1].Items[i].rcLink, X, Y))
                    DrawItem(n, i + 1, 3);
    }
    if (m_bDetailsVisible && contains(m_DetailsGroup.rcHeader, X, Y)) {
        m_DetailsGroup.iState = 3;
        DrawDetailsGroupHeader();
    }
}

// Drives the hover effects. The first move after the timer was idle clears old hover marks, then
// each move without a button restarts the 10 ms interval, so a tick comes once the moves pause.
// With a button held the timer is left alone, but the hover pass still runs.
void zuZudozodiDid::UserControl_MouseMove(int Button, int, float X, float Y) {
    if (Button == 0 && isEnabled()) {
        const bool wasOff = !timUpdate->isActive();
        if (wasOff)
            hoverReset();
        timUpdate->start();
    }
    vb::DoEvents();
    hoverPass(X, Y);
}

void zuZudozodiDid::hoverReset() {
    vb::DoEvents();
    // The point (1, 1) stands for a place off the headers and links, so marks still set are
    // dropped and their GroupOut and ItemOut signals sent.
    hoverPass(1, 1);
}

void zuZudozodiDid::hoverPass(float X, float Y) {
    // Handlers run inside the pass and may change the structure, so every step looks the
    // group and the item up again.
    auto header = [&](int g) {
        tGroup* grp = itemGroup(g);
        if (!grp)
            return;
        const bool inside = contains(grp->rcHeader, X, Y);
        // Acts only when the pointer crosses the edge, so each signal comes once per crossing. A
        // pressed header keeps state 3 as long as the pointer stays inside it.
        if (inside == grp->bHover)
            return;
        grp->bHover = inside;
        grp->iState = inside ? 2 : 1;
        SetHandCur(inside);
        if (g == -1)
            DrawSpecialGroupHeader();
        else if (g == -2)
            DrawDetailsGroupHeader();
        else
            DrawGroupHeader(g);
        // The key is copied because a handler may clear the groups, which would leave grp dangling
        // while the signal is still being delivered.
        const QString key = grp->sKey;
        if (inside)
            emit GroupHover(key);
        else
            emit GroupOut(key);
    };
    auto items = [&](int g) {
        // The end is tested anew in each round, since a handler may have removed items or
        // collapsed the group. Neither grp nor item is used after the signal.
        for (int i = 0;; ++i) {
            tGroup* grp = itemGroup(g);
            if (!grp || !grp->bExpanded || i >= grp->Items.size())
                return;
            tItem& item = grp->Items[i];
            const bool inside = contains(item.rcLink, X, Y);
            if (inside == item.bHover)
                continue;
            item.bHover = inside;
            const QString groupKey = grp->sKey;
            const QString itemKey = item.sKey;
            DrawItem(g, i + 1, inside ? 2 : 1);
            SetHandCur(inside);
            if (inside)
                emit ItemHover(groupKey, itemKey);
            else
                emit ItemOut(groupKey, itemKey);
        }
    };
    if (m_bSpecialVisible) {
        header(-1);
        // Asked again because a handler of the header's signal may have hidden the special group.
        if (m_bSpecialVisible)
            items(-1);
    }
    for (int n = 1; n <= m_Groups.size(); ++n) {
        header(n);
        items(n);
    }
    if (m_bDetailsVisible)
        header(-2);
}

void zuZudozodiDid::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
    if (Button == 1) {
        // A handler may change the structure: the flag it gets is written back to the group
        // found at the same place afterwards.
        auto click = [&](int g, auto redraw) {
            // Never null here: the callers have just found the click inside this group's header.
            tGroup* grp = itemGroup(g);
            grp->bExpanded = !grp->bExpanded;
            // The pointer is still over the header, so it goes from pressed to hot, not to normal.
            grp->iState = 2;
            UserControl_Paint();
            redraw();
            // The handler gets a local copy, as a reference to the group's own field would dangle
            // if it cleared the groups. Example: a click on an expanded group paints it collapsed
            // and passes false; if the handler sets true, the group is stored as expanded again.
            bool expanded = grp->bExpanded;
            emit GroupClick(g, expanded);
            if (tGroup* again = itemGroup(g))
                again->bExpanded = expanded;
        };
        auto itemClicks = [&](int g) {
            for (int i = 0;; ++i) {
                tGroup* grp = itemGroup(g);
                if (!grp || !grp->bExpanded || i >= grp->Items.size())
                    return;
                if (!contains(grp->Items[i].rcLink, X, Y))
                    continue;
                // Both keys are copied before the signal for the same reason as in hoverPass: the
                // handler may remove the item they belong to.
                const QString groupKey = grp->sKey;
                const QString itemKey = grp->Items[i].sKey;
                DrawItem(g, i + 1, 2);
                emit ItemClick(groupKey, itemKey);
            }
        };
        try {
            if (m_bSpecialVisible) {
                if (contains(m_SpecialGroup.rcHeader, X, Y))
                    click(-1, [] {});
                itemClicks(-1);
            }
            for (int n = 1; n <= m_Groups.size(); ++n) {
                if (contains(m_Groups[n - 1].rcHeader, X, Y))
                    click(n, [this] { repaint(); });
                itemClicks(n);
            }
            if (m_bDetailsVisible && contains(m_DetailsGroup.rcHeader, X, Y))
                click(-2, [this] { repaint(); });
        } catch (const vb::Err&) {
            // An error ends the click handling; the hover pass below still runs.
        }
    }
    // Collapsing or expanding moves the headers and links below, so the hover marks are worked out
    // again for the same point.
    UserControl_MouseMove(Button, Shift, X, Y);
}

bool zuZudozodiDid::leaveTimerActive() const {
    return timUpdate->isActive();
}

// Leaving the pane brings no further moves, so the timer finds out by polling. It keeps ticking
// while the cursor is inside; the first tick inside repaints and sends MouseOver, the first one
// outside stops the timer, sends MouseOut and clears the hover marks.
void zuZudozodiDid::timUpdate_Timer() {
    if (IsCursorInside(this)) {
        if (!m_bMouseInside) {
            UserControl_Paint();
            emit MouseOver();
        }
        m_bMouseInside = true;
        return;
    }
    if (m_bMouseInside) {
        timUpdate->stop();
        emit MouseOut();
    }
    m_bMouseInside = false;
    hoverReset();
}

void zuZudozodiDid::m_ScrollBar_Change() {
    m_iScrollOffset = qint16(m_ScrollBar->value());
    UserControl_Paint();
}

// One notch moves the bar by 32 pixels, held within its range: from 20, a notch up gives 0 and not
// -12. Other deltas do nothing, nor does the wheel with a button or a modifier key held. The
// repaint follows from valueChanged.
void zuZudozodiDid::MouseWheel(int delta, int keyState) {
    if (m_ScrollBar->isHidden() || keyState != 0)
        return;
    if (delta == 120)
        m_ScrollBar->setValue(qMax(m_ScrollBar->minimum(), m_ScrollBar->value() - 32));
    else if (delta == -120)
        m_ScrollBar->setValue(qMin(m_ScrollBar->maximum(), m_ScrollBar->value() + 32));
}

void zuZudozodiDid::systemChanged() {
    if (!m_hookActive)
        return;
    // After the window's own handling: pending messages first, then the repaint.
    QTimer::singleShot(0, this, [this] {
        vb::DoEvents();
        UserControl_Paint();
    });
}

void zuZudozodiDid::mousePressEvent(QMouseEvent* e) {
    UserControl_MouseDown(paneButton(e->button()), paneShift(e->modifiers()),
                          float(e->position().x()), float(e->position().y()));
}

void zuZudozodiDid::mouseMoveEvent(QMouseEvent* e) {
    // A move passes all buttons held, so 0 means none; press and release pass the one button that
    // changed.
    UserControl_MouseMove(paneButton(e->buttons()), paneShift(e->modifiers()),
                          float(e->position().x()), float(e->position().y()));
}

void zuZudozodiDid::mouseReleaseEvent(QMouseEvent* e) {
    UserControl_MouseUp(paneButton(e->button()), paneShift(e->modifiers()),
                        float(e->position().x()), float(e->position().y()));
}

void zuZudozodiDid::wheelEvent(QWheelEvent* e) {
    if (m_hookActive && e->angleDelta().x() == 0)
        MouseWheel(e->angleDelta().y(), wheelKeyState(e->buttons(), e->modifiers()));
    // Accepted even when nothing scrolls, so that the event doesn't go on to the parent and scroll
    // that instead.
    e->accept();
}

void zuZudozodiDid::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        systemChanged();
}

bool zuZudozodiDid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_ScrollBar && e->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        // Stops the bar's own wheel handling, which would scroll a second time.
        return true;
    }
    for (auto it = m_pChild.cbegin(); it != m_pChild.cend(); ++it) {
        if (it.value() != watched)
            continue;
        // The pane gets no moves while the cursor is over the widget, so this call clears the
        // hover marks and starts the leave timer. Its handlers may empty m_pChild, so the iterator
        // isn't touched again before the break.
        if (e->type() == QEvent::Enter)
            UserControl_MouseMove(0, 0, 3, 3);  // the hosted widget counts as a spot off every link
        else if (e->type() == QEvent::Resize && m_bUpdatesEnabled && m_painterDepth == 0)
            PaintGroupBody(it.key());
        break;
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace pixmoor
