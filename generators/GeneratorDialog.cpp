/*
 * Turns a GeneratorKind into a modal dialog that picks a template and options and then starts the
 * matching generator. The constructor builds and wires the controls; Form_Load fills them at the
 * first show and reads bSaveType, which must be set by then. The options live in kind_.record: the
 * subSetup methods copy them into the controls, the saveSetup methods copy them back.
 * cmdGenerate_Click stores them, hides the dialog and chooses between a single picture, the batch
 * writer and one file for several pictures. Its exceptions end in the global error handler.
 */
#include "generators/GeneratorDialog.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "core/dialogs/DialogBanner.h"
#include "core/dialogs/modCommonDialog.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modWWW.h"
#include "core/helpers/modFileSystem.h"
#include "generators/modScreensaver.h"
#include "platform/app/AppInfo.h"
#include "platform/app/ProgramFolder.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace pixmoor {
namespace {

// In pixels, unlike the heights of a kind, which are given in twips.
constexpr int kDialogWidth = 634;

// The record keeps flags as 1 or 0, and loading tests for 1, so any other stored number shows as
// unchecked.
std::uint8_t checkFlag(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

// Checks the five main window controls the generators work on before one is dereferenced. The
// exception is caught in cmdGenerate_Click, so a missing control leads to an error report.
MainWindowBaskets& mainWindow() {
    MainWindowBaskets& w = frmMainBaskets();
    if (!w.lvPages || !w.lvEditBatch || !w.ibTemp || !w.PicTiff || !w.ibMain)
        throw vb::Err(vb::vbErrObjectNotSet, QStringLiteral("The main window's controls are not bound"));
    return w;
}

}  // namespace

// The naming panels are set up from the naming fields of this kind's record, the same record that
// later receives the quality, overwrite and task basket options.
GeneratorDialog::GeneratorDialog(const GeneratorKind& kind, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      NamingPanels(modSaveBatch::fncNamingFields(kind.record)),
      kind_(kind) {
    setWindowTitle(kind.caption);
    setFont(QFont("Tahoma", 8));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(4);
    DialogBanner::fncAddBanner(layout, this, kind.bannerTitle, kind.bannerCaption);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(4);
    // The explanation is optional; a null pointer leaves the label out.
    if (kind.explanation) {
        auto* explanation = new QLabel(QString::fromUtf8(kind.explanation), this);
        explanation->setWordWrap(true);
        body->addWidget(explanation);
    }

    Label1 = new QLabel(kind.listLabel, this);
    lstTemplate = new QListWidget(this);
    QFont bold = lstTemplate->font();
    bold.setBold(true);
    lstTemplate->setFont(bold);
    lstTemplate->setFixedHeight(72);
    Label5 = new QLabel(kind.folderNote, this);
    Label5->setWordWrap(true);
    Label3 = newLink(kind.openFolderLink);
    lblQuenlab = newLink(kind.downloadLink);
    lblQuenlab->setVisible(*app::kWebSite != '\0');  // the download page is on the maker's site
    auto* links = new QHBoxLayout;
    links->addWidget(Label3);
    links->addStretch();
    links->addWidget(lblQuenlab);
    body->addWidget(Label1);
    body->addWidget(lstTemplate);
    body->addWidget(Label5);
    body->addLayout(links);

    fMultipages = new QGroupBox(kind.optionsFrame, this);
    auto* quality = new QHBoxLayout(fMultipages);
    sldQuality = new QSlider(Qt::Horizontal, fMultipages);
    sldQuality->setRange(1, 100);
    quality->addWidget(new QLabel("Optimize for Size", fMultipages));
    quality->addWidget(sldQuality, 1);
    quality->addWidget(new QLabel("Optimize for Quality", fMultipages));
    body->addWidget(fMultipages);
    chkProcessTaskBasket = new QCheckBox("Process task basket", this);
    body->addWidget(chkProcessTaskBasket);

    fNaming = buildNamingGroup(this, QString::fromLatin1(kind.extension));
    // Created ahead of the destination group because the group builder takes the check box as an
    // argument.
    chkOverwrite = new QCheckBox("Overwrite existing files", this);
    fDestination = buildDestinationGroup(this, chkOverwrite);
    body->addWidget(fNaming);
    body->addWidget(fDestination);
    layout->addLayout(body);
    layout->addStretch();
    DialogBanner::subAddLinePair(layout, this);

    picOK = new QWidget(this);
    auto* buttons = new QHBoxLayout(picOK);
    buttons->setContentsMargins(8, 0, 8, 0);
    cmdCancel = new QPushButton("Exit", picOK);
    cmdGenerate = new QPushButton("Generate", picOK);
    cmdGenerate->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdGenerate);
    layout->addWidget(picOK);

    // Signals are connected last, when the controls they belong to exist.
    wireNamingEvents(this);
    connect(cmdCancel, &QPushButton::clicked, this, &GeneratorDialog::cmdCancel_Click);
    connect(cmdGenerate, &QPushButton::clicked, this, &GeneratorDialog::cmdGenerate_Click);
}

QLabel* GeneratorDialog::newLink(const QString& caption) {
    auto* link = new QLabel(caption, this);
    QFont font = link->font();
    font.setBold(true);
    font.setUnderline(true);
    link->setFont(font);
    link->setStyleSheet("color: blue;");
    link->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches the label's events and eventFilter
    // recognises the click.
    link->installEventFilter(this);
    return link;
}

// A link reacts when the left button is released. The event is then passed on to QDialog in any
// case, so the label still gets its normal handling. The cast to QMouseEvent is valid only because
// the event type is tested first.
bool GeneratorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label3)
            Label3_Click();
        else if (watched == lblQuenlab)
            lblQuenlab_Click();
    }
    return QDialog::eventFilter(watched, event);
}

void GeneratorDialog::showEvent(QShowEvent* event) {
    // The dialog can be shown more than once, but the controls are filled only the first time, so
    // later shows keep what the user has chosen. Loading comes before the base call so that size
    // and visibility are settled when the window appears.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

// Ends with a slash, so a file name can be appended directly.
QString GeneratorDialog::templateFolder() const {
    return app::shippedPath(app::Shipped::Templates,
                            QStringLiteral("plugins/") + QLatin1String(kind_.folder)) +
           QLatin1Char('/');
}

// When lastSaveType is 1, any bSaveType but 0 means batch. Otherwise only 1 does, which leaves the
// value 2 for the branch in cmdGenerate_Click that makes one file of several pictures.
bool GeneratorDialog::isBatchMode() const {
    return kind_.lastSaveType == 1 ? bSaveType != 0 : bSaveType == 1;
}

bool GeneratorDialog::fncEnsureTemplateFolder() {
    const QString folder = templateFolder();
    if (modFileSystem::fncPathExists(folder, true))
        return true;
    // mkpath also creates missing parent folders. The message appears only when the folder neither
    // exists nor can be made.
    if (QDir().mkpath(folder))
        return true;
    vb::MsgBox(QStringLiteral("The template folder '%1' cannot be created, so no template can be "
                              "listed. Check that the program's folder may be written.")
                   .arg(folder),
               vb::vbOKOnly | vb::vbExclamation, QString::fromUtf8(app::kTitle));
    return false;
}

// The row number in the list is the index into fTemplate, which keeps the file names with their
// extensions. Both are cleared and filled together in the same order, so the list widget must not
// be sorted on its own. If the folder is not available both stay empty.
void GeneratorDialog::subListTemplates() {
    lstTemplate->clear();
    fTemplate.clear();
    if (fncEnsureTemplateFolder())
        fTemplate = QDir(templateFolder())
                        .entryList({QLatin1String(kind_.pattern)}, QDir::Files,
                                   QDir::Name | QDir::IgnoreCase);
    for (const QString& file : fTemplate)
        lstTemplate->addItem(modFileSystem::fncRemoveExtension(file));
}

// The list comes first because the selection and the state of the Generate button depend on it.
// Without a template there is nothing to generate from, so the button is disabled.
void GeneratorDialog::Form_Load() {
    subListTemplates();
    if (lstTemplate->count() > 0)
        lstTemplate->setCurrentRow(0);
    cmdGenerate->setEnabled(lstTemplate->count() > 0);
    subSetupCommon();
    subLayoutByMode();
}

// Naming and destination matter only in batch mode and are hidden otherwise. Visibility has to be
// set before the layout is activated, since hidden groups do not count towards its minimum height.
// The larger height wins: if the kind asks for 400 pixels and the controls need 430, the dialog is
// 430 high.
void GeneratorDialog::subLayoutByMode() {
    const bool batch = isBatchMode();
    fNaming->setVisible(batch);
    fDestination->setVisible(batch);
    if (batch)
        subSetupBatch();
    layout()->activate();
    const int wanted = ui::twipsToPixels(batch ? kind_.batchHeightTwips : kind_.otherHeightTwips);
    setFixedSize(kDialogWidth, std::max(wanted, layout()->minimumSize().height()));
}

void GeneratorDialog::subSetupCommon() {
    sldQuality->setValue(kind_.record.Quality);
    chkProcessTaskBasket->setChecked(kind_.record.ProcessTaskBasket == 1);
}

void GeneratorDialog::subSetupBatch() {
    subLoadNaming();
    chkOverwrite->setChecked(kind_.record.Overwrite == 1);
}

// The slider runs from 1 to 100, so the narrowing to 16 bits loses nothing.
void GeneratorDialog::saveSetupCommon() {
    kind_.record.Quality = std::int16_t(sldQuality->value());
    kind_.record.ProcessTaskBasket = checkFlag(chkProcessTaskBasket);
}

// Naming, overwrite and the destination choice reach the record before the counter is checked, so
// they are kept even when the check fails. The destination folder is stored only after it passes.
// False tells the caller not to start the batch writer.
bool GeneratorDialog::saveSetupBatch() {
    subStoreNaming();
    kind_.record.Overwrite = checkFlag(chkOverwrite);
    kind_.record.OptionDestinationFolder = optDestinationFolder[0]->isChecked() ? 0 : 1;
    const ui::ListView* pages = frmMainBaskets().lvPages;
    // The counter is checked against the number of listed pages, or against 1 when the list is not
    // bound.
    const int images = pages ? pages->listItems().Count() : 1;
    if (const QString problem = fncCounterProblem(cboRenameGeneric->currentText(), images);
        !problem.isEmpty()) {
        vb::MsgBox(problem, vb::vbOKOnly | vb::vbInformation, QString::fromUtf8(app::kTitle));
        return false;
    }
    subStoreDestinationFolder();
    return true;
}

// Empty when no row is selected or the row has no entry in fTemplate.
QString GeneratorDialog::fncSelectedTemplate() const {
    const int row = lstTemplate->currentRow();
    return row >= 0 && row < fTemplate.size() ? templateFolder() + fTemplate[row] : QString();
}

// The save dialog takes its input and returns its result through the variables of modCommonDialog.
// The file name is cleared first so that one left from an earlier call cannot pass for a new
// choice. An empty result is returned without an extension, because callers test for empty to skip
// the run.
QString GeneratorDialog::fncChooseTarget(const QString& title, const QString& filter) const {
    modCommonDialog::gstrDialogTitle = title;
    modCommonDialog::gstrDialogFilter = filter;
    modCommonDialog::gstrDialogFileName.clear();
    modCommonDialog::glngDialogFlags = modCommonDialog::OFN_READONLY | modCommonDialog::OFN_HIDEREADONLY;
    modCommonDialog::subShowSave();
    const QString chosen = modCommonDialog::gstrDialogFileName;
    return chosen.isEmpty() ? chosen
                            : modScreensaver::fncWithExtension(chosen, QString::fromLatin1(kind_.extension));
}

// The variable line holds a step number for the error report: 10 for the preparation, 20 for a
// single picture, 30 for batch, 40 for one file of several pictures. It is declared outside the
// try block so that the handler can read it.
void GeneratorDialog::cmdGenerate_Click() {
    std::int32_t line = 0;
    try {
        line = 10;
        // Read from the controls before any branch runs, because the single branch takes quality
        // and task basket from the record.
        saveSetupCommon();
        hide();
        const QString templatePath = fncSelectedTemplate();
        MainWindowBaskets& w = mainWindow();
        if (bSaveType == 0) {
            line = 20;
            const QString target = fncChooseTarget(kind_.singleTitle, kind_.singleFilter);
            if (!target.isEmpty())
                modScreensaver::subMakeSingleScreensaver(templatePath, target, w.ibMain->Tag(),
                                                         kind_.record.Quality,
                                                         kind_.record.ProcessTaskBasket, -1);
        } else if (isBatchMode()) {
            line = 30;
            if (saveSetupBatch())
                kind_.batchWriter(templatePath, *w.lvPages, *w.lvEditBatch, *w.ibTemp, *w.PicTiff);
        } else if (kind_.multiTitle && bSaveType == 2) {
            line = 40;
            const QString target = fncChooseTarget(kind_.multiTitle, kind_.singleFilter);
            if (!target.isEmpty())
                modScreensaver::subGenerateScreenSaver(templatePath, target, -1);
        }
    } catch (...) {
        // Runs inside the catch block because the current exception exists only there.
        modGlobalErrorHandling::subHandleCurrentException(
            line, QLatin1String(kind_.formName) + QStringLiteral(".cmdGenerate_Click"));
    }
    // Reached after a cancelled file choice and a reported error as well, so Accepted means that
    // Generate was pressed, not that a file was written.
    done(QDialog::Accepted);
}

void GeneratorDialog::cmdCancel_Click() {
    reject();
}

void GeneratorDialog::Label3_Click() {
    modWWW::subOpenURL(templateFolder());
}

// The link is hidden when no web site is set; the test here also keeps a bare page name from being
// opened as an address.
void GeneratorDialog::lblQuenlab_Click() {
    const QString site = QString::fromUtf8(app::kWebSite);
    if (!site.isEmpty())
        modWWW::subOpenURL(site + QLatin1String(kind_.downloadPage));
}

}  // namespace pixmoor
