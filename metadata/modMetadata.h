#pragma once

#include "batch/BatchImageBox.h"

#include <QString>

// EXIF and IPTC handling of the metadata pane and the batch.
namespace pixmoor::modMetadata {

// True when the name without blanks is DateTime, DateTimeOriginal or DateTimeDigitized, in
// any letter case.
bool fncIsExifDateAttribute(const QString& name);

// A date value of an EXIF side file as a date: the Exif form "yyyy:mm:dd hh:mm:ss" or a date
// in the user's locale form. Throws vb::Err 13 for a text that is no date.
double fncSideFileDate(BatchImageBox& box, const QString& value);

// The batch import of an EXIF side file (".xiff"): every "name","value" record is set on the
// box in file order (date attributes pass through a date into the Exif form), then
// "Software" is set to the application title. Records the box refuses are left out. A file
// that cannot be opened imports nothing; an error (a date value that is no date) ends the
// import and is reported with the source "modMetadata.subLoadEXIFFile".
void subLoadEXIFFile(const QString& fileName, BatchImageBox& box);

}  // namespace pixmoor::modMetadata
