#include "PickerFixture.h"

#include "controls/common/Shape.h"

#include <QCursor>
#include <QLabel>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

QColor back(const QWidget* w) {
    return w->palette().color(w->backgroundRole());
}
QColor text(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

}  // namespace

TEST(DatePickerCalendar, GridStartsRowsAndNeighbourDays) {
    Picker t(ole(2024, 1, 10));
    ucDateTimePicker& p = *t.p;
    const struct {
        int firstDay, year, month;
        int lead, lastCell;
        const char* firstName;
    } cases[] = {
        {1, 2024, 9, 0, 29, "Sun"},  // starts on the first day of the week
        {1, 2015, 2, 0, 27, "Sun"},  // a common February from the first day: four rows
        {1, 2025, 3, 6, 36, "Sun"},  // 31 days from the last day: into the sixth row
        {2, 2024, 4, 0, 29, "Mon"},  // Monday first, a month starting on a Monday
        {7, 2024, 4, 2, 31, "Sat"},
    };
    for (bool neighbours : {true, false}) {
        p.setShowNonMonthDays(neighbours);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << " " << neighbours);
            p.setFirstDayOfWeek(c.firstDay);
            p.FillDayGrid(c.month, c.year);
            EXPECT_EQ(p.dayName(0)->text(), c.firstName);
            EXPECT_EQ(day(p.dayCellDate(c.lead)), QDate(c.year, c.month, 1));
            EXPECT_EQ(day(p.dayCellDate(c.lastCell)),
                      QDate(c.year, c.month, 1).addMonths(1).addDays(-1));
            EXPECT_EQ(text(p.dayCell(c.lead)), QColor(Qt::black));
            const QColor grey = ThemeProvider::current().GetSysColor(COLOR_GRAYTEXT);
            for (int i : {c.lead - 1, c.lastCell + 1, 41}) {
                if (i < 0)
                    continue;
                EXPECT_EQ(text(p.dayCell(i)), grey) << i;
                if (neighbours) {
                    EXPECT_EQ(p.dayCell(i)->text(), QString::number(day(p.dayCellDate(i)).day()));
                    EXPECT_FALSE(p.dayCell(i)->toolTip().isEmpty());
                } else {
                    EXPECT_EQ(p.dayCellDate(i), 0);
                    EXPECT_TRUE(p.dayCell(i)->text().isEmpty());
                    EXPECT_TRUE(p.dayCell(i)->toolTip().isEmpty());
                }
            }
        }
    }
    p.setShortDayNames(true);
    EXPECT_EQ(p.dayName(0)->text(), "S");
    // A month outside 1..12 leaves the grid as it was.
    const double before = p.dayCellDate(10);
    p.FillDayGrid(13, 2024);
    EXPECT_EQ(p.dayCellDate(10), before);
}

TEST(DatePickerCalendar, TodayAndHighlightColours) {
    const QDate now = QDate::currentDate();
    Picker t(vb::toOleDate(now));
    ucDateTimePicker& p = *t.p;
    p.setFirstDayOfWeek(1);
    p.OpenCalendar();
    auto cellOf = [&](const QDate& d) {
        for (int i = 0; i < 42; ++i)
            if (p.dayCellDate(i) != 0 && day(p.dayCellDate(i)) == d)
                return i;
        return -1;
    };
    // Today highlighted: the selection colour wins, the frame sits on it.
    int today = cellOf(now);
    ASSERT_GE(today, 0);
    EXPECT_EQ(back(p.dayCell(today)), QColor(251, 230, 148));
    EXPECT_EQ(p.selectionFrame()->pos(), p.dayCell(today)->pos());
    EXPECT_EQ(p.selectionFrame()->BorderColor(), QColor(187, 85, 3));
    // The highlight moved on: today takes the colour of the day-name strip.
    p.picDrop_KeyDown(ucDateTimePicker::vbKeyRight);
    today = cellOf(now);
    const int next = cellOf(now.addDays(1));
    ASSERT_GE(next, 0);
    if (today >= 0) {
        EXPECT_EQ(back(p.dayCell(today)), back(p.daysHeader()));
    }
    EXPECT_EQ(back(p.dayCell(next)), QColor(251, 230, 148));
    // Without neighbouring days a highlight outside the shown month has no frame.
    p.setShowNonMonthDays(false);
    p.imgRight_MouseDown();
    p.imgRight_MouseDown();
    EXPECT_EQ(p.selectionFrame()->pos(), QPoint(-1000, -1000));
}

TEST(DatePickerCalendar, ClickingDayCells) {
    Picker t(ole(2024, 5, 15));
    ucDateTimePicker& p = *t.p;
    p.setFirstDayOfWeek(1);
    p.setShowNonMonthDays(true);
    p.OpenCalendar();
    // 1 May 2024 is a Wednesday: cells 0 to 2 are April's last days, in grey.
    ASSERT_EQ(day(p.dayCellDate(0)), QDate(2024, 4, 28));
    QTest::mouseClick(p.dayCell(0), Qt::LeftButton);
    EXPECT_TRUE(p.IsDropped());
    EXPECT_EQ(day(p.HighlightDate()), QDate(2024, 4, 28));
    EXPECT_EQ(p.dateTitle()->text(), "April 2024");
    EXPECT_EQ(p.dateDescription()->text(), "28 Apr 2024");
    // In April's own grid the same day is black.
    for (int i = 0; i < 42; ++i) {
        if (day(p.dayCellDate(i)) == QDate(2024, 4, 28)) {
            EXPECT_EQ(text(p.dayCell(i)), QColor(Qt::black));
        }
    }
    EXPECT_EQ(day(p.DateSelected()), QDate(2024, 5, 15));

    // Blank cells ignore single clicks, and a double click anywhere accepts the highlight.
    p.setShowNonMonthDays(false);
    p.FillDayGrid(5, 2024);
    QTest::mouseClick(p.dayCell(0), Qt::LeftButton);
    EXPECT_EQ(day(p.HighlightDate()), QDate(2024, 4, 28));
    QTest::mouseDClick(p.dayCell(0), Qt::LeftButton);
    EXPECT_FALSE(p.IsDropped());
    EXPECT_EQ(day(p.DateSelected()), QDate(2024, 4, 28));
}

TEST(DatePickerCalendar, MonthListScrollsAndPicks) {
    Picker t(ole(2024, 6, 10));
    ucDateTimePicker& p = *t.p;
    p.OpenCalendar();
    // No row hovered since loading: a release changes nothing.
    p.lblDateTitle_MouseDown();
    p.lblDateTitle_MouseUp();
    EXPECT_EQ(p.dateTitle()->text(), "June 2024");
    EXPECT_FALSE(p.IsMonthListShown());

    p.lblDateTitle_MouseDown();
    ASSERT_TRUE(p.IsMonthListShown());
    QWidget* list = p.monthList();
    const QPoint header = p.monthHeader()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(list->pos(), QPoint(header.x() + p.dateTitle()->x(),
                                  header.y() + p.monthHeader()->height() - (112 + 16) / 2 - 2));
    EXPECT_EQ(p.monthRow(3)->text(), "June 2024");
    EXPECT_EQ(p.monthRow(0)->text(), "March 2024");

    // Above the list: scroll towards earlier months, one month a tick.
    const QRect r = list->geometry();
    QCursor::setPos(r.left() + 20, r.top() - 5);
    p.lblDateTitle_MouseMove();
    EXPECT_TRUE(p.monthTickerActive());
    EXPECT_TRUE(p.monthTickerScrollsBack());
    p.TimerMonthTicker_Timer();
    EXPECT_EQ(p.monthRow(3)->text(), "May 2024");
    // Beside the list: the scrolling stops.
    QCursor::setPos(r.right() + 30, r.top() - 5);
    p.lblDateTitle_MouseMove();
    EXPECT_FALSE(p.monthTickerActive());
    // Over row 1: it is highlighted and remembered.
    QCursor::setPos(r.left() + 20, r.top() + 16 + 8);
    p.lblDateTitle_MouseMove();
    EXPECT_EQ(p.rememberedRow(), 1);
    EXPECT_EQ(p.monthRow(1)->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(p.monthRow(1)->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Below the list: later months; the highlighted row now names another month.
    QCursor::setPos(r.left() + 20, r.bottom() + 5);
    p.lblDateTitle_MouseMove();
    EXPECT_FALSE(p.monthTickerScrollsBack());
    p.TimerMonthTicker_Timer();
    EXPECT_EQ(p.monthRow(1)->text(), "April 2024");
    p.lblDateTitle_MouseUp();
    EXPECT_FALSE(p.IsMonthListShown());
    EXPECT_FALSE(p.monthTickerActive());
    EXPECT_EQ(p.dateTitle()->text(), "April 2024");
    EXPECT_EQ(day(p.HighlightDate()), QDate(2024, 6, 10));
}
