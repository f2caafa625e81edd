// The preview road: loading by file type, the panes and lists of each type, the item already
// shown, failed loads, multi-page files and stepping through the lists.
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/modGraphicEngine.h"
#include "controls/splitter/Splitter.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/StatusBar.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/tools/raw/RawFixtures.h"
#include "tools/modCImageX.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTabBar>
#include <QTest>

namespace pixmoor::test {
namespace {

using preview::writeJpeg;

// A binary PPM: a format the image box does not read and the loading pipeline does.
QByteArray ppm(int width, int height) {
    // The header is ASCII text: the magic P6, width and height, then the highest sample value 255.
    // The single line break after 255 ends it, and the samples begin with the very next byte.
    QByteArray data = QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1();
    // Three bytes per pixel with no padding at the row ends, so ppm(6, 4) carries 6 * 4 * 3 = 72
    // sample bytes. A missing byte would make the file shorter than its header promises.
    for (int i = 0; i < width * height; ++i)
        data += QByteArray::fromRawData("\x20\x80\xE0", 3);
    return data;
}

// Each test gets a fresh window and a photos folder of its own. The order inside a test matters:
// write the files, call listFolder(), then preview() by name, because preview() hands the window
// the row that the listing made.
class PreviewRoadTest : public MainWindowTest {
protected:
    // The window must be shown, not just loaded: Qt reports a child widget as invisible while its
    // window is hidden, and the tests ask isVisible() of the JPEG toolbar.
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        window_->show();
        // Keeps the event loop running for 300 ms, so that events and timers set off by showing
        // the window are done before a test starts to change things.
        QTest::qWait(300);
        folder_ = dir_.file("photos");
        QDir().mkpath(folder_);
    }
    // The window is closed before the base fixture is torn down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        close(window_);
        MainWindowTest::TearDown();
    }

    QString file(const QString& name) const { return folder_ + "/" + name; }

    // Lists the folder in the detail view.
    void listFolder() {
        gFolder.view = 3;
        // The folder change comes first and the timer's handler is then called directly, so the
        // rows are there when listFolder() returns and no test has to wait for the timer.
        window_->ftvBrowse_FolderChange(folder_);
        window_->timerShowFiles_Timer();
    }
    // Rows are looked up by full path, not by the name shown. A file written after listFolder()
    // has no row yet.
    ui::ListItemPtr row(const QString& name) const {
        return window_->lvFolder->listItems().find(file(name));
    }
    void preview(const QString& name) { window_->subPreviewItem(row(name)); }
    bool loaded() const { return window_->ibMain->ImageLoaded(); }

    std::unique_ptr<frmMain> window_;
    QString folder_;
};

TEST_F(PreviewRoadTest, EachFileTypeGetsItsLoaderToolbarPaneListsAndTabs) {
    writeJpeg(file("photo.jpg"), 64, 48);
    writeJpeg(file("copy.jpe"), 32, 24);
    writeAll(file("fallback.jpg"), ppm(6, 4));
    preview::writeTiffPages(file("pages.tif"), {{40, 30}, {20, 10}, {20, 10}});
    preview::writePsd(file("layers.psd"), 30, 20);
    preview::writePng32(file("alpha.png"), 20, 10);
    ScratchDir rawDir;
    const QString dng = raw::makeDng(rawDir, "camera.dng");
    ASSERT_FALSE(dng.isEmpty());
    // The RAW file is made in a scratch folder and copied over when finished, so the listed folder
    // receives just the one .dng.
    ASSERT_TRUE(QFile::copy(dng, file("camera.dng")));
    listFolder();

    struct Case {
        const char* name;
        QSize size;
        bool jpegToolbar;
        bool metadataPane;
        int tab;         // -1: as it was
        int tabEnabled;  // -1: as it was
    };
    // The alpha.png rows between the others are there on purpose: a PNG takes the toolbar and the
    // metadata pane away, so the JPEG or PSD after it has to bring back what it needs instead of
    // inheriting it.
    const Case cases[] = {
        {"photo.jpg", {64, 48}, true, true, 0, 1},
        {"alpha.png", {20, 10}, false, false, -1, 1},
        // Through the pipeline, yet a JPEG for the toolbar and the lists.
        {"copy.jpe", {32, 24}, true, true, 0, 1},
        {"alpha.png", {20, 10}, false, false, -1, 1},
        // A .jpg the box cannot read goes through the pipeline.
        {"fallback.jpg", {6, 4}, true, true, 0, 1},
        {"layers.psd", {30, 20}, false, true, 1, 0},
        {"alpha.png", {20, 10}, false, false, -1, 1},
        {"pages.tif", {40, 30}, false, true, 0, 1},
        {"camera.dng", {}, false, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tab state of its own before each file, to see what the road changes.
        window_->tbsMetadata->setCurrentIndex(1);
        // Tab 1 and disabled differs from what a JPEG should leave, which is tab 0 and enabled.
        // For alpha.png the expected result is mixed: the tab stays at 1 as set here, while the
        // strip becomes enabled.
        window_->tbsMetadata->setEnabled(false);
        preview(QString::fromLatin1(c.name));
        ASSERT_TRUE(loaded());
        // The camera.dng row has a default QSize, which counts as empty, so its dimensions are not
        // compared.
        if (!c.size.isEmpty()) {
            EXPECT_EQ(QSize(window_->ibMain->ImageWidth(), window_->ibMain->ImageHeight()), c.size);
        }
        EXPECT_EQ(window_->PicTiff->Tag(), file(c.name));
        EXPECT_EQ(window_->ibMain->Tag(), file(c.name));
        EXPECT_EQ(window_->picJPEGTransformParent->isVisible(), c.jpegToolbar);
        // Comparing the result of == with the expected flag checks both directions: with a
        // metadata pane the splitter must hold picView and PicMetadata, without one neither may be
        // in its place.
        EXPECT_EQ(window_->splView->LeftOrTopControl() == window_->picView, c.metadataPane);
        EXPECT_EQ(window_->splView->RightOrBottomControl() == window_->PicMetadata, c.metadataPane);
        EXPECT_EQ(window_->tbsMetadata->currentIndex(), c.tab < 0 ? 1 : c.tab);
        // For -1 the expected state is the disabled one set before the preview, so camera.dng must
        // leave the strip untouched.
        EXPECT_EQ(window_->tbsMetadata->isEnabled(), c.tabEnabled < 0 ? false : c.tabEnabled == 1);
    }
    // The camera RAW file: its EXIF in the EXIF list, and the engine released afterwards.
    EXPECT_GT(modCImageX::glngRawExifCount, 0);
    EXPECT_GT(window_->lvExif->listItems().Count(), 0);
    EXPECT_FALSE(modGraphicEngine::gGraphicEngine);
}

// The value of the row whose text is `caption`, or "<none>".
QString rowValue(ui::ListView& list, const char* caption) {
    for (const ui::ListItemPtr& item : list.listItems().items())
        if (item->Text() == QLatin1String(caption))
            return item->SubItems(1);
    return QStringLiteral("<none>");
}

TEST_F(PreviewRoadTest, TheMetadataPaneListsTheFilesExifAndIptcAndAPngEmptiesIt) {
    writeJpeg(file("tagged.jpg"), 40, 30);
    // Stops the test if the tags could not be written, since the comparisons below would then fail
    // for a reason that has nothing to do with the window.
    ASSERT_TRUE(preview::exiftool(file("tagged.jpg"), {"-Artist=Ann Berg", "-IPTC:Caption-Abstract=Sea"}));
    preview::writePng32(file("alpha.png"), 20, 10);
    listFolder();

    preview("tagged.jpg");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(rowValue(*window_->lvExif, "Artist"), QStringLiteral("Ann Berg"));
    EXPECT_EQ(rowValue(*window_->lvIPTC, "Caption"), QStringLiteral("Sea"));
    // The tag of each list names the file whose metadata it holds.
    EXPECT_EQ(window_->lvExif->Tag(), file("tagged.jpg"));
    EXPECT_EQ(window_->lvIPTC->Tag(), file("tagged.jpg"));

    // The PNG has to come second: empty lists prove something here because they were filled by
    // tagged.jpg just before.
    preview("alpha.png");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(window_->lvExif->listItems().Count(), 0);
    EXPECT_EQ(window_->lvIPTC->listItems().Count(), 0);
}

TEST_F(PreviewRoadTest, TheItemShownIsNotLoadedAgainButAfterAFailedLoadThePreviousShowsAgain) {
    writeJpeg(file("a.jpg"), 30, 20);
    // 3000 random bytes under a .jpg name: neither the image box nor the loading pipeline can make
    // a picture of them.
    preview::writeRandomBytes(file("broken.jpg"), 3000);
    listFolder();
    preview("a.jpg");
    ASSERT_TRUE(loaded());
    // Picking it again touches neither the preview nor the lists.
    window_->lvExif->listItems().Add(0, {}, QStringLiteral("marker"));
    // A resolution of 7 and the marker row are traces that a second load would wipe out, by
    // reading the resolution from the file and refilling the list.
    window_->ibMain->box().Set_XDPI(7);
    preview("a.jpg");
    // Exactly one row means the marker alone: a.jpg carries no EXIF, so the list was empty before
    // it was added.
    EXPECT_EQ(window_->lvExif->listItems().Count(), 1);
    std::int32_t dpi = 0;
    window_->ibMain->box().Get_XDPI(dpi);
    EXPECT_EQ(dpi, 7);

    preview("broken.jpg");
    EXPECT_FALSE(loaded());
    // The marker goes as well, so the failed load really emptied the list and did not just add
    // nothing to it.
    EXPECT_EQ(window_->lvExif->listItems().Count(), 0);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
    // The JPEG toolbar and the pane still follow the file's type.
    EXPECT_TRUE(window_->picJPEGTransformParent->isVisible());

    // The failed load must have displaced a.jpg as the item shown. Otherwise this call would be
    // skipped as a repeat, and the preview would stay empty.
    preview("a.jpg");
    EXPECT_TRUE(loaded());
    EXPECT_EQ(window_->PicTiff->Tag(), file("a.jpg"));
}

TEST_F(PreviewRoadTest, AMultiPageTiffShowsItsFirstPageWhateverPageTheBoxReadLast) {
    preview::writeTiffPages(file("pages.tif"), {{40, 30}, {20, 10}, {24, 12}});
    listFolder();
    // Page 3 is 24 x 12, so a width of 40 below can come from the first page alone.
    window_->ibMain->setReadImageNumber(3);
    preview("pages.tif");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(window_->ibMain->ImageWidth(), 40);
    // The rows carry the page count; the status bar shows the folder list's selected row.
    window_->lvFolder->setSelectedItem(row("pages.tif"));
    // With the tag emptied, pages.tif no longer counts as the item shown and the second preview
    // goes through. It is needed because the row was not yet selected during the first one.
    window_->PicTiff->setTag(QString());
    preview("pages.tif");
    EXPECT_EQ(window_->sbMain->Panels(QStringLiteral("filename")).Text(),
              QStringLiteral("pages.tif  3 page(s)"));
    EXPECT_EQ(window_->sbMain->Panels(QStringLiteral("resolution")).Text(),
              row("pages.tif")->SubItems(1) + "     " + row("pages.tif")->SubItems(2));
}

TEST_F(PreviewRoadTest, ADamagedJpegShowsAsFarAsItGoesAndTheStatusBarSaysSo) {
    writeJpeg(file("whole.jpg"), 64, 48);
    const QByteArray photo = readAll(file("whole.jpg"));
    // The first half keeps the header, so the full width of 64 is still known while part of the
    // picture data is missing.
    writeAll(file("cut.jpg"), photo.left(photo.size() / 2));
    listFolder();
    // djpeg, a decoder of its own, finds the same damage.
    QProcess djpeg;
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file("cut.jpg")});
    // This also fails when djpeg cannot be started, so the test needs that program on the search
    // path.
    ASSERT_TRUE(djpeg.waitForFinished(60000));
    EXPECT_TRUE(djpeg.readAllStandardError().startsWith("Premature end of JPEG file"));

    // Selected before the preview, because the status bar text is built from the selected row.
    window_->lvFolder->setSelectedItem(row("cut.jpg"));
    preview("cut.jpg");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(window_->ibMain->ImageWidth(), 64);
    EXPECT_EQ(window_->sbMain->Panels(QStringLiteral("filename")).Text(),
              QStringLiteral("cut.jpg is damaged: Premature end of JPEG file"));
    // A whole file gets the usual text again.
    window_->lvFolder->setSelectedItem(row("whole.jpg"));
    preview("whole.jpg");
    EXPECT_EQ(window_->sbMain->Panels(QStringLiteral("filename")).Text(),
              QStringLiteral("whole.jpg  1 page(s)"));
    // The damage is told in the status bar alone; no message may have come up.
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
}

TEST_F(PreviewRoadTest, AnEmptyResolutionColumnTakesSizeAndDpiOfThePreview) {
    writeJpeg(file("copy.jpe"), 32, 24);
    listFolder();
    // The column has to start out empty, since this is the case in which the preview fills it in.
    ASSERT_EQ(row("copy.jpe")->SubItems(1), QString());
    preview("copy.jpe");
    std::int32_t dpi = 0;
    window_->ibMain->box().Get_XDPI(dpi);
    EXPECT_EQ(row("copy.jpe")->SubItems(1), QStringLiteral("32 X 24 X %1").arg(dpi));
}

TEST_F(PreviewRoadTest, NextAndPreviousStepThroughTheActiveListAndStopAtItsEnds) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        writeJpeg(file(QString::fromLatin1(name)), 10, 10);
    listFolder();
    ui::ListView& list = *window_->lvFolder;
    struct Step {
        const char* selected;
        bool next;
        const char* previewed;  // nullptr: nothing happens
    };
    // The two rows with nullptr are the ends of the list: Next on c.jpg and Previous on a.jpg must
    // neither move the selection nor wrap round.
    const Step steps[] = {{"a.jpg", true, "b.jpg"},  {"b.jpg", true, "c.jpg"},
                          {"c.jpg", true, nullptr},  {"c.jpg", false, "b.jpg"},
                          {"a.jpg", false, nullptr}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.selected) + (s.next ? " next" : " previous"));
        // The value matches no path, so the target cannot pass for the item already shown, and it
        // is still there afterwards if the click did nothing.
        window_->PicTiff->setTag(QStringLiteral("none"));
        list.setSelectedItem(row(s.selected));
        (s.next ? window_->cmdPreviewNext : window_->cmdPreviewPrevious)->click();
        if (!s.previewed) {
            EXPECT_EQ(window_->PicTiff->Tag(), QStringLiteral("none"));
            EXPECT_EQ(list.SelectedItem(), row(s.selected));
            continue;
        }
        EXPECT_EQ(window_->PicTiff->Tag(), file(s.previewed));
        EXPECT_EQ(list.SelectedItem(), row(s.previewed));
        // Counts the selected rows because SelectedItem() names just one; the row that was left
        // must have lost its selection too.
        int selected = 0;
        for (const ui::ListItemPtr& r : list.listItems().items())
            selected += r->Selected() ? 1 : 0;
        EXPECT_EQ(selected, 1);
    }

    // After the user worked in the basket, Next steps through the basket.
    for (const char* name : {"a.jpg", "c.jpg"}) {
        const ui::ListItemPtr basketRow = window_->lvPages->listItems().Add(0, file(name), name);
        basketRow->setTag(file(name));
    }
    window_->strActiveList = QStringLiteral("lvPages");
    window_->lvPages->setSelectedItem(window_->lvPages->listItems().Item(1));
    // Both lists now have a.jpg selected. In the folder list the next row is b.jpg, in the basket
    // it is c.jpg, so the result shows which list was stepped through.
    list.setSelectedItem(row("a.jpg"));
    window_->cmdPreviewNext->click();
    EXPECT_EQ(window_->PicTiff->Tag(), file("c.jpg"));
}

TEST_F(PreviewRoadTest, AClickOnAFolderRowPreviewsIt) {
    writeJpeg(file("a.jpg"), 30, 20);
    writeJpeg(file("b.jpg"), 20, 30);
    listFolder();
    QApplication::setActiveWindow(window_.get());
    QAbstractItemView* view = window_->lvFolder->itemView();
    // The model counts rows from 0, so index 1 is the second row, b.jpg. The list items themselves
    // count from 1.
    const QRect place = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    QTest::qWait(50);
    EXPECT_EQ(window_->PicTiff->Tag(), file("b.jpg"));
    EXPECT_EQ(window_->intSelectedCount, 1);
    EXPECT_FALSE(window_->blnSuppressPreview);
    // The two files have swapped dimensions, 30 x 20 and 20 x 30, so a height of 30 can only be
    // that of b.jpg.
    EXPECT_EQ(window_->ibMain->ImageHeight(), 30);
}

TEST_F(PreviewRoadTest, WithTheOptimizedViewTheOriginalImageIsKeptBeforeTheTasks) {
    writeJpeg(file("a.jpg"), 32, 32);
    listFolder();
    // The task basket is spread over parallel lists: the batch list takes the task's id, 59, and
    // the other two take its caption. Each gets one row, so the rows stay in step.
    for (ui::ListView* list : {window_->lvEdit, window_->lvEditPreview, window_->lvEditBatch})
        list->listItems().Add(0, {}, list == window_->lvEditBatch ? "59" : "Invert");
    // The optimized view is already on after a first start. Going to type 0 first makes the click
    // on type 1 a real change.
    window_->mnuPreviewType_Click(0);
    window_->mnuPreviewType_Click(1);
    ASSERT_TRUE(window_->blnOptimizedView);
    preview("a.jpg");
    const QImage shown = window_->ibMain->Picture()->image();
    // The original image, decoded as the box decodes it, and the file as loaded.
    ImageBoxAdapter box;
    box.ReadBinary(2, frmMainBaskets().gvarOriginalImage);
    const QImage original = box.Picture()->image();
    box.LoadFromFile(file("a.jpg"));
    // From here on `loaded` is this image and hides the fixture's loaded().
    const QImage loaded = box.Picture()->image();
    const QRgb o = original.pixel(5, 5), l = loaded.pixel(5, 5), s = shown.pixel(5, 5);
    // The kept image went through one more lossy encoding than the file, so its red value may be
    // off by a little, here up to 8.
    EXPECT_NEAR(qRed(o), qRed(l), 8);
    // Exact, because the shown picture is inverted after decoding and not encoded again: a red of
    // 200 becomes 55.
    EXPECT_EQ(qRed(s), 255 - qRed(l));
}

TEST_F(PreviewRoadTest, TheOriginalImageIsTheBoxsQuality100JpegOfTheImageAsLoaded) {
    writeJpeg(file("exif.jpg"), 40, 30);
    ASSERT_TRUE(preview::exiftool(file("exif.jpg"), {"-Artist=Ann Berg", "-IPTC:Caption-Abstract=Sea"}));
    preview::writeTiffPages(file("fax.tif"), {{40, 30}}, true);
    preview::writePng32(file("alpha.png"), 20, 10);
    listFolder();
    for (const char* name : {"exif.jpg", "fax.tif", "alpha.png"}) {
        SCOPED_TRACE(name);
        preview(QString::fromLatin1(name));
        ASSERT_TRUE(loaded());
        const QByteArray now = window_->ibMain->WriteBinary(2);
        ASSERT_FALSE(now.isEmpty());
        // Compares the encoded bytes, not pixels, so the kept image must equal what the box writes
        // right after the load. This has to hold for a JPEG with metadata, a TIFF and a PNG alike.
        EXPECT_EQ(frmMainBaskets().gvarOriginalImage.bytes(), now);
        // The image shown changes; the original image stays as it was loaded.
        window_->ibMain->Invert();
        EXPECT_EQ(frmMainBaskets().gvarOriginalImage.bytes(), now);
    }
}

}  // namespace
}  // namespace pixmoor::test
