// Scanning capabilities answered from the well-known option names of a device.
#include "platform/scan/ScanCapabilities.h"

#include <algorithm>

namespace pixmoor::scan::capabilities {

namespace {

constexpr double kMmPerInch = 25.4;

// "duplex" counts as a feeder even without "adf" in the name, so every source that isDuplexSource
// accepts is a feeder source too. Code that wants a single-sided feeder has to exclude duplex
// explicitly.
bool isFeederSource(const QString& source) {
    const QString s = source.toLower();
    return s.contains(QLatin1String("adf")) || s.contains(QLatin1String("feeder")) ||
           s.contains(QLatin1String("duplex"));
}

bool isDuplexSource(const QString& source) {
    return source.contains(QLatin1String("duplex"), Qt::CaseInsensitive);
}

// The order of the tests decides names that match more than one: "Color Halftone" is ptRGB because
// colour is tested before halftone. Names without a known word give ptUnknown.
PixelType modeType(const QString& mode) {
    const QString m = mode.toLower();
    if (m.contains(QLatin1String("color")) || m.contains(QLatin1String("colour")) ||
        m.contains(QLatin1String("rgb")))
        return ptRGB;
    if (m.contains(QLatin1String("gray")) || m.contains(QLatin1String("grey")))
        return ptGray;
    if (m.contains(QLatin1String("lineart")) || m.contains(QLatin1String("binary")) ||
        m.contains(QLatin1String("halftone")) || m.contains(QLatin1String("black")))
        return ptBW;
    return ptUnknown;
}

// A missing or inactive option, or one without a string list, gives an empty list, so callers
// treat it as offering nothing.
QStringList choices(ScanDevice& device, const std::string& name) {
    const auto info = device.option(name);
    return info && info->active && info->constraint == OptionInfo::StringList ? info->strings
                                                                             : QStringList();
}

// The first entry of a string list that satisfies `pick`, set as the option's value.
template <typename Pick>
bool setFirst(ScanDevice& device, const std::string& name, Pick pick) {
    // With no matching entry the device is left untouched and the result is false. Among several
    // matches the device's own order decides.
    const QStringList list = choices(device, name);
    const auto it = std::find_if(list.begin(), list.end(), pick);
    return it != list.end() && device.setText(name, *it);
}

// An option that is neither a word list nor a range offers no depth here, even if it has a current
// value.
bool depthOffers(ScanDevice& device, double depth) {
    const auto info = device.option("depth");
    if (!info || !info->active)
        return false;
    if (info->constraint == OptionInfo::WordList)
        return std::find(info->values.begin(), info->values.end(), depth) != info->values.end();
    return info->constraint == OptionInfo::Range && info->min <= depth && depth <= info->max;
}

const char* sideOption(Side side) {
    switch (side) {
        case Side::Left: return "tl-x";
        case Side::Top: return "tl-y";
        case Side::Right: return "br-x";
        default: return "br-y";
    }
}

Axis sideAxis(Side side) {
    return side == Side::Left || side == Side::Right ? Axis::X : Axis::Y;
}

// A resolution of zero or less counts as unknown, which keeps it out of the division in
// geometryMm.
std::optional<double> currentDpi(ScanDevice& device, Axis axis) {
    const auto r = resolution(device, axis);
    if (!r || r->current <= 0)
        return std::nullopt;
    return r->current;
}

// A geometry option's value in millimetres (options in pixels go through the resolution).
std::optional<double> geometryMm(ScanDevice& device, const char* name, double value, Axis axis) {
    const auto info = device.option(name);
    if (!info)
        return std::nullopt;
    // Values in any unit but pixels are taken as millimetres already. A pixel value needs the
    // resolution of its own axis: 2550 pixels at 300 dpi are 2550 * 25.4 / 300 = 215.9 mm.
    if (info->unit != OptionInfo::Pixel)
        return value;
    const auto dpi = currentDpi(device, axis);
    if (!dpi)
        return std::nullopt;
    return value * kMmPerInch / *dpi;
}

}  // namespace

// Needs both the option and a readable current value. Without a range or a filled word list only
// `current` is set, and the other fields keep their defaults.
std::optional<NumberRange> range(ScanDevice& device, const std::string& name) {
    const auto info = device.option(name);
    const auto current = device.number(name);
    if (!info || !current)
        return std::nullopt;
    NumberRange r;
    r.current = *current;
    if (info->constraint == OptionInfo::Range) {
        r.min = info->min;
        r.max = info->max;
        r.step = info->quant;
    } else if (info->constraint == OptionInfo::WordList && !info->values.empty()) {
        // The list need not be sorted: 300, 75, 600 gives min 75 and max 600. `step` is left
        // alone, since the values between the two are not all available.
        const auto [lo, hi] = std::minmax_element(info->values.begin(), info->values.end());
        r.min = *lo;
        r.max = *hi;
    }
    return r;
}

std::optional<NumberRange> resolution(ScanDevice& device, Axis axis) {
    const char* name = axis == Axis::X ? "x-resolution" : "y-resolution";
    // The option of the axis itself wins; the common "resolution" stands in when the device has
    // none. The per-axis setResolution falls back the same way, so both work on the same option.
    if (auto r = range(device, name))
        return r;
    return range(device, "resolution");
}

bool setResolution(ScanDevice& device, Axis axis, double dpi) {
    const char* name = axis == Axis::X ? "x-resolution" : "y-resolution";
    if (device.number(name))
        return device.setNumber(name, dpi);
    return device.setNumber("resolution", dpi);
}

bool setResolution(ScanDevice& device, double dpi) {
    if (device.number("resolution")) {
        const bool done = device.setNumber("resolution", dpi);
        // Devices with separate axes may keep them apart from the common value.
        if (device.number("x-resolution"))
            device.setNumber("x-resolution", dpi);
        if (device.number("y-resolution"))
            device.setNumber("y-resolution", dpi);
        // The result is that of the common option; a failure on a separate axis is not reported.
        return done;
    }
    // Both calls are made before the results are combined, because || on the calls themselves
    // would skip the y axis once x had succeeded.
    const bool x = device.setNumber("x-resolution", dpi);
    const bool y = device.setNumber("y-resolution", dpi);
    return x || y;
}

PixelType pixelType(ScanDevice& device) {
    const auto mode = device.text("mode");
    if (!mode)
        return ptUnknown;
    const PixelType type = modeType(*mode);
    // One-bit grey is reported as black and white, matching how setPixelType selects ptBW on a
    // device without such a mode. An absent depth compares unequal to 1.0, so the type stays
    // ptGray.
    if (type == ptGray && device.number("depth") == 1.0)
        return ptBW;
    return type;
}

bool pixelTypeAllowed(ScanDevice& device, int type) {
    const QStringList modes = choices(device, "mode");
    const bool listed = std::any_of(modes.begin(), modes.end(),
                                    [type](const QString& m) { return modeType(m) == type; });
    if (listed || type != ptBW)
        return listed;
    // Black and white as one-bit grey.
    const bool gray = std::any_of(modes.begin(), modes.end(),
                                  [](const QString& m) { return modeType(m) == ptGray; });
    return gray && depthOffers(device, 1);
}

// Picks the first mode of the wanted type and adjusts the depth where needed. ptBW falls back to a
// grey mode at depth 1, the same fallback pixelTypeAllowed reports.
bool setPixelType(ScanDevice& device, int type) {
    if (type < ptBW || type > ptRGB)
        return false;
    const auto is = [](int wanted) {
        return [wanted](const QString& m) { return modeType(m) == wanted; };
    };
    if (type == ptBW && !setFirst(device, "mode", is(ptBW))) {
        // The depth is checked first, so a device that cannot do one bit is not left switched to
        // grey by a call that fails.
        if (!depthOffers(device, 1) || !setFirst(device, "mode", is(ptGray)))
            return false;
        return device.setNumber("depth", 1);
    }
    if (type != ptBW && !setFirst(device, "mode", is(type)))
        return false;
    // After one-bit grey the depth could still be 1, and pixelType would go on reporting ptBW for
    // the new grey mode. Raising it to 8 is an extra step whose result does not affect the return
    // value.
    if (type != ptBW && device.number("depth") == 1.0 && depthOffers(device, 8))
        device.setNumber("depth", 8);
    return true;
}

// Without a "tl-x" option there is no layout to measure. Pixels also need a known horizontal
// resolution; the other units do without one.
bool unitsAllowed(ScanDevice& device, int units) {
    if (units < unInches || units > unPixels || !device.option("tl-x"))
        return false;
    return units != unPixels || currentDpi(device, Axis::X).has_value();
}

// `dpi` counts for pixels only, so callers may pass 0 for the other units. 215.9 mm is 8.5 inches,
// 51 picas, 612 points, 12240 twips, or 2550 pixels at 300 dpi. Units not listed are treated as
// inches.
double fromMillimetres(double mm, int units, double dpi) {
    switch (units) {
        case unCentimeters: return mm / 10;
        case unPicas: return mm / kMmPerInch * 6;
        case unPoints: return mm / kMmPerInch * 72;
        case unTwips: return mm / kMmPerInch * 1440;
        case unPixels: return mm / kMmPerInch * dpi;
        default: return mm / kMmPerInch;
    }
}

double toMillimetres(double value, int units, double dpi) {
    switch (units) {
        case unCentimeters: return value * 10;
        case unPicas: return value / 6 * kMmPerInch;
        case unPoints: return value / 72 * kMmPerInch;
        case unTwips: return value / 1440 * kMmPerInch;
        // Without a resolution a pixel count has no length; 0 is returned instead of dividing by
        // zero.
        case unPixels: return dpi > 0 ? value / dpi * kMmPerInch : 0;
        default: return value * kMmPerInch;
    }
}

// Goes from the device's own unit to millimetres and from there to `units`, so each unit needs
// only its conversion to and from millimetres.
std::optional<double> layoutSide(ScanDevice& device, Side side, int units) {
    const char* name = sideOption(side);
    const Axis axis = sideAxis(side);
    const auto value = device.number(name);
    if (!value || !unitsAllowed(device, units))
        return std::nullopt;
    const auto mm = geometryMm(device, name, *value, axis);
    if (!mm)
        return std::nullopt;
    return fromMillimetres(*mm, units, currentDpi(device, axis).value_or(0));
}

bool setLayoutSide(ScanDevice& device, Side side, int units, double value) {
    const char* name = sideOption(side);
    const Axis axis = sideAxis(side);
    const auto info = device.option(name);
    if (!info || !unitsAllowed(device, units))
        return false;
    const double dpi = currentDpi(device, axis).value_or(0);
    double target = toMillimetres(value, units, dpi);
    if (info->unit == OptionInfo::Pixel) {
        // A side held in pixels cannot be set without a resolution, whichever unit the caller
        // uses.
        if (dpi <= 0)
            return false;
        // `target` is in millimetres up to here. 8.5 inches became 215.9 mm, and at 300 dpi that
        // is 2550 pixels.
        target = target / kMmPerInch * dpi;
    }
    return device.setNumber(name, target);
}

std::optional<double> physicalSize(ScanDevice& device, Axis axis, int units) {
    const char* farName = axis == Axis::X ? "br-x" : "br-y";
    const char* nearName = axis == Axis::X ? "tl-x" : "tl-y";
    const auto far = device.option(farName);
    const auto near = device.option(nearName);
    if (!far || far->constraint != OptionInfo::Range || !unitsAllowed(device, units))
        return std::nullopt;
    // The size is the distance between the outermost positions: a far side reaching 220 mm and a
    // near side starting at 5 mm give 215 mm. A near side that is missing or has no range counts
    // as starting at 0.
    const double low = near && near->constraint == OptionInfo::Range ? near->min : 0;
    const auto mm = geometryMm(device, farName, far->max - low, axis);
    if (!mm)
        return std::nullopt;
    return fromMillimetres(*mm, units, currentDpi(device, axis).value_or(0));
}

bool hasFeeder(ScanDevice& device) {
    const QStringList sources = choices(device, "source");
    return std::any_of(sources.begin(), sources.end(), isFeederSource);
}

bool feederInUse(ScanDevice& device) {
    const auto source = device.text("source");
    return source && isFeederSource(*source);
}

bool useFeeder(ScanDevice& device, bool use) {
    // A source already of the wanted kind is kept, so a duplex feeder in use is not swapped for a
    // single-sided one. A device without a source option also succeeds when no feeder is asked
    // for.
    if (feederInUse(device) == use)
        return true;
    if (!use)
        return setFirst(device, "source", [](const QString& s) { return !isFeederSource(s); });
    // A single-sided feeder first; a duplex one when that is all there is.
    return setFirst(device, "source",
                    [](const QString& s) { return isFeederSource(s) && !isDuplexSource(s); }) ||
           setFirst(device, "source", isFeederSource);
}

int duplexSupport(ScanDevice& device) {
    const QStringList sources = choices(device, "source");
    const bool source = std::any_of(sources.begin(), sources.end(), isDuplexSource);
    // || binds tighter than ?:, so either a duplex source or a boolean "duplex" option gives 1.
    return source || flag(device, "duplex").has_value() ? 1 : 0;
}

bool duplexEnabled(ScanDevice& device) {
    const auto source = device.text("source");
    return (source && isDuplexSource(*source)) || flag(device, "duplex").value_or(false);
}

bool setDuplexEnabled(ScanDevice& device, bool enabled) {
    // A "duplex" flag takes precedence, and the source is then left as it is. Only devices without
    // the flag switch sides by changing the source.
    if (flag(device, "duplex"))
        return device.setNumber("duplex", enabled ? 1 : 0);
    if (enabled)
        return setFirst(device, "source", isDuplexSource);
    const auto source = device.text("source");
    // Already single-sided, so there is nothing to change; this keeps a flatbed selected.
    if (!source || !isDuplexSource(*source))
        return true;
    // Looks for a single-sided feeder rather than just any other source, so that scanning does not
    // move from the feeder to the flatbed. False when the device lists none.
    return setFirst(device, "source",
                    [](const QString& s) { return isFeederSource(s) && !isDuplexSource(s); });
}

// An empty result means that there is no readable boolean option of that name, which callers tell
// apart from an option that is off: duplexSupport asks only whether the flag exists, duplexEnabled
// for its value.
std::optional<bool> flag(ScanDevice& device, const std::string& name) {
    const auto info = device.option(name);
    if (!info || info->type != OptionInfo::Bool)
        return std::nullopt;
    const auto value = device.number(name);
    if (!value)
        return std::nullopt;
    return *value != 0;
}

}  // namespace pixmoor::scan::capabilities
