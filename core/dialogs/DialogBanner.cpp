/*
 * Builds the header band of a dialog and the thin separators below it from plain Qt widgets
 * coloured through their palettes. fncAddBanner appends the band to the caller's layout and then
 * calls subAddLinePair, so the order of calls decides what stands above what. The widgets belong
 * to their Qt parents, and the pointers in the returned Banner own nothing.
 */
#include "core/dialogs/DialogBanner.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QVBoxLayout>

namespace pixmoor::DialogBanner {
namespace {

QFrame* separatorLine(QWidget* parent, QPalette::ColorRole role) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    // Auto-fill paints with the Window role, so the wanted colour is copied into that role.
    pal.setColor(QPalette::Window, pal.color(role));
    line->setPalette(pal);
    return line;
}

}  // namespace

void subAddLinePair(QVBoxLayout* layout, QWidget* parent) {
    layout->addWidget(separatorLine(parent, QPalette::Dark));
    layout->addWidget(separatorLine(parent, QPalette::Light));
}

Banner fncAddBanner(QVBoxLayout* layout, QWidget* parent, const QString& title,
                    const QString& caption) {
    Banner banner;
    banner.frame = new QFrame(parent);
    banner.frame->setFixedHeight(70);
    banner.frame->setAutoFillBackground(true);
    QPalette pal = banner.frame->palette();
    // The shade spans a fixed 640 pixels; a wider band continues in the end colour.
    QLinearGradient shade(0, 0, 640, 0);
    shade.setColorAt(0, pal.color(QPalette::Base));
    shade.setColorAt(1, pal.color(QPalette::Highlight).lighter(170));
    pal.setBrush(QPalette::Window, shade);
    banner.frame->setPalette(pal);
    auto* text = new QVBoxLayout(banner.frame);
    text->setContentsMargins(16, 10, 16, 10);
    banner.title = new QLabel(title, banner.frame);
    banner.title->setTextFormat(Qt::PlainText);
    QFont bold = banner.title->font();
    bold.setBold(true);
    // Scales with the label's own font: 10 points become 14.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    banner.title->setFont(bold);
    banner.caption = new QLabel(caption, banner.frame);
    banner.caption->setTextFormat(Qt::PlainText);
    text->addWidget(banner.title);
    text->addWidget(banner.caption);
    layout->addWidget(banner.frame);
    subAddLinePair(layout, parent);
    return banner;
}

}  // namespace pixmoor::DialogBanner
