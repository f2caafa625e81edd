#pragma once

namespace pixmoor {
class frmMain;
}

// The metadata pane's controls bound for its commands (metadata/modMetadataPane), their events
// wired, and the "EXIF" and "IPTC" popup menus of frmFrameDummy led to the same commands; done
// once when the main window loads its menu forms.
namespace pixmoor::MetadataPaneBinding {

void subBindMetadataPane(frmMain& window);

}  // namespace pixmoor::MetadataPaneBinding
