/*
 * Reads the EXIF data of camera RAW files into named text entries. The file is mapped into memory,
 * the TIFF structure is located in one of several containers, and its directories are walked: IFD
 * 0 first, then the EXIF directory it points to, then the camera maker's own note. Tables pair
 * each tag number with an entry name and a text form, and one formatting function serves them all.
 * Files without such a structure are handed to LibRaw, whose few values are written under the same
 * names. Missing or unreadable values give no entry instead of an error.
 */
#include "platform/graphicengine/RawExif.h"

#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/RawDecoder.h"
#include "platform/graphicengine/TiffDirectory.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <cmath>
#include <numeric>

namespace pixmoor::graphicengine::RawExif {

namespace {

// Selects how a raw value becomes text. Each form needs its case in format(); without one the text
// stays empty and collect drops the entry.
enum class Form {
    Text,
    Integer,
    Integers,
    Rationals,
    Hex,
    WindowsText,
    UserComment,  // stored forms
    ResolutionUnit,
    FocalPlaneUnit,
    ExposureTime,
    FNumber,
    FocalLength,
    Program,
    Metering,
    LightSource,
    Flash,
    ColorSpace,
    Sensing,  // readable words
    Decimal,
    NikonIso,
    NikonLens,
    NikonAfPoint,
    OlympusQuality,
    OlympusMacro,
    OlympusSharpness,
    CanonFileNumber,  // maker notes
};

// One table row: the numeric tag, the name of the entry it produces and the form of its text. Two
// tags may share a name, as 0x013b and 0x9c9d do for Main.Author.
struct Tag {
    quint16 id;
    const char* name;
    Form form;
};

// IFD 0 and the EXIF directory; RAW files put some EXIF tags into IFD 0, so both are searched
// in both directories.
const Tag kExifTags[] = {
    {0x010e, "Main.Desc", Form::Text},
    {0x010f, "Main.Make", Form::Text},
    {0x0110, "Main.Model", Form::Text},
    {0x0112, "Main.Ori", Form::Integer},
    {0x011a, "Main.XRes", Form::Rationals},
    {0x011b, "Main.YRes", Form::Rationals},
    {0x0128, "Main.ResUnit", Form::ResolutionUnit},
    {0x0131, "Main.Software", Form::Text},
    {0x0132, "Main.ModTime", Form::Text},
    {0x013b, "Main.Author", Form::Text},
    {0x013e, "Main.WPoint", Form::Rationals},
    {0x013f, "Main.PrimChr", Form::Rationals},
    {0x0211, "Main.YCbCrCoef", Form::Rationals},
    {0x0213, "Main.YCbCrPos", Form::Integer},
    {0x0214, "Main.RefBW", Form::Rationals},
    {0x8298, "Main.Copy", Form::Text},
    {0x8769, "Main.ExifOffset", Form::Integer},
    {0x9c9b, "Main.Title", Form::WindowsText},
    {0x9c9c, "Main.Comments", Form::WindowsText},
    {0x9c9d, "Main.Author", Form::WindowsText},
    {0x9c9e, "Main.Keywords", Form::WindowsText},
    {0x9c9f, "Main.Subject", Form::WindowsText},
    {0x829a, "Sub.s", Form::ExposureTime},
    {0x829d, "Sub.f", Form::FNumber},
    {0x8822, "Sub.prog", Form::Program},
    {0x8827, "Sub.iso", Form::Integer},
    {0x9000, "Sub.ExifVer", Form::Hex},
    {0x9003, "Sub.OrigTime", Form::Text},
    {0x9004, "Sub.DigTime", Form::Text},
    {0x9101, "Sub.CompConfig", Form::Hex},
    {0x9102, "Sub.bpp", Form::Rationals},
    {0x9201, "Sub.sa", Form::Rationals},
    {0x9202, "Sub.aa", Form::Rationals},
    {0x9203, "Sub.ba", Form::Rationals},
    {0x9204, "Sub.eba", Form::Rationals},
    {0x9205, "Sub.maa", Form::Rationals},
    {0x9206, "Sub.dist", Form::Rationals},
    {0x9207, "Sub.meter", Form::Metering},
    {0x9208, "Sub.ls", Form::LightSource},
    {0x9209, "Sub.flash", Form::Flash},
    {0x920a, "Sub.focal", Form::FocalLength},
    {0x9286, "Sub.User", Form::UserComment},
    {0x9290, "Sub.sTime", Form::Text},
    {0x9291, "Sub.sOrigTime", Form::Text},
    {0x9292, "Sub.sDigTime", Form::Text},
    {0xa000, "Sub.flashpix", Form::Hex},
    {0xa001, "Sub.ColorSpace", Form::ColorSpace},
    {0xa002, "Sub.Width", Form::Integer},
    {0xa003, "Sub.Height", Form::Integer},
    {0xa004, "Sub.SndFile", Form::Text},
    {0xa005, "Sub.ExitIntOff", Form::Integer},
    {0xa20e, "Sub.FPXRes", Form::Rationals},
    {0xa20f, "Sub.FPYRes", Form::Rationals},
    {0xa210, "Sub.FPResUnit", Form::FocalPlaneUnit},
    {0xa215, "Sub.ExpIndex", Form::Rationals},
    {0xa217, "Sub.SenseMethod", Form::Sensing},
    {0xa300, "Sub.FileSource", Form::Hex},
    {0xa301, "Sub.SceneType", Form::Hex},
    {0xa302, "Sub.CFAPat", Form::Hex},
};

// Maker-note tags have number spaces of their own, which is why each maker has a separate table:
// 0x0004 is a quality text here but an array of camera values in kCanonTags.
const Tag kNikonTags[] = {
    {0x0002, "Nikon.ISO", Form::NikonIso},       {0x0003, "Nikon.Color", Form::Text},
    {0x0004, "Nikon.Quality", Form::Text},       {0x0005, "Nikon.WhiteBal", Form::Text},
    {0x0006, "Nikon.Sharp", Form::Text},         {0x0007, "Nikon.Focus", Form::Text},
    {0x0008, "Nikon.Flash", Form::Text},         {0x0009, "Nikon.FlashMode", Form::Text},
    {0x000f, "Nikon.ISOSel", Form::Text},        {0x0080, "Nikon.ImgAdjust", Form::Text},
    {0x0082, "Nikon.Adapter", Form::Text},       {0x0084, "Nikon.Lens", Form::NikonLens},
    {0x0085, "Nikon.ManFocus", Form::Decimal},   {0x0086, "Nikon.DigZoom", Form::Decimal},
    {0x0088, "Nikon.AFPos", Form::NikonAfPoint},
};

const Tag kOlympusTags[] = {
    {0x0200, "Oly.SpcMode", Form::Integers},    {0x0201, "Oly.Quality", Form::OlympusQuality},
    {0x0202, "Oly.Macro", Form::OlympusMacro},  {0x0204, "Oly.DigZoom", Form::Decimal},
    {0x0207, "Oly.Software", Form::Text},       {0x0209, "Oly.CameraID", Form::Text},
    {0x1004, "Oly.Flash", Form::Integers},      {0x100f, "Oly.Sharp", Form::OlympusSharpness},
    {0x102a, "Oly.SharpScale", Form::Integers},
};

// Tags 0x0001 and 0x0004 are arrays. They are stored whole as number lists here, and canonWords
// picks single elements out of them for further entries.
const Tag kCanonTags[] = {
    {0x0001, "Canon.Set1", Form::Integers},           {0x0004, "Canon.Set2", Form::Integers},
    {0x0006, "Canon.ImageType", Form::Text},          {0x0007, "Canon.Software", Form::Text},
    {0x0008, "Canon.ImageNo", Form::CanonFileNumber}, {0x0009, "Canon.Owner", Form::Text},
    {0x000c, "Canon.SerialNo", Form::Integer},        {0x000f, "Canon.CustomFnc", Form::Integers},
};

// Values of Canon's camera settings (tag 1) and shot information (tag 4) arrays.
struct CanonWord {
    const char* name;
    // Tag number of the array that holds the value, 1 or 4.
    quint16 array;
    // Position of the value within that array, counted from 0.
    int index;
    // Words for the known codes. An empty list means that the number itself, or a special form in
    // canonWords, is used.
    QList<std::pair<int, const char*>> words;
};

// A row reads as name, array, index and words: the value 3 at index 7 of array 4 gives
// Canon.WhiteBal the text "Tungsten". The two rows whose text carries a unit are recognised by
// name in canonWords, so renaming them here means renaming them there.
const CanonWord kCanonWords[] = {
    {"Canon.Macro", 1, 1, {{1, "Macro"}, {2, "Normal"}}},
    {"Canon.Flash",
     1,
     4,
     {{0, "Off"},
      {1, "Auto"},
      {2, "On"},
      {3, "Red-eye reduction"},
      {4, "Slow-sync"},
      {5, "Red-eye reduction (Auto)"},
      {6, "Red-eye reduction (On)"},
      {16, "External flash"}}},
    {"Canon.Focus",
     1,
     7,
     {{0, "One-shot AF"},
      {1, "AI Servo AF"},
      {2, "AI Focus AF"},
      {3, "Manual Focus"},
      {4, "Single"},
      {5, "Continuous"},
      {6, "Manual Focus"}}},
    {"Canon.Shoot",
     1,
     11,
     {{0, "Full auto"},
      {1, "Manual"},
      {2, "Landscape"},
      {3, "Fast shutter"},
      {4, "Slow shutter"},
      {5, "Night"},
      {6, "Gray Scale"},
      {7, "Sepia"},
      {8, "Portrait"},
      {9, "Sports"},
      {10, "Macro"},
      {11, "Black & White"},
      {12, "Pan focus"}}},
    {"Canon.Contrast", 1, 13, {{-1, "Low"}, {0, "Normal"}, {1, "High"}}},
    {"Canon.Saturation", 1, 14, {{-1, "Low"}, {0, "Normal"}, {1, "High"}}},
    {"Canon.Sharpness", 1, 15, {{-1, "Low"}, {0, "Normal"}, {1, "High"}}},
    {"Canon.AFPoint",
     1,
     19,
     {{0x2005, "Manual AF point selection"},
      {0x3000, "None (MF)"},
      {0x3001, "Auto AF point selection"},
      {0x3002, "Right"},
      {0x3003, "Center"},
      {0x3004, "Left"},
      {0x4001, "Auto AF point selection"}}},
    {"Canon.ExpMode",
     1,
     20,
     {{0, "Easy"},
      {1, "Program AE"},
      {2, "Shutter speed priority AE"},
      {3, "Aperture-priority AE"},
      {4, "Manual"},
      {5, "Depth-of-field AE"}}},
    {"Canon.FlashDet", 1, 29, {}},
    {"Canon.FocusMode", 1, 32, {{0, "Single"}, {1, "Continuous"}}},
    {"Canon.WhiteBal",
     4,
     7,
     {{0, "Auto"},
      {1, "Daylight"},
      {2, "Cloudy"},
      {3, "Tungsten"},
      {4, "Fluorescent"},
      {5, "Flash"},
      {6, "Custom"}}},
    {"Canon.FlashBias", 4, 15, {}},
    {"Canon.SubjectDist", 4, 19, {}},
};

using Words = QList<std::pair<int, const char*>>;

// Words of the coded EXIF attributes, as the program's metadata code reads them back.
const Words kPrograms = {{1, "Manual control"},
                         {2, "Normal program"},
                         {3, "Aperture priority"},
                         {4, "Shutter priority"},
                         {5, "Program creative (slow program)"},
                         {6, "Program action(high-speed program)"},
                         {7, "Portrait mode"},
                         {8, "Landscape mode"}};
const Words kMetering = {{0, "Unknown"}, {1, "Average"},    {2, "Center weighted average"},
                         {3, "Spot"},    {4, "Multi-spot"}, {5, "Multi-segment"},
                         {6, "Partial"}, {255, "Other"}};
const Words kLightSources = {{0, "Unknown"},
                             {1, "Daylight"},
                             {2, "Fluorescent"},
                             {3, "Tungsten"},
                             {4, "Flash"},
                             {9, "Fine weather"},
                             {10, "Cloudy weather"},
                             {11, "Shade"},
                             {12, "Daylight fluorescent"},
                             {13, "Day white fluorescent"},
                             {14, "Cool white fluorescent"},
                             {15, "White fluorescent"},
                             {17, "Standard light A"},
                             {18, "Standard light B"},
                             {19, "Standard light C"},
                             {20, "D55"},
                             {21, "D65"},
                             {22, "D75"},
                             {23, "D50"},
                             {24, "ISO studio tungesten"},
                             {255, "Other light source"}};
const Words kSensing = {{1, "Not defined"},
                        {2, "One-chip color area sensor"},
                        {3, "Two-chip color area sensor"},
                        {4, "Three-chip color area sensor"},
                        {5, "Color sequential area sensor"},
                        {7, "Trilinear sensor"},
                        {8, "Color sequential linear sensor"}};
const Words kResolutionUnits = {{1, "No unit"}, {2, "Inches"}, {3, "Centimeters"}};
const Words kFocalPlaneUnits = {{1, "pixels"}, {2, "dpi"}, {3, "dpcm"}};
const Words kColorSpaces = {{1, "sRGB"}, {65535, "Uncalibrated"}};

// A code without a word is still shown, as its number: 16 is not among kLightSources and comes out
// as "16".
QString wordOr(const Words& words, qint64 code) {
    for (const auto& [value, word] : words)
        if (value == code)
            return QString::fromLatin1(word);
    return QString::number(code);
}

// n/d in lowest terms; whole numbers without the denominator.
QString fraction(qint64 n, qint64 d) {
    // No text for a zero denominator; callers take the empty string as a missing value.
    if (d == 0)
        return {};
    // std::gcd is never negative, so a minus sign survives the division and is then moved to the
    // numerator: 28/10 gives "14/5", 50/10 gives "5", and 3/-6 gives "-1/2".
    const qint64 g = std::gcd(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return d == 1 ? QString::number(n) : QStringLiteral("%1/%2").arg(n).arg(d);
}

QString decimal(qint64 n, qint64 d) {
    // Six significant digits without trailing zeros: 35/10 gives "3.5" and 1/3 gives "0.333333".
    return d == 0 ? QString() : QString::number(double(n) / double(d), 'g', 6);
}

QString integers(const TiffDirectory& dir, const TiffDirectory::Entry& e, quint32 limit = 64) {
    QStringList parts;
    // The cap keeps a damaged or very large count from producing an endless list. Elements that
    // cannot be read are left out, so a place in the list need not equal the index in the array.
    for (quint32 i = 0; i < std::min(e.count, limit); ++i)
        if (const auto v = dir.integer(e, i))
            parts << QString::number(*v);
    return parts.join(u',');
}

QString rationals(const TiffDirectory& dir, const TiffDirectory::Entry& e) {
    QStringList parts;
    // Pairs are written as stored, neither reduced nor shortened, so 72/1 stays "72/1"; fraction()
    // is the one for readable values. At most 64 pairs are taken.
    for (quint32 i = 0; i < std::min<quint32>(e.count, 64); ++i)
        if (const auto r = dir.rational(e, i))
            parts << QStringLiteral("%1/%2").arg(r->first).arg(r->second);
    return parts.join(u',');
}

QString exposureTime(qint64 n, qint64 d) {
    if (n <= 0 || d <= 0)
        return {};
    // When the numerator divides the denominator the time is a unit fraction: 10/1250 becomes
    // "1/125 s". Otherwise it is only reduced, so 10/25 becomes "2/5 s" and 4/1 becomes "4 s".
    if (d % n == 0)
        return QStringLiteral("1/%1 s").arg(d / n);
    return fraction(n, d) + QStringLiteral(" s");
}

QString windowsText(const QByteArray& bytes) {
    QString text;
    // The text is UTF-16 with the low byte first, put together by hand so that neither alignment
    // nor host byte order matters. It ends at the first zero unit or at the end of the data, and
    // an odd last byte is ignored: 41 00 42 00 00 00 gives "AB".
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text.trimmed();
}

QString userComment(const QByteArray& bytes) {
    if (bytes.size() < 8)
        return {};
    // EXIF puts an 8-byte character code name before the comment. Whatever does not start with
    // "UNICODE" is read as UTF-8 up to the first zero byte, which covers ASCII too.
    const QByteArray charset = bytes.left(8), body = bytes.mid(8);
    QString text;
    if (charset.startsWith("UNICODE"))
        text = windowsText(body);
    else
        text =
            QString::fromUtf8(body.left(body.indexOf('\0') < 0 ? body.size() : body.indexOf('\0')));
    return text.trimmed();
}

QString nikonLens(const TiffDirectory& dir, const TiffDirectory::Entry& e) {
    // The four values are the shortest and longest focal length, then the largest aperture at each
    // of them. 18, 70, 3.5 and 4.5 give "18-70mm f/3.5-4.5"; 50, 50, 1.8 and 1.8 give "50mm
    // f/1.8".
    const auto a = dir.rational(e, 0), b = dir.rational(e, 1), c = dir.rational(e, 2),
               f = dir.rational(e, 3);
    if (!a || !b || !c || !f || !a->second || !b->second)
        return {};
    // Equal ends are found by cross-multiplying, so 50/1 and 500/10 count as the same without any
    // rounding.
    const QString focal = a->first * b->second == b->first * a->second
                              ? decimal(a->first, a->second)
                              : decimal(a->first, a->second) + u'-' + decimal(b->first, b->second);
    QString text = focal + QStringLiteral("mm");
    // A zero aperture or denominator leaves out only the aperture part; the focal length is still
    // worth showing.
    if (c->second && f->second && c->first > 0)
        text +=
            QStringLiteral(" f/") + decimal(c->first, c->second) +
            (c->first * f->second == f->first * c->second ? QString()
                                                          : u'-' + decimal(f->first, f->second));
    return text;
}

QString format(const TiffDirectory& dir, const TiffDirectory::Entry& e, Form form) {
    // Both readings of the first element are prepared here and may be absent; the cases below turn
    // an absent one into an empty string. That is the signal to collect that the entry has no
    // usable value.
    const auto first = dir.integer(e);
    const auto ratio = dir.rational(e);
    switch (form) {
        case Form::Text:
            return dir.text(e);
        case Form::Integer:
            return first ? QString::number(*first) : QString();
        case Form::Integers:
            return integers(dir, e);
        case Form::Rationals:
            return rationals(dir, e);
        case Form::Hex:
            return dir.hexBytes(e);
        case Form::WindowsText:
            return windowsText(dir.bytes(e));
        case Form::UserComment:
            return userComment(dir.bytes(e));
        case Form::ResolutionUnit:
            return first ? wordOr(kResolutionUnits, *first) : QString();
        case Form::FocalPlaneUnit:
            return first ? wordOr(kFocalPlaneUnits, *first) : QString();
        case Form::ExposureTime:
            return ratio ? exposureTime(ratio->first, ratio->second) : QString();
        case Form::FNumber:
            return ratio ? fraction(ratio->first, ratio->second) : QString();
        case Form::FocalLength:
            // The denominator is checked here as well, because fraction() would return an empty
            // string and leave a lone " mm" behind.
            return ratio && ratio->second
                       ? fraction(ratio->first, ratio->second) + QStringLiteral(" mm")
                       : QString();
        case Form::Program:
            return first ? wordOr(kPrograms, *first) : QString();
        case Form::Metering:
            return first ? wordOr(kMetering, *first) : QString();
        case Form::LightSource:
            return first ? wordOr(kLightSources, *first) : QString();
        case Form::Flash:
            // Only 0 has a word; other values go out as numbers, since the flash value is a set of
            // bits and not a plain code.
            return first ? (*first == 0 ? QStringLiteral("No") : QString::number(*first))
                         : QString();
        case Form::ColorSpace:
            return first ? wordOr(kColorSpaces, *first) : QString();
        case Form::Sensing:
            return first ? wordOr(kSensing, *first) : QString();
        case Form::Decimal:
            return ratio ? decimal(ratio->first, ratio->second) : QString();
        case Form::NikonIso: {
            // The second element is preferred, and the first one serves when it is missing or 0:
            // the pair 0, 200 gives "200".
            const auto iso = dir.integer(e, 1);
            return iso && *iso ? QString::number(*iso)
                   : first     ? QString::number(*first)
                               : QString();
        }
        case Form::NikonLens:
            return nikonLens(dir, e);
        case Form::NikonAfPoint: {
            const QByteArray b = dir.bytes(e);
            static const char* const points[] = {"Center", "Top", "Bottom", "Left", "Right"};
            if (b.size() < 2)
                return {};
            // The second byte is the focus point. The bytes 00 02 give "Bottom", and a number past
            // the five names is shown as it is.
            const int p = quint8(b[1]);
            return p < 5 ? QString::fromLatin1(points[p]) : QString::number(p);
        }
        case Form::OlympusQuality:
            return first ? wordOr({{1, "SQ"}, {2, "HQ"}, {3, "SHQ"}, {4, "RAW"}}, *first)
                         : QString();
        case Form::OlympusMacro:
            return first ? wordOr({{0, "Off"}, {1, "On"}, {2, "Super Macro"}}, *first) : QString();
        case Form::OlympusSharpness:
            return first ? wordOr({{0, "Normal"}, {1, "Hard"}, {2, "Soft"}}, *first) : QString();
        case Form::CanonFileNumber:
            // The last four digits are the file number and those before them the folder: 1181861
            // gives "118-1861". Padding keeps zeros, so 1000005 gives "100-0005".
            return first ? QStringLiteral("%1-%2")
                               .arg(*first / 10000)
                               .arg(*first % 10000, 4, 10, QLatin1Char('0'))
                         : QString();
    }
    return {};
}

// Walks one directory and stores the entries found in the table. `seen`, when given, receives the
// raw directory entries, including tags the table does not list; that is how parseTiff gets at the
// maker note 0x927c and canonWords at its arrays.
template <size_t N>
void collect(const TiffDirectory& dir, quint32 offset, const Tag (&table)[N], Entries& out,
             QHash<quint16, TiffDirectory::Entry>* seen = nullptr) {
    for (const auto& e : dir.entries(offset)) {
        if (seen)
            seen->insert(e.tag, e);
        for (const Tag& t : table)
            if (t.id == e.tag) {
                const QString value = format(dir, e, t.form);
                // The Windows author stands in only when the TIFF artist is missing.
                if (!value.isEmpty() && !(e.tag == 0x9c9d && out.contains(t.name)))
                    out.insert(QString::fromLatin1(t.name), value);
            }
    }
}

void canonWords(const TiffDirectory& dir, const QHash<quint16, TiffDirectory::Entry>& tags,
                Entries& out) {
    for (const CanonWord& w : kCanonWords) {
        if (!tags.contains(w.array))
            continue;
        // A camera may store a shorter array, so a position without a value just skips its row.
        const auto raw = dir.integer(tags[w.array], quint32(w.index));
        if (!raw)
            continue;
        // 0xFFFF becomes -1 here, which the tables list as "Low", and 0xFFE0 becomes -32, a flash
        // bias of -1.00 EV. The distance and the values without words are turned back to unsigned
        // below: a stored 40000 gives 400.00 m, not a negative distance.
        const qint64 v = qint16(*raw);  // signed 16-bit values
        QString text;
        if (QLatin1String(w.name) == QLatin1String("Canon.FlashBias"))
            text = QString::number(double(v) / 32.0, 'f', 2) + QStringLiteral(" EV");
        else if (QLatin1String(w.name) == QLatin1String("Canon.SubjectDist"))
            text = QString::number(double(quint16(v)) / 100.0, 'f', 2) + QStringLiteral(" m");
        else
            text = w.words.isEmpty() ? QString::number(quint16(v)) : wordOr(w.words, v);
        out.insert(QString::fromLatin1(w.name), text);
    }
}

// The maker note at `at` (position in the data) of a camera by `make`.
void makerNote(const TiffDirectory& main, qsizetype at, qsizetype size, const QString& make,
               Entries& out) {
    const QByteArrayView data = main.data();
    // The note must lie completely inside the data, since sliced() requires a valid range. Each
    // branch below then finds where the directory starts and what its offsets are counted from,
    // the two points in which the note layouts differ.
    const QByteArrayView note = data.sliced(at, size);
    if (make.startsWith(u"NIKON", Qt::CaseInsensitive)) {
        // The lengths are given because the signatures contain zero bytes. This test comes before
        // the shorter one, which would match as well. 18 bytes cover the preamble of 10 and a TIFF
        // header of 8.
        if (note.startsWith(QByteArrayView("Nikon\0\x02", 7)) && size >= 18) {
            // Its own TIFF header after a 10-byte preamble; offsets count from that header.
            if (auto inner = TiffDirectory::atHeader(data, at + 10))
                if (auto first = inner->firstDirectory())
                    collect(*inner, *first, kNikonTags, out);
        } else if (note.startsWith(QByteArrayView("Nikon\0", 6))) {
            // The directory follows 8 bytes of preamble and shares the offsets of the main
            // structure. `at` counts from the start of the data but collect expects an offset from
            // the TIFF header: with the note at 1000 and the header at 12 the offset is 996.
            collect(main, quint32(at + 8 - main.base()), kNikonTags, out);
        } else {
            // No preamble at all: the directory starts with the first byte of the note.
            collect(main, quint32(at - main.base()), kNikonTags, out);
        }
    } else if (make.startsWith(u"OLYMPUS", Qt::CaseInsensitive) || make.startsWith(u"OM ")) {
        // Has to precede the "OLYMP" test, which matches these notes too but would read them with
        // the main structure's offsets.
        if (note.startsWith("OLYMPUS\0") && size >= 16) {
            // Newer notes: byte order and offsets of their own, counted from the note.
            const bool big = note.sliced(8, 2) == QByteArrayView("MM");
            // The note's start becomes the base for offsets, and the directory begins 12 bytes in,
            // after the name and the byte-order mark.
            collect(TiffDirectory(data, at, big), 12, kOlympusTags, out);
        } else if (note.startsWith("OM SYSTEM") && size >= 20) {
            // Same scheme with a longer name: the byte order stands at 12 and the directory at 16.
            const bool big = note.sliced(12, 2) == QByteArrayView("MM");
            collect(TiffDirectory(data, at, big), 16, kOlympusTags, out);
        } else if (note.startsWith("OLYMP")) {
            collect(main, quint32(at + 8 - main.base()), kOlympusTags, out);
        }
    } else if (make.startsWith(u"Canon", Qt::CaseInsensitive)) {
        QHash<quint16, TiffDirectory::Entry> tags;
        // The raw entries are collected along with the texts, because canonWords has to read
        // single elements of the arrays again.
        collect(main, quint32(at - main.base()), kCanonTags, out, &tags);
        canonWords(main, tags, out);
    }
}

// The order matters: IFD 0 supplies both the pointer to the EXIF directory and the maker's name,
// and the EXIF directory supplies the maker note, whose layout can only be chosen once that name
// is known. A structure without a first directory gives no entries.
Entries parseTiff(const TiffDirectory& dir) {
    Entries out;
    const auto ifd0 = dir.firstDirectory();
    if (!ifd0)
        return out;
    QHash<quint16, TiffDirectory::Entry> main, exif;
    collect(dir, *ifd0, kExifTags, out, &main);
    // 0x8769 holds the offset of the EXIF directory. Without it the entries of IFD 0 are all there
    // is.
    if (main.contains(0x8769))
        if (const auto offset = dir.integer(main[0x8769]))
            collect(dir, quint32(*offset), kExifTags, out, &exif);
    if (exif.contains(0x927c)) {
        const auto& note = exif[0x927c];
        makerNote(dir, note.valueAt, qsizetype(note.count), out.value("Main.Make"), out);
    }
    return out;
}

// Big-endian 32-bit value at `at`, or -1.
qint64 be32(QByteArrayView data, qsizetype at) {
    // The sizes are signed, so data shorter than 4 bytes makes the limit negative and any position
    // fails. Widening the first byte to 64 bits keeps FF 00 00 00 positive, so -1 always means
    // unreadable.
    if (at < 0 || at > data.size() - 4)
        return -1;
    const auto* p = reinterpret_cast<const quint8*>(data.data() + at);
    return (qint64(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// The TIFF structure inside the APP1 "Exif" segment of a JPEG stream at `at`.
std::optional<TiffDirectory> exifOfJpeg(QByteArrayView data, qsizetype at) {
    // Skips the two SOI bytes. The loop is bounded by 64 segments and by the data, so a damaged
    // stream cannot keep it running.
    qsizetype pos = at + 2;
    for (int segments = 0; segments < 64 && pos + 4 <= data.size(); ++segments) {
        if (quint8(data[pos]) != 0xFF)
            return std::nullopt;
        const quint8 marker = quint8(data[pos + 1]);
        const qsizetype length = (qsizetype(quint8(data[pos + 2])) << 8) | quint8(data[pos + 3]);
        // Compressed image data begins at DA, so no header segment follows. A length below 2
        // cannot even cover its own field.
        if (marker == 0xDA || length < 2)
            return std::nullopt;
        // The TIFF header follows 2 marker bytes, 2 length bytes and the 6 of the signature, hence
        // pos + 10. The view is cut at the end of the segment to keep directory offsets from
        // reaching into later data, yet it still starts at the beginning of the file, so positions
        // stay valid for the whole file.
        if (marker == 0xE1 && length > 8 &&
            data.sliced(pos + 4).startsWith(QByteArrayView("Exif\0\0", 6)))
            return TiffDirectory::atHeader(data.first(std::min(data.size(), pos + 2 + length)),
                                           pos + 10);
        // The length includes its own two bytes but not the marker: a segment at 2 with length 16
        // puts the next one at 20.
        pos += 2 + length;
    }
    return std::nullopt;
}

// Tries the containers one after another and returns the first match. A plain TIFF header at the
// start comes first, then the formats that carry the TIFF structure further inside. An empty
// result means that no structure was found, which read() takes as the cue to ask LibRaw.
std::optional<TiffDirectory> locate(QByteArrayView data) {
    if (auto tiff = TiffDirectory::atHeader(data, 0))
        return tiff;
    if (data.startsWith("FUJIFILM")) {  // RAF: the EXIF of the embedded JPEG
        // The position of the embedded JPEG is stored at byte 84. It is used only when it points
        // inside the file, past the start.
        const qint64 jpeg = be32(data, 84);
        if (jpeg > 0 && jpeg < data.size() - 4)
            return exifOfJpeg(data, qsizetype(jpeg));
    }
    if (data.startsWith(QByteArrayView("\0MRM", 4))) {  // MRW: blocks up to the image data
        // The stored length does not count the 8 bytes of signature and length. For a file too
        // short to hold it, be32 gives -1, the end becomes 7 or less, and the loop does not run.
        const qint64 end = std::min<qint64>(be32(data, 4) + 8, data.size());
        qsizetype pos = 8;
        for (int blocks = 0; blocks < 64 && pos + 8 <= end; ++blocks) {
            const qint64 length = be32(data, pos + 4);
            if (length < 0)
                break;
            // Each block has a 4-byte name and a 4-byte length before its content, so the TIFF
            // header is at pos + 8. A block at 8 with length 24 is followed by the next at 40.
            if (data.sliced(pos).startsWith(QByteArrayView("\0TTW", 4)))
                return TiffDirectory::atHeader(
                    data.first(qsizetype(std::min<qint64>(end, pos + 8 + length))), pos + 8);
            pos += 8 + qsizetype(length);
        }
    }
    if (data.startsWith("\xFF\xD8"))
        return exifOfJpeg(data, 0);
    return std::nullopt;
}

// Builds entries under the same names and in the same style as format(), so a reader need not know
// where they came from. Values LibRaw leaves at 0 or empty are left out.
Entries fromLibRaw(const QString& file) {
    const RawShootingInfo info = RawDecoder::shootingInfo(file);
    Entries out;
    auto put = [&](const char* name, const QString& value) {
        if (!value.isEmpty())
            out.insert(QString::fromLatin1(name), value);
    };
    put("Main.Make", info.make);
    put("Main.Model", info.model);
    put("Main.Desc", info.description);
    put("Main.Author", info.artist);
    if (info.iso > 0)
        put("Sub.iso", QString::number(std::lround(info.iso)));
    if (info.shutter > 0)
        put("Sub.s", info.shutter < 1
                         ? QStringLiteral("1/%1 s").arg(std::lround(1.0 / info.shutter))
                         : fraction(std::lround(info.shutter * 10), 10) + QStringLiteral(" s"));
    if (info.aperture > 0)
        put("Sub.f", fraction(std::lround(info.aperture * 10), 10));
    if (info.focalLength > 0)
        put("Sub.focal", fraction(std::lround(info.focalLength * 10), 10) + QStringLiteral(" mm"));
    if (info.timestamp > 0)
        put("Sub.OrigTime",
            QDateTime::fromSecsSinceEpoch(info.timestamp).toString("yyyy:MM:dd HH:mm:ss"));
    return out;
}

}  // namespace

// Works on memory alone, without the LibRaw fallback. An empty result can mean either no structure
// or a structure without known tags.
Entries parse(QByteArrayView data) {
    const auto tiff = locate(data);
    return tiff ? parseTiff(*tiff) : Entries{};
}

Entries read(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw GraphicEngineError(
            QStringLiteral("Cannot open \"%1\": %2").arg(file, f.errorString()));
    const qint64 size = f.size();
    // Mapping avoids loading a large RAW file just to read its header. An empty file is not
    // mapped, and a failed mapping falls back to reading the whole file into `copy`.
    const uchar* mapped = size > 0 ? f.map(0, size) : nullptr;
    QByteArray copy;
    if (!mapped && size > 0)
        copy = f.readAll();
    const QByteArrayView data =
        mapped ? QByteArrayView(mapped, qsizetype(size)) : QByteArrayView(copy);
    // Asked separately because empty entries alone would not tell a file without a structure from
    // one whose structure holds nothing known; only the former goes on to LibRaw.
    const bool structured = locate(data).has_value();
    Entries entries = parse(data);
    if (mapped)
        f.unmap(const_cast<uchar*>(mapped));
    if (structured)
        return entries;
    // A file that cannot be opened has already thrown above. From here on a failure only means
    // that there is nothing to report.
    try {
        return fromLibRaw(file);
    } catch (const GraphicEngineError&) {
        return {};  // neither structure nor a RAW file LibRaw knows: no EXIF
    }
}

}  // namespace pixmoor::graphicengine::RawExif
