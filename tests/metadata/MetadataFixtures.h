#pragma once

// Photos for the metadata tests: JPEG and multi-page TIFF files tagged by exiftool, and the
// EXIF and IPTC lists of the metadata pane.

#include "core/errors/modGlobalErrorHandling.h"
#include "platform/ui/ListView.h"

#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

namespace pixmoor::test {

// While it lives: the metadata tables are filled, the locale is US English (the form the
// metadata texts are checked in) and error reports are counted instead of shown.
class MetadataScope {
public:
    MetadataScope();
    ~MetadataScope();
    MetadataScope(const MetadataScope&) = delete;
    MetadataScope& operator=(const MetadataScope&) = delete;

    int reports = 0;

private:
    QLocale savedLocale_;
    modGlobalErrorHandling::ReportPresenter savedPresenter_;
};

// A 64 x 48 JPEG photo with a gradient, written by Qt.
void writeJpegPhoto(const QString& path);
// A TIFF of `pages` RGB pages of 40 x 30, each of its own colour (little- or big-endian).
void writeTiffPhoto(const QString& path, int pages, bool bigEndian = false);
// A 4 x 4 RGB Photoshop file with one layer, a resolution resource, a resource of another
// program ("keep me") and an IPTC record whose caption is "old".
void writeLayeredPsd(const QString& path);
// Where the image resources section of a PSD file ends (the layer section starts).
qsizetype psdResourcesEnd(const QByteArray& psd);

// Runs exiftool with the arguments on the file, rewriting it in place; false on failure.
bool exiftoolWrite(const QString& path, const QStringList& arguments);
// The tags exiftool reads from a file ("-G1" names such as "IFD0:Artist"), with numbers
// as numbers ("-n") and IPTC texts read in the character set the file declares.
QJsonObject exiftoolRead(const QString& path);

// A report-style list with the columns "Attribute" and "Value", as the metadata pane has.
std::unique_ptr<ui::ListView> metadataList();

}  // namespace pixmoor::test
