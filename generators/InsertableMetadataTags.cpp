/*
 * Builds the album's entry texts by putting the matching prefix before each caption in table
 * order, from "EXIF - Make" to "IPTC - Custom Field 20".
 */
#include "generators/InsertableMetadataTags.h"

namespace pixmoor::InsertableMetadataTags {

QStringList fncEntries() {
    QStringList entries;
    entries.reserve(int(kExifCaptions.size() + kIptcCaptions.size()));
    for (const char* caption : kExifCaptions)
        entries << QLatin1String(kExifPrefix) + QLatin1String(caption);
    for (const char* caption : kIptcCaptions)
        entries << QLatin1String(kIptcPrefix) + QLatin1String(caption);
    return entries;
}

}  // namespace pixmoor::InsertableMetadataTags
