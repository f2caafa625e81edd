#pragma once

#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <memory>

struct GifFileType;

namespace pixmoor {

// An animated GIF written frame by frame through giflib: the logical screen takes the first
// frame's size and every later frame is laid on a canvas of that size (at its top left corner,
// on the background), the NETSCAPE2.0 block carries the loop count, and every frame has its
// own colour table and a graphic control block with its delay and transparent index. The file is
// written beside the target and renamed over it only when it is complete, so an animation
// that fails leaves an existing target as it was.
class GifAnimation {
public:
    GifAnimation();
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    // Starts the file with `first` as its first frame; false when it cannot be written.
    bool begin(const QString& target, const QImage& first, std::int32_t delay,
               std::int32_t loopCount);
    // Appends a frame on a canvas of the first frame's size; false when it cannot be written.
    bool addFrame(const QImage& frame, std::int32_t delay);
    // Completes the file and puts it in place of the target; false when that fails.
    bool finish();
    bool isOpen() const { return gif_ != nullptr; }
    std::int32_t frameCount() const { return frames_; }

private:
    bool putFrame(const QImage& frame, std::int32_t delay);
    void abandon();

    std::unique_ptr<QSaveFile> file_;
    GifFileType* gif_ = nullptr;
    QSize screen_;
    std::int32_t frames_ = 0;
};

}  // namespace pixmoor
