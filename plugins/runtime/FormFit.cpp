/*
 * Grows the controls of a form whose texts need more room, pushes their neighbours away and then
 * fixes the form's size around the result. One pass goes over the direct children that are not
 * hidden; each is measured at its present geometry, which an earlier control may already have
 * moved. Controls only grow and move right or down, so the design positions are a lower bound.
 */
#include "plugins/runtime/FormFit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace pixmoor::saver {
namespace {

constexpr int kGap = 6;

// The size a control's text asks for; an empty size for controls without text.
QSize fncTextNeed(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // Empty, picture and word-wrapped labels keep their design size. The default QSize is -1
        // by -1, so the caller's comparison never finds it larger than the control.
        if (label->text().isEmpty() || !label->pixmap().isNull() || label->wordWrap())
            return {};
        return label->sizeHint();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().isEmpty() ? QSize() : button->sizeHint();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->minimumSizeHint();
    return {};
}

// QRect's bottom() and right() are inclusive: a top of 10 and a height of 20 give a bottom of 29,
// so a control starting at 30 is not on the row.
bool fncRowsMeet(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool fncColumnsMeet(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right();
}

}  // namespace

void subGrowToTexts(QWidget* form) {
    QList<QWidget*> controls;
    for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && !child->isWindow())
            controls << child;
    for (QWidget* control : controls) {
        const QSize need = fncTextNeed(control);
        const QRect before = control->geometry();
        if (need.width() <= before.width() && need.height() <= before.height())
            continue;
        control->resize(std::max(before.width(), need.width()), std::max(before.height(), need.height()));
        const QRect after = control->geometry();
        // What stands right of it on its row moves right, with everything further right.
        int firstRight = INT_MAX;
        // Measured from the old centre, so a neighbour that slightly overlaps the right edge still
        // counts.
        for (QWidget* other : controls)
            if (other != control && other->x() > before.center().x() &&
                fncRowsMeet(before, other->geometry()))
                firstRight = std::min(firstRight, other->x());
        if (firstRight != INT_MAX && after.right() + kGap > firstRight) {
            // A control at x 0 growing from 50 to 80 wide ends at 79; a neighbour at 60 moves by
            // 79 + 6 - 60 = 25. Other rows move too, which keeps columns aligned.
            const int shift = after.right() + kGap - firstRight;
            for (QWidget* other : controls)
                if (other != control && other->x() >= firstRight)
                    other->move(other->x() + shift, other->y());
        }
        // What stands under it in its columns moves down, with everything under that.
        int firstBelow = INT_MAX;
        // Tests against the grown rectangle, so controls under newly covered columns are found as
        // well.
        for (QWidget* other : controls)
            if (other != control && other->y() > before.center().y() &&
                fncColumnsMeet(after, other->geometry()))
                firstBelow = std::min(firstBelow, other->y());
        if (firstBelow != INT_MAX && after.bottom() + kGap > firstBelow) {
            const int shift = after.bottom() + kGap - firstBelow;
            for (QWidget* other : controls)
                if (other != control && other->y() >= firstBelow &&
                    fncColumnsMeet(after, other->geometry()))
                    other->move(other->x(), other->y() + shift);
        }
    }
    QRect all;
    for (const QWidget* control : controls)
        all |= control->geometry();
    // The + 1 turns the inclusive edge into a width; 8 pixels of margin follow.
    const QSize size(std::max(form->width(), all.right() + 1 + 8),
                     std::max(form->height(), all.bottom() + 1 + 8));
    form->setFixedSize(size);
}

}  // namespace pixmoor::saver
