#pragma once

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace pixmoor::test {

// Types into a text box as the user would: each character goes through the box's key filter.
inline void typeInto(QLineEdit* box, const QString& text, bool replace = true) {
    if (replace)
        box->selectAll();
    QTest::keyClicks(box, text);
}

// The field gets and loses the focus.
inline void focusIn(QLineEdit* box) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
}
inline void leave(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

}  // namespace pixmoor::test
