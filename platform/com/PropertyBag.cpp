/*
 * Turns the simple properties of an object into named values and puts them back through its
 * dispatch interface. Saving and loading choose their properties with the same filter,
 * forEachStored, so equal members and exclusions give the same set both ways. Failures of single
 * properties do not stop the rest.
 */
#include "platform/com/PropertyBag.h"

#include <QHash>

namespace pixmoor::com {

namespace {

// Variants, fonts and pictures can hold objects, which have no plain value to store.
bool isSimple(ParamType type) {
    switch (type) {
        case ParamType::Variant:
        case ParamType::Font:
        case ParamType::Picture:
            return false;
        default:
            return true;
    }
}

// The properties that take part in the property-bag form.
template <typename Visit>
void forEachStored(const std::vector<MemberInfo>& members, const QSet<QString>& leftOut,
                   Visit&& visit) {
    QSet<QString> skipped;
    for (const QString& name : leftOut)
        skipped.insert(name.toLower());
    for (const MemberInfo& member : members) {
        const AccessorInfo* get = member.accessor(akGet);
        const AccessorInfo* put = member.accessor(akPut);
        // A get with parameters is an indexed property, and one call without arguments could not
        // read it.
        if (!get || !put || !get->Params.empty() || !get->Result || !isSimple(get->Result->Type) ||
            skipped.contains(member.Name.toLower()))
            continue;
        visit(member);
    }
}

}  // namespace

PropertyBag savePropertyBag(IDispatch& object, const std::vector<MemberInfo>& members,
                            const QSet<QString>& leftOut) {
    PropertyBag bag;
    forEachStored(members, leftOut, [&](const MemberInfo& member) {
        DispParams none;
        Variant value;
        if (SUCCEEDED(
                object.Invoke(member.Id, DISPATCH_PROPERTYGET, none, &value, nullptr, nullptr)))
            bag.append({member.Name, value});
    });
    return bag;
}

int loadPropertyBag(IDispatch& object, const std::vector<MemberInfo>& members,
                    const PropertyBag& bag, const QSet<QString>& leftOut) {
    // Keyed by lower-case name; if the bag holds a name twice, the later value wins.
    QHash<QString, Variant> values;
    for (const auto& [name, value] : bag)
        values.insert(name.toLower(), value);
    int loaded = 0;
    // Properties are set in member order, not bag order, which matters where one setter changes
    // what another has set.
    forEachStored(members, leftOut, [&](const MemberInfo& member) {
        const auto it = values.constFind(member.Name.toLower());
        if (it == values.constEnd())
            return;
        DispParams params = DispParams::propertyPut({}, *it);
        if (SUCCEEDED(
                object.Invoke(member.Id, DISPATCH_PROPERTYPUT, params, nullptr, nullptr, nullptr)))
            ++loaded;
    });
    return loaded;
}

}  // namespace pixmoor::com
