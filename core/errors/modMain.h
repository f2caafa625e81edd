#pragma once

#include <QString>

#include <atomic>
#include <cstdint>

// The process-wide stop flag of long jobs, and the tip texts of the main window's panes.
namespace pixmoor::modMain {

// 0 = run, -1 = stop requested. Cleared by every job at its start and when it sees -1; set by
// the Cancel buttons of the status window and of the tools that run their own loops. Atomic:
// the workers of a job read it to start no item after a stop request.
extern std::atomic<std::int16_t> gblnStopProcess;

// One turn of a job's loop protocol, before each item: lets pending events run once (this is
// when a Cancel click is handled), then tests the flag. When a stop was requested the flag is
// cleared and true is returned: the job leaves its loop.
bool fncStopRequested();

// Tool tips of the main window's panes: folder tree, folder file list, preview picture, image
// basket list, EXIF list and IPTC list. Empty until subSetTips fills them.
extern QString gstrTipBrowse;
extern QString gstrTipFolder;
extern QString gstrTipPreview;
extern QString gstrTipQueue;
extern QString gstrTipEXIF;
extern QString gstrTipIPTC;

// Sets the six tip texts; the main window calls it when tool tips are switched on.
void subSetTips();

// Thumbnail sizes in pixels of the folder list and of the image basket, copies of the Folder
// and Queue settings ThumbnailWidth and ThumbnailHeight that only the main window writes (at
// start-up and after the preferences); read by everyone who makes such thumbnails.
extern std::int32_t glngFolderThumbWidth;
extern std::int32_t glngFolderThumbHeight;
extern std::int32_t glngQueueThumbWidth;
extern std::int32_t glngQueueThumbHeight;
// The basket folder carried from start-up (Queue savedPath) to shut-down.
extern QString gstrSavedPath;

}  // namespace pixmoor::modMain
