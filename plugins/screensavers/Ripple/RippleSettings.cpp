/*
 * Reads the two ripple timer intervals for the show, with the dialog's minimums but 32767 as upper
 * limit, so a stored count of 5000 is within range although the dialog stops at 2000.
 */
#include "plugins/screensavers/Ripple/RippleSettings.h"

#include "plugins/runtime/TemplateSettings.h"

#include <limits>

namespace pixmoor::saver::ripple::RippleSettings {

ShowValues fncReadShowValues() {
    constexpr std::int32_t kLargest = std::numeric_limits<std::int16_t>::max();
    ShowValues values;
    values.rippleSpeed =
        TemplateSettings::fncGetNumber(kRippleSpeed, kDefaultSpeed, kSpeedMin, kLargest);
    values.rippleCount =
        TemplateSettings::fncGetNumber(kRippleCount, kDefaultCount, kCountMin, kLargest);
    return values;
}

}  // namespace pixmoor::saver::ripple::RippleSettings
