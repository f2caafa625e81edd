#pragma once

#include "platform/gdi/Picture.h"

#include <QByteArray>
#include <QFont>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace pixmoor {

// The error number with which every failure inside an image box reaches the main program
// (E_UNEXPECTED); the description is the failure's text.
inline constexpr std::int32_t kImageBoxFailure = static_cast<std::int32_t>(0x8000FFFFu);

// True for the lower-cased extensions whose files the work box reads itself (tiff, tif, jpeg,
// jpg, psd, bmp, pcx, gif, png); the batch jobs load every other file through the loading
// pipeline.
inline bool fncImageBoxReads(const QString& extension) {
    for (const char* own : {"tiff", "tif", "jpeg", "jpg", "psd", "bmp", "pcx", "gif", "png"})
        if (extension == QLatin1String(own))
            return true;
    return false;
}

// The fields of an image's IPTC File Info record, in the image box's writing order: texts (the
// image URL last), dates and times, and the two lists.
enum FFOTextField : int {
    ffoCaption,
    ffoCaptionWriter,
    ffoHeadline,
    ffoSpecialInstructions,
    ffoObjectName,
    ffoCity,
    ffoProvinceState,
    ffoCountryName,
    ffoCategory,
    ffoByline,
    ffoBylineTitle,
    ffoCredit,
    ffoSource,
    ffoOTR,
    ffoCopyrightNotice,
    ffoEditStatus,
    ffoFixtureIdentifier,
    ffoReferenceService,
    ffoReferenceNumber,
    ffoOriginatingProgram,
    ffoProgramVersion,
    ffoObjectCycle,
    ffoSublocation,
    ffoCountryCode,
    ffoLocalCaption,
    ffoCustomField1,
    ffoCustomField20 = ffoCustomField1 + 19,
    ffoImageNotes,
    ffoImageURL,
};
enum FFODateField : int {
    ffoDateCreated,
    ffoDateReleased,
    ffoTimeCreated,
    ffoTimeReleased,
    ffoReferenceDate
};
enum FFOListField : int { ffoKeywords, ffoSuppCat };

// An image box (ImageBox of libqnzmlib) as the batch pipeline calls it: the members the
// basket commands, the multi-page jobs, the task executor, the effect tasks and the frame,
// mask and text routines use, by their catalogue names (a property put is setX). The main
// window hands its boxes (ibMain, ibTemp) to the batch code through this interface. Every
// member throws vb::Err with kImageBoxFailure and the failure's text when the box fails.
class BatchImageBox {
public:
    virtual ~BatchImageBox() = default;

    // Boxes for items worked on side by side. NewWorkBox: a new box of the same kind with this
    // box's settings and no image, made on any thread; nullptr when the box cannot make one (a
    // job then works on this box alone). Settings: everything one item leaves on the box for
    // the next (every property but the image and its own records), as bytes that compare equal
    // exactly when the settings do; setSettings puts such bytes back.
    virtual std::unique_ptr<BatchImageBox> NewWorkBox() const { return nullptr; }
    virtual QByteArray Settings() const { return {}; }
    virtual void setSettings(const QByteArray& settings) { (void)settings; }

    virtual bool ImageLoaded() const = 0;
    virtual std::int32_t ImageWidth() const = 0;
    virtual std::int32_t ImageHeight() const = 0;
    // True when the current image is a blank white page.
    virtual bool IsBlank() = 0;
    // Discards the current image.
    virtual void Clear() = 0;

    // Number of images in a file (the page count of a TIFF).
    virtual std::int32_t ImageCount(const QString& fileName) = 0;
    // The 1-based image of a multi-image file that the next LoadFromFile reads.
    virtual void setReadImageNumber(std::int32_t number) = 0;
    virtual void LoadFromFile(const QString& fileName) = 0;
    // LoadFromFile for an image that will only be fitted into maxWidth x maxHeight: when the fit
    // will filter (Resample, or a result small enough to be filtered anyway) the box may decode
    // a JPEG reduced, so that its fit still has the size of the full image's and filters as the
    // full image's would. Returns the size of the image in the file.
    virtual QSize LoadFromFileForFit(const QString& fileName, std::int32_t maxWidth,
                                     std::int32_t maxHeight) {
        (void)maxWidth;
        (void)maxHeight;
        LoadFromFile(fileName);
        return {ImageWidth(), ImageHeight()};
    }
    // Writes the image in the format of the name's extension.
    virtual void SaveToFile(const QString& fileName) = 0;
    // Why the JPEG the image was loaded from is damaged (it ends early, or its data is
    // corrupt); empty when it is whole or the image came from elsewhere.
    virtual QString JPEGDamage() const { return {}; }
    // The metadata blocks ("EXIF", "XMP", "ICC profile", "JPEG comment" ...) the last
    // SaveToFile could not put into its file, joined by ", "; empty when it took them all.
    virtual QString LostMetadata() const = 0;
    // The metadata blocks the image carries ("EXIF", "IPTC", "XMP", "ICC profile", "JPEG
    // comment"), joined by ", ": what a writer outside the box leaves out.
    virtual QString HeldMetadata() const { return {}; }

    // A picture of the current image (its handle is a bitmap the caller may read).
    virtual gdi::PicturePtr Picture() = 0;
    // Replaces the image by a copy of a bitmap; the caller keeps the handle.
    virtual void setBMPHandle(gdi::Handle handle) = 0;
    // setBMPHandle for a picture made from the current image (an effect's result): the new
    // image keeps the current one's metadata (File Info, Exif, XMP, comments, ICC profile).
    virtual void setBMPHandleKeepingMetadata(gdi::Handle handle) = 0;
    // Replaces the image by a copy of another box's image with everything it carries.
    virtual void AssignImage(BatchImageBox& source) = 0;
    // Replaces the image by the one encoded in the bytes (format 2 = JPEG).
    virtual void ReadBinary(std::int32_t format, const QByteArray& data) = 0;
    // The image encoded in a format (2 = JPEG at JPEGQuality).
    virtual QByteArray WriteBinary(std::int32_t format) = 0;
    virtual void setJPEGQuality(std::int32_t quality) = 0;

    // TxColorFormat conversion and TxCompression of TIFF output.
    virtual void setColorFormat(std::int32_t format) = 0;
    virtual void setCompression(std::int32_t compression) = 0;
    virtual bool ExifSetAttribute(const QString& name, const QString& value) = 0;

    // Page lists of multi-page documents: a copy of the image stored at a 1-based position
    // (beyond the end appends), written as one file, emptied.
    virtual void AddToTIF(std::int32_t page) = 0;
    virtual void WriteTIF(const QString& fileName) = 0;
    virtual void ClearTIF() = 0;
    virtual void AddToPDF(std::int32_t page) = 0;
    virtual void WritePDF(const QString& fileName) = 0;
    virtual void ClearPDF() = 0;
    // Inserts the image as page `page` of an existing document (0 or beyond its end: after
    // the last page), writing the result to `dest`; a missing source gives a new document.
    virtual void InsertTIF(const QString& source, const QString& dest, std::int32_t page) = 0;
    virtual void InsertPDF(const QString& source, const QString& dest, std::int32_t page) = 0;

    // The view: the size of the box's own window in pixels, zooming large images out to fit
    // it, and the size of the image as shown.
    virtual void setControlWidth(std::int32_t width) = 0;
    virtual void setControlHeight(std::int32_t height) = 0;
    virtual void setAutoZoom(bool on) = 0;
    virtual std::int32_t ZoomedWidth() const = 0;
    virtual std::int32_t ZoomedHeight() const = 0;

    // Geometry. Crop is inclusive (X2 - X1 + 1 wide) and fills area outside the image with
    // BGColor; Resample chooses smooth resampling for ResizeFit, ResizeImage, ScaleImage and
    // Rotate.
    virtual void setBGColor(std::int32_t colour) = 0;
    virtual bool Resample() const = 0;
    virtual void setResample(bool on) = 0;
    virtual void Crop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    virtual bool ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) = 0;
    virtual void ResizeImage(std::int32_t width, std::int32_t height) = 0;
    virtual void ScaleImage(float percent) = 0;
    virtual void Flip(std::int32_t mode) = 0;
    virtual void Rotate(float angle) = 0;

    // Selection.
    virtual void SelectRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2) = 0;
    virtual void SelectEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2) = 0;
    virtual void setUseSelection(bool on) = 0;
    virtual void CropToSelection() = 0;

    // Tone and filters.
    virtual void Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue) = 0;
    virtual void Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue) = 0;
    virtual void BlurBy(std::int32_t value) = 0;
    virtual void SharpenBy(std::int32_t value) = 0;
    virtual void Invert() = 0;

    // Merging a picture onto the image.
    virtual bool MergeTransparent() const = 0;
    virtual void setMergeTransparent(bool on) = 0;
    virtual void setMergeTransparentColor(std::int32_t colour) = 0;
    virtual void setMergeTransparency(double percent) = 0;
    virtual void setMergeStyle(std::int32_t style) = 0;
    virtual void setMergeLeft(std::int32_t left) = 0;
    virtual void setMergeTop(std::int32_t top) = 0;
    virtual void MergeFile(const QString& fileName) = 0;
    virtual void MergeHandle(gdi::Handle handle) = 0;

    // Text.
    virtual void setAntialias(bool on) = 0;
    virtual void setTextTransparent(bool on) = 0;
    virtual void setTextAngle(float degrees) = 0;
    virtual std::int32_t TextJustify() const = 0;
    virtual void setTextJustify(std::int32_t justify) = 0;
    // The text font (name, size in points, bold, italic, underline).
    virtual QFont TextFont() const = 0;
    virtual void setTextFont(const QFont& font) = 0;
    virtual void setPenColor(std::int32_t colour) = 0;
    virtual void setBrushColor(std::int32_t colour) = 0;
    virtual std::int32_t TextWidth(const QString& text) = 0;
    virtual std::int32_t TextHeight(const QString& text) = 0;
    virtual void DrawText(std::int32_t x, std::int32_t y, const QString& text) = 0;

    // The text property the hosting form gives every control; the batch driver keeps the
    // loaded size ("3008x2000") in the work box's Tag.
    virtual QString Tag() const = 0;
    virtual void setTag(const QString& tag) = 0;

    // Format properties of later writes: colour format (read back), progressive JPEG, LZW
    // (while False GIF files are neither written compressed nor read), the transparent
    // colour of GIF and PNG (BGColor, with the geometry members above).
    virtual std::int32_t ColorFormat() const = 0;
    virtual void setProgressiveJPEG(bool progressive) = 0;
    virtual bool UseLZW() const = 0;
    virtual void setUseLZW(bool useLZW) = 0;
    virtual void setTransparent(bool transparent) = 0;
    // Bytes of the image encoded in a TxGraphicsFormat with the current settings; 0 with no
    // image.
    virtual std::int32_t NewFileSize(std::int32_t format) = 0;

    // Exif attributes by 0-based index or by name ("" outside the range or when absent), and
    // the Exif date form "yyyy:mm:dd hh:mm:ss" to and from a date.
    virtual std::int32_t ExifCount() const = 0;
    virtual QString ExifName(std::int32_t index) const = 0;
    virtual QString ExifValueByIndex(std::int32_t index) const = 0;
    virtual QString ExifValueByName(const QString& name) const = 0;
    virtual double ExifStringToDate(const QString& value) const = 0;
    virtual QString ExifDateToString(double date) const = 0;

    // Removal of one attribute (False when the box holds no image or the attribute is absent)
    // or of all; the TIFF field type of a known attribute name (1 BYTE, 2 ASCII, 3 SHORT, 5
    // RATIONAL, 7 UNDEFINED, 10 SRATIONAL; 0 for other names); a rational ("n/d") or decimal
    // text as a number (a box failure for a zero denominator or a text that is no number).
    virtual bool ExifDelete(const QString& name) = 0;
    virtual void ExifClear() = 0;
    virtual std::int32_t ExifDataType(const QString& name) const = 0;
    virtual double RationalToReal(const QString& value) const = 0;

    // The IPTC File Info record: whether the image carries one, its fields (an unset text is
    // "", an unset date 0; setting a field or adding to a list marks the record as present),
    // the two lists by 0-based index, and its replacement by a ".ffo" side file.
    virtual bool HasFileInfo() const = 0;
    virtual QString FFO_Text(FFOTextField field) const = 0;
    virtual void setFFO_Text(FFOTextField field, const QString& value) = 0;
    virtual double FFO_Date(FFODateField field) const = 0;
    virtual void setFFO_Date(FFODateField field, double value) = 0;
    virtual std::int32_t FFO_ListCount(FFOListField list) const = 0;
    // "" for an index at or beyond the count.
    virtual QString FFO_ListItem(FFOListField list, std::int32_t index) const = 0;
    // Appends an entry; returns its 0-based index.
    virtual std::int32_t FFO_ListAdd(FFOListField list, const QString& value) = 0;
    virtual void FFO_ListClear(FFOListField list) = 0;
    // The urgency (0 none, 1 to 8).
    virtual std::int32_t FFO_Urgency() const = 0;
    virtual void setFFO_Urgency(std::int32_t value) = 0;
    // Empties the whole record (fields, lists, urgency).
    virtual void FFO_Clear() = 0;
    virtual void FFO_Load(const QString& fileName) = 0;
    // Writes the record to a ".ffo" side file, replacing one that exists (a file that cannot
    // be written fails).
    virtual void FFO_Save(const QString& fileName) = 0;

    QString FFO_Headline() const { return FFO_Text(ffoHeadline); }
    QString FFO_Caption() const { return FFO_Text(ffoCaption); }
    QString FFO_Author() const { return FFO_Text(ffoByline); }
    QString FFO_ReferenceNumber() const { return FFO_Text(ffoReferenceNumber); }
    double FFO_DateCreated() const { return FFO_Date(ffoDateCreated); }
    double FFO_DateReleased() const { return FFO_Date(ffoDateReleased); }
    double FFO_ReferenceDate() const { return FFO_Date(ffoReferenceDate); }

    // Replaces the File Info and Exif records of the held image by those of a JPEG or TIFF
    // file, keeping the pixels; nothing without an image or for a missing file, a failure for
    // a damaged file or one of another kind.
    virtual void ReadMetaData(const QString& fileName) = 0;

    // The records written into an existing file without touching its image data, through a
    // new file that replaces the old one only when complete; a missing file fails with
    // "File not found: " + its name.
    // OverwriteMetaData: the File Info and Exif segments of a JPEG file ("Error overwriting
    // JPEG Meta Data." for any file that is no readable JPEG).
    virtual void OverwriteMetaData(const QString& fileName) = 0;
    // WriteMetaData: the Exif and IPTC tags of a TIFF file's first page, or the File Info
    // resources of a PSD file; every page, layer and pixel is kept ("Error overwriting TIFF
    // or PSD Meta Data." for any other file).
    virtual void WriteMetaData(const QString& fileName) = 0;
};

}  // namespace pixmoor
