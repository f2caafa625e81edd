#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace pixmoor::test {

// Drives a modal dialog from a test: `action` runs once on the next modal dialog of type T
// when it shows (the modal loop processes the polling timer). A dialog that never shows fails
// the test after `timeoutMs`, and the action is dropped.
template <class T>
void whenModal(std::function<void(T&)> action, int timeoutMs = 10000) {
    auto* timer = new QTimer(QApplication::instance());
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, timeoutMs, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<T*>(modal); dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(*dialog);
            return;
        }
        *elapsed += timer->interval();
        if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog of the expected type showed";
        }
    });
    timer->start();
}

// Presses the dialog's confirming button as the user would (QFileDialog's accept is protected).
inline void pressOk(QDialog& dialog) {
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
}

}  // namespace pixmoor::test
