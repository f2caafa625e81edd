/*
 * Builds the slide show dialog in code and carries its values between the controls and the global
 * gSlideShow. The constructor creates the widgets, connects them and then loads the stored
 * settings. Nothing is written back until Generate is pressed, which brings the interval into
 * range, fills both gSlideShow and modScreensaver::gSlideOptions, and then starts the generator.
 * Cancel therefore leaves the stored settings as they were.
 */
#include "generators/frmSlideShow.h"

#include "batch/dialogs/NumberField.h"
#include "core/dialogs/DialogBanner.h"
#include "core/dialogs/modCommonDialogAPI.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/settings/SettingsRecords.h"
#include "generators/modScreensaver.h"
#include "platform/ui/CommandButton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace pixmoor {
namespace {

// Limits of the interval in seconds, shared by the number field, the loading of the settings and
// the final reading, so that all three agree.
constexpr std::int16_t kFirstInterval = 1;
constexpr std::int16_t kLastInterval = 9;

}  // namespace

frmSlideShow::frmSlideShow(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle("Generate Slide show");
    setFont(QFont("Tahoma", 8));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    DialogBanner::fncAddBanner(layout, this, "Slide Show", "Generate Standalone Slide Show");
    auto* explanation = new QLabel(
        "With the same image basket, a self-contained executable slideshow can be generated "
        "quickly. The source files can be from any of the file formats supported, and the "
        "application will convert into an appropriate format for use in the resulting document",
        this);
    explanation->setWordWrap(true);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->addWidget(explanation);
    // buildOptions assigns the colour button, interval field and quality slider, so it has to run
    // before the connections and subLoadSettings below use those pointers.
    body->addWidget(buildOptions());
    chkProcessEditingList = new QCheckBox("Process Tasks Basket", this);
    body->addWidget(chkProcessEditingList);
    layout->addLayout(body);
    layout->addStretch();
    DialogBanner::subAddLinePair(layout, this);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    cmdCancel = new QPushButton("C&ancel", this);
    cmdCreate = new QPushButton("&Generate", this);
    cmdCreate->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdCreate);
    layout->addLayout(buttons);

    connect(cmdPageBackgroundColor, &QPushButton::clicked, this,
            &frmSlideShow::cmdPageBackgroundColor_Click);
    connect(sldQuality, &QSlider::valueChanged, this,
            [this](int value) { lblQuality->setText(QString::number(value)); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmSlideShow::cmdCancel_Click);
    connect(cmdCreate, &QPushButton::clicked, this, &frmSlideShow::cmdCreate_Click);

    setFixedSize(420, 390);
    // The size is fixed first because rect() supplies half of it here. For an available area of
    // 1920 by 1040 at the origin the centre is (959, 519); less (209, 194) the window goes to
    // (750, 325).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    subLoadSettings();
}

// Returns the group box with the option controls. The caller places it in the dialog's layout.
QWidget* frmSlideShow::buildOptions() {
    auto* frame = new QGroupBox("Slide Show Options", this);
    auto* grid = new QGridLayout(frame);
    cmdPageBackgroundColor = new ui::CommandButton(frame);
    cmdPageBackgroundColor->setFixedSize(40, 20);
    txtInterval = new QLineEdit(frame);
    txtInterval->setAlignment(Qt::AlignRight);
    txtInterval->setFixedWidth(30);
    vsInterval = new QScrollBar(Qt::Vertical, frame);
    vsInterval->setPageStep(5);
    vsInterval->setFixedHeight(22);
    interval_ = new NumberField(txtInterval, vsInterval, nullptr,
                                {kFirstInterval, kLastInterval, 1, [] { return QStringLiteral("3"); }});
    sldQuality = new QSlider(Qt::Horizontal, frame);
    sldQuality->setRange(1, 100);
    lblQuality = new QLabel(frame);
    lblQuality->setMinimumWidth(24);

    auto* intervalBox = new QHBoxLayout;
    intervalBox->setSpacing(0);
    intervalBox->addWidget(txtInterval);
    intervalBox->addWidget(vsInterval);
    intervalBox->addStretch();
    auto* quality = new QGridLayout;
    quality->addWidget(sldQuality, 0, 0, 1, 2);
    quality->addWidget(lblQuality, 0, 2);
    quality->addWidget(new QLabel("Optimize for Size", frame), 1, 0, Qt::AlignLeft);
    quality->addWidget(new QLabel("Optimize for Quality", frame), 1, 1, Qt::AlignRight);
    // The two end labels stand under the two ends of the slider.
    quality->setColumnStretch(0, 1);
    quality->setColumnStretch(1, 1);

    grid->addWidget(new QLabel("Background Color :", frame), 0, 0);
    grid->addWidget(cmdPageBackgroundColor, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Interval ( in secs) :", frame), 1, 0);
    grid->addLayout(intervalBox, 1, 1);
    grid->addWidget(new QLabel("Slide Show Quality :", frame), 2, 0, Qt::AlignTop);
    grid->addLayout(quality, 2, 1);
    grid->setColumnStretch(1, 1);
    return frame;
}

void frmSlideShow::subLoadSettings() {
    cmdPageBackgroundColor->setBackColor(gSlideShow.bgColor);
    // The stored number may lie outside the limits, so it passes through the same clamping as
    // typed text.
    interval_->setValue(modGenericFunctions::fncClampedValue(QString::number(gSlideShow.Interval),
                                                             kFirstInterval, kLastInterval));
    sldQuality->setValue(gSlideShow.Quality);
    // Set directly because valueChanged is emitted only on a change. A slider that already stands
    // at 1 stays silent when 1 is loaded, and the label would remain empty. Reading the slider
    // back also shows the value after its own limit of 1 to 100.
    lblQuality->setText(QString::number(sldQuality->value()));
    chkProcessEditingList->setChecked(gSlideShow.ProcessTaskBasket == 1);
}

// Reads the text and not the scroll bar, so a number typed just before Generate counts, brought
// within the limits.
std::int16_t frmSlideShow::fncInterval() const {
    return modGenericFunctions::fncClampedValue(txtInterval->text(), kFirstInterval, kLastInterval);
}

void frmSlideShow::cmdPageBackgroundColor_Click() {
    modCommonDialogAPI::fncShowColorDialog(this, cmdPageBackgroundColor);
}

void frmSlideShow::cmdCancel_Click() {
    reject();
}

// Everything is stored before MkSlideShow runs, because the generator gets only the quality and
// the task flag as arguments; colour and interval are left for it in gSlideOptions.
void frmSlideShow::cmdCreate_Click() {
    hide();
    const std::int16_t interval = fncInterval();
    modScreensaver::gSlideOptions.BackColor = cmdPageBackgroundColor->BackColor();
    modScreensaver::gSlideOptions.Interval = interval;
    gSlideShow.bgColor = cmdPageBackgroundColor->BackColor();
    gSlideShow.Interval = interval;
    gSlideShow.ProcessTaskBasket = chkProcessEditingList->isChecked() ? 1 : 0;
    // The slider range of 1 to 100 keeps this narrowing free of loss.
    gSlideShow.Quality = std::int16_t(sldQuality->value());
    modScreensaver::MkSlideShow(gSlideShow.Quality, gSlideShow.ProcessTaskBasket);
    // Comes last, so the dialog reports Accepted only after MkSlideShow has returned.
    done(QDialog::Accepted);
}

}  // namespace pixmoor
