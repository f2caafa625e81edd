#pragma once

#include <QColor>
#include <QPushButton>

#include <cstdint>

namespace pixmoor::ui {

// A colour as forms store it (an OLE colour): 0x00BBGGRR, or 0x800000nn for the system colour
// nn of the Windows numbering (5 window, 14 highlight text, 15 button face...), which follows
// the application's palette.
QColor translateOleColor(std::int32_t oleColor);
// The OLE colour of an RGB colour (alpha dropped).
std::int32_t oleColorFromQColor(const QColor& colour);

// The command button control in its graphical style: a push button whose face is painted in
// its BackColor. BackColor keeps the OLE colour as set, system colours included, so a form can
// store back exactly the value it loaded.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

    std::int32_t BackColor() const { return backColor_; }
    void setBackColor(std::int32_t oleColor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t backColor_;
};

}  // namespace pixmoor::ui
