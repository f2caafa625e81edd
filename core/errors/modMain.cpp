/*
 * Holds the state long jobs and the main window share, and the poll by which a job's loop notices
 * a stop request.
 */
#include "core/errors/modMain.h"

#include "platform/vb/DoEvents.h"

namespace pixmoor::modMain {

std::atomic<std::int16_t> gblnStopProcess = 0;
QString gstrTipBrowse;
QString gstrTipFolder;
QString gstrTipPreview;
QString gstrTipQueue;
QString gstrTipEXIF;
QString gstrTipIPTC;
std::int32_t glngFolderThumbWidth = 55;
std::int32_t glngFolderThumbHeight = 40;
std::int32_t glngQueueThumbWidth = 55;
std::int32_t glngQueueThumbHeight = 40;
QString gstrSavedPath;

bool fncStopRequested() {
    // Events run before the test, so a click still waiting in the queue is seen in this same call.
    vb::DoEvents();
    if (gblnStopProcess != -1)
        return false;
    // Clearing consumes the request: the next call returns false unless the flag is set again.
    gblnStopProcess = 0;
    return true;
}

void subSetTips() {
    gstrTipBrowse = "Browse for a particular folder containing images.";
    gstrTipFolder = "List all supported image formats from the selected folder.";
    gstrTipPreview = "Container for the preview file.";
    gstrTipQueue = "List all images enqueued for processing and generating documents.";
    gstrTipEXIF = "List all available EXIF attributes from JPEG/TIFF/RAWs files.";
    gstrTipIPTC = "List all available IPTC attributes from JPEG/TIFF/RAWs files.";
}

}  // namespace pixmoor::modMain
