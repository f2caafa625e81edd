/*
 * Saves the properties of one object into a property bag and loads a changed copy of that bag into
 * another. Settings supplies one property of each kind that matters: plain read-write, read-only,
 * indexed, VARIANT and one left out by name. Its IDispatch methods pass everything on to a shared
 * DispatchTable, so saving and loading go through the same conversions as outside calls. Loading
 * must pass over entries it cannot use and still take the rest.
 */
#include "platform/com/DispatchTable.h"
#include "platform/com/PropertyBag.h"

#include <gtest/gtest.h>

using namespace pixmoor::com;

namespace {

// An object with properties of each kind the property-bag form meets.
class Settings : public IDispatch {
public:
    // The source gets other values for Width, Title and Flag than these, so a loaded property can
    // be told from an untouched one.
    std::int32_t Width = 1;
    QString Title = QStringLiteral("t");
    QString Secret = QStringLiteral("s");
    bool Flag = false;
    std::int32_t Grid = 0;

    HRESULT Get_Width(std::int32_t& v) { return v = Width, S_OK; }
    // Refuses negative widths and leaves the old value in place. The load test uses this to make a
    // single entry fail.
    HRESULT Set_Width(std::int32_t v) { return v < 0 ? E_INVALIDARG : (Width = v, S_OK); }
    HRESULT Get_Title(QString& v) { return v = Title, S_OK; }
    HRESULT Set_Title(const QString& v) { return Title = v, S_OK; }
    HRESULT Get_Secret(QString& v) { return v = Secret, S_OK; }
    HRESULT Set_Secret(const QString& v) { return Secret = v, S_OK; }
    HRESULT Get_Flag(bool& v) { return v = Flag, S_OK; }
    HRESULT Set_Flag(bool v) { return Flag = v, S_OK; }
    // Has no setter, so a saved value could never be loaded again and the bag leaves it out.
    HRESULT Get_Count(std::int32_t& v) { return v = 7, S_OK; }
    // Needs an index, for which a bag of names and values has no room.
    HRESULT Get_Cell(std::int32_t i, std::int32_t& v) { return v = Grid + i, S_OK; }
    HRESULT Set_Cell(std::int32_t, std::int32_t v) { return Grid = v, S_OK; }
    HRESULT Get_Data(Variant& v) { return v = Variant(std::int32_t(1)), S_OK; }
    HRESULT Set_Data(const Variant&) { return S_OK; }

    // The table is built on the first call and shared by all Settings objects. It holds no object
    // state, and Invoke passes in the object to work on.
    static const DispatchTable& table() {
        // The names and accessors here must agree with the members and bindings below, or building
        // the table throws.
        static constexpr VtableSlot slots_[] = {{"Width", akGet | akPut},  {"Title", akGet | akPut},
                                                {"Secret", akGet | akPut}, {"Flag", akGet | akPut},
                                                {"Count", akGet},          {"Cell", akGet | akPut},
                                                {"Data", akGet | akPut}};
        static constexpr MemberDecl members[] = {{"Width", 1, akGet | akPut, "", "I4"},
                                                 {"Title", 2, akGet | akPut, "", "BSTR"},
                                                 {"Secret", 3, akGet | akPut, "", "BSTR"},
                                                 {"Flag", 4, akGet | akPut, "", "BOOL"},
                                                 {"Count", 5, akGet, "", "I4"},
                                                 {"Cell", 6, akGet | akPut, "I I4", "I4"},
                                                 {"Data", 7, akGet | akPut, "", "VARIANT"}};
        // Each accessor declared above has its binding here, so no property is missing from the
        // bag merely because it cannot be called.
        static const Binding bindings[] = {bind<&Settings::Get_Width>("Width", akGet),
                                           bind<&Settings::Set_Width>("Width", akPut),
                                           bind<&Settings::Get_Title>("Title", akGet),
                                           bind<&Settings::Set_Title>("Title", akPut),
                                           bind<&Settings::Get_Secret>("Secret", akGet),
                                           bind<&Settings::Set_Secret>("Secret", akPut),
                                           bind<&Settings::Get_Flag>("Flag", akGet),
                                           bind<&Settings::Set_Flag>("Flag", akPut),
                                           bind<&Settings::Get_Count>("Count", akGet),
                                           bind<&Settings::Get_Cell>("Cell", akGet),
                                           bind<&Settings::Set_Cell>("Cell", akPut),
                                           bind<&Settings::Get_Data>("Data", akGet),
                                           bind<&Settings::Set_Data>("Data", akPut)};
        static const DispatchTable t(readMemberList(members, slots_), bindings);
        return t;
    }
    HRESULT GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) override {
        return table().GetIDsOfNames(names, ids);
    }
    HRESULT Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excep, std::uint32_t* argErr) override {
        return table().Invoke(this, id, flags, params, result, excep, argErr);
    }
};

TEST(PropertyBagTest, SavesAndLoadsSimpleReadWriteProperties) {
    Settings source;
    source.Width = 42;
    source.Title = QStringLiteral("Pixmoor");
    source.Flag = true;
    // Written in capitals while the member is "Secret": names to leave out match whatever their
    // case.
    const QSet<QString> leftOut{QStringLiteral("SECRET")};
    const PropertyBag bag = savePropertyBag(source, Settings::table().members(), leftOut);
    ASSERT_EQ(bag.size(), 3);  // no read-only, indexed, VARIANT or left-out property
    EXPECT_EQ(bag[0].first, "Width");
    // Entries keep the order of the member list, so Width, Title and Flag stand at 0, 1 and 2.
    EXPECT_EQ(bag[2].second, Variant(true));

    Settings target;
    PropertyBag stored = bag;
    // Even a bag that does contain the left-out property must not be able to set it, so loading
    // needs the same list of names as saving.
    stored.append({QStringLiteral("secret"), Variant("leaked")});
    stored.append({QStringLiteral("Unknown"), Variant(1)});
    // The text converts to the integer -5 without trouble, and only then does Set_Width refuse it.
    stored[0].second = Variant("-5");  // refused by the property: skipped, the rest loads
    // Of the five entries Title and Flag count. Width is refused, secret is left out and Unknown
    // has no member.
    EXPECT_EQ(loadPropertyBag(target, Settings::table().members(), stored, leftOut), 2);
    // Still the starting value, neither the saved 42 nor the refused -5.
    EXPECT_EQ(target.Width, 1);
    EXPECT_EQ(target.Title, "Pixmoor");
    EXPECT_TRUE(target.Flag);
    EXPECT_EQ(target.Secret, "s");
}

}  // namespace
