// EXIF values in the words a photographer reads, and the way back for the texts in which
// camera RAW files report them.
#include "metadata/modMetadata.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QLocale>

#include <cmath>
#include <span>

namespace pixmoor::modMetadata {

namespace {

// Failures of the kinds "not a number" and "overflow" read as "NA"; a division of a number
// other than 0 by 0 gives no readable form (the listing shows the raw value).
struct NoReading {};

// ---- Reading and writing numbers -----------------------------------------------------------

std::int32_t wholeNumber(const QString& text) {
    // A failed conversion leaves as a vb::Err. interpretCoded handles it itself for two
    // attributes; for the others it travels up to fncEXIFInterpret, where a mismatch or overflow
    // becomes "NA".
    return vb::CLng(text);
}

// A number in the general form with the user's decimal separator.
QString written(double value) {
    // Infinity and NaN are turned into an overflow error, so the reader sees "NA" and not a text
    // such as "inf".
    if (!std::isfinite(value))
        throw vb::Err(vb::vbErrOverflow);
    QString text = vb::CStr(value);
    // The separator is exchanged after the conversion, so 2.8 reads "2,8" where the default locale
    // uses a decimal comma.
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

// Overload for parts of a rational. Staying with integers keeps all digits, so 4294967295 is
// written out in full and never in exponent form.
QString written(std::int64_t value) {
    return QString::number(value);
}

// n / d as the runtime divides: 0 / 0 overflows, any other number over 0 has no quotient.
double quotient(std::int64_t n, std::int64_t d) {
    if (d == 0) {
        // The two cases must stay apart because fncEXIFInterpret answers them differently: an
        // F-number of "0/0" ends as "NA", while "28/0" ends as an empty string.
        if (n == 0)
            throw vb::Err(vb::vbErrOverflow);
        throw NoReading{};
    }
    // Both parts are converted first, as integer division would make 28/10 come out as 2.
    return double(n) / double(d);
}

double power(double base, double exponent) {
    // A large exponent can exceed the range of a double: 2 to the power 2000 gives infinity, which
    // is raised as an overflow and so reads "NA".
    const double result = std::pow(base, exponent);
    if (!std::isfinite(result))
        throw vb::Err(vb::vbErrOverflow);
    return result;
}

// Rounded to one decimal, halves to the even digit.
double oneDecimal(double value) {
    return vb::roundHalfEven(value * 10.0) / 10.0;
}

// "0.00": at least one digit before and exactly two after the decimal separator.
QString twoDecimals(double value) {
    // The 'f' format writes a point whatever the locale, hence the exchange on the next line.
    QString text = QString::number(value, 'f', 2);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

// A numerator and denominator as read, neither reduced nor checked: d may be 0, so divide through
// quotient or test first. When filled by rationalOf, both parts lie between -2147483648 and
// 4294967295, which a double holds exactly.
struct Rational {
    std::int64_t n;
    std::int64_t d;
};

// A part of a rational as a whole number: the rules of fncNumerator and fncDenominator, over
// the range of both kinds of rational (signed, and unsigned up to 4294967295), so that no
// value of either reads with the wrong sign or as 0.
std::int64_t rationalPart(const QString& text) {
    double value = 0;
    try {
        value = vb::roundHalfEven(vb::CDbl(text));
    } catch (const vb::Err&) {
        // Text that is no number counts as 0 and raises nothing. A wholly unreadable value
        // therefore becomes 0/0, and the rules that divide through quotient turn that into "NA".
        return 0;
    }
    // The range is tested before the cast because converting a double too large for the integer
    // type is undefined. A NaN fails both comparisons and gives 0 too.
    return value >= -2147483648.0 && value <= 4294967295.0 ? std::int64_t(value) : 0;
}

// Splits at the last slash: "28/10" gives 28 and 10. A text without a slash is taken as the
// denominator under a numerator of 0, so "5" gives 0 and 5. Callers that accept plain numbers have
// to look for the slash themselves.
Rational rationalOf(const QString& value) {
    const qsizetype at = value.lastIndexOf(QLatin1Char('/'));
    if (at < 0)
        return {0, rationalPart(value)};
    return {at == 0 ? 0 : rationalPart(value.left(at)), rationalPart(value.mid(at + 1))};
}

// ---- ExifValueNames: coded attributes ------------------------------------------------------

struct Code {
    std::int32_t code;
    const char* text;
};

// Ties an attribute to its code table. The span only refers to the codes, so it must point at an
// array that lives as long as the program, as the constant tables below do.
struct CodedAttribute {
    const char* name;
    std::span<const Code> codes;
    const char* otherCodes;  // text of codes not listed; nullptr: the empty string
};

constexpr Code kOrientation[] = {{1, "Upper Left"},   {2, "Upper Right"}, {3, "Bottom Right"},
                                 {4, "Bottom Left"},  {5, "Left Upper"},  {6, "Right Upper"},
                                 {7, "Right bottom"}, {8, "Left bottom"}};
constexpr Code kResolutionUnit[] = {{1, "No unit"}, {2, "Inches"}, {3, "Centimeters"}};
constexpr Code kYCbCrPositioning[] = {{1, "Center of pixel array"}, {2, "Datum point(co-sited)"}};
constexpr Code kExposureProgram[] = {{1, "Manual control"},
                                     {2, "Normal program"},
                                     {3, "Aperture priority"},
                                     {4, "Shutter priority"},
                                     {5, "Program creative (slow program)"},
                                     {6, "Program action(high-speed program)"},
                                     {7, "Portrait mode"},
                                     {8, "Landscape mode"}};
constexpr Code kMeteringMode[] = {{0, "Unknown"}, {1, "Average"},    {2, "Center weighted average"},
                                  {3, "Spot"},    {4, "Multi-spot"}, {5, "Multi-segment"},
                                  {6, "Partial"}, {255, "Other"}};
constexpr Code kLightSource[] = {{0, "Unknown"},
                                 {1, "Daylight"},
                                 {2, "Fluorescent"},
                                 {3, "Tungsten"},
                                 {4, "Flash"},
                                 {9, "Fine weather"},
                                 {10, "Cloudy weather"},
                                 {11, "Shade"},
                                 {12, "Daylight fluorescent (D 5700-7100K)"},
                                 {13, "Day white fluorescent (N 4600-5400K)"},
                                 {14, "Cool white fluorescent (W 3900-4500K)"},
                                 {15, "White fluorescent (WW 3200-3700K)"},
                                 {17, "Standard light A"},
                                 {18, "Standard light B"},
                                 {19, "Standard light C"},
                                 {20, "D55"},
                                 {21, "D65"},
                                 {22, "D75"},
                                 {23, "D50"},
                                 {24, "ISO studio tungesten"},
                                 {255, "Other light source"}};
// Codes are compared as whole numbers, not bit by bit, so each combination needs its own row. An
// unlisted one, such as 8, gives an empty text.
constexpr Code kFlash[] = {
    {0, "Flash did not fire"},
    {1, "Flash fired"},
    {5, "Strobe return light not detected"},
    {7, "Strobe return light detected"},
    {9, "Flash fired, compulsory flash mode"},
    {13, "Flash fired, compulsory flash mode, return light not detected"},
    {15, "Flash fired, compulsory flash mode, return light detected"},
    {16, "Flash did not fire, compulsory flash mode"},
    {24, "Flash did not fire, auto mode"},
    {25, "Flash fired, auto mode"},
    {29, "Flash fired, auto mode, return light not detected"},
    {31, "Flash fired, auto mode, return light detected"},
    {32, "No flash function"},
    {65, "Flash fired, red-eye reduction mode"},
    {69, "Flash fired, red-eye reduction mode, return light not detected"},
    {71, "Flash fired, red-eye reduction mode, return light detected"},
    {73, "Flash fired, compulsory flash mode, red-eye reduction mode"},
    {77, "Flash fired, compulsory flash mode, red-eye reduction mode, return light not detected"},
    {79, "Flash fired, compulsory flash mode, red-eye reduction mode, return light detected"},
    {89, "Flash fired, auto mode, red-eye reduction mode"},
    {93, "Flash fired, auto mode, return light not detected, red-eye reduction mode"},
    {95, "Flash fired, auto mode, return light detected, red-eye reduction mode"}};
constexpr Code kColorSpace[] = {{1, "sRGB"}, {65535, "Uncalibrated"}};
constexpr Code kSceneType[] = {{1, "Directly photographed image"}};
constexpr Code kCustomRendered[] = {{0, "Normal process"}, {1, "Custom process"}};
constexpr Code kExposureMode[] = {{0, "Easy Shooting"}, {1, "Program"}, {2, "Tv-priority"},
                                  {3, "Av-priority"},   {4, "Manual"},  {5, "A-DEP"}};
constexpr Code kWhiteBalance[] = {{0, "Auto"},        {1, "Sunny"}, {2, "Cloudy"}, {3, "Tungsten"},
                                  {4, "Fluorescent"}, {5, "Flash"}, {6, "Custom"}};
constexpr Code kSceneCaptureType[] = {
    {0, "Standard"}, {1, "Landscape"}, {2, "Portrait"}, {3, "Night Scene"}};
constexpr Code kContrast[] = {{0, "Normal"}, {1, "Soft"}, {2, "Hard"}};
constexpr Code kSaturation[] = {{0, "Normal"}, {1, "Low saturation"}, {2, "High saturation"}};
constexpr Code kSharpness[] = {{0, "Normal"}, {1, "Soft"}, {2, "Hard"}};
// The keys are codes, not speeds: 16 reads "50" and 19 reads "400". A value of 400 is not a key,
// so it has no readable form here.
constexpr Code kISOSpeedRatings[] = {{0, "See ISOSpeedRatings Tag"},
                                     {15, "Auto"},
                                     {16, "50"},
                                     {17, "100"},
                                     {18, "200"},
                                     {19, "400"}};
constexpr Code kSensingMethod[] = {{1, "Not defined"},
                                   {2, "One-chip color area sensor"},
                                   {3, "Two-chip color area sensor"},
                                   {4, "Three-chip color area sensor"},
                                   {5, "Color sequential area sensor"},
                                   {7, "Trilinear sensor"},
                                   {8, "Color sequential linear sensor"}};
constexpr Code kGainControl[] = {{0, "None"},
                                 {1, "Low gain up"},
                                 {2, "High gain up"},
                                 {3, "Low gain down"},
                                 {4, "High gain down"}};
constexpr Code kSubjectDistanceRange[] = {
    {0, "Unknown"}, {1, "Macro"}, {2, "Close view"}, {3, "Distant view"}};
constexpr Code kFocalPlaneResolutionUnit[] = {{1, "pixels"}, {2, "dpi"}, {3, "dpcm"}};
constexpr Code kFileSource[] = {{0, "DSC (Digital Still Camera)"},
                                {3, "DSC (Digital Still Camera)"}};
// The values are matched whole and not as flags, so 3 gives an empty text although 1 and 2 are
// both listed.
constexpr Code kNewSubfileType[] = {
    {1, "Reduced Resolution"}, {2, "Single Page"}, {4, "Transparency Mask"}};
constexpr Code kSubfileType[] = {
    {1, "Full Resolution"}, {2, "Reduced Resolution"}, {3, "Single Page"}};
constexpr Code kCompression[] = {{1, "PackBytes"},   {2, "CCITT Group3"}, {3, "CCITT T4"},
                                 {4, "CCITT T6"},    {5, "LZW"},          {6, "JPEG"},
                                 {32773, "PackBits"}};
constexpr Code kPhotometricInterpretation[] = {
    {0, "WhiteIsZero"},       {1, "BlackIsZero"}, {2, "RGB"},   {3, "RGB Palette"},
    {4, "Transparency Mask"}, {5, "CMYK"},        {6, "YCbCr"}, {8, "CIELab"}};
constexpr Code kThreshholding[] = {{1, "No Dithering"}, {2, "Ordered Dither"}, {3, "Randomized"}};
constexpr Code kFillOrder[] = {{1, "Low in High"}, {2, "High in Low"}};
constexpr Code kPlanarConfiguration[] = {{1, "Chunky"}, {2, "Planar"}};

// interpret searches this table before kValueRules, so a name added here hides a rule of the same
// name there. The third column decides what an unlisted code shows: ColorSpace 2 reads "NA",
// whereas Orientation 9 gives an empty text.
constexpr CodedAttribute kCodedAttributes[] = {
    {"Orientation", kOrientation, nullptr},
    {"ResolutionUnit", kResolutionUnit, nullptr},
    {"YCbCrPositioning", kYCbCrPositioning, nullptr},
    {"ExposureProgram", kExposureProgram, nullptr},
    {"MeteringMode", kMeteringMode, nullptr},
    {"LightSource", kLightSource, nullptr},
    {"Flash", kFlash, nullptr},
    {"ColorSpace", kColorSpace, "NA"},
    {"SceneType", kSceneType, "Unknown"},
    {"CustomRendered", kCustomRendered, nullptr},
    {"ExposureMode", kExposureMode, nullptr},
    {"WhiteBalance", kWhiteBalance, nullptr},
    {"SceneCaptureType", kSceneCaptureType, nullptr},
    {"Contrast", kContrast, nullptr},
    {"Saturation", kSaturation, nullptr},
    {"Sharpness", kSharpness, nullptr},
    {"ISOSpeedRatings", kISOSpeedRatings, nullptr},
    {"SensingMethod", kSensingMethod, nullptr},
    {"GainControl", kGainControl, "NA"},
    {"SubjectDistanceRange", kSubjectDistanceRange, nullptr},
    {"FocalPlaneResolutionUnit", kFocalPlaneResolutionUnit, "NA"},
    {"FileSource", kFileSource, "Other"},
    {"NewSubfileType", kNewSubfileType, nullptr},
    {"SubfileType", kSubfileType, nullptr},
    {"Compression", kCompression, nullptr},
    {"PhotometricInterpretation", kPhotometricInterpretation, nullptr},
    {"Threshholding", kThreshholding, nullptr},
    {"FillOrder", kFillOrder, nullptr},
    {"PlanarConfiguration", kPlanarConfiguration, nullptr},
};

// Returns the text of the first row with this code. Without one it falls back to otherCodes, where
// a null pointer means an empty string and must not reach fromLatin1 as if it were a text.
QString codeText(const CodedAttribute& attribute, std::int32_t code) {
    for (const Code& c : attribute.codes)
        if (c.code == code)
            return QString::fromLatin1(c.text);
    return attribute.otherCodes ? QString::fromLatin1(attribute.otherCodes) : QString();
}

// Turns the value into a whole number and looks it up. SceneType and FileSource handle a failed
// conversion here, and GainControl may first need its fraction worked out; the other attributes go
// straight to the last line.
QString interpretCoded(const CodedAttribute& attribute, const QString& value, BatchImageBox& box) {
    const QLatin1String name(attribute.name);
    if (name == QLatin1String("SceneType") || name == QLatin1String("FileSource")) {
        // These two show their raw value when it is no whole number.
        try {
            return codeText(attribute, wholeNumber(value));
        } catch (const vb::Err&) {
            // Without this catch a mismatch or overflow would reach fncEXIFInterpret and show as
            // "NA".
            return value;
        }
    }
    QString number = value;
    if (name == QLatin1String("GainControl")) {
        // The type is asked of the box and not derived from the text, so the box must still hold
        // the record the value was read from.
        const std::int32_t type = box.ExifDataType(QStringLiteral("GainControl"));
        if (type == 5 || type == 10) {
            // "n/d", or a number written as itself.
            const Rational r = rationalOf(value);
            // The slash is tested because rationalOf would give a plain "2" the numerator 0, and
            // the quotient would be 0. "2/1" gives 2, which then reads "High gain up".
            number =
                written(value.contains(QLatin1Char('/')) ? quotient(r.n, r.d) : vb::CDbl(value));
        }
    }
    return codeText(attribute, wholeNumber(number));
}

// ---- ExifValueNames: rationals, byte lists -------------------------------------------------

using Rule = QString (*)(const QString& value);

// Shows the exposure as one over the inverted fraction: "10/2500" gives 2500 / 10 = 250 and reads
// "1/250 s". Exposures longer than a second keep this form, so "2/1" reads "1/0.5 s".
QString exposureTime(const QString& value) {
    const Rational r = rationalOf(value);
    // Answered before the division below, which has n as its divisor. A plain "1" also arrives
    // here, since a text without a slash has numerator 0, and reads "1s". For 0/0 the result is
    // empty and not "NA".
    if (r.n == 0)
        return r.d != 0 ? QStringLiteral("1s") : QString();
    return QStringLiteral("1/") + written(double(r.d) / double(r.n)) + QStringLiteral(" s");
}

// "28/10" reads "f/2.8". A zero denominator is left to quotient, which throws.
QString fNumber(const QString& value) {
    const Rational r = rationalOf(value);
    return QStringLiteral("f/") + written(quotient(r.n, r.d));
}

// "-1/3" reads "-0.33 EV", with the decimal separator of the locale; the sign comes from the
// numerator.
QString exposureBias(const QString& value) {
    const Rational r = rationalOf(value);
    return twoDecimals(quotient(r.n, r.d)) + QStringLiteral(" EV");
}

// The stored value is an exponent of the square root of 2, not the F-number itself: "3/1" gives
// 2.828..., rounded to "f/2.8". The rounding also hides the small error of the power, so "4/1"
// reads "f/4".
QString aperture(const QString& value) {
    const Rational r = rationalOf(value);
    return QStringLiteral("f/") + written(oneDecimal(power(std::sqrt(2.0), quotient(r.n, r.d))));
}

// The stored value is an exponent of 2: "8/1" gives 256 and reads "1/256 s". A negative one stands
// for a longer time, so "-1/1" reads "1/0.5 s".
QString shutterSpeed(const QString& value) {
    const Rational r = rationalOf(value);
    return QStringLiteral("1/") + written(oneDecimal(power(2.0, quotient(r.n, r.d)))) +
           QStringLiteral(" s");
}

QString focalLength(const QString& value) {
    const Rational r = rationalOf(value);
    return written(quotient(r.n, r.d)) + QStringLiteral(" mm");
}

// Drops the denominator without dividing, so a denominator of 0 raises nothing: "4/1" reads "4".
QString numeratorOnly(const QString& value) {
    return written(rationalOf(value).n);
}

// Writes both parts side by side and does not divide, so "2/1" reads "2:1" and even "0/0" has a
// text, "0:0".
QString digitalZoomRatio(const QString& value) {
    const Rational r = rationalOf(value);
    return written(r.n) + QLatin1Char(':') + written(r.d);
}

// The value is not parsed, so whatever text comes in gets the unit appended.
QString focalLengthIn35mmFilm(const QString& value) {
    return value + QStringLiteral(" mm");
}

// Compares the whole byte list as text, so the two-digit form, the commas and the order all count:
// "01,02,03,00" reads "YCrCb", while "1,2,3,0" finds no row and gives an empty string.
QString componentsConfiguration(const QString& value) {
    static const struct {
        const char* bytes;
        const char* text;
    } kTable[] = {{"04,05,06,00", "RGB"},
                  {"00,06,05,04", "RGB"},
                  {"00,04,05,06", "RGB"},
                  {"04,05,06", "RGB"},
                  {"06,05,04", "RGB"},
                  {"01,02,03,00", "YCrCb"},
                  {"00,03,02,01", "YCrCb"},
                  {"00,01,02,03", "YCrCb"},
                  {"01,02,03", "YCrCb"},
                  {"03,02,01", "YCrCb"},
                  {"00", "Does not exist"},
                  {"01", "Y"},
                  {"02", "Cr"},
                  {"03", "Cb"},
                  {"04", "Red"},
                  {"05", "Green"},
                  {"06", "Blue"}};
    const QString bytes = value.trimmed();
    for (const auto& row : kTable)
        if (bytes == QLatin1String(row.bytes))
            return QString::fromLatin1(row.text);
    return {};
}

QString exifVersion(const QString& value) {
    // Picks the second digit of the second and third bytes. For the ASCII digits 30 to 39 that is
    // the digit itself, so "30,32,32,30" reads "2.2". The positions are fixed and the text is not
    // trimmed, so a leading space would shift them; on a short text mid returns an empty string
    // and only the point may remain.
    return value.mid(4, 1) + QLatin1Char('.') + value.mid(7, 1);
}

// Four arrangements of the bytes, one 31 among three 30s, read "1.0". Other lists have no readable
// form and give an empty string.
QString flashPixVersion(const QString& value) {
    const QString bytes = value.trimmed();
    for (const char* one : {"30,31,30,30", "30,30,31,30", "30,30,30,31", "31,30,30,30"})
        if (bytes == QLatin1String(one))
            return QStringLiteral("1.0");
    return {};
}

// Rules for attributes that need calculation or text handling. A rule receives just the value; one
// that needs the image box, as GainControl does, has to go through interpretCoded.
constexpr struct {
    const char* name;
    Rule rule;
} kValueRules[] = {
    {"ExposureTime", exposureTime},
    {"FNumber", fNumber},
    {"ExposureBiasValue", exposureBias},
    {"MaxApertureValue", aperture},
    {"ApertureValue", aperture},
    {"ShutterSpeedValue", shutterSpeed},
    {"FocalLength", focalLength},
    {"ExposureIndex", numeratorOnly},
    {"CompressedBitsPerPixel", numeratorOnly},
    {"DigitalZoomRatio", digitalZoomRatio},
    {"FocalLengthIn35mmFilm", focalLengthIn35mmFilm},
    {"ComponentsConfiguration", componentsConfiguration},
    {"ExifVersion", exifVersion},
    {"FlashPixVersion", flashPixVersion},
};

// Tries the coded attributes, then the rules, and stops at the first equal name. An attribute in
// neither table gives an empty string, meaning that there is no readable form. Errors from the
// rules pass through to fncEXIFInterpret.
QString interpret(const QString& name, const QString& value, BatchImageBox& box) {
    for (const CodedAttribute& attribute : kCodedAttributes)
        if (name == QLatin1String(attribute.name))
            return interpretCoded(attribute, value, box);
    for (const auto& row : kValueRules)
        if (name == QLatin1String(row.name))
            return row.rule(value);
    return {};
}

// ---- ExifValueCodes: the way back ----------------------------------------------------------

struct Word {
    const char* text;  // lower case
    const char* code;
};

// Counterpart of CodedAttribute for the way back. The codes are kept as text because the result is
// a string and is not calculated with.
struct WordRule {
    const char* name;
    std::span<const Word> words;
    const char* otherText;  // result for other texts; nullptr: the empty string
};

// Several words may share a code, here singular and plural, so the table accepts more texts than
// kResolutionUnit produces.
constexpr Word kResolutionUnitWords[] = {
    {"no unit", "1"}, {"inches", "2"}, {"inch", "2"}, {"centimeters", "3"}, {"centimeter", "3"}};
constexpr Word kExposureProgramWords[] = {{"manual control", "1"},
                                          {"normal program", "2"},
                                          {"aperture priority", "3"},
                                          {"shutter priority", "4"},
                                          {"program creative (slow program)", "5"},
                                          {"program action(high-speed program)", "6"},
                                          {"portrait mode", "7"},
                                          {"landscape mode", "8"}};
constexpr Word kMeteringModeWords[] = {
    {"unknown", "0"}, {"average", "1"},    {"center weighted average", "2"},
    {"spot", "3"},    {"multi-spot", "4"}, {"multi-segment", "5"},
    {"partial", "6"}, {"other", "255"}};
// Fluorescent kinds stand here without the letter and temperature range that kLightSource shows. A
// displayed text such as "Daylight fluorescent (D 5700-7100K)" is therefore not found and gives an
// empty string.
constexpr Word kLightSourceWords[] = {{"unknown", "0"},
                                      {"daylight", "1"},
                                      {"fluorescent", "2"},
                                      {"tungsten", "3"},
                                      {"flash", "4"},
                                      {"fine weather", "9"},
                                      {"cloudy weather", "10"},
                                      {"unknown/cloudy", "10"},
                                      {"shade", "11"},
                                      {"daylight fluorescent", "12"},
                                      {"day white fluorescent", "13"},
                                      {"cool white fluorescent", "14"},
                                      {"white fluorescent", "15"},
                                      {"standard light a", "17"},
                                      {"standard light b", "18"},
                                      {"standard light c", "19"},
                                      {"d55", "20"},
                                      {"d65", "21"},
                                      {"d75", "22"},
                                      {"d50", "23"},
                                      {"iso studio tungesten", "24"},
                                      {"other light source", "255"}};
constexpr Word kColorSpaceWords[] = {{"srgb", "1"}, {"uncalibrated", "65535"}};
// Only these speeds have a code: "100" gives "17", whereas "800" gives an empty string.
constexpr Word kISOSpeedRatingsWords[] = {{"see isospeedratings tag", "0"},
                                          {"auto", "15"},
                                          {"50", "16"},
                                          {"100", "17"},
                                          {"200", "18"},
                                          {"400", "19"}};
constexpr Word kSensingMethodWords[] = {{"not defined", "1"},
                                        {"one-chip color area sensor", "2"},
                                        {"1 chip color area", "2"},
                                        {"two-chip color area sensor", "3"},
                                        {"2 chip color area", "3"},
                                        {"2 chips color area", "3"},
                                        {"three-chip color area sensor", "4"},
                                        {"3 chip color area", "4"},
                                        {"3 chips color area", "4"},
                                        {"color sequential area sensor", "5"},
                                        {"color sequential area", "5"},
                                        {"trilinear sensor", "7"},
                                        {"trilinear", "7"},
                                        {"color sequential linear sensor", "8"},
                                        {"color sequential linear", "8"}};
constexpr Word kFocalPlaneResolutionUnitWords[] = {
    {"pixels", "1"}, {"dpi", "2"}, {"inch", "2"}, {"dpcm", "3"}};

// As in kCodedAttributes, the last column answers what is not listed: an unknown ColorSpace text
// gives "NA" and an unknown FocalPlaneResolutionUnit text "0".
constexpr WordRule kWordRules[] = {
    {"ResolutionUnit", kResolutionUnitWords, nullptr},
    {"ExposureProgram", kExposureProgramWords, nullptr},
    {"MeteringMode", kMeteringModeWords, nullptr},
    {"LightSource", kLightSourceWords, nullptr},
    {"ColorSpace", kColorSpaceWords, "NA"},
    {"ISOSpeedRatings", kISOSpeedRatingsWords, nullptr},
    {"SensingMethod", kSensingMethodWords, nullptr},
    {"FocalPlaneResolutionUnit", kFocalPlaneResolutionUnitWords, "0"},
};

QString codeOfWord(const WordRule& rule, const QString& text) {
    // Only the incoming text is lowered, so a table word with a capital letter could never match.
    // Nothing is trimmed here, so outer spaces prevent a match.
    const QString lower = text.toLower();
    for (const Word& w : rule.words)
        if (lower == QLatin1String(w.text))
            return QString::fromLatin1(w.code);
    return rule.otherText ? QString::fromLatin1(rule.otherText) : QString();
}

// "0.004 s" -> "0004/1000", "1/250 s" -> "1/250".
QString exposureTimeCode(const QString& text) {
    QString rest = text;
    rest.remove(QStringLiteral(" s"));
    rest = rest.trimmed();
    // Without a decimal point the text is already a fraction or a whole number and goes back as it
    // is.
    if (!rest.contains(QLatin1Char('.')))
        return rest;
    // The decimals must be counted before the next statement removes the point from rest. "2.5 s"
    // has one decimal and becomes "25/10".
    const qsizetype decimals = fncTextAfterLast(rest, QStringLiteral(".")).size();
    return rest.remove(QLatin1Char('.')) + QStringLiteral("/1") +
           QString(decimals, QLatin1Char('0'));
}

// The whole part of a decimal text: "5.6" -> "5".
QString wholePart(const QString& text) {
    // Cuts and does not round, so "18.9" gives "18". A text without a point is returned unchanged.
    return text.contains(QLatin1Char('.')) ? fncTextBeforeLast(text, QStringLiteral(".")) : text;
}

// The unit goes first, so that trimming and cutting see just the number: "50.0 mm" gives "50".
QString focalLengthCode(const QString& text) {
    QString rest = text;
    rest.remove(QStringLiteral(" mm"));
    return wholePart(rest.trimmed());
}

// Only "no", in any case, is translated. Other texts pass through unchanged, unlike in codeOfWord,
// which drops words it does not know.
QString flashCode(const QString& text) {
    return text.toLower() == QLatin1String("no") ? QStringLiteral("0") : text;
}

constexpr struct {
    const char* name;
    Rule rule;
} kCodeRules[] = {
    {"ExposureTime", exposureTimeCode},
    {"FNumber", wholePart},
    {"Flash", flashCode},
    {"FocalLength", focalLengthCode},
};

// Mirrors interpret: word tables first, then the conversions in kCodeRules. A name in neither
// gives an empty string, so most attributes have no way back here.
QString deInterpret(const QString& name, const QString& text) {
    for (const WordRule& rule : kWordRules)
        if (name == QLatin1String(rule.name))
            return codeOfWord(rule, text);
    for (const auto& row : kCodeRules)
        if (name == QLatin1String(row.name))
            return row.rule(text);
    return {};
}

// Used for both directions, so the wording speaks of reading and interpreting even when
// fncEXIFDeInterpret sets it.
QString activityText(const QString& name, const QString& value) {
    return QStringLiteral("Read exif attribute - '") + name + QStringLiteral("' with Value '") +
           value + QStringLiteral("' and interpret it to readable format");
}

}  // namespace

// Has three kinds of result: the readable text, "NA" for a mismatch or overflow, and an empty
// string where nothing fits. A caller has to treat the empty string as a request to use the raw
// value.
QString fncEXIFInterpret(const QString& name, const QString& value, BatchImageBox& box) {
    // No value, however odd, raises an error report: what has no readable form shows raw.
    try {
        modGlobalErrorHandling::gstrTrappingString = activityText(name, value);
        return interpret(name, value, box);
    } catch (const vb::Err& e) {
        if (e.number() == vb::vbErrTypeMismatch || e.number() == vb::vbErrOverflow)
            return QStringLiteral("NA");
        return {};
    } catch (...) {
        // This is where NoReading ends, as it is not derived from vb::Err. With "28/0" as
        // F-number, quotient throws it and the result is empty.
        return {};
    }
}

// Unlike fncEXIFInterpret, this direction reports an error before it returns an empty string.
// Callers cannot tell that result from an unlisted name or word, which gives an empty string
// without a report.
QString fncEXIFDeInterpret(const QString& name, const QString& text) {
    try {
        modGlobalErrorHandling::gstrTrappingString = activityText(name, text);
        return deInterpret(name, text);
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            10, QStringLiteral("modMetadata.fncEXIFDeInterpret"));
        return {};
    }
}

}  // namespace pixmoor::modMetadata
