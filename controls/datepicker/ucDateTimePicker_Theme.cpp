// The date picker's colour scheme and its themed drop, OK and Today buttons.
#include "controls/datepicker/ucDateTimePicker.h"

#include "controls/common/Shape.h"
#include "controls/theme/DrawText.h"
#include "controls/theme/ThemeProvider.h"
#include "platform/ui/PictureBox.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace pixmoor {

// Being able to open the BUTTON class serves as the test for whether visual styles are usable at
// all.
bool ucDateTimePicker::ButtonThemeAvailable() const {
    return ThemeProvider::current().OpenThemeData(QStringLiteral("BUTTON"));
}

// Gives 1, 2 or 3 for the three known colour variants of the luna.msstyles file. It gives 0
// without a theme, when the theme name cannot be read, or for any other file or variant.
int ucDateTimePicker::CurrentTheme() const {
    const ThemeProvider& theme = ThemeProvider::current();
    if (!theme.OpenThemeData(QStringLiteral("BUTTON")))
        return 0;
    QString file, colour;
    if (!theme.GetCurrentThemeName(&file, &colour))
        return 0;
    int result = 0;
    if (file.toLower().contains(QLatin1String("luna.msstyles"))) {
        // Lower case on both sides makes the match independent of spelling, so a variant reported
        // as NormalColor still gives 1.
        colour = colour.toLower();
        if (colour.contains(QLatin1String("normalcolor")))
            result = 1;
        if (colour.contains(QLatin1String("homestead")))
            result = 2;
        if (colour.contains(QLatin1String("metallic")))
            result = 3;
    }
    return result;
}

// Derives the scheme colour from the current theme and spreads it over the day header, the two
// borders and the weekday labels. It can run again at any time, since each colour is set afresh.
void ucDateTimePicker::ApplyColorScheme() {
    QPalette own = palette();
    own.setColor(QPalette::Window, Qt::white);
    setPalette(own);
    m_SelectionColor = QColor(251, 230, 148);
    switch (CurrentTheme()) {
        case 1:
            m_schemeColor = QColor(158, 190, 245);
            break;
        case 2:
            m_schemeColor = QColor(217, 217, 167);
            break;
        case 3:
            m_schemeColor = QColor(215, 215, 229);
            break;
        // Result 0 falls back to the system's button face colour, so the header still suits an
        // unthemed desktop.
        default:
            m_schemeColor = ThemeProvider::current().GetSysColor(COLOR_BTNFACE);
            break;
    }
    QPalette header = picDaysHeaderBackground->palette();
    header.setColor(QPalette::Window, m_schemeColor);
    picDaysHeaderBackground->setPalette(header);
    // Without this Qt would not fill a child widget with its palette's window colour, and the
    // scheme colour would stay invisible.
    picDaysHeaderBackground->setAutoFillBackground(true);
    ShapeBorderLarge->setBorderColor(m_schemeColor);
    ShapeBorderSmall->setBorderColor(m_schemeColor);
    for (QLabel* l : lblDOW) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, m_schemeColor);
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        l->setAutoFillBackground(true);
    }
    update();
}

// Shows exactly one pair of OK and Today buttons, drawn or plain, and refreshes m_IsThemed, on
// which the drawing routines depend.
void ucDateTimePicker::ChooseButtonStyle() {
    m_IsThemed = ButtonThemeAvailable();
    if (m_IsThemed) {
        btnOK->hide();
        btnToday->hide();
        // Both start in the normal state, so a hover or pressed look from before the change does
        // not linger.
        m_OKButtonState = 1;
        m_TodayButtonState = 1;
        picToday->show();
        picOK->show();
        DrawThemedButtons();
    } else {
        btnOK->show();
        btnToday->show();
        picToday->hide();
        picOK->hide();
    }
}

void ucDateTimePicker::DrawThemedButtons() {
    if (!m_IsDropped || !m_IsThemed)
        return;
    DrawThemedPushButton(picOK, QStringLiteral("OK"), m_OKButtonState);
    DrawThemedPushButton(picToday, QStringLiteral("Today"), m_TodayButtonState);
}

// The state is a reference to the caller's member, so the corrections made here last beyond this
// drawing: 0 becomes 1, and outside user mode the state is always 2.
void ucDateTimePicker::DrawThemedPushButton(ui::PictureBox* box, const QString& text, int& state) {
    if (state == 0)
        state = 1;
    const QRect r(0, 0, box->width(), box->height());
    if (!m_userMode)
        state = 2;
    ThemeProvider& theme = ThemeProvider::current();
    // Leaving before Cls keeps the previous picture when the theme cannot be opened.
    if (!theme.OpenThemeData(QStringLiteral("BUTTON")))
        return;
    box->Cls();
    {
        // The painter lives only inside this block, so it has finished with the surface before
        // Refresh is called.
        QPainter p(&box->surface());
        p.setFont(box->font());
        theme.DrawThemeBackground(p, QStringLiteral("BUTTON"), 1, state, r, r);
        if (!text.isEmpty()) {
            // Starts as the whole button, then the theme narrows it to the area inside its
            // borders, where the text is centred.
            QRect content = r;
            theme.GetThemeBackgroundContentRect(QStringLiteral("BUTTON"), 1, state, r, &content);
            theme.DrawThemeText(p, QStringLiteral("BUTTON"), 1, state, text,
                                DT_SINGLELINE | DT_VCENTER | DT_CENTER, content);
        }
        if (QApplication::focusWidget() == box) {
            QPen dotted(Qt::black, 1, Qt::DotLine);
            p.setPen(dotted);
            p.setBrush(Qt::NoBrush);
            // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence 4 on
            // the far sides against 3 on the near ones. On a button 60 wide the frame runs from 3
            // to 56, leaving three pixels free at each side.
            p.drawRect(r.adjusted(3, 3, -4, -4));
        }
    }
    box->Refresh();
}

void ucDateTimePicker::DrawThemedDropButton() {
    if (!m_IsThemed)
        return;
    if (m_DropButtonState == 0)
        m_DropButtonState = 1;
    const QRect r(0, 0, picDrop->width(), picDrop->height());
    if (!m_userMode)
        m_DropButtonState = 2;
    ThemeProvider& theme = ThemeProvider::current();
    if (!theme.OpenThemeData(QStringLiteral("COMBOBOX")))
        return;
    picDrop->Cls();
    {
        QPainter p(&picDrop->surface());
        // The parent's background goes down first, because parts of a themed button may be
        // transparent.
        theme.DrawThemeParentBackground(picDrop, p, r);
        theme.DrawThemeBackground(p, QStringLiteral("COMBOBOX"), 1, m_DropButtonState, r, r);
    }
    picDrop->Refresh();
}

// State 3 is pressed and 2 is hovered. A redraw happens only when the state changes, so a stream
// of mouse moves costs nothing extra. Any box other than picDrop and picOK is treated as Today.
void ucDateTimePicker::hoverButton(QWidget* box, bool leftDown) {
    const int state = leftDown ? 3 : 2;
    if (box == picDrop) {
        if (!isEnabled())
            return;
        if (state != m_DropButtonState) {
            m_DropButtonState = state;
            DrawThemedDropButton();
        }
        return;
    }
    ShowHandCursor(box);
    int& current = box == picOK ? m_OKButtonState : m_TodayButtonState;
    if (state != current) {
        current = state;
        DrawThemedButtons();
    }
}

// Reached from the host's palette and style events. ApplyColorScheme sets the picker's own
// palette, which does not notify the host, so this does not trigger itself again.
void ucDateTimePicker::systemChanged() {
    if (!m_hookedHost)
        return;
    ApplyColorScheme();
    ChooseButtonStyle();
    PlaceDropButton();
    ShowDayHighlights();
}

}  // namespace pixmoor
