/*
 * Assigns callables to slots of the BatchServices it is handed; most are lambdas that forward
 * their arguments unchanged. Nothing is loaded or looked up during installation: the image session
 * and the graphic engine are fetched inside the lambdas, at the moment a slot is called.
 */
#include "batch/loading/LoadingServices.h"

#include "batch/BatchServices.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/loading/modFreeImage.h"
#include "batch/loading/modGraphicEngine.h"
#include "platform/vb/Err.h"

namespace pixmoor {

void installLoadingServices(BatchServices& services) {
    services.LoadPic = [](const QString& path, std::int32_t loadAs, std::int32_t width,
                          std::int32_t height, std::uint32_t backColor, std::int32_t& actualWidth,
                          std::int32_t& actualHeight) {
        return modBitmapPro::LoadPic(path, loadAs, width, height, backColor, actualWidth,
                                     actualHeight);
    };
    services.ResizePicture = [](gdi::Handle handle, std::int32_t actualWidth,
                                std::int32_t actualHeight, std::int32_t pictureKind,
                                std::int32_t fixedWidth, std::int32_t fixedHeight,
                                std::int32_t loadAs, std::uint32_t backColor, bool retainRatio) {
        // Fetched anew on each call and not captured, so the slot can be installed before a
        // session exists.
        cGDIP* gdip = cGDIP::session();
        if (!gdip)
            throw vb::Err(vb::vbErrObjectNotSet,
                          QStringLiteral("Object variable not set: frmMain.gdip"));
        return gdip->ResizePicture(handle, actualWidth, actualHeight, pictureKind, fixedWidth,
                                   fixedHeight, loadAs, backColor, retainRatio);
    };
    services.gGraphicEngine = []() -> graphicengine::GraphicEngine& {
        return modGraphicEngine::fncGraphicEngine();
    };
    services.SaveJPEG2000FromBitmap = modBitmapPro::SaveJPEG2000FromBitmap;
    services.fncSavePicture = [](const gdi::PicturePtr& picture, const QString& target,
                                 std::int32_t format, std::int32_t flags) {
        // Gives the call a modifiable int of its own; a change made to it ends with the lambda and
        // is not reported to the caller.
        int chosen = format;
        return modFreeImage::fncSavePicture(picture, target, chosen, flags);
    };
}

}  // namespace pixmoor
