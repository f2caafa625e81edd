/*
 * Moves two indexes inward past outer spaces, then copies what lies between.
 */
#include "platform/vb/Strings.h"

namespace pixmoor::vb {

QString Trim(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    // All-space text arrives with begin == end, so nothing is left.
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace pixmoor::vb
