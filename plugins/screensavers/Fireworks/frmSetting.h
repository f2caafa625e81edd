#pragma once

#include "plugins/runtime/NumberBox.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace pixmoor::ui {
class CommandButton;
}

namespace pixmoor::fireworks {

// The settings dialog of the fireworks screensaver: launch rate, rocket speed, tail length and
// picture change time as number boxes, the background colour, the five burst patterns (at
// least one stays on), sound and desktop background, and links to the maker's pages. Ok writes
// every key and ends the run; Cancel and the close box end it without writing.
class frmSetting : public QDialog {
    Q_OBJECT
public:
    frmSetting();
    ~frmSetting() override;

    QLabel* Label1 = nullptr;
    QLineEdit* tLaunchRate = nullptr;
    QScrollBar* VLaunchRate = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* tRocketSpeed = nullptr;
    QScrollBar* VRocketSpeed = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* tTailLength = nullptr;
    QScrollBar* VTailLength = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* tTransition = nullptr;
    QScrollBar* vTransition = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    ui::CommandButton* cmdbg = nullptr;
    QLabel* iKorrin = nullptr;
    QLabel* lblKorrin = nullptr;
    QLabel* lblSample = nullptr;
    QGroupBox* fItem = nullptr;
    // By burst pattern index: 0 "Mono Color", 1 "Smiley", 2 "Star", 3 "Spiral", 4 "Multi Colors".
    std::array<QCheckBox*, 5> chkShape{};
    QCheckBox* chkPlayMusic = nullptr;
    QCheckBox* chkUseDesktop = nullptr;
    QPushButton* SaveSettings = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void SaveSettings_Click();
    void cmdCancel_Click();
    void cmdbg_Click();
    void iKorrin_Click();
    void lblKorrin_Click();
    void lblSample_Click();

    // The keys Ok writes, in the order it writes them, with their texts; a last "ShowRegular"
    // of "1" when every pattern is off.
    QList<QPair<QString, QString>> fncKeysToSave() const;

    // The maker's home page and its page of further screensaver templates.
    static QString fncHomePage();
    static QString fncSamplePage();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void subBuild();
    void subBuildNumberBoxes();
    void subBuildPatterns();
    void subBuildLinks();
    saver::NumberBox* fncAddNumberBox(int top, int minimum, int maximum, int initial,
                                      bool commitsOnChange);
    QLabel* fncAddLabel(const QString& caption, int left, int top, int width);

    bool finished_ = false;
};

}  // namespace pixmoor::fireworks
