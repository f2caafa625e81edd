#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The metadata entries a web album can print on its pages: "EXIF - " or "IPTC - " followed by a
// caption; 11 EXIF entries, then 54 IPTC entries. Entries compare as whole texts.
namespace pixmoor::InsertableMetadataTags {

inline constexpr char kExifPrefix[] = "EXIF - ";
inline constexpr char kIptcPrefix[] = "IPTC - ";

// EXIF captions, one per editable EXIF attribute in the order of that table.
inline constexpr std::array<const char*, 11> kExifCaptions = {
    "Make",   "Model",     "Date/Time",          "Image Description",   "Artist",
    "Copyright", "Date/Time Original", "Date/Time Digitized", "User Comment",
    "Pixel X Dimension", "Pixel Y Dimension"};

// IPTC captions in the album's order; each names one field of the IPTC vocabulary.
inline constexpr std::array<const char*, 54> kIptcCaptions = {
    "Caption", "Caption Writer", "Headline", "Special Instructions", "By (Author)",
    "By Title (Author's Position)", "Credit", "Source", "Object Name (Title)", "City",
    "Province/State", "Country Name", "Original Transmission Reference (OTR)",
    "Copyright Notice", "Image URL", "Date Created", "Image Notes", "Category", "Keywords",
    "Supplemental Categories", "Edit Status", "Fixture Identifier", "Date Released",
    "Time Released", "Reference Service", "Reference Date", "Reference Number", "Time Created",
    "Originating Program", "Program Version", "Object Cycle", "Sublocation", "Country Code",
    "Local Caption", "Custom Field 1", "Custom Field 2", "Custom Field 3", "Custom Field 4",
    "Custom Field 5", "Custom Field 6", "Custom Field 7", "Custom Field 8", "Custom Field 9",
    "Custom Field 10", "Custom Field 11", "Custom Field 12", "Custom Field 13",
    "Custom Field 14", "Custom Field 15", "Custom Field 16", "Custom Field 17",
    "Custom Field 18", "Custom Field 19", "Custom Field 20"};

// The 65 entries in order.
QStringList fncEntries();

}  // namespace pixmoor::InsertableMetadataTags
