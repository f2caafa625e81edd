#include "batch/BatchImageBox.h"
#include "batch/dialogs/frmDialogExtension.h"
#include "batch/output/modSaveBitmap.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/dialogs/modDialogBox.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/MsgBox.h"

namespace pixmoor::modSaveBitmap {

const QString kPreviewFilter = QStringLiteral(
    "All supported files (*.*)|*.bmp;*.tif;*.tiff;*.gif;*.jpg;*.jpeg;*.jpe;*.jp2;*.j2k;*.png;"
    "*.pcx;*.psd;*.pdf;*.tga;*.pbm;*.pgm;*.ppm;*.sgi;*.xpm;*.wbm;*.wbmp;*.wap;*.ico|"
    "TIF - Tag Image File (*.tif;*.tiff)|*.tif;*.tiff|"
    "BMP - Windows Bitmap (*.bmp)|*.bmp|"
    "GIF - CompuServe (*.gif)|*.gif|"
    "JPG - JPEG Group (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe|"
    "JP2 - JPEG2000 JP2 (*.jp2;*.j2k)|*.jp2;*.j2k|"
    "ICO - Windows ICON (*.ico)|*.ico|"
    "PNG - Portable Network (*.png)|*.png|"
    "PCX - Zsoft Paintbrush (*.pcx)|*.pcx|"
    "PSD - Photoshop (*.psd)|*.psd|"
    "PDF - Portable Document (*.pdf)|*.pdf|"
    "TGA - Targa (*.tga)|*.tga|"
    "PBM - Portable Bitmap (*.pbm)|*.pbm|"
    "PGM - Portable Graymap (*.pgm)|*.pgm|"
    "PPM - Portable Pixmap (*.ppm)|*.ppm|"
    "SGI - Silicon Graphics (*.sgi)|*.sgi|"
    "XPM - X Pixmap (*.xpm)|*.xpm|"
    "WBM - Wireless Bitmap (*.wbm;*.wbmp;*.wap)|*.wbm;*.wbmp;*.wap");

namespace {

// Asks for the target with the option panels built in; "" when the user cancelled.
QString askPreviewTarget() {
    frmDialogExtension options;  // made for this dialog, so it starts from the current record
    QString filter = kPreviewFilter;
    std::int32_t filterIndex = 0;
    return modDialogBox::fncShowFileDialog(QString(), filter, filterIndex,
                                           QStringLiteral("Save preview to an image format"), 0,
                                           &options, 0);
}

// The copy the writer converts and resizes, so the preview stays as shown: the image with
// everything it carries (its metadata goes into the file).
void copyPreview(BatchImageBox& preview, BatchImageBox& work) {
    work.AssignImage(preview);
}

}  // namespace

void fncSavePreviewToFile_Dialog(BatchImageBox& preview, BatchImageBox& work) {
    std::int32_t line = 0;
    try {
        line = 10;
        modGlobalErrorHandling::gstrTrappingString = QStringLiteral("saving pages to a single new file");
        const QString target = askPreviewTarget();
        if (target.isEmpty())
            return;  // cancelled: nothing written, nothing said
        line = 20;
        copyPreview(preview, work);
        line = 30;
        if (modSaveToAllFormat::fncSavePreview(work, target))
            return;
        vb::MsgBox(QStringLiteral("The file could not be saved!\r\nPlease try again."),
                   vb::vbInformation | vb::vbOKOnly, QString::fromUtf8(app::kTitle));
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("FrmMain.fncSavePreviewToFile_Dialog"));
    }
}

}  // namespace pixmoor::modSaveBitmap
