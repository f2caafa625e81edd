#pragma once

#include <QString>

namespace pixmoor {
class BatchImageBox;
namespace ui {
class ListView;
}
}  // namespace pixmoor

// The metadata pane's two listings, modMetadata.ReadFileEXIFInfo and ReadFileIPTCInfo, bound
// here in one place: the metadata subsystem does not offer them yet, and until it does the
// preview leaves the EXIF and IPTC lists empty.
namespace pixmoor::MetadataBindings {

void ReadFileEXIFInfo(BatchImageBox& box, ui::ListView& list, const QString& path);
void ReadFileIPTCInfo(BatchImageBox& box, ui::ListView& list, const QString& path);

}  // namespace pixmoor::MetadataBindings
