/*
 * Gives each settings record its single definition with static storage, so the member pointers
 * held by the catalogue rows stay valid for the whole run, from the first load to the save at
 * exit.
 */
#include "core/settings/SettingsRecords.h"

namespace pixmoor {

tPrint gPrint;
tJPEGFromRAW gJPEGFromRAW;
tExportMetadata gExportMetadata;
tRawSetting gRawSetting;
tThumbnailPages gThumbnailPages;
tExtractVideoFrames gExtractVideoFrames;
tExtractMultipage gExtractMultipage;
tTIFF2PDF gTIFF2PDF;
tRaw gRaw;
tAVI gAVI;
tSaveAdvanced gSaveAdvanced;
tAnimatedGIF gAnimatedGIF;
tASCIIhtml gASCIIhtml;
tAlbum gAlbum;
tCapture gCapture;
tTwain gTwain;
tSlideShow gSlideShow;
tGreeting gGreeting;
tScreenSaver gScreenSaver;
tEdit gEdit;
tSavePreview gSavePreview;
tSaveSingle gSaveSingle;
tGeneral gGeneral;
tWindow gWindow;
tBrowse gBrowse;
tPreview gPreview;
tDivider gDivider;
tFolder gFolder;
tQueue gQueue;
tMetadata gMetadata;

}  // namespace pixmoor
