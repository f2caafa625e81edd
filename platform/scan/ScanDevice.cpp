// An open scanner device: options by name through sane_control_option, images through
// sane_start / sane_get_parameters / sane_read.
#include "platform/scan/ScanDevice.h"

#include "platform/scan/ScanImageBuilder.h"

#include <sane/sane.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pixmoor::scan {

namespace {

// Opens a scanner through SANE, reads and sets its options by name, and pulls one picture at a
// time out of it. Opening builds a name-to-number index, which the getters and setters consult
// before they fetch a fresh descriptor from the driver. Writes go through control, which rebuilds
// the index when the driver says its options changed. readImage steps the driver through the
// frames and hands the bytes to a ScanImageBuilder. The reading thread and a thread that calls
// cancel share the cancelRequested_ flag, which stays set until clearCancel.
SANE_Handle H(void* handle) {
    return static_cast<SANE_Handle>(handle);
}

// What went wrong, worded for a message that names the cause.
QString statusText(SANE_Status status) {
    switch (status) {
        case SANE_STATUS_DEVICE_BUSY:
            return QStringLiteral("the device is busy (another program may be using it)");
        case SANE_STATUS_ACCESS_DENIED:
            return QStringLiteral(
                "access to the device was denied (your user may lack the permission to use it)");
        case SANE_STATUS_JAMMED: return QStringLiteral("the document feeder is jammed");
        case SANE_STATUS_NO_DOCS: return QStringLiteral("the document feeder is empty");
        case SANE_STATUS_COVER_OPEN: return QStringLiteral("the scanner cover is open");
        case SANE_STATUS_IO_ERROR:
            return QStringLiteral("the device reported an input/output error");
        case SANE_STATUS_NO_MEM: return QStringLiteral("the scanner driver ran out of memory");
        case SANE_STATUS_INVAL: return QStringLiteral("the device refused the settings");
        case SANE_STATUS_CANCELLED: return QStringLiteral("the scan was cancelled");
        default: return QString::fromUtf8(sane_strstatus(status));
    }
}

OptionInfo::Unit unitOf(SANE_Unit unit) {
    switch (unit) {
        case SANE_UNIT_PIXEL: return OptionInfo::Pixel;
        case SANE_UNIT_BIT: return OptionInfo::Bit;
        case SANE_UNIT_MM: return OptionInfo::Millimetre;
        case SANE_UNIT_DPI: return OptionInfo::Dpi;
        case SANE_UNIT_PERCENT: return OptionInfo::Percent;
        case SANE_UNIT_MICROSECOND: return OptionInfo::Microsecond;
        default: return OptionInfo::NoUnit;
    }
}

// SANE fixed-point words carry 16 fraction bits, so 98304 becomes 98304 / 65536 = 1.5; other words
// convert as they are.
double wordValue(SANE_Value_Type type, SANE_Word word) {
    return type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

FrameParameters frameOf(const SANE_Parameters& p) {
    FrameParameters f;
    switch (p.format) {
        case SANE_FRAME_GRAY: f.format = FrameParameters::Gray; break;
        case SANE_FRAME_RGB: f.format = FrameParameters::RGB; break;
        case SANE_FRAME_RED: f.format = FrameParameters::Red; break;
        case SANE_FRAME_GREEN: f.format = FrameParameters::Green; break;
        case SANE_FRAME_BLUE: f.format = FrameParameters::Blue; break;
        default: f.depth = -1; break;  // a format we do not read
    }
    f.lastFrame = p.last_frame;
    f.bytesPerLine = p.bytes_per_line;
    f.pixelsPerLine = p.pixels_per_line;
    f.lines = p.lines;
    // The -1 that marks an unreadable format must survive here, because beginFrame refuses the
    // frame by that depth.
    if (f.depth != -1)
        f.depth = p.depth;
    return f;
}

}  // namespace

// The object is made only after sane_open succeeds, so the destructor can close the handle without
// a check. SANE requires sane_init to have run before. `error` may be null and is left untouched
// on success.
std::unique_ptr<ScanDevice> ScanDevice::open(const QString& name, QString* error) {
    SANE_Handle handle = nullptr;
    const QByteArray utf8 = name.toUtf8();
    const SANE_Status status = sane_open(utf8.constData(), &handle);
    if (status != SANE_STATUS_GOOD || !handle) {
        if (error)
            *error = statusText(status);
        return nullptr;
    }
    std::unique_ptr<ScanDevice> device(new ScanDevice);
    device->handle_ = handle;
    device->name_ = name;
    // The index has to exist before the device is handed out, since lookups by name depend on it.
    device->loadOptionIndex();
    return device;
}

ScanDevice::~ScanDevice() {
    // Cancelling first ends a scan or feeder batch that is still open, before the handle goes
    // away.
    sane_cancel(H(handle_));
    sane_close(H(handle_));
}

int ScanDevice::optionCount() const {
    // Option 0 holds the number of options, itself included.
    const SANE_Option_Descriptor* first = sane_get_option_descriptor(H(handle_), 0);
    SANE_Int count = 0;
    if (!first || first->type != SANE_TYPE_INT ||
        sane_control_option(H(handle_), 0, SANE_ACTION_GET_VALUE, &count, nullptr) !=
            SANE_STATUS_GOOD)
        return 0;
    // The clamp bounds the loops over the options: a negative count becomes 0, and 10000 becomes
    // 4096.
    return std::clamp<SANE_Int>(count, 0, 4096);
}

// Built anew rather than patched, because a reload may renumber the options. If two options share
// a name, emplace keeps the first.
void ScanDevice::loadOptionIndex() {
    index_.clear();
    const int count = optionCount();
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(H(handle_), i);
        if (d && d->name && *d->name)
            index_.emplace(d->name, i);
    }
}

// Missing names give -1, not 0, since 0 is a real option number (the count).
int ScanDevice::indexOf(const std::string& name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

// Setting one option can change others, so the setters and press all write through here. `value`
// must cover the option's full size in bytes, or be null for a button. Don't use a descriptor
// fetched before the call after it, as a reload may make it stale.
bool ScanDevice::control(int index, int action, void* value) {
    SANE_Int info = 0;
    const SANE_Status status =
        sane_control_option(H(handle_), index, SANE_Action(action), value, &info);
    // Looked at before the status, so the index is refreshed even when a failure comes with the
    // flag.
    if (info & SANE_INFO_RELOAD_OPTIONS)
        loadOptionIndex();
    return status == SANE_STATUS_GOOD;
}

namespace {

// `d` must not be null. Missing strings become empty, and a constraint whose pointer is null
// leaves the option at NoConstraint.
OptionInfo describe(const SANE_Option_Descriptor* d) {
    OptionInfo info;
    info.name = d->name ? d->name : "";
    info.title = QString::fromUtf8(d->title ? d->title : "");
    info.description = QString::fromUtf8(d->desc ? d->desc : "");
    info.readable = (d->cap & SANE_CAP_SOFT_DETECT) != 0;
    info.advanced = (d->cap & SANE_CAP_ADVANCED) != 0;
    // The size is in bytes: a table of 1024 bytes holds 1024 / 4 = 256 values. Strings, buttons
    // and groups keep the default count of 1.
    if (d->type != SANE_TYPE_STRING && d->type != SANE_TYPE_BUTTON && d->type != SANE_TYPE_GROUP)
        info.count = std::max(1, int(d->size / SANE_Int(sizeof(SANE_Word))));
    switch (d->type) {
        case SANE_TYPE_BOOL: info.type = OptionInfo::Bool; break;
        case SANE_TYPE_INT: info.type = OptionInfo::Int; break;
        case SANE_TYPE_FIXED: info.type = OptionInfo::Fixed; break;
        case SANE_TYPE_STRING: info.type = OptionInfo::String; break;
        case SANE_TYPE_BUTTON: info.type = OptionInfo::Button; break;
        default: info.type = OptionInfo::Group; break;
    }
    info.unit = unitOf(d->unit);
    info.active = SANE_OPTION_IS_ACTIVE(d->cap);
    info.settable = SANE_OPTION_IS_SETTABLE(d->cap);
    switch (d->constraint_type) {
        case SANE_CONSTRAINT_RANGE:
            if (d->constraint.range) {
                info.constraint = OptionInfo::Range;
                info.min = wordValue(d->type, d->constraint.range->min);
                info.max = wordValue(d->type, d->constraint.range->max);
                info.quant = wordValue(d->type, d->constraint.range->quant);
            }
            break;
        case SANE_CONSTRAINT_WORD_LIST:
            if (const SANE_Word* list = d->constraint.word_list) {
                info.constraint = OptionInfo::WordList;
                // The first word is the count.
                for (SANE_Word i = 1; i <= list[0] && i <= 4096; ++i)
                    info.values.push_back(wordValue(d->type, list[i]));
            }
            break;
        case SANE_CONSTRAINT_STRING_LIST:
            if (const SANE_String_Const* list = d->constraint.string_list) {
                info.constraint = OptionInfo::StringList;
                // A null pointer ends the list; the limit stops the loop should a driver leave it
                // out.
                for (int i = 0; list[i] && i < 4096; ++i)
                    info.strings.append(QString::fromUtf8(list[i]));
            }
            break;
        default: break;
    }
    return info;
}

}  // namespace

std::optional<OptionInfo> ScanDevice::option(const std::string& name) const {
    const int index = indexOf(name);
    const SANE_Option_Descriptor* d =
        index < 0 ? nullptr : sane_get_option_descriptor(H(handle_), index);
    if (!d)
        return std::nullopt;
    return describe(d);
}

std::vector<OptionInfo> ScanDevice::options() const {
    std::vector<OptionInfo> list;
    const int count = optionCount();
    for (int i = 1; i < count; ++i)
        if (const SANE_Option_Descriptor* d = sane_get_option_descriptor(H(handle_), i))
            list.push_back(describe(d));
    return list;
}

std::optional<double> ScanDevice::number(const std::string& name) const {
    const int index = indexOf(name);
    const SANE_Option_Descriptor* d =
        index < 0 ? nullptr : sane_get_option_descriptor(H(handle_), index);
    // The size test guarantees at least one word, so words[0] below exists.
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->size < SANE_Int(sizeof(SANE_Word)) ||
        (d->type != SANE_TYPE_BOOL && d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED))
        return std::nullopt;
    // The driver writes the whole option, so the buffer must hold every element even though only
    // the first is returned.
    std::vector<SANE_Word> words(std::size_t(d->size) / sizeof(SANE_Word));
    if (sane_control_option(H(handle_), index, SANE_ACTION_GET_VALUE, words.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return std::nullopt;
    return wordValue(d->type, words[0]);
}

std::optional<QString> ScanDevice::text(const std::string& name) const {
    const int index = indexOf(name);
    const SANE_Option_Descriptor* d =
        index < 0 ? nullptr : sane_get_option_descriptor(H(handle_), index);
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->type != SANE_TYPE_STRING || d->size <= 0)
        return std::nullopt;
    // The extra zero byte keeps the text terminated even if the driver fills all d->size bytes.
    std::vector<char> buffer(std::size_t(d->size) + 1, '\0');
    if (sane_control_option(H(handle_), index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return std::nullopt;
    return QString::fromUtf8(buffer.data());
}

bool ScanDevice::setNumber(const std::string& name, double value) {
    const int index = indexOf(name);
    const SANE_Option_Descriptor* d =
        index < 0 ? nullptr : sane_get_option_descriptor(H(handle_), index);
    // NaN has to be refused here: comparisons with it are false, so the range tests below would
    // let it through.
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap) ||
        d->size < SANE_Int(sizeof(SANE_Word)) || !std::isfinite(value))
        return false;
    SANE_Word word;
    switch (d->type) {
        case SANE_TYPE_BOOL: word = value != 0 ? SANE_TRUE : SANE_FALSE; break;
        case SANE_TYPE_INT:
            if (std::fabs(value) > 2147483647.0)
                return false;
            // Rounds to the nearest whole number, so 299.6 is sent as 300.
            word = SANE_Word(std::lround(value));
            break;
        case SANE_TYPE_FIXED:
            // A fixed-point word leaves 16 bits for the signed whole part, so 32768 would overflow
            // it. 1.5 is stored as 98304.
            if (std::fabs(value) > 32767.0)
                return false;
            word = SANE_FIX(value);
            break;
        default: return false;
    }
    // Array options get the value in every element.
    std::vector<SANE_Word> words(std::size_t(d->size) / sizeof(SANE_Word), word);
    return control(index, SANE_ACTION_SET_VALUE, words.data());
}

bool ScanDevice::setText(const std::string& name, const QString& value) {
    const int index = indexOf(name);
    const SANE_Option_Descriptor* d =
        index < 0 ? nullptr : sane_get_option_descriptor(H(handle_), index);
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap) ||
        d->type != SANE_TYPE_STRING || d->size <= 0)
        return false;
    const QByteArray utf8 = value.toUtf8();
    // The size counts UTF-8 bytes including the terminating zero. With a size of 8, "Flatbed" (7
    // bytes) fits, while an 8-byte text is refused rather than cut.
    if (utf8.size() >= d->size)
        return false;
    // Zero filling supplies the terminator and gives the driver a full-sized buffer with defined
    // contents.
    std::vector<char> buffer(std::size_t(d->size), '\0');
    std::memcpy(buffer.data(), utf8.constData(), std::size_t(utf8.size()));
    return control(index, SANE_ACTION_SET_VALUE, buffer.data());
}

bool ScanDevice::press(const std::string& name) {
    const int index = indexOf(name);
    const SANE_Option_Descriptor* d =
        index < 0 ? nullptr : sane_get_option_descriptor(H(handle_), index);
    if (!d || d->type != SANE_TYPE_BUTTON || !SANE_OPTION_IS_ACTIVE(d->cap) ||
        !SANE_OPTION_IS_SETTABLE(d->cap))
        return false;
    // A button holds no value; setting it is the press itself.
    return control(index, SANE_ACTION_SET_VALUE, nullptr);
}

// Each round of the outer loop reads one frame. On success the driver is not cancelled, so the
// next call can take the feeder's next page; every other outcome goes through stop, which also
// ends the batch.
ScanDevice::ReadResult ScanDevice::readImage() {
    ReadResult result;
    ScanImageBuilder builder;
    std::vector<SANE_Byte> buffer(std::size_t(1) << 18);
    bool started = false;
    auto stop = [&](ReadStatus status, const QString& message) {
        sane_cancel(H(handle_));
        result.status = status;
        result.message = message;
        return result;
    };
    auto stopOn = [&](SANE_Status status) {
        // An empty feeder is the normal end of a batch only before the first frame. Between frames
        // it leaves a picture incomplete and counts as Failed, unless a cancel was requested.
        if (status == SANE_STATUS_NO_DOCS && !started)
            return stop(ReadStatus::NoDocuments, statusText(status));
        // After a cancel the driver may answer with some other error, so the flag outranks the
        // status.
        if (status == SANE_STATUS_CANCELLED || cancelRequested_)
            return stop(ReadStatus::Cancelled, statusText(SANE_STATUS_CANCELLED));
        return stop(ReadStatus::Failed, statusText(status));
    };
    while (!builder.complete()) {
        if (cancelRequested_)
            return stopOn(SANE_STATUS_CANCELLED);
        if (const SANE_Status s = sane_start(H(handle_)); s != SANE_STATUS_GOOD)
            return stopOn(s);
        started = true;
        SANE_Parameters params{};
        // Asked for after sane_start, because before it SANE promises only an estimate.
        if (const SANE_Status s = sane_get_parameters(H(handle_), &params); s != SANE_STATUS_GOOD)
            return stopOn(s);
        QString error;
        if (!builder.beginFrame(frameOf(params), &error))
            return stop(ReadStatus::Failed, error);
        for (;;) {
            SANE_Int length = 0;
            const SANE_Status s =
                sane_read(H(handle_), buffer.data(), SANE_Int(buffer.size()), &length);
            // End of file closes this frame only. Whether another follows depends on last_frame,
            // which the builder turns into complete().
            if (s == SANE_STATUS_EOF)
                break;
            if (s != SANE_STATUS_GOOD)
                return stopOn(s);
            if (cancelRequested_)
                return stopOn(SANE_STATUS_CANCELLED);
            // Checked before append, which would otherwise read past the end of the buffer.
            if (length < 0 || std::size_t(length) > buffer.size())
                return stop(ReadStatus::Failed, QStringLiteral("The scanner sent a bad block"));
            if (!builder.append(buffer.data(), std::size_t(length), &error))
                return stop(ReadStatus::Failed, error);
        }
        if (!builder.endFrame(&error))
            return stop(ReadStatus::Failed, error);
    }
    // A cancel that arrives as the last frame ends leaves the loop unnoticed; the finished image
    // is then dropped and Cancelled reported.
    if (cancelRequested_)
        return stopOn(SANE_STATUS_CANCELLED);
    result.status = ReadStatus::Done;
    result.image = builder.image();
    return result;
}

// Leaves cancelRequested_ alone, so the next readImage() can start a new batch without
// clearCancel().
void ScanDevice::endBatch() {
    sane_cancel(H(handle_));
}

void ScanDevice::cancel() {
    // Set before the driver is told, so a read that returns because of sane_cancel already finds
    // the flag.
    cancelRequested_ = true;
    sane_cancel(H(handle_));
}

}  // namespace pixmoor::scan
