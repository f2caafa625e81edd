#include "batch/BatchServices.h"

namespace pixmoor {

BatchServices& batchServices() {
    static BatchServices services;
    return services;
}

}  // namespace pixmoor
