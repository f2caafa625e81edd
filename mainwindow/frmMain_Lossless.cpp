// Lossless JPEG transforms of a file (rotations, flips, transposition) through the graphic
// engine, and the refresh of the preview, the file information and the file's thumbnails.
#include "mainwindow/frmMain.h"

#include "batch/loading/modBitmapPro.h"
#include "batch/loading/modGraphicEngine.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/app/AppInfo.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <optional>

namespace pixmoor {
namespace {

// The engine's transform of each JPEG toolbar button: -90, 90, 180 degrees, flip
// horizontally, flip vertically, transpose, transverse.
constexpr std::int32_t kToolbarTransforms[] = {3, 1, 2, 4, 5, 6, 7};

constexpr std::int32_t kFitted = 2;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// "1 pixel row", "5 pixel rows".
QString fncPixelCount(int count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

}  // namespace

void frmMain::cmdJPEGTransform_Click(std::int16_t index) {
    if (index < 0 || index >= std::int16_t(std::size(kToolbarTransforms)))
        return;
    subJPEGTransformation(ibMain->Tag(), kToolbarTransforms[index]);
}

bool frmMain::fncAskPartialEdge(const QString& strJPEGFile, int columns, int rows, bool& trim) {
    QStringList edges;
    if (columns > 0)
        edges << fncPixelCount(columns, "pixel column", "pixel columns") + " at the right";
    if (rows > 0)
        edges << fncPixelCount(rows, "pixel row", "pixel rows") + " at the bottom";
    const QString prompt =
        "The width or height of \"" + modFileSystem::fncGetFileName(strJPEGFile) +
        "\" is not a whole number of JPEG blocks: this lossless transformation cannot move the " +
        edges.join(" and ") + ".\r\n\r\n" +
        "Yes: transform it and keep that edge where it is (the edge stays untransformed).\r\n" +
        "No: transform it and trim that edge off (it is lost for good).\r\n" +
        "Cancel: leave the file as it is.";
    const int answer = vb::MsgBox(prompt, vb::vbYesNoCancel | vb::vbQuestion,
                                  QString::fromUtf8(app::kTitle));
    if (answer != vb::vbYes && answer != vb::vbNo)
        return false;
    trim = answer == vb::vbNo;
    return true;
}

void frmMain::subJPEGTransformation(const QString& strJPEGFile, std::int32_t TranformIndex) {
    std::int32_t line = 0;
    try {
        line = 5;
        // Edge blocks are never dropped without a word: a partial edge that the transform
        // cannot move is kept or trimmed as the user says.
        namespace lossless = graphicengine::JpegTransform;
        lossless::EdgeBlocks edges = lossless::EdgeBlocks::Trim;
        std::optional<lossless::PartialEdge> edge;
        try {
            edge = modGraphicEngine::fncGraphicEngine().JPEGPartialEdge(strJPEGFile, TranformIndex);
        } catch (const graphicengine::GraphicEngineError&) {
            // A file whose header cannot be read fails in the transform below.
        }
        if (edge && edge->any()) {
            bool trim = false;
            if (!fncAskPartialEdge(strJPEGFile, edge->columns, edge->rows, trim))
                return;
            edges = trim ? lossless::EdgeBlocks::Trim : lossless::EdgeBlocks::Keep;
        }
        line = 10;
        // The engine writes the turned file beside the old one and renames it over it: a file
        // it cannot write (read-only, or in a folder without write permission) stays as it was.
        std::int32_t result = 0;
        try {
            result = modGraphicEngine::fncGraphicEngine().TransformJPEG(strJPEGFile, strJPEGFile,
                                                                         TranformIndex, edges);
        } catch (const graphicengine::GraphicEngineError&) {
            result = 0;
        }
        if (result != 1) {
            vb::MsgBox(modSaveToAllFormat::kPermissionMessage, vb::vbInformation | vb::vbOKOnly,
                       QString::fromUtf8(app::kTitle));
            return;
        }
        line = 20;
        if (ibMain->Tag().compare(strJPEGFile, Qt::CaseInsensitive) == 0) {
            ibMain->LoadFromFile(strJPEGFile);
            // The turned file is now the image as loaded: restoring the original view shows it.
            subKeepImageAsLoaded();
            subResize();
        }
        line = 30;
        subFillFileInfo();
        line = 40;
        fncUpdateFileThumbnail(strJPEGFile, lvPages, ilPages);
        line = 50;
        if (gFolder.view == 0) {
            fncUpdateFileThumbnail(strJPEGFile, lvFolder, ilFolder);
        } else if (const ui::ListItemPtr row = lvFolder->listItems().find(strJPEGFile)) {
            // The detail view's row shows the new size too.
            const QString extension = modFileSystem::fncGetExtension(strJPEGFile).toLower();
            row->setSubItems(1, fncDetailResolution(strJPEGFile, extension));
        }
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("FrmMain.subJPEGTransformation"));
    }
}

// Rows and images are keyed by the file's path as it is written (file names are
// case-sensitive here).
void frmMain::fncUpdateFileThumbnail(const QString& strFilePath, ui::ListView* lv, ui::ImageList* IL) {
    try {
        const ui::ListItemPtr target = lv->listItems().find(strFilePath);
        if (!target)
            return;
        std::int32_t width = 0;
        std::int32_t height = 0;
        const gdi::PicturePtr thumbnail =
            modBitmapPro::LoadPic(strFilePath, kFitted, modMain::glngFolderThumbWidth,
                                  modMain::glngFolderThumbHeight, kWhite, width, height);
        if (!thumbnail)
            return;
        lv->setSmallIcons(nullptr);
        if (IL->listImages().find(strFilePath))
            IL->listImages().Remove(strFilePath);
        IL->listImages().Add(0, strFilePath, thumbnail);
        lv->setSmallIcons(IL);
        for (const ui::ListItemPtr& row : lv->listItems().items()) {
            const ui::ListItemPtr keyed = lv->listItems().find(row->Tag());
            if (!keyed)
                continue;
            keyed->setSmallIcon(row->Tag());
            if (keyed == target)
                keyed->setSubItems(1, QStringLiteral("%1 x %2").arg(width).arg(height));
        }
    } catch (const vb::Err& e) {
        if (e.number() != vb::vbErrElementNotFound)
            modGlobalErrorHandling::subHandleCurrentException(0, QStringLiteral("FrmMain.fncUpdateFileThumbnail"));
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, QStringLiteral("FrmMain.fncUpdateFileThumbnail"));
    }
}

}  // namespace pixmoor
