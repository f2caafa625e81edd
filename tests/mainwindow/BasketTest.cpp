// The image basket of the main window: adding the folder list's files with the add button and
// by a drop, and the keys, mouse, sorting and drops of the folder and basket lists, offscreen.
#include "batch/baskets/MainWindowBaskets.h"
#include "core/helpers/BasketAdding.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "generators/frmAlbumDescription.h"
#include "mainwindow/frmDummy.h"
#include "platform/app/TempFolder.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTableView>
#include <QTest>

#include <mutex>

namespace pixmoor::test {
namespace {

// The numbers that list() stores in gFolder.view before it asks for a listing; the tests compare
// against them to tell which view a case runs in.
constexpr int kDetailView = 3;
constexpr int kThumbnailView = 0;

// Each test writes its files into folder_, starts a window, lists the folder, selects rows and
// runs a command, then checks rows, thumbnails and status texts and ends with close(w). Folder
// rows carry the full file name, basket rows the name without extension, so "a.png" is selected in
// one list and "a" in the other.
class BasketTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The folder has to exist on disk before a test saves a picture into it, because
        // QImage::save makes no directories.
        folder_ = dir_.file("photos");
        QDir().mkpath(folder_);
    }

    // A picture file of the folder in the format of its extension.
    QString picture(const QString& name, int width, int height, QRgb colour = qRgb(200, 40, 40)) {
        const QString path = folder_ + "/" + name;
        // EXPECT and not ASSERT: an ASSERT macro returns without a value, which a method that
        // returns the path cannot do. The same holds for the other helpers that return something.
        EXPECT_TRUE(markedImage(width, height, colour).save(path)) << name.toStdString();
        return path;
    }

    // A TIFF of three pages of different sizes.
    QString scan(const QString& name = QStringLiteral("scan.tif")) {
        const QString path = folder_ + "/" + name;
        // The three sizes differ so that a page can be recognised by its size alone; the add
        // button's test repeats them in this order as 40x30, 30x40 and 20x20.
        EXPECT_TRUE(writeTiffPages(
            path, {markedImage(40, 30, qRgb(255, 0, 0)), markedImage(30, 40, qRgb(0, 255, 0)),
                   markedImage(20, 20, qRgb(0, 0, 255))}));
        return path;
    }

    // For the tests that send real mouse and key events. The size is fixed and the events are
    // processed before returning, so that the lists are laid out when a click position is computed
    // from them. Tests that only call handlers can use start() alone.
    std::unique_ptr<frmMain> startShown() {
        auto w = start();
        w->resize(1100, 800);
        w->show();
        QApplication::processEvents();
        return w;
    }

    // A shown window whose folder holds these pictures (the i-th one 10 + 2i pixels square),
    // listed in the detail view, with every one of them added to the basket.
    std::unique_ptr<frmMain> startWithBasket(const QStringList& names) {
        auto w = startShown();
        for (int i = 0; i < names.size(); ++i)
            picture(names[i], 10 + 2 * i, 10 + 2 * i);
        // The pictures are on disk before the listing, since select() needs a row for every name
        // and marks the test failed where there is none.
        list(*w, folder_, kDetailView);
        select(w->lvFolder, names);
        w->cmdAddToQueue_Click();
        // The count is read straight after the handler, so the add must have finished when it
        // returns. One row per name holds because picture() writes one-page files.
        EXPECT_EQ(w->lvPages->listItems().Count(), names.size());
        return w;
    }

    // Only builds the name; unlike picture() it writes nothing.
    QString path(const QString& name) const { return folder_ + "/" + name; }

    // Lists a folder in the detail (3) or thumbnail (0) view as a folder change does.
    static void list(frmMain& w, const QString& folder, int view) {
        // The view is set first because the listing started below has to run in it. The timer's
        // handler is then called by hand, so the rows are there on return without waiting for the
        // event loop.
        gFolder.view = std::uint8_t(view);
        w.ftvBrowse_FolderChange(folder);
        w.timerShowFiles_Timer();
    }

    // Finds the first row with exactly this text. Where texts repeat, as "scan1" does after a
    // second add, the later rows can only be reached by index. With no match the test is marked
    // failed and null comes back, which select() skips.
    static ui::ListItemPtr row(ui::ListView* list, const QString& text) {
        for (const ui::ListItemPtr& item : list->listItems().items())
            if (item->Text() == text)
                return item;
        ADD_FAILURE() << "no row " << text.toStdString();
        return nullptr;
    }

    // Selects exactly these rows; the last becomes the current one.
    static void select(ui::ListView* list, const QStringList& texts) {
        // Rows left selected from an earlier step would otherwise be added, moved or removed along
        // with the named ones.
        for (const ui::ListItemPtr& item : list->listItems().items())
            item->setSelected(false);
        for (const QString& text : texts)
            if (const ui::ListItemPtr item = row(list, text)) {
                // The current row follows the order of the names, not that of the list:
                // {"photo.png", "scan.tif"} leaves scan.tif current even when it stands above the
                // photo.
                item->setSelected(true);
                list->setSelectedItem(item);
            }
    }

    // Gives the texts in the list's present order, so comparing the result checks sorting and
    // moves as well as content.
    static QStringList texts(const ui::ListView* list) {
        QStringList out;
        for (const ui::ListItemPtr& item : list->listItems().items())
            out << item->Text();
        return out;
    }

    // Takes a row number counted from 1, as Item() does, and turns it into the model's count from
    // 0: row 3 is model row 2. It scrolls first, because visualRect depends on the scroll
    // position, and returns the centre of the first column's cell in viewport coordinates.
    static QPoint rowPoint(ui::ListView* list, int index) {
        QAbstractItemView* view = list->itemView();
        view->scrollTo(view->model()->index(index - 1, 0));
        return view->visualRect(view->model()->index(index - 1, 0)).center();
    }

    // The event goes to the viewport, which is where an item view takes its mouse input and what
    // rowPoint() measures in. Processing the events afterwards lets work queued by the click run
    // before the test looks at the result.
    static void click(ui::ListView* list, int index, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->itemView()->viewport(), button, modifiers, rowPoint(list, index));
        QApplication::processEvents();
    }

    // Counts the calls of the loading pipeline that adding makes from now on (the workers that
    // make thumbnails ahead call it side by side, in any order: the names are kept sorted).
    QStringList* recordLoadPic() {
        // slot refers to the service itself, so assigning to it replaces the loader for its
        // callers, while real is a copy of what was there before. Were real a reference too, the
        // wrapper would call itself without end.
        auto& slot = BasketAdding::services().LoadPic;
        auto real = slot;
        // List and mutex are shared with the wrapper, which stays installed after this method
        // returns. Each call makes a new list, so a second recording in the same test starts at no
        // calls.
        auto calls = std::make_shared<QStringList>();
        auto guard = std::make_shared<std::mutex>();
        slot = [real, calls, guard](const QString& path, std::int32_t mode, std::int32_t width,
                                    std::int32_t height, std::uint32_t back,
                                    std::int32_t& outWidth, std::int32_t& outHeight) {
            {
                // The lock covers the record only. The real loader runs after it is released, so
                // the workers still load side by side.
                const std::lock_guard lock(*guard);
                *calls << QFileInfo(path).fileName();
                calls->sort();
            }
            return real(path, mode, width, height, back, outWidth, outHeight);
        };
        // The member keeps the list alive for the plain pointer that is returned.
        loadPicCalls_ = calls;
        return calls.get();
    }

    QString folder_;
    std::shared_ptr<QStringList> loadPicCalls_;
};

// Adding with the add button ------------------------------------------------------------------

TEST_F(BasketTest, AddButtonGivesTheRowsOfAJpegAndOfEachTiffPageAndLeavesThePreviewAlone) {
    // The window is not shown here: the test calls the handlers directly and reads the state they
    // leave. It uses a one-page and a three-page file, because their basket rows are built from
    // different sources.
    auto w = start();
    const QString photo = picture("photo.jpg", 64, 48);
    const QString tiff = scan();
    list(*w, folder_, kDetailView);
    ASSERT_EQ(texts(w->lvFolder), QStringList({"photo.jpg", "scan.tif"}));

    // The preview shows the photo: the add must not change it.
    w->subPreviewItem(row(w->lvFolder, "photo.jpg"));
    ASSERT_EQ(w->ibMain->Tag(), photo);
    // Preview tag, original image and width are noted now and compared after the add, which loads
    // pictures itself and so could overwrite them.
    const QByteArray original = frmMainBaskets().gvarOriginalImage;
    const int previewWidth = w->ibMain->ImageWidth();

    select(w->lvFolder, {"photo.jpg", "scan.tif"});
    w->cmdAddToQueue_Click();

    // A one-page file gives its name without extension; a file of several pages gives one row per
    // page with the page number appended, so the two selected files make four rows.
    ASSERT_EQ(texts(w->lvPages), QStringList({"photo", "scan1", "scan2", "scan3"}));
    const ui::ListItemPtr folderPhoto = row(w->lvFolder, "photo.jpg");
    const ui::ListItemPtr one = w->lvPages->listItems().Item(1);
    EXPECT_EQ(one->Key(), photo);
    EXPECT_EQ(one->Tag(), photo);
    // The first two columns match the folder's, but the basket's third is the folder's fourth: the
    // folder list has a page count in its third column, which the basket row leaves out.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(one->SubItems(k), folderPhoto->SubItems(k == 3 ? 4 : k)) << k;
    // The fourth column is the source path and the fifth the description, which is empty until the
    // dialog sets it.
    EXPECT_EQ(one->SubItems(4), photo);
    EXPECT_EQ(one->SubItems(5), QString());

    const QSize pageSizes[] = {{40, 30}, {30, 40}, {20, 20}};
    QSet<QString> pageFiles;
    // p counts pages from 1, and row 1 is the photo, so page 1 is row 2 and page 3 is row 4.
    for (int p = 1; p <= 3; ++p) {
        const ui::ListItemPtr page = w->lvPages->listItems().Item(p + 1);
        const QString file = page->Tag();
        // A page row points at its own single-page file in the temporary folder through key and
        // tag; only its fourth column still names the scan it came from. For the photo all three
        // are the same path.
        pageFiles << file;
        EXPECT_EQ(page->Key(), file);
        EXPECT_TRUE(app::TempFolder::contains(file)) << file.toStdString();
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("scan.tif%1_").arg(p)));
        EXPECT_TRUE(file.endsWith(QStringLiteral(".tif")));
        const QList<QImage> written = readTiffPages(file);
        // An assertion, because the next line reads the first element and an unreadable file would
        // leave the list empty.
        ASSERT_EQ(written.size(), 1) << "a single-page TIFF of page " << p;
        EXPECT_EQ(written[0].size(), pageSizes[p - 1]);
        // The resolution is the page's own: page 2 must read "30 X 40", not the "40 X 30" of the
        // first page. The size below is likewise that of the page file, not of the whole scan.
        EXPECT_EQ(
            page->SubItems(1),
            QStringLiteral("%1 X %2").arg(pageSizes[p - 1].width()).arg(pageSizes[p - 1].height()));
        EXPECT_EQ(page->SubItems(2),
                  modFileSystem::fncFormatFileSize(QFileInfo(file).size(), gFolder.FileSize));
        EXPECT_FALSE(page->SubItems(3).isEmpty());
        EXPECT_EQ(page->SubItems(4), tiff);
    }
    // A set drops duplicates, so three entries prove that no two pages share a file.
    EXPECT_EQ(pageFiles.size(), 3);

    // Thumbnails at the basket's size, under the rows' keys.
    ASSERT_EQ(w->ilPages->listImages().Count(), 4);
    EXPECT_EQ(w->ilPages->ImageWidth(), gQueue.ThumbnailWidth);
    EXPECT_EQ(w->ilPages->ImageHeight(), gQueue.ThumbnailHeight);
    for (const ui::ListItemPtr& item : w->lvPages->listItems().items()) {
        // Row and thumbnail are tied by key, not by position, so the lookup goes through the row's
        // key.
        const ui::ListImagePtr image = w->ilPages->listImages().find(item->Key());
        ASSERT_TRUE(image) << item->Text().toStdString();
        EXPECT_EQ(image->image().size(), QSize(gQueue.ThumbnailWidth, gQueue.ThumbnailHeight));
        EXPECT_FALSE(item->Selected());
    }
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("folder")).Text(), folder_);
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(),
              QStringLiteral("4 file(s) in basket"));
    EXPECT_FALSE(w->pbAddToBasket->Visible());
    EXPECT_TRUE(messages_.isEmpty());

    EXPECT_EQ(w->ibMain->Tag(), photo);
    EXPECT_EQ(w->ibMain->ImageWidth(), previewWidth);
    EXPECT_EQ(frmMainBaskets().gvarOriginalImage, original);

    // The same selection again: the photo is in the basket, the pages get new files.
    w->cmdAddToQueue_Click();
    EXPECT_EQ(texts(w->lvPages),
              QStringList({"photo", "scan1", "scan2", "scan3", "scan1", "scan2", "scan3"}));
    // Rows 5 to 7 are the pages of the second add. Their tags must be new, since the tag is also
    // the row's key and the earlier rows still use the first three files.
    for (int i = 5; i <= 7; ++i)
        EXPECT_FALSE(pageFiles.contains(w->lvPages->listItems().Item(i)->Tag()));
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(),
              QStringLiteral("7 file(s) in basket"));
    close(w);
}

// The broken file must not stop the add: its path is reported while the files after it in the list
// still get their rows.
TEST_F(BasketTest, AFileNoLoaderReadsIsNamedOnceAndTheOthersAreAdded) {
    auto w = start();
    picture("good.png", 20, 10);
    // The extension is what matters here: the file needs a row in the listing to be selected, and
    // only loading it fails.
    writeAll(folder_ + "/broken.png", "not a picture at all");
    picture("other.bmp", 10, 20);
    list(*w, folder_, kDetailView);
    select(w->lvFolder, {"broken.png", "good.png", "other.bmp"});
    w->cmdAddToQueue_Click();

    EXPECT_EQ(texts(w->lvPages), QStringList({"good", "other"}));
    ASSERT_EQ(messages_.size(), 1);
    // The path is checked together with its leading tab and closing quote, so it must stand as an
    // entry of its own in the message.
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("\t'") + folder_ + "/broken.png'"))
        << messages_[0].toStdString();
    EXPECT_FALSE(messages_[0].contains(QStringLiteral("good.png")));
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(),
              QStringLiteral("2 file(s) in basket"));
    close(w);
}

// In the detail view each file is decoded once for its thumbnail. In the thumbnail view the folder
// list already has one to draw from, so the add must not load the files at all.
TEST_F(BasketTest, OnePageFilesAreDecodedOnceInTheDetailViewAndNotAgainWithThumbnails) {
    struct Case {
        int view;
        QStringList decoded;
    } const cases[] = {{kDetailView, {"a.png", "c.jpe"}}, {kThumbnailView, {}}};
    for (const Case& c : cases) {
        // Each case gets its own window, because a one-page file that is already in the basket is
        // skipped and the second case would add nothing.
        auto w = start();
        picture("a.png", 30, 20);
        // The listing reads no header of a ".jpe" file: its row shows no resolution.
        ASSERT_TRUE(markedImage(20, 30, qRgb(9, 9, 9)).save(folder_ + "/c.jpe", "JPG"));
        list(*w, folder_, c.view);
        // Recording starts after the listing, so loads made to fill the folder list are not
        // counted as loads of the add.
        const QStringList* calls = recordLoadPic();
        select(w->lvFolder, {"a.png", "c.jpe"});
        w->cmdAddToQueue_Click();
        EXPECT_EQ(texts(w->lvPages), QStringList({"a", "c"})) << c.view;
        EXPECT_EQ(*calls, c.decoded) << c.view;
        if (c.view == kDetailView) {
            // The size the loader found fills the folder row, and the basket row copies it.
            EXPECT_EQ(row(w->lvFolder, "c.jpe")->SubItems(1), QStringLiteral("20 X 30"));
            EXPECT_EQ(w->lvPages->listItems().Item(2)->SubItems(1), QStringLiteral("20 X 30"));
        }
        close(w);
    }
}

// The folder change comes in while the add is working through the folder's rows. It must be put
// off until the add is done, or the rows still to be added would vanish from the list.
TEST_F(BasketTest, AFolderChangeDuringTheAddWaitsForItAndTheAddKeepsItsRows) {
    auto w = start();
    picture("a.png", 30, 20);
    scan();
    picture("c.png", 20, 30);
    const QString other = dir_.file("other");
    QDir().mkpath(other);
    markedImage(8, 8, qRgb(1, 2, 3)).save(other + "/z.png");
    list(*w, folder_, kDetailView);
    select(w->lvFolder, {"a.png", "c.png", "scan.tif"});

    // The user picks another folder while the files are added: in the add's first yield.
    bool asked = false;
    // A zero timer fires only when events are processed. Nothing else in this test does that
    // before asked is checked, so asked also proves that the add yields.
    QTimer::singleShot(0, w.get(), [&] {
        asked = true;
        EXPECT_TRUE(w->fncAddRuns());
        w->ftvBrowse_FolderChange(other);
        w->timerShowFiles_Timer();
        EXPECT_EQ(w->lvFolder->listItems().Count(), 3) << "no listing while the add runs";
    });
    w->cmdAddToQueue_Click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(texts(w->lvPages), QStringList({"a", "c", "scan1", "scan2", "scan3"}));
    // The listing asked for ran when the add ended.
    EXPECT_EQ(texts(w->lvFolder), QStringList({"z.png"}));
    EXPECT_FALSE(w->fncAddRuns());
    close(w);
}

// The drop from the folder list -------------------------------------------------------------

TEST_F(BasketTest, DropFromTheFolderListUsesItsOwnNamesAndTheFolderThumbnails) {
    // The drop shares the add's purpose but not its details: names, page files and the source of
    // the thumbnail differ from those of the add button.
    auto w = start();
    const QString photo = picture("photo.png", 64, 48);
    scan();
    list(*w, folder_, kThumbnailView);
    // One thumbnail per file, not per page: the scan has three pages but counts once.
    ASSERT_EQ(w->ilFolder->listImages().Count(), 2);
    // After a sort (the name column is the sort key: descending) the rows and the folder's
    // thumbnails no longer share their order.
    w->lvFolder_ColumnClick(w->lvFolder->columnHeaders().Item(1));
    ASSERT_EQ(texts(w->lvFolder), QStringList({"scan.tif", "photo.png"}));

    const QStringList* calls = recordLoadPic();
    select(w->lvFolder, {"photo.png", "scan.tif"});
    // The drop handler learns from strActiveList which list the rows come from. Focus changes set
    // it in normal use; here the handler is called directly, so the test sets it.
    w->strActiveList = QStringLiteral("lvFolder");
    w->lvPages_OLEDragDrop(5, 5);

    EXPECT_TRUE(w->blnSuppressPreview);
    // The rows arrive in the list's order, scan first, although the photo was named first in the
    // selection. The page number stands in brackets, where the add button appends it bare.
    ASSERT_EQ(texts(w->lvPages), QStringList({"scan(1)", "scan(2)", "scan(3)", "photo"}));
    for (int p = 1; p <= 3; ++p) {
        const QString file = w->lvPages->listItems().Item(p)->Tag();
        // The page file's name starts with the bare "scan1_", while the add button keeps the
        // extension as in "scan.tif1_".
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("scan%1_").arg(p)))
            << file.toStdString();
        EXPECT_TRUE(app::TempFolder::contains(file));
    }
    // Pages are loaded from their files; the photo's thumbnail is the folder's, redrawn.
    EXPECT_EQ(calls->size(), 3);
    EXPECT_FALSE(calls->contains(QStringLiteral("photo.png")));
    // The folder's and the basket's thumbnails need not be the same size, so their centre pixels
    // are compared instead of the whole images.
    const QImage folderThumb = w->ilFolder->listImages().Item(photo)->image();
    const QImage basketThumb = w->ilPages->listImages().Item(photo)->image();
    EXPECT_EQ(basketThumb.size(), QSize(gQueue.ThumbnailWidth, gQueue.ThumbnailHeight));
    EXPECT_EQ(basketThumb.pixelColor(basketThumb.width() / 2, basketThumb.height() / 2),
              folderThumb.pixelColor(folderThumb.width() / 2, folderThumb.height() / 2));
    EXPECT_TRUE(w->lvPages->listItems().Item(4)->Selected()) << "the row added last is selected";
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("folder")).Text(), folder_);
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(),
              QStringLiteral("4 file(s) in basket"));
    EXPECT_FALSE(w->pbQueue->Visible());

    // Dropped again, the photo is skipped without a word; the document's pages come again.
    w->lvPages_OLEDragDrop(5, 5);
    // Four rows plus three new page rows make seven; the photo adds none.
    EXPECT_EQ(w->lvPages->listItems().Count(), 7);
    EXPECT_EQ(texts(w->lvPages).count(QStringLiteral("photo")), 1);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(reports_.isEmpty());
    close(w);
}

TEST_F(BasketTest, DropsMoveBasketRowsOrDoNothingWithoutAFocusedList) {
    auto w = startWithBasket({"a.png", "b.png", "c.png", "d.png"});
    ASSERT_EQ(texts(w->lvPages), QStringList({"a", "b", "c", "d"}));

    // No list had the focus: the drop changes nothing.
    w->strActiveList.clear();
    // The point is taken once and used for both drops; the first one changes nothing, so it still
    // lies on row 1.
    const QPoint first = rowPoint(w->lvPages, 1);
    w->lvPages_OLEDragDrop(first.x(), first.y());
    EXPECT_EQ(texts(w->lvPages), QStringList({"a", "b", "c", "d"}));

    // Rows 3 and 4 dropped on row 1 come first, in their order, with their thumbnails.
    w->strActiveList = QStringLiteral("lvPages");
    select(w->lvPages, {"c", "d"});
    w->lvPages_OLEDragDrop(first.x(), first.y());
    EXPECT_EQ(texts(w->lvPages), QStringList({"c", "d", "a", "b"}));
    // Key, tag and icon must still name the same file after the move, or a moved row would show
    // another row's thumbnail.
    for (const ui::ListItemPtr& item : w->lvPages->listItems().items()) {
        EXPECT_EQ(item->Key(), item->Tag());
        EXPECT_EQ(item->SmallIcon().toString(), item->Tag());
    }
    EXPECT_TRUE(w->blnSuppressPreview);
    close(w);
}

TEST_F(BasketTest, DragOverHighlightsABasketRowOnlyForRowsOfTheBasket) {
    auto w = startWithBasket({"a.png", "b.png"});
    const QPoint second = rowPoint(w->lvPages, 2);

    w->strActiveList = QStringLiteral("lvFolder");
    // Files from the folder list get no target mark; it is shown only when basket rows are being
    // moved and the row under the pointer decides their new place.
    w->lvPages_OLEDragOver(second.x(), second.y(), ui::vbOver);
    EXPECT_EQ(w->lvPages->DropHighlight(), nullptr);
    w->strActiveList = QStringLiteral("lvPages");
    w->lvPages_OLEDragOver(second.x(), second.y(), ui::vbOver);
    EXPECT_EQ(w->lvPages->DropHighlight(), w->lvPages->listItems().Item(2));
    // Leaving clears the mark set just before, with coordinates that lie on no row.
    w->lvPages_OLEDragOver(-1, -1, ui::vbLeave);
    EXPECT_EQ(w->lvPages->DropHighlight(), nullptr);
    close(w);
}

// Keys, mouse and sorting of the two lists -------------------------------------------------------

TEST_F(BasketTest, ColumnClicksSortByTheColumnTextAndToggleTheOrder) {
    auto w = startWithBasket({"a.png", "b.png"});
    for (ui::ListView* list : {w->lvFolder, w->lvPages}) {
        // The cast relies on both lists being in a view that is a table with a horizontal header.
        QHeaderView* header = static_cast<QTableView*>(list->itemView())->horizontalHeader();
        // The header counts sections from 0, so section 2 is the third column, the one SortKey()
        // reports as 2. Five pixels past its left edge is a point inside that section.
        const QPoint sizeColumn(header->sectionViewportPosition(2) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeColumn);
        EXPECT_TRUE(list->Sorted());
        EXPECT_EQ(list->SortKey(), 2);
        EXPECT_EQ(list->SortOrder(), ui::lvwAscending);
        const QStringList ascending = texts(list);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeColumn);
        EXPECT_EQ(list->SortOrder(), ui::lvwDescending);
        // The second order is compared with the first one reversed, so the test need not know
        // which of the two files is larger.
        QStringList reversed = ascending;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(texts(list), reversed);
    }
    close(w);
}

TEST_F(BasketTest, EnterAndDoubleClickInTheFolderListAddTheSelectedFiles) {
    auto w = startShown();
    picture("a.png", 10, 10);
    picture("b.png", 10, 10);
    list(*w, folder_, kDetailView);
    QAbstractItemView* rows = w->lvFolder->itemView();
    rows->setFocus();
    select(w->lvFolder, {"b.png"});
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_EQ(texts(w->lvPages), QStringList({"b"}));
    // The first click previews the file and lays the window out; then the double-click.
    click(w->lvFolder, 1);
    // The position is computed again because the layout after the first click may have moved the
    // row. That click also left only row 1 selected, so "b" is not part of this add.
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, rowPoint(w->lvFolder, 1));
    QApplication::processEvents();
    EXPECT_EQ(texts(w->lvPages), QStringList({"b", "a"}));
    close(w);
}

TEST_F(BasketTest, CtrlASelectsEveryRowOfEitherList) {
    {
        // Empty lists: nothing happens.
        auto empty = startShown();
        for (ui::ListView* list : {empty->lvFolder, empty->lvPages})
            QTest::keyClick(list->itemView(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(empty->lvPages->listItems().Count(), 0);
        close(empty);
    }
    auto w = startWithBasket({"a.png", "b.png", "c.png"});
    for (ui::ListView* list : {w->lvFolder, w->lvPages}) {
        // Starting from a single selected row shows that the key selects the others. The text is
        // read from the row because the two lists name the same file differently.
        select(list, {list->listItems().Item(2)->Text()});
        list->itemView()->setFocus();
        QTest::keyClick(list->itemView(), Qt::Key_A, Qt::ControlModifier);
        for (const ui::ListItemPtr& item : list->listItems().items())
            EXPECT_TRUE(item->Selected()) << item->Text().toStdString();
    }
    close(w);
}

TEST_F(BasketTest, ArrowKeysPreviewTheFocusedRowUnlessSuppressed) {
    auto w = startWithBasket({"a.png", "b.png"});
    const QString a = path("a.png"), b = path("b.png");
    // Both lists can be checked against the same paths, as a one-page file's basket row is tagged
    // with its source path.
    for (ui::ListView* list : {w->lvFolder, w->lvPages}) {
        SCOPED_TRACE(list->objectName().toStdString());
        w->subPreviewItem(list->listItems().Item(1));
        ASSERT_EQ(w->ibMain->Tag(), a);
        list->itemView()->setFocus();
        select(list, {list->listItems().Item(1)->Text()});
        w->blnSuppressPreview = true;
        QTest::keyClick(list->itemView(), Qt::Key_Down);
        EXPECT_EQ(w->ibMain->Tag(), a);
        // The suppressed key press still moved the current row, so row 1 is made current again;
        // otherwise Down would have no second row to move to.
        select(list, {list->listItems().Item(1)->Text()});
        // Set explicitly, since focus moving between the lists changes this flag too.
        w->blnSuppressPreview = false;
        QTest::keyClick(list->itemView(), Qt::Key_Down);
        EXPECT_EQ(w->ibMain->Tag(), b);
    }
    close(w);
}

// The row under the pointer is the row the commands use, whichever cell was clicked.
TEST_F(BasketTest, AClickOnTheResolutionCellPreviewsThatRowAndTheAddButtonAddsIt) {
    auto w = startShown();
    picture("a.png", 12, 12);
    picture("b.png", 16, 14);
    list(*w, folder_, kDetailView);
    ASSERT_EQ(texts(w->lvFolder), QStringList({"a.png", "b.png"}));
    QAbstractItemView* view = w->lvFolder->itemView();
    // rowPoint() aims at the first column, so the cell in row 2, column 1 is worked out here by
    // hand.
    const QPoint resolutionCell = view->visualRect(view->model()->index(1, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, resolutionCell);
    QApplication::processEvents();
    EXPECT_EQ(w->ibMain->Tag(), path("b.png"));
    w->cmdAddToQueue->click();
    EXPECT_EQ(texts(w->lvPages), QStringList{"b"});
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(), QStringLiteral("1 file(s) in basket"));
    close(w);
}

// After Next and Previous the status bar tells the size of the photo shown now.
TEST_F(BasketTest, NextAndPreviousShowTheStatusOfThePhotoShownNow) {
    auto w = startShown();
    picture("a.png", 12, 12);
    picture("b.png", 30, 20);
    list(*w, folder_, kDetailView);
    const auto status = [&] {
        return w->sbMain->Panels(QStringLiteral("filename")).Text() + " | " +
               w->sbMain->Panels(QStringLiteral("resolution")).Text();
    };
    // Builds the text from the folder row itself: for b.png the name, its page count and "30 X 20"
    // followed by the size the row shows.
    const auto expected = [&](const QString& name) {
        const ui::ListItemPtr r = row(w->lvFolder, name);
        return name + "  " + r->SubItems(3) + " page(s) | " + r->SubItems(1) + "     " +
               r->SubItems(2);
    };
    click(w->lvFolder, 1);
    ASSERT_EQ(w->ibMain->Tag(), path("a.png"));
    EXPECT_EQ(status(), expected("a.png"));
    w->cmdPreviewNext->click();
    ASSERT_EQ(w->ibMain->Tag(), path("b.png"));
    EXPECT_EQ(status(), expected("b.png"));
    // If both photos had the same status text, a stale one would pass the checks, so the two must
    // differ.
    EXPECT_NE(expected("b.png"), expected("a.png"));
    w->cmdPreviewPrevious->click();
    ASSERT_EQ(w->ibMain->Tag(), path("a.png"));
    EXPECT_EQ(status(), expected("a.png"));
    close(w);
}

TEST_F(BasketTest, CtrlClickPreviewsInTheFolderListButNotInTheBasket) {
    auto w = startWithBasket({"a.png", "b.png"});
    const QString a = path("a.png"), b = path("b.png");
    struct Case {
        ui::ListView* list;
        QString previewed;
    } const cases[] = {{w->lvFolder, b}, {w->lvPages, a}};
    // Ctrl-click selects the second row as well in both lists. The folder list then previews the
    // row just clicked, while the basket stays on the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        click(c.list, 1);
        ASSERT_EQ(w->ibMain->Tag(), a);
        click(c.list, 2, Qt::LeftButton, Qt::ControlModifier);
        EXPECT_EQ(w->intSelectedCount, 2);
        EXPECT_EQ(w->ibMain->Tag(), c.previewed);
        // Back to one file previewed for the next list.
        w->subPreviewItem(w->lvFolder->listItems().Item(1));
    }
    close(w);
}

TEST_F(BasketTest, TheBasketLosingTheFocusSuppressesItsNextPreview) {
    auto w = startWithBasket({"a.png", "b.png"});
    w->lvPages->itemView()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->strActiveList, QStringLiteral("lvPages"));
    // Cleared first, so that the true value checked below can only come from the basket losing the
    // focus.
    w->blnSuppressPreview = false;
    w->lvFolder->itemView()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->strActiveList, QStringLiteral("lvFolder"));
    EXPECT_TRUE(w->blnSuppressPreview);
    // A mouse-up in the basket only takes the focus back.
    w->lvPages_MouseUp(1, 0, 1, 1);
    // No earlier step of this test previewed a.png, so its path in the tag would mean that the
    // mouse-up did.
    EXPECT_NE(w->ibMain->Tag(), path("a.png"));
    EXPECT_TRUE(w->lvPages->itemView()->hasFocus());
    close(w);
}

TEST_F(BasketTest, RightClickMenusFollowTheSelection) {
    auto w = startWithBasket({"a.jpg", "b.png", "c.jpg"});
    QMenu* folderMenu = w->Dummy->mnuContextFolderParent;
    QMenu* basketMenu = w->Dummy->mnuContextBasketParent;
    QAction* folderJpeg = w->Dummy->mnuContextJPEGTransformParent->menuAction();
    QAction* file = w->Dummy->mnuSavePreviewAsParent->menuAction();
    QAction* basketJpeg =
        w->Dummy->menu(QStringLiteral("mnuJPEGTransformationParent"))->menuAction();
    const auto entry = [&](int i) { return w->Dummy->item(QStringLiteral("mnuContextBasket"), i); };

    // Rows 1 and 3 are JPEGs and row 2 is a PNG. The last case selects two JPEGs and still expects
    // no JPEG entries, so these depend on a single row as well as on the format.
    struct Case {
        QList<int> rows;  // clicked in this order, the later ones with Ctrl
        bool jpegEntries;
        bool oneRow;
    } const cases[] = {{{1}, true, true}, {{2}, false, true}, {{1, 3}, false, false}};
    for (const Case& c : cases) {
        // Makes a short number for the trace from the count of rows and the first row: {1} gives
        // 11, {2} gives 12 and {1, 3} gives 21.
        SCOPED_TRACE(c.rows.size() * 10 + c.rows[0]);
        for (ui::ListView* list : {w->lvFolder, w->lvPages}) {
            click(list, c.rows[0]);
            for (int i = 1; i < c.rows.size(); ++i)
                click(list, c.rows[i], Qt::LeftButton, Qt::ControlModifier);
            // The right click lands on a row that is already selected and must leave the others
            // selected, or the two-row case would look like a one-row case.
            click(list, c.rows.last(), Qt::RightButton);
            QMenu* popup = list == w->lvFolder ? folderMenu : basketMenu;
            EXPECT_TRUE(popup->isVisible());
            popup->hide();
            if (list == w->lvFolder) {
                EXPECT_EQ(folderJpeg->isVisible(), c.jpegEntries);
                EXPECT_TRUE(w->Dummy->item(QStringLiteral("mnuContextFolder"))->isVisible());
            } else {
                EXPECT_EQ(file->isVisible(), c.oneRow);
                if (c.oneRow) {
                    EXPECT_EQ(basketJpeg->isVisible(), c.jpegEntries);
                }
                // Entry 0 opens the description and entry 1 renames, both for one row only; entry
                // 2 removes and works for several.
                EXPECT_EQ(entry(0)->isEnabled(), c.oneRow);
                EXPECT_EQ(entry(1)->isEnabled(), c.oneRow);
                EXPECT_TRUE(entry(2)->isEnabled());
            }
        }
    }
    close(w);
}

TEST_F(BasketTest, DeleteRemovesTheSelectedRowsAndTheirThumbnails) {
    auto w = startWithBasket({"a.png", "b.png", "c.png", "d.png"});
    // Rows 1, 3 and 4 are chosen so that removal meets a gap, two neighbours and the end of the
    // list, where positions shift as rows go.
    select(w->lvPages, {"a", "c", "d"});
    w->lvPages->itemView()->setFocus();
    QTest::keyClick(w->lvPages->itemView(), Qt::Key_Delete);
    EXPECT_EQ(texts(w->lvPages), QStringList({"b"}));
    ASSERT_EQ(w->ilPages->listImages().Count(), 1);
    // Comparing keys shows that the thumbnail left over is b's, which the count alone would not.
    EXPECT_EQ(w->ilPages->listImages().Item(1)->Key(), w->lvPages->listItems().Item(1)->Key());
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(),
              QStringLiteral("1 file(s) in basket"));
    close(w);
}

TEST_F(BasketTest, PopupEntriesRenameRemoveAndAddAndTheToolbarRunsTheBasketCommands) {
    auto w = startWithBasket({"a.png", "b.png"});
    select(w->lvPages, {"b"});
    w->subContextBasket(1);
    // Renaming edits in place, so the line edit is found as the widget that has the focus. Ctrl+A
    // then marks the old text so that typing replaces it.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor->inherits("QLineEdit"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Harbour at dusk"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(texts(w->lvPages), QStringList({"a", "Harbour at dusk"}));

    // "Remove from basket", as the popup's entry runs it.
    select(w->lvPages, {"a"});
    w->Dummy->click(QStringLiteral("mnuContextBasket"), 2);
    EXPECT_EQ(texts(w->lvPages), QStringList({"Harbour at dusk"}));
    // "Add to basket" of the folder list's popup.
    select(w->lvFolder, {"a.png"});
    w->Dummy->click(QStringLiteral("mnuContextFolder"));
    EXPECT_EQ(texts(w->lvPages), QStringList({"Harbour at dusk", "a"}));

    // The toolbar's first button makes a new, empty basket.
    w->cmdPages[0]->click();
    EXPECT_EQ(w->lvPages->listItems().Count(), 0);
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(), QStringLiteral("New Basket"));
    close(w);
}

TEST_F(BasketTest, TheDescriptionDialogEditsTheFocusedRowOnlyWhenItIsSelected) {
    auto w = startWithBasket({"a.png", "b.png"});
    const ui::ListItemPtr b = row(w->lvPages, "b");
    b->setSubItems(5, QStringLiteral("old words"));

    // Typed quotes are refused, "&" is stripped on Add.
    select(w->lvPages, {"b"});
    QString shown;
    // The handler is set up before the double-click because the modal dialog holds up the call
    // that opens it until it is closed.
    test::whenModal<frmAlbumDescription>([&shown](frmAlbumDescription& dialog) {
        shown = dialog.txtDescription->toPlainText();
        dialog.txtDescription->clear();
        dialog.txtDescription->setFocus();
        QTest::keyClicks(dialog.txtDescription, QStringLiteral("Quay \"at\" dusk & dawn"));
        dialog.cmdAdd->click();
    });
    w->lvPages_DblClick();
    EXPECT_EQ(shown, QStringLiteral("old words"));
    // Two blanks remain between "dusk" and "dawn": only the "&" is taken out, not the spaces
    // around it.
    EXPECT_EQ(b->SubItems(5), QStringLiteral("Quay at dusk  dawn"));

    // Cancel keeps the description, also after an edit; the popup entry opens the same dialog.
    test::whenModal<frmAlbumDescription>([](frmAlbumDescription& dialog) {
        dialog.txtDescription->setPlainText(QStringLiteral("changed"));
        dialog.cmdCancel->click();
    });
    w->Dummy->click(QStringLiteral("mnuContextBasket"), 0);
    EXPECT_EQ(b->SubItems(5), QStringLiteral("Quay at dusk  dawn"));

    // The focused row unselected: nothing opens (a dialog that did is closed and counted).
    b->setSelected(false);
    bool opened = false;
    // If a dialog opens, this timer fires inside it and closes it, so the test cannot hang;
    // otherwise it fires during the wait below.
    QTimer::singleShot(200, w.get(), [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    w->lvPages_DblClick();
    // 300 ms outlasts the 200 ms timer, so the timer has run before opened is read and before that
    // local, which it holds by reference, goes away.
    QTest::qWait(300);
    EXPECT_FALSE(opened);
    EXPECT_EQ(b->SubItems(5), QStringLiteral("Quay at dusk  dawn"));
    close(w);
}

}  // namespace
}  // namespace pixmoor::test
