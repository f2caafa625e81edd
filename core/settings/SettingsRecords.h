/*
 * Holds the settings in memory as plain structs, with no range checks and no change signals: a
 * write is seen by the next reader and reaches storage only when the save runs. Each catalogue row
 * holds a typed pointer to one member, and load and save work through these pointers, so a
 * member's C++ type also decides how its value is converted. Small format structs are reused by
 * several records, yet each use has its own storage. A new setting therefore takes a member here
 * and a catalogue row; a new record also takes an extern line and a definition.
 */
#pragma once

#include <QString>

#include <cstdint>

// The settings records of the program: one global record per settings section, named "g" + the
// section ("gSaveSingle", "gEdit", "gRawSetting"...), whose members carry exactly the names of
// the section's keys. A key with dots names a member of a nested record: key "JPG.iJPGQuality"
// of section Raw is gRaw.JPG.iJPGQuality, key "iFormat.JPG.iColorDepth" of SavePreview is
// gSavePreview.iFormat.JPG.iColorDepth. Section "SaveSingle.tSetting" is gSaveSingle.tSetting and
// section "Edit.Filter" is gEdit.Filter.
//
// Use: include this header and read or write the members in place, for example
//     if (gSaveSingle.iFileFormat == 2) ...
//     gSavePreview.iFormat.JPG.iJPGQuality = 90;
// modINI::subLoadAllSettings fills every record at start-up (first-run defaults when nothing is
// stored yet) and modINI::subSaveAllSettings stores them all at exit; in between the records in
// memory are the settings. Members are zero, false and empty until the load.
//
// Member types: Boolean -> bool ("True"/"False" when stored), UInt8 -> std::uint8_t (the flags
// of check boxes hold 0 or 1), Int16 -> std::int16_t, Int32 -> std::int32_t (colours are OLE
// colours: 0x00BBGGRR, or 0x800000nn for system colour nn), Float32 -> float, Float64 -> double,
// Text -> QString.
namespace pixmoor {

// Shared record types.
struct tRawSetting {
    // The {} initialisers matter twice. A row without a fixed load default falls back on the
    // member's own value, so another initialiser here would change what a missing key gives. A
    // local copy of the struct would otherwise start with indeterminate numbers.
    std::int32_t iAutoWB{};
    float sRedM{};
    float sBlueM{};
    float sBrightness{};
    float sBlack{};
    std::int32_t iDocumentMode{};
    // Member and key share one spelling. If both were renamed, a value saved under the old key
    // would no longer be found and the load would use the default instead.
    std::int32_t iInteroplationQuality{};
    std::int32_t iHalfSize{};
    float sBFDomain{};
    float sBFRange{};
    // Assigning gRawSetting to gRaw.OpenRaw copies this flag as well, but the copy in gRaw is gone
    // after a restart.
    std::uint8_t bUseRAW{};  // stored by section RawSetting only
};

// Used by the batch, preview, Raw and advanced-save records. A new member appears in all four at
// once, but is stored only for the sections that get a catalogue row for it.
struct tJPGSetting {
    std::int32_t iColorDepth{};
    // Int16 beside an Int32 depth: the row's pointer must have exactly the member's type, so
    // changing the width here means checking each row and each pointer that refers to it.
    std::int16_t iJPGQuality{};
    std::uint8_t bEncoding{};  // 1 = progressive
};

struct tJPG2000Setting {
    std::uint8_t bCompression{};
    std::int16_t iJPG2000Quality{};
};

struct tGIFSetting {
    std::uint8_t bCompression{};
    std::uint8_t blnTransparent{};
    // An OLE colour keeps red in the low byte: pure red is 0x000000FF = 255, pure blue 0x00FF0000
    // = 16711680. A system colour has the top bit set and is therefore negative in this signed
    // type: 0x80000005 reads as -2147483643. Its bytes are not colour channels, so it has to be
    // resolved to a real colour before they are split.
    std::int32_t lngTransparentColor{};
    std::int32_t iColorDepth{};
};

struct tPNGSetting {
    std::int32_t iColorDepth{};
    std::uint8_t bTransparent{};
    std::int32_t lngTransparentColor{};
};

struct tPNMSetting {
    std::uint8_t bType{};
    std::int32_t iColorDepth{};
};

// The depth is 16 bits wide here and in tIcoSetting, but 32 bits in the JPG, GIF, PNG and PNM
// structs, so one int32 pointer or reference cannot serve all formats.
struct tTiffSetting {
    std::int16_t iCompression{};
    std::int16_t iColorDepth{};
};

struct tIcoSetting {
    std::int16_t iColorDepth{};
    std::int16_t iSize{};
    std::int16_t iCustomWidth{};
    std::int16_t iCustomHeight{};
    std::uint8_t bResizeFit{};
    std::uint8_t bResample{};
};

// Wrapping the single number keeps the key shape of the other formats: "BMP.iColorDepth" stands
// beside "JPG.iColorDepth".
struct tColorDepthSetting {
    std::int32_t iColorDepth{};
};

// The batch writer's per-format options.
struct tFormatSetting {
    // The first six members and Ico also occur in tPreviewFormatSetting, but the two structs are
    // unrelated types. Options pass between them one format at a time, for example JPG to JPG, and
    // not by assigning the whole struct.
    tJPGSetting JPG;
    tJPG2000Setting JPG2000;
    tGIFSetting GIFF;
    tPNGSetting PNG;
    tPNMSetting PNM;
    tTiffSetting Tiff;
    tColorDepthSetting BMP;
    tColorDepthSetting TGA;
    tColorDepthSetting PCX;
    tColorDepthSetting PDF;
    tColorDepthSetting SGI;
    tIcoSetting Ico;
};

// The preview writer's per-format options (its PNM.iColorDepth is never stored).
struct tPreviewFormatSetting {
    tJPGSetting JPG;
    tJPG2000Setting JPG2000;
    tGIFSetting GIFF;
    tPNGSetting PNG;
    tPNMSetting PNM;
    tTiffSetting Tiff;
    tIcoSetting Ico;
};

// Section records.
struct tPrint {
    // A first run leaves this section as the load made it. Where a row has no fixed load default
    // the member stays at zero, so readers of PrintCopies or PrintScale can meet 0.
    std::int32_t PrinterIndex{};
    std::int32_t PrintPaperSize{};
    std::uint8_t PrintUnits{};
    double PrintLeft{};
    double PrintTop{};
    std::int32_t PrintCopies{};
    double PrintScale{};
    std::uint8_t PrintOrientation{};
    bool PrintFit{};
    bool PrintCentre{};
};

struct tJPEGFromRAW {
    std::int16_t JPEGQuality{};
    std::uint8_t DiscardEXIF{};
    std::uint8_t OverWrite{};
    QString JPEGFolder;
    QString RawFolder;
};

struct tExportMetadata {
    std::uint8_t bEXIF{};
    std::uint8_t bIPTC{};
    std::uint8_t bOverwrite{};
    std::uint8_t bOutputFolder{};
    QString sFolder;
};

struct tThumbnailPages {
    std::int16_t ThumbnailProportion{};
    std::int16_t ThumbnailWidth{};
    std::int16_t ThumbnailHeight{};
    std::uint8_t ThumbnailUniformPlacement{};
    std::uint8_t AddTitle{};
    QString Title;
    std::uint8_t AppendPageNumber{};
    QString TitleFontName;
    std::int32_t TitleFontColor{};
    // Stored as a word, True or False, while AddTitle above is a UInt8 holding 0 or 1. Switching a
    // flag from one type to the other also changes its row's pointer type and the form of the
    // stored text.
    bool TitleBold{};
    bool TitleItalic{};
    bool TitleUnderline{};
    bool TitleStrikeThru{};
    std::int16_t TitleFontSize{};
    std::int32_t PageWidth{};
    std::int32_t PageHeight{};
    std::int32_t PageBackColor{};
    std::int16_t PageMarginTop{};
    std::int16_t PageMarginLeft{};
    std::int16_t PageMarginRight{};
    std::int16_t PageMarginBottom{};
    std::uint8_t PageZoom{};
};

struct tExtractVideoFrames {
    std::int16_t iFormat{};
    std::int16_t iJPEGQuality{};
    QString folderPath;
    // Kept as text, so a reader has to convert it and handle an empty or non-numeric value;
    // QString::toInt gives 0 for both.
    QString strCount;
    std::uint8_t bOverwrite{};
};

struct tExtractMultipage {
    QString folderPath;
    QString strCount;
    std::uint8_t bOverwrite{};
};

struct tTIFF2PDF {
    QString SourceFolder;
    QString ConvertedFolder;
    std::uint8_t Overwrite{};
};

struct tRaw {
    QString RawFolder;
    QString ConvertedFolder;
    std::uint8_t OuputMode{};
    tJPGSetting JPG;
    tTiffSetting Tiff;
    std::uint8_t DiscardExif{};
    std::uint8_t Overwrite{};
    // Separate storage from gRawSetting: a change to one does not reach the other.
    tRawSetting OpenRaw;  // its bUseRAW is never stored
};

struct tAVI {
    std::int16_t iResolution{};
    std::int16_t iFPS{};
    std::uint8_t bProcessTaskBasket{};
    std::int16_t iCodec{};
};

struct tSaveAdvanced {
    std::int16_t iFormat{};
    std::int16_t iDepth{};
    tTiffSetting Tiff;
    tGIFSetting GIFF;
    tPNGSetting PNG;
    tJPGSetting JPG;
    std::int32_t iWidth{};
    std::int32_t iHeight{};
    std::uint8_t bView{};
};

struct tAnimatedGIF {
    std::int16_t iColorDepth{};
    std::uint8_t bFrameDelayTechnique{};
    std::int16_t iGlobalFrameDelay{};
    std::uint8_t bUseLZW{};
    std::uint8_t bAllowTransparency{};
    std::int32_t lngTransparentColor{};
    std::int16_t iLoopCount{};
    std::uint8_t bProcessTaskBasket{};
    std::uint8_t bZoom{};
    std::uint8_t bTransparencyTechnique{};
};

struct tASCIIhtml {
    QString folderPath;
    QString strPageCaption;
    std::int32_t bgColor{};
    std::int16_t iAlignment{};
    std::int32_t iWidth{};
    std::int32_t iHeight{};
    std::uint8_t MaintainRatio{};
    std::int16_t icharMode{};
    QString strCustomText;
    std::int16_t iColor{};
    std::uint8_t bRed{};
    std::uint8_t bGreen{};
    std::uint8_t bBlue{};
    QString strFontName;
    std::int16_t iFontSize{};
    std::int16_t iLineHeight{};
    std::uint8_t bFontItalic{};
    std::uint8_t bFontBold{};
    std::uint8_t bFontUnderline{};
    std::uint8_t bProcessTaskBasket{};
    std::uint8_t bShowOutput{};
};

struct tAlbum {
    struct tThumbnail {
        std::int16_t iWidth{};
        std::int16_t iHeight{};
        std::uint8_t bResample{};
        std::int16_t iBorder{};
        std::int32_t lngBorderColor{};
        std::int16_t iThumbnailsPerRow{};
        std::uint8_t bShowFileName{};
        std::uint8_t bShowImageResolution{};
    } Thumbnail;
    // Keys are built from member names, not type names, and follow their letter case:
    // "page.bStyle" but "Container.iStyle".
    struct tPage {
        std::uint8_t bStyle{};
        std::int16_t iImage{};
        std::int32_t lngPlainBackgroundColor{};
    } page;
    struct tContainer {
        std::int16_t iStyle{};
        std::int16_t iImage{};
        std::int32_t lngContainerBackgroundColor{};
        std::int16_t iBorderSize{};
        std::int32_t lngBorderColor{};
    } Container;
    struct tFont {
        QString strFontName;
        std::int16_t iSize{};
        std::int32_t lngForeColor{};
    } font;
    // Inside tAlbum this name hides the namespace-level tGeneral, as the nested tMetadata hides
    // its namesake. gAlbum.General and gGeneral have different types and share no values.
    struct tGeneral {
        QString strTitle;
        QString strFolderPath;
        std::int16_t iJPGQuality{};
        std::uint8_t bJPGProgressive{};
        std::uint8_t bProcessTaskBasket{};
        std::uint8_t bShowAlbumWhenDone{};
    } General;
    struct tMetadata {
        std::int32_t lngForeColor{};
    } metadata;
};

struct tCapture {
    std::int16_t ScreenType{};
    QString GenericName;
    // Only the text of a path: the folder it names may have been removed since it was stored.
    QString folderPath;
};

struct tTwain {
    std::uint8_t OptionAcquireType{};
    std::uint8_t OptionSaveType{};
    QString GenericName;
    std::int16_t singleIndex{};
    std::int16_t MultipageIndex{};
    std::uint8_t Overwrite{};
    QString folderPath;
};

struct tSlideShow {
    std::int32_t bgColor{};
    std::int16_t Interval{};
    std::uint8_t ProcessTaskBasket{};
    std::int16_t Quality{};
};

// The options of the greeting and of the screensaver generators (the same twelve members).
struct tGreeting {
    // Because tScreenSaver is an alias, gGreeting and gScreenSaver have one type. A member added
    // here appears in both, each needing its own row, and function overloads cannot tell the two
    // apart.
    std::uint8_t ProcessTaskBasket{};
    std::int16_t Quality{};
    QString Suffix;
    QString Prefix;
    QString Separator1;
    QString Separator2;
    std::int16_t OptionNaming{};
    QString GenericName;
    QString GenericIdentityToken;
    std::uint8_t OptionDestinationFolder{};
    QString DestinationFolderPath;
    std::uint8_t Overwrite{};
};
using tScreenSaver = tGreeting;

// The slider value of a filter or effect task, with a colour for some of them.
struct tFilterValue {
    std::int16_t iValue{};
};
// Not derived from tFilterValue, so a function taking a tFilterValue reference does not accept it;
// pass iValue itself.
struct tFilterColorValue {
    std::int16_t iValue{};
    std::int32_t iColor{};
};

// Forty tasks, three of them with a colour, give 43 separate values, each with a key such as
// "Fog.iValue" or "TonesAmbient.iColor".
struct tEditFilter {
    tFilterValue SATURATION;
    tFilterValue Gamma;
    tFilterValue ColorBalance;
    tFilterValue HueAdjustment;
    tFilterValue ReduceColors;
    tFilterValue ShiftEffect;
    tFilterValue TonesEffect;
    tFilterValue BlurHeavy;
    tFilterValue BlurMotion;
    tFilterValue BlurFar;
    tFilterValue BlurRadial;
    tFilterValue BlurZoom;
    tFilterValue TonesGray;
    tFilterColorValue TonesAmbient;
    tFilterColorValue TonesAdjustment;
    tFilterValue WaveSimple;
    tFilterValue WaveBlock;
    tFilterValue WaveCircular;
    tFilterValue WaveEnhanced;
    tFilterValue BordersEmboss;
    tFilterValue BordersNeon;
    tFilterValue BordersEdges;
    tFilterValue Metallic;
    tFilterValue MetallicGold;
    tFilterValue MetallicIce;
    tFilterValue Invertion;
    tFilterValue Monochrome;
    tFilterColorValue RandomPoints;
    tFilterValue CanvasAdjustment;
    tFilterValue TILE;
    tFilterValue Fragment;
    tFilterValue Fog;
    tFilterValue OilPaint;
    tFilterValue Rock;
    tFilterValue Noise;
    tFilterValue FishEye;
    tFilterValue TWIRL;
    tFilterValue swirl;
    tFilterValue Cylindrical;
    tFilterValue Mosaic;
};

struct tEdit {
    struct tResize {
        std::uint8_t OptionType{};
        std::uint8_t RetainRatio{};
        std::uint8_t Resample{};
        std::int16_t percentage{};
    } Resize;
    struct tCanvas {
        std::int32_t BackColor{};
        std::int16_t Top{};
        std::int16_t Left{};
        std::int16_t Right{};
        std::int16_t Bottom{};
    } Canvas;
    struct tRotate {
        std::int16_t Degree{};
        std::uint8_t Resample{};
        std::int32_t BackColor{};
    } Rotate;
    // Declared without a member of its own because Contrast and Brightness below both use it;
    // their values stay apart under "Contrast.Value" and "Brightness.Value".
    struct tColorAdjust {
        std::int16_t Value{};
        std::uint8_t AllowRed{};
        std::uint8_t AllowGreen{};
        std::uint8_t AllowBlue{};
    };
    tColorAdjust Contrast;
    tColorAdjust Brightness;
    struct tBlur {
        std::int16_t Value{};
    } Blur;
    struct tSharpen {
        // Unsigned and eight bits wide, unlike the Int16 blur value: assigning -1 gives 255 and
        // assigning 300 gives 44, so limit a number to 0..255 first.
        std::uint8_t Value{};
    } Sharpen;
    struct tCrop {
        std::uint8_t OptionType{};
        std::uint8_t RegionType{};
    } Crop;
    struct tText {
        // Repeats the name of the enclosing member, so the path is gEdit.Text.Text and the key
        // "Text.Text".
        QString Text;
        std::uint8_t AllowTransparent{};
        std::int32_t Backgroundcolor{};
        std::int16_t Filter{};
        std::int16_t TextPosition{};
        std::int16_t fontFamily{};
        std::int16_t Fontsize{};
        std::int32_t FontColor{};
        std::uint8_t AllowFontBold{};
        std::uint8_t AllowFontItalic{};
        std::uint8_t AllowFontUnderline{};
        std::int16_t Angle{};
        std::uint8_t OptTextAlignment{};
        std::uint8_t OptTextOrientation{};
    } Text;
    struct tFlip {
        std::uint8_t OptionType{};
    } Flip;
    struct tWatermark {
        std::uint8_t AllowTransparent{};
        std::int16_t Style{};
        std::int32_t Backgroundcolor{};
        std::int16_t Transparency{};
        QString lastFile;
    } Watermark;
    struct tFrame {
        std::uint8_t Style{};
        std::int16_t FrameSize{};
        std::int32_t FrameColor{};
        std::int16_t FrameImage{};
        std::uint8_t ResizeCanvas{};
    } Frame;
    struct tMask {
        std::int16_t MaskIndex{};
        std::uint8_t AllowTransparent{};
        std::int16_t Transparency{};
    } Mask;
    struct tShadow {
        std::int16_t ShadowIndex{};
    } Shadow;
    // Being a section of its own, it drops the prefix from its keys: gEdit.Filter.Fog.iValue is
    // key "Fog.iValue" of "Edit.Filter". The number Filter inside tText is unrelated.
    tEditFilter Filter;  // section "Edit.Filter"
};

struct tSavePreview {
    // With "jpg" stored here, code that builds a file name has to add the dot itself.
    QString sFormatExt;  // extension without the dot
    // A whole struct here, whereas iFormat in tPreview, tSaveAdvanced and tExtractVideoFrames is a
    // number. It stays within section SavePreview, so its keys keep the "iFormat." prefix.
    tPreviewFormatSetting iFormat;
    std::uint8_t bProcessTaskBasket{};
    std::uint8_t bAppendMode{};
    std::uint8_t bOutputMode{};
};

struct tSaveSingle {
    // Its keys start at the format, as in "JPG.iJPGQuality", because the section name already
    // carries "tSetting".
    tFormatSetting tSetting;  // section "SaveSingle.tSetting"
    std::int16_t iFileFormat{};
    QString Suffix;
    QString Prefix;
    QString Separator1;
    QString Separator2;
    std::int16_t OptionNaming{};
    QString GenericName;
    QString GenericIdentityToken;
    std::uint8_t OptionDestinationFolder{};
    QString DestinationFolderPath;
    std::uint8_t Overwrite{};
    bool save{};
    std::uint8_t ImportIPTC{};
    std::uint8_t ImportEXIF{};
    QString IPTCFile;
    QString EXIFFile;
    std::uint8_t ProcessEditingList{};
    // Zero is a request, not a count, and must be turned into a number before work is divided: on
    // eight cores 0 means 8 workers, while 3 means 3.
    std::int16_t iWorkers{};  // workers of a batch; 0 = one per core
};

struct tGeneral {
    std::uint8_t allowTip{};
};

struct tWindow {
    // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips and the first-run size of 640 by 480
    // pixels becomes 9600 by 7200. Int16 would end at 32767 twips, about 2184 pixels, hence Int32.
    // Convert before passing the value to code that expects pixels.
    std::int32_t Width{};   // twips
    std::int32_t Height{};  // twips
    std::uint8_t State{};
};

struct tBrowse {
    QString browsePath;
};

struct tPreview {
    std::int16_t fit{};
    std::uint8_t viewType{};
    std::int16_t iFormat{};
};

struct tDivider {
    std::int16_t mainContainer{};
    std::int16_t rightContainer{};
    std::int16_t leftContainer{};
    std::int16_t viewContainer{};
};

struct tFolder {
    std::int32_t view{};
    // Numbered members rather than an array, since each width is stored under its own member name;
    // a loop over the columns needs its own list of them.
    std::int16_t columnWidth1{};
    std::int16_t columnWidth2{};
    std::int16_t columnWidth3{};
    std::int16_t columnWidth4{};
    std::int16_t columnWidth5{};
    std::int16_t columnWidth6{};
    std::int16_t columnWidth7{};
    std::int16_t columnWidth8{};
    // Int16 holds at most 32767; a computed size of 40000 would wrap to -25536, so limit it before
    // storing it here.
    std::int16_t ThumbnailWidth{};
    std::int16_t ThumbnailHeight{};
    std::uint8_t FileSize{};
    std::uint8_t ShowGrid{};
};

struct tQueue {
    std::int16_t columnWidth1{};
    std::int16_t columnWidth2{};
    std::int16_t columnWidth3{};
    std::int16_t columnWidth4{};
    std::int16_t columnWidth5{};
    std::int16_t ThumbnailWidth{};
    std::int16_t ThumbnailHeight{};
    std::int32_t Compression{};
    std::int32_t colorFormat{};
    QString savedPath;
    std::uint8_t ShowGrid{};
};

struct tMetadata {
    std::int16_t EXIFcolumnWidth1{};
    std::int16_t EXIFcolumnWidth2{};
    std::int16_t IPTCcolumnWidth1{};
    std::int16_t IPTCcolumnWidth2{};
    std::uint8_t ShowGrid{};
};

// These 30 records serve 32 sections: gEdit and gSaveSingle each supply a second one,
// "Edit.Filter" and "SaveSingle.tSetting". Each extern line needs exactly one matching definition,
// or the program does not link.
extern tPrint gPrint;
extern tJPEGFromRAW gJPEGFromRAW;
extern tExportMetadata gExportMetadata;
extern tRawSetting gRawSetting;
extern tThumbnailPages gThumbnailPages;
extern tExtractVideoFrames gExtractVideoFrames;
extern tExtractMultipage gExtractMultipage;
extern tTIFF2PDF gTIFF2PDF;
extern tRaw gRaw;
extern tAVI gAVI;
extern tSaveAdvanced gSaveAdvanced;
extern tAnimatedGIF gAnimatedGIF;
extern tASCIIhtml gASCIIhtml;
extern tAlbum gAlbum;
extern tCapture gCapture;
extern tTwain gTwain;
extern tSlideShow gSlideShow;
extern tGreeting gGreeting;
extern tScreenSaver gScreenSaver;
extern tEdit gEdit;
extern tSavePreview gSavePreview;
extern tSaveSingle gSaveSingle;
extern tGeneral gGeneral;
extern tWindow gWindow;
extern tBrowse gBrowse;
extern tPreview gPreview;
extern tDivider gDivider;
extern tFolder gFolder;
extern tQueue gQueue;
extern tMetadata gMetadata;

}  // namespace pixmoor
