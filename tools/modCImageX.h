#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace pixmoor {
class BatchImageBox;
namespace graphicengine {
class GraphicEngine;
}
namespace ui {
class ListView;
}
}  // namespace pixmoor

// The EXIF of camera RAW files: which entries the graphic engine reports (by its tag names),
// how the EXIF list labels them, and under which EXIF attribute the image box stores them.
namespace pixmoor::modCImageX {

// A row of the main table: engine tag name, display name, EXIF attribute name.
struct RawExifMainRow {
    QString engineTag;
    QString displayName;
    QString exifName;
};

// A row of a maker-note table: listed only, never copied, so it has no attribute name.
struct RawExifMakerRow {
    QString engineTag;
    QString displayName;
};

// The four tables, rows in processing order; empty until subInitRawExifTables has run.
struct RawExifTagTables {
    std::vector<RawExifMainRow> Main;      // 59 rows
    std::vector<RawExifMakerRow> Nikon;    // 15 rows, names ending in "nef"
    std::vector<RawExifMakerRow> Olympus;  // 9 rows, "orf"
    std::vector<RawExifMakerRow> Canon;    // 22 rows, "cr2" and "crw"
};

extern RawExifTagTables RawExifTags;

// The number of EXIF entries the engine read for the file last listed; 0 or less is none.
extern std::int32_t glngRawExifCount;

// Fills the four tables; a second call writes the same values again.
void subInitRawExifTables();

// Copies the EXIF of the RAW file into the box's EXIF in memory (the caller writes the box
// afterwards): each main-table entry the engine reports, trimmed, in the box's stored form
// where the metadata code knows one, else as the engine's text; entries the box refuses are
// left out. A file without EXIF leaves the box untouched. An error ends the copy and is
// reported under this procedure's name; nothing is raised.
void subCopyRawExifToImageBox(graphicengine::GraphicEngine& engine, BatchImageBox& box,
                              const QString& fileName);

// Appends the RAW file's EXIF to the list (text = display name, sub-item 1 = the engine's
// readable text): the main table, then the maker table chosen by the last three characters
// of the name (nef, orf, cr2/crw). Sets glngRawExifCount. Errors reach the caller.
void subListRawExif(const QString& fileName, ui::ListView& list);

}  // namespace pixmoor::modCImageX
