/*
 * Writes a series of images as an AVI film. The first addFrame() fixes the size and opens the
 * file; each picture is then brought to the frame size and goes either through swscale and an
 * FFmpeg encoder or through the run-length encoder, and both ways end in State::write().
 * Everything is written to a scratch file, and close() flushes, finishes it and copies it over the
 * target. The order is constructor, addFrame() at least once, then close(); without close() the
 * target is not replaced.
 */
#include "platform/graphicengine/AviWriter.h"

#include "platform/app/ReplaceFile.h"
#include "platform/app/TempFolder.h"
#include "platform/graphicengine/ColorQuantizer.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/Rle8Encoder.h"

#include <QFile>
#include <QPainter>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cstring>

namespace pixmoor::graphicengine {

namespace {

enum class Encoder { FFmpeg, OwnRle8 };

struct CodecEntry {
    const char* fourcc;
    AVCodecID id;
    const char* name;
    // Frame sides must be multiples of this; smaller pictures are padded with black.
    int sizeStep;
    Encoder encoder;
};

// The "mrle" row needs no FFmpeg encoder, so isAvailable() is true for it whatever the FFmpeg
// library offers.
constexpr std::array<CodecEntry, 5> kCodecs = {{
    {"msvc", AV_CODEC_ID_MSVIDEO1, "Microsoft Video 1", 4, Encoder::FFmpeg},
    {"cvid", AV_CODEC_ID_CINEPAK, "Cinepak", 4, Encoder::FFmpeg},
    {"iv50", AV_CODEC_ID_INDEO5, "Intel Indeo Video 5", 4, Encoder::FFmpeg},
    {"mrle", AV_CODEC_ID_MSRLE, "Microsoft RLE", 1, Encoder::OwnRle8},
    {"DIVX", AV_CODEC_ID_MPEG4, "DivX (MPEG-4 part 2)", 2, Encoder::FFmpeg},
}};

int roundUp(int value, int step) {
    // With step 4, 321 becomes 324 / 4 * 4 = 324, while 320 becomes 323 / 4 * 4 = 320.
    return (value + step - 1) / step * step;
}

// The picture at the movie's picture size, on a black frame of the movie's frame size (the
// padding lies right and below).
QImage framePicture(const QImage& picture, QSize pictureSize, QSize frameSize) {
    QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // A later picture of another size is stretched to the size of the first one, without keeping
    // its proportions.
    if (rgb.size() != pictureSize)
        rgb = rgb.scaled(pictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (frameSize == pictureSize)
        return rgb;
    QImage frame(frameSize, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.drawImage(0, 0, rgb);
    return frame;
}

const CodecEntry* entryOf(const QString& fourcc) {
    // Case and outer blanks do not matter: " divx " finds the "DIVX" row. The pointer returned
    // leads into the constant table and stays valid.
    for (const auto& e : kCodecs)
        if (fourcc.trimmed().compare(QLatin1String(e.fourcc), Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QString avError(int code) {
    // av_strerror() fills in a generic text even for a code it does not know, so its result needs
    // no check.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The FourCC written into the file: the one asked for when the AVI muxer knows it for the
// codec, otherwise the muxer's own.
unsigned int fileTag(const CodecEntry& entry) {
    const auto* f = entry.fourcc;
    const unsigned int tag = MKTAG(f[0], f[1], f[2], f[3]);
    const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
    // A tag of 0 leaves the choice to the muxer. The list of tables has to end with a null
    // pointer.
    return av_codec_get_id(tables, tag) == entry.id ? tag : 0;
}

}  // namespace

// Owns the FFmpeg objects and the scratch file. Since the destructor releases them, fail() can
// throw from any step without cleaning up first.
struct AviWriter::State {
    QString target;
    QString scratch;
    const CodecEntry* entry = nullptr;
    const AVCodec* encoder = nullptr;
    int frameCount = 0;
    QSize pictureSize;
    QSize frameSize;
    // Null until open() runs, which is how addFrame() recognises the first picture.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    // Belongs to `format` and is freed with it.
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    // Counts frames, not seconds: the time base is the duration of one frame, so the pictures are
    // numbered 0, 1, 2 and so on.
    qint64 nextPts = 0;
    bool headerWritten = false;

    // The FFmpeg calls used here accept null, so a half-opened state can be destroyed too. The
    // output is closed before its context is freed, as freeing the context does not close it, and
    // the scratch file is removed after that.
    ~State() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
        if (!scratch.isEmpty())
            QFile::remove(scratch);
    }

    // The target's name follows `what` directly, so callers word it to fit, as in "Cannot encode a
    // frame of". A code of 0 means that FFmpeg gave no reason.
    [[noreturn]] void fail(const QString& what, int code = 0) const {
        // One arg() call with several values replaces them in a single pass, so a "%1" inside the
        // path is left alone.
        throw GraphicEngineError(
            code ? QStringLiteral("%1 \"%2\": %3").arg(what, target, avError(code))
                 : QStringLiteral("%1 \"%2\".").arg(what, target));
    }

    void open(const QImage& first, int duration) {
        // The first picture fixes the size; a codec that needs multiples of 2 or 4 gets a
        // frame padded up to them, so no picture is ever squeezed or cut.
        pictureSize = first.size();
        frameSize = QSize(roundUp(first.width(), entry->sizeStep),
                          roundUp(first.height(), entry->sizeStep));
        int rc = avformat_alloc_output_context2(&format, nullptr, "avi",
                                                QFile::encodeName(scratch).constData());
        if (rc < 0)
            fail(QStringLiteral("Cannot create the AVI file"), rc);
        stream = avformat_new_stream(format, nullptr);
        if (!stream)
            fail(QStringLiteral("Cannot create the AVI file"));
        // All frames share the duration: `duration` seconds for `frameCount` frames.
        AVRational perFrame = av_make_q(std::max(duration, 1), std::max(frameCount, 1));
        // 10 seconds for 250 frames give 10/250, reduced to 1/25 of a second for each frame.
        // Neither number may exceed 65535; a fraction that does not fit is approximated.
        av_reduce(&perFrame.num, &perFrame.den, perFrame.num, perFrame.den, 65535);
        // The stream must be described before the header is written, because the header is made
        // from its parameters and time base.
        if (entry->encoder == Encoder::OwnRle8)
            openRle8(perFrame);
        else
            openEncoder(perFrame);
        rc = avio_open(&format->pb, QFile::encodeName(scratch).constData(), AVIO_FLAG_WRITE);
        if (rc < 0)
            fail(QStringLiteral("Cannot create the AVI file"), rc);
        rc = avformat_write_header(format, nullptr);
        if (rc < 0)
            fail(QStringLiteral("Cannot write the AVI file"), rc);
        headerWritten = true;
        packet = av_packet_alloc();
        if (!packet)
            fail(QStringLiteral("Cannot write the AVI file"));
    }

    // 8-bit palette frames of our own run-length encoder; each frame carries its palette.
    void openRle8(AVRational perFrame) {
        // No codec context is created on this path; drain() takes the null `codec` as the sign
        // that there is nothing to flush.
        AVCodecParameters* par = stream->codecpar;
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->codec_id = AV_CODEC_ID_MSRLE;
        par->codec_tag = fileTag(*entry);
        par->format = AV_PIX_FMT_PAL8;
        par->bits_per_coded_sample = 8;
        par->width = frameSize.width();
        par->height = frameSize.height();
        stream->time_base = perFrame;
        stream->avg_frame_rate = av_inv_q(perFrame);
    }

    void openEncoder(AVRational perFrame) {
        const int width = frameSize.width(), height = frameSize.height();
        codec = avcodec_alloc_context3(encoder);
        if (!codec)
            fail(QStringLiteral("Cannot create the AVI file"));
        codec->time_base = perFrame;
        codec->framerate = av_inv_q(perFrame);
        codec->width = width;
        codec->height = height;
        // Takes the first pixel format the encoder lists; addFrame() converts the pictures to it.
        codec->pix_fmt = encoder->pix_fmts ? encoder->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        // Sets the distance between key frames to 12 frames.
        codec->gop_size = 12;
        if (entry->id == AV_CODEC_ID_MPEG4)
            codec->bit_rate = qint64(width) * height * 4;  // about 0.16 bits per pixel at 25 fps
        // Has to be set before avcodec_open2(), which then puts the codec headers into the context
        // instead of the stream of packets.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int rc = avcodec_open2(codec, encoder, nullptr);
        if (rc < 0)
            fail(QStringLiteral("Cannot start the %1 encoder for").arg(QLatin1String(entry->name)),
                 rc);
        // Copied after opening, when the encoder has filled in its final values. The copy also
        // overwrites the tag, so the tag is set afterwards.
        avcodec_parameters_from_context(stream->codecpar, codec);
        stream->codecpar->codec_tag = fileTag(*entry);
        stream->time_base = codec->time_base;
        frame = av_frame_alloc();
        if (!frame)
            fail(QStringLiteral("Cannot write the AVI file"));
        // av_frame_get_buffer() works out the size of the buffer from these three fields.
        frame->format = codec->pix_fmt;
        frame->width = width;
        frame->height = height;
        rc = av_frame_get_buffer(frame, 0);
        if (rc < 0)
            fail(QStringLiteral("Cannot write the AVI file"), rc);
    }

    void write(AVPacket* encoded, AVRational from) {
        // Packets arrive timed in the units of `from`, but the muxer expects those of the stream,
        // which it may have changed while writing the header.
        av_packet_rescale_ts(encoded, from, stream->time_base);
        encoded->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, so the same one can be filled
        // again.
        const int rc = av_interleaved_write_frame(format, encoded);
        if (rc < 0)
            fail(QStringLiteral("Cannot write the AVI file"), rc);
    }

    void addRle8(const QImage& rgb) {
        // Reduced to at most 256 colours, since a pixel is stored as an 8-bit palette index.
        const QImage indexed = ColorQuantizer::quantize(rgb, 256);
        const QByteArray data = Rle8Encoder::encode(indexed);
        int rc = av_new_packet(packet, int(data.size()));
        if (rc < 0)
            fail(QStringLiteral("Cannot encode a frame of"), rc);
        std::memcpy(packet->data, data.constData(), std::size_t(data.size()));
        // The muxer writes the first palette into the header and later ones as palette
        // changes; unused entries are black.
        uint8_t* palette = av_packet_new_side_data(packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
        if (!palette)
            fail(QStringLiteral("Cannot encode a frame of"));
        std::array<uint32_t, AVPALETTE_COUNT> colours{};
        const QList<QRgb> table = indexed.colorTable();
        for (int i = 0; i < table.size() && i < AVPALETTE_COUNT; ++i)
            colours[std::size_t(i)] = table[i] | 0xFF000000u;
        std::memcpy(palette, colours.data(), AVPALETTE_SIZE);
        // No frame depends on a later one, so the order of decoding and the order of display are
        // the same.
        packet->pts = packet->dts = nextPts++;
        packet->duration = 1;
        // The encoder is given only this picture, so each frame can be decoded without the ones
        // before it.
        packet->flags |= AV_PKT_FLAG_KEY;
        write(packet, stream->time_base);
        av_packet_unref(packet);
    }

    // Passes one frame to the encoder and writes whatever packets are ready, which may be none, as
    // an encoder can hold frames back. With `flushing` a null frame tells it that the input has
    // ended, and it gives out the rest; it takes no frames after that.
    void drain(bool flushing) {
        if (!codec)
            return;  // frames of our own encoder are written as they come
        int rc = avcodec_send_frame(codec, flushing ? nullptr : frame);
        if (rc < 0)
            fail(QStringLiteral("Cannot encode a frame of"), rc);
        while ((rc = avcodec_receive_packet(codec, packet)) == 0)
            write(packet, codec->time_base);
        // EAGAIN means that the encoder wants another frame, and EOF that it is fully flushed.
        // Both are the normal end of the loop.
        if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF)
            fail(QStringLiteral("Cannot encode a frame of"), rc);
    }
};

AviWriter::AviWriter(const QString& target, int frameCount, const QString& codec)
    : d(std::make_unique<State>()) {
    // The level applies to the whole process, not just to this writer.
    av_log_set_level(AV_LOG_ERROR);  // FFmpeg's notes would only clutter the program's output
    d->target = target;
    d->frameCount = frameCount;
    d->entry = entryOf(codec);
    if (!d->entry)
        throw GraphicEngineError(QStringLiteral("The video codec \"%1\" is unknown.").arg(codec));
    if (d->entry->encoder == Encoder::FFmpeg)
        d->encoder = avcodec_find_encoder(d->entry->id);
    if (d->entry->encoder == Encoder::FFmpeg && !d->encoder)
        throw GraphicEngineError(
            QStringLiteral("The video codec \"%1\" (%2) is not available on this system: it can be "
                           "played but not written here. Please choose another codec.")
                .arg(QLatin1String(d->entry->name), QLatin1String(d->entry->fourcc)));
    // Comes last, so an unknown or missing codec is reported before a scratch file is created.
    d->scratch = app::TempFolder::createUniqueFile(QStringLiteral(".avi"));
}

AviWriter::~AviWriter() = default;

bool AviWriter::isAvailable(const QString& codec) {
    const CodecEntry* entry = entryOf(codec);
    return entry && (entry->encoder == Encoder::OwnRle8 || avcodec_find_encoder(entry->id));
}

void AviWriter::addFrame(const QImage& picture, int duration) {
    if (picture.isNull())
        throw GraphicEngineError(QStringLiteral("There is no image to add to the AVI file."));
    // Only the duration passed with the first picture counts; later values are ignored.
    if (!d->format)
        d->open(picture, duration);
    const QImage rgb = framePicture(picture, d->pictureSize, d->frameSize);
    if (d->entry->encoder == Encoder::OwnRle8) {
        d->addRle8(rgb);
        return;
    }
    // The frame size stays the same, so the context of the first frame is reused. The call may
    // free the context it is given, so its result has to replace the stored pointer.
    d->sws = sws_getCachedContext(d->sws, rgb.width(), rgb.height(), AV_PIX_FMT_BGR0,
                                  d->codec->width, d->codec->height, d->codec->pix_fmt, SWS_BICUBIC,
                                  nullptr, nullptr, nullptr);
    if (!d->sws)
        d->fail(QStringLiteral("Cannot convert a frame for"));
    // The encoder may still refer to the previous picture in this buffer; in that case the frame
    // gets a new buffer instead of being overwritten.
    const int rc = av_frame_make_writable(d->frame);
    if (rc < 0)
        d->fail(QStringLiteral("Cannot encode a frame of"), rc);
    // The source format is packed, with all channels in one plane, so the other planes stay empty.
    const uint8_t* planes[4] = {rgb.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(rgb.bytesPerLine()), 0, 0, 0};
    sws_scale(d->sws, planes, strides, 0, rgb.height(), d->frame->data, d->frame->linesize);
    d->frame->pts = d->nextPts++;
    d->drain(false);
}

void AviWriter::close() {
    // A trailer may only follow a header that was written.
    if (!d->headerWritten)
        d->fail(QStringLiteral("No frame was added to"));
    // Frames still held by the encoder must reach the file before the trailer ends it.
    d->drain(true);
    int rc = av_write_trailer(d->format);
    if (rc < 0)
        d->fail(QStringLiteral("Cannot finish the AVI file"), rc);
    // Closing writes out buffered data, so a late write error shows up here, before the target is
    // replaced. It also clears the pointer, which keeps the destructor from closing it again.
    rc = avio_closep(&d->format->pb);
    if (rc < 0)
        d->fail(QStringLiteral("Cannot finish the AVI file"), rc);
    const QString scratch = d->scratch;
    const bool ok = app::replaceFile(d->target, [&](const QString& temp) {
        // QFile::copy() refuses to overwrite, so a file already at that path has to go first.
        QFile::remove(temp);
        return QFile::copy(scratch, temp);
    });
    if (!ok)
        d->fail(QStringLiteral("Cannot write the AVI file"));
}

}  // namespace pixmoor::graphicengine
