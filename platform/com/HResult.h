/*
 * Defines the result codes, call flags and reserved identifiers shared by the automation code.
 * Results are signed 32-bit numbers whose sign alone tells failure from success.
 */
#pragma once

#include <cstdint>

namespace pixmoor::com {

// Results of automation calls, with the values and names hosts compare against.
using HRESULT = std::int32_t;
using DispId = std::int32_t;

// Codes with the top bit set turn negative: 0x80004005 becomes -2147467259, which FAILED
// recognises.
constexpr HRESULT hresult(std::uint32_t code) {
    return static_cast<HRESULT>(code);
}

constexpr HRESULT S_OK = 0;
// Passes SUCCEEDED like S_OK, so code that must tell them apart has to compare with S_OK.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_UNEXPECTED = hresult(0x8000FFFFu);
constexpr HRESULT E_NOTIMPL = hresult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = hresult(0x80004002u);
constexpr HRESULT E_POINTER = hresult(0x80004003u);
constexpr HRESULT E_FAIL = hresult(0x80004005u);
constexpr HRESULT E_INVALIDARG = hresult(0x80070057u);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresult(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresult(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = hresult(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = hresult(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = hresult(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = hresult(0x80020007u);
constexpr HRESULT DISP_E_BADVARTYPE = hresult(0x80020008u);
// DispatchTable::Invoke returns this in place of the member's own code when an error object was
// left.
constexpr HRESULT DISP_E_EXCEPTION = hresult(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = hresult(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = hresult(0x8002000Bu);
constexpr HRESULT DISP_E_BADPARAMCOUNT = hresult(0x8002000Eu);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154u);
constexpr HRESULT CONNECT_E_NOCONNECTION = hresult(0x80040200u);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = hresult(0x80040202u);

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// Invoke flags.
constexpr std::uint16_t DISPATCH_METHOD = 1;
// The flags are single bits that callers may combine, so they are tested with a mask. Their values
// equal those of AccessorKind.
constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;
constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 8;

// Reserved dispatch identifiers.
constexpr DispId DISPID_UNKNOWN = -1;
constexpr DispId DISPID_VALUE = 0;
// Being negative, it cannot collide with a parameter position, which starts at 0.
constexpr DispId DISPID_PROPERTYPUT = -3;

}  // namespace pixmoor::com
