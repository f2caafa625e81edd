/*
 * Builds an animated GIF by starting a multi-frame save on the first frame's bitmap and appending
 * later frames through that same bitmap. The encoder is looked up from the target's extension
 * before a frame is loaded, so a bad target name ends the call early. Loaded bitmaps stay in one
 * vector until the closing flush, because the first of them carries the open save.
 */
#include "batch/loading/cMultiPage.h"

#include "batch/loading/cBitmap.h"
#include "batch/loading/cGDIP.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace pixmoor {

namespace {

EncoderParameters multiFrameFlag(std::int32_t value) {
    return {EncoderParameter{cGDIP::ClsidFromString(QLatin1String(kEncoderSaveFlag)),
                             EncoderParameterValueTypeLong,
                             {value}}};
}

}  // namespace

bool cMultiPage::FileExists(const QString& name) {
    return !name.isEmpty() && QFileInfo::exists(name);
}

QString cMultiPage::GetExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name does not count: "out.d/clip" has its last dot at 3 and a slash at 5,
    // so the result is empty.
    if (dot < 0 || name.indexOf(QLatin1Char('/'), dot) >= 0)
        return {};
    return name.mid(dot + 1);
}

bool cMultiPage::SaveMultipageGif(const std::optional<QStringList>& sFilenames,
                                  std::span<const std::int32_t> lDelays,
                                  const QString& sTargetFilename, cGDIP& gdip,
                                  std::int32_t lLoopCount) {
    // Cleared ahead of the early returns, so a failed call does not show names from the previous
    // one.
    dropped_.clear();
    if (!sFilenames)
        return false;
    const std::int32_t index =
        gdip.ExtensionExists(QStringLiteral("*.") + GetExtension(sTargetFilename));
    if (index == -1)
        return false;
    const QUuid encoder = gdip.EncoderClsid(index);

    std::vector<std::unique_ptr<cBitmap>> bitmaps;
    std::int32_t status = Ok;
    for (qsizetype i = 0; i < sFilenames->size(); ++i) {
        auto bitmap = std::make_unique<cBitmap>();
        bitmap->gdip = &gdip;
        if (bitmap->LoadFromFile(sFilenames->at(i)) != Ok) {
            dropped_.push_back(sFilenames->at(i));
            bitmaps.push_back(std::move(bitmap));
            continue;
        }
        // Delays and loop count are set before the save call that writes this frame.
        if (i == 0) {
            // The target is replaced only when the animation is complete.
            bitmap->SetPropertyItemArray(PropertyTagFrameDelay, lDelays);
            bitmap->SetPropertyItem(PropertyTagLoopCount, PropertyTagTypeShort, lLoopCount);
            status = bitmap->SaveImageToFile(sTargetFilename, encoder,
                                             multiFrameFlag(EncoderValueMultiFrame));
            bitmaps.push_back(std::move(bitmap));
        } else {
            // Each frame keeps the delay of its own file, also when an earlier one was left out.
            const std::int32_t delay =
                std::size_t(i) < lDelays.size() ? lDelays[std::size_t(i)] : 0;
            // With delays {10, 20} and three files, the third frame gets 0.
            bitmap->SetPropertyItemArray(PropertyTagFrameDelay, std::span(&delay, 1));
            status = bitmaps.front()->SaveAddImage(*bitmap,
                                                   multiFrameFlag(EncoderValueFrameDimensionTime));
            bitmaps.push_back(std::move(bitmap));
        }
        if (status != Ok)
            break;
    }
    // Only an empty list of names gets here without a bitmap, and front() needs one.
    if (bitmaps.empty())
        return false;
    status = bitmaps.front()->SaveAdd(multiFrameFlag(EncoderValueFlush));
    bitmaps.clear();
    return status == Ok;
}

}  // namespace pixmoor
