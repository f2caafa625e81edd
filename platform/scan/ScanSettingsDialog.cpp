// The device settings dialog, one control per option of the device.
#include "platform/scan/ScanSettingsDialog.h"

#include "platform/scan/ScanDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace pixmoor::scan {

namespace {

// The boxes shown first, and the options in them, in this order.
struct Section {
    const char* title;
    std::vector<std::string> options;
};
// rebuild() matches these by name; those the device lacks are passed over, and a section with none
// left gets no box.
const Section kLeadingSections[] = {
    {"Scan", {"source", "mode", "resolution", "x-resolution", "y-resolution"}},
    {"Scan area", {"tl-x", "tl-y", "br-x", "br-y"}},
};

QString unitSuffix(OptionInfo::Unit unit) {
    switch (unit) {
        case OptionInfo::Pixel: return QStringLiteral(" px");
        case OptionInfo::Bit: return QStringLiteral(" bit");
        case OptionInfo::Millimetre: return QStringLiteral(" mm");
        case OptionInfo::Dpi: return QStringLiteral(" dpi");
        case OptionInfo::Percent: return QStringLiteral(" %");
        case OptionInfo::Microsecond: return QStringLiteral(" \u00b5s");
        default: return {};
    }
}

// An option that cannot be set still passes, and newField() shows it disabled. A count other than
// 1 is left out because each control edits a single value.
bool shown(const OptionInfo& info) {
    return !info.name.empty() && info.active && info.count == 1 && info.type != OptionInfo::Group;
}

// Decimals enough for the step of a fixed-point range.
int decimalsFor(double step) {
    // A step of 0 means that none is known; newField() also passes 0 for options without a range.
    if (step <= 0)
        return 2;
    // The negative power of ten of the step, rounded up and held to 0..4: 0.1 gives 1, 0.001 gives
    // 3, and 5 gives 0. The 1e-9 keeps a tiny error in the logarithm from turning an exact 2 into
    // 3.
    return std::clamp(int(std::ceil(-std::log10(step) - 1e-9)), 0, 4);
}

}  // namespace

ScanSettingsDialog::ScanSettingsDialog(ScanDevice& device, const QString& deviceName,
                                       QWidget* parent)
    : QDialog(parent), device_(device) {
    setWindowTitle(QStringLiteral("Scanner settings"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(deviceName, this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    area_ = new QScrollArea(this);
    area_->setWidgetResizable(true);
    area_->setMinimumSize(460, 420);
    layout->addWidget(area_, 1);
    auto* buttons = new QDialogButtonBox(this);
    scan_ = buttons->addButton(QStringLiteral("Scan"), QDialogButtonBox::AcceptRole);
    scan_->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Comes last, since it fills area_. The name and the buttons lie outside that area, so later
    // rebuilds leave them and scan_ in place.
    rebuild();
}

// The pointer is good only until the next rebuild, which replaces the content widget and its
// controls.
QWidget* ScanSettingsDialog::field(const std::string& name) const {
    return area_->widget() ? area_->widget()->findChild<QWidget*>(QString::fromStdString(name))
                           : nullptr;
}

QStringList ScanSettingsDialog::sections() const {
    QStringList titles;
    if (area_->widget())
        for (const QGroupBox* box : area_->widget()->findChildren<QGroupBox*>())
            titles << box->title();
    return titles;
}

void ScanSettingsDialog::scheduleRebuild() {
    // Several changes before the event loop runs again share one rebuild.
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    // The rebuild deletes the control whose signal is being handled, so it must wait until that
    // handler has returned. With this as the context, the call is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        rebuildPending_ = false;
        rebuild();
    });
}

void ScanSettingsDialog::rebuild() {
    const int scrolled = area_->verticalScrollBar()->value();
    // The lists below hold pointers into this vector, which must stay unchanged until the last
    // addSection call.
    const std::vector<OptionInfo> options = device_.options();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // Names that already have a control, so that the device's own groups do not repeat what a
    // leading section shows.
    std::set<std::string> placed;
    const auto addSection = [&](const QString& title, const std::vector<const OptionInfo*>& list) {
        if (list.empty())
            return;
        auto* box = new QGroupBox(title, content);
        auto* form = new QFormLayout(box);
        for (const OptionInfo* info : list) {
            QWidget* control = newField(*info, box);
            control->setToolTip(info->description);
            // Check boxes and buttons carry the title themselves and take a full row without a
            // label.
            if (info->type == OptionInfo::Bool || info->type == OptionInfo::Button)
                form->addRow(control);
            else
                form->addRow(info->title + QLatin1Char(':'), control);
            placed.insert(info->name);
        }
        column->addWidget(box);
    };
    for (const Section& section : kLeadingSections) {
        std::vector<const OptionInfo*> list;
        for (const std::string& name : section.options)
            for (const OptionInfo& info : options)
                if (info.name == name && shown(info))
                    list.push_back(&info);
        addSection(QString::fromLatin1(section.title), list);
    }
    // The device's own groups with what is left.
    QString group = QStringLiteral("Options");
    std::vector<const OptionInfo*> list;
    for (const OptionInfo& info : options) {
        // A group entry closes the group before it: what was collected goes out under the old
        // title, and the following options collect under the new one. Options ahead of the first
        // group appear under "Options".
        if (info.type == OptionInfo::Group) {
            addSection(group, list);
            list.clear();
            group = info.title;
            continue;
        }
        if (shown(info) && !placed.count(info.name))
            list.push_back(&info);
    }
    // The last group has no entry after it to close it.
    addSection(group, list);
    column->addStretch();
    area_->setWidget(content);  // the previous content goes
    area_->verticalScrollBar()->setValue(scrolled);
}

// Makes the control that fits the option's type and constraint, fills it from the device, and only
// then connects it. Connected earlier, filling it would write the value back and schedule a
// rebuild, whose new controls would do the same again without end.
QWidget* ScanSettingsDialog::newField(const OptionInfo& info, QWidget* parent) {
    // Copied for the handlers, which run after the options list of rebuild() is gone.
    const std::string name = info.name;
    QWidget* control = nullptr;
    const QString unit = unitSuffix(info.unit);
    const bool numeric = info.type == OptionInfo::Int || info.type == OptionInfo::Fixed;
    if (info.type == OptionInfo::Button) {
        auto* button = new QPushButton(info.title, parent);
        connect(button, &QPushButton::clicked, this, [this, name] {
            device_.press(name);
            scheduleRebuild();
        });
        control = button;
    } else if (info.type == OptionInfo::Bool) {
        auto* check = new QCheckBox(info.title, parent);
        check->setChecked(device_.number(name).value_or(0) != 0);
        connect(check, &QCheckBox::toggled, this, [this, name](bool on) {
            device_.setNumber(name, on ? 1 : 0);
            scheduleRebuild();
        });
        control = check;
    } else if (info.constraint == OptionInfo::StringList ||
               (numeric && info.constraint == OptionInfo::WordList)) {
        auto* list = new QComboBox(parent);
        const bool text = info.type == OptionInfo::String;
        if (text) {
            list->addItems(info.strings);
            list->setCurrentIndex(int(info.strings.indexOf(device_.text(name).value_or(QString()))));
        } else {
            // NAN equals nothing, so a value that cannot be read matches no entry.
            const double value = device_.number(name).value_or(NAN);
            for (std::size_t i = 0; i < info.values.size(); ++i) {
                list->addItem(QString::number(info.values[i], 'g', 10) + unit);
                if (info.values[i] == value)
                    list->setCurrentIndex(int(i));
            }
        }
        // The handler turns the index back into the option's own value, because the label is
        // rounded and carries the unit. It needs a copy, as info does not outlive rebuild().
        const OptionInfo choices = info;
        connect(list, &QComboBox::currentIndexChanged, this, [this, name, choices, text](int i) {
            // An index of -1 means that no entry is selected.
            if (i < 0)
                return;
            if (text)
                device_.setText(name, choices.strings.value(i));
            else if (std::size_t(i) < choices.values.size())
                device_.setNumber(name, choices.values[std::size_t(i)]);
            scheduleRebuild();
        });
        control = list;
    } else if (info.type == OptionInfo::Int) {
        auto* spin = new QSpinBox(parent);
        const bool range = info.constraint == OptionInfo::Range;
        // The limits are compared as doubles and held to what an int can store before the cast.
        spin->setRange(range ? int(std::max<double>(info.min, INT_MIN)) : INT_MIN,
                       range ? int(std::min<double>(info.max, INT_MAX)) : INT_MAX);
        spin->setSingleStep(range && info.quant > 0 ? int(info.quant) : 1);
        spin->setSuffix(unit);
        spin->setValue(int(device_.number(name).value_or(0)));
        spin->setKeyboardTracking(false);  // set when the typing is done
        connect(spin, &QSpinBox::valueChanged, this, [this, name](int value) {
            device_.setNumber(name, value);
            scheduleRebuild();
        });
        control = spin;
    } else if (info.type == OptionInfo::Fixed) {
        auto* spin = new QDoubleSpinBox(parent);
        const bool range = info.constraint == OptionInfo::Range;
        // Set before the range and the value, since QDoubleSpinBox rounds both to its current
        // decimals: at the default of 2, a limit of 0.125 would be lost.
        spin->setDecimals(decimalsFor(range ? info.quant : 0));
        spin->setRange(range ? info.min : -32768.0, range ? info.max : 32767.0);
        spin->setSingleStep(range && info.quant > 0 ? info.quant : 1);
        spin->setSuffix(unit);
        spin->setValue(device_.number(name).value_or(0));
        spin->setKeyboardTracking(false);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, name](double value) {
            device_.setNumber(name, value);
            scheduleRebuild();
        });
        control = spin;
    } else {
        auto* line = new QLineEdit(device_.text(name).value_or(QString()), parent);
        // Fires on Enter or when the focus leaves, so half-typed text is not sent to the device.
        connect(line, &QLineEdit::editingFinished, this, [this, name, line] {
            device_.setText(name, line->text());
            scheduleRebuild();
        });
        control = line;
    }
    // field() finds the control by this name.
    control->setObjectName(QString::fromStdString(name));
    control->setEnabled(info.settable);
    return control;
}

}  // namespace pixmoor::scan
