/*
 * Turns DrawText flag words into Qt alignment and text. Drawing and measuring share the same two
 * helpers, so a measured height is based on the same line breaks and shortening as the drawn text.
 * The width of the rectangle matters to both, as it decides wrapping and ellipsis.
 */
#include "controls/theme/DrawText.h"

#include <QFontMetrics>
#include <QPainter>

namespace pixmoor {

namespace {

// DT_CENTER wins when DT_RIGHT is also set.
int alignmentOf(unsigned flags) {
    int a = 0;
    if (flags & DT_CENTER)
        a |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT)
        a |= Qt::AlignRight;
    else
        a |= Qt::AlignLeft;
    // Vertical placement applies to single lines only, as with DrawText.
    if ((flags & DT_SINGLELINE) && (flags & DT_VCENTER))
        a |= Qt::AlignVCenter;
    else if ((flags & DT_SINGLELINE) && (flags & DT_BOTTOM))
        a |= Qt::AlignBottom;
    else
        a |= Qt::AlignTop;
    if (flags & DT_WORDBREAK)
        a |= Qt::TextWordWrap;
    return a;
}

QString shownText(const QFontMetrics& fm, const QRect& r, const QString& text, unsigned flags) {
    QString t = text;
    // A line break "\r\n" becomes a single space.
    if (flags & DT_SINGLELINE)
        t.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    // Wrapping text is not shortened, since it can continue on the next line.
    if ((flags & (DT_WORD_ELLIPSIS | DT_END_ELLIPSIS)) && !(flags & DT_WORDBREAK))
        t = fm.elidedText(t, Qt::ElideRight, r.width());
    return t;
}

}  // namespace

int drawTextFlags(QPainter& p, const QRect& r, const QString& text, unsigned flags) {
    if (text.isEmpty())
        return 0;
    const QFontMetrics fm(p.font());
    const QString t = shownText(fm, r, text, flags);
    QRect used;
    p.drawText(r, alignmentOf(flags), t, &used);
    return used.height();
}

int measureTextFlags(const QFont& font, const QRect& r, const QString& text, unsigned flags) {
    if (text.isEmpty())
        return 0;
    const QFontMetrics fm(font);
    const QString t = shownText(fm, r, text, flags);
    // Vertical placement is masked off because only the height is wanted.
    return fm.boundingRect(r, alignmentOf(flags) & ~(Qt::AlignVCenter | Qt::AlignBottom), t)
        .height();
}

}  // namespace pixmoor
