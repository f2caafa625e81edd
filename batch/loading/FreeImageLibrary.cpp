/*
 * Keeps one FreeImage wrapper for the whole process, made on the first request and replaced when
 * another file name is set, which ends the life of references handed out earlier.
 */
#include "batch/loading/FreeImageLibrary.h"

#include <memory>
#include <mutex>

namespace pixmoor {

namespace {

std::unique_ptr<FreeImageLibrary>& freeImageSlot() {
    static std::unique_ptr<FreeImageLibrary> library;
    return library;
}

}  // namespace

FreeImageLibrary& FreeImageLibrary::instance() {
    static std::mutex made;
    std::lock_guard lock(made);
    if (!freeImageSlot())
        freeImageSlot().reset(new FreeImageLibrary(QString::fromLatin1(kFreeImageFile)));
    return *freeImageSlot();
}

void FreeImageLibrary::setFileName(const QString& fileName) {
    freeImageSlot().reset(
        new FreeImageLibrary(fileName.isEmpty() ? QString::fromLatin1(kFreeImageFile) : fileName));
}

bool FreeImageLibrary::resolveAll() {
    bool ok = true;
// resolve() stands left of && so that each routine is still looked up after one has failed.
#define PIXMOOR_FI(name) ok = resolve(name, #name) && ok;
    PIXMOOR_FI_ROUTINES(PIXMOOR_FI)
#undef PIXMOOR_FI
    if (ok)
        FreeImage_Initialise(FALSE);
    return ok;
}

}  // namespace pixmoor
