#pragma once

#include "generators/AlbumValues.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace pixmoor {

// The page of one basket row: its album picture with the caption, the navigation bar, the
// description and the chosen metadata values.
struct AlbumDetailPage {
    // Display names of the rows the navigation leads to; "" where the link is left out (the
    // first and previous links on row 1, the next and last links on the last row).
    struct Navigation {
        QString first;
        QString previous;
        QString next;
        QString last;
    };

    // The navigation of row `position` (1-based) of `count` rows; `nameAt` gives the display
    // name of a row by its position.
    template <typename NameAt>
    static Navigation fncNavigation(int position, int count, NameAt nameAt) {
        Navigation nav;
        if (position >= 2) {
            nav.first = nameAt(1);
            nav.previous = nameAt(position - 1);
        }
        if (position < count) {
            nav.next = nameAt(position + 1);
            nav.last = nameAt(count);
        }
        return nav;
    }

    // The metadata lines of the listed entries with their values (already trimmed): an empty
    // value writes nothing; the first EXIF and the first IPTC line each get their heading.
    static QStringList fncMetadataLines(const AlbumValues& values,
                                        const std::vector<std::pair<QString, QString>>& entries);

    // The lines of the page. The description line stands only when the description is not
    // blank; `metadata` follows it.
    static QStringList fncLines(const AlbumValues& values, const AlbumRow& row,
                                const Navigation& nav, const QString& description,
                                const QStringList& metadata);
};

}  // namespace pixmoor
