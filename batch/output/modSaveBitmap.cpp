#include "batch/output/modSaveBitmap.h"

#include "batch/loading/DevILLibrary.h"
#include "platform/app/ReplaceFile.h"

#include <QFile>

#include <IL/il.h>

namespace pixmoor::modSaveBitmap {
namespace {

// One DevIL image name, deleted when it goes out of scope.
class ILImage {
public:
    ILImage() {
        ilGenImages(1, &id_);
        ilBindImage(id_);
    }
    ~ILImage() { ilDeleteImages(1, &id_); }
    ILImage(const ILImage&) = delete;
    ILImage& operator=(const ILImage&) = delete;

private:
    ILuint id_ = 0;
};

void initialiseDevIL() {
    static const bool initialised = [] {
        ilInit();
        // Targets are fresh scratch names; a leftover of the same name must not stop the save.
        ilEnable(IL_FILE_OVERWRITE);
        return true;
    }();
    (void)initialised;
}

}  // namespace

bool fncReencodeWithDevIL(const QString& source, const QString& target, std::uint32_t type) {
    bool written = false;
    {
        std::lock_guard lock(fncDevILLock());
        initialiseDevIL();
        const ILImage image;
        const QByteArray sourceName = QFile::encodeName(source);
        if (ilLoadImage(sourceName.constData()) == IL_TRUE) {
            written = app::replaceFile(target, [&](const QString& temp) {
                return ilSave(ILenum(type), QFile::encodeName(temp).constData()) == IL_TRUE;
            });
        }
    }
    QFile::remove(source);
    return written;
}

}  // namespace pixmoor::modSaveBitmap
