/*
 * Holds the table that ties each stored setting, named by section and key, to the global record
 * member that carries its value, and derives from it the orders in which settings are saved and
 * loaded. The table is built while compiling, and a row whose stated type differs from its
 * member's stops the build. On first use buildSections() groups the rows by section and sorts each
 * group; settingsInSaveOrder() then joins those groups into one list. The lists hold pointers into
 * the table, which in turn points at the live members, so no setting's value is copied here.
 */
#include "core/settings/SettingsCatalogue.h"

#include "core/settings/SettingsRecords.h"

#include <algorithm>
#include <cstring>

namespace pixmoor::settings {
namespace {

using enum MemberType;

// One row; the type must be that of the member (checked while compiling) and the first-run
// value is a literal text or one of the computed kinds.
constexpr SettingDescriptor row(const char* section, const char* key, MemberType type,
                                MemberRef member, int order, const char* firstRunText) {
    // The index of a variant is the position of the alternative it holds, so this comparison works
    // only while MemberType lists its values in the same order as the pointer types in MemberRef;
    // reorder or extend the two together. A throw cannot be part of a constant expression, and
    // kSettings must be initialised by one, so reaching this line for a table row is a compile
    // error and not a run-time exception. For example, giving Int32 for &gPrint.PrintUnits, which
    // the table lists as UInt8, would end the build here.
    if (static_cast<MemberType>(member.index()) != type)
        throw "the member's type differs from the catalogue's";
    // The values are matched to the descriptor's fields by position, so a change in the order of
    // those fields has to be followed here. The cast is needed because braces refuse to narrow an
    // int parameter silently. It also bounds the places a section can use: 255 is the largest that
    // survives, while 256 would become 0. The highest place in the table is 53, in Edit. The
    // first-run text is stored unread, so a new row's author must see to it that the text suits
    // the member, such as a whole number from 0 to 255 for UInt8.
    return {section,           key,         member, static_cast<std::uint8_t>(order),
            FirstRun::Literal, firstRunText};
}

// Chosen when the last argument is a FirstRun value instead of a text, as for folders, window
// sizes and the application title, whose first values are not fixed texts that could be written in
// the table. Only the kind is recorded; nothing is worked out here, which is what lets such rows
// still be built while compiling. The caller of the catalogue has to turn the kind into a value.
constexpr SettingDescriptor row(const char* section, const char* key, MemberType type,
                                MemberRef member, int order, FirstRun firstRun) {
    // Going through the other overload keeps the type check and the field order in one place, so
    // rows with a computed first value are checked just as strictly. The nullptr also selects the
    // overload: it converts to const char* but not to FirstRun, so this call cannot come back to
    // the same function.
    SettingDescriptor d = row(section, key, type, member, order, nullptr);
    // Replaces the FirstRun::Literal that the other overload has just stored. The first-run text
    // stays null in such a row, so code that reads a descriptor must look at firstRun before it
    // uses the text. For "Window"/"Width" the result is the kind WindowWidth with no text, whereas
    // "Window"/"State" has the kind Literal with the text "0".
    d.firstRun = firstRun;
    // The finished descriptor is returned by value, so a table row can go on to chain calls such
    // as rule() or loads() on it before it is stored.
    return d;
}

// The constinit makes the compiler prove that the whole table is ready before any code runs, so
// other static initialisers may use it. To add a row, put it beside the others of its section and
// give it the next free place; places in a section run from 1 without gaps or repeats, though the
// rows need not stand in that order. The key is the member's path below the section's record, as
// in "JPG.iColorDepth" of Raw for gRaw.JPG.iColorDepth. Folder rules, load texts and separate load
// places are not arguments of row() but are chained after it.
constinit const SettingDescriptor kSettings[] = {
    // Print
    row("Print", "PrinterIndex", Int32, &gPrint.PrinterIndex, 4, FirstRun::Keep).loads("-1"),
    row("Print", "PrintPaperSize", Int32, &gPrint.PrintPaperSize, 8, FirstRun::Keep).loads("0"),
    row("Print", "PrintUnits", UInt8, &gPrint.PrintUnits, 10, FirstRun::Keep).loads("0"),
    row("Print", "PrintLeft", Float64, &gPrint.PrintLeft, 5, FirstRun::Keep).loads("0"),
    row("Print", "PrintTop", Float64, &gPrint.PrintTop, 6, FirstRun::Keep).loads("0"),
    row("Print", "PrintCopies", Int32, &gPrint.PrintCopies, 3, FirstRun::Keep).loads("1"),
    row("Print", "PrintScale", Float64, &gPrint.PrintScale, 9, FirstRun::Keep).loads("100"),
    row("Print", "PrintOrientation", UInt8, &gPrint.PrintOrientation, 7, FirstRun::Keep).loads("0"),
    row("Print", "PrintFit", Boolean, &gPrint.PrintFit, 2, FirstRun::Keep).loads("False"),
    row("Print", "PrintCentre", Boolean, &gPrint.PrintCentre, 1, FirstRun::Keep).loads("False"),
    // JPEGFromRAW
    row("JPEGFromRAW", "JPEGQuality", Int16, &gJPEGFromRAW.JPEGQuality, 3, "80").loadsAt(2, "80"),
    row("JPEGFromRAW", "DiscardEXIF", UInt8, &gJPEGFromRAW.DiscardEXIF, 1, "0").loadsAt(1, "0"),
    row("JPEGFromRAW", "OverWrite", UInt8, &gJPEGFromRAW.OverWrite, 4, "0").loadsAt(3, "0"),
    row("JPEGFromRAW", "JPEGFolder", Text, &gJPEGFromRAW.JPEGFolder, 2, FirstRun::MyPictures)
        .rule(FolderRule::MyPictures)
        .loadsAt(4, "app.path"),
    row("JPEGFromRAW", "RawFolder", Text, &gJPEGFromRAW.RawFolder, 5, FirstRun::MyPictures)
        .rule(FolderRule::MyPictures)
        .loadsAt(5, "app.path"),
    // ExportMetadata
    row("ExportMetadata", "bEXIF", UInt8, &gExportMetadata.bEXIF, 1, "1"),
    row("ExportMetadata", "bIPTC", UInt8, &gExportMetadata.bIPTC, 2, "1"),
    row("ExportMetadata", "bOverwrite", UInt8, &gExportMetadata.bOverwrite, 4, "1"),
    row("ExportMetadata", "bOutputFolder", UInt8, &gExportMetadata.bOutputFolder, 3, "0"),
    row("ExportMetadata", "sFolder", Text, &gExportMetadata.sFolder, 5, FirstRun::MyPictures)
        .rule(FolderRule::MyPictures)
        .loads("NEW")
        .marksFirstRun(),
    // RawSetting
    row("RawSetting", "iAutoWB", Int32, &gRawSetting.iAutoWB, 1, "0"),
    row("RawSetting", "sRedM", Float32, &gRawSetting.sRedM, 9, "1"),
    row("RawSetting", "sBlueM", Float32, &gRawSetting.sBlueM, 10, "1"),
    row("RawSetting", "sBrightness", Float32, &gRawSetting.sBrightness, 8, "1"),
    row("RawSetting", "sBlack", Float32, &gRawSetting.sBlack, 7, "-1"),
    row("RawSetting", "iDocumentMode", Int32, &gRawSetting.iDocumentMode, 2, "0"),
    row("RawSetting", "iInteroplationQuality", Int32, &gRawSetting.iInteroplationQuality, 4, "-1"),
    row("RawSetting", "iHalfSize", Int32, &gRawSetting.iHalfSize, 3, "0"),
    row("RawSetting", "sBFDomain", Float32, &gRawSetting.sBFDomain, 5, "0"),
    row("RawSetting", "sBFRange", Float32, &gRawSetting.sBFRange, 6, "0"),
    row("RawSetting", "bUseRAW", UInt8, &gRawSetting.bUseRAW, 11, "0").loads("0"),
    // ThumbnailPages
    row("ThumbnailPages", "ThumbnailProportion", Int16, &gThumbnailPages.ThumbnailProportion, 13,
        "1"),
    row("ThumbnailPages", "ThumbnailWidth", Int16, &gThumbnailPages.ThumbnailWidth, 11, "140"),
    row("ThumbnailPages", "ThumbnailHeight", Int16, &gThumbnailPages.ThumbnailHeight, 12, "88"),
    row("ThumbnailPages", "ThumbnailUniformPlacement", UInt8,
        &gThumbnailPages.ThumbnailUniformPlacement, 14, "0"),
    row("ThumbnailPages", "AddTitle", UInt8, &gThumbnailPages.AddTitle, 1, "1"),
    row("ThumbnailPages", "Title", Text, &gThumbnailPages.Title, 15, "Photo List"),
    row("ThumbnailPages", "AppendPageNumber", UInt8, &gThumbnailPages.AppendPageNumber, 2, "0"),
    row("ThumbnailPages", "TitleFontName", Text, &gThumbnailPages.TitleFontName, 18, "Tahoma"),
    row("ThumbnailPages", "TitleFontColor", Int32, &gThumbnailPages.TitleFontColor, 17,
        "-2147483630"),
    row("ThumbnailPages", "TitleBold", Boolean, &gThumbnailPages.TitleBold, 16, "False"),
    row("ThumbnailPages", "TitleItalic", Boolean, &gThumbnailPages.TitleItalic, 20, "False"),
    row("ThumbnailPages", "TitleUnderline", Boolean, &gThumbnailPages.TitleUnderline, 22, "False"),
    row("ThumbnailPages", "TitleStrikeThru", Boolean, &gThumbnailPages.TitleStrikeThru, 21,
        "False"),
    row("ThumbnailPages", "TitleFontSize", Int16, &gThumbnailPages.TitleFontSize, 19, "20"),
    row("ThumbnailPages", "PageWidth", Int32, &gThumbnailPages.PageWidth, 4, "800"),
    row("ThumbnailPages", "PageHeight", Int32, &gThumbnailPages.PageHeight, 5, "600"),
    row("ThumbnailPages", "PageBackColor", Int32, &gThumbnailPages.PageBackColor, 3, "-2147483634"),
    row("ThumbnailPages", "PageMarginTop", Int16, &gThumbnailPages.PageMarginTop, 6, "0"),
    row("ThumbnailPages", "PageMarginLeft", Int16, &gThumbnailPages.PageMarginLeft, 7, "0"),
    row("ThumbnailPages", "PageMarginRight", Int16, &gThumbnailPages.PageMarginRight, 8, "0"),
    row("ThumbnailPages", "PageMarginBottom", Int16, &gThumbnailPages.PageMarginBottom, 9, "0"),
    row("ThumbnailPages", "PageZoom", UInt8, &gThumbnailPages.PageZoom, 10, "0"),
    // ExtractVideoFrames
    row("ExtractVideoFrames", "iFormat", Int16, &gExtractVideoFrames.iFormat, 3, "1"),
    row("ExtractVideoFrames", "iJPEGQuality", Int16, &gExtractVideoFrames.iJPEGQuality, 4, "70"),
    row("ExtractVideoFrames", "folderPath", Text, &gExtractVideoFrames.folderPath, 2,
        FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("ExtractVideoFrames", "strCount", Text, &gExtractVideoFrames.strCount, 5, "[Starting 1]"),
    row("ExtractVideoFrames", "bOverwrite", UInt8, &gExtractVideoFrames.bOverwrite, 1, "0"),
    // ExtractMultipage
    row("ExtractMultipage", "folderPath", Text, &gExtractMultipage.folderPath, 2,
        FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("ExtractMultipage", "strCount", Text, &gExtractMultipage.strCount, 3, "[Starting 1]"),
    row("ExtractMultipage", "bOverwrite", UInt8, &gExtractMultipage.bOverwrite, 1, "0"),
    // TIFF2PDF
    row("TIFF2PDF", "SourceFolder", Text, &gTIFF2PDF.SourceFolder, 2, FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("TIFF2PDF", "ConvertedFolder", Text, &gTIFF2PDF.ConvertedFolder, 1, FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("TIFF2PDF", "Overwrite", UInt8, &gTIFF2PDF.Overwrite, 3, "0"),
    // Raw
    row("Raw", "RawFolder", Text, &gRaw.RawFolder, 2, FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("Raw", "ConvertedFolder", Text, &gRaw.ConvertedFolder, 1, FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("Raw", "OuputMode", UInt8, &gRaw.OuputMode, 3, "1"),
    row("Raw", "JPG.iColorDepth", Int32, &gRaw.JPG.iColorDepth, 7, "0"),
    row("Raw", "JPG.iJPGQuality", Int16, &gRaw.JPG.iJPGQuality, 8, "80"),
    row("Raw", "JPG.bEncoding", UInt8, &gRaw.JPG.bEncoding, 6, "0"),
    row("Raw", "Tiff.iCompression", Int16, &gRaw.Tiff.iCompression, 10, "0"),
    row("Raw", "Tiff.iColorDepth", Int16, &gRaw.Tiff.iColorDepth, 9, "0"),
    row("Raw", "DiscardExif", UInt8, &gRaw.DiscardExif, 4, "0"),
    row("Raw", "Overwrite", UInt8, &gRaw.Overwrite, 5, "0"),
    row("Raw", "OpenRaw.iAutoWB", Int32, &gRaw.OpenRaw.iAutoWB, 11, "0"),
    row("Raw", "OpenRaw.sRedM", Float32, &gRaw.OpenRaw.sRedM, 19, "1"),
    row("Raw", "OpenRaw.sBlueM", Float32, &gRaw.OpenRaw.sBlueM, 20, "1"),
    row("Raw", "OpenRaw.sBrightness", Float32, &gRaw.OpenRaw.sBrightness, 18, "1"),
    row("Raw", "OpenRaw.sBlack", Float32, &gRaw.OpenRaw.sBlack, 17, "-1"),
    row("Raw", "OpenRaw.iDocumentMode", Int32, &gRaw.OpenRaw.iDocumentMode, 12, "0"),
    row("Raw", "OpenRaw.iInteroplationQuality", Int32, &gRaw.OpenRaw.iInteroplationQuality, 14,
        "-1"),
    row("Raw", "OpenRaw.iHalfSize", Int32, &gRaw.OpenRaw.iHalfSize, 13, "0"),
    row("Raw", "OpenRaw.sBFDomain", Float32, &gRaw.OpenRaw.sBFDomain, 15, "0"),
    row("Raw", "OpenRaw.sBFRange", Float32, &gRaw.OpenRaw.sBFRange, 16, "0"),
    // AVI
    row("AVI", "iResolution", Int16, &gAVI.iResolution, 3, "3"),
    row("AVI", "iFPS", Int16, &gAVI.iFPS, 2, "1"),
    row("AVI", "bProcessTaskBasket", UInt8, &gAVI.bProcessTaskBasket, 1, "1"),
    row("AVI", "iCodec", Int16, &gAVI.iCodec, 4, "0"),
    // SaveAdvanced
    row("SaveAdvanced", "iFormat", Int16, &gSaveAdvanced.iFormat, 3, "2"),
    row("SaveAdvanced", "iDepth", Int16, &gSaveAdvanced.iDepth, 2, "0"),
    row("SaveAdvanced", "Tiff.iCompression", Int16, &gSaveAdvanced.Tiff.iCompression, 17, "0"),
    row("SaveAdvanced", "Tiff.iColorDepth", Int16, &gSaveAdvanced.Tiff.iColorDepth, 16, "0"),
    row("SaveAdvanced", "GIFF.bCompression", UInt8, &gSaveAdvanced.GIFF.bCompression, 6, "0"),
    row("SaveAdvanced", "GIFF.blnTransparent", UInt8, &gSaveAdvanced.GIFF.blnTransparent, 7, "0"),
    row("SaveAdvanced", "GIFF.lngTransparentColor", Int32, &gSaveAdvanced.GIFF.lngTransparentColor,
        9, "-2147483634"),
    row("SaveAdvanced", "GIFF.iColorDepth", Int32, &gSaveAdvanced.GIFF.iColorDepth, 8, "0"),
    row("SaveAdvanced", "PNG.iColorDepth", Int32, &gSaveAdvanced.PNG.iColorDepth, 14, "0"),
    row("SaveAdvanced", "PNG.bTransparent", UInt8, &gSaveAdvanced.PNG.bTransparent, 13, "0"),
    row("SaveAdvanced", "PNG.lngTransparentColor", Int32, &gSaveAdvanced.PNG.lngTransparentColor,
        15, "-2147483634"),
    row("SaveAdvanced", "JPG.iColorDepth", Int32, &gSaveAdvanced.JPG.iColorDepth, 11, "0"),
    row("SaveAdvanced", "JPG.iJPGQuality", Int16, &gSaveAdvanced.JPG.iJPGQuality, 12, "80"),
    row("SaveAdvanced", "JPG.bEncoding", UInt8, &gSaveAdvanced.JPG.bEncoding, 10, "0"),
    row("SaveAdvanced", "iWidth", Int32, &gSaveAdvanced.iWidth, 5, "9500"),
    row("SaveAdvanced", "iHeight", Int32, &gSaveAdvanced.iHeight, 4, "6000"),
    row("SaveAdvanced", "bView", UInt8, &gSaveAdvanced.bView, 1, "0"),
    // AnimatedGIF
    row("AnimatedGIF", "iColorDepth", Int16, &gAnimatedGIF.iColorDepth, 7, "0"),
    row("AnimatedGIF", "bFrameDelayTechnique", UInt8, &gAnimatedGIF.bFrameDelayTechnique, 2, "0"),
    row("AnimatedGIF", "iGlobalFrameDelay", Int16, &gAnimatedGIF.iGlobalFrameDelay, 1, "100"),
    row("AnimatedGIF", "bUseLZW", UInt8, &gAnimatedGIF.bUseLZW, 5, "0"),
    row("AnimatedGIF", "bAllowTransparency", UInt8, &gAnimatedGIF.bAllowTransparency, 4, "0"),
    row("AnimatedGIF", "lngTransparentColor", Int32, &gAnimatedGIF.lngTransparentColor, 9,
        "-2147483634"),
    row("AnimatedGIF", "iLoopCount", Int16, &gAnimatedGIF.iLoopCount, 8, "0"),
    row("AnimatedGIF", "bProcessTaskBasket", UInt8, &gAnimatedGIF.bProcessTaskBasket, 6, "0"),
    row("AnimatedGIF", "bZoom", UInt8, &gAnimatedGIF.bZoom, 10, "0"),
    row("AnimatedGIF", "bTransparencyTechnique", UInt8, &gAnimatedGIF.bTransparencyTechnique, 3,
        "0"),
    // ASCIIhtml
    row("ASCIIhtml", "folderPath", Text, &gASCIIhtml.folderPath, 1, FirstRun::MyDocuments)
        .rule(FolderRule::MyPictures),
    row("ASCIIhtml", "strPageCaption", Text, &gASCIIhtml.strPageCaption, 2, "Sample"),
    row("ASCIIhtml", "bgColor", Int32, &gASCIIhtml.bgColor, 3, "0"),
    row("ASCIIhtml", "iAlignment", Int16, &gASCIIhtml.iAlignment, 4, "0"),
    row("ASCIIhtml", "iWidth", Int32, &gASCIIhtml.iWidth, 5, "150"),
    row("ASCIIhtml", "iHeight", Int32, &gASCIIhtml.iHeight, 6, "80"),
    row("ASCIIhtml", "MaintainRatio", UInt8, &gASCIIhtml.MaintainRatio, 7, "1"),
    row("ASCIIhtml", "icharMode", Int16, &gASCIIhtml.icharMode, 8, "0"),
    row("ASCIIhtml", "strCustomText", Text, &gASCIIhtml.strCustomText, 9,
        FirstRun::ApplicationTitle),
    row("ASCIIhtml", "iColor", Int16, &gASCIIhtml.iColor, 10, "0"),
    row("ASCIIhtml", "bRed", UInt8, &gASCIIhtml.bRed, 13, "1"),
    row("ASCIIhtml", "bGreen", UInt8, &gASCIIhtml.bGreen, 12, "1"),
    row("ASCIIhtml", "bBlue", UInt8, &gASCIIhtml.bBlue, 11, "1"),
    row("ASCIIhtml", "strFontName", Text, &gASCIIhtml.strFontName, 14, "tahoma"),
    row("ASCIIhtml", "iFontSize", Int16, &gASCIIhtml.iFontSize, 15, "0"),
    row("ASCIIhtml", "iLineHeight", Int16, &gASCIIhtml.iLineHeight, 16, "0"),
    row("ASCIIhtml", "bFontItalic", UInt8, &gASCIIhtml.bFontItalic, 17, "0"),
    row("ASCIIhtml", "bFontBold", UInt8, &gASCIIhtml.bFontBold, 18, "0"),
    row("ASCIIhtml", "bFontUnderline", UInt8, &gASCIIhtml.bFontUnderline, 19, "0"),
    row("ASCIIhtml", "bProcessTaskBasket", UInt8, &gASCIIhtml.bProcessTaskBasket, 20, "1"),
    row("ASCIIhtml", "bShowOutput", UInt8, &gASCIIhtml.bShowOutput, 21, "1"),
    // Album
    row("Album", "Thumbnail.iWidth", Int16, &gAlbum.Thumbnail.iWidth, 24, "150"),
    row("Album", "Thumbnail.iHeight", Int16, &gAlbum.Thumbnail.iHeight, 23, "150"),
    row("Album", "Thumbnail.bResample", UInt8, &gAlbum.Thumbnail.bResample, 19, "1"),
    row("Album", "Thumbnail.iBorder", Int16, &gAlbum.Thumbnail.iBorder, 22, "1"),
    row("Album", "Thumbnail.lngBorderColor", Int32, &gAlbum.Thumbnail.lngBorderColor, 26, "0"),
    row("Album", "Thumbnail.iThumbnailsPerRow", Int16, &gAlbum.Thumbnail.iThumbnailsPerRow, 25,
        "5"),
    row("Album", "Thumbnail.bShowFileName", UInt8, &gAlbum.Thumbnail.bShowFileName, 20, "1"),
    row("Album", "Thumbnail.bShowImageResolution", UInt8, &gAlbum.Thumbnail.bShowImageResolution,
        21, "1"),
    row("Album", "page.bStyle", UInt8, &gAlbum.page.bStyle, 16, "0"),
    row("Album", "page.iImage", Int16, &gAlbum.page.iImage, 17, "0"),
    row("Album", "page.lngPlainBackgroundColor", Int32, &gAlbum.page.lngPlainBackgroundColor, 18,
        "-2147483634"),
    row("Album", "Container.iStyle", Int16, &gAlbum.Container.iStyle, 3, "0"),
    row("Album", "Container.iImage", Int16, &gAlbum.Container.iImage, 2, "0"),
    row("Album", "Container.lngContainerBackgroundColor", Int32,
        &gAlbum.Container.lngContainerBackgroundColor, 5, "-2147483634"),
    row("Album", "Container.iBorderSize", Int16, &gAlbum.Container.iBorderSize, 1, "1"),
    row("Album", "Container.lngBorderColor", Int32, &gAlbum.Container.lngBorderColor, 4, "0"),
    row("Album", "font.strFontName", Text, &gAlbum.font.strFontName, 8, "Arial"),
    row("Album", "font.iSize", Int16, &gAlbum.font.iSize, 6, "2"),
    row("Album", "font.lngForeColor", Int32, &gAlbum.font.lngForeColor, 7, "0"),
    row("Album", "General.strTitle", Text, &gAlbum.General.strTitle, 14, "My Album"),
    row("Album", "General.strFolderPath", Text, &gAlbum.General.strFolderPath, 13,
        FirstRun::MyPictures),
    row("Album", "General.iJPGQuality", Int16, &gAlbum.General.iJPGQuality, 11, "75"),
    row("Album", "General.bJPGProgressive", UInt8, &gAlbum.General.bJPGProgressive, 12, "0"),
    row("Album", "General.bProcessTaskBasket", UInt8, &gAlbum.General.bProcessTaskBasket, 9, "1"),
    row("Album", "General.bShowAlbumWhenDone", UInt8, &gAlbum.General.bShowAlbumWhenDone, 10, "0"),
    row("Album", "metadata.lngForeColor", Int32, &gAlbum.metadata.lngForeColor, 15, "0"),
    // Capture
    row("Capture", "ScreenType", Int16, &gCapture.ScreenType, 1, "0"),
    row("Capture", "GenericName", Text, &gCapture.GenericName, 2, "Captured"),
    row("Capture", "folderPath", Text, &gCapture.folderPath, 3, FirstRun::Captured)
        .rule(FolderRule::Captured),
    // Twain
    row("Twain", "OptionAcquireType", UInt8, &gTwain.OptionAcquireType, 3, "0"),
    row("Twain", "OptionSaveType", UInt8, &gTwain.OptionSaveType, 4, "0"),
    row("Twain", "GenericName", Text, &gTwain.GenericName, 1, "Twain"),
    row("Twain", "singleIndex", Int16, &gTwain.singleIndex, 7, "0"),
    row("Twain", "MultipageIndex", Int16, &gTwain.MultipageIndex, 2, "0"),
    row("Twain", "Overwrite", UInt8, &gTwain.Overwrite, 5, "0"),
    row("Twain", "folderPath", Text, &gTwain.folderPath, 6, FirstRun::Acquired)
        .rule(FolderRule::Acquired),
    // SlideShow
    row("SlideShow", "bgColor", Int32, &gSlideShow.bgColor, 1, "0"),
    row("SlideShow", "Interval", Int16, &gSlideShow.Interval, 2, "3"),
    row("SlideShow", "ProcessTaskBasket", UInt8, &gSlideShow.ProcessTaskBasket, 3, "1"),
    row("SlideShow", "Quality", Int16, &gSlideShow.Quality, 4, "80"),
    // Greeting
    row("Greeting", "ProcessTaskBasket", UInt8, &gGreeting.ProcessTaskBasket, 1, "1"),
    row("Greeting", "Quality", Int16, &gGreeting.Quality, 2, "80"),
    row("Greeting", "Suffix", Text, &gGreeting.Suffix, 5, ""),
    row("Greeting", "Prefix", Text, &gGreeting.Prefix, 4, ""),
    row("Greeting", "Separator1", Text, &gGreeting.Separator1, 11, "_"),
    row("Greeting", "Separator2", Text, &gGreeting.Separator2, 12, "_"),
    row("Greeting", "OptionNaming", Int16, &gGreeting.OptionNaming, 3, "0"),
    row("Greeting", "GenericName", Text, &gGreeting.GenericName, 6, "Sample"),
    row("Greeting", "GenericIdentityToken", Text, &gGreeting.GenericIdentityToken, 7,
        "[Starting 1]"),
    row("Greeting", "OptionDestinationFolder", UInt8, &gGreeting.OptionDestinationFolder, 8, "0"),
    row("Greeting", "DestinationFolderPath", Text, &gGreeting.DestinationFolderPath, 9,
        FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("Greeting", "Overwrite", UInt8, &gGreeting.Overwrite, 10, "1"),
    // ScreenSaver
    row("ScreenSaver", "ProcessTaskBasket", UInt8, &gScreenSaver.ProcessTaskBasket, 1, "1"),
    row("ScreenSaver", "Quality", Int16, &gScreenSaver.Quality, 2, "80"),
    row("ScreenSaver", "Suffix", Text, &gScreenSaver.Suffix, 5, ""),
    row("ScreenSaver", "Prefix", Text, &gScreenSaver.Prefix, 4, ""),
    row("ScreenSaver", "Separator1", Text, &gScreenSaver.Separator1, 11, "_"),
    row("ScreenSaver", "Separator2", Text, &gScreenSaver.Separator2, 12, "_"),
    row("ScreenSaver", "OptionNaming", Int16, &gScreenSaver.OptionNaming, 3, "0"),
    row("ScreenSaver", "GenericName", Text, &gScreenSaver.GenericName, 6, "Sample"),
    row("ScreenSaver", "GenericIdentityToken", Text, &gScreenSaver.GenericIdentityToken, 7,
        "[Starting 1]"),
    row("ScreenSaver", "OptionDestinationFolder", UInt8, &gScreenSaver.OptionDestinationFolder, 8,
        "0"),
    row("ScreenSaver", "DestinationFolderPath", Text, &gScreenSaver.DestinationFolderPath, 9,
        FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("ScreenSaver", "Overwrite", UInt8, &gScreenSaver.Overwrite, 10, "1"),
    // Edit.Filter
    row("Edit.Filter", "SATURATION.iValue", Int16, &gEdit.Filter.SATURATION.iValue, 4, "20"),
    row("Edit.Filter", "Gamma.iValue", Int16, &gEdit.Filter.Gamma.iValue, 1, "25"),
    row("Edit.Filter", "ColorBalance.iValue", Int16, &gEdit.Filter.ColorBalance.iValue, 6, "20"),
    row("Edit.Filter", "HueAdjustment.iValue", Int16, &gEdit.Filter.HueAdjustment.iValue, 5, "20"),
    row("Edit.Filter", "ReduceColors.iValue", Int16, &gEdit.Filter.ReduceColors.iValue, 2, "0"),
    row("Edit.Filter", "ShiftEffect.iValue", Int16, &gEdit.Filter.ShiftEffect.iValue, 3, "10"),
    row("Edit.Filter", "TonesEffect.iValue", Int16, &gEdit.Filter.TonesEffect.iValue, 7, "20"),
    row("Edit.Filter", "BlurHeavy.iValue", Int16, &gEdit.Filter.BlurHeavy.iValue, 8, "1"),
    row("Edit.Filter", "BlurMotion.iValue", Int16, &gEdit.Filter.BlurMotion.iValue, 9, "20"),
    row("Edit.Filter", "BlurFar.iValue", Int16, &gEdit.Filter.BlurFar.iValue, 10, "5"),
    row("Edit.Filter", "BlurRadial.iValue", Int16, &gEdit.Filter.BlurRadial.iValue, 11, "5"),
    row("Edit.Filter", "BlurZoom.iValue", Int16, &gEdit.Filter.BlurZoom.iValue, 12, "10"),
    row("Edit.Filter", "TonesGray.iValue", Int16, &gEdit.Filter.TonesGray.iValue, 13, "10"),
    row("Edit.Filter", "TonesAmbient.iValue", Int16, &gEdit.Filter.TonesAmbient.iValue, 14, "10"),
    row("Edit.Filter", "TonesAmbient.iColor", Int32, &gEdit.Filter.TonesAmbient.iColor, 15,
        "-2147483634"),
    row("Edit.Filter", "TonesAdjustment.iValue", Int16, &gEdit.Filter.TonesAdjustment.iValue, 16,
        "10"),
    row("Edit.Filter", "TonesAdjustment.iColor", Int32, &gEdit.Filter.TonesAdjustment.iColor, 17,
        "-2147483634"),
    row("Edit.Filter", "WaveSimple.iValue", Int16, &gEdit.Filter.WaveSimple.iValue, 25, "5"),
    row("Edit.Filter", "WaveBlock.iValue", Int16, &gEdit.Filter.WaveBlock.iValue, 26, "5"),
    row("Edit.Filter", "WaveCircular.iValue", Int16, &gEdit.Filter.WaveCircular.iValue, 27, "5"),
    row("Edit.Filter", "WaveEnhanced.iValue", Int16, &gEdit.Filter.WaveEnhanced.iValue, 28, "5"),
    row("Edit.Filter", "BordersEmboss.iValue", Int16, &gEdit.Filter.BordersEmboss.iValue, 29, "20"),
    row("Edit.Filter", "BordersNeon.iValue", Int16, &gEdit.Filter.BordersNeon.iValue, 30, "1"),
    row("Edit.Filter", "BordersEdges.iValue", Int16, &gEdit.Filter.BordersEdges.iValue, 31, "20"),
    row("Edit.Filter", "Metallic.iValue", Int16, &gEdit.Filter.Metallic.iValue, 32, "10"),
    row("Edit.Filter", "MetallicGold.iValue", Int16, &gEdit.Filter.MetallicGold.iValue, 33, "10"),
    row("Edit.Filter", "MetallicIce.iValue", Int16, &gEdit.Filter.MetallicIce.iValue, 34, "10"),
    row("Edit.Filter", "Invertion.iValue", Int16, &gEdit.Filter.Invertion.iValue, 35, "50"),
    row("Edit.Filter", "Monochrome.iValue", Int16, &gEdit.Filter.Monochrome.iValue, 36, "10"),
    row("Edit.Filter", "RandomPoints.iValue", Int16, &gEdit.Filter.RandomPoints.iValue, 37, "2"),
    row("Edit.Filter", "RandomPoints.iColor", Int32, &gEdit.Filter.RandomPoints.iColor, 38,
        "-2147483634"),
    row("Edit.Filter", "CanvasAdjustment.iValue", Int16, &gEdit.Filter.CanvasAdjustment.iValue, 39,
        "10"),
    row("Edit.Filter", "TILE.iValue", Int16, &gEdit.Filter.TILE.iValue, 40, "20"),
    row("Edit.Filter", "Fragment.iValue", Int16, &gEdit.Filter.Fragment.iValue, 41, "10"),
    row("Edit.Filter", "Fog.iValue", Int16, &gEdit.Filter.Fog.iValue, 42, "10"),
    row("Edit.Filter", "OilPaint.iValue", Int16, &gEdit.Filter.OilPaint.iValue, 43, "10"),
    row("Edit.Filter", "Rock.iValue", Int16, &gEdit.Filter.Rock.iValue, 18, "1"),
    row("Edit.Filter", "Noise.iValue", Int16, &gEdit.Filter.Noise.iValue, 19, "10"),
    row("Edit.Filter", "FishEye.iValue", Int16, &gEdit.Filter.FishEye.iValue, 20, "50"),
    row("Edit.Filter", "TWIRL.iValue", Int16, &gEdit.Filter.TWIRL.iValue, 21, "10"),
    row("Edit.Filter", "swirl.iValue", Int16, &gEdit.Filter.swirl.iValue, 22, "10"),
    row("Edit.Filter", "Cylindrical.iValue", Int16, &gEdit.Filter.Cylindrical.iValue, 23, "10"),
    row("Edit.Filter", "Mosaic.iValue", Int16, &gEdit.Filter.Mosaic.iValue, 24, "20"),
    // Edit
    row("Edit", "Resize.OptionType", UInt8, &gEdit.Resize.OptionType, 27, "0"),
    row("Edit", "Resize.RetainRatio", UInt8, &gEdit.Resize.RetainRatio, 30, "1"),
    row("Edit", "Resize.Resample", UInt8, &gEdit.Resize.Resample, 29, "0"),
    row("Edit", "Resize.percentage", Int16, &gEdit.Resize.percentage, 28, "50"),
    row("Edit", "Canvas.BackColor", Int32, &gEdit.Canvas.BackColor, 2, "-2147483634"),
    row("Edit", "Canvas.Top", Int16, &gEdit.Canvas.Top, 3, "10"),
    row("Edit", "Canvas.Left", Int16, &gEdit.Canvas.Left, 4, "10"),
    row("Edit", "Canvas.Right", Int16, &gEdit.Canvas.Right, 5, "10"),
    row("Edit", "Canvas.Bottom", Int16, &gEdit.Canvas.Bottom, 6, "10"),
    row("Edit", "Rotate.Degree", Int16, &gEdit.Rotate.Degree, 32, "0"),
    row("Edit", "Rotate.Resample", UInt8, &gEdit.Rotate.Resample, 33, "0"),
    row("Edit", "Rotate.BackColor", Int32, &gEdit.Rotate.BackColor, 31, "-2147483634"),
    row("Edit", "Contrast.Value", Int16, &gEdit.Contrast.Value, 23, "50"),
    row("Edit", "Contrast.AllowRed", UInt8, &gEdit.Contrast.AllowRed, 22, "1"),
    row("Edit", "Contrast.AllowGreen", UInt8, &gEdit.Contrast.AllowGreen, 21, "1"),
    row("Edit", "Contrast.AllowBlue", UInt8, &gEdit.Contrast.AllowBlue, 20, "1"),
    row("Edit", "Brightness.Value", Int16, &gEdit.Brightness.Value, 19, "50"),
    row("Edit", "Brightness.AllowRed", UInt8, &gEdit.Brightness.AllowRed, 18, "1"),
    row("Edit", "Brightness.AllowGreen", UInt8, &gEdit.Brightness.AllowGreen, 17, "1"),
    row("Edit", "Brightness.AllowBlue", UInt8, &gEdit.Brightness.AllowBlue, 16, "1"),
    row("Edit", "Blur.Value", Int16, &gEdit.Blur.Value, 1, "1"),
    row("Edit", "Sharpen.Value", UInt8, &gEdit.Sharpen.Value, 34, "1"),
    row("Edit", "Crop.OptionType", UInt8, &gEdit.Crop.OptionType, 24, "1"),
    row("Edit", "Crop.RegionType", UInt8, &gEdit.Crop.RegionType, 25, "0"),
    row("Edit", "Text.Text", Text, &gEdit.Text.Text, 45, "Sample"),
    row("Edit", "Text.AllowTransparent", UInt8, &gEdit.Text.AllowTransparent, 38, "1"),
    row("Edit", "Text.Backgroundcolor", Int32, &gEdit.Text.Backgroundcolor, 40, "-2147483634"),
    row("Edit", "Text.Filter", Int16, &gEdit.Text.Filter, 41, "0"),
    row("Edit", "Text.TextPosition", Int16, &gEdit.Text.TextPosition, 48, "0"),
    row("Edit", "Text.fontFamily", Int16, &gEdit.Text.fontFamily, 43, "0"),
    row("Edit", "Text.Fontsize", Int16, &gEdit.Text.Fontsize, 44, "14"),
    row("Edit", "Text.FontColor", Int32, &gEdit.Text.FontColor, 42, "-2147483640"),
    row("Edit", "Text.AllowFontBold", UInt8, &gEdit.Text.AllowFontBold, 35, "0"),
    row("Edit", "Text.AllowFontItalic", UInt8, &gEdit.Text.AllowFontItalic, 36, "0"),
    row("Edit", "Text.AllowFontUnderline", UInt8, &gEdit.Text.AllowFontUnderline, 37, "0"),
    row("Edit", "Text.Angle", Int16, &gEdit.Text.Angle, 39, "0"),
    row("Edit", "Text.OptTextAlignment", UInt8, &gEdit.Text.OptTextAlignment, 46, "0"),
    row("Edit", "Text.OptTextOrientation", UInt8, &gEdit.Text.OptTextOrientation, 47, "0"),
    row("Edit", "Flip.OptionType", UInt8, &gEdit.Flip.OptionType, 26, "0"),
    row("Edit", "Watermark.AllowTransparent", UInt8, &gEdit.Watermark.AllowTransparent, 49, "1"),
    row("Edit", "Watermark.Style", Int16, &gEdit.Watermark.Style, 52, "0"),
    row("Edit", "Watermark.Backgroundcolor", Int32, &gEdit.Watermark.Backgroundcolor, 50,
        "-2147483639"),
    row("Edit", "Watermark.Transparency", Int16, &gEdit.Watermark.Transparency, 53, "50"),
    row("Edit", "Watermark.lastFile", Text, &gEdit.Watermark.lastFile, 51, ""),
    row("Edit", "Frame.Style", UInt8, &gEdit.Frame.Style, 10, "0"),
    row("Edit", "Frame.FrameSize", Int16, &gEdit.Frame.FrameSize, 9, "20"),
    row("Edit", "Frame.FrameColor", Int32, &gEdit.Frame.FrameColor, 7, "-2147483634"),
    row("Edit", "Frame.FrameImage", Int16, &gEdit.Frame.FrameImage, 8, "0"),
    row("Edit", "Frame.ResizeCanvas", UInt8, &gEdit.Frame.ResizeCanvas, 11, "1"),
    row("Edit", "Mask.MaskIndex", Int16, &gEdit.Mask.MaskIndex, 14, "0"),
    row("Edit", "Mask.AllowTransparent", UInt8, &gEdit.Mask.AllowTransparent, 13, "1"),
    row("Edit", "Mask.Transparency", Int16, &gEdit.Mask.Transparency, 15, "0"),
    row("Edit", "Shadow.ShadowIndex", Int16, &gEdit.Shadow.ShadowIndex, 12, "0"),
    // SavePreview
    row("SavePreview", "sFormatExt", Text, &gSavePreview.sFormatExt, 22, "tif"),
    row("SavePreview", "iFormat.JPG.iColorDepth", Int32, &gSavePreview.iFormat.JPG.iColorDepth, 6,
        "0"),
    row("SavePreview", "iFormat.JPG.iJPGQuality", Int16, &gSavePreview.iFormat.JPG.iJPGQuality, 7,
        "80"),
    row("SavePreview", "iFormat.JPG.bEncoding", UInt8, &gSavePreview.iFormat.JPG.bEncoding, 5, "0"),
    row("SavePreview", "iFormat.JPG2000.bCompression", UInt8,
        &gSavePreview.iFormat.JPG2000.bCompression, 8, "1"),
    row("SavePreview", "iFormat.JPG2000.iJPG2000Quality", Int16,
        &gSavePreview.iFormat.JPG2000.iJPG2000Quality, 9, "20"),
    row("SavePreview", "iFormat.GIFF.bCompression", UInt8, &gSavePreview.iFormat.GIFF.bCompression,
        1, "0"),
    row("SavePreview", "iFormat.GIFF.blnTransparent", UInt8,
        &gSavePreview.iFormat.GIFF.blnTransparent, 2, "0"),
    row("SavePreview", "iFormat.GIFF.lngTransparentColor", Int32,
        &gSavePreview.iFormat.GIFF.lngTransparentColor, 4, "-2147483634"),
    row("SavePreview", "iFormat.GIFF.iColorDepth", Int32, &gSavePreview.iFormat.GIFF.iColorDepth, 3,
        "1"),
    row("SavePreview", "iFormat.PNG.iColorDepth", Int32, &gSavePreview.iFormat.PNG.iColorDepth, 11,
        "0"),
    row("SavePreview", "iFormat.PNG.bTransparent", UInt8, &gSavePreview.iFormat.PNG.bTransparent,
        10, "0"),
    row("SavePreview", "iFormat.PNG.lngTransparentColor", Int32,
        &gSavePreview.iFormat.PNG.lngTransparentColor, 12, "-2147483634"),
    row("SavePreview", "iFormat.PNM.bType", UInt8, &gSavePreview.iFormat.PNM.bType, 13, "1"),
    row("SavePreview", "iFormat.Tiff.iCompression", Int16, &gSavePreview.iFormat.Tiff.iCompression,
        15, "0"),
    row("SavePreview", "iFormat.Tiff.iColorDepth", Int16, &gSavePreview.iFormat.Tiff.iColorDepth,
        14, "0"),
    row("SavePreview", "iFormat.Ico.iColorDepth", Int16, &gSavePreview.iFormat.Ico.iColorDepth, 16,
        "0"),
    row("SavePreview", "iFormat.Ico.iSize", Int16, &gSavePreview.iFormat.Ico.iSize, 17, "3"),
    row("SavePreview", "iFormat.Ico.iCustomWidth", Int16, &gSavePreview.iFormat.Ico.iCustomWidth,
        19, "255"),
    row("SavePreview", "iFormat.Ico.iCustomHeight", Int16, &gSavePreview.iFormat.Ico.iCustomHeight,
        18, "255"),
    row("SavePreview", "iFormat.Ico.bResizeFit", UInt8, &gSavePreview.iFormat.Ico.bResizeFit, 20,
        "1"),
    row("SavePreview", "iFormat.Ico.bResample", UInt8, &gSavePreview.iFormat.Ico.bResample, 21,
        "1"),
    row("SavePreview", "bProcessTaskBasket", UInt8, &gSavePreview.bProcessTaskBasket, 23, "1"),
    row("SavePreview", "bAppendMode", UInt8, &gSavePreview.bAppendMode, 24, "0"),
    row("SavePreview", "bOutputMode", UInt8, &gSavePreview.bOutputMode, 25, "0"),
    // SaveSingle.tSetting
    row("SaveSingle.tSetting", "JPG.iColorDepth", Int32, &gSaveSingle.tSetting.JPG.iColorDepth, 7,
        "0"),
    row("SaveSingle.tSetting", "JPG.iJPGQuality", Int16, &gSaveSingle.tSetting.JPG.iJPGQuality, 6,
        "80"),
    row("SaveSingle.tSetting", "JPG.bEncoding", UInt8, &gSaveSingle.tSetting.JPG.bEncoding, 5, "0"),
    row("SaveSingle.tSetting", "JPG2000.bCompression", UInt8,
        &gSaveSingle.tSetting.JPG2000.bCompression, 8, "1"),
    row("SaveSingle.tSetting", "JPG2000.iJPG2000Quality", Int16,
        &gSaveSingle.tSetting.JPG2000.iJPG2000Quality, 9, "20"),
    row("SaveSingle.tSetting", "GIFF.bCompression", UInt8, &gSaveSingle.tSetting.GIFF.bCompression,
        1, "0"),
    row("SaveSingle.tSetting", "GIFF.blnTransparent", UInt8,
        &gSaveSingle.tSetting.GIFF.blnTransparent, 2, "0"),
    row("SaveSingle.tSetting", "GIFF.lngTransparentColor", Int32,
        &gSaveSingle.tSetting.GIFF.lngTransparentColor, 3, "-2147483634"),
    row("SaveSingle.tSetting", "GIFF.iColorDepth", Int32, &gSaveSingle.tSetting.GIFF.iColorDepth, 4,
        "1"),
    row("SaveSingle.tSetting", "PNG.iColorDepth", Int32, &gSaveSingle.tSetting.PNG.iColorDepth, 12,
        "0"),
    row("SaveSingle.tSetting", "PNG.bTransparent", UInt8, &gSaveSingle.tSetting.PNG.bTransparent,
        11, "0"),
    row("SaveSingle.tSetting", "PNG.lngTransparentColor", Int32,
        &gSaveSingle.tSetting.PNG.lngTransparentColor, 10, "-2147483634"),
    row("SaveSingle.tSetting", "PNM.bType", UInt8, &gSaveSingle.tSetting.PNM.bType, 13, "0"),
    row("SaveSingle.tSetting", "PNM.iColorDepth", Int32, &gSaveSingle.tSetting.PNM.iColorDepth, 14,
        "0"),
    row("SaveSingle.tSetting", "Tiff.iCompression", Int16, &gSaveSingle.tSetting.Tiff.iCompression,
        15, "0"),
    row("SaveSingle.tSetting", "Tiff.iColorDepth", Int16, &gSaveSingle.tSetting.Tiff.iColorDepth,
        16, "0"),
    row("SaveSingle.tSetting", "BMP.iColorDepth", Int32, &gSaveSingle.tSetting.BMP.iColorDepth, 17,
        "0"),
    row("SaveSingle.tSetting", "TGA.iColorDepth", Int32, &gSaveSingle.tSetting.TGA.iColorDepth, 21,
        "0"),
    row("SaveSingle.tSetting", "PCX.iColorDepth", Int32, &gSaveSingle.tSetting.PCX.iColorDepth, 18,
        "0"),
    row("SaveSingle.tSetting", "PDF.iColorDepth", Int32, &gSaveSingle.tSetting.PDF.iColorDepth, 19,
        "0"),
    row("SaveSingle.tSetting", "SGI.iColorDepth", Int32, &gSaveSingle.tSetting.SGI.iColorDepth, 20,
        "0"),
    row("SaveSingle.tSetting", "Ico.iColorDepth", Int16, &gSaveSingle.tSetting.Ico.iColorDepth, 22,
        "0"),
    row("SaveSingle.tSetting", "Ico.iSize", Int16, &gSaveSingle.tSetting.Ico.iSize, 23, "3"),
    row("SaveSingle.tSetting", "Ico.iCustomWidth", Int16, &gSaveSingle.tSetting.Ico.iCustomWidth,
        25, "255"),
    row("SaveSingle.tSetting", "Ico.iCustomHeight", Int16, &gSaveSingle.tSetting.Ico.iCustomHeight,
        24, "255"),
    row("SaveSingle.tSetting", "Ico.bResizeFit", UInt8, &gSaveSingle.tSetting.Ico.bResizeFit, 26,
        "1"),
    row("SaveSingle.tSetting", "Ico.bResample", UInt8, &gSaveSingle.tSetting.Ico.bResample, 27,
        "1"),
    // SaveSingle
    row("SaveSingle", "iFileFormat", Int16, &gSaveSingle.iFileFormat, 1, "2"),
    row("SaveSingle", "Suffix", Text, &gSaveSingle.Suffix, 4, ""),
    row("SaveSingle", "Prefix", Text, &gSaveSingle.Prefix, 3, ""),
    row("SaveSingle", "Separator1", Text, &gSaveSingle.Separator1, 16, "_"),
    row("SaveSingle", "Separator2", Text, &gSaveSingle.Separator2, 17, "_"),
    row("SaveSingle", "OptionNaming", Int16, &gSaveSingle.OptionNaming, 2, "0"),
    row("SaveSingle", "GenericName", Text, &gSaveSingle.GenericName, 5, "Sample"),
    row("SaveSingle", "GenericIdentityToken", Text, &gSaveSingle.GenericIdentityToken, 6,
        "[Starting 1]"),
    row("SaveSingle", "OptionDestinationFolder", UInt8, &gSaveSingle.OptionDestinationFolder, 7,
        "0"),
    row("SaveSingle", "DestinationFolderPath", Text, &gSaveSingle.DestinationFolderPath, 8,
        FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("SaveSingle", "Overwrite", UInt8, &gSaveSingle.Overwrite, 9, "1"),
    row("SaveSingle", "save", Boolean, &gSaveSingle.save, 10, "False"),
    row("SaveSingle", "ImportIPTC", UInt8, &gSaveSingle.ImportIPTC, 15, "0"),
    row("SaveSingle", "ImportEXIF", UInt8, &gSaveSingle.ImportEXIF, 14, "0"),
    row("SaveSingle", "IPTCFile", Text, &gSaveSingle.IPTCFile, 13, ""),
    row("SaveSingle", "EXIFFile", Text, &gSaveSingle.EXIFFile, 12, ""),
    row("SaveSingle", "ProcessEditingList", UInt8, &gSaveSingle.ProcessEditingList, 11, "1"),
    row("SaveSingle", "iWorkers", Int16, &gSaveSingle.iWorkers, 18, "0"),
    // General
    row("General", "allowTip", UInt8, &gGeneral.allowTip, 1, "1"),
    // Window
    row("Window", "Width", Int32, &gWindow.Width, 1, FirstRun::WindowWidth),
    row("Window", "Height", Int32, &gWindow.Height, 2, FirstRun::WindowHeight),
    row("Window", "State", UInt8, &gWindow.State, 3, "0"),
    // Browse
    row("Browse", "browsePath", Text, &gBrowse.browsePath, 1, FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    // Preview
    row("Preview", "fit", Int16, &gPreview.fit, 2, "0"),
    row("Preview", "viewType", UInt8, &gPreview.viewType, 1, "1"),
    row("Preview", "iFormat", Int16, &gPreview.iFormat, 3, "2"),
    // Divider
    row("Divider", "mainContainer", Int16, &gDivider.mainContainer, 1, "70"),
    row("Divider", "rightContainer", Int16, &gDivider.rightContainer, 2, "30"),
    row("Divider", "leftContainer", Int16, &gDivider.leftContainer, 3, "50"),
    row("Divider", "viewContainer", Int16, &gDivider.viewContainer, 4, "50"),
    // Folder
    row("Folder", "view", Int32, &gFolder.view, 11, "0"),
    row("Folder", "columnWidth1", Int16, &gFolder.columnWidth1, 1, "100"),
    row("Folder", "columnWidth2", Int16, &gFolder.columnWidth2, 2, "100"),
    row("Folder", "columnWidth3", Int16, &gFolder.columnWidth3, 3, "100"),
    row("Folder", "columnWidth4", Int16, &gFolder.columnWidth4, 4, "100"),
    row("Folder", "columnWidth5", Int16, &gFolder.columnWidth5, 5, "100"),
    row("Folder", "columnWidth6", Int16, &gFolder.columnWidth6, 6, "100"),
    row("Folder", "columnWidth7", Int16, &gFolder.columnWidth7, 7, "100"),
    row("Folder", "columnWidth8", Int16, &gFolder.columnWidth8, 8, "100"),
    row("Folder", "ThumbnailWidth", Int16, &gFolder.ThumbnailWidth, 10, "55"),
    row("Folder", "ThumbnailHeight", Int16, &gFolder.ThumbnailHeight, 9, "40"),
    row("Folder", "FileSize", UInt8, &gFolder.FileSize, 12, "0"),
    row("Folder", "ShowGrid", UInt8, &gFolder.ShowGrid, 13, "0"),
    // Queue
    row("Queue", "columnWidth1", Int16, &gQueue.columnWidth1, 2, "100"),
    row("Queue", "columnWidth2", Int16, &gQueue.columnWidth2, 3, "100"),
    row("Queue", "columnWidth3", Int16, &gQueue.columnWidth3, 4, "100"),
    row("Queue", "columnWidth4", Int16, &gQueue.columnWidth4, 5, "100"),
    row("Queue", "columnWidth5", Int16, &gQueue.columnWidth5, 6, "100"),
    row("Queue", "ThumbnailWidth", Int16, &gQueue.ThumbnailWidth, 9, "55"),
    row("Queue", "ThumbnailHeight", Int16, &gQueue.ThumbnailHeight, 10, "40"),
    row("Queue", "Compression", Int32, &gQueue.Compression, 7, "0"),
    row("Queue", "colorFormat", Int32, &gQueue.colorFormat, 1, "0"),
    row("Queue", "savedPath", Text, &gQueue.savedPath, 8, FirstRun::MyPictures)
        .rule(FolderRule::MyPictures),
    row("Queue", "ShowGrid", UInt8, &gQueue.ShowGrid, 11, "0"),
    // metadata
    row("metadata", "EXIFcolumnWidth1", Int16, &gMetadata.EXIFcolumnWidth1, 1, "100"),
    row("metadata", "EXIFcolumnWidth2", Int16, &gMetadata.EXIFcolumnWidth2, 2, "200"),
    row("metadata", "IPTCcolumnWidth1", Int16, &gMetadata.IPTCcolumnWidth1, 3, "100"),
    row("metadata", "IPTCcolumnWidth2", Int16, &gMetadata.IPTCcolumnWidth2, 4, "200"),
    row("metadata", "ShowGrid", UInt8, &gMetadata.ShowGrid, 5, "0"),
};

// Works in two passes. The first walks the table and opens a section whenever the name changes,
// collecting the rows in table order; the second sorts each section's rows by saving place and
// then derives the loading order from that result. The sections themselves are never sorted, so
// they keep the order in which the table first names them: Print comes first and metadata last.
// Each section ends up with two lists of the same rows, which differ only in their order.
std::vector<SettingsSection> buildSections() {
    std::vector<SettingsSection> sections;
    // The reference matters: the address of d is kept below, and it must be the address of the row
    // in kSettings. With a copy as the loop variable, the stored pointers would refer to an object
    // that is gone after each turn of the loop.
    for (const SettingDescriptor& d : kSettings) {
        // Only the section opened last is compared, so the rows of a section must stand together
        // in the table; a row placed further down would open a second section of the same name.
        // The test for an empty list comes first because back() may not be called on an empty
        // vector. The names are compared as text, since equal string literals need not share an
        // address. The whole name counts, so "Edit.Filter" and "Edit" are two sections, each with
        // places of its own starting at 1, and so are "SaveSingle.tSetting" and "SaveSingle".
        if (sections.empty() || std::strcmp(sections.back().name, d.section) != 0)
            sections.push_back({d.section, {}, {}});
        // At this point back() is the row's own section, either matched or just opened. The
        // pointer leads into kSettings, which lives as long as the program and never moves, so it
        // stays good when the vector of sections grows and moves its elements, and also after that
        // vector is returned.
        sections.back().saveOrder.push_back(&d);
    }
    // Sorting waits until the grouping is complete, because a section's last row in the table may
    // have an early place. In Print, the row for PrintCentre is the tenth and last but has place
    // 1. The reference is needed for the sorted lists to remain in the section.
    for (SettingsSection& s : sections) {
        // Sorts the pointers by the order field of the rows they point to; the table is not
        // touched. This sort gives no promise about rows with equal places, so the places within a
        // section must differ for the order to be defined. Print's rows stand in the table with
        // the places 4, 8, 10, 5, 6, 3, 9, 7, 2, 1, and come out as PrintCentre, PrintFit,
        // PrintCopies, PrinterIndex and so on up to PrintUnits at 10.
        std::ranges::sort(s.saveOrder, {}, &SettingDescriptor::order);
        // Copied after the sort on purpose: the loading order starts from the saving order, not
        // from the table's. For a section whose rows have no loading place of their own this copy
        // is already the final result, and the sort that follows leaves it as it is.
        s.loadOrder = s.saveOrder;
        // The sort is stable because two rows may meet on the same key when only one of them has a
        // loading place of its own. Say one row has order 2 and no loading place, and another has
        // order 3 and loading place 2: both have the key 2, and the first stays ahead because it
        // was ahead in the saving order. An unstable sort would leave their order open.
        std::ranges::stable_sort(s.loadOrder, {}, [](const SettingDescriptor* d) {
            // A loadOrder of 0 means that the row has no loading place of its own and falls back
            // on its saving place, which is why real places begin at 1. The two kinds of number
            // share one scale within the section. With order 3 and loadOrder 2 the key is 2; with
            // order 3 and loadOrder 0 it is 3. When one row of a section is given a loading place,
            // check where that leaves its neighbours, as they are not renumbered.
            return d->loadOrder != 0 ? d->loadOrder : d->order;
        });
    }
    return sections;
}

}  // namespace

// Gives the rows in the order they are written in the table, which is neither the saving nor the
// loading order: Print begins here with PrinterIndex, whose saving place is 4. It suits code that
// looks at the settings without caring for their order; where order matters, use
// settingsSections() or settingsInSaveOrder(). Nothing is built or allocated, so it may be called
// at any time, even while other static objects are being initialised.
std::span<const SettingDescriptor> settingsCatalogue() {
    // The span takes its length from the array itself, so there is no row count to keep up to date
    // when the table changes. It refers to the table and does not own it, which is fine to keep
    // because the table lasts as long as the program.
    return kSettings;
}

// Gives the sections with their rows in both orders, for code that handles one section at a time.
// Callers get a reference to the one shared list and cannot change it, but the rows' member
// pointers still lead to the live records, so writing through them changes the settings. The list
// says nothing about current values and does not go out of date when those change.
const std::vector<SettingsSection>& settingsSections() {
    // Built at the first call and kept, which is enough because the table it is made from is
    // constant. The language guarantees that a local static is initialised once even if several
    // threads arrive together; the others wait until it is ready. If building throws, for instance
    // for lack of memory, the static counts as not initialised and the next call tries again.
    static const std::vector<SettingsSection> sections = buildSections();
    return sections;
}

// Gives all rows as one flat list: section after section in table order, and by saving place
// within each. The places are not compared across sections, as each section counts from 1; a
// single sort of the whole table by order would mix the first rows of all sections. It holds as
// many rows as settingsCatalogue(), in a different order. There is no such flat list for loading;
// that order is found in each section's loadOrder.
const std::vector<const SettingDescriptor*>& settingsInSaveOrder() {
    // The lambda is called on the spot, so the list can be filled by a loop and still be const
    // afterwards, and the filling falls under the same once-only initialisation as the static
    // itself.
    static const std::vector<const SettingDescriptor*> rows = [] {
        std::vector<const SettingDescriptor*> all;
        // The call to settingsSections() builds the sections if nobody has asked for them yet, so
        // there is no order of calls to observe. Appending keeps each section's sorted run whole:
        // Print fills the first ten positions, PrintCentre to PrintUnits, and the eleventh is
        // DiscardEXIF, which has place 1 in JPEGFromRAW. The pointers copied here lead straight to
        // the table, so this list does not depend on the sections' vectors once it is made.
        for (const SettingsSection& s : settingsSections())
            all.insert(all.end(), s.saveOrder.begin(), s.saveOrder.end());
        // Returned by value into the static without copying the rows' pointers one by one, since a
        // local vector is moved or built in place.
        return all;
    }();
    return rows;
}

}  // namespace pixmoor::settings
