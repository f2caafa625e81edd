#include "imagebox/jpegextra/TExif.h"

namespace pixmoor::imagebox {

void TExif::Assign(const TExif& source) {
    if (&source == this)
        return;
    lines_ = source.lines_;
    convertUTF8_ = source.convertUTF8_;
}

QString TExif::Name(int index) const {
    return index >= 0 && index < Count() ? lines_[std::size_t(index)].Name : QString();
}

QString TExif::ValueByIndex(int index) const {
    return index >= 0 && index < Count() ? ValueByName(lines_[std::size_t(index)].Name) : QString();
}

int TExif::IndexOfName(const QString& name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString TExif::ValueByName(const QString& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? QString() : lines_[std::size_t(i)].Value;
}

void TExif::SetValueInPlace(const QString& name, const QString& value) {
    const int i = IndexOfName(name);
    if (i < 0)
        lines_.push_back({name, value});
    else
        lines_[std::size_t(i)].Value = value;
}

}  // namespace pixmoor::imagebox
