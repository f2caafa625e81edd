/*
 * Keeps the one shared instance, built at the first call.
 */
#include "batch/baskets/MainWindowBaskets.h"

namespace pixmoor {

MainWindowBaskets& frmMainBaskets() {
    static MainWindowBaskets baskets;
    return baskets;
}

}  // namespace pixmoor
