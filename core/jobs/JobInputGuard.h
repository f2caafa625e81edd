#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace pixmoor {

// While it lives, the user's input (mouse, keys, wheel, drops, closing a window) reaches only
// `window` (a job's status window, with its Cancel button) and the modal dialogs the job shows:
// the rest of the program waits for the job, whose workers read the settings and the baskets
// that the other windows would change. Nothing is blocked without an application of widgets.
class JobInputGuard : public QObject {
    Q_OBJECT
public:
    explicit JobInputGuard(QWidget* window);
    ~JobInputGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowed(const QWidget* target) const;

    QPointer<QWidget> window_;
};

}  // namespace pixmoor
