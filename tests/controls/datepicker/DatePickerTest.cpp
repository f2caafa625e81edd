/*
 * Drives the date picker by calling its setters and its key and mouse handlers directly, then
 * compares the selected date, the highlighted date, the month shown and the texts. Most tests
 * start from the Picker fixture, which sets locale and theme and loads a date through
 * ReadProperties. Moving the highlight and accepting it are separate steps, so the tests check
 * both dates after a key. Dates travel as OLE doubles, and day() drops their time part where only
 * the day matters.
 */
#include "PickerFixture.h"

#include "platform/vb/Err.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace pixmoor;
using namespace pixmoor::test;

TEST(DatePicker, AssignmentRaisesDateChangedBeforeStoringAndOnlyForAnotherDay) {
    // Loading a stored date is a change from the empty date.
    Picker::Locale locale;
    ScopedTheme theme(std::make_unique<VisualStyle>("NormalColor"));
    HostWindow host;
    ucDateTimePicker p(&host);
    QList<QPair<double, double>> changes;
    QList<double> seen;
    // Connected before ReadProperties, so the event raised by loading is recorded too. The Picker
    // fixture loads inside its constructor, too early for a test to connect, hence the hand-built
    // host here.
    QObject::connect(&p, &ucDateTimePicker::DateChanged, [&](double from, double to) {
        changes.append({from, to});
        seen.append(p.DateSelected());  // still the previous value
    });
    PropertyBag bag;
    const double stored = ole(2024, 1, 31, 10, 30);
    bag.WriteProperty("DateSelected", stored);
    p.ReadProperties(bag);
    // ASSERT rather than EXPECT, because the next lines index the lists and must not run when they
    // are empty.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], qMakePair(0.0, stored));
    EXPECT_EQ(seen[0], 0.0);
    EXPECT_EQ(p.text1()->text(), "31 Jan 2024");

    // The same day at another time: no event, the stored time stays.
    p.setDateSelected(ole(2024, 1, 31, 18, 0));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(p.DateSelected(), stored);
    EXPECT_EQ(p.text1()->text(), "31 Jan 2024");

    // 0 stands for today.
    const double today = vb::toOleDate(QDate::currentDate());
    p.setDateSelected(0);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1], qMakePair(stored, today));
    EXPECT_EQ(seen[1], stored);
    EXPECT_EQ(p.DateSelected(), today);
}

TEST(DatePicker, PropertiesAndTheirSavedForm) {
    Picker t(ole(2024, 5, 1));
    ucDateTimePicker& p = *t.p;
    // Values above 7 are reduced modulo 7: 8 and 15 give 1, 14 gives 0. 7 itself stays 7 and does
    // not become 0.
    const struct { int set, stored; } days[] = {{8, 1}, {14, 0}, {7, 7}, {15, 1}, {0, 0}};
    for (const auto& d : days) {
        p.setFirstDayOfWeek(d.set);
        EXPECT_EQ(p.FirstDayOfWeek(), d.stored) << d.set;
    }
    // A known value first, so that the refused -1 can be seen to leave it untouched.
    p.setFirstDayOfWeek(3);
    try {
        p.setFirstDayOfWeek(-1);
        ADD_FAILURE() << "a negative first day was taken";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.number(), 380);
    }
    EXPECT_EQ(p.FirstDayOfWeek(), 3);

    // An empty pattern is replaced by the default one when it is set, not when it is read out
    // later.
    p.setDescriptionFormat("");
    EXPECT_EQ(p.DescriptionFormat(), "d mmm yyyy");
    p.setDescriptionFormat("dddd d mmmm");
    EXPECT_EQ(p.text1()->text(), "Wednesday 1 May");

    // Stored defaults differ from a new instance's: only what differs is written.
    EXPECT_TRUE(p.UseHandCursor());  // absent from the saved form: True
    p.setUseHandCursor(false);
    PropertyBag bag;
    // The picker's own font is passed as the ambient font, so the font counts as unchanged and no
    // entry for it is expected.
    p.WriteProperties(bag, AmbientProperties{true, p.font()});
    EXPECT_EQ(bag.names(), QStringList({"FirstDayOfWeek", "DescriptionFormat", "DateSelected",
                                        "UseHandCursor"}));

    ucDateTimePicker fresh;
    // The path of a new instance: InitProperties supplies the starting values and nothing is read
    // from a bag.
    fresh.InitProperties();
    EXPECT_EQ(fresh.FirstDayOfWeek(), 1);
    EXPECT_TRUE(fresh.ShowNonMonthDays());
    EXPECT_EQ(fresh.DateSelected(), vb::toOleDate(QDate::currentDate()));
    PropertyBag freshBag;
    fresh.setDescriptionFormat("");
    fresh.WriteProperties(freshBag, AmbientProperties{true, fresh.font()});
    // The pattern is written although it is the fallback for an empty one, so the saved form
    // assumes something else for an absent entry.
    EXPECT_EQ(freshBag.ReadProperty("DescriptionFormat").toString(), "d mmm yyyy");
    EXPECT_FALSE(freshBag.contains("DateSelected"));  // today is the default
}

TEST(DatePicker, KeysOnTheDropButtonMoveTheHighlight) {
    Picker t(ole(2024, 1, 31, 9, 0));
    ucDateTimePicker& p = *t.p;
    // The opening key is used up by opening: PageDown does not also move the highlight, which
    // stays on 31 January.
    p.picDrop_KeyDown(ucDateTimePicker::vbKeyPageDown);  // closed: any key opens
    ASSERT_TRUE(p.IsDropped());
    EXPECT_EQ(day(p.HighlightDate()), QDate(2024, 1, 31));
    // Each step starts where the one before ended, so the order matters. PageDown from 31 January
    // is cut to 29 February, the last day of that month in 2024; PageUp then gives 29 January, not
    // the 31st. Right and Left move one day, Down and Up seven: 30 January plus 7 is 6 February.
    const struct {
        int key;
        QDate highlight;
        const char* title;
    } steps[] = {
        {ucDateTimePicker::vbKeyPageDown, QDate(2024, 2, 29), "February 2024"},
        {ucDateTimePicker::vbKeyPageUp, QDate(2024, 1, 29), "January 2024"},
        {ucDateTimePicker::vbKeyRight, QDate(2024, 1, 30), "January 2024"},
        {ucDateTimePicker::vbKeyDown, QDate(2024, 2, 6), "February 2024"},
        {ucDateTimePicker::vbKeyLeft, QDate(2024, 2, 5), "February 2024"},
        {ucDateTimePicker::vbKeyUp, QDate(2024, 1, 29), "January 2024"},
    };
    for (const auto& s : steps) {
        p.picDrop_KeyDown(s.key);
        EXPECT_EQ(day(p.HighlightDate()), s.highlight) << s.key;
        EXPECT_EQ(p.dateTitle()->text(), s.title) << s.key;
    }
    EXPECT_EQ(vb::oleTimePart(p.HighlightDate()), QTime(9, 0));  // the time travels along
    EXPECT_EQ(p.dateDescription()->text(), "29 Jan 2024");

    p.picDrop_KeyDown(ucDateTimePicker::vbKeyHome);
    EXPECT_EQ(day(p.HighlightDate()), QDate::currentDate());
    p.picDrop_KeyDown(ucDateTimePicker::vbKeyEscape);
    EXPECT_FALSE(p.IsDropped());
    EXPECT_EQ(day(p.DateSelected()), QDate(2024, 1, 31));  // closing does not accept

    // Down only opens here. The highlight starts again from the selection, 31 January, not from
    // today where Home had put it before Escape, so Right reaches 1 February.
    p.picDrop_KeyDown(ucDateTimePicker::vbKeyDown);
    p.picDrop_KeyDown(ucDateTimePicker::vbKeyRight);
    p.picDrop_KeyDown(ucDateTimePicker::vbKeyReturn);
    EXPECT_FALSE(p.IsDropped());
    EXPECT_EQ(day(p.DateSelected()), QDate(2024, 2, 1));
    EXPECT_EQ(p.text1()->text(), "1 Feb 2024");
}

TEST(DatePicker, TypedInput) {
    Picker t(ole(2024, 3, 14));
    ucDateTimePicker& p = *t.p;
    // Created after the fixture has loaded its date, so the event from loading is not in the
    // count.
    QSignalSpy changed(&p, &ucDateTimePicker::DateChanged);

    // Not a date: the field shows the selected date again.
    p.text1()->setText("the ides of March");
    EXPECT_TRUE(p.Text1_KeyDown(ucDateTimePicker::vbKeyReturn));
    EXPECT_EQ(p.text1()->text(), "14 Mar 2024");
    EXPECT_EQ(changed.count(), 0);

    // Closed: a valid date is taken and shown in the pattern.
    p.text1()->setText("3/20/2024");
    p.Text1_KeyDown(ucDateTimePicker::vbKeyReturn);
    EXPECT_EQ(day(p.DateSelected()), QDate(2024, 3, 20));
    EXPECT_EQ(p.text1()->text(), "20 Mar 2024");

    // Open: another day moves the highlight only; the highlighted day accepts.
    p.OpenCalendar();
    p.text1()->setText("April 2, 2024");
    p.Text1_KeyDown(ucDateTimePicker::vbKeyReturn);
    EXPECT_TRUE(p.IsDropped());
    EXPECT_EQ(day(p.HighlightDate()), QDate(2024, 4, 2));
    EXPECT_EQ(p.dateTitle()->text(), "April 2024");
    // The field keeps the typed text after the first Return. The second Return therefore reads the
    // same 2 April, finds it already highlighted and accepts it.
    EXPECT_EQ(p.text1()->text(), "April 2, 2024");
    EXPECT_EQ(day(p.DateSelected()), QDate(2024, 3, 20));
    p.Text1_KeyDown(ucDateTimePicker::vbKeyReturn);
    EXPECT_FALSE(p.IsDropped());
    EXPECT_EQ(day(p.DateSelected()), QDate(2024, 4, 2));

    // Up closes an open panel and is swallowed either way; Down opens.
    EXPECT_TRUE(p.Text1_KeyDown(ucDateTimePicker::vbKeyUp));
    EXPECT_FALSE(p.IsDropped());
    EXPECT_TRUE(p.Text1_KeyDown(ucDateTimePicker::vbKeyDown));
    EXPECT_TRUE(p.IsDropped());
    EXPECT_TRUE(p.Text1_KeyDown(ucDateTimePicker::vbKeyUp));
    EXPECT_FALSE(p.IsDropped());
    EXPECT_FALSE(p.Text1_KeyDown('A'));
}

TEST(DatePicker, TodayAndReopeningKeepTheMonthLastShown) {
    Picker t(ole(2023, 6, 15));
    ucDateTimePicker& p = *t.p;
    p.OpenCalendar();
    // The arrows change only the month shown: two presses go from June to August while the
    // highlight stays on 15 June.
    p.imgRight_MouseDown();
    p.imgRight_MouseDown();
    EXPECT_EQ(p.dateTitle()->text(), "August 2023");
    EXPECT_EQ(day(p.HighlightDate()), QDate(2023, 6, 15));
    p.CloseDropDown();
    p.OpenCalendar();  // the highlight still equals the selection: the month stays
    EXPECT_EQ(p.dateTitle()->text(), "August 2023");
    // A press on the header left of the title goes back, arrow or not.
    p.picMonthHeaderBackground_MouseDown(p.dateTitle()->x() - 1);
    EXPECT_EQ(p.dateTitle()->text(), "July 2023");
    // This point lies within the title, so it counts as neither side and the month stays.
    p.picMonthHeaderBackground_MouseDown(p.dateTitle()->x() + 5);
    EXPECT_EQ(p.dateTitle()->text(), "July 2023");
    // The description brings back the highlighted month; Today shows today's.
    p.lblDateDescription_Click();
    EXPECT_EQ(p.dateTitle()->text(), "June 2023");
    p.TodayAction();
    // The month shown is kept as a full date, not as the first of the month, so it can be compared
    // with today to the day.
    EXPECT_EQ(day(p.DisplayMonth()), QDate::currentDate());
    EXPECT_EQ(day(p.HighlightDate()), QDate(2023, 6, 15));
    EXPECT_EQ(p.dateDescription()->text(), "15 Jun 2023");
}

TEST(DatePicker, TheEndsOfTheDateRangeAreKept) {
    Picker t(ole(9999, 12, 31));
    ucDateTimePicker& p = *t.p;
    p.setShowNonMonthDays(true);
    p.OpenCalendar();
    // 31 December 9999 is the last day an OLE date can hold. Each of these keys would step past
    // it, and the highlight must stay.
    for (int key : {ucDateTimePicker::vbKeyPageDown, ucDateTimePicker::vbKeyRight,
                    ucDateTimePicker::vbKeyDown})
        p.picDrop_KeyDown(key);
    EXPECT_EQ(day(p.HighlightDate()), QDate(9999, 12, 31));
    // December's days end before this cell even with a full week in front, as 7 + 31 is 38. With
    // the neighbouring months' days switched on it would fall in January 10000, so it yields 0.
    EXPECT_EQ(p.dayCellDate(41), 0);  // no cell for a day after the range
    p.imgRight_MouseDown();
    EXPECT_EQ(p.dateTitle()->text(), "December 9999");
    p.lblDateTitle_MouseDown();
    p.lblDateTitle_MouseUp();

    // The other end: 1 January 100 is the first day an OLE date can hold, so there is no earlier
    // month for PageUp.
    p.setDateSelected(ole(100, 1, 1));
    p.picDrop_KeyDown(ucDateTimePicker::vbKeyPageUp);
    EXPECT_EQ(day(p.HighlightDate()), QDate(100, 1, 1));
}
