/*
 * Holds the shared metadata pane record, created on first use.
 */
#include "metadata/MainWindowMetadata.h"

namespace pixmoor {

MainWindowMetadata& frmMainMetadata() {
    static MainWindowMetadata pane;
    return pane;
}

}  // namespace pixmoor
