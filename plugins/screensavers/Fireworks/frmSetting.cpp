/*
 * Builds the settings dialog in code, fills it from the stored settings and writes them back on
 * Ok. The constructor creates the widgets first and loads the values last, because loading sets
 * scroll bars and check boxes that must already exist. From then on the widgets themselves hold
 * the edited state: nothing is stored until SaveSettings_Click walks the list from fncKeysToSave.
 * Ok, Cancel and the close box all end in done(), with finished_ recording that a result has been
 * given.
 */
#include "plugins/screensavers/Fireworks/frmSetting.h"

#include "platform/app/AppInfo.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Twips.h"
#include "plugins/runtime/FormFit.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/modColorDialog.h"
#include "plugins/runtime/modDeclare.h"
#include "plugins/screensavers/Fireworks/FireworksSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <limits>

namespace pixmoor::fireworks {
namespace {

using namespace saver::TemplateSettings;
using FireworksSettings::NumberKey;

// The dialog's inner size and the number boxes' columns, in twips.
constexpr int kInnerWidth = 5925;
constexpr int kInnerHeight = 4035;
constexpr int kTextLeft = 1920;
constexpr int kTextWidth = 615;
// The bar starts 15 twips before the text box ends (1920 + 615 = 2535), so the pair overlaps
// slightly and looks like one control.
constexpr int kBarLeft = 2520;
constexpr int kBarWidth = 255;
constexpr int kBoxHeight = 330;
constexpr int kLabelWidth = 1695;
constexpr int kLabelHeight = 255;
// Where the scroll bars stand before the stored values are set.
constexpr int kLaunchRateStart = 1000;
constexpr int kOtherStart = 1;
// The check boxes of the pattern frame, top to bottom, by pattern index.
constexpr std::array<int, 5> kPatternOrder{0, 4, 2, 3, 1};
// Indexed by pattern, not by position in the frame. Read through kPatternOrder, the boxes show
// Mono Color, Multi Colors, Star, Spiral, Smiley.
constexpr std::array<const char*, 5> kPatternCaptions{"Mono Color", "Smiley", "Star", "Spiral",
                                                      "Multi Colors"};

// Takes left, top, width and height in twips and converts each on its own, so the layout can be
// given in one unit throughout.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width),
                 ui::twipsToPixels(height));
}

QString checkText(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

QString barText(const QScrollBar* bar) {
    return QString::number(bar->value());
}

void setStoredValue(QScrollBar* bar, const NumberKey& key) {
    // Out-of-range stored values are read within the range, as the dialog would write them.
    bar->setValue(FireworksSettings::fncReadNumber(key, key.dialogDefault));
}

// The range 0 to 1 turns a larger stored switch into 1, so a stored 255, which the show also takes
// as on, still checks the box.
void setStoredCheck(QCheckBox* box, const char* key, std::int32_t defaultValue) {
    box->setChecked(fncGetNumber(QString::fromLatin1(key), defaultValue, 0, 1) == 1);
}

}  // namespace

frmSetting::frmSetting()
    : QDialog(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Setting - Fireworks"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    subBuild();
    setFixedSize(ui::twipsToPixels(kInnerWidth), ui::twipsToPixels(kInnerHeight));
    saver::subGrowToTexts(this);
    // The position is worked out from the dialog's size, so this has to follow the calls that set
    // and may grow it. Without a primary screen the placement is left to the window system.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Form_Load();
}

frmSetting::~frmSetting() = default;

// The label belongs to the dialog, which deletes it. Position and width are in twips and the
// height is the same for all labels made here.
QLabel* frmSetting::fncAddLabel(const QString& caption, int left, int top, int width) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(twipsRect(left, top, width, kLabelHeight));
    return label;
}

// Creates a text box and its scroll bar side by side and ties them together in a NumberBox. The
// bar carries the range and the value that is later saved; callers keep the two widgets through
// textBox() and scrollBar().
saver::NumberBox* frmSetting::fncAddNumberBox(int top, int minimum, int maximum, int initial,
                                              bool commitsOnChange) {
    auto* text = new QLineEdit(this);
    auto* bar = new QScrollBar(Qt::Vertical, this);
    text->setGeometry(twipsRect(kTextLeft, top, kTextWidth, kBoxHeight));
    bar->setGeometry(twipsRect(kBarLeft, top, kBarWidth, kBoxHeight));
    bar->setRange(minimum, maximum);
    // Set before the NumberBox exists, so this starting value does not pass through it.
    bar->setValue(initial);
    auto* box = new saver::NumberBox(text, bar, commitsOnChange);
    // The text boxes start empty: only a change of their scroll bar fills them.
    const QSignalBlocker quiet(text);
    // With its signals blocked, emptying the text box sends no textChanged that could act on the
    // bar.
    text->clear();
    return box;
}

// Qt's default tab order follows the order in which widgets are created, so moving these calls
// changes how Tab steps through the dialog.
void frmSetting::subBuild() {
    subBuildNumberBoxes();
    Label8 = fncAddLabel(QStringLiteral("Background color"), 120, 2160, kLabelWidth);
    cmdbg = new ui::CommandButton(this);
    cmdbg->setObjectName(QStringLiteral("cmdbg"));
    cmdbg->setBackColor(kDefaultBgColor);
    // Buttons in a QDialog are auto-default, so Enter would press this one while it has the focus.
    // Switched off, Enter goes to Ok instead; Cancel is treated the same way below.
    cmdbg->setAutoDefault(false);
    cmdbg->setGeometry(twipsRect(1920, 2160, 855, 375));
    subBuildPatterns();
    chkPlayMusic = new QCheckBox(QStringLiteral("Play background music"), this);
    chkPlayMusic->setGeometry(twipsRect(3000, 1800, 2655, kLabelHeight));
    chkUseDesktop = new QCheckBox(QStringLiteral("Use desktop as background"), this);
    chkUseDesktop->setGeometry(twipsRect(3000, 2040, 2655, kLabelHeight));
    subBuildLinks();
    SaveSettings = new QPushButton(QStringLiteral("Ok"), this);
    SaveSettings->setDefault(true);
    SaveSettings->setGeometry(twipsRect(4440, 2640, 1335, 375));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setAutoDefault(false);
    cmdCancel->setGeometry(twipsRect(4440, 3120, 1335, 375));
    connect(SaveSettings, &QPushButton::clicked, this, &frmSetting::SaveSettings_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetting::cmdCancel_Click);
    connect(cmdbg, &QPushButton::clicked, this, &frmSetting::cmdbg_Click);
}

void frmSetting::subBuildNumberBoxes() {
    using namespace FireworksSettings;
    Label1 = fncAddLabel(QStringLiteral("Launch Rate (milli-secs)"), 120, 240, kLabelWidth);
    saver::NumberBox* launch = fncAddNumberBox(240, kLaunchRateKey.minimum, kLaunchRateKey.maximum,
                                               kLaunchRateStart, true);
    tLaunchRate = launch->textBox();
    VLaunchRate = launch->scrollBar();
    Label5 = fncAddLabel(QStringLiteral("1000 = 1 sec"), 360, 420, kLabelWidth);
    Label5->setStyleSheet(QStringLiteral("color: #FF0000"));
    Label2 = fncAddLabel(QStringLiteral("Rocket Speed"), 120, 720, kLabelWidth);
    saver::NumberBox* speed =
        fncAddNumberBox(720, kRocketSpeedKey.minimum, kRocketSpeedKey.maximum, kOtherStart, true);
    tRocketSpeed = speed->textBox();
    VRocketSpeed = speed->scrollBar();
    Label3 = fncAddLabel(QStringLiteral("Tail Length"), 120, 1200, kLabelWidth);
    saver::NumberBox* tail =
        fncAddNumberBox(1200, kTailLengthKey.minimum, kTailLengthKey.maximum, kOtherStart, true);
    tTailLength = tail->textBox();
    VTailLength = tail->scrollBar();
    Label6 = fncAddLabel(QStringLiteral("Transition (in sec)"), 120, 1650, kLabelWidth);
    // The picture change time takes a typed value only when its box loses the focus.
    saver::NumberBox* transition =
        fncAddNumberBox(1680, kTransitionMin, kTransitionMax, kOtherStart, false);
    tTransition = transition->textBox();
    vTransition = transition->scrollBar();
    tTransition->setObjectName(QStringLiteral("tTransition"));
    Label7 = fncAddLabel(QStringLiteral("Only for multi-images"), 120, 1860, kLabelWidth);
    Label7->setStyleSheet(QStringLiteral("color: #FF0000"));
}

// The layout places the boxes in display order while chkShape is filled by pattern index, so
// loading and saving can pair it with kSwitchKeys by the same index. The second box shown, for
// example, is Multi Colors, kept in chkShape[4] and saved under "ShowRandom".
void frmSetting::subBuildPatterns() {
    fItem = new QGroupBox(QStringLiteral("Firework explosions"), this);
    fItem->setGeometry(twipsRect(2880, 120, 2895, 1560));
    auto* column = new QVBoxLayout(fItem);
    for (int index : kPatternOrder) {
        auto* box = new QCheckBox(QString::fromLatin1(kPatternCaptions[std::size_t(index)]), fItem);
        chkShape[std::size_t(index)] = box;
        column->addWidget(box);
    }
}

void frmSetting::subBuildLinks() {
    iKorrin = new QLabel(this);
    iKorrin->setFrameStyle(QFrame::Box | QFrame::Plain);
    iKorrin->setGeometry(twipsRect(120, 2730, 1980, 630));
    // The logo is made to the size inside the frame, so the frame style and the geometry have to
    // be set before it.
    iKorrin->setPixmap(saver::modDeclare::fncMakerLogo(iKorrin->contentsRect().size()));
    // Only this label's text loses the scheme: fncHomePage returns a fresh string each time, and
    // the click handlers still open the full address.
    lblKorrin = fncAddLabel(fncHomePage().remove(QStringLiteral("https://")), 135, 3360, 2655);
    lblKorrin->setStyleSheet(
        QStringLiteral("color: #000000; font-weight: bold; text-decoration: underline"));
    lblSample =
        fncAddLabel(QStringLiteral("Learn more about other screensaver plugins available ..."), 120,
                    3720, 5655);
    lblSample->setStyleSheet(
        QStringLiteral("color: #0000FF; font-weight: bold; text-decoration: underline"));
    for (QLabel* link : {iKorrin, lblKorrin, lblSample}) {
        link->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so eventFilter turns mouse releases on these three into
        // clicks.
        link->installEventFilter(this);
    }
    // A build that names no web site shows the logo without links.
    if (fncHomePage().isEmpty()) {
        iKorrin->unsetCursor();
        lblKorrin->hide();
        lblSample->hide();
    }
}

// Fills the widgets from the stored settings, using the dialog's own defaults. A missing launch
// rate, for instance, shows as 100 here although the show itself would use 200.
void frmSetting::Form_Load() {
    using namespace FireworksSettings;
    setStoredValue(VTailLength, kTailLengthKey);
    setStoredValue(VLaunchRate, kLaunchRateKey);
    setStoredValue(VRocketSpeed, kRocketSpeedKey);
    vTransition->setValue(
        fncGetNumber(QString::fromLatin1(kTransition), 3, kTransitionMin, kTransitionMax));
    // The range covers every 32-bit value, so a stored colour is never clamped.
    cmdbg->setBackColor(fncGetNumber(QString::fromLatin1(kBgColor), kDefaultBgColor,
                                     std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
    for (std::size_t i = 0; i < kSwitchKeys.size(); ++i)
        setStoredCheck(chkShape[i], kSwitchKeys[i].key, kSwitchKeys[i].defaultValue);
    setStoredCheck(chkPlayMusic, kPlayMusic, kDefaultPlayMusic);
    setStoredCheck(chkUseDesktop, kUseDesktop, 0);
}

// Collects what Ok writes, as key and text in writing order. Numbers come from the scroll bars,
// not the text boxes, so an empty or half-typed text is never stored and each value lies within
// its bar's range.
QList<QPair<QString, QString>> frmSetting::fncKeysToSave() const {
    using namespace FireworksSettings;
    QList<QPair<QString, QString>> keys{
        {kTailLength, barText(VTailLength)},
        {kLaunchRate, barText(VLaunchRate)},
        {kRocketSpeed, barText(VRocketSpeed)},
        {kTransition, barText(vTransition)},
    };
    bool anyPattern = false;
    for (std::size_t i = 0; i < kSwitchKeys.size(); ++i) {
        keys.append({kSwitchKeys[i].key, checkText(chkShape[i])});
        anyPattern = anyPattern || chkShape[i]->isChecked();
    }
    keys.append({kUseDesktop, checkText(chkUseDesktop)});
    keys.append({kBgColor, QString::number(cmdbg->BackColor())});
    keys.append({kPlayMusic, checkText(chkPlayMusic)});
    // The show always keeps at least the "Mono Color" pattern.
    if (!anyPattern)
        keys.append({kSwitchKeys[0].key, QStringLiteral("1")});
    // With no pattern checked, the first switch is in the list twice, as "0" and then as "1". The
    // pairs are written from front to back, so the later one stands; sorting the list or dropping
    // repeats could lose that.
    return keys;
}

void frmSetting::SaveSettings_Click() {
    for (const auto& [key, value] : fncKeysToSave())
        subSaveSetting(key, value);
    // Set before done(), so that a close event that follows does not turn the accepted result into
    // a cancel.
    finished_ = true;
    done(QDialog::Accepted);
}

void frmSetting::cmdCancel_Click() {
    finished_ = true;
    done(QDialog::Rejected);
}

// Changes only the button's colour, which serves as the store for the choice until Ok saves it;
// Cancel therefore needs no undo. A cancelled dialog or a negative colour leaves the button as it
// was.
void frmSetting::cmdbg_Click() {
    const saver::modColorDialog::tColorResult chosen =
        saver::modColorDialog::fncShowColorDialog(this, -1);
    if (chosen.Cancelled == 0 && chosen.Color >= 0)
        cmdbg->setBackColor(chosen.Color);
}

QString frmSetting::fncHomePage() {
    return QString::fromUtf8(app::kWebSite);
}

// With an empty home page only the path would be left; subBuildLinks hides the label that opens
// this page in that case.
QString frmSetting::fncSamplePage() {
    return fncHomePage() + QStringLiteral("/downloads/screensavers/");
}

void frmSetting::iKorrin_Click() {
    saver::modDeclare::subOpenWebPage(fncHomePage());
}

void frmSetting::lblKorrin_Click() {
    saver::modDeclare::subOpenWebPage(fncHomePage());
}

void frmSetting::lblSample_Click() {
    saver::modDeclare::subOpenWebPage(fncSamplePage());
}

// Closing without Ok or Cancel counts as Cancel. cmdCancel_Click sets finished_ before it calls
// done(), so a further close event does not cancel a second time.
void frmSetting::closeEvent(QCloseEvent* event) {
    // The close box ends the run without writing.
    if (!finished_)
        cmdCancel_Click();
    event->accept();
}

// Acts as the click handler of the three link labels, on release of the left button only. The
// event is then passed on, so the labels still get their normal handling.
bool frmSetting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == iKorrin)
            iKorrin_Click();
        else if (watched == lblKorrin)
            lblKorrin_Click();
        else if (watched == lblSample)
            lblSample_Click();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pixmoor::fireworks
