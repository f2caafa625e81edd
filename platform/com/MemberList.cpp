/*
 * Turns compact text declarations into member descriptions and checks them against the interface's
 * function table. Each declaration is parsed into parameters and a type, expanded into one entry
 * per accessor, matched to its slot by name and finally sorted into slot order. A malformed or
 * inconsistent entry throws std::invalid_argument with the member's name at the front of the
 * message, so no partial list is returned.
 */
#include "platform/com/MemberList.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace pixmoor::com {

const AccessorInfo* MemberInfo::accessor(AccessorKind kind) const {
    for (const AccessorInfo& a : Accessors)
        if (a.Kind == kind)
            return &a;
    return nullptr;
}

int accessorCount(std::span<const VtableSlot> vtable) {
    int count = 0;
    // Each accessor is one bit, so a slot with get and put (2 | 4 = 6) adds 2.
    for (const VtableSlot& slot : vtable)
        count += std::popcount(unsigned(slot.Accessors));
    return count;
}

namespace {

[[noreturn]] void fail(const QString& member, const QString& what) {
    throw std::invalid_argument((member + QStringLiteral(": ") + what).toStdString());
}

ParamType typeOf(const QString& name) {
    static const QHash<QString, ParamType> kTypes = {
        {QStringLiteral("I2"), ParamType::I2},
        {QStringLiteral("I4"), ParamType::I4},
        {QStringLiteral("R4"), ParamType::R4},
        {QStringLiteral("R8"), ParamType::R8},
        {QStringLiteral("BSTR"), ParamType::Bstr},
        {QStringLiteral("BOOL"), ParamType::Bool},
        {QStringLiteral("DATE"), ParamType::Date},
        {QStringLiteral("VARIANT"), ParamType::Variant},
        {QStringLiteral("OLE_COLOR"), ParamType::OleColor},
        {QStringLiteral("IFontDisp"), ParamType::Font},
        {QStringLiteral("IPictureDisp"), ParamType::Picture},
    };
    // A name outside the table is taken as an enumeration, so a misspelt type is not rejected
    // here; it becomes ParamType::Enum and TypeName keeps the spelling.
    return kTypes.value(name, ParamType::Enum);
}

// "TYPE" or "TYPE (ANSI)" or "TYPE out", with an optional leading parameter name.
ParamInfo readParam(const QString& member, const QString& text, bool named) {
    // In "Index I4 out" the groups capture the name Index, the type I4 and the out marker.
    static const QRegularExpression kPattern(
        QStringLiteral(R"(^(?:(\w+)\s+)?(\w+)(\s+\(ANSI\))?(\s+out)?$)"));
    const auto match = kPattern.match(text.trimmed());
    // A name must be present exactly when the caller expects one: parameters need it, and a
    // property type or method result must not have it.
    if (!match.hasMatch() || match.captured(1).isEmpty() != !named)
        fail(member, QStringLiteral("bad parameter \"%1\"").arg(text));
    ParamInfo info;
    info.Name = match.captured(1);
    info.TypeName = match.captured(2);
    info.Type = typeOf(info.TypeName);
    info.Ansi = match.hasCaptured(3);
    info.Out = match.hasCaptured(4);
    if (info.Ansi && info.Type != ParamType::Bstr)
        fail(member, QStringLiteral("(ANSI) on a type other than BSTR"));
    return info;
}

std::vector<ParamInfo> readParams(const QString& member, const char* text) {
    std::vector<ParamInfo> params;
    const QString all = QString::fromLatin1(text).trimmed();
    // Splitting an empty text would give one empty part, which readParam rejects, so no parameters
    // is handled first.
    if (all.isEmpty())
        return params;
    for (const QString& part : all.split(QLatin1Char(',')))
        params.push_back(readParam(member, part, true));
    return params;
}

MemberInfo readMember(const MemberDecl& decl) {
    MemberInfo info;
    info.Name = QString::fromLatin1(decl.Name);
    info.Id = decl.Id;
    const std::vector<ParamInfo> params = readParams(info.Name, decl.Params);
    std::optional<ParamInfo> type;
    if (decl.Type && *decl.Type) {
        type = readParam(info.Name, QString::fromLatin1(decl.Type), false);
        // This becomes the name of a put's last parameter.
        type->Name = QStringLiteral("Value");
    }
    // The comparison is exact, so a declaration mixing the method bit with property bits fails the
    // next check.
    const bool isMethod = decl.Accessors == akMethod;
    if (!isMethod && (decl.Accessors & akMethod))
        fail(info.Name, QStringLiteral("a method cannot have property accessors"));
    if (!isMethod && !type)
        fail(info.Name, QStringLiteral("a property needs a type"));
    // The fixed order puts a get ahead of the puts, so DispatchTable::GetIDsOfNames, which reads
    // the first accessor, sees a readable property's index parameters without the put value.
    for (const AccessorKind kind : {akMethod, akGet, akPut, akPutRef}) {
        if (!(decl.Accessors & kind))
            continue;
        // The declared type is a result for a method or get but the last parameter for a put.
        // "Index I4" with type BSTR gives a get taking Index and returning BSTR, and a put taking
        // Index and Value.
        AccessorInfo accessor{kind, params, std::nullopt};
        if (kind == akMethod || kind == akGet)
            accessor.Result = type;
        else
            accessor.Params.push_back(*type);
        info.Accessors.push_back(std::move(accessor));
    }
    // One ANSI parameter or result in any accessor marks the whole member.
    for (const AccessorInfo& a : info.Accessors) {
        for (const ParamInfo& p : a.Params)
            info.Ansi = info.Ansi || p.Ansi;
        if (a.Result)
            info.Ansi = info.Ansi || a.Result->Ansi;
    }
    return info;
}

}  // namespace

std::vector<MemberInfo> readMemberList(std::span<const MemberDecl> members,
                                       std::span<const VtableSlot> vtable) {
    QHash<QString, int> slotIndex;
    for (int i = 0; i < int(vtable.size()); ++i)
        slotIndex.insert(QString::fromLatin1(vtable[i].Name), i);
    std::vector<MemberInfo> result;
    QSet<QString> names;
    QSet<DispId> ids;
    for (const MemberDecl& decl : members) {
        MemberInfo info = readMember(decl);
        // Slots are matched by exact case, unlike the duplicate check below.
        const auto slot = slotIndex.constFind(info.Name);
        if (slot == slotIndex.constEnd())
            fail(info.Name, QStringLiteral("not in the function table"));
        if (vtable[*slot].Accessors != decl.Accessors)
            fail(info.Name, QStringLiteral("accessors differ from the function table"));
        // Names are compared in lower case because dispatch lookup ignores case, so two names
        // differing only in case would be ambiguous.
        if (names.contains(info.Name.toLower()) || ids.contains(info.Id))
            fail(info.Name, QStringLiteral("name or dispatch identifier used twice"));
        names.insert(info.Name.toLower());
        ids.insert(info.Id);
        info.Slot = *slot;
        result.push_back(std::move(info));
    }
    // Names are unique by now, so no two members share a slot and the order is fully determined.
    // Table slots without a declaration are left out of the result.
    std::sort(result.begin(), result.end(),
              [](const MemberInfo& a, const MemberInfo& b) { return a.Slot < b.Slot; });
    return result;
}

}  // namespace pixmoor::com
