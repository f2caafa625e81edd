#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace pixmoor {

// The About box: the program's name, edition, version and legal texts from its version
// information, the program's icon as its picture, and the maker's web site, opened by a click
// on the link or on the picture; without a site the link is hidden.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The version information the box shows.
    struct VersionInfo {
        QString title;
        QString comments;
        int major = 0;
        int minor = 0;
        int revision = 0;
        QString legalCopyright;
        QString legalTrademarks;
        QString companyName;
        QString fileDescription;
        QString webSite;
    };
    // This program's own.
    static VersionInfo programVersion();

    explicit frmAbout(const VersionInfo& version = programVersion(), QWidget* parent = nullptr);

    void Form_Load();
    void lblQuenlab_Click();
    void Image1_Click();
    void cmdOK_Click();

    QLabel* lblTitle;
    QLabel* lblEdition;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QLabel* lblTrademark;
    QLabel* lblCompany;
    QLabel* lblDescription;
    QLabel* lblQuenlab;
    QLabel* Image1;
    QPushButton* cmdOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VersionInfo version_;
};

}  // namespace pixmoor
