/*
 * Supplies the building blocks from which the metadata dialogs are put together. A dialog is
 * styled first, then filled by fncBuildValueArea, which returns pointers to the new controls so
 * that the caller can connect the buttons and choose between text box and picker. Centring comes
 * last because it uses the dialog's final size. The date helpers turn the picker's day and a time
 * text into one value.
 */
#include "metadata/MetadataDialogParts.h"

#include "controls/common/PropertyBag.h"
#include "controls/datepicker/ucDateTimePicker.h"
#include "metadata/modMetadata.h"
#include "platform/vb/OleDate.h"

#include <QDateTime>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>


namespace pixmoor::MetadataDialogParts {

namespace {

QFont tahoma() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

}  // namespace

void subStyleDialog(QDialog& dialog, const QString& caption) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    dialog.setWindowTitle(caption);
    dialog.setFont(tahoma());
    dialog.setModal(true);
}

ValueArea fncBuildValueArea(QDialog& dialog, QWidget* top) {
    ValueArea a;
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(top);
    a.lblValue = new QLabel(QStringLiteral("Value"), &dialog);
    a.lblValue->setObjectName(QStringLiteral("lblValue"));
    layout->addWidget(a.lblValue);

    // The picker with its hint at the top of the value area; the text box covers the whole
    // area in text mode.
    auto* area = new QWidget(&dialog);
    area->setFixedSize(260, 80);
    a.ucDateTime = new ucDateTimePicker(area);
    a.ucDateTime->setObjectName(QStringLiteral("ucDateTime"));
    a.ucDateTime->setGeometry(0, 0, 183, 20);
    PropertyBag bag;
    bag.WriteProperty("descriptionformat", "d mmm yyyy");
    bag.WriteProperty("font", tahoma());
    a.ucDateTime->ReadProperties(bag);
    a.Label1 = new QLabel(QStringLiteral("mm/dd/yyyy"), area);
    a.Label1->setObjectName(QStringLiteral("Label1"));
    a.Label1->setGeometry(0, 24, 183, 16);
    // Created after the picker and the hint, so it lies on top of these siblings and hides them
    // while it is visible. The caller has to hide it to show the picker.
    a.txtValue = new QPlainTextEdit(area);
    a.txtValue->setObjectName(QStringLiteral("txtValue"));
    a.txtValue->setGeometry(0, 0, area->width(), area->height());
    a.txtValue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of entering a tab character in the value.
    a.txtValue->setTabChangesFocus(true);
    layout->addWidget(area);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    a.cmdOK = new QPushButton(QStringLiteral("OK"), &dialog);
    a.cmdOK->setObjectName(QStringLiteral("cmdOK"));
    a.cmdOK->setDefault(true);
    a.cmdCancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    a.cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(a.cmdOK);
    buttons->addWidget(a.cmdCancel);
    layout->addLayout(buttons);
    // Taken once all rows are in the layout, since the size hint is computed from them.
    dialog.setFixedSize(dialog.sizeHint());
    return a;
}

// The time is appended unchecked: 5 March 2024 with "2:30:00 PM" gives "3/5/2024 2:30:00 PM".
QString fncDateValue(const ucDateTimePicker& picker, const QString& time) {
    return modMetadata::fncDateText(picker.DateSelected()) + QLatin1Char(' ') + time;
}

QString fncTimeNow() {
    return modMetadata::fncTimeText(vb::toOleDate(QDateTime::currentDateTime()));
}

void subCentre(QDialog& dialog, bool onScreen) {
    // onScreen overrides an existing parent. Without a parent the primary screen's free area is
    // used, and with no screen either the frame stays invalid and the dialog is not moved.
    const QWidget* owner = onScreen ? nullptr : dialog.parentWidget();
    QRect frame;
    if (owner)
        frame = owner->window()->geometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame = screen->availableGeometry();
    // The difference of the two centres is the new top left corner: a 1000 by 800 frame at 0,0 has
    // its centre at 499,399 and a 300 by 200 dialog at 149,99, so the dialog moves to 350,300.
    if (frame.isValid())
        dialog.move(frame.center() - dialog.rect().center());
}

}  // namespace pixmoor::MetadataDialogParts
