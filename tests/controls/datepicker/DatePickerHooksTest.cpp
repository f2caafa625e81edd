#include "PickerFixture.h"

#include "platform/ui/PictureBox.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

QPoint under(const ucDateTimePicker& p) {
    return p.mapToGlobal(QPoint(0, p.height() - 1));
}

}  // namespace

TEST(DatePickerHooks, TheHostWindowClosesAndCarriesThePanel) {
    Picker t(ole(2024, 2, 2));
    ucDateTimePicker& p = *t.p;
    p.OpenCalendar();
    ASSERT_TRUE(p.calendarPanel()->isVisible());
    EXPECT_EQ(p.calendarPanel()->pos(), under(p));

    // A press on the host's own client area closes the panel and still reaches the host.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        p.OpenCalendar();
        QTest::mousePress(&t.host, b, Qt::NoModifier, QPoint(250, 150));
        QTest::mouseRelease(&t.host, b, Qt::NoModifier, QPoint(250, 150));
        EXPECT_FALSE(p.IsDropped());
        EXPECT_FALSE(p.calendarPanel()->isVisible());
    }
    EXPECT_EQ(t.host.presses, 2);
    // A press on the field is the field's own.
    p.OpenCalendar();
    QTest::mouseClick(&p, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_TRUE(p.IsDropped());

    // Moving the host keeps the panel open under the field and closes the month list.
    p.lblDateTitle_MouseDown();
    ASSERT_TRUE(p.IsMonthListShown());
    t.host.move(t.host.pos() + QPoint(40, 25));
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.calendarPanel()->pos() == under(p); }));
    EXPECT_TRUE(p.IsDropped());
    EXPECT_FALSE(p.IsMonthListShown());

    // Resizing the host closes it, and so does hiding the control.
    t.host.resize(320, 220);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p.IsDropped(); }));
    p.OpenCalendar();
    p.hide();
    EXPECT_FALSE(p.IsDropped());
    p.show();

    // Unloading with the panel open unhooks the host.
    p.OpenCalendar();
    delete t.p;
    QTest::mouseClick(&t.host, Qt::LeftButton, Qt::NoModifier, QPoint(250, 150));
    EXPECT_EQ(t.host.presses, 3);
}

TEST(DatePickerHooks, FocusRulesAndTabbing) {
    Picker t(ole(2024, 2, 2));
    ucDateTimePicker& p = *t.p;
    t.host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.host));
    p.text1()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == p.text1(); }));
    // Tabbing skips the closed drop button, both ways.
    QTest::keyClick(p.text1(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == t.other; }));
    QTest::keyClick(t.other, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == p.text1(); }));

    // Down opens and then moves the focus to the drop button, which keeps the panel open.
    QTest::keyClick(p.text1(), Qt::Key_Down);
    EXPECT_TRUE(p.IsDropped());
    EXPECT_EQ(QApplication::focusWidget(), p.picDropBox());
    QTest::keyClick(p.picDropBox(), Qt::Key_Right);
    EXPECT_EQ(day(p.HighlightDate()), QDate(2024, 2, 3));
    // A click on a day does not take the focus away.
    QTest::mouseClick(p.dayCell(20), Qt::LeftButton);
    EXPECT_TRUE(p.IsDropped());
    // The focus moving to another control of the host closes it.
    t.other->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p.IsDropped(); }));
}

TEST(DatePickerHooks, SchemeColoursAndButtonStyles) {
    const struct {
        const char* colour;
        const char* file;
        bool styled;
        int theme;
        QColor scheme;
    } cases[] = {
        {"", "", false, 0, QColor()},  // visual styles off: the button face
        {"NormalColor", "luna.msstyles", true, 1, QColor(158, 190, 245)},
        {"HomeStead", "luna.msstyles", true, 2, QColor(217, 217, 167)},
        {"Metallic", "Luna.msstyles", true, 3, QColor(215, 215, 229)},
        {"HomeStead", "other.msstyles", true, 0, QColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        std::unique_ptr<ThemeProvider> style;
        if (c.styled)
            style = std::make_unique<VisualStyle>(c.colour, c.file);
        else
            style = std::make_unique<NoVisualStyle>();
        Picker t(vb::toOleDate(QDate::currentDate().addDays(3)), std::move(style));
        ucDateTimePicker& p = *t.p;
        const QColor scheme =
            c.scheme.isValid() ? c.scheme : ThemeProvider::current().GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(p.CurrentTheme(), c.theme);
        EXPECT_EQ(p.IsThemed(), c.styled);
        EXPECT_EQ(p.schemeColor(), scheme);
        EXPECT_EQ(p.borderColor(), scheme);
        p.OpenCalendar();
        EXPECT_EQ(p.daysHeader()->palette().color(QPalette::Window), scheme);
        for (int i = 0; i < 42; ++i) {
            if (day(p.dayCellDate(i)) == QDate::currentDate()) {
                EXPECT_EQ(p.dayCell(i)->palette().color(p.dayCell(i)->backgroundRole()), scheme);
            }
        }
        EXPECT_EQ(p.okButton()->isVisible(), !c.styled);
        EXPECT_EQ(p.okBox()->isVisible(), c.styled);
        EXPECT_EQ(p.dropButton()->isVisible(), !c.styled);
    }
}

TEST(DatePickerHooks, ThemedButtonStates) {
    Picker t(ole(2024, 2, 2));
    ucDateTimePicker& p = *t.p;
    p.OpenCalendar();
    EXPECT_EQ(p.OKButtonState(), 1);
    QTest::mousePress(p.okBox(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(p.OKButtonState(), 3);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p.okBox(), &leave);
    EXPECT_EQ(p.OKButtonState(), 1);

    // A disabled control draws its drop button disabled and ignores leaving.
    // The drop button as the style draws it in a state, on the control's white.
    auto dropButton = [&](int state) {
        QImage img(p.picDropBox()->size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        ThemeProvider::current().DrawThemeBackground(painter, "COMBOBOX", 1, state, img.rect(),
                                                     img.rect());
        return img;
    };
    EXPECT_EQ(p.picDropBox()->surface(), dropButton(1));
    p.setEnabled(false);
    EXPECT_FALSE(p.IsDropped());
    EXPECT_EQ(p.DropButtonState(), 4);
    EXPECT_EQ(p.picDropBox()->surface(), dropButton(4));
    EXPECT_EQ(p.borderColor(), ThemeProvider::current().GetSysColor(COLOR_BTNFACE));
    QApplication::sendEvent(p.picDropBox(), &leave);
    EXPECT_EQ(p.DropButtonState(), 4);
    p.picDrop_Click();
    EXPECT_FALSE(p.IsDropped());
    p.setEnabled(true);
    EXPECT_EQ(p.DropButtonState(), 1);

    // Switching the desktop's style recolours the open control in place.
    p.OpenCalendar();
    ThemeProvider::setCurrent(std::make_unique<VisualStyle>("HomeStead"));
    EXPECT_EQ(p.daysHeader()->palette().color(QPalette::Window), QColor(217, 217, 167));
    ThemeProvider::setCurrent(std::make_unique<NoVisualStyle>());
    EXPECT_FALSE(p.IsThemed());
    EXPECT_TRUE(p.okButton()->isVisible());
}
