#include "platform/graphicengine/Rle8Encoder.h"

namespace pixmoor::graphicengine::Rle8Encoder {

namespace {

constexpr int kMaxCount = 255;
// Shorter repeats are cheaper inside an absolute block than as runs of their own.
constexpr int kMinRun = 3;
// An absolute block holds at least three indexes; fewer are written as runs of one.
constexpr int kMinAbsolute = 3;

// The length of the run of equal indexes starting at `at`, at most `limit`.
int runLength(const uchar* row, int at, int width, int limit) {
    int length = 1;
    while (at + length < width && length < limit && row[at + length] == row[at])
        ++length;
    return length;
}

void encodeRow(const uchar* row, int width, QByteArray& out) {
    int x = 0;
    while (x < width) {
        const int run = runLength(row, x, width, kMaxCount);
        if (run >= kMinRun) {
            out.append(char(run));
            out.append(char(row[x]));
            x += run;
            continue;
        }
        // Indexes up to the next run worth its own code.
        int end = x;
        while (end < width && end - x < kMaxCount && runLength(row, end, width, kMinRun) < kMinRun)
            ++end;
        const int count = end - x;
        if (count >= kMinAbsolute) {
            out.append(char(0));
            out.append(char(count));
            out.append(reinterpret_cast<const char*>(row + x), count);
            if (count & 1)
                out.append(char(0));  // blocks end on a 16-bit boundary
        } else {
            for (int i = x; i < end; ++i) {
                out.append(char(1));
                out.append(char(row[i]));
            }
        }
        x = end;
    }
}

}  // namespace

QByteArray encode(const QImage& indexed) {
    Q_ASSERT(indexed.format() == QImage::Format_Indexed8);
    QByteArray out;
    const int width = indexed.width();
    const int height = indexed.height();
    // Mostly flat frames shrink a lot; a noisy one grows by about 1/128.
    out.reserve(qsizetype(width) * height / 2 + height * 2 + 2);
    for (int y = height - 1; y >= 0; --y) {
        encodeRow(indexed.constScanLine(y), width, out);
        out.append(char(0));
        out.append(char(y == 0 ? 1 : 0));  // end of bitmap after the top row, else end of line
    }
    return out;
}

}  // namespace pixmoor::graphicengine::Rle8Encoder
