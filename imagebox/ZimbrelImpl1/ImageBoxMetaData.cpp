// The metadata members of the image box: File Info fields, lists and side files, Exif
// attributes and their conversions, the ICC profile, and metadata read from or rewritten in
// files. The File Info fields share one member template per kind (ImageBox.h); the table
// below binds each field's instance to its name.
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "imagebox/ZimbrelImpl1/ImageBoxBindings.h"

#include <utility>
#include <vector>

namespace pixmoor::imagebox {

using namespace com;

// Gives hosts access to the File Info, Exif and ICC data of the image and to metadata kept in
// files. Members run their work in a lambda under Guard; most use the data held by FImage, while
// the conversion helpers call functions of the TzmImage class and need no image. Each member here
// with a QString result empties it before Guard, so a call that fails early leaves an empty string
// and not old text. The binding list is built at run time, since templates add the rows of the
// repeated fields, and is then kept for the life of the program.
HRESULT ImageBox::Get_HasFileInfo(bool& Value) {
    return Guard([&] { Value = FImage->HasFileInfo(); });
}

// The URL is returned as FImage gives it, without the Ansi step used for the Exif strings. It has
// its own pair of members instead of an instance of the shared text template.
HRESULT ImageBox::Get_FFO_ImageURL(QString& Value) {
    Value = {};
    return Guard([&] { Value = FImage->FFO_ImageURL(); });
}

HRESULT ImageBox::Set_FFO_ImageURL(const QString& Value) {
    return Guard([&] { FImage->SetFFO_ImageURL(Value); });
}

HRESULT ImageBox::Get_FFO_Urgency(std::int32_t& Value) {
    return Guard([&] { Value = FImage->FFO_Urgency(); });
}

// The number is not limited to any range here; FImage receives it as sent.
HRESULT ImageBox::Set_FFO_Urgency(std::int32_t Value) {
    return Guard([&] { FImage->SetFFO_Urgency(Value); });
}

HRESULT ImageBox::Get_FFO_CopyrightFlag(bool& Value) {
    return Guard([&] { Value = FImage->FFO_CopyrightFlag(); });
}

HRESULT ImageBox::Set_FFO_CopyrightFlag(bool Value) {
    return Guard([&] { FImage->SetFFO_CopyrightFlag(Value); });
}

HRESULT ImageBox::FFO_Clear() {
    return Guard([&] { FImage->FFO_Clear(); });
}

// The file name goes through Ansi first, and FFO_Load does the same, so one name given to both is
// converted in the same way.
HRESULT ImageBox::FFO_Save(const QString& FileName) {
    return Guard([&] { FImage->FFO_Save(Ansi(FileName)); });
}

HRESULT ImageBox::FFO_Load(const QString& FileName) {
    return Guard([&] { FImage->FFO_Load(Ansi(FileName)); });
}

// Index is not compared with ExifCount here. Value is already empty when FImage is asked, so it
// stays empty if that call throws.
HRESULT ImageBox::Get_ExifValueByIndex(std::int32_t Index, QString& Value) {
    Value = {};
    return Guard([&] { Value = Ansi(FImage->ExifValueByIndex(Index)); });
}

// Ansi is applied twice: to the name going in and to the value coming out.
HRESULT ImageBox::Get_ExifValueByName(const QString& Name, QString& Value) {
    Value = {};
    return Guard([&] { Value = Ansi(FImage->ExifValueByName(Ansi(Name))); });
}

HRESULT ImageBox::Get_ExifName(std::int32_t Index, QString& Value) {
    Value = {};
    return Guard([&] { Value = Ansi(FImage->ExifName(Index)); });
}

HRESULT ImageBox::ExifClear() {
    return Guard([&] { FImage->ExifClear(); });
}

HRESULT ImageBox::Get_ExifCount(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ExifCount(); });
}

// Two results leave this call: the HRESULT from Guard, and in Value what FImage reported about the
// deletion. A host should look at both.
HRESULT ImageBox::ExifDelete(const QString& Name, bool& Value) {
    return Guard([&] { Value = FImage->ExifDelete(Name); });
}

HRESULT ImageBox::ExifSetAttribute(const QString& Name, const QString& Value, bool& Result) {
    return Guard([&] { Result = FImage->ExifSetAttribute(Name, Value); });
}

HRESULT ImageBox::Get_ExifConvertUTF8(bool& Value) {
    return Guard([&] { Value = FImage->ExifConvertUTF8(); });
}

HRESULT ImageBox::Set_ExifConvertUTF8(bool Value) {
    return Guard([&] { FImage->SetExifConvertUTF8(Value); });
}

// Called on the class and not on FImage, so the answer depends on the text alone and not on the
// loaded image.
HRESULT ImageBox::RationalToReal(const QString& Value, double& Result) {
    return Guard([&] { Result = TzmImage::RationalToReal(Value); });
}

// Date is a wrapper whose inner number is passed to the conversion; ExifStringToDate wraps the
// number again on the way back.
HRESULT ImageBox::ExifDateToString(Date Value, QString& Result) {
    Result = {};
    return Guard([&] { Result = TzmImage::ExifDateToString(Value.Value); });
}

HRESULT ImageBox::ExifStringToDate(const QString& Value, Date& Result) {
    return Guard([&] { Result = Date{TzmImage::ExifStringToDate(Value)}; });
}

HRESULT ImageBox::ExifAttributeName(std::int32_t Tag, QString& Value) {
    Value = {};
    return Guard([&] { Value = TzmImage::ExifAttributeName(Tag); });
}

HRESULT ImageBox::ExifDataCount(const QString& Name, std::int32_t& Value) {
    return Guard([&] { Value = TzmImage::ExifDataCount(Name); });
}

HRESULT ImageBox::ExifDataType(const QString& Name, std::int32_t& Value) {
    return Guard([&] { Value = TzmImage::ExifDataType(Name); });
}

// The file name is passed on as given, without the Ansi step of FFO_Save and FFO_Load.
HRESULT ImageBox::OverwriteMetaData(const QString& FileName) {
    return Guard([&] { FImage->OverwriteMetaData(FileName); });
}

HRESULT ImageBox::Get_KeepICCProfile(bool& Value) {
    return Guard([&] { Value = FImage->KeepICCProfile(); });
}

HRESULT ImageBox::Set_KeepICCProfile(bool Value) {
    return Guard([&] { FImage->SetKeepICCProfile(Value); });
}

HRESULT ImageBox::Get_HasICCProfile(bool& Value) {
    return Guard([&] { Value = FImage->HasICCProfile(); });
}

HRESULT ImageBox::ClearICCProfile() {
    return Guard([&] { FImage->ClearICCProfile(); });
}

HRESULT ImageBox::ReadMetaData(const QString& FileName) {
    return Guard([&] { FImage->ReadMetaData(FileName); });
}

HRESULT ImageBox::WriteMetaData(const QString& FileName) {
    return Guard([&] { FImage->WriteMetaData(FileName); });
}

namespace {

using F = TFileInfo;

// A File Info text field: its get and put.
template <F::TextField Field>
void TextField(std::vector<Binding>& list, const char* name) {
    list.push_back(bind<&ImageBox::Get_FFO_Text<Field>>(name, akGet));
    list.push_back(bind<&ImageBox::Set_FFO_Text<Field>>(name, akPut));
}

// Adds the get and put of one date field. The field is a template argument because bind needs a
// distinct member for each name: the dispatch call itself does not say which field is meant.
template <F::DateField Field>
void DateField(std::vector<Binding>& list, const char* name) {
    list.push_back(bind<&ImageBox::Get_FFO_Date<Field>>(name, akGet));
    list.push_back(bind<&ImageBox::Set_FFO_Date<Field>>(name, akPut));
}

// The twenty custom fields, FFO_CustomField1 .. FFO_CustomField20 in number order.
constexpr const char* kCustomFieldNames[] = {
    "FFO_CustomField1",  "FFO_CustomField2",  "FFO_CustomField3",  "FFO_CustomField4",
    "FFO_CustomField5",  "FFO_CustomField6",  "FFO_CustomField7",  "FFO_CustomField8",
    "FFO_CustomField9",  "FFO_CustomField10", "FFO_CustomField11", "FFO_CustomField12",
    "FFO_CustomField13", "FFO_CustomField14", "FFO_CustomField15", "FFO_CustomField16",
    "FFO_CustomField17", "FFO_CustomField18", "FFO_CustomField19", "FFO_CustomField20"};

// Expands in order over the index list. N = 0 binds CustomField1 to FFO_CustomField1 and N = 19
// binds CustomField20 to FFO_CustomField20. This relies on the enumerators following one another
// in number order.
template <std::size_t... N>
void CustomFields(std::vector<Binding>& list, std::index_sequence<N...>) {
    // Stops the build if the number of indexes differs from the distance between the first and
    // last enumerator, which would leave fields unbound or run past them.
    static_assert(sizeof...(N) == F::CustomField20 - F::CustomField1 + 1);
    (TextField<F::TextField(F::CustomField1 + N)>(list, kCustomFieldNames[N]), ...);
}

// The six members of a File Info list, named after the list's stem (FFO_Keywords,
// FFO_KeywordsCount, FFO_KeywordsAdd, ...).
template <F::ListField List>
void ListMembers(std::vector<Binding>& list, const char* item, const char* count, const char* add,
                 const char* remove, const char* clear, const char* insert) {
    // The item name gets two rows, a get and a put, so the six names produce seven bindings.
    list.push_back(bind<&ImageBox::Get_FFO_ListItem<List>>(item, akGet));
    list.push_back(bind<&ImageBox::Set_FFO_ListItem<List>>(item, akPut));
    list.push_back(bind<&ImageBox::Get_FFO_ListCount<List>>(count, akGet));
    list.push_back(bind<&ImageBox::FFO_ListAdd<List>>(add, akMethod));
    list.push_back(bind<&ImageBox::FFO_ListDelete<List>>(remove, akMethod));
    list.push_back(bind<&ImageBox::FFO_ListClear<List>>(clear, akMethod));
    list.push_back(bind<&ImageBox::FFO_ListInsert<List>>(insert, akMethod));
}

// Builds the rows in a vector because the helper templates append a varying number of them: two
// for a text or date field, seven for a list.
std::vector<Binding> MetaDataBindingList() {
    std::vector<Binding> b;
    b.push_back(bind<&ImageBox::Get_HasFileInfo>("HasFileInfo", akGet));
    TextField<F::Caption>(b, "FFO_Caption");
    TextField<F::CaptionWriter>(b, "FFO_CaptionWriter");
    TextField<F::Headline>(b, "FFO_Headline");
    TextField<F::SpecialInstructions>(b, "FFO_SpecialInstructions");
    TextField<F::Category>(b, "FFO_Category");
    TextField<F::Byline>(b, "FFO_Byline");
    TextField<F::BylineTitle>(b, "FFO_BylineTitle");
    TextField<F::Credit>(b, "FFO_Credit");
    TextField<F::Source>(b, "FFO_Source");
    TextField<F::ObjectName>(b, "FFO_ObjectName");
    TextField<F::City>(b, "FFO_City");
    TextField<F::ProvinceState>(b, "FFO_ProvinceState");
    TextField<F::CountryName>(b, "FFO_CountryName");
    TextField<F::OTR>(b, "FFO_OTR");
    TextField<F::CopyrightNotice>(b, "FFO_CopyrightNotice");
    TextField<F::EditStatus>(b, "FFO_EditStatus");
    TextField<F::FixtureIdentifier>(b, "FFO_FixtureIdentifier");
    TextField<F::ReferenceService>(b, "FFO_ReferenceService");
    TextField<F::ReferenceNumber>(b, "FFO_ReferenceNumber");
    TextField<F::OriginatingProgram>(b, "FFO_OriginatingProgram");
    TextField<F::ProgramVersion>(b, "FFO_ProgramVersion");
    TextField<F::ObjectCycle>(b, "FFO_ObjectCycle");
    TextField<F::Sublocation>(b, "FFO_Sublocation");
    TextField<F::CountryCode>(b, "FFO_CountryCode");
    TextField<F::LocalCaption>(b, "FFO_LocalCaption");
    // Yields the indexes 0 to 19 and so adds 40 rows, a get and a put for each of the 20 fields.
    CustomFields(b, std::make_index_sequence<20>());
    TextField<F::ImageNotes>(b, "FFO_ImageNotes");
    // The second names of three fields.
    TextField<F::ObjectName>(b, "FFO_Title");
    // Binds the same Byline members as FFO_Byline, so text put under either name is read back
    // under both.
    TextField<F::Byline>(b, "FFO_Author");
    TextField<F::BylineTitle>(b, "FFO_AuthorsPosition");
    b.push_back(bind<&ImageBox::Get_FFO_ImageURL>("FFO_ImageURL", akGet));
    b.push_back(bind<&ImageBox::Set_FFO_ImageURL>("FFO_ImageURL", akPut));
    b.push_back(bind<&ImageBox::Get_FFO_Urgency>("FFO_Urgency", akGet));
    b.push_back(bind<&ImageBox::Set_FFO_Urgency>("FFO_Urgency", akPut));
    DateField<F::DateCreated>(b, "FFO_DateCreated");
    DateField<F::DateReleased>(b, "FFO_DateReleased");
    // The time fields use the date members as well, so a time reaches the host in the same type as
    // a date.
    DateField<F::TimeReleased>(b, "FFO_TimeReleased");
    DateField<F::ReferenceDate>(b, "FFO_ReferenceDate");
    DateField<F::TimeCreated>(b, "FFO_TimeCreated");
    b.push_back(bind<&ImageBox::Get_FFO_CopyrightFlag>("FFO_CopyrightFlag", akGet));
    b.push_back(bind<&ImageBox::Set_FFO_CopyrightFlag>("FFO_CopyrightFlag", akPut));
    ListMembers<F::Keywords>(b, "FFO_Keywords", "FFO_KeywordsCount", "FFO_KeywordsAdd",
                             "FFO_KeywordsDelete", "FFO_KeywordsClear", "FFO_KeywordsInsert");
    // The names are passed one by one and by position, all as plain strings. Two in the wrong
    // order would still compile but bind, say, the delete name to the clear member.
    ListMembers<F::SupplementalCategories>(b, "FFO_SuppCat", "FFO_SuppCatCount", "FFO_SuppCatAdd",
                                           "FFO_SuppCatDelete", "FFO_SuppCatClear",
                                           "FFO_SuppCatInsert");
    b.push_back(bind<&ImageBox::FFO_Clear>("FFO_Clear", akMethod));
    b.push_back(bind<&ImageBox::FFO_Save>("FFO_Save", akMethod));
    b.push_back(bind<&ImageBox::FFO_Load>("FFO_Load", akMethod));
    // Exif attributes.
    b.push_back(bind<&ImageBox::Get_ExifValueByIndex>("ExifValueByIndex", akGet));
    b.push_back(bind<&ImageBox::Get_ExifValueByName>("ExifValueByName", akGet));
    b.push_back(bind<&ImageBox::Get_ExifName>("ExifName", akGet));
    b.push_back(bind<&ImageBox::ExifClear>("ExifClear", akMethod));
    b.push_back(bind<&ImageBox::Get_ExifCount>("ExifCount", akGet));
    b.push_back(bind<&ImageBox::ExifDelete>("ExifDelete", akMethod));
    b.push_back(bind<&ImageBox::ExifSetAttribute>("ExifSetAttribute", akMethod));
    b.push_back(bind<&ImageBox::Get_ExifConvertUTF8>("ExifConvertUTF8", akGet));
    b.push_back(bind<&ImageBox::Set_ExifConvertUTF8>("ExifConvertUTF8", akPut));
    b.push_back(bind<&ImageBox::RationalToReal>("RationalToReal", akMethod));
    b.push_back(bind<&ImageBox::ExifDateToString>("ExifDateToString", akMethod));
    b.push_back(bind<&ImageBox::ExifStringToDate>("ExifStringToDate", akMethod));
    b.push_back(bind<&ImageBox::ExifAttributeName>("ExifAttributeName", akMethod));
    b.push_back(bind<&ImageBox::ExifDataCount>("ExifDataCount", akMethod));
    b.push_back(bind<&ImageBox::ExifDataType>("ExifDataType", akMethod));
    // ICC profile and metadata in files.
    b.push_back(bind<&ImageBox::OverwriteMetaData>("OverwriteMetaData", akMethod));
    b.push_back(bind<&ImageBox::Get_KeepICCProfile>("KeepICCProfile", akGet));
    b.push_back(bind<&ImageBox::Set_KeepICCProfile>("KeepICCProfile", akPut));
    b.push_back(bind<&ImageBox::Get_HasICCProfile>("HasICCProfile", akGet));
    b.push_back(bind<&ImageBox::ClearICCProfile>("ClearICCProfile", akMethod));
    b.push_back(bind<&ImageBox::ReadMetaData>("ReadMetaData", akMethod));
    return b;
}

}  // namespace

BindingSpan ImageBoxMetaDataBindings() {
    // Built on the first call and reused by later ones. The returned span points into this vector,
    // so it has to be static, and being const it cannot grow and move its rows while the dispatch
    // table refers to them.
    static const std::vector<Binding> bindings = MetaDataBindingList();
    return bindings;
}

}  // namespace pixmoor::imagebox
