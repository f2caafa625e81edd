#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace pixmoor::scan {

// The list of scanner devices from which the user picks one ("Select Source").
class ScanSourceDialog : public QDialog {
    Q_OBJECT
public:
    ScanSourceDialog(const QStringList& sources, int current, QWidget* parent = nullptr);
    // The row chosen, -1 when none.
    int selectedIndex() const;
    QListWidget* list() const { return list_; }

    // Shows the dialog modally: the index picked, or -1 when the user cancelled.
    static int choose(const QStringList& sources, int current, const QString& title);

private:
    QListWidget* list_;
};

}  // namespace pixmoor::scan
