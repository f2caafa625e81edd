/*
 * Drives an ImageBox the way a host would: through its typed methods, by name or identifier over
 * the dispatch interface, through an event sink, and through streams and property bags. Many tests
 * write by one route and read by another, so both must reach the same state. Typed methods report
 * failure by result code and leave the details in the shared error info, while dispatch calls fill
 * an ExcepInfo. The error info outlives a single call, so a test that reads it clears it first.
 */
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "imagebox/ZimbrelImpl1/TComponentStream.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/ErrorInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

using namespace pixmoor::imagebox;
using namespace pixmoor::com;

namespace {

// An event sink that records the events it gets.
class Sink : public IDispatch {
public:
    // Each entry holds the event's identifier and its arguments in declared order.
    std::vector<std::pair<DispId, std::vector<Variant>>> Events;
    bool Throw = false;
    HRESULT GetIDsOfNames(const QStringList&, std::vector<DispId>&) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DispId id, std::uint16_t, DispParams& params, Variant*, ExcepInfo*,
                   std::uint32_t*) override {
        // Dispatch arguments arrive last one first, so they are copied backwards. The event is
        // recorded before the optional throw, which lets a test see that a failing handler was
        // reached.
        Events.push_back({id, {params.Args.rbegin(), params.Args.rend()}});
        if (Throw)
            throw std::runtime_error("host handler failed");
        return S_OK;
    }
};

// A failed read is reported but does not stop the test; the caller then compares whatever the
// variant holds.
Variant get(ImageBox& box, const char* name, std::vector<Variant> indices = {}) {
    Variant value;
    EXPECT_EQ(dispatchGet(box, QString::fromLatin1(name), value, std::move(indices)), S_OK) << name;
    return value;
}

TEST(ImageBoxTest, CreatedByProgIdOrClassId) {
    DispatchPtr object;
    // The lower-case spelling shows that the lookup ignores case. The cast below proves that the
    // object created is an ImageBox and not just something with a dispatch interface.
    ASSERT_EQ(createObject(QStringLiteral("zimbrel.imagebox"), object), S_OK);
    EXPECT_TRUE(std::dynamic_pointer_cast<ImageBox>(object));
    ASSERT_EQ(createObject(QString::fromLatin1(kImageBoxClassId), object), S_OK);
    EXPECT_TRUE(ImageBox::Create());
}

// Calls each declared accessor with one argument more than it declares and reads the answer. An
// accessor with one parameter gets two arguments, and DISP_E_BADPARAMCOUNT then proves that a
// handler with a known count stands behind it.
TEST(ImageBoxTest, EveryDeclaredMemberIsBound) {
    ImageBox box;  // builds the dispatch table, which checks every signature
    QStringList unbound;
    for (const MemberInfo& member : IImageBoxMembers()) {
        for (const AccessorInfo& accessor : member.Accessors) {
            // One argument too many: a bound accessor refuses the count, an unbound one is
            // not found; nothing runs.
            std::vector<Variant> args(accessor.Params.size() + 1, Variant(std::int32_t(0)));
            DispParams params = DispParams::positional(args);
            std::uint16_t flags = DISPATCH_METHOD;
            if (accessor.Kind == akGet)
                flags = DISPATCH_PROPERTYGET;
            else if (accessor.Kind != akMethod) {
                // In a property put the new value is an argument named DISPID_PROPERTYPUT. Without
                // that name the call would not have the form of a put.
                params.NamedArgs = {DISPID_PROPERTYPUT};
                flags = accessor.Kind == akPut ? DISPATCH_PROPERTYPUT : DISPATCH_PROPERTYPUTREF;
            }
            if (box.Invoke(member.Id, flags, params, nullptr, nullptr, nullptr) !=
                DISP_E_BADPARAMCOUNT)
                unbound << member.Name;
        }
    }
    // CreateWnd is the one declared member expected to have no handler. A member added to the
    // declaration but not bound turns up here by name.
    EXPECT_EQ(unbound, (QStringList{QStringLiteral("CreateWnd")}));
}

TEST(ImageBoxTest, AboutBoxShowsAModalFormUntilItIsClosed) {
    ImageBox box;
    QWidget* host = box.Widget();
    QStringList seen;
    bool modal = false;
    // The call further down blocks until the form closes, so the checks have to run from a timer
    // inside the form's own event loop. It is started before the call for that reason.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the form is up there is no active modal widget, and the next tick 10 ms later
        // tries again.
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!form)
            return;
        poll.stop();
        modal = form->isModal() && form->isVisible() && form->parentWidget() == host->window();
        // The texts are collected before accept(), since the form need not exist once the call has
        // returned. They are checked afterwards, outside the timer.
        for (const QLabel* label : form->findChildren<QLabel*>())
            seen << label->text();
        form->accept();
    });
    poll.start(10);
    QTimer::singleShot(10000, [&] { poll.stop(); });
    // Called through the dispatch interface, as a host calls it; it returns once closed.
    EXPECT_EQ(dispatchCall(box, QStringLiteral("AboutBox"), {}, nullptr, nullptr), S_OK);
    EXPECT_TRUE(modal);
    const QString text = seen.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("ImageBox"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Version "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("licence"))) << text.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ImageBoxTest, FailuresReachCallersAsUnexpectedWithTheMessage) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    ImageBox box;
    // Clearing the slot first ensures that the info read below comes from this failure and not
    // from an earlier one.
    SetErrorInfo(std::nullopt);
    EXPECT_EQ(box.LoadFromFile(missing), E_UNEXPECTED);
    const auto info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Source, "Zimbrel.ImageBox");
    EXPECT_FALSE(info->Description.isEmpty());

    // The same failure over dispatch returns DISP_E_EXCEPTION, and the code of the typed call,
    // E_UNEXPECTED or 0x8000FFFF, moves into the ExcepInfo. Source and description must match on
    // both routes.
    ExcepInfo excep;
    EXPECT_EQ(
        dispatchCall(box, QStringLiteral("LoadFromFile"), {Variant(missing)}, nullptr, &excep),
        DISP_E_EXCEPTION);
    EXPECT_EQ(std::uint32_t(excep.SCode), 0x8000FFFFu);
    EXPECT_EQ(excep.Source, "Zimbrel.ImageBox");
    EXPECT_EQ(excep.Description, info->Description);
    bool loaded = true;
    EXPECT_EQ(box.Get_ImageLoaded(loaded), S_OK);
    EXPECT_FALSE(loaded);  // the box stays usable

    // An empty text comes out as a null string; a typed text out-parameter is cleared first.
    EXPECT_EQ(get(box, "LastFileName"), Variant::nullString());
    // The variable starts with other text, so a getter that returned success without touching it
    // would be noticed.
    QString text = QStringLiteral("stale");
    EXPECT_EQ(box.Get_LastFileName(text), S_OK);
    EXPECT_TRUE(text.isEmpty());
}

TEST(ImageBoxTest, ConversionsAtTheBoundary) {
    ImageBox box;
    struct Case {
        Variant In;
        std::int16_t Out;
    };
    // Values outside 1 to 100 are clamped to the nearer end: 0 and -5 become 1, while 150 and 300
    // become 100. The text "55" is converted to a number first. All come back as 16-bit integers.
    for (const Case& c : {Case{Variant(std::int32_t(0)), 1}, Case{Variant(std::int32_t(150)), 100},
                          Case{Variant(std::int32_t(300)), 100}, Case{Variant(std::int32_t(-5)), 1},
                          Case{Variant("55"), 55}}) {
        ASSERT_EQ(dispatchPut(box, QStringLiteral("JPEGQuality"), c.In), S_OK);
        EXPECT_EQ(get(box, "JPEGQuality"), Variant(c.Out));
    }
    // Booleans come out as -1/0 VARIANT_BOOLs; any non-zero value is true.
    EXPECT_EQ(dispatchPut(box, QStringLiteral("Antialias"), Variant(std::int32_t(7))), S_OK);
    // The 7 put above is not kept as a number: it reads back equal to true.
    EXPECT_EQ(get(box, "Antialias"), Variant(true));
    // Enumerations pass their low byte, unchecked.
    EXPECT_EQ(dispatchPut(box, QStringLiteral("TextJustify"), Variant(std::int32_t(258))), S_OK);
    // 258 is 0x102, whose low byte is 2. The value goes in and comes out as a 32-bit integer
    // although a single byte of it survives.
    EXPECT_EQ(get(box, "TextJustify"), Variant(std::int32_t(2)));
    // Texts of members marked ANSI pass through the ANSI code page.
    EXPECT_EQ(
        dispatchPut(box, QStringLiteral("HelpKeyword"), Variant(QString(QChar(0xD800)) + "k")),
        S_OK);
    // A surrogate without its partner has no form in the code page, so a substitute takes its
    // place. The length stays 2 and the following k is untouched, which shows that one character
    // was replaced and none dropped.
    const Variant keyword = get(box, "HelpKeyword");
    ASSERT_TRUE(keyword.get<Bstr>());
    EXPECT_EQ(keyword.get<Bstr>()->Text.size(), 2);
    EXPECT_FALSE(keyword.get<Bstr>()->Text.front().isSurrogate());
    EXPECT_EQ(keyword.get<Bstr>()->Text.back(), QLatin1Char('k'));
    // A text that is no number is reported as a type mismatch and not as an exception from the
    // property.
    EXPECT_EQ(dispatchPut(box, QStringLiteral("PenWidth"), Variant("wide")), DISP_E_TYPEMISMATCH);
}

TEST(ImageBoxTest, EventsGoToOneSink) {
    ImageBox box;
    box.Control().OnClick();  // no sink yet: lost
    auto sink = std::make_shared<Sink>();
    std::uint32_t cookie = 0, second = 0;
    ASSERT_EQ(box.Advise(sink, cookie), S_OK);
    // The box takes one sink at a time. The refused one must not displace the first, which is the
    // one that receives the events below.
    EXPECT_EQ(box.Advise(std::make_shared<Sink>(), second), CONNECT_E_CANNOTCONNECT);

    box.Control().SetClientSize(100, 100);
    box.Control().MouseDown(TzmMouseTarget::Control, mbRight, ssShift | ssRight, 12, 34);
    box.Control().MouseMove(TzmMouseTarget::Control, ssLeft | ssCtrl, 5, 6);
    // Exactly two events also shows that the earlier click was not queued for the late sink and
    // that resizing sent none. It is asserted because the entries are indexed next.
    ASSERT_EQ(sink->Events.size(), 2u);
    EXPECT_EQ(sink->Events[0].first, evOnMouseDown);
    // The two state flags of a call arrive added together, one bit each: 10 is 8 + 2 here, and 17
    // is 16 + 1 in the move below.
    EXPECT_EQ(sink->Events[0].second,
              (std::vector<Variant>{Variant(std::int16_t(2)), Variant(std::int16_t(10)),
                                    Variant(std::int32_t(12)), Variant(std::int32_t(34))}));
    EXPECT_EQ(sink->Events[1].second,
              (std::vector<Variant>{Variant(std::int16_t(17)), Variant(std::int32_t(5)),
                                    Variant(std::int32_t(6))}));

    // A host handler that throws does not end the program.
    sink->Throw = true;
    // The sink records the click and then throws. Were the exception to leave the box, it would
    // end the test at this line.
    box.Control().OnClick();
    EXPECT_EQ(sink->Events.back().first, evOnClick);
    EXPECT_EQ(box.Unadvise(cookie), S_OK);
    box.Control().OnDblClick();
    // The double click finds no sink after Unadvise, so the last entry is still the click.
    EXPECT_EQ(sink->Events.back().first, evOnClick);
}

// The font object handed out is live: both reads give the same object, and changing its size
// changes how the box measures text without putting the font back.
TEST(ImageBoxTest, TextFontStaysBound) {
    ImageBox box;
    ASSERT_EQ(box.NewImage(300, 100), S_OK);
    OleFontPtr first, again;
    ASSERT_EQ(box.Get_TextFont(first), S_OK);
    ASSERT_EQ(box.Get_TextFont(again), S_OK);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->description().Name, "MS Sans Serif");
    EXPECT_EQ(first->description().Size, 8.25);

    std::int32_t before = 0, after = 0;
    ASSERT_EQ(box.Get_TextHeight(QStringLiteral("Pixmoor"), before), S_OK);
    ASSERT_EQ(dispatchPut(*first, QStringLiteral("Size"), Variant(std::int32_t(24))), S_OK);
    ASSERT_EQ(box.Get_TextHeight(QStringLiteral("Pixmoor"), after), S_OK);
    EXPECT_GT(after, before);

    // A font put by reference replaces the bound one and is followed from then on.
    auto other = std::make_shared<OleFont>();
    // The font travels as a plain dispatch pointer, as a host would pass it, and the box has to
    // find the font behind it.
    DispParams put = DispParams::propertyPut({}, Variant(DispatchPtr(other)));
    ASSERT_EQ(box.Invoke(-512, DISPATCH_PROPERTYPUTREF, put, nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(dispatchPut(*other, QStringLiteral("Bold"), Variant(true)), S_OK);
    // Bold was set on the font object after the put, so a weight of 700 in the control shows that
    // the box follows its new font. The pointer comparison below rules out a private copy.
    EXPECT_EQ(box.Control().TextFont().Weight, 700);
    OleFontPtr now;
    ASSERT_EQ(box.Get_TextFont(now), S_OK);
    EXPECT_EQ(now, other);
}

TEST(ImageBoxTest, PictureIsAnIndependentCopy) {
    ImageBox box;
    // Without an image the call still succeeds and gives a null picture, so callers must test the
    // pointer and not just the result.
    OlePicturePtr none;
    EXPECT_EQ(box.Get_Picture(none), S_OK);
    EXPECT_FALSE(none);
    // An OLE colour keeps red in its low byte, so 0x0000FF is red, while a QImage pixel has red
    // above green and blue, giving 0xFF0000. The new image is filled with this brush colour.
    ASSERT_EQ(box.Set_BrushColor(OleColor{0x0000FF}), S_OK);
    ASSERT_EQ(box.NewImage(4, 4), S_OK);
    OlePicturePtr picture;
    ASSERT_EQ(box.Get_Picture(picture), S_OK);
    ASSERT_TRUE(picture);
    ASSERT_EQ(box.Invert(), S_OK);
    EXPECT_EQ(picture->picture()->image().pixel(1, 1) & 0xFFFFFF, 0xFF0000u);  // still red
    OleColor now;
    ASSERT_EQ(box.Get_PixelColor(1, 1, now), S_OK);
    // Inverting red gives cyan, which is 0xFFFF00 in OLE order. The box has changed while the
    // picture taken earlier has not.
    EXPECT_EQ(now.Value, 0xFFFF00u);
}

TEST(ImageBoxTest, ExchangesImagesAsByteArrays) {
    ImageBox box;
    ASSERT_EQ(box.NewImage(8, 6), S_OK);
    Variant bytes;
    ASSERT_EQ(
        dispatchCall(box, QStringLiteral("WriteBinary"), {Variant(std::int32_t(gfBMP))}, &bytes),
        S_OK);
    ASSERT_TRUE(bytes.get<ByteArray>());
    // The array counts from 1, so a host that starts at 0 would miss the mark. The variant is
    // passed on as it is, which shows that the read accepts the same form.
    EXPECT_EQ(bytes.get<ByteArray>()->LowerBound, 1);
    ImageBox other;
    ASSERT_EQ(
        dispatchCall(other, QStringLiteral("ReadBinary"), {Variant(std::int32_t(gfBMP)), bytes}),
        S_OK);
    EXPECT_EQ(get(other, "ImageWidth"), Variant(std::int32_t(8)));
    // Something else than an array of bytes is refused by the read, with its message.
    ExcepInfo excep;
    EXPECT_EQ(dispatchCall(other, QStringLiteral("ReadBinary"),
                           {Variant(std::int32_t(gfBMP)), Variant("x")}, nullptr, &excep),
              DISP_E_EXCEPTION);
    // The refused read leaves the former image in place, still 8 pixels wide.
    EXPECT_EQ(get(other, "ImageWidth"), Variant(std::int32_t(8)));

    // The starting 9 differs from each expected coordinate, so an argument that was not written
    // shows up. The references point at these locals, which must live until the call returns.
    std::int32_t x1 = 9, y1 = 9, x2 = 9, y2 = 9;
    ASSERT_EQ(other.SelectRectangle(1, 2, 3, 4), S_OK);
    DispParams params = DispParams::positional({Variant(Int32Ref{&x1}), Variant(Int32Ref{&y1}),
                                                Variant(Int32Ref{&x2}), Variant(Int32Ref{&y2})});
    // 94 is the identifier of GetSelectionCoords.
    ASSERT_EQ(other.Invoke(94, DISPATCH_METHOD, params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ImageBoxTest, StreamHoldsOnlyChangedProperties) {
    ImageBox box;
    QByteArray stream;
    ASSERT_EQ(box.SaveToStream(stream), S_OK);
    // The length is given because the text ends in a zero byte: 4 for the signature, 1 for the
    // name length, 8 for the name and 1 for the empty second name make 14.
    EXPECT_TRUE(stream.startsWith(QByteArray("TPF0\x08TzmImage\x00", 14)));
    QStringList names;
    for (const TStreamProperty& p : TComponentStream::Read(stream).Properties)
        names << p.Name;
    // A box that nobody has changed still writes these four properties. A new default that differs
    // from what the stream format assumes would lengthen this list.
    EXPECT_EQ(names, (QStringList{"TextFont.Height", "TextFont.Name", "Zoom", "TwainAppName"}));

    ASSERT_EQ(box.Set_ShowScrollBars(false), S_OK);
    ASSERT_EQ(box.Set_PenColor(OleColor{0x123456}), S_OK);
    ASSERT_EQ(box.Set_URLPassword(QStringLiteral("secret")), S_OK);
    ASSERT_EQ(box.SaveToStream(stream), S_OK);
    // The password was set just before saving, so its text would be in the bytes if the property
    // were written.
    EXPECT_FALSE(stream.contains("secret"));
    ImageBox copy;
    ASSERT_EQ(copy.LoadFromStream(stream), S_OK);
    // The variable starts as true, the opposite of the saved value, so a getter that left it alone
    // would fail the check.
    bool bars = true;
    OleColor pen;
    copy.Get_ShowScrollBars(bars);
    copy.Get_PenColor(pen);
    EXPECT_FALSE(bars);
    EXPECT_EQ(pen.Value, 0x123456u);
    // The name length promises 3 bytes but the data ends there, and the load has to refuse it with
    // a result code.
    EXPECT_EQ(copy.LoadFromStream(QByteArray("TPF0\x03", 5)), E_UNEXPECTED);

    PropertyBag bag;
    ASSERT_EQ(box.SavePropertyBag(bag), S_OK);
    bool credentials = false;
    // The bag is held to the same rule by name: a single entry beginning with URL fails the test,
    // whatever its value.
    for (const auto& [name, value] : bag)
        credentials = credentials || name.startsWith(QLatin1String("URL"));
    EXPECT_FALSE(credentials);
    ImageBox fromBag;
    ASSERT_EQ(fromBag.LoadPropertyBag(bag), S_OK);
    fromBag.Get_PenColor(pen);
    EXPECT_EQ(pen.Value, 0x123456u);
}

}  // namespace
