#pragma once

#include "controls/common/AmbientProperties.h"
#include "controls/common/PropertyBag.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QMouseEvent;
class QLineEdit;
class QPushButton;
class QTimer;

namespace pixmoor::ui {
class PictureBox;
}

namespace pixmoor {

class Shape;

// A date field with a drop-down month calendar. Closed, it is a one-line text box showing the
// selected date in DescriptionFormat, framed, with a square drop button at the right. The drop
// button opens a calendar panel under the field (a tool window of the host window): six weeks of
// day cells, a month header with arrows and a title that opens a scrolling month list, a line
// describing the highlighted date, and the buttons OK and Today. OK (Enter, Space, a double
// click on a day) makes the highlighted date the selected one. DateChanged is raised whenever the
// selected date moves to another calendar day. Dates are the runtime's Date values (days since
// 30 December 1899, the fraction being the time of day; 0 is the empty date).
//
// The panel does not take the keyboard focus: keys go to the drop button, which the control
// focuses when it opens the panel, and a click in the panel keeps it there.
class ucDateTimePicker : public QWidget {
    Q_OBJECT
public:
    // Key codes of the keyboard handlers.
    enum KeyCode : int {
        vbKeyTab = 9,
        vbKeyReturn = 13,
        vbKeyEscape = 27,
        vbKeySpace = 32,
        vbKeyPageUp = 33,
        vbKeyPageDown = 34,
        vbKeyEnd = 35,
        vbKeyHome = 36,
        vbKeyLeft = 37,
        vbKeyUp = 38,
        vbKeyRight = 39,
        vbKeyDown = 40,
    };

    explicit ucDateTimePicker(QWidget* parent = nullptr);
    ~ucDateTimePicker() override;

    // Life cycle, as for any control of a host window: a new instance gets InitProperties, and a
    // host at run time loads the control with ReadProperties (an empty bag gives the stored
    // defaults); that also hooks the host window so the panel closes and follows it.
    void InitProperties(const AmbientProperties& ambient = {});
    void ReadProperties(const PropertyBag& bag, const AmbientProperties& ambient = {});
    void WriteProperties(PropertyBag& bag, const AmbientProperties& ambient = {}) const;

    // ---- Properties ----
    double DateSelected() const { return m_DateSelected; }
    void setDateSelected(double value);
    qint32 FirstDayOfWeek() const { return m_FirstDayOfWeek; }  // 1 Sunday .. 7, 0 the system's
    void setFirstDayOfWeek(qint32 value);                       // Err 380 for a negative value
    bool ShortDayNames() const { return m_ShortDayNames; }
    void setShortDayNames(bool value);
    QString DescriptionFormat();  // never empty: an empty pattern reads as "d mmm yyyy"
    void setDescriptionFormat(const QString& value);
    bool UseHandCursor() const { return m_UseHandCursor; }
    void setUseHandCursor(bool value);
    bool ShowNonMonthDays() const { return m_ShowNonMonthDays; }
    void setShowNonMonthDays(bool value);
    // Enabled is the widget's own (setEnabled); the control follows its changes.
    QFont Font() const { return font(); }
    // 0 no known colour variant, 1 "normalcolor", 2 "homestead", 3 "metallic".
    int CurrentTheme() const;

    // ---- State ----
    double HighlightDate() const { return m_HighlightDate; }
    double DisplayMonth();  // today when still empty
    bool IsDropped() const { return m_IsDropped; }
    bool IsMonthListShown() const { return m_IsMonthListShown; }
    bool IsThemed() const { return m_IsThemed; }
    int OKButtonState() const { return m_OKButtonState; }
    int TodayButtonState() const { return m_TodayButtonState; }
    int DropButtonState() const { return m_DropButtonState; }
    QColor SelectionColor() const { return m_SelectionColor; }
    QColor schemeColor() const { return m_schemeColor; }
    // The colour of the field's border (ShapeBorderTextbox).
    QColor borderColor() const;

    // ---- Opening, closing, accepting ----
    void OpenCalendar();
    void CloseDropDown();
    void Accept();
    void TodayAction();
    void CommitTypedDate();

    // ---- Keyboard and mouse handlers ----
    void picDrop_KeyDown(int KeyCode);
    // Returns true when the key was consumed.
    bool Text1_KeyDown(int KeyCode);
    void OKToday_KeyDown(bool okButton, int KeyCode);
    void picDrop_Click();
    void lblDay_Click(int index);
    void lblDay_DblClick(int index);
    void picMonthHeaderBackground_MouseDown(int x);
    void imgLeft_MouseDown();
    void imgRight_MouseDown();
    void lblDateDescription_Click();
    void lblDateTitle_MouseDown();
    void lblDateTitle_MouseMove();
    void lblDateTitle_MouseUp();
    void TimerMonthTicker_Timer();

    // ---- Calendar ----
    void PrepareCalendar();
    void LayoutCalendar();
    void FillDayNames();
    void RefreshCalendar();
    void FillDayGrid(int month, int year);
    void ShowMonthTitle();
    void ShowDescription();
    void ShowDayHighlights();
    void PrepareMonthList();
    void FillMonthList(double around);
    void ShowMonthList();
    void HideMonthList();
    void ScrollMonthList();
    void PositionCalendar();

    // ---- Colours and themed drawing ----
    void ApplyColorScheme();
    void ChooseButtonStyle();
    bool ButtonThemeAvailable() const;
    void DrawThemedButtons();
    void DrawThemedPushButton(ui::PictureBox* box, const QString& text, int& state);
    void DrawThemedDropButton();
    void PlaceDropButton();

    // ---- Child controls, for the host's layout and for tests ----
    QLineEdit* text1() const { return Text1; }
    ui::PictureBox* picDropBox() const { return picDrop; }
    QPushButton* dropButton() const { return btnDrop; }
    QWidget* calendarPanel() const { return picCanvas; }
    QWidget* monthList() const { return picListBox; }
    QLabel* dayCell(int index) const { return lblDay[index]; }
    QLabel* dayName(int index) const { return lblDOW[index]; }
    QLabel* monthRow(int index) const { return lblSelDate[index]; }
    QLabel* dateTitle() const { return lblDateTitle; }
    QLabel* dateDescription() const { return lblDateDescription; }
    QWidget* monthHeader() const { return picMonthHeaderBackground; }
    QWidget* daysHeader() const { return picDaysHeaderBackground; }
    QLabel* leftArrow() const { return imgLeft; }
    QLabel* rightArrow() const { return imgRight; }
    Shape* selectionFrame() const { return ShapeSelection; }
    ui::PictureBox* okBox() const { return picOK; }
    ui::PictureBox* todayBox() const { return picToday; }
    QPushButton* okButton() const { return btnOK; }
    QPushButton* todayButton() const { return btnToday; }
    // The date held by a day cell, or 0 for an empty one.
    double dayCellDate(int index) const { return m_cellDate[index]; }
    // The date of a month-list row, and the row last hovered (-1: none yet).
    double monthRowDate(int row) const { return m_rowDate[row]; }
    int rememberedRow() const { return m_rememberedRow; }
    bool monthTickerActive() const;
    bool monthTickerScrollsBack() const { return m_tickerBack; }

signals:
    // Raised before the new value is stored: a handler reading DateSelected gets FromDate.
    void DateChanged(double FromDate, double ToDate);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void createCalendar();
    void createMonthList();
    void setHighlightDate(double value);
    void setDisplayMonth(double value);
    void FormatDateSelected();
    void applyEnabled();
    void CloseIfFocusOutside();
    bool FocusIsInside() const;
    void ShowHandCursor(QWidget* over);
    void sendTab(bool backwards);
    void hoverButton(QWidget* box, bool leftDown);
    void installHooks();
    void removeHooks();
    bool hostEvent(QEvent* e);
    bool childEvent(QObject* watched, QEvent* e);
    void systemChanged();
    int placeTwipsX(double twips) const;
    void placeTwips(QWidget* w, double left, double top, double width, double height) const;

    // Child controls of the closed field.
    QLineEdit* Text1;
    ui::PictureBox* picDrop;
    QPushButton* btnDrop;
    QTimer* TimerMonthTicker;

    // The calendar panel.
    QWidget* picCanvas;
    Shape* ShapeBorderLarge;
    QWidget* picMonthHeaderBackground;
    QLabel* imgLeft;
    QLabel* imgRight;
    QLabel* lblDateTitle;
    QWidget* picDaysHeaderBackground;
    std::array<QLabel*, 7> lblDOW{};
    Shape* ShapeBorderSmall;
    std::array<QLabel*, 42> lblDay{};
    Shape* ShapeSelection;
    QLabel* lblDateDescription;
    QPushButton* btnToday;
    ui::PictureBox* picToday;
    QPushButton* btnOK;
    ui::PictureBox* picOK;

    // The month list.
    QWidget* picListBox;
    std::array<QLabel*, 7> lblSelDate{};

    // State.
    double m_DateSelected = 0;
    double m_HighlightDate = 0;
    double m_DisplayMonth = 0;
    bool m_IsDropped = false;
    bool m_IsMonthListShown = false;
    qint32 m_FirstDayOfWeek = 0;
    bool m_ShortDayNames = false;
    bool m_UseHandCursor = false;
    bool m_ShowNonMonthDays = false;
    QString m_DescriptionFormat;
    bool m_IsThemed = false;
    int m_OKButtonState = 0;
    int m_TodayButtonState = 0;
    int m_DropButtonState = 0;
    QColor m_SelectionColor;
    QColor m_schemeColor;
    bool m_HandCursorLoaded = false;
    bool m_userMode = true;
    bool m_leaveHooks = false;
    QPointer<QWidget> m_hookedHost;
    std::array<double, 42> m_cellDate{};
    std::array<double, 7> m_rowDate{};
    int m_rememberedRow = -1;
    bool m_tickerBack = false;
    bool m_titleHeld = false;
    bool m_skipClick = false;  // the release after a double click is no click
};

}  // namespace pixmoor
