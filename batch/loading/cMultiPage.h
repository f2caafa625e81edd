#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>

namespace pixmoor {

class cGDIP;

// Joins single-frame image files into one animated GIF file, with a delay per frame (in
// hundredths of a second) and a loop count (0 = forever).
class cMultiPage {
public:
    // True when the animation was completed. An absent list fails at once; a target whose
    // extension names no encoder fails; a frame file that cannot be read is left out and
    // listed in DroppedFrames; a failure before the end leaves an existing target as it was.
    bool SaveMultipageGif(const std::optional<QStringList>& sFilenames,
                          std::span<const std::int32_t> lDelays, const QString& sTargetFilename,
                          cGDIP& gdip, std::int32_t lLoopCount);

    // The frame files left out by the last save.
    const QStringList& DroppedFrames() const { return dropped_; }

    // False for an empty name, else whether the file exists.
    static bool FileExists(const QString& name);
    // The text after the last "." when no "/" follows it; otherwise empty.
    static QString GetExtension(const QString& name);

private:
    QStringList dropped_;
};

}  // namespace pixmoor
