#include "batch/loading/FreeImageLibrary.h"

#include <memory>

namespace pixmoor {

namespace {

std::unique_ptr<FreeImageLibrary>& slot() {
    static std::unique_ptr<FreeImageLibrary> library;
    return library;
}

}  // namespace

FreeImageLibrary& FreeImageLibrary::instance() {
    if (!slot())
        slot().reset(new FreeImageLibrary(QString::fromLatin1(kFreeImageFile)));
    return *slot();
}

void FreeImageLibrary::setFileName(const QString& fileName) {
    slot().reset(
        new FreeImageLibrary(fileName.isEmpty() ? QString::fromLatin1(kFreeImageFile) : fileName));
}

bool FreeImageLibrary::resolveAll() {
    bool ok = true;
#define PIXMOOR_FI(name) ok = resolve(name, #name) && ok;
    PIXMOOR_FI_ROUTINES(PIXMOOR_FI)
#undef PIXMOOR_FI
    if (ok)
        FreeImage_Initialise(FALSE);
    return ok;
}

}  // namespace pixmoor
