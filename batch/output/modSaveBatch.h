#pragma once

#include "batch/BatchImageBox.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Output naming: the naming tokens of batch outputs (prefix and suffix tokens evaluated on the
// image being written, separators, the counter of generic names) and the rule that keeps every
// part of an output name inside one file-name component.
namespace pixmoor::modSaveBatch {

// Naming schemes of the OptionNaming settings.
inline constexpr std::int16_t kNamingRetain = 0;
inline constexpr std::int16_t kNamingHybrid = 1;
inline constexpr std::int16_t kNamingGeneric = 2;

// The entries the prefix and suffix lists offer (25), the separator list (10) and the
// counter list (2), in list order.
const QStringList& fncNamingTokens();
const QStringList& fncSeparatorTokens();
const QStringList& fncCounterTokens();

// Date patterns of the tokens: "m.d.yyyy" and "m.d.yyyy h.mm.ss AM/PM".
extern const QString kDateFormat;
extern const QString kDateTimeFormat;

// One prefix or suffix text evaluated on the box being written: a token gives its value,
// any other text is returned unchanged. Empty for every text while the box holds no image.
// `sourcePath` is the file the item was loaded from, `extension` the output extension (lower
// case, no dot). Texts taken from the image's metadata lose the characters a file name cannot
// hold. An error gives "" and is reported with the source "fncRetrieveNamingString".
QString fncRetrieveNamingString(BatchImageBox& box, const QString& token, const QString& sourcePath,
                                const QString& extension);

// "[WhiteSpace]" gives " ", "[No Separator]" "", any other text itself.
QString fncSeparatorToken(const QString& token);

// The counter of the generic scheme for the 1-based basket position: "[Starting 1]" gives
// the position, "[Starting 1001]" the position + 1000, a number k gives k + position - 1.
// Any other text throws vb::Err 13 (type mismatch); a number beyond 32 bits Err 6.
std::int64_t fncGenericCounter(const QString& token, std::int64_t position);

// The "[Resulting size]" format code of an output extension (TxGraphicsFormat), -1 for none.
std::int32_t fncSizeFormatCode(const QString& extension);

// A text made fit to be part of one file name: "/", NUL and control characters are removed.
QString fncFileNameComponent(const QString& text);
// A metadata text made fit for a file name: also the characters that some file systems
// refuse (\ : * ? " < > |) are removed.
QString fncMetadataNameText(const QString& text);
// True when `fileName` is one file-name component ("", ".", ".." and names holding "/" or
// NUL are not).
bool fncIsSingleComponent(const QString& fileName);

// The naming and destination keys of a batch output's settings record: gSaveSingle, gGreeting
// and gScreenSaver hold them under the same names. Bound to the record, so the dialogs store
// into it and the writers read from it.
struct NamingFields {
    std::int16_t& OptionNaming;
    QString& Prefix;
    QString& Suffix;
    QString& Separator1;
    QString& Separator2;
    QString& GenericName;
    QString& GenericIdentityToken;
    std::uint8_t& OptionDestinationFolder;
    QString& DestinationFolderPath;
};

template <typename Record>
NamingFields fncNamingFields(Record& record) {
    return {record.OptionNaming,         record.Prefix,       record.Suffix,
            record.Separator1,           record.Separator2,   record.GenericName,
            record.GenericIdentityToken, record.OptionDestinationFolder,
            record.DestinationFolderPath};
}

// The output folder of a row: the destination folder of the settings, trimmed, with a
// trailing "/", or the folder of the row's file.
QString fncOutputFolder(const NamingFields& naming, const QString& sourcePath);

// The output file name of a row (no folder) by the naming scheme of the settings, for the
// 1-based basket position: the display name (retain), prefix, separators, display name and
// suffix (hybrid, tokens evaluated on the box), or generic name and counter; then "." and the
// extension. Every part is one file-name component. Throws vb::Err for a counter text that is
// no number and for a name that is no single file-name component.
QString fncOutputName(const NamingFields& naming, BatchImageBox& box, const QString& sourcePath,
                      const QString& displayName, const QString& extension, std::int64_t position);

// The clock of the date tokens; tests put a fixed one in place. An empty function restores
// the system clock. Returns the one in place before.
using Clock = std::function<QDateTime()>;
Clock setClock(Clock clock);
QDateTime fncNow();

}  // namespace pixmoor::modSaveBatch
