/*
 * Keeps one font description and offers it through typed accessors and through dispatch calls by
 * name or identifier. GetIDsOfNames and Invoke hand over to a table shared by the font objects,
 * which leads back to the Get_ and Set_ methods of the font passed in. The setters go through
 * change(), which stores a value only when it differs and then calls changed() to tell the
 * listeners. assign() does the same for a whole description at once. Bold has no field of its own:
 * it is read from the weight and written to it.
 */
#include "platform/com/OleFont.h"

#include <cmath>
#include <vector>

namespace pixmoor::com {

namespace {

constexpr VtableSlot kFontSlots[] = {
    {"Name", akGet | akPut},   {"Size", akGet | akPut},      {"Bold", akGet | akPut},
    {"Italic", akGet | akPut}, {"Underline", akGet | akPut}, {"Strikethrough", akGet | akPut},
    {"Weight", akGet | akPut}, {"Charset", akGet | akPut},
};
// The second column is the dispatch identifier. Name has 0, the value property, so coercing a font
// to a text through VariantChangeType gives its name.
constexpr MemberDecl kFontMembers[] = {
    {"Name", 0, akGet | akPut, "", "BSTR"},      {"Size", 2, akGet | akPut, "", "R8"},
    {"Bold", 3, akGet | akPut, "", "BOOL"},      {"Italic", 4, akGet | akPut, "", "BOOL"},
    {"Underline", 5, akGet | akPut, "", "BOOL"}, {"Strikethrough", 6, akGet | akPut, "", "BOOL"},
    {"Weight", 7, akGet | akPut, "", "I2"},      {"Charset", 8, akGet | akPut, "", "I2"},
};

const DispatchTable& fontTable() {
    static const Binding bindings[] = {
        bind<&OleFont::Get_Name>("Name", akGet),
        bind<&OleFont::Set_Name>("Name", akPut),
        bind<&OleFont::Get_Size>("Size", akGet),
        bind<&OleFont::Set_Size>("Size", akPut),
        bind<&OleFont::Get_Bold>("Bold", akGet),
        bind<&OleFont::Set_Bold>("Bold", akPut),
        bind<&OleFont::Get_Italic>("Italic", akGet),
        bind<&OleFont::Set_Italic>("Italic", akPut),
        bind<&OleFont::Get_Underline>("Underline", akGet),
        bind<&OleFont::Set_Underline>("Underline", akPut),
        bind<&OleFont::Get_Strikethrough>("Strikethrough", akGet),
        bind<&OleFont::Set_Strikethrough>("Strikethrough", akPut),
        bind<&OleFont::Get_Weight>("Weight", akGet),
        bind<&OleFont::Set_Weight>("Weight", akPut),
        bind<&OleFont::Get_Charset>("Charset", akGet),
        bind<&OleFont::Set_Charset>("Charset", akPut),
    };
    // Built on the first call and then shared. It holds no font, which is why Invoke passes `this`
    // along with each call.
    static const DispatchTable table(readMemberList(kFontMembers, kFontSlots), bindings);
    return table;
}

}  // namespace

int OleFont::heightFromSize(double points) {
    // One point is 96/72 pixels, so 8.25 points give 11 and the result is -11. Halves round away
    // from zero.
    return -int(std::lround(points * 96.0 / 72.0));
}

double OleFont::sizeFromHeight(int height) {
    // Sizes are kept to the ten-thousandth of a point, as the font object stores them.
    return std::round(std::abs(height) * 72.0 / 96.0 * 10000.0) / 10000.0;
}

void OleFont::assign(const Description& description) {
    if (font_ == description)
        return;
    // Stored before the listeners are called, so that they read the new description.
    font_ = description;
    changed();
}

int OleFont::listen(std::function<void()> onChanged) {
    // Keys count up from 1 and are not handed out again after a removal, so an old key cannot
    // remove a later listener. The new listener is not called until the next change.
    listeners_.emplace(nextKey_, std::move(onChanged));
    return nextKey_++;
}

void OleFont::unlisten(int key) {
    listeners_.erase(key);
}

void OleFont::changed() {
    // A listener may unlisten while being told; call a snapshot.
    std::vector<std::function<void()>> calls;
    // The map is walked in key order, so listeners hear of a change in the order they registered.
    // One removed during the round is still called in it if its turn has not come; one added waits
    // for the next change.
    for (const auto& [key, call] : listeners_)
        calls.push_back(call);
    for (const auto& call : calls)
        call();
}

template <typename T>
HRESULT OleFont::change(T Description::*field, T value) {
    // Setting the value already held succeeds without telling anyone, which also ends the loop
    // when a listener writes the same value back.
    if (!(font_.*field == value)) {
        font_.*field = std::move(value);
        changed();
    }
    return S_OK;
}

HRESULT OleFont::GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) {
    return fontTable().GetIDsOfNames(names, ids);
}

HRESULT OleFont::Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                        ExcepInfo* excepInfo, std::uint32_t* argErr) {
    return fontTable().Invoke(this, id, flags, params, result, excepInfo, argErr);
}

HRESULT OleFont::Get_Name(QString& value) {
    value = font_.Name;
    return S_OK;
}
HRESULT OleFont::Set_Name(const QString& value) {
    return change(&Description::Name, value);
}
HRESULT OleFont::Get_Size(double& value) {
    value = font_.Size;
    return S_OK;
}
HRESULT OleFont::Set_Size(double value) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(value > 0))
        return E_INVALIDARG;
    // Rounded before the comparison in change(), so 8.25001 counts as the 8.25 already held and
    // tells no one.
    return change(&Description::Size, std::round(value * 10000.0) / 10000.0);
}
HRESULT OleFont::Get_Bold(bool& value) {
    value = bold();
    return S_OK;
}
HRESULT OleFont::Set_Bold(bool value) {
    // The exact weight is lost: True turns 900 into 700, and False turns 300 into 400.
    return change(&Description::Weight, std::int16_t(value ? 700 : 400));
}
HRESULT OleFont::Get_Italic(bool& value) {
    value = font_.Italic;
    return S_OK;
}
HRESULT OleFont::Set_Italic(bool value) {
    return change(&Description::Italic, value);
}
HRESULT OleFont::Get_Underline(bool& value) {
    value = font_.Underline;
    return S_OK;
}
HRESULT OleFont::Set_Underline(bool value) {
    return change(&Description::Underline, value);
}
HRESULT OleFont::Get_Strikethrough(bool& value) {
    value = font_.Strikethrough;
    return S_OK;
}
HRESULT OleFont::Set_Strikethrough(bool value) {
    return change(&Description::Strikethrough, value);
}
HRESULT OleFont::Get_Weight(std::int16_t& value) {
    value = font_.Weight;
    return S_OK;
}
HRESULT OleFont::Set_Weight(std::int16_t value) {
    if (value < 0 || value > 1000)
        return E_INVALIDARG;
    return change(&Description::Weight, value);
}
HRESULT OleFont::Get_Charset(std::int16_t& value) {
    value = font_.Charset;
    return S_OK;
}
HRESULT OleFont::Set_Charset(std::int16_t value) {
    return change(&Description::Charset, value);
}

}  // namespace pixmoor::com
