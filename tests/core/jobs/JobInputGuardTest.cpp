// While a job's workers run, the user's input reaches only the job's window.
#include "core/jobs/JobInputGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

// A click as the window system would deliver it.
void click(QWidget* widget) {
    const QPointF at(2, 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

TEST(JobInputGuard, OnlyTheJobsWindowTakesClicks) {
    QWidget status, main;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &status);
    auto* other = new QPushButton(QStringLiteral("Add"), &main);
    status.show();
    main.show();
    int cancels = 0, others = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++others; });
    {
        const JobInputGuard guard(cancel);
        click(cancel);
        click(other);
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(others, 0);
    }
    click(other);
    EXPECT_EQ(others, 1) << "the guard is gone";
}

}  // namespace
}  // namespace pixmoor
