#pragma once

#include "platform/gdi/Picture.h"
#include "platform/ui/ListItem.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pixmoor::ui {
class ImageList;
class ListView;
class ProgressBar;
}  // namespace pixmoor::ui

// Adding files of the folder list to the image basket: the part that the add button and the
// drop on the basket share. A one-page file becomes one basket row with its thumbnail; a
// multi-page file is split in a work box of its own, every page written to a single-page TIFF
// of the private temporary folder and shown as a row of its own. The two adders name and draw
// their rows differently (AddStyle); their loops over the folder rows are their own.
namespace pixmoor::BasketAdding {

// The work box that splits multi-page files, one page at a time. Every member throws
// vb::Err with the image box's failure number (E_UNEXPECTED) when the box fails.
class PageWorkBox {
public:
    virtual ~PageWorkBox() = default;
    // The 1-based page that the next LoadFromFile reads.
    virtual void setReadImageNumber(std::int32_t page) = 0;
    virtual void LoadFromFile(const QString& path) = 0;
    virtual gdi::PicturePtr Picture() = 0;
    virtual std::int32_t ImageWidth() const = 0;
    virtual std::int32_t ImageHeight() const = 0;
    // Writes the image in the format of the name's extension.
    virtual void SaveToFile(const QString& path) = 0;
};

// What adding needs from outside the core; the main window binds every slot when it loads.
struct Services {
    // modBitmapPro.LoadPic: (path, load mode, box width, box height, back colour, actual
    // width, actual height) -> the picture, or nullptr when no decoder read the file.
    std::function<gdi::PicturePtr(const QString& path, std::int32_t loadAs, std::int32_t width,
                                  std::int32_t height, std::uint32_t backColor,
                                  std::int32_t& actualWidth, std::int32_t& actualHeight)>
        LoadPic;
    // frmMain.gdip.ResizePicture: (bitmap handle, its width, its height, picture kind, box
    // width, box height, load mode, back colour, keep proportions) -> the picture, or nullptr.
    std::function<gdi::PicturePtr(gdi::Handle handle, std::int32_t width, std::int32_t height,
                                  std::int32_t pictureKind, std::int32_t boxWidth,
                                  std::int32_t boxHeight, std::int32_t loadAs,
                                  std::uint32_t backColor, bool keepProportions)>
        ResizePicture;
    // A new work box for splitting pages.
    std::function<std::unique_ptr<PageWorkBox>()> newPageWorkBox;
    // True once the main window has shut down: an add waiting in a yield stops there.
    std::function<bool()> fncWindowClosed;
};

// The program's one set of bindings.
Services& services();

// One folder-list row as an add reads it, taken when the add starts: the row object itself
// (which a new listing cannot take away) and the folder list's own thumbnail of its file.
struct FolderRow {
    ui::ListItemPtr row;
    // True when the folder list showed thumbnails when the row was taken.
    bool folderShowsThumbnails = false;
    // The folder list's thumbnail of the row's file (found by the row's tag), or nullptr.
    gdi::PicturePtr folderThumbnail;
};
FolderRow fncTakeFolderRow(const ui::ListItemPtr& row, const ui::ImageList& folderThumbnails);

// How one adder names and draws the rows it adds.
struct AddStyle {
    // One-page files in a folder shown with thumbnails: the folder's thumbnail as it is
    // (false) or redrawn into the basket's thumbnail box (true).
    bool redrawFolderThumbnail = false;
    // Pages: the thumbnail from the work box's picture (false) or loaded from the page file
    // (true).
    bool pageThumbnailFromFile = false;
    // The stem of a page file from the folder row's text ("scan.tif" or "scan").
    std::function<QString(const QString& rowText)> pageFileStem;
    // The row text of page `page` from the row text without its extension.
    std::function<QString(const QString& baseName, int page)> pageRowText;
    // The status text while page `page` of `pages` is split.
    std::function<QString(const QString& rowText, int page, int pages)> pageStatus;
    // What the list of files not added records of a row: its path (true) or its text.
    bool notAddedByPath = true;
};

// Basket thumbnails of one-page files made ahead on the workers while an add goes through its
// rows: the files that the add reads through the loading pipeline (those of a folder listed
// without thumbnails), in the order of the add.
class ThumbnailsAhead {
public:
    // Starts making the thumbnails of `rows` (in the order of the add) that need a load.
    explicit ThumbnailsAhead(const std::vector<FolderRow>& rows);
    ~ThumbnailsAhead();
    ThumbnailsAhead(const ThumbnailsAhead&) = delete;
    ThumbnailsAhead& operator=(const ThumbnailsAhead&) = delete;

    // The thumbnail of `path` made ahead, as the loading pipeline gave it (nullptr when it read
    // nothing), with the size it reported; the load's messages are shown now. Thumbnails of
    // rows passed over (already in the basket) are dropped unseen. False when `path` is none
    // of those made ahead.
    bool fncTake(const QString& path, gdi::PicturePtr& thumbnail, std::int32_t& width,
                 std::int32_t& height);

private:
    struct Made;
    struct Job;
    QStringList paths_;
    std::unique_ptr<Job> job_;
    int taken_ = 0;
};

// Where the rows go, and the controls an add reports to.
struct Target {
    ui::ListView& basket;
    ui::ImageList& thumbnails;
    // Collects the files not added for want of a thumbnail (row text = path or name).
    ui::ListView& notAdded;
    // Counts the pages of a multi-page file.
    ui::ProgressBar& progress;
    // Sets the status panel "folder".
    std::function<void(const QString& text)> setFolderStatus;
    // The work box, made when the first multi-page file is split.
    std::unique_ptr<PageWorkBox> workBox;
    // Thumbnails made ahead, or nullptr.
    ThumbnailsAhead* ahead = nullptr;
};

enum class Outcome { Added, Duplicate, NotAdded, Stopped };

// True when a basket row has the folder row's key. Keys keep the path's case: files whose
// names differ only in case are different files.
bool fncInBasket(const ui::ListView& basket, const ui::ListItem& folderRow);

// Adds the rows of one folder row: nothing for a file whose key a basket row already has
// (Duplicate); one row for a file of one page, one row per page for a file whose Pages column
// shows two or more. A file of one page without a thumbnail is recorded in `notAdded`
// (NotAdded); a page whose box load, thumbnail or page file fails gets no row. `lastAdded`
// receives the last row added. Yields once per page. Errors other than the box's failures
// reach the caller.
Outcome fncAddFolderRow(const FolderRow& source, const AddStyle& style, Target& target,
                        ui::ListItemPtr& lastAdded);

// The text without its last "." and what follows (the whole text when it holds no ".").
QString fncWithoutExtension(const QString& text);

// A new, empty page file in the private temporary folder, created exclusively: the stem, the
// page number, "_", a random number from 0 to 9998 and ".tif"; never a name that is the key
// of a row of `basket`. Throws vb::Err 75 when no such file can be created.
QString fncCreatePageFile(const QString& stem, int page, const ui::ListView* basket);

// One information box naming the files of `notAdded`, each on its own line after a tab, in
// single quotes; nothing when the list is empty.
void subTellNotAdded(const ui::ListView& notAdded);

}  // namespace pixmoor::BasketAdding
