/*
 * Implements the BatchImageBox interface on an imagebox::ImageBox, whose members answer with a COM
 * result and out arguments. A call goes to the matching box member, checked() turns a failed
 * result into a thrown vb::Err, and the out argument becomes the return value. Colours, enums,
 * handles, dates and fonts are converted on the way. Settings for merging and text stay in the
 * box, so a setter has to run before the operation that uses it. The File Info fields go through
 * tables of member pointers, because the box has one template instance per field.
 */
#include "batch/ImageBoxAdapter.h"

#include "platform/com/ErrorInfo.h"
#include "platform/com/HResult.h"
#include "platform/vb/Err.h"

#include <QDataStream>
#include <QWidget>

#include <array>
#include <cmath>
#include <utility>

namespace pixmoor {
namespace {

using imagebox::ImageBox;
using F = imagebox::TFileInfo;

// A failed member: its error object's text under the box's failure number.
void checked(com::HRESULT hr) {
    // A COM result is a failure when it is negative. Zero and positive codes count as success, so
    // S_FALSE (1) does not throw.
    if (hr >= 0)
        return;
    // The details are fetched before any other box call is made. Without an error object a general
    // text and source stand in, so the caller still gets a complete error.
    const auto info = com::GetErrorInfo();
    const QString text = info ? info->Description : QStringLiteral("Unexpected failure");
    const QString source = info ? info->Source : QStringLiteral("Zimbrel.ImageBox");
    // The number is the same whatever the HRESULT was, which lets a caller recognise a box failure
    // by it; the text tells what went wrong.
    throw vb::Err(kImageBoxFailure, text, source);
}

// Reads a property through its getter.
template <typename T, typename Getter>
T get(ImageBox& box, Getter getter) {
    // Starts as a zero or empty value for the box to fill. When the getter fails, checked() throws
    // and the value is not returned.
    T value{};
    checked((box.*getter)(value));
    return value;
}

// Keeps the 32 bits and changes just the type. A system colour such as 0x80000005 arrives as the
// negative number -2147483643 and becomes 0x80000005 again.
com::OleColor ole(std::int32_t colour) {
    return com::OleColor{static_cast<std::uint32_t>(colour)};
}

}  // namespace

// Gives code outside this unnamed namespace the same translation of a result into vb::Err.
void ImageBoxAdapter::check(com::HRESULT result) {
    checked(result);
}

// The program's boxes keep the colour profile of the pictures they load, so that what they
// write carries it.
ImageBoxAdapter::ImageBoxAdapter() : box_(ImageBox::Create()) {
    checked(box_->Set_KeepICCProfile(true));
}

// Takes over a box made elsewhere and, unlike the default constructor, leaves its colour profile
// setting as it is. The box must not be null, because the members dereference it without a test.
ImageBoxAdapter::ImageBoxAdapter(std::shared_ptr<ImageBox> box) : box_(std::move(box)) {}

// The copy wraps an ImageBox of its own, so work on it does not touch this one. Its settings
// travel as bytes from Settings() to setSettings(). If either throws, the unique_ptr frees the
// half-prepared box.
std::unique_ptr<BatchImageBox> ImageBoxAdapter::NewWorkBox() const {
    auto box = std::make_unique<ImageBoxAdapter>();
    box->setSettings(Settings());
    return box;
}

// Packs the box's property stream together with four values stored beside it: client width, client
// height, filter type and page number. setSettings() unpacks the same sequence, so a value added
// here must be added there at the same place.
QByteArray ImageBoxAdapter::Settings() const {
    QByteArray properties;
    checked(box_->SaveToStream(properties));
    std::int32_t filter = 0;
    checked(box_->Get_FilterType(filter));
    std::int32_t page = 0;
    checked(box_->Get_ReadImageNumber(page));
    const auto& control = box_->Control();
    QByteArray settings;
    QDataStream out(&settings, QIODevice::WriteOnly);
    // QDataStream writes no type marks. The casts to qint32 fix each number at four bytes, which
    // is what setSettings() extracts.
    out << properties << qint32(control.ClientWidth()) << qint32(control.ClientHeight()) << qint32(filter)
        << qint32(page);
    return settings;
}

void ImageBoxAdapter::setSettings(const QByteArray& settings) {
    QDataStream in(settings);
    QByteArray properties;
    qint32 width = 0, height = 0, filter = 0, page = 0;
    in >> properties >> width >> height >> filter >> page;
    // Tested before anything is applied: bytes that end too early, an empty array included, throw
    // while the box still has its former settings.
    if (in.status() != QDataStream::Ok)
        throw vb::Err(vb::vbErrInvalidPropertyValue, QStringLiteral("Invalid box settings"));
    box_->Control().SetClientSize(width, height);
    checked(box_->RestoreFromStream(properties));
    // Filter and page follow the restored properties, so the values read from the settings are the
    // ones that stand at the end.
    checked(box_->Set_FilterType(filter));
    checked(box_->Set_ReadImageNumber(page));
}

// Being const protects the pointer box_, not the box behind it, so const methods like this one can
// still hand the box to get(), which needs a non-const reference.
bool ImageBoxAdapter::ImageLoaded() const {
    return get<bool>(*box_, &ImageBox::Get_ImageLoaded);
}
std::int32_t ImageBoxAdapter::ImageWidth() const {
    return get<std::int32_t>(*box_, &ImageBox::Get_ImageWidth);
}
std::int32_t ImageBoxAdapter::ImageHeight() const {
    return get<std::int32_t>(*box_, &ImageBox::Get_ImageHeight);
}
QString ImageBoxAdapter::JPEGDamage() const {
    return get<QString>(*box_, &ImageBox::Get_JPEGDamage);
}
bool ImageBoxAdapter::IsBlank() {
    return get<bool>(*box_, &ImageBox::Get_IsBlank);
}
void ImageBoxAdapter::Clear() {
    checked(box_->Clear());
}

std::int32_t ImageBoxAdapter::ImageCount(const QString& fileName) {
    std::int32_t count = 0;
    checked(box_->ImageCount(fileName, count));
    return count;
}
void ImageBoxAdapter::setReadImageNumber(std::int32_t number) {
    checked(box_->Set_ReadImageNumber(number));
}
void ImageBoxAdapter::LoadFromFile(const QString& fileName) {
    checked(box_->LoadFromFile(fileName));
}
QSize ImageBoxAdapter::LoadFromFileForFit(const QString& fileName, std::int32_t maxWidth,
                                          std::int32_t maxHeight) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Both sizes are out arguments filled by the box; the returned QSize is the box's answer, not
    // the limits passed in.
    checked(box_->LoadFromFileForFit(fileName, maxWidth, maxHeight, width, height));
    return {width, height};
}
void ImageBoxAdapter::SaveToFile(const QString& fileName) {
    checked(box_->SaveToFile(fileName));
}
QString ImageBoxAdapter::LostMetadata() const {
    return get<QString>(*box_, &ImageBox::Get_LostMetadata);
}
QString ImageBoxAdapter::HeldMetadata() const {
    return get<QString>(*box_, &ImageBox::Get_HeldMetadata);
}

gdi::PicturePtr ImageBoxAdapter::Picture() {
    com::OlePicturePtr picture;
    checked(box_->Get_Picture(picture));
    // The box hands out a COM wrapper. Callers get the picture inside it, or nullptr when the box
    // gave no wrapper.
    return picture ? picture->picture() : nullptr;
}
void ImageBoxAdapter::setBMPHandle(gdi::Handle handle) {
    // The box takes handles as 32-bit numbers, so the handle's value must fit into 32 bits to
    // arrive unchanged. The same holds for setBMPHandleKeepingMetadata and MergeHandle.
    checked(box_->Set_BMPHandle(static_cast<std::int32_t>(handle)));
}
void ImageBoxAdapter::setBMPHandleKeepingMetadata(gdi::Handle handle) {
    checked(box_->Set_BMPHandleKeepingMetadata(static_cast<std::int32_t>(handle)));
}
void ImageBoxAdapter::AssignImage(BatchImageBox& source) {
    // The box member needs the other ImageBox itself, which only an adapter of this class can
    // supply. Another implementation of the interface is refused with the same error number as a
    // failure of the box, so callers handle both alike.
    auto* other = dynamic_cast<ImageBoxAdapter*>(&source);
    if (!other)
        throw vb::Err(kImageBoxFailure, QStringLiteral("The image is in a box of another kind"));
    checked(box_->AssignImage(*other->box_));
}
void ImageBoxAdapter::ReadBinary(std::int32_t format, const QByteArray& data) {
    checked(box_->ReadBinary(imagebox::TxGraphicsFormat(format), com::Variant(com::ByteArray{data, 1})));
}
QByteArray ImageBoxAdapter::WriteBinary(std::int32_t format) {
    com::Variant value;
    checked(box_->WriteBinary(imagebox::TxGraphicsFormat(format), value));
    // The value may be a reference to another variant, so it is resolved first. The local `bytes`
    // has to outlive `array`, which points into it.
    const com::Variant bytes = value.dereferenced();
    const auto* array = bytes.get<com::ByteArray>();
    // A result that is not a byte array gives an empty QByteArray, not an error.
    return array ? array->Data : QByteArray();
}
void ImageBoxAdapter::setJPEGQuality(std::int32_t quality) {
    // The box's property is 16 bits wide, so callers must keep the quality within that range; the
    // cast does not clamp it.
    checked(box_->Set_JPEGQuality(static_cast<std::int16_t>(quality)));
}

void ImageBoxAdapter::setColorFormat(std::int32_t format) {
    // The cast to the box's enum does not test the number, here as in setCompression, Flip,
    // setMergeStyle and setTextJustify. Callers must pass a number that the enum has.
    checked(box_->Set_ColorFormat(imagebox::TxColorFormat(format)));
}
void ImageBoxAdapter::setCompression(std::int32_t compression) {
    checked(box_->Set_Compression(imagebox::TxCompression(compression)));
}
bool ImageBoxAdapter::ExifSetAttribute(const QString& name, const QString& value) {
    // There are two ways to end without success: a failed result throws, while a call that
    // succeeds but answers false returns false. Callers that care have to look at both.
    bool result = false;
    checked(box_->ExifSetAttribute(name, value, result));
    return result;
}

// This class notes nothing between AddToTIF, WriteTIF and ClearTIF. What they share is held by the
// box, so the calls for one document must go to the same adapter. The PDF trio works likewise.
void ImageBoxAdapter::AddToTIF(std::int32_t page) {
    checked(box_->AddToTIF(page));
}
void ImageBoxAdapter::WriteTIF(const QString& fileName) {
    checked(box_->WriteTIF(fileName));
}
void ImageBoxAdapter::ClearTIF() {
    checked(box_->ClearTIF());
}
void ImageBoxAdapter::AddToPDF(std::int32_t page) {
    checked(box_->AddToPDF(page));
}
void ImageBoxAdapter::WritePDF(const QString& fileName) {
    checked(box_->WritePDF(fileName));
}
void ImageBoxAdapter::ClearPDF() {
    checked(box_->ClearPDF());
}
void ImageBoxAdapter::InsertTIF(const QString& source, const QString& dest, std::int32_t page) {
    checked(box_->InsertTIF(source, dest, page));
}
void ImageBoxAdapter::InsertPDF(const QString& source, const QString& dest, std::int32_t page) {
    checked(box_->InsertPDF(source, dest, page));
}

// The box's own window, when it has one, takes the size; a box without a window (the hidden
// work box) sizes its control directly, as its window would.
void ImageBoxAdapter::setControlWidth(std::int32_t width) {
    auto& control = box_->Control();
    // The control takes its size as a pair, so the present height is passed along. Going from 100
    // x 80 to 200 x 150 passes through 200 x 80 when the width is set first. A negative width
    // becomes 0.
    control.SetClientSize(std::max(0, width), control.ClientHeight());
}
void ImageBoxAdapter::setControlHeight(std::int32_t height) {
    auto& control = box_->Control();
    control.SetClientSize(control.ClientWidth(), std::max(0, height));
}
void ImageBoxAdapter::setAutoZoom(bool on) {
    checked(box_->Set_AutoZoom(on));
}
std::int32_t ImageBoxAdapter::ZoomedWidth() const {
    return get<std::int32_t>(*box_, &ImageBox::Get_ZoomedWidth);
}
std::int32_t ImageBoxAdapter::ZoomedHeight() const {
    return get<std::int32_t>(*box_, &ImageBox::Get_ZoomedHeight);
}

void ImageBoxAdapter::setBGColor(std::int32_t colour) {
    checked(box_->Set_BGColor(ole(colour)));
}
bool ImageBoxAdapter::Resample() const {
    bool on = false;
    checked(box_->Get_Resample(on));
    return on;
}
void ImageBoxAdapter::setResample(bool on) {
    checked(box_->Set_Resample(on));
}
void ImageBoxAdapter::Crop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    checked(box_->Crop(x1, y1, x2, y2));
}
bool ImageBoxAdapter::ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) {
    // Holds the box's own answer about resizing; a false result is no error and does not throw.
    bool resized = false;
    checked(box_->ResizeFit(maxWidth, maxHeight, resized));
    return resized;
}
void ImageBoxAdapter::ResizeImage(std::int32_t width, std::int32_t height) {
    checked(box_->ResizeImage(width, height));
}
void ImageBoxAdapter::ScaleImage(float percent) {
    checked(box_->ScaleImage(percent));
}
void ImageBoxAdapter::Flip(std::int32_t mode) {
    checked(box_->Flip(imagebox::TxFlipMode(mode)));
}
void ImageBoxAdapter::Rotate(float angle) {
    checked(box_->Rotate(angle));
}

void ImageBoxAdapter::SelectRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                      std::int32_t y2) {
    checked(box_->SelectRectangle(x1, y1, x2, y2));
}
void ImageBoxAdapter::SelectEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                    std::int32_t y2) {
    checked(box_->SelectEllipse(x1, y1, x2, y2));
}
void ImageBoxAdapter::setUseSelection(bool on) {
    checked(box_->Set_UseSelection(on));
}
void ImageBoxAdapter::CropToSelection() {
    checked(box_->CropToSelection());
}

void ImageBoxAdapter::Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue) {
    checked(box_->Brightness(value, doRed, doGreen, doBlue));
}
void ImageBoxAdapter::Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue) {
    checked(box_->Contrast(value, doRed, doGreen, doBlue));
}
void ImageBoxAdapter::BlurBy(std::int32_t value) {
    checked(box_->BlurBy(value));
}
void ImageBoxAdapter::SharpenBy(std::int32_t value) {
    checked(box_->SharpenBy(value));
}
void ImageBoxAdapter::Invert() {
    checked(box_->Invert());
}

bool ImageBoxAdapter::MergeTransparent() const {
    return get<bool>(*box_, &ImageBox::Get_MergeTransparent);
}
void ImageBoxAdapter::setMergeTransparent(bool on) {
    checked(box_->Set_MergeTransparent(on));
}
void ImageBoxAdapter::setMergeTransparentColor(std::int32_t colour) {
    checked(box_->Set_MergeTransparentColor(ole(colour)));
}
void ImageBoxAdapter::setMergeTransparency(double percent) {
    checked(box_->Set_MergeTransparency(percent));
}
void ImageBoxAdapter::setMergeStyle(std::int32_t style) {
    checked(box_->Set_MergeStyle(imagebox::TxWMStyle(style)));
}
void ImageBoxAdapter::setMergeLeft(std::int32_t left) {
    checked(box_->Set_MergeLeft(left));
}
void ImageBoxAdapter::setMergeTop(std::int32_t top) {
    checked(box_->Set_MergeTop(top));
}
// Just the source is passed. Position, style, transparency and colour are taken from the box, so
// the setMerge... calls have to come before this one or MergeHandle.
void ImageBoxAdapter::MergeFile(const QString& fileName) {
    checked(box_->MergeFile(fileName));
}
void ImageBoxAdapter::MergeHandle(gdi::Handle handle) {
    checked(box_->MergeHandle(static_cast<std::int32_t>(handle)));
}

void ImageBoxAdapter::setAntialias(bool on) {
    checked(box_->Set_Antialias(on));
}
void ImageBoxAdapter::setTextTransparent(bool on) {
    checked(box_->Set_TextTransparent(on));
}
void ImageBoxAdapter::setTextAngle(float degrees) {
    checked(box_->Set_TextAngle(degrees));
}
std::int32_t ImageBoxAdapter::TextJustify() const {
    // The box's enum value is read with its own type and converted to a number on return. This
    // works because the enum is unscoped; ColorFormat relies on the same.
    return get<imagebox::TxTextJustify>(*box_, &ImageBox::Get_TextJustify);
}
void ImageBoxAdapter::setTextJustify(std::int32_t justify) {
    checked(box_->Set_TextJustify(imagebox::TxTextJustify(justify)));
}
QFont ImageBoxAdapter::TextFont() const {
    const auto font = get<com::OleFontPtr>(*box_, &ImageBox::Get_TextFont);
    QFont result;
    // A box without a font object yields Qt's default font.
    if (!font)
        return result;
    // A reference into the font object, which the local pointer `font` keeps alive until the end.
    const auto& d = font->description();
    result.setFamily(d.Name);
    // QFont accepts only point sizes above zero, so 8.25 replaces a missing or negative one.
    result.setPointSizeF(d.Size > 0 ? d.Size : 8.25);
    // Weight shrinks to bold or not bold. A font read here and given back through setTextFont
    // therefore ends with weight 700 or 400, whatever lay between.
    result.setBold(font->bold());
    result.setItalic(d.Italic);
    result.setUnderline(d.Underline);
    return result;
}
void ImageBoxAdapter::setTextFont(const QFont& font) {
    com::OleFont::Description d;
    d.Name = font.family();
    // pointSizeF() is -1 for a font sized in pixels. Its pixel size is then converted at 96 pixels
    // per inch: 16 pixels give 16 * 72 / 96 = 12 points.
    d.Size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    d.Weight = font.bold() ? 700 : 400;
    d.Italic = font.italic();
    d.Underline = font.underline();
    // A new font object is made for each call, so one that the box handed out earlier is not
    // altered.
    checked(box_->Set_TextFont(std::make_shared<com::OleFont>(d)));
}
void ImageBoxAdapter::setPenColor(std::int32_t colour) {
    checked(box_->Set_PenColor(ole(colour)));
}
void ImageBoxAdapter::setBrushColor(std::int32_t colour) {
    checked(box_->Set_BrushColor(ole(colour)));
}
// get() suits getters whose one argument is the result. Those that need an input too, like this
// one and the Exif reads by index or name, keep their own out variable.
std::int32_t ImageBoxAdapter::TextWidth(const QString& text) {
    std::int32_t width = 0;
    checked(box_->Get_TextWidth(text, width));
    return width;
}
std::int32_t ImageBoxAdapter::TextHeight(const QString& text) {
    std::int32_t height = 0;
    checked(box_->Get_TextHeight(text, height));
    return height;
}
// Font, colours, angle and justification are not arguments here; they must have been set on the
// box beforehand.
void ImageBoxAdapter::DrawText(std::int32_t x, std::int32_t y, const QString& text) {
    checked(box_->DrawText(x, y, text));
}

std::int32_t ImageBoxAdapter::ColorFormat() const {
    return get<imagebox::TxColorFormat>(*box_, &ImageBox::Get_ColorFormat);
}
void ImageBoxAdapter::setProgressiveJPEG(bool progressive) {
    checked(box_->Set_ProgressiveJPEG(progressive));
}
bool ImageBoxAdapter::UseLZW() const {
    return get<bool>(*box_, &ImageBox::Get_UseLZW);
}
void ImageBoxAdapter::setUseLZW(bool useLZW) {
    checked(box_->Set_UseLZW(useLZW));
}
void ImageBoxAdapter::setTransparent(bool transparent) {
    checked(box_->Set_Transparent(transparent));
}
std::int32_t ImageBoxAdapter::NewFileSize(std::int32_t format) {
    std::int32_t size = 0;
    checked(box_->NewFileSize(imagebox::TxGraphicsFormat(format), size));
    return size;
}

std::int32_t ImageBoxAdapter::ExifCount() const {
    return get<std::int32_t>(*box_, &ImageBox::Get_ExifCount);
}
QString ImageBoxAdapter::ExifName(std::int32_t index) const {
    QString name;
    checked(box_->Get_ExifName(index, name));
    return name;
}
QString ImageBoxAdapter::ExifValueByIndex(std::int32_t index) const {
    QString value;
    checked(box_->Get_ExifValueByIndex(index, value));
    return value;
}
QString ImageBoxAdapter::ExifValueByName(const QString& name) const {
    QString value;
    checked(box_->Get_ExifValueByName(name, value));
    return value;
}
// Dates cross this interface as the bare number inside com::Date. ExifDateToString wraps such a
// number again, so a result from here can be passed to it directly.
double ImageBoxAdapter::ExifStringToDate(const QString& value) const {
    com::Date date;
    checked(box_->ExifStringToDate(value, date));
    return date.Value;
}
QString ImageBoxAdapter::ExifDateToString(double date) const {
    QString text;
    checked(box_->ExifDateToString(com::Date{date}, text));
    return text;
}

bool ImageBoxAdapter::HasFileInfo() const {
    return get<bool>(*box_, &ImageBox::Get_HasFileInfo);
}

// The File Info members of the box are one instance per field; these tables pick the instance
// of a field number (the box's field numbers are the record's own).
static_assert(int(ffoCategory) == F::Category && int(ffoCustomField1) == F::CustomField1 &&
              int(ffoImageNotes) == F::ImageNotes && int(ffoImageURL) == F::TextFieldCount);
// The asserts compare chosen fields, not the whole enums. The fields between them must be kept in
// the same order in both enums by hand, since the casts below turn one number into the other.
static_assert(int(ffoTimeCreated) == F::TimeCreated && int(ffoReferenceDate) == F::ReferenceDate &&
              int(ffoSuppCat) == F::SupplementalCategories);

namespace {

// A template argument must be known at compile time, so a field number known at run time cannot
// name an instance. The pack expansion lists them instead: for the indices 0, 1, 2 it yields the
// getters of fields 0, 1 and 2, in that order. The instances share one signature, which lets
// std::array deduce its element type.
template <std::size_t... I>
constexpr auto textGetters(std::index_sequence<I...>) {
    return std::array{&ImageBox::Get_FFO_Text<F::TextField(I)>...};
}
template <std::size_t... I>
constexpr auto textSetters(std::index_sequence<I...>) {
    return std::array{&ImageBox::Set_FFO_Text<F::TextField(I)>...};
}
template <std::size_t... I>
constexpr auto dateGetters(std::index_sequence<I...>) {
    return std::array{&ImageBox::Get_FFO_Date<F::DateField(I)>...};
}
template <std::size_t... I>
constexpr auto dateSetters(std::index_sequence<I...>) {
    return std::array{&ImageBox::Set_FFO_Date<F::DateField(I)>...};
}
// Entry n belongs to field n. The lengths come from the record's own counts, so a field added
// there lengthens the tables without a change here.
constexpr auto kTextGetters = textGetters(std::make_index_sequence<F::TextFieldCount>());
constexpr auto kTextSetters = textSetters(std::make_index_sequence<F::TextFieldCount>());
constexpr auto kDateGetters = dateGetters(std::make_index_sequence<F::DateFieldCount>());
constexpr auto kDateSetters = dateSetters(std::make_index_sequence<F::DateFieldCount>());

}  // namespace

QString ImageBoxAdapter::FFO_Text(FFOTextField field) const {
    // Has to be handled before the table: ffoImageURL equals TextFieldCount, one past the last
    // entry, and the box has a separate member for it.
    if (field == ffoImageURL)
        return get<QString>(*box_, &ImageBox::Get_FFO_ImageURL);
    // at() tests the range. A number without an entry throws std::out_of_range, not the vb::Err
    // that a failing box raises; a negative one becomes a huge index and ends the same way.
    return get<QString>(*box_, kTextGetters.at(std::size_t(field)));
}
void ImageBoxAdapter::setFFO_Text(FFOTextField field, const QString& value) {
    // The same split as in FFO_Text, so that a value written to a field is read back from that
    // field.
    if (field == ffoImageURL)
        checked(box_->Set_FFO_ImageURL(value));
    else
        checked((*box_.*kTextSetters.at(std::size_t(field)))(value));
}
double ImageBoxAdapter::FFO_Date(FFODateField field) const {
    return get<com::Date>(*box_, kDateGetters.at(std::size_t(field))).Value;
}
void ImageBoxAdapter::setFFO_Date(FFODateField field, double value) {
    // The outer parentheses are needed: the member pointer must be bound to the box with .* before
    // the call. The table lookup is range-tested as in FFO_Text.
    checked((*box_.*kDateSetters.at(std::size_t(field)))(com::Date{value}));
}
std::int32_t ImageBoxAdapter::FFO_ListCount(FFOListField list) const {
    // The list is a template argument of the box, so the choice is made between two instances. A
    // value other than ffoKeywords means the supplemental categories, here and in the other list
    // methods; a third list would need its own branch in each.
    return list == ffoKeywords ? get<std::int32_t>(*box_, &ImageBox::Get_FFO_ListCount<F::Keywords>)
                               : get<std::int32_t>(*box_, &ImageBox::Get_FFO_ListCount<F::SupplementalCategories>);
}
QString ImageBoxAdapter::FFO_ListItem(FFOListField list, std::int32_t index) const {
    QString item;
    // Only the chosen branch of the conditional runs, so a single list is read and its result
    // checked.
    checked(list == ffoKeywords ? box_->Get_FFO_ListItem<F::Keywords>(index, item)
                                : box_->Get_FFO_ListItem<F::SupplementalCategories>(index, item));
    return item;
}
std::int32_t ImageBoxAdapter::FFO_ListAdd(FFOListField list, const QString& value) {
    // Receives the index that the box reports for the added entry.
    std::int32_t index = 0;
    checked(list == ffoKeywords ? box_->FFO_ListAdd<F::Keywords>(value, index)
                                : box_->FFO_ListAdd<F::SupplementalCategories>(value, index));
    return index;
}
void ImageBoxAdapter::FFO_ListClear(FFOListField list) {
    checked(list == ffoKeywords ? box_->FFO_ListClear<F::Keywords>()
                                : box_->FFO_ListClear<F::SupplementalCategories>());
}
std::int32_t ImageBoxAdapter::FFO_Urgency() const {
    return get<std::int32_t>(*box_, &ImageBox::Get_FFO_Urgency);
}
void ImageBoxAdapter::setFFO_Urgency(std::int32_t value) {
    checked(box_->Set_FFO_Urgency(value));
}
void ImageBoxAdapter::FFO_Clear() {
    checked(box_->FFO_Clear());
}
void ImageBoxAdapter::FFO_Load(const QString& fileName) {
    checked(box_->FFO_Load(fileName));
}
void ImageBoxAdapter::FFO_Save(const QString& fileName) {
    checked(box_->FFO_Save(fileName));
}
void ImageBoxAdapter::ReadMetaData(const QString& fileName) {
    checked(box_->ReadMetaData(fileName));
}

bool ImageBoxAdapter::ExifDelete(const QString& name) {
    // False tells the caller that the box removed nothing; a failure of the call itself throws
    // instead.
    bool removed = false;
    checked(box_->ExifDelete(name, removed));
    return removed;
}
void ImageBoxAdapter::ExifClear() {
    checked(box_->ExifClear());
}
std::int32_t ImageBoxAdapter::ExifDataType(const QString& name) const {
    std::int32_t type = 0;
    checked(box_->ExifDataType(name, type));
    return type;
}
double ImageBoxAdapter::RationalToReal(const QString& value) const {
    double real = 0;
    checked(box_->RationalToReal(value, real));
    return real;
}

// Takes the same argument as WriteMetaData but calls a different member of the box, so the two are
// not interchangeable.
void ImageBoxAdapter::OverwriteMetaData(const QString& fileName) {
    checked(box_->OverwriteMetaData(fileName));
}
void ImageBoxAdapter::WriteMetaData(const QString& fileName) {
    checked(box_->WriteMetaData(fileName));
}

}  // namespace pixmoor
