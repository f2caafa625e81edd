#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QScrollBar;
class QSlider;
class QWidget;

namespace pixmoor {

// A number field of the output-option forms: a text box with its spin button and, for the
// JPEG fields, a slider, following each other.
// - Typing lets only digits and Backspace through; the text has at most `maxLength`
//   characters (0: no limit); gaining the focus puts the caret at the end.
// - An emptied text gets `emptyText()` back, selected.
// - Leaving the field clamps the text into the range (the slider's range when there is a
//   slider), then the spin button and the slider take the value.
// - A change of the spin button puts its value into the text box and the slider; a change of
//   the slider puts its value into the text box and the spin button, then calls the handler
//   of onSliderChanged.
// - The handler of onTextChanged is called after every change of the text (once the
//   emptied-field rule has put the text back).
// Fields hold 16-bit numbers (a text that is no 16-bit number clamps to the maximum), or with
// `wide` 32-bit numbers (a text beyond the range clamps to its nearer end).
class NumberField : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        int maxLength = 0;
        std::function<QString()> emptyText;
        // A character typed besides the digits and Backspace (45 lets a minus sign in).
        std::int16_t allowedCharacter = -1;
        bool wide = false;
    };

    // The parts of a number field as the option forms lay them out: a right-aligned text box,
    // a spin button as tall as it whose upper arrow counts up, both side by side in a box.
    static QLineEdit* newText(QWidget* parent);
    static QScrollBar* newSpin(QWidget* parent, int pageStep);
    static QWidget* newPair(QWidget* parent, QLineEdit* text, QScrollBar* spin);

    NumberField(QLineEdit* text, QScrollBar* spin, QSlider* slider, Options options);

    void onSliderChanged(std::function<void(int)> handler) { sliderChanged_ = std::move(handler); }
    void onTextChanged(std::function<void(const QString&)> handler) {
        textChanged_ = std::move(handler);
    }

    // The spin button's value when `text` is a number within its range.
    bool spinTakes(const QString& text);

    // Puts `value` into the field (slider, spin button and text), as loading does.
    void setValue(int value);

    // The text as a 16-bit integer, or nothing when it is none.
    static bool toInt16(const QString& text, std::int16_t* value);
    // The text as a 32-bit integer (rounded, halves to even), or nothing when it is none.
    static bool toInt32(const QString& text, std::int32_t* value);

    // A row of a text box with its spin button right beside it, then free room.
    static QHBoxLayout* fncFieldRow(QLineEdit* text, QScrollBar* spin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textEdited(const QString& text);
    void focusLost();
    void spinChanged(int value);
    void sliderMoved(int value);
    void showInText(int value);
    // The field's text as a number of its width.
    bool readValue(const QString& text, std::int32_t* value) const;

    QLineEdit* text_;
    QScrollBar* spin_;
    QSlider* slider_;
    Options options_;
    std::function<void(int)> sliderChanged_;
    std::function<void(const QString&)> textChanged_;
};

}  // namespace pixmoor
