#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace pixmoor {

// Size, depth, resolution and grayscale flag of an image file, read from the first header
// structures only (no decoding, no image box): what the folder list shows as
// "640 X 480 X 24". One object per file; the results of its last read stay in the properties.
//
// Width, Height and dpi are 16-bit: a value above 32,767 is an overflow (vb::Err 6) that ends
// the reading step that met it. Every length and offset of the file is checked against its
// size: a read touches only the bytes of the structures it needs.
class clsImageHeaderInfo {
public:
    clsImageHeaderInfo();
    ~clsImageHeaderInfo();
    clsImageHeaderInfo(const clsImageHeaderInfo&) = delete;
    clsImageHeaderInfo& operator=(const clsImageHeaderInfo&) = delete;

    // GIF (logical screen size, colour-table bits + 1) and BMP (low 16 bits of width and
    // height, the height of a top-down bitmap without its sign, low byte of the bit count;
    // OS/2 1.x bitmaps from their 12-byte header); Width, Height and BitsPerPixel are 0 for any other
    // file; dpi and IsGray are left as they are. Errors go to the caller as vb::Err (53: the
    // file cannot be opened, 6: a size above 32,767); the members keep what was set before.
    void ReadGIF_BMP_Header(const QString& fileName);

    // Little-endian TIFF, JPEG or PNG, chosen by the first two bytes. True when the chosen
    // reader reached its end; sets all five members (0 first). JPEG sizes come from the frame
    // header of any coding (baseline, extended, progressive, lossless). Never throws: an error inside
    // the TIFF or PNG reader gives False with what was set before it; the JPEG reader skips
    // the one step that failed and goes on.
    bool ReadJPEG_TIFF_PNG_Header(const QString& fileName);

    std::int16_t Width() const { return intWidth_; }
    std::int16_t Height() const { return intHeight_; }
    std::uint8_t BitsPerPixel() const { return bytBitsPerPixel_; }
    std::int16_t dpi() const { return intDpi_; }
    bool IsGray() const { return blnIsGray_; }

private:
    class HeaderFile;

    // The readers of ReadJPEG_TIFF_PNG_Header, with the file positioned after its first two
    // bytes; each returns True when it reached its end condition.
    bool ReadTIFFHeader();
    bool ReadJPEGHeader();
    bool ReadPNGHeader();

    // The file of the read in progress; none between reads.
    std::unique_ptr<HeaderFile> file_;

    std::int16_t intWidth_ = 0;
    std::int16_t intHeight_ = 0;
    std::uint8_t bytBitsPerPixel_ = 0;
    std::int16_t intDpi_ = 0;
    bool blnIsGray_ = false;
};

}  // namespace pixmoor
