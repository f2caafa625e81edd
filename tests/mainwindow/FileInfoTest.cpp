// The file information list below the preview, for each kind of file the road previews.
#include "core/settings/SettingsRecords.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/tools/raw/RawFixtures.h"
#include "tools/modCImageX.h"

#include <QFile>
#include <QTest>

namespace pixmoor::test {
namespace {

using preview::writeJpeg;

// Fixture that previews files by path in a running main window and reads the information list back
// as plain texts, so a whole list can be compared at once.
class FileInfoTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        // Runs the event loop so that work queued or timed during start-up is done before a test
        // previews its own file.
        QTest::qWait(300);
        folder_ = dir_.file("info");
        QDir().mkpath(folder_);
    }
    void TearDown() override {
        close(window_);
        MainWindowTest::TearDown();
    }
    QString file(const QString& name) const { return folder_ + "/" + name; }

    // The rows of the list after the road previewed the file: "Attribute: Value" (+ " [1]" for
    // a row with small icon 1).
    QStringList infoRows(const QString& name) {
        // A free-standing item is enough: the preview finds its file through the tag, so the
        // folder need not be listed first.
        const ui::ListItemPtr item = std::make_shared<ui::ListItem>();
        item->setTag(file(name));
        window_->subPreviewItem(item);
        QStringList out;
        // Text() is the attribute column and SubItems(1) the value. An empty comment with icon 1
        // becomes "Comment:  [1]", with two spaces: one from the separator, one from the suffix.
        for (const ui::ListItemPtr& row : window_->lvInfo->listItems().items())
            out << row->Text() + ": " + row->SubItems(1) +
                       (row->SmallIcon().toInt() == 1 ? QStringLiteral(" [1]") : QString());
        return out;
    }

    std::unique_ptr<frmMain> window_;
    QString folder_;
};

TEST_F(FileInfoTest, RowsOfEachKindOfFile) {
    writeJpeg(file("plain.jpg"), 64, 48, 90);
    // The fixture files differ in what they carry, and each part must appear as its own note in
    // the image row: a comment here, EXIF and IPTC in both.jpg, IPTC alone in iptc.jpeg. The
    // qualities 90 and 75 come back in the rows too.
    ASSERT_TRUE(preview::insertJpegComment(file("plain.jpg"), "Written by the test"));
    writeJpeg(file("both.jpg"), 40, 30, 75);
    ASSERT_TRUE(preview::exiftool(file("both.jpg"), {"-Artist=Ann Berg", "-IPTC:Caption-Abstract=Sea"}));
    writeJpeg(file("iptc.jpeg"), 40, 30, 75);
    ASSERT_TRUE(preview::exiftool(file("iptc.jpeg"), {"-IPTC:Caption-Abstract=Sea"}));
    preview::writeCmykJpegWithIcc(file("print.jpg"), 16, 8);
    preview::writeTiffPages(file("fax.tif"), {{40, 30}, {40, 30}, {40, 30}}, true);
    preview::writePsd(file("layers.psd"), 30, 20);
    ASSERT_TRUE(preview::exiftool(file("layers.psd"), {"-IPTC:Caption-Abstract=Sea"}));
    ScratchDir rawDir;
    // Two sizes go in, 64 x 48 and 40 x 30; the information row has to report the first. The file
    // is made in a separate folder and copied under the name that the case table uses.
    const QString dng = raw::makeDng(rawDir, "camera.dng", "Korrin", 64, 48, 40, 30);
    ASSERT_FALSE(dng.isEmpty());
    ASSERT_TRUE(QFile::copy(dng, file("camera.dng")));
    preview::writePng32(file("alpha.png"), 20, 10);

    struct Case {
        const char* name;
        QStringList rows;
    };
    // Rows are compared in order and in full, so an extra or missing row fails as well. The notes
    // inside a row keep a fixed order too: size, colour format, EXIF, IPTC, colour space, ICC,
    // quality.
    const Case cases[] = {
        {"plain.jpg",
         {"Image: plain.jpg, 64 x 48, 24 bit, RGB, Quality - 90",
          "Comment: Written by the test [1]"}},
        {"both.jpg", {"Image: both.jpg, 40 x 30, 24 bit, EXIF, IPTC, RGB, Quality - 75", "Comment:  [1]"}},
        {"iptc.jpeg", {"Image: iptc.jpeg, 40 x 30, 24 bit, IPTC, RGB, Quality - 75", "Comment:  [1]"}},
        {"print.jpg", {"Image: print.jpg, 16 x 8, 24 bit, CMYK, ICC, Quality - 90", "Comment:  [1]"}},
        // The box writes an EXIF directory into the TIFFs it makes.
        {"fax.tif", {"Image: fax.tif, 40 x 30, MonoBW, EXIF, RGB", "Image Count: 3"}},
        // A PSD reaches the preview through the loading pipeline as a picture: its IPTC data
        // stays in the file.
        {"layers.psd", {"Image: layers.psd, 30 x 20, 24 bit, RGB"}},
        {"camera.dng", {"Raw Type: Adobe DNG", "Raw Image: camera.dng, 64 x 48, 24 bit, EXIF, RGB"}},
        {"alpha.png", {}},
    };
    // All cases share one window, so each preview must also clear the rows of the one before.
    // alpha.png, expected to give none, follows camera.dng with its two rows and would expose
    // leftovers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(infoRows(QString::fromLatin1(c.name)), c.rows);
    }
}

TEST_F(FileInfoTest, NamesOfColourFormatsAndCameraRawTypes) {
    // The names carry their leading comma because they are appended to the size, as in "64 x 48" +
    // ", 24 bit". Numbers outside 0 to 7 give an empty text, so the row simply continues without a
    // format.
    const std::pair<int, const char*> formats[] = {
        {0, ", 24 bit"}, {1, ", 256 Colors"}, {2, ", 256 GrayScale"}, {3, ", 16 Colors"},
        {4, ", 16 GrayScale"}, {5, ", Mono"}, {6, ", MonoBW"}, {7, ", Undefined"}, {8, ""}, {-1, ""}};
    for (const auto& [format, name] : formats)
        EXPECT_EQ(frmMain::fncColorFormatName(format), QString::fromLatin1(name)) << format;
    // Extensions without an entry give an empty name; that holds for an ordinary picture such as
    // jpg and also for mef.
    const std::pair<const char*, const char*> raws[] = {
        {"orf", "Olmpus RAW"}, {"cr2", "Canon RAW"}, {"mdc", "Konica Minolta RAW"},
        {"raw", "Panasonic, Casio, Leica RAW"}, {"fff", "Imacon/Hasselblad RAW"},
        {"mef", ""}, {"jpg", ""}};
    for (const auto& [extension, name] : raws)
        EXPECT_EQ(frmMain::fncRawTypeName(QString::fromLatin1(extension)), QString::fromLatin1(name))
            << extension;
}

TEST_F(FileInfoTest, ARawFileWithoutExifEntriesHasNoExifNote) {
    // A DNG whose camera tags no reader finds: the engine reads no EXIF entries from it.
    ScratchDir rawDir;
    const QString dng = rawDir.file("bare.dng");
    ASSERT_TRUE(graphicengine::writeDng(dng, graphicengine::patternImage(40, 30), 64, 48));
    // Has to happen before the copy below, since the preview reads the copy.
    ASSERT_TRUE(preview::hideCameraTags(dng));
    // The content stays DNG and only the extension changes, which shows that the raw type in the
    // first row follows the file name.
    ASSERT_TRUE(QFile::copy(dng, file("bare.orf")));
    EXPECT_EQ(infoRows("bare.orf"),
              QStringList({"Raw Type: Olmpus RAW", "Raw Image: bare.orf, 64 x 48, 24 bit, RGB"}));
    // Read after infoRows(), because the preview is what sets this global count. Zero entries go
    // with the row above lacking the ", EXIF" that camera.dng has.
    EXPECT_EQ(modCImageX::glngRawExifCount, 0);
}

}  // namespace
}  // namespace pixmoor::test
