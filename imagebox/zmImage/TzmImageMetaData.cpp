// Metadata members of the image control: the File Info record, the Exif attribute list and
// the ICC profile of the current image, and metadata read from or rewritten in files. With
// no image, getters give the empty text, 0 or False and the other members do nothing.
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/zmImage/TzmImage.h"

namespace pixmoor::imagebox {

namespace {

// Texts are held in the records as bytes of the system's code page (UTF-8 here).
QByteArray ToRecord(const QString& text) { return text.toUtf8(); }
// Bytes that are not valid UTF-8 come out as replacement characters instead of failing.
QString FromRecord(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

}  // namespace

bool TzmImage::HasFileInfo() const { return FImage && FImage->FileInfo().HasFileInfo(); }

QString TzmImage::FFO_Text(TFileInfo::TextField field) const {
    return FImage ? FromRecord(FImage->FileInfo().Text(field)) : QString();
}

void TzmImage::SetFFO_Text(TFileInfo::TextField field, const QString& value) {
    if (!FImage)
        return;
    FImage->FileInfo().SetText(field, ToRecord(value));
    // Setting a text marks the record as present, even when the text is empty.
    FImage->FileInfo().SetHasFileInfo(true);
}

QString TzmImage::FFO_ImageURL() const { return FImage ? FromRecord(FImage->FileInfo().ImageURL()) : QString(); }

void TzmImage::SetFFO_ImageURL(const QString& value) {
    if (!FImage)
        return;
    FImage->FileInfo().SetImageURL(ToRecord(value));
    FImage->FileInfo().SetHasFileInfo(true);
}

std::int32_t TzmImage::FFO_Urgency() const { return FImage ? FImage->FileInfo().Urgency() : 0; }

void TzmImage::SetFFO_Urgency(std::int32_t value) {
    if (!FImage)
        return;
    // Only the low byte is kept: 258 is stored as 2 and -1 as 255. No range is enforced beyond
    // that.
    FImage->FileInfo().SetUrgency(std::uint8_t(value & 0xFF));
    FImage->FileInfo().SetHasFileInfo(true);
}

// A result of 0 is also what a control without an image gives.
double TzmImage::FFO_Date(TFileInfo::DateField field) const { return FImage ? FImage->FileInfo().Date(field) : 0; }

void TzmImage::SetFFO_Date(TFileInfo::DateField field, double value) {
    if (!FImage)
        return;
    FImage->FileInfo().SetDate(field, value);
    FImage->FileInfo().SetHasFileInfo(true);
}

bool TzmImage::FFO_CopyrightFlag() const { return FImage && FImage->FileInfo().CopyrightFlag(); }

void TzmImage::SetFFO_CopyrightFlag(bool value) {
    if (!FImage)
        return;
    FImage->FileInfo().SetCopyrightFlag(value);
    FImage->FileInfo().SetHasFileInfo(true);
}

// Keyword and supplemental category lists: a negative index fails with the list's index
// error; an index at or beyond the count reads the empty text and changes nothing.
QString TzmImage::FFO_ListItem(TFileInfo::ListField list, std::int32_t index) const {
    // The image check comes before the index check, so with no image even a negative index gives
    // the empty text and does not throw.
    if (!FImage)
        return {};
    if (index < 0)
        throw EListError(index);
    const QList<QByteArray>& items = FImage->FileInfo().List(list);
    return index < items.size() ? FromRecord(items[index]) : QString();
}

void TzmImage::SetFFO_ListItem(TFileInfo::ListField list, std::int32_t index, const QString& value) {
    if (!FImage)
        return;
    if (index < 0)
        throw EListError(index);
    // This must stay a reference, since the assignment below has to reach the record's own list
    // and not a copy.
    QList<QByteArray>& items = FImage->FileInfo().List(list);
    // Only existing items are replaced. With three items, index 3 is ignored and does not append;
    // FFO_ListAdd is the way to grow the list.
    if (index < items.size())
        items[index] = ToRecord(value);
}

std::int32_t TzmImage::FFO_ListCount(TFileInfo::ListField list) const {
    return FImage ? std::int32_t(FImage->FileInfo().List(list).size()) : 0;
}

// Gives the index of the new item. A result of 0 can mean the first item or that there is no
// image, so callers that need to know must check for an image themselves.
std::int32_t TzmImage::FFO_ListAdd(TFileInfo::ListField list, const QString& value) {
    if (!FImage)
        return 0;
    QList<QByteArray>& items = FImage->FileInfo().List(list);
    items.append(ToRecord(value));
    FImage->FileInfo().SetHasFileInfo(true);
    return std::int32_t(items.size() - 1);
}

void TzmImage::FFO_ListDelete(TFileInfo::ListField list, std::int32_t index) {
    if (!FImage)
        return;
    if (index < 0)
        throw EListError(index);
    QList<QByteArray>& items = FImage->FileInfo().List(list);
    // Later items move down by one, so a loop that deletes several should run from the highest
    // index to the lowest. The presence mark is not touched here, even when the last item goes.
    if (index < items.size())
        items.removeAt(index);
}

void TzmImage::FFO_ListClear(TFileInfo::ListField list) {
    if (FImage)
        FImage->FileInfo().List(list).clear();
}

void TzmImage::FFO_ListInsert(TFileInfo::ListField list, std::int32_t index, const QString& value) {
    if (!FImage)
        return;
    QList<QByteArray>& items = FImage->FileInfo().List(list);
    // Stricter than the other list members: an index past the end throws too. One equal to the
    // count is allowed and appends, so a list of three takes 0 to 3 and throws on 4.
    if (index < 0 || index > items.size())
        throw EListError(index);
    items.insert(index, ToRecord(value));
    FImage->FileInfo().SetHasFileInfo(true);
}

void TzmImage::FFO_Clear() {
    if (FImage)
        FImage->FileInfo().Clear();
}

void TzmImage::FFO_Save(const QString& fileName) const {
    if (FImage)
        FImage->FileInfo().SaveToFile(fileName);
}

void TzmImage::FFO_Load(const QString& fileName) {
    // The presence mark is not set here as the setters do; whatever the record's own loading does
    // to it stands.
    if (FImage)
        FImage->FileInfo().LoadFromFile(fileName);
}

std::int32_t TzmImage::ExifCount() const { return FImage ? FImage->Exif().Count() : 0; }

// The index is passed on without a range check here, unlike the File Info lists above.
QString TzmImage::ExifName(std::int32_t index) const { return FImage ? FImage->Exif().Name(index) : QString(); }

QString TzmImage::ExifValueByIndex(std::int32_t index) const {
    return FImage ? FImage->Exif().ValueByIndex(index) : QString();
}

QString TzmImage::ExifValueByName(const QString& name) const {
    return FImage ? FImage->Exif().ValueByName(name) : QString();
}

void TzmImage::ExifClear() {
    if (FImage)
        FImage->Exif().Clear();
}

// False covers both a missing image and a deletion that the Exif data reports as not done.
bool TzmImage::ExifDelete(const QString& name) { return FImage && FImage->Exif().Delete(name); }

bool TzmImage::ExifSetAttribute(const QString& name, const QString& value) {
    return FImage && FImage->Exif().SetAttribute(name, value);
}

// Gives true when there is no image, unlike the other yes-or-no getters here. A value set while
// there is no image is dropped, so it has to be set after loading.
bool TzmImage::ExifConvertUTF8() const { return !FImage || FImage->Exif().ExifConvertUTF8(); }

void TzmImage::SetExifConvertUTF8(bool value) {
    if (FImage)
        FImage->Exif().SetExifConvertUTF8(value);
}

// This and the conversions and tag lookups that follow do not use the current image, so they work
// with none loaded.
double TzmImage::RationalToReal(const QString& value) { return TExif::RationalToReal(value); }

QString TzmImage::ExifDateToString(double value) { return TExif::ExifDateToString(value); }

double TzmImage::ExifStringToDate(const QString& value) { return TExif::ExifStringToDate(value); }

QString TzmImage::ExifAttributeName(std::int32_t tag) {
    // Exif tags are 16-bit numbers, so -1 or 65536 gives the empty text without a lookup.
    return tag < 0 || tag > 65535 ? QString() : TExif::NameOfTag(tag);
}

std::int32_t TzmImage::ExifDataCount(const QString& name) { return TExif::DataCount(name); }

std::int32_t TzmImage::ExifDataType(const QString& name) { return TExif::DataType(name); }

bool TzmImage::HasICCProfile() const { return FImage && FImage->HasICCProfile(); }

void TzmImage::ClearICCProfile() {
    if (FImage)
        FImage->ClearICCProfile();
}

void TzmImage::ReadMetaData(const QString& fileName) {
    // FReadImageNumber goes along with the file name, whereas the two writing members below pass
    // the name alone. No repaint is requested, as this call is for metadata and not for pixels.
    if (FImage)
        FImage->ReadMetaData(fileName, FReadImageNumber);
}

void TzmImage::OverwriteMetaData(const QString& fileName) const {
    if (FImage)
        FImage->OverwriteMetaData(fileName);
}

void TzmImage::WriteMetaData(const QString& fileName) const {
    if (FImage)
        FImage->WriteMetaData(fileName);
}

}  // namespace pixmoor::imagebox
