/*
 * Holds a constant table that describes the metadata members of the image box, and hands it out as
 * a read-only span for binding them by dispatch identifier. A row carries no behaviour: it gives
 * the name, the identifier, the accessor flags, the parameter and result types, and the number of
 * the record field behind the member, or -1 where no such number applies. Data flows one way, from
 * the table through the accessor to its caller, with no state to set up and no order of calls. The
 * field numbers come from TFileInfo, so a renumbering there reaches the rows on the next build.
 */
#include "imagebox/ZimbrelImpl1/MetaDataMembers.h"

#include "imagebox/jpegextra/TFileInfo.h"

namespace pixmoor::imagebox {

namespace {

using T = TMemberType;
using F = TFileInfo;

// Rows are grouped by family and the identifiers jump (129 is followed by 213, and 250 by 155), so
// a lookup cannot rely on sorted order or use an identifier as an index. Type alone does not tell
// which kind of field a row reaches: FFO_Caption and FFO_Keywords are both BStr, but the second
// takes an Index and has a list field. The custom fields count up from F::CustomField1, with + 6
// for FFO_CustomField7, so those twenty must stay consecutive in TFileInfo. FFO_Title, FFO_Author
// and FFO_AuthorsPosition carry the same field numbers as FFO_ObjectName, FFO_Byline and
// FFO_BylineTitle.
constexpr TMemberEntry kMembers[] = {
    // File Info fields.
    {"HasFileInfo", 95, mkGet, T::Bool, false, {}, -1},
    {"FFO_Caption", 96, mkGet | mkPut, T::BStr, false, {}, F::Caption},
    {"FFO_CaptionWriter", 97, mkGet | mkPut, T::BStr, false, {}, F::CaptionWriter},
    {"FFO_Headline", 98, mkGet | mkPut, T::BStr, false, {}, F::Headline},
    {"FFO_SpecialInstructions", 99, mkGet | mkPut, T::BStr, false, {}, F::SpecialInstructions},
    {"FFO_Category", 100, mkGet | mkPut, T::BStr, false, {}, F::Category},
    {"FFO_Byline", 101, mkGet | mkPut, T::BStr, false, {}, F::Byline},
    {"FFO_BylineTitle", 102, mkGet | mkPut, T::BStr, false, {}, F::BylineTitle},
    {"FFO_Credit", 103, mkGet | mkPut, T::BStr, false, {}, F::Credit},
    {"FFO_Source", 104, mkGet | mkPut, T::BStr, false, {}, F::Source},
    {"FFO_ObjectName", 105, mkGet | mkPut, T::BStr, false, {}, F::ObjectName},
    {"FFO_City", 106, mkGet | mkPut, T::BStr, false, {}, F::City},
    {"FFO_ProvinceState", 107, mkGet | mkPut, T::BStr, false, {}, F::ProvinceState},
    {"FFO_CountryName", 108, mkGet | mkPut, T::BStr, false, {}, F::CountryName},
    {"FFO_OTR", 109, mkGet | mkPut, T::BStr, false, {}, F::OTR},
    {"FFO_CopyrightNotice", 110, mkGet | mkPut, T::BStr, false, {}, F::CopyrightNotice},
    {"FFO_ImageURL", 111, mkGet | mkPut, T::BStr, false, {}, -1},
    {"FFO_Urgency", 112, mkGet | mkPut, T::I4, false, {}, -1},
    {"FFO_DateCreated", 113, mkGet | mkPut, T::Date, false, {}, F::DateCreated},
    {"FFO_CopyrightFlag", 114, mkGet | mkPut, T::Bool, false, {}, -1},
    {"FFO_Keywords", 115, mkGet | mkPut, T::BStr, false, {{"Index", T::I4}}, F::Keywords},
    {"FFO_KeywordsCount", 116, mkGet, T::I4, false, {}, F::Keywords},
    {"FFO_KeywordsAdd", 117, mkMethod, T::I4, false, {{"Keyword", T::BStr}}, F::Keywords},
    {"FFO_KeywordsDelete", 118, mkMethod, T::None, false, {{"Index", T::I4}}, F::Keywords},
    {"FFO_KeywordsClear", 119, mkMethod, T::None, false, {}, F::Keywords},
    {"FFO_KeywordsInsert", 120, mkMethod, T::None, false, {{"Index", T::I4}, {"Keyword", T::BStr}}, F::Keywords},
    {"FFO_SuppCat", 121, mkGet | mkPut, T::BStr, false, {{"Index", T::I4}}, F::SupplementalCategories},
    {"FFO_SuppCatCount", 122, mkGet, T::I4, false, {}, F::SupplementalCategories},
    {"FFO_SuppCatAdd", 123, mkMethod, T::I4, false, {{"Cat", T::BStr}}, F::SupplementalCategories},
    {"FFO_SuppCatDelete", 124, mkMethod, T::None, false, {{"Index", T::I4}}, F::SupplementalCategories},
    {"FFO_SuppCatClear", 125, mkMethod, T::None, false, {}, F::SupplementalCategories},
    {"FFO_SuppCatInsert", 126, mkMethod, T::None, false, {{"Index", T::I4}, {"Cat", T::BStr}}, F::SupplementalCategories},
    {"FFO_Clear", 127, mkMethod, T::None, false, {}, -1},
    {"FFO_Save", 128, mkMethod, T::None, false, {{"FileName", T::BStr, true}}, -1},
    {"FFO_Load", 129, mkMethod, T::None, false, {{"FileName", T::BStr, true}}, -1},
    {"FFO_EditStatus", 213, mkGet | mkPut, T::BStr, false, {}, F::EditStatus},
    {"FFO_FixtureIdentifier", 214, mkGet | mkPut, T::BStr, false, {}, F::FixtureIdentifier},
    {"FFO_DateReleased", 215, mkGet | mkPut, T::Date, false, {}, F::DateReleased},
    {"FFO_TimeReleased", 216, mkGet | mkPut, T::Date, false, {}, F::TimeReleased},
    {"FFO_ReferenceService", 217, mkGet | mkPut, T::BStr, false, {}, F::ReferenceService},
    {"FFO_ReferenceDate", 218, mkGet | mkPut, T::Date, false, {}, F::ReferenceDate},
    {"FFO_ReferenceNumber", 219, mkGet | mkPut, T::BStr, false, {}, F::ReferenceNumber},
    {"FFO_TimeCreated", 220, mkGet | mkPut, T::Date, false, {}, F::TimeCreated},
    {"FFO_OriginatingProgram", 221, mkGet | mkPut, T::BStr, false, {}, F::OriginatingProgram},
    {"FFO_ProgramVersion", 222, mkGet | mkPut, T::BStr, false, {}, F::ProgramVersion},
    {"FFO_ObjectCycle", 223, mkGet | mkPut, T::BStr, false, {}, F::ObjectCycle},
    {"FFO_Sublocation", 224, mkGet | mkPut, T::BStr, false, {}, F::Sublocation},
    {"FFO_CountryCode", 225, mkGet | mkPut, T::BStr, false, {}, F::CountryCode},
    {"FFO_LocalCaption", 226, mkGet | mkPut, T::BStr, false, {}, F::LocalCaption},
    {"FFO_CustomField1", 227, mkGet | mkPut, T::BStr, false, {}, F::CustomField1},
    {"FFO_CustomField2", 228, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 1},
    {"FFO_CustomField3", 229, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 2},
    {"FFO_CustomField4", 230, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 3},
    {"FFO_CustomField5", 231, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 4},
    {"FFO_CustomField6", 232, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 5},
    {"FFO_CustomField7", 233, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 6},
    {"FFO_CustomField8", 234, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 7},
    {"FFO_CustomField9", 235, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 8},
    {"FFO_CustomField10", 236, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 9},
    {"FFO_CustomField11", 237, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 10},
    {"FFO_CustomField12", 238, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 11},
    {"FFO_CustomField13", 239, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 12},
    {"FFO_CustomField14", 240, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 13},
    {"FFO_CustomField15", 241, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 14},
    {"FFO_CustomField16", 242, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 15},
    {"FFO_CustomField17", 243, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 16},
    {"FFO_CustomField18", 244, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 17},
    {"FFO_CustomField19", 245, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 18},
    {"FFO_CustomField20", 246, mkGet | mkPut, T::BStr, false, {}, F::CustomField1 + 19},
    {"FFO_ImageNotes", 247, mkGet | mkPut, T::BStr, false, {}, F::ImageNotes},
    {"FFO_Title", 248, mkGet | mkPut, T::BStr, false, {}, F::ObjectName},
    {"FFO_Author", 249, mkGet | mkPut, T::BStr, false, {}, F::Byline},
    {"FFO_AuthorsPosition", 250, mkGet | mkPut, T::BStr, false, {}, F::BylineTitle},
    // Exif attributes.
    {"ExifValueByIndex", 155, mkGet, T::BStr, true, {{"Index", T::I4}}, -1},
    {"ExifValueByName", 156, mkGet, T::BStr, true, {{"Name", T::BStr, true}}, -1},
    {"ExifName", 157, mkGet, T::BStr, true, {{"Index", T::I4}}, -1},
    {"ExifClear", 158, mkMethod, T::None, false, {}, -1},
    {"ExifCount", 159, mkGet, T::I4, false, {}, -1},
    {"ExifDelete", 305, mkMethod, T::Bool, false, {{"Name", T::BStr}}, -1},
    {"ExifSetAttribute", 306, mkMethod, T::Bool, false, {{"Name", T::BStr}, {"Value", T::BStr}}, -1},
    {"ExifConvertUTF8", 307, mkGet | mkPut, T::Bool, false, {}, -1},
    {"RationalToReal", 308, mkMethod, T::R8, false, {{"Value", T::BStr}}, -1},
    {"ExifDateToString", 309, mkMethod, T::BStr, false, {{"Value", T::Date}}, -1},
    {"ExifStringToDate", 310, mkMethod, T::Date, false, {{"Value", T::BStr}}, -1},
    {"ExifAttributeName", 311, mkMethod, T::BStr, false, {{"Tag", T::I4}}, -1},
    {"ExifDataCount", 312, mkMethod, T::I4, false, {{"Name", T::BStr}}, -1},
    {"ExifDataType", 313, mkMethod, T::I4, false, {{"Name", T::BStr}}, -1},
    // ICC profile and metadata in files.
    {"OverwriteMetaData", 174, mkMethod, T::None, false, {{"FileName", T::BStr}}, -1},
    {"KeepICCProfile", 338, mkGet | mkPut, T::Bool, false, {}, -1},
    {"HasICCProfile", 339, mkGet, T::Bool, false, {}, -1},
    {"ClearICCProfile", 340, mkMethod, T::None, false, {}, -1},
    {"ReadMetaData", 346, mkMethod, T::None, false, {{"FileName", T::BStr}}, -1},
};

}  // namespace

// The span refers to the static table itself, not to a copy, so it and the name pointers in the
// rows stay valid for the life of the program. Its length comes from the array, so a new row needs
// no count changed here. ParamCount works from the parameter names: {} leaves both null and gives
// 0, while FFO_KeywordsInsert fills both and gives 2. The value assigned through a put accessor is
// not counted, so FFO_Keywords, which lists just Index, gives 1. The Ansi flag is set per
// parameter: FileName has it in FFO_Save but not in ReadMetaData.
std::span<const TMemberEntry> MetaDataMembers() { return kMembers; }

}  // namespace pixmoor::imagebox
