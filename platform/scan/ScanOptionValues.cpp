/*
 * Converts a device's option values to text pairs and back, and keeps them in the settings store
 * under one section per device. current() takes the values a user can set and apply() writes such
 * a list back, so a list taken earlier can undo later changes. remember() and remembered() move
 * the same kind of list through the store, both naming the section with sectionOf(). remembered()
 * does not ask whether the device takes a value now; apply() tests that for each one.
 */
#include "platform/scan/ScanOptionValues.h"

#include "platform/registry/ProgramSettings.h"

namespace pixmoor::scan::ScanOptionValues {

namespace {

// The settings area of scanner devices: one section per device.
const QString kStore = QStringLiteral("Scanner devices");

bool userSetting(const OptionInfo& info) {
    return !info.name.empty() && info.active && info.settable && info.readable &&
           info.count == 1 &&
           (info.type == OptionInfo::Bool || info.type == OptionInfo::Int ||
            info.type == OptionInfo::Fixed || info.type == OptionInfo::String);
}

// A section name is one level of the settings path.
QString sectionOf(const QString& deviceName) {
    QString section = deviceName;
    section.replace(u'\\', u'/');
    return section;
}

}  // namespace

Values current(const ScanDevice& device) {
    Values values;
    for (const OptionInfo& info : device.options()) {
        if (!userSetting(info))
            continue;
        if (info.type == OptionInfo::String) {
            if (const auto text = device.text(info.name))
                values.emplace_back(info.name, *text);
        } else if (const auto number = device.number(info.name)) {
            // Twelve significant digits write any 32-bit integer exactly, and the 'g' format drops
            // trailing zeros: 300 gives "300", 8.5 gives "8.5".
            values.emplace_back(info.name, QString::number(*number, 'g', 12));
        }
    }
    return values;
}

void apply(ScanDevice& device, const Values& values) {
    for (const auto& [name, text] : values) {
        // Looked up anew for each pair, since a value set earlier in the list can make this option
        // active or inactive.
        const auto info = device.option(name);
        if (!info || !userSetting(*info))
            continue;
        if (info->type == OptionInfo::String) {
            device.setText(name, text);
            continue;
        }
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok)
            device.setNumber(name, number);
    }
}

Values remembered(const QString& deviceName, const ScanDevice& device) {
    Values values;
    const QString section = sectionOf(deviceName);
    for (const OptionInfo& info : device.options()) {
        // Inactive options are let through, because an earlier value in the list may activate them
        // by the time apply() reaches them.
        if (info.name.empty() || info.type == OptionInfo::Group || info.type == OptionInfo::Button)
            continue;
        const QString key = QString::fromStdString(info.name);
        const QString missing(QChar(1));  // no stored value holds control characters
        const QString value = registry::GetSetting(kStore, section, key, missing);
        if (value != missing)
            values.emplace_back(info.name, value);
    }
    return values;
}

void remember(const QString& deviceName, const Values& values) {
    const QString section = sectionOf(deviceName);
    for (const auto& [name, text] : values)
        registry::SaveSetting(kStore, section, QString::fromStdString(name), text);
}

}  // namespace pixmoor::scan::ScanOptionValues
