/*
 * Reads the lens keys for the show window and replaces values it could not run with. Magnification
 * is read as a float, so fractions survive, and a non-finite number gives the default just as
 * unreadable text does.
 */
#include "plugins/screensavers/Lens/LensSettings.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "plugins/runtime/TemplateSettings.h"

#include <algorithm>
#include <cmath>

namespace pixmoor::saver::lens::LensSettings {

float fncStoredMagnify() {
    const QString text = TemplateSettings::fncGetSetting(kLensMagnify, QString());
    try {
        const float value = vb::CSng(text);
        return std::isfinite(value) ? value : kDefaultMagnify;
    } catch (const vb::Err&) {
        return kDefaultMagnify;
    }
}

ShowValues fncReadShowValues(std::int32_t width, std::int32_t height) {
    ShowValues values;
    const std::int32_t largest = std::max({kSizeMax, width, height});
    values.LensSize = TemplateSettings::fncGetNumber(kLensSize, kDefaultSize, kSizeMin, largest);
    values.Magnify = std::max(fncStoredMagnify(), float(kMagnifyMin));
    values.AutoMove =
        std::uint8_t(TemplateSettings::fncGetNumber(kLensAutoMove, kDefaultAutoMove, 0, 255));
    return values;
}

}  // namespace pixmoor::saver::lens::LensSettings
