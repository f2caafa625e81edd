/*
 * Extends the pixel store with what a picture carries besides pixels: a selection mask, colour
 * format, file information, EXIF data, an ICC profile and JPEG properties. Copying and moving from
 * another picture meet in AssignWithPixels, while assigning a plain bitmap or a QImage replaces
 * the pixel side and keeps the metadata. The mask fits one image size, so these paths compare the
 * size before and after and free it on a change. The resolution setters keep EXIF values in step
 * with the pixel store.
 */
#include "imagebox/icBitmap/TicBitmap.h"

#include "imagebox/icBitmap/icErrors.h"

namespace pixmoor::imagebox {

void TicBitmap::Assign(const TicBitmap& source) {
    if (&source == this)
        return;
    // The pixels are copied to a temporary first, so running out of memory here leaves this
    // picture untouched.
    TBitmap pixels;
    pixels.Assign(static_cast<const TBitmap&>(source));
    AssignWithPixels(source, std::move(pixels));
}

void TicBitmap::Assign(TicBitmap&& source) {
    if (&source == this)
        return;
    // The cast moves nothing yet; the pixels change hands inside AssignWithPixels. The source ends
    // up without pixels, but its metadata is copied and stays with it.
    AssignWithPixels(source, std::move(static_cast<TBitmap&>(source)));
}

void TicBitmap::AssignWithPixels(const TicBitmap& source, TBitmap&& pixels) {
    // Read before the assignment below overwrites them.
    const int oldWidth = Width(), oldHeight = Height();
    TBitmap::operator=(std::move(pixels));
    if (Width() != oldWidth || Height() != oldHeight)
        FreeSelMask();
    transparent_ = source.transparent_;
    bgColor_ = source.bgColor_;
    wasCMYK_ = source.wasCMYK_;
    // The copy carries the format the source declares (cfMono although the palette is black
    // and white, cf256Color although it is all grey).
    DetectColorFormat();
    SetColorFormat(source.colorFormat_);
    fileInfo_.Assign(source.fileInfo_);
    compression_ = source.compression_;
    exif_.Assign(source.exif_);
    progressiveJPEG_ = source.progressiveJPEG_;
    approxQuality_ = source.approxQuality_;
    jpegDamage_ = source.jpegDamage_;
    approxQualityError_ = source.approxQualityError_;
    keepICCProfile_ = source.keepICCProfile_;
    iccProfile_ = source.iccProfile_;
    extra_ = source.extra_;
}

// Leaves pixels, resolution, compression and the JPEG properties as they are.
void TicBitmap::TakeMetadata(const TicBitmap& source) {
    fileInfo_.Assign(source.fileInfo_);
    exif_.Assign(source.exif_);
    extra_ = source.extra_;
    keepICCProfile_ = source.keepICCProfile_;
    iccProfile_ = source.iccProfile_;
}

void TicBitmap::Assign(const TBitmap& source) {
    if (&source == this)
        return;
    const int oldWidth = Width(), oldHeight = Height();
    // The class name is required: a plain Assign(source) would select this same overload and
    // recurse without end.
    TBitmap::Assign(source);
    if (Width() != oldWidth || Height() != oldHeight)
        FreeSelMask();
}

void TicBitmap::Assign(const QImage& source) {
    // A new image of equal size keeps the selection, even though its pixels differ.
    const int oldWidth = Width(), oldHeight = Height();
    TBitmap::Assign(source);
    if (Width() != oldWidth || Height() != oldHeight)
        FreeSelMask();
}

int TicBitmap::DPIFromPelsPerMeter(std::int32_t pelsPerMeter) {
    // An inch is 0.0254 m, and 5000 rounds to the nearest: 2835 * 254 + 5000 = 725090, which gives
    // 72. The 64-bit product cannot overflow.
    return int((std::int64_t(pelsPerMeter) * 254 + 5000) / 10000);
}

std::int32_t TicBitmap::PelsPerMeterFromDPI(int dpi) {
    // The inverse with rounding: 72 gives 720127 / 254 = 2835, which converts back to 72.
    return std::int32_t((std::int64_t(dpi) * 10000 + 127) / 254);
}

int TicBitmap::XDPI() const {
    return DPIFromPelsPerMeter(XPelsPerMeter());
}
int TicBitmap::YDPI() const {
    return DPIFromPelsPerMeter(YPelsPerMeter());
}

namespace {

// Rewrites the resolution attributes that already have a value; adds none.
void RewriteExifResolution(TExif& exif, int xdpi, int ydpi) {
    if (exif.IsEmpty())
        return;
    const auto rewrite = [&exif](const QString& name, const QString& value) {
        if (!exif.ValueByName(name).isEmpty())
            exif.SetValueInPlace(name, value);
    };
    rewrite(QStringLiteral("XResolution"), QString::number(xdpi) + QStringLiteral("/1"));
    rewrite(QStringLiteral("YResolution"), QString::number(ydpi) + QStringLiteral("/1"));
    // In EXIF, unit 2 means inches. It has to accompany the two values above, which are in dots
    // per inch and written as fractions such as 300/1.
    rewrite(QStringLiteral("ResolutionUnit"), QStringLiteral("2"));
}

}  // namespace

void TicBitmap::SetXDPI(int dpi) {
    SetXPelsPerMeter(PelsPerMeterFromDPI(dpi));
    // Both axes are rewritten although one changed, because they share a single unit attribute.
    // The other value comes from the pixel store.
    RewriteExifResolution(exif_, dpi, YDPI());
}

void TicBitmap::SetYDPI(int dpi) {
    SetYPelsPerMeter(PelsPerMeterFromDPI(dpi));
    RewriteExifResolution(exif_, XDPI(), dpi);
}

void TicBitmap::FFO_SetText(TFileInfo::TextField field, const QByteArray& value) {
    fileInfo_.SetText(field, value);
    // Setting the flag marks the information as present, even when the value passed is empty.
    fileInfo_.SetHasFileInfo(true);
}

void TicBitmap::FFO_SetDate(TFileInfo::DateField field, double value) {
    fileInfo_.SetDate(field, value);
    fileInfo_.SetHasFileInfo(true);
}

void TicBitmap::FFO_SetUrgency(std::uint8_t value) {
    fileInfo_.SetUrgency(value);
    fileInfo_.SetHasFileInfo(true);
}

void TicBitmap::FFO_SetCopyrightFlag(bool value) {
    fileInfo_.SetCopyrightFlag(value);
    fileInfo_.SetHasFileInfo(true);
}

void TicBitmap::FFO_SetImageURL(const QByteArray& value) {
    fileInfo_.SetImageURL(value);
    fileInfo_.SetHasFileInfo(true);
}

int TicBitmap::FFO_ListCount(TFileInfo::ListField list) const {
    return int(fileInfo_.List(list).size());
}

QByteArray TicBitmap::FFO_ListGet(TFileInfo::ListField list, int index) const {
    if (index < 0)
        throw EListError(index);
    const QList<QByteArray>& entries = fileInfo_.List(list);
    // An index past the end reads as an empty value, whereas a negative one throws.
    return index < entries.size() ? entries[index] : QByteArray();
}

void TicBitmap::FFO_ListPut(TFileInfo::ListField list, int index, const QByteArray& value) {
    if (index < 0)
        throw EListError(index);
    QList<QByteArray>& entries = fileInfo_.List(list);
    // Writing past the end is ignored and does not grow the list; FFO_ListAdd and FFO_ListInsert
    // do that.
    if (index < entries.size())
        entries[index] = value;
}

int TicBitmap::FFO_ListAdd(TFileInfo::ListField list, const QByteArray& value) {
    QList<QByteArray>& entries = fileInfo_.List(list);
    entries.append(value);
    fileInfo_.SetHasFileInfo(true);
    return int(entries.size()) - 1;
}

void TicBitmap::FFO_ListInsert(TFileInfo::ListField list, int index, const QByteArray& value) {
    QList<QByteArray>& entries = fileInfo_.List(list);
    // An index equal to the size is accepted and appends.
    if (index < 0 || index > entries.size())
        throw EListError(index);
    entries.insert(index, value);
    fileInfo_.SetHasFileInfo(true);
}

void TicBitmap::FFO_ListDelete(TFileInfo::ListField list, int index) {
    if (index < 0)
        throw EListError(index);
    QList<QByteArray>& entries = fileInfo_.List(list);
    if (index < entries.size())
        entries.removeAt(index);
}

void TicBitmap::FFO_ListClear(TFileInfo::ListField list) {
    // The flag for present file information is not touched, so emptying a list does not withdraw
    // it.
    fileInfo_.List(list).clear();
}

void TicBitmap::FreeSelMask() {
    selMask_.clear();
    // clear() alone keeps the capacity, so this asks for the memory to be given back.
    selMask_.shrink_to_fit();
    selKind_ = 0;
    SetSelBounds(0, 0, 0, 0);
}

}  // namespace pixmoor::imagebox
