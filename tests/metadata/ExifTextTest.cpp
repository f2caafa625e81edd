// EXIF names and values in the words of the EXIF list: captions, readable values and the way
// back from the texts of camera RAW files.
#include "core/errors/modGlobalErrorHandling.h"
#include "metadata/modMetadata.h"
#include "tests/batch/support/TestImageBox.h"
#include "tests/metadata/MetadataFixtures.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using namespace modMetadata;

// The scope fixes the locale to US English and counts error reports, so the expected texts below
// do not depend on the machine's settings.
class ExifTextTest : public ::testing::Test {
protected:
    test::MetadataScope scope_;
    // This refers to the counter inside scope_, so scope_ has to be declared before it.
    int& reports_ = scope_.reports;
    test::TestImageBox box_;
};

// Names match by case and in full: "fnumber" and "FNumber " with a trailing space find nothing. A
// name without a caption of its own, such as Make, gives an empty text and not the name itself.
TEST_F(ExifTextTest, CaptionsAreFoundExactly) {
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"FNumber", "F-Number"},
        {"DateTime", "Date/Time"},
        {"MaxApertureValue", "Max. Aperture Value"},
        {"CompressedBitsPerPixel", "Compressed BPP"},
        {"FocalLengthIn35mmFilm", "FocalLength In 35mm Film"},
        {"ReferenceBlackWhite", "Reference Black/White"},
        {"CFARepeatPatternDim", "CFA Repeat Pattern Dimension"},
        {"PixelYDimension", "Pixel Y Dimension"},
        {"fnumber", ""},
        {"FNumber ", ""},
        {"Make", ""},
        {"Orientation", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fncFormattedAttributed(QString::fromLatin1(c.name)), QLatin1String(c.caption))
            << c.name;
    // The trapping string names the action in progress, and it stays set after a call that
    // succeeds.
    EXPECT_EQ(modGlobalErrorHandling::gstrTrappingString,
              QStringLiteral("Formatting Exif Attribute name"));
}

// An empty result and "NA" are different answers: Orientation 9 is a number without a text and
// gives an empty string, while "abc", an empty value or 99999999999, which is too large for 32
// bits, gives "NA". Spaces around a number are ignored, as " 6 " shows. Apertures are stored as
// powers: 497/100 is 4.97, and 2 to the power 4.97/2 is about 5.6. Shutter speeds work alike: 2 to
// the power 6.97 is about 125.4, shown as "1/125.4 s".
TEST_F(ExifTextTest, ReadableValues) {
    const struct {
        const char* name;
        const char* value;
        const char* shown;
    } cases[] = {
        {"Orientation", "1", "Upper Left"},
        {"Orientation", "3", "Bottom Right"},
        {"Orientation", "4", "Bottom Left"},
        {"Orientation", "9", ""},
        {"Orientation", "abc", "NA"},
        {"Orientation", "", "NA"},
        {"Orientation", " 6 ", "Right Upper"},
        {"Orientation", "99999999999", "NA"},
        {"Flash", "16", "Flash did not fire, compulsory flash mode"},
        {"Flash", "2", ""},
        {"LightSource", "24", "ISO studio tungesten"},
        {"ColorSpace", "2", "NA"},
        {"ColorSpace", "65535", "Uncalibrated"},
        {"GainControl", "7", "NA"},
        {"GainControl", "1/1", "Low gain up"},
        {"GainControl", "5/2", "High gain up"},
        {"ResolutionUnit", "7", ""},
        {"ExposureMode", "0", "Easy Shooting"},
        {"ISOSpeedRatings", "17", "100"},
        {"ISOSpeedRatings", "200", ""},
        {"FocalPlaneResolutionUnit", "1", "pixels"},
        {"FocalPlaneResolutionUnit", "4", "NA"},
        {"Compression", "1", "PackBytes"},
        {"Threshholding", "2", "Ordered Dither"},
        {"Sharpness", "2", "Hard"},
        {"SceneType", "01", "Directly photographed image"},
        {"SceneType", "02", "Unknown"},
        {"SceneType", "0A", "0A"},
        {"FileSource", "03", "DSC (Digital Still Camera)"},
        {"FileSource", "00", "DSC (Digital Still Camera)"},
        {"FileSource", "02", "Other"},
        {"FileSource", "xy", "xy"},
        {"ExposureTime", "1/200", "1/200 s"},
        {"ExposureTime", "10/1250", "1/125 s"},
        {"ExposureTime", "2/1", "1/0.5 s"},
        {"ExposureTime", "125", "1s"},
        {"ExposureTime", "0/0", ""},
        {"ExposureTime", "0/5", "1s"},
        {"FNumber", "28/10", "f/2.8"},
        {"FNumber", "0/0", "NA"},
        {"FNumber", "1/3", "f/0.333333333333333"},
        {"ExposureBiasValue", "0/1", "0.00 EV"},
        {"ExposureBiasValue", "1/3", "0.33 EV"},
        {"ExposureBiasValue", "-2/3", "-0.67 EV"},
        {"ApertureValue", "497/100", "f/5.6"},
        {"MaxApertureValue", "3/1", "f/2.8"},
        {"ApertureValue", "2147483647/1", "NA"},
        {"ShutterSpeedValue", "7/1", "1/128 s"},
        {"ShutterSpeedValue", "8/1", "1/256 s"},
        {"ShutterSpeedValue", "697/100", "1/125.4 s"},
        {"FocalLength", "185/10", "18.5 mm"},
        {"ExposureIndex", "100/1", "100"},
        {"CompressedBitsPerPixel", "5/2", "5"},
        {"DigitalZoomRatio", "0/100", "0:100"},
        {"FocalLengthIn35mmFilm", "50", "50 mm"},
        {"FocalLengthIn35mmFilm", "", " mm"},
        {"ComponentsConfiguration", "04,05,06,00 ", "RGB"},
        {"ComponentsConfiguration", "01,02,03,00", "YCrCb"},
        {"ComponentsConfiguration", "02", "Cr"},
        {"ComponentsConfiguration", "04,05,06,01", ""},
        {"ExifVersion", "30,32,32,30", "2.2"},
        {"ExifVersion", "30,32,31,30", "2.1"},
        {"ExifVersion", "", "."},
        {"FlashPixVersion", "30,31,30,30", "1.0"},
        {"FlashPixVersion", "30,31,30,31", ""},
        {"flash", "1", ""},
        {"Make", "Kestrel", ""},
    };
    // The rows run in table order, and the check of the trapping string after the loop depends on
    // the last one. A row added after Make needs that expected string changed as well.
    for (const auto& c : cases)
        EXPECT_EQ(fncEXIFInterpret(QString::fromLatin1(c.name), QString::fromLatin1(c.value), box_),
                  QLatin1String(c.shown))
            << c.name << " " << c.value;
    // Unreadable values such as "abc" or "xy" are ordinary results here and must not reach the
    // error handler.
    EXPECT_EQ(reports_, 0);
    EXPECT_EQ(modGlobalErrorHandling::gstrTrappingString,
              QStringLiteral("Read exif attribute - 'Make' with Value 'Kestrel' and interpret it "
                             "to readable format"));
}

// No value raises an error report: a number divided by 0 has no readable form (the listing
// shows the raw value), and rationals read with their true sign and unsigned range.
TEST_F(ExifTextTest, OddValuesShowWithoutAReport) {
    // A nonzero number over 0 shows nothing, unlike 0/0 for FNumber in the table above, which
    // gives "NA". The exposure bias is signed: 2147483647/-2147483648 is just short of -1 and
    // rounds to "-1.00 EV", and -1/-3 is positive. The focal length is unsigned: 4294967295 read
    // as a signed 32-bit number would turn into -1.
    const struct {
        const char* name;
        const char* value;
        const char* shown;
    } cases[] = {
        {"FNumber", "28/0", ""},
        {"ExposureBiasValue", "-1/0", ""},
        {"ApertureValue", "3/0", ""},
        {"ShutterSpeedValue", "1/0", ""},
        {"FocalLength", "50/0", ""},
        {"GainControl", "1/0", ""},
        {"GainControl", "abc", "NA"},
        // A signed rational at both ends of its range; an unsigned one beyond the signed range.
        {"ExposureBiasValue", "2147483647/-2147483648", "-1.00 EV"},
        {"ExposureBiasValue", "-1/-3", "0.33 EV"},
        {"ExposureTime", "4294967295/1", "1/2.3283064370808E-10 s"},
        {"FNumber", "22/10", "f/2.2"},
        {"FocalLength", "4294967295/1", "4294967295 mm"},
        {"DigitalZoomRatio", "4294967295/4294967295", "4294967295:4294967295"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fncEXIFInterpret(QString::fromLatin1(c.name), QString::fromLatin1(c.value), box_),
                  QLatin1String(c.shown))
            << c.name << " " << c.value;
    EXPECT_EQ(reports_, 0);
}

// Shown numbers follow the default locale, so 28/10 becomes "f/2,8" with German settings.
TEST_F(ExifTextTest, WrittenNumbersUseTheUsersDecimalSeparator) {
    // The default locale belongs to the whole process. The scope's destructor restores it, so the
    // test needs no cleanup of its own.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(fncEXIFInterpret(QStringLiteral("FNumber"), QStringLiteral("28/10"), box_),
              QStringLiteral("f/2,8"));
    EXPECT_EQ(fncEXIFInterpret(QStringLiteral("ExposureBiasValue"), QStringLiteral("-2/3"), box_),
              QStringLiteral("-0,67 EV"));
    EXPECT_EQ(
        fncEXIFInterpret(QStringLiteral("ShutterSpeedValue"), QStringLiteral("697/100"), box_),
        QStringLiteral("1/125,4 s"));
    // 5/2 is 2.5, and under a comma locale it must still find the same text as under the English
    // one. This guards the way from the fraction to the code, where a number turned into text and
    // back could go wrong.
    EXPECT_EQ(fncEXIFInterpret(QStringLiteral("GainControl"), QStringLiteral("5/2"), box_),
              QStringLiteral("High gain up"));
    EXPECT_EQ(reports_, 0);
}

// The texts match without regard to case, as "uNKNOWN" shows, but not with extra spaces: " inch"
// finds nothing. The attribute name itself must match by case, so "resolutionunit" gives an empty
// result. What an unknown text gives depends on the attribute: "NA" for ColorSpace, "0" for
// FocalPlaneResolutionUnit, an empty string for ISOSpeedRatings and the text itself for Flash. A
// decimal exposure time becomes a fraction by dropping the point and dividing by the matching
// power of ten: "0.004 s" has three decimals and gives "0004/1000", leading zeros included. A time
// that is already a fraction only loses its unit.
TEST_F(ExifTextTest, RawValuesOfReadableTexts) {
    const struct {
        const char* name;
        const char* text;
        const char* raw;
    } cases[] = {
        {"ResolutionUnit", "Inch", "2"},
        {"ResolutionUnit", "centimeters", "3"},
        {"ResolutionUnit", " inch", ""},
        {"MeteringMode", "Unknown", "0"},
        {"MeteringMode", "uNKNOWN", "0"},
        {"MeteringMode", "OTHER", "255"},
        {"LightSource", "Unknown/Cloudy", "10"},
        {"LightSource", "ISO Studio Tungesten", "24"},
        {"ExposureProgram", "Program action(high-speed program)", "6"},
        {"Flash", "No", "0"},
        {"Flash", "Yes", "Yes"},
        {"ColorSpace", "sRGB", "1"},
        {"ColorSpace", "Adobe RGB", "NA"},
        {"FocalPlaneResolutionUnit", "inch", "2"},
        {"FocalPlaneResolutionUnit", "cm", "0"},
        {"SensingMethod", "2 chips color area", "3"},
        {"SensingMethod", "Trilinear", "7"},
        {"ISOSpeedRatings", "100", "17"},
        {"ISOSpeedRatings", "125", ""},
        {"ExposureTime", "0.5 s", "05/10"},
        {"ExposureTime", "0.004 s", "0004/1000"},
        {"ExposureTime", "2.5 s", "25/10"},
        {"ExposureTime", "1/60 s", "1/60"},
        {"FNumber", "5.6", "5"},
        {"FNumber", "8", "8"},
        {"FocalLength", "50.0 mm", "50"},
        {"FocalLength", "35 mm", "35"},
        {"Make", "Kestrel", ""},
        {"resolutionunit", "inch", ""},
    };
    // Only a name and a text go in. Unlike the interpretation, this direction needs no image box.
    for (const auto& c : cases)
        EXPECT_EQ(fncEXIFDeInterpret(QString::fromLatin1(c.name), QString::fromLatin1(c.text)),
                  QLatin1String(c.raw))
            << c.name << " " << c.text;
    // A code stored from a RAW text reads back as the interpretation's word for it.
    EXPECT_EQ(
        fncEXIFInterpret(
            QStringLiteral("ISOSpeedRatings"),
            fncEXIFDeInterpret(QStringLiteral("ISOSpeedRatings"), QStringLiteral("100")), box_),
        QStringLiteral("100"));
    // The way back and forth need not return the text it began with: "inch" is stored as "2", and
    // "2" reads as "Inches".
    EXPECT_EQ(
        fncEXIFInterpret(
            QStringLiteral("ResolutionUnit"),
            fncEXIFDeInterpret(QStringLiteral("ResolutionUnit"), QStringLiteral("inch")), box_),
        QStringLiteral("Inches"));
    // Texts without a match, in the table and in the two round trips, are answered by a return
    // value and never by an error report.
    EXPECT_EQ(reports_, 0);
}

}  // namespace
}  // namespace pixmoor
