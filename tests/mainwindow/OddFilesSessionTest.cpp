// Odd and hostile image files in the program as it runs: the folder listing and its header
// reader, the preview road with its EXIF and IPTC panes, the thumbnail listing and the batch
// over them; and the batch benchmark, which must load and refuse the same files as the program.
#include "batch/modCommonPixmoor.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "tests/batch/support/OddImageFiles.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/BuiltFile.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace pixmoor::test {
namespace {

class OddFilesSessionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        folder_ = dir_.file("odd");
        QDir().mkpath(folder_);
        files_ = writeOddFiles(folder_);
    }

    QString file(const QString& name) const { return folder_ + "/" + name; }

    // The program's batch over every odd file into `out`, PNG, names retained.
    bool runBatch(frmMain& window, const QString& out) {
        for (const OddFile& odd : files_)
            window.lvPages->listItems().Add(0, {}, QFileInfo(odd.name).completeBaseName())->setTag(file(odd.name));
        gSaveSingle.DestinationFolderPath = out;
        ui::ProgressBar progress;
        return modCommonPixmoor::fncSaveSinglePage(*window.lvPages, *window.lvEditBatch, *window.ibTemp, progress,
                                                   *window.PicTiff);
    }

    // What the batch of the odd files writes: a PNG of every file that loads.
    QStringList expectedOutputs() const {
        QStringList names;
        for (const OddFile& odd : files_)
            if (!odd.size.isEmpty())
                names << QFileInfo(odd.name).completeBaseName() + ".png";
        names.sort();
        return names;
    }

    void plantPngBatch(const QString& out) {
        plantSettings({{"SaveSingle", "iFileFormat", "6"},
                       {"SaveSingle", "OptionNaming", "0"},
                       {"SaveSingle", "OptionDestinationFolder", "1"},
                       {"SaveSingle", "DestinationFolderPath", out.toUtf8().constData()},
                       {"SaveSingle", "Overwrite", "1"},
                       {"SaveSingle", "ProcessEditingList", "0"}});
    }

    QString folder_;
    std::vector<OddFile> files_;
};

QStringList filesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

}  // namespace

TEST_F(OddFilesSessionTest, EveryRoadOfTheProgramLoadsOrRefusesWithoutAnErrorReport) {
    plantPngBatch(dir_.file("out"));
    std::unique_ptr<frmMain> window = start();

    // The detail listing reads every JPEG frame and BMP header kind.
    gFolder.view = 3;
    window->ftvBrowse_FolderChange(folder_);
    window->timerShowFiles_Timer();
    const struct {
        const char* name;
        const char* resolution;
    } listed[] = {{"progressive.jpg", "24 X 16 X 24"},
                  {"extended.jpg", "24 X 16 X 24"},
                  {"top-down.bmp", "24 X 16 X 24"},
                  {"os2.bmp", "24 X 16 X 24"}};
    for (const auto& l : listed) {
        const ui::ListItemPtr row = window->lvFolder->listItems().find(file(l.name));
        ASSERT_TRUE(row) << l.name;
        EXPECT_EQ(row->SubItems(1), QString::fromLatin1(l.resolution)) << l.name;
    }

    // The preview road, panes included, of every file (as basket rows: the folder list shows
    // only the extensions it knows).
    for (const OddFile& odd : files_) {
        SCOPED_TRACE(odd.name.toStdString());
        const ui::ListItemPtr row = window->lvPages->listItems().Add(0, {}, odd.name);
        row->setTag(file(odd.name));
        // A size the header reader could not give is filled from the loaded image.
        row->setSubItems(1, "0 X 0 X 24");
        window->subPreviewItem(row);
        if (odd.size.isEmpty()) {
            EXPECT_FALSE(window->ibMain->ImageLoaded());
        } else {
            ASSERT_TRUE(window->ibMain->ImageLoaded());
            EXPECT_EQ(QSize(window->ibMain->ImageWidth(), window->ibMain->ImageHeight()), odd.size);
            EXPECT_TRUE(row->SubItems(1).startsWith(QStringLiteral("%1 X %2 X ").arg(odd.size.width()).arg(odd.size.height())))
                << row->SubItems(1).toStdString();
        }
    }

    // The thumbnail listing.
    gFolder.view = 0;
    modMain::glngFolderThumbWidth = 80;
    modMain::glngFolderThumbHeight = 60;
    window->ftvBrowse_FolderChange(folder_);
    window->timerShowFiles_Timer();
    // The thumbnail view holds a row for every listed file that loads: the JPEG, BMP, TIFF,
    // TGA, PNG and PBM files of the set.
    EXPECT_EQ(window->lvFolder->listItems().Count(), 13);

    // The batch writes what loads and names what does not, once.
    window->lvPages->listItems().Clear();
    messages_.clear();
    const QString out = dir_.file("out");
    QDir().mkpath(out);
    EXPECT_TRUE(runBatch(*window, out));
    EXPECT_EQ(filesIn(out), expectedOutputs());
    std::int64_t refused = 0;
    for (const OddFile& odd : files_)
        refused += odd.size.isEmpty() ? 1 : 0;
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("%1 item(s) could not be loaded and were skipped:").arg(refused)));
    EXPECT_TRUE(messages_[0].contains("stretched (DDS image of 1 x 16777217 pixels: too large"));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
    close(window);
}

#ifdef PIXMOOR_BATCH_BENCH
// The batch benchmark starts the session and services the program starts: on the same basket
// it writes the same files and tells the same rows it could not load.
TEST_F(OddFilesSessionTest, TheBatchBenchmarkLoadsAndRefusesWhatTheProgramDoes) {
    const QString benchOut = dir_.file("bench-out");
    const QString programOut = dir_.file("program-out");
    QDir().mkpath(benchOut);
    QDir().mkpath(programOut);
    plantPngBatch(benchOut);

    QByteArray basket;
    for (const OddFile& odd : files_)
        basket += "\"" + file(odd.name).toUtf8() + "\"\r\n";
    writeAll(dir_.file("odd.ibf"), basket);
    QProcess bench;
    bench.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    bench.start(builtFile(PIXMOOR_BATCH_BENCH), {dir_.file("odd.ibf")});
    ASSERT_TRUE(bench.waitForFinished(120000));
    const QString benchErrors = QString::fromUtf8(bench.readAllStandardError());

    std::unique_ptr<frmMain> window = start();
    messages_.clear();
    EXPECT_TRUE(runBatch(*window, programOut));
    close(window);

    EXPECT_EQ(filesIn(benchOut), expectedOutputs());
    EXPECT_EQ(filesIn(benchOut), filesIn(programOut));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(benchErrors.contains("message: " + messages_[0])) << benchErrors.toStdString();
    EXPECT_FALSE(benchErrors.contains("error in")) << benchErrors.toStdString();
}
#endif

}  // namespace pixmoor::test
