// The handlers of the task panels' controls: number fields with their spin bars, the resize
// proportion, option buttons, check boxes, combo boxes, sliders, colour buttons, the watermark
// picture and its transparent colour. Each marks the panel changed so that Preview applies
// the task again.
#include "tasks/TaskEditor.h"

#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "core/dialogs/modCommonDialogAPI.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/helpers/modResize.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Conversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>

#include <cmath>
#include <optional>

namespace pixmoor {
namespace {

namespace gf = modGenericFunctions;

// Not a character code: it is passed as the extra key for fields that take no character besides
// the digits.
constexpr std::int16_t kDigitsOnly = -1;
// The character code of "-", passed for the two angle fields, whose ranges go below zero.
constexpr std::int16_t kMinusSign = 45;

// One number field of the panels: the key filter's extra character, the text an emptied field
// gets back (none: it stays empty), whether the caret goes to the end on focus, the range it is
// clamped to on leaving (none: not clamped), its spin bar and its most characters (0: any).
struct NumberFieldSpec {
    QLineEdit* box;
    std::int16_t extraKey;
    std::optional<QString> emptyText;
    bool caretToEnd;
    std::optional<std::pair<std::int16_t, std::int16_t>> range;
    QScrollBar* spin;
    int maxLength;
};

// Runs `handler` when the focus enters (true) or leaves (false) a control, for as long as its
// owner lives.
class FocusWatcher : public QObject {
public:
    // The owner is the QObject parent and deletes the watcher, which is why the callers create it
    // with new and keep no pointer. Whatever the handler captures must stay valid for that long.
    FocusWatcher(QObject* owner, QWidget* control, std::function<void(bool)> handler)
        : QObject(owner), handler_(std::move(handler)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            handler_(true);
        else if (event->type() == QEvent::FocusOut)
            handler_(false);
        // The event is only observed. Returning true would swallow it, and the control would not
        // handle its own focus change.
        return false;
    }

private:
    std::function<void(bool)> handler_;
};

// The key filter of a field: the allowed keys, and no more than `maxLength` characters typed.
void subNumberKeys(QLineEdit* box, std::int16_t extraKey, int maxLength) {
    // The filter runs first and may already have set the key to 0, which marks it as refused.
    ui::onKeyPress(box, [box, extraKey, maxLength](std::int16_t& keyAscii) {
        gf::subNumericKeyFilter(keyAscii, extraKey);
        // Backspace (8) passes even in a full field. Selected characters do not count, because
        // typing replaces them: with a limit of 3, "123" takes no further digit, but with the "2"
        // selected it counts as 2 characters and the key is accepted.
        if (keyAscii != 0 && keyAscii != 8 && maxLength > 0 &&
            box->text().size() - box->selectedText().size() >= maxLength)
            keyAscii = 0;
    });
}

// The other side of the resize proportion: `value` / `base` x `other`, as a 16-bit integer
// rounded half to even; nothing when the division fails or the result does not fit.
std::optional<std::int16_t> fncProportion(const QString& value, std::int32_t base,
                                          std::int32_t other) {
    // Text that is not a number is reported through the flag, so a half-typed entry gives no
    // result instead of an exception. A base of 0 is turned away here too, before the division.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || base == 0)
        return std::nullopt;
    // For an 800 x 600 image a typed width of 400 gives 400 / 800 x 600 = 300. With sides of 10
    // and 5, a value of 5 gives 2.5, which is rounded to 2.
    const double result = number / double(base) * double(other);
    if (!std::isfinite(result))
        return std::nullopt;
    // A size over 32767 makes CInt throw. For 800 x 600 a width of 50000 would need a height of
    // 37500, so the result is empty and the caller leaves the other field alone.
    try {
        return vb::CInt(result);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// Preview and OK are switched together, since both act on the values in the panel.
void TaskEditor::subEnableTaskButtons(bool blnEnabled) {
    cmdApply->setEnabled(blnEnabled);
    cmdOK->setEnabled(blnEnabled);
}

// The flag tells cmdOK_Click that the preview no longer matches the panel, so that it previews
// again before confirming.
void TaskEditor::subMarkChanged() {
    blnSettingsChanged = true;
    subEnableTaskButtons(true);
}

// Meant to run once, after the controls exist: a second call would connect the lambdas again and
// each handler would run twice per signal. The order matters within subConnectSliders, which sets
// its first values after connecting.
void TaskEditor::subConnectControls() {
    subConnectNumberFields();
    subConnectChoices();
    subConnectSliders();
    subConnectButtons();
}

void TaskEditor::subConnectNumberFields() {
    // The upper limit for the crop's top edge is the height of the current image, so it is looked
    // up on leaving the field and not fixed in the table. The limit is passed as a 16-bit number,
    // so a height of 40000 is cut to 32767; without an image box it is 0.
    const auto clampTop = [this] {
        BatchImageBox* box = frmMainBaskets().ibMain;
        const std::int32_t height = box ? box->ImageHeight() : 0;
        gf::subClampValue(txtCropTop, 0, std::int16_t(std::clamp<std::int32_t>(height, 0, 32767)));
    };
    // One row per field, in the order of NumberFieldSpec's members. The resize fields have no text
    // for the empty case because their own handlers put the 0 back. txtScale has none either and
    // may stay empty while the user types.
    const NumberFieldSpec fields[] = {
        {txtCropLeft, kDigitsOnly, QStringLiteral("0"), true, std::nullopt, nullptr, 0},
        {txtCropTop, kDigitsOnly, QStringLiteral("0"), true, std::nullopt, nullptr, 0},
        {txtCropRight, kDigitsOnly, QStringLiteral("0"), true, std::nullopt, nullptr, 0},
        {txtCropBot, kDigitsOnly, QStringLiteral("0"), true, std::nullopt, nullptr, 0},
        {txtCanvasCustom[0], kDigitsOnly, QStringLiteral("0"), true,
         std::pair<std::int16_t, std::int16_t>{0, 800}, nullptr, 0},
        {txtCanvasCustom[1], kDigitsOnly, QStringLiteral("0"), true,
         std::pair<std::int16_t, std::int16_t>{0, 800}, nullptr, 0},
        {txtCanvasCustom[2], kDigitsOnly, QStringLiteral("0"), true,
         std::pair<std::int16_t, std::int16_t>{0, 800}, nullptr, 0},
        {txtCanvasCustom[3], kDigitsOnly, QStringLiteral("0"), true,
         std::pair<std::int16_t, std::int16_t>{0, 800}, nullptr, 0},
        {txtDegrees, kMinusSign, QStringLiteral("45"), true,
         std::pair<std::int16_t, std::int16_t>{-180, 180}, sbDegrees, 3},
        // The frame size has the spin bar's range: a larger number could not be shown by it.
        {txtFrameSize, kDigitsOnly, QStringLiteral("0"), true,
         std::pair<std::int16_t, std::int16_t>{0, 360}, vsFrameSize, 3},
        {txtTextAngle, kMinusSign, QStringLiteral("0"), true,
         std::pair<std::int16_t, std::int16_t>{-180, 180}, vsbTextAngle, 4},
        {txtResizeWidth, kDigitsOnly, std::nullopt, true, std::nullopt, nullptr, 0},
        {txtResizeHeight, kDigitsOnly, std::nullopt, true, std::nullopt, nullptr, 0},
        {txtScale, kDigitsOnly, std::nullopt, false, std::nullopt, nullptr, 3},
    };
    for (const NumberFieldSpec& field : fields) {
        QLineEdit* box = field.box;
        subNumberKeys(box, field.extraKey, field.maxLength);
        // The resize fields have their own change handlers (the proportion).
        if (box != txtResizeWidth && box != txtResizeHeight) {
            // Copied out of the row because the table is local: the lambdas run long after this
            // function has returned, when a reference into it would dangle.
            const std::optional<QString> emptyText = field.emptyText;
            connect(box, &QLineEdit::textChanged, this, [this, box, emptyText] {
                if (emptyText)
                    gf::subDefaultIfEmpty(box, *emptyText);
                subMarkChanged();
            });
        }
        const bool caret = field.caretToEnd;
        const auto range = field.range;
        QScrollBar* spin = field.spin;
        const bool isTop = box == txtCropTop;
        // Captures copies of the row's values for the same reason. On entering, the caret may be
        // moved; the limits apply on leaving, so that a number can be typed through values outside
        // its range.
        new FocusWatcher(this, box, [box, caret, range, spin, isTop, clampTop](bool entering) {
            if (entering) {
                if (caret)
                    gf::subCaretToEnd(box);
                return;
            }
            if (isTop)
                clampTop();
            if (!range)
                return;
            // First the text is brought into range, then the bar follows it: 200 typed into the
            // degrees field becomes 180, and sbDegrees moves to 180.
            gf::subClampValue(box, range->first, range->second);
            if (spin)
                spin->setValue(gf::fncClampedValue(box->text(), range->first, range->second));
        });
    }
    connect(txtResizeWidth, &QLineEdit::textChanged, this, [this] { txtResizeWidth_Change(); });
    connect(txtResizeHeight, &QLineEdit::textChanged, this, [this] { txtResizeHeight_Change(); });
    // A spin bar writes its number into its field, which marks the panel changed.
    const std::pair<QScrollBar*, QLineEdit*> spins[] = {
        {sbDegrees, txtDegrees}, {vsFrameSize, txtFrameSize}, {vsbTextAngle, txtTextAngle}};
    // The bound names are copied into plain pointers, because lambdas cannot portably capture
    // structured bindings before C++20.
    for (const auto& [spin, box] : spins) {
        QLineEdit* field = box;
        QScrollBar* bar = spin;
        // Field and bar set each other. The comparison ends the round: when the field has just
        // moved the bar, its text already shows that number and is not written again.
        connect(bar, &QScrollBar::valueChanged, this, [this, field, bar](int value) {
            if (field->text() != QString::number(value))
                field->setText(QString::number(value));
            subEnableTaskButtons(true);
            // The text angle is stored from the bar and not from the field, so a move of this bar
            // marks the panel changed even when the text already matches.
            if (bar == vsbTextAngle)
                subMarkChanged();
        });
    }
    connect(txtDraw, &QTextEdit::textChanged, this, [this] { subMarkChanged(); });
}

// Writes the proportional size into the other field, unless that field's handler is the one
// writing into this field.
void TaskEditor::txtResizeWidth_Change() {
    // The 0 is left selected so that the next digit replaces it; otherwise typing 5 would give
    // "05" or "50". Setting the text runs this handler again, nested, with "0".
    if (txtResizeWidth->text().isEmpty()) {
        txtResizeWidth->setText(QStringLiteral("0"));
        txtResizeWidth->selectAll();
    }
    // The flag tells the height handler not to calculate back. Without it rounding could overwrite
    // what is being typed: for a 1000 x 10 image a width of 149 gives a height of 1, and that
    // height would turn the width into 100.
    if (chkResizeRatio->isChecked() && !blnWidthFromHeight) {
        blnHeightFromWidth = true;
        // Without a result, for example before the image size is known and the base is 0, the
        // height keeps its text.
        if (const auto height = fncProportion(txtResizeWidth->text(), lngEditWidth, lngEditHeight))
            txtResizeHeight->setText(QString::number(*height));
        blnHeightFromWidth = false;
    }
    subMarkChanged();
}

// The mirror image of txtResizeWidth_Change, with the two flags in exchanged roles. A change to
// one of the handlers usually belongs in the other as well.
void TaskEditor::txtResizeHeight_Change() {
    if (txtResizeHeight->text().isEmpty()) {
        txtResizeHeight->setText(QStringLiteral("0"));
        txtResizeHeight->selectAll();
    }
    if (chkResizeRatio->isChecked() && !blnHeightFromWidth) {
        blnWidthFromHeight = true;
        // The base is now the height: for 800 x 600 a height of 300 gives 300 / 600 x 800 = 400.
        if (const auto width = fncProportion(txtResizeHeight->text(), lngEditHeight, lngEditWidth))
            txtResizeWidth->setText(QString::number(*width));
        blnWidthFromHeight = false;
    }
    subMarkChanged();
}

// Option buttons, check boxes and combo boxes.
void TaskEditor::subConnectChoices() {
    // A choice makes two buttons toggle, the one going off and the one coming on. Only the latter
    // calls the handler, so it runs once per choice, with the button's index in its array.
    const auto onChosen = [this](auto& options, auto handler) {
        for (std::size_t i = 0; i < options.size(); ++i)
            connect(options[i], &QRadioButton::toggled, this, [handler, i](bool on) {
                if (on)
                    handler(int(i));
            });
    };
    // Both frames are hidden first, then the one for the choice is shown, so the two are not left
    // visible together.
    onChosen(optCropSelect, [this](int index) {
        frameCropFixed->hide();
        frameCropMouse->hide();
        gEdit.Crop.OptionType = std::uint8_t(index);
        if (index == 0) {
            frameCropMouse->show();
        } else {
            frameCropFixed->show();
            BatchImageBox* box = frmMainBaskets().ibMain;
            // The fixed crop starts with its right and bottom edges at the image's own size, or at
            // 0 without an image box. The user then reduces them.
            txtCropRight->setText(QString::number(box ? box->ImageWidth() : 0));
            txtCropBot->setText(QString::number(box ? box->ImageHeight() : 0));
        }
        subMarkChanged();
    });
    onChosen(optResize, [this](int index) {
        frameResize->setVisible(index == 0);
        FrameScale->setVisible(index == 1);
        subMarkChanged();
    });
    onChosen(optFlip, [this](int) { subMarkChanged(); });
    // Style 0 offers the frame pictures and style 1 a plain colour, which is why the colour
    // button's frame appears with style 1.
    onChosen(OptFrameStyle, [this](int index) {
        picFrameImage->setVisible(index == 0);
        picFrameColor->setVisible(index == 1);
        FrameBackColor->setVisible(index == 1);
        subMarkChanged();
    });
    onChosen(OptFrameImage, [this](int index) {
        intFrameStyle = std::int16_t(index);
        subMarkChanged();
    });
    onChosen(OptMask, [this](int index) {
        intFrameStyle = std::int16_t(index);
        subMarkChanged();
    });
    onChosen(OptShadow, [this](int index) {
        // The added 8 keeps the shadows apart from the first eight indices in the shared
        // intFrameStyle: shadow 2 is held as 10. fncTaskSettingWrites takes the 8 off again, so
        // the two places must change together.
        intFrameStyle = std::int16_t(index + 8);
        subMarkChanged();
    });
    onChosen(OptTextAlignment, [this](int) { subMarkChanged(); });
    onChosen(OptTextOrientation, [this](int index) {
        subMarkChanged();
        picTextAlignment->setVisible(index == 0);
    });

    for (QCheckBox* box : {chkBrRed, chkBrGreen, chkBrBlue, chkConRed, chkConGreen, chkConBlue,
                           chkFrameImageResizeCanvas, chkMaskTransparent, chkResizeRatio,
                           chkResizeResample, chkRotateResample})
        connect(box, &QCheckBox::stateChanged, this, [this] { subMarkChanged(); });
    // Pairs each box with the QFont setter it controls, so that one handler serves the three
    // styles.
    const std::pair<QCheckBox*, void (QFont::*)(bool)> styles[] = {
        {chkTextBold, &QFont::setBold},
        {chkTextItalic, &QFont::setItalic},
        {chkTextUnderline, &QFont::setUnderline}};
    for (const auto& [box, setStyle] : styles) {
        QCheckBox* check = box;
        auto set = setStyle;
        connect(check, &QCheckBox::stateChanged, this, [this, check, set] {
            subMarkChanged();
            // Starts from the font in use and changes one attribute, so the family and the other
            // two styles survive.
            QFont font = txtDraw->font();
            (font.*set)(check->isChecked());
            txtDraw->setFont(font);
        });
    }
    // A transparent text has no background, so the button for its colour is shown only while the
    // box is unticked.
    connect(chkTransparent, &QCheckBox::stateChanged, this, [this](int state) {
        cmdTextBackground->setVisible(state == Qt::Unchecked);
        subMarkChanged();
    });
    connect(chkWatermarkTransparent, &QCheckBox::stateChanged, this, [this](int state) {
        picTransparentOptions->setVisible(state != Qt::Unchecked);
        subMarkChanged();
    });
    connect(chkWatermarkTransparentColor, &QCheckBox::stateChanged, this, [this](int state) {
        // Ticking the box arms the colour picking in picWatermarkImage_MouseMove. Unticking does
        // nothing here, because picWatermarkImage_MouseUp clears the flag itself before it unticks
        // the box.
        if (state != Qt::Unchecked)
            blnPickTransparentColor = true;
    });
    connect(chkAntiAlias, &QCheckBox::stateChanged, this, [this] { blnSettingsChanged = true; });

    connect(p.cboMergeStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Choosing another style ends a running choice of location. The location panel belongs to
        // style 0 alone.
        blnSelectLocation = false;
        chkSelectLocation->setChecked(false);
        picLocation->setVisible(index == 0);
        subMarkChanged();
    });
    connect(p.cboPosition, &QComboBox::currentIndexChanged, this, [this](int index) {
        subMarkChanged();
        // A combo box reports -1 when nothing is selected, for example while its list is cleared;
        // the panels then stay as they are.
        if (index < 0)
            return;
        // Entry 9 is the custom position: it swaps the orientation and alignment panels for the
        // custom orientation and the location. The test depends on the order of the list.
        const bool custom = index == 9;
        picTextOrientation->setVisible(!custom);
        picTextAlignment->setVisible(!custom);
        picTextOrientationCustom->setVisible(custom);
        picLocation->setVisible(custom);
    });
    connect(cmbCrop, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Hidden for each new choice and shown again only for entry 1, the one that uses a
        // background colour.
        FrameBackColor->hide();
        subMarkChanged();
        if (index == 1)
            FrameBackColor->show();
    });
    connect(p.ComboFilter, &QComboBox::currentIndexChanged, this, [this] { subMarkChanged(); });
    connect(p.ComboFontFamily, &QComboBox::currentIndexChanged, this, [this] {
        subMarkChanged();
        QFont font = txtDraw->font();
        font.setFamily(p.ComboFontFamily->currentText());
        txtDraw->setFont(font);
    });
    connect(p.comboFontSize, &QComboBox::currentIndexChanged, this, [this] { subMarkChanged(); });
    // The pointer is null when the combo box is not editable, and then there is no typed text to
    // filter.
    if (QLineEdit* sizeText = p.comboFontSize->lineEdit()) {
        subNumberKeys(sizeText, kDigitsOnly, 0);
        // Typing a size need not change the selected index, so the text is watched as well as the
        // index. An emptied field gets its 0 back, which also keeps the text convertible when the
        // task is confirmed.
        connect(sizeText, &QLineEdit::textChanged, this, [this, sizeText] {
            gf::subDefaultIfEmpty(sizeText, QStringLiteral("0"));
            subMarkChanged();
        });
        new FocusWatcher(this, sizeText, [sizeText](bool entering) {
            // The limits of 0 and 200 apply on leaving the field; a 500 can stand there while it
            // is being typed and then becomes 200.
            if (!entering)
                gf::subClampValue(sizeText, 0, 200);
        });
    }
}

// Each slider's value label follows it while dragged and after a change; a change marks the
// panel changed.
void TaskEditor::subConnectSliders() {
    const std::pair<QSlider*, QLabel*> sliders[] = {
        {sldBlur, lblBlur},
        {sldBrightness, lblBrightessValue},
        {sldContrast, lblContrastValue},
        {sldMask, lblMask},
        {sldSharpen, lblSharpen},
        {sldWatermarkTransparency, lblWatermarkTransparency},
        {sldFilters, lblFilters}};
    for (const auto& [slider, label] : sliders) {
        QLabel* valueLabel = label;
        // sliderMoved also arrives during a drag when tracking is off and valueChanged waits for
        // the release, so the label keeps up in both cases.
        connect(slider, &QSlider::sliderMoved, this,
                [valueLabel](int value) { valueLabel->setText(QString::number(value)); });
        connect(slider, &QSlider::valueChanged, this, [this, valueLabel](int value) {
            valueLabel->setText(QString::number(value));
            subMarkChanged();
        });
    }
    // A press is enough to mark the panel changed, so an effect can be applied at its present
    // value without moving the slider.
    connect(sldFilters, &QSlider::sliderPressed, this, [this] { subMarkChanged(); });
    // The ranges of the panels' own sliders; the effects' slider gets its range per task.
    sldBrightness->setRange(-100, 100);
    sldContrast->setRange(-100, 100);
    // A slider standing below the new minimum is moved to 1 by setRange. As the signals are
    // already connected, its label follows.
    sldBlur->setRange(1, 20);
    sldSharpen->setRange(1, 20);
    sldMask->setRange(0, 100);
    sldWatermarkTransparency->setRange(0, 100);
    // Set after the ranges, since a value outside the range in force would be cut to it. The 50 is
    // the middle of 0 to 100 but half of the upper side of -100 to 100. These changes pass through
    // the handlers above, so they fill the labels and mark the panel changed.
    for (QSlider* slider : {sldBrightness, sldContrast, sldMask, sldWatermarkTransparency})
        slider->setValue(50);
}

void TaskEditor::subConnectButtons() {
    for (ui::CommandButton* button :
         {picCropBackColor, cmdTextColor, cmdTextBackground, picWatermarkTransparentColor})
        connect(button, &QPushButton::clicked, this, [this, button] { subPickColor(button); });
    for (int i = 0; i < 4; ++i)
        connect(cmdAngle[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdAngle_Click(i); });
    connect(cmdSelectMerge, &QPushButton::clicked, this, [this] { cmdSelectMerge_Click(); });
    connect(p.cmdOriginalImage, &QPushButton::clicked, this, [this] { cmdOriginalImage_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // cmdReset_Click lets errors through, and an exception must not leave a slot and run into Qt's
    // event loop, so it is caught here. cmdOK_Click does its own catching.
    connect(p.cmdReset, &QPushButton::clicked, this, [this] {
        try {
            cmdReset_Click();
        } catch (...) {
            modGlobalErrorHandling::subHandleCurrentException(0, "FrmMain.cmdReset_Click");
        }
    });
    // Preview is the window's default button: Enter in a one-line field of a panel starts it.
    for (QLineEdit* field : p.picDialog->findChildren<QLineEdit*>())
        connect(field, &QLineEdit::returnPressed, this, [this] {
            // Enter must do no more than a click could, and a disabled button cannot be clicked.
            // The search above covers the fields that exist at this moment; one added to the
            // dialog later would not be connected.
            if (cmdApply->isEnabled())
                cmdApply_Click();
        });
}

// The chosen colour lives in the button's BackColor, where fncTaskSettingWrites reads it. The
// panel is marked changed only when the dialog call returns true.
void TaskEditor::subPickColor(ui::CommandButton* button) {
    if (modCommonDialogAPI::fncShowColorDialog(window_.owner, button))
        subMarkChanged();
}

void TaskEditor::cmdAngle_Click(int index) {
    // The angles follow the order of the cmdAngle buttons: button 0 gives -15 and button 3 gives
    // -45. The clamp keeps the index inside the array.
    static constexpr int kAngles[] = {-15, 15, 45, -45};
    // Sets the bar and not the field; the bar's handler then writes the number into txtDegrees,
    // which marks the panel changed.
    sbDegrees->setValue(kAngles[std::clamp(index, 0, 3)]);
}

void TaskEditor::cmdSelectMerge_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Load Image for Merging");
    request.flags = 5;
    // Labels and patterns alternate, separated by "|", with ";" between the patterns of one entry.
    // A label without its pattern would shift the entries after it.
    request.filter =
        QStringLiteral(
            "All Image "
            "Files|*.bmp;*.jpg;*.jpeg;*.pcx;*.png;*.gif;*.wbm;*.wbmp;*.psd;*.tif;*.tiff") +
        QStringLiteral("|Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg, *.jpeg)|*.jpg;*.jpeg") +
        QStringLiteral("|PCX Files (*.pcx)|*.pcx|PNG Files (*.png)|*.png") +
        QStringLiteral("|GIF Files (*.gif)|*.gif") +
        QStringLiteral("|Wireless Bitmap Files (*.wbm, *.wbmp)|*.wbm;*.wbmp") +
        QStringLiteral("|Adobe Photoshop Files (*.psd)|*.psd") +
        QStringLiteral("|TIFF Files (*.tif, *.tiff)|*.tif;*.tiff");
    const FileDialogResult chosen = batchServices().subShowOpen(request);
    // An empty name means that no file was chosen. The earlier file is kept and simply loaded
    // again below.
    if (!chosen.fileName.isEmpty()) {
        strWatermarkFile = chosen.fileName;
        gEdit.Watermark.lastFile = chosen.fileName;
    }
    subLoadWatermarkImage(strWatermarkFile);
}

void TaskEditor::subLoadWatermarkImage(const QString& path) {
    // cmdSelectMerge_Click passes strWatermarkFile itself, so this can be an assignment to itself,
    // which QString allows.
    strWatermarkFile = path;
    std::int32_t width = 0, height = 0;
    gdi::PicturePtr picture;
    // Without a file there is nothing to load: the picture is cleared.
    if (!path.isEmpty())
        picture =
            batchServices().LoadPic(path, 2, picWatermarkImageContainer->width(),
                                    picWatermarkImageContainer->height(), 0xFFFFFF, width, height);
    picWatermarkImage->setPicture(picture);
    // The control takes the size of the loaded image, so a pointer position in it is also a pixel
    // position. picWatermarkImage_MouseMove relies on this.
    if (picture)
        picWatermarkImage->resize(picture->image().size());
    // The Tag is what a confirmation stores as the last watermark file, so it must be set together
    // with the picture.
    picWatermarkImage->setTag(path);
    lblWatermarkResolution->setText(picture ? QStringLiteral("%1 x %2").arg(width).arg(height)
                                            : QString());
    // Comes after the resize, because the centred position depends on the picture's size.
    modResize::subCenterPicture(picWatermarkImageContainer, picWatermarkImage);
    subMarkChanged();
}

// Sampling the transparent colour: the picture's pixel under the pointer; a point outside the
// picture keeps the colour the button has.
void TaskEditor::picWatermarkImage_MouseMove(double x, double y) {
    // The pointer's moves count only between ticking the colour box and releasing the mouse button
    // over the picture.
    if (!blnPickTransparentColor)
        return;
    const gdi::PicturePtr& picture = picWatermarkImage->Picture();
    if (!picture)
        return;
    // Rounded to the nearest pixel, halves to the even one: 12.5 becomes 12 and 13.5 becomes 14.
    // The result can therefore lie one past the edge, as 99.6 does in an image 100 pixels wide,
    // which the check below turns away.
    const int px = int(vb::roundHalfEven(x)), py = int(vb::roundHalfEven(y));
    const QImage& image = picture->image();
    if (!image.valid(px, py))
        return;
    picWatermarkTransparentColor->setBackColor(ui::oleColorFromQColor(image.pixelColor(px, py)));
    subMarkChanged();
}

// The release ends the picking, and the button keeps the last colour sampled.
void TaskEditor::picWatermarkImage_MouseUp() {
    blnPickTransparentColor = false;
    chkWatermarkTransparentColor->setChecked(false);
}

// Watches the picture without consuming its events: the base class returns false, so the control
// still gets them.
bool TaskEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picWatermarkImage) {
        if (event->type() == QEvent::MouseMove) {
            // The cast is valid because the type was checked first. The position is relative to
            // the picture control, as the sampling needs.
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            picWatermarkImage_MouseMove(at.x(), at.y());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            picWatermarkImage_MouseUp();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pixmoor
