/*
 * Builds the converter dialog and develops a folder of RAW files into TIFF or JPEG files. The
 * record gRaw links the parts: loading fills the controls from it, Convert stores the controls in
 * it, and the run then reads the record and the target names in the list. Each row is developed
 * into a picture, passed through the main window's PicTiff to its work box, given EXIF and format
 * options there, and saved. The lists have to be filled before values are shown, since the index
 * limits come from their entry counts. Failures are gathered per row and reported after the run.
 */
#include "tools/frmRawConverter.h"

#include "batch/BatchImageBox.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/dialogs/NumberField.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/loading/modGraphicEngine.h"
#include "core/dialogs/modBrowseForFolder.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "tools/ToolFormParts.h"
#include "tools/modCImageX.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace pixmoor {

namespace {

using modGlobalErrorHandling::gstrTrappingString;

// Entry i stands for the factor i, so the index itself serves as the value: selectRounded goes
// from factor to index and subSaveSettings back, without reading these texts.
const QStringList kMultipliers = {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"};

// The target extension of each entry of the format list.
QString rawTargetExtension(int format) {
    // Format 0 is TIFF and any other index counts as JPEG, the same split that convertRow makes on
    // the stored mode.
    return format == 0 ? QStringLiteral(".tif") : QStringLiteral(".jpg");
}

// The entry of a list whose index is the number rounded to a whole number (clamped).
void selectRounded(QComboBox* list, float value) {
    // Halves go to the even neighbour: 2.5 selects entry 2 and 3.5 selects entry 4. With six
    // entries, 7.2 is first rounded to 7 and then limited to 5. The list must not be empty, or the
    // upper limit would lie below the lower one.
    const int index = int(vb::roundHalfEven(double(value)));
    list->setCurrentIndex(std::clamp(index, 0, list->count() - 1));
}

// A Single as the text box shows it ("1", "-1", "0.5").
QString singleText(float value) {
    // Seven significant digits hide the noise of widening a float to a double: 0.1 shows as "0.1"
    // and not as 0.10000000149.
    return QString::number(double(value), 'g', 7);
}

}  // namespace

frmRawConverter::frmRawConverter(QWidget* owner)
    : ToolDialog(owner, QStringLiteral("Batch Raw Converter")) {
    auto* layout = new QVBoxLayout(this);
    toolparts::subAddHeader(
        layout, this, QStringLiteral("Raw Photo Converter"),
        QStringLiteral("Convert raw photo files to editable image formats in batch"),
        QStringLiteral("RAW is the original information that your camera records when you take "
                       "a picture and usually is in a large size file. Currently each "
                       "manufacturer's format is proprietary, different and typically has "
                       "multiple variations for different camera models. "));
    auto* groups = new QHBoxLayout;
    groups->addWidget(buildRawGroup(), 1);
    groups->addWidget(buildOutputGroup(), 1);
    layout->addLayout(groups);

    // Must exist before Form_Load, because cboFormat_Click works on the rows of this list.
    lv = toolparts::newFileList(this, {"Raw files", "Converted files", "Status"});
    layout->addWidget(lv, 1);
    layout->addLayout(
        toolparts::newRunRow(this, pb, cmdCancel, cmdExit, cmdConvert, QStringLiteral("&Convert")));

    connect(cmdSourceFolder, &QPushButton::clicked, this, [this] { cmdSourceFolder_Click(); });
    connect(cmdConvertedFolder, &QPushButton::clicked, this,
            [this] { cmdConvertedFolder_Click(); });
    connect(cmdDefaultRaw, &QPushButton::clicked, this, [this] { cmdDefaultRaw_Click(); });
    connect(cmdConvert, &QPushButton::clicked, this, [this] { cmdConvert_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // The pattern has to be in place before Form_Load lists the folder for the first time.
    fileSource.setPattern(QString::fromLatin1(toolparts::kRawPattern));
    Form_Load();
    // Connected after loading, so that filling the format list and selecting its entry don't
    // trigger the handler; subLoadSettings calls it once itself.
    connect(cboFormat, &QComboBox::currentIndexChanged, this, [this] { cboFormat_Click(); });
}

QGroupBox* frmRawConverter::buildRawGroup() {
    frameRaw = new QGroupBox(QStringLiteral("Raw Photos"), this);
    auto* grid = new QGridLayout(frameRaw);
    grid->addWidget(new QLabel(QStringLiteral("Raw Folder"), frameRaw), 0, 0);
    grid->addWidget(toolparts::newFolderRow(frameRaw, txtSourceFolder, cmdSourceFolder,
                                            QStringLiteral("Select Folder..")),
                    0, 1, 1, 3);
    cboAutoBW = new QComboBox(frameRaw);
    cboDocumentMode = new QComboBox(frameRaw);
    cboHalfSize = new QComboBox(frameRaw);
    cboRedM = new QComboBox(frameRaw);
    cboBlueM = new QComboBox(frameRaw);
    struct ListRow {
        const char* label;
        QComboBox* list;
    };
    // Row 0 holds the folder line. The lists take columns 0 and 1 from row 1 down, and the number
    // fields start at row 1 again in columns 2 and 3, so both blocks stand side by side.
    int row = 1;
    for (const ListRow& r : {ListRow{"White Balance", cboAutoBW},
                             {"Doc. mode", cboDocumentMode},
                             {"Half Size", cboHalfSize},
                             {"Red Multiplier", cboRedM},
                             {"Blue Multiplier", cboBlueM}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), frameRaw), row, 0);
        grid->addWidget(r.list, row++, 1);
    }

    // The five number fields, each with its spin button: range, and whether "-" may be typed.
    struct FieldRow {
        const char* label;
        // Addresses of the member pointers, so that the loop below can store each new control in
        // its member.
        QLineEdit** text;
        QScrollBar** spin;
        std::int32_t minimum, maximum;
        bool negative;
    };
    // The order of this table sets the index of each field in rawFields_. showDevelopmentValues
    // relies on the same order for its texts and boxes, so a field added or moved here must be
    // moved there as well.
    const FieldRow fields[] = {
        {"Black point", &txtBlackPoint, &txtBlackPointD, -1, 4096, true},
        {"Brightness", &txtBrightness, &txtBrightnessD, 0, 10, false},
        {"Bilateral filter domain ", &txtBFDomain, &txtBFDomainD, 0, 10, false},
        {"Bilateral filter Range", &txtBFRange, &txtBFRangeD, 0, 10, false},
        {"Interopolation Quality", &txtInteropolationQuality, &txtInteropolationQualityD, -1, 3,
         true},
    };
    row = 1;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const FieldRow& f = fields[i];
        *f.text = NumberField::newText(frameRaw);
        *f.spin = NumberField::newSpin(frameRaw, 1);
        // The callback outlives the local table, so it captures this copy of the pointer and not
        // the table row.
        QScrollBar* spin = *f.spin;
        // The last value is the character code of the one extra key allowed: 45 is "-", needed
        // where the minimum is -1, and -1 allows none.
        rawFields_[i] = new NumberField(
            *f.text, spin, nullptr,
            {f.minimum, f.maximum, 0, [spin] { return QString::number(spin->value()); },
             std::int16_t(f.negative ? 45 : -1)});
        grid->addWidget(new QLabel(QString::fromLatin1(f.label), frameRaw), row, 2);
        grid->addWidget(NumberField::newPair(frameRaw, *f.text, spin), row++, 3);
    }
    // After five fields the row counter stands at 6, which puts the button just below them.
    cmdDefaultRaw = new QPushButton(QStringLiteral("Reset Raw Setting.."), frameRaw);
    grid->addWidget(cmdDefaultRaw, row, 3);
    return frameRaw;
}

QGroupBox* frmRawConverter::buildOutputGroup() {
    frameOutput = new QGroupBox(QStringLiteral("Output Options"), this);
    auto* layout = new QVBoxLayout(frameOutput);
    cboFormat = new QComboBox(frameOutput);
    layout->addWidget(toolparts::labelled(frameOutput, QStringLiteral("Format"), cboFormat));

    picFrameJPG = new QFrame(frameOutput);
    auto* jpg = new QGridLayout(picFrameJPG);
    jpg->setContentsMargins(0, 0, 0, 0);
    qualityField_ = toolparts::newQualityField(
        picFrameJPG, sldJPGQuality, txtJPGQuality, txtJPGQualityD,
        [] { return QString::number(gSavePreview.iFormat.JPG.iJPGQuality); });
    jpg->addWidget(new QLabel(QStringLiteral("Quality"), picFrameJPG), 0, 0);
    jpg->addWidget(sldJPGQuality, 0, 1);
    jpg->addWidget(NumberField::newPair(picFrameJPG, txtJPGQuality, txtJPGQualityD), 0, 2);
    auto* encoding = new QButtonGroup(picFrameJPG);
    // The array index is the stored encoding: 0 for standard, 1 for progressive.
    optJPGEncoding = {new QRadioButton(QStringLiteral("Standard Encoding"), picFrameJPG),
                      new QRadioButton(QStringLiteral("Progressive Encoding"), picFrameJPG)};
    for (int i = 0; i < 2; ++i) {
        encoding->addButton(optJPGEncoding[std::size_t(i)], i);
        jpg->addWidget(optJPGEncoding[std::size_t(i)], 1 + i, 0, 1, 3);
    }
    layout->addWidget(picFrameJPG);

    picFrameTiff = new QFrame(frameOutput);
    auto* tiff = new QVBoxLayout(picFrameTiff);
    tiff->setContentsMargins(0, 0, 0, 0);
    cboTIFFCompression = new QComboBox(picFrameTiff);
    tiff->addWidget(
        toolparts::labelled(picFrameTiff, QStringLiteral("Compression"), cboTIFFCompression));
    layout->addWidget(picFrameTiff);

    layout->addWidget(new QLabel(QStringLiteral("Converted Folder"), frameOutput));
    layout->addWidget(toolparts::newFolderRow(frameOutput, txtConvertedFolder, cmdConvertedFolder,
                                              QStringLiteral("Select Folder..")));
    chkOverwrite = new QCheckBox(QStringLiteral("Overwrite files"), frameOutput);
    chkDiscardEXIF = new QCheckBox(QStringLiteral("Discard EXIF"), frameOutput);
    layout->addWidget(chkOverwrite);
    layout->addWidget(chkDiscardEXIF);
    layout->addStretch();
    return frameOutput;
}

void frmRawConverter::Show(QWidget* owner) {
    frmRawConverter form(owner);
    form.exec();
}

void frmRawConverter::Form_Load() {
    subLoadSettings();
}

void frmRawConverter::showDevelopmentValues() {
    // Shows the record and nothing else, so loading and resetting share it. Both must have
    // gRaw.OpenRaw ready and the lists filled before calling it.
    const tRawSetting& raw = gRaw.OpenRaw;
    // A stored index beyond the list selects the nearest entry: with three entries, 5 becomes 2
    // and -1 becomes 0.
    cboAutoBW->setCurrentIndex(std::clamp(raw.iAutoWB, 0, cboAutoBW->count() - 1));
    cboDocumentMode->setCurrentIndex(
        std::clamp(raw.iDocumentMode, 0, cboDocumentMode->count() - 1));
    cboHalfSize->setCurrentIndex(std::clamp(raw.iHalfSize, 0, cboHalfSize->count() - 1));
    selectRounded(cboRedM, raw.sRedM);
    selectRounded(cboBlueM, raw.sBlueM);
    // These texts, the boxes below and rawFields_ are matched by index, so all three keep the
    // order of the table in buildRawGroup.
    const QString texts[] = {singleText(raw.sBlack), singleText(raw.sBrightness),
                             singleText(raw.sBFDomain), singleText(raw.sBFRange),
                             QString::number(raw.iInteroplationQuality)};
    QLineEdit* const boxes[] = {txtBlackPoint, txtBrightness, txtBFDomain, txtBFRange,
                                txtInteropolationQuality};
    for (std::size_t i = 0; i < rawFields_.size(); ++i) {
        rawFields_[i]->spinTakes(texts[i]);
        boxes[i]->setText(texts[i]);
    }
}

void frmRawConverter::subLoadSettings() {
    // addItems appends, so this method is meant to run once per dialog; a second call would list
    // each entry twice.
    cboFormat->addItems(
        {QStringLiteral("Tagged Image Format (TIF)"), QStringLiteral("Joint Photographic (JPG)")});
    cboFormat->setCurrentIndex(std::clamp(int(gRaw.OuputMode), 0, 1));
    // Called by hand because the change signal isn't connected yet; it shows the option frame that
    // fits the stored format.
    cboFormat_Click();
    cboTIFFCompression->addItems(
        {QStringLiteral("None"), QStringLiteral("Packbits"), QStringLiteral("CCITT Group 4 Fax")});
    cboAutoBW->addItems(
        {QStringLiteral("0 - None"), QStringLiteral("1 - Auto"), QStringLiteral("2 - Camera")});
    cboRedM->addItems(kMultipliers);
    cboBlueM->addItems(kMultipliers);
    cboDocumentMode->addItems({QStringLiteral("0 - None"),
                               QStringLiteral("1 - No Color, No Interpolation"),
                               QStringLiteral("2 - Totally Raw")});
    cboHalfSize->addItems({QStringLiteral("0"), QStringLiteral("1")});
    // Has to follow the addItems calls above, since its limits come from the entry counts.
    showDevelopmentValues();

    qualityField_->setValue(std::clamp<int>(gRaw.JPG.iJPGQuality, 1, 100));
    // Any stored value other than 0 selects progressive encoding.
    optJPGEncoding[gRaw.JPG.bEncoding != 0 ? 1 : 0]->setChecked(true);
    cboTIFFCompression->setCurrentIndex(std::clamp<int>(gRaw.Tiff.iCompression, 0, 2));

    txtSourceFolder->setText(gRaw.RawFolder);
    txtConvertedFolder->setText(gRaw.ConvertedFolder);
    chkOverwrite->setChecked(gRaw.Overwrite != 0);
    chkDiscardEXIF->setChecked(gRaw.DiscardExif != 0);

    toolparts::subPointFileList(fileSource, gRaw.RawFolder);
    // Comes last because the target names need the selected format and the rows need the folder
    // set just above.
    subListSourceFiles();
}

void frmRawConverter::subSaveSettings() {
    tRawSetting& raw = gRaw.OpenRaw;
    raw.iAutoWB = cboAutoBW->currentIndex();
    raw.iDocumentMode = cboDocumentMode->currentIndex();
    raw.iHalfSize = cboHalfSize->currentIndex();
    // The index is the factor, so only whole numbers are stored: a record value of 1.6 is shown as
    // 2.0 and saved as 2.
    raw.sRedM = float(cboRedM->currentIndex());
    raw.sBlueM = float(cboBlueM->currentIndex());
    // The conversions throw on text that is no number. The list values above are stored by then
    // and the fields below are not; cmdConvert_Click catches the error and doesn't start the run.
    raw.sBlack = vb::CSng(txtBlackPoint->text());
    raw.sBrightness = vb::CSng(txtBrightness->text());
    raw.sBFDomain = vb::CSng(txtBFDomain->text());
    raw.sBFRange = vb::CSng(txtBFRange->text());
    raw.iInteroplationQuality = vb::CLng(txtInteropolationQuality->text());
    gRaw.OuputMode = std::uint8_t(cboFormat->currentIndex());
    gRaw.JPG.iJPGQuality = std::int16_t(sldJPGQuality->value());
    gRaw.JPG.bEncoding = optJPGEncoding[0]->isChecked() ? 0 : 1;
    gRaw.Tiff.iCompression = std::int16_t(cboTIFFCompression->currentIndex());
    gRaw.RawFolder = txtSourceFolder->text();
    gRaw.ConvertedFolder = txtConvertedFolder->text();
    gRaw.Overwrite = chkOverwrite->isChecked() ? 1 : 0;
    gRaw.DiscardExif = chkDiscardEXIF->isChecked() ? 1 : 0;
}

void frmRawConverter::subListSourceFiles() {
    // The extension follows the format selected now, not the stored one, so the list agrees with
    // what the user sees.
    toolparts::subListSourceRows(*lv, fileSource, rawTargetExtension(cboFormat->currentIndex()));
}

void frmRawConverter::cboFormat_Click() {
    // Both frames are hidden first, so whichever was showing before, exactly one is left visible.
    picFrameJPG->hide();
    picFrameTiff->hide();
    (cboFormat->currentIndex() == 0 ? picFrameTiff : picFrameJPG)->show();
    // Changes the target names of the present rows without reading the folder again. Convert
    // stores the same format index, so name and written format agree.
    toolparts::subRenameTargets(*lv, rawTargetExtension(cboFormat->currentIndex()));
}

void frmRawConverter::cmdSourceFolder_Click() {
    if (toolparts::fncChangeSourceFolder(this, txtSourceFolder, *lv, fileSource))
        subListSourceFiles();
}

void frmRawConverter::cmdConvertedFolder_Click() {
    toolparts::fncChooseFolder(this, txtConvertedFolder);
}

void frmRawConverter::cmdDefaultRaw_Click() {
    tRawSetting& raw = gRaw.OpenRaw;
    // The reset goes straight into gRaw, without waiting for Convert. The -1 here and for the
    // black point is the lowest value their fields accept, and a multiplier of 1 selects the entry
    // "1.0".
    raw.iInteroplationQuality = -1;
    raw.iAutoWB = 0;
    raw.iDocumentMode = 0;
    raw.iHalfSize = 0;
    raw.sBFDomain = 0;
    raw.sBFRange = 0;
    raw.sBlack = -1;
    raw.sBrightness = 1;
    raw.sRedM = 1;
    raw.sBlueM = 1;
    showDevelopmentValues();
}

void frmRawConverter::cmdConvert_Click() {
    if (lv->listItems().Count() == 0) {
        vb::MsgBox(QStringLiteral("There are no files to convert!"), vb::vbInformation);
        return;
    }
    // Storing can fail on a number field's text; the error is handled here and no row is touched.
    try {
        subSaveSettings();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(10, QStringLiteral("cmdConvert_Click"));
        return;
    }
    subConvertRaw();
}

// Converts one row with the stored settings. An unreadable RAW file is recorded here and the
// method returns normally, while a failed write leaves as an exception for subConvertRaw to
// record.
void frmRawConverter::convertRow(const ui::ListItemPtr& row) {
    MainWindowBaskets& main = frmMainBaskets();
    BatchImageBox& box = toolparts::fncRequired(main.ibTemp, "frmMain.ibTemp");
    ui::PictureBox& picTiff = toolparts::fncRequired(main.PicTiff, "frmMain.PicTiff");
    const QString source = row->Tag();
    const QString target = toolparts::fncTargetPath(gRaw.ConvertedFolder, row->SubItems(1));
    // Tested before the RAW file is loaded, so a kept target costs no development time.
    if (modFileSystem::fncFileExists(target) && gRaw.Overwrite == 0)
        return;
    const gdi::PicturePtr picture = modBitmapPro::LoadRawPic(source, gRaw.OpenRaw);
    if (!picture) {
        failures_.rowFailed(row, false);
        return;
    }
    // The work box takes a bitmap handle, so the picture is first placed in PicTiff and the handle
    // is read from there.
    picTiff.setPicture(picture);
    box.setBMPHandle(picTiff.Picture()->handle());
    if (gRaw.DiscardExif == 0)
        modCImageX::subCopyRawExifToImageBox(modGraphicEngine::fncGraphicEngine(), box, source);
    if (gRaw.OuputMode == 0) {
        // The colour depth comes from the record alone; this dialog has no control for it, neither
        // for TIFF nor for JPEG.
        box.setColorFormat(gRaw.Tiff.iColorDepth);
        box.setCompression(gRaw.Tiff.iCompression);
    } else {
        box.setJPEGQuality(gRaw.JPG.iJPGQuality);
        box.setColorFormat(gRaw.JPG.iColorDepth);
        box.setProgressiveJPEG(gRaw.JPG.bEncoding != 0);
    }
    // Written after the EXIF copy so that a copied value can't replace it, and also when the
    // camera's EXIF is discarded.
    box.ExifSetAttribute(QStringLiteral("Software"), modMetadata::gstrSoftwareName);
    box.SaveToFile(target);
}

void frmRawConverter::subConvertRaw() {
    // Starts with an empty failure list, so the report covers this run alone.
    failures_ = {};
    bool completed = false;
    {
        // Mark and run state end with this inner block, before the report comes up.
        const RunMark mark(*this);
        toolparts::RunState run({frameRaw, frameOutput, lv, cmdExit, cmdConvert}, {pb, cmdCancel});
        completed = toolparts::fncRunRows(
            *lv, *pb, QStringLiteral("subConvertRaw"), [this](const ui::ListItemPtr& row) {
                // Names the current step by the file's extension alone, not by its path.
                gstrTrappingString = QStringLiteral("Processing RAW - ") +
                                     modFileSystem::fncGetExtension(row->Tag());
                try {
                    convertRow(row);
                } catch (const vb::Err& e) {
                    // The image box's sign of a file it cannot write.
                    if (e.number() != kImageBoxFailure)
                        throw;
                    // Marks the row as a failed write. Errors with another number aren't charged
                    // to the row but passed on to fncRunRows.
                    return failures_.rowFailed(row, true);
                }
                return true;
            });
        // Lets go of the last developed picture, which would otherwise stay in the main window's
        // picture box after the run. The pointer is tested because this code is also reached when
        // the box isn't there.
        if (ui::PictureBox* picTiff = frmMainBaskets().PicTiff) {
            picTiff->setPicture(nullptr);
            picTiff->Cls();
        }
        toolparts::subClearWorkBox();
    }
    // The summary is left out when the run didn't complete.
    if (completed)
        failures_.report(QStringLiteral("could not be converted"));
}

}  // namespace pixmoor
