#pragma once

#include <QDialog>
#include <QString>

namespace pixmoor {

// The frame of the side tools' dialogs: a fixed tool window with only a close box, modal, in
// the middle of the screen, titled with its caption. Cancel asks a running job to stop (the
// stop flag, seen between two items); Exit, Escape and the close box close the dialog, or
// during a run stop it as Cancel does.
class ToolDialog : public QDialog {
    Q_OBJECT
public:
    ToolDialog(QWidget* owner, const QString& caption);

    void cmdCancel_Click();
    void cmdExit_Click();

    bool Running() const { return running_; }

protected:
    void reject() override;

    // Marks a run for as long as it lives.
    class RunMark {
    public:
        explicit RunMark(ToolDialog& dialog) : dialog_(dialog) { dialog_.running_ = true; }
        ~RunMark() { dialog_.running_ = false; }
        RunMark(const RunMark&) = delete;
        RunMark& operator=(const RunMark&) = delete;

    private:
        ToolDialog& dialog_;
    };

private:
    bool running_ = false;
};

}  // namespace pixmoor
