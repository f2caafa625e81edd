/*
 * Checks the table behind MetaDataMembers() from two sides. The first test walks the whole table
 * for rules that hold for every row, such as unique names and identifiers, and then pins the field
 * numbers that several names share or count up from. The second test takes chosen rows and
 * compares their complete signature with expected values. Both reach single rows by name through
 * Find, so a renamed member shows up as a missing row.
 */
#include "imagebox/ZimbrelImpl1/MetaDataMembers.h"
#include "imagebox/jpegextra/TFileInfo.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

namespace pixmoor::imagebox {
namespace {

// A linear scan that stops at the first match. A second row of the same name would stay hidden
// here, which is one reason the first test insists on unique names. An unknown name gives null.
const TMemberEntry* Find(const char* name) {
    for (const TMemberEntry& m : MetaDataMembers())
        if (QLatin1String(m.Name) == QLatin1String(name))
            return &m;
    return nullptr;
}

TEST(MetaDataMembersTest, EveryMemberHasItsOwnNameAndDispatchIdentifier) {
    QSet<QString> names;
    QSet<std::int32_t> ids;
    // The sets drop duplicates, so their sizes equal the table size further down only when no name
    // and no identifier occurs twice.
    for (const TMemberEntry& m : MetaDataMembers()) {
        names.insert(QLatin1String(m.Name));
        ids.insert(m.DispId);
        // Properties have a value type; a put without a get does not exist.
        EXPECT_TRUE((m.Kind & mkMethod) || (m.Kind & mkGet)) << m.Name;
        EXPECT_FALSE((m.Kind & mkMethod) && (m.Kind & (mkGet | mkPut))) << m.Name;
        // A method may have no value type, as FFO_Load does, or return a value, as
        // ExifSetAttribute does with Bool; a property without a type fails.
        EXPECT_TRUE((m.Kind & mkMethod) || m.Type != TMemberType::None) << m.Name;
    }
    EXPECT_EQ(names.size(), qsizetype(MetaDataMembers().size()));
    EXPECT_EQ(ids.size(), qsizetype(MetaDataMembers().size()));
    // The exact row count is pinned, so adding or removing a member means changing this number
    // too.
    EXPECT_EQ(MetaDataMembers().size(), 92u);
    // The custom fields run 227 .. 246: field n is 226 + n.
    for (int n = 1; n <= 20; ++n) {
        // The temporary byte array lives until the end of this full expression, so the name
        // pointer stays valid while Find runs.
        const TMemberEntry* field = Find(QStringLiteral("FFO_CustomField%1").arg(n).toLatin1().constData());
        ASSERT_NE(field, nullptr) << n;
        EXPECT_EQ(field->DispId, 226 + n);
        // The field numbers must be consecutive: n = 1 gives CustomField1 itself and n = 20 gives
        // CustomField1 + 19.
        EXPECT_EQ(field->Field, TFileInfo::CustomField1 + n - 1);
    }
    // The second names reach the fields of the first ones.
    for (const auto& [second, first] : {std::pair{"FFO_Title", "FFO_ObjectName"},
                                        {"FFO_Author", "FFO_Byline"},
                                        {"FFO_AuthorsPosition", "FFO_BylineTitle"}})
        EXPECT_EQ(Find(second)->Field, Find(first)->Field) << second;
    EXPECT_EQ(Find("FFO_TimeCreated")->Field, TFileInfo::TimeCreated);
    // This member is a method, not a property, yet its row still names the field it belongs to.
    EXPECT_EQ(Find("FFO_SuppCatInsert")->Field, TFileInfo::SupplementalCategories);
}

TEST(MetaDataMembersTest, SignaturesAndAnsiMarks) {
    const struct {
        const char* name;
        std::int32_t id;
        // Compared as a whole, not bit by bit: mkGet alone marks a read-only property such as
        // ExifName, and an extra put bit would fail the row.
        std::uint8_t kind;
        TMemberType type;
        bool ansiResult;
        int params;
        // Looked at only when params is above 0; in rows without parameters the false is a filler.
        bool firstParamAnsi;
    } cases[] = {
        {"FFO_CustomField7", 233, mkGet | mkPut, TMemberType::BStr, false, 0, false},
        {"FFO_Urgency", 112, mkGet | mkPut, TMemberType::I4, false, 0, false},
        {"FFO_TimeCreated", 220, mkGet | mkPut, TMemberType::Date, false, 0, false},
        {"FFO_Keywords", 115, mkGet | mkPut, TMemberType::BStr, false, 1, false},
        {"FFO_SuppCatInsert", 126, mkMethod, TMemberType::None, false, 2, false},
        {"FFO_Load", 129, mkMethod, TMemberType::None, false, 1, true},
        {"ExifValueByName", 156, mkGet, TMemberType::BStr, true, 1, true},
        {"ExifName", 157, mkGet, TMemberType::BStr, true, 1, false},
        {"ExifSetAttribute", 306, mkMethod, TMemberType::Bool, false, 2, false},
        {"ExifStringToDate", 310, mkMethod, TMemberType::Date, false, 1, false},
        {"OverwriteMetaData", 174, mkMethod, TMemberType::None, false, 1, false},
        {"ReadMetaData", 346, mkMethod, TMemberType::None, false, 1, false},
        {"KeepICCProfile", 338, mkGet | mkPut, TMemberType::Bool, false, 0, false},
    };
    for (const auto& c : cases) {
        const TMemberEntry* m = Find(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->DispId, c.id) << c.name;
        EXPECT_EQ(m->Kind, c.kind) << c.name;
        EXPECT_EQ(m->Type, c.type) << c.name;
        EXPECT_EQ(m->AnsiResult, c.ansiResult) << c.name;
        // Fatal on a mismatch, because Params[0] is read next and must exist.
        ASSERT_EQ(m->ParamCount(), c.params) << c.name;
        if (c.params > 0) {
            EXPECT_EQ(m->Params[0].Ansi, c.firstParamAnsi) << c.name;
        }
    }
}

}  // namespace
}  // namespace pixmoor::imagebox
