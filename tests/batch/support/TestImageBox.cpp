/*
 * Keeps one current picture in memory and lets a batch job load, resize, save and tag it while the
 * requests pile up in string logs. Loading and decoding replace `image`, and saving, encoding and
 * page collection read it. Pages for a TIFF or PDF are gathered one by one, written together, and
 * stay until cleared, so a job must clear them before it starts the next document. The page to
 * read and the compression are settings that must be made before the load or save they are meant
 * for. Exif pairs and File Info live apart from the picture, and loading a file does not change
 * them.
 */
#include "tests/batch/support/TestImageBox.h"

#include "imagebox/jpegextra/TExif.h"
#include "platform/gdi/HandleRegistry.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"
#include "tests/batch/support/TiffFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>

#include <tiffio.h>

namespace pixmoor::test {
namespace {

// Being noreturn, it can end a function that has a result to give, as in ImageCount, without a
// return after it.
[[noreturn]] void fail(const QString& text) {
    throw vb::Err(kImageBoxFailure, text, QStringLiteral("Zimbrel.ImageBox"));
}

// Compares the byte order mark and the number 42 in that order. The explicit length 4 is needed
// because the signatures contain a zero byte. A file that is shorter or cannot be opened counts as
// not TIFF.
bool isTiff(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4);
}

// Appends and never replaces: "out.TIFF" is kept, while "out.v2" becomes "out.v2.tif".
QString withExtension(const QString& name, const QStringList& accepted, const QString& added) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    return accepted.contains(suffix) ? name : name + added;
}

// The libtiff coding of the box's TxCompression: none, PackBits, CCITT Group 4.
int tiffCompression(std::int32_t compression) {
    // Values other than 1 and 2 are written uncompressed. With 2 the pages also lose their
    // colours, as writeTiffPages stores fax codings with one bit per pixel.
    return compression == 1   ? COMPRESSION_PACKBITS
           : compression == 2 ? COMPRESSION_CCITTFAX4
                              : COMPRESSION_NONE;
}

// `page` counts from 1 and names the place the new page takes. With three pages, 2 inserts at
// index 1 and moves the old second page to third; 0, a negative number or 4 appends.
void insertAt(QList<QImage>& pages, std::int32_t page, const QImage& image) {
    if (page >= 1 && page <= pages.size())
        pages.insert(page - 1, image);
    else
        pages.append(image);
}

// Needs at least one page, since the painter is begun on the first. The painter is declared after
// the writer so that it is destroyed first when a failure throws.
void writePdf(const QString& fileName, const QList<QImage>& pages) {
    QPdfWriter writer(fileName);
    // At 72 dots per inch one device unit is one point, so each pixel is drawn one point wide and
    // high.
    writer.setResolution(72);
    QPainter painter;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QImage& page = pages[i];
        // Size and margins must be set before the page is started. The first page starts with the
        // painter, the later ones with newPage.
        writer.setPageSize(QPageSize(QSizeF(page.width(), page.height()), QPageSize::Point));
        writer.setPageMargins({});
        if (i == 0 ? !painter.begin(&writer) : !writer.newPage())
            fail("Cannot write " + fileName);
        painter.drawImage(QRect(0, 0, page.width(), page.height()), page);
    }
    painter.end();
}

}  // namespace

// Drops the picture only; metadata, collected pages and settings stay.
void TestImageBox::Clear() {
    calls << "Clear";
    image = QImage();
}

// True only if every pixel is pure white; a box without a picture is not blank. The mask leaves
// out the top byte, which holds no colour in RGB32, so a pixel of 0xFFFFFE is enough for false.
bool TestImageBox::IsBlank() {
    calls << "IsBlank";
    if (image.isNull())
        return false;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu)
                return false;
    }
    return true;
}

// A TIFF is counted by decoding all its pages, and one page that cannot be decoded makes the whole
// file unsupported. Any other readable file counts as one image, even an animated GIF.
std::int32_t TestImageBox::ImageCount(const QString& fileName) {
    calls << "ImageCount";
    if (!QFileInfo(fileName).isFile())
        fail("File not found: " + fileName);
    if (isTiff(fileName)) {
        const auto pages = static_cast<std::int32_t>(readTiffPages(fileName).size());
        if (pages == 0)
            fail("File is not a supported graphics format");
        return pages;
    }
    if (QImageReader(fileName).canRead())
        return 1;
    fail("File is not a supported graphics format");
}

// Pages count from 1, and zero or less means the first. The number holds for all later loads until
// it is set again, and it matters for TIFF files only.
void TestImageBox::setReadImageNumber(std::int32_t number) {
    readImageNumber = number <= 0 ? 1 : number;
}

// The picture is assigned last, so a load that fails leaves the previous one in place. The log
// entry comes first and is there even then.
void TestImageBox::LoadFromFile(const QString& fileName) {
    calls << "LoadFromFile " + QFileInfo(fileName).fileName();
    // Failed loads count too. With `failLoadCall` 2 only the second call fails; 0 never matches,
    // because the count is already 1 at the first test.
    if (++loadCalls_ == failLoadCall)
        fail("File is not a supported graphics format");
    if (!QFileInfo(fileName).isFile())
        fail("File not found: " + fileName);
    QImage loaded;
    if (isTiff(fileName)) {
        const QList<QImage> pages = readTiffPages(fileName);
        // A page number past the end leaves `loaded` null and ends in the failure below.
        if (readImageNumber <= pages.size())
            loaded = pages[readImageNumber - 1];
    } else {
        QImageReader reader(fileName);
        reader.setDecideFormatFromContent(true);
        // The format comes from the content, not the extension. Others that Qt might be able to
        // read are left undecoded and fail as unsupported.
        const QByteArray format = reader.format();
        // The box reads these by their first byte only, as the real one does.
        if (format == "png" || format == "jpeg" || format == "bmp" || format == "gif")
            loaded = reader.read();
    }
    if (loaded.isNull())
        fail("File is not a supported graphics format");
    image = loaded.convertToFormat(QImage::Format_RGB32);
}

// The extension picks the format. `compression` matters for TIFF only, and `jpegQuality` has no
// part here, as WriteBinary alone uses it.
void TestImageBox::SaveToFile(const QString& fileName) {
    calls << "SaveToFile " + QFileInfo(fileName).suffix();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool ok = suffix == "tif" || suffix == "tiff"
                        ? writeTiffPages(fileName, {image}, tiffCompression(compression))
                        : image.save(fileName);
    if (!ok)
        fail("Cannot write " + fileName);
}

gdi::PicturePtr TestImageBox::Picture() {
    return gdi::Picture::fromImage(image);
}

// A zero handle is logged but leaves the picture as it is. Both handle setters treat the picture
// alike, and the log entry tells them apart.
void TestImageBox::setBMPHandle(gdi::Handle handle) {
    calls << "BMPHandle";
    if (handle != 0)
        image = gdi::HandleRegistry::bitmap(handle).convertToFormat(QImage::Format_RGB32);
}

void TestImageBox::setBMPHandleKeepingMetadata(gdi::Handle handle) {
    calls << "BMPHandleKeepingMetadata";
    if (handle != 0)
        image = gdi::HandleRegistry::bitmap(handle).convertToFormat(QImage::Format_RGB32);
}

void TestImageBox::AssignImage(BatchImageBox& source) {
    calls << "AssignImage";
    // The fields copied below exist only in this class, so another kind of box is refused before
    // anything has changed. Collected pages, settings, tag and logs are not copied.
    auto* other = dynamic_cast<TestImageBox*>(&source);
    if (!other)
        fail("The image is in a box of another kind");
    image = other->image;
    colorFormat = other->colorFormat;
    exifPairs = other->exifPairs;
    hasFileInfo = other->hasFileInfo;
    ffoTexts = other->ffoTexts;
    ffoDates = other->ffoDates;
    ffoLists = other->ffoLists;
    ffoUrgency = other->ffoUrgency;
}

// Format 2 insists on JPEG, while any other value lets Qt detect the format from the data. Data
// that cannot be decoded leaves the current picture alone.
void TestImageBox::ReadBinary(std::int32_t format, const QByteArray& data) {
    calls << QStringLiteral("ReadBinary %1").arg(format);
    QImage decoded = QImage::fromData(data, format == 2 ? "JPG" : nullptr);
    if (decoded.isNull())
        fail("Invalid image data");
    image = decoded.convertToFormat(QImage::Format_RGB32);
}

// Format 2 gives JPEG at `jpegQuality` and any other value BMP. Without a picture the result is
// empty rather than a failure.
QByteArray TestImageBox::WriteBinary(std::int32_t format) {
    calls << QStringLiteral("WriteBinary %1").arg(format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format == 2 ? "JPG" : "BMP", jpegQuality);
    return bytes;
}

void TestImageBox::setJPEGQuality(std::int32_t quality) {
    jpegQuality = quality;
}

void TestImageBox::setColorFormat(std::int32_t format) {
    calls << QStringLiteral("ColorFormat %1").arg(format);
    colorFormat = format;
}

void TestImageBox::setCompression(std::int32_t value) {
    calls << QStringLiteral("Compression %1").arg(value);
    compression = value;
}

// `exif` is the history and `exifPairs` the present state. Setting Make=A and then make=B logs two
// entries but leaves one pair, Make with B: names match without regard to case, and the first
// spelling and position stay.
bool TestImageBox::ExifSetAttribute(const QString& name, const QString& value) {
    exif << name + "=" + value;
    for (auto& pair : exifPairs) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0) {
            pair.second = value;
            return true;
        }
    }
    exifPairs.append({name, value});
    return true;
}

// Only ever shrinks, keeping the proportions, and returns whether it did. An 800x600 picture with
// limits 1000x300 becomes 400x300; with limits 800x600 or more it is left alone.
bool TestImageBox::ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) {
    calls << QStringLiteral("ResizeFit %1 %2").arg(maxWidth).arg(maxHeight);
    if (image.isNull() || maxWidth <= 0 || maxHeight <= 0 ||
        (maxWidth >= image.width() && maxHeight >= image.height()))
        return false;
    image = image.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio,
                         resample ? Qt::SmoothTransformation : Qt::FastTransformation);
    return true;
}

// Forces the exact size, so it can enlarge and distort, unlike ResizeFit.
void TestImageBox::ResizeImage(std::int32_t width, std::int32_t height) {
    calls << QStringLiteral("ResizeImage %1 %2").arg(width).arg(height);
    if (!image.isNull())
        image = image.scaled(width, height, Qt::IgnoreAspectRatio,
                             resample ? Qt::SmoothTransformation : Qt::FastTransformation);
}

// Encodes the picture to measure it, which also adds a WriteBinary entry to the log. Without a
// picture nothing is logged.
std::int32_t TestImageBox::NewFileSize(std::int32_t format) {
    return image.isNull() ? 0 : std::int32_t(WriteBinary(format).size());
}

QString TestImageBox::ExifName(std::int32_t index) const {
    return index >= 0 && index < exifPairs.size() ? exifPairs[index].first : QString();
}

QString TestImageBox::ExifValueByIndex(std::int32_t index) const {
    return index >= 0 && index < exifPairs.size() ? exifPairs[index].second : QString();
}

// A missing name gives an empty string, the same answer as a pair whose value is empty.
QString TestImageBox::ExifValueByName(const QString& name) const {
    for (const auto& pair : exifPairs)
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    return {};
}

// Exif writes dates with colons, as in "2020:05:01 12:00:00". Text that does not fit the pattern,
// or a month 13, is a box failure.
double TestImageBox::ExifStringToDate(const QString& value) const {
    const QDateTime dt = QDateTime::fromString(value, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!dt.isValid())
        fail("Conversion error - value is not a date.");
    return vb::toOleDate(dt);
}

QString TestImageBox::ExifDateToString(double date) const {
    return vb::fromOleDate(date).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

// The request is logged even if no pair matches. Removing one match is enough, because
// ExifSetAttribute never adds a name twice.
bool TestImageBox::ExifDelete(const QString& name) {
    exif << "delete " + name;
    for (qsizetype i = 0; i < exifPairs.size(); ++i) {
        if (exifPairs[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            exifPairs.removeAt(i);
            return true;
        }
    }
    return false;
}

void TestImageBox::ExifClear() {
    exif << "clear";
    exifPairs.clear();
}

std::int32_t TestImageBox::ExifDataType(const QString& name) const {
    return imagebox::TExif::DataType(name);
}

// Turns the exceptions of the Exif code into the box's own failure, so callers have one kind of
// error to handle.
double TestImageBox::RationalToReal(const QString& value) const {
    try {
        return imagebox::TExif::RationalToReal(value);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

// Any write to a field marks File Info as present, even if the value is empty.
void TestImageBox::setFFO_Text(FFOTextField field, const QString& value) {
    ffoTexts[field] = value;
    hasFileInfo = true;
}

void TestImageBox::setFFO_Date(FFODateField field, double value) {
    ffoDates[field] = value;
    hasFileInfo = true;
}

QString TestImageBox::FFO_ListItem(FFOListField list, std::int32_t index) const {
    return index >= 0 && index < ffoLists[list].size() ? ffoLists[list][index] : QString();
}

// Returns the zero-based index of the new item, which FFO_ListItem accepts: 0 for the first one
// added.
std::int32_t TestImageBox::FFO_ListAdd(FFOListField list, const QString& value) {
    ffoLists[list].append(value);
    hasFileInfo = true;
    return std::int32_t(ffoLists[list].size() - 1);
}

void TestImageBox::OverwriteMetaData(const QString& fileName) {
    calls << "OverwriteMetaData " + QFileInfo(fileName).fileName();
    if (!QFileInfo(fileName).isFile())
        fail("File not found: " + QFileInfo(fileName).fileName());
}

void TestImageBox::WriteMetaData(const QString& fileName) {
    calls << "WriteMetaData " + QFileInfo(fileName).fileName();
    if (!QFileInfo(fileName).isFile())
        fail("File not found: " + QFileInfo(fileName).fileName());
}

// Nothing is read from the file. Its existence alone marks File Info as present, and the fields
// keep their values.
void TestImageBox::FFO_Load(const QString& fileName) {
    calls << "FFO_Load " + QFileInfo(fileName).fileName();
    if (!QFileInfo(fileName).isFile())
        fail("Info file not found.");
    hasFileInfo = true;
}

void TestImageBox::setFFO_Urgency(std::int32_t value) {
    ffoUrgency = value;
    hasFileInfo = true;
}

// Empties the record's values but leaves `hasFileInfo` as it was.
void TestImageBox::FFO_Clear() {
    ffoTexts.fill(QString());
    ffoDates.fill(0);
    ffoLists = {};
    ffoUrgency = 0;
}

void TestImageBox::FFO_Save(const QString& fileName) {
    calls << "FFO_Save " + QFileInfo(fileName).fileName();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        fail("Cannot write " + fileName);
    // Empty texts are written too, so a line's position tells its field as long as no text
    // contains a line break. Dates, lists and urgency are not written.
    for (const QString& text : ffoTexts)
        file.write(text.toUtf8() + '\n');
}

void TestImageBox::ReadMetaData(const QString& fileName) {
    calls << "ReadMetaData " + QFileInfo(fileName).fileName();
}

// Stores the picture as it is now; later loads or resizes do not alter the collected page.
void TestImageBox::AddToTIF(std::int32_t page) {
    calls << QStringLiteral("AddToTIF %1").arg(page);
    insertAt(tifPages, page, image);
}

// With no pages collected it writes no file and does not fail. The pages stay afterwards, so a
// second call would write them again.
void TestImageBox::WriteTIF(const QString& fileName) {
    calls << "WriteTIF";
    if (!tifPages.isEmpty() && !writeTiffPages(withExtension(fileName, {"tif", "tiff"}, ".tif"),
                                               tifPages, tiffCompression(compression)))
        fail("Cannot write " + fileName);
}

void TestImageBox::ClearTIF() {
    calls << "ClearTIF";
    tifPages.clear();
}

void TestImageBox::AddToPDF(std::int32_t page) {
    calls << QStringLiteral("AddToPDF %1").arg(page);
    insertAt(pdfPages, page, image);
}

void TestImageBox::WritePDF(const QString& fileName) {
    calls << "WritePDF";
    if (!pdfPages.isEmpty())
        writePdf(withExtension(fileName, {"pdf"}, ".pdf"), pdfPages);
}

void TestImageBox::ClearPDF() {
    calls << "ClearPDF";
    pdfPages.clear();
}

// All pages are read before anything is written, so an empty `dest` can mean writing back to
// `source`. A missing source starts an empty document that gets this one page. The whole file is
// rewritten, so the old pages take on the current compression too.
void TestImageBox::InsertTIF(const QString& source, const QString& dest, std::int32_t page) {
    calls << QStringLiteral("InsertTIF %1").arg(page);
    QList<QImage> pages;
    if (QFileInfo(source).isFile()) {
        if (!isTiff(source))
            fail("File is not TIFF format");
        pages = readTiffPages(source);
        if (pages.isEmpty())
            fail("Source file is corrupt");
    }
    insertAt(pages, page, image);
    if (!writeTiffPages(withExtension(dest.isEmpty() ? source : dest, {"tif", "tiff"}, ".tif"),
                        pages, tiffCompression(compression)))
        fail("Cannot write " + dest);
}

// A missing source is created with the current picture as its only page; an existing one is left
// as it is.
void TestImageBox::InsertPDF(const QString& source, const QString& dest, std::int32_t page) {
    calls << QStringLiteral("InsertPDF %1").arg(page);
    if (!QFileInfo(source).isFile())
        writePdf(withExtension(source, {"pdf"}, ".pdf"), {image});
    (void)dest;
}

// Logs before throwing, so the attempt shows even if the job handles the failure. As it never
// returns, the overrides with a result need no return statement.
void TestImageBox::refuse(const char* member) const {
    calls << QLatin1String(member);
    fail(QStringLiteral("The basket test box does not edit images (%1)").arg(QLatin1String(member)));
}

}  // namespace pixmoor::test
