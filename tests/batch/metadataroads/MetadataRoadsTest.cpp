// Camera photographs through every road of the batch (no task, the reduced-decode fits to 1024
// and to 160, a quarter turn, sharpening; JPEG, TIFF and PSD output), through the batch
// benchmark program and through the metadata editor: exiftool reads input and output, and they
// differ only in the tags each road changes.
//
// Blocks carried, and what each road changes:
// - every road: EXIF (IFD0, Exif, maker's note, Interop, GPS), XMP, IPTC with the Photoshop
//   digest, ICC profile. The JPEG writers change Software; JPEG output keeps the thumbnail and
//   the JPEG comment.
// - fits: the size fields (ExifImageWidth, ExifImageHeight).
// - quarter turn: the size fields, Orientation becomes 1 (the turned pixels stand as shown) and
//   the thumbnail, which shows the old picture, is dropped.
// - TIFF: the page's own structure tags, YCbCrPositioning (JPEG coding only); no thumbnail and
//   no comment (TIFF has neither; the closing message names the comment).
// - PSD: the file's own header and resolution resource; no comment (named in the closing
//   message).
// - metadata editor: the attribute edited and Software (EXIF); the field edited and the digest,
//   which no longer matches (IPTC).
#include "batch/BatchServices.h"
#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "batch/modCommonPixmoor.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "core/settings/modINI.h"
#include "metadata/modMetadata.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/metadataroads/CameraPhotos.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using test::CameraKind;

struct Photo {
    const char* name;
    int width, height;
    CameraKind kind;
};
constexpr Photo kCanon{"canon", 640, 480, CameraKind::Canon};
constexpr Photo kNokia{"nokia", 320, 240, CameraKind::Nokia};
// Over 24 megapixels: the fits decode it reduced.
constexpr Photo kLarge{"large", 6144, 4096, CameraKind::Canon};

// The photos and their dumps, made once for the whole program.
struct Fixtures {
    test::ScratchDir dir;
    QString error;
    QMap<QString, QString> paths;
    QMap<QString, QSet<QString>> dumps;
    Fixtures() {
        QStringList files;
        for (const Photo& photo : {kCanon, kNokia, kLarge}) {
            const QString path = dir.file(QString::fromLatin1(photo.name) + ".jpg");
            error = test::makeCameraJpeg(path, photo.width, photo.height, photo.kind);
            if (!error.isEmpty())
                return;
            paths[photo.name] = path;
            files << path;
        }
        const QList<QSet<QString>> read = test::exifDumps(files);
        for (qsizetype i = 0; i < files.size(); ++i)
            dumps[QFileInfo(files[i]).completeBaseName()] = read[i];
    }
};

const Fixtures& fixtures() {
    static const Fixtures instance;
    return instance;
}

constexpr const char* kSizeFields[] = {"ExifIFD:ExifImageWidth", "ExifIFD:ExifImageHeight"};
const QStringList kTiffStructure = {"IFD0:ImageWidth",
                                    "IFD0:ImageHeight",
                                    "IFD0:BitsPerSample",
                                    "IFD0:Compression",
                                    "IFD0:PhotometricInterpretation",
                                    "IFD0:StripOffsets",
                                    "IFD0:SamplesPerPixel",
                                    "IFD0:RowsPerStrip",
                                    "IFD0:StripByteCounts",
                                    "IFD0:PlanarConfiguration",
                                    "IFD0:YCbCrPositioning"};

const QStringList kPsdStructure = {"Photoshop:BitDepth",        "Photoshop:ColorMode",
                                   "Photoshop:Compression",     "Photoshop:ImageHeight",
                                   "Photoshop:ImageWidth",      "Photoshop:NumChannels",
                                   "Photoshop:XResolution",     "Photoshop:YResolution",
                                   "Photoshop:DisplayedUnitsX", "Photoshop:DisplayedUnitsY"};

struct Task {
    const char* id;
    QStringList parameters;
};

// One road: the task rows, the output format and the tags it may change.
struct Road {
    const char* name;
    std::vector<Task> tasks;
    std::int16_t format;  // iFileFormat: 2 JPEG, 8 TIFF, 10 PSD
    QStringList changed;
    std::vector<Photo> photos;
    QString lostBlocks;  // what the closing message names for the Canon photo ("" none)
};

QStringList withSizes(QStringList tags) {
    for (const char* field : kSizeFields)
        tags << QString::fromLatin1(field);
    return tags;
}

std::vector<Road> roads() {
    const QStringList software{"IFD0:Software"};
    return {
        {"none", {}, 2, software, {kCanon, kNokia}, {}},
        {"fit1024",
         {{"2", {"True", "1024", "1024"}}},
         2,
         withSizes(software),
         {kLarge, kNokia},
         {}},
        {"fit160", {{"2", {"True", "160", "160"}}}, 2, withSizes(software), {kCanon, kLarge}, {}},
        {"rotate",
         {{"5", {"False", "90", "16777215"}}},
         2,
         withSizes(software + QStringList{"IFD0:Orientation", "IFD1:*"}),
         {kCanon},
         {}},
        {"sharpen", {{"12", {"30"}}}, 2, software, {kCanon, kNokia}, {}},
        {"tiff",
         {},
         8,
         software + kTiffStructure + QStringList{"IFD1:*", "File:Comment"},
         {kCanon, kNokia},
         QStringLiteral("JPEG comment")},
        {"psd",
         {},
         10,
         kPsdStructure + QStringList{"File:Comment"},
         {kCanon, kNokia},
         QStringLiteral("JPEG comment")},
    };
}

class MetadataRoadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixtures().error.isEmpty()) << fixtures().error.toStdString();
        modFSO::subSetupFS();
        batchServices().subProcessPages = [](ui::ListView* first, ui::ListView& tasks,
                                             BatchImageBox& box, ui::ListView* second,
                                             std::int32_t mode) {
            modProcessAllTasks::subProcessPages(first, tasks, box, second, std::int16_t(mode));
        };
        modMain::gblnStopProcess = 0;
    }
    void TearDown() override { modGlobalErrorHandling::setReportPresenter(previous_); }

    static void settingsFor(const Road& road, const QString& folder) {
        gSaveSingle = {};
        gSaveSingle.iFileFormat = road.format;
        gSaveSingle.tSetting.JPG.iJPGQuality = 90;
        gSaveSingle.OptionDestinationFolder = 1;
        gSaveSingle.DestinationFolderPath = folder + '/';
        gSaveSingle.Overwrite = 1;
        gSaveSingle.ProcessEditingList = road.tasks.empty() ? 0 : 1;
    }
    static void fillTasks(ui::ListView& list, const Road& road) {
        list.columnHeaders().Add(0, {}, QStringLiteral("functionID"));
        for (int k = 1; k <= kTaskParameterCount; ++k)
            list.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
        for (const Task& task : road.tasks) {
            const ui::ListItemPtr row = list.listItems().Add(0, {}, QString::fromLatin1(task.id));
            for (int i = 0; i < task.parameters.size(); ++i)
                row->setSubItems(i + 1, task.parameters[i]);
        }
    }
    static QString extensionOf(const Road& road) {
        return road.format == 8 ? "tif" : road.format == 10 ? "psd" : "jpg";
    }

    test::ScopedOutputServices services_;
    int reports_ = 0;
    QStringList messages_;
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& request) {
        messages_ << request.prompt;
        return int(vb::vbOK);
    }};
    modGlobalErrorHandling::ReportPresenter previous_ =
        modGlobalErrorHandling::setReportPresenter([this] { ++reports_; });
};

// Compares the dump of each output with its photo's.
void expectSameMetadata(const Road& road, const QStringList& outputs) {
    const QList<QSet<QString>> dumps = test::exifDumps(outputs);
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const QString photo = QFileInfo(outputs[i]).completeBaseName();
        SCOPED_TRACE(std::string(road.name) + " " + photo.toStdString());
        ASSERT_FALSE(dumps[i].isEmpty()) << outputs[i].toStdString();
        const QStringList difference =
            test::dumpDifference(fixtures().dumps[photo], dumps[i], road.changed);
        EXPECT_TRUE(difference.isEmpty()) << difference.join('\n').toStdString();
    }
}

TEST_F(MetadataRoadsTest, EveryBatchRoadKeepsWhatThePhotographerRecorded) {
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        test::ScratchDir out;
        settingsFor(road, out.path());
        ui::ListView pages, tasks;
        fillTasks(tasks, road);
        for (const Photo& photo : road.photos)
            pages.listItems()
                .Add(0, {}, QString::fromLatin1(photo.name))
                ->setTag(fixtures().paths[photo.name]);
        test::EngineBatchBox box;
        box.setResample(true);
        ui::ProgressBar progress;
        ui::PictureBox picture;
        messages_.clear();
        ASSERT_TRUE(modCommonPixmoor::fncSaveSinglePage(pages, tasks, box, progress, picture));
        EXPECT_EQ(reports_, 0);
        QStringList outputs;
        for (const Photo& photo : road.photos)
            outputs << out.file(QString::fromLatin1(photo.name) + '.' + extensionOf(road));
        expectSameMetadata(road, outputs);
        // The closing message names what a format could not take.
        if (road.lostBlocks.isEmpty()) {
            EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
        } else {
            ASSERT_EQ(messages_.size(), 1);
            EXPECT_TRUE(messages_[0].contains(QStringLiteral("canon (%1)").arg(road.lostBlocks)))
                << messages_[0].toStdString();
            EXPECT_FALSE(messages_[0].contains(QStringLiteral("nokia")));
        }
    }
}

// Files written outside the box carry no metadata: TIFF in the compressions FreeImage writes
// (LZW, JPEG, Deflate), Targa, PNM and XPM (FreeImage), SGI (DevIL) and icons (the graphic
// engine). The file is written as chosen and the closing message names every block it lacks.
TEST_F(MetadataRoadsTest, FilesWrittenOutsideTheBoxAreReportedWithoutTheirBlocks) {
    const struct {
        std::int16_t format;
        std::int16_t compression;
        const char* extension;
        const char* tiffinfo;  // what tiffinfo says of a TIFF's compression
    } cases[] = {{8, 4, "tif", "LZW"},    {8, 5, "tif", "JPEG"}, {8, 6, "tif", "Deflate"},
                 {12, 1, "ico", nullptr}, {13, 1, "tga", nullptr}, {16, 1, "ppm", nullptr},
                 {17, 1, "sgi", nullptr}, {18, 1, "xpm", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.compression));
        test::ScratchDir out;
        settingsFor({"outside", {}, c.format, {}, {kCanon}, {}}, out.path());
        gSaveSingle.tSetting.Tiff.iCompression = c.compression;
        ui::ListView pages, tasks;
        pages.listItems().Add(0, {}, QStringLiteral("canon"))->setTag(fixtures().paths["canon"]);
        test::EngineBatchBox box;
        ui::ProgressBar progress;
        ui::PictureBox picture;
        messages_.clear();
        ASSERT_TRUE(modCommonPixmoor::fncSaveSinglePage(pages, tasks, box, progress, picture));
        const QString output = out.file(QStringLiteral("canon.") + c.extension);
        ASSERT_TRUE(QFileInfo(output).size() > 0);
        if (c.tiffinfo) {
            QProcess tiffinfo;
            tiffinfo.start(QStringLiteral("tiffinfo"), {output});
            ASSERT_TRUE(tiffinfo.waitForFinished(30000));
            EXPECT_TRUE(QString::fromLatin1(tiffinfo.readAllStandardOutput()).contains(c.tiffinfo));
            const QSet<QString> dump = test::exifDumps({output}).value(0);
            for (const QString& tag : fixtures().dumps["canon"])
                EXPECT_FALSE(tag.startsWith(QLatin1String("ExifIFD:")) && dump.contains(tag))
                    << tag.toStdString();
        }
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_[0].contains(
            QStringLiteral("canon (EXIF, IPTC, XMP, ICC profile, JPEG comment)")))
            << messages_[0].toStdString();
    }
}

#ifdef PIXMOOR_BATCH_BENCH
// The benchmark program runs the program's driver from a basket file and the stored settings:
// its outputs carry what the program's do.
TEST_F(MetadataRoadsTest, TheBatchBenchmarkKeepsWhatTheProgramKeeps) {
    test::ScratchDir home, out;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.file(QStringLiteral("config")).toUtf8());
    for (const Road& road : roads()) {
        const QLatin1String name(road.name);
        if (name != QLatin1String("none") && name != QLatin1String("fit160") &&
            name != QLatin1String("tiff"))
            continue;
        SCOPED_TRACE(road.name);
        const QString folder = out.file(QString::fromLatin1(road.name));
        QDir().mkpath(folder);
        settingsFor(road, folder);
        gSaveSingle.ProcessEditingList = 1;
        modINI::subSaveAllSettings();
        QByteArray basket;
        for (const Photo& photo : road.photos)
            basket += '"' + fixtures().paths[photo.name].toUtf8() + "\"\r\n";
        const QString basketFile = folder + "/basket.ibf";
        test::writeAll(basketFile, basket);
        QStringList arguments{basketFile};
        if (!road.tasks.empty()) {
            ui::ListView tasks;
            fillTasks(tasks, road);
            QString taskFile = folder + "/tasks.tb2";
            ASSERT_TRUE(modSaveOpenImageList::fncSaveTaskBasket2(taskFile, tasks));
            arguments << taskFile;
        }
        QByteArray printed;
        ASSERT_EQ(test::runProgram(test::builtFile(PIXMOOR_BATCH_BENCH), arguments, &printed), 0)
            << printed.toStdString();
        QStringList outputs;
        for (const Photo& photo : road.photos)
            outputs << folder + '/' + QString::fromLatin1(photo.name) + '.' + extensionOf(road);
        expectSameMetadata(road, outputs);
    }
    qputenv("XDG_CONFIG_HOME", savedConfig);
}
#endif

// The metadata editor rewrites a JPEG in place: one EXIF attribute, then one IPTC field,
// change nothing else, not even the order of the blocks.
TEST_F(MetadataRoadsTest, TheMetadataEditorChangesOnlyWhatWasEdited) {
    modMetadata::subInitMetadataTables();
    test::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("canon.jpg"));
    QFile::copy(fixtures().paths["canon"], path);
    ImageBoxAdapter box;
    box.LoadFromFile(path);
    const QSet<QString> before = fixtures().dumps["canon"];

    ASSERT_TRUE(modMetadata::fncUpdateAttribute(path, 0, QStringLiteral("Artist"),
                                                QStringLiteral("Someone Else"), box, 0));
    const QSet<QString> artist = test::exifDump(path);
    EXPECT_TRUE(artist.contains(QStringLiteral("[IFD0] Artist: Someone Else")));
    QStringList difference = test::dumpDifference(before, artist, {"IFD0:Artist", "IFD0:Software"});
    EXPECT_TRUE(difference.isEmpty()) << difference.join('\n').toStdString();

    ASSERT_TRUE(modMetadata::fncUpdateAttribute(path, 1, QStringLiteral("City"),
                                                QStringLiteral("Bath"), box, 0));
    const QSet<QString> city = test::exifDump(path);
    EXPECT_TRUE(city.contains(QStringLiteral("[IPTC] City: Bath")));
    difference = test::dumpDifference(
        artist, city, {"IPTC:City", "Photoshop:IPTCDigest", "File:CurrentIPTCDigest"});
    EXPECT_TRUE(difference.isEmpty()) << difference.join('\n').toStdString();

    // The segments keep their order: APP1 Exif, APP1 XMP, APP2 ICC, APP13 as exiftool wrote
    // them, and the compressed picture is the old one.
    const QByteArray original = test::readAll(fixtures().paths["canon"]);
    const QByteArray edited = test::readAll(path);
    const auto order = [](const QByteArray& jpeg) {
        return QList<qsizetype>{jpeg.indexOf("Exif\0\0"),
                                jpeg.indexOf("http://ns.adobe.com/xap/1.0/"),
                                jpeg.indexOf("ICC_PROFILE"), jpeg.indexOf("Photoshop 3.0")};
    };
    const QList<qsizetype> was = order(original), is = order(edited);
    for (qsizetype i = 0; i < was.size(); ++i)
        for (qsizetype j = i + 1; j < was.size(); ++j)
            EXPECT_EQ(was[i] < was[j], is[i] < is[j]) << i << " " << j;
    // The last scan header is the picture's (the thumbnail has one too).
    const qsizetype scan = original.lastIndexOf("\xFF\xDA");
    EXPECT_TRUE(edited.endsWith(original.mid(scan)));
    EXPECT_EQ(reports_, 0);
}

}  // namespace
}  // namespace pixmoor
