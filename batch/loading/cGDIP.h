#pragma once

#include "platform/gdi/Picture.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <vector>

namespace pixmoor {

class GdipImage;

// Status values of the image session, as its callers test and report them.
enum GpStatus : std::int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// One image encoder: its class identifier, MIME type and file-name patterns.
struct ImageEncoder {
    QUuid clsid;
    QString mimeType;
    QString patterns;  // "*.JPG;*.JPEG;*.JPE;*.JFIF"
};

// The program's image session: loads image files into pictures fitted into a box, redraws
// bitmaps into a box (thumbnails), and looks up image encoders by file extension. One object
// lives for the whole run (the main window's `gdip`); while it lives it is the session that
// the loading pipeline and the wrapper classes use.
class cGDIP : public QObject {
    Q_OBJECT
public:
    cGDIP();
    ~cGDIP() override;

    // The session object alive now, or nullptr.
    static cGDIP* session();

    // Encoder index stored under a pattern such as "*.gif" (case ignored), or -1.
    std::int32_t ExtensionExists(const QString& sKey) const;
    // Load modes: 0 the image's size, 1 scaled down into the box when larger, 2 the box.
    gdi::PicturePtr LoadPictureGDIPlus(const QString& PicFile, std::int32_t loadAs,
                                       std::int32_t FixedWidth, std::int32_t FixedHeight,
                                       std::uint32_t BackColor, bool RetainRatio,
                                       std::int32_t& actualWidth, std::int32_t& actualHeight);
    // The same drawing for a picture already decoded (handed over by another decoder).
    gdi::PicturePtr LoadPictureFromImage(const QImage& image, std::int32_t loadAs,
                                         std::int32_t FixedWidth, std::int32_t FixedHeight,
                                         std::uint32_t BackColor, bool RetainRatio,
                                         std::int32_t& actualWidth, std::int32_t& actualHeight);
    // Redraws a bitmap handle (picType 1) into the box; `actualWidth` x `actualHeight` is the
    // source size used by mode 1. Other handle kinds do not exist on this platform: none.
    gdi::PicturePtr ResizePicture(gdi::Handle Handle, std::int32_t actualWidth,
                                  std::int32_t actualHeight, std::int32_t picType,
                                  std::int32_t FixedWidth, std::int32_t FixedHeight,
                                  std::int32_t loadAs, std::uint32_t BackColor, bool RetainRatio);

    // Raises GdiError with the status text.
    void Error(std::int32_t lGdiError, const QString& sClassName);
    static QString StatusText(std::int32_t status);

    std::int32_t EncoderCount() const { return std::int32_t(encoders_.size()); }
    QUuid EncoderClsid(std::int32_t index) const;
    // The encoder of a class identifier, or nullptr.
    const ImageEncoder* Encoder(const QUuid& clsid) const;
    // A class identifier from its braced text form; a null identifier when malformed.
    static QUuid ClsidFromString(const QString& text);

signals:
    void GdiError(std::int32_t lGdiError, const QString& sErrorDesc, const QString& sClassName);

private:
    gdi::PicturePtr draw(const GdipImage& image, std::int32_t loadAs, std::int32_t FixedWidth,
                         std::int32_t FixedHeight, std::uint32_t BackColor, bool RetainRatio,
                         QSize sourceSize) const;

    std::vector<ImageEncoder> encoders_;
    QHash<QString, std::int32_t> extensions_;  // lower-cased pattern -> encoder index
};

// The drawing canvas: a picture of `target` size filled with `backColor` (0x00BBGGRR), the
// image drawn into it centred with its aspect ratio kept (or stretched without
// `retainRatio`). Exposed for the benchmark and tests of the placement arithmetic.
struct CanvasPlacement {
    QSize drawn;
    QPoint offset;
};
CanvasPlacement fncPlaceInCanvas(QSize image, QSize target, bool retainRatio);

}  // namespace pixmoor
