#include "generators/modSetWallpaper.h"

#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/modSpecialFolders.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/wallpaper/DesktopWallpaper.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace pixmoor::modSetWallpaper {

namespace {

QString wallpaperTitle() {
    return QString::fromUtf8(app::kTitle);
}

// The numbered bitmaps of earlier sets: "<baseName>-<n>.bmp".
QRegularExpression fncBitmapPattern(const QString& baseName) {
    return QRegularExpression(QStringLiteral("^%1-([0-9]{1,9})\\.bmp$")
                                  .arg(QRegularExpression::escape(baseName)));
}

// The bitmaps of earlier sets in the folder, and a name no entry of the folder has: each set
// gets a new file, because desktops do not reload a picture whose path did not change.
QString fncNextBitmapPath(const QString& folder, const QString& baseName, QStringList& earlier) {
    const QRegularExpression pattern = fncBitmapPattern(baseName);
    qint64 highest = 0;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        highest = std::max(highest, match.captured(1).toLongLong());
        earlier << folder + "/" + name;
    }
    return QStringLiteral("%1/%2-%3.bmp").arg(folder, baseName).arg(highest + 1);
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
    vb::MsgBox(modSaveToAllFormat::kPermissionMessage, vb::vbInformation, wallpaperTitle());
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
        QStringList earlier;
        const QString path = fncNextBitmapPath(folder, baseName, earlier);
        modGlobalErrorHandling::gstrTrappingString = "Saving the wallpaper bitmap " + path;
        if (!fncSaveWallpaperBitmap(box, folder, path))
            return;
        line = 30;
        if (style >= wallpaper::wsTile && style <= wallpaper::wsStretch) {
            modGlobalErrorHandling::gstrTrappingString = "Setting the desktop wallpaper";
            // Once the desktop shows the new bitmap, the earlier ones are no one's wallpaper.
            if (fncApplyWallpaper(path, style))
                for (const QString& old : earlier)
                    QFile::remove(old);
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
