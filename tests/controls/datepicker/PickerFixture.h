#pragma once

#include "controls/datepicker/ucDateTimePicker.h"
#include "platform/vb/OleDate.h"
#include "tests/controls/ThemeFixture.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>

namespace pixmoor::test {

inline double ole(int y, int m, int d, int h = 0, int mi = 0) {
    return vb::toOleDate(QDate(y, m, d), QTime(h, mi));
}

inline QDate day(double d) {
    return vb::oleDatePart(d);
}

// A host window that counts the presses it receives itself.
struct HostWindow : QWidget {
    int presses = 0;
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        QWidget::mousePressEvent(e);
    }
};

// A picker loaded from saved properties on a shown host window, with another field beside it,
// in the United States locale and a known visual style.
struct Picker {
    struct Locale {
        Locale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
        ~Locale() { QLocale::setDefault(QLocale::system()); }
    } locale;
    ScopedTheme theme;
    HostWindow host;
    ucDateTimePicker* p;
    QLineEdit* other;

    explicit Picker(double stored = 0,
                    std::unique_ptr<ThemeProvider> style =
                        std::make_unique<VisualStyle>(QStringLiteral("NormalColor")))
        : theme(std::move(style)) {
        host.resize(300, 200);
        p = new ucDateTimePicker(&host);
        p->setGeometry(10, 10, 183, 20);
        other = new QLineEdit(&host);
        other->setGeometry(10, 100, 100, 20);
        host.show();
        PropertyBag bag;
        bag.WriteProperty("descriptionformat", "d mmm yyyy");
        if (stored != 0)
            bag.WriteProperty("DateSelected", stored);
        p->ReadProperties(bag);
    }
};

}  // namespace pixmoor::test
