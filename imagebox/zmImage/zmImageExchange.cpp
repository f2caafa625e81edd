// The image control's loading, saving and exchange of whole images: files, encoded bytes,
// bitmap and packed-bitmap handles, pictures, the clipboard, the file dialogs and the web.
#include "imagebox/zmImage/TzmImage.h"

#include "imagebox/icBitmap/codecs/CodecErrors.h"
#include "imagebox/icBitmap/codecs/HttpTransfer.h"
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "imagebox/zmImage/TzmFileDialog.h"
#include "imagebox/zmImage/zmPackedBitmap.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace pixmoor::imagebox {

namespace {

using gdi::HandleRegistry;

const QString kNotSupported = QStringLiteral("File is not a supported graphics format");

const QString kLoadFilter = QStringLiteral(
    "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg, *.jpeg, *.jpe)|*.jpg;*.jpeg;*.jpe|PCX Files "
    "(*.pcx)|*.pcx|PNG Files (*.png)|*.png|GIF Files (*.gif)|*.gif|Wireless Bitmap Files (*.wbm, "
    "*.wbmp)|*.wbm;*.wbmp|Adobe Photoshop Files (*.psd)|*.psd|TIFF Files (*.tif, "
    "*.tiff)|*.tif;*.tiff|All Image "
    "Files|*.bmp;*.jpg;*.jpeg;*.jpe;*.pcx;*.png;*.gif;*.wbm;*.wbmp;*."
    "psd;*.tif;*.tiff");
constexpr int kLoadFilterAllImages = 9;

const QString kSaveFilter = QStringLiteral(
    "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg|PCX Files (*.pcx)|*.pcx|PNG Files "
    "(*.png)|*.png|GIF Files (*.gif)|*.gif|Wireless Bitmap Files (*.wbm)|*.wbm|Adobe Photoshop "
    "Files (*.psd)|*.psd|TIFF Files (*.tif)|*.tif");

// The save filter's entries: the extension appended to the typed name, and the extensions of
// LastFileName (compared exactly) that preselect the entry. Entry 8 takes every other one.
struct SaveEntry {
    const char* appended;
    const char* preselectedBy[3];
};
constexpr SaveEntry kSaveEntries[] = {
    {".bmp", {".bmp"}}, {".jpg", {".jpg", ".jpeg", ".jpe"}}, {".pcx", {".pcx"}}, {".png", {".png"}},
    {".gif", {".gif"}}, {".wbm", {".wbm", ".wbmp"}},         {".psd", {".psd"}}, {".tif", {}},
};

int SaveFilterIndexFor(const QString& lastFileName) {
    const QString name = QFileInfo(lastFileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    for (int i = 0; i < 7; ++i)
        for (const char* known : kSaveEntries[i].preselectedBy)
            if (known && ext == QLatin1String(known))
                return i + 1;
    return 8;
}

// Engine numbering of PostImage's formats.
int EngineFormatOf(TxGraphicsFormat format) {
    switch (format) {
        case gfGIF:
            return 1;
        case gfJPG:
            return 2;
        case gfPCX:
            return 3;
        case gfPNG:
            return 5;
        case gfWBMP:
            return 7;
        case gfPSD:
            return 6;
        case gfTIF:
            return 4;
        case gfPDF:
            return 8;
        default:
            return 0;
    }
}

// Encoding changes the image it encodes only for TIFF with Group 4 compression (which first
// makes it black and white).
bool EncodingChangesImage(const TicBitmap& image) {
    return image.Compression() == cmGroup4;
}

// Page count of encoded data by its first byte.
std::int32_t CountImages(codecs::ByteSpan data) {
    if (data.size == 0)
        throw EReadError(QStringLiteral("Stream read error"));
    switch (data.data[0]) {
        case 0x00:
        case 0x0A:
        case '8':
        case 'B':
        case 'G':
        case 0x89:
        case 0xFF:
            return 1;
        case 'I':
        case 'M':
            return codecs::TiffCodec::PageCount(data);
        default:
            throw EInvalidFormat(kNotSupported);
    }
}

// Text key that keeps a four-bit image's depth on the QImage handed out through a handle
// (QImage has no four-bit format), so taking the handle back gives four bits again.
const QString kDepthKey = QStringLiteral("PixmoorBitsPerPixel");

QImage ToHandleImage(const TicBitmap& image) {
    QImage result = image.ToQImage();
    if (image.BitsPerPixel() == 4)
        result.setText(kDepthKey, QStringLiteral("4"));
    return result;
}

// Packs an 8-bit image whose indices are all below 16 into four bits.
void PackToFourBits(TBitmap& image) {
    TBitmap packed;
    packed.SetSize(image.Width(), image.Height(), 4);
    packed.SetPalette(TPalette(image.Palette().begin(), image.Palette().begin() + 16));
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* src = image.ScanLine(y);
        std::uint8_t* dst = packed.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x)
            dst[x >> 1] |= (x & 1) ? (src[x] & 0x0F) : std::uint8_t(src[x] << 4);
    }
    packed.SetXPelsPerMeter(image.XPelsPerMeter());
    packed.SetYPelsPerMeter(image.YPelsPerMeter());
    image.Swap(packed);
}

// A bitmap's pixels in the engine: 1 and 8 bits stay (4 bits when handed out as such), any
// other format becomes 24 bits. A bitmap carries no resolution.
void FromHandleImage(const QImage& bitmap, TicBitmap& image) {
    switch (bitmap.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Grayscale8:
            image.Assign(bitmap);
            break;
        case QImage::Format_Indexed8:
            image.Assign(bitmap);
            if (bitmap.text(kDepthKey) == QLatin1String("4") && bitmap.colorCount() <= 16)
                PackToFourBits(image);
            break;
        default:
            image.Assign(bitmap.convertToFormat(QImage::Format_BGR888));
            break;
    }
    image.SetXPelsPerMeter(0);
    image.SetYPelsPerMeter(0);
    image.DetectColorFormat();
}

// Whole-file bytes, mapped where possible.
class MappedFile {
public:
    explicit MappedFile(const QString& fileName) : file_(fileName) {
        if (!file_.open(QIODevice::ReadOnly))
            throw EFOpenError(
                QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file_.errorString()));
        const qint64 size = file_.size();
        if (size <= 0)
            return;
        if (const uchar* mapped = file_.map(0, size)) {
            span_ = {mapped, std::size_t(size)};
        } else {
            copy_ = file_.readAll();
            span_ = codecs::SpanOf(copy_);
        }
    }
    codecs::ByteSpan span() const { return span_; }

private:
    QFile file_;
    QByteArray copy_;
    codecs::ByteSpan span_;
};

// The control's credentials and user agent for one web request.
codecs::HttpOptions WebOptions(const QString& userName, const QString& password,
                               const QString& userAgent) {
    codecs::HttpOptions options;
    options.userName = userName;
    options.password = password;
    options.userAgent = userAgent;
    return options;
}

// Empties the form variables when the post attempt ends, however it ends.
struct FormVarsReset {
    QStringList& vars;
    ~FormVarsReset() { vars.clear(); }
};

}  // namespace

// Loading ------------------------------------------------------------------------------------

void TzmImage::LoadFromFile(const QString& fileName) {
    LoadFromFileForFit(fileName, 0, 0);
}

std::pair<std::int32_t, std::int32_t> TzmImage::LoadFromFileForFit(const QString& fileName,
                                                                   std::int32_t maxWidth,
                                                                   std::int32_t maxHeight) {
    auto image = NewBitmap();
    SaveScrollPos();
    const auto size =
        image->LoadImageFile(fileName, FReadImageNumber, maxWidth, maxHeight, FResample);
    FLastFileName = fileName;
    ReplaceImage(std::move(image));
    if (size != std::pair{FImage->Width(), FImage->Height()})
        FReducedDecode = ReducedDecode{size.first, size.second, FImage->Width(), FImage->Height()};
    return size;
}

void TzmImage::LoadFromURL(const QString& url) {
    auto image = NewBitmap();
    SaveScrollPos();
    image->LoadFromURL(url, FURLUserName, FURLPassword, FReadImageNumber, FHTTPUserAgent);
    FLastFileName = url;
    image->SetTransparent(false);
    image->SetBGColor(0xFFFFFF);
    ReplaceImage(std::move(image));
}

void TzmImage::ReadBinary(TxGraphicsFormat format, const QByteArray& data) {
    if (format == gfGIF && !FUseLZW)
        throw EInvalidFormat(QStringLiteral("Reading of GIF format not supported"));
    auto image = NewBitmap();
    SaveScrollPos();
    image->ReadBinary(data, format == gfTIF && FReadImageNumber > 1 ? FReadImageNumber : 1);
    FLastFileName.clear();
    image->SetTransparent(false);
    image->SetBGColor(0xFFFFFF);
    image->DetectColorFormat();
    ReplaceImage(std::move(image));
}

std::int32_t TzmImage::ImageCount(const QString& fileName) const {
    if (fileName.left(7).toLower() == QLatin1String("http://")) {
        const codecs::HttpOptions options = WebOptions(FURLUserName, FURLPassword, FHTTPUserAgent);
        QByteArray data;
        try {
            data = codecs::HttpGet(QUrl(fileName.trimmed()), options);
        } catch (const std::exception&) {
            throw EInvalidGraphic(QStringLiteral("Cannot access file at given URL."));
        }
        return CountImages(codecs::SpanOf(data));
    }
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        throw EFOpenError(QStringLiteral("File not found: ") + fileName);
    const MappedFile file(fileName);
    return CountImages(file.span());
}

std::int32_t TzmImage::ImageCountBinary(TxGraphicsFormat format, const QByteArray& data) const {
    if (format != gfTIF)
        return 1;
    return codecs::TiffCodec::PageCount(codecs::SpanOf(data));
}

// Saving and handing out ---------------------------------------------------------------------

void TzmImage::SaveToFile(const QString& fileName) {
    if (!FImage)
        return;
    FLostMetadata.clear();
    FLostMetadata = WithHandedOutImage(EncodingChangesImage(*FImage), [&](TicBitmap& image) {
        return image.SaveImageFile(fileName, FUseLZW, FJPEGQuality);
    });
    FLastFileName = fileName;
}

QByteArray TzmImage::WriteBinary(TxGraphicsFormat format) {
    if (!FTifPages.Empty() && format == gfTIF)
        return FTifPages.Encode();
    if (!FImage)
        return {};
    QByteArray bytes = WithHandedOutImage(EncodingChangesImage(*FImage), [&](TicBitmap& image) {
        return image.WriteBinary(format, FUseLZW, FJPEGQuality);
    });
    Invalidate();
    return bytes;
}

std::int32_t TzmImage::NewFileSize(TxGraphicsFormat format) {
    if (!FImage)
        return 0;
    const std::int64_t size = WithHandedOutImage(
        EncodingChangesImage(*FImage),
        [&](TicBitmap& image) { return image.EncodedSize(format, FUseLZW, FJPEGQuality); });
    return std::int32_t(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

gdi::Handle TzmImage::BMPHandle() {
    if (!FImage)
        return 0;
    return WithHandedOutImage(
        false, [](TicBitmap& image) { return HandleRegistry::createBitmap(ToHandleImage(image)); });
}

gdi::PicturePtr TzmImage::Picture() {
    if (!FImage)
        return nullptr;
    return WithHandedOutImage(
        false, [](TicBitmap& image) { return gdi::Picture::fromImage(ToHandleImage(image)); });
}

QByteArray TzmImage::PictureData() const {
    return FImage ? FImage->PictureData() : QByteArray();
}

void TzmImage::SetBMPHandle(gdi::Handle handle) {
    if (handle == 0)
        return;
    SaveScrollPos();
    auto image = NewBitmap();
    switch (HandleRegistry::kind(handle)) {
        case gdi::HandleKind::Bitmap: {
            // Without ReleaseBMPHandle the bitmap is ours to delete once copied.
            struct Release {
                gdi::Handle handle;
                bool keep;
                ~Release() {
                    if (!keep)
                        HandleRegistry::deleteObject(handle);
                }
            } release{handle, FReleaseBMPHandle};
            FromHandleImage(HandleRegistry::bitmap(handle), *image);
            break;
        }
        case gdi::HandleKind::PackedDib: {
            // The memory of a packed bitmap is always consumed.
            const QByteArray bytes = HandleRegistry::takePackedDib(handle);
            try {
                zmPackedBitmap::Read(bytes, *image);
            } catch (const std::bad_alloc&) {
                throw EImageBoxError(QStringLiteral("Out of memory while transferring image"));
            }
            image->DetectColorFormat();
            break;
        }
        default:
            throw EInvalidGraphic(QStringLiteral("The bitmap handle is not valid"));
    }
    FLastFileName.clear();
    ReplaceImage(std::move(image));
}

void TzmImage::SetBMPHandleKeepingMetadata(gdi::Handle handle) {
    TicBitmap records;
    if (FImage)
        records.TakeResizedMetadata(*FImage);
    const bool hadImage = FImage != nullptr;
    SetBMPHandle(handle);
    if (hadImage && FImage)
        FImage->TakeResizedMetadata(records);
}

void TzmImage::AssignImage(const TzmImage& other) {
    if (&other == this)
        return;
    if (!other.FImage) {
        Clear();
        return;
    }
    SaveScrollPos();
    auto image = NewBitmap();
    image->Assign(*other.FImage);
    FLastFileName.clear();
    ReplaceImage(std::move(image));
}

// Clipboard ----------------------------------------------------------------------------------

void TzmImage::Copy() {
    if (!FImage || !qGuiApp)
        return;
    WithHandedOutImage(FImage->ColorFormat() == cfMono, [](TicBitmap& image) {
        if (image.ColorFormat() == cfMono)
            image.SetColorFormat(cf16Color);
        QGuiApplication::clipboard()->setImage(ToHandleImage(image));
    });
    FImage->DetectColorFormat();
}

void TzmImage::Paste() {
    if (!qGuiApp)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasImage())
        return;
    const QImage bitmap = clipboard->image();
    if (bitmap.isNull())
        return;
    SaveScrollPos();
    auto image = NewBitmap();
    image->Assign(bitmap.convertToFormat(QImage::Format_BGR888));
    image->SetXPelsPerMeter(0);
    image->SetYPelsPerMeter(0);
    image->DetectColorFormat();
    FLastFileName.clear();
    ReplaceImage(std::move(image));
}

// Dialogs ------------------------------------------------------------------------------------

bool TzmImage::LoadDialog() {
    const auto chosen = TzmFileDialog::Run({false, kLoadFilter, kLoadFilterAllImages});
    if (!chosen)
        return false;
    LoadFromFile(chosen->FileName);
    FLastFileName = chosen->FileName;
    return true;
}

bool TzmImage::SaveDialog() {
    const auto chosen = TzmFileDialog::Run({true, kSaveFilter, SaveFilterIndexFor(FLastFileName)});
    if (!chosen)
        return false;
    const int entry = std::clamp(chosen->FilterIndex, 1, 8);
    const QString fileName = chosen->FileName + QLatin1String(kSaveEntries[entry - 1].appended);
    SaveToFile(fileName);
    FLastFileName = fileName;
    return true;
}

// New and empty images -----------------------------------------------------------------------

void TzmImage::Clear() {
    FImage.reset();
    FLastFileName.clear();
    FLostMetadata.clear();
    RecalcLayout();
}

void TzmImage::NewImage(std::int32_t width, std::int32_t height) {
    auto image = NewBitmap();
    image->SetSize(width, height, 24);
    image->DetectColorFormat();
    if (!image->Empty()) {
        const std::uint8_t bgr[3] = {ColorBlue(FBrushColor), ColorGreen(FBrushColor),
                                     ColorRed(FBrushColor)};
        std::uint8_t* first = image->ScanLine(0);
        for (int x = 0; x < width; ++x)
            std::memcpy(first + 3 * std::size_t(x), bgr, 3);
        for (int y = 1; y < height; ++y)
            std::memcpy(image->ScanLine(y), first, std::size_t(width) * 3);
    }
    FLastFileName.clear();
    ReplaceImage(std::move(image));
}

// Web ----------------------------------------------------------------------------------------

bool TzmImage::PostImage(const QString& url, const QString& fileName, const QString& formVarName,
                         TxGraphicsFormat fileType) {
    if (FPdfPages.Count() > 0 && fileType == gfPDF) {
        const FormVarsReset reset{FFormVars};
        return PostData(url, fileName, formVarName, FPdfPages.Document());
    }
    if (!FTifPages.Empty() && fileType == gfTIF) {
        const FormVarsReset reset{FFormVars};
        return PostData(url, fileName, formVarName, FTifPages.Encode());
    }
    if (!FImage)
        return false;
    const FormVarsReset reset{FFormVars};
    return WithHandedOutImage(EncodingChangesImage(*FImage), [&](TicBitmap& image) {
        return image.PostImage(url, fileName, formVarName, EngineFormatOf(fileType), FFormVars,
                               FUseLZW, FJPEGQuality, FPostReturnCode);
    });
}

bool TzmImage::PostData(const QString& url, const QString& fileName, const QString& formVarName,
                        const QByteArray& data) {
    const codecs::HttpOptions options = WebOptions(FURLUserName, FURLPassword, FHTTPUserAgent);
    const codecs::HttpPostResult result =
        codecs::HttpPostFile(QUrl(url.trimmed()), fileName, formVarName, data, FFormVars, options);
    FPostReturnCode = result.statusCode;
    return result.sent && result.statusCode == 200;
}

}  // namespace pixmoor::imagebox
