// The batch export of side files from the image basket: which files each row gets, the
// overwrite rule, the output folder, Cancel, and the one decode of the run.
#include "batch/baskets/MainWindowBaskets.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/frmExportMetadata.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/metadata/MetadataFixtures.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace pixmoor {
namespace {

// The work box, with a hook run when a row's metadata is read.
class HookedBox : public test::EngineBatchBox {
public:
    // The base class reads first, so the hook runs once the row's metadata is in the box. An empty
    // std::function would throw when called, hence the check.
    void ReadMetaData(const QString& fileName) override {
        test::EngineBatchBox::ReadMetaData(fileName);
        if (onRead)
            onRead(fileName);
    }
    std::function<void(const QString&)> onRead;
};

// The dialog takes its rows, its work box and its settings from globals. The fixture points them
// at its own objects and puts them back afterwards.
class ExportMetadataTest : public ::testing::Test {
protected:
    ExportMetadataTest() {
        saved_ = gExportMetadata;
        // Starting from a default record keeps settings left by other tests out. Both kinds and
        // overwriting are on, and the output folder is off, so files land beside their photos.
        gExportMetadata = tExportMetadata{};
        gExportMetadata.bEXIF = 1;
        gExportMetadata.bIPTC = 1;
        gExportMetadata.bOverwrite = 1;
        gExportMetadata.bOutputFolder = 0;
        frmMainBaskets().lvPages = pages_.get();
        frmMainBaskets().ibTemp = &box_;
    }
    ~ExportMetadataTest() override {
        // The main window holds plain pointers to members of this fixture, so they are cleared
        // before those members are destroyed.
        frmMainBaskets().lvPages = nullptr;
        frmMainBaskets().ibTemp = nullptr;
        gExportMetadata = saved_;
    }
    // A basket row for `name` in the scratch folder, made as `kind` ("exif", "iptc", "both",
    // "none", "png", "missing").
    QString addRow(const QString& name, const QString& kind) {
        const QString path = dir_.file(name);
        if (kind == QLatin1String("png")) {
            QImage(4, 4, QImage::Format_RGB32).save(path, "PNG");
        } else if (kind != QLatin1String("missing")) {
            // ".tif" also matches ".tiff", and case does not matter. Every other name, "d.jpe"
            // included, gets JPEG content.
            if (name.contains(QLatin1String(".tif"), Qt::CaseInsensitive))
                test::writeTiffPhoto(path, 1);
            else
                test::writeJpegPhoto(path);
            QStringList tags;
            if (kind == QLatin1String("exif") || kind == QLatin1String("both"))
                tags << QStringLiteral("-Artist=Jo");
            if (kind == QLatin1String("iptc") || kind == QLatin1String("both"))
                tags << QStringLiteral("-IPTC:Headline=Sea");
            // This removes the metadata from the file, leaving a readable photo that calls for no
            // side file.
            if (kind == QLatin1String("none"))
                tags << QStringLiteral("-all=");
            EXPECT_TRUE(test::exiftoolWrite(path, tags));
        }
        // A "missing" row is added too, though no file was made for it. The tag carries the full
        // path and the row's text only the name.
        pages_->listItems().Add(0, {}, name)->setTag(path);
        return path;
    }
    // The side files in the scratch folder, sorted.
    QStringList sideFiles() const {
        // Subfolders are not searched, so files exported to a chosen folder inside the scratch
        // folder do not show up here.
        return QDir(dir_.path()).entryList({QStringLiteral("*.ffo"), QStringLiteral("*.xiff")},
                                           QDir::Files, QDir::Name);
    }

    test::MetadataScope scope_;
    test::ScratchDir dir_;
    std::unique_ptr<ui::ListView> pages_ = test::metadataList();
    HookedBox box_;
    tExportMetadata saved_;
    QStringList prompts_;
    // The handler records each prompt and answers OK, so no message box waits for a click during
    // the run. It is declared after prompts_ and therefore destroyed before it.
    vb::ScopedMsgBoxHandler messages_{[this](const vb::MsgBoxRequest& r) {
        prompts_ << r.prompt;
        return int(vb::vbOK);
    }};
};

// EXIF goes to .xiff and IPTC to .ffo, under the photo's name without its extension. The extension
// counts in any case, as b.JPG and c.JPEG show, while the PNG, the stripped photo and the missing
// file yield nothing.
TEST_F(ExportMetadataTest, MixedBasketWritesExactlyTheSideFilesItsRowsCallFor) {
    addRow(QStringLiteral("a.jpg"), QStringLiteral("both"));
    addRow(QStringLiteral("b.JPG"), QStringLiteral("exif"));
    addRow(QStringLiteral("c.JPEG"), QStringLiteral("iptc"));
    addRow(QStringLiteral("d.jpe"), QStringLiteral("none"));
    addRow(QStringLiteral("e.png"), QStringLiteral("png"));
    addRow(QStringLiteral("f.jpg"), QStringLiteral("missing"));
    addRow(QStringLiteral("g.tiff"), QStringLiteral("both"));
    frmExportMetadata dialog;
    dialog.cmdExportAll->click();
    EXPECT_EQ(sideFiles(), QStringList({"a.ffo", "a.xiff", "b.xiff", "c.ffo", "g.ffo", "g.xiff"}));
    EXPECT_TRUE(test::readAll(dir_.file("b.xiff")).contains("\"Artist\",\"Jo\""));
    // Only the first image was decoded; the missing file was told at the end.
    QStringList loads = box_.calls.filter(QStringLiteral("LoadFromFile"));
    EXPECT_EQ(loads, QStringList{"LoadFromFile a.jpg"});
    // Seven rows lead to only four calls here.
    EXPECT_EQ(box_.calls.filter(QStringLiteral("ReadMetaData")).size(), 4);
    ASSERT_EQ(prompts_.size(), 1);
    EXPECT_TRUE(prompts_[0].contains(dir_.file("f.jpg"))) << prompts_[0].toStdString();
    EXPECT_TRUE(dialog.pb->isHidden());
    EXPECT_TRUE(dialog.cmdCancel->isHidden());
    EXPECT_EQ(scope_.reports, 0);
}

// The overwrite rule applies to each side file separately: a.xiff exists and stays, while a.ffo is
// still written in the same run.
TEST_F(ExportMetadataTest, WithoutOverwritingExistingFilesStayByteIdentical) {
    addRow(QStringLiteral("a.jpg"), QStringLiteral("both"));
    const QByteArray old = "\"Artist\",\"Earlier\"\r\n";
    test::writeAll(dir_.file("a.xiff"), old);
    gExportMetadata.bOverwrite = 0;
    frmExportMetadata dialog;
    dialog.cmdExportAll->click();
    EXPECT_EQ(test::readAll(dir_.file("a.xiff")), old);
    EXPECT_TRUE(QFile::exists(dir_.file("a.ffo")));
    // With overwriting, the file is replaced.
    dialog.chkOverwrite->setChecked(true);
    dialog.cmdExportAll->click();
    EXPECT_NE(test::readAll(dir_.file("a.xiff")), old);
    // The setting was 0 when the dialog was built, so the 1 can only come from the box ticked
    // before the second run.
    EXPECT_EQ(gExportMetadata.bOverwrite, 1);
}

// The check for a ticked kind comes before the settings are stored. All three boxes are off here,
// yet the global record keeps its earlier values.
TEST_F(ExportMetadataTest, NoKindTickedChangesNothingNotEvenTheSettings) {
    addRow(QStringLiteral("a.jpg"), QStringLiteral("both"));
    frmExportMetadata dialog;
    dialog.chkEXIF->setChecked(false);
    dialog.chkIPTC->setChecked(false);
    dialog.chkOverwrite->setChecked(false);
    dialog.cmdExportAll->click();
    EXPECT_EQ(prompts_, QStringList{"You need to select at atleast one metadata type for export!"});
    EXPECT_TRUE(sideFiles().isEmpty());
    EXPECT_EQ(gExportMetadata.bEXIF, 1);
    EXPECT_EQ(gExportMetadata.bOverwrite, 1);
}

// The settings are filled in before the dialog is built, since it takes its starting state from
// them.
TEST_F(ExportMetadataTest, ChosenFolderAndOnlyTheTickedKind) {
    addRow(QStringLiteral("a.jpg"), QStringLiteral("both"));
    const QString out = dir_.file("out");
    ASSERT_TRUE(QDir().mkpath(out));
    gExportMetadata.bOutputFolder = 1;
    gExportMetadata.sFolder = out;
    gExportMetadata.bIPTC = 0;
    frmExportMetadata dialog;
    EXPECT_TRUE(dialog.txtFolder->isEnabled());
    dialog.cmdExportAll->click();
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"a.xiff"});
    // Nothing may land beside the photo once a folder is chosen.
    EXPECT_TRUE(sideFiles().isEmpty());
    dialog.optFolder[0]->click();
    EXPECT_FALSE(dialog.txtFolder->isEnabled());
    EXPECT_FALSE(dialog.cmdBrowse->isEnabled());
}

// Cancel takes effect between rows: the row being read is finished with both of its files, and
// c.jpg is never started.
TEST_F(ExportMetadataTest, CancelStopsBeforeTheNextRow) {
    addRow(QStringLiteral("a.jpg"), QStringLiteral("both"));
    const QString second = addRow(QStringLiteral("b.jpg"), QStringLiteral("both"));
    addRow(QStringLiteral("c.jpg"), QStringLiteral("both"));
    frmExportMetadata dialog;
    // The click comes from inside the export loop, at the read of the second row, which makes the
    // moment of the cancel exact without timers or threads.
    box_.onRead = [&](const QString& file) {
        if (file == second)
            dialog.cmdCancel->click();
    };
    dialog.cmdExportAll->click();
    EXPECT_EQ(sideFiles(), QStringList({"a.ffo", "a.xiff", "b.ffo", "b.xiff"}));
    EXPECT_TRUE(prompts_.isEmpty());
    // The next run starts afresh.
    box_.onRead = nullptr;
    // Three rows with two files each make six, so the earlier cancel does not carry over to this
    // run. Overwriting is on, so the four existing files are no obstacle.
    dialog.cmdExportAll->click();
    EXPECT_EQ(sideFiles().size(), 6);
}

}  // namespace
}  // namespace pixmoor
