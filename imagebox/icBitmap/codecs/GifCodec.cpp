/*
 * Decodes the first frame of a GIF through giflib into an 8-bit bitmap, and encodes a palette
 * bitmap as a one-frame GIF with its own LZW coder. Read walks the records up to the first image
 * descriptor, picks up the transparent index on the way, then decodes rows straight into the
 * bitmap. Write emits header, colour table and image descriptor, unpacks the pixels to one byte
 * each and passes them to LzwEncoder, whose codes CodeWriter packs into sub-blocks. An LzwEncoder
 * keeps its code width after encoding, so it serves one image.
 */
#include "imagebox/icBitmap/codecs/GifCodec.h"

#include "imagebox/icBitmap/codecs/ByteReader.h"
#include "imagebox/icBitmap/icErrors.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace pixmoor::imagebox::codecs::GifCodec {

namespace {

struct Input {
    ByteSpan data;
    // Stays at or below data.size, so the subtraction in readInput cannot wrap.
    std::size_t pos = 0;
};

int readInput(GifFileType* gif, GifByteType* dst, int size) {
    auto* in = static_cast<Input*>(gif->UserData);
    // Near the end fewer bytes than asked are returned, down to 0, which giflib takes as a read
    // failure. A negative size counts as 0.
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(size, 0)),
                                                in->data.size - in->pos);
    std::memcpy(dst, in->data.data + in->pos, n);
    in->pos += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        // A deleter may run while an exception is on its way, so the closing error is dropped.
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

[[noreturn]] void fail(int error) {
    // giflib returns null for codes it does not know, hence the fallback text.
    const char* text = GifErrorString(error);
    throw EInvalidGraphic(text ? QString::fromUtf8(text) : QStringLiteral("Invalid GIF file"));
}

// Writes variable-length codes into 255-byte data sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out) : out_(out) {}
    void put(int code, int bits) {
        // Codes are packed from the lowest bit up. Fewer than 8 bits wait between calls, so a
        // 12-bit code brings the total to at most 19. With nothing waiting, code 256 at 9 bits
        // writes a zero byte and leaves a single 1 bit.
        accumulator_ |= std::uint32_t(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            byte(std::uint8_t(accumulator_ & 0xFF));
            accumulator_ >>= 8;
            count_ -= 8;
        }
    }
    void finish() {
        if (count_ > 0)
            byte(std::uint8_t(accumulator_ & 0xFF));
        flushBlock();
        out_ += char(0);  // block terminator
    }

private:
    void byte(std::uint8_t b) {
        block_[blockSize_++] = b;
        if (blockSize_ == 255)
            flushBlock();
    }
    void flushBlock() {
        // A block of length 0 would end the image data early, so an empty one is not written.
        if (blockSize_ == 0)
            return;
        out_ += char(blockSize_);
        out_.append(reinterpret_cast<const char*>(block_), blockSize_);
        blockSize_ = 0;
    }

    QByteArray& out_;
    std::uint32_t accumulator_ = 0;
    int count_ = 0;
    std::uint8_t block_[255];
    int blockSize_ = 0;
};

// The GIF variant of LZW: codes grow from minCodeSize + 1 to 12 bits; a clear code restarts
// the table when it is full.
class LzwEncoder {
public:
    LzwEncoder(CodeWriter& out, int minCodeSize)
        : out_(out), initBits_(minCodeSize + 1), clear_(1 << minCodeSize), eoi_(clear_ + 1) {}

    void encode(const std::vector<std::uint8_t>& pixels) {
        // The table maps a prefix code plus one pixel to a code. The loop extends prefix while the
        // pair is known; otherwise it writes prefix, records the pair and starts again from the
        // current pixel. Pixels 5 5 5 at code size 8 give the codes 256, 5, 258, 257.
        resetTable();
        output(clear_);
        int prefix = pixels.empty() ? 0 : pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const int c = pixels[i];
            const std::uint32_t key = (std::uint32_t(prefix) << 8) | std::uint32_t(c);
            // Linear probing. At most 4090 pairs are stored between clears (4096 less 6 at code
            // size 2), so the 5003 slots keep free places and the search ends.
            std::size_t slot = (key * 2654435761u) % kHashSize;
            while (keys_[slot] != kEmpty && keys_[slot] != key)
                slot = (slot + 1) % kHashSize;
            if (keys_[slot] == key) {
                prefix = codes_[slot];
                continue;
            }
            output(prefix);
            prefix = c;
            if (next_ < kMaxCode) {
                keys_[slot] = key;
                codes_[slot] = std::int16_t(next_++);
            } else {
                // The flag is set first, so the clear code still goes out at the current 12 bits
                // and the codes after it start at initBits_ again. The pair just met is not
                // recorded; its last pixel stays as prefix.
                clearFlag_ = true;
                output(clear_);
                resetTable();
            }
        }
        output(prefix);
        output(eoi_);
    }

    // Every pixel as a literal code; a clear code comes before the decoder's table would
    // make the codes wider, so the code size never changes.
    void encodePlain(const std::vector<std::uint8_t>& pixels) {
        // After a clear the decoder adds an entry for each code but the first. At code size 8 its
        // next free code starts at 258 and is 511 after 254 literals, one short of the 512 at
        // which 9 bits would become 10.
        const int perClear = clear_ - 2;
        int sinceClear = 0;
        output(clear_);
        for (const std::uint8_t p : pixels) {
            if (sinceClear == perClear) {
                output(clear_);
                sinceClear = 0;
            }
            out_.put(p, initBits_);
            ++sinceClear;
        }
        output(eoi_);
    }

private:
    static constexpr std::size_t kHashSize = 5003;
    // A key needs at most 20 bits (a 12-bit code and an 8-bit pixel), so it cannot equal this
    // mark.
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    static constexpr int kMaxCode = 4096;

    void resetTable() {
        std::fill(std::begin(keys_), std::end(keys_), kEmpty);
        next_ = clear_ + 2;
    }
    void output(int code) {
        // The width test runs before the caller records its new pair, which keeps next_ level with
        // the decoder's table. At code size 8, next_ is 512 at the 255th code after a clear: that
        // code has 9 bits, the following one 10. In encodePlain next_ stays 0, so the width does
        // not grow.
        out_.put(code, bits_);
        if (clearFlag_) {
            bits_ = initBits_;
            clearFlag_ = false;
        } else if (next_ > (1 << bits_) - 1 && bits_ < 12) {
            ++bits_;
        }
    }

    CodeWriter& out_;
    const int initBits_;
    const int clear_;
    const int eoi_;
    int bits_ = initBits_;
    int next_ = 0;
    bool clearFlag_ = false;
    std::uint32_t keys_[kHashSize];
    std::int16_t codes_[kHashSize];
};

}  // namespace

void Read(ByteSpan data, TBitmap& image, ReadResult& result) {
    Input input{data, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, readInput, &error));
    if (!gif)
        fail(error);

    int transparentIndex = -1;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            fail(gif->Error);
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR)
                fail(gif->Error);
            // Byte 0 of ext is the block length; the lowest bit of byte 1 says that byte 4 is a
            // transparent index. A later control extension before the frame replaces an earlier
            // one.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                transparentIndex = (ext[1] & 1) ? ext[4] : -1;
            // The remaining sub-blocks have to be consumed before the next record type can be
            // read.
            while (ext) {
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR)
                    fail(gif->Error);
            }
        }
    } while (type != IMAGE_DESC_RECORD_TYPE && type != TERMINATE_RECORD_TYPE);
    if (type != IMAGE_DESC_RECORD_TYPE)
        throw EInvalidGraphic(QStringLiteral("The GIF file holds no image"));
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
        fail(gif->Error);

    const GifImageDesc& frame = gif->Image;
    // A frame that sticks out of the logical screen enlarges the bitmap, so the row pointers below
    // stay inside it: a screen width of 100 and a frame at 20 with width 90 give 110.
    const std::int64_t width = std::max<std::int64_t>(gif->SWidth, std::int64_t(frame.Left) + frame.Width);
    const std::int64_t height = std::max<std::int64_t>(gif->SHeight, std::int64_t(frame.Top) + frame.Height);
    if (frame.Width <= 0 || frame.Height <= 0)
        throw EInvalidGraphic(QStringLiteral("The GIF image is empty"));
    // Both checks come before SetSize allocates. 4096 pixels from 3 bits are 4096 * 8 / 3, or
    // 10922.7 per byte, hence the 10923 below.
    TBitmap::CheckSize(width, height, 8);
    // One LZW code of 3 or more bits stands for at most 4096 pixels; the logical screen is
    // held to the same bound.
    CheckExpansion(std::uint64_t(width) * std::uint64_t(height), data.size, 10923,
                   QStringLiteral("The GIF file is too small for its image size"));

    // The frame's own map wins over the global one; a file with neither gets greys.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    TPalette palette;
    if (map) {
        for (int i = 0; i < map->ColorCount && i < 256; ++i)
            palette.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    } else {
        palette = GreyPalette(256);
    }
    image.SetSize(int(width), int(height), 8);
    image.SetPalette(palette);
    // Skipping the fill for index 0 relies on SetSize handing out zeroed rows.
    const int fill = transparentIndex >= 0 ? transparentIndex : gif->SBackGroundColor;
    if (fill != 0)
        for (int y = 0; y < int(height); ++y)
            std::memset(image.ScanLine(y), fill, std::size_t(width));

    // Interlaced frames store rows in four passes.
    static const int kStart[] = {0, 4, 2, 1};
    static const int kStep[] = {8, 8, 4, 2};
    // The rows of a 10-row interlaced frame arrive as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0;
        const int step = frame.Interlace ? kStep[pass] : 1;
        for (int row = start; row < frame.Height; row += step) {
            GifPixelType* line = image.ScanLine(frame.Top + row) + frame.Left;
            if (DGifGetLine(gif.get(), line, frame.Width) == GIF_ERROR)
                fail(gif->Error);
        }
    }
    if (transparentIndex >= 0) {
        result.transparent = true;
        const TPaletteEntry& e = image.Palette()[std::size_t(transparentIndex)];
        result.bgColor = RGBColor(e.Red, e.Green, e.Blue);
    }
}

QByteArray Write(const TBitmap& image, const WriteOptions& options) {
    const int depth = image.BitsPerPixel();
    if (image.Empty() || (depth != 1 && depth != 4 && depth != 8))
        throw EInvalidGraphic(QStringLiteral("GIF images must have a palette"));
    const TPalette& palette = image.Palette();
    const int tableBits = depth;  // 2, 16 or 256 entries
    // GIF allows no code size below 2, so 1-bit images use 2 as well and start with 3-bit codes.
    const int minCodeSize = std::max(2, depth);

    // The first of several equal entries wins; a colour that is not in the palette leaves -1, and
    // no control extension is written.
    int transparentIndex = -1;
    if (options.transparent)
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (RGBColor(palette[i].Red, palette[i].Green, palette[i].Blue) == options.bgColor) {
                transparentIndex = int(i);
                break;
            }

    QByteArray out("GIF89a");
    PutU16LE(out, std::uint32_t(image.Width()));
    PutU16LE(out, std::uint32_t(image.Height()));
    // Global table present, 8 bits of colour resolution, and the exponent of the table size less
    // one: depth 4 gives 0xF3, a table of 16 entries. The decoder counts on that number to find
    // the next block, so the palette must hold exactly as many.
    out += char(0x80 | 0x70 | (tableBits - 1));
    out += char(0);  // background index
    out += char(0);  // aspect ratio
    for (const TPaletteEntry& e : palette) {
        out += char(e.Red);
        out += char(e.Green);
        out += char(e.Blue);
    }
    if (transparentIndex >= 0) {
        // Flag 1 marks the index as valid, the two zeros after it are the delay, and the last byte
        // ends the block.
        const char gce[] = {0x21, char(0xF9), 4, 1, 0, 0, char(transparentIndex), 0};
        out.append(gce, sizeof gce);
    }
    out += char(0x2C);
    PutU16LE(out, 0);
    PutU16LE(out, 0);
    PutU16LE(out, std::uint32_t(image.Width()));
    PutU16LE(out, std::uint32_t(image.Height()));
    // No local colour map and no interlacing, so the rows follow from top to bottom.
    out += char(0);
    out += char(minCodeSize);

    const std::size_t width = std::size_t(image.Width());
    std::vector<std::uint8_t> pixels(width * std::size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* src = image.ScanLine(y);
        std::uint8_t* dst = pixels.data() + std::size_t(y) * width;
        if (depth == 8) {
            std::memcpy(dst, src, width);
            continue;
        }
        // The left pixel sits in the higher bits: byte 0x3A holds 3 and 10 at 4 bits, or 0 0 1 1 1
        // 0 1 0 at 1 bit.
        for (std::size_t x = 0; x < width; ++x)
            dst[x] = depth == 4 ? ((x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4)
                                : (src[x / 8] >> (7 - x % 8)) & 1;
    }
    CodeWriter codes(out);
    // The two tables take about 30 KB, which the heap holds instead of the stack.
    auto encoder = std::make_unique<LzwEncoder>(codes, minCodeSize);
    if (options.useLZW)
        encoder->encode(pixels);
    else
        encoder->encodePlain(pixels);
    codes.finish();
    out += char(0x3B);
    return out;
}

}  // namespace pixmoor::imagebox::codecs::GifCodec
