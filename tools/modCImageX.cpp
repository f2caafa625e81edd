/*
 * Maps the EXIF tags a graphic engine reports for camera RAW files to display labels and EXIF
 * attribute names, and uses that mapping in two ways: to copy values into an image box, or to show
 * them in a list view. Both paths first have the engine read the file, then ask it for one tag
 * after another in table order, skipping blank answers. The tables are shared state that must be
 * filled before either path runs; with empty tables both finish without an error and without
 * output. Copying uses the main table alone, while listing adds a maker table picked from the file
 * name.
 */
#include "tools/modCImageX.h"

#include "batch/BatchImageBox.h"
#include "batch/loading/modGraphicEngine.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"

namespace pixmoor::modCImageX {

// Read by both the copy and the list code, and written here only by subInitRawExifTables.
RawExifTagTables RawExifTags;
// Set only by subListRawExif; copying EXIF into a box leaves it as it was.
std::int32_t glngRawExifCount = 0;

// Each table is assigned as a whole rather than appended to, so a repeated call cannot double the
// rows. Row order matters: it is the order of the list rows and of the attribute writes.
void subInitRawExifTables() {
    // The three strings of a row are not interchangeable: the first is the key for the engine, the
    // second is only shown, the third is the key for the box. They can differ widely, as in
    // "Main.Author", shown as "Image Author" and stored as "Artist".
    RawExifTags.Main = {
        {"Main.Desc", "Image Description", "ImageDescription"},
        {"Main.Make", "Camera Make", "Make"},
        {"Main.Model", "Camera Model", "Model"},
        {"Main.Ori", "Orientation", "Orientation"},
        {"Main.XRes", "X Resolution", "XResolution"},
        {"Main.YRes", "Y Resolution", "YResolution"},
        {"Main.ResUnit", "Resolution Unit", "ResolutionUnit"},
        {"Main.Software", "Camera Software", "Software"},
        {"Main.ModTime", "Last Modification", "LastModification"},
        {"Main.WPoint", "White Point", "WhitePoint"},
        {"Main.PrimChr", "Primary Chromaticities", "PrimaryChromaticities"},
        {"Main.YCbCrCoef", "YCbCrCoefficients", "YCbCrCoefficients"},
        {"Main.YCbCrPos", "YCbCrPositioning", "YCbCrPositioning"},
        {"Main.RefBW", "Reference Black/White point", "ReferenceBlackWhite"},
        {"Main.Copy", "Copyright", "Copyright"},
        {"Main.ExifOffset", "Sub IFD Offset", "ExifOffset"},
        {"Main.Title", "Image Title", "ImageTitle"},
        {"Main.Comments", "Image Comments", "ImageComments"},
        {"Main.Author", "Image Author", "Artist"},
        {"Main.Keywords", "Image Keywords", "ImageKeywords"},
        {"Main.Subject", "Image Subject", "ImageSubject"},
        {"Sub.s", "Exposure Time", "ExposureTime"},
        {"Sub.f", "F-Stop", "FNumber"},
        {"Sub.prog", "Program", "ExposureProgram"},
        {"Sub.iso", "Equivalent ISO speed", "ISOSpeedRatings"},
        {"Sub.ExifVer", "Exif Version", "ExifVersion"},
        {"Sub.OrigTime", "Original Time", "DateTimeOriginal"},
        {"Sub.DigTime", "Digitized Time", "DateTimeDigitized"},
        {"Sub.CompConfig", "Components Configuration", "ComponentsConfiguration"},
        {"Sub.bpp", "Average compression ratio", "CompressedBitsPerPixel"},
        {"Sub.sa", "Shutter Speed APEX", "ShutterSpeedValue"},
        {"Sub.aa", "Aperture APEX", "ApertureValue"},
        {"Sub.ba", "Brightness APEX", "BrightnessValue"},
        {"Sub.eba", "Exposure Bias APEX", "ExposureBiasValue"},
        {"Sub.maa", "Maximum Aperture APEX", "MaxApertureValue"},
        {"Sub.dist", "Subject Distance", "SubjectDistance"},
        {"Sub.meter", "Metering Mode", "MeteringMode"},
        {"Sub.ls", "Light Source", "LightSource"},
        {"Sub.flash", "Flash Used", "Flash"},
        {"Sub.focal", "Focal Length", "FocalLength"},
        {"Sub.Maker", "Maker Note", "MakerNote"},
        {"Sub.User", "User Comment", "UserComment"},
        {"Sub.sTime", "Subsecond Time", "SubSecTime"},
        {"Sub.sOrigTime", "Subsecond Original Time", "SubSecTimeOriginal"},
        {"Sub.sDigTime", "Subsecond Digitized Time", "SubSecTimeDigitized"},
        {"Sub.flashpix", "Flash Pix Version", "FlashPixVersion"},
        {"Sub.ColorSpace", "Color Space", "ColorSpace"},
        {"Sub.Width", "Image Width", "PixelXDimension"},
        {"Sub.Height", "Image Height", "PixelYDimension"},
        {"Sub.SndFile", "Sound File", "RelatedAudioFile"},
        {"Sub.ExitIntOff", "Exif Interoperability Offset", "InteroperabilityOffset"},
        {"Sub.FPXRes", "Focal Plan X Resolution", "FocalPlaneXResolution"},
        {"Sub.FPYRes", "Focal Plan Y Resolution", "FocalPlaneYResolution"},
        {"Sub.FPResUnit", "Focal Plan Unit", "FocalPlaneResolutionUnit"},
        {"Sub.ExpIndex", "Exposure Index", "ExposureIndex"},
        {"Sub.SenseMethod", "Sensing Method", "SensingMethod"},
        {"Sub.FileSource", "File Source", "FileSource"},
        {"Sub.SceneType", "Scene Type", "SceneType"},
        {"Sub.CFAPat", "CFA Pattern", "CFAPattern"},
    };
    RawExifTags.Nikon = {
        {"Nikon.ISO", "Nikon ISO Setting"},
        {"Nikon.Color", "Nikon Color Mode"},
        {"Nikon.Quality", "Nikon Quality"},
        {"Nikon.WhiteBal", "Nikon White Balance"},
        {"Nikon.Sharp", "Nikon Image Sharpening"},
        {"Nikon.Focus", "Nikon Focus Mode"},
        {"Nikon.Flash", "Nikon Flash"},
        {"Nikon.FlashMode", "Nikon Flash Mode"},
        {"Nikon.ISOSel", "Nikon ISO Selection"},
        {"Nikon.ImgAdjust", "Nikon Image Adjustment"},
        {"Nikon.Adapter", "Nikon Adapter Setting"},
        {"Nikon.Lens", "Nikon Lens"},
        {"Nikon.ManFocus", "Nikon Manual Focus Distance"},
        {"Nikon.DigZoom", "Nikon Digital Zoom"},
        {"Nikon.AFPos", "Nikon Auto Focus Position"},
    };
    RawExifTags.Olympus = {
        {"Oly.SpcMode", "Olympus Special Mode"}, {"Oly.Quality", "Olympus JPG Quality"},
        {"Oly.Macro", "Olympus Macro"},          {"Oly.DigZoom", "Olympus Digital Zoom"},
        {"Oly.Software", "Olympus Software"},    {"Oly.CameraID", "Olympus Camera ID"},
        {"Oly.Flash", "Olympus Flash Mode"},     {"Oly.Sharp", "Olympus Sharpness Mode"},
        {"Oly.SharpScale", "Olympus Sharpness"},
    };
    // Labels need not be unique, since lookups go by engine tag: "Canon.Focus" and
    // "Canon.FocusMode" are both shown as "Canon Focus Mode", so a file with both gets two rows of
    // that name.
    RawExifTags.Canon = {
        {"Canon.Set1", "Canon Settings 1"},
        {"Canon.Set2", "Canon Settings 2"},
        {"Canon.ImageType", "Canon Image Type"},
        {"Canon.Software", "Canon Firmware Version"},
        {"Canon.ImageNo", "Canon Image Number"},
        {"Canon.Owner", "Canon Owner Name"},
        {"Canon.SerialNo", "Canon Serial Number"},
        {"Canon.CustomFnc", "Canon Custom Functions"},
        {"Canon.Macro", "Canon Macro Mode"},
        {"Canon.Flash", "Canon Flash Mode"},
        {"Canon.Focus", "Canon Focus Mode"},
        {"Canon.Shoot", "Canon Easy Shooting Mode"},
        {"Canon.Contrast", "Canon Contrast Setting"},
        {"Canon.Saturation", "Canon Saturation Setting"},
        {"Canon.Sharpness", "Canon Sharpness Setting"},
        {"Canon.AFPoint", "Canon AutoFocus Point"},
        {"Canon.ExpMode", "Canon Exposure Mode"},
        {"Canon.FlashDet", "Canon Flash Details"},
        {"Canon.FocusMode", "Canon Focus Mode"},
        {"Canon.WhiteBal", "Canon White Balance"},
        {"Canon.FlashBias", "Canon Flash Bias"},
        {"Canon.SubjectDist", "Canon Subject Distance"},
    };
}

namespace {

// Appends a row for each entry of the table that the engine reports with a text.
template <typename Row>
void listRawExifRows(const graphicengine::GraphicEngine& engine, const std::vector<Row>& table,
                     ui::ListView& list) {
    // The engine is asked by tag alone, so the caller must have had it read the wanted file
    // beforehand.
    for (const Row& row : table) {
        const QString value = engine.EXIFValue(row.engineTag).trimmed();
        // Trimming comes first, so a value of nothing but spaces counts as missing and gets no
        // row.
        if (value.isEmpty())
            continue;
        list.listItems().Add(0, {}, row.displayName)->setSubItems(1, value);
    }
}

// The maker table for the last three characters of the file name, lower-cased; nullptr for
// makers without one.
const std::vector<RawExifMakerRow>* makerTableFor(const QString& fileName) {
    // Only the characters are compared, not a real extension: "DSC_0012.NEF" gives "nef", and so
    // would a name without a dot that ends in those letters. A name shorter than three characters
    // is taken whole and matches nothing.
    const QString ending = fileName.right(3).toLower();
    if (ending == QLatin1String("nef"))
        return &RawExifTags.Nikon;
    if (ending == QLatin1String("orf"))
        return &RawExifTags.Olympus;
    if (ending == QLatin1String("cr2") || ending == QLatin1String("crw"))
        return &RawExifTags.Canon;
    // The caller has to test for this; a name ending in "dng", for example, gets the main table
    // only.
    return nullptr;
}

}  // namespace

void subCopyRawExifToImageBox(graphicengine::GraphicEngine& engine, BatchImageBox& box,
                              const QString& fileName) {
    // Declared outside the try block so that the handler can still read how far the copy got.
    std::int32_t line = 0;
    try {
        line = 10;
        // Must precede the EXIFValue calls, which name no file. Zero and negative results both end
        // the copy before the box is touched.
        if (engine.ReadEXIF(fileName) <= 0)
            return;
        // From here an error is reported with 20, whichever row caused it; 10 means that reading
        // the file failed.
        line = 20;
        for (const RawExifMainRow& row : RawExifTags.Main) {
            const QString value = engine.EXIFValue(row.engineTag).trimmed();
            // Skipping blanks keeps an attribute already in the box from being overwritten with an
            // empty text.
            if (value.isEmpty())
                continue;
            // The stored form where the metadata code knows one, else the engine's text. An
            // attribute the box refuses (offsets, maker notes, names it lacks) stays out.
            const QString stored = modMetadata::fncEXIFDeInterpret(row.exifName, value).trimmed();
            // If the converted form is blank after trimming, the trimmed engine text is stored
            // instead, so a value without a conversion is not lost. The result of the call is not
            // examined, and the loop goes on to the next row.
            box.ExifSetAttribute(row.exifName, stored.isEmpty() ? value : stored);
        }
    } catch (...) {
        // Attributes set before the error stay in the box, so the copy can end up partial.
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modCImageX.subCopyRawExifToImageBox"));
    }
}

void subListRawExif(const QString& fileName, ui::ListView& list) {
    // Listing uses the engine supplied by modGraphicEngine, whereas copying works on the one its
    // caller passes in.
    graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
    const std::vector<RawExifMakerRow>* maker = makerTableFor(fileName);
    // Stored before the test, so a file without EXIF also replaces the previous count. It is the
    // engine's own number and can differ from the rows added, because blank values and tags
    // outside the tables are not listed.
    glngRawExifCount = engine.ReadEXIF(fileName);
    if (glngRawExifCount <= 0)
        return;
    // Rows are added to what the list already holds; nothing here clears it.
    listRawExifRows(engine, RawExifTags.Main, list);
    if (maker)
        listRawExifRows(engine, *maker, list);
}

}  // namespace pixmoor::modCImageX
