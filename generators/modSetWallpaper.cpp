#include "generators/modSetWallpaper.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/modSpecialFolders.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/wallpaper/DesktopWallpaper.h"

#include <QDir>

namespace pixmoor::modSetWallpaper {

namespace {

QString wallpaperTitle() {
    return QString::fromUtf8(app::kTitle);
}

// Writes the box's image as a bitmap at `path`, creating the folder; false after the
// permission message when the folder or the file cannot be written.
bool fncSaveWallpaperBitmap(BatchImageBox& box, const QString& folder, const QString& path) {
    try {
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw vb::Err(kImageBoxFailure, "The documents folder cannot be created.");
        box.SaveToFile(path);
        return true;
    } catch (const vb::Err& e) {
        if (e.number() != kImageBoxFailure)
            throw;
    }
    vb::MsgBox(
        "You don't seem to have adequate permission to save file in that selected folder!"
        "\r\n\r\nPlease select a folder with write permission or run this application as "
        "administrator.",
        vb::vbInformation, wallpaperTitle());
    return false;
}

}  // namespace

void fncSetAsWallpaper(std::int16_t style, BatchImageBox& box, const QString& baseName) {
    std::int32_t line = 0;
    try {
        line = 10;
        if (!box.ImageLoaded()) {
            vb::MsgBox("There is no image in the preview to set as the desktop wallpaper.",
                       vb::vbInformation, wallpaperTitle());
            return;
        }
        line = 20;
        const QString folder = modFileSystem::fncRemoveTrailingSlash(
            modSpecialFolders::fncGetSpecialFolder(modSpecialFolders::CSIDL_PERSONAL));
        const QString path = folder + "/" + baseName + ".bmp";
        modGlobalErrorHandling::gstrTrappingString = "Saving the wallpaper bitmap " + path;
        if (!fncSaveWallpaperBitmap(box, folder, path))
            return;
        line = 30;
        if (style >= wallpaper::wsTile && style <= wallpaper::wsStretch) {
            modGlobalErrorHandling::gstrTrappingString = "Setting the desktop wallpaper";
            fncApplyWallpaper(path, style);
        }
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, "fncSetAsWallpaper");
    }
}

bool fncApplyWallpaper(const QString& bitmapPath, std::int16_t style) {
    const QString message =
        wallpaper::desktopWallpaper().setWallpaper(bitmapPath, wallpaper::WallpaperStyle(style));
    if (message.isEmpty())
        return true;
    vb::MsgBox(message, vb::vbInformation, wallpaperTitle());
    return false;
}

}  // namespace pixmoor::modSetWallpaper
