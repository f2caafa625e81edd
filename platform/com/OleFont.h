#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchTable.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace pixmoor::com {

// The standard font object (IFontDisp): name, size in points, bold, italic, underline,
// strikethrough, weight and character set, reached by their standard dispatch identifiers
// (Name is the value property). Whoever is bound to the font follows its changes.
class OleFont : public IDispatch {
public:
    static constexpr ParamType kParamType = ParamType::Font;

    struct Description {
        QString Name = QStringLiteral("MS Sans Serif");
        double Size = 8.25;  // points
        std::int16_t Weight = 400;
        std::int16_t Charset = 0;
        bool Italic = false;
        bool Underline = false;
        bool Strikethrough = false;
        bool operator==(const Description&) const = default;
    };

    OleFont() = default;
    explicit OleFont(Description description) : font_(std::move(description)) {}

    const Description& description() const { return font_; }
    // Replaces the whole description; listeners hear of it when it changed.
    void assign(const Description& description);

    // Bold is a weight of 700 or more; setting it gives 700 or 400.
    bool bold() const { return font_.Weight >= 700; }

    // Registers a function called after every change; the returned key removes it.
    int listen(std::function<void()> onChanged);
    void unlisten(int key);

    // Points and the character height in pixels at 96 dots per inch (negative: the height of
    // the characters without internal leading).
    static int heightFromSize(double points);
    static double sizeFromHeight(int height);

    HRESULT GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) override;
    HRESULT Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo, std::uint32_t* argErr) override;

    // The typed accessors behind the dispatch table.
    HRESULT Get_Name(QString& value);
    HRESULT Set_Name(const QString& value);
    HRESULT Get_Size(double& value);
    HRESULT Set_Size(double value);
    HRESULT Get_Bold(bool& value);
    HRESULT Set_Bold(bool value);
    HRESULT Get_Italic(bool& value);
    HRESULT Set_Italic(bool value);
    HRESULT Get_Underline(bool& value);
    HRESULT Set_Underline(bool value);
    HRESULT Get_Strikethrough(bool& value);
    HRESULT Set_Strikethrough(bool value);
    HRESULT Get_Weight(std::int16_t& value);
    HRESULT Set_Weight(std::int16_t value);
    HRESULT Get_Charset(std::int16_t& value);
    HRESULT Set_Charset(std::int16_t value);

private:
    template <typename T>
    HRESULT change(T Description::*field, T value);
    void changed();

    Description font_;
    std::map<int, std::function<void()>> listeners_;
    int nextKey_ = 1;
};

using OleFontPtr = std::shared_ptr<OleFont>;

}  // namespace pixmoor::com
