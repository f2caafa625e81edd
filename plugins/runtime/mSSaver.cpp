/*
 * Finds a window id in a preview command by trying ever shorter tails of the text until one
 * converts to a number.
 */
#include "plugins/runtime/mSSaver.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <cmath>

namespace pixmoor::saver::mSSaver {

embed::WindowId fncParentWindowFromCommand(const QString& command) {
    QString text = command.trimmed();
    for (qsizetype n = text.size(); n >= 1; --n) {
        text = text.right(n);
        double value = 0;
        try {
            value = vb::CDbl(text);
        } catch (const vb::Err&) {
            continue;
        }
        const double rounded = vb::roundHalfEven(value);
        // The first numeric tail decides: "/p -5" stops at " -5" and gives 0, without trying "5".
        // Written as a negation, the test also turns away a NaN.
        if (!(rounded >= 0 && rounded <= 4294967295.0))
            return 0;
        return embed::WindowId(rounded);
    }
    return 0;
}

}  // namespace pixmoor::saver::mSSaver
