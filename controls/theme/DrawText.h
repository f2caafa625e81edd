#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace pixmoor {

// The text-drawing flags the controls use, with the values of the Windows DrawText call they
// are written for.
enum DrawTextFlag : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
    DT_WORD_ELLIPSIS = 0x40000,
};

// A rectangle given by its edges, right and bottom exclusive, as the controls compute them.
struct RECT {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    QRect toQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    bool operator==(const RECT&) const = default;
};

// Draws `text` into `r` with the painter's font and pen as DrawText does with `flags`; returns
// the height of the text drawn.
int drawTextFlags(QPainter& p, const QRect& r, const QString& text, unsigned flags);

// The height DrawText reports with DT_CALCRECT for `text` in `r` (wrapped at words with
// DT_WORDBREAK); 0 for an empty text.
int measureTextFlags(const QFont& font, const QRect& r, const QString& text, unsigned flags);

}  // namespace pixmoor
