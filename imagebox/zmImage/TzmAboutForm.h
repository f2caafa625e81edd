#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace pixmoor::imagebox {

// The About form of the image control: its name, version and licence, closed with OK.
class TzmAboutForm : public QDialog {
public:
    explicit TzmAboutForm(QWidget* parent = nullptr);

    // Creates the form, shows it modally and destroys it when it is closed.
    static void Execute(QWidget* parent = nullptr);

    QLabel* lblName;
    QLabel* lblVersion;
    QLabel* lblLicence;
    QPushButton* btnOK;
};

}  // namespace pixmoor::imagebox
