#pragma once

#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

// Small helpers that build the main window's controls at their design places: each control
// gets its name as objectName.
namespace pixmoor::formbuilder {

template <typename T>
T* named(QWidget* parent, const char* name) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A control array member is named after the array and its index ("cmdBasket12").
inline QString indexed(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

// A container at its design rectangle, painted in the window colour.
inline QWidget* panel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = named<QWidget>(parent, name);
    widget->setAutoFillBackground(true);
    widget->setGeometry(x, y, w, h);
    return widget;
}

inline ui::CommandButton* button(QWidget* parent, const QString& name, const QString& caption,
                                 QRect place, const QString& tip = {}) {
    auto* b = new ui::CommandButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Widens the buttons of a toolbar whose picture (at the left of the face, `pictureWidth` wide)
// and caption do not fit their design width, and sets them side by side again from the first
// one's place; the toolbar takes their width. Buttons without a caption keep their size.
inline void fitButtonRow(QWidget* toolbar, std::initializer_list<ui::CommandButton*> buttons,
                         int pictureWidth = 16) {
    if (buttons.size() == 0)
        return;
    int x = (*buttons.begin())->x();
    for (ui::CommandButton* b : buttons) {
        const QString caption = b->text().trimmed();
        if (!caption.isEmpty()) {
            const int need = pictureWidth + b->fontMetrics().horizontalAdvance(caption) + 34;
            if (need > b->width())
                b->resize(need, b->height());
        }
        b->move(x, b->y());
        x += b->width();
    }
    if (x > toolbar->width())
        toolbar->resize(x, toolbar->height());
}

// A pane's title at its top left.
inline QLabel* title(QWidget* pane, int index, const QString& caption, int width) {
    auto* label = new QLabel(caption, pane);
    label->setObjectName(indexed("lbl", index));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(0, 0, width, 25);
    return label;
}

// A list view in report view with its columns (widths in pixels).
inline ui::ListView* reportList(QWidget* parent, const char* name, const QStringList& columns,
                                int width = 100) {
    auto* list = named<ui::ListView>(parent, name);
    list->setView(ui::lvwReport);
    for (const QString& caption : columns)
        list->columnHeaders().Add(0, {}, caption, ui::pixelsToTwips(width));
    return list;
}

}  // namespace pixmoor::formbuilder
