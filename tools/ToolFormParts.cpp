#include "tools/ToolFormParts.h"

#include "batch/BatchServices.h"
#include "batch/output/modSaveBatch.h"
#include "core/helpers/modFileSystem.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pixmoor::toolparts {

QWidget* newHeader(QWidget* parent, const QString& headline, const QString& subLine,
                   const QString& text) {
    auto* header = new QWidget(parent);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(palette);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(2);
    auto* title = new QLabel(headline, header);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    auto* sub = new QLabel(subLine, header);
    auto* body = new QLabel(text, header);
    body->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(sub);
    layout->addWidget(body);
    return header;
}

QWidget* newFolderRow(QWidget* parent, QLineEdit*& text, QPushButton*& button,
                      const QString& buttonCaption) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    text = new QLineEdit(row);
    text->setReadOnly(true);
    button = new QPushButton(buttonCaption, row);
    layout->addWidget(text, 1);
    layout->addWidget(button);
    return row;
}

QWidget* labelled(QWidget* parent, const QString& label, QWidget* field) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, row);
    caption->setBuddy(field);
    field->setParent(row);
    layout->addWidget(caption);
    layout->addWidget(field, 1);
    return row;
}

QWidget* newStatusPanel(QWidget* parent, QLabel*& status, ui::ProgressBar*& progress,
                        QPushButton*& cancel) {
    auto* panel = new QWidget(parent);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    status = new QLabel(panel);
    progress = new ui::ProgressBar(panel);
    cancel = new QPushButton(QStringLiteral("Cancel"), panel);
    layout->addWidget(status, 0, 0, 1, 2);
    layout->addWidget(progress, 1, 0);
    layout->addWidget(cancel, 1, 1);
    panel->hide();
    return panel;
}

QComboBox* newCountList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems({QStringLiteral("[Starting 1]"), QStringLiteral("[Starting 1001]")});
    return list;
}

void subShowCount(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    if (index >= 0)
        list->setCurrentIndex(index);
    list->setEditText(text);
}

QString fncOpenFile(const QString& title, const QString& filter) {
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.flags = 5;
    return boundService(batchServices().subShowOpen, "modCommonDialog.subShowOpen")(request)
        .fileName;
}

QString fncConvertedName(const QString& fileName, const QString& extension) {
    return modFileSystem::fncGetBaseName(fileName) + extension;
}

QString fncTargetPath(QString folder, const QString& name) {
    return modFileSystem::fncAddBackslash(folder) + name;
}

void subListSourceRows(ui::ListView& list, const ui::FileListBox& files, const QString& extension) {
    for (int i = 0; i < files.ListCount(); ++i) {
        const QString name = files.List(i);
        const ui::ListItemPtr row = list.listItems().Add(0, {}, name);
        row->setTag(fncTargetPath(files.Path(), name));
        row->setSubItems(1, fncConvertedName(name, extension));
    }
}

void subPointFileList(ui::FileListBox& files, const QString& folder) {
    files.setPath(modFileSystem::fncPathExists(folder, true) && !folder.isEmpty() ? folder
                                                                                  : QString());
}

void subRenameTargets(ui::ListView& list, const QString& extension) {
    for (const ui::ListItemPtr& row : list.listItems().items())
        row->setSubItems(1, fncConvertedName(row->Text(), extension));
}

void subSetStatus(const ui::ListItemPtr& row, const QString& status) {
    row->setSubItems(2, status);
}

std::int64_t fncCounterBase(const QString& countText) {
    // The number of the generic naming scheme for position 1 is the first file's number; a
    // typed number k there names the first file k, here it is added to the frame.
    if (countText == QLatin1String("[Starting 1]") || countText == QLatin1String("[Starting 1001]"))
        return modSaveBatch::fncGenericCounter(countText, 1) - 1;
    return vb::CLng(countText);
}

QString fncNumberedFile(const QString& folder, const QString& name, std::int64_t number,
                        const QString& extension) {
    const QString file =
        modSaveBatch::fncFileNameComponent(name) + QString::number(number) + u'.' + extension;
    if (!modSaveBatch::fncIsSingleComponent(file))
        throw vb::Err(vb::vbErrBadFileNameOrNumber);
    return fncTargetPath(folder, file);
}

bool RunFailures::rowFailed(const ui::ListItemPtr& row, bool writeFailure) {
    subSetStatus(row, QStringLiteral("Failed"));
    ++rows_;
    if (writeFailure && ++writes_ >= 2) {
        vb::MsgBox(QStringLiteral("You don't seem to have adequate permission to save file in "
                                  "that selected folder!\r\n\r\nPlease select a folder with "
                                  "write permission or run this application as administrator."),
                   vb::vbInformation);
        return false;
    }
    return true;
}

void RunFailures::report(const QString& outcome) const {
    if (rows_ <= 0)
        return;
    vb::MsgBox(rows_ == 1 ? QStringLiteral("1 file %1.").arg(outcome)
                          : QStringLiteral("%1 files %2.").arg(rows_).arg(outcome),
               vb::vbInformation);
}

RunState::RunState(std::initializer_list<QWidget*> locked, std::initializer_list<QWidget*> shown) {
    for (QWidget* control : locked) {
        disabled_.emplace_back(control, control->isEnabled());
        control->setEnabled(false);
    }
    for (QWidget* control : shown) {
        shown_.emplace_back(control);
        control->show();
    }
}

RunState::~RunState() {
    for (const QPointer<QWidget>& control : shown_)
        if (control)
            control->hide();
    for (const auto& [widget, enabled] : disabled_)
        if (widget)
            widget->setEnabled(enabled);
}

}  // namespace pixmoor::toolparts
