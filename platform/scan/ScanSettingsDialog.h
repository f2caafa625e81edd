#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <string>

class QPushButton;
class QScrollArea;

namespace pixmoor::scan {

class ScanDevice;
struct OptionInfo;

// The device's own settings before a scan, built from the options the device offers: source,
// mode and resolution first, then the scan area, then the device's other options in its own
// groups (inactive options and tables are not shown). Every change goes to the device at
// once and the options are shown again, since one setting may change what the others allow.
// "Scan" starts the scan with these settings; "Cancel" scans nothing.
class ScanSettingsDialog : public QDialog {
    Q_OBJECT
public:
    ScanSettingsDialog(ScanDevice& device, const QString& deviceName, QWidget* parent = nullptr);

    // The control of an option (its object name is the option's name); nullptr when the
    // option is not shown.
    QWidget* field(const std::string& name) const;
    // The titles of the boxes of options, in order.
    QStringList sections() const;
    QPushButton* scanButton() const { return scan_; }

private:
    void rebuild();
    // Shows the options again once the change in progress has returned.
    void scheduleRebuild();
    QWidget* newField(const OptionInfo& info, QWidget* parent);

    ScanDevice& device_;
    QScrollArea* area_ = nullptr;
    QPushButton* scan_ = nullptr;
    bool rebuildPending_ = false;
};

}  // namespace pixmoor::scan
