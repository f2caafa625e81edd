/*
 * Swaps parts of the batch program's service table for versions that work without the rest of the
 * program, and records what a job would show its user. ScopedOutputServices copies the whole table
 * before replacing entries and puts the copy back when destroyed; JobWatch does the same with the
 * message box and report handlers. Both change program-wide state, so nested instances must end in
 * the reverse order of their creation. The picture writers report failure through their result
 * rather than by throwing.
 */
#include "tests/batch/support/OutputServices.h"

#include "batch/BatchServices.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "platform/graphicengine/GraphicEngine.h"
#include "platform/vb/MsgBox.h"

#include <QFile>
#include <QImageReader>
#include <QProgressBar>

#include <FreeImage.h>

namespace pixmoor::test {
namespace {

// One engine per thread, as the program's own binding gives the workers of a batch theirs.
graphicengine::GraphicEngine& engine() {
    thread_local graphicengine::GraphicEngine instance;
    return instance;
}

// A FreeImage write of a picture: 24-bit, reduced to one bit for PBM and to grey for PGM,
// the depths those formats hold.
bool freeImageSave(const gdi::PicturePtr& picture, const QString& target, std::int32_t format,
                   std::int32_t flags) {
    if (!picture)
        return false;
    // BGR888 lays bytes out as FreeImage's 24-bit pixels on little-endian machines.
    const QImage rgb = picture->image().convertToFormat(QImage::Format_BGR888);
    // FreeImage copies the pixels, so `rgb` need only last for this call. The pitch is passed
    // because QImage pads rows to four bytes: 5 pixels take 15 bytes but a pitch of 16. TRUE marks
    // the first row as the top one.
    FIBITMAP* dib = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(rgb.constBits()), rgb.width(), rgb.height(),
                                                 int(rgb.bytesPerLine()), 24, FI_RGBA_RED_MASK,
                                                 FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    if (format == FIF_PBM || format == FIF_PBMRAW) {
        // The conversion returns a new bitmap, so the 24-bit one is unloaded here and `dib` then
        // names the only bitmap left for the final unload.
        FIBITMAP* mono = FreeImage_Threshold(dib, 128);
        FreeImage_Unload(dib);
        dib = mono;
    } else if (format == FIF_PGM || format == FIF_PGMRAW) {
        FIBITMAP* grey = FreeImage_ConvertToGreyscale(dib);
        FreeImage_Unload(dib);
        dib = grey;
    }
    const bool ok = FreeImage_Save(FREE_IMAGE_FORMAT(format), dib, QFile::encodeName(target).constData(), flags);
    FreeImage_Unload(dib);
    return ok;
}

// The loading pipeline's JPEG 2000 hand-over: the box's image as a JPEG of quality 100,
// written by the engine at the rate.
bool saveJpeg2000(graphicengine::GraphicEngine& ge, BatchImageBox& box, const QString& target,
                  std::int32_t rate) {
    try {
        // The quality must be set before WriteBinary, which encodes with the box's current value.
        // The box is not given its former quality back.
        box.setJPEGQuality(100);
        ge.LoadFromBinary(box.WriteBinary(2), QStringLiteral("JPG"));
        ge.JPEGQuality(rate);
        ge.SaveImage(target);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The unnamed arguments are ignored. On failure the result is null and `width` and `height` keep
// the caller's values.
gdi::PicturePtr loadWithQt(const QString& path, std::int32_t, std::int32_t, std::int32_t,
                           std::uint32_t, std::int32_t& width, std::int32_t& height) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    width = image.width();
    height = image.height();
    return gdi::Picture::fromImage(image.convertToFormat(QImage::Format_RGB32));
}

}  // namespace

struct ScopedOutputServices::Saved {
    BatchServices services;
};

ScopedOutputServices::ScopedOutputServices() : saved_(new Saved{batchServices()}) {
    BatchServices& s = batchServices();
    s.gGraphicEngine = [] () -> graphicengine::GraphicEngine& { return engine(); };
    s.SaveJPEG2000FromBitmap = saveJpeg2000;
    s.fncSavePicture = freeImageSave;
    s.LoadPic = loadWithQt;
    // Reads no file: the fixed Make value is the trace a test can look for in the box.
    s.subCopyRawExifToImageBox = [](graphicengine::GraphicEngine&, BatchImageBox& box, const QString&) {
        box.ExifSetAttribute(QStringLiteral("Make"), QStringLiteral("RawCamera"));
    };
}

// The whole table goes back, so an executor that a test bound during the scope is undone too.
ScopedOutputServices::~ScopedOutputServices() {
    batchServices() = saved_->services;
    delete saved_;
}

struct JobWatch::Saved {
    vb::MsgBoxHandler boxes;
    modGlobalErrorHandling::ReportPresenter reports;
};

JobWatch::JobWatch(QProgressBar& progress, int stopAt) : saved_(new Saved) {
    // The handlers capture `this`, so they must be taken out again before the watch is gone; the
    // destructor does that.
    saved_->boxes = vb::setMsgBoxHandler([this](const vb::MsgBoxRequest& request) {
        messages << request.prompt;
        return int(vb::vbOK);
    });
    saved_->reports = modGlobalErrorHandling::setReportPresenter([this] {
        messages << QStringLiteral("report: ") + modGlobalErrorHandling::gstrErrorText;
    });
    // Qt emits valueChanged only on a change, and the test is for equality: with `stopAt` 3, a bar
    // that jumps from 2 to 4 sets nothing.
    QObject::connect(&progress, &QProgressBar::valueChanged, [stopAt](int value) {
        if (stopAt != 0 && value == stopAt)
            modMain::gblnStopProcess = -1;
    });
}

JobWatch::~JobWatch() {
    vb::setMsgBoxHandler(std::move(saved_->boxes));
    modGlobalErrorHandling::setReportPresenter(std::move(saved_->reports));
    delete saved_;
}

// The same arguments give the same pixels, and `seed` shifts red and blue. With width 3 and seed
// 1, the pixel at x 2, y 0 has red 255 + 17 = 272, wrapped to 16, and blue 2 * 7 + 1 = 15. The
// max(1, ...) keeps a side of one pixel from dividing by zero.
QImage makePhoto(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 255 / std::max(1, width - 1) + seed * 17) & 0xFF,
                          (y * 255 / std::max(1, height - 1)) & 0xFF, ((x ^ y) * 7 + seed) & 0xFF);
    }
    return image;
}

}  // namespace pixmoor::test
