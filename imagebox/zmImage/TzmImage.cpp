// The image control's creation, its settings with their setter rules, and the image values
// that live in the engine image.
#include "imagebox/zmImage/TzmImage.h"

#include <algorithm>
#include <limits>

namespace pixmoor::imagebox {

namespace {

// Default captions of the print-preview dialog, in TPreviewCaption order.
const char* const kPreviewCaptions[TzmImage::PDS_CaptionCount] = {
    "Print Preview", "Orientation", "Scale:",     "C&entre on Page", "Left:",
    "&Fit to Page",  "Copies:",     "Position",   "Paper Size:",     "(Printer Default)",
    "P&ortrait",     "&Cancel",     "&Landscape", "Units:",          "Top:",
    "&Print",        "Printer:"};

}  // namespace

// Completes the defaults that the member initialisers leave open. Both bars take their small step
// from FScrollSpeed, so they start in agreement with the ScrollSpeed setting.
TzmImage::TzmImage() {
    FHorzBar.Height = kScrollBarSize;
    FVertBar.Width = kScrollBarSize;
    FHorzBar.SmallChange = FVertBar.SmallChange = FScrollSpeed;
    FTextFont.Name = QStringLiteral("MS Sans Serif");
    FTextFont.Height = -11;
    // The same index addresses the enum, the default table and the stored captions, so a new
    // caption needs its text at the matching place in the table.
    for (int i = 0; i < PDS_CaptionCount; ++i)
        FPreviewCaptions[i] = QString::fromLatin1(kPreviewCaptions[i]);
}

TzmImage::~TzmImage() = default;

// The cut to 8 bits comes before the range check: 300 becomes 44, 256 becomes 0 and then 1, and -1
// becomes 255 and then 100.
void TzmImage::SetJPEGQuality(std::int32_t value) {
    const auto low = std::uint8_t(value);
    FJPEGQuality = low == 0 ? 1 : low > 100 ? 100 : low;
}

// Without a selection the view looks the same either way, so no repaint is requested.
void TzmImage::SetSelectionVisible(bool value) {
    FSelectionVisible = value;
    if (FImage && FImage->SelKind() != 0)
        Invalidate();
}

// The stored value serves images made later by NewBitmap; the current image has its own copy of
// the setting and must be told separately.
void TzmImage::SetKeepICCProfile(bool value) {
    FKeepICCProfile = value;
    if (FImage)
        FImage->SetKeepICCProfile(value);
}

// A repeated name adds another line instead of replacing the earlier one.
void TzmImage::AddFormVar(const QString& name, const QString& value) {
    FFormVars.append(name + QLatin1Char('=') + value);
}

// The settings are copied at creation. SetUseLZW only stores its value in the control, so a change
// made there afterwards does not reach a bitmap already created here.
std::unique_ptr<TicBitmap> TzmImage::NewBitmap() const {
    auto image = std::make_unique<TicBitmap>();
    image->SetKeepICCProfile(FKeepICCProfile);
    image->SetUseLZW(FUseLZW);
    return image;
}

// Destroys the previous image, so pointers obtained from Bitmap() become invalid. The
// reduced-decode record describes the old image and is dropped before the layout is computed,
// which has to come last because it depends on the new image.
void TzmImage::ReplaceImage(std::unique_ptr<TicBitmap> image) {
    FImage = std::move(image);
    FReducedDecode.reset();
    RecalcLayout();
}

// Does nothing while no view is registered.
void TzmImage::Invalidate() {
    if (FSite)
        FSite->Invalidate();
}

// Image values ------------------------------------------------------------------------------

std::int32_t TzmImage::ImageWidth() const {
    return FImage ? FImage->Width() : 0;
}

std::int32_t TzmImage::ImageHeight() const {
    return FImage ? FImage->Height() : 0;
}

TxColorFormat TzmImage::ColorFormat() const {
    return FImage ? FImage->ColorFormat() : cfNone;
}

bool TzmImage::Transparent() const {
    return FImage && FImage->Transparent();
}

// With no image the value is dropped, not remembered for the next one; the other setters of this
// group that forward to the image behave alike.
void TzmImage::SetTransparent(bool value) {
    if (FImage)
        FImage->SetTransparent(value);
}

// White stands in when there is no image to ask.
TColor TzmImage::BGColor() const {
    return FImage ? FImage->BGColor() : 0xFFFFFF;
}

void TzmImage::SetBGColor(TColor value) {
    if (FImage)
        FImage->SetBGColor(value);
}

std::int32_t TzmImage::XDPI() const {
    return FImage ? FImage->XDPI() : 0;
}

void TzmImage::SetXDPI(std::int32_t value) {
    if (FImage)
        FImage->SetXDPI(value);
}

std::int32_t TzmImage::YDPI() const {
    return FImage ? FImage->YDPI() : 0;
}

void TzmImage::SetYDPI(std::int32_t value) {
    if (FImage)
        FImage->SetYDPI(value);
}

std::int32_t TzmImage::XPelsPerMeter() const {
    return FImage ? FImage->XPelsPerMeter() : 0;
}

void TzmImage::SetXPelsPerMeter(std::int32_t value) {
    if (FImage)
        FImage->SetXPelsPerMeter(value);
}

std::int32_t TzmImage::YPelsPerMeter() const {
    return FImage ? FImage->YPelsPerMeter() : 0;
}

void TzmImage::SetYPelsPerMeter(std::int32_t value) {
    if (FImage)
        FImage->SetYPelsPerMeter(value);
}

TxCompression TzmImage::Compression() const {
    return FImage ? FImage->Compression() : cmNone;
}

void TzmImage::SetCompression(std::uint8_t value) {
    if (FImage)
        FImage->SetCompression(TxCompression(value));
}

bool TzmImage::ProgressiveJPEG() const {
    return FImage && FImage->ProgressiveJPEG();
}

void TzmImage::SetProgressiveJPEG(bool value) {
    if (FImage)
        FImage->SetProgressiveJPEG(value);
}

bool TzmImage::WasCMYK() const {
    return FImage && FImage->WasCMYK();
}

std::int32_t TzmImage::JPEGApproxQuality() const {
    return FImage ? FImage->JPEGApproxQuality() : 0;
}

QString TzmImage::JPEGDamage() const {
    return FImage ? FImage->JPEGDamage() : QString();
}

// Collects the names in a fixed order, each at most once, from what the image holds now; with no
// image the list is empty.
QStringList TzmImage::HeldMetadata() const {
    QStringList held;
    if (!FImage)
        return held;
    if (FImage->Exif().HasBlock())
        held << QStringLiteral("EXIF");
    if (FImage->FileInfo().HasFileInfo())
        held << QStringLiteral("IPTC");
    if (FImage->Extra().HasXMP())
        held << QStringLiteral("XMP");
    // A profile is listed only while the image is also set to keep it, so switching KeepICCProfile
    // off removes the entry even if a profile is present.
    if (FImage->KeepICCProfile() && FImage->HasICCProfile())
        held << QStringLiteral("ICC profile");
    if (!FImage->Extra().Comments().empty())
        held << QStringLiteral("JPEG comment");
    return held;
}

double TzmImage::JPEGApproxQualityError() const {
    return FImage ? FImage->JPEGApproxQualityError() : 0.0;
}

// No image counts as not blank, so a false result does not prove that there is content.
bool TzmImage::IsBlank() const {
    return FImage && FImage->IsBlank(FBlankTol);
}

std::int32_t TzmImage::ColorCount(TColor color) const {
    if (!FImage)
        return 0;
    const std::int64_t count = FImage->ColorCount(color);
    // The engine counts in 64 bits. A single-colour image of 50000 x 50000 pixels has 2500000000
    // matches, which a plain cast would turn negative; the result is 2147483647 instead.
    return std::int32_t(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace pixmoor::imagebox
