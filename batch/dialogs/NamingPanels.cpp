/*
 * Lets the user choose how output files are named and where they go, and moves those choices
 * between the controls and the naming_ settings. The group builders must run first, since wiring,
 * loading and storing all use the controls they create. The chosen scheme and destination are
 * written to naming_ as soon as an option is picked, while the texts are written only by the two
 * store methods. Stored texts are stripped of path separators, and a separate check tells whether
 * the counter text is usable for the number of images.
 */
#include "batch/dialogs/NamingPanels.h"

#include "core/dialogs/modBrowseForFolder.h"
#include "core/helpers/modFileSystem.h"
#include "core/helpers/modGenericFunctions.h"
#include "platform/ui/KeyPress.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <limits>

namespace pixmoor {
namespace {

// A naming text as it may reach a file name: "/", "\" and control characters, which paste
// can bring past the key filter, are removed.
QString fncCleanNamePart(const QString& text) {
    // Unwanted characters are dropped, not replaced: "a/b" followed by a tab and "c" becomes
    // "abc". A text made up of nothing else comes back empty.
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (c != '/' && c != '\\' && c.unicode() >= 0x20 && c.unicode() != 0x7F)
            clean += c;
    return clean;
}

// The numeric flag picks the key filter: digits for the counter list, file name characters for the
// others. The filter sees keystrokes, so picking a listed token does not pass through it.
QComboBox* newNamingList(QWidget* parent, const QStringList& entries, bool numeric) {
    auto* list = new QComboBox(parent);
    // Must come before the filter is attached, because a combo box has a line edit only while it
    // is editable.
    list->setEditable(true);
    // Keeps Enter from adding typed text to the list as a new entry; the text is read from the
    // edit field instead.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    ui::onKeyPress(list->lineEdit(), [numeric](std::int16_t& keyAscii) {
        if (numeric)
            modGenericFunctions::subNumericKeyFilter(keyAscii, -1);
        else
            modFileSystem::subFileNameKeyFilter(keyAscii);
    });
    return list;
}

QLabel* redExample(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet("color: red;");
    return label;
}

}  // namespace

// The extension appears in the red examples and nowhere else, so it has no effect on the stored
// scheme.
QGroupBox* NamingPanels::buildNamingGroup(QWidget* parent, const QString& extension) {
    auto* group = new QGroupBox("Output naming scheme", parent);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    auto* options = new QButtonGroup(group);
    // The position in this array is the value stored as OptionNaming: 0 keeps the filename, 1 is
    // the hybrid scheme and 2 the generic one. subEnableNamingControls relies on the same numbers.
    OptName = {new QRadioButton("Retain the original filename (extension will differ)", group),
               new QRadioButton("Hybrid", group), new QRadioButton("Generic ", group)};
    for (int i = 0; i < 3; ++i)
        options->addButton(OptName[i], i);
    cboRenamePrefix = newNamingList(group, modSaveBatch::fncNamingTokens(), false);
    cboSeparator1 = newNamingList(group, modSaveBatch::fncSeparatorTokens(), false);
    cboSeparator2 = newNamingList(group, modSaveBatch::fncSeparatorTokens(), false);
    cboRenameSuffix = newNamingList(group, modSaveBatch::fncNamingTokens(), false);
    txtRenameGeneric = new QLineEdit(group);
    ui::onKeyPress(txtRenameGeneric, [](std::int16_t& keyAscii) {
        modFileSystem::subFileNameKeyFilter(keyAscii);
    });
    cboRenameGeneric = newNamingList(group, modSaveBatch::fncCounterTokens(), true);
    for (QWidget* wide : {static_cast<QWidget*>(cboRenamePrefix),
                          static_cast<QWidget*>(cboRenameSuffix),
                          static_cast<QWidget*>(txtRenameGeneric)})
        wide->setFixedWidth(130);
    for (QComboBox* narrow : {cboSeparator1, cboSeparator2})
        narrow->setFixedWidth(64);

    grid->addWidget(OptName[0], 0, 0, 1, 4);
    grid->addWidget(redExample("Eg. sample." + extension, group), 0, 4, 1, 2);
    grid->addWidget(new QLabel("Prefix", group), 1, 1);
    grid->addWidget(new QLabel("Separator", group), 1, 2);
    grid->addWidget(new QLabel("Separator", group), 1, 4);
    grid->addWidget(new QLabel("Postfix", group), 1, 5);
    grid->addWidget(OptName[1], 2, 0);
    grid->addWidget(cboRenamePrefix, 2, 1);
    grid->addWidget(cboSeparator1, 2, 2);
    grid->addWidget(new QLabel("Original filename", group), 2, 3);
    grid->addWidget(cboSeparator2, 2, 4);
    grid->addWidget(cboRenameSuffix, 2, 5);
    grid->addWidget(redExample("Eg. Prefix_sample_Postfix." + extension, group), 3, 1, 1, 5);
    grid->addWidget(new QLabel("Specify a generic name", group), 4, 1);
    grid->addWidget(new QLabel("Count (identity token)", group), 4, 2, 1, 3);
    grid->addWidget(OptName[2], 5, 0);
    grid->addWidget(txtRenameGeneric, 5, 1);
    grid->addWidget(cboRenameGeneric, 5, 2, 1, 2);
    grid->addWidget(redExample("Eg. Sample1." + extension, group), 5, 5);
    // Column 6 is empty and takes the spare width, which keeps the narrow lists next to their
    // labels.
    grid->setColumnStretch(6, 1);
    return group;
}

// The overwrite box is optional, and null simply leaves out its row. When given, it becomes a
// child of the group, which then deletes it, so the caller must not delete it after the group is
// gone.
QGroupBox* NamingPanels::buildDestinationGroup(QWidget* parent, QCheckBox* overwrite) {
    auto* group = new QGroupBox("Destination Folder", parent);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    auto* options = new QButtonGroup(group);
    optDestinationFolder = {new QRadioButton("Place the output files to the source folder", group),
                            new QRadioButton("Place the output files to folder", group)};
    for (int i = 0; i < 2; ++i)
        options->addButton(optDestinationFolder[i], i);
    txtDestinationFolder = new QLineEdit(group);
    // The path cannot be typed; it changes through Browse or through loading.
    txtDestinationFolder->setReadOnly(true);
    cmdBrowseFolder = new QPushButton("Browse", group);
    grid->addWidget(optDestinationFolder[0], 0, 0, 1, 3);
    grid->addWidget(optDestinationFolder[1], 1, 0);
    grid->addWidget(txtDestinationFolder, 1, 1);
    grid->addWidget(cmdBrowseFolder, 1, 2);
    if (overwrite) {
        overwrite->setParent(group);
        grid->addWidget(overwrite, 2, 0, 1, 3);
    }
    grid->setColumnStretch(1, 1);
    return group;
}

// Needs both groups to be built. The form is the context of the connections, so they end when it
// is destroyed, and it is kept in form_ for the folder dialog.
void NamingPanels::wireNamingEvents(QWidget* form) {
    form_ = form;
    for (int i = 0; i < 3; ++i)
        QObject::connect(OptName[i], &QRadioButton::toggled, form, [this, i](bool on) {
            // Switching options emits toggled twice, once for the button going off and once for
            // the one going on. Without this test a change from 0 to 2 would also run the handler
            // for 0.
            if (on)
                OptName_Click(i);
        });
    for (int i = 0; i < 2; ++i)
        QObject::connect(optDestinationFolder[i], &QRadioButton::toggled, form, [this, i](bool on) {
            if (on)
                optDestinationFolder_Click(i);
        });
    QObject::connect(cmdBrowseFolder, &QPushButton::clicked, form, [this] { cmdBrowseFolder_Click(); });
}

void NamingPanels::subLoadNaming() {
    // A stored scheme outside the three options goes to the nearest one: 7 becomes 2 and -3
    // becomes 0. The click handler then writes the corrected value back to naming_.
    const int scheme = std::clamp<int>(naming_.OptionNaming, 0, 2);
    OptName[scheme]->setChecked(true);
    // Called explicitly because setChecked emits nothing if the button is already checked or the
    // events are not wired yet. Running it a second time does no harm, as it sets the same values
    // again.
    OptName_Click(scheme);
    cboRenamePrefix->setEditText(naming_.Prefix);
    cboRenameSuffix->setEditText(naming_.Suffix);
    cboSeparator1->setEditText(naming_.Separator1);
    cboSeparator2->setEditText(naming_.Separator2);
    txtRenameGeneric->setText(naming_.GenericName);
    cboRenameGeneric->setEditText(naming_.GenericIdentityToken);

    // Any stored value other than 0 means the chosen folder.
    const int destination = naming_.OptionDestinationFolder == 0 ? 0 : 1;
    optDestinationFolder[destination]->setChecked(true);
    optDestinationFolder_Click(destination);
    txtDestinationFolder->setText(naming_.DestinationFolderPath);
}

// Stores the texts of all schemes, including those whose controls are disabled, so they survive a
// change of scheme. The scheme and the destination option are absent here because their click
// handlers have already stored them.
void NamingPanels::subStoreNaming() {
    naming_.Suffix = fncCleanNamePart(cboRenameSuffix->currentText());
    naming_.Prefix = fncCleanNamePart(cboRenamePrefix->currentText());
    naming_.Separator1 = fncCleanNamePart(cboSeparator1->currentText());
    naming_.Separator2 = fncCleanNamePart(cboSeparator2->currentText());
    naming_.GenericName = fncCleanNamePart(txtRenameGeneric->text());
    // Trimmed, so the batch reads exactly the token or number that passed the check.
    naming_.GenericIdentityToken = fncCleanNamePart(cboRenameGeneric->currentText()).trimmed();
}

// Kept apart from the name texts because fncCleanNamePart would remove the separators that a path
// needs.
void NamingPanels::subStoreDestinationFolder() {
    QString folder = txtDestinationFolder->text();
    naming_.DestinationFolderPath = modFileSystem::fncAddBackslash(folder);
}

// Returns the message to show, or an empty string if the counter is acceptable. The known tokens
// are tested before the number, since they would otherwise fail the conversion.
QString NamingPanels::fncCounterProblem(const QString& counter, int basketCount) {
    const QString t = counter.trimmed();
    if (t.isEmpty())
        return "The count variable cannot be empty!";
    if (modSaveBatch::fncCounterTokens().contains(t))
        return QString();
    // A number: a whole number whose last value (one per image) still fits.
    bool whole = false;
    // Fails for text such as "12a" or "1.5", and also for a number too long for 64 bits, which
    // therefore gets the "numeric" message.
    const qlonglong first = t.toLongLong(&whole);
    if (!whole)
        return "Count should be numeric!";
    // The last number used is first + count - 1. With 5 images 2147483643 passes, as it ends
    // exactly at 2147483647, while 2147483644 is refused. An empty basket counts as one image.
    // Negative starts are accepted down to the 32-bit minimum.
    if (first < std::numeric_limits<std::int32_t>::min() ||
        first + std::max(1, basketCount) - 1 > std::numeric_limits<std::int32_t>::max())
        return "The count is too large for the number of images in the basket!";
    return QString();
}

void NamingPanels::OptName_Click(int index) {
    naming_.OptionNaming = std::int16_t(index);
    subEnableNamingControls(index);
}

// Index 0 matches neither test, so retaining the original filename disables all six inputs.
void NamingPanels::subEnableNamingControls(int index) {
    for (QWidget* hybrid : {static_cast<QWidget*>(cboRenamePrefix), static_cast<QWidget*>(cboSeparator1),
                            static_cast<QWidget*>(cboSeparator2), static_cast<QWidget*>(cboRenameSuffix)})
        hybrid->setEnabled(index == 1);
    txtRenameGeneric->setEnabled(index == 2);
    cboRenameGeneric->setEnabled(index == 2);
}

void NamingPanels::optDestinationFolder_Click(int index) {
    naming_.OptionDestinationFolder = std::uint8_t(index);
    subEnableDestinationControls(index);
}

// Disabling the text box does not clear it, so the path is still there when the folder option is
// chosen again.
void NamingPanels::subEnableDestinationControls(int index) {
    txtDestinationFolder->setEnabled(index == 1);
    cmdBrowseFolder->setEnabled(index == 1);
}

// An empty result leaves the shown path as it was. A new path goes into the text box alone and
// reaches naming_ when subStoreDestinationFolder runs.
void NamingPanels::cmdBrowseFolder_Click() {
    const QString folder = modBrowseForFolder::fncBrowseForDestination(form_, txtDestinationFolder->text());
    if (!folder.isEmpty())
        txtDestinationFolder->setText(folder);
}

}  // namespace pixmoor
