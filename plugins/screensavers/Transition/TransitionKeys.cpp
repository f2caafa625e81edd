/*
 * Reads a template number through the common settings, passing along the default and range that
 * its key carries.
 */
#include "plugins/screensavers/Transition/TransitionKeys.h"

#include "plugins/runtime/TemplateSettings.h"

namespace pixmoor::saver::TransitionKeys {

std::int32_t fncRead(const NumberKey& key) {
    return TemplateSettings::fncGetNumber(QString::fromLatin1(key.key), key.defaultValue,
                                          key.minimum, key.maximum);
}

}  // namespace pixmoor::saver::TransitionKeys
