/*
 * Builds the output file name and folder for one processed image. The name comes from the naming
 * scheme in a NamingFields record: a token may be filled from the image box, the source file or
 * the clock, and is then stripped of characters that would break a name. Program-computed tokens
 * are tried first, then metadata tokens, and text that neither knows is used literally. A token
 * that throws becomes an empty part, but a finished name that isn't a single path component is
 * thrown back to the caller. The replaceable clock is the state kept here, while the box must
 * already hold the processed image.
 */
#include "batch/output/modSaveBatch.h"

#include "controls/common/DateText.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "metadata/modMetadata.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"


namespace pixmoor::modSaveBatch {

// Dots as separators survive fncFileNameComponent, which drops '/'. With slashes, 1/12/2024 and
// 11/2/2024 would both shrink to "1122024".
const QString kDateFormat = QStringLiteral("m.d.yyyy");
const QString kDateTimeFormat = QStringLiteral("m.d.yyyy h.mm.ss AM/PM");

namespace {

// Holds the one clock that setClock swaps and fncNow reads. As a function-local static it is
// constructed on first use, whatever the order in which other static objects start up.
Clock& clockSlot() {
    static Clock clock;
    return clock;
}

QString formatDate(double date, bool withTime) {
    return datetext::Format(date, withTime ? kDateTimeFormat : kDateFormat);
}

QString today(bool withTime) {
    return formatDate(vb::toOleDate(fncNow()), withTime);
}

// "[EXIF Date]" and "[EXIF Date-Time]": the first date attribute in the box's order; today
// when the image has attributes but no date among them; empty without attributes.
QString exifDate(BatchImageBox& box, bool withTime) {
    const std::int32_t count = box.ExifCount();
    if (count == 0)
        return {};
    // The first attribute recognised as a date settles the result; later date attributes are not
    // consulted, whatever its value holds.
    for (std::int32_t i = 0; i < count; ++i) {
        if (modMetadata::fncIsExifDateAttribute(box.ExifName(i)))
            return formatDate(box.ExifStringToDate(box.ExifValueByIndex(i).trimmed()), withTime);
    }
    return today(withTime);
}

// The source file's own file object: items named side by side on worker threads must not
// share the program's scratch file object.
QString sourceDate(const QString& path, QDateTime (Scripting::File::*date)() const) {
    const std::shared_ptr<Scripting::File> file = modFSO::gobjFSO->GetFile(path);
    // shared_ptr has no ->* operator, so the file is dereferenced before the member pointer is
    // applied. The time of day is included for all three source dates.
    return formatDate(vb::toOleDate(((*file).*date)()), true);
}

QString resultingSize(BatchImageBox& box, const QString& extension) {
    // An extension without a size code gives empty text rather than a wrong size.
    const std::int32_t code = fncSizeFormatCode(extension);
    if (code < 0)
        return {};
    // Halves go to the even neighbour: 2560 bytes are 2.5 and give "2Kb", 3584 bytes are 3.5 and
    // give "4Kb". Up to 512 bytes the text is "0Kb".
    const double kilobytes = vb::roundHalfEven(double(box.NewFileSize(code)) / 1024.0);
    return QString::number(std::int64_t(kilobytes)) + QStringLiteral("Kb");
}

// The tokens whose text comes from the image file's metadata.
QString metadataToken(BatchImageBox& box, const QString& token, bool* matched) {
    *matched = true;
    if (token == QLatin1String("[EXIF Image Description]"))
        return box.ExifValueByName(QStringLiteral("ImageDescription"));
    if (token == QLatin1String("[EXIF Artist]"))
        return box.ExifValueByName(QStringLiteral("Artist"));
    if (token == QLatin1String("[EXIF Make]"))
        return box.ExifValueByName(QStringLiteral("Make"));
    if (token == QLatin1String("[EXIF Model]"))
        return box.ExifValueByName(QStringLiteral("Model"));
    if (token == QLatin1String("[EXIF Make & Model]")) {
        const QString text = box.ExifValueByName(QStringLiteral("Make")) + QLatin1Char('-') +
                             box.ExifValueByName(QStringLiteral("Model"));
        // Only when both parts are blank is the lone hyphen dropped. With just a model "X1" the
        // text stays "-X1".
        return text.trimmed() == QLatin1String("-") ? QString() : text;
    }
    if (token == QLatin1String("[EXIF X-Y Dimension]")) {
        const QString text = box.ExifValueByName(QStringLiteral("PixelXDimension")) + QLatin1Char('x') +
                             box.ExifValueByName(QStringLiteral("PixelYDimension"));
        // The blanks are removed from a copy used for the test, so values made only of spaces
        // count as missing while a real dimension text is returned unchanged.
        QString bare = text;
        bare.remove(QLatin1Char(' '));
        return bare == QLatin1String("x") ? QString() : text;
    }
    const bool iptc = token.startsWith(QLatin1String("[IPTC "));
    // Without file info the IPTC getters are not called. The known tokens still count as matched,
    // so they give empty text instead of appearing literally in the name; an unknown "[IPTC ...]"
    // text stays unmatched and is used as typed. A token added to the branches below must be added
    // to this list too.
    if (iptc && !box.HasFileInfo()) {
        *matched = token == QLatin1String("[IPTC Headline]") || token == QLatin1String("[IPTC Caption]") ||
                   token == QLatin1String("[IPTC Author]") || token == QLatin1String("[IPTC Date Created]") ||
                   token == QLatin1String("[IPTC Date Released]") ||
                   token == QLatin1String("[IPTC Ref. Date]") ||
                   token == QLatin1String("[IPTC Reference Date]") ||
                   token == QLatin1String("[IPTC Ref. Number]") ||
                   token == QLatin1String("[IPTC Reference Number]");
        return {};
    }
    if (token == QLatin1String("[IPTC Headline]"))
        return box.FFO_Headline();
    if (token == QLatin1String("[IPTC Caption]"))
        return box.FFO_Caption();
    if (token == QLatin1String("[IPTC Author]"))
        return box.FFO_Author();
    if (token == QLatin1String("[IPTC Date Created]"))
        return formatDate(box.FFO_DateCreated(), true);
    if (token == QLatin1String("[IPTC Date Released]"))
        return formatDate(box.FFO_DateReleased(), true);
    // Both spellings are accepted, though fncNamingTokens offers only the short one.
    if (token == QLatin1String("[IPTC Ref. Date]") || token == QLatin1String("[IPTC Reference Date]"))
        return formatDate(box.FFO_ReferenceDate(), true);
    if (token == QLatin1String("[IPTC Ref. Number]") || token == QLatin1String("[IPTC Reference Number]"))
        return box.FFO_ReferenceNumber();
    *matched = false;
    return {};
}

// The tokens computed by the program; `matched` false for any other text.
QString computedToken(BatchImageBox& box, const QString& token, const QString& sourcePath,
                      const QString& extension, bool* matched) {
    *matched = true;
    // Matching with empty text keeps the token itself out of the name.
    if (token == QLatin1String("[No Prefix]"))
        return {};
    if (token == QLatin1String("[Resulting resolution]"))
        return QStringLiteral("%1x%2").arg(box.ImageWidth()).arg(box.ImageHeight());
    if (token == QLatin1String("[Resulting size]"))
        return resultingSize(box, extension);
    if (token == QLatin1String("[Date Today-Time]"))
        return today(true);
    if (token == QLatin1String("[Date Today]"))
        return today(false);
    // Nothing is measured here: the box's tag has to hold the source's resolution before the name
    // is built.
    if (token == QLatin1String("[Source resolution]"))
        return box.Tag();
    if (token == QLatin1String("[Source size]")) {
        const std::shared_ptr<Scripting::File> file = modFSO::gobjFSO->GetFile(sourcePath);
        return modFileSystem::fncFormatFileSize(file->Size(), gFolder.FileSize);
    }
    if (token == QLatin1String("[Source Date Created]"))
        return sourceDate(sourcePath, &Scripting::File::DateCreated);
    if (token == QLatin1String("[Source Date Modified]"))
        return sourceDate(sourcePath, &Scripting::File::DateLastModified);
    if (token == QLatin1String("[Source Date Accessed]"))
        return sourceDate(sourcePath, &Scripting::File::DateLastAccessed);
    if (token == QLatin1String("[EXIF Date]"))
        return exifDate(box, false);
    if (token == QLatin1String("[EXIF Date-Time]"))
        return exifDate(box, true);
    *matched = false;
    return {};
}

}  // namespace

// Each spelling must equal the one compared in computedToken or metadataToken, brackets and case
// included. If only one side changes, the token falls through and is written literally into the
// name.
const QStringList& fncNamingTokens() {
    static const QStringList tokens = {
        QStringLiteral("[No Prefix]"),
        QStringLiteral("[Resulting resolution]"),
        QStringLiteral("[Resulting size]"),
        QStringLiteral("[Date Today-Time]"),
        QStringLiteral("[Date Today]"),
        QStringLiteral("[Source resolution]"),
        QStringLiteral("[Source size]"),
        QStringLiteral("[Source Date Created]"),
        QStringLiteral("[Source Date Modified]"),
        QStringLiteral("[Source Date Accessed]"),
        QStringLiteral("[EXIF Image Description]"),
        QStringLiteral("[EXIF Artist]"),
        QStringLiteral("[EXIF Date]"),
        QStringLiteral("[EXIF Date-Time]"),
        QStringLiteral("[EXIF Make]"),
        QStringLiteral("[EXIF Model]"),
        QStringLiteral("[EXIF Make & Model]"),
        QStringLiteral("[EXIF X-Y Dimension]"),
        QStringLiteral("[IPTC Headline]"),
        QStringLiteral("[IPTC Caption]"),
        QStringLiteral("[IPTC Author]"),
        QStringLiteral("[IPTC Date Created]"),
        QStringLiteral("[IPTC Date Released]"),
        QStringLiteral("[IPTC Ref. Date]"),
        QStringLiteral("[IPTC Ref. Number]"),
    };
    return tokens;
}

// The two bracketed entries are translated by fncSeparatorToken; the others, "AND" included, go
// into the name as they are.
const QStringList& fncSeparatorTokens() {
    static const QStringList tokens = {
        QStringLiteral("_"), QStringLiteral("-"), QStringLiteral("="),   QStringLiteral(","),
        QStringLiteral("."), QStringLiteral(";"), QStringLiteral("!"),   QStringLiteral("AND"),
        QStringLiteral("[WhiteSpace]"),           QStringLiteral("[No Separator]"),
    };
    return tokens;
}

const QStringList& fncCounterTokens() {
    static const QStringList tokens = {QStringLiteral("[Starting 1]"), QStringLiteral("[Starting 1001]")};
    return tokens;
}

QString fncRetrieveNamingString(BatchImageBox& box, const QString& token, const QString& sourcePath,
                                const QString& extension) {
    // Marks the step reached, so that the handler below can report where an exception arose.
    std::int32_t line = 0;
    try {
        line = 10;
        if (!box.ImageLoaded())
            return {};
        line = 20;
        bool matched = false;
        const QString computed = computedToken(box, token, sourcePath, extension, &matched);
        if (matched)
            return fncFileNameComponent(computed);
        line = 30;
        const QString metadata = metadataToken(box, token, &matched);
        // Metadata gets the stricter filter because its text comes from the image file; computed
        // and literal text passes only through fncFileNameComponent.
        if (matched)
            return fncMetadataNameText(metadata);
        return fncFileNameComponent(token);
    } catch (...) {
        // The exception ends here, so one unreadable token leaves its part of the name empty and
        // the other parts are still used.
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncRetrieveNamingString"));
        return {};
    }
}

QString fncSeparatorToken(const QString& token) {
    if (token == QLatin1String("[WhiteSpace]"))
        return QStringLiteral(" ");
    if (token == QLatin1String("[No Separator]"))
        return {};
    return token;
}

std::int64_t fncGenericCounter(const QString& token, std::int64_t position) {
    if (token == QLatin1String("[Starting 1]"))
        return position;
    if (token == QLatin1String("[Starting 1001]"))
        return position + 1000;
    // Any other token is read as the start number, with position counted from 1: "50" gives 50 at
    // position 1 and 52 at position 3. The sum is formed in 64 bits, so a start near the 32-bit
    // limit doesn't overflow.
    return std::int64_t(vb::CLng(token)) + position - 1;
}

// The comparison is case-sensitive and expects no dot: "jpg" gives 2, while "JPG" or ".jpg" gives
// -1, which resultingSize turns into empty text.
std::int32_t fncSizeFormatCode(const QString& extension) {
    static const struct {
        const char* extension;
        std::int32_t code;
    } kCodes[] = {{"bmp", 0},  {"gif", 1},  {"jpg", 2},  {"jpeg", 2}, {"jpe", 2}, {"tif", 2},
                  {"tiff", 2}, {"pcx", 3},  {"png", 4},  {"wbmp", 5}, {"wap", 5}, {"wbm", 5},
                  {"psd", 6},  {"pdf", 8}};
    for (const auto& row : kCodes)
        if (extension == QLatin1String(row.extension))
            return row.code;
    return -1;
}

// Removes characters without a replacement, so "a/b" followed by a tab and "c" becomes "abc". Dots
// stay, so a result of ".." is possible and is left to fncIsSingleComponent.
QString fncFileNameComponent(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F ||
            c.category() == QChar::Other_Control)
            continue;
        result += c;
    }
    return result;
}

QString fncMetadataNameText(const QString& text) {
    QString result = fncFileNameComponent(text);
    static const QString kReserved = QStringLiteral("\\:*?\"<>|");
    // Applied on top of the basic filter: the text 12:30 <A> becomes "1230 A".
    result.removeIf([](QChar c) { return kReserved.contains(c); });
    return result;
}

// Backslashes and colons are accepted here; the test covers only what would make the name empty, a
// folder reference, a path or a text cut short at a null character.
bool fncIsSingleComponent(const QString& fileName) {
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..") &&
           !fileName.contains(QLatin1Char('/')) && !fileName.contains(QChar(0));
}

QString fncOutputFolder(const NamingFields& naming, const QString& sourcePath) {
    if (naming.OptionDestinationFolder == 0)
        return modFileSystem::fncGetFolderPath(sourcePath);
    // Trimmed first, so that fncAddBackslash sees the real end of the path and not a trailing
    // blank.
    QString folder = naming.DestinationFolderPath.trimmed();
    modFileSystem::fncAddBackslash(folder);
    return folder;
}

QString fncOutputName(const NamingFields& naming, BatchImageBox& box, const QString& sourcePath,
                      const QString& displayName, const QString& extension, std::int64_t position) {
    const QString suffix = QLatin1Char('.') + extension;
    QString name;
    switch (naming.OptionNaming) {
        case kNamingHybrid: {
            // The prefix is evaluated before the suffix, both on the processed image.
            const QString prefix = fncRetrieveNamingString(box, naming.Prefix, sourcePath, extension);
            const QString after = fncRetrieveNamingString(box, naming.Suffix, sourcePath, extension);
            // With prefix "[Resulting resolution]" on an 800 by 600 image, separators "_" and "[No
            // Separator]", display name "cat", suffix "[No Prefix]" and extension "jpg", the
            // result is "800x600_cat.jpg". A separator stays even when the part beside it is
            // empty.
            name = prefix + fncFileNameComponent(fncSeparatorToken(naming.Separator1)) +
                   fncFileNameComponent(displayName) +
                   fncFileNameComponent(fncSeparatorToken(naming.Separator2)) + after + suffix;
            break;
        }
        case kNamingGeneric:
            // The only scheme that uses the position: "Trip" with "[Starting 1001]" at position 2
            // and extension "jpg" gives "Trip1002.jpg".
            name = fncFileNameComponent(naming.GenericName) +
                   QString::number(fncGenericCounter(naming.GenericIdentityToken, position)) +
                   suffix;
            break;
        default:
            // Retain, and any scheme the dialogs never store.
            name = fncFileNameComponent(displayName) + suffix;
            break;
    }
    // The extension is added unfiltered, so the whole name is tested last. An empty display name
    // with an empty extension would give ".", which is refused, while ".jpg" passes.
    if (!fncIsSingleComponent(name))
        throw vb::Err(vb::vbErrBadFileNameOrNumber,
                      QStringLiteral("The output name \"%1\" is not a file name").arg(name));
    return name;
}

// Returns the clock it replaces so that the caller can put it back; an empty clock restores the
// system time. The swap takes no lock, so it belongs where no other thread is building names.
Clock setClock(Clock clock) {
    Clock previous = std::move(clockSlot());
    clockSlot() = std::move(clock);
    return previous;
}

// Read anew for each token, so two time tokens in one name can differ by a second.
QDateTime fncNow() {
    const Clock& clock = clockSlot();
    return clock ? clock() : QDateTime::currentDateTime();
}

}  // namespace pixmoor::modSaveBatch
