#include "batch/loading/modBitmapPro.h"

#include "batch/BatchImageBox.h"
#include "batch/BatchServices.h"
#include "batch/loading/DevILLibrary.h"
#include "batch/loading/FreeImageLibrary.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/modFreeImage.h"
#include "batch/loading/modGraphicEngine.h"
#include "core/errors/RunReport.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "platform/app/AppInfo.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/ImageLimits.h"
#include "platform/imageformat/DeclaredSize.h"
#include "platform/imageformat/ImageContent.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <vector>

namespace pixmoor::modBitmapPro {

namespace {

using modGlobalErrorHandling::gstrTrappingString;

constexpr std::array kRawExtensions = {"raf", "crw", "cr2", "mrw", "nef", "orf", "dng", "pef",
                                       "ptx", "sr2", "x3f", "dcr", "kdc", "dc2", "k25", "mdc",
                                       "bay", "erf", "fff", "mos", "pxn", "rdc"};
constexpr std::array kDevILExtensions = {"psp", "pic", "pix", "pxr", "raw", "dcx", "lif",  "wal",
                                         "mdl", "oil", "lmp", "sgi", "bw",  "rgb", "rgba", "act",
                                         "pal", "pbm", "pgm", "ppm", "mng", "hdr"};
constexpr std::array kGdipExtensions = {"tiff", "tif", "gif", "jpeg", "jpg",
                                        "jpe",  "png", "bmp", "emf",  "wmf"};

// Error numbers that end the load quietly: an error of a called component (-2, and the
// exception code of an automation server) and an unreadable picture.
constexpr std::int32_t kErrComponent = -2;
constexpr std::int32_t kErrDispException = std::int32_t(0x80020009u);

// Encoded forms of the image box's binary exchange.
constexpr std::int32_t kBinaryBmp = 0;

template <std::size_t N>
bool listed(const std::array<const char*, N>& list, const QString& extension) {
    return std::any_of(list.begin(), list.end(),
                       [&](const char* entry) { return extension == QLatin1String(entry); });
}

// The text after the last "." of the path (the whole path when it has none), lower-cased.
QString extensionOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

cGDIP& session() {
    cGDIP* gdip = cGDIP::session();
    if (!gdip)
        throw vb::Err(vb::vbErrObjectNotSet);
    return *gdip;
}

// A decoder library that cannot be loaded is reported once, with the re-install message, and
// then left out: the other decoders go on working.
bool libraryAvailable(OutsideLibrary& library) {
    if (library.available())
        return true;
    if (library.fncMarkMessageShown()) {
        const QString title = QString::fromUtf8(app::kTitle);
        vb::MsgBox(
            QStringLiteral("An application library file is either corrupted/not registered!\r\n"
                           "Please re-install %1 by running repair from Add/Remove programs "
                           "under Control Panel.")
                .arg(title),
            vb::vbCritical, title);
    }
    return false;
}

graphicengine::RawDevelopment developmentSettings(const tRawSetting& s) {
    graphicengine::RawDevelopment d;
    d.whiteBalance = s.iAutoWB;
    d.redMultiplier = s.sRedM;
    d.blueMultiplier = s.sBlueM;
    d.brightness = s.sBrightness;
    d.blackPoint = s.sBlack;
    d.documentMode = s.iDocumentMode;
    d.interpolationQuality = s.iInteroplationQuality;
    d.halfSize = s.iHalfSize;
    d.bilateralDomain = s.sBFDomain;
    d.bilateralRange = s.sBFRange;
    return d;
}

struct Request {
    const QString& path;
    std::int32_t loadAs, width, height;
    std::uint32_t backColor;
    std::int32_t& actualWidth;
    std::int32_t& actualHeight;

    // The engine's or DevIL's picture handed to the session in memory, fitted as asked.
    gdi::PicturePtr fromImage(const QImage& image) const {
        return session().LoadPictureFromImage(image, loadAs, width, height, backColor, true,
                                              actualWidth, actualHeight);
    }
    gdi::PicturePtr fromFile() const {
        return session().LoadPictureGDIPlus(path, loadAs, width, height, backColor, true,
                                            actualWidth, actualHeight);
    }
};

// The graphic engine's current picture, when it holds one.
gdi::PicturePtr engineResult(const Request& request) {
    const graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
    return engine.ImageHeight() > 0 ? request.fromImage(engine.image()) : nullptr;
}

gdi::PicturePtr loadRaw(const Request& request) {
    auto& engine = modGraphicEngine::fncGraphicEngine();
    if (request.loadAs != kLoadOwnSize) {
        // A thumbnail comes from the preview the camera stored in the file.
        engine.LoadImage(request.path);
        if (engine.ImageHeight() <= 0)
            return nullptr;
        if (gdi::PicturePtr picture = engineResult(request))
            return picture;
    }
    vb::DoEvents();
    if (gRawSetting.bUseRAW != 0)
        engine.LoadImage(request.path);
    else
        engine.LoadRAW(request.path, developmentSettings(gRawSetting));
    return engineResult(request);
}

gdi::PicturePtr loadWithFreeImage(const Request& request, int contentFormat) {
    gdi::PicturePtr picture = modFreeImage::fncLoadPicture(request.path, {}, {}, false, FILTER_BICUBIC,
                                                           nullptr, contentFormat);
    request.actualWidth = picture->image().width();
    request.actualHeight = picture->image().height();
    if (request.loadAs != kLoadOwnSize)
        picture = fncResizePicture(picture, request.loadAs, request.width, request.height,
                                   request.backColor);
    return picture;
}

// The decoders of the pipeline.
enum class Decoder { Session, FreeImage, DevIL, Engine };

// What the file's content is: the format by its signature, and FreeImage's format for it
// (FIF_UNKNOWN when FreeImage does not know it or is missing).
struct Content {
    imageformat::Kind kind = imageformat::Kind::Unknown;
    int fif = FIF_UNKNOWN;
    bool freeImageAvailable = false;
};

Content contentOf(const QString& path, imageformat::Kind kind) {
    Content content;
    content.kind = kind;
    FreeImageLibrary& freeImage = FreeImageLibrary::instance();
    content.freeImageAvailable = libraryAvailable(freeImage);
    if (content.freeImageAvailable)
        content.fif = freeImage.FreeImage_GetFileType(QFile::encodeName(path).constData(), 0);
    return content;
}

// Formats the image session reads by their content.
bool sessionReads(imageformat::Kind kind) {
    using imageformat::Kind;
    switch (kind) {
        case Kind::Bmp:
        case Kind::Gif:
        case Kind::Jpeg:
        case Kind::Png:
        case Kind::Tiff:
        case Kind::Ico:
        case Kind::Cur:
        case Kind::Pbm:
        case Kind::Pgm:
        case Kind::Ppm:
        case Kind::Xbm:
        case Kind::Xpm:
        case Kind::Emf:
        case Kind::Wmf: return true;
        default: return false;
    }
}

// The decoders to try, in order: the one the content chose (camera RAW aside: FreeImage's
// word on the content decides between the routes, the extension then picks among them), then
// every other linked decoder that reads the content, so that a file the first one refuses still
// loads when another can read it.
std::vector<Decoder> decodersFor(const QString& extension, const QString& path, const Content& content) {
    std::vector<Decoder> order;
    const bool knownContent = content.freeImageAvailable ? content.fif != FIF_UNKNOWN
                                                          : fncIsGdipExtension(extension);
    const bool metafile = extension == QLatin1String("emf") || extension == QLatin1String("wmf");
    if (knownContent || metafile) {
        if (fncIsGdipExtension(extension))
            order.push_back(Decoder::Session);
        order.push_back(Decoder::FreeImage);
    } else if (fncIsDevILExtension(extension)) {
        order.push_back(Decoder::DevIL);
    } else if (extension == QLatin1String("jp2") || extension == QLatin1String("j2k")) {
        order.push_back(Decoder::Engine);
    }
    // The other decoders only see content whose size the guard could check.
    if (content.kind == imageformat::Kind::Unknown)
        return order;
    const auto tried = [&order](Decoder d) { return std::find(order.begin(), order.end(), d) != order.end(); };
    if (!tried(Decoder::Session) && sessionReads(content.kind))
        order.push_back(Decoder::Session);
    if (!tried(Decoder::FreeImage) && content.fif != FIF_UNKNOWN)
        order.push_back(Decoder::FreeImage);
    if (!tried(Decoder::DevIL) && DevILLibrary::instance().available() &&
        DevILLibrary::instance().readsContent(path, content.kind))
        order.push_back(Decoder::DevIL);
    if (!tried(Decoder::Engine) && content.kind == imageformat::Kind::Jpeg2000)
        order.push_back(Decoder::Engine);
    return order;
}

// One decoder's attempt: nothing when it cannot read the file. Errors that are not a refusal
// of the file (a missing session, an unexpected failure) go on to the caller.
gdi::PicturePtr decodeWith(Decoder decoder, const Request& request, const Content& content) {
    try {
        switch (decoder) {
            case Decoder::Session: return request.fromFile();
            case Decoder::FreeImage:
                if (!content.freeImageAvailable)
                    return nullptr;
                return loadWithFreeImage(request, content.fif);
            case Decoder::DevIL: {
                if (!libraryAvailable(DevILLibrary::instance()))
                    return nullptr;
                const QImage image = DevILLibrary::instance().loadImage(request.path, content.kind);
                return image.isNull() ? nullptr : request.fromImage(image);
            }
            case Decoder::Engine:
                modGraphicEngine::fncGraphicEngine().LoadImage(request.path);
                return engineResult(request);
        }
    } catch (const vb::Err& e) {
        if (e.number() != modFreeImage::kErrInvalidPicture)
            throw;
    } catch (const graphicengine::GraphicEngineError&) {
    }
    return nullptr;
}

gdi::PicturePtr route(const QString& extension, const Request& request) {
    if (fncIsRawExtension(extension))
        return loadRaw(request);
    // The one size guard: no decoder sees a file whose header declares more than the engine
    // takes or than the file holds.
    const imageformat::HeaderBytes bytes = imageformat::HeaderBytes::fromFile(request.path);
    const imageformat::Kind kind = imageformat::fncDetect(bytes);
    if (!imageformat::fncSizeRefusal(kind, bytes, graphicengine::kSizeLimits).isEmpty())
        return nullptr;
    const Content content = contentOf(request.path, kind);
    for (const Decoder decoder : decodersFor(extension, request.path, content))
        if (gdi::PicturePtr picture = decodeWith(decoder, request, content))
            return picture;
    return nullptr;
}

}  // namespace

bool fncIsRawExtension(const QString& extension) {
    return listed(kRawExtensions, extension);
}

bool fncIsDevILExtension(const QString& extension) {
    return listed(kDevILExtensions, extension);
}

bool fncIsGdipExtension(const QString& extension) {
    return listed(kGdipExtensions, extension);
}

namespace {

// Runs a load with LoadPic's error handling: the errors of a decoder that cannot read the
// file give nothing quietly, others are reported; nothing is raised.
template <typename Load>
gdi::PicturePtr guardedLoad(const QString& path, Load&& load) {
    std::int32_t line = 0;
    try {
        line = 10;
        const QString extension = extensionOf(path);
        gstrTrappingString = QStringLiteral("loading format - ") + extension;
        line = 20;
        return load(extension);
    } catch (const vb::Err& e) {
        switch (e.number()) {
            case kErrComponent:
            case kErrDispException:
            case modFreeImage::kErrInvalidPicture:
                return nullptr;
            case vb::vbErrFileNotFound:
                // A decoder library went missing between the test and the call.
                libraryAvailable(e.description().contains(QLatin1String(kDevILFile))
                                     ? static_cast<OutsideLibrary&>(DevILLibrary::instance())
                                     : FreeImageLibrary::instance());
                return nullptr;
            default:
                modGlobalErrorHandling::subGlobalErrorHandler(e.description(), e.number(), line,
                                                              QStringLiteral("LoadPic"));
                return nullptr;
        }
    } catch (const graphicengine::GraphicEngineError&) {
        // The engine reports what it cannot read as an exception of the component.
        return nullptr;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("LoadPic"));
        return nullptr;
    }
}

}  // namespace

gdi::PicturePtr LoadPic(const QString& path, std::int32_t loadAs, std::int32_t width,
                        std::int32_t height, const std::uint32_t& backColor,
                        std::int32_t& actualWidth, std::int32_t& actualHeight) {
    return guardedLoad(path, [&](const QString& extension) {
        return route(extension,
                     Request{path, loadAs, width, height, backColor, actualWidth, actualHeight});
    });
}

QString fncRefusalText(const QString& path) {
    if (!QFileInfo(path).isFile())
        return QStringLiteral("file not found");
    const imageformat::HeaderBytes bytes = imageformat::HeaderBytes::fromFile(path);
    if (!bytes.valid())
        return QStringLiteral("the file cannot be read");
    const imageformat::Kind kind = imageformat::fncDetect(bytes);
    const QString refusal = imageformat::fncSizeRefusal(kind, bytes, graphicengine::kSizeLimits);
    if (!refusal.isEmpty())
        return refusal;
    if (kind == imageformat::Kind::Unknown)
        return QStringLiteral("unknown format");
    return QStringLiteral("%1 image that no decoder could read").arg(imageformat::fncKindName(kind));
}

void subReportNotLoaded(RunReport& report, const QString& item, const QString& path) {
    report.add(RunReport::Kind::NotLoaded, item, fncRefusalText(path));
}

gdi::PicturePtr LoadRawPic(const QString& path, const tRawSetting& development) {
    return guardedLoad(path, [&](const QString&) {
        auto& engine = modGraphicEngine::fncGraphicEngine();
        engine.LoadRAW(path, developmentSettings(development));
        std::int32_t actualWidth = 0, actualHeight = 0;
        return engineResult(
            Request{path, kLoadOwnSize, -1, -1, 0xFFFFFF, actualWidth, actualHeight});
    });
}

gdi::PicturePtr fncResizePicture(const gdi::PicturePtr& picture, std::int32_t loadAs,
                                 std::int32_t width, std::int32_t height, std::uint32_t backColor) {
    try {
        if (!picture)
            return nullptr;
        return session().ResizePicture(picture->handle(), picture->image().width(),
                                       picture->image().height(), gdi::vbPicTypeBitmap, width,
                                       height, loadAs, backColor, true);
    } catch (...) {
        return nullptr;
    }
}

void fncViewImageFile(const QString& path, BatchImageBox& box, std::int16_t colorFormat,
                      std::uint8_t applyTasks, const TaskLists& lists) {
    std::int32_t line = 0;
    try {
        line = 10;
        gstrTrappingString = QStringLiteral("View image");
        box.Clear();
        const QString extension = extensionOf(path);
        bool loaded = false;
        const bool boxReads =
            extension == QLatin1String("tiff") || extension == QLatin1String("tif") ||
            extension == QLatin1String("jpg") || extension == QLatin1String("jpeg");
        if (boxReads) {
            line = 20;
            try {
                box.LoadFromFile(path);
                if (box.IsBlank())
                    return;
                loaded = true;
            } catch (const vb::Err& e) {
                // A file the box cannot read goes through the pipeline instead.
                if (e.number() != kImageBoxFailure)
                    throw;
            }
        }
        if (!loaded) {
            line = 30;
            std::int32_t actualWidth = 0, actualHeight = 0;
            const gdi::PicturePtr picture =
                LoadPic(path, kLoadOwnSize, -1, -1, 0xFFFFFF, actualWidth, actualHeight);
            if (!picture)
                return;
            box.setBMPHandle(picture->handle());
        }
        line = 40;
        if (applyTasks == 1) {
            if (!lists.lvEditBatch)
                throw vb::Err(vb::vbErrObjectNotSet,
                              QStringLiteral("Object variable not set: frmMain.lvEditBatch"));
            boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
                lists.lvEdit, *lists.lvEditBatch, box, lists.lvEditPreview, 0);
        }
        line = 50;
        box.setColorFormat(colorFormat);
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncViewImageFile"));
    }
}

bool SaveJPEG2000FromBitmap(graphicengine::GraphicEngine& engine, BatchImageBox& box,
                            const QString& path, std::int32_t quality) {
    std::int32_t line = 0;
    try {
        line = 10;
        // Handed over as BMP: a JPEG step here would lose detail that a lossless JPEG 2000
        // file is asked to keep.
        const QByteArray data = box.WriteBinary(kBinaryBmp);
        line = 20;
        engine.LoadFromBinary(data, QStringLiteral("BMP"));
        engine.JPEGQuality(quality);
        line = 30;
        engine.SaveImage(path);
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line,
                                                          QStringLiteral("SaveJPEG2000FromBitmap"));
        return false;
    }
}

void subFitInBox(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t boxWidth,
                 std::int32_t boxHeight, std::int32_t& outWidth, std::int32_t& outHeight) {
    outWidth = imageWidth;
    outHeight = imageHeight;
    if (imageWidth <= 0 || imageHeight <= 0 || (imageWidth <= boxWidth && imageHeight <= boxHeight))
        return;
    const float rw = float(double(boxWidth) / imageWidth);
    const float rh = float(double(boxHeight) / imageHeight);
    if (rw >= rh) {
        outHeight = boxHeight;
        outWidth = std::int32_t(vb::roundHalfEven(double(imageWidth) * double(rh)));
    } else {
        outWidth = boxWidth;
        outHeight = std::int32_t(vb::roundHalfEven(double(imageHeight) * double(rw)));
    }
}

}  // namespace pixmoor::modBitmapPro
