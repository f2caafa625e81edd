#include "batch/loading/GifAnimation.h"

#include "platform/graphicengine/ColorQuantizer.h"

#include <QColor>

#include <gif_lib.h>

#include <algorithm>

namespace pixmoor {

namespace {

int writeToFile(GifFileType* gif, const GifByteType* data, int length) {
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    return int(file->write(reinterpret_cast<const char*>(data), length));
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// A frame as palette indices with at most 256 entries, and the entry that stands for
// transparent pixels (-1: none). A picture that already has a palette keeps it.
struct IndexedFrame {
    QImage indices;
    int transparent = -1;
};

int firstTransparentEntry(const QList<QRgb>& colours) {
    for (qsizetype i = 0; i < colours.size(); ++i)
        if (qAlpha(colours[i]) < 128)
            return int(i);
    return -1;
}

IndexedFrame indexed(const QImage& frame) {
    if (frame.format() == QImage::Format_Indexed8 && frame.colorCount() <= 256)
        return {frame, firstTransparentEntry(frame.colorTable())};
    if (!frame.hasAlphaChannel())
        return {graphicengine::ColorQuantizer::quantize(frame, 256), -1};
    // 255 colours and one entry for the pixels that are mostly transparent.
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    IndexedFrame out{graphicengine::ColorQuantizer::quantize(argb, 255), -1};
    const int entry = int(out.indices.colorCount());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.indices.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) < 128) {
                dst[x] = uchar(entry);
                out.transparent = entry;
            }
    }
    return out;
}

// A frame as a picture of the whole logical screen: drawn at the top left corner, cut where it
// is larger, and surrounded where it is smaller by the background, white or, for a frame with
// a transparent colour, transparent. Every frame then covers the whole screen, so no part of
// an earlier frame shows beside a smaller one.
QImage gifFrameOnScreen(const QImage& frame, QSize screen) {
    if (frame.size() == screen)
        return frame;
    const bool transparent = frame.hasAlphaChannel();
    QImage canvas(screen, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    canvas.fill(transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    const int width = std::min(argb.width(), screen.width());
    const int height = std::min(argb.height(), screen.height());
    for (int y = 0; y < height; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(argb.constScanLine(y)), width,
                    reinterpret_cast<QRgb*>(canvas.scanLine(y)));
    return canvas;
}

ColorMap colourMap(const QList<QRgb>& colours, int entries) {
    int bits = 1;
    while ((1 << bits) < entries)
        ++bits;
    ColorMap map(GifMakeMapObject(1 << bits, nullptr));
    if (!map)
        return map;
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    return map;
}

}  // namespace

GifAnimation::GifAnimation() = default;

GifAnimation::~GifAnimation() {
    abandon();
}

void GifAnimation::abandon() {
    if (gif_) {
        int error = 0;
        EGifCloseFile(gif_, &error);
        gif_ = nullptr;
    }
    if (file_)
        file_->cancelWriting();
    file_.reset();
}

bool GifAnimation::begin(const QString& target, const QImage& first, std::int32_t delay,
                         std::int32_t loopCount) {
    abandon();
    if (first.isNull() || first.width() > 65535 || first.height() > 65535)
        return false;
    file_ = std::make_unique<QSaveFile>(target);
    if (!file_->open(QIODevice::WriteOnly)) {
        file_.reset();
        return false;
    }
    int error = 0;
    gif_ = EGifOpen(file_.get(), writeToFile, &error);
    if (!gif_) {
        abandon();
        return false;
    }
    EGifSetGifVersion(gif_, true);
    screen_ = first.size();
    // No global colour table: every frame brings its own.
    bool ok = EGifPutScreenDesc(gif_, screen_.width(), screen_.height(), 8, 0, nullptr) == GIF_OK;
    const GifByteType loop[3] = {1, GifByteType(loopCount & 0xFF),
                                 GifByteType((loopCount >> 8) & 0xFF)};
    ok = ok && EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif_, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif_) == GIF_OK;
    if (!ok || !putFrame(first, delay)) {
        abandon();
        return false;
    }
    return true;
}

bool GifAnimation::addFrame(const QImage& frame, std::int32_t delay) {
    if (!gif_ || frame.isNull())
        return false;
    if (!putFrame(frame, delay)) {
        abandon();
        return false;
    }
    return true;
}

bool GifAnimation::putFrame(const QImage& frame, std::int32_t delay) {
    const IndexedFrame data = indexed(gifFrameOnScreen(frame, screen_));
    const QList<QRgb> colours = data.indices.colorTable();
    ColorMap map = colourMap(colours, std::max<int>(2, int(colours.size())));
    if (!map || data.indices.isNull())
        return false;
    // Every frame is cleared to the background before the next one, so the transparent parts
    // of a frame never show an earlier frame.
    const GifByteType disposal = 2;
    const std::uint16_t hundredths = std::uint16_t(std::clamp(delay, 0, 65535));
    const GifByteType control[4] = {GifByteType((disposal << 2) | (data.transparent >= 0 ? 1 : 0)),
                                    GifByteType(hundredths & 0xFF), GifByteType(hundredths >> 8),
                                    GifByteType(data.transparent >= 0 ? data.transparent : 0)};
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_OK)
        return false;
    const int width = data.indices.width(), height = data.indices.height();
    if (EGifPutImageDesc(gif_, 0, 0, width, height, false, map.get()) != GIF_OK)
        return false;
    for (int y = 0; y < height; ++y)
        if (EGifPutLine(gif_, const_cast<GifPixelType*>(data.indices.constScanLine(y)), width) !=
            GIF_OK)
            return false;
    ++frames_;
    return true;
}

bool GifAnimation::finish() {
    if (!gif_)
        return false;
    int error = 0;
    const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
    gif_ = nullptr;
    if (!closed) {
        abandon();
        return false;
    }
    const bool committed = file_->commit();
    file_.reset();
    return committed;
}

}  // namespace pixmoor
