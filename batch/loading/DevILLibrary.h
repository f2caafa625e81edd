#pragma once

#include "batch/loading/OutsideLibrary.h"
#include "platform/imageformat/ImageContent.h"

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

    // Reads a file with DevIL into an RGB32 picture, top row first: in the format `kind` that
    // its signature shows when DevIL recognises the content as that format, else as DevIL
    // chooses (by the extension, then by the content). A null picture when DevIL cannot read
    // it or it is beyond the size limits. Throws vb::Err 53 when the library is missing.
    QImage loadImage(const QString& path, imageformat::Kind kind = imageformat::Kind::Unknown);
    // True when DevIL recognises the file's content as a format it reads, and as the format
    // `kind` that the file's signature shows: DevIL's own guess alone is too loose to trust
    // its readers with data of another format.
    bool readsContent(const QString& path, imageformat::Kind kind);

#define PIXMOOR_IL(name) decltype(::name)* name = nullptr;
#define PIXMOOR_IL_ROUTINES(X)                                                               \
    X(ilInit)                                                                                \
    X(ilGenImages) X(ilBindImage) X(ilDeleteImages) X(ilLoadImage) X(ilSave) X(ilGetInteger) \
        X(ilCopyPixels) X(ilEnable) X(ilDisable) X(ilOriginFunc) X(ilGetError) X(ilTexImage)     \
            X(ilDetermineType) X(ilLoad) X(ilGetData)
    PIXMOOR_IL_ROUTINES(PIXMOOR_IL)
#undef PIXMOOR_IL

private:
    explicit DevILLibrary(const QString& fileName) : OutsideLibrary(fileName) {}
    // DevIL's type for the content of `path` when it is the format `kind`; IL_TYPE_UNKNOWN else.
    // The caller holds fncDevILLock().
    ILenum typeOfContent(const QString& path, imageformat::Kind kind);
    bool resolveAll() override;
};

inline constexpr const char* kDevILFile = "libIL.so.1";

// DevIL keeps one current image and one set of switches for the whole process: every use of it
// (the loader's and the SGI writer's) holds this lock, so that items worked on side by side
// take turns.
std::mutex& fncDevILLock();

}  // namespace pixmoor
