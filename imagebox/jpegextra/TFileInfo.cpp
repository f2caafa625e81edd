#include "imagebox/jpegextra/TFileInfo.h"

namespace pixmoor::imagebox {

void TFileInfo::Assign(const TFileInfo& source) {
    if (&source != this)
        *this = source;
}

void TFileInfo::Clear() {
    *this = TFileInfo();
}

}  // namespace pixmoor::imagebox
