#pragma once

#include <QImage>
#include <QString>

#include <memory>

namespace pixmoor::graphicengine {

// One open video file (any container and codec FFmpeg decodes), read frame by frame.
// Frames are numbered from 1. Every failure throws GraphicEngineError.
class VideoReader {
public:
    explicit VideoReader(const QString& file);
    ~VideoReader();
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    double frameCount() const;
    double frameRate() const;

    // The frame at `position` (1.0 = the first; rounded to the nearest frame, clamped to the
    // video). Moving forward decodes on from the frame in hand unless the container's index
    // shows a key frame nearer the wanted one, so stepping through a video decodes each frame
    // at most once; moving back seeks to the key frame before it.
    QImage frame(double position);

private:
    struct State;
    std::unique_ptr<State> d;
};

}  // namespace pixmoor::graphicengine
