#pragma once

#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"
#include "imagebox/icBitmap/TBitmap.h"
#include "imagebox/jpegextra/TExif.h"
#include "imagebox/jpegextra/TExtraMetadata.h"
#include "imagebox/jpegextra/TFileInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace pixmoor::imagebox {

// The engine keeps the merge style under its own name with the same values.
using TWMStyle = TxWMStyle;

// JPEG quality, 1..100.
using TJPEGQuality = int;

// The engine image of one image box: the pixel store of TBitmap (1, 4, 8 or 24 bits with a
// palette; 16 and 32 bits are held but not processed) plus everything that travels with the
// picture from reader to writer.
//
// How to use it:
// - Readers: SetSize(w, h, bpp), write rows through ScanLine(y), SetPalette() for palette
//   depths, set the properties (SetXDPI/SetYDPI, SetWasCMYK, FileInfo(), Exif() ...), then
//   DetectColorFormat(). Assign(other) copies a finished image with all its records.
// - Operations: keep ColorFormat() consistent with the pixels: either SetColorFormat(target)
//   (converts) or DetectColorFormat() after changing depth or palette. Loop over rows with
//   ScanLine(y) and touch only the pixel bytes of a row.
// - Resolution is held in pixels per metre; XDPI()/SetXDPI() convert (72 dpi <-> 2835).
class TicBitmap : public TBitmap {
public:
    TicBitmap() = default;
    TicBitmap(TicBitmap&&) noexcept = default;
    TicBitmap& operator=(TicBitmap&&) noexcept = default;

    // Copies another engine image: pixels, palette, transparency, background colour,
    // resolution, CMYK flag, colour format as the source declares it, File Info, compression,
    // Exif, XMP and comments, JPEG facts, ICC setting and profile. The selection mask is never
    // copied (this image keeps its own only while the size stays the same).
    void Assign(const TicBitmap& source);
    // The same, taking the source's pixels instead of copying them (a freshly decoded image).
    void Assign(TicBitmap&& source);
    // Copies a plain bitmap or a picture; the colour format is not detected (callers run
    // DetectColorFormat afterwards).
    void Assign(const TBitmap& source);
    void Assign(const QImage& source);

    // Colour format -------------------------------------------------------------------
    TxColorFormat ColorFormat() const { return colorFormat_; }
    // Sets the format from the pixel depth and palette. A 1-bit image with a white-then-black
    // palette is normalised to black-then-white with its bits inverted, so it looks the same.
    void DetectColorFormat();
    // Converts the pixels to the target format; nothing for cfNone or the current format.
    void SetColorFormat(TxColorFormat target);
    // Gives every pixel whose colour (in `source`) is exactly one of the first `count`
    // entries of `palette` the first such index. Applies when `source` is 8 bits and this
    // image 4 bits, or `source` 24 bits and this image 4 or 8 bits, both of the same size;
    // other pairs are left as they are.
    void MapToPalette(const TBitmap& source, const TPalette& palette, int count);
    // Takes the other bitmap's palette when this image is a palette format of the same depth.
    bool CopyPaletteFrom(const TBitmap& other);

    // Plain properties ----------------------------------------------------------------
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    TColor BGColor() const { return bgColor_; }
    void SetBGColor(TColor value) { bgColor_ = value; }
    bool UseLZW() const { return useLZW_; }
    void SetUseLZW(bool value) { useLZW_ = value; }
    TxCompression Compression() const { return compression_; }
    void SetCompression(TxCompression value) { compression_ = value; }
    bool WasCMYK() const { return wasCMYK_; }
    void SetWasCMYK(bool value) { wasCMYK_ = value; }
    bool ProgressiveJPEG() const { return progressiveJPEG_; }
    void SetProgressiveJPEG(bool value) { progressiveJPEG_ = value; }
    double JPEGApproxQualityError() const { return approxQualityError_; }
    void SetJPEGApproxQualityError(double value) { approxQualityError_ = value; }
    std::int32_t JPEGApproxQuality() const { return approxQuality_; }
    void SetJPEGApproxQuality(std::int32_t value) { approxQuality_ = value; }
    // Why the JPEG this image was read from is damaged (it ends early, or its data is
    // corrupt): the decoder's words; empty for whole data and for other sources.
    const QString& JPEGDamage() const { return jpegDamage_; }
    void SetJPEGDamage(const QString& value) { jpegDamage_ = value; }

    // Resolution in dots per inch, derived from pixels per metre. The setters also rewrite
    // the Exif resolution attributes that already have a value.
    int XDPI() const;
    int YDPI() const;
    void SetXDPI(int dpi);
    void SetYDPI(int dpi);
    static int DPIFromPelsPerMeter(std::int32_t pelsPerMeter);
    static std::int32_t PelsPerMeterFromDPI(int dpi);

    // Metadata records ------------------------------------------------------------------
    TFileInfo& FileInfo() { return fileInfo_; }
    const TFileInfo& FileInfo() const { return fileInfo_; }
    TExif& Exif() { return exif_; }
    const TExif& Exif() const { return exif_; }
    bool KeepICCProfile() const { return keepICCProfile_; }
    void SetKeepICCProfile(bool value) { keepICCProfile_ = value; }
    const QByteArray& ICCProfile() const { return iccProfile_; }
    void SetICCProfile(const QByteArray& profile) { iccProfile_ = profile; }
    void ClearICCProfile() { iccProfile_.clear(); }
    bool HasICCProfile() const { return !iccProfile_.isEmpty(); }
    // The XMP packet and the JPEG comments.
    TExtraMetadata& Extra() { return extra_; }
    const TExtraMetadata& Extra() const { return extra_; }
    // Takes the metadata of another image (File Info, Exif, XMP, comments, the ICC setting and
    // profile) and keeps its own pixels and other properties: for a picture made anew from
    // this one (a filtered resize, an effect) that still shows the same photograph.
    void TakeMetadata(const TicBitmap& source);
    // TakeMetadata with the source's JPEG coding facts (quality figures, progressive), then
    // SetExifSize: for a picture of other pixels made from the source.
    void TakeResizedMetadata(const TicBitmap& source);
    // The Exif size attributes the list holds (PixelXDimension, PixelYDimension) take the
    // image's size.
    void SetExifSize();

    // File Info access of the FFO_ members: setters mark the record as present.
    const QByteArray& FFO_Text(TFileInfo::TextField field) const { return fileInfo_.Text(field); }
    void FFO_SetText(TFileInfo::TextField field, const QByteArray& value);
    double FFO_Date(TFileInfo::DateField field) const { return fileInfo_.Date(field); }
    void FFO_SetDate(TFileInfo::DateField field, double value);
    std::uint8_t FFO_Urgency() const { return fileInfo_.Urgency(); }
    void FFO_SetUrgency(std::uint8_t value);
    bool FFO_CopyrightFlag() const { return fileInfo_.CopyrightFlag(); }
    void FFO_SetCopyrightFlag(bool value);
    const QByteArray& FFO_ImageURL() const { return fileInfo_.ImageURL(); }
    void FFO_SetImageURL(const QByteArray& value);
    // The keyword and supplemental-category lists. A negative index throws EListError;
    // get/put/delete at or above the count do nothing; insert outside 0..count throws.
    int FFO_ListCount(TFileInfo::ListField list) const;
    QByteArray FFO_ListGet(TFileInfo::ListField list, int index) const;
    void FFO_ListPut(TFileInfo::ListField list, int index, const QByteArray& value);
    int FFO_ListAdd(TFileInfo::ListField list, const QByteArray& value);
    void FFO_ListInsert(TFileInfo::ListField list, int index, const QByteArray& value);
    void FFO_ListDelete(TFileInfo::ListField list, int index);
    void FFO_ListClear(TFileInfo::ListField list);
    // The whole record: clear it, or exchange it with a side file (.ffo).
    void FFO_Clear() { fileInfo_.Clear(); }
    void FFO_Load(const QString& path) { fileInfo_.LoadFromFile(path); }
    void FFO_Save(const QString& path) const { fileInfo_.SaveToFile(path); }

    // Loading and saving (codecs/TicBitmapIO.cpp) ---------------------------------------
    // Replaces the image by the file's picture (TIFF: the 1-based page); the reader is chosen
    // by the first byte. A GIF while UseLZW is False leaves the image empty. A header that
    // declares more pixels than the engine takes, or than the file holds, is refused before
    // decoding; a file its reader refuses while its content is another format is refused
    // naming that format. On failure the image is unchanged. With a fit box (both above 0) a JPEG may be decoded reduced, as
    // JpegCodec::ReadOptions says (`fitResample`: the fit will resample). Returns the size of
    // the image in the file.
    std::pair<int, int> LoadImageFile(const QString& fileName, int page, int fitWidth = 0,
                                      int fitHeight = 0, bool fitResample = false);
    // Replaces the File Info record, the Exif list and the resolution by those of a JPEG or
    // TIFF file (TIFF: the 1-based page); pixels, size and colour format stay. The Exif list
    // is read with this image's ExifConvertUTF8, which it keeps. A missing file changes
    // nothing; another format throws EInvalidFormat, a reader failure EInvalidGraphic.
    void ReadMetaData(const QString& fileName, int page);
    // Puts the image as a page into an existing multi-page file, saved as `dest` (empty:
    // `source`), replacing it only once complete. TIFF: written as the TIFF file writer does
    // but without Exif and ICC profile (Group 4 first turns this image into cfMonoBW); a
    // missing source gives a one-page file `dest`. PDF: a Group 4 page for cfMonoBW, else a
    // JPEG page; a missing source does nothing. Positions as TiffCodec::InsertPage and
    // TicPDF::InsertIntoFile take them.
    void InsertTIF(const QString& source, const QString& dest, int page);
    void InsertPDF(const QString& source, const QString& dest, int page, int jpegQuality) const;
    // Rewrites the File Info and Exif segments of a JPEG file from this image's records
    // without re-encoding its image data (OverwriteJPEGMetaData).
    void OverwriteMetaData(const QString& fileName) const;
    // Rewrites the Exif and File Info of an existing TIFF file (its first page) or the File
    // Info of a PSD file (its image resources) from this image's records, keeping every page,
    // layer and pixel (OverwriteFileMetaData).
    void WriteMetaData(const QString& fileName) const;
    // Writes the image in the format of the file name's extension. A TIFF with Group 4
    // compression first turns this image into cfMonoBW. JPEG, TIFF and PSD files get the
    // image's metadata; returns the names of the blocks that the format could not take
    // ("EXIF", "XMP", "ICC profile", "JPEG comment", "EXIF thumbnail" ...).
    QStringList SaveImageFile(const QString& fileName, bool useLZW, int jpegQuality);
    // Decodes encoded bytes by their first byte (TIFF: the 1-based page).
    void ReadBinary(const QByteArray& data, int page);
    // The image encoded in a memory format; empty for gfPDF and unknown formats.
    QByteArray WriteBinary(TxGraphicsFormat format, bool useLZW, int jpegQuality);
    // Bytes the image takes encoded in a format (gfPDF a one-page document); 0 for unknown.
    std::int64_t EncodedSize(TxGraphicsFormat format, bool useLZW, int jpegQuality);
    // The image as a packed bitmap: a BMP file without its 14-byte file header.
    QByteArray PictureData() const;
    // Fetches an http or https address and decodes it like ReadBinary.
    void LoadFromURL(const QString& url, const QString& userName, const QString& password,
                     int page, const QString& userAgent);
    // Encodes the image in the engine's format numbering (0 BMP, 1 GIF, 2 JPEG, 3 PCX, 4 TIFF,
    // 5 PNG, 6 PSD, 7 WBMP, 8 PDF) and posts it as a file field with the "name=value" form
    // variables; `returnCode` gets the HTTP status. True when sent and answered with 200.
    bool PostImage(const QString& url, const QString& fileName, const QString& fieldName,
                   int format, const QStringList& formVars, bool useLZW, int jpegQuality,
                   int& returnCode);

    // Selection mask (width x height bytes, row-major, 1 = selected) and its bounds.
    const std::vector<std::uint8_t>& SelMask() const { return selMask_; }
    std::vector<std::uint8_t>& SelMask() { return selMask_; }
    std::uint8_t SelKind() const { return selKind_; }  // 0 none, 1 rectangle, 2 ellipse
    void SetSelKind(std::uint8_t kind) { selKind_ = kind; }
    bool UseSelection() const { return useSelection_; }
    void SetUseSelectionFlag(bool value) { useSelection_ = value; }
    std::int32_t SelX1() const { return selX1_; }
    std::int32_t SelX2() const { return selX2_; }
    std::int32_t SelY1() const { return selY1_; }
    std::int32_t SelY2() const { return selY2_; }
    // Inclusive bounds: left, right, top, bottom.
    void SetSelBounds(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
        selX1_ = x1;
        selX2_ = x2;
        selY1_ = y1;
        selY2_ = y2;
    }
    // Drops the mask: no mask, kind 0, bounds 0.
    void FreeSelMask();

    // Tone and colour (icTone.cpp) ------------------------------------------------------
    static constexpr std::uint8_t kToneBrightness = 0;
    static constexpr std::uint8_t kToneContrast = 3;
    // Brightness (mode 0) or contrast (mode 3) of the enabled channels, Value 0..100 with 50
    // for no change; palette images change their palette. Result 0 done, 1 depth not handled,
    // 3 Value out of range.
    int AdjustTone(int value, bool doRed, bool doGreen, bool doBlue, std::uint8_t mode);
    // One channel value through the brightness or contrast step.
    static void AdjustByte(std::uint8_t& c, std::uint8_t step, bool lighter, std::uint8_t mode);
    // The negative: complemented bits, palette or bytes.
    void Invert();

    // Sharpen and blur (icFilters.cpp) --------------------------------------------------
    using TKernel3 = int[3][3];
    // Result 0 done, 1 image not 24-bit, 2 strength outside 1..10.
    int SharpenBy(int v);
    int BlurBy(int v);
    // 3 x 3 convolution of a 24-bit image, dividing by the weights of the neighbours present.
    int Convolve(const TKernel3& kernel);

    // Geometry (icGeometry.cpp); each removes the selection ---------------------------------
    // Mirror: mode 0 left-right, 1 top-bottom.
    int Flip(int mode);
    // Counter-clockwise by `angle` degrees: quarter turns are exact, other angles are sampled
    // (bilinear for 24 bits when `resample`) with `background` in the uncovered corners.
    void Rotate(bool resample, TColor background, float angle);
    void RotateFree(TicBitmap& result, TColor background, bool resample, float angle) const;
    // A side of 0 follows the other proportionally; small results of large images are always
    // filtered. Throws "Source bitmap too small" for a filtered resize of an empty image.
    void ResizeImage(int newWidth, int newHeight, bool resample, int filterType);
    // The resize without resampling at any size (never the forced filter of small results).
    void StretchImage(int newWidth, int newHeight);
    static void StretchInto(int width, int height, TicBitmap& result, const TicBitmap& source,
                            bool resample, int filterIndex);
    // Inclusive corners; parts beyond the image show BGColor.
    void Crop(int x1, int y1, int x2, int y2);

    // Merge (icMerge.cpp) ----------------------------------------------------------------
    // Lays `overlay` over the image (TWMStyle placement, Transparency 0..100 of the base showing
    // through). Result 0 done, 1 the image has colour format cfNone.
    int Merge(const TicBitmap& overlay, bool transparent, TColor transparentColor,
              double transparency, int style, int left, int top);

    // Selection and analyses (icSelection.cpp) -------------------------------------------
    void SelectRectangle(int x1, int y1, int x2, int y2);
    void SelectEllipse(int x1, int y1, int x2, int y2);
    void SetUseSelection(bool value);
    // Frees the mask; the stored rectangle keeps its values.
    void ClearSelection();
    void CropToSelection();
    void ReduceRedEye();
    // Result 0 done, 1 depth not handled, 2 outside the image.
    int GetPixelRGB(int x, int y, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
    // Tolerance in parts per million.
    bool IsBlank(int tolerance) const;
    std::int64_t ColorCount(TColor color) const;

private:
    void RotateQuarter(bool counterClockwise, TColor background);
    // The size a resize to `newWidth` x `newHeight` gives (a side of 0 follows the other);
    // nothing when both are 0.
    std::optional<std::pair<int, int>> ResizeTarget(int newWidth, int newHeight) const;
    // Stretches the pixels to the size and keeps every property.
    void Stretch(int width, int height);
    // Assign's common part: `pixels` (the source's bitmap, copied or moved) becomes this
    // image's bitmap, and the rest comes from `source`.
    void AssignWithPixels(const TicBitmap& source, TBitmap&& pixels);

    TxColorFormat colorFormat_ = cfNone;
    bool transparent_ = false;
    TColor bgColor_ = 0xFFFFFF;
    std::vector<std::uint8_t> selMask_;
    std::uint8_t selKind_ = 0;
    bool useSelection_ = false;
    TFileInfo fileInfo_;
    bool useLZW_ = false;
    TxCompression compression_ = cmNone;
    TExif exif_;
    bool wasCMYK_ = false;
    bool progressiveJPEG_ = false;
    double approxQualityError_ = 0;
    std::int32_t approxQuality_ = 0;
    QString jpegDamage_;
    QByteArray iccProfile_;
    bool keepICCProfile_ = false;
    TExtraMetadata extra_;
    std::int32_t selX1_ = 0;
    std::int32_t selX2_ = 0;
    std::int32_t selY1_ = 0;
    std::int32_t selY2_ = 0;
};

}  // namespace pixmoor::imagebox
