#include "platform/graphicengine/VideoReader.h"

#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/ImageLimits.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace pixmoor::graphicengine {

namespace {

QString videoAvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Upper bound on packets counted when a container states no frame count (about 3 hours at 60
// frames per second): a guard against endless streams.
constexpr qint64 kMaxCountedPackets = 650000;

}  // namespace

struct VideoReader::State {
    QString file;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* decoded = nullptr;
    AVFrame* previous = nullptr;  // the frame decoded before `decoded`, for the end of the stream
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    AVRational rate{0, 1};
    qint64 startTime = 0;
    qint64 count = 0;
    qint64 nextIndex = -1;  // index the decoder delivers next without seeking; -1 = unknown
    bool draining = false;

    ~State() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&decoded);
        av_frame_free(&previous);
        close();
    }

    [[noreturn]] void fail(const QString& what, int code = 0) const {
        throw GraphicEngineError(
            code ? QStringLiteral("%1 \"%2\": %3").arg(what, file, videoAvError(code))
                 : QStringLiteral("%1 \"%2\".").arg(what, file));
    }

    qint64 indexOf(const AVFrame* f, qint64 fallback) const {
        const qint64 pts = f->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            return fallback;
        const double seconds = double(pts - startTime) * av_q2d(timeBase);
        return qint64(std::llround(seconds * av_q2d(rate)));
    }

    // Opens the file and its decoder; used again to go back to the start of the stream.
    void open() {
        close();
        // Only local files: the name is read as a file whatever it looks like, and nothing the
        // file names (a playlist, a reference to a stream) reaches any other protocol.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const QByteArray url = "file:" + QFile::encodeName(file);
        int rc = avformat_open_input(&format, url.constData(), nullptr, &options);
        av_dict_free(&options);
        if (rc < 0)
            fail(QStringLiteral("Cannot open the video"), rc);
        rc = avformat_find_stream_info(format, nullptr);
        if (rc < 0)
            fail(QStringLiteral("Cannot read the video"), rc);
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder)
            fail(QStringLiteral("There is no video stream in"));
        codec = avcodec_alloc_context3(decoder);
        if (!codec)
            fail(QStringLiteral("Cannot decode the video"));
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
        codec->thread_count = 0;  // as many threads as FFmpeg finds useful
        rc = avcodec_open2(codec, decoder, nullptr);
        if (rc < 0)
            fail(QStringLiteral("Cannot decode the video"), rc);
        if (!decoded)
            decoded = av_frame_alloc();
        if (!previous)
            previous = av_frame_alloc();
        if (!packet)
            packet = av_packet_alloc();
        draining = false;
        nextIndex = 0;
    }

    void close() {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    qint64 countFrames() {
        const AVStream* st = format->streams[stream];
        if (st->nb_frames > 0)
            return st->nb_frames;
        qint64 n = 0;
        AVPacket* p = av_packet_alloc();
        while (n < kMaxCountedPackets && av_read_frame(format, p) >= 0) {
            if (p->stream_index == stream)
                ++n;
            av_packet_unref(p);
        }
        av_packet_free(&p);
        open();  // back to the start
        return n;
    }

    // The next decoded frame, or false at the end of the stream.
    bool decodeNext() {
        while (true) {
            const int rc = avcodec_receive_frame(codec, decoded);
            if (rc == 0)
                return true;
            if (rc == AVERROR_EOF)
                return false;
            if (rc != AVERROR(EAGAIN))
                fail(QStringLiteral("Cannot decode the video"), rc);
            if (draining)
                return false;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                const int sent = avcodec_send_packet(codec, packet);
                if (sent < 0 && sent != AVERROR_INVALIDDATA)
                    fail(QStringLiteral("Cannot decode the video"), sent);
            }
            av_packet_unref(packet);
        }
    }

    qint64 timestampOf(qint64 index) const {
        const double seconds = double(index) / av_q2d(rate);
        return startTime + qint64(seconds / av_q2d(timeBase));
    }

    // True when frame `wanted` is best reached by decoding on from where the decoder stands:
    // it lies ahead, and the container's index knows no key frame between here and there
    // (without an index a seek could land on a frame that cannot be decoded alone).
    bool decodeOnTo(qint64 wanted) const {
        if (nextIndex < 0 || wanted < nextIndex)
            return false;
        AVStream* st = format->streams[stream];
        const AVIndexEntry* key =
            avformat_index_get_entry_from_timestamp(st, timestampOf(wanted), AVSEEK_FLAG_BACKWARD);
        if (!key || !(key->flags & AVINDEX_KEYFRAME) || key->timestamp == AV_NOPTS_VALUE)
            return true;
        const double seconds = double(key->timestamp - startTime) * av_q2d(timeBase);
        return std::llround(seconds * av_q2d(rate)) <= nextIndex;
    }

    // Positions the decoder at or before frame `index`: the start of the file for the first
    // frames and in containers without an index (a seek there may land between key frames),
    // else the key frame before it. Returns false when the container cannot seek.
    bool seekBefore(qint64 index) {
        if (index == 0 || avformat_index_get_entries_count(format->streams[stream]) == 0) {
            open();
            return true;
        }
        if (av_seek_frame(format, stream, timestampOf(index), AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        avcodec_flush_buffers(codec);
        draining = false;
        nextIndex = -1;
        return true;
    }

    // Decodes up to frame `wanted`; null when the decoder is already past it. At the end of
    // the stream (the frame count was an estimate) the last frame stands in.
    QImage decodeUpTo(qint64 wanted) {
        av_frame_unref(previous);
        bool first = true;
        while (decodeNext()) {
            const qint64 index = indexOf(decoded, nextIndex < 0 ? 0 : nextIndex);
            nextIndex = index + 1;
            if (index > wanted && first && wanted > 0) {
                av_frame_unref(decoded);
                nextIndex = -1;
                return {};
            }
            first = false;
            if (index >= wanted) {
                QImage image = toImage(decoded);
                av_frame_unref(decoded);
                return image;
            }
            av_frame_unref(previous);
            av_frame_move_ref(previous, decoded);
        }
        nextIndex = -1;
        return previous->data[0] ? toImage(previous) : QImage();
    }

    QImage toImage(const AVFrame* frame) {
        const int w = frame->width, h = frame->height;
        if (!fitsLimits(w, h))
            fail(QStringLiteral("The video has an unsupported frame size"));
        sws = sws_getCachedContext(sws, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_BGR0,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws)
            fail(QStringLiteral("Cannot convert the frames of the video"));
        QImage image(w, h, QImage::Format_RGB32);
        uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, h, planes, strides);
        return image;
    }
};

VideoReader::VideoReader(const QString& file) : d(std::make_unique<State>()) {
    av_log_set_level(AV_LOG_ERROR);  // FFmpeg's notes would only clutter the program's output
    d->file = file;
    d->open();
    AVStream* st = d->format->streams[d->stream];
    d->timeBase = st->time_base;
    d->startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    d->rate = av_guess_frame_rate(d->format, st, nullptr);
    if (d->rate.num <= 0 || d->rate.den <= 0)
        d->fail(QStringLiteral("The frame rate is unknown for the video"));
    d->count = d->countFrames();
    if (d->count <= 0)
        d->fail(QStringLiteral("There are no frames in the video"));
}

VideoReader::~VideoReader() = default;

double VideoReader::frameCount() const {
    return double(d->count);
}

double VideoReader::frameRate() const {
    return av_q2d(d->rate);
}

QImage VideoReader::frame(double position) {
    const qint64 wanted = std::clamp<qint64>(std::llround(position) - 1, 0, d->count - 1);
    if (!d->decodeOnTo(wanted) && !d->seekBefore(wanted))
        d->seekBefore(0);
    QImage image = d->decodeUpTo(wanted);
    if (image.isNull() && wanted > 0) {
        // The seek landed past the frame (an inexact index): decode from the start instead.
        d->seekBefore(0);
        image = d->decodeUpTo(wanted);
    }
    if (image.isNull())
        d->fail(QStringLiteral("Cannot read frame %1 of the video").arg(wanted + 1));
    return image;
}

}  // namespace pixmoor::graphicengine
