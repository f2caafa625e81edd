/*
 * Builds the settings dialog at its design positions, fills it from the stored settings and writes
 * them back on Ok. The constructor does it all in a fixed order: common controls, the extension's
 * controls, growth to the fonts, centring, then loading. Until Ok, the common values live only in
 * the controls, so Cancel and the close box leave the stored ones as they were. The extension
 * loads before the common keys and can save both before and after them.
 */
#include "plugins/runtime/frmSetting.h"

#include "platform/app/AppInfo.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Twips.h"
#include "plugins/runtime/FormFit.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/modColorDialog.h"
#include "plugins/runtime/modDeclare.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <limits>

namespace pixmoor::saver {
namespace {

using namespace TemplateSettings;


// fncGetNumber has already limited the value, so a stored 7 arrives as 1 and checks the box.
Qt::CheckState checkOf(std::int32_t value) {
    return value == 1 ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

frmSetting::frmSetting(const TemplateProfile& profile)
    : QDialog(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      defaultTransition_(profile.settingDefaultTransition.value_or(profile.defaultTransition)),
      hasTransition_(profile.hasTransition) {
    setWindowTitle(profile.settingCaption);
    // Set before the controls are built, because they inherit it and subGrowToTexts measures their
    // texts with it.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    subBuild();
    // Hidden rather than left out, so the pointers stay valid; subGrowToTexts passes over hidden
    // controls.
    for (QWidget* control : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(tTransition),
                             static_cast<QWidget*>(vTransition), static_cast<QWidget*>(Label7)})
        control->setVisible(hasTransition_);
    // The extension adds its controls before the growth step, so that they are measured and moved
    // with the others.
    if (profile.makeSettingExtension) {
        extension_ = profile.makeSettingExtension();
        extension_->subAddControls(*this);
    }
    // The design size comes first because subGrowToTexts treats the form's present size as its
    // minimum.
    setFixedSize(ui::twipsToPixels(profile.settingWidthTwips),
                 ui::twipsToPixels(profile.settingHeightTwips));
    subGrowToTexts(this);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Centred only now, since growing may have changed the size that rect() reports.
    if (profile.settingCentred && screen)
        move(screen->geometry().center() - rect().center());
    Form_Load();
}

frmSetting::~frmSetting() = default;

void frmSetting::subPlace(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width),
                         ui::twipsToPixels(height));
}

NumberBox* frmSetting::fncAddNumberBox(int left, int top, int textWidth, int barWidth, int height,
                                       int minimum, int maximum, bool commitsOnChange) {
    auto* text = new QLineEdit(this);
    auto* bar = new QScrollBar(Qt::Vertical, this);
    subPlace(text, left, top, textWidth, height);
    // The bar starts 15 twips before the text box's right edge, so that their borders overlap:
    // left 1920 and width 615 put it at 2520.
    subPlace(bar, left + textWidth - 15, top, barWidth, height);
    // Range and value are set before the NumberBox is made, because its constructor copies the
    // bar's value into the text box.
    bar->setRange(minimum, maximum);
    bar->setValue(minimum);
    // The NumberBox is a child of the line edit and is deleted with it, so the dialog need not
    // delete it.
    return new NumberBox(text, bar, commitsOnChange);
}

void frmSetting::subBuild() {
    Label6 = new QLabel(QStringLiteral("Transition (in sec)"), this);
    subPlace(Label6, 120, 1080, 1695, 255);
    // Made without commitsOnChange, so a half-typed number is not forced into the range while
    // typing goes on.
    transitionBox =
        fncAddNumberBox(1920, 1110, 615, 255, 330, kTransitionMin, kTransitionMax, false);
    tTransition = transitionBox->textBox();
    vTransition = transitionBox->scrollBar();
    tTransition->setObjectName(QStringLiteral("tTransition"));
    vTransition->setObjectName(QStringLiteral("vTransition"));
    Label7 = new QLabel(QStringLiteral("Only for multi-images"), this);
    Label7->setStyleSheet(QStringLiteral("color: #FF0000"));
    subPlace(Label7, 120, 1290, 1695, 255);
    Label8 = new QLabel(QStringLiteral("Background color"), this);
    subPlace(Label8, 120, 1680, 1695, 255);
    cmdbg = new ui::CommandButton(this);
    cmdbg->setObjectName(QStringLiteral("cmdbg"));
    cmdbg->setBackColor(kDefaultBgColor);
    // In a QDialog a focused auto-default button takes over the Enter key; switching that off
    // leaves Enter to Ok.
    cmdbg->setAutoDefault(false);
    subPlace(cmdbg, 1920, 1560, 855, 375);
    chkPlayMusic = new QCheckBox(QStringLiteral("Play background music"), this);
    subPlace(chkPlayMusic, 120, 2160, 2655, 255);
    chkUseDesktop = new QCheckBox(QStringLiteral("Use desktop as background"), this);
    subPlace(chkUseDesktop, 120, 2400, 2415, 255);
    Image1 = new QLabel(this);
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    subPlace(Image1, 120, 2880, 1980, 630);
    // Made after the frame and the placement, since both decide how large contentsRect() is.
    Image1->setPixmap(modDeclare::fncMakerLogo(Image1->contentsRect().size()));
    Label4 = new QLabel(QString::fromUtf8(app::kWebSite).remove(QStringLiteral("https://")), this);
    Label4->setStyleSheet(QStringLiteral("color: palette(highlight)"));
    subPlace(Label4, 360, 3480, 1695, 255);
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setDefault(true);
    subPlace(cmdOk, 3120, 120, 1335, 375);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setAutoDefault(false);
    subPlace(cmdCancel, 3120, 600, 1335, 375);
    connect(cmdOk, &QPushButton::clicked, this, &frmSetting::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetting::cmdCancel_Click);
    connect(cmdbg, &QPushButton::clicked, this, &frmSetting::cmdbg_Click);
}

void frmSetting::Form_Load() {
    // Needs the controls that subAddControls made, which is why the constructor loads last.
    if (extension_)
        extension_->subLoad(*this);
    const std::int32_t all = std::numeric_limits<std::int32_t>::max();
    chkPlayMusic->setCheckState(checkOf(fncGetNumber(kPlayMusic, kDefaultPlayMusic, 0, 1)));
    chkUseDesktop->setCheckState(checkOf(fncGetNumber(kUseDesktop, 1, 0, 1)));
    // Set through the box, not the bar alone, so that text and bar agree even when the bar's value
    // does not change.
    if (hasTransition_)
        transitionBox->setValue(
            fncGetNumber(kTransition, defaultTransition_, kTransitionMin, kTransitionMax));
    cmdbg->setBackColor(
        fncGetNumber(kBgColor, kDefaultBgColor, std::numeric_limits<std::int32_t>::min(), all));
}

void frmSetting::cmdOk_Click() {
    // Keys the extension wants written after the common ones go through subSaveAfterCommon below.
    if (extension_)
        extension_->subSave(*this);
    subSaveSetting(kPlayMusic,
                   chkPlayMusic->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    subSaveSetting(kUseDesktop,
                   chkUseDesktop->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // A template without the field leaves any stored Transition value untouched.
    if (hasTransition_)
        subSaveSetting(kTransition, QString::number(vTransition->value()));
    // Written as a signed decimal, the form fncGetNumber reads back: 0x80000007 becomes
    // -2147483641.
    subSaveSetting(kBgColor, QString::number(cmdbg->BackColor()));
    if (extension_)
        extension_->subSaveAfterCommon(*this);
    // Set before done(), so that a close event arriving while the dialog ends is not taken for a
    // Cancel.
    finished_ = true;
    done(QDialog::Accepted);
}

void frmSetting::cmdCancel_Click() {
    finished_ = true;
    done(QDialog::Rejected);
}

void frmSetting::cmdbg_Click() {
    const modColorDialog::tColorResult chosen = modColorDialog::fncShowColorDialog(this, -1);
    // After a cancel or a negative result the button keeps its colour. A chosen colour stays on
    // the button until Ok saves it.
    if (chosen.Cancelled == 0 && chosen.Color >= 0)
        cmdbg->setBackColor(chosen.Color);
}

void frmSetting::closeEvent(QCloseEvent* event) {
    // The close box ends the run without saving.
    if (!finished_)
        cmdCancel_Click();
    // Accepted without QDialog's own close handling, because Ok or Cancel has already set the
    // result.
    event->accept();
}

}  // namespace pixmoor::saver
