#pragma once

#include "batch/loading/OutsideLibrary.h"

#include <IL/il.h>

#include <QImage>

#include <mutex>

namespace pixmoor {

// The DevIL routines the program calls, resolved from the shared library at first use.
class DevILLibrary : public OutsideLibrary {
public:
    static DevILLibrary& instance();
    // Points the program at another library file (tests use a missing one); an empty name
    // restores the system's DevIL.
    static void setFileName(const QString& fileName);

    // Reads a file with DevIL (format by extension, else by content) into an RGB32 picture,
    // top row first; a null picture when DevIL cannot read it or it is beyond the size limits.
    // Throws vb::Err 53 when the library is missing.
    QImage loadImage(const QString& path);

#define PIXMOOR_IL(name) decltype(::name)* name = nullptr;
#define PIXMOOR_IL_ROUTINES(X)                                                               \
    X(ilInit)                                                                                \
    X(ilGenImages) X(ilBindImage) X(ilDeleteImages) X(ilLoadImage) X(ilSave) X(ilGetInteger) \
        X(ilCopyPixels) X(ilEnable) X(ilDisable) X(ilOriginFunc) X(ilGetError) X(ilTexImage)
    PIXMOOR_IL_ROUTINES(PIXMOOR_IL)
#undef PIXMOOR_IL

private:
    explicit DevILLibrary(const QString& fileName) : OutsideLibrary(fileName) {}
    bool resolveAll() override;
};

inline constexpr const char* kDevILFile = "libIL.so.1";

// DevIL keeps one current image and one set of switches for the whole process: every use of it
// (the loader's and the SGI writer's) holds this lock, so that items worked on side by side
// take turns.
std::mutex& fncDevILLock();

}  // namespace pixmoor
