#include "platform/ui/CommandButton.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace pixmoor::ui {
namespace {

constexpr std::int32_t kSystemColorFlag = std::int32_t(0x80000000u);
constexpr std::int32_t kButtonFace = kSystemColorFlag | 15;

// The palette colour standing for each system colour index of the Windows numbering.
QColor systemColor(int index) {
    struct Role {
        int index;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    static constexpr Role kRoles[] = {
        {0, QPalette::Active, QPalette::Button},            // scroll bar
        {4, QPalette::Active, QPalette::Button},            // menu
        {5, QPalette::Active, QPalette::Base},              // window
        {6, QPalette::Active, QPalette::Dark},              // window frame
        {7, QPalette::Active, QPalette::Text},              // menu text
        {8, QPalette::Active, QPalette::Text},              // window text
        {9, QPalette::Active, QPalette::Light},             // caption text
        {13, QPalette::Active, QPalette::Highlight},        // highlight
        {14, QPalette::Active, QPalette::HighlightedText},  // highlight text
        {15, QPalette::Active, QPalette::Button},           // button face
        {16, QPalette::Active, QPalette::Dark},             // button shadow
        {17, QPalette::Disabled, QPalette::Text},           // grey text
        {18, QPalette::Active, QPalette::ButtonText},       // button text
        {20, QPalette::Active, QPalette::Light},            // button highlight
        {21, QPalette::Active, QPalette::Shadow},           // 3D dark shadow
        {22, QPalette::Active, QPalette::Midlight},         // 3D light
        {23, QPalette::Active, QPalette::ToolTipText},      // tool-tip text
        {24, QPalette::Active, QPalette::ToolTipBase},      // tool-tip back
    };
    const QPalette pal = QApplication::palette();
    for (const Role& r : kRoles)
        if (r.index == index)
            return pal.color(r.group, r.role);
    return pal.color(QPalette::Active, QPalette::Window);
}

}  // namespace

QColor translateOleColor(std::int32_t oleColor) {
    const auto value = std::uint32_t(oleColor);
    if (value & 0x80000000u)
        return systemColor(int(value & 0xFFFFu));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::int32_t oleColorFromQColor(const QColor& colour) {
    return std::int32_t(std::uint32_t(colour.red()) | (std::uint32_t(colour.green()) << 8) |
                        (std::uint32_t(colour.blue()) << 16));
}

CommandButton::CommandButton(QWidget* parent) : CommandButton(QString(), parent) {}

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), backColor_(kButtonFace) {}

void CommandButton::setBackColor(std::int32_t oleColor) {
    backColor_ = oleColor;
    update();
}

void CommandButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (backColor_ == kButtonFace)
        return;
    // The bevel stays the style's; the face inside it takes the colour.
    QPainter painter(this);
    const QColor face = translateOleColor(backColor_);
    painter.fillRect(rect().adjusted(3, 3, -3, -3), face);
    if (!text().isEmpty()) {
        // The caption stays readable on any face: light on a dark colour, dark on a light one.
        painter.setPen(face.lightness() < 128 ? Qt::white : Qt::black);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
}

}  // namespace pixmoor::ui
