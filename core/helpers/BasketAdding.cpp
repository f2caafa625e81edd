/*
 * Turns rows of the folder list into rows of the image basket. A row is first checked against the
 * basket's keys, then its page count decides the path: below two it becomes one basket row,
 * otherwise each page is split into a temporary file and gets its own row. Both paths end in the
 * same helper, which stores the thumbnail and the row under one key. Thumbnails can also be loaded
 * ahead on workers and are then taken in the order of the add. The service slots must be bound
 * before a picture is loaded, redrawn or split.
 */
#include "core/helpers/BasketAdding.h"

#include "core/errors/modMain.h"
#include "core/jobs/DeferredMessages.h"
#include "core/jobs/JobWorkers.h"
#include "core/jobs/OrderedJob.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "platform/app/AppInfo.h"
#include "platform/com/HResult.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QFile>
#include <QRandomGenerator>

namespace pixmoor::BasketAdding {
namespace {

// Columns of the folder rows and of the basket rows (sub-item numbers).
constexpr int kFolderResolution = 1;
constexpr int kFolderSize = 2;
constexpr int kFolderPages = 3;
constexpr int kFolderType = 4;
constexpr int kBasketResolution = 1;
constexpr int kBasketSize = 2;
constexpr int kBasketType = 3;
constexpr int kBasketPath = 4;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kLoadInBox = 2;  // a picture of exactly the box, image fitted and centred
constexpr std::int32_t kBitmapPicture = 1;
// Random numbers drawn for a page file name before giving up.
constexpr int kPageFileAttempts = 100;

// Returns the slot itself, or throws a vb::Err naming the procedure when it is empty; calling an
// empty std::function would raise std::bad_function_call instead. The result is a reference, so
// the slot must outlive the call, as those in services() do.
template <typename Slot>
const Slot& bound(const Slot& slot, const char* procedure) {
    if (!slot)
        throw vb::Err(vb::vbErrObjectNotSet,
                      QStringLiteral("Object variable not set: %1").arg(QLatin1String(procedure)));
    return slot;
}

QString fncResolutionText(std::int32_t width, std::int32_t height) {
    return QString::number(width) + QStringLiteral(" X ") + QString::number(height);
}

// The page count a folder row shows: its Pages text as a number, 0 when it is none.
int fncPagesOf(const ui::ListItem& row) {
    bool ok = false;
    // The whole trimmed text must be a number: " 3 " gives 3, while "3 p" or an empty text gives
    // 0, which later takes the one-page path.
    const int pages = row.SubItems(kFolderPages).trimmed().toInt(&ok);
    return ok ? pages : 0;
}

gdi::PicturePtr fncRedrawIntoBasketBox(const gdi::PicturePtr& picture, std::int32_t width,
                                       std::int32_t height) {
    return bound(services().ResizePicture, "cGDIP.ResizePicture")(
        picture->handle(), width, height, kBitmapPicture, modMain::glngQueueThumbWidth,
        modMain::glngQueueThumbHeight, kLoadInBox, kWhite, true);
}

gdi::PicturePtr fncLoadIntoBasketBox(const QString& path, std::int32_t& width,
                                     std::int32_t& height) {
    return bound(services().LoadPic, "modBitmapPro.LoadPic")(
        path, kLoadInBox, modMain::glngQueueThumbWidth, modMain::glngQueueThumbHeight, kWhite,
        width, height);
}

// The texts of one basket row. For a one-page file key, tag and path come from the folder row; for
// a split page key and tag are the page file, and path still names the multi-page source.
struct RowFields {
    QString key;
    QString text;
    QString tag;
    QString resolution;
    QString size;
    QString type;
    QString path;
};

// Appends one basket row and its thumbnail, both under the row's key.
ui::ListItemPtr fncAddBasketRow(Target& target, const RowFields& fields,
                                const gdi::PicturePtr& thumbnail) {
    ui::ListImages& images = target.thumbnails.listImages();
    // An empty list takes the basket's thumbnail size; the images added are drawn at it.
    if (images.Count() == 0) {
        target.thumbnails.setImageWidth(modMain::glngQueueThumbWidth);
        target.thumbnails.setImageHeight(modMain::glngQueueThumbHeight);
    }
    // The image goes in before the row, because the row refers to it by the same key.
    images.Add(0, fields.key, thumbnail);
    target.basket.setSmallIcons(&target.thumbnails);
    const ui::ListItemPtr row =
        target.basket.listItems().Add(0, fields.key, fields.text, {}, fields.key);
    row->setTag(fields.tag);
    row->setSubItems(kBasketResolution, fields.resolution);
    row->setSubItems(kBasketSize, fields.size);
    row->setSubItems(kBasketType, fields.type);
    row->setSubItems(kBasketPath, fields.path);
    return row;
}

Outcome fncAddOnePage(const FolderRow& source, const AddStyle& style, Target& target,
                      ui::ListItemPtr& lastAdded) {
    ui::ListItem& row = *source.row;
    gdi::PicturePtr thumbnail;
    bool loaded = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // In a folder shown with thumbnails the file is not loaded here: a row without a folder
    // thumbnail keeps a null picture and ends as NotAdded.
    if (source.folderShowsThumbnails) {
        if (source.folderThumbnail)
            thumbnail = style.redrawFolderThumbnail
                            ? fncRedrawIntoBasketBox(source.folderThumbnail,
                                                     source.folderThumbnail->image().width(),
                                                     source.folderThumbnail->image().height())
                            : source.folderThumbnail;
    } else {
        // The direct load runs only when nothing was made ahead for this path. A load made ahead
        // that found no picture still counts as taken, so the file is not read a second time.
        if (!target.ahead || !target.ahead->fncTake(row.Tag(), thumbnail, width, height))
            thumbnail = fncLoadIntoBasketBox(row.Tag(), width, height);
        loaded = true;
    }
    if (!thumbnail) {
        target.notAdded.listItems().Add(0, {}, style.notAddedByPath ? row.Tag() : row.Text());
        return Outcome::NotAdded;
    }
    // The size the loader found fills a folder row that showed none (a file whose header
    // the listing could not read).
    if (loaded && row.SubItems(kFolderResolution).trimmed().isEmpty())
        row.setSubItems(kFolderResolution, fncResolutionText(width, height));
    // The folder row's key is reused because fncInBasket looks for exactly that key when the same
    // row is added again.
    lastAdded = fncAddBasketRow(
        target,
        {row.Key(), fncWithoutExtension(row.Text()), row.Tag(), row.SubItems(kFolderResolution),
         row.SubItems(kFolderSize), row.SubItems(kFolderType), row.Tag()},
        thumbnail);
    return Outcome::Added;
}

// Splits page `page` into its own file and adds its row. False when the page got no row (its
// file is removed again).
bool fncAddPage(const FolderRow& source, const AddStyle& style, Target& target, int page,
                ui::ListItemPtr& lastAdded) {
    const ui::ListItem& row = *source.row;
    // The box is made on first need and kept in the target, so later pages and later files reuse
    // it.
    if (!target.workBox)
        target.workBox = bound(services().newPageWorkBox, "the page work box")();
    PageWorkBox& box = *target.workBox;
    // The empty file reserves its name before the box starts work, so each exit below that yields
    // no row has to remove it.
    const QString pageFile =
        fncCreatePageFile(style.pageFileStem(row.Text()), page, &target.basket);
    try {
        // The page number must be set before the load, since it selects the page that LoadFromFile
        // reads.
        box.setReadImageNumber(page);
        box.LoadFromFile(row.Tag());
        std::int32_t width = box.ImageWidth();
        std::int32_t height = box.ImageHeight();
        gdi::PicturePtr thumbnail;
        if (!style.pageThumbnailFromFile) {
            const gdi::PicturePtr picture = box.Picture();
            thumbnail = picture ? fncRedrawIntoBasketBox(picture, width, height) : nullptr;
            if (!thumbnail) {
                QFile::remove(pageFile);
                return false;
            }
        }
        box.SaveToFile(pageFile);
        // The size is read only after SaveToFile, because the page file was created empty.
        const auto file = modFSO::gobjFSO->GetFile(pageFile);
        modFSO::gobjFile = file;
        if (style.pageThumbnailFromFile) {
            // This load replaces the width and height taken from the box, so the resolution column
            // shows what the loader reported for the page file.
            thumbnail = fncLoadIntoBasketBox(pageFile, width, height);
            if (!thumbnail) {
                QFile::remove(pageFile);
                return false;
            }
        }
        lastAdded =
            fncAddBasketRow(target,
                            {pageFile, style.pageRowText(fncWithoutExtension(row.Text()), page),
                             pageFile, fncResolutionText(width, height),
                             modFileSystem::fncFormatFileSize(file->Size(), gFolder.FileSize),
                             file->Type(), row.Tag()},
                            thumbnail);
        return true;
    } catch (const vb::Err& e) {
        QFile::remove(pageFile);
        // A page the box cannot read or write gets no row; the next page follows.
        if (e.number() == com::E_UNEXPECTED)
            return false;
        // Other errors go on to the caller, which ends the remaining pages of this file; rows
        // already added stay in the basket.
        throw;
    } catch (...) {
        QFile::remove(pageFile);
        throw;
    }
}

Outcome fncAddPages(const FolderRow& source, const AddStyle& style, Target& target, int pages,
                    ui::ListItemPtr& lastAdded) {
    bool any = false;
    target.progress.setMax(pages);
    target.progress.setValue(0);
    for (int page = 1; page <= pages; ++page) {
        // Yielding can run other events, including the closing of the main window, so the check
        // follows directly, before the status text or the basket is touched.
        vb::DoEvents();
        if (services().fncWindowClosed && services().fncWindowClosed())
            return Outcome::Stopped;
        if (target.setFolderStatus)
            target.setFolderStatus(style.pageStatus(source.row->Text(), page, pages));
        if (fncAddPage(source, style, target, page, lastAdded))
            any = true;
        target.progress.setValue(page);
    }
    // One page is enough for Added: if page 2 of 3 fails, the basket gets two rows and the result
    // is still Added.
    return any ? Outcome::Added : Outcome::NotAdded;
}

}  // namespace

// The bindings are created on the first call and returned by reference, so a slot assigned through
// one call is seen by the next.
Services& services() {
    static Services bindings;
    return bindings;
}

// The result of one load on a worker, with the messages it raised held back until the result is
// taken.
struct ThumbnailsAhead::Made {
    gdi::PicturePtr picture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    DeferredMessages messages;
};

struct ThumbnailsAhead::Job {
    OrderedJob<Made> thumbnails;
};

// The filter matches the case in which fncAddOnePage asks for a prepared thumbnail: no folder
// thumbnails shown and fewer than two pages. With no such row no job is started, and fncTake
// answers false.
ThumbnailsAhead::ThumbnailsAhead(const std::vector<FolderRow>& rows) {
    for (const FolderRow& row : rows)
        if (row.row && !row.folderShowsThumbnails && fncPagesOf(*row.row) < 2)
            paths_ << row.row->Tag();
    if (paths_.isEmpty())
        return;
    const auto load = bound(services().LoadPic, "modBitmapPro.LoadPic");
    const std::int32_t width = modMain::glngQueueThumbWidth;
    const std::int32_t height = modMain::glngQueueThumbHeight;
    // The lambda copies this local list, the loader and the box size, so the workers use neither
    // this object nor the global sizes.
    const QStringList paths = paths_;
    job_.reset(new Job{OrderedJob<Made>(
        int(paths.size()), fncJobWorkers(paths.size()), [=](int index, int) {
            Made made;
            const DeferredMessages::Capture capture(made.messages);
            // Job indexes start at 1, so index 1 loads paths[0].
            made.picture = load(paths[index - 1], kLoadInBox, width, height, kWhite, made.width,
                                made.height);
            return made;
        })});
}

// Defined here because the unique_ptr needs the complete Job type to delete it, and the header
// only declares it.
ThumbnailsAhead::~ThumbnailsAhead() = default;

bool ThumbnailsAhead::fncTake(const QString& path, gdi::PicturePtr& thumbnail,
                              std::int32_t& width, std::int32_t& height) {
    // The search starts at the first result not yet taken, so a path listed twice gets its own
    // result each time.
    const qsizetype at = paths_.indexOf(path, taken_);
    if (at < 0 || !job_)
        return false;
    std::optional<Made> made;
    // Results come strictly in order. With taken_ at 1 and the path at 3, next() runs three times:
    // the first two results are dropped, the third is kept and taken_ becomes 4.
    while (taken_ <= at) {
        made = job_->thumbnails.next();
        ++taken_;
    }
    if (!made)
        return false;
    made->messages.show();
    thumbnail = made->picture;
    width = made->width;
    height = made->height;
    return true;
}

// Collects what an add needs from a folder row up front, so that later changes to the folder
// list's thumbnails do not alter which picture the add uses.
FolderRow fncTakeFolderRow(const ui::ListItemPtr& row, const ui::ImageList& folderThumbnails) {
    FolderRow taken;
    taken.row = row;
    taken.folderShowsThumbnails = folderThumbnails.listImages().Count() > 0;
    // The thumbnails carry the keys of their rows: after a column sort the rows and the
    // thumbnails no longer share their order.
    if (taken.folderShowsThumbnails && row)
        if (const ui::ListImagePtr image = folderThumbnails.listImages().find(row->Tag()))
            taken.folderThumbnail = image->Picture();
    return taken;
}

Outcome fncAddFolderRow(const FolderRow& source, const AddStyle& style, Target& target,
                        ui::ListItemPtr& lastAdded) {
    if (!source.row)
        return Outcome::NotAdded;
    // The duplicate check comes before any loading or splitting, so a file already present costs
    // no picture work and creates no page file.
    if (fncInBasket(target.basket, *source.row))
        return Outcome::Duplicate;
    const int pages = fncPagesOf(*source.row);
    if (pages < 2)
        return fncAddOnePage(source, style, target, lastAdded);
    return fncAddPages(source, style, target, pages, lastAdded);
}

bool fncInBasket(const ui::ListView& basket, const ui::ListItem& folderRow) {
    return basket.listItems().find(folderRow.Key()) != nullptr;
}

QString fncWithoutExtension(const QString& text) {
    return text.contains(QLatin1Char('.')) ? modFileSystem::fncRemoveExtension(text) : text;
}

QString fncCreatePageFile(const QString& stem, int page, const ui::ListView* basket) {
    QString folder = modFileSystem::fncGetTempPath();
    modFileSystem::fncAddBackslash(folder);
    for (int attempt = 0; attempt < kPageFileAttempts; ++attempt) {
        // For stem "scan", page 3 and the random number 57 the name is "scan3_57.tif" in the
        // temporary folder.
        const QString name = folder + stem + QString::number(page) + QLatin1Char('_') +
                             QString::number(QRandomGenerator::global()->bounded(9999)) +
                             QStringLiteral(".tif");
        // A name used as a basket key is passed over even if its file is gone, since the new row
        // would need the same key.
        if (basket && basket->listItems().find(name))
            continue;
        QFile file(name);
        // NewOnly makes the open fail when the file exists, so testing and creating are one step.
        // The QFile closes on return and leaves the empty file behind.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        // If the open failed and no such file exists, the name was not the problem, so another
        // number would not help and the loop ends in the error below.
        if (!file.exists())
            break;
    }
    throw vb::Err(vb::vbErrPathFileAccess,
                  QStringLiteral("Cannot create a page file in the temporary folder"));
}

void subTellNotAdded(const ui::ListView& notAdded) {
    const int count = notAdded.listItems().Count();
    if (count == 0)
        return;
    QString text = count == 1
                       ? QStringLiteral("This file could not be added to the image basket:")
                       : QStringLiteral("These files could not be added to the image basket:");
    for (const ui::ListItemPtr& entry : notAdded.listItems().items())
        text += QStringLiteral("\r\n\t'") + entry->Text() + QLatin1Char('\'');
    vb::MsgBox(text, vb::vbInformation, QString::fromUtf8(app::kTitle));
}

}  // namespace pixmoor::BasketAdding
