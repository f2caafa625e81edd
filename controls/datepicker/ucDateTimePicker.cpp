// The date picker's properties, their saving, the closed field, opening, closing, accepting,
// typed input and the keyboard and focus rules.
#include "controls/datepicker/ucDateTimePicker.h"

#include "controls/common/DateText.h"
#include "controls/common/Shape.h"
#include "controls/datepicker/DateMath.h"
#include "controls/theme/ThemeProvider.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace pixmoor {

namespace {
// Gives "15 Jul 2004" with English month names.
const QString kDefaultFormat = QStringLiteral("d mmm yyyy");
}  // namespace

using datemath::addDays;
using datemath::addMonths;
using datemath::sameDay;
using datemath::today;

ucDateTimePicker::ucDateTimePicker(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    // The widget is still hidden here, so Qt holds the resize event back until it is shown.
    // resizeEvent() uses Text1 and picDrop, which are created below.
    setFixedHeight(20);
    resize(120, 20);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrame(false);
    Text1->installEventFilter(this);

    picDrop = new ui::PictureBox(this);
    picDrop->setObjectName(QStringLiteral("picDrop"));
    // picDrop takes the keyboard while the calendar is open; OpenCalendar() gives it the focus.
    picDrop->setFocusPolicy(Qt::StrongFocus);
    picDrop->setMouseTracking(true);
    picDrop->installEventFilter(this);

    btnDrop = new QPushButton(QString(QChar(0x25BC)), picDrop);  // a downward triangle
    btnDrop->setObjectName(QStringLiteral("btnDrop"));
    // A click on the button must not take the keyboard focus for itself.
    btnDrop->setFocusPolicy(Qt::NoFocus);
    QFont symbol = btnDrop->font();
    symbol.setPointSizeF(6);
    btnDrop->setFont(symbol);
    btnDrop->installEventFilter(this);
    connect(btnDrop, &QPushButton::clicked, this, &ucDateTimePicker::picDrop_Click);

    TimerMonthTicker = new QTimer(this);
    TimerMonthTicker->setInterval(400);
    connect(TimerMonthTicker, &QTimer::timeout, this, &ucDateTimePicker::TimerMonthTicker_Timer);

    createCalendar();
    createMonthList();
    m_SelectionColor = QColor(251, 230, 148);
    ChooseButtonStyle();
    ApplyColorScheme();
    PrepareCalendar();
    PrepareMonthList();
    PlaceDropButton();
    connect(static_cast<ThemeNotifier*>(ThemeProvider::notifier()), &ThemeNotifier::themeChanged,
            this, &ucDateTimePicker::systemChanged);
}

// Runs while the child widgets still exist; QWidget deletes them after this body.
ucDateTimePicker::~ucDateTimePicker() {
    CloseDropDown();
    removeHooks();
}

// Starting values for a picker without saved properties. They differ from what ReadProperties()
// takes for a missing name: days outside the month are shown here but hidden there.
void ucDateTimePicker::InitProperties(const AmbientProperties& ambient) {
    m_DescriptionFormat = kDefaultFormat;
    m_ShowNonMonthDays = true;
    setFirstDayOfWeek(1);
    setDateSelected(today());
    setEnabled(true);
    ChooseButtonStyle();
    ApplyColorScheme();
    setFont(ambient.Font);
}

// The default given for each name must equal the one in WriteProperties(), which leaves out a
// value equal to its default. m_userMode is set first because it decides whether the hooks are
// installed.
void ucDateTimePicker::ReadProperties(const PropertyBag& bag, const AmbientProperties& ambient) {
    m_userMode = ambient.UserMode;
    ChooseButtonStyle();
    ApplyColorScheme();
    if (m_userMode)
        installHooks();
    try {
        setFirstDayOfWeek(bag.ReadProperty("FirstDayOfWeek", 0).toInt());
    } catch (const vb::Err&) {
        // A damaged stored value: the system's first day stays.
    }
    setShortDayNames(bag.ReadProperty("ShortDayNames", false).toBool());
    setDescriptionFormat(bag.ReadProperty("DescriptionFormat", QString()).toString());
    setUseHandCursor(bag.ReadProperty("UseHandCursor", true).toBool());
    setDateSelected(bag.ReadProperty("DateSelected", today()).toDouble());
    setShowNonMonthDays(bag.ReadProperty("ShowNonMonthDays", false).toBool());
    setEnabled(bag.ReadProperty("Enabled", true).toBool());
    setFont(bag.ReadProperty("Font", ambient.Font).value<QFont>());
    PrepareCalendar();
    PrepareMonthList();
    m_HandCursorLoaded = true;
    PlaceDropButton();
}

// A selected date equal to today's value is left out, so it reads back as the current day: saved
// on 15 July with 15 July, the picker shows 16 July when loaded a day later.
void ucDateTimePicker::WriteProperties(PropertyBag& bag, const AmbientProperties& ambient) const {
    bag.WriteProperty("FirstDayOfWeek", m_FirstDayOfWeek, 0);
    bag.WriteProperty("ShortDayNames", m_ShortDayNames, false);
    // The default is the empty text and the value written is never empty, so the format is always
    // stored.
    bag.WriteProperty("DescriptionFormat",
                      m_DescriptionFormat.isEmpty() ? kDefaultFormat : m_DescriptionFormat,
                      QString());
    bag.WriteProperty("DateSelected", m_DateSelected, today());
    bag.WriteProperty("UseHandCursor", m_UseHandCursor, true);
    bag.WriteProperty("ShowNonMonthDays", m_ShowNonMonthDays, false);
    bag.WriteProperty("Enabled", isEnabled(), true);
    bag.WriteProperty("Font", QVariant(font()), QVariant(ambient.Font));
}

// Zero stands for today. DateChanged goes out before the member changes, so a handler reading it
// still finds the old date. A value on the same day with another time sends no signal and leaves
// the selected value as it was; only the highlight and the shown month follow it.
void ucDateTimePicker::setDateSelected(double value) {
    if (value == m_DateSelected)
        return;
    if (value == 0)
        value = today();
    if (!sameDay(value, m_DateSelected)) {
        emit DateChanged(m_DateSelected, value);
        m_DateSelected = value;
    }
    setHighlightDate(value);
    setDisplayMonth(value);
    RefreshCalendar();
    FormatDateSelected();
}

// The shown month follows the highlight. The refresh is repeated here because setDisplayMonth()
// returns at once when its value is unchanged, even though the highlight has moved.
void ucDateTimePicker::setHighlightDate(double value) {
    if (value == m_HighlightDate)
        return;
    m_HighlightDate = value;
    setDisplayMonth(value);
    RefreshCalendar();
}

void ucDateTimePicker::setDisplayMonth(double value) {
    if (value == m_DisplayMonth)
        return;
    m_DisplayMonth = value;
    RefreshCalendar();
}

// Zero means no month has been set yet; the first call fills in today, which is why the method is
// not const.
double ucDateTimePicker::DisplayMonth() {
    if (m_DisplayMonth == 0)
        m_DisplayMonth = today();
    return m_DisplayMonth;
}

void ucDateTimePicker::FormatDateSelected() {
    Text1->setText(datetext::Format(m_DateSelected, DescriptionFormat()));
}

// Accepts 0 to 7 as they are, throws on a negative number and wraps larger ones: 9 becomes 2 and
// 14 becomes 0. The day grid has to be filled again because each date moves to another column.
void ucDateTimePicker::setFirstDayOfWeek(qint32 value) {
    if (value < 0)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    if (value == m_FirstDayOfWeek)
        return;
    if (value > 7)
        value %= 7;
    m_FirstDayOfWeek = value;
    PrepareCalendar();
    const QDate shown = vb::oleDatePart(DisplayMonth());
    FillDayGrid(shown.month(), shown.year());
    ShowDayHighlights();
    DrawThemedButtons();
}

void ucDateTimePicker::setShortDayNames(bool value) {
    if (value == m_ShortDayNames)
        return;
    m_ShortDayNames = value;
    FillDayNames();
}

// An empty format stands for the default, which is put in its place on the first call.
QString ucDateTimePicker::DescriptionFormat() {
    if (m_DescriptionFormat.isEmpty())
        m_DescriptionFormat = kDefaultFormat;
    return m_DescriptionFormat;
}

void ucDateTimePicker::setDescriptionFormat(const QString& value) {
    if (value == m_DescriptionFormat)
        return;
    m_DescriptionFormat = value;
    ShowDescription();
    FormatDateSelected();
}

// Only stored here; ShowHandCursor() looks at it the next time it sets a cursor.
void ucDateTimePicker::setUseHandCursor(bool value) {
    m_UseHandCursor = value;
}

void ucDateTimePicker::setShowNonMonthDays(bool value) {
    if (value == m_ShowNonMonthDays)
        return;
    m_ShowNonMonthDays = value;
    const QDate shown = vb::oleDatePart(DisplayMonth());
    FillDayGrid(shown.month(), shown.year());
    ShowDayHighlights();
}

// Reached from changeEvent(), so it also runs when a parent is enabled or disabled. A disabled
// picker must not keep its calendar open.
void ucDateTimePicker::applyEnabled() {
    if (isEnabled()) {
        m_DropButtonState = 1;
    } else {
        m_DropButtonState = 4;
        CloseDropDown();
    }
    DrawThemedDropButton();
    update();
}

QColor ucDateTimePicker::borderColor() const {
    return isEnabled() ? m_schemeColor : ThemeProvider::current().GetSysColor(COLOR_BTNFACE);
}

void ucDateTimePicker::paintEvent(QPaintEvent*) {
    // ShapeBorderTextbox: a one-pixel frame around the whole control.
    QPainter p(this);
    p.setPen(borderColor());
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width() - 1, height() - 1);
}

void ucDateTimePicker::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The field is as high as its font needs but leaves the frame's rows free. In a control 20
    // high, a font of 14 gives a field of 16 placed at 2.
    const int h = qMin(height() - 2, Text1->fontMetrics().height() + 2);
    Text1->setGeometry(3, (height() - h) / 2, width() - 2 * 3, h);
    PlaceDropButton();
}

void ucDateTimePicker::PlaceDropButton() {
    // In a control of 120 x 20 the side is 16, and the button stands at 102, 2, leaving two pixels
    // free on the right, above and below. It covers the end of the text field, so it is raised
    // above it.
    const int side = height() - 4;
    const QRect wanted(width() - (2 + side), (height() - side) / 2, side, side);
    if (picDrop->geometry() != wanted)
        picDrop->setGeometry(wanted);
    picDrop->raise();
    // With a theme the button is drawn on picDrop itself; without one a real push button fills
    // picDrop.
    if (m_IsThemed) {
        btnDrop->hide();
        DrawThemedDropButton();
    } else {
        btnDrop->setGeometry(0, 0, side, side);
        btnDrop->show();
    }
}

void ucDateTimePicker::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        applyEnabled();
    else if (e->type() == QEvent::FontChange)
        DrawThemedButtons();
}

void ucDateTimePicker::mousePressEvent(QMouseEvent* e) {
    // A press on the field belongs to the field, not to the host window behind it.
    e->accept();
}

// The highlight starts again from the selected date, which discards a move that was never
// accepted. The focus goes to picDrop so that the arrow keys reach picDrop_KeyDown().
void ucDateTimePicker::OpenCalendar() {
    setHighlightDate(m_DateSelected);
    PrepareCalendar();
    RefreshCalendar();
    m_IsDropped = true;
    PositionCalendar();
    DrawThemedButtons();
    picDrop->setFocus(Qt::OtherFocusReason);
}

// The month list goes first, even when the calendar is not open. Calling this on a closed picker
// changes nothing else, so callers need not ask first.
void ucDateTimePicker::CloseDropDown() {
    HideMonthList();
    if (m_IsDropped) {
        picCanvas->hide();
        m_IsDropped = false;
    }
}

// Makes the highlighted date the selected one, then closes and hands the keyboard back to the text
// field.
void ucDateTimePicker::Accept() {
    setDateSelected(m_HighlightDate);
    CloseDropDown();
    Text1->setFocus(Qt::OtherFocusReason);
}

// Only turns the calendar to the current month; highlight and selection stay.
void ucDateTimePicker::TodayAction() {
    setDisplayMonth(today());
}

// Text that is no date, an empty field included, falls back to the highlighted date. The text is
// formatted again because setDateSelected() returns early on an unchanged value and would leave
// "7/15/2004" standing as typed.
void ucDateTimePicker::CommitTypedDate() {
    double typed = 0;
    setDateSelected(datetext::parse(Text1->text(), &typed) ? typed : m_HighlightDate);
    FormatDateSelected();
}

void ucDateTimePicker::picDrop_Click() {
    if (!isEnabled())
        return;
    if (m_IsDropped) {
        CloseDropDown();
        Text1->setFocus(Qt::OtherFocusReason);
    } else {
        OpenCalendar();
    }
}

void ucDateTimePicker::picDrop_KeyDown(int KeyCode) {
    if (!isEnabled())
        return;
    // While the calendar is closed, whatever key is passed opens it and does nothing more.
    if (!m_IsDropped) {
        OpenCalendar();
        return;
    }
    switch (KeyCode) {
        case vbKeyReturn:
        case vbKeySpace:
            Accept();
            break;
        case vbKeyEscape:
            CloseDropDown();
            Text1->setFocus(Qt::OtherFocusReason);
            break;
        case vbKeyPageUp:
            // The day is clamped to the month reached, so going back and forth may not return to
            // the start: 31 March 2004 goes to 29 February and then to 29 March.
            setHighlightDate(addMonths(m_HighlightDate, -1));
            break;
        case vbKeyPageDown:
            setHighlightDate(addMonths(m_HighlightDate, 1));
            break;
        case vbKeyHome:
            // If today is highlighted already, this call returns without turning the calendar, so
            // TodayAction() is needed to bring the current month back.
            setHighlightDate(today());
            TodayAction();
            break;
        case vbKeyLeft:
            setHighlightDate(addDays(m_HighlightDate, -1));
            break;
        case vbKeyUp:
            setHighlightDate(addDays(m_HighlightDate, -7));
            break;
        case vbKeyRight:
            setHighlightDate(addDays(m_HighlightDate, 1));
            break;
        case vbKeyDown:
            setHighlightDate(addDays(m_HighlightDate, 7));
            break;
        default:
            break;
    }
}

// Returns true when the key was used here, so the caller can tell it from one meant for the text
// field.
bool ucDateTimePicker::Text1_KeyDown(int KeyCode) {
    if (!isEnabled())
        return false;
    switch (KeyCode) {
        case vbKeyReturn: {
            double typed = 0;
            // With the calendar open, Return works in two steps: the first moves the highlight to
            // the typed date, and the second finds them on the same day and accepts. With the
            // calendar closed, or with unreadable text, it commits at once.
            if (m_IsDropped && datetext::parse(Text1->text(), &typed)) {
                if (sameDay(typed, m_HighlightDate))
                    Accept();
                else
                    setHighlightDate(typed);
            } else {
                CommitTypedDate();
            }
            return true;
        }
        case vbKeyUp:
            if (m_IsDropped)
                CloseDropDown();
            return true;
        case vbKeyDown:
            // The calendar is already open, so Down moves the keyboard into it.
            if (m_IsDropped)
                picDrop->setFocus(Qt::OtherFocusReason);
            else
                OpenCalendar();
            return true;
        default:
            return false;
    }
}

// Serves both buttons below the calendar; okButton tells which one has the key. The arrow keys are
// passed on as Tab or Shift+Tab to step between the controls.
void ucDateTimePicker::OKToday_KeyDown(bool okButton, int KeyCode) {
    if (!isEnabled() || !m_IsDropped)
        return;
    switch (KeyCode) {
        case vbKeyReturn:
        case vbKeySpace:
            if (okButton)
                Accept();
            else
                TodayAction();
            break;
        case vbKeyEscape:
            CloseDropDown();
            break;
        case vbKeyLeft:
        case vbKeyUp:
            sendTab(true);
            break;
        case vbKeyRight:
        case vbKeyDown:
            sendTab(false);
            break;
        default:
            break;
    }
}

void ucDateTimePicker::sendTab(bool backwards) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier. sendEvent() returns only after
    // delivery, so the event can live on the stack.
    QKeyEvent tab(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                  backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(target, &tab);
}

// False as well when no widget of the application has the focus, so CloseIfFocusOutside() also
// closes the calendar once the user has switched to another program.
bool ucDateTimePicker::FocusIsInside() const {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == Text1 || f == btnDrop || f == picDrop || f == btnOK || f == picOK ||
                 f == btnToday || f == picToday || f == picListBox);
}

void ucDateTimePicker::CloseIfFocusOutside() {
    if (!FocusIsInside())
        CloseDropDown();
}

// Both flags must be set; ReadProperties() sets m_HandCursorLoaded near its end. Otherwise the
// widget goes back to its parent's cursor.
void ucDateTimePicker::ShowHandCursor(QWidget* over) {
    if (m_UseHandCursor && m_HandCursorLoaded)
        over->setCursor(Qt::PointingHandCursor);
    else
        over->unsetCursor();
}

}  // namespace pixmoor
