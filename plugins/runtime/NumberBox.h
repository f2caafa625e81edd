#pragma once

#include <QObject>

#include <cstdint>

class QLineEdit;
class QScrollBar;

namespace pixmoor::saver {

// A number box of the settings dialogs: a text box and a vertical scroll bar side by side that
// show one whole number; the scroll bar holds the value that is saved and gives the range.
// - A change of the scroll bar puts its value into the text box.
// - Typing lets only digits and Backspace through; gaining the focus puts the caret at the end.
// - An emptied text box gets the scroll bar's value back, selected.
// - Commit: the text is brought into the range (a text that is no 16-bit number becomes the
//   maximum), then the scroll bar takes it. A box commits when it loses the focus, and, when
//   made with `commitsOnChange`, after every change of its text too.
class NumberBox : public QObject {
    Q_OBJECT
public:
    NumberBox(QLineEdit* text, QScrollBar* bar, bool commitsOnChange);

    QLineEdit* textBox() const { return text_; }
    QScrollBar* scrollBar() const { return bar_; }
    int Value() const;
    void setValue(int value);

    // Brings the text into the range and gives it to the scroll bar (the LostFocus step).
    void subCommit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bar_Change(int value);
    void text_Change(const QString& text);

    QLineEdit* text_;
    QScrollBar* bar_;
    bool commitsOnChange_;
    bool committing_ = false;
};

}  // namespace pixmoor::saver
