#pragma once

#include "batch/BatchImageBox.h"
#include "batch/baskets/clsFile.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QListWidget;

// The basket commands: the image basket (".ibf" paths, ".ibd" paths with descriptions), the
// task basket (".tb2") and the metadata basket of the web album (".mbf"). The commands that
// take only an index work on the main window's controls (frmMainBaskets()).
namespace pixmoor::modSaveOpenImageList {

// The text without its first and its last character; vb::Err 5 for a text shorter than two.
QString fncStripQuotes(const QString& text);

// Line reading of one ".ibf" or ".mbf" record: the line without its surrounding blanks and
// enclosing quotes, with doubled quotes made single again. A quoted value that holds line
// breaks continues over the following lines until its closing quote. vb::Err 5 for a line
// shorter than two characters.
QString fncReadLineRecord(clsFile& file);

// Appends `extension` (such as ".ibf") unless the name's last four characters, lower-cased,
// already are it.
void subAppendExtension(QString& fileName, const QString& extension);

// Image basket ----------------------------------------------------------------------------

// The image basket commands: 0 new basket, 1 open a basket file, 2 save the basket, 3 remove
// the selected rows; other indexes do nothing.
void subImageBasket(std::int16_t index);

// Writes the basket: kind 1 as ".ibf" (one distinct source path a record), any other kind
// in the ".ibd" layout (each distinct path with the description of its first row); kinds 1
// and 2 append their extension to `fileName` when it lacks it. False for an empty basket or
// when the file cannot be written.
bool fncSaveImageBasket(std::int16_t kind, QString& fileName, ui::ListView& basket,
                        QStringList& uniqueFiles);

// Reads an ".ibf" or ".ibd" file whole into the scratch list, then replaces the basket by
// rows for the files it names that still exist (a multi-page TIFF gives a row per page, split
// through the work box); a description goes to the first row of its own file. False, with the
// basket unchanged, when the file cannot be read or its name ends in neither extension.
bool fncOpenImageBasket(const QString& fileName, ui::ListView& basket, ui::ImageList& thumbnails,
                        ui::ListView& scratch, BatchImageBox& box, ui::ProgressBar& progress);

// Adds the rows of one file with their thumbnails: one row for a one-image file, one row per
// page (saved as a single-page TIFF in the private temporary folder) for a multi-page TIFF.
// Failures are reported inside.
void subAddEntryToListView(const QString& path, ui::ListView& basket, BatchImageBox& box,
                           ui::ImageList& thumbnails);

// A new, empty page file in the private temporary folder: the base name, the page number,
// "_", a random number from 0 to 9998 and ".tif"; created exclusively, so no two pages ever
// share a file, and never the key of a basket row. vb::Err 75 when no name can be had.
QString fncCreatePageFile(const QString& baseName, int page, const ui::ListView& basket);

// Adds one basket row and its thumbnail, both keyed by the file the row loads (its Tag): the
// display text, the resolution text, the size and type of the file, the source path.
void subAddBasketRow(ui::ListView& basket, ui::ImageList& thumbnails, const QString& loadPath,
                     const QString& text, const QString& resolution, const QString& sourcePath,
                     const gdi::PicturePtr& thumbnail);

// The status bar's basket panel of the main window: the number of rows + " file(s) in basket".
// Every command that adds or removes rows (also the capture and scanning tools) ends with it.
void subShowBasketCount();

// The resolution column of a row: width + " X " + height.
QString fncResolutionText(std::int32_t width, std::int32_t height);

// Task basket -----------------------------------------------------------------------------

// The task basket commands: 0 new basket, 1 open, 2 save, 3 remove the selected task; other
// indexes do nothing. After a change the preview shows the remaining tasks again.
void subTaskBasket(std::int16_t index);

// Writes one ".tb2" record per task row (appending ".tb2" to `fileName` when it lacks it).
// False for an empty list or when the file cannot be written.
bool fncSaveTaskBasket2(QString& fileName, ui::ListView& taskList);

// Fills the task list and its two display lists from a ".tb2" file. Icon flag -1 gives every
// display row the icon "generic", any other value the task's tag. False when the file cannot
// be opened or a record cannot be read (the rows before it stay).
bool fncOpenTaskBasket(const QString& fileName, ui::ListView& display1, ui::ListView& display2,
                       ui::ListView& taskList, std::int16_t iconFlag);

// Metadata basket -------------------------------------------------------------------------

// Replaces the entries of the list by the records of an ".mbf" file.
bool fncOpenMetadataBasket(const QString& fileName, QListWidget& list);

// Writes one record per entry (appending ".mbf" when the name lacks it). False for an empty
// list or when the file cannot be written.
bool fncSaveMetadataBasket(QString& fileName, const QListWidget& list);

}  // namespace pixmoor::modSaveOpenImageList
