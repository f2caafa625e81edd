/*
 * Runs the modal print dialog. ShowPrintPreview builds it, Open loads the settings into members
 * and controls, and HandBack writes the members back after the dialog closes. Edits pass through
 * change handlers into the members; DrawPreview then measures the page on the shared printer,
 * applies fit and centring, and paints the page picture. FFitGuard and FUnitsGuard tell the
 * handlers that a field is being written by the dialog itself. Positions are held in centimetres,
 * page and image sizes in millimetres.
 */
#include "imagebox/zmImagePrintPreview/TfPrintPreview.h"

#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/icPrinters/icPrinters.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace pixmoor::imagebox {

namespace {

using C = TzmImage::TPreviewCaption;

// A field's number: the whole text (blanks around it allowed) with "." as decimal separator.
bool TextToNumber(const QString& text, double& value) {
    // Rejecting group separators makes "1,234" an error; the C locale would otherwise read it as
    // 1234.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(text.trimmed(), &ok);
    // The parser also accepts "inf" and "nan", which would spoil the layout arithmetic. `value` is
    // left alone on failure.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Truncation towards zero, held where an int can carry it.
int TruncPixels(double value) {
    // Converting a double outside the int range is undefined, and a typed position can be that
    // large.
    return int(std::clamp(value, -1.0e6, 1.0e6));
}

// The page picture never needs more of the image than twice its own size.
QImage PreviewSource(const TicBitmap& image) {
    QImage source = image.ToQImage();
    const int limit = 2 * TfPrintPreview::PreviewSize;
    if (source.width() > limit || source.height() > limit)
        source = source.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return source;
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// FImage may be a reduced copy, but the layout uses only FW and FH, so the reduction doesn't alter
// the printed size shown. Handlers are connected last, so that filling in the controls and
// captions doesn't set them off.
TfPrintPreview::TfPrintPreview(const TicBitmap& image, TzmPrintSize size, TPreviewCaptions captions,
                               QWidget* parent)
    : QDialog(parent), FImage(PreviewSource(image)), FW(size.W), FH(size.H) {
    CreateControls();
    ApplyCaptions(captions);
    ConnectHandlers();
}

TfPrintPreview::~TfPrintPreview() {
    // The child controls outlive this class's own members, because the base class destroys them,
    // so the timer and the event filters are cut off first.
    tmr1->stop();
    for (QLineEdit* field : {edtLeft, edtTop, edtScale})
        field->removeEventFilter(this);
}

void TfPrintPreview::CreateControls() {
    setFixedSize(632, 453);
    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(left, top, width, height);
    };
    imgPrev = new QLabel(this);
    place(imgPrev, 184, 8, PreviewSize, PreviewSize);
    imgPrev->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblPrinter = new QLabel(this);
    lblPrinter->move(8, 8);
    cboPrinter = new QComboBox(this);
    place(cboPrinter, 8, 32, 169, 21);
    lblPaperSize = new QLabel(this);
    lblPaperSize->move(8, 64);
    cboPaperSize = new QComboBox(this);
    cboPaperSize->setEditable(true);
    // Typed text must not become a list item, because list positions have to keep matching
    // FPaperCodes.
    cboPaperSize->setInsertPolicy(QComboBox::NoInsert);
    place(cboPaperSize, 8, 88, 169, 21);

    rdgOrientation = new QGroupBox(this);
    place(rdgOrientation, 8, 120, 169, 33);
    rdoPortrait = new QRadioButton(rdgOrientation);
    place(rdoPortrait, 8, 14, 76, 17);
    rdoLandscape = new QRadioButton(rdgOrientation);
    place(rdoLandscape, 88, 14, 76, 17);
    auto* orientation = new QButtonGroup(rdgOrientation);
    orientation->addButton(rdoPortrait, 0);
    orientation->addButton(rdoLandscape, 1);
    // idClicked follows user clicks only, so checking a button from Open doesn't lead to
    // rdgOrientationClick.
    connect(orientation, &QButtonGroup::idClicked, this,
            [this](int id) { Guarded([&] { rdgOrientationClick(id); }); });

    grpPosition = new QGroupBox(this);
    place(grpPosition, 8, 168, 169, 65);
    lblLeft = new QLabel(grpPosition);
    lblLeft->move(8, 16);
    lblTop = new QLabel(grpPosition);
    lblTop->move(56, 16);
    lblUnits = new QLabel(grpPosition);
    lblUnits->move(104, 16);
    edtLeft = new QLineEdit(QStringLiteral("00.00"), grpPosition);
    place(edtLeft, 8, 32, 41, 21);
    edtTop = new QLineEdit(QStringLiteral("00.00"), grpPosition);
    place(edtTop, 56, 32, 41, 21);
    cboUnits = new QComboBox(grpPosition);
    cboUnits->addItems({QStringLiteral("cm"), QStringLiteral("inch")});
    place(cboUnits, 104, 32, 49, 21);

    lblCopies = new QLabel(this);
    lblCopies->move(32, 248);
    edtCopies = new QLineEdit(QStringLiteral("1"), this);
    place(edtCopies, 72, 248, 41, 21);
    // The up-down control: its top arrow lowers a scroll bar's value, so the bar runs over
    // the negated copies (-1000 ... -1) and the top arrow adds a copy.
    updCopies = new QScrollBar(Qt::Vertical, this);
    updCopies->setRange(-1000, -1);
    updCopies->setPageStep(1);
    updCopies->setValue(-1);
    place(updCopies, 113, 248, 15, 21);

    lblScale = new QLabel(this);
    lblScale->move(32, 288);
    edtScale = new QLineEdit(QStringLiteral("100"), this);
    place(edtScale, 72, 288, 41, 21);
    lblScalepc = new QLabel(QStringLiteral("%"), this);
    place(lblScalepc, 120, 288, 8, 13);

    chkFit = new QCheckBox(this);
    place(chkFit, 40, 328, 113, 25);
    chkCentre = new QCheckBox(this);
    place(chkCentre, 40, 368, 121, 25);
    btnPrint = new QPushButton(this);
    place(btnPrint, 8, 408, 73, 33);
    btnCancel = new QPushButton(this);
    place(btnCancel, 96, 408, 73, 33);
    // Enter in a number field redraws; it never presses a button.
    btnPrint->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    tmr1 = new QTimer(this);
    // The timer isn't started until Open.
    tmr1->setInterval(1000);

    setTabOrder(cboPrinter, rdgOrientation);
    setTabOrder(rdoLandscape, edtLeft);
    setTabOrder(edtLeft, edtTop);
    setTabOrder(edtTop, cboUnits);
    setTabOrder(cboUnits, edtCopies);
    setTabOrder(edtCopies, edtScale);
    setTabOrder(edtScale, btnPrint);
    setTabOrder(btnPrint, btnCancel);
    setTabOrder(btnCancel, updCopies);
    setTabOrder(updCopies, chkFit);
    setTabOrder(chkFit, chkCentre);
    setTabOrder(chkCentre, cboPaperSize);
}

void TfPrintPreview::ApplyCaptions(TPreviewCaptions captions) {
    setWindowTitle(captions[C::PDS_Title]);
    // The two arrays run in parallel: entry i of `labelCaptions` is the text for entry i of
    // `labels`. The second member of a pair is the control that gets the focus when the label's
    // shortcut is pressed.
    const std::pair<QLabel*, QWidget*> labels[] = {
        {lblPrinter, cboPrinter}, {lblPaperSize, cboPaperSize}, {lblLeft, edtLeft},
        {lblTop, edtTop},         {lblUnits, cboUnits},         {lblCopies, edtCopies},
        {lblScale, edtScale}};
    const C labelCaptions[] = {C::PDS_Printer, C::PDS_Paper,  C::PDS_Left, C::PDS_Top,
                               C::PDS_Units,   C::PDS_Copies, C::PDS_Scale};
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        labels[i].first->setText(captions[labelCaptions[i]]);
        labels[i].first->setBuddy(labels[i].second);
        // The labels were only moved, not sized, when they were created, so they take their size
        // from the text here.
        labels[i].first->adjustSize();
    }
    rdgOrientation->setTitle(captions[C::PDS_Orientation]);
    rdoPortrait->setText(captions[C::PDS_Portrait]);
    rdoLandscape->setText(captions[C::PDS_Landscape]);
    grpPosition->setTitle(captions[C::PDS_Position]);
    chkFit->setText(captions[C::PDS_Fit]);
    chkCentre->setText(captions[C::PDS_Centre]);
    btnPrint->setText(captions[C::PDS_Print]);
    btnCancel->setText(captions[C::PDS_Cancel]);
    // Kept for Open, which passes it to FillPaperSizes as the name of paper code 0.
    FPaperDefault = captions[C::PDS_PaperDefault];
}

void TfPrintPreview::ConnectHandlers() {
    connect(btnPrint, &QPushButton::clicked, this, &TfPrintPreview::btnPrintClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfPrintPreview::btnCancelClick);
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, &TfPrintPreview::cboPrinterChange);
    // Handlers that reach the printer go through Guarded, since reading the page can throw.
    connect(cboPaperSize, &QComboBox::currentTextChanged, this,
            [this] { Guarded([this] { cboPaperSizeChange(); }); });
    connect(cboUnits, &QComboBox::currentIndexChanged, this, &TfPrintPreview::cboUnitsChange);
    connect(edtLeft, &QLineEdit::textChanged, this, &TfPrintPreview::edtLeftChange);
    connect(edtTop, &QLineEdit::textChanged, this, &TfPrintPreview::edtTopChange);
    connect(edtScale, &QLineEdit::textChanged, this, &TfPrintPreview::edtScaleChange);
    connect(edtCopies, &QLineEdit::textChanged, this, &TfPrintPreview::edtCopiesChange);
    // The bar holds negated copies, so -3 becomes "3". The text change runs edtCopiesChange, which
    // sets the bar with its signals blocked and so ends the round trip.
    connect(updCopies, &QScrollBar::valueChanged, this,
            [this](int value) { edtCopies->setText(QString::number(-value)); });
    connect(chkFit, &QCheckBox::toggled, this, [this] { Guarded([this] { chkFitClick(); }); });
    connect(chkCentre, &QCheckBox::toggled, this,
            [this] { Guarded([this] { chkCentreClick(); }); });
    connect(tmr1, &QTimer::timeout, this, [this] { Guarded([this] { Ontmr1Timer(); }); });
    for (QLineEdit* field : {edtLeft, edtTop, edtScale})
        field->installEventFilter(this);
}

template <class Work>
void TfPrintPreview::Guarded(Work&& work) {
    // An exception must not travel through Qt's event loop. The first one is stored, the timer is
    // stopped and the dialog is closed, and ShowPrintPreview throws it again once exec has
    // returned. After that no further guarded work runs.
    if (FFailure)
        return;
    try {
        work();
    } catch (...) {
        FFailure = std::current_exception();
        tmr1->stop();
        reject();
    }
}

bool TfPrintPreview::eventFilter(QObject* watched, QEvent* event) {
    using Handlers = std::array<void (TfPrintPreview::*)(), 2>;
    using KeyHandler = void (TfPrintPreview::*)(int);
    // Slot 0 is called when the field loses the focus and slot 1 when a mouse button is released
    // over it.
    Handlers exitAndClick{};
    KeyHandler keyDown = nullptr;
    if (watched == edtLeft) {
        exitAndClick = {&TfPrintPreview::edtLeftExit, &TfPrintPreview::edtLeftClick};
        keyDown = &TfPrintPreview::edtLeftKeyDown;
    } else if (watched == edtTop) {
        exitAndClick = {&TfPrintPreview::edtTopExit, &TfPrintPreview::edtTopClick};
        keyDown = &TfPrintPreview::edtTopKeyDown;
    } else if (watched == edtScale) {
        exitAndClick = {&TfPrintPreview::edtScaleExit, &TfPrintPreview::edtScaleClick};
        keyDown = &TfPrintPreview::edtScaleKeyDown;
    } else {
        return QDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::FocusOut:
            Guarded([&] { (this->*exitAndClick[0])(); });
            break;
        case QEvent::MouseButtonRelease:
            Guarded([&] { (this->*exitAndClick[1])(); });
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            Guarded([&] { (this->*keyDown)(key); });
            break;
        }
        default:
            break;
    }
    // The event is passed on after the handler has run, so the field still does its normal
    // editing.
    return QDialog::eventFilter(watched, event);
}

void TfPrintPreview::Open(const TzmPrintSettings& settings) {
    tmr1->start();
    FOrientation = settings.PrintOrientation == poLandscape ? 1 : 0;
    FPrinterIndex = settings.PrinterIndex;
    // The members have to be set before the matching list is filled, because the fill routines
    // read FPrinterIndex and FPaperSize to choose the current entry.
    FillPrinters();

    FPaperSize = settings.PrintPaperSize();
    FPaperSource = settings.PrintPaperSource();
    FillPaperSizes(FPaperDefault);

    FUnits = settings.Inches() ? 1 : 0;
    FLeft = settings.LeftCm;
    FTop = settings.TopCm;
    ShowPosition();

    FCopies = settings.PrintCopies();
    {
        // Blocked so that the bar doesn't write the field by itself; the next statement does that
        // and also runs the handler.
        const QSignalBlocker quiet(updCopies);
        updCopies->setValue(-std::clamp(FCopies, 1, 1000));
    }
    // This brings FCopies into range too. With 0 copies in the settings the bar stops at -1, the
    // field gets "1", and edtCopiesChange stores 1 in FCopies.
    WriteField(edtCopies, QString::number(-updCopies->value()), &TfPrintPreview::edtCopiesChange);

    FScale = settings.PrintScale();
    WriteField(edtScale, WholeNumber(FScale), &TfPrintPreview::edtScaleChange);

    FUnitsGuard = false;
    FFitGuard = false;
    // The boxes come after the fields, because a field written outside FitToPage and CentreOnPage
    // can uncheck them. Checking one already draws through its handler.
    chkFit->setChecked(settings.PrintFit);
    chkCentre->setChecked(settings.PrintCentre);
    (FOrientation == 1 ? rdoLandscape : rdoPortrait)->setChecked(true);
    // Needed even when no box was checked above, as nothing has been drawn in that case.
    DrawPreview();
}

void TfPrintPreview::HandBack(TzmPrintSettings& settings) const {
    settings.PrintOrientation = FOrientation == 1 ? poLandscape : poPortrait;
    settings.PrinterIndex = FPrinterIndex;
    settings.LeftCm = FLeft;
    settings.TopCm = FTop;
    settings.StoreConfirmed(FCopies, FScale, FPaperSize, FPaperSource);
    settings.PrintFit = chkFit->isChecked();
    settings.PrintCentre = chkCentre->isChecked();
}

QString TfPrintPreview::WholeNumber(double value) {
    // The clamp keeps the value within what the 64-bit conversion can hold. Halves go to the even
    // neighbour in the default rounding mode, so 62.5 is shown as 62.
    return QString::number(std::int64_t(std::nearbyint(std::clamp(value, -1.0e15, 1.0e15))));
}

void TfPrintPreview::WriteField(QLineEdit* field, const QString& text,
                                void (TfPrintPreview::*change)()) {
    // setText sends no textChanged when the text is the same, so the handler is called directly
    // then. The member behind the field is thus updated in both cases.
    if (field->text() != text)
        field->setText(text);
    else
        (this->*change)();
}

void TfPrintPreview::FillPrinters() {
    TPrinter& printer = Printer();
    {
        // Clearing and filling moves the current index, and without the blocker cboPrinterChange
        // would overwrite FPrinterIndex.
        const QSignalBlocker quiet(cboPrinter);
        cboPrinter->clear();
        cboPrinter->addItems(printer.Printers());
    }
    printer.SetPrinterIndex(FPrinterIndex);
    const QSignalBlocker quiet(cboPrinter);
    // ListedIndex is read after the wanted printer has been selected. FPrinterIndex keeps the
    // value from the settings until the user picks another entry.
    cboPrinter->setCurrentIndex(printer.ListedIndex());
}

void TfPrintPreview::FillPaperSizes(const QString& defaultCaption) {
    const QSignalBlocker quiet(cboPaperSize);
    cboPaperSize->clear();
    FPaperCodes.clear();
    FCustomPaperSize = 0;
    // A negative size shows the first entry, while -1 here means that no entry has matched yet.
    int current = FPaperSize < 0 ? 0 : -1;
    for (std::int32_t code = 0; code < 12; ++code) {
        const char* name = icPrinters::PaperSizeNames[code];
        // Codes without a name are skipped, so a list position can differ from its code.
        // FPaperCodes records the code for each named position.
        if (*name == '\0')
            continue;
        if (code == FPaperSize)
            current = cboPaperSize->count();
        cboPaperSize->addItem(code == 0 ? defaultCaption : QString::fromUtf8(name));
        FPaperCodes.push_back(code);
    }
    // A positive code missing from the list gets an entry of its own after the named ones: 256
    // appears as "Custom Size (256)". It has no place in FPaperCodes and is remembered in
    // FCustomPaperSize.
    if (FPaperSize > 0 && current < 0) {
        FCustomPaperSize = FPaperSize;
        current = cboPaperSize->count();
        cboPaperSize->addItem(QStringLiteral("Custom Size (%1)").arg(FPaperSize));
    }
    cboPaperSize->setCurrentIndex(current);
}

void TfPrintPreview::ShowPosition() {
    {
        const QSignalBlocker quiet(cboUnits);
        cboUnits->setCurrentIndex(FUnits);
    }
    // 2.54 cm is shown as "1.000" in inches. Unless FUnitsGuard is set, the written text is read
    // back, so FLeft and FTop take on the three-decimal rounding.
    const double factor = FUnits == 1 ? 1 / 2.54 : 1.0;
    WriteField(edtLeft, QString::asprintf("%5.3f", FLeft * factor), &TfPrintPreview::edtLeftChange);
    WriteField(edtTop, QString::asprintf("%5.3f", FTop * factor), &TfPrintPreview::edtTopChange);
}

void TfPrintPreview::FitToPage() {
    // While this is set, the field handlers store the new values without unchecking the boxes.
    FFitGuard = true;
    // The side that takes the larger share of the page decides. A 100 x 100 mm image on a 200 x
    // 280 mm page fills 0.5 of the width and about 0.36 of the height, so the width gives 200
    // percent.
    FScale = FH / FPH >= FW / FPW ? FPH * 100 / FH : FPW * 100 / FW;
    // The handler reads the rounded text back, so a computed 66.7 becomes a scale of 67.
    WriteField(edtScale, WholeNumber(FScale), &TfPrintPreview::edtScaleChange);
    FLeft = 0;
    FTop = 0;
    ShowPosition();
    FFitGuard = false;
}

void TfPrintPreview::CentreOnPage() {
    FFitGuard = true;
    // Half of the free space, turned from millimetres into centimetres, hence the 20: a 210 mm
    // page with a 100 mm wide image leaves 110, so the margin is 5.5 cm. An image larger than the
    // page starts at 0.
    const double left = (FPW - FW * FScale / 100) / 20;
    const double top = (FPH - FH * FScale / 100) / 20;
    FLeft = left >= 0 ? left : 0;
    FTop = top >= 0 ? top : 0;
    ShowPosition();
    FFitGuard = false;
}

void TfPrintPreview::ReadPage() {
    TPrinter& printer = Printer();
    printer.SetPrinterIndex(FPrinterIndex);
    printer.RefreshPrinterSettings();
    FResolution = printer.Resolution();
    printer.SetPaperSize(FPaperSize);
    printer.SetPaperSource(FPaperSource);
    // Tested before the resolution is used as a divisor below.
    if (FResolution <= 0)
        throw EImageBoxError(QStringLiteral("Operation not supported on selected printer"));
    // Pixels over pixels per inch give inches, and 25.4 makes them millimetres: 4800 pixels at 600
    // are 203.2 mm.
    const double across = printer.PageWidth() * 25.4 / FResolution;
    const double down = printer.PageHeight() * 25.4 / FResolution;
    // The printer's own orientation isn't changed here; when it differs from the dialog's choice,
    // the two page sides are swapped.
    const bool same = printer.Landscape() == (FOrientation == 1);
    FPW = same ? across : down;
    FPH = same ? down : across;
}

void TfPrintPreview::DrawPreview() {
    ReadPage();
    // Written as a negated test so that a NaN is refused as well. The previous picture then stays.
    if (!(FPW > 0 && FPH > 0))
        return;
    // Fit has to come before centring: it changes the scale and sets the position to 0, and
    // centring then works from that new scale.
    if (chkFit->isChecked())
        FitToPage();
    if (chkCentre->isChecked())
        CentreOnPage();

    const int most = 4 * PreviewSize;
    // Portrait fixes the height and landscape the width at PreviewSize; the other side follows the
    // page's proportions. The limits of 1 and four times PreviewSize keep the picture from being
    // empty or huge for extreme page shapes.
    const int width = FOrientation == 1 ? PreviewSize : TruncPixels(PreviewSize * FPW / FPH);
    const int height = FOrientation == 1 ? TruncPixels(PreviewSize * FPH / FPW) : PreviewSize;
    FPicture =
        QImage(std::clamp(width, 1, most), std::clamp(height, 1, most), QImage::Format_RGB32);
    const int w = FPicture.width();
    const int h = FPicture.height();
    FPicture.fill(Qt::white);
    QPainter painter(&FPicture);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, w - 1, h - 1);
    // FLeft * 10 is in millimetres, and dividing by FPW makes it a share of the page, which is
    // then scaled to the picture inside its border.
    const int left = TruncPixels(FLeft * 10 / FPW * (w - 2) + 2);
    const int top = TruncPixels(FTop * 10 / FPH * (h - 2) + 2);
    const int right = TruncPixels((FW * FScale / 100 + FLeft * 10) / FPW * (w - 2));
    const int bottom = TruncPixels((FH * FScale / 100 + FTop * 10) / FPH * (h - 2));
    // An image squeezed to nothing by a tiny scale has no rectangle to draw, so only the empty
    // page appears.
    if (right > left && bottom > top) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(left, top, right - left, bottom - top), FImage);
    }
    // Painting has to be finished before the picture is converted for the label.
    painter.end();
    imgPrev->setPixmap(QPixmap::fromImage(FPicture));
}

void TfPrintPreview::btnPrintClick() {
    accept();
}

void TfPrintPreview::btnCancelClick() {
    reject();
}

void TfPrintPreview::rdgOrientationClick(int index) {
    FOrientation = index == 1 ? 1 : 0;
    DrawPreview();
}

void TfPrintPreview::cboPrinterChange() {
    // Only the index is stored. The next timer tick selects this printer through ReadPage and
    // redraws if the page or resolution differs.
    FPrinterIndex = cboPrinter->currentIndex();
}

void TfPrintPreview::cboPaperSizeChange() {
    const QString text = cboPaperSize->currentText();
    const int named = int(FPaperCodes.size());
    // The box is editable, so the text may match no entry, for instance while a name is half
    // typed. Such text, and the custom entry itself, give FCustomPaperSize, which is 0 if the list
    // has no custom entry.
    std::int32_t code = FCustomPaperSize;
    for (int i = 0; i < named; ++i) {
        if (cboPaperSize->itemText(i) == text) {
            code = FPaperCodes[std::size_t(i)];
            break;
        }
    }
    FPaperSize = code;
    Printer().SetPaperSize(code);
}

void TfPrintPreview::cboUnitsChange() {
    const int units = cboUnits->currentIndex() == 1 ? 1 : 0;
    if (units == FUnits)
        return;
    FUnits = units;
    // Only the display changes, so the text must not be read back: 1 cm shows as "0.394" inch,
    // which would come back as 1.00076 cm.
    FUnitsGuard = true;
    ShowPosition();
    FUnitsGuard = false;
}

void TfPrintPreview::PositionChanged(QLineEdit* field, double& valueCm) {
    if (FUnitsGuard)
        return;
    double value = 0;
    if (!TextToNumber(field->text(), value)) {
        // Text that isn't a number, including an emptied field, is replaced by the last stored
        // position.
        ShowPosition();
        return;
    }
    valueCm = FUnits == 1 ? value * 2.54 : value;
    // A position typed by the user contradicts both automatic placements, so they are switched
    // off.
    if (!FFitGuard) {
        chkFit->setChecked(false);
        chkCentre->setChecked(false);
    }
}

void TfPrintPreview::edtLeftChange() {
    PositionChanged(edtLeft, FLeft);
}

void TfPrintPreview::edtTopChange() {
    PositionChanged(edtTop, FTop);
}

void TfPrintPreview::edtLeftExit() {
    // Rewrites both fields in the three-decimal form before drawing, which is why the top field
    // can share this method.
    ShowPosition();
    DrawPreview();
}

void TfPrintPreview::edtTopExit() {
    edtLeftExit();
}

void TfPrintPreview::edtLeftKeyDown(int key) {
    if (IsEnter(key))
        edtLeftExit();
}

void TfPrintPreview::edtTopKeyDown(int key) {
    edtLeftKeyDown(key);
}

void TfPrintPreview::edtLeftClick() {
    DrawPreview();
}

void TfPrintPreview::edtTopClick() {
    DrawPreview();
}

void TfPrintPreview::edtScaleChange() {
    double value = 0;
    // A scale of 0 or less would print nothing: refused like text that is not a number.
    if (!TextToNumber(edtScale->text(), value) || value > 2000 || value <= 0) {
        const QString shown = WholeNumber(FScale);
        // The comparison ends the recursion when FScale itself is refused. FitToPage can compute
        // 2500, whose text fails the test but already equals `shown`, so FScale keeps that value.
        if (edtScale->text() != shown)
            edtScale->setText(shown);
        return;
    }
    FScale = value;
    // A scale entered by the user ends fitting but leaves centring on, since centring works with
    // any scale.
    if (!FFitGuard)
        chkFit->setChecked(false);
}

void TfPrintPreview::edtScaleExit() {
    DrawPreview();
}

void TfPrintPreview::edtScaleClick() {
    DrawPreview();
}

void TfPrintPreview::edtScaleKeyDown(int key) {
    if (IsEnter(key))
        DrawPreview();
}

void TfPrintPreview::edtCopiesChange() {
    bool ok = false;
    const int value = edtCopies->text().trimmed().toInt(&ok);
    // No copies would print nothing: refused like text that is not a whole number.
    if (!ok || value <= 0) {
        const QString shown = QString::number(FCopies);
        if (edtCopies->text() != shown)
            edtCopies->setText(shown);
        return;
    }
    FCopies = value;
    // The field may go beyond the bar's range. With 2000 typed the bar stops at -1000, and
    // unblocked it would write "1000" over the user's text.
    const QSignalBlocker quiet(updCopies);
    updCopies->setValue(-std::clamp(value, 1, 1000));
}

void TfPrintPreview::chkFitClick() {
    // Unchecking needs no redraw, because the scale and position stay as fitting left them.
    if (chkFit->isChecked())
        DrawPreview();
}

void TfPrintPreview::chkCentreClick() {
    if (chkCentre->isChecked())
        DrawPreview();
}

void TfPrintPreview::Ontmr1Timer() {
    // ReadPage overwrites these members, so the old values are saved first. Polling this way picks
    // up a newly chosen printer or paper without redrawing on every tick.
    const int resolution = FResolution;
    const double pw = FPW;
    const double ph = FPH;
    ReadPage();
    if (resolution != FResolution || pw != FPW || ph != FPH)
        DrawPreview();
}

bool ShowPrintPreview(TzmPrintSettings& settings, const TicBitmap& image, TzmPrintSize size,
                      TPreviewCaptions captions) {
    TfPrintPreview dialog(image, size, captions);
    dialog.Open(settings);
    // A guarded handler can already have failed during Open, and the dialog isn't shown then.
    const bool print = !dialog.Failure() && dialog.exec() == QDialog::Accepted;
    if (dialog.Failure())
        std::rethrow_exception(dialog.Failure());
    // The settings are updated after Cancel as well as after Print; only the return value tells
    // the two apart. A failure leaves them untouched, as it is thrown before this.
    dialog.HandBack(settings);
    return print;
}

}  // namespace pixmoor::imagebox
