/*
 * Builds the dialog that collects the options of a web album and starts its generation. The
 * constructor lays out the groups through the build methods, fixes the size and then fills the
 * controls from the record gAlbum. While the dialog is open the controls hold the choices, apart
 * from the two picture indexes and names, which click handlers keep in members. Generate writes
 * the choices back to gAlbum and passes the basket's page list to fncGenerateAlbum; Cancel and
 * Escape skip that step. Form_Unload runs on both ways out and again from the destructor, but
 * takes effect once.
 */
#include "generators/frmAlbum.h"

#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "batch/dialogs/NumberField.h"
#include "core/dialogs/modBrowseForFolder.h"
#include "core/dialogs/modCommonDialog.h"
#include "core/dialogs/modCommonDialogAPI.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modButtonPicture.h"
#include "core/helpers/modFileSystem.h"
#include "core/helpers/modFontsCombo.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modSpecialFolders.h"
#include "generators/AlbumResources.h"
#include "generators/frmInsertMetadata.h"
#include "platform/gdi/Picture.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace pixmoor {
namespace {

constexpr const char* kMetadataFilter = "Metadata basket file (*.mbf)|*.mbf";

// The settings record keeps its switches as bytes, and subLoadSettings counts just the value 1 as
// on.
std::uint8_t albumFlag(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

int albumClamp(int value, int low, int high) {
    return std::clamp(value, low, high);
}

// A hidden picture box holding a standard icon, the picture of a basket button.
ui::PictureBox* albumButtonPicture(QWidget* parent, QStyle::StandardPixmap icon) {
    auto* box = new ui::PictureBox(parent);
    box->setAutoSize(true);
    const QImage image = parent->style()->standardIcon(icon).pixmap(16, 16).toImage();
    // RGB32 has no transparency, so the icon is painted over a white ground instead of being
    // converted directly.
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        // The inner block ends the painter before the image is handed on, since an image should
        // not be copied while a painter is still active on it.
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, image);
    }
    box->setPicture(gdi::Picture::fromImage(onWhite));
    box->hide();
    return box;
}

}  // namespace

// The order of steps matters: the build methods create the controls, the size is fixed while the
// panels still count as visible, and Form_Load comes last because it fills and hides controls. The
// window flags ask for a title bar without the system buttons, so the dialog offers its own two
// buttons for leaving.
frmAlbum::frmAlbum(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Generate web album");
    setFont(QFont("Tahoma", 8));

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildThumbnails());
    left->addWidget(buildBorderAndFont());
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(buildBackgrounds());
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(buildMetadata());
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buildOutput());
    auto* buttons = new QHBoxLayout;
    cmdGenerate = new QPushButton("Generate", this);
    cmdGenerate->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    buttons->addStretch();
    buttons->addWidget(cmdGenerate);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // Owned by the dialog through the unique pointer and released with it.
    ib = std::make_unique<ImageBoxAdapter>();

    connect(cmdGenerate, &QPushButton::clicked, this, &frmAlbum::cmdGenerate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAlbum::cmdCancel_Click);
    // Keeps the number beside the slider in step. The signal is silent when the value does not
    // change, so subLoadSettings also sets the label itself.
    connect(sldQuality, &QSlider::valueChanged, this,
            [this](int value) { lblJPGQuality->setText(QString::number(value)); });

    // The layout has to be worked out before sizeHint is read. Panels that Form_Load hides are
    // still counted here, which leaves room for whichever panel is shown later.
    layout->activate();
    setFixedSize(sizeHint());
    // Subtracting the dialog's own centre turns the screen's centre into a top left corner: a
    // screen centre at x 960 and a width of 600 give 960 - 299 = 661.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Form_Load();
}

frmAlbum::~frmAlbum() {
    // Covers a dialog destroyed without its buttons being used, for instance together with its
    // owner. The child buttons still exist here, as Qt deletes children after this body has run.
    Form_Unload();
}

// The dialog deletes itself when it closes, so the returned pointer is good until then, and the
// caller must neither delete it afterwards nor keep it longer. The dialog is not modal, and the
// call returns while it is still open.
frmAlbum* frmAlbum::subShowAlbum(QWidget* owner) {
    auto* dialog = new frmAlbum(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
    return dialog;
}

// Makes a text field and its scroll bar and ties them together with a NumberField that is given
// the range. The scroll bar comes back through the reference spin, the field as the result, and
// both belong to parent. The thumbnail width, for example, runs from 30 to 300 and starts at 100.
QLineEdit* frmAlbum::newNumberField(QWidget* parent, QScrollBar*& spin, std::int16_t minimum,
                                    std::int16_t maximum, int maxLength, const char* refill,
                                    int initial) {
    auto* field = new QLineEdit(parent);
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(maxLength == 1 ? 24 : 40);
    spin = new QScrollBar(Qt::Vertical, parent);
    spin->setFixedHeight(22);
    spin->setSingleStep(1);
    spin->setPageStep(1);
    const QString text = QString::fromLatin1(refill);
    // The lambda holds its own copy of the text, because it can be called after this method has
    // returned. No pointer to the NumberField is kept: subLoadSettings gets it back with findChild
    // on the field, so it has to remain a child of that field.
    auto* number = new NumberField(field, spin, nullptr,
                                   {minimum, maximum, maxLength, [text] { return text; }});
    number->setValue(initial);
    return field;
}

// While the dialog is open, the button's back colour is where the chosen colour is kept;
// subLoadSettings sets it and subSaveSettings reads it.
ui::CommandButton* frmAlbum::newColourButton(const QString& caption, QWidget* parent,
                                             void (frmAlbum::*handler)()) {
    auto* button = new ui::CommandButton(caption, parent);
    button->setMinimumHeight(22);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

QWidget* frmAlbum::buildThumbnails() {
    auto* frame = new QGroupBox("Thumbnails", this);
    auto* grid = new QGridLayout(frame);
    // The limits of the number fields are repeated in the table of subLoadSettings, so a changed
    // range has to be changed in both places.
    TThumbnailWidth = newNumberField(frame, TThumbnailWidthD, 30, 300, 0, "80", 100);
    TthumbnailHeight = newNumberField(frame, TthumbnailHeightD, 30, 300, 0, "80", 100);
    TPicturesPerRow = newNumberField(frame, TPicturesPerRowD, 2, 8, 1, "8", 5);
    chkResample = new QCheckBox("Resample", frame);
    CShowFileName = new QCheckBox("Show File Name", frame);
    CShowImageResolution = new QCheckBox("Show Image Resolution", frame);
    const auto pair = &NumberField::fncFieldRow;
    grid->addWidget(new QLabel("Width", frame), 0, 0);
    grid->addLayout(pair(TThumbnailWidth, TThumbnailWidthD), 0, 1);
    grid->addWidget(new QLabel("Height", frame), 1, 0);
    grid->addLayout(pair(TthumbnailHeight, TthumbnailHeightD), 1, 1);
    grid->addWidget(chkResample, 2, 0, 1, 2);
    grid->addWidget(new QLabel("Thumbnails Per Row:", frame), 3, 0);
    grid->addLayout(pair(TPicturesPerRow, TPicturesPerRowD), 3, 1);
    grid->addWidget(CShowFileName, 4, 0, 1, 2);
    grid->addWidget(CShowImageResolution, 5, 0, 1, 2);
    return frame;
}

QWidget* frmAlbum::buildBorderAndFont() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto pair = &NumberField::fncFieldRow;

    auto* border = new QGroupBox("Border", box);
    auto* borderGrid = new QGridLayout(border);
    TBorderSize = newNumberField(border, TBorderSizeD, 0, 8, 1, "8", 2);
    BorderColor = newColourButton("Border Color", border, &frmAlbum::BorderColor_Click);
    borderGrid->addWidget(new QLabel("Size", border), 0, 0);
    borderGrid->addLayout(pair(TBorderSize, TBorderSizeD), 0, 1);
    borderGrid->addWidget(BorderColor, 1, 0, 1, 2);
    layout->addWidget(border);

    auto* font = new QGroupBox("Font", box);
    auto* fontGrid = new QGridLayout(font);
    cboFonts = new QComboBox(font);
    // Editable, so that a stored font name missing from the list can still be shown and saved.
    cboFonts->setEditable(true);
    cboFonts->setInsertPolicy(QComboBox::InsertAlphabetically);
    cboFontSize = new QComboBox(font);
    cmdFontColor = newColourButton("Forecolor", font, &frmAlbum::cmdFontColor_Click);
    fontGrid->addWidget(new QLabel("Family", font), 0, 0);
    fontGrid->addWidget(cboFonts, 0, 1);
    fontGrid->addWidget(new QLabel("Size", font), 1, 0);
    fontGrid->addWidget(cboFontSize, 1, 1);
    fontGrid->addWidget(cmdFontColor, 2, 0, 1, 2);
    layout->addWidget(font);

    auto* container = new QGroupBox("Container Border", box);
    auto* containerGrid = new QGridLayout(container);
    TableBorderSize = newNumberField(container, TableBorderSizeD, 0, 8, 1, "8", 2);
    CellBorderColor = newColourButton("color", container, &frmAlbum::CellBorderColor_Click);
    containerGrid->addWidget(new QLabel("Size", container), 0, 0);
    containerGrid->addLayout(pair(TableBorderSize, TableBorderSizeD), 0, 1);
    containerGrid->addWidget(CellBorderColor, 1, 0, 1, 2);
    layout->addWidget(container);
    return box;
}

QWidget* frmAlbum::buildBackgrounds() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Five picture options showing samples of the background pictures.
    const auto pictureOptions = [this](QWidget* panel, std::array<QRadioButton*, 5>& options,
                                       const std::array<const char*, 5>& names) {
        auto* group = new QButtonGroup(this);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 5; ++i) {
            options[i] = new QRadioButton(panel);
            const QString name = QString::fromLatin1(names[i]);
            const QImage sample = AlbumResources::fncPicture(name);
            // A picture that cannot be loaded leaves its option without an icon; the tooltip still
            // names it.
            if (!sample.isNull()) {
                options[i]->setIcon(QPixmap::fromImage(sample.scaled(24, 24)));
                options[i]->setIconSize(QSize(24, 24));
            }
            // Named by its colour: "VIOLET_BG.GIF" is the violet gradient.
            const QString colour = name.section(QLatin1Char('_'), 0, 0).toLower();
            options[i]->setToolTip(colour.left(1).toUpper() + colour.mid(1) + QStringLiteral(" gradient"));
            // The ids 0 to 4 are also the indexes into options and names and the numbers stored in
            // gAlbum, so reordering the names would give a stored choice another picture.
            group->addButton(options[i], i);
            row->addWidget(options[i]);
        }
        return group;
    };

    auto* page = new QGroupBox("Page Background", box);
    auto* pageLayout = new QVBoxLayout(page);
    pageStyleGroup_ = new QButtonGroup(this);
    // The position in the array is the stored page style: 0 for the pictures, 1 for the plain
    // colour.
    optPageStyle = {new QRadioButton("Gradient", page), new QRadioButton("Plain color", page)};
    auto* pageStyles = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        pageStyleGroup_->addButton(optPageStyle[i], i);
        pageStyles->addWidget(optPageStyle[i]);
    }
    pageLayout->addLayout(pageStyles);
    // Of this panel and picPageColor, optPageStyle_Click shows one at a time.
    picPageImage = new QWidget(page);
    pageImageGroup_ = pictureOptions(picPageImage, optPageImage, AlbumResources::kPagePictures);
    picPageColor = new QWidget(page);
    auto* pageColour = new QHBoxLayout(picPageColor);
    pageColour->setContentsMargins(0, 0, 0, 0);
    AlbumBackground = newColourButton("Specify a background color", picPageColor,
                                      &frmAlbum::AlbumBackground_Click);
    pageColour->addWidget(AlbumBackground);
    pageLayout->addWidget(picPageImage);
    pageLayout->addWidget(picPageColor);
    layout->addWidget(page);

    auto* container = new QGroupBox("Thumbnail container background", box);
    auto* containerLayout = new QVBoxLayout(container);
    containerGroup_ = new QButtonGroup(this);
    // The position is again the stored style: 0 gradient, 1 transparent, 2 colour. Transparent
    // needs no choice of its own and so has no panel.
    optContainerBackground = {new QRadioButton("Gradient", container),
                              new QRadioButton("Transparent", container),
                              new QRadioButton("Color", container)};
    auto* styles = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        containerGroup_->addButton(optContainerBackground[i], i);
        styles->addWidget(optContainerBackground[i]);
    }
    containerLayout->addLayout(styles);
    picContainerBackgroundImage = new QWidget(container);
    containerImageGroup_ =
        pictureOptions(picContainerBackgroundImage, optContainerImage, AlbumResources::kCellPictures);
    picContainerBackgroundColor = new QWidget(container);
    auto* cellColour = new QHBoxLayout(picContainerBackgroundColor);
    cellColour->setContentsMargins(0, 0, 0, 0);
    cmdContainerBackground = newColourButton("Specify a background color", picContainerBackgroundColor,
                                             &frmAlbum::cmdContainerBackground_Click);
    cellColour->addWidget(cmdContainerBackground);
    containerLayout->addWidget(picContainerBackgroundImage);
    containerLayout->addWidget(picContainerBackgroundColor);
    layout->addWidget(container);

    // idClicked is sent for a user's click but not for setChecked, so subLoadSettings has to call
    // these four handlers itself after checking an option.
    connect(pageStyleGroup_, &QButtonGroup::idClicked, this, &frmAlbum::optPageStyle_Click);
    connect(pageImageGroup_, &QButtonGroup::idClicked, this, &frmAlbum::optPageImage_Click);
    connect(containerGroup_, &QButtonGroup::idClicked, this, &frmAlbum::optContainerBackground_Click);
    connect(containerImageGroup_, &QButtonGroup::idClicked, this, &frmAlbum::optContainerImage_Click);
    return box;
}

QWidget* frmAlbum::buildMetadata() {
    auto* frame = new QGroupBox("Insert Metadata", this);
    auto* layout = new QVBoxLayout(frame);
    auto* note = new QLabel("These will be inserted to individual page of the image.", frame);
    note->setWordWrap(true);
    layout->addWidget(note);
    lstMetadata = new QListWidget(frame);
    lstMetadata->setMinimumWidth(220);
    layout->addWidget(lstMetadata, 1);

    cmdNew = new QPushButton(frame);
    cmdOpen = new QPushButton(frame);
    cmdSave = new QPushButton(frame);
    cmdRemove = new QPushButton(frame);
    cmdNew->setToolTip("Make a new metadata basket");
    cmdOpen->setToolTip("Open an existing metadata basket (*.mbf)");
    cmdSave->setToolTip("Save the metadata basket to file (*.mbf)");
    cmdRemove->setToolTip("Remove the selected basket item");
    // The pictures are kept apart from the buttons and attached in subLoadSettings; Form_Unload
    // takes them off again.
    pcmdNew = albumButtonPicture(frame, QStyle::SP_FileIcon);
    pcmdOpen = albumButtonPicture(frame, QStyle::SP_DialogOpenButton);
    pcmdSave = albumButtonPicture(frame, QStyle::SP_DialogSaveButton);
    pcmdRemove = albumButtonPicture(frame, QStyle::SP_DialogDiscardButton);
    auto* commands = new QHBoxLayout;
    for (QPushButton* button : {cmdNew, cmdOpen, cmdSave, cmdRemove}) {
        button->setFixedSize(28, 24);
        commands->addWidget(button);
    }
    commands->addStretch();
    layout->addLayout(commands);

    cmdMetadataFontColor = newColourButton("Forecolor", frame, &frmAlbum::cmdMetadataFontColor_Click);
    cmdChooseMetadata = new QPushButton("Choose ..", frame);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdMetadataFontColor);
    bottom->addWidget(cmdChooseMetadata);
    layout->addLayout(bottom);

    connect(cmdNew, &QPushButton::clicked, this, &frmAlbum::cmdNew_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmAlbum::cmdOpen_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmAlbum::cmdSave_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmAlbum::cmdRemove_Click);
    connect(cmdChooseMetadata, &QPushButton::clicked, this, &frmAlbum::cmdChooseMetadata_Click);
    return frame;
}

QWidget* frmAlbum::buildOutput() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    TAlbumTitle = new QLineEdit(box);
    grid->addWidget(new QLabel("Project Title", box), 0, 0);
    grid->addWidget(TAlbumTitle, 0, 1);

    auto* folder = new QGroupBox("Specify a folder location to place your album", box);
    auto* folderRow = new QHBoxLayout(folder);
    txtFolder = new QLineEdit(folder);
    // Read-only, so the path comes from the settings or the folder dialog and is not typed by
    // hand.
    txtFolder->setReadOnly(true);
    cmdFolder = new QPushButton(" ...", folder);
    folderRow->addWidget(new QLabel("Folder Path", folder));
    folderRow->addWidget(txtFolder, 1);
    folderRow->addWidget(cmdFolder);
    grid->addWidget(folder, 1, 0, 1, 2);

    auto* result = new QGroupBox("Resulting Image", box);
    auto* resultGrid = new QGridLayout(result);
    sldQuality = new QSlider(Qt::Horizontal, result);
    sldQuality->setRange(1, 100);
    sldQuality->setSingleStep(1);
    sldQuality->setPageStep(5);
    lblJPGQuality = new QLabel(result);
    lblJPGQuality->setMinimumWidth(24);
    chkJPGProgressive = new QCheckBox("Progressive", result);
    chkProcessTaskBasket = new QCheckBox("Process task basket", result);
    chkOpenWhenOver = new QCheckBox("View the web album when done", result);
    resultGrid->addWidget(new QLabel("Image Quality :", result), 0, 0);
    resultGrid->addWidget(sldQuality, 0, 1);
    resultGrid->addWidget(lblJPGQuality, 0, 2);
    resultGrid->addWidget(chkJPGProgressive, 1, 0);
    resultGrid->addWidget(chkProcessTaskBasket, 1, 1);
    resultGrid->addWidget(chkOpenWhenOver, 1, 2);
    grid->addWidget(result, 2, 0, 1, 2);

    connect(cmdFolder, &QPushButton::clicked, this, &frmAlbum::cmdFolder_Click);
    return box;
}

void frmAlbum::Form_Load() {
    subLoadSettings();
}

// Fills the controls from gAlbum. Stored numbers and indexes are first brought into the range the
// controls accept, so an odd record cannot index past the option arrays.
void frmAlbum::subLoadSettings() {
    modButtonPicture::subSetButtonPicture(cmdNew, pcmdNew);
    modButtonPicture::subSetButtonPicture(cmdOpen, pcmdOpen);
    modButtonPicture::subSetButtonPicture(cmdSave, pcmdSave);
    modButtonPicture::subSetButtonPicture(cmdRemove, pcmdRemove);
    // The list is emptied and filled before the stored index is selected further down; an index
    // set on an empty list would have no effect.
    cboFontSize->clear();
    for (int size = 1; size <= 5; ++size)
        cboFontSize->addItem(QString::number(size));
    modFontsCombo::fncFillFontsCombo(cboFonts, false);

    const tAlbum& a = gAlbum;
    // Number fields and their scroll bars; a stored value out of range is brought into it.
    const struct {
        QLineEdit* field;
        std::int16_t value;
        std::int16_t minimum;
        std::int16_t maximum;
    } numbers[] = {{TThumbnailWidth, a.Thumbnail.iWidth, 30, 300},
                   {TthumbnailHeight, a.Thumbnail.iHeight, 30, 300},
                   {TPicturesPerRow, a.Thumbnail.iThumbnailsPerRow, 2, 8},
                   {TBorderSize, a.Thumbnail.iBorder, 0, 8},
                   {TableBorderSize, a.Container.iBorderSize, 0, 8}};
    for (const auto& n : numbers) {
        // The value goes in through the NumberField, which was given both the text field and its
        // scroll bar.
        auto* number = n.field->findChild<NumberField*>();
        // A stored width of 500 becomes 300, and a stored 0 becomes 30.
        number->setValue(std::clamp(n.value, n.minimum, n.maximum));
    }
    chkResample->setChecked(a.Thumbnail.bResample == 1);
    CShowFileName->setChecked(a.Thumbnail.bShowFileName == 1);
    CShowImageResolution->setChecked(a.Thumbnail.bShowImageResolution == 1);
    BorderColor->setBackColor(a.Thumbnail.lngBorderColor);
    AlbumBackground->setBackColor(a.page.lngPlainBackgroundColor);
    cmdContainerBackground->setBackColor(a.Container.lngContainerBackgroundColor);
    CellBorderColor->setBackColor(a.Container.lngBorderColor);
    cmdFontColor->setBackColor(a.font.lngForeColor);
    cmdMetadataFontColor->setBackColor(a.metadata.lngForeColor);

    // These values index the option arrays below, so they are clamped first: a stored picture 7
    // selects the last one, 4, and a negative one selects 0.
    const int cellImage = albumClamp(a.Container.iImage, 0, 4);
    const int containerStyle = albumClamp(a.Container.iStyle, 0, 2);
    // 0 is the gradient, and any other stored value counts as plain colour.
    const int pageStyle = a.page.bStyle == 0 ? 0 : 1;
    const int pageImage = albumClamp(a.page.iImage, 0, 4);
    // Each option is checked and its handler then called by hand, as setChecked does not send
    // idClicked. Without the image handlers, mintCellImage and mintPageImage would not follow the
    // record, and a later save would store the wrong picture.
    optContainerImage[cellImage]->setChecked(true);
    optContainerImage_Click(cellImage);
    optContainerBackground[containerStyle]->setChecked(true);
    optContainerBackground_Click(containerStyle);
    optPageStyle[pageStyle]->setChecked(true);
    optPageStyle_Click(pageStyle);
    optPageImage[pageImage]->setChecked(true);
    optPageImage_Click(pageImage);

    // The record holds the list index and not the number shown: index 2 is size 3.
    cboFontSize->setCurrentIndex(albumClamp(a.font.iSize, 0, 4));
    cboFonts->setEditText(a.font.strFontName);
    TAlbumTitle->setText(a.General.strTitle);
    sldQuality->setValue(albumClamp(a.General.iJPGQuality, 1, 100));
    // Needed when the stored quality equals the slider's starting value: setRange(1, 100) has
    // already moved the slider to 1, so a stored 1 sends no valueChanged and the label would stay
    // empty.
    lblJPGQuality->setText(QString::number(sldQuality->value()));
    chkJPGProgressive->setChecked(a.General.bJPGProgressive == 1);
    chkProcessTaskBasket->setChecked(a.General.bProcessTaskBasket == 1);
    chkOpenWhenOver->setChecked(a.General.bShowAlbumWhenDone == 1);

    // A stored folder is used only if it still exists; otherwise the user's pictures folder is
    // offered, so the read-only field does not start with a dead path.
    if (!a.General.strFolderPath.isEmpty() &&
        modFileSystem::fncPathExists(a.General.strFolderPath, true)) {
        txtFolder->setText(a.General.strFolderPath);
    } else {
        QString pictures = modSpecialFolders::fncGetSpecialFolder(modSpecialFolders::CSIDL_MYPICTURES);
        txtFolder->setText(modFileSystem::fncAddBackslash(pictures));
    }
    optContainerBackground_Click(containerStyle);
    optPageStyle_Click(pageStyle);
}

// The counterpart of subLoadSettings: copies the controls into gAlbum. Only cmdGenerate_Click
// calls it, so options changed before a cancel are dropped. Of the metadata group just the text
// colour is stored, not the entries of the list.
void frmAlbum::subSaveSettings() {
    tAlbum& a = gAlbum;
    a.Thumbnail.iWidth = fncFieldNumber(TThumbnailWidth);
    a.Thumbnail.iHeight = fncFieldNumber(TthumbnailHeight);
    a.Thumbnail.bResample = albumFlag(chkResample);
    a.Thumbnail.iBorder = fncFieldNumber(TBorderSize);
    a.Thumbnail.lngBorderColor = BorderColor->BackColor();
    a.Thumbnail.iThumbnailsPerRow = fncFieldNumber(TPicturesPerRow);
    a.Thumbnail.bShowFileName = albumFlag(CShowFileName);
    a.Thumbnail.bShowImageResolution = albumFlag(CShowImageResolution);
    a.page.bStyle = optPageStyle[0]->isChecked() ? 0 : 1;
    // Taken from the member that optPageImage_Click keeps, so the picture choice is stored even
    // while the plain colour is in use.
    a.page.iImage = mintPageImage;
    a.page.lngPlainBackgroundColor = AlbumBackground->BackColor();
    // checkedId is -1 when no option is checked; max turns that into 0, the gradient.
    a.Container.iStyle = std::int16_t(std::max(0, containerGroup_->checkedId()));
    a.Container.iImage = mintCellImage;
    a.Container.lngContainerBackgroundColor = cmdContainerBackground->BackColor();
    a.Container.iBorderSize = fncFieldNumber(TableBorderSize);
    a.Container.lngBorderColor = CellBorderColor->BackColor();
    a.font.strFontName = cboFonts->currentText();
    // Stores the index, as subLoadSettings expects: the entry "4" is saved as 3.
    a.font.iSize = std::int16_t(cboFontSize->currentIndex());
    a.font.lngForeColor = cmdFontColor->BackColor();
    a.General.strTitle = TAlbumTitle->text();
    a.General.strFolderPath = txtFolder->text();
    a.General.iJPGQuality = std::int16_t(sldQuality->value());
    a.General.bJPGProgressive = albumFlag(chkJPGProgressive);
    a.General.bProcessTaskBasket = albumFlag(chkProcessTaskBasket);
    a.General.bShowAlbumWhenDone = albumFlag(chkOpenWhenOver);
    a.metadata.lngForeColor = cmdMetadataFontColor->BackColor();
}

std::int16_t frmAlbum::fncFieldNumber(const QLineEdit* field) {
    // Starts at 0, which is what the caller gets when toInt16 stores nothing.
    std::int16_t value = 0;
    NumberField::toInt16(field->text(), &value);
    return value;
}

// Switches the visible panel and nothing else; the chosen style itself is read from the option
// buttons when the settings are saved.
void frmAlbum::optPageStyle_Click(int index) {
    picPageColor->setVisible(index == 1);
    picPageImage->setVisible(index != 1);
}

// Index 1, transparent, matches neither test and so hides both panels.
void frmAlbum::optContainerBackground_Click(int index) {
    picContainerBackgroundImage->setVisible(index == 0);
    picContainerBackgroundColor->setVisible(index == 2);
}

// Keeps the index for subSaveSettings and the picture's name beside it. The range test guards the
// lookup in the table of names; an index outside 0 to 4 leaves the former name in place.
void frmAlbum::optPageImage_Click(int index) {
    mintPageImage = std::int16_t(index);
    if (index >= 0 && index <= 4)
        mstrPageImage = QString::fromLatin1(AlbumResources::kPagePictures[index]);
}

// Works like optPageImage_Click, for the picture behind the thumbnail containers.
void frmAlbum::optContainerImage_Click(int index) {
    mintCellImage = std::int16_t(index);
    if (index >= 0 && index <= 4)
        mstrCellImage = QString::fromLatin1(AlbumResources::kCellPictures[index]);
}

// The colour dialog gets the button itself and not a colour value, because the button's back
// colour holds the choice. The six colour handlers below differ just in the button they pass.
void frmAlbum::subPickColour(ui::CommandButton* button) {
    modCommonDialogAPI::fncShowColorDialog(this, button);
}

void frmAlbum::AlbumBackground_Click() {
    subPickColour(AlbumBackground);
}
void frmAlbum::BorderColor_Click() {
    subPickColour(BorderColor);
}
void frmAlbum::cmdContainerBackground_Click() {
    subPickColour(cmdContainerBackground);
}
void frmAlbum::CellBorderColor_Click() {
    subPickColour(CellBorderColor);
}
void frmAlbum::cmdFontColor_Click() {
    subPickColour(cmdFontColor);
}
void frmAlbum::cmdMetadataFontColor_Click() {
    subPickColour(cmdMetadataFontColor);
}

void frmAlbum::cmdNew_Click() {
    // Empties the list without asking; a basket file saved earlier is not touched.
    lstMetadata->clear();
}

void frmAlbum::cmdOpen_Click() {
    // The dialog module takes its input and gives its answer through shared variables, so title,
    // filter and flags have to be set before subShowOpen.
    modCommonDialog::gstrDialogTitle = QStringLiteral("Open Metadata basket");
    modCommonDialog::gstrDialogFilter = QString::fromLatin1(kMetadataFilter);
    // Cleared first, since an empty name after the dialog is the sign that nothing was chosen. A
    // name left from an earlier dialog would otherwise be opened after a cancel.
    modCommonDialog::gstrDialogFileName.clear();
    modCommonDialog::glngDialogFlags = modCommonDialog::OFN_READONLY | modCommonDialog::OFN_HIDEREADONLY;
    modCommonDialog::subShowOpen();
    if (modCommonDialog::gstrDialogFileName.isEmpty())
        return;
    // The call is given the list widget to fill; a False result leads to the message.
    if (!modSaveOpenImageList::fncOpenMetadataBasket(modCommonDialog::gstrDialogFileName, *lstMetadata))
        vb::MsgBox(QStringLiteral("Error opening metadata basket !\r\nPlease select a valid file."),
                   vb::vbInformation);
}

void frmAlbum::cmdSave_Click() {
    // With no entries there is nothing to save, so the dialog is not even shown.
    if (lstMetadata->count() == 0)
        return;
    modCommonDialog::gstrDialogTitle = QStringLiteral("Save Metadata Basket");
    modCommonDialog::gstrDialogFilter = QString::fromLatin1(kMetadataFilter);
    modCommonDialog::gstrDialogFileName.clear();
    modCommonDialog::glngDialogFlags = modCommonDialog::OFN_READONLY | modCommonDialog::OFN_HIDEREADONLY;
    modCommonDialog::subShowSave();
    if (modCommonDialog::gstrDialogFileName.isEmpty())
        return;
    // A local copy is passed on, so the call cannot alter the shared dialog variable.
    QString fileName = modCommonDialog::gstrDialogFileName;
    if (!modSaveOpenImageList::fncSaveMetadataBasket(fileName, *lstMetadata))
        vb::MsgBox(QStringLiteral("Error saving metadata basket!\r\nPlease try again!"), vb::vbInformation);
}

void frmAlbum::cmdRemove_Click() {
    const int row = lstMetadata->currentRow();
    // currentRow is -1 when there is no current item, and a current item can also be unselected;
    // both cases leave the list alone. The row test has to come first, as item(-1) gives a null
    // pointer.
    if (row < 0 || !lstMetadata->item(row)->isSelected())
        return;
    // takeItem removes the entry from the list and hands over its ownership, so it has to be
    // deleted here.
    delete lstMetadata->takeItem(row);
}

void frmAlbum::cmdChooseMetadata_Click() {
    // exec blocks until the picker closes, and the picker lives on the stack, so its entries can
    // still be read afterwards. The result of exec is not consulted; what is added depends on
    // fncSelectedEntries alone.
    frmInsertMetadata picker(this);
    picker.exec();
    // Entries already listed are skipped. The comparison takes the whole text with its case, so
    // Title and title can both be listed, while a second Title is not added.
    for (const QString& entry : picker.fncSelectedEntries())
        if (lstMetadata->findItems(entry, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
            lstMetadata->addItem(entry);
}

void frmAlbum::cmdFolder_Click() {
    try {
        // An empty answer keeps the present folder, just as an error does.
        const QString chosen = modBrowseForFolder::fncBrowseForDestination(this, txtFolder->text());
        if (!chosen.isEmpty())
            txtFolder->setText(chosen);
    } catch (...) {
        // The folder text stays as it was.
    }
}

// Hides the dialog, stores the options and then generates, in that order: the window is out of the
// way during the work, and gAlbum holds the new options before fncGenerateAlbum starts. The dialog
// ends as accepted even when no page list is bound.
void frmAlbum::cmdGenerate_Click() {
    hide();
    subSaveSettings();
    ui::ListView* pages = frmMainBaskets().lvPages;
    // lvPages is a pointer to the main window's list and can be null; that case is reported as an
    // error instead of being dereferenced.
    if (pages)
        fncGenerateAlbum(*pages);
    else
        modGlobalErrorHandling::subGlobalErrorHandler(QStringLiteral("The image basket is not bound"),
                                                      vb::vbErrObjectNotSet, 0,
                                                      QStringLiteral("frmAlbum.cmdGenerate_Click"));
    // Unloading comes before done, because done also starts the deletion of a dialog that has
    // WA_DeleteOnClose set.
    Form_Unload();
    done(QDialog::Accepted);
}

// Leaves without calling subSaveSettings, so gAlbum keeps the options it had.
void frmAlbum::cmdCancel_Click() {
    Form_Unload();
    done(QDialog::Rejected);
}

// Qt calls reject for the Escape key, and routing it through cmdCancel_Click gives both ways the
// same clean-up. cmdCancel_Click ends with done and must not call reject, which would lead back
// here without end.
void frmAlbum::reject() {
    cmdCancel_Click();
}

// Can be reached twice, from a button's handler and again from the destructor, so the flag makes
// sure that the pictures are taken off the buttons once.
void frmAlbum::Form_Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    for (QPushButton* button : {cmdNew, cmdOpen, cmdSave, cmdRemove})
        modButtonPicture::subRemoveButtonPicture(button);
}

}  // namespace pixmoor
