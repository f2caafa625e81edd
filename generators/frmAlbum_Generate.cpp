// The web album run: output tree, pictures, index page and detail pages.
#include "controls/theme/ThemeProvider.h"
#include "core/errors/frmStatus.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/errors/modWWW.h"
#include "core/helpers/modFileSystem.h"
#include "core/jobs/WrittenBeside.h"
#include "batch/WorkBoxRows.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/modCommonPixmoor.h"
#include "generators/AlbumDetailPage.h"
#include "generators/AlbumIndexPage.h"
#include "generators/AlbumResources.h"
#include "generators/frmAlbum.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Strings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSaveFile>

namespace pixmoor {
namespace {

using modGlobalErrorHandling::gstrTrappingString;

// The album description: sub-item 5 ("Description") of a basket row; "" for a list without
// that column.
QString generateDescription(const ui::ListItem& row) {
    try {
        return row.SubItems(5);
    } catch (const vb::Err&) {
        return {};
    }
}

}  // namespace

// What fncMake hands back for one row. An empty thumbnailFile means the row has no usable picture,
// and files stays empty unless a worker made the row.
struct frmAlbum::RowMade {
    QString thumbnailFile;
    // Unset when the picture's size is not known; the run then leaves mlngResolution as it was.
    std::optional<std::array<std::int32_t, 2>> size;
    QStringList metadata;
    FilesBeside files;
};

// The pictures and metadata values of the album's rows, made on the worker pool ahead of the
// rows' turns; each worker writes its files beside their targets and reads the metadata with a
// box of its own.
class frmAlbum::RowsMade {
public:
    // What a row is made from.
    struct Inputs {
        // The source comes from the row's Tag and the name from its Text. Equality allows the
        // inputs taken at the start to be compared with those of the row at its turn.
        QString source;
        QString name;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    // Copies the album values, picture choices and metadata entries up front, so that fncMake
    // works from these members and later changes to the controls do not mix into a run.
    RowsMade(frmAlbum& album, ui::ListView& pages, const AlbumValues& values, const QString& albumFolder)
        : album_(album),
          values_(values),
          albumFolder_(albumFolder),
          choices_(album.fncPictureChoices()) {
        for (int i = 0; i < album.lstMetadata->count(); ++i)
            entries_ << album.lstMetadata->item(i)->text();
        std::vector<Inputs> inputs;
        for (int i = 1; i <= pages.listItems().Count(); ++i)
            inputs.push_back(fncInputs(*pages.listItems().Item(i)));
        // Without the work controls each row tells the error itself.
        const MainWindowBaskets& w = frmMainBaskets();
        // Leaves rows_ empty, and fncTake then makes each row directly with a null place.
        if (!w.ibTemp || !w.pTemp || !w.lvEditBatch)
            return;
        // The cast to a signed type comes before the subtraction, so an empty basket passes -1 and
        // not a huge unsigned number; five rows pass 4.
        const int workers = modCommonPixmoor::fncBatchWorkers(std::int64_t(inputs.size()) - 1, *w.ibTemp);
        // The task basket is handed over only when the tasks are to be processed; otherwise its
        // place in the list is null.
        WorkBoxRowsOptions options{.sharedBox = true,
                                   .quietRowsOnly = true,
                                   .tasks = {w.lvEdit, choices_.processTasks ? w.lvEditBatch : nullptr,
                                             w.lvEditPreview, 0},
                                   .report = &album.notLoaded_};
        // The callback captures this, so the object must stay where it is for as long as rows_
        // exists.
        rows_.emplace(*w.ibTemp, nullptr, std::move(inputs), workers, std::move(options),
                      [this](const WorkBoxRow& at, const Inputs& row) { return fncMake(&at, row); });
        rows_->setStopTest([] { return modMain::gblnStopProcess == -1; });
        // Boxes are made only if there are entries to read, a dialog box to make them from and
        // more than one worker. Each worker slot gets its own, so two workers never load sources
        // into the same box.
        if (!entries_.isEmpty() && album.ib && rows_->workers() > 1)
            for (int k = 0; k < rows_->workers(); ++k)
                metadataBoxes_.push_back(album.ib->NewWorkBox());
    }

    // Reads the inputs from the row as it stands at its turn, not from the list gathered in the
    // constructor.
    RowMade fncTake(const ui::ListItem& item) {
        const Inputs row = fncInputs(item);
        if (!rows_)
            return fncMake(nullptr, row);
        return rows_->fncTake(row);
    }

private:
    static Inputs fncInputs(const ui::ListItem& item) { return {item.Tag(), item.Text()}; }

    // One row: on a worker (`place->onWorker()`) from the run's copy of the basket, else from
    // the basket as it is now; without `place` on the main window's work box.
    RowMade fncMake(const WorkBoxRow* place, const Inputs& row) {
        const bool worker = place && place->onWorker();
        RowMade made;
        // Only a worker passes a file list. With a null list the files go straight to their
        // targets, as the row already has its turn.
        made.thumbnailFile = album_.fncWriteJPGs(place, choices_, row.source, albumFolder_, row.name,
                                                 values_.imageFolder(), made.size,
                                                 worker ? &made.files : nullptr);
        // Without entries the source need not be loaded a second time for its metadata.
        if (entries_.isEmpty())
            return made;
        BatchImageBox* box = album_.ib.get();
        if (worker) {
            box = std::size_t(place->slot) < metadataBoxes_.size() ? metadataBoxes_[std::size_t(place->slot)].get()
                                                                  : nullptr;
            // No box of its own: the row is read again on the dialog's box.
            if (album_.ib && !box)
                throw vb::Err(vb::vbErrObjectNotSet);
        }
        made.metadata = fncPageMetadata(values_, entries_, row.source, box);
        return made;
    }

    frmAlbum& album_;
    const AlbumValues values_;
    const QString albumFolder_;
    const PictureChoices choices_;
    QStringList entries_;
    std::vector<std::unique_ptr<BatchImageBox>> metadataBoxes_;
    // Declared last so that it is destroyed first, while the boxes, entries and values that its
    // callback uses still exist.
    std::optional<WorkBoxRows<RowMade, Inputs>> rows_;
};

// For example, 33023 is 0x0080FF: bits 0-7 give FF, bits 8-15 give 80 and bits 16-23 give 00, so
// the result is "#FF8000".
QString frmAlbum::fncColorToHtml(const QString& colour) {
    const auto value = std::uint32_t(vb::CLng(colour));
    const auto hex = [](std::uint32_t channel) {
        // The mask keeps one channel, and the padding keeps two digits: 5 becomes "05".
        return QStringLiteral("%1").arg(channel & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    return QLatin1Char('#') + hex(value) + hex(value >> 8) + hex(value >> 16);
}

QString frmAlbum::fncButtonColour(const ui::CommandButton* button) {
    // The top bit marks a system colour, which the current theme turns into a real one; other
    // values are used as stored.
    const auto stored = std::uint32_t(button->BackColor());
    const quint32 rgb =
        (stored & 0x80000000u) ? rgbFromColor(ThemeProvider::current().translateColor(stored)) : stored;
    // Written as a signed number so that a set top byte still fits the 32-bit range of CLng:
    // 0xFF0000FF goes out as -16776961, and fncColorToHtml ignores that byte.
    return fncColorToHtml(QString::number(std::int32_t(rgb)));
}

AlbumValues frmAlbum::fncAlbumValues() const {
    AlbumValues v;
    // The title is set before imageFolder() is called on the same values below; keep this order,
    // as the image folder is named after the album.
    v.title = TAlbumTitle->text();
    // The file name is lowered just as subWriteAlbumPictures lowers it when writing the file, so
    // that the link also works where names are case-sensitive. Change both together.
    if (optPageStyle[0]->isChecked())
        v.pageBackground = QStringLiteral("background='") + AlbumText::fncEscapePath(v.imageFolder()) +
                           QLatin1Char('\\') + mstrPageImage.toLower() + QLatin1Char('\'');
    v.linkColour = fncButtonColour(BorderColor);
    v.pageColour = fncButtonColour(AlbumBackground);
    v.fontName = cboFonts->currentText();
    v.fontSize = cboFontSize->currentText();
    v.fontColour = fncButtonColour(cmdFontColor);
    v.containerBorderSize = TableBorderSize->text();
    v.containerBorderColour = fncButtonColour(CellBorderColor);
    // Choice 0 gives a picture and choice 2 a colour. Choice 1 matches neither branch and leaves
    // cellBackground at its default.
    if (optContainerBackground[0]->isChecked())
        v.cellBackground = QStringLiteral("background='") + AlbumText::fncEscapePath(v.imageFolder()) +
                           QLatin1Char('\\') + mstrCellImage.toLower() + QLatin1Char('\'');
    else if (optContainerBackground[2]->isChecked())
        v.cellBackground = QStringLiteral(" bgcolor=") + fncButtonColour(cmdContainerBackground);
    v.thumbnailBorder = TBorderSize->text();
    v.metadataColour = fncButtonColour(cmdMetadataFontColor);
    return v;
}

// QSaveFile replaces the target only at commit, so a failed write leaves an existing file intact.
// An empty resource counts as a failure too, and the checks run in order: data, open, write,
// commit.
bool frmAlbum::fncWriteResource(const QString& resource, const QString& target) {
    const QByteArray data = AlbumResources::fncResourceData(resource);
    QSaveFile file(target);
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size() ||
        !file.commit()) {
        ++failedWrites_;
        return false;
    }
    return true;
}

// Failures are counted inside fncWriteResource and do not end the loop, so one missing picture
// does not hold back the others. The background pictures follow the same option buttons as
// fncAlbumValues.
void frmAlbum::subWriteAlbumPictures(const QString& imageFolder) {
    for (const char* name : AlbumResources::kNavigationPictures) {
        const QString resource = QString::fromLatin1(name);
        fncWriteResource(resource, imageFolder + resource.toLower());
    }
    if (optPageStyle[0]->isChecked())
        fncWriteResource(mstrPageImage, imageFolder + mstrPageImage.toLower());
    if (optContainerBackground[0]->isChecked())
        fncWriteResource(mstrCellImage, imageFolder + mstrCellImage.toLower());
}

void frmAlbum::subWriteDetailPage(const AlbumValues& values, ui::ListView& pages, int position,
                                  const AlbumRow& row, const QString& albumFolder,
                                  const QStringList& metadata, const QString& description) {
    // The count is read afresh, since the basket may have changed since the run began. Positions
    // start at 1, and the callback supplies the names of other rows for the links.
    const int count = pages.listItems().Count();
    const AlbumDetailPage::Navigation nav = AlbumDetailPage::fncNavigation(
        position, count, [&pages](int at) { return pages.listItems().Item(at)->Text(); });
    const QStringList lines = AlbumDetailPage::fncLines(values, row, nav, description, metadata);
    if (!AlbumText::fncWritePage(albumFolder + values.detailPageName(row.displayName), lines))
        ++failedWrites_;
}

// Joins the stop notice, the failed writes and the unread rows into one message, so that the user
// sees a single box at most; an empty message shows none.
void frmAlbum::subTellAboutFailures(int rowsDone, int rows, bool stopped) {
    QStringList lines;
    if (stopped)
        lines << QStringLiteral("The album was stopped after %1 of %2 pictures; its index page "
                                "shows those.")
                     .arg(rowsDone)
                     .arg(rows);
    if (failedWrites_ > 0)
        lines << QStringLiteral("%1 of the album's files could not be written (check that the "
                                "folder may be written and the title is a valid folder name).")
                     .arg(failedWrites_);
    const QString message = notLoaded_.withText(lines.join(QStringLiteral("\r\n")));
    if (!message.isEmpty())
        vb::MsgBox(message, vb::vbOKOnly | vb::vbExclamation);
}

// Prepares the folders and shared pictures, then takes the rows in basket order, adding an index
// cell and writing a detail page for each. The index is written last because it needs all the
// cells.
void frmAlbum::fncGenerateAlbum(ui::ListView& pages) {
    std::int32_t line = 0;
    failedWrites_ = 0;
    notLoaded_ = {};
    QString albumFolder;
    AlbumValues values;
    try {
        // The step number that the error handler receives if reading the controls fails.
        line = 10;
        gstrTrappingString = QStringLiteral("Generating the web album");
        albumFolder = txtFolder->text();
        if (!albumFolder.endsWith(QLatin1Char('/')))
            albumFolder += QLatin1Char('/');
        values = fncAlbumValues();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncGenerateAlbum"));
        frmStatus::Unload();
        return;
    }

    // The image folder: reused when present, else made (one level; the album folder itself
    // is never made).
    const QString imageFolder = albumFolder + values.imageFolder() + QLatin1Char('/');
    // The image folder is tested first, and the album folder only when it is absent. If mkdir
    // fails, the writes into the folder fail in turn and are counted in failedWrites_.
    if (!modFileSystem::fncPathExists(albumFolder + values.imageFolder(), true)) {
        if (!modFileSystem::fncPathExists(albumFolder, true)) {
            vb::MsgBox(QStringLiteral("The specified target folder does not exists!\r\nPlease select a valid folder."),
                       vb::vbOKOnly | vb::vbCritical);
            return;
        }
        QDir().mkdir(albumFolder + values.imageFolder());
    }

    AlbumIndexPage index(values);
    frmStatus& status = frmStatus::instance(pages.window());
    status.lblStatus->setText(QStringLiteral("Loading Template..."));
    status.pbQueue->show();
    status.show();

    subWriteAlbumPictures(imageFolder);

    const int rows = pages.listItems().Count();
    status.pbQueue->setMax(rows);
    status.pbQueue->setValue(0);
    const std::int32_t perRow = fncFieldNumber(TPicturesPerRow);
    // Cleared before RowsMade is built, because its stop test reads the same flag; a -1 left by an
    // earlier run would stop this one.
    modMain::gblnStopProcess = 0;
    RowsMade made(*this, pages, values, albumFolder);
    int done = 0;
    bool stopped = false;
    // Checks the starting count and the current one, as the basket may shrink during the run. If
    // 10 rows become 7, the loop ends after row 7; rows added later are not taken.
    for (int i = 1; i <= rows && i <= pages.listItems().Count(); ++i) {
        if (modMain::fncStopRequested()) {
            stopped = true;
            break;
        }
        const ui::ListItemPtr item = pages.listItems().Item(i);
        AlbumRow row;
        row.displayName = item->Text();
        status.lblMessage->setText(QStringLiteral("Working with - ") + row.displayName);
        const bool closesRow = index.fncClosesRow(perRow);
        // Remembered to see whether taking this row adds to the report. With 2 entries before and
        // after, an empty thumbnail counts as a failed write; with 3 after, it is reported only as
        // unread.
        const std::int64_t notLoadedBefore = notLoaded_.entries().size();
        RowMade pictures = made.fncTake(*item);
        row.thumbnailFile = pictures.thumbnailFile;
        // A worker's files take the place of their targets in basket order.
        for (auto& [file, target] : pictures.files)
            if (!file.fncPutInPlace(target))
                row.thumbnailFile.clear();
        if (pictures.size)
            mlngResolution = *pictures.size;
        // A row no decoder read is told as such, not as a file that could not be written.
        if (row.thumbnailFile.isEmpty() && std::int64_t(notLoaded_.entries().size()) == notLoadedBefore)
            ++failedWrites_;
        row.showName = CShowFileName->isChecked();
        // A row without a picture shows no size rather than the previous row's.
        row.showSize = CShowImageResolution->isChecked() && !row.thumbnailFile.isEmpty();
        // May still hold an earlier row's size when this row has none; showSize decides whether it
        // is printed.
        row.width = mlngResolution[0];
        row.height = mlngResolution[1];
        index.subAddCell(row, closesRow);
        subWriteDetailPage(values, pages, i, row, albumFolder, pictures.metadata, generateDescription(*item));
        status.pbQueue->setValue(i);
        // Set only after the row's cell and page are handled. A stop seen before row 4 therefore
        // reports 3 pictures.
        done = i;
    }

    // Also written after a stop, with the cells gathered so far.
    const bool indexWritten = AlbumText::fncWritePage(albumFolder + QStringLiteral("index.htm"), index.fncLines());
    if (!indexWritten)
        ++failedWrites_;
    status.pbQueue->hide();
    // The status window goes before the message box, so that it does not linger while the user
    // reads.
    frmStatus::Unload();
    subTellAboutFailures(done, rows, stopped);
    // Without a written index, the browser would open a missing page or one from an earlier run.
    if (chkOpenWhenOver->isChecked() && indexWritten)
        modWWW::subOpenURL(albumFolder + QStringLiteral("index.htm"));
}

}  // namespace pixmoor
