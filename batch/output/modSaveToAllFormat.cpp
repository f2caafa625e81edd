#include "batch/output/modSaveToAllFormat.h"

#include "batch/BatchServices.h"
#include "batch/output/modSaveBitmap.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/app/AppInfo.h"
#include "platform/app/ReplaceFile.h"
#include "platform/app/TempFolder.h"
#include "platform/graphicengine/GraphicEngine.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <unistd.h>

namespace pixmoor::modSaveToAllFormat {

const QString kPermissionMessage = QStringLiteral(
    "You don't seem to have adequate permission to save file in that selected folder!\r\n\r\n"
    "Please select a folder you may write to, or give your user write permission on this "
    "folder.");

namespace {

// The extensions of the output formats, by format index.
constexpr std::array<const char*, kFormatCount> kExtensions{
    "bmp", "gif", "jpg", "jpg", "jp2", "jpc", "png", "png", "tif", "pcx",
    "psd", "pdf", "ico", "tga", "pbm", "pgm", "ppm", "sgi", "xpm", "wbm"};

// FreeImage's published format and flag numbers used by the FreeImage roads.
constexpr std::int32_t kFifTarga = 17;
constexpr std::int32_t kFifTiff = 18;
constexpr std::int32_t kFifXpm = 23;
constexpr std::int32_t kFifPbm = 7;
constexpr std::int32_t kFifPbmRaw = 8;
constexpr std::int32_t kFifPgm = 11;
constexpr std::int32_t kFifPgmRaw = 12;
constexpr std::int32_t kFifPpm = 14;
constexpr std::int32_t kFifPpmRaw = 15;
constexpr std::int32_t kPnmSaveAscii = 1;
constexpr std::int32_t kPnmSaveRaw = 0;
// TIFF compressions 3..6 of the option list: CCITT Group 3, LZW, JPEG, Deflate.
constexpr std::array<std::int32_t, 4> kFreeImageTiffFlags{0x1000, 0x4000, 0x8000, 0x0200};

// Colour formats the writer forces for some formats.
constexpr std::int32_t kTrueColor = 0;
constexpr std::int32_t k256Colors = 1;
constexpr std::int32_t k256Greys = 2;
constexpr std::int32_t kMonoBW = 6;

// The JPEG 2000 rate of "Loseless".
constexpr std::int32_t kLosslessRate = 40;

// Box TIFF compressions (none, PackBits, Group 4) above which FreeImage writes the file.
constexpr std::int16_t kLastBoxTiffCompression = 2;

// The options of the preview save, in the batch record's shape: its BMP, TGA and SGI output is
// true colour and its GIF output 256 colours, whatever the record holds.
tFormatSetting previewOptions() {
    const tPreviewFormatSetting& preview = gSavePreview.iFormat;
    tFormatSetting o;
    o.JPG = preview.JPG;
    o.JPG2000 = preview.JPG2000;
    o.GIFF = preview.GIFF;
    o.GIFF.iColorDepth = k256Colors;
    o.PNG = preview.PNG;
    o.PNM = preview.PNM;
    o.Tiff = preview.Tiff;
    o.Ico = preview.Ico;
    return o;
}

void setSoftware(BatchImageBox& box) {
    box.ExifSetAttribute(QStringLiteral("Software"), QString::fromUtf8(app::kTitle));
}

// A write by path whose format the writer picks from the name's extension: the library
// writes a fresh name ending in the target's extension (or `extension`, another name of the
// same format) beside the target, which then takes the target's place. A folder that cannot
// take the file is a box failure for the box roads.
bool writeBeside(const QString& target, const std::function<bool(const QString&)>& write,
                 const QString& extension = QString()) {
    const QString suffix =
        QLatin1Char('.') + (extension.isEmpty() ? modFileSystem::fncGetExtension(target) : extension);
    return app::replaceFile(target, [&](const QString& temp) {
        const QString named = temp + suffix;
        bool ok = false;
        try {
            ok = write(named);
        } catch (...) {
            QFile::remove(named);
            throw;
        }
        ok = ok && std::rename(QFile::encodeName(named).constData(),
                               QFile::encodeName(temp).constData()) == 0;
        QFile::remove(named);
        return ok;
    });
}

void boxSave(BatchImageBox& box, const QString& target, const QString& extension = QString()) {
    const bool written = writeBeside(
        target,
        [&](const QString& named) {
            box.SaveToFile(named);
            return true;
        },
        extension);
    if (!written)
        throw vb::Err(kImageBoxFailure, QStringLiteral("Cannot write %1").arg(target));
}

bool freeImageSave(BatchImageBox& box, const QString& target, std::int32_t format,
                   std::int32_t flags) {
    const auto& save = boundService(batchServices().fncSavePicture, "modFreeImage.fncSavePicture");
    gdi::PicturePtr picture = box.Picture();
    // The box hands a true-colour image out as opaque 32-bit pixels: FreeImage gets the 24-bit
    // image the box holds, so JPEG-compressed TIFF and 24-bit Targa files come out as chosen.
    if (picture && picture->image().format() == QImage::Format_RGB32)
        picture = gdi::Picture::fromImage(picture->image().convertToFormat(QImage::Format_BGR888));
    return writeBeside(target, [&](const QString& named) { return save(picture, named, format, flags); });
}

bool pnmSave(BatchImageBox& box, const QString& target, const tPNMSetting& pnm,
             std::int32_t colorFormat, std::int32_t asciiFormat, std::int32_t rawFormat) {
    box.setColorFormat(colorFormat);
    const bool ascii = pnm.bType != 0;
    return freeImageSave(box, target, ascii ? asciiFormat : rawFormat,
                         ascii ? kPnmSaveAscii : kPnmSaveRaw);
}

graphicengine::GraphicEngine& engine() {
    return boundService(batchServices().gGraphicEngine, "modGraphicEngine.gGraphicEngine")();
}

bool saveGif(BatchImageBox& box, const QString& target, const tGIFSetting& gif) {
    box.setColorFormat(gif.iColorDepth);
    // The box reads no GIF while LZW is off: the switch is set for this write only, so later
    // GIF sources still load.
    const bool readsGif = box.UseLZW();
    box.setUseLZW(gif.bCompression != 0);
    try {
        box.setTransparent(gif.blnTransparent != 0);
        if (gif.blnTransparent != 0)
            box.setBGColor(gif.lngTransparentColor);
        boxSave(box, target);
    } catch (...) {
        box.setUseLZW(readsGif);
        throw;
    }
    box.setUseLZW(readsGif);
    return true;
}

bool saveJpeg2000(BatchImageBox& box, const QString& target, const tJPG2000Setting& jp2) {
    box.setColorFormat(kTrueColor);
    const std::int32_t rate = jp2.bCompression == 0 ? kLosslessRate : jp2.iJPG2000Quality;
    return boundService(batchServices().SaveJPEG2000FromBitmap, "modBitmapPro.SaveJPEG2000FromBitmap")(
        engine(), box, target, rate);
}

bool saveJpeg(BatchImageBox& box, const QString& target, const tJPGSetting& jpg) {
    box.setJPEGQuality(jpg.iJPGQuality);
    box.setColorFormat(jpg.iColorDepth);
    box.setProgressiveJPEG(jpg.bEncoding != 0);
    setSoftware(box);
    boxSave(box, target);
    return true;
}

bool savePng(BatchImageBox& box, const QString& target, const tPNGSetting& png) {
    box.setColorFormat(png.iColorDepth);
    if (box.ColorFormat() == k256Colors) {
        box.setTransparent(png.bTransparent != 0);
        if (png.bTransparent != 0)
            box.setBGColor(png.lngTransparentColor);
    } else {
        // The transparency options are for 256 colours only; a transparent colour left on
        // the box by an earlier write must not reach a true-colour PNG.
        box.setTransparent(false);
    }
    boxSave(box, target);
    return true;
}

bool saveTiff(BatchImageBox& box, const QString& target, const tTiffSetting& tiff) {
    box.setColorFormat(tiff.iColorDepth);
    const std::int16_t compression = tiff.iCompression;
    if (compression <= kLastBoxTiffCompression) {
        box.setCompression(compression);
        setSoftware(box);
        boxSave(box, target);
        return true;
    }
    const std::size_t flag = std::size_t(compression - kLastBoxTiffCompression - 1);
    return freeImageSave(box, target, kFifTiff,
                         flag < kFreeImageTiffFlags.size() ? kFreeImageTiffFlags[flag] : 0);
}

// The box's own writer after a colour format; PCX also carries "Software".
bool saveByBox(BatchImageBox& box, const QString& target, std::int32_t colorFormat,
               bool software = false) {
    box.setColorFormat(colorFormat);
    if (software)
        setSoftware(box);
    boxSave(box, target);
    return true;
}

// The box's own writer on the image as it is.
bool saveAsIs(BatchImageBox& box, const QString& target) {
    boxSave(box, target);
    return true;
}

bool saveSgi(BatchImageBox& box, const QString& target, std::int32_t colorFormat) {
    box.setColorFormat(colorFormat);
    // The box writes a scratch BMP that DevIL re-encodes; the scratch file is private and
    // unique, so concurrent runs never share it.
    const QString scratch = app::TempFolder::createUniqueFile(QStringLiteral(".bmp"));
    try {
        box.SaveToFile(scratch);
    } catch (...) {
        QFile::remove(scratch);
        throw;
    }
    return modSaveBitmap::fncReencodeWithDevIL(scratch, target, modSaveBitmap::kILSgi);
}

bool saveIcon(BatchImageBox& box, const QString& target, const tIcoSetting& ico) {
    box.setResample(ico.bResample == 1);
    if (ico.bResizeFit == 1)
        box.ResizeFit(ico.iCustomWidth, ico.iCustomHeight);
    else
        box.ResizeImage(ico.iCustomWidth, ico.iCustomHeight);
    const QByteArray bitmap = box.WriteBinary(0);
    graphicengine::GraphicEngine& ge = engine();
    ge.LoadFromBinary(bitmap, QStringLiteral("BMP"));
    ge.BitsPerPixel(fncColorDepthBits(ico.iColorDepth));
    ge.SaveImage(target);
    return true;
}

// The branch of an extension, in the order of the writer's tests; false when none. The preview
// save (`preview`) writes PCX and PDF in the image's own colour format, PCX without and PSD
// with the "Software" attribute.
bool saveByExtension(BatchImageBox& box, const QString& target, const QString& e,
                     const tFormatSetting& o, bool preview) {
    if (e == QLatin1String("bmp"))
        return saveByBox(box, target, o.BMP.iColorDepth);
    if (e == QLatin1String("gif"))
        return saveGif(box, target, o.GIFF);
    if (e == QLatin1String("jp2") || e == QLatin1String("j2k") || e == QLatin1String("jpc"))
        return saveJpeg2000(box, target, o.JPG2000);
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg") || e == QLatin1String("jpe"))
        return saveJpeg(box, target, o.JPG);
    if (e == QLatin1String("png"))
        return savePng(box, target, o.PNG);
    if (e == QLatin1String("tif") || e == QLatin1String("tiff"))
        return saveTiff(box, target, o.Tiff);
    if (e == QLatin1String("pcx"))
        return preview ? saveAsIs(box, target) : saveByBox(box, target, o.PCX.iColorDepth, true);
    if (e == QLatin1String("psd"))
        return saveByBox(box, target, kTrueColor, preview);
    if (e == QLatin1String("pdf"))
        return preview ? saveAsIs(box, target) : saveByBox(box, target, o.PDF.iColorDepth);
    if (e == QLatin1String("tga")) {
        box.setColorFormat(o.TGA.iColorDepth);
        return freeImageSave(box, target, kFifTarga, 0);
    }
    if (e == QLatin1String("pbm"))
        return pnmSave(box, target, o.PNM, kMonoBW, kFifPbm, kFifPbmRaw);
    if (e == QLatin1String("pgm"))
        return pnmSave(box, target, o.PNM, k256Greys, kFifPgm, kFifPgmRaw);
    if (e == QLatin1String("ppm"))
        return pnmSave(box, target, o.PNM, kTrueColor, kFifPpm, kFifPpmRaw);
    if (e == QLatin1String("sgi"))
        return saveSgi(box, target, o.SGI.iColorDepth);
    if (e == QLatin1String("xpm")) {
        box.setColorFormat(kTrueColor);
        return freeImageSave(box, target, kFifXpm, 0);
    }
    // The file dialog also offers "wbmp" and "wap", other names of the wireless bitmap: the box
    // writes them as "wbm".
    if (e == QLatin1String("wbm") || e == QLatin1String("wbmp") || e == QLatin1String("wap")) {
        box.setColorFormat(kMonoBW);
        boxSave(box, target, QStringLiteral("wbm"));
        return true;
    }
    if (e == QLatin1String("ico"))
        return saveIcon(box, target, o.Ico);
    return false;
}

FreeSpaceQuery& freeSpaceQuery() {
    static FreeSpaceQuery query;
    return query;
}

// The room a write of the box's image may need: its pixels at four bytes each, and a margin
// for headers and metadata.
std::int64_t fncBytesNeeded(const BatchImageBox& box) {
    return std::int64_t(box.ImageWidth()) * box.ImageHeight() * 4 + 64 * 1024;
}

// A failed write into a full disk ends the batch with its own message: vb::Err 61.
void throwWhenDiskFull(const BatchImageBox& box, const QString& target) {
    const QString folder = QFileInfo(target).absolutePath();
    if (fncDiskFull(folder, fncBytesNeeded(box)))
        throw vb::Err(vb::vbErrDiskFull, QStringLiteral("The disk of the folder \"%1\" is full.").arg(folder));
}

}  // namespace

bool fncDiskFull(const QString& folder, std::int64_t bytesNeeded) {
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return false;
    const FreeSpaceQuery& query = freeSpaceQuery();
    const std::int64_t available = query ? query(folder) : QStorageInfo(folder).bytesAvailable();
    return available >= 0 && available < bytesNeeded;
}

FreeSpaceQuery setFreeSpaceQuery(FreeSpaceQuery query) {
    FreeSpaceQuery previous = std::move(freeSpaceQuery());
    freeSpaceQuery() = std::move(query);
    return previous;
}

QString fncFormatExtension(std::int32_t formatIndex) {
    if (formatIndex < 0 || formatIndex >= kFormatCount)
        return {};
    return QString::fromLatin1(kExtensions[std::size_t(formatIndex)]);
}

std::int32_t fncColorDepthBits(std::int32_t iconDepth) {
    switch (iconDepth) {
        case 1: return 8;
        case 2: return 4;
        case 3: return 2;
        case 4: return 1;
        default: return 24;
    }
}

namespace {

// Extensions written outside the box (by FreeImage, DevIL or the graphic engine), whose
// writers take none of the image's metadata.
constexpr std::array<QLatin1StringView, 7> kWrittenWithoutMetadata{
    QLatin1StringView("ico"), QLatin1StringView("tga"), QLatin1StringView("pbm"),
    QLatin1StringView("pgm"), QLatin1StringView("ppm"), QLatin1StringView("sgi"),
    QLatin1StringView("xpm")};

// The metadata blocks a file just written by the batch's settings lacks: those the box could not
// carry into its own formats, or, for files written outside the box (above, and TIFF in the
// compressions above the box's, which FreeImage writes), every block the image holds.
QString fncLostMetadata(BatchImageBox& box, const QString& extension) {
    const bool tiff = extension == QLatin1String("tif") || extension == QLatin1String("tiff");
    if ((tiff && gSaveSingle.tSetting.Tiff.iCompression > kLastBoxTiffCompression) ||
        std::find(kWrittenWithoutMetadata.begin(), kWrittenWithoutMetadata.end(), extension) !=
            kWrittenWithoutMetadata.end())
        return box.HeldMetadata();
    return box.LostMetadata();
}

}  // namespace

bool fncSaveToManyFormats(BatchImageBox& box, const QString& target, QString* refusal,
                          QString* lostMetadata) {
    try {
        const QString extension = modFileSystem::fncGetExtension(target).toLower();
        const bool written = saveByExtension(box, target, extension, gSaveSingle.tSetting, false);
        if (!written)
            throwWhenDiskFull(box, target);
        else if (lostMetadata)
            *lostMetadata = fncLostMetadata(box, extension);
        return written;
    } catch (const vb::Err& e) {
        if (e.number() == vb::vbErrDiskFull)
            throw;
        throwWhenDiskFull(box, target);
        if (e.number() != kImageBoxFailure) {
            modGlobalErrorHandling::subHandleCurrentException(0, QStringLiteral("fncSaveToManyFormats"));
            return false;
        }
        if (refusal)
            *refusal = kPermissionMessage;
        else
            vb::MsgBox(kPermissionMessage, vb::vbInformation | vb::vbOKOnly, QString::fromUtf8(app::kTitle));
        return false;
    } catch (...) {
        throwWhenDiskFull(box, target);
        modGlobalErrorHandling::subHandleCurrentException(0, QStringLiteral("fncSaveToManyFormats"));
        return false;
    }
}

bool fncSavePreview(BatchImageBox& box, const QString& target) {
    if (target.isEmpty())
        return true;  // a cancelled dialog: nothing to write
    try {
        return saveByExtension(box, target, modFileSystem::fncGetExtension(target).toLower(),
                               previewOptions(), true);
    } catch (...) {
        // Box failures included: the error report, then the caller's own message.
        modGlobalErrorHandling::subHandleCurrentException(0, QStringLiteral("fncSavePreview"));
        return false;
    }
}

}  // namespace pixmoor::modSaveToAllFormat
