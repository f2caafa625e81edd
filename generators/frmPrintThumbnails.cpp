// The thumbnail pages dialog: its controls, settings, number fields and page view.
#include "generators/frmPrintThumbnails.h"

#include "batch/dialogs/NumberField.h"
#include "core/dialogs/modCommonDialogAPI.h"
#include "core/errors/modMain.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/helpers/modResize.h"
#include "core/settings/SettingsRecords.h"
#include "imagebox/ZimbrelImpl1/IImageBox.h"
#include "platform/com/EventSink.h"
#include "platform/gdi/Picture.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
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

constexpr double kOpenWidthTwips = 12135;
constexpr double kOpenHeightTwips = 8025;
constexpr double kMinWidthTwips = 9700;
constexpr double kMinHeightTwips = 8500;
constexpr int kSideBarWidth = 210;
constexpr int kBottomBarHeight = 64;

// Ratios of cboProportion by list index: 0 leaves the last ratio as it is.
constexpr struct {
    const char* caption;
    std::int32_t width;
    std::int32_t height;
} kRatios[] = {{"No proportion", 0, 0}, {"Wide Screen 16:9", 1280, 800}, {"TV Screen 4:3", 800, 600}};

// Focus events of a text field: the caret goes to the end when it gets the focus; `left`
// runs when it loses it.
class ThumbFieldFocus : public QObject {
public:
    // The field becomes the parent and deletes this object, so callers need not keep the pointer.
    // An empty function for `left` is allowed and means that nothing runs on leaving.
    ThumbFieldFocus(QLineEdit* field, std::function<void()> left)
        : QObject(field), field_(field), left_(std::move(left)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The caret is moved from a zero-delay timer because this filter runs before the field has
        // handled the focus event itself, which could still change caret or selection. With the
        // field as the timer's context, the call is dropped if the field is gone by then.
        if (watched == field_ && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, field_, [f = field_] { modGenericFunctions::subCaretToEnd(f); });
        else if (watched == field_ && event->type() == QEvent::FocusOut && left_)
            left_();
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* field_;
    std::function<void()> left_;
};

// A digits-only field of at most `maxLength` characters whose emptied text becomes `refill`,
// selected.
QLineEdit* thumbDigitsField(QWidget* parent, int maxLength, const char* refill) {
    auto* field = new QLineEdit(parent);
    field->setMaxLength(maxLength);
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(44);
    ui::onKeyPress(field, [](std::int16_t& keyAscii) { modGenericFunctions::subNumericKeyFilter(keyAscii, -1); });
    // Setting the refill raises textChanged a second time, now with a text that is not empty, so
    // this ends after one round. Only the pointer to `refill` is captured, so it must be a string
    // literal or something else that outlives the field.
    QObject::connect(field, &QLineEdit::textChanged, field, [field, refill](const QString& text) {
        if (text.isEmpty())
            modGenericFunctions::subDefaultIfEmpty(field, QString::fromLatin1(refill));
    });
    return field;
}

QScrollBar* thumbSpin(QWidget* parent, int maximum) {
    auto* spin = new QScrollBar(Qt::Vertical, parent);
    spin->setRange(0, maximum);
    spin->setSingleStep(1);
    spin->setPageStep(1);
    spin->setFixedHeight(22);
    return spin;
}

// The picture of the best-fit zoom button: a page inside a frame.
QImage thumbBestFitPicture() {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawRect(2, 2, 19, 19);
    p.fillRect(7, 5, 10, 14, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(7, 5, 10, 14);
    return image;
}

// The hand shown while a page is panned: a palm with four fingers.
QImage thumbHandPicture() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QRectF(8, 14, 16, 14));
    // The fingers start at x = 8.5, 12.5, 16.5 and 20.5. The remainder is 0 for fingers 0 and 3,
    // which begin 2 pixels lower, so the two middle ones stand out as longer.
    for (int finger = 0; finger < 4; ++finger)
        p.drawRoundedRect(QRectF(8.5 + finger * 4, 5 + (finger % 3 ? 0 : 2), 3.5, 12), 1.5, 1.5);
    return image;
}

}  // namespace

// The page on view as the fit routine sees it.
class frmPrintThumbnails::PageFit : public modResize::FitImageBox {
public:
    explicit PageFit(frmPrintThumbnails& dialog) : dialog_(dialog) {}
    // The page is looked up anew on each call, so one PageFit serves whichever page is on view and
    // needs no update when the user turns pages. It relies on ib never being empty here and on
    // intShownPage being a valid index.
    ImageBoxAdapter& page() const { return *dialog_.ib[std::size_t(dialog_.intShownPage)]; }
    QWidget* widget() override { return page().box().Widget(); }
    bool AutoZoom() const override {
        bool on = false;
        page().box().Get_AutoZoom(on);
        return on;
    }
    std::int32_t ZoomedWidth() const override { return page().ZoomedWidth(); }
    std::int32_t ZoomedHeight() const override { return page().ZoomedHeight(); }
    std::int32_t ImageWidth() const override { return page().ImageWidth(); }
    std::int32_t ImageHeight() const override { return page().ImageHeight(); }

private:
    frmPrintThumbnails& dialog_;
};

frmPrintThumbnails::frmPrintThumbnails(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Thumbnail Pages");
    setFont(QFont("Tahoma", 8));
    setModal(true);
    sideBar_ = buildSideBar();
    pageView_ = buildPageView();
    // Two hidden widgets serve as storage: this label keeps the title's font between choosing and
    // saving it, and the picture box below keeps the image that subLoadSettings turns into the
    // icon of the best-fit button.
    lblFont = new QLabel("Sample", this);
    lblFont->hide();
    picZoomBestFit = new ui::PictureBox(this);
    picZoomBestFit->setPicture(gdi::Picture::fromImage(thumbBestFitPicture()));
    picZoomBestFit->hide();

    ibTemp = std::make_unique<ImageBoxAdapter>();
    fit_ = std::make_unique<PageFit>(*this);
    // The mouse events of every page box pan the page on view (arguments: ..., x, y).
    events_ = std::make_shared<com::EventSink>([this](com::DispId id, const std::vector<com::Variant>& args) {
        const std::size_t n = args.size();
        const auto arg = [&args](std::size_t index) { return com::EventSink::argument(args, index); };
        switch (id) {
            case imagebox::evOnMouseDown:
                // The coordinates are counted from the end of the arguments: with five of them, x
                // is at index 3 and y at index 4.
                ib_OnMouseDown(arg(n - 2), arg(n - 1));
                break;
            case imagebox::evOnMouseMove:
                ib_OnMouseMove(arg(n - 2), arg(n - 1));
                break;
            case imagebox::evOnMouseUp:
                ib_OnMouseUp();
                break;
            default:
                break;
        }
    });
    // Page 1 is created here and stays until the dialog is destroyed. The page view and the event
    // sink must exist already, because the page's widget is placed in picContainer and its box is
    // connected to events_.
    fncLoadPage();
    wireNumberFields();

    // The check box, the radio buttons and the ratio list are connected to signals that Qt sends
    // for user actions only. Setting them from code runs no handler, which is why loading the
    // settings calls these handlers itself.
    connect(chkAddTitle, &QCheckBox::clicked, this, &frmPrintThumbnails::chkAddTitle_Click);
    connect(cmdFont, &QPushButton::clicked, this, &frmPrintThumbnails::cmdFont_Click);
    connect(cmdPageBackColor, &QPushButton::clicked, this, &frmPrintThumbnails::cmdPageBackColor_Click);
    connect(cboProportion, &QComboBox::activated, this, &frmPrintThumbnails::cboProportion_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmPrintThumbnails::cmdPreview_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrintThumbnails::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmPrintThumbnails::cmdExit_Click);
    connect(cmdFirst, &QPushButton::clicked, this, &frmPrintThumbnails::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmPrintThumbnails::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmPrintThumbnails::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frmPrintThumbnails::cmdLast_Click);
    connect(optZoom[0], &QRadioButton::clicked, this, [this] { optZoom_Click(0); });
    connect(optZoom[1], &QRadioButton::clicked, this, [this] { optZoom_Click(1); });
    for (QScrollBar* bar : {vsOriginal, hsOriginal}) {
        // Unlike clicked, valueChanged also fires when code moves the bar, so panning a page with
        // the mouse can scroll through these same handlers.
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
            bar == vsOriginal ? vsOriginal_Change() : hsOriginal_Change();
        });
    }
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrintThumbnails::cmdPrint_Click);
    connect(cmdPrintAll, &QPushButton::clicked, this, &frmPrintThumbnails::subPrintAllBitmaps);
    connect(cmdSave, &QPushButton::clicked, this, &frmPrintThumbnails::cmdSave_Click);
    connect(cmdSaveAll, &QPushButton::clicked, this, &frmPrintThumbnails::cmdSaveAll_Click);
    connect(cmdSaveMultiPage, &QPushButton::clicked, this,
            [this] { fncSaveMultiPageFileBitmap_Dialog(); });

    // The side bar keeps its texts whole: the dialog grows where its design size cannot hold
    // them.
    const int minimumHeight =
        std::max(ui::twipsToPixels(kMinHeightTwips), sideBar_->minimumSizeHint().height());
    // The bottom bar holds the zoom buttons and the navigation side by side.
    const int minimumWidth =
        std::max(ui::twipsToPixels(kMinWidthTwips),
                 fncSideBarWidth() + 116 + navigation_->sizeHint().width() +
                     vsOriginal->sizeHint().width() + 8);
    setMinimumSize(minimumWidth, minimumHeight);
    // The opening height is smaller than the minimum height. At 15 twips to the pixel, 8025 twips
    // are 535 pixels but 8500 are about 567, so the larger of the two has to be taken.
    resize(std::max(ui::twipsToPixels(kOpenWidthTwips), minimumWidth),
           std::max(ui::twipsToPixels(kOpenHeightTwips), minimumHeight));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Comes last because loading the settings runs the handlers for zoom, ratio and layout, which
    // use the page box, the fit object and the controls made above.
    Form_Load();
}

// Form_Unload removes all pages but the first, so the loop then disconnects the one left. The
// sink's function holds a pointer to this dialog and must not be called once the dialog is gone.
frmPrintThumbnails::~frmPrintThumbnails() {
    Form_Unload();
    for (std::size_t i = 0; i < ib.size() && i < eventCookies_.size(); ++i)
        ib[i]->box().Unadvise(eventCookies_[i]);
}

void frmPrintThumbnails::subShowThumbnails(QWidget* owner) {
    frmPrintThumbnails dialog(owner);
    dialog.exec();
}

// Only creates and places the controls. Nothing is connected here, because the handlers need page
// boxes and a page view that do not exist yet.
QWidget* frmPrintThumbnails::buildSideBar() {
    auto* bar = new QWidget(this);
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(6, 6, 6, 6);
    const auto withSpin = &NumberField::fncFieldRow;

    auto* thumbnails = new QGroupBox("Thumbnails", bar);
    auto* tGrid = new QGridLayout(thumbnails);
    cboProportion = new QComboBox(thumbnails);
    txtResizeWidth = thumbDigitsField(thumbnails, 3, "0");
    txtResizeWidthD = thumbSpin(thumbnails, 960);
    txtResizeHeight = thumbDigitsField(thumbnails, 3, "0");
    txtResizeHeightD = thumbSpin(thumbnails, 600);
    chkUniformPlacement = new QCheckBox("Uniform placement", thumbnails);
    chkUniformPlacement->setToolTip(
        "Spread the spare room of each page evenly between the thumbnails; without it they "
        "stand side by side from the top left");
    tGrid->addWidget(new QLabel("Ratio", thumbnails), 0, 0);
    tGrid->addWidget(cboProportion, 0, 1);
    tGrid->addWidget(new QLabel("Width", thumbnails), 1, 0);
    tGrid->addLayout(withSpin(txtResizeWidth, txtResizeWidthD), 1, 1);
    tGrid->addWidget(new QLabel("Height", thumbnails), 2, 0);
    tGrid->addLayout(withSpin(txtResizeHeight, txtResizeHeightD), 2, 1);
    tGrid->addWidget(chkUniformPlacement, 3, 0, 1, 2);
    layout->addWidget(thumbnails);

    auto* page = new QGroupBox("Page", bar);
    auto* pGrid = new QGridLayout(page);
    // The two page size fields are plain line edits here; NumberField takes them over in
    // wireNumberFields, so thumbDigitsField is not used for them.
    txtPageWidth = new QLineEdit(page);
    txtPageWidth->setAlignment(Qt::AlignRight);
    txtPageWidth->setFixedWidth(44);
    txtPageWidthD = thumbSpin(page, 1920);
    txtPageHeight = new QLineEdit(page);
    txtPageHeight->setAlignment(Qt::AlignRight);
    txtPageHeight->setFixedWidth(44);
    txtPageHeightD = thumbSpin(page, 1200);
    cmdPageBackColor = new ui::CommandButton(page);
    cmdPageBackColor->setFixedSize(44, 22);
    pGrid->addWidget(new QLabel("Width", page), 0, 0);
    pGrid->addLayout(withSpin(txtPageWidth, txtPageWidthD), 0, 1);
    pGrid->addWidget(new QLabel("Height", page), 1, 0);
    pGrid->addLayout(withSpin(txtPageHeight, txtPageHeightD), 1, 1);
    pGrid->addWidget(new QLabel("Background", page), 2, 0);
    pGrid->addWidget(cmdPageBackColor, 2, 1);
    auto* marginsCaption = new QLabel("Margins", page);
    QFont bold = marginsCaption->font();
    bold.setBold(true);
    marginsCaption->setFont(bold);
    pGrid->addWidget(marginsCaption, 3, 0, 1, 2);
    // The four margins around a small page: Top above it, Left and Right beside it, Bottom
    // below it, each field under or beside its label.
    auto* margins = new QGridLayout;
    margins->setHorizontalSpacing(4);
    margins->setVerticalSpacing(2);
    const char* const marginCaptions[] = {"Top", "Left", "Right", "Bottom"};
    const char* const marginTips[] = {"Top margin in pixels", "Left margin in pixels",
                                      "Right margin in pixels", "Bottom margin in pixels"};
    QLabel* marginLabels[4];
    // The index order Top, Left, Right, Bottom is shared with subLoadSettings and subSaveSettings,
    // which map the same four positions to the stored margins.
    for (int i = 0; i < 4; ++i) {
        txtCanvasCustom[std::size_t(i)] = thumbDigitsField(page, 2, "0");
        // The width is measured for three digits although two is the limit, so a full entry still
        // has some room.
        txtCanvasCustom[std::size_t(i)]->setFixedWidth(
            txtCanvasCustom[std::size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 14);
        txtCanvasCustom[std::size_t(i)]->setToolTip(QString::fromLatin1(marginTips[i]));
        marginLabels[i] = new QLabel(QString::fromLatin1(marginCaptions[i]), page);
        marginLabels[i]->setBuddy(txtCanvasCustom[std::size_t(i)]);
    }
    auto* sample = new QLabel(page);
    sample->setFixedSize(36, 28);
    sample->setFrameShape(QFrame::Box);
    margins->addWidget(marginLabels[0], 0, 2, Qt::AlignCenter);
    margins->addWidget(txtCanvasCustom[0], 1, 2, Qt::AlignCenter);
    margins->addWidget(marginLabels[1], 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    margins->addWidget(txtCanvasCustom[1], 2, 1);
    margins->addWidget(sample, 2, 2, Qt::AlignCenter);
    margins->addWidget(txtCanvasCustom[2], 2, 3);
    margins->addWidget(marginLabels[2], 2, 4, Qt::AlignLeft | Qt::AlignVCenter);
    margins->addWidget(txtCanvasCustom[3], 3, 2, Qt::AlignCenter);
    margins->addWidget(marginLabels[3], 4, 2, Qt::AlignCenter);
    margins->setColumnStretch(5, 1);
    pGrid->addLayout(margins, 4, 0, 1, 2);
    chkAddTitle = new QCheckBox("Add Title", page);
    txtTitle = new QLineEdit(page);
    txtTitle->setToolTip("The title at the top of every page");
    cmdFont = new QPushButton("Font", page);
    chkAppendPageNumber = new QCheckBox("Append page number", page);
    pGrid->addWidget(chkAddTitle, 5, 0, 1, 2);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(txtTitle, 1);
    titleRow->addWidget(cmdFont);
    pGrid->addLayout(titleRow, 6, 0, 1, 2);
    pGrid->addWidget(chkAppendPageNumber, 7, 0, 1, 2);
    layout->addWidget(page);

    cmdPreview = new QPushButton("Generate Thumbnail Pages", bar);
    cmdSave = new QPushButton("Save", bar);
    cmdSaveAll = new QPushButton("Save All", bar);
    cmdSaveMultiPage = new QPushButton("Save As Multipage", bar);
    cmdPrint = new QPushButton("Print", bar);
    cmdPrintAll = new QPushButton("Print All", bar);
    cmdExit = new QPushButton("Exit", bar);
    layout->addWidget(cmdPreview);
    auto* saves = new QHBoxLayout;
    saves->addWidget(cmdSave);
    saves->addWidget(cmdSaveAll);
    layout->addLayout(saves);
    layout->addWidget(cmdSaveMultiPage);
    auto* prints = new QHBoxLayout;
    prints->addWidget(cmdPrint);
    prints->addWidget(cmdPrintAll);
    layout->addLayout(prints);
    layout->addStretch();
    layout->addWidget(cmdExit);
    return bar;
}

QWidget* frmPrintThumbnails::buildPageView() {
    auto* view = new QWidget(this);
    picContainer = new QWidget(view);
    picContainer->setAutoFillBackground(true);
    QPalette workspace = picContainer->palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    picContainer->setPalette(workspace);
    hsOriginal = new QScrollBar(Qt::Horizontal, view);
    vsOriginal = new QScrollBar(Qt::Vertical, view);
    for (QScrollBar* bar : {hsOriginal, vsOriginal}) {
        bar->setRange(0, 3000);
        bar->setPageStep(500);
    }
    bottomBar_ = new QWidget(view);
    // The index is also the stored PageZoom value: 0 for best fit, 1 for 100 %. Both buttons have
    // the same parent, which is what makes Qt keep just one of them checked.
    optZoom = {new QRadioButton(bottomBar_), new QRadioButton("100 %", bottomBar_)};
    optZoom[0]->setToolTip("Best fit");
    lblZoom = new QLabel(bottomBar_);
    navigation_ = new QWidget(bottomBar_);
    auto* nav = new QGridLayout(navigation_);
    nav->setContentsMargins(0, 0, 0, 0);
    cmdFirst = new QPushButton("<< First", navigation_);
    cmdPrevious = new QPushButton("< Previous", navigation_);
    // Until pages are built there is no page to number.
    txtNavigation = new QLineEdit(QStringLiteral("No pages yet"), navigation_);
    txtNavigation->setAlignment(Qt::AlignCenter);
    txtNavigation->setToolTip(QStringLiteral("The page on view and the number of pages"));
    txtNavigation->setReadOnly(true);
    txtNavigation->setFixedWidth(110);
    cmdNext = new QPushButton("Next >", navigation_);
    cmdLast = new QPushButton("Last >>", navigation_);
    // The progress bar and the Cancel button share the second grid row. They start hidden, and a
    // Qt layout reserves no room for hidden widgets.
    pb = new ui::ProgressBar(navigation_);
    pb->hide();
    cmdCancel = new QPushButton("Cancel", navigation_);
    cmdCancel->hide();
    nav->addWidget(cmdFirst, 0, 0);
    nav->addWidget(cmdPrevious, 0, 1);
    nav->addWidget(txtNavigation, 0, 2);
    nav->addWidget(cmdNext, 0, 3);
    nav->addWidget(cmdLast, 0, 4);
    nav->addWidget(pb, 1, 0, 1, 4);
    nav->addWidget(cmdCancel, 1, 4);
    return view;
}

void frmPrintThumbnails::wireNumberFields() {
    // The object is not stored because it belongs to its field; subLoadSettings finds it again as
    // the field's child. Replacing it with something that is not a child would leave that search
    // with null.
    new NumberField(txtPageWidth, txtPageWidthD, nullptr, {0, 1920, 4, [] { return QStringLiteral("200"); }});
    new NumberField(txtPageHeight, txtPageHeightD, nullptr, {0, 1200, 4, [] { return QStringLiteral("200"); }});
    for (QLineEdit* margin : txtCanvasCustom)
        new ThumbFieldFocus(margin, [margin] { modGenericFunctions::subClampValue(margin, 0, 99); });

    // The thumbnail fields: key filter and caret through their focus helper; every change
    // runs the field's Change handler; the spin writes its value into the field.
    for (QLineEdit* field : {txtResizeWidth, txtResizeHeight})
        new ThumbFieldFocus(field, nullptr);
    connect(txtResizeWidth, &QLineEdit::textChanged, this, &frmPrintThumbnails::txtResizeWidth_Change);
    connect(txtResizeHeight, &QLineEdit::textChanged, this, &frmPrintThumbnails::txtResizeHeight_Change);
    for (auto [field, spin] : {std::pair{txtResizeWidth, txtResizeWidthD}, std::pair{txtResizeHeight, txtResizeHeightD}})
        connect(spin, &QScrollBar::valueChanged, field, [field](int value) {
            if (field->text() != QString::number(value))
                field->setText(QString::number(value));
        });
}

// Shared by both thumbnail fields: it moves the field's own spin and, with a ratio chosen,
// computes the other field. While it writes the other field it sets otherChanging, which that
// field's handler receives as its `changing` and so does not compute back. Without this, a width
// of 2 at 800:600 gives 1.5, rounded to 2, and from there a width of 2.67, so the typed 2 would
// turn into 3.
void frmPrintThumbnails::subThumbnailChange(QLineEdit* field, QScrollBar* spin, bool& changing,
                                            bool& otherChanging, QLineEdit* other, bool widthSide) {
    const QString text = field->text();
    if (text.isEmpty())
        return;  // the refill text follows at once
    try {
        const double value = vb::CDbl(text);
        // A number beyond the spin's range leaves the spin where it is; the text stays and is
        // still used for the calculation below.
        if (value >= spin->minimum() && value <= spin->maximum())
            spin->setValue(int(value));
        // The spin has been moved by now, so a field that is being filled from the other side
        // still keeps its own spin in step.
        if (changing || cboProportion->currentIndex() <= 0 || RatioW == 0 || RatioH == 0)
            return;
        // With the ratio 800 to 600, a width of 200 gives 200 / 800 * 600 = 150, and a height of
        // 150 gives 150 / 600 * 800 = 200.
        const double derived = widthSide ? value / RatioW * RatioH : value / RatioH * RatioW;
        otherChanging = true;
        other->setText(QString::number(vb::CLng(derived)));
        otherChanging = false;
    } catch (const vb::Err&) {
        // The rounding can fail after the flag was set; if it stayed set, the other field would
        // never again compute this one.
        otherChanging = false;  // a text that is no number changes nothing
    }
}

void frmPrintThumbnails::txtResizeWidth_Change() {
    subThumbnailChange(txtResizeWidth, txtResizeWidthD, changingWidth_, changingHeight_, txtResizeHeight, true);
}

// Passes the two flags in the opposite order to the width handler, so each side's "other" flag is
// the one the other side checks.
void frmPrintThumbnails::txtResizeHeight_Change() {
    subThumbnailChange(txtResizeHeight, txtResizeHeightD, changingHeight_, changingWidth_, txtResizeWidth, false);
}

void frmPrintThumbnails::Form_Load() {
    intShownPage = 0;
    intLastPage = 0;
    subLoadSettings();
    // Brings the title controls into line with the check box just loaded, since setting it from
    // code sends no click.
    chkAddTitle_Click();
}

void frmPrintThumbnails::subLoadSettings() {
    cboProportion->clear();
    for (const auto& ratio : kRatios)
        cboProportion->addItem(QString::fromLatin1(ratio.caption));
    optZoom[0]->setIcon(QIcon(QPixmap::fromImage(picZoomBestFit->Picture()->image())));

    const tThumbnailPages& s = gThumbnailPages;
    chkAddTitle->setChecked(s.AddTitle == 1);
    chkAppendPageNumber->setChecked(s.AppendPageNumber == 1);
    cmdPageBackColor->setBackColor(s.PageBackColor);
    // Stored values are limited before use because the settings record may hold numbers outside
    // the range of the controls. Going through NumberField and not through the text keeps field
    // and spin together.
    txtPageWidth->findChild<NumberField*>()->setValue(std::clamp<std::int32_t>(s.PageWidth, 0, 1920));
    txtPageHeight->findChild<NumberField*>()->setValue(std::clamp<std::int32_t>(s.PageHeight, 0, 1200));
    const std::int16_t margins[] = {s.PageMarginTop, s.PageMarginLeft, s.PageMarginRight, s.PageMarginBottom};
    for (std::size_t i = 0; i < 4; ++i)
        txtCanvasCustom[i]->setText(QString::number(std::clamp<std::int16_t>(margins[i], 0, 99)));
    // Any stored value but 0 counts as 100 %, so the number can always serve as an index into the
    // two buttons.
    const int zoom = s.PageZoom == 0 ? 0 : 1;
    optZoom[std::size_t(zoom)]->setChecked(true);
    optZoom_Click(zoom);
    // The sizes go in while the list still stands on "No proportion", so neither field computes
    // the other. Once the stored ratio is selected, its handler derives the height from the width;
    // with a ratio, the stored height is therefore replaced.
    txtResizeWidth->setText(QString::number(std::clamp<std::int16_t>(s.ThumbnailWidth, 0, 999)));
    txtResizeHeight->setText(QString::number(std::clamp<std::int16_t>(s.ThumbnailHeight, 0, 999)));
    cboProportion->setCurrentIndex(std::clamp<int>(s.ThumbnailProportion, 0, 2));
    cboProportion_Click();
    chkUniformPlacement->setChecked(s.ThumbnailUniformPlacement == 1);
    txtTitle->setText(s.Title);
    QFont font(s.TitleFontName);
    font.setBold(s.TitleBold);
    // Qt accepts only point sizes above zero, so a stored 0 becomes 1.
    font.setPointSize(std::max<int>(1, s.TitleFontSize));
    font.setItalic(s.TitleItalic);
    font.setStrikeOut(s.TitleStrikeThru);
    font.setUnderline(s.TitleUnderline);
    lblFont->setFont(font);
    lblFontForeColor = s.TitleFontColor;
}

void frmPrintThumbnails::subSaveSettings() {
    tThumbnailPages& s = gThumbnailPages;
    const auto flag = [](const QCheckBox* box) { return std::uint8_t(box->isChecked() ? 1 : 0); };
    // The margins and thumbnail sizes are stored as 16-bit numbers, so the text is limited to that
    // range before it is assigned.
    const auto number = [](const QLineEdit* field) { return modGenericFunctions::fncClampedValue(field->text(), -32768, 32767); };
    s.AddTitle = flag(chkAddTitle);
    s.AppendPageNumber = flag(chkAppendPageNumber);
    s.PageBackColor = cmdPageBackColor->BackColor();
    // The page size is read from the spins, whose range keeps it within 0 to 1920 by 0 to 1200
    // whatever the text says.
    s.PageWidth = txtPageWidthD->value();
    s.PageHeight = txtPageHeightD->value();
    s.PageMarginTop = number(txtCanvasCustom[0]);
    s.PageMarginLeft = number(txtCanvasCustom[1]);
    s.PageMarginRight = number(txtCanvasCustom[2]);
    s.PageMarginBottom = number(txtCanvasCustom[3]);
    s.PageZoom = optZoom[0]->isChecked() ? 0 : 1;
    s.ThumbnailWidth = number(txtResizeWidth);
    s.ThumbnailHeight = number(txtResizeHeight);
    // Qt reports -1 when nothing is selected, which is stored as 0, "No proportion".
    s.ThumbnailProportion = std::int16_t(std::max(0, cboProportion->currentIndex()));
    s.ThumbnailUniformPlacement = flag(chkUniformPlacement);
    s.Title = txtTitle->text();
    // The colour is kept in a separate member because a QFont carries none; font and colour must
    // be loaded, chosen and saved together.
    const QFont font = lblFont->font();
    s.TitleBold = font.bold();
    s.TitleFontColor = lblFontForeColor;
    s.TitleFontName = font.family();
    s.TitleFontSize = vb::CInt(font.pointSizeF());
    s.TitleItalic = font.italic();
    s.TitleStrikeThru = font.strikeOut();
    s.TitleUnderline = font.underline();
}

// The state depends on the check box and on busy_, but is worked out only when this method runs.
// After busy_ changes it has to be called again for the title controls to follow.
void frmPrintThumbnails::chkAddTitle_Click() {
    const bool on = chkAddTitle->isChecked();
    chkAppendPageNumber->setEnabled(on && !busy_);
    txtTitle->setEnabled(on && !busy_);
    cmdFont->setEnabled(on && !busy_);
}

void frmPrintThumbnails::cmdFont_Click() {
    const modCommonDialogAPI::tSelectedFont chosen = modCommonDialogAPI::fncShowFont(this, QStringLiteral("Arial"), -1);
    // A cancelled choice or one without a font name leaves both the font and its colour as they
    // were.
    if (chosen.blnCanceled != 0 || chosen.strFontName.isEmpty())
        return;
    QFont font(chosen.strFontName);
    font.setBold(chosen.blnBold != 0);
    font.setItalic(chosen.blnItalic != 0);
    font.setPointSize(std::max<int>(1, chosen.intSize));
    font.setStrikeOut(chosen.blnStrikeout != 0);
    font.setUnderline(chosen.blnUnderline != 0);
    lblFont->setFont(font);
    lblFontForeColor = chosen.lngColor;
}

void frmPrintThumbnails::cmdPageBackColor_Click() {
    modCommonDialogAPI::fncShowColorDialog(this, cmdPageBackColor);
}

// Entry 0 keeps the numbers of the last ratio, but subThumbnailChange ignores them while it is
// selected. Choosing "TV Screen 4:3" at a width of 320 sets the height to 320 / 800 * 600 = 240.
void frmPrintThumbnails::cboProportion_Click() {
    const int index = cboProportion->currentIndex();
    if (index >= 1 && index <= 2) {
        RatioW = kRatios[index].width;
        RatioH = kRatios[index].height;
    }
    // With a ratio chosen the height is derived anew from the width.
    txtResizeWidth_Change();
}

// Only raises the global stop flag; nothing is interrupted here, and a running loop ends when it
// checks the flag.
void frmPrintThumbnails::cmdCancel_Click() {
    modMain::gblnStopProcess = -1;
}

void frmPrintThumbnails::cmdExit_Click() {
    // This ends the modal run without passing through reject, so the pages are unloaded later by
    // the destructor.
    done(QDialog::Rejected);
}

// Escape and the window's close button arrive here. During a run the pages must not be unloaded,
// because the loop may still be working with them, so the first attempt only asks it to stop and
// the user has to close again.
void frmPrintThumbnails::reject() {
    if (busy_) {
        cmdCancel_Click();  // a running loop stops first; the dialog stays
        return;
    }
    Form_Unload();
    QDialog::reject();
}

void frmPrintThumbnails::Form_Unload() {
    // Closing through reject unloads the pages and the destructor then calls this again; the flag
    // makes the second call do nothing.
    if (unloaded_)
        return;
    unloaded_ = true;
    subUnloadPages();
}

// Appends a hidden page box and connects it to the shared event sink. The lists ib and
// eventCookies_ grow together, so an index means the same page in both. The returned reference
// stays valid when ib grows, since the list holds pointers to the boxes and not the boxes
// themselves.
ImageBoxAdapter& frmPrintThumbnails::fncLoadPage() {
    auto page = std::make_unique<ImageBoxAdapter>();
    QWidget* widget = page->box().Widget(picContainer);
    widget->hide();
    if (!ib.empty()) {
        // A new element takes the settings of page 1.
        bool autoZoom = false;
        double zoom = 100;
        ib[0]->box().Get_AutoZoom(autoZoom);
        ib[0]->box().Get_Zoom(zoom);
        page->box().Set_AutoZoom(autoZoom);
        // A fixed zoom is copied only when auto zoom is off, matching the two cases of
        // optZoom_Click.
        if (!autoZoom)
            page->box().Set_Zoom(zoom);
    }
    page->box().Set_ShowScrollBars(false);
    std::uint32_t cookie = 0;
    page->box().Advise(events_, cookie);
    eventCookies_.push_back(cookie);
    ib.push_back(std::move(page));
    return *ib.back();
}

// Removes pages from the end and keeps page 1, because the fit object, the zoom buttons and
// fncLoadPage need at least one box. Each box is disconnected with the last cookie before both
// lists drop their last element, which keeps them paired.
void frmPrintThumbnails::subUnloadPages() {
    while (ib.size() > 1) {
        ImageBoxAdapter& page = *ib.back();
        if (QWidget* widget = page.box().Widget())
            widget->hide();
        page.box().Unadvise(eventCookies_.back());
        eventCookies_.pop_back();
        ib.pop_back();
    }
    // If page index 4 was on view and one page remains, the view goes back to index 0; a larger
    // index would read past the list.
    if (std::size_t(intShownPage) >= ib.size())
        intShownPage = 0;
}

// Hides every page before showing the current one, so two never overlap in the container. The
// widget first gets the full size of its image and Form_Resize then fits it to the view. The
// counter starts at one: index 0 of three pages reads "Page 1 of 3".
void frmPrintThumbnails::subShowPage() {
    for (const auto& page : ib)
        page->box().Widget()->hide();
    ImageBoxAdapter& shown = *ib[std::size_t(intShownPage)];
    shown.box().Widget()->resize(shown.ImageWidth(), shown.ImageHeight());
    shown.box().Widget()->show();
    txtNavigation->setText(QStringLiteral("Page %1 of %2").arg(intShownPage + 1).arg(ib.size()));
    Form_Resize();
}

void frmPrintThumbnails::cmdFirst_Click() {
    intShownPage = 0;
    subShowPage();
}

void frmPrintThumbnails::cmdPrevious_Click() {
    // On the first page the index would become -1; the limit keeps it at 0 and the same page is
    // shown again.
    intShownPage = std::int16_t(std::max(0, intShownPage - 1));
    subShowPage();
}

void frmPrintThumbnails::cmdNext_Click() {
    // The limit intLastPage is the index of the last page and not the number of pages: with three
    // pages it is 2.
    intShownPage = std::int16_t(std::min<int>(intLastPage, intShownPage + 1));
    subShowPage();
}

void frmPrintThumbnails::cmdLast_Click() {
    intShownPage = intLastPage;
    subShowPage();
}

// Changes the page on view, not all pages. The label is filled after Form_Resize because with auto
// zoom the percentage depends on the size the page has been fitted to.
void frmPrintThumbnails::optZoom_Click(int index) {
    imagebox::ImageBox& page = ib[std::size_t(intShownPage)]->box();
    if (index == 0) {
        page.Set_AutoZoom(true);
    } else {
        page.Set_AutoZoom(false);
        page.Set_Zoom(100);
    }
    Form_Resize();
    double zoom = 100;
    page.Get_Zoom(zoom);
    lblZoom->setText(vb::CStr(zoom) + QStringLiteral(" %"));
}

// Qt calls this from its signal handling, and an exception must not pass out through that, so it
// ends here.
void frmPrintThumbnails::vsOriginal_Change() {
    try {
        modResize::subScrollImageVertical(*fit_, vsOriginal);
    } catch (...) {
        // Scrolling errors are ignored.
    }
}

void frmPrintThumbnails::hsOriginal_Change() {
    try {
        modResize::subScrollImageHorizontal(*fit_, hsOriginal);
    } catch (...) {
        // Scrolling errors are ignored.
    }
}

// The page boxes report the mouse in pixels; the panning helpers take twips, so the page
// follows the mouse's travel.
void frmPrintThumbnails::ib_OnMouseDown(std::int32_t x, std::int32_t y) {
    // The picture is drawn once, at the first press, and reused from then on.
    static const gdi::PicturePtr hand = gdi::Picture::fromImage(thumbHandPicture());
    const int twips = ui::twipsPerPixel();
    // At 15 twips to the pixel, a press at x = 10 is passed on as 150. Move and release use the
    // same widget from the fit object, so the three calls belong to one pan of the page on view.
    modGenericFunctions::subPanStart(fit_->widget(), hand, x * twips, y * twips);
}

void frmPrintThumbnails::ib_OnMouseMove(std::int32_t x, std::int32_t y) {
    const int twips = ui::twipsPerPixel();
    modGenericFunctions::subPanMove(fit_->widget(), x * twips, y * twips, hsOriginal, vsOriginal);
}

void frmPrintThumbnails::ib_OnMouseUp() {
    modGenericFunctions::subPanStop(fit_->widget());
}

void frmPrintThumbnails::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

// Both the minimum width and the layout take the side bar's width from here, so the room reserved
// for it and the room it gets agree.
int frmPrintThumbnails::fncSideBarWidth() const {
    return std::max(kSideBarWidth, sideBar_->sizeHint().width());
}

// Places all parts by hand, since the dialog has no layout of its own. It is also called directly
// after a page turn or a zoom change, when no resize event comes but the page has to be fitted
// again.
void frmPrintThumbnails::Form_Resize() {
    const int w = std::max(width(), minimumWidth());
    const int h = std::max(height(), minimumHeight());
    // This can lead to an inner call through the resize event. That call finds the size already
    // right and does not resize again, so the nesting ends there.
    if (w != width() || h != height())
        resize(w, h);
    const int side = fncSideBarWidth();
    sideBar_->setGeometry(0, 0, side, h);
    pageView_->setGeometry(side, 0, w - side, h);
    const int bar = vsOriginal->sizeHint().width();
    const int hsHeight = hsOriginal->sizeHint().height();
    const int viewW = pageView_->width();
    const int viewH = pageView_->height();
    // The heights add up to the view: of 600 pixels with a 17-pixel scroll bar, the container gets
    // 600 - 64 - 17 = 519, the scroll bar starts at 519 and the bottom bar at 536.
    picContainer->setGeometry(0, 0, viewW - bar, viewH - kBottomBarHeight - hsHeight);
    vsOriginal->setGeometry(viewW - bar, 0, bar, picContainer->height());
    hsOriginal->setGeometry(0, picContainer->height(), picContainer->width(), hsHeight);
    bottomBar_->setGeometry(0, picContainer->height() + hsHeight, picContainer->width(), kBottomBarHeight);
    optZoom[0]->setGeometry(4, 4, 40, 24);
    optZoom[1]->setGeometry(48, 4, 64, 24);
    lblZoom->setGeometry(4, 32, 108, 20);
    const QSize nav = navigation_->sizeHint();
    const int room = bottomBar_->width() - 116;
    // Centres the navigation in what the zoom buttons leave: with 500 pixels of room and 400
    // needed, it starts at 116 + 50 = 166. If it needs more than the room, it starts at 116 and is
    // cut to fit.
    navigation_->setGeometry(116 + std::max(0, (room - nav.width()) / 2), 2, std::min(room, nav.width()),
                             kBottomBarHeight - 4);
    try {
        modResize::subFitImageBox(picContainer, *fit_, vsOriginal, hsOriginal);
        modResize::subFitImageBox(picContainer, *fit_, vsOriginal, hsOriginal);
    } catch (...) {
        // A page without image has nothing to fit.
    }
}

}  // namespace pixmoor
