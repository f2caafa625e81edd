// The date picker's calendar panel: layout, day names, the 42-cell day grid and its colours,
// month navigation, the scrolling month list and the panel's place on the screen.
#include "controls/datepicker/ucDateTimePicker.h"

#include "controls/common/DateText.h"
#include "controls/common/Shape.h"
#include "controls/datepicker/DateMath.h"
#include "controls/theme/ThemeProvider.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/OleDate.h"

#include <QCursor>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace pixmoor {

namespace {

// Builds and drives two borderless pop-up windows, the calendar panel and its month list. The
// create methods come first, since the others use the widgets they make; layout then sets
// positions and base colours that later steps copy. Filling the grid or the list stores a date
// beside each label's text in m_cellDate or m_rowDate, and clicks, highlights and scrolling read
// those arrays, not the labels. Browsing ends in setDisplayMonth and picking a day in
// setHighlightDate. The month list is one gesture: press shows it, dragging marks a row or runs
// the scroll timer, release applies the row.
constexpr Qt::WindowFlags kDropDownFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;

// The 11 x 13 arrow pictures of the month header: a solid black triangle 5 pixels wide and 9
// high in rows 2 to 10, its tip in column 3 (left) or column 7 (right).
QPixmap arrow(bool left) {
    QImage img(11, 13, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int row = 2; row <= 10; ++row) {
        // The inset grows with the distance from the middle row. For the left arrow, row 6 has
        // inset 0 and fills columns 3 to 7, while rows 2 and 10 have inset 4 and fill column 7
        // alone.
        const int inset = std::abs(row - 6);
        const int from = left ? 3 + inset : 3;
        const int to = left ? 7 : 7 - inset;
        for (int x = from; x <= to; ++x)
            img.setPixelColor(x, row, Qt::black);
    }
    return QPixmap::fromImage(img);
}

void setColours(QWidget* w, const QColor& text, const QColor& back) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Window, back);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setBack(QWidget* w, const QColor& back) {
    // Starts from the widget's own palette, so a text colour set earlier survives.
    // ShowDayHighlights depends on this: it recolours cells whose grey or black text came from
    // FillDayGrid.
    QPalette pal = w->palette();
    pal.setColor(w->backgroundRole(), back);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QColor backOf(const QWidget* w) {
    // Looks up the same palette role that setBack writes, so a colour set there is the one read
    // back here.
    return w->palette().color(w->backgroundRole());
}

// The system's first day of the week, 1 (Sunday) to 7 (Saturday).
int systemFirstDay() {
    // Qt counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0 before 1 is added,
    // so Sunday gives 1, Monday 2 and Saturday 7.
    return QLocale().firstDayOfWeek() % 7 + 1;
}

// The weekday of a date, 1 (Sunday) to 7 (Saturday).
int weekday(const QDate& d) {
    return d.dayOfWeek() % 7 + 1;
}

}  // namespace

using datemath::addMonths;
using datemath::sameDay;
using datemath::today;

int ucDateTimePicker::placeTwipsX(double twips) const {
    // Rounds to whole twips first, then to whole pixels, and the order matters. At 15 twips per
    // pixel, 562.5 becomes 562, then 37.47, then 37; dividing first would give 37.5, which rounds
    // to 38. The same scale serves both axes.
    return int(vb::roundHalfEven(vb::roundHalfEven(twips) / ui::twipsPerPixel()));
}

void ucDateTimePicker::placeTwips(QWidget* w, double left, double top, double width,
                                  double height) const {
    w->setGeometry(placeTwipsX(left), placeTwipsX(top), placeTwipsX(width), placeTwipsX(height));
}

void ucDateTimePicker::createCalendar() {
    // Although a child of the control, the panel is a window of its own, so it can extend past the
    // field and is placed in screen coordinates. The flags and WA_ShowWithoutActivating keep it
    // from taking the focus when shown.
    picCanvas = new QWidget(this, kDropDownFlags);
    picCanvas->setObjectName(QStringLiteral("picCanvas"));
    picCanvas->setAttribute(Qt::WA_ShowWithoutActivating);
    picCanvas->setAttribute(Qt::WA_WindowPropagation);
    picCanvas->hide();

    picMonthHeaderBackground = new QWidget(picCanvas);
    picMonthHeaderBackground->setMouseTracking(true);
    picMonthHeaderBackground->installEventFilter(this);
    imgLeft = new QLabel(picMonthHeaderBackground);
    imgLeft->setPixmap(arrow(true));
    imgRight = new QLabel(picMonthHeaderBackground);
    imgRight->setPixmap(arrow(false));
    lblDateTitle = new QLabel(picMonthHeaderBackground);
    lblDateTitle->setAlignment(Qt::AlignCenter);
    picDaysHeaderBackground = new QWidget(picCanvas);
    // The loop variable is a reference to the array's pointer; with a plain copy the array would
    // keep its null pointers.
    for (QLabel*& l : lblDOW) {
        l = new QLabel(picDaysHeaderBackground);
        l->setAlignment(Qt::AlignCenter);
    }
    for (QLabel*& l : lblDay) {
        l = new QLabel(picCanvas);
        l->setAlignment(Qt::AlignCenter);
    }
    lblDateDescription = new QLabel(picCanvas);
    lblDateDescription->setAlignment(Qt::AlignCenter);
    lblDateDescription->setToolTip(
        QStringLiteral("The currently highlighted date. Press OK to select this date."));
    // Today and OK each exist twice, as a push button and as a picture box. LayoutCalendar gives
    // both of a pair the same rectangle, so showing either one leaves the layout unchanged.
    btnToday = new QPushButton(QStringLiteral("Today"), picCanvas);
    btnToday->setToolTip(QStringLiteral("Show today"));
    picToday = new ui::PictureBox(picCanvas);
    picToday->setToolTip(QStringLiteral("Show today"));
    btnOK = new QPushButton(QStringLiteral("OK"), picCanvas);
    btnOK->setToolTip(QStringLiteral("Confirm your selection"));
    picOK = new ui::PictureBox(picCanvas);
    picOK->setToolTip(QStringLiteral("Confirm your selection"));
    for (QWidget* w :
         {static_cast<QWidget*>(imgLeft), static_cast<QWidget*>(imgRight),
          static_cast<QWidget*>(lblDateTitle), static_cast<QWidget*>(lblDateDescription),
          static_cast<QWidget*>(btnToday), static_cast<QWidget*>(picToday),
          static_cast<QWidget*>(btnOK), static_cast<QWidget*>(picOK)}) {
        // Tracking delivers mouse moves with no button pressed, and the filter routes the events
        // of these children to the control.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    for (QLabel* l : lblDay) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
    }
    connect(btnOK, &QPushButton::clicked, this, &ucDateTimePicker::Accept);
    connect(btnToday, &QPushButton::clicked, this, &ucDateTimePicker::TodayAction);

    // Outlines last, so that they lie over the cells.
    ShapeBorderSmall = new Shape(picCanvas);
    ShapeSelection = new Shape(picCanvas);
    ShapeSelection->setBorderColor(QColor(187, 85, 3));
    ShapeBorderLarge = new Shape(picCanvas);
}

void ucDateTimePicker::createMonthList() {
    picListBox = new QWidget(this, kDropDownFlags);
    picListBox->setObjectName(QStringLiteral("picListBox"));
    picListBox->setAttribute(Qt::WA_ShowWithoutActivating);
    picListBox->setAttribute(Qt::WA_WindowPropagation);
    picListBox->installEventFilter(this);
    picListBox->hide();
    for (QLabel*& l : lblSelDate) {
        l = new QLabel(picListBox);
        l->setAlignment(Qt::AlignCenter);
    }
    // The single-line border takes its pixels from the inside.
    auto* border = new Shape(picListBox);
    border->setObjectName(QStringLiteral("border"));
}

void ucDateTimePicker::PrepareCalendar() {
    // Must come first: the labels and picture boxes below copy the backgrounds it sets, and the
    // panel takes its size from the outer border it places.
    LayoutCalendar();
    setBack(lblDateTitle, backOf(picMonthHeaderBackground));
    setBack(lblDateDescription, backOf(picCanvas));
    FillDayNames();
    ShowDayHighlights();
    if (!m_IsDropped)
        picCanvas->hide();
    picCanvas->resize(ShapeBorderLarge->size());
    setBack(picOK, backOf(picCanvas));
    setBack(picToday, backOf(picCanvas));
    picOK->setBackColor(backOf(picCanvas));
    picToday->setBackColor(backOf(picCanvas));
}

// Measures are in twips. At 15 per pixel the panel is 183 by 173 pixels, and a day cell is 22 by
// 15 with a gap of 2, so columns repeat every 24 pixels and rows every 17.
void ucDateTimePicker::LayoutCalendar() {
    const ThemeProvider& theme = ThemeProvider::current();
    setBack(picCanvas, theme.GetSysColor(COLOR_WINDOW));
    placeTwips(ShapeBorderLarge, 0, 0, 2745, 2595);
    placeTwips(picMonthHeaderBackground, 75, 60, 2595, 285);
    setBack(picMonthHeaderBackground, Qt::white);
    placeTwips(imgLeft, 60, 60, 165, 195);
    placeTwips(imgRight, 2370, 60, 165, 195);
    placeTwips(picDaysHeaderBackground, 60, 360, 2625, 285);
    placeTwips(ShapeBorderSmall, 60, 390, 2625, 1845);
    placeTwips(lblDateDescription, 720, 2280, 1305, 255);
    constexpr double g = 30;  // the gap: 2 pixels
    for (int i = 0; i < 7; ++i)
        placeTwips(lblDOW[i], 75 + i * (330 + g), 30, 330, 225);
    // Cells are placed in the panel, but day names in their header, which itself starts at 60. A
    // name therefore begins at 135 twips and its day column at 120, one pixel further left.
    const double left0 = 75 + 60 - 15;
    const double top0 = 360 + 285 + g;
    for (int i = 0; i < 42; ++i)
        placeTwips(lblDay[i], left0 + (i % 7) * (330 + g), top0 + (i / 7) * (225 + g), 330, 225);
    // Only the size is set here, equal to a cell's; ShowDayHighlights moves the frame.
    ShapeSelection->resize(placeTwipsX(330), placeTwipsX(225));
    placeTwips(lblDateTitle, (2625 - 1500) / 2.0, 30, 1500, 240);
    placeTwips(btnToday, 60, 2280, 600, 255);
    picToday->setGeometry(btnToday->geometry());
    // Lines up the button's right edge with that of the inner border, at 2685 twips.
    placeTwips(btnOK, 60 + 2625 - 600, 2280, 600, 255);
    picOK->setGeometry(btnOK->geometry());
    ShapeBorderSmall->raise();
    ShapeBorderLarge->raise();
}

void ucDateTimePicker::FillDayNames() {
    const QLocale locale;
    const int first = m_FirstDayOfWeek == 0 ? systemFirstDay() : m_FirstDayOfWeek;
    for (int i = 0; i < 7; ++i) {
        // With Monday first (2), column 0 gives 2, which is Qt's day 1, and column 6 gives (1 + 6)
        // % 7 + 1 = 1, Sunday, which is Qt's day 7.
        const int vbDay = (first - 1 + i) % 7 + 1;  // 1 Sunday .. 7 Saturday
        const int qtDay = vbDay == 1 ? 7 : vbDay - 1;
        QString name = locale.dayName(qtDay, QLocale::ShortFormat);
        if (m_ShortDayNames)
            name = name.left(1);
        lblDOW[i]->setText(name);
    }
}

void ucDateTimePicker::RefreshCalendar() {
    const QDate shown = vb::oleDatePart(DisplayMonth());
    // The grid has to be filled before ShowDayHighlights runs, because the colours are chosen from
    // the dates stored in m_cellDate.
    FillDayGrid(shown.month(), shown.year());
    ShowMonthTitle();
    ShowDescription();
    ShowDayHighlights();
}

void ucDateTimePicker::FillDayGrid(int month, int year) {
    // An impossible month or year leaves the previous grid untouched.
    if (month < 1 || month > 12)
        return;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    const ThemeProvider& theme = ThemeProvider::current();
    const QColor grey = theme.GetSysColor(COLOR_GRAYTEXT);
    const int firstDay = m_FirstDayOfWeek == 0 ? systemFirstDay() : m_FirstDayOfWeek;
    // Counts the cells before the 1st; adding 7 keeps the remainder from going negative. With
    // Monday first, 1 March 2024, a Friday, gives (6 - 2 + 7) % 7 = 4, so cell 0 is 26 February.
    // At most 6 leading cells plus 31 days need 37 of the 42 cells.
    const int lead = (weekday(first) - firstDay + 7) % 7;
    const QLocale locale;
    for (int i = 0; i < 42; ++i) {
        const QDate d = first.addDays(i - lead);
        const bool inMonth = d.month() == month && d.year() == year;
        QLabel* cell = lblDay[i];
        QPalette pal = cell->palette();
        pal.setColor(QPalette::WindowText, inMonth ? QColor(Qt::black) : grey);
        cell->setPalette(pal);
        // The range test applies to days of the shown month too, so a date outside it leaves its
        // cell empty. The 0 stored for an empty cell makes clicks and highlighting pass over it.
        if ((inMonth || m_ShowNonMonthDays) && datemath::inRange(d)) {
            m_cellDate[i] = vb::toOleDate(d);
            cell->setText(QString::number(d.day()));
            cell->setToolTip(locale.toString(d, QLocale::ShortFormat));
        } else {
            m_cellDate[i] = 0;
            cell->clear();
            cell->setToolTip(QString());
        }
    }
}

void ucDateTimePicker::ShowMonthTitle() {
    lblDateTitle->setText(datetext::Format(DisplayMonth(), QStringLiteral("mmmm yyyy")));
}

void ucDateTimePicker::ShowDescription() {
    lblDateDescription->setText(datetext::Format(m_HighlightDate, DescriptionFormat()));
}

void ucDateTimePicker::ShowDayHighlights() {
    // Parks the frame outside the panel, so it stays out of sight when the highlighted date is not
    // in the grid.
    ShapeSelection->move(-1000, -1000);
    const QColor panel = backOf(picCanvas);
    const QColor todayBack = backOf(picDaysHeaderBackground);
    const double now = today();
    for (int i = 0; i < 42; ++i) {
        QColor back = panel;
        if (m_cellDate[i] != 0) {
            if (sameDay(m_cellDate[i], now))
                back = todayBack;
            // Tested after today, so the selection colour wins when both fall on the same cell.
            if (m_HighlightDate != 0 && sameDay(m_cellDate[i], m_HighlightDate)) {
                back = m_SelectionColor;
                ShapeSelection->move(lblDay[i]->pos());
                ShapeSelection->raise();
            }
        }
        setBack(lblDay[i], back);
    }
}

void ucDateTimePicker::lblDay_Click(int index) {
    if (index < 0 || index >= 42 || m_cellDate[index] == 0)
        return;
    // The highlight has to change first, since both calls below read m_HighlightDate.
    setHighlightDate(m_cellDate[index]);
    ShowDayHighlights();
    ShowDescription();
}

void ucDateTimePicker::lblDay_DblClick(int) {
    Accept();
}

void ucDateTimePicker::picMonthHeaderBackground_MouseDown(int x) {
    // The title is a child of the header, so x and its position share coordinates. At 15 twips per
    // pixel the title starts at 37 and is 100 wide: 36 goes back a month, 138 goes forward, and 37
    // to 137 do nothing.
    if (x < lblDateTitle->x())
        setDisplayMonth(addMonths(DisplayMonth(), -1));
    else if (x > lblDateTitle->x() + lblDateTitle->width())
        setDisplayMonth(addMonths(DisplayMonth(), 1));
}

void ucDateTimePicker::imgLeft_MouseDown() {
    setDisplayMonth(addMonths(DisplayMonth(), -1));
    ShowHandCursor(imgLeft);
}

void ucDateTimePicker::imgRight_MouseDown() {
    setDisplayMonth(addMonths(DisplayMonth(), 1));
    ShowHandCursor(imgRight);
}

void ucDateTimePicker::lblDateDescription_Click() {
    // Returns the grid to the highlighted date's month after browsing elsewhere.
    setDisplayMonth(m_HighlightDate);
}

void ucDateTimePicker::PrepareMonthList() {
    // At 15 twips per pixel a row is 16 high and the list 112. Rows start one pixel down, so the
    // last begins at 97 and is cut to 14, which leaves the bottom pixel for the border.
    const int rowH = placeTwipsX(240);
    picListBox->resize(placeTwipsX(1500), 7 * rowH);
    for (int row = 0; row < 7; ++row)
        lblSelDate[row]->setGeometry(1, 1 + row * rowH, picListBox->width() - 2,
                                     row == 6 ? rowH - 2 : rowH);
    if (auto* border = picListBox->findChild<Shape*>(QStringLiteral("border"))) {
        border->setGeometry(0, 0, picListBox->width(), picListBox->height());
        border->raise();
    }
    setBack(picListBox, ThemeProvider::current().GetSysColor(COLOR_WINDOW));
    // Once a row has been hovered its colours are kept, so preparing again does not erase the
    // mark.
    if (m_rememberedRow < 0)
        for (QLabel* l : lblSelDate)
            setColours(l, ThemeProvider::current().GetSysColor(COLOR_BTNTEXT), Qt::white);
    picListBox->hide();
    FillMonthList(DisplayMonth());
}

void ucDateTimePicker::FillMonthList(double around) {
    for (int row = 0; row < 7; ++row) {
        // Puts the given month in row 3, with three months on either side. The argument must stay
        // a copy: ScrollMonthList passes an element of m_rowDate, which this loop overwrites.
        m_rowDate[row] = addMonths(around, row - 3);
        lblSelDate[row]->setText(datetext::Format(m_rowDate[row], QStringLiteral("mmmm yyyy")));
    }
}

void ucDateTimePicker::ShowMonthList() {
    const QPoint header = picMonthHeaderBackground->mapToGlobal(QPoint(0, 0));
    const int rowH = lblSelDate[0]->height();
    const double x = header.x() + lblDateTitle->x();
    // Lays the middle row exactly over the title, so the list opens with the shown month under the
    // pointer. At 15 twips per pixel the header is 19 high, giving 19 - 64 - 2 = -47; row 3 starts
    // 49 below that, at 2, where the title begins.
    const double y =
        header.y() + picMonthHeaderBackground->height() - (picListBox->height() + rowH) / 2.0 - 2;
    picListBox->move(int(vb::roundHalfEven(x)), int(vb::roundHalfEven(y)));
    picListBox->show();
    picListBox->raise();
    m_IsMonthListShown = true;
}

void ucDateTimePicker::HideMonthList() {
    if (!m_IsMonthListShown)
        return;
    // Without this the timer would go on scrolling a hidden list.
    TimerMonthTicker->stop();
    picListBox->hide();
    m_IsMonthListShown = false;
    // Keys are handled by the drop button, so it gets the focus back.
    picDrop->setFocus(Qt::OtherFocusReason);
}

void ucDateTimePicker::lblDateTitle_MouseDown() {
    ShowHandCursor(lblDateTitle);
    m_titleHeld = true;
    // Centres the list on the shown month again, undoing any scrolling from an earlier press.
    FillMonthList(DisplayMonth());
    ShowMonthList();
}

void ucDateTimePicker::lblDateTitle_MouseMove() {
    ShowHandCursor(lblDateTitle);
    // The list's rectangle on the screen, right and bottom edges outside it.
    const QRect g = picListBox->geometry();
    const int left = g.x(), top = g.y(), right = g.x() + g.width(), bottom = g.y() + g.height();
    // While the button is held, Qt keeps sending moves to the pressed title, even over the list.
    // The pointer is therefore compared in screen coordinates, which the list's geometry also uses
    // as it is a window.
    const QPoint p = QCursor::pos(screen());
    const bool inside = p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
    if (!inside) {
        // Outside the list but between its left and right edges the timer runs, backwards above
        // the top and forwards otherwise; further to the side it stops. Starting a running QTimer
        // restarts its interval, so each such move postpones the next step.
        if (left <= p.x() && p.x() <= right) {
            m_tickerBack = p.y() < top;
            TimerMonthTicker->start();
        } else {
            TimerMonthTicker->stop();
        }
        return;
    }
    TimerMonthTicker->stop();
    const int h = qMax(1, lblSelDate[0]->height());
    // Subtracting a half makes rounding act roughly like cutting off: 40 pixels down with rows of
    // 16 gives 2.5 - 0.5 = 2. The bounds keep the edges within the seven rows, and the height is
    // at least 1 to avoid dividing by zero.
    const int row = qBound(0, int(vb::roundHalfEven(double(p.y() - top) / h - 0.5)), 6);
    const QColor listBack = backOf(picListBox);
    for (int r = 0; r < 7; ++r) {
        if (r == row)
            setColours(lblSelDate[r], Qt::white, Qt::black);
        else
            setColours(lblSelDate[r], Qt::black, listBack);
    }
    m_rememberedRow = row;
}

void ucDateTimePicker::TimerMonthTicker_Timer() {
    ScrollMonthList();
}

void ucDateTimePicker::ScrollMonthList() {
    // The neighbour of the middle row becomes the new middle, moving the list by one month. With
    // April in row 3, scrolling back centres March and the rows run from December to June.
    FillMonthList(m_rowDate[m_tickerBack ? 2 : 4]);
}

void ucDateTimePicker::lblDateTitle_MouseUp() {
    m_titleHeld = false;
    // A release outside the list still takes the row last marked, with the month that scrolling
    // has since put there; -1 means no row was ever marked and the month stays.
    if (m_rememberedRow >= 0)
        setDisplayMonth(m_rowDate[m_rememberedRow]);
    HideMonthList();
}

bool ucDateTimePicker::monthTickerActive() const {
    return TimerMonthTicker->isActive();
}

void ucDateTimePicker::PositionCalendar() {
    // Does nothing while closed, so m_IsDropped must be set before this call can show the panel.
    if (!m_IsDropped)
        return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Under the field, overlapping its bottom border by one pixel.
    picCanvas->move(origin.x(), origin.y() + height() - 1);
    picCanvas->show();
    picCanvas->raise();
}

}  // namespace pixmoor
