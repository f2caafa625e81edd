#include "imagebox/ZimbrelImpl1/ImageBox.h"

#include "imagebox/ZimbrelImpl1/TComponentStream.h"
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/zmImage/TzmImageView.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/ErrorInfo.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace pixmoor::imagebox {

using namespace com;

namespace {

const DispatchTable& imageBoxTable();

// The URL credentials are never stored with a form.
const QSet<QString> kNeverStored{QStringLiteral("URLUserName"), QStringLiteral("URLPassword")};

std::int16_t buttonCode(TMouseButton button) {
    switch (button) {
        case mbLeft:
            return ibbLeft;
        case mbRight:
            return ibbRight;
        case mbMiddle:
            return ibbMiddle;
        default:
            return ibbOther;
    }
}

std::int16_t shiftCode(TShiftState shift) {
    std::int16_t code = 0;
    if (shift & ssLeft)
        code |= ibsLeft;
    if (shift & ssRight)
        code |= ibsRight;
    if (shift & ssMiddle)
        code |= ibsMiddle;
    if (shift & ssShift)
        code |= ibsShift;
    if (shift & ssCtrl)
        code |= ibsCtrl;
    if (shift & ssAlt)
        code |= ibsAlt;
    return code;
}

// Registers the class when the library is loaded.
const bool kRegistered = (ImageBox::RegisterClass(), true);

}  // namespace

ImageBox::ImageBox() : FImage(std::make_unique<TzmImage>()) {
    FImage->TextFont().Name = QStringLiteral("MS Sans Serif");
    FImage->TextFont().Height = -11;
    InitializeControl();
}

ImageBox::~ImageBox() {
    if (FTextFont)
        FTextFont->unlisten(FTextFontKey);
    delete FView.data();
}

void ImageBox::RegisterClass() {
    registerClass(QString::fromLatin1(kImageBoxProgId), QString::fromLatin1(kImageBoxClassId),
                  [] { return DispatchPtr(std::make_shared<ImageBox>()); });
}

std::shared_ptr<ImageBox> ImageBox::Create() {
    (void)kRegistered;
    DispatchPtr object;
    createObject(QString::fromLatin1(kImageBoxProgId), object);
    return std::dynamic_pointer_cast<ImageBox>(object);
}

QWidget* ImageBox::Widget(QWidget* parent) {
    if (!FView)
        FView = new TzmImageView(*FImage, parent);
    return FView.data();
}

// The nine handlers of the control forward its events to the sink.
void ImageBox::InitializeControl() {
    FImage->OnMouseMove = [this](TShiftState shift, int x, int y) {
        FEvents.fire(evOnMouseMove, {Variant(shiftCode(shift)), Variant(std::int32_t(x)),
                                     Variant(std::int32_t(y))});
    };
    FImage->OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
        FEvents.fire(evOnMouseDown, {Variant(buttonCode(button)), Variant(shiftCode(shift)),
                                     Variant(std::int32_t(x)), Variant(std::int32_t(y))});
    };
    FImage->OnMouseUp = [this](TMouseButton button, TShiftState shift, int x, int y) {
        FEvents.fire(evOnMouseUp, {Variant(buttonCode(button)), Variant(shiftCode(shift)),
                                   Variant(std::int32_t(x)), Variant(std::int32_t(y))});
    };
    FImage->OnClick = [this] { FEvents.fire(evOnClick); };
    FImage->OnDblClick = [this] { FEvents.fire(evOnDblClick); };
    FImage->OnScroll = [this] { FEvents.fire(evOnScroll); };
    FImage->OnAcquire = [this] { FEvents.fire(evOnAcquire); };
    FImage->OnAcquireCancel = [this] { FEvents.fire(evOnAcquireCancel); };
    FImage->OnAcquireFinish = [this] { FEvents.fire(evOnAcquireFinish); };
}

HRESULT ImageBox::Advise(DispatchPtr sink, std::uint32_t& cookie) {
    return FEvents.Advise(std::move(sink), cookie);
}

HRESULT ImageBox::Unadvise(std::uint32_t cookie) {
    return FEvents.Unadvise(cookie);
}

template <typename Work>
HRESULT ImageBox::Guard(Work&& work) {
    return guardedCall(QString::fromLatin1(kIImageBoxId), QString::fromLatin1(kImageBoxErrorSource),
                       std::forward<Work>(work));
}

// Texts of the members marked ANSI pass through the ANSI code page (UTF-8 here): characters
// without a form there, such as lone surrogates, become the replacement character.
QString ImageBox::Ansi(const QString& text) {
    return QString::fromUtf8(text.toUtf8());
}

Variant ImageBox::BytesOut(const QByteArray& bytes) {
    return Variant(ByteArray{bytes, 1});
}

// The bytes of an incoming array of bytes; anything else gives none, which the operation
// refuses as it refuses empty data.
QByteArray ImageBox::BytesIn(const Variant& value) {
    const Variant v = value.dereferenced();
    if (const auto* bytes = v.get<ByteArray>())
        return bytes->Data;
    return {};
}

// The font object: made from the control's text font on the first get, and bound both ways.
OleFontPtr ImageBox::TextFontObject() {
    if (!FTextFont) {
        const TzmFont& font = FImage->TextFont();
        OleFont::Description d;
        d.Name = font.Name;
        d.Size = OleFont::sizeFromHeight(font.Height);
        d.Weight = std::int16_t(font.Weight);
        d.Italic = font.Italic;
        d.Underline = font.Underline;
        d.Strikethrough = font.StrikeOut;
        BindTextFont(std::make_shared<OleFont>(d));
    }
    return FTextFont;
}

void ImageBox::BindTextFont(OleFontPtr font) {
    if (!font)
        return;
    if (FTextFont)
        FTextFont->unlisten(FTextFontKey);
    FTextFont = std::move(font);
    FTextFontKey = FTextFont->listen([this] { FontToControl(); });
    FontToControl();
}

void ImageBox::FontToControl() {
    const OleFont::Description& d = FTextFont->description();
    TzmFont& font = FImage->TextFont();
    font.Name = d.Name;
    font.Height = OleFont::heightFromSize(d.Size);
    font.Weight = d.Weight;
    font.Italic = d.Italic;
    font.Underline = d.Underline;
    font.StrikeOut = d.Strikethrough;
    FImage->Redraw();
}

HRESULT ImageBox::GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) {
    return imageBoxTable().GetIDsOfNames(names, ids);
}

HRESULT ImageBox::Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                         ExcepInfo* excepInfo, std::uint32_t* argErr) {
    return imageBoxTable().Invoke(this, id, flags, params, result, excepInfo, argErr);
}

// Stored properties of the control ---------------------------------------------------------

namespace {

// One stored property: its name, how it is read from and written to the control, and its
// default (a property equal to its default is not written).
struct StoredProperty {
    const char* Name;
    std::function<TStreamValue(const TzmImage&)> Read;
    std::function<void(TzmImage&, const TStreamValue&)> Write;
    std::optional<TStreamValue> Default;
};

template <typename T>
T as(const TStreamValue& v) {
    if constexpr (std::is_same_v<T, double>) {
        if (const auto* f = std::get_if<TStreamFloat>(&v))
            return f->Value;
        if (const auto* i = std::get_if<std::int32_t>(&v))
            return *i;
        throw EImageBoxError(QStringLiteral("Invalid property value"));
    } else {
        if (const auto* x = std::get_if<T>(&v))
            return *x;
        throw EImageBoxError(QStringLiteral("Invalid property value"));
    }
}

#define IB_INT(Name, Def)                                                                    \
    StoredProperty {                                                                         \
#Name, [](const TzmImage& c) { return TStreamValue(std::int32_t(c.Name())); },             \
            [](TzmImage& c, const TStreamValue& v) { c.Set##Name(as<std::int32_t>(v)); },        \
            TStreamValue(std::int32_t(Def)) \
    }
#define IB_BOOL(Name, Def)                                                                                       \
    StoredProperty {                                                                                             \
#Name,                                                                                                   \
            [](const TzmImage&                                                                                   \
                   c) { return TStreamValue(bool(c.Name())); },                                                  \
                                                             [](TzmImage & c,                                    \
                                                                const TStreamValue&                              \
                                                                    v) { c.Set##Name(as<bool>(v)); },            \
                                                                                                   TStreamValue( \
                                                                                                       Def)      \
    }
#define IB_FLOAT(Name)                                                                       \
    StoredProperty {                                                                         \
#Name, [](const TzmImage& c) { return TStreamValue(TStreamFloat{double(c.Name())}); },     \
            [](TzmImage& c, const TStreamValue& v) { c.Set##Name(as<double>(v)); },              \
            TStreamValue(TStreamFloat{0}) \
    }

const std::vector<StoredProperty>& storedProperties() {
    static const std::vector<StoredProperty> properties = {
        IB_BOOL(MergeTransparent, false),
        IB_INT(MergeTransparentColor, 16777215),
        IB_FLOAT(MergeTransparency),
        IB_INT(MergeStyle, 1),
        IB_INT(MergeLeft, 0),
        IB_INT(MergeTop, 0),
        IB_INT(JPEGQuality, 90),
        {"TextFont.Height",
         [](const TzmImage& c) { return TStreamValue(std::int32_t(c.TextFont().Height)); },
         [](TzmImage& c, const TStreamValue& v) { c.TextFont().Height = as<std::int32_t>(v); },
         std::nullopt},
        {"TextFont.Name", [](const TzmImage& c) { return TStreamValue(c.TextFont().Name); },
         [](TzmImage& c, const TStreamValue& v) { c.TextFont().Name = as<QString>(v); },
         std::nullopt},
        {"TextFont.Style",
         [](const TzmImage& c) {
             TStreamSet style;
             if (c.TextFont().Weight >= 700)
                 style.Elements << QStringLiteral("fsBold");
             if (c.TextFont().Italic)
                 style.Elements << QStringLiteral("fsItalic");
             if (c.TextFont().Underline)
                 style.Elements << QStringLiteral("fsUnderline");
             if (c.TextFont().StrikeOut)
                 style.Elements << QStringLiteral("fsStrikeOut");
             return TStreamValue(style);
         },
         [](TzmImage& c, const TStreamValue& v) {
             const QStringList e = as<TStreamSet>(v).Elements;
             c.TextFont().Weight = e.contains(QStringLiteral("fsBold")) ? 700 : 400;
             c.TextFont().Italic = e.contains(QStringLiteral("fsItalic"));
             c.TextFont().Underline = e.contains(QStringLiteral("fsUnderline"));
             c.TextFont().StrikeOut = e.contains(QStringLiteral("fsStrikeOut"));
         },
         TStreamValue(TStreamSet{})},
        IB_INT(PenColor, 0),
        IB_INT(PenMode, 4),
        IB_INT(PenWidth, 1),
        IB_INT(PenStyle, 0),
        IB_INT(BrushColor, 16777215),
        IB_INT(BrushStyle, 0),
        IB_BOOL(Resample, false),
        IB_BOOL(TextTransparent, false),
        IB_FLOAT(TextAngle),
        IB_INT(FloodFillColor, 0),
        IB_INT(FloodFillStyle, 0),
        IB_BOOL(MergeReverse, false),
        IB_BOOL(SelectionVisible, true),
        IB_BOOL(UseLZW, true),
        IB_FLOAT(Zoom),
        IB_INT(TextJustify, 0),
        IB_BOOL(AutoZoom, false),
        IB_BOOL(ShowScrollBars, true),
        {"TwainAppName", [](const TzmImage& c) { return TStreamValue(c.TwainAppName()); },
         [](TzmImage& c, const TStreamValue& v) { c.SetTwainAppName(as<QString>(v)); },
         TStreamValue(QString())},
        IB_BOOL(ScaleToGray, false),
        IB_INT(ScrollSpeed, 1),
    };
    return properties;
}

#undef IB_INT
#undef IB_BOOL
#undef IB_FLOAT

}  // namespace

HRESULT ImageBox::SaveToStream(QByteArray& Value) {
    Value.clear();
    return Guard([&] {
        TComponentImage component{QStringLiteral("TzmImage"), QString(), {}};
        for (const StoredProperty& p : storedProperties()) {
            TStreamValue value = p.Read(*FImage);
            if (!p.Default || !(value == *p.Default))
                component.Properties.push_back({QString::fromLatin1(p.Name), std::move(value)});
        }
        Value = TComponentStream::Write(component);
    });
}

HRESULT ImageBox::LoadFromStream(const QByteArray& Data) {
    return Guard([&] {
        const TComponentImage component = TComponentStream::Read(Data);
        if (component.ClassName != QLatin1String("TzmImage"))
            throw EImageBoxError(QStringLiteral("Invalid stream format"));
        for (const TStreamProperty& stored : component.Properties) {
            const auto& all = storedProperties();
            const auto it = std::find_if(all.begin(), all.end(), [&](const StoredProperty& p) {
                return stored.Name.compare(QLatin1String(p.Name), Qt::CaseInsensitive) == 0;
            });
            if (it != all.end())
                it->Write(*FImage, stored.Value);
        }
        if (FTextFont) {
            // The bound font object follows the loaded font.
            OleFont::Description d = FTextFont->description();
            d.Name = FImage->TextFont().Name;
            d.Size = OleFont::sizeFromHeight(FImage->TextFont().Height);
            d.Weight = std::int16_t(FImage->TextFont().Weight);
            d.Italic = FImage->TextFont().Italic;
            d.Underline = FImage->TextFont().Underline;
            d.Strikethrough = FImage->TextFont().StrikeOut;
            FTextFont->assign(d);
        }
        FImage->RecalcLayout();
    });
}

HRESULT ImageBox::SavePropertyBag(PropertyBag& Value) {
    Value = savePropertyBag(*this, imageBoxTable().members(), kNeverStored);
    return S_OK;
}

HRESULT ImageBox::LoadPropertyBag(const PropertyBag& Bag) {
    loadPropertyBag(*this, imageBoxTable().members(), Bag, kNeverStored);
    return S_OK;
}

// The members of IImageBox -------------------------------------------------------------------

HRESULT ImageBox::Clear() {
    return Guard([&] { FImage->Clear(); });
}

HRESULT ImageBox::NewImage(std::int32_t NewWidth, std::int32_t NewHeight) {
    return Guard([&] { FImage->NewImage(NewWidth, NewHeight); });
}

HRESULT ImageBox::Get_ColorFormat(TxColorFormat& Value) {
    return Guard([&] { Value = TxColorFormat(FImage->ColorFormat()); });
}

HRESULT ImageBox::Set_ColorFormat(TxColorFormat Value) {
    return Guard([&] { FImage->SetColorFormat(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_ImageWidth(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ImageWidth(); });
}

HRESULT ImageBox::Get_ImageHeight(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ImageHeight(); });
}

HRESULT ImageBox::Get_ImageLoaded(bool& Value) {
    return Guard([&] { Value = FImage->ImageLoaded(); });
}

HRESULT ImageBox::Get_XPelsPerMeter(std::int32_t& Value) {
    return Guard([&] { Value = FImage->XPelsPerMeter(); });
}

HRESULT ImageBox::Set_XPelsPerMeter(std::int32_t Value) {
    return Guard([&] { FImage->SetXPelsPerMeter(Value); });
}

HRESULT ImageBox::Get_YPelsPerMeter(std::int32_t& Value) {
    return Guard([&] { Value = FImage->YPelsPerMeter(); });
}

HRESULT ImageBox::Set_YPelsPerMeter(std::int32_t Value) {
    return Guard([&] { FImage->SetYPelsPerMeter(Value); });
}

HRESULT ImageBox::Get_XDPI(std::int32_t& Value) {
    return Guard([&] { Value = FImage->XDPI(); });
}

HRESULT ImageBox::Set_XDPI(std::int32_t Value) {
    return Guard([&] { FImage->SetXDPI(Value); });
}

HRESULT ImageBox::Get_YDPI(std::int32_t& Value) {
    return Guard([&] { Value = FImage->YDPI(); });
}

HRESULT ImageBox::Set_YDPI(std::int32_t Value) {
    return Guard([&] { FImage->SetYDPI(Value); });
}

HRESULT ImageBox::Get_WasCMYK(bool& Value) {
    return Guard([&] { Value = FImage->WasCMYK(); });
}

HRESULT ImageBox::LoadFromFile(const QString& FileName) {
    return Guard([&] { FImage->LoadFromFile(FileName); });
}

HRESULT ImageBox::SaveToFile(const QString& FileName) {
    return Guard([&] { FImage->SaveToFile(FileName); });
}

HRESULT ImageBox::NewFileSize(TxGraphicsFormat Format, std::int32_t& Value) {
    return Guard([&] { Value = FImage->NewFileSize(TxGraphicsFormat(EnumFromHost(Format))); });
}

HRESULT ImageBox::Get_JPEGQuality(std::int16_t& Value) {
    return Guard([&] { Value = std::int16_t(FImage->JPEGQuality()); });
}

HRESULT ImageBox::Set_JPEGQuality(std::int16_t Value) {
    return Guard([&] { FImage->SetJPEGQuality(std::clamp<std::int32_t>(Value, 1, 100)); });
}

HRESULT ImageBox::Get_BGColor(com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->BGColor()}; });
}

HRESULT ImageBox::Set_BGColor(com::OleColor Value) {
    return Guard([&] { FImage->SetBGColor(Value.Value); });
}

HRESULT ImageBox::Get_Transparent(bool& Value) {
    return Guard([&] { Value = FImage->Transparent(); });
}

HRESULT ImageBox::Set_Transparent(bool Value) {
    return Guard([&] { FImage->SetTransparent(Value); });
}

HRESULT ImageBox::Get_UseLZW(bool& Value) {
    return Guard([&] { Value = FImage->UseLZW(); });
}

HRESULT ImageBox::Set_UseLZW(bool Value) {
    return Guard([&] { FImage->SetUseLZW(Value); });
}

HRESULT ImageBox::Get_Compression(TxCompression& Value) {
    return Guard([&] { Value = TxCompression(FImage->Compression()); });
}

HRESULT ImageBox::Set_Compression(TxCompression Value) {
    return Guard([&] { FImage->SetCompression(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_ReadImageNumber(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ReadImageNumber(); });
}

HRESULT ImageBox::Set_ReadImageNumber(std::int32_t Value) {
    return Guard([&] { FImage->SetReadImageNumber(Value); });
}

HRESULT ImageBox::Get_ProgressiveJPEG(bool& Value) {
    return Guard([&] { Value = FImage->ProgressiveJPEG(); });
}

HRESULT ImageBox::Set_ProgressiveJPEG(bool Value) {
    return Guard([&] { FImage->SetProgressiveJPEG(Value); });
}

HRESULT ImageBox::Get_JPEGApproxQuality(std::int32_t& Value) {
    return Guard([&] { Value = FImage->JPEGApproxQuality(); });
}

HRESULT ImageBox::Get_JPEGApproxQualityError(double& Value) {
    return Guard([&] { Value = FImage->JPEGApproxQualityError(); });
}

HRESULT ImageBox::LoadDialog(bool& Value) {
    return Guard([&] { Value = FImage->LoadDialog(); });
}

HRESULT ImageBox::Get_LastFileName(QString& Value) {
    Value = {};
    return Guard([&] { Value = FImage->LastFileName(); });
}

HRESULT ImageBox::SaveDialog(bool& Value) {
    return Guard([&] { Value = FImage->SaveDialog(); });
}

HRESULT ImageBox::ImageCount(const QString& FileName, std::int32_t& Value) {
    return Guard([&] { Value = FImage->ImageCount(FileName); });
}

HRESULT ImageBox::Copy() {
    return Guard([&] { FImage->Copy(); });
}

HRESULT ImageBox::Paste() {
    return Guard([&] { FImage->Paste(); });
}

HRESULT ImageBox::WriteBinary(TxGraphicsFormat Format, com::Variant& Value) {
    return Guard([&] {
        Value.clear();
        Value = BytesOut(FImage->WriteBinary(TxGraphicsFormat(EnumFromHost(Format))));
    });
}

HRESULT ImageBox::ReadBinary(TxGraphicsFormat Format, const com::Variant& OLEInput) {
    return Guard(
        [&] { FImage->ReadBinary(TxGraphicsFormat(EnumFromHost(Format)), BytesIn(OLEInput)); });
}

HRESULT ImageBox::Get_BMPHandle(std::int32_t& Value) {
    return Guard([&] { Value = std::int32_t(FImage->BMPHandle()); });
}

HRESULT ImageBox::Set_BMPHandle(std::int32_t Value) {
    return Guard([&] { FImage->SetBMPHandle(gdi::Handle(Value)); });
}

HRESULT ImageBox::Get_PictureData(com::Variant& Value) {
    return Guard([&] {
        Value.clear();
        Value = BytesOut(FImage->PictureData());
    });
}

HRESULT ImageBox::Get_Picture(com::OlePicturePtr& Value) {
    return Guard([&] {
        Value.reset();
        if (const gdi::PicturePtr picture = FImage->Picture())
            Value = std::make_shared<com::OlePicture>(picture);
    });
}

HRESULT ImageBox::Get_ReleaseBMPHandle(bool& Value) {
    return Guard([&] { Value = FImage->ReleaseBMPHandle(); });
}

HRESULT ImageBox::Set_ReleaseBMPHandle(bool Value) {
    return Guard([&] { FImage->SetReleaseBMPHandle(Value); });
}

HRESULT ImageBox::ImageCountBinary(TxGraphicsFormat Format, const com::Variant& OLEInput,
                                   std::int32_t& Value) {
    return Guard([&] {
        Value = FImage->ImageCountBinary(TxGraphicsFormat(EnumFromHost(Format)), BytesIn(OLEInput));
    });
}

HRESULT ImageBox::LoadFromURL(const QString& URL) {
    return Guard([&] { FImage->LoadFromURL(URL); });
}

HRESULT ImageBox::PostImage(const QString& URL, const QString& FileName, const QString& FormVarName,
                            TxGraphicsFormat FileType, bool& Value) {
    return Guard([&] {
        Value = FImage->PostImage(Ansi(URL), Ansi(FileName), Ansi(FormVarName),
                                  TxGraphicsFormat(EnumFromHost(FileType)));
    });
}

HRESULT ImageBox::AddFormVar(const QString& Name, const QString& Value) {
    return Guard([&] { FImage->AddFormVar(Ansi(Name), Ansi(Value)); });
}

HRESULT ImageBox::Get_URLUserName(QString& Value) {
    return Guard([&] { Value = FImage->URLUserName(); });
}

HRESULT ImageBox::Set_URLUserName(const QString& Value) {
    return Guard([&] { FImage->SetURLUserName(Value); });
}

HRESULT ImageBox::Get_URLPassword(QString& Value) {
    Value = {};
    return Guard([&] { Value = FImage->URLPassword(); });
}

HRESULT ImageBox::Set_URLPassword(const QString& Value) {
    return Guard([&] { FImage->SetURLPassword(Value); });
}

HRESULT ImageBox::Get_PostReturnCode(std::int32_t& Value) {
    return Guard([&] { Value = FImage->PostReturnCode(); });
}

HRESULT ImageBox::Get_HTTPUserAgent(QString& Value) {
    Value = {};
    return Guard([&] { Value = FImage->HTTPUserAgent(); });
}

HRESULT ImageBox::Set_HTTPUserAgent(const QString& Value) {
    return Guard([&] { FImage->SetHTTPUserAgent(Value); });
}

HRESULT ImageBox::CaptureWindow(std::int32_t HWnd) {
    return Guard([&] { FImage->CaptureWindow(gdi::Handle(HWnd)); });
}

HRESULT ImageBox::CaptureScreen() {
    return Guard([&] { FImage->CaptureScreen(); });
}

HRESULT ImageBox::Brightness(std::int32_t Value, bool DoRed, bool DoGreen, bool DoBlue) {
    return Guard([&] { FImage->Brightness(Value, DoRed, DoGreen, DoBlue); });
}

HRESULT ImageBox::Contrast(std::int32_t Value, bool DoRed, bool DoGreen, bool DoBlue) {
    return Guard([&] { FImage->Contrast(Value, DoRed, DoGreen, DoBlue); });
}

HRESULT ImageBox::Sharpen() {
    return Guard([&] { FImage->Sharpen(); });
}

HRESULT ImageBox::SharpenBy(std::int32_t Value) {
    return Guard([&] { FImage->SharpenBy(Value); });
}

HRESULT ImageBox::Blur() {
    return Guard([&] { FImage->Blur(); });
}

HRESULT ImageBox::BlurBy(std::int32_t Value) {
    return Guard([&] { FImage->BlurBy(Value); });
}

HRESULT ImageBox::ReduceRedEye() {
    return Guard([&] { FImage->ReduceRedEye(); });
}

HRESULT ImageBox::Get_ColorCount(com::OleColor Color, std::int32_t& Value) {
    return Guard([&] { Value = FImage->ColorCount(Color.Value); });
}

HRESULT ImageBox::Invert() {
    return Guard([&] { FImage->Invert(); });
}

HRESULT ImageBox::Get_IsBlank(bool& Value) {
    return Guard([&] { Value = FImage->IsBlank(); });
}

HRESULT ImageBox::Get_BlankTol(std::int32_t& Value) {
    return Guard([&] { Value = FImage->BlankTol(); });
}

HRESULT ImageBox::Set_BlankTol(std::int32_t Value) {
    return Guard([&] { FImage->SetBlankTol(Value); });
}

HRESULT ImageBox::Flip(TxFlipMode FlipMode) {
    return Guard([&] { FImage->Flip(EnumFromHost(FlipMode)); });
}

HRESULT ImageBox::Crop(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    return Guard([&] { FImage->Crop(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::Rotate(float Angle) {
    return Guard([&] { FImage->Rotate(Angle); });
}

HRESULT ImageBox::ResizeImage(std::int32_t NewWidth, std::int32_t NewHeight) {
    return Guard([&] { FImage->ResizeImage(NewWidth, NewHeight); });
}

HRESULT ImageBox::Get_Resample(bool& Value) {
    return Guard([&] { Value = FImage->Resample(); });
}

HRESULT ImageBox::Set_Resample(bool Value) {
    return Guard([&] { FImage->SetResample(Value); });
}

HRESULT ImageBox::ScaleImage(float ScalePercent) {
    return Guard([&] { FImage->ScaleImage(ScalePercent); });
}

HRESULT ImageBox::Get_FilterType(std::int32_t& Value) {
    return Guard([&] { Value = FImage->FilterType(); });
}

HRESULT ImageBox::Set_FilterType(std::int32_t Value) {
    return Guard([&] { FImage->SetFilterType(Value); });
}

HRESULT ImageBox::AutoScale(bool& Value) {
    return Guard([&] { Value = FImage->AutoScale(); });
}

HRESULT ImageBox::ResizeFit(std::int32_t MaxWidth, std::int32_t MaxHeight, bool& Value) {
    return Guard([&] { Value = FImage->ResizeFit(MaxWidth, MaxHeight); });
}

HRESULT ImageBox::MergeFile(const QString& MergeImageFile) {
    return Guard([&] { FImage->MergeFile(MergeImageFile); });
}

HRESULT ImageBox::MergeBinary(TxGraphicsFormat Format, const com::Variant& MergeImageBin) {
    return Guard([&] {
        FImage->MergeBinary(TxGraphicsFormat(EnumFromHost(Format)), BytesIn(MergeImageBin));
    });
}

HRESULT ImageBox::Get_MergeTransparent(bool& Value) {
    return Guard([&] { Value = FImage->MergeTransparent(); });
}

HRESULT ImageBox::Set_MergeTransparent(bool Value) {
    return Guard([&] { FImage->SetMergeTransparent(Value); });
}

HRESULT ImageBox::Get_MergeTransparentColor(com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->MergeTransparentColor()}; });
}

HRESULT ImageBox::Set_MergeTransparentColor(com::OleColor Value) {
    return Guard([&] { FImage->SetMergeTransparentColor(Value.Value); });
}

HRESULT ImageBox::Get_MergeTransparency(double& Value) {
    return Guard([&] { Value = FImage->MergeTransparency(); });
}

HRESULT ImageBox::Set_MergeTransparency(double Value) {
    return Guard([&] { FImage->SetMergeTransparency(Value); });
}

HRESULT ImageBox::Get_MergeStyle(TxWMStyle& Value) {
    return Guard([&] { Value = TxWMStyle(EnumToHost(std::uint8_t(FImage->MergeStyle()), false)); });
}

HRESULT ImageBox::Set_MergeStyle(TxWMStyle Value) {
    return Guard([&] { FImage->SetMergeStyle(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_MergeLeft(std::int32_t& Value) {
    return Guard([&] { Value = FImage->MergeLeft(); });
}

HRESULT ImageBox::Set_MergeLeft(std::int32_t Value) {
    return Guard([&] { FImage->SetMergeLeft(Value); });
}

HRESULT ImageBox::Get_MergeTop(std::int32_t& Value) {
    return Guard([&] { Value = FImage->MergeTop(); });
}

HRESULT ImageBox::Set_MergeTop(std::int32_t Value) {
    return Guard([&] { FImage->SetMergeTop(Value); });
}

HRESULT ImageBox::Get_MergeReverse(bool& Value) {
    return Guard([&] { Value = FImage->MergeReverse(); });
}

HRESULT ImageBox::Set_MergeReverse(bool Value) {
    return Guard([&] { FImage->SetMergeReverse(Value); });
}

HRESULT ImageBox::MergeHandle(std::int32_t Handle) {
    return Guard([&] { FImage->MergeHandle(gdi::Handle(Handle)); });
}

HRESULT ImageBox::Get_PenColor(com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->PenColor()}; });
}

HRESULT ImageBox::Set_PenColor(com::OleColor Value) {
    return Guard([&] { FImage->SetPenColor(Value.Value); });
}

HRESULT ImageBox::Get_PenMode(TxPenMode& Value) {
    return Guard([&] { Value = TxPenMode(EnumToHost(std::uint8_t(FImage->PenMode()), false)); });
}

HRESULT ImageBox::Set_PenMode(TxPenMode Value) {
    return Guard([&] { FImage->SetPenMode(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_PenWidth(std::int32_t& Value) {
    return Guard([&] { Value = FImage->PenWidth(); });
}

HRESULT ImageBox::Set_PenWidth(std::int32_t Value) {
    return Guard([&] { FImage->SetPenWidth(Value); });
}

HRESULT ImageBox::Get_PenStyle(TxPenStyle& Value) {
    return Guard([&] { Value = TxPenStyle(EnumToHost(std::uint8_t(FImage->PenStyle()), false)); });
}

HRESULT ImageBox::Set_PenStyle(TxPenStyle Value) {
    return Guard([&] { FImage->SetPenStyle(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_BrushColor(com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->BrushColor()}; });
}

HRESULT ImageBox::Set_BrushColor(com::OleColor Value) {
    return Guard([&] { FImage->SetBrushColor(Value.Value); });
}

HRESULT ImageBox::Get_BrushStyle(TxBrushStyle& Value) {
    return Guard(
        [&] { Value = TxBrushStyle(EnumToHost(std::uint8_t(FImage->BrushStyle()), false)); });
}

HRESULT ImageBox::Set_BrushStyle(TxBrushStyle Value) {
    return Guard([&] { FImage->SetBrushStyle(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_PixelColor(std::int32_t X, std::int32_t Y, com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->PixelColor(X, Y)}; });
}

HRESULT ImageBox::Set_PixelColor(std::int32_t X, std::int32_t Y, com::OleColor Value) {
    return Guard([&] { FImage->SetPixelColor(X, Y, Value.Value); });
}

HRESULT ImageBox::Get_FloodFillStyle(TxFloodFillStyle& Value) {
    return Guard([&] {
        Value = TxFloodFillStyle(EnumToHost(std::uint8_t(FImage->FloodFillStyle()), false));
    });
}

HRESULT ImageBox::Set_FloodFillStyle(TxFloodFillStyle Value) {
    return Guard([&] { FImage->SetFloodFillStyle(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_FloodFillColor(com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->FloodFillColor()}; });
}

HRESULT ImageBox::Set_FloodFillColor(com::OleColor Value) {
    return Guard([&] { FImage->SetFloodFillColor(Value.Value); });
}

HRESULT ImageBox::FloodFill(std::int32_t X, std::int32_t Y) {
    return Guard([&] { FImage->FloodFill(X, Y); });
}

HRESULT ImageBox::Get_Antialias(bool& Value) {
    return Guard([&] { Value = FImage->Antialias(); });
}

HRESULT ImageBox::Set_Antialias(bool Value) {
    return Guard([&] { FImage->SetAntialias(Value); });
}

HRESULT ImageBox::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    return Guard([&] { FImage->Rectangle(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    return Guard([&] { FImage->Ellipse(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::DrawLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    return Guard([&] { FImage->DrawLine(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                      std::int32_t X3, std::int32_t Y3, std::int32_t X4, std::int32_t Y4) {
    return Guard([&] { FImage->Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

HRESULT ImageBox::Chord(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                        std::int32_t X3, std::int32_t Y3, std::int32_t X4, std::int32_t Y4) {
    return Guard([&] { FImage->Chord(X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

HRESULT ImageBox::RoundRect(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                            std::int32_t X3, std::int32_t Y3) {
    return Guard([&] { FImage->RoundRect(X1, Y1, X2, Y2, X3, Y3); });
}

HRESULT ImageBox::Pie(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                      std::int32_t X3, std::int32_t Y3, std::int32_t X4, std::int32_t Y4) {
    return Guard([&] { FImage->Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

HRESULT ImageBox::PointAdd(std::int32_t X, std::int32_t Y) {
    return Guard([&] { FImage->PointAdd(X, Y); });
}

HRESULT ImageBox::Polygon() {
    return Guard([&] { FImage->Polygon(); });
}

HRESULT ImageBox::Arc3XY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                         std::int32_t X3, std::int32_t Y3) {
    return Guard([&] { FImage->Arc3XY(X1, Y1, X2, Y2, X3, Y3); });
}

HRESULT ImageBox::CircleCR(std::int32_t X, std::int32_t Y, std::int32_t R) {
    return Guard([&] { FImage->CircleCR(X, Y, R); });
}

HRESULT ImageBox::Circle3XY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                            std::int32_t X3, std::int32_t Y3) {
    return Guard([&] { FImage->Circle3XY(X1, Y1, X2, Y2, X3, Y3); });
}

HRESULT ImageBox::BezierPointAdd(std::int32_t X, std::int32_t Y) {
    return Guard([&] { FImage->BezierPointAdd(X, Y); });
}

HRESULT ImageBox::PolyBezier() {
    return Guard([&] { FImage->PolyBezier(); });
}

HRESULT ImageBox::DrawText(std::int32_t X, std::int32_t Y, const QString& TextString) {
    return Guard([&] { FImage->DrawText(X, Y, TextString); });
}

HRESULT ImageBox::Get_TextFont(com::OleFontPtr& Value) {
    return Guard([&] { Value = TextFontObject(); });
}

HRESULT ImageBox::Set_TextFont(com::OleFontPtr Value) {
    return Guard([&] { BindTextFont(std::move(Value)); });
}

HRESULT ImageBox::SetRef_TextFont(com::OleFontPtr Value) {
    return Guard([&] { BindTextFont(std::move(Value)); });
}

HRESULT ImageBox::Get_TextTransparent(bool& Value) {
    return Guard([&] { Value = FImage->TextTransparent(); });
}

HRESULT ImageBox::Set_TextTransparent(bool Value) {
    return Guard([&] { FImage->SetTextTransparent(Value); });
}

HRESULT ImageBox::Get_TextAngle(float& Value) {
    return Guard([&] { Value = FImage->TextAngle(); });
}

HRESULT ImageBox::Set_TextAngle(float Value) {
    return Guard([&] { FImage->SetTextAngle(Value); });
}

HRESULT ImageBox::Get_TextWidth(const QString& TextString, std::int32_t& Value) {
    return Guard([&] { Value = FImage->TextWidth(TextString); });
}

HRESULT ImageBox::Get_TextHeight(const QString& TextString, std::int32_t& Value) {
    return Guard([&] { Value = FImage->TextHeight(TextString); });
}

HRESULT ImageBox::Get_TextJustify(TxTextJustify& Value) {
    return Guard(
        [&] { Value = TxTextJustify(EnumToHost(std::uint8_t(FImage->TextJustify()), false)); });
}

HRESULT ImageBox::Set_TextJustify(TxTextJustify Value) {
    return Guard([&] { FImage->SetTextJustify(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_HasScrollBarHoriz(bool& Value) {
    return Guard([&] { Value = FImage->HasScrollBarHoriz(); });
}

HRESULT ImageBox::Get_HasScrollBarVert(bool& Value) {
    return Guard([&] { Value = FImage->HasScrollBarVert(); });
}

HRESULT ImageBox::Get_ScrollBarHorizWidth(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollBarHorizWidth(); });
}

HRESULT ImageBox::Get_ScrollBarVertHeight(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollBarVertHeight(); });
}

HRESULT ImageBox::Get_ScrollBarHorizPos(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollBarHorizPos(); });
}

HRESULT ImageBox::Set_ScrollBarHorizPos(std::int32_t Value) {
    return Guard([&] { FImage->SetScrollBarHorizPos(Value); });
}

HRESULT ImageBox::Get_ScrollBarVertPos(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollBarVertPos(); });
}

HRESULT ImageBox::Set_ScrollBarVertPos(std::int32_t Value) {
    return Guard([&] { FImage->SetScrollBarVertPos(Value); });
}

HRESULT ImageBox::Get_KeepScrollPos(bool& Value) {
    return Guard([&] { Value = FImage->KeepScrollPos(); });
}

HRESULT ImageBox::Set_KeepScrollPos(bool Value) {
    return Guard([&] { FImage->SetKeepScrollPos(Value); });
}

HRESULT ImageBox::Get_Zoom(double& Value) {
    return Guard([&] { Value = FImage->Zoom(); });
}

HRESULT ImageBox::Set_Zoom(double Value) {
    return Guard([&] { FImage->SetZoom(Value); });
}

HRESULT ImageBox::Get_ZoomedWidth(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ZoomedWidth(); });
}

HRESULT ImageBox::Get_ZoomedHeight(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ZoomedHeight(); });
}

HRESULT ImageBox::Get_AutoZoom(bool& Value) {
    return Guard([&] { Value = FImage->AutoZoom(); });
}

HRESULT ImageBox::Set_AutoZoom(bool Value) {
    return Guard([&] { FImage->SetAutoZoom(Value); });
}

HRESULT ImageBox::Get_ShowScrollBars(bool& Value) {
    return Guard([&] { Value = FImage->ShowScrollBars(); });
}

HRESULT ImageBox::Set_ShowScrollBars(bool Value) {
    return Guard([&] { FImage->SetShowScrollBars(Value); });
}

HRESULT ImageBox::Get_ScaleToGray(bool& Value) {
    return Guard([&] { Value = FImage->ScaleToGray(); });
}

HRESULT ImageBox::Set_ScaleToGray(bool Value) {
    return Guard([&] { FImage->SetScaleToGray(Value); });
}

HRESULT ImageBox::ZoomToSelection() {
    return Guard([&] { FImage->ZoomToSelection(); });
}

HRESULT ImageBox::AddCursor(std::int16_t Index, const QString& FileName) {
    return Guard([&] { FImage->AddCursor(Index, Ansi(FileName)); });
}

HRESULT ImageBox::Get_ScrollSpeed(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollSpeed(); });
}

HRESULT ImageBox::Set_ScrollSpeed(std::int32_t Value) {
    return Guard([&] { FImage->SetScrollSpeed(Value); });
}

HRESULT ImageBox::Redraw() {
    return Guard([&] { FImage->Redraw(); });
}

HRESULT ImageBox::SelectRectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                                  std::int32_t Y2) {
    return Guard([&] { FImage->SelectRectangle(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::Get_UseSelection(bool& Value) {
    return Guard([&] { Value = FImage->UseSelection(); });
}

HRESULT ImageBox::Set_UseSelection(bool Value) {
    return Guard([&] { FImage->SetUseSelection(Value); });
}

HRESULT ImageBox::CancelSelection() {
    return Guard([&] { FImage->CancelSelection(); });
}

HRESULT ImageBox::CropToSelection() {
    return Guard([&] { FImage->CropToSelection(); });
}

HRESULT ImageBox::Get_SelectionVisible(bool& Value) {
    return Guard([&] { Value = FImage->SelectionVisible(); });
}

HRESULT ImageBox::Set_SelectionVisible(bool Value) {
    return Guard([&] { FImage->SetSelectionVisible(Value); });
}

HRESULT ImageBox::SelectEllipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                                std::int32_t Y2) {
    return Guard([&] { FImage->SelectEllipse(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::MouseSelectRectangle() {
    return Guard([&] { FImage->MouseSelectRectangle(); });
}

HRESULT ImageBox::MouseSelectEllipse() {
    return Guard([&] { FImage->MouseSelectEllipse(); });
}

HRESULT ImageBox::Get_SelectionType(TxSelectionType& Value) {
    return Guard([&] { Value = FImage->SelectionType(); });
}

HRESULT ImageBox::GetSelectionCoords(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                                     std::int32_t& Y2) {
    return Guard([&] {
        X1 = FImage->SelectionX1();
        Y1 = FImage->SelectionY1();
        X2 = FImage->SelectionX2();
        Y2 = FImage->SelectionY2();
    });
}

HRESULT ImageBox::Get_SelectionX1(std::int32_t& Value) {
    return Guard([&] { Value = FImage->SelectionX1(); });
}

HRESULT ImageBox::Get_SelectionY1(std::int32_t& Value) {
    return Guard([&] { Value = FImage->SelectionY1(); });
}

HRESULT ImageBox::Get_SelectionX2(std::int32_t& Value) {
    return Guard([&] { Value = FImage->SelectionX2(); });
}

HRESULT ImageBox::Get_SelectionY2(std::int32_t& Value) {
    return Guard([&] { Value = FImage->SelectionY2(); });
}

HRESULT ImageBox::Get_DoubleBuffered(bool& Value) {
    return Guard([&] { Value = FWindow.DoubleBuffered; });
}

HRESULT ImageBox::Set_DoubleBuffered(bool Value) {
    return Guard([&] { FWindow.DoubleBuffered = Value; });
}

HRESULT ImageBox::Get_AlignDisabled(bool& Value) {
    return Guard([&] { Value = false; });
}

HRESULT ImageBox::Get_VisibleDockClientCount(std::int32_t& Value) {
    return Guard([&] { Value = 0; });
}

HRESULT ImageBox::DrawTextBiDiModeFlagsReadingOnly(std::int32_t& Value) {
    return Guard([&] { Value = 0; });
}

HRESULT ImageBox::Get_Enabled(bool& Value) {
    return Guard([&] { Value = FWindow.Enabled; });
}

HRESULT ImageBox::Set_Enabled(bool Value) {
    return Guard([&] { FWindow.Enabled = Value; });
}

HRESULT ImageBox::InitiateAction() {
    return Guard([&] { FWindow.ActionUpdates++; });
}

HRESULT ImageBox::IsRightToLeft(bool& Value) {
    return Guard([&] { Value = false; });
}

HRESULT ImageBox::UseRightToLeftReading(bool& Value) {
    return Guard([&] { Value = false; });
}

HRESULT ImageBox::UseRightToLeftScrollBar(bool& Value) {
    return Guard([&] { Value = false; });
}

HRESULT ImageBox::Get_Visible(bool& Value) {
    return Guard([&] { Value = FWindow.Visible; });
}

HRESULT ImageBox::Set_Visible(bool Value) {
    return Guard([&] { FWindow.Visible = Value; });
}

HRESULT ImageBox::Get_Cursor(std::int16_t& Value) {
    return Guard([&] { Value = FWindow.Cursor; });
}

HRESULT ImageBox::Set_Cursor(std::int16_t Value) {
    return Guard([&] { FWindow.Cursor = Value; });
}

HRESULT ImageBox::Get_HelpType(TxHelpType& Value) {
    return Guard([&] { Value = TxHelpType(FWindow.HelpType); });
}

HRESULT ImageBox::Set_HelpType(TxHelpType Value) {
    return Guard([&] { FWindow.HelpType = EnumFromHost(Value); });
}

HRESULT ImageBox::Get_HelpKeyword(QString& Value) {
    return Guard([&] { Value = FWindow.HelpKeyword; });
}

HRESULT ImageBox::Set_HelpKeyword(const QString& Value) {
    return Guard([&] { FWindow.HelpKeyword = Ansi(Value); });
}

HRESULT ImageBox::SetSubComponent(bool IsSubComponent) {
    return Guard([&] { FWindow.IsSubComponent = IsSubComponent; });
}

namespace {

const DispatchTable& imageBoxTable() {
    static const Binding bindings[] = {
        bind<&ImageBox::Clear>("Clear", akMethod),
        bind<&ImageBox::NewImage>("NewImage", akMethod),
        bind<&ImageBox::Get_ColorFormat>("ColorFormat", akGet),
        bind<&ImageBox::Set_ColorFormat>("ColorFormat", akPut),
        bind<&ImageBox::Get_ImageWidth>("ImageWidth", akGet),
        bind<&ImageBox::Get_ImageHeight>("ImageHeight", akGet),
        bind<&ImageBox::Get_ImageLoaded>("ImageLoaded", akGet),
        bind<&ImageBox::Get_XPelsPerMeter>("XPelsPerMeter", akGet),
        bind<&ImageBox::Set_XPelsPerMeter>("XPelsPerMeter", akPut),
        bind<&ImageBox::Get_YPelsPerMeter>("YPelsPerMeter", akGet),
        bind<&ImageBox::Set_YPelsPerMeter>("YPelsPerMeter", akPut),
        bind<&ImageBox::Get_XDPI>("XDPI", akGet),
        bind<&ImageBox::Set_XDPI>("XDPI", akPut),
        bind<&ImageBox::Get_YDPI>("YDPI", akGet),
        bind<&ImageBox::Set_YDPI>("YDPI", akPut),
        bind<&ImageBox::Get_WasCMYK>("WasCMYK", akGet),
        bind<&ImageBox::LoadFromFile>("LoadFromFile", akMethod),
        bind<&ImageBox::SaveToFile>("SaveToFile", akMethod),
        bind<&ImageBox::NewFileSize>("NewFileSize", akMethod),
        bind<&ImageBox::Get_JPEGQuality>("JPEGQuality", akGet),
        bind<&ImageBox::Set_JPEGQuality>("JPEGQuality", akPut),
        bind<&ImageBox::Get_BGColor>("BGColor", akGet),
        bind<&ImageBox::Set_BGColor>("BGColor", akPut),
        bind<&ImageBox::Get_Transparent>("Transparent", akGet),
        bind<&ImageBox::Set_Transparent>("Transparent", akPut),
        bind<&ImageBox::Get_UseLZW>("UseLZW", akGet),
        bind<&ImageBox::Set_UseLZW>("UseLZW", akPut),
        bind<&ImageBox::Get_Compression>("Compression", akGet),
        bind<&ImageBox::Set_Compression>("Compression", akPut),
        bind<&ImageBox::Get_ReadImageNumber>("ReadImageNumber", akGet),
        bind<&ImageBox::Set_ReadImageNumber>("ReadImageNumber", akPut),
        bind<&ImageBox::Get_ProgressiveJPEG>("ProgressiveJPEG", akGet),
        bind<&ImageBox::Set_ProgressiveJPEG>("ProgressiveJPEG", akPut),
        bind<&ImageBox::Get_JPEGApproxQuality>("JPEGApproxQuality", akGet),
        bind<&ImageBox::Get_JPEGApproxQualityError>("JPEGApproxQualityError", akGet),
        bind<&ImageBox::LoadDialog>("LoadDialog", akMethod),
        bind<&ImageBox::Get_LastFileName>("LastFileName", akGet),
        bind<&ImageBox::SaveDialog>("SaveDialog", akMethod),
        bind<&ImageBox::ImageCount>("ImageCount", akMethod),
        bind<&ImageBox::Copy>("Copy", akMethod),
        bind<&ImageBox::Paste>("Paste", akMethod),
        bind<&ImageBox::WriteBinary>("WriteBinary", akMethod),
        bind<&ImageBox::ReadBinary>("ReadBinary", akMethod),
        bind<&ImageBox::Get_BMPHandle>("BMPHandle", akGet),
        bind<&ImageBox::Set_BMPHandle>("BMPHandle", akPut),
        bind<&ImageBox::Get_PictureData>("PictureData", akGet),
        bind<&ImageBox::Get_Picture>("Picture", akGet),
        bind<&ImageBox::Get_ReleaseBMPHandle>("ReleaseBMPHandle", akGet),
        bind<&ImageBox::Set_ReleaseBMPHandle>("ReleaseBMPHandle", akPut),
        bind<&ImageBox::ImageCountBinary>("ImageCountBinary", akMethod),
        bind<&ImageBox::LoadFromURL>("LoadFromURL", akMethod),
        bind<&ImageBox::PostImage>("PostImage", akMethod),
        bind<&ImageBox::AddFormVar>("AddFormVar", akMethod),
        bind<&ImageBox::Get_URLUserName>("URLUserName", akGet),
        bind<&ImageBox::Set_URLUserName>("URLUserName", akPut),
        bind<&ImageBox::Get_URLPassword>("URLPassword", akGet),
        bind<&ImageBox::Set_URLPassword>("URLPassword", akPut),
        bind<&ImageBox::Get_PostReturnCode>("PostReturnCode", akGet),
        bind<&ImageBox::Get_HTTPUserAgent>("HTTPUserAgent", akGet),
        bind<&ImageBox::Set_HTTPUserAgent>("HTTPUserAgent", akPut),
        bind<&ImageBox::CaptureWindow>("CaptureWindow", akMethod),
        bind<&ImageBox::CaptureScreen>("CaptureScreen", akMethod),
        bind<&ImageBox::Brightness>("Brightness", akMethod),
        bind<&ImageBox::Contrast>("Contrast", akMethod),
        bind<&ImageBox::Sharpen>("Sharpen", akMethod),
        bind<&ImageBox::SharpenBy>("SharpenBy", akMethod),
        bind<&ImageBox::Blur>("Blur", akMethod),
        bind<&ImageBox::BlurBy>("BlurBy", akMethod),
        bind<&ImageBox::ReduceRedEye>("ReduceRedEye", akMethod),
        bind<&ImageBox::Get_ColorCount>("ColorCount", akGet),
        bind<&ImageBox::Invert>("Invert", akMethod),
        bind<&ImageBox::Get_IsBlank>("IsBlank", akGet),
        bind<&ImageBox::Get_BlankTol>("BlankTol", akGet),
        bind<&ImageBox::Set_BlankTol>("BlankTol", akPut),
        bind<&ImageBox::Flip>("Flip", akMethod),
        bind<&ImageBox::Crop>("Crop", akMethod),
        bind<&ImageBox::Rotate>("Rotate", akMethod),
        bind<&ImageBox::ResizeImage>("ResizeImage", akMethod),
        bind<&ImageBox::Get_Resample>("Resample", akGet),
        bind<&ImageBox::Set_Resample>("Resample", akPut),
        bind<&ImageBox::ScaleImage>("ScaleImage", akMethod),
        bind<&ImageBox::Get_FilterType>("FilterType", akGet),
        bind<&ImageBox::Set_FilterType>("FilterType", akPut),
        bind<&ImageBox::AutoScale>("AutoScale", akMethod),
        bind<&ImageBox::ResizeFit>("ResizeFit", akMethod),
        bind<&ImageBox::MergeFile>("MergeFile", akMethod),
        bind<&ImageBox::MergeBinary>("MergeBinary", akMethod),
        bind<&ImageBox::Get_MergeTransparent>("MergeTransparent", akGet),
        bind<&ImageBox::Set_MergeTransparent>("MergeTransparent", akPut),
        bind<&ImageBox::Get_MergeTransparentColor>("MergeTransparentColor", akGet),
        bind<&ImageBox::Set_MergeTransparentColor>("MergeTransparentColor", akPut),
        bind<&ImageBox::Get_MergeTransparency>("MergeTransparency", akGet),
        bind<&ImageBox::Set_MergeTransparency>("MergeTransparency", akPut),
        bind<&ImageBox::Get_MergeStyle>("MergeStyle", akGet),
        bind<&ImageBox::Set_MergeStyle>("MergeStyle", akPut),
        bind<&ImageBox::Get_MergeLeft>("MergeLeft", akGet),
        bind<&ImageBox::Set_MergeLeft>("MergeLeft", akPut),
        bind<&ImageBox::Get_MergeTop>("MergeTop", akGet),
        bind<&ImageBox::Set_MergeTop>("MergeTop", akPut),
        bind<&ImageBox::Get_MergeReverse>("MergeReverse", akGet),
        bind<&ImageBox::Set_MergeReverse>("MergeReverse", akPut),
        bind<&ImageBox::MergeHandle>("MergeHandle", akMethod),
        bind<&ImageBox::Get_PenColor>("PenColor", akGet),
        bind<&ImageBox::Set_PenColor>("PenColor", akPut),
        bind<&ImageBox::Get_PenMode>("PenMode", akGet),
        bind<&ImageBox::Set_PenMode>("PenMode", akPut),
        bind<&ImageBox::Get_PenWidth>("PenWidth", akGet),
        bind<&ImageBox::Set_PenWidth>("PenWidth", akPut),
        bind<&ImageBox::Get_PenStyle>("PenStyle", akGet),
        bind<&ImageBox::Set_PenStyle>("PenStyle", akPut),
        bind<&ImageBox::Get_BrushColor>("BrushColor", akGet),
        bind<&ImageBox::Set_BrushColor>("BrushColor", akPut),
        bind<&ImageBox::Get_BrushStyle>("BrushStyle", akGet),
        bind<&ImageBox::Set_BrushStyle>("BrushStyle", akPut),
        bind<&ImageBox::Get_PixelColor>("PixelColor", akGet),
        bind<&ImageBox::Set_PixelColor>("PixelColor", akPut),
        bind<&ImageBox::Get_FloodFillStyle>("FloodFillStyle", akGet),
        bind<&ImageBox::Set_FloodFillStyle>("FloodFillStyle", akPut),
        bind<&ImageBox::Get_FloodFillColor>("FloodFillColor", akGet),
        bind<&ImageBox::Set_FloodFillColor>("FloodFillColor", akPut),
        bind<&ImageBox::FloodFill>("FloodFill", akMethod),
        bind<&ImageBox::Get_Antialias>("Antialias", akGet),
        bind<&ImageBox::Set_Antialias>("Antialias", akPut),
        bind<&ImageBox::Rectangle>("Rectangle", akMethod),
        bind<&ImageBox::Ellipse>("Ellipse", akMethod),
        bind<&ImageBox::DrawLine>("DrawLine", akMethod),
        bind<&ImageBox::Arc>("Arc", akMethod),
        bind<&ImageBox::Chord>("Chord", akMethod),
        bind<&ImageBox::RoundRect>("RoundRect", akMethod),
        bind<&ImageBox::Pie>("Pie", akMethod),
        bind<&ImageBox::PointAdd>("PointAdd", akMethod),
        bind<&ImageBox::Polygon>("Polygon", akMethod),
        bind<&ImageBox::Arc3XY>("Arc3XY", akMethod),
        bind<&ImageBox::CircleCR>("CircleCR", akMethod),
        bind<&ImageBox::Circle3XY>("Circle3XY", akMethod),
        bind<&ImageBox::BezierPointAdd>("BezierPointAdd", akMethod),
        bind<&ImageBox::PolyBezier>("PolyBezier", akMethod),
        bind<&ImageBox::DrawText>("DrawText", akMethod),
        bind<&ImageBox::Get_TextFont>("TextFont", akGet),
        bind<&ImageBox::Set_TextFont>("TextFont", akPut),
        bind<&ImageBox::SetRef_TextFont>("TextFont", akPutRef),
        bind<&ImageBox::Get_TextTransparent>("TextTransparent", akGet),
        bind<&ImageBox::Set_TextTransparent>("TextTransparent", akPut),
        bind<&ImageBox::Get_TextAngle>("TextAngle", akGet),
        bind<&ImageBox::Set_TextAngle>("TextAngle", akPut),
        bind<&ImageBox::Get_TextWidth>("TextWidth", akGet),
        bind<&ImageBox::Get_TextHeight>("TextHeight", akGet),
        bind<&ImageBox::Get_TextJustify>("TextJustify", akGet),
        bind<&ImageBox::Set_TextJustify>("TextJustify", akPut),
        bind<&ImageBox::Get_HasScrollBarHoriz>("HasScrollBarHoriz", akGet),
        bind<&ImageBox::Get_HasScrollBarVert>("HasScrollBarVert", akGet),
        bind<&ImageBox::Get_ScrollBarHorizWidth>("ScrollBarHorizWidth", akGet),
        bind<&ImageBox::Get_ScrollBarVertHeight>("ScrollBarVertHeight", akGet),
        bind<&ImageBox::Get_ScrollBarHorizPos>("ScrollBarHorizPos", akGet),
        bind<&ImageBox::Set_ScrollBarHorizPos>("ScrollBarHorizPos", akPut),
        bind<&ImageBox::Get_ScrollBarVertPos>("ScrollBarVertPos", akGet),
        bind<&ImageBox::Set_ScrollBarVertPos>("ScrollBarVertPos", akPut),
        bind<&ImageBox::Get_KeepScrollPos>("KeepScrollPos", akGet),
        bind<&ImageBox::Set_KeepScrollPos>("KeepScrollPos", akPut),
        bind<&ImageBox::Get_Zoom>("Zoom", akGet),
        bind<&ImageBox::Set_Zoom>("Zoom", akPut),
        bind<&ImageBox::Get_ZoomedWidth>("ZoomedWidth", akGet),
        bind<&ImageBox::Get_ZoomedHeight>("ZoomedHeight", akGet),
        bind<&ImageBox::Get_AutoZoom>("AutoZoom", akGet),
        bind<&ImageBox::Set_AutoZoom>("AutoZoom", akPut),
        bind<&ImageBox::Get_ShowScrollBars>("ShowScrollBars", akGet),
        bind<&ImageBox::Set_ShowScrollBars>("ShowScrollBars", akPut),
        bind<&ImageBox::Get_ScaleToGray>("ScaleToGray", akGet),
        bind<&ImageBox::Set_ScaleToGray>("ScaleToGray", akPut),
        bind<&ImageBox::ZoomToSelection>("ZoomToSelection", akMethod),
        bind<&ImageBox::AddCursor>("AddCursor", akMethod),
        bind<&ImageBox::Get_ScrollSpeed>("ScrollSpeed", akGet),
        bind<&ImageBox::Set_ScrollSpeed>("ScrollSpeed", akPut),
        bind<&ImageBox::Redraw>("Redraw", akMethod),
        bind<&ImageBox::SelectRectangle>("SelectRectangle", akMethod),
        bind<&ImageBox::Get_UseSelection>("UseSelection", akGet),
        bind<&ImageBox::Set_UseSelection>("UseSelection", akPut),
        bind<&ImageBox::CancelSelection>("CancelSelection", akMethod),
        bind<&ImageBox::CropToSelection>("CropToSelection", akMethod),
        bind<&ImageBox::Get_SelectionVisible>("SelectionVisible", akGet),
        bind<&ImageBox::Set_SelectionVisible>("SelectionVisible", akPut),
        bind<&ImageBox::SelectEllipse>("SelectEllipse", akMethod),
        bind<&ImageBox::MouseSelectRectangle>("MouseSelectRectangle", akMethod),
        bind<&ImageBox::MouseSelectEllipse>("MouseSelectEllipse", akMethod),
        bind<&ImageBox::Get_SelectionType>("SelectionType", akGet),
        bind<&ImageBox::GetSelectionCoords>("GetSelectionCoords", akMethod),
        bind<&ImageBox::Get_SelectionX1>("SelectionX1", akGet),
        bind<&ImageBox::Get_SelectionY1>("SelectionY1", akGet),
        bind<&ImageBox::Get_SelectionX2>("SelectionX2", akGet),
        bind<&ImageBox::Get_SelectionY2>("SelectionY2", akGet),
        bind<&ImageBox::Get_DoubleBuffered>("DoubleBuffered", akGet),
        bind<&ImageBox::Set_DoubleBuffered>("DoubleBuffered", akPut),
        bind<&ImageBox::Get_AlignDisabled>("AlignDisabled", akGet),
        bind<&ImageBox::Get_VisibleDockClientCount>("VisibleDockClientCount", akGet),
        bind<&ImageBox::DrawTextBiDiModeFlagsReadingOnly>("DrawTextBiDiModeFlagsReadingOnly",
                                                          akMethod),
        bind<&ImageBox::Get_Enabled>("Enabled", akGet),
        bind<&ImageBox::Set_Enabled>("Enabled", akPut),
        bind<&ImageBox::InitiateAction>("InitiateAction", akMethod),
        bind<&ImageBox::IsRightToLeft>("IsRightToLeft", akMethod),
        bind<&ImageBox::UseRightToLeftReading>("UseRightToLeftReading", akMethod),
        bind<&ImageBox::UseRightToLeftScrollBar>("UseRightToLeftScrollBar", akMethod),
        bind<&ImageBox::Get_Visible>("Visible", akGet),
        bind<&ImageBox::Set_Visible>("Visible", akPut),
        bind<&ImageBox::Get_Cursor>("Cursor", akGet),
        bind<&ImageBox::Set_Cursor>("Cursor", akPut),
        bind<&ImageBox::Get_HelpType>("HelpType", akGet),
        bind<&ImageBox::Set_HelpType>("HelpType", akPut),
        bind<&ImageBox::Get_HelpKeyword>("HelpKeyword", akGet),
        bind<&ImageBox::Set_HelpKeyword>("HelpKeyword", akPut),
        bind<&ImageBox::SetSubComponent>("SetSubComponent", akMethod),
    };
    static const DispatchTable table(IImageBoxMembers(), bindings);
    return table;
}

}  // namespace

}  // namespace pixmoor::imagebox
