/*
 * Edits the application's settings records in a modal dialog. The constructor builds the controls,
 * connects them and then loads the records into them; Save copies the controls back into the
 * records and runs the callback the caller supplied. A list on the left chooses which of the group
 * boxes, stacked at one place, is visible. The number fields are described in one table,
 * numberFields_, which drives key filtering, the text put into an emptied field, and clamping on
 * leaving or saving. Scroll bar and text follow each other: a moved bar rewrites its field at
 * once, while the field moves its bar when it loses the focus.
 */
#include "core/forms/frmPreferences.h"

#include "core/helpers/modGenericFunctions.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/KeyPress.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pixmoor {
namespace {

// Dialog size: 9600 x 5700 twips at 15 twips per pixel.
constexpr int kWidth = 640;
// Width and height are minimums: subFitToGroups enlarges the dialog when a group needs more room.
constexpr int kHeight = 380;
const QPoint kGroupsAt(8, 80);
// The group boxes share this position and one size, since at most one of them is visible at a
// time.
const QPoint kFramesAt(160, 75);
const QSize kFrameSize(472, 255);

// The order must match the frames array in lstGroups_Click: row 2, "Twain", shows frameTwain.
const QStringList kGroups = {"Explorer", "Capture", "Twain", "Raw Photos"};
// In this list and the ones below, an entry's position is the value stored in the record: choosing
// "2 - Camera" saves 2. Reordering or inserting entries would change the meaning of settings
// already stored.
const QStringList kWhiteBalance = {"0 - None", "1 - Auto", "2 - Camera"};
const QStringList kMultipliers = {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"};
const QStringList kDocumentModes = {"0 - None", "1 - No Color, No Interpolation",
                                    "2 - Totally Raw"};
const QStringList kHalfSize = {"0", "1"};

frmPreferences::FolderPicker& folderPicker() {
    static frmPreferences::FolderPicker picker;
    return picker;
}

// Gives back the chosen folder, or an empty string when the user cancels Qt's dialog. A
// replacement picker gets the same parent and starting folder.
QString pickFolder(QWidget* parent, const QString& current) {
    if (const auto& picker = folderPicker())
        return picker(parent, current);
    return QFileDialog::getExistingDirectory(parent, {}, current,
                                             QFileDialog::ShowDirsOnly |
                                                 QFileDialog::DontUseNativeDialog);
}

// The list entry a stored value selects; a value outside the list takes the nearest entry.
void selectIndex(QComboBox* list, double value) {
    // The list must already have entries: an empty one would give an upper bound of -1, below the
    // lower bound 0, which std::clamp does not allow.
    const int last = list->count() - 1;
    // For the multipliers, 2.4 selects entry 2, 2.5 also selects 2 (half to even), and 9 is
    // limited to 5. NaN becomes 0 here because it would pass through the clamp, and converting it
    // to int is undefined.
    const double rounded = std::isnan(value) ? 0 : vb::roundHalfEven(value);
    list->setCurrentIndex(static_cast<int>(std::clamp(rounded, 0.0, double(last))));
}

std::uint8_t checked(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

QFrame* doubleLine(QWidget* parent, int y) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    line->setMidLineWidth(0);
    // The width is provisional; subFitToGroups stretches the line when the dialog grows.
    line->setGeometry(0, y, kWidth, 4);
    return line;
}

}  // namespace

frmPreferences::FolderPicker frmPreferences::setFolderPicker(FolderPicker picker) {
    // Hands back the picker in force before, so that a caller can restore it; an empty function
    // brings back Qt's dialog.
    return std::exchange(folderPicker(), std::move(picker));
}

frmPreferences::frmPreferences(std::function<void()> subUpdateForm, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      subUpdateForm_(std::move(subUpdateForm)) {
    setModal(true);
    setWindowTitle("Application Preferences");
    QFont font("Tahoma");
    font.setPointSizeF(8.25);
    setFont(font);

    buildBanner();
    lstGroups = new QListWidget(this);
    lstGroups->setObjectName(QStringLiteral("lstGroups"));
    // Only the width lasts; subFitToGroups sets the height to that of the groups.
    lstGroups->resize(145, 255);
    buildExplorer();
    frameCapture = buildFolderGroup("Capture", "Default Capture Folder", &txtCaptureGeneric,
                                    &txtCaptureFolder, &cmdCaptureBrowse);
    frameTwain = buildFolderGroup("Twain", "Default Twain Folder", &txtTwainGeneric,
                                  &txtTwainFolder, &cmdTwainBrowse);
    buildRaw();
    buttonLine_ = doubleLine(this, kHeight - 44);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setGeometry(kWidth - 180, kHeight - 34, 80, 26);
    cmdSave = new QPushButton("Save", this);
    cmdSave->setGeometry(kWidth - 92, kHeight - 34, 80, 26);
    cmdSave->setDefault(true);

    connect(cmdSave, &QPushButton::clicked, this, &frmPreferences::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPreferences::cmdCancel_Click);
    connect(cmdDefaultRaw, &QPushButton::clicked, this, &frmPreferences::cmdDefaultRaw_Click);
    connect(cmdCaptureBrowse, &QPushButton::clicked, this,
            &frmPreferences::cmdCaptureBrowse_Click);
    connect(cmdTwainBrowse, &QPushButton::clicked, this, &frmPreferences::cmdTwainBrowse_Click);
    connect(lstGroups, &QListWidget::currentRowChanged, this, &frmPreferences::lstGroups_Click);
    wireNumberFields();

    // Comes last because it fills the controls built above and measures the finished groups.
    subLoadSettings();
}

// ---- Building the controls ----------------------------------------------------------------

void frmPreferences::buildBanner() {
    auto* banner = banner_ = new QWidget(this);
    banner->setGeometry(0, 0, kWidth, 64);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // white would not show.
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, Qt::white);
    banner->setPalette(palette);
    auto* title = new QLabel("Application Preferences", banner);
    // Derived from the dialog's font, so the constructor must call setFont before it builds the
    // banner.
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    title->move(16, 14);
    auto* subtitle = new QLabel("Change settings", banner);
    subtitle->move(32, 36);
    bannerLine_ = doubleLine(this, 64);
}

void frmPreferences::buildExplorer() {
    frameExplorer = new QGroupBox("Explorer", this);
    auto* layout = new QGridLayout(frameExplorer);
    auto* grids = new QGroupBox(" Grids", frameExplorer);
    auto* gridsLayout = new QVBoxLayout(grids);
    chkGridFolderView = new QCheckBox("Folder view", grids);
    chkGridImageBasket = new QCheckBox("Image Basket", grids);
    chkGridMetadata = new QCheckBox("Metadata (EXIF/IPTC)", grids);
    gridsLayout->addWidget(chkGridFolderView);
    gridsLayout->addWidget(chkGridImageBasket);
    gridsLayout->addWidget(chkGridMetadata);
    layout->addWidget(grids, 0, 0, 3, 1);

    // The two buttons exclude each other because they share a parent. Their indexes are the stored
    // FileSize: 0 short, 1 long.
    optFileSize[0] = new QRadioButton("Show short file size", frameExplorer);
    optFileSize[1] = new QRadioButton("Show long file size", frameExplorer);
    layout->addWidget(optFileSize[0], 0, 1, 1, 2);
    layout->addWidget(optFileSize[1], 1, 1, 1, 2);

    layout->addWidget(new QLabel("Thumbnail Width", frameExplorer), 3, 0);
    txtFolderThumbnailWidth = new QLineEdit(frameExplorer);
    layout->addWidget(txtFolderThumbnailWidth, 3, 1);
    layout->addWidget(new QLabel("Thumbnail Height", frameExplorer), 4, 0);
    txtFolderThumbnailHeight = new QLineEdit(frameExplorer);
    layout->addWidget(txtFolderThumbnailHeight, 4, 1);
    chkAllowTip = new QCheckBox("Show Tips for controls", frameExplorer);
    layout->addWidget(chkAllowTip, 5, 0, 1, 2);
    // The empty last row takes the spare height, which keeps the controls together at the top when
    // another group makes the frames taller.
    layout->setRowStretch(6, 1);
}

// Builds the layout that Capture and Twain share and hands the new controls back through the three
// pointers, which must not be null. The folder field is read-only, so the user changes the path
// through Browse alone; the constructor connects that button after this call.
QGroupBox* frmPreferences::buildFolderGroup(const QString& title, const QString& folderCaption,
                                            QLineEdit** genericName, QLineEdit** folder,
                                            QPushButton** browse) {
    auto* frame = new QGroupBox(title, this);
    auto* layout = new QGridLayout(frame);
    layout->addWidget(new QLabel("Generic Name", frame), 0, 0);
    *genericName = new QLineEdit(frame);
    layout->addWidget(*genericName, 0, 1);
    layout->addWidget(new QLabel(folderCaption, frame), 1, 0);
    *folder = new QLineEdit(frame);
    (*folder)->setReadOnly(true);
    layout->addWidget(*folder, 1, 1);
    *browse = new QPushButton("Browse", frame);
    layout->addWidget(*browse, 1, 2);
    layout->setRowStretch(2, 1);
    return frame;
}

// Adds a caption, a text field and a scroll bar in columns 2 to 4 of the row; columns 0 and 1 hold
// the drop-down lists. The range given to the bar also becomes the field's clamping range, because
// wireNumberFields reads it back from the bar, so a limit is changed only where this is called.
// The grid must already be installed on a widget, which becomes the controls' parent.
QLineEdit* frmPreferences::addNumberField(QGridLayout* grid, int row, const QString& caption,
                                          QScrollBar** spin, int minimum, int maximum) {
    QWidget* frame = grid->parentWidget();
    grid->addWidget(new QLabel(caption, frame), row, 2);
    auto* text = new QLineEdit(frame);
    grid->addWidget(text, row, 3);
    *spin = new QScrollBar(Qt::Vertical, frame);
    (*spin)->setRange(minimum, maximum);
    (*spin)->setFixedSize(16, text->sizeHint().height());
    grid->addWidget(*spin, row, 4);
    return text;
}

void frmPreferences::buildRaw() {
    frameRaw = new QGroupBox("Raw Photos", this);
    auto* layout = new QGridLayout(frameRaw);
    const auto addList = [&](int row, const QString& caption) {
        layout->addWidget(new QLabel(caption, frameRaw), row, 0);
        auto* list = new QComboBox(frameRaw);
        list->setEditable(false);
        layout->addWidget(list, row, 1);
        return list;
    };
    cboAutoBW = addList(0, "White Balance");
    cboRedM = addList(1, "Red Multiplier");
    cboBlueM = addList(2, "Blue Multiplier");
    cboDocumentMode = addList(3, "Document mode");
    cboHalfSize = addList(4, "HalfSize");

    txtBrightness = addNumberField(layout, 0, "Brightness", &txtBrightnessD, 0, 10);
    txtBlackPoint = addNumberField(layout, 1, "Black point", &txtBlackPointD, -1, 4096);
    txtBFDomain = addNumberField(layout, 2, "Bilateral filter domain ", &txtBFDomainD, 0, 10);
    txtBFRange = addNumberField(layout, 3, "Bilateral filter Range", &txtBFRangeD, 0, 10);
    txtInteropolationQuality = addNumberField(layout, 4, "Interopolation Quality",
                                              &txtInteropolationQualityD, -1, 3);

    auto* processing = new QGroupBox("While processing RAW", frameRaw);
    auto* processingLayout = new QHBoxLayout(processing);
    // These two have a group box of their own as parent, which makes them one exclusive pair.
    optRAW[0] = new QRadioButton("Use RAW data", processing);
    optRAW[1] = new QRadioButton("Use Embedded JPEG", processing);
    processingLayout->addWidget(optRAW[0]);
    processingLayout->addWidget(optRAW[1]);
    layout->addWidget(processing, 5, 0, 1, 3);
    cmdDefaultRaw = new QPushButton("Reset Raw Setting..", frameRaw);
    layout->addWidget(cmdDefaultRaw, 5, 3, 1, 2);
    layout->setRowStretch(6, 1);
}

// ---- Number fields ------------------------------------------------------------------------

void frmPreferences::wireNumberFields() {
    // Gives a function that reads the bar when it is called, not at wiring time: an emptied field
    // whose bar then stands at 4 is offered "4".
    const auto spinText = [](QScrollBar* spin) {
        return [spin] { return QString::number(spin->value()); };
    };
    // Takes the limits from the bar, so they must fit in 16 bits; the largest one used is 4096.
    // `extra` is handed to the key filter: '-' for the two fields whose range starts at -1, and -1
    // for the others.
    const auto rawField = [&](QLineEdit* text, std::int16_t extra, QScrollBar* spin) {
        return NumberField{text,
                           extra,
                           spinText(spin),
                           static_cast<std::int16_t>(spin->minimum()),
                           static_cast<std::int16_t>(spin->maximum()),
                           spin};
    };
    // The thumbnail fields have no bar: their limits, 30 to 300 pixels, stand here, and an emptied
    // field is offered the size held in gFolder at that moment.
    numberFields_ = {
        rawField(txtBrightness, -1, txtBrightnessD),
        rawField(txtBlackPoint, '-', txtBlackPointD),
        rawField(txtBFDomain, -1, txtBFDomainD),
        rawField(txtBFRange, -1, txtBFRangeD),
        rawField(txtInteropolationQuality, '-', txtInteropolationQualityD),
        NumberField{txtFolderThumbnailWidth, -1,
                    [] { return QString::number(gFolder.ThumbnailWidth); }, 30, 300, nullptr},
        NumberField{txtFolderThumbnailHeight, -1,
                    [] { return QString::number(gFolder.ThumbnailHeight); }, 30, 300, nullptr},
    };
    // The lambdas below capture the field's pointers and values by copy, not the loop's reference,
    // because they run long after the loop has ended.
    for (const NumberField& field : numberFields_) {
        field.text->installEventFilter(this);
        QLineEdit* text = field.text;
        const std::int16_t extra = field.extraCharacter;
        ui::onKeyPress(text, [extra](std::int16_t& keyAscii) {
            modGenericFunctions::subNumericKeyFilter(keyAscii, extra);
        });
        const auto defaultText = field.defaultText;
        // textChanged also fires for texts set by the program, so this runs for changes made by
        // loading and by the scroll bars too.
        connect(text, &QLineEdit::textChanged, this, [text, defaultText] {
            modGenericFunctions::subDefaultIfEmpty(text, defaultText());
        });
        if (QScrollBar* spin = field.spin)
            connect(spin, &QScrollBar::valueChanged, this,
                    [text](int value) { text->setText(QString::number(value)); });
    }
}

// Finds the table entry whose text field is `control`, or null for another object. The result
// points into numberFields_, so the table must keep its entries in place while it is used.
const frmPreferences::NumberField* frmPreferences::numberField(const QObject* control) const {
    for (const NumberField& field : numberFields_)
        if (field.text == control)
            return &field;
    return nullptr;
}

bool frmPreferences::eventFilter(QObject* watched, QEvent* event) {
    const NumberField* field = numberField(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn: {
            // After the line edit's own focus handling, which may select the whole text.
            QLineEdit* text = field->text;
            // With `text` as its context the call is dropped if the line edit is destroyed before
            // the timer fires.
            QTimer::singleShot(0, text, [text] { modGenericFunctions::subCaretToEnd(text); });
            break;
        }
        case QEvent::FocusOut:
            fieldLeft(*field);
            break;
        default:
            break;
    }
    // Focus events are passed on as well, so the line edit still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

// Brings the text into range first and then moves the bar to it. A bar that really moves emits
// valueChanged, which writes its whole number back into the field. After 12 is typed for
// Brightness, whose range is 0 to 10, both end at 10.
void frmPreferences::fieldLeft(const NumberField& field) {
    modGenericFunctions::subClampValue(field.text, field.minimum, field.maximum);
    if (!field.spin)
        return;
    field.spin->setValue(modGenericFunctions::fncClampedValue(field.text->text(), field.minimum,
                                                              field.maximum));
}

// ---- Loading, saving, buttons -------------------------------------------------------------

void frmPreferences::subFitToGroups() {
    QSize frameSize = kFrameSize;
    // Takes the largest width and height any group needs, so that switching groups never changes
    // the size of the dialog.
    for (QGroupBox* frame : {frameExplorer, frameCapture, frameTwain, frameRaw})
        frameSize = frameSize.expandedTo(frame->minimumSizeHint());
    // The 8 is the right margin, and the 50 below makes room for the button row. The standard
    // frame of 472 x 255 gives 160 + 472 + 8 = 640 and 75 + 255 + 50 = 380, exactly the minimum
    // size; a group 300 high gives a height of 425.
    const int width = std::max(kWidth, kFramesAt.x() + frameSize.width() + 8);
    const int height = std::max(kHeight, kFramesAt.y() + frameSize.height() + 50);
    setFixedSize(width, height);
    banner_->resize(width, banner_->height());
    bannerLine_->resize(width, bannerLine_->height());
    // Line and buttons keep their distance from the bottom edge. At a height of 380 the line lies
    // at 336, 6 pixels below the groups, which end at 330.
    buttonLine_->setGeometry(0, height - 44, width, buttonLine_->height());
    cmdCancel->move(width - 180, height - 34);
    cmdSave->move(width - 92, height - 34);
    lstGroups->move(kGroupsAt);
    lstGroups->resize(lstGroups->width(), frameSize.height());
    for (QGroupBox* frame : {frameExplorer, frameCapture, frameTwain, frameRaw})
        frame->setGeometry(QRect(kFramesAt, frameSize));
}

void frmPreferences::subLoadSettings() {
    for (QGroupBox* frame : {frameExplorer, frameCapture, frameTwain, frameRaw})
        frame->setVisible(frame == frameExplorer);

    // Holds back currentRowChanged until this method returns, so neither refilling the list nor
    // selecting the first row reaches lstGroups_Click.
    const QSignalBlocker blockGroups(lstGroups);
    lstGroups->clear();
    lstGroups->addItems(kGroups);
    const std::pair<QComboBox*, const QStringList*> lists[] = {
        {cboAutoBW, &kWhiteBalance},     {cboRedM, &kMultipliers}, {cboBlueM, &kMultipliers},
        {cboDocumentMode, &kDocumentModes}, {cboHalfSize, &kHalfSize}};
    // Clearing first keeps a repeated load from doubling the entries. The lists must be filled
    // before showRawValues selects in them.
    for (const auto& [list, entries] : lists) {
        list->clear();
        list->addItems(*entries);
    }

    chkAllowTip->setChecked(gGeneral.allowTip != 0);
    chkGridFolderView->setChecked(gFolder.ShowGrid != 0);
    chkGridImageBasket->setChecked(gQueue.ShowGrid != 0);
    chkGridMetadata->setChecked(gMetadata.ShowGrid != 0);
    // Any value other than 0 counts as the long form; indexing with the raw value could run past
    // the two buttons.
    optFileSize[gFolder.FileSize == 0 ? 0 : 1]->setChecked(true);
    txtFolderThumbnailWidth->setText(QString::number(gFolder.ThumbnailWidth));
    txtFolderThumbnailHeight->setText(QString::number(gFolder.ThumbnailHeight));
    txtCaptureGeneric->setText(gCapture.GenericName);
    txtCaptureFolder->setText(gCapture.folderPath);
    txtTwainGeneric->setText(gTwain.GenericName);
    txtTwainFolder->setText(gTwain.folderPath);
    showRawValues();
    optRAW[gRawSetting.bUseRAW == 0 ? 0 : 1]->setChecked(true);
    subFitToGroups();
    // Placed after subFitToGroups because centring needs the final size.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    lstGroups->setCurrentRow(0);
    // Called directly because the signals of lstGroups are still blocked here.
    lstGroups_Click();
}

// Shows gRawSetting in the controls, for loading and for the reset button. The drop-down lists
// take the nearest entry when a stored value has none of its own.
void frmPreferences::showRawValues() {
    selectIndex(cboAutoBW, gRawSetting.iAutoWB);
    selectIndex(cboRedM, gRawSetting.sRedM);
    selectIndex(cboBlueM, gRawSetting.sBlueM);
    selectIndex(cboDocumentMode, gRawSetting.iDocumentMode);
    selectIndex(cboHalfSize, gRawSetting.iHalfSize);
    // The texts of these fields, not the positions of their bars, are what subSaveSettings reads
    // back.
    txtBrightness->setText(vb::CStr(gRawSetting.sBrightness));
    txtBlackPoint->setText(vb::CStr(gRawSetting.sBlack));
    txtBFDomain->setText(vb::CStr(gRawSetting.sBFDomain));
    txtBFRange->setText(vb::CStr(gRawSetting.sBFRange));
    txtInteropolationQuality->setText(vb::CStr(gRawSetting.iInteroplationQuality));
}

void frmPreferences::lstGroups_Click() {
    // Same order as kGroups. With no current row `chosen` is -1, and all the frames are hidden.
    QGroupBox* const frames[] = {frameExplorer, frameCapture, frameTwain, frameRaw};
    const int chosen = lstGroups->currentRow();
    for (int i = 0; i < 4; ++i)
        frames[i]->setVisible(i == chosen);
}

// Copies the controls into the settings records in memory and then tells the owner. The clamping
// has to come before the conversions, which rely on texts that are numbers in range.
void frmPreferences::subSaveSettings() {
    // Every number field is clamped as leaving it would clamp it, so each reads as a number in
    // range even when Save comes by the Enter key. The spin bars are left alone: moving one
    // would rewrite its field as a whole number.
    for (const NumberField& field : numberFields_)
        modGenericFunctions::subClampValue(field.text, field.minimum, field.maximum);

    gRawSetting.iAutoWB = cboAutoBW->currentIndex();
    gRawSetting.iDocumentMode = cboDocumentMode->currentIndex();
    gRawSetting.iHalfSize = cboHalfSize->currentIndex();
    gRawSetting.iInteroplationQuality = vb::CLng(txtInteropolationQuality->text());
    gRawSetting.sBFDomain = vb::CSng(txtBFDomain->text());
    gRawSetting.sBFRange = vb::CSng(txtBFRange->text());
    gRawSetting.sBlack = vb::CSng(txtBlackPoint->text());
    gRawSetting.sBrightness = vb::CSng(txtBrightness->text());
    // The entry's index is the factor itself: "3.0" stands at index 3 and is stored as 3.0f.
    // Saving therefore stores whole factors from 0 to 5.
    gRawSetting.sRedM = static_cast<float>(cboRedM->currentIndex());
    gRawSetting.sBlueM = static_cast<float>(cboBlueM->currentIndex());
    // 0 stands for "Use RAW data" and 1 for "Use Embedded JPEG"; subLoadSettings picks the button
    // by the same rule, so both places must change together.
    gRawSetting.bUseRAW = optRAW[0]->isChecked() ? 0 : 1;

    gGeneral.allowTip = checked(chkAllowTip);

    gCapture.folderPath = txtCaptureFolder->text();
    gCapture.GenericName = txtCaptureGeneric->text();
    gTwain.folderPath = txtTwainFolder->text();
    gTwain.GenericName = txtTwainGeneric->text();

    // Clamping to 30 to 300 above keeps both numbers well inside the 16-bit range.
    const std::int16_t width = vb::CInt(txtFolderThumbnailWidth->text());
    const std::int16_t height = vb::CInt(txtFolderThumbnailHeight->text());
    gFolder.ThumbnailWidth = width;
    gFolder.ThumbnailHeight = height;
    gFolder.FileSize = optFileSize[0]->isChecked() ? 0 : 1;
    gFolder.ShowGrid = checked(chkGridFolderView);

    // The dialog has one pair of size fields, loaded from gFolder; the image basket is given the
    // same size.
    gQueue.ThumbnailWidth = width;
    gQueue.ThumbnailHeight = height;
    gQueue.ShowGrid = checked(chkGridImageBasket);

    gMetadata.ShowGrid = checked(chkGridMetadata);

    // Comes after the last assignment, so the callback sees the complete new settings. It may be
    // empty.
    if (subUpdateForm_)
        subUpdateForm_();
}

void frmPreferences::cmdSave_Click() {
    // Saved before the dialog closes, so the records are up to date when the caller learns that it
    // was accepted.
    subSaveSettings();
    accept();
}

void frmPreferences::cmdCancel_Click() {
    // Closes without copying anything from the controls.
    reject();
}

void frmPreferences::cmdDefaultRaw_Click() {
    // The defaults go into the record first because showRawValues displays the record. The choice
    // between raw data and embedded JPEG is not part of the reset. The -1 here and for sBlack is
    // the lowest value their fields accept.
    gRawSetting.iInteroplationQuality = -1;
    gRawSetting.iAutoWB = 0;
    gRawSetting.iDocumentMode = 0;
    gRawSetting.iHalfSize = 0;
    gRawSetting.sBFDomain = 0;
    gRawSetting.sBFRange = 0;
    gRawSetting.sBlack = -1;
    gRawSetting.sBrightness = 1;
    gRawSetting.sRedM = 1;
    gRawSetting.sBlueM = 1;
    showRawValues();
}

void frmPreferences::cmdCaptureBrowse_Click() {
    // Browsing starts at the folder now in the field. An empty answer keeps that folder, and a new
    // one reaches gCapture only when the dialog is saved.
    const QString folder = pickFolder(this, txtCaptureFolder->text());
    if (!folder.isEmpty())
        txtCaptureFolder->setText(folder);
}

void frmPreferences::cmdTwainBrowse_Click() {
    // Works as for Capture; the chosen folder waits in the field until subSaveSettings copies it
    // to gTwain.
    const QString folder = pickFolder(this, txtTwainFolder->text());
    if (!folder.isEmpty())
        txtTwainFolder->setText(folder);
}

}  // namespace pixmoor
