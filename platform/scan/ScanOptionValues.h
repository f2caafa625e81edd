#pragma once

#include "platform/scan/ScanDevice.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

// The settings of a device as a list of option values in text form, taken from it, put back
// on it, and remembered per device between runs (in the per-user settings store).
namespace pixmoor::scan::ScanOptionValues {

// Option name and value ("1"/"0" for switches, numbers with a point, text as it is), in the
// device's option order.
using Values = std::vector<std::pair<std::string, QString>>;

// The options a user sets: active, settable and readable switches, numbers and texts of one
// value each.
Values current(const ScanDevice& device);

// Sets the values in their order (an option may depend on one set before it); an option the
// device does not have, or refuses now, is skipped.
void apply(ScanDevice& device, const Values& values);

// The values last remembered for the device `deviceName` (the name shown to the user), of
// the options `device` has; empty when none were.
Values remembered(const QString& deviceName, const ScanDevice& device);
void remember(const QString& deviceName, const Values& values);

}  // namespace pixmoor::scan::ScanOptionValues
