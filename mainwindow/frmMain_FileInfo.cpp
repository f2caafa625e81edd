// The file information list below the preview: one or two rows that sum up the previewed file.
#include "mainwindow/frmMain.h"

#include "batch/loading/modGraphicEngine.h"
#include "core/helpers/modFileSystem.h"
#include "mainwindow/Extensions.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "tools/modCImageX.h"

#include <array>

namespace pixmoor {
namespace {

// The camera RAW files the preview knows, with their type names.
struct RawTypeRow {
    // Lower case and without a dot. The lookup compares exactly, so an entry written in any other
    // way would not be found.
    const char* extension;
    const char* name;
};
// The count is part of the type and has to grow with the table: a 24th row would not compile, and
// too few rows would leave entries with null pointers.
constexpr std::array<RawTypeRow, 23> kRawTypes = {{
    {"crw", "Canon RAW"},
    {"cr2", "Canon RAW"},
    {"dng", "Adobe DNG"},
    {"mrw", "Konica Minolta RAW"},
    {"mdc", "Konica Minolta RAW"},
    {"nef", "Nikon RAW"},
    {"orf", "Olmpus RAW"},
    {"pef", "Pentax RAW"},
    {"ptx", "Pentax RAW"},
    {"raf", "Fuji RAW"},
    {"raw", "Panasonic, Casio, Leica RAW"},
    {"sr2", "Sony RAW"},
    {"x3f", "Sigma RAW"},
    {"dcr", "Kodak RAW"},
    {"kdc", "Kodak RAW"},
    {"dc2", "Kodak RAW"},
    {"k25", "Kodak RAW"},
    {"bay", "Casio RAW"},
    {"erf", "Epson RAW"},
    {"fff", "Imacon/Hasselblad RAW"},
    {"mos", "CREO Photo RAW"},
    {"pxn", "Fotoman RAW"},
    {"rdc", "Ricoh RAW"},
}};

// The colour-format names by the box's ColorFormat 0 .. 7.
constexpr std::array<const char*, 8> kColorFormatNames = {
    ", 24 bit", ", 256 Colors", ", 256 GrayScale", ", 16 Colors",
    ", 16 GrayScale", ", Mono", ", MonoBW", ", Undefined"};

// A property of the preview box; a failure of the box is the box's failure error.
template <typename T, typename Getter>
T fncInfoValue(imagebox::ImageBox& box, Getter getter) {
    // The getter writes its result into value and returns a status. Only a negative status counts
    // as failure, so zero and positive ones both let the value through.
    T value{};
    if ((box.*getter)(value) < 0)
        throw vb::Err(kImageBoxFailure);
    return value;
}

}  // namespace

// An empty result means that the extension is not a RAW type. fncMetadataNote and subFillFileInfo
// both use it as that test, so a row with an empty name would not be treated as RAW.
QString frmMain::fncRawTypeName(const QString& extension) {
    for (const RawTypeRow& row : kRawTypes)
        if (extension == QLatin1String(row.extension))
            return QString::fromLatin1(row.name);
    return {};
}

QString frmMain::fncColorFormatName(std::int32_t format) {
    // Both ends are checked before the cast to an unsigned index. Format 1 gives ", 256 Colors";
    // -1 and 8 give an empty text, so the summary just leaves the format out.
    if (format < 0 || format >= std::int32_t(kColorFormatNames.size()))
        return {};
    return QString::fromLatin1(kColorFormatNames[std::size_t(format)]);
}

// Each note brings its own leading comma, so notes can be joined in any number: a JPEG with both
// kinds gives ", EXIF, IPTC", and a type not handled here gives nothing.
QString frmMain::fncMetadataNote(const QString& extension) const {
    QString note;
    if (mainwindow::fncExtensionIn(extension, {"jpg", "jpeg", "jpe", "tif", "tiff"})) {
        if (ibMain->ExifCount() > 0)
            note += QStringLiteral(", EXIF");
        if (ibMain->HasFileInfo())
            note += QStringLiteral(", IPTC");
    } else if (extension == QLatin1String("psd")) {
        if (ibMain->HasFileInfo())
            note += QStringLiteral(", IPTC");
    } else if (!fncRawTypeName(extension).isEmpty()) {
        // For RAW files the count comes from a global and not from the box, so it must already
        // belong to the file now previewed.
        if (modCImageX::glngRawExifCount > 0)
            note += QStringLiteral(", EXIF");
    }
    return note;
}

// Rebuilds the list for the previewed file (PicTiff's Tag). An error ends it with the rows
// added so far and reaches the caller.
void frmMain::subFillFileInfo() {
    // Name and type come from this path, but size, colours and metadata come from ibMain. Both
    // must stand for the same file when this is called, or the row mixes two files.
    const QString path = PicTiff->Tag();
    const QString extension = modFileSystem::fncGetExtension(path).toLower();
    // Cleared before the box is asked for anything, so if one of the first properties fails the
    // list is left empty and does not show the previous file.
    lvInfo->listItems().Clear();
    imagebox::ImageBox& box = ibMain->box();
    // There are only these two labels: whatever was not CMYK is called RGB, greyscale images
    // included.
    const QString colourModel =
        fncInfoValue<bool>(box, &imagebox::ImageBox::Get_WasCMYK) ? QStringLiteral(", CMYK")
                                                                   : QStringLiteral(", RGB");
    const QString iccNote = fncInfoValue<bool>(box, &imagebox::ImageBox::Get_HasICCProfile)
                                ? QStringLiteral(", ICC")
                                : QString();
    // Put together only when a branch calls it. A 24 bit JPEG with EXIF data and no ICC profile
    // might read "photo.jpg, 800 x 600, 24 bit, EXIF, RGB".
    const auto summary = [&] {
        return modFileSystem::fncGetFileName(path) + QStringLiteral(", ") +
               QString::number(ibMain->ImageWidth()) + QStringLiteral(" x ") +
               QString::number(ibMain->ImageHeight()) +
               fncColorFormatName(ibMain->ColorFormat()) + fncMetadataNote(extension) +
               colourModel + iccNote;
    };
    // Returns the new row so that the caller can go on to change it, as the comment row does to
    // set its icon.
    const auto addRow = [&](const QString& attribute, const QString& value) {
        const ui::ListItemPtr row = lvInfo->listItems().Add(0, {}, attribute);
        row->setSubItems(1, value);
        return row;
    };
    // The branches decide which rows appear. A type that matches none of them leaves the list
    // empty, without an error.
    if (mainwindow::fncExtensionIn(extension, {"jpg", "jpeg", "jpe"})) {
        // Read before the first row is added, so a failure here leaves no rows. The comment is
        // fetched after that row, so a failure there keeps the image row.
        const std::int32_t quality =
            fncInfoValue<std::int32_t>(box, &imagebox::ImageBox::Get_JPEGApproxQuality);
        addRow(QStringLiteral("Image"), summary() + QStringLiteral(", Quality - ") + QString::number(quality));
        // The comment as stored in the file.
        const QString comment = modGraphicEngine::fncGraphicEngine().GetJPEGComment(path);
        addRow(QStringLiteral("Comment"), comment)->setSmallIcon(1);
    } else if (mainwindow::fncExtensionIn(extension, {"tiff", "tif"})) {
        addRow(QStringLiteral("Image"), summary());
        addRow(QStringLiteral("Image Count"), QString::number(ibMain->ImageCount(path)));
    } else if (extension == QLatin1String("psd")) {
        addRow(QStringLiteral("Image"), summary());
    } else if (const QString rawType = fncRawTypeName(extension); !rawType.isEmpty()) {
        // RAW files get their type as a row of its own, ahead of the summary.
        addRow(QStringLiteral("Raw Type"), rawType);
        addRow(QStringLiteral("Raw Image"), summary());
    }
}

}  // namespace pixmoor
