/*
 * Wraps one TzmImage as an automation object. A caller's member name or number goes through
 * GetIDsOfNames and Invoke to one shared dispatch table, which leads to an ImageBox method that
 * forwards to the image inside Guard and returns an HRESULT. Events run the other way, from the
 * image's handlers to the connected sinks. The text font can live both in the image and in a font
 * object, and the binding code carries changes between them. Settings are saved either as a
 * component stream, driven by a table of stored properties, or as a property bag, driven by the
 * member list.
 */
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "imagebox/ZimbrelImpl1/ImageBoxBindings.h"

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
#include <tuple>

namespace pixmoor::imagebox {

using namespace com;

namespace {

// Declared ahead because the dispatch and property bag methods use it, while its definition stands
// near the end, next to the bindings it gathers.
const DispatchTable& imageBoxTable();

// The URL credentials are never stored with a form.
const QSet<QString> kNeverStored{QStringLiteral("URLUserName"), QStringLiteral("URLPassword")};

// Maps the control's button to the number that event sinks expect. The cases are spelled out so
// that the numbers sent to clients do not depend on the values of TMouseButton.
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

// Builds the sum that the mouse events carry. Each state is tested on its own because several can
// hold at once: the right button with Shift and Alt gives 2 + 8 + 32 = 42, and no state at all
// gives 0.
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

// Creates the image first, since the font settings and the event handlers below are both placed on
// it. The font fields are written straight into the image; no font object exists until
// TextFontObject or BindTextFont makes or receives one.
ImageBox::ImageBox() : FImage(std::make_unique<TzmImage>()) {
    FImage->TextFont().Name = QStringLiteral("MS Sans Serif");
    FImage->TextFont().Height = -11;
    InitializeControl();
}

// The order of clean-up matters: the body runs before the members are destroyed, so FImage is
// still alive while the listener and the view are taken down.
ImageBox::~ImageBox() {
    // A font object is shared and can outlive this box. Its listener captures this box, so it has
    // to be removed or a later font change would call into a destroyed object.
    if (FTextFont)
        FTextFont->unlisten(FTextFontKey);
    // The view was built on a reference to *FImage and must go before the image does. Deleting a
    // null pointer does nothing, so a box that never had a view needs no test.
    delete FView.data();
}

// Ties the program name and class identifier to a factory that makes a fresh ImageBox for each
// request. It runs during static initialisation, through kRegistered.
void ImageBox::RegisterClass() {
    registerClass(QString::fromLatin1(kImageBoxProgId), QString::fromLatin1(kImageBoxClassId),
                  [] { return DispatchPtr(std::make_shared<ImageBox>()); });
}

// Makes a box by the same route as an automation client, through the class registration, instead
// of constructing it directly. The result of createObject is not looked at: if it leaves the
// pointer empty, or the object is of another class, the cast gives an empty pointer, so callers
// test for that.
std::shared_ptr<ImageBox> ImageBox::Create() {
    (void)kRegistered;
    DispatchPtr object;
    createObject(QString::fromLatin1(kImageBoxProgId), object);
    return std::dynamic_pointer_cast<ImageBox>(object);
}

// The view is made on the first call and returned again afterwards. The parent counts only for the
// call that creates it; a later call with a different parent gets the existing view, still where
// it was.
QWidget* ImageBox::Widget(QWidget* parent) {
    if (!FView)
        FView = new TzmImageView(*FImage, parent);
    return FView.data();
}

// The nine handlers of the control forward its events to the sink.
void ImageBox::InitializeControl() {
    // The handlers capture this box by plain pointer. They are stored in the image that the box
    // owns, so the box must stay at its address for as long as the image can raise events.
    // Coordinates are converted to 32-bit integers to give the variant a fixed type.
    FImage->OnMouseMove = [this](TShiftState shift, int x, int y) {
        FEvents.fire(evOnMouseMove, {Variant(shiftCode(shift)), Variant(std::int32_t(x)),
                                     Variant(std::int32_t(y))});
    };
    // Button events carry four values in the order button, shift state, x, y, whereas the move
    // event has no button and starts with the shift state. Sinks read the values by position, so
    // the order is part of the interface.
    FImage->OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
        FEvents.fire(evOnMouseDown, {Variant(buttonCode(button)), Variant(shiftCode(shift)),
                                     Variant(std::int32_t(x)), Variant(std::int32_t(y))});
    };
    FImage->OnMouseUp = [this](TMouseButton button, TShiftState shift, int x, int y) {
        FEvents.fire(evOnMouseUp, {Variant(buttonCode(button)), Variant(shiftCode(shift)),
                                   Variant(std::int32_t(x)), Variant(std::int32_t(y))});
    };
    // The remaining events carry no values; the identifier alone tells the sink what happened.
    FImage->OnClick = [this] { FEvents.fire(evOnClick); };
    FImage->OnDblClick = [this] { FEvents.fire(evOnDblClick); };
    FImage->OnScroll = [this] { FEvents.fire(evOnScroll); };
    FImage->OnAcquire = [this] { FEvents.fire(evOnAcquire); };
    FImage->OnAcquireCancel = [this] { FEvents.fire(evOnAcquireCancel); };
    FImage->OnAcquireFinish = [this] { FEvents.fire(evOnAcquireFinish); };
}

// Connects a sink to the events. The cookie handed back identifies the connection and is what
// Unadvise needs to end it.
HRESULT ImageBox::Advise(DispatchPtr sink, std::uint32_t& cookie) {
    return FEvents.Advise(std::move(sink), cookie);
}

HRESULT ImageBox::Unadvise(std::uint32_t cookie) {
    return FEvents.Unadvise(cookie);
}

// Texts of the members marked ANSI pass through the ANSI code page (UTF-8 here): characters
// without a form there, such as lone surrogates, become the replacement character.
QString ImageBox::Ansi(const QString& text) {
    return QString::fromUtf8(text.toUtf8());
}

// Wraps the result of WriteBinary and PictureData as an array of bytes in a variant; BytesIn is
// the way back for incoming data.
Variant ImageBox::BytesOut(const QByteArray& bytes) {
    return Variant(ByteArray{bytes, 1});
}

// The bytes of an incoming array of bytes; anything else gives none, which the operation
// refuses as it refuses empty data.
QByteArray ImageBox::BytesIn(const Variant& value) {
    // The caller may pass a variable by reference instead of its value, so the reference is
    // resolved before the type is tested.
    const Variant v = value.dereferenced();
    if (const auto* bytes = v.get<ByteArray>())
        return bytes->Data;
    return {};
}

// The font object: made from the control's text font on the first get, and bound both ways.
OleFontPtr ImageBox::TextFontObject() {
    // Later gets return the same object, so a client that keeps it and changes a field still
    // reaches this control.
    if (!FTextFont) {
        const TzmFont& font = FImage->TextFont();
        OleFont::Description d;
        d.Name = font.Name;
        // The image keeps a height while the font object keeps a size, so the value is converted
        // here and converted back in FontToControl.
        d.Size = OleFont::sizeFromHeight(font.Height);
        d.Weight = std::int16_t(font.Weight);
        d.Italic = font.Italic;
        d.Underline = font.Underline;
        d.Strikethrough = font.StrikeOut;
        // Binding also pushes the description back to the image, so even the first get writes the
        // image's font once and redraws.
        BindTextFont(std::make_shared<OleFont>(d));
    }
    return FTextFont;
}

// Makes the given font the one that the control follows. An empty pointer is ignored and the
// present font stays bound.
void ImageBox::BindTextFont(OleFontPtr font) {
    if (!font)
        return;
    // The old font has to be released before FTextFont and FTextFontKey are overwritten, because
    // the key belongs to that font. Otherwise its changes would go on reaching this control with
    // no key left to stop them. Binding the same font again also works: it is unlistened and then
    // listened to anew.
    if (FTextFont)
        FTextFont->unlisten(FTextFontKey);
    FTextFont = std::move(font);
    FTextFontKey = FTextFont->listen([this] { FontToControl(); });
    // The listener reports later changes only, so the font's present state is copied over once
    // here.
    FontToControl();
}

// Copies the bound font into the image. It runs on each change of the font object and once at
// binding, and it needs FTextFont to be set. All fields are written before the single Redraw, so
// no half-changed font is drawn.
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

// Name lookup and Invoke share one table for all boxes. The table holds no object, which is why
// Invoke passes this box along as the target.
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
    // The name as it stands in the stream, including the dotted form for parts of the font.
    // Renaming one makes streams that hold the old name skip that value on load.
    const char* Name;
    std::function<TStreamValue(const TzmImage&)> Read;
    std::function<void(TzmImage&, const TStreamValue&)> Write;
    // Without a default the property is written on every save, and RestoreFromStream leaves the
    // current value alone when the stream lacks it.
    std::optional<TStreamValue> Default;
};

// Takes the wanted type out of a stream value, or throws when the stream holds another type. It is
// called from the Write functions, which LoadStream runs inside Guard.
template <typename T>
T as(const TStreamValue& v) {
    if constexpr (std::is_same_v<T, double>) {
        if (const auto* f = std::get_if<TStreamFloat>(&v))
            return f->Value;
        // A real property also accepts a whole number from the stream, so a stored integer 2 is
        // read as 2.0. The reverse is not allowed: a real value for an integer property ends in
        // the exception below.
        if (const auto* i = std::get_if<std::int32_t>(&v))
            return *i;
        throw EImageBoxError(QStringLiteral("Invalid property value"));
    } else {
        if (const auto* x = std::get_if<T>(&v))
            return *x;
        throw EImageBoxError(QStringLiteral("Invalid property value"));
    }
}

// Makes an entry from a name alone: Name() reads, SetName() writes, and the name itself becomes
// the stream name. The value is cast to 32 bits so that it has the same variant type as the
// default; with different types the comparison in SaveToStream would never find them equal.
#define IB_INT(Name, Def)                                                                    \
    StoredProperty {                                                                         \
#Name, [](const TzmImage& c) { return TStreamValue(std::int32_t(c.Name())); },             \
            [](TzmImage& c, const TStreamValue& v) { c.Set##Name(as<std::int32_t>(v)); },        \
            TStreamValue(std::int32_t(Def)) \
    }
// Same pattern for a boolean. The stream must hold a boolean here; an integer 0 or 1 is refused by
// as<bool>.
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
// Same pattern for a real number, wrapped in TStreamFloat. The default is fixed at 0, so a
// property that needs another default cannot use this macro as it stands.
#define IB_FLOAT(Name)                                                                       \
    StoredProperty {                                                                         \
#Name, [](const TzmImage& c) { return TStreamValue(TStreamFloat{double(c.Name())}); },     \
            [](TzmImage& c, const TStreamValue& v) { c.Set##Name(as<double>(v)); },              \
            TStreamValue(TStreamFloat{0}) \
    }

// The table behind both directions of the component stream, built on first use. Its order is the
// order in which properties are written. The defaults are part of the format: a value equal to its
// default is left out on save, so changing a default here changes what older streams mean when
// RestoreFromStream fills the gaps.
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
             // Turns four separate font fields into one set. Only two weights survive the trip:
             // 900 is saved as bold and comes back as 700, while 600 is saved as not bold and
             // comes back as 400.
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
             // All four fields are written from the set, so an element that is absent switches its
             // attribute off. The empty default set therefore means weight 400 with no italic,
             // underline or strikeout.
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

// Writes the properties that differ from their defaults, as a component of class TzmImage with an
// empty instance name. LoadStream checks for that same class name.
HRESULT ImageBox::SaveToStream(QByteArray& Value) {
    // Cleared outside the guarded part, so that a failed save leaves an empty array and not the
    // caller's earlier bytes.
    Value.clear();
    return Guard([&] {
        TComponentImage component{QStringLiteral("TzmImage"), QString(), {}};
        for (const StoredProperty& p : storedProperties()) {
            TStreamValue value = p.Read(*FImage);
            // With a default of 90, a JPEGQuality of 90 is left out and 75 is written.
            // TextFont.Height and TextFont.Name have no default, so they are in each stream.
            if (!p.Default || !(value == *p.Default))
                component.Properties.push_back({QString::fromLatin1(p.Name), std::move(value)});
        }
        Value = TComponentStream::Write(component);
    });
}

// Applies only what the stream holds; a property it lacks keeps its current value.
HRESULT ImageBox::LoadFromStream(const QByteArray& Data) {
    return LoadStream(Data, false);
}

// Brings the box to the saved state: since saving leaves out default values, a property missing
// from the stream is set to its default.
HRESULT ImageBox::RestoreFromStream(const QByteArray& Data) {
    return LoadStream(Data, true);
}

// Common part of both loads. The stream is parsed and its class name checked before the image is
// touched, so a stream of the wrong kind changes nothing. Properties are then applied one by one;
// a value of the wrong type ends the load there, with those before it already in place.
HRESULT ImageBox::LoadStream(const QByteArray& Data, bool defaultsForMissing) {
    return Guard([&] {
        const TComponentImage component = TComponentStream::Read(Data);
        if (component.ClassName != QLatin1String("TzmImage"))
            throw EImageBoxError(QStringLiteral("Invalid stream format"));
        // Defaults go in only for properties that the stream lacks, and before the stored values.
        // Given a stream with just JPEGQuality 75, PenWidth goes to 1 and SelectionVisible to
        // true, the font name and height stay as they are, and the loop below then sets the
        // quality to 75.
        if (defaultsForMissing) {
            for (const StoredProperty& p : storedProperties()) {
                const bool stored = std::any_of(
                    component.Properties.begin(), component.Properties.end(),
                    [&](const TStreamProperty& s) {
                        return s.Name.compare(QLatin1String(p.Name), Qt::CaseInsensitive) == 0;
                    });
                // A property with no default has nothing to fall back to and is left alone.
                if (!stored && p.Default)
                    p.Write(*FImage, *p.Default);
            }
        }
        // Follows the order of the stream, so if a name occurs twice the later value wins.
        for (const TStreamProperty& stored : component.Properties) {
            const auto& all = storedProperties();
            const auto it = std::find_if(all.begin(), all.end(), [&](const StoredProperty& p) {
                return stored.Name.compare(QLatin1String(p.Name), Qt::CaseInsensitive) == 0;
            });
            // Names that the table does not know are passed over without an error, so a stream
            // with additional properties still loads.
            if (it != all.end())
                it->Write(*FImage, stored.Value);
        }
        // The stream wrote into the image's font directly, past the font object. A font object
        // handed out earlier would otherwise still describe the old font, and its next change
        // would copy those old fields back over the loaded ones.
        if (FTextFont) {
            // The bound font object follows the loaded font.
            OleFont::Description d = FTextFont->description();
            // The description starts as a copy of the present one, so that fields which the image
            // does not keep are preserved.
            d.Name = FImage->TextFont().Name;
            d.Size = OleFont::sizeFromHeight(FImage->TextFont().Height);
            d.Weight = std::int16_t(FImage->TextFont().Weight);
            d.Italic = FImage->TextFont().Italic;
            d.Underline = FImage->TextFont().Underline;
            d.Strikethrough = FImage->TextFont().StrikeOut;
            FTextFont->assign(d);
        }
        // Called once, after all values are in, so that the layout is worked out from the complete
        // set and not from each step.
        FImage->RecalcLayout();
    });
}

// Unlike the stream, the bag is driven by the interface's member list and not by storedProperties,
// and no defaults are handed over. The credentials are named in kNeverStored; the stream needs no
// such set because its table does not list them.
HRESULT ImageBox::SavePropertyBag(PropertyBag& Value) {
    Value = savePropertyBag(*this, imageBoxTable().members(), kNeverStored);
    return S_OK;
}

HRESULT ImageBox::LoadPropertyBag(const PropertyBag& Bag) {
    // Gets the same member list and the same set of excluded names as saving, so the two must be
    // changed together.
    loadPropertyBag(*this, imageBoxTable().members(), Bag, kNeverStored);
    return S_OK;
}

// The members of IImageBox -------------------------------------------------------------------

HRESULT ImageBox::Clear() {
    // The pattern of the members below: the work is done in a lambda inside Guard, which supplies
    // the HRESULT. Code that can throw belongs inside the lambda, so that the exception meets
    // Guard and not the automation caller.
    return Guard([&] { FImage->Clear(); });
}

HRESULT ImageBox::NewImage(std::int32_t NewWidth, std::int32_t NewHeight) {
    return Guard([&] { FImage->NewImage(NewWidth, NewHeight); });
}

HRESULT ImageBox::Get_ColorFormat(TxColorFormat& Value) {
    // Getters hand their result back through the reference and leave the return value to success
    // or failure. When the image throws before the assignment, the caller's variable keeps its old
    // content.
    return Guard([&] { Value = TxColorFormat(FImage->ColorFormat()); });
}

HRESULT ImageBox::Set_ColorFormat(TxColorFormat Value) {
    // Enumeration values from the caller pass through EnumFromHost before the image sees them,
    // here and in the other members that take one. This getter and that of Compression need only a
    // cast.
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

// Loads the file with a size limit and returns two more numbers from the image. Neither this
// method nor AssignImage, the metadata members and JPEGDamage is listed in ImageBoxImageBindings
// below.
HRESULT ImageBox::LoadFromFileForFit(const QString& FileName, std::int32_t MaxWidth,
                                     std::int32_t MaxHeight, std::int32_t& FullWidth,
                                     std::int32_t& FullHeight) {
    return Guard([&] {
        // Both outputs are assigned from the returned pair after the load has finished, so a
        // failed load leaves the two variables of the caller unchanged.
        std::tie(FullWidth, FullHeight) = FImage->LoadFromFileForFit(FileName, MaxWidth, MaxHeight);
    });
}

HRESULT ImageBox::SaveToFile(const QString& FileName) {
    return Guard([&] { FImage->SaveToFile(FileName); });
}

HRESULT ImageBox::Get_LostMetadata(QString& Value) {
    // Gives the list as one text with a comma and a space between entries; an empty list gives an
    // empty text.
    return Guard([&] { Value = FImage->LostMetadata().join(QStringLiteral(", ")); });
}

HRESULT ImageBox::Get_HeldMetadata(QString& Value) {
    return Guard([&] { Value = FImage->HeldMetadata().join(QStringLiteral(", ")); });
}

HRESULT ImageBox::Set_BMPHandleKeepingMetadata(std::int32_t Value) {
    // The interface carries handles as 32-bit integers; they are converted to the handle type at
    // this border, as in the other handle members.
    return Guard([&] { FImage->SetBMPHandleKeepingMetadata(gdi::Handle(Value)); });
}

HRESULT ImageBox::AssignImage(ImageBox& Other) {
    // Takes the other box as a C++ object and reads its image directly, without a trip through
    // dispatch or a stream.
    return Guard([&] { FImage->AssignImage(Other.Control()); });
}

HRESULT ImageBox::NewFileSize(TxGraphicsFormat Format, std::int32_t& Value) {
    // The outer cast turns the converted number back into the format enumeration that the image
    // expects.
    return Guard([&] { Value = FImage->NewFileSize(TxGraphicsFormat(EnumFromHost(Format))); });
}

HRESULT ImageBox::Get_JPEGQuality(std::int16_t& Value) {
    return Guard([&] { Value = std::int16_t(FImage->JPEGQuality()); });
}

HRESULT ImageBox::Set_JPEGQuality(std::int16_t Value) {
    // Values out of range are pulled in without an error: 0 becomes 1 and 250 becomes 100. The
    // result always fits the 16 bits that the getter returns.
    return Guard([&] { FImage->SetJPEGQuality(std::clamp<std::int32_t>(Value, 1, 100)); });
}

HRESULT ImageBox::Get_BGColor(com::OleColor& Value) {
    // The interface marks colours with the OleColor type, while the image works with the bare
    // number. The getter wraps it and the setter unwraps it; no conversion of the colour takes
    // place.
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

HRESULT ImageBox::Get_JPEGDamage(QString& Value) {
    return Guard([&] { Value = FImage->JPEGDamage(); });
}

HRESULT ImageBox::Get_JPEGApproxQualityError(double& Value) {
    return Guard([&] { Value = FImage->JPEGApproxQualityError(); });
}

HRESULT ImageBox::LoadDialog(bool& Value) {
    // The boolean is the outcome of the dialog, separate from the HRESULT: a caller has to look at
    // both, since a call can succeed and still yield false.
    return Guard([&] { Value = FImage->LoadDialog(); });
}

HRESULT ImageBox::Get_LastFileName(QString& Value) {
    // Emptied before the guarded part, so that a failed get leaves an empty text and not what the
    // caller had in the variable.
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
        // Cleared before the image is asked, so the caller holds an empty variant if writing
        // fails. Clearing also drops whatever the variant held earlier.
        Value.clear();
        Value = BytesOut(FImage->WriteBinary(TxGraphicsFormat(EnumFromHost(Format))));
    });
}

HRESULT ImageBox::ReadBinary(TxGraphicsFormat Format, const com::Variant& OLEInput) {
    // The format comes from the caller and is not derived from the bytes here. Both arguments are
    // converted inside Guard, so an error in either conversion is reported like one from the read
    // itself.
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
        // The output is emptied first. When the image has no picture to give, the caller receives
        // an empty pointer with no error raised here.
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
        // Uses the same conversions as ReadBinary, but only asks for a count.
        Value = FImage->ImageCountBinary(TxGraphicsFormat(EnumFromHost(Format)), BytesIn(OLEInput));
    });
}

HRESULT ImageBox::LoadFromURL(const QString& URL) {
    // The address is passed on unchanged, whereas PostImage and AddFormVar send their texts
    // through Ansi.
    return Guard([&] { FImage->LoadFromURL(URL); });
}

HRESULT ImageBox::PostImage(const QString& URL, const QString& FileName, const QString& FormVarName,
                            TxGraphicsFormat FileType, bool& Value) {
    return Guard([&] {
        // The three texts pass through Ansi, so an unpaired surrogate is replaced before it can
        // reach the request. Ordinary characters, accented ones included, come through as they
        // were.
        Value = FImage->PostImage(Ansi(URL), Ansi(FileName), Ansi(FormVarName),
                                  TxGraphicsFormat(EnumFromHost(FileType)));
    });
}

HRESULT ImageBox::AddFormVar(const QString& Name, const QString& Value) {
    // Name and value get the same treatment as the texts of PostImage.
    return Guard([&] { FImage->AddFormVar(Ansi(Name), Ansi(Value)); });
}

HRESULT ImageBox::Get_URLUserName(QString& Value) {
    return Guard([&] { Value = FImage->URLUserName(); });
}

HRESULT ImageBox::Set_URLUserName(const QString& Value) {
    // The user name and password are left out of both kinds of saved settings, so a program has to
    // set them again after loading a form.
    return Guard([&] { FImage->SetURLUserName(Value); });
}

HRESULT ImageBox::Get_URLPassword(QString& Value) {
    // Emptied first, as in Get_LastFileName, so a failure cannot leave the caller's old text
    // looking like a result.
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
    // Same rule as for the password and the last file name: empty on failure.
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
    // A property with an argument: the colour goes in and the count comes out. It is therefore
    // bound as a get and not as a method, although it takes a parameter.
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
    // The image's yes-or-no answer goes to Value; errors take the other path, through the HRESULT.
    // ResizeFit works the same way.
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
        // Decodes its arguments like ReadBinary, so a variant that holds no array of bytes arrives
        // at the image as empty data.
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
    // Goes through EnumToHost on the way out, narrowed to a byte first, which the getters of
    // ColorFormat and Compression do not do. The stream bypasses both conversions and stores the
    // image's own number.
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
    // The third way to merge, after a file and an array of bytes. The integer is converted to a
    // handle as in Set_BMPHandle.
    return Guard([&] { FImage->MergeHandle(gdi::Handle(Handle)); });
}

namespace {

// The dispatch table joins the bindings of every member family.
const DispatchTable& imageBoxTable() {
    // Built by the lambda on the first call and then shared by all boxes. C++ guarantees that a
    // local static is initialised once, even when several threads arrive together.
    static const DispatchTable table = [] {
        std::vector<Binding> all;
        // A family reaches callers only if its function is in kImageBoxFamilies; bindings that are
        // defined but not listed there stay out of this table.
        for (const auto family : kImageBoxFamilies) {
            const BindingSpan bindings = family();
            all.insert(all.end(), bindings.begin(), bindings.end());
        }
        // Joins the two halves: the member list describes the interface, and the bindings supply
        // the method behind each accessor.
        return DispatchTable(IImageBoxMembers(), all);
    }();
    return table;
}

}  // namespace

// The bindings for the members in this file. An entry ties a method to a member name and a kind of
// access; a property that can be read and written takes two entries with the same name, such as
// XDPI, and a read-only one such as ImageWidth has just the get. The name is a plain string that
// the compiler cannot check against the member list, so a new member needs its spelling to agree
// in both places.
BindingSpan ImageBoxImageBindings() {
    // Static because the function returns a span, which only points at the array; a local array
    // would be gone by the time the caller reads it.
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
    };
    return bindings;
}

}  // namespace pixmoor::imagebox
