/*
 * Binds the globals that the generators read to controls and scratch folders owned by the fixture,
 * so each test runs the real dialogs and writers without a main window. The constructor saves the
 * old bindings before it replaces them, and the destructor puts them back while the controls still
 * exist. In between, helpers fill the basket, install templates and queue answers for modal
 * dialogs, which must be queued before the click that opens them. Finished programs are then
 * examined by running them or by reading their pack.
 */
#include "tests/generators/GeneratorFixture.h"

#include "batch/BatchServices.h"
#include "batch/tasks/TaskCatalogue.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "core/dialogs/FileDialogSupport.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "generators/ImagePack/ImagePackReader.h"
#include "platform/app/ProgramFolder.h"
#include "platform/vb/Err.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/BuiltFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProgressBar>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QResource>

#include <sys/stat.h>

namespace pixmoor::test {

// Matches the path text exactly, so a test has to add it spelled as the loader passes it. The file
// itself is left intact for other readers.
void FlakyBox::LoadFromFile(const QString& fileName) {
    if (refused.contains(fileName))
        throw vb::Err(kImageBoxFailure, QStringLiteral("Unsupported file"));
    EngineBatchBox::LoadFromFile(fileName);
}

// Members are initialised in the order of their declaration: program_ comes before the saved
// values, so its path exists when it is installed, and saved_ is copied before the body rebinds
// the baskets.
GeneratorTest::GeneratorTest()
    : saved_(frmMainBaskets()),
      savedProgramFolder_(app::setProgramFolder(program_.path())),
      answer_([this](const vb::MsgBoxRequest& request) {
          // Answers are used up from the front, one per message box; the prompt is kept either
          // way, so a test can check what was asked.
          prompts_ << request.prompt;
          return answers_.isEmpty() ? int(vb::vbYes) : answers_.takeFirst();
      }),
      savedPresenter_(modGlobalErrorHandling::setReportPresenter(
          [this] { reports_ << modGlobalErrorHandling::gstrErrorRoutine; })) {
    // The resource is registered once per process, though a new fixture is built for every test.
    // The kept result makes each test fail if that one attempt did.
    static const bool registered = QResource::registerResource(pixmoor::test::builtFile(PIXMOOR_PACK_PROBE_RCC));
    EXPECT_TRUE(registered);
    modFSO::subSetupFS();
    MainWindowBaskets& w = frmMainBaskets();
    w.lvPages = &lvPages_;
    w.lvEdit = &lvEdit_;
    w.lvEditPreview = &lvEditPreview_;
    w.lvEditBatch = &lvEditBatch_;
    w.ibTemp = &ibTemp_;
    w.ibMain = &ibMain_;
    w.pTemp = &pTemp_;
    w.PicTiff = &PicTiff_;
    // Replaces the task basket with a recorder that has one visible effect, the resize. The count
    // is at least 1 when it is compared, so the default stopAt_ of 0 does not request a stop.
    batchServices().subProcessPages = [this](ui::ListView*, ui::ListView&, BatchImageBox& box,
                                             ui::ListView*, std::int32_t mode) {
        taskModes_ << QString::number(mode);
        box.ResizeFit(80, 80);
        if (taskModes_.size() == stopAt_)
            modMain::gblnStopProcess = -1;
    };
    modMain::gblnStopProcess = 0;
    savedWorkers_ = gSaveSingle.iWorkers;
    setWorkers(1);
    gGreeting = {};
    gGreeting.Quality = 80;
    gGreeting.Separator1 = gGreeting.Separator2 = QStringLiteral("_");
    gGreeting.GenericName = QStringLiteral("Sample");
    gGreeting.GenericIdentityToken = QStringLiteral("[Starting 1]");
    gGreeting.Overwrite = 1;
    // Copied after the greeting record is complete, so both dialogs start from the same values.
    gScreenSaver = gGreeting;
    gSlideShow = {0, 3, 0, 80};
}

// Runs before the members are destroyed, so the global baskets no longer point at the lists and
// boxes when those go.
GeneratorTest::~GeneratorTest() {
    gSaveSingle.iWorkers = savedWorkers_;
    frmMainBaskets() = saved_;
    app::setProgramFolder(savedProgramFolder_);
    modGlobalErrorHandling::setReportPresenter(savedPresenter_);
}

// The current row count goes into the picture, so photos added one after another are made with
// different values: 0 for the first row, 1 for the second.
QString GeneratorTest::addPhoto(const QString& fileName, const QString& text, int width, int height) {
    const QString path = in_.file(fileName);
    EXPECT_TRUE(makePhoto(width, height, lvPages_.listItems().Count()).save(path, "JPG"));
    lvPages_.listItems().Add(0, {}, text)->setTag(path);
    return path;
}

void GeneratorTest::addMissing(const QString& fileName, const QString& text) {
    lvPages_.listItems().Add(0, {}, text)->setTag(in_.file(fileName));
}

// Rows count from 1, so 0 for unreadable or missing switches that failure off; if both name one
// row, unreadable wins. Sizes follow from the row: row 1 is 121 x 77, row 3 is 183 x 60.
void GeneratorTest::addRowsWithFailures(const QString& prefix, int count, int unreadable, int missing) {
    for (int k = 1; k <= count; ++k) {
        const QString name = prefix + QString::number(k);
        if (k == unreadable)
            addUnreadable(name + QStringLiteral(".jpg"), name);
        else if (k == missing)
            addMissing(name + QStringLiteral(".jpg"), name);
        else
            addPhoto(name + QStringLiteral(".jpg"), name, 90 + 31 * k, 60 + 17 * (k % 3));
    }
}

void GeneratorTest::addUnreadable(const QString& fileName, const QString& text) {
    writeAll(in_.file(fileName), "not a picture");
    lvPages_.listItems().Add(0, {}, text)->setTag(in_.file(fileName));
}

// Takes the place of the constructor's recorder, so taskModes_ and stopAt_ have no effect
// afterwards. It also clears rows made by addTask(), whose text is a word where these rows carry a
// numeric function ID.
void GeneratorTest::useTaskExecutor(int previewStop) {
    batchServices().subProcessPages = [](ui::ListView* selection, ui::ListView& tasks, BatchImageBox& box,
                                         ui::ListView* preview, std::int32_t mode) {
        modProcessAllTasks::subProcessPages(selection, tasks, box, preview, std::int16_t(mode));
    };
    lvEditBatch_.listItems().Clear();
    lvEditBatch_.columnHeaders().Clear();
    lvEditBatch_.columnHeaders().Add(0, {}, QStringLiteral("functionID"));
    for (int k = 1; k <= kTaskParameterCount; ++k)
        lvEditBatch_.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
    const ui::ListItemPtr resize = lvEditBatch_.listItems().Add(0, {}, QString::number(tfResize));
    resize->setSubItems(1, QStringLiteral("True"));
    resize->setSubItems(2, QStringLiteral("80"));
    resize->setSubItems(3, QStringLiteral("80"));
    const ui::ListItemPtr sepia = lvEditBatch_.listItems().Add(0, {}, QString::number(tfTonesSepia));
    sepia->setSubItems(1, QStringLiteral("0"));
    sepia->setSubItems(2, QStringLiteral("0"));
    // The effect tasks draw through the main window's second work picture.
    frmMainBaskets().pDest = &pDest_;
    // The display list the user looks at in edit mode 0 mirrors the task basket.
    frmMainBaskets().glngEditMode = 0;
    // Both lists get the same rows in the same order, so previewStop means the same task in each.
    // Rows count from 1, and with two tasks it may be 1 or 2.
    lvEdit_.listItems().Clear();
    for (int row = 1; row <= lvEditBatch_.listItems().Count(); ++row)
        lvEdit_.listItems().Add(0, {}, lvEditBatch_.listItems().Item(row)->Text());
    if (previewStop > 0)
        lvEdit_.listItems().Item(previewStop)->setSelected(true);
}

// Relative paths as keys let two folders be compared directly, whatever order the iterator visits
// them in.
std::map<QString, QByteArray> GeneratorTest::filesUnder(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = readAll(path);
    }
    return files;
}

void GeneratorTest::stopAtProgress(QProgressBar& progress, int value) {
    if (value == 0)
        return;
    // Reacts to an exact match, so a bar that jumps from 3 to 5 does not stop at 4.
    QObject::connect(&progress, &QProgressBar::valueChanged, [value](int now) {
        if (now == value)
            modMain::gblnStopProcess = -1;
    });
}

void GeneratorTest::setWorkers(int workers) {
    gSaveSingle.iWorkers = std::int16_t(workers);
}

void GeneratorTest::addTask() {
    lvEditBatch_.listItems().Add(0, {}, QStringLiteral("resize"));
}

QString GeneratorTest::installTemplate(const QString& folder, const QString& fileName) {
    const QString dir = program_.path() + QStringLiteral("/plugins/") + folder;
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + fileName;
    // QFile::copy does not overwrite, so an earlier template of that name has to go first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(pixmoor::test::builtFile(PIXMOOR_PACK_PROBE), path));
    return path;
}

// Each handler serves one dialog and arms the next with the remaining names. For "a" and "" the
// first dialog saves as a and the second is cancelled.
void GeneratorTest::answerSaveDialogs(QStringList names) {
    if (names.isEmpty())
        return;
    const QString name = names.takeFirst();
    whenModal<QFileDialog>([this, name, names](QFileDialog& dialog) {
        ++saveDialogs_;
        saveTitle_ = dialog.windowTitle();
        saveFilters_ = dialog.nameFilters();
        // Armed before this dialog closes, because the code under test may open the next one
        // straight afterwards.
        answerSaveDialogs(names);
        if (name.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.setDirectory(out_.path());
        FileDialogSupport::fncFileNameBox(dialog)->setText(name);
        pressOk(dialog);
    });
}

ProbeOutput GeneratorTest::runProgram(const QString& path) {
    ProbeOutput result;
    QByteArray out;
    // The qualifier is needed: a plain runProgram here would find this member and not the free
    // function.
    result.exitCode = test::runProgram(path, {}, &out);
    result.lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

QString GeneratorTest::probeLine(const QString& name, const QByteArray& jpeg) {
    return name + QLatin1Char('\t') + QString::number(jpeg.size()) + QLatin1Char('\t') +
           QString::fromLatin1(QCryptographicHash::hash(jpeg, QCryptographicHash::Md5).toHex());
}

QList<QByteArray> GeneratorTest::packPictures(const QString& path) {
    QList<QByteArray> pictures;
    // The reader returns one byte more than the entry's length, so an entry of length 20 yields 21
    // bytes and the last is cut off.
    for (const ImagePack::ImageIndexEntry& entry : ImagePack::fncReadIndex(path).entries)
        pictures << ImagePack::fncReadPicture(path, entry).first(entry.Length);
    return pictures;
}

int GeneratorTest::expectedMode() {
    // The umask can be read only by setting it, so it is put back at once. A mask of 027 gives
    // 0750.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(0755 & ~mask);
}

int GeneratorTest::modeOf(const QString& path) {
    struct stat info {};
    // A failed stat gives -1, which no real mode equals. The final mask drops the file type and
    // keeps the permission and special bits.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

}  // namespace pixmoor::test
