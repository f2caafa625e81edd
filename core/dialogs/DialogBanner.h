#pragma once

#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

// The header band across the top of the program's output dialogs, and the sunken line pairs
// that separate their parts.
namespace pixmoor::DialogBanner {

struct Banner {
    QFrame* frame = nullptr;
    QLabel* title = nullptr;
    QLabel* caption = nullptr;
};

// Adds to `layout` a shaded band holding `title` (bold, larger) over `caption` (plain text),
// followed by a line pair.
Banner fncAddBanner(QVBoxLayout* layout, QWidget* parent, const QString& title,
                    const QString& caption);

// Adds a line pair (dark over light) across the dialog.
void subAddLinePair(QVBoxLayout* layout, QWidget* parent);

}  // namespace pixmoor::DialogBanner
