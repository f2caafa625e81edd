/*
 * Runs calls through a DispatchTable against a small Target object and checks what reaches the
 * object and what comes back. The table is built from three lists: the slots give the order, the
 * member declarations give ids and types, and the bindings tie names to Target's methods. The
 * fixture's call and put wrap arguments in DispParams and look the member up by name before
 * invoking it. The last test builds tables from lists that contradict each other and expects them
 * to be refused.
 */
#include "platform/com/DispatchTable.h"
#include "platform/com/ErrorInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pixmoor::com;

namespace {

// The fixed 32-bit base type matches the form in which enumerations travel through Invoke.
enum TxShade : std::int32_t { shLight = 0, shDark = 1 };

// A font-like object for the put and put-by-reference accessors.
class FakeFont : public IDispatch {
public:
    static constexpr ParamType kParamType = ParamType::Font;
    HRESULT GetIDsOfNames(const QStringList&, std::vector<DispId>&) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DispId, std::uint16_t, DispParams&, Variant*, ExcepInfo*,
                   std::uint32_t*) override {
        // The font is only handed over and compared by address, so it needs no members of its own.
        return DISP_E_MEMBERNOTFOUND;
    }
};

// A small object with the kinds of members an interface has.
class Target {
public:
    int Calls = 0;
    std::int32_t Sum = 0;
    QString Caption = QStringLiteral("start");
    std::int32_t Grid[2][2] = {};
    std::shared_ptr<FakeFont> Font;
    bool FontByRef = false;
    TxShade Shade = shLight;
    OleColor Color;

    HRESULT Add(std::int32_t a, std::int16_t b, bool twice) {
        ++Calls;
        // For example, 3, 2 and true add (3 + 2) * 2 = 10.
        Sum += (a + b) * (twice ? 2 : 1);
        return S_OK;
    }
    HRESULT Fail(const QString& message) {
        // The exception ends inside guardedCall, which leaves an error object carrying the message
        // and the source "Test.Target". The table later copies these into the ExcepInfo.
        return guardedCall(QStringLiteral("ITarget"), QStringLiteral("Test.Target"),
                           [&] { throw std::runtime_error(message.toStdString()); });
    }
    // Fails by its return value alone and sets no error object, unlike Fail.
    HRESULT Refuse() { return E_NOTIMPL; }
    HRESULT Corners(std::int32_t& x1, std::int32_t& y1) {
        x1 = 3;
        y1 = 4;
        return S_OK;
    }
    HRESULT Get_Caption(QString& value) {
        value = Caption;
        return S_OK;
    }
    HRESULT Set_Caption(const QString& value) {
        Caption = value;
        return S_OK;
    }
    HRESULT Get_Cell(std::int32_t x, std::int32_t y, OleColor& value) {
        // The mask keeps each index at 0 or 1, inside the 2 by 2 grid. The signed cell goes out
        // with its bits unchanged, so -1 becomes 0xFFFFFFFF.
        value = OleColor{std::uint32_t(Grid[x & 1][y & 1])};
        return S_OK;
    }
    HRESULT Set_Cell(std::int32_t x, std::int32_t y, OleColor value) {
        Grid[x & 1][y & 1] = std::int32_t(value.Value);
        return S_OK;
    }
    HRESULT Get_Font(std::shared_ptr<FakeFont>& value) {
        value = Font;
        return S_OK;
    }
    HRESULT Set_Font(std::shared_ptr<FakeFont> value) {
        Font = std::move(value);
        // Records which of the two setters ran, since both store the font in the same way.
        FontByRef = false;
        return S_OK;
    }
    HRESULT SetRef_Font(std::shared_ptr<FakeFont> value) {
        Font = std::move(value);
        FontByRef = true;
        return S_OK;
    }
    HRESULT Get_Shade(TxShade& value) {
        value = Shade;
        return S_OK;
    }
    HRESULT Set_Shade(TxShade value) {
        Shade = value;
        return S_OK;
    }
};

// The order here is the order of the finished member list. The flags add up to the 14 accessors
// the first test expects: 1 + 2 + 1 + 1 + 1 + 2 + 3 + 2 + 1.
constexpr VtableSlot kSlots[] = {
    {"Add", akMethod},
    {"Caption", akGet | akPut},
    {"Fail", akMethod},
    {"Refuse", akMethod},
    {"Corners", akMethod},
    {"Cell", akGet | akPut},
    {"Font", akGet | akPut | akPutRef},
    {"Shade", akGet | akPut},
    {"Spare", akMethod},
};
// Declared out of table order on purpose: the list is put in table order.
constexpr MemberDecl kMembers[] = {
    {"Shade", 9, akGet | akPut, "", "TxShade"},
    {"Add", 1, akMethod, "A I4, B I2, Twice BOOL", ""},
    {"Caption", 2, akGet | akPut, "", "BSTR (ANSI)"},
    {"Fail", 3, akMethod, "Message BSTR", ""},
    {"Refuse", 4, akMethod, "", ""},
    {"Corners", 5, akMethod, "X1 I4 out, Y1 I4 out", ""},
    {"Cell", 6, akGet | akPut, "X I4, Y I4", "OLE_COLOR"},
    {"Font", -512, akGet | akPut | akPutRef, "", "IFontDisp"},
    {"Spare", 10, akMethod, "", "I4"},
};

// Spare has no binding although it is declared. The table must accept that and answer calls to it
// as not found.
const Binding kBindings[] = {
    bind<&Target::Add>("Add", akMethod),          bind<&Target::Fail>("Fail", akMethod),
    bind<&Target::Refuse>("Refuse", akMethod),    bind<&Target::Corners>("Corners", akMethod),
    bind<&Target::Get_Caption>("Caption", akGet), bind<&Target::Set_Caption>("Caption", akPut),
    bind<&Target::Get_Cell>("Cell", akGet),       bind<&Target::Set_Cell>("Cell", akPut),
    bind<&Target::Get_Font>("Font", akGet),       bind<&Target::Set_Font>("Font", akPut),
    bind<&Target::SetRef_Font>("Font", akPutRef), bind<&Target::Get_Shade>("Shade", akGet),
    bind<&Target::Set_Shade>("Shade", akPut),
};

class DispatchTableTest : public ::testing::Test {
protected:
    // The test framework makes a new fixture for each test, so every test starts with a fresh
    // Target and its counters at zero.
    DispatchTable table{readMemberList(kMembers, kSlots), kBindings};
    Target target;

    // Sets the method and the property-get flag together, so one helper both runs methods and
    // reads properties. The name must be in the table, as the member found is used without a
    // check.
    HRESULT call(const char* name, std::vector<Variant> args, Variant* result = nullptr,
                 ExcepInfo* excep = nullptr, std::uint32_t* argErr = nullptr) {
        DispParams params = DispParams::positional(std::move(args));
        return table.Invoke(&target, table.member(QString::fromLatin1(name))->Id,
                            DISPATCH_METHOD | DISPATCH_PROPERTYGET, params, result, excep, argErr);
    }
    // The indices come before the new value and stay empty for a plain property. A test that wants
    // the by-reference setter passes other flags.
    HRESULT put(const char* name, Variant value, std::vector<Variant> indices = {},
                std::uint16_t flags = DISPATCH_PROPERTYPUT) {
        DispParams params = DispParams::propertyPut(std::move(indices), std::move(value));
        return table.Invoke(&target, table.member(QString::fromLatin1(name))->Id, flags, params,
                            nullptr, nullptr, nullptr);
    }
};

TEST_F(DispatchTableTest, ListStandsInTableOrderWithDeclaredAccessors) {
    const auto& members = table.members();
    ASSERT_EQ(members.size(), 9u);
    // kMembers begins with Shade, so finding Add in front shows that the slots decide the order.
    EXPECT_EQ(members.front().Name, "Add");
    EXPECT_EQ(members.back().Name, "Spare");
    EXPECT_EQ(members[1].Accessors.size(), 2u);
    EXPECT_TRUE(members[1].Ansi);
    EXPECT_FALSE(members[0].Ansi);
    EXPECT_EQ(accessorCount(kSlots), 14);
    EXPECT_FALSE(table.isBound(10, akMethod));
}

TEST_F(DispatchTableTest, NamesResolveCaseInsensitively) {
    std::vector<DispId> ids;
    EXPECT_EQ(table.GetIDsOfNames({"cAPTION"}, ids), S_OK);
    EXPECT_EQ(ids, std::vector<DispId>{2});
    EXPECT_EQ(table.GetIDsOfNames({"FONT"}, ids), S_OK);
    EXPECT_EQ(ids, std::vector<DispId>{-512});
    // After the member name come parameter names, answered with their positions in the declaration
    // counted from 0: Twice is 2 and B is 1, in the order asked.
    EXPECT_EQ(table.GetIDsOfNames({"add", "twice", "b"}, ids), S_OK);
    EXPECT_EQ(ids, (std::vector<DispId>{1, 2, 1}));
    EXPECT_EQ(table.GetIDsOfNames({"Nothing"}, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids, std::vector<DispId>{DISPID_UNKNOWN});
    EXPECT_EQ(table.GetIDsOfNames({"Add", "C"}, ids), DISP_E_UNKNOWNNAME);
    // One unknown name fails the whole call, yet the names that were found still get their ids.
    EXPECT_EQ(ids, (std::vector<DispId>{1, DISPID_UNKNOWN}));
}

TEST_F(DispatchTableTest, ArgumentsAreCoercedBeforeTheMemberRuns) {
    // The text "3" becomes 3, 2.0 becomes 2 and 7 becomes true, which gives (3 + 2) * 2 = 10.
    EXPECT_EQ(call("Add", {Variant("3"), Variant(2.0), Variant(std::int32_t(7))}), S_OK);
    EXPECT_EQ(target.Sum, 10);

    // Starts at a value that is no argument index here, so the 1 below must have been written by
    // the call.
    std::uint32_t argErr = 99;
    EXPECT_EQ(call("Add", {Variant(1), Variant("x"), Variant(true)}, nullptr, nullptr, &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);  // the second argument, counted from the end of Args
    // 70000 is above 32767, the largest value the 16-bit parameter B can hold.
    EXPECT_EQ(call("Add", {Variant(1), Variant(std::int32_t(70000)), Variant(true)}),
              DISP_E_OVERFLOW);
    EXPECT_EQ(call("Add", {Variant(1), Variant(2)}), DISP_E_BADPARAMCOUNT);
    // Only the first call got as far as Add. A bad type, an overflow and a missing argument are
    // all found before the member runs.
    EXPECT_EQ(target.Calls, 1);
}

TEST_F(DispatchTableTest, UnknownAndUnboundMembersAreNotFound) {
    DispParams none;
    EXPECT_EQ(table.Invoke(&target, 1234, DISPATCH_METHOD, none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // Id 10 is Spare, which is declared but not bound. It gets the same answer as the id 1234,
    // which no member has.
    EXPECT_EQ(table.Invoke(&target, 10, DISPATCH_METHOD, none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // A method cannot be put, a property without the flag of its accessor is not called.
    EXPECT_EQ(put("Add", Variant(1)), DISP_E_MEMBERNOTFOUND);
    // Id 2 is Caption, which has only get and put accessors, so the method flag alone finds
    // nothing to call.
    EXPECT_EQ(table.Invoke(&target, 2, DISPATCH_METHOD, none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchTableTest, FailuresCarryTheErrorObject) {
    ExcepInfo excep;
    // The result becomes DISP_E_EXCEPTION because an error object was left. The code Fail itself
    // returned moves into SCode.
    EXPECT_EQ(call("Fail", {Variant("disk on fire")}, nullptr, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.SCode, E_UNEXPECTED);
    EXPECT_EQ(excep.Description, "disk on fire");
    EXPECT_EQ(excep.Source, "Test.Target");
    // A failure without an error object reaches the caller as it is, and a stale error object
    // of an earlier call is not reused.
    SetErrorInfo(ErrorInfo{{}, QStringLiteral("old"), QStringLiteral("stale"), {}, 0});
    // A table that picked up the stale object would answer DISP_E_EXCEPTION here instead of
    // E_NOTIMPL.
    EXPECT_EQ(call("Refuse", {}, nullptr, &excep), E_NOTIMPL);
}

TEST_F(DispatchTableTest, PropertiesGetAndPut) {
    Variant result;
    EXPECT_EQ(call("Caption", {}, &result), S_OK);
    EXPECT_EQ(result, Variant("start"));
    EXPECT_EQ(put("Caption", Variant(std::int32_t(12))), S_OK);
    EXPECT_EQ(target.Caption, "12");
    EXPECT_EQ(put("Caption", Variant(QString())), S_OK);
    EXPECT_EQ(call("Caption", {}, &result), S_OK);
    EXPECT_EQ(result, Variant::nullString());  // an empty text is given out as a null BSTR

    // Indexed property; OLE_COLOR takes signed and unsigned forms of the same bits.
    EXPECT_EQ(put("Cell", Variant(4294967295.0), {Variant(1), Variant(0)}), S_OK);
    EXPECT_EQ(target.Grid[1][0], -1);
    EXPECT_EQ(put("Cell", Variant(4294967296.0), {Variant(1), Variant(0)}), DISP_E_OVERFLOW);
    EXPECT_EQ(call("Cell", {Variant(1), Variant(0)}, &result), S_OK);
    // The colour comes back in the signed form, although it was put as a large positive number.
    EXPECT_EQ(result, Variant(std::int32_t(-1)));

    // Enumerations travel as 32-bit integers.
    EXPECT_EQ(put("Shade", Variant("1")), S_OK);
    EXPECT_EQ(target.Shade, shDark);
}

TEST_F(DispatchTableTest, ObjectsGoToPutByReference) {
    const auto font = std::make_shared<FakeFont>();
    // With both put flags set, an object goes to SetRef_Font and not to Set_Font, which FontByRef
    // shows.
    EXPECT_EQ(
        put("Font", Variant(DispatchPtr(font)), {}, DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF),
        S_OK);
    EXPECT_TRUE(target.FontByRef);
    EXPECT_EQ(target.Font, font);
    EXPECT_EQ(put("Font", Variant(std::int32_t(3))), DISP_E_TYPEMISMATCH);
    Variant result;
    EXPECT_EQ(call("Font", {}, &result), S_OK);
    EXPECT_EQ(*result.get<DispatchPtr>(), font);
}

TEST_F(DispatchTableTest, OutParametersWriteThroughReferences) {
    std::int32_t x = 0;
    Variant y;
    // An integer reference and a variant reference both serve as an out parameter. The variant
    // starts out empty and takes the type of the value written, a 32-bit integer.
    EXPECT_EQ(call("Corners", {Variant(Int32Ref{&x}), Variant(VariantRef{&y})}), S_OK);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, Variant(std::int32_t(4)));
    // Plain values give the member nowhere to write its results.
    EXPECT_EQ(call("Corners", {Variant(1), Variant(2)}), DISP_E_TYPEMISMATCH);
}

TEST(DispatchTableSetupTest, RejectsListsThatDoNotMatch) {
    // Each list breaks one rule: accessors the slot does not have, a name no slot has, one id
    // given to two members, and an unknown word after a parameter type.
    const MemberDecl wrongAccessors[] = {{"Add", 1, akGet | akPut, "", "I4"}};
    const MemberDecl notInTable[] = {{"Other", 1, akMethod, "", ""}};
    const MemberDecl twice[] = {{"Add", 1, akMethod, "A I4, B I2, Twice BOOL", ""},
                                {"Fail", 1, akMethod, "Message BSTR", ""}};
    const MemberDecl badType[] = {{"Add", 1, akMethod, "A I4 sometimes", ""}};
    // The arrays differ in length and so in type. As spans they share one type and can stand in
    // one loop.
    for (auto list :
         {std::span<const MemberDecl>(wrongAccessors), std::span<const MemberDecl>(notInTable),
          std::span<const MemberDecl>(twice), std::span<const MemberDecl>(badType)})
        EXPECT_THROW(readMemberList(list, kSlots), std::invalid_argument);

    // A typed member whose signature differs from its declaration is refused.
    const MemberDecl shortAdd[] = {{"Add", 1, akMethod, "A I4, B I4, Twice BOOL", ""}};
    const Binding add[] = {bind<&Target::Add>("Add", akMethod)};
    EXPECT_THROW(DispatchTable(readMemberList(shortAdd, kSlots), add), std::invalid_argument);
    const Binding twiceBound[] = {bind<&Target::Refuse>("Refuse", akMethod),
                                  bind<&Target::Refuse>("Refuse", akMethod)};
    EXPECT_THROW(DispatchTable(readMemberList(kMembers, kSlots), twiceBound),
                 std::invalid_argument);
}

}  // namespace
