/*
 * Compares the static description of the interface with fixed expectations, without creating an
 * ImageBox. The function table gives the order and accessors of the members, while the member list
 * gives names, identifiers, slots and parameter types. A DispatchTable built from the member list
 * is then asked to turn names into identifiers. Adding or moving a member means updating the
 * counts and positions expected here.
 */
#include "imagebox/ZimbrelImpl1/IImageBox.h"
#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"
#include "platform/com/DispatchTable.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace pixmoor::imagebox;
using namespace pixmoor::com;

namespace {

TEST(IImageBoxTest, FunctionTableHoldsEveryMemberOnce) {
    const auto vtable = IImageBoxVtable();
    EXPECT_EQ(vtable.size(), 349u);
    EXPECT_EQ(accessorCount(vtable), 523);
    QSet<QString> names;
    // Names are folded to lower case because lookup ignores case. Two names that differ in case
    // alone would collapse into one entry and bring the count below 349.
    for (const VtableSlot& slot : vtable)
        names.insert(QString::fromLatin1(slot.Name).toLower());
    EXPECT_EQ(names.size(), 349);
    EXPECT_STREQ(vtable.front().Name, "CreateWnd");
    EXPECT_STREQ(vtable.back().Name, "ReadMetaData");
    // The twenty custom fields stand in number order between FFO_LocalCaption and FFO_ImageNotes.
    const auto at = [&](const char* name) {
        return std::find_if(vtable.begin(), vtable.end(),
                            [&](const VtableSlot& s) { return qstrcmp(s.Name, name) == 0; }) -
               vtable.begin();
    };
    EXPECT_EQ(at("FFO_CustomField1"), at("FFO_LocalCaption") + 1);
    EXPECT_EQ(at("FFO_CustomField20"), at("FFO_CustomField1") + 19);
    EXPECT_EQ(at("FFO_ImageNotes"), at("FFO_CustomField20") + 1);
    EXPECT_EQ(vtable[at("TextFont")].Accessors, akGet | akPut | akPutRef);
}

TEST(IImageBoxTest, DeclaredMembersResolveByName) {
    const DispatchTable table(IImageBoxMembers(), {});
    struct Case {
        const char* Name;
        DispId Id;
    };
    // The negative identifiers are standard OLE ones, such as -512 for the font and -552 for the
    // about box; the positive ones belong to this interface. Several names are spelt in another
    // case on purpose.
    const Case cases[] = {
        {"LoadFromFile", 15},       {"loadfromfile", 15}, {"TEXTFONT", -512},
        {"Enabled", -514},          {"AboutBox", -552},   {"MergeReverse", 2},
        {"HasScrollBarHoriz", 3},   {"ResizeFit", 316},   {"HTTPUserAgent", 319},
        {"GetSelectionCoords", 94}, {"CreateWnd", 1},     {"Invert", 297},
    };
    for (const Case& c : cases) {
        std::vector<DispId> ids;
        EXPECT_EQ(table.GetIDsOfNames({QString::fromLatin1(c.Name)}, ids), S_OK) << c.Name;
        EXPECT_EQ(ids.front(), c.Id) << c.Name;
    }
    std::vector<DispId> ids;
    EXPECT_EQ(table.GetIDsOfNames({QStringLiteral("PrintSource")}, ids), DISP_E_UNKNOWNNAME);

    // Every declared member resolves to its own identifier.
    for (const MemberInfo& member : IImageBoxMembers()) {
        // Asking in upper case makes two members that differ in case alone answer with one
        // identifier, and the comparison below then fails for one of them.
        ASSERT_EQ(table.GetIDsOfNames({member.Name.toUpper()}, ids), S_OK)
            << member.Name.toStdString();
        EXPECT_EQ(ids.front(), member.Id);
    }
}

TEST(IImageBoxTest, MembersUseTheTypeLibrarysTypes) {
    QSet<QString> enums;
    for (const TypeLibEnum& e : TypeLibraryEnums())
        enums.insert(QString::fromLatin1(e.Name));
    int ansi = 0;
    for (const MemberInfo& member : IImageBoxMembers()) {
        ansi += member.Ansi;
        for (const AccessorInfo& accessor : member.Accessors) {
            // The result type is appended to a copy of the parameters, so return values go through
            // the same check as arguments.
            std::vector<ParamInfo> all = accessor.Params;
            if (accessor.Result)
                all.push_back(*accessor.Result);
            for (const ParamInfo& p : all) {
                // An enum type missing from the type library would leave its name without a
                // definition.
                if (p.Type == ParamType::Enum) {
                    EXPECT_TRUE(enums.contains(p.TypeName)) << member.Name.toStdString();
                }
            }
        }
    }
    // PostImage, AddFormVar, AddCursor, HelpKeyword, FFO_Save, FFO_Load, ExifName,
    // ExifValueByIndex and ExifValueByName pass their texts through the ANSI code page, and so
    // do PrintTitle, PrinterName, SelectPrinterByName, TwainDeviceName and TwainAppName.
    EXPECT_EQ(ansi, 14);
    const auto& members = IImageBoxMembers();
    EXPECT_TRUE(
        std::is_sorted(members.begin(), members.end(),
                       [](const MemberInfo& a, const MemberInfo& b) { return a.Slot < b.Slot; }));
}

}  // namespace
