#include "imagebox/icBitmap/codecs/JpegEighth.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace pixmoor::imagebox::codecs::JpegEighth {
namespace {

// The natural (row by row) position of the k-th coefficient in zigzag order, with the 16 extra
// entries libjpeg has for runs that go past the end of a corrupt block.
constexpr std::array<int, 80> kNaturalOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33,
    40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36,
    29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54,
    47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// libjpeg's post-IDCT range limit: a sample of the transform's output (masked to 10 bits) to
// 0..255, 128 added.
struct RangeLimit {
    std::array<std::uint8_t, 1024> table{};
    RangeLimit() {
        for (int v = 0; v < 1024; ++v)
            table[std::size_t(v)] = v < 128   ? std::uint8_t(v + 128)
                                    : v < 512 ? 255
                                    : v < 896 ? 0
                                              : std::uint8_t(v - 896);
    }
    std::uint8_t operator()(std::int64_t sample) const { return table[std::size_t(sample & 1023)]; }
};

const RangeLimit& rangeLimit() {
    static const RangeLimit limit;
    return limit;
}

// libjpeg's YCbCr to RGB tables (jdcolor.c).
struct ColourTables {
    std::array<int, 256> crR{}, cbB{};
    std::array<std::int64_t, 256> crG{}, cbG{};
    ColourTables() {
        constexpr int kScaleBits = 16;
        constexpr std::int64_t kHalf = std::int64_t(1) << (kScaleBits - 1);
        const auto fix = [](double x) { return std::int64_t(x * (1 << kScaleBits) + 0.5); };
        for (int i = 0; i < 256; ++i) {
            const std::int64_t x = i - 128;
            crR[std::size_t(i)] = int((fix(1.40200) * x + kHalf) >> kScaleBits);
            cbB[std::size_t(i)] = int((fix(1.77200) * x + kHalf) >> kScaleBits);
            crG[std::size_t(i)] = -fix(0.71414) * x;
            cbG[std::size_t(i)] = -fix(0.34414) * x + kHalf;
        }
    }
};

const ColourTables& colourTables() {
    static const ColourTables tables;
    return tables;
}

std::uint8_t clamp255(int v) {
    return std::uint8_t(std::clamp(v, 0, 255));
}

// A Huffman table ready for decoding, as libjpeg derives it (jdhuff.c).
struct Huffman {
    static constexpr int kLookahead = 9;
    // Code length and symbol of each kLookahead-bit prefix; length 0 for longer codes.
    std::array<std::uint16_t, 1 << kLookahead> lookup{};
    std::array<std::int32_t, 18> maxcode{};
    std::array<std::int32_t, 17> valoffset{};
    std::array<std::uint8_t, 256> values{};
    // For skipping AC coefficients: for each kSkipBits-bit prefix whose code and extra bits it
    // holds whole, the bits to drop (bits 0..4), the run (bits 5..8) and whether the block ends
    // there (bit 9); 0 where the prefix is too short.
    static constexpr int kSkipBits = 12;
    static constexpr std::uint16_t kEnds = 1 << 9;
    std::array<std::uint16_t, 1 << kSkipBits> skip{};

    bool build(const JHUFF_TBL* table) {
        if (!table)
            return false;
        std::array<int, 257> sizes{};
        std::array<std::uint32_t, 257> codes{};
        int p = 0;
        for (int l = 1; l <= 16; ++l) {
            const int count = table->bits[l];
            if (p + count > 256)
                return false;
            for (int i = 0; i < count; ++i)
                sizes[std::size_t(p++)] = l;
        }
        const int total = p;
        std::uint32_t code = 0;
        int size = sizes[0];
        p = 0;
        while (p < total) {
            while (sizes[std::size_t(p)] == size)
                codes[std::size_t(p++)] = code++;
            if (code >= (std::uint32_t(1) << size))
                return false;
            code <<= 1;
            ++size;
        }
        p = 0;
        for (int l = 1; l <= 16; ++l) {
            if (table->bits[l]) {
                valoffset[std::size_t(l)] = p - std::int32_t(codes[std::size_t(p)]);
                p += table->bits[l];
                maxcode[std::size_t(l)] = std::int32_t(codes[std::size_t(p - 1)]);
            } else {
                maxcode[std::size_t(l)] = -1;
            }
        }
        maxcode[17] = 0x7FFFFFFF;
        std::copy(table->huffval, table->huffval + 256, values.begin());
        p = 0;
        for (int l = 1; l <= kLookahead; ++l) {
            for (int i = 0; i < table->bits[l]; ++i, ++p) {
                const std::uint32_t first = codes[std::size_t(p)] << (kLookahead - l);
                for (std::uint32_t fill = 0; fill < (std::uint32_t(1) << (kLookahead - l)); ++fill)
                    lookup[first + fill] = std::uint16_t((l << 8) | table->huffval[p]);
            }
        }
        p = 0;
        for (int l = 1; l <= 16; ++l) {
            for (int i = 0; i < table->bits[l]; ++i, ++p) {
                const int symbol = table->huffval[p];
                const int run = symbol >> 4, size = symbol & 15;
                const int total = l + size;
                if (total > kSkipBits)
                    continue;
                const std::uint16_t entry =
                    std::uint16_t(total | (run << 5) | (size == 0 && run != 15 ? kEnds : 0));
                const std::uint32_t first = codes[std::size_t(p)] << (kSkipBits - l);
                // Every value of the extra bits and of the bits after them.
                for (std::uint32_t fill = 0; fill < (std::uint32_t(1) << (kSkipBits - l)); ++fill)
                    skip[first + fill] = entry;
            }
        }
        return true;
    }
};

// The entropy-coded data, read bit by bit. Stuffed zero bytes are dropped; a marker, or the end
// of the data, stops the reading and zeros are fed instead, which the decoder must not use. The
// hot loops copy `buffer` and `count` into registers (Window) and put them back at the end.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    std::uint64_t buffer = 0;  // the next bits, most significant first
    int count = 0;             // bits in the buffer, fed ones included

    // At least 32 bits in the buffer (real or fed).
    void fill() {
        if (count >= 32)
            return;
        if (!stopped_ && end_ - p_ >= 8) {
            // Eight bytes at once when none of those taken is 0xFF (a stuffed byte or a marker).
            std::uint64_t word;
            std::memcpy(&word, p_, 8);
            word = __builtin_bswap64(word);
            const int bytes = (63 - count) >> 3;
            const std::uint64_t inverted = ~word;
            const std::uint64_t zeroBytes =
                (inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull;
            const std::uint64_t taken = ~std::uint64_t(0) << (64 - 8 * bytes);
            if ((zeroBytes & taken) == 0) {
                buffer |= (word & taken) >> count;
                count += 8 * bytes;
                p_ += bytes;
                return;
            }
        }
        fillByBytes();
    }
    std::uint32_t peek(int bits) const { return std::uint32_t(buffer >> (64 - bits)); }
    void drop(int bits) {
        buffer <<= bits;
        count -= bits;
    }
    std::int32_t get(int bits) {
        const std::int32_t value = bits ? std::int32_t(peek(bits)) : 0;
        drop(bits);
        return value;
    }
    // True once bits that were fed in place of data have been used.
    bool overrun() const { return count < fed_; }

    // At a restart: the rest of the current byte is dropped and the restart marker `number`
    // must come next. False when it does not, or when more than padding was left unread.
    bool restart(int number) {
        if (count - fed_ >= 8)
            return false;
        const std::uint8_t* q = p_;
        while (q < end_ && *q == 0xFF)
            ++q;
        if (q == p_ || q >= end_ || *q != 0xD0 + number)
            return false;
        p_ = q + 1;
        buffer = 0;
        count = 0;
        fed_ = 0;
        stopped_ = false;
        return true;
    }

    // A symbol of `table`; -1 for a code no table entry has.
    int decode(const Huffman& table) {
        fill();
        const std::uint16_t hit = table.lookup[peek(Huffman::kLookahead)];
        if (hit >> 8) {
            drop(hit >> 8);
            return hit & 0xFF;
        }
        int l = Huffman::kLookahead + 1;
        std::int32_t code = std::int32_t(peek(l));
        while (code > table.maxcode[std::size_t(l)]) {
            if (++l > 16)
                return -1;
            code = std::int32_t(peek(l));
        }
        drop(l);
        const std::int32_t index = code + table.valoffset[std::size_t(l)];
        return index >= 0 && index < 256 ? table.values[std::size_t(index)] : -1;
    }

private:
    __attribute__((noinline)) void fillByBytes() {
        while (count <= 56) {
            std::uint8_t byte = 0;
            if (!stopped_ && p_ < end_) {
                byte = *p_;
                if (byte == 0xFF) {
                    const std::uint8_t* next = p_ + 1;
                    while (next < end_ && *next == 0xFF)
                        ++next;
                    if (next < end_ && *next == 0x00) {
                        p_ = next + 1;
                    } else {
                        // A marker (or the end): the bytes stop here.
                        stopped_ = true;
                        byte = 0;
                        fed_ += 8;
                    }
                } else {
                    ++p_;
                }
            } else {
                stopped_ = true;
                fed_ += 8;
            }
            buffer |= std::uint64_t(byte) << (56 - count);
            count += 8;
        }
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    int fed_ = 0;
    bool stopped_ = false;
};

// The value of `bits` extra bits of a coefficient of size `size` (HUFF_EXTEND).
std::int32_t extend(std::int32_t bits, int size) {
    return bits < (1 << (size - 1)) ? bits + (-(1 << size) + 1) : bits;
}

// One component of the scan.
struct Component {
    int h = 1, v = 1;
    Huffman dc, ac;
    std::array<std::int32_t, 64> quant{};
    // The side of its blocks in the picture: 1 (DC only) or 2 (jpeg_idct_2x2).
    int scaled = 1;
    std::int64_t prediction = 0;
    // Its samples at the picture's scale, `stride` to a row (every one is written).
    std::uint8_t* plane = nullptr;
    int stride = 0;
};

// Memory for the planes, kept by each thread from one picture to the next: a batch of photos
// neither clears nor maps it again for every picture.
class PlaneMemory {
public:
    std::uint8_t* take(std::size_t bytes) {
        if (bytes > capacity_) {
            memory_.reset(new std::uint8_t[bytes]);
            capacity_ = bytes;
        }
        return memory_.get();
    }

private:
    std::unique_ptr<std::uint8_t[]> memory_;
    std::size_t capacity_ = 0;
};

PlaneMemory& planeMemory(std::size_t component) {
    thread_local std::array<PlaneMemory, 3> memory;
    return memory.at(component);
}

// libjpeg's choice of a component's IDCT size at 1/8 (jdmaster.c): chroma is enlarged by the
// transform rather than by upsampling where the sampling factors allow.
int scaledSize(int h, int v, int maxH, int maxV) {
    int size = 1;
    while (size < 8 && maxH % (h * size * 2) == 0 && maxV % (v * size * 2) == 0)
        size *= 2;
    return size;
}

// The block's DC term: its difference decoded and added to the component's prediction.
inline bool decodeDc(BitReader& bits, Component& c, std::int32_t& dc) {
    const int s = bits.decode(c.dc);
    if (s < 0 || s > 15)
        return false;
    c.prediction += s ? extend(bits.get(s), s) : 0;
    if (c.prediction < -32768 || c.prediction > 32767)
        return false;
    dc = std::int32_t(c.prediction);
    return true;
}

// A luminance (or grey) block: the DC term, the rest of the block skipped as libjpeg skips
// coefficients it does not need: each symbol moves on by its run and one (a run of 16 zeros
// included) until the block ends. The reader's bits stay in registers meanwhile.
bool blockDcOnly(BitReader& bits, Component& c, std::int32_t& dc) {
    if (!decodeDc(bits, c, dc))
        return false;
    const std::uint16_t* skip = c.ac.skip.data();
    std::uint64_t buffer = bits.buffer;
    int count = bits.count;
    for (int k = 1; k < 64;) {
        if (count < Huffman::kSkipBits) {
            bits.buffer = buffer;
            bits.count = count;
            bits.fill();
            buffer = bits.buffer;
            count = bits.count;
        }
        const std::uint16_t hit = skip[buffer >> (64 - Huffman::kSkipBits)];
        if (hit) {
            const int used = hit & 31;
            buffer <<= used;
            count -= used;
            if (hit & Huffman::kEnds)
                break;
            k += ((hit >> 5) & 15) + 1;
            continue;
        }
        bits.buffer = buffer;
        bits.count = count;
        const int rs = bits.decode(c.ac);
        if (rs < 0)
            return false;
        const int r = rs >> 4, size = rs & 15;
        if (size) {
            bits.fill();
            bits.drop(size);
        }
        buffer = bits.buffer;
        count = bits.count;
        if (!size && r != 15)
            break;
        k += r + 1;
    }
    bits.buffer = buffer;
    bits.count = count;
    return true;
}

// A block with all its coefficients (those of a component transformed at 2 x 2).
bool blockFull(BitReader& bits, Component& c, std::array<std::int16_t, 64>& coef) {
    coef.fill(0);
    std::int32_t dc = 0;
    if (!decodeDc(bits, c, dc))
        return false;
    coef[0] = std::int16_t(dc);
    for (int k = 1; k < 64; ++k) {
        const int rs = bits.decode(c.ac);
        if (rs < 0)
            return false;
        const int r = rs >> 4, size = rs & 15;
        if (size) {
            k += r;
            bits.fill();
            coef[std::size_t(kNaturalOrder[std::size_t(k)])] =
                std::int16_t(extend(bits.get(size), size));
        } else {
            if (r != 15)
                break;
            k += 15;
        }
    }
    return true;
}

// jpeg_idct_1x1.
std::uint8_t idct1x1(std::int32_t dc, const Component& c, const RangeLimit& limit) {
    const std::int64_t value = std::int64_t(std::int16_t(dc)) * c.quant[0];
    return limit((value + 4) >> 3);
}

// jpeg_idct_2x2 (jidctred.c), the samples at out[0], out[1] and out[stride], out[stride + 1].
void idct2x2(const std::array<std::int16_t, 64>& coef, const Component& c, std::uint8_t* out,
             int stride) {
    constexpr int kConstBits = 13, kPass1Bits = 2;
    constexpr std::int64_t k0720 = 5906, k0850 = 6967, k1272 = 10426, k3624 = 29692;
    const auto descale = [](std::int64_t x, int n) {
        return (x + (std::int64_t(1) << (n - 1))) >> n;
    };
    const auto q = [&](int row, int col) {
        return std::int64_t(coef[std::size_t(row * 8 + col)]) * c.quant[std::size_t(row * 8 + col)];
    };
    std::array<std::int64_t, 16> ws{};
    for (const int col : {0, 1, 3, 5, 7}) {
        if (coef[std::size_t(8 + col)] == 0 && coef[std::size_t(24 + col)] == 0 &&
            coef[std::size_t(40 + col)] == 0 && coef[std::size_t(56 + col)] == 0) {
            const std::int64_t dc = q(0, col) * (1 << kPass1Bits);
            ws[std::size_t(col)] = ws[std::size_t(8 + col)] = dc;
            continue;
        }
        const std::int64_t tmp10 = q(0, col) * (std::int64_t(1) << (kConstBits + 2));
        const std::int64_t tmp0 =
            q(7, col) * -k0720 + q(5, col) * k0850 + q(3, col) * -k1272 + q(1, col) * k3624;
        ws[std::size_t(col)] = std::int32_t(descale(tmp10 + tmp0, kConstBits - kPass1Bits + 2));
        ws[std::size_t(8 + col)] = std::int32_t(descale(tmp10 - tmp0, kConstBits - kPass1Bits + 2));
    }
    const RangeLimit& limit = rangeLimit();
    for (int row = 0; row < 2; ++row) {
        const std::int64_t* w = ws.data() + row * 8;
        std::uint8_t* o = out + row * stride;
        if (w[1] == 0 && w[3] == 0 && w[5] == 0 && w[7] == 0) {
            o[0] = o[1] = limit(descale(std::int32_t(w[0]), kPass1Bits + 3));
            continue;
        }
        const std::int64_t tmp10 =
            std::int64_t(std::int32_t(w[0])) * (std::int64_t(1) << (kConstBits + 2));
        const std::int64_t tmp0 = std::int32_t(w[7]) * -k0720 + std::int32_t(w[5]) * k0850 +
                                  std::int32_t(w[3]) * -k1272 + std::int32_t(w[1]) * k3624;
        o[0] = limit(descale(tmp10 + tmp0, kConstBits + kPass1Bits + 3 + 2));
        o[1] = limit(descale(tmp10 - tmp0, kConstBits + kPass1Bits + 3 + 2));
    }
}

struct Scan {
    std::vector<Component> components;
    int maxH = 1, maxV = 1;
    int mcusAcross = 0, mcusDown = 0;
};

bool prepare(const jpeg_decompress_struct& cinfo, Scan& scan) {
    scan.maxH = cinfo.max_h_samp_factor;
    scan.maxV = cinfo.max_v_samp_factor;
    for (int ci = 0; ci < cinfo.num_components; ++ci) {
        const jpeg_component_info& info = cinfo.comp_info[ci];
        Component c;
        c.h = info.h_samp_factor;
        c.v = info.v_samp_factor;
        const JQUANT_TBL* quant = info.quant_tbl_no >= 0 && info.quant_tbl_no < NUM_QUANT_TBLS
                                      ? cinfo.quant_tbl_ptrs[info.quant_tbl_no]
                                      : nullptr;
        if (!quant || info.dc_tbl_no < 0 || info.dc_tbl_no >= NUM_HUFF_TBLS || info.ac_tbl_no < 0 ||
            info.ac_tbl_no >= NUM_HUFF_TBLS ||
            !c.dc.build(cinfo.dc_huff_tbl_ptrs[info.dc_tbl_no]) ||
            !c.ac.build(cinfo.ac_huff_tbl_ptrs[info.ac_tbl_no]))
            return false;
        for (int i = 0; i < 64; ++i)
            c.quant[std::size_t(i)] = quant->quantval[i];
        c.scaled = scaledSize(c.h, c.v, scan.maxH, scan.maxV);
        scan.components.push_back(std::move(c));
    }
    if (cinfo.num_components == 1) {
        // A scan of one component is not interleaved: one block to an MCU.
        scan.components[0].h = scan.components[0].v = 1;
        scan.maxH = scan.maxV = 1;
    }
    scan.mcusAcross = int((std::int64_t(cinfo.image_width) + 8 * scan.maxH - 1) / (8 * scan.maxH));
    scan.mcusDown = int((std::int64_t(cinfo.image_height) + 8 * scan.maxV - 1) / (8 * scan.maxV));
    for (std::size_t i = 0; i < scan.components.size(); ++i) {
        Component& c = scan.components[i];
        c.stride = scan.mcusAcross * c.h * c.scaled;
        c.plane = planeMemory(i).take(std::size_t(c.stride) *
                                      std::size_t(scan.mcusDown * c.v * c.scaled));
    }
    return true;
}

bool decodeScan(j_decompress_ptr cinfo, Scan& scan) {
    BitReader bits(cinfo->src->next_input_byte, cinfo->src->bytes_in_buffer);
    std::array<std::int16_t, 64> coef{};
    const RangeLimit& limit = rangeLimit();
    const unsigned interval = cinfo->restart_interval;
    unsigned untilRestart = interval;
    int restartNumber = 0;
    for (int my = 0; my < scan.mcusDown; ++my) {
        for (int mx = 0; mx < scan.mcusAcross; ++mx) {
            if (interval) {
                if (untilRestart == 0) {
                    if (!bits.restart(restartNumber))
                        return false;
                    restartNumber = (restartNumber + 1) & 7;
                    untilRestart = interval;
                    for (Component& c : scan.components)
                        c.prediction = 0;
                }
                --untilRestart;
            }
            for (Component& c : scan.components) {
                for (int by = 0; by < c.v; ++by) {
                    for (int bx = 0; bx < c.h; ++bx) {
                        const int x = (mx * c.h + bx) * c.scaled;
                        const int y = (my * c.v + by) * c.scaled;
                        std::uint8_t* out =
                            c.plane + std::size_t(y) * std::size_t(c.stride) + std::size_t(x);
                        if (c.scaled == 1) {
                            std::int32_t dc = 0;
                            if (!blockDcOnly(bits, c, dc))
                                return false;
                            *out = idct1x1(dc, c, limit);
                        } else {
                            if (!blockFull(bits, c, coef))
                                return false;
                            idct2x2(coef, c, out, c.stride);
                        }
                    }
                }
            }
            if (bits.overrun())
                return false;
        }
    }
    return true;
}

// The picture's rows from the planes: chroma replicated to the luminance grid, colour
// converted as libjpeg does.
void writeRows(const jpeg_decompress_struct& cinfo, const Scan& scan, int bytesPerPixel,
               const RowAt& rowAt) {
    const int width = fncWidth(cinfo), height = fncHeight(cinfo);
    const Component& y = scan.components[0];
    if (scan.components.size() == 1) {
        for (int r = 0; r < height; ++r) {
            const std::uint8_t* in = y.plane + std::size_t(r) * std::size_t(y.stride);
            std::uint8_t* out = rowAt(r);
            if (bytesPerPixel == 1) {
                std::copy(in, in + width, out);
                continue;
            }
            for (int x = 0; x < width; ++x, out += bytesPerPixel) {
                out[0] = out[1] = out[2] = in[x];
                if (bytesPerPixel == 4)
                    out[3] = 0xFF;
            }
        }
        return;
    }
    const Component& cb = scan.components[1];
    const Component& cr = scan.components[2];
    // Chroma samples per luminance sample, across and down.
    const int across = (y.h * y.scaled) / (cb.h * cb.scaled);
    const int down = (y.v * y.scaled) / (cb.v * cb.scaled);
    const ColourTables& t = colourTables();
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* lum = y.plane + std::size_t(r) * std::size_t(y.stride);
        const std::size_t chromaRow = std::size_t(r / down) * std::size_t(cb.stride);
        const std::uint8_t* blue = cb.plane + chromaRow;
        const std::uint8_t* red = cr.plane + chromaRow;
        std::uint8_t* out = rowAt(r);
        for (int x = 0; x < width; ++x, out += bytesPerPixel) {
            const int l = lum[x];
            const std::size_t b = blue[x / across], rd = red[x / across];
            out[2] = clamp255(l + t.crR[rd]);
            out[1] = clamp255(l + int((t.cbG[b] + t.crG[rd]) >> 16));
            out[0] = clamp255(l + t.cbB[b]);
            if (bytesPerPixel == 4)
                out[3] = 0xFF;
        }
    }
}

struct ErrorJump {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void jumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

void quiet(j_common_ptr, int) {}

}  // namespace

// Every block takes at least two bits of coded data (its DC size and its end of block): a
// header that claims more blocks than its data can hold is no file to make planes for.
bool fncFitsTheData(const jpeg_decompress_struct& cinfo) {
    const std::int64_t blocksPerMcu =
        cinfo.num_components == 1
            ? 1
            : std::int64_t(cinfo.comp_info[0].h_samp_factor) * cinfo.comp_info[0].v_samp_factor + 2;
    const std::int64_t maxH = cinfo.num_components == 1 ? 1 : cinfo.max_h_samp_factor;
    const std::int64_t maxV = cinfo.num_components == 1 ? 1 : cinfo.max_v_samp_factor;
    const std::int64_t mcus = ((std::int64_t(cinfo.image_width) + 8 * maxH - 1) / (8 * maxH)) *
                              ((std::int64_t(cinfo.image_height) + 8 * maxV - 1) / (8 * maxV));
    return cinfo.src && mcus * blocksPerMcu <= std::int64_t(cinfo.src->bytes_in_buffer) * 4 + 4;
}

bool fncSupported(const jpeg_decompress_struct& cinfo) {
    if (cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8 ||
        cinfo.comps_in_scan != cinfo.num_components || cinfo.Ss != 0 || cinfo.Se != 63 ||
        cinfo.Ah != 0 || cinfo.Al != 0 || cinfo.image_width == 0 || cinfo.image_height == 0)
        return false;
    for (int i = 0; i < cinfo.comps_in_scan; ++i)
        if (cinfo.cur_comp_info[i] != &cinfo.comp_info[i])
            return false;
    if (cinfo.num_components == 1)
        return cinfo.jpeg_color_space == JCS_GRAYSCALE && fncFitsTheData(cinfo);
    if (cinfo.num_components != 3 || cinfo.jpeg_color_space != JCS_YCbCr || cinfo.CCIR601_sampling)
        return false;
    const jpeg_component_info* c = cinfo.comp_info;
    return c[0].h_samp_factor >= 1 && c[0].h_samp_factor <= 2 && c[0].v_samp_factor >= 1 &&
           c[0].v_samp_factor <= 2 && c[1].h_samp_factor == 1 && c[1].v_samp_factor == 1 &&
           c[2].h_samp_factor == 1 && c[2].v_samp_factor == 1 && fncFitsTheData(cinfo);
}

int fncWidth(const jpeg_decompress_struct& cinfo) {
    return int((std::int64_t(cinfo.image_width) + 7) / 8);
}

int fncHeight(const jpeg_decompress_struct& cinfo) {
    return int((std::int64_t(cinfo.image_height) + 7) / 8);
}

bool fncDecode(j_decompress_ptr cinfo, int bytesPerPixel, const RowAt& row) {
    if (!fncSupported(*cinfo) || (bytesPerPixel == 1 && cinfo->num_components != 1))
        return false;
    Scan scan;
    if (!prepare(*cinfo, scan) || !decodeScan(cinfo, scan))
        return false;
    writeRows(*cinfo, scan, bytesPerPixel, row);
    return true;
}

QImage fncDecodeFile(const std::uint8_t* data, std::size_t size) {
    jpeg_decompress_struct cinfo;
    ErrorJump err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpOut;
    err.pub.emit_message = quiet;
    QImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (fncSupported(cinfo)) {
        image = QImage(fncWidth(cinfo), fncHeight(cinfo), QImage::Format_RGB32);
        if (image.isNull() || !fncDecode(&cinfo, 4, [&image](int y) { return image.scanLine(y); }))
            image = QImage();
    }
    jpeg_destroy_decompress(&cinfo);
    return image;
}

}  // namespace pixmoor::imagebox::codecs::JpegEighth
