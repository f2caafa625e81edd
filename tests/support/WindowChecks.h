#pragma once

// What a test can measure of how a window looks: texts that do not fit their controls, controls
// that stick out of their container, and controls that nothing names. Each check walks the
// widgets a user sees now and gives one line per fault ("objectName: what"), empty when none.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace pixmoor::test {

// The widgets of `top` (itself included) shown now, without those of other windows.
inline QList<QWidget*> fncShownWidgets(QWidget* top) {
    QList<QWidget*> shown{top};
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->window() == top->window() && w->isVisible())
            shown << w;
    }
    return shown;
}

// The name a fault report gives a widget: its object name, else its class and text.
inline QString fncWidgetName(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
        name = QString::fromLatin1(w->metaObject()->className());
        // A widget without a name is told by the nearest container that has one.
        for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
                name = p->objectName() + QLatin1Char('/') + name;
                break;
            }
    }
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return name + QStringLiteral(" \"") + label->text() + QLatin1Char('"');
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return name + QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    return name;
}

// A widget inside a scroll area's viewport or a view's rows moves under its container; it may
// lie outside.
inline bool fncScrolls(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// The width a push button's text and icon take, with the style's margins (not the style's
// smallest button width).
inline int fncButtonNeed(const QAbstractButton* b) {
    const QFontMetrics fm = b->fontMetrics();
    const QString text = b->text();
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    const int textWidth = text.isEmpty() ? 0 : fm.size(Qt::TextShowMnemonic, text).width();
    const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                       2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    return textWidth + icon + margin;
}

// A picture button (modButtonPicture) pads its caption with blanks and lays its picture over
// the left of its face: the padded caption must fit the face's inner width, and the caption's
// first letter must stand right of the picture. The fault's text, or "" when it fits.
inline QString fncPictureButtonFault(const QAbstractButton* b, const QWidget* picture) {
    QStyleOptionButton face;
    face.initFrom(b);
    face.text = b->text();
    face.rect = b->rect();
    const QRect inner = b->style()->subElementRect(QStyle::SE_PushButtonContents, &face, b);
    const QFontMetrics fm = b->fontMetrics();
    const QString text = b->text();
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
        ++blanks;
    const int full = fm.horizontalAdvance(text);
    const int start = inner.left() + (inner.width() - full) / 2 + fm.horizontalAdvance(text.left(blanks));
    const int pictureEnd = 5 + picture->width();
    if (full > inner.width())
        return QStringLiteral("caption needs %1 px, has %2").arg(full).arg(inner.width());
    if (start < pictureEnd + 2)
        return QStringLiteral("caption starts at %1 px, under the picture up to %2").arg(start).arg(pictureEnd);
    return {};
}

// Labels, buttons, check boxes, option buttons, group titles and combo boxes whose text is
// wider (or a wrapped label's text higher) than the control; controls that reach outside their
// container.
inline QStringList fncClippedTexts(QWidget* top) {
    QStringList faults;
    const auto fault = [&](const QWidget* w, int need, int have, const char* what) {
        faults << QStringLiteral("%1: %2 needs %3 px, has %4").arg(fncWidgetName(w)).arg(
                      QLatin1String(what)).arg(need).arg(have);
    };
    for (QWidget* w : fncShownWidgets(top)) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (need > label->height() + 1)
                    fault(w, need, label->height(), "height");
            } else {
                const QSize need = label->sizeHint();
                if (need.width() > label->width() + 1)
                    fault(w, need.width(), label->width(), "width");
                else if (label->fontMetrics().height() > label->height() + 1)
                    fault(w, label->fontMetrics().height(), label->height(), "height");
            }
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* button = static_cast<QAbstractButton*>(w);
            if (button->text().isEmpty())
                continue;
            const QSize need = button->sizeHint();
            if (need.width() > button->width() + 1)
                fault(w, need.width(), button->width(), "width");
        } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
            auto* button = static_cast<QAbstractButton*>(w);
            if (button->text().trimmed().isEmpty())
                continue;
            if (auto* picture = qobject_cast<QWidget*>(button->property("PctOBJ").value<QObject*>())) {
                if (const QString problem = fncPictureButtonFault(button, picture); !problem.isEmpty())
                    faults << fncWidgetName(w) + QStringLiteral(": ") + problem;
                continue;
            }
            const int need = fncButtonNeed(button);
            if (need > button->width() + 1)
                fault(w, need, button->width(), "width");
            if (button->fontMetrics().height() > button->height())
                fault(w, button->fontMetrics().height(), button->height(), "height");
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty())
                continue;
            const int need = group->fontMetrics().size(Qt::TextShowMnemonic, group->title()).width();
            if (need > group->width())
                fault(w, need, group->width(), "title width");
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->orientation() != Qt::Horizontal || !header->model())
                continue;
            const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                    continue;
                const QString text =
                    header->model()->headerData(section, Qt::Horizontal).toString();
                const int need = header->fontMetrics().horizontalAdvance(text) + margin;
                if (!text.isEmpty() && need > header->sectionSize(section))
                    faults << QStringLiteral("%1: column \"%2\" needs %3 px, has %4")
                                  .arg(fncWidgetName(w), text)
                                  .arg(need)
                                  .arg(header->sectionSize(section));
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable() || combo->currentText().isEmpty())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.currentText = combo->currentText();
            const QSize text(combo->fontMetrics().horizontalAdvance(combo->currentText()),
                             combo->fontMetrics().height());
            const int need =
                combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo).width();
            if (need > combo->width() + 1)
                fault(w, need, combo->width(), "width");
        }
        // A control reaching out of its container is cut off there.
        QWidget* parent = w->parentWidget();
        if (w != top && parent && !fncScrolls(w) && !qobject_cast<QScrollBar*>(w) &&
            (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
             qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w)) &&
            !parent->rect().contains(w->geometry()))
            faults << QStringLiteral("%1: at %2,%3 %4x%5 reaches out of %6 (%7x%8)")
                          .arg(fncWidgetName(w))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(fncWidgetName(parent))
                          .arg(parent->width())
                          .arg(parent->height());
    }
    // Controls that lie over one another hide a part of each other.
    const auto control = [](const QWidget* w) {
        return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
               qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
               (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
    };
    const QList<QWidget*> shown = fncShownWidgets(top);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QWidget* a = shown[i];
        if (!control(a) || !a->parentWidget() || qobject_cast<QComboBox*>(a->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(a->parentWidget()))
            continue;
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            QWidget* b = shown[j];
            const QRect both = a->geometry() & b->geometry();
            if (b->parentWidget() == a->parentWidget() && control(b) && both.width() > 2 &&
                both.height() > 2)
                faults << QStringLiteral("%1 and %2 lie over one another")
                              .arg(fncWidgetName(a), fncWidgetName(b));
        }
    }
    return faults;
}

// True when the text says nothing by itself: empty, or only digits ("1", "2").
inline bool fncMeaninglessText(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() || std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// A control the user types or chooses a value in (not the parts of a combo or spin box).
inline bool fncIsInput(const QWidget* w) {
    if (w->parentWidget() && (qobject_cast<const QComboBox*>(w->parentWidget()) ||
                              qobject_cast<const QAbstractSpinBox*>(w->parentWidget())))
        return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) ||
           (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

// True when the nearest group around the control has a title and no other input control:
// the title names it.
inline bool fncNamedByGroup(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        const auto* group = qobject_cast<const QGroupBox*>(p);
        if (!group)
            continue;
        if (group->title().trimmed().isEmpty())
            return false;
        int inputs = 0;
        for (const QWidget* c : group->findChildren<QWidget*>())
            if (c->isVisible() && fncIsInput(c))
                ++inputs;
        return inputs == 1;
    }
    return false;
}

// Input controls and picture-only buttons without anything that names them: a tool tip, an
// accessible name, a label whose buddy they are, a shown label just before them on their row
// or just above them, or the title of a group that holds no other input.
inline QStringList fncUnlabelledControls(QWidget* top) {
    const QList<QWidget*> shown = fncShownWidgets(top);
    QList<QLabel*> labels;
    for (QWidget* w : shown)
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().trimmed().isEmpty())
            labels << label;
    const auto labelled = [&](QWidget* w) {
        if (!w->toolTip().isEmpty() || !w->accessibleName().isEmpty() || fncNamedByGroup(w))
            return true;
        const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
        for (QLabel* label : labels) {
            if (label->buddy() == w)
                return true;
            const QRect l(label->mapTo(top, QPoint(0, 0)), label->size());
            const bool sameRow = l.bottom() >= r.top() && l.top() <= r.bottom() &&
                                 l.left() < r.left() && r.left() - l.right() <= 60;
            const bool above = l.bottom() <= r.top() + 2 && r.top() - l.bottom() <= 30 &&
                               l.left() <= r.right() && l.right() >= r.left();
            if (sameRow || above)
                return true;
        }
        return false;
    };
    QStringList faults;
    for (QWidget* w : shown) {
        bool needsName = fncIsInput(w);
        // A button that shows only a picture or a number; not the scroll buttons of tab bars.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            needsName = fncMeaninglessText(button->text()) && w->parentWidget() &&
                        !qobject_cast<QTabBar*>(w->parentWidget());
        if (needsName && !labelled(w))
            faults << fncWidgetName(w) + QStringLiteral(": nothing names it");
    }
    return faults;
}

}  // namespace pixmoor::test
