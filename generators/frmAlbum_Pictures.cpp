// The album's pictures of one basket row and the metadata values of its page.
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/modBitmapPro.h"
#include "controls/common/DateText.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/jobs/WrittenBeside.h"
#include "generators/AlbumDetailPage.h"
#include "generators/InsertableMetadataTags.h"
#include "batch/WorkBoxRows.h"
#include "generators/frmAlbum.h"
#include "generators/modScreensaver.h"
#include "metadata/modMetadata.h"
#include "platform/vb/Err.h"
#include "platform/app/ReplaceFile.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSlider>

namespace pixmoor {
namespace {

constexpr std::int32_t kPicturesPreviewMode = 0;

// Throws instead of handing back a window whose work image box is still null, since the caller
// dereferences ibTemp at once. The call sits inside the try block of fncWriteJPGs, so an unbound
// window ends as a handled error and an empty file name.
MainWindowBaskets& picturesWorkControls() {
    MainWindowBaskets& w = frmMainBaskets();
    if (!w.ibTemp || !w.pTemp || !w.lvEditBatch)
        throw vb::Err(vb::vbErrObjectNotSet, QStringLiteral("The main window's work controls are not bound"));
    return w;
}

// The comparison is case-sensitive and the names are lower case without a dot, so the caller has
// to lower the extension first: "JPG" as it stands would be refused.
bool picturesMetadataExtension(const QString& extension) {
    for (const char* own : {"tiff", "tif", "jpeg", "jpg", "psd"})
        if (extension == QLatin1String(own))
            return true;
    return false;
}

// A date in the general date form: the short date, and the long time unless it is midnight;
// a date on day zero (30 December 1899) is its time alone, so an unset date reads as midnight.
QString picturesGeneralDate(double date) {
    const QString t = datetext::TimeSeparator();
    const QString time = datetext::Format(date, QStringLiteral("h") + t + QStringLiteral("nn") + t +
                                                    QStringLiteral("ss AM/PM"));
    // Day zero is tested before midnight because the value 0 meets both conditions and must give
    // the time, not the date 30 December 1899. So 0.5 gives noon alone, 2.0 gives the short date
    // of 1 January 1900 alone, and 2.5 gives that date followed by noon.
    if (vb::oleDatePart(date) == QDate(1899, 12, 30))
        return time;
    if (vb::oleTimePart(date) == QTime(0, 0))
        return datetext::ShortDate(date);
    return datetext::ShortDate(date) + QLatin1Char(' ') + time;
}

}  // namespace

frmAlbum::PictureChoices frmAlbum::fncPictureChoices() const {
    PictureChoices choices;
    choices.processTasks = chkProcessTaskBasket->isChecked();
    choices.progressive = chkJPGProgressive->isChecked();
    choices.quality = sldQuality->value();
    choices.resample = chkResample->isChecked();
    choices.thumbnailWidth = fncFieldNumber(TThumbnailWidth);
    choices.thumbnailHeight = fncFieldNumber(TthumbnailHeight);
    return choices;
}

// Runs fncWriteJPGs on the main window's work controls (no place) and straight onto the final
// names (no list of files beside). The caller's size changes only if the source could be loaded;
// it can then be set even though the returned name is empty, for instance when a save failed.
QString frmAlbum::fncGenerateJPGsForAlbum(const QString& sourcePath, const QString& albumFolder,
                                          const QString& imageName, const QString& imageFolderName,
                                          std::array<std::int32_t, 2>& size) {
    std::optional<std::array<std::int32_t, 2>> made;
    const QString thumbnail = fncWriteJPGs(nullptr, fncPictureChoices(), sourcePath, albumFolder,
                                           imageName, imageFolderName, made, nullptr);
    if (made)
        size = *made;
    return thumbnail;
}

// Writes the full picture and its thumbnail from one image box and returns the thumbnail's name
// without its folder, or an empty text on failure. A null place means the main window's controls;
// a null beside means the files are written directly under their final names. The variable line
// marks the step reached for the error handler.
QString frmAlbum::fncWriteJPGs(const WorkBoxRow* place, const PictureChoices& choices,
                               const QString& sourcePath, const QString& albumFolder,
                               const QString& imageName, const QString& imageFolderName,
                               std::optional<std::array<std::int32_t, 2>>& size,
                               FilesBeside* beside) {
    std::int32_t line = 0;
    QString named;        // the file most recently named for writing
    bool createdNamed = false;
    // Has to run just before each SaveToFile: it records which file the catch block may remove,
    // and whether that file is new.
    const auto name = [&](const QString& path) {
        named = path;
        if (beside) {
            // The target must take the file at the row's turn as a write would.
            const QFileInfo target(path);
            if (target.exists() && (!target.isFile() || app::fncIsReadOnly(path)))
                throw vb::Err(vb::vbErrPathFileAccess, QStringLiteral("'%1' cannot be replaced").arg(path));
            named = WrittenBeside::fncNameBeside(path);
            // The pair is added before the file is written, so the caller's list holds it even if
            // the save then fails.
            beside->emplace_back(WrittenBeside(named), path);
        }
        // This must be asked before the save, after which the file would exist in either case. The
        // next call overwrites the flag, so if the thumbnail fails, only the thumbnail is removed
        // and the finished picture stays.
        createdNamed = !QFile::exists(named);
        return named;
    };
    try {
        line = 10;
        std::optional<TaskBasketCall> liveTasks;
        // The pointer place is set to the row inside this optional, so both optionals are declared
        // outside the if block and last until the picture and thumbnail are written.
        std::optional<WorkBoxRow> live;
        if (!place) {
            MainWindowBaskets& w = picturesWorkControls();
            liveTasks.emplace(TaskBasketCall{w.lvEdit, w.lvEditBatch, w.lvEditPreview, kPicturesPreviewMode});
            place = &live.emplace(WorkBoxRow{*w.ibTemp, nullptr, *liveTasks, &notLoaded_, -1});
        }
        BatchImageBox& box = place->box;
        line = 20;
        // A source that does not load goes to the row's report and not to the error handler; size
        // stays unset.
        if (!modScreensaver::fncLoadSourceOrPipeline(box, sourcePath, place->onWorker())) {
            modBitmapPro::subReportNotLoaded(*place->report, imageName, sourcePath);
            return {};
        }
        line = 30;
        if (choices.processTasks)
            place->subProcessTasks();
        line = 40;
        // Measured after the tasks and before the thumbnail fit, so it is the size of the saved
        // picture. If the tasks halve a 4000 x 3000 source, the result is 2000 x 1500.
        size = {box.ImageWidth(), box.ImageHeight()};
        if (!box.ImageLoaded())
            return {};
        line = 50;
        // The album folder is joined as plain text and must bring its own trailing slash.
        const QString folder = albumFolder + imageFolderName + QLatin1Char('/');
        const QString picture = name(folder + imageName + QStringLiteral(".jpg"));
        // The write settings; stamped again on the thumbnail, since a smoothed fit makes the
        // image a new one without the old one's properties.
        const auto stamp = [&] {
            box.setProgressiveJPEG(choices.progressive);
            box.setJPEGQuality(choices.quality);
            box.ExifSetAttribute(QStringLiteral("Software"), modMetadata::gstrSoftwareName);
        };
        stamp();
        // The full picture is saved first because the fit below shrinks the image in the same box.
        box.SaveToFile(picture);
        line = 60;
        box.setResample(choices.resample);
        box.ResizeFit(choices.thumbnailWidth, choices.thumbnailHeight);
        line = 70;
        const QString thumbnail = name(folder + imageName + QStringLiteral("_thumb.jpg"));
        stamp();
        box.SaveToFile(thumbnail);
        return imageName + QStringLiteral("_thumb.jpg");
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("Album.fncGenerateJPGsForAlbum"));
        // A file this call began is removed; one of an earlier album stays.
        if (createdNamed)
            QFile::remove(named);
        return {};
    }
}

bool frmAlbum::fncLoadForMetadata(const QString& path) {
    return fncLoadForMetadata(path, ib.get());
}

// A null box or an extension without readable metadata gives false before the file is touched. A
// failure of the image box itself also gives false quietly, while other errors are reported as
// well.
bool frmAlbum::fncLoadForMetadata(const QString& path, BatchImageBox* box) {
    std::int32_t line = 0;
    try {
        line = 10;
        if (!box || !picturesMetadataExtension(modFileSystem::fncGetExtension(path).toLower()))
            return false;
        line = 20;
        box->LoadFromFile(path);
        return true;
    } catch (const vb::Err& e) {
        if (e.number() == kImageBoxFailure)
            return false;
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("Album.fncGenerateJPGsForAlbum"));
        return false;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("Album.fncGenerateJPGsForAlbum"));
        return false;
    }
}

// Loads the picture once for all entries, and not at all if none are chosen. Every entry yields a
// pair in the given order, with an empty value where nothing was found.
QStringList frmAlbum::fncPageMetadata(const AlbumValues& values, const QStringList& entries,
                                      const QString& sourcePath, BatchImageBox* box) {
    if (entries.isEmpty() || !fncLoadForMetadata(sourcePath, box))
        return {};
    std::vector<std::pair<QString, QString>> read;
    for (const QString& entry : entries) {
        QString value;
        // The try block is inside the loop so that one unreadable tag does not cost the page the
        // others.
        try {
            value = vb::Trim(fncRetrieveTagValue(entry, *box));
        } catch (...) {
            value.clear();  // a value that cannot be read counts as empty
        }
        read.emplace_back(entry, value);
    }
    return AlbumDetailPage::fncMetadataLines(values, read);
}

QString frmAlbum::fncRetrieveTagValue(const QString& entry, BatchImageBox& box) {
    if (entry.left(4) == QLatin1String("EXIF"))
        return fncRetrieveEXIFTagValue(entry, box);
    if (entry.left(4) == QLatin1String("IPTC"))
        return fncRetrieveIPTCTagValue(entry, box);
    return {};
}

// The index of the matching caption selects the attribute, so kExifCaptions and
// EditableExifAttributes must keep the same order; a caption inserted in one table needs its
// attribute at the same place in the other.
QString frmAlbum::fncRetrieveEXIFTagValue(const QString& entry, BatchImageBox& box) {
    const auto& captions = InsertableMetadataTags::kExifCaptions;
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (entry == QLatin1String(InsertableMetadataTags::kExifPrefix) + QLatin1String(captions[i]))
            return box.ExifValueByName(modMetadata::EditableExifAttributes[i]);
    return {};
}

QString frmAlbum::fncRetrieveIPTCTagValue(const QString& entry, BatchImageBox& box) {
    if (!box.ImageLoaded() || !box.HasFileInfo())
        return {};
    for (const char* caption : InsertableMetadataTags::kIptcCaptions) {
        if (entry != QLatin1String(InsertableMetadataTags::kIptcPrefix) + QLatin1String(caption))
            continue;
        // The field is looked up by the caption without its prefix; a caption with no field gives
        // an empty text.
        const modMetadata::IptcField* field = modMetadata::fncIptcField(QLatin1String(caption));
        if (!field)
            return {};
        if (field->kind == modMetadata::IptcFieldKind::Date)
            return picturesGeneralDate(box.FFO_Date(FFODateField(field->member)));
        // Texts unchanged, lists joined with "," as the IPTC list shows them.
        return modMetadata::fncIptcValueText(box, *field);
    }
    return {};
}

}  // namespace pixmoor
