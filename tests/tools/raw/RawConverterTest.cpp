/*
 * Drives the RAW converter dialog from stored settings to written files, and reads the results
 * back with exiftool and tiffinfo. The fixture prepares the folders, the EXIF tables and the
 * global record, which a form reads when it is built, so a test changes the record before
 * constructing its form and the controls after it. Conversions run inside the click handler, so
 * files, row statuses and messages can be checked as soon as it returns.
 */
#include "batch/output/modSaveToAllFormat.h"
#include "batch/loading/cGDIP.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"
#include "tests/tools/raw/RawFixtures.h"
#include "tests/tools/support/ToolFixture.h"
#include "tools/frmRawConverter.h"
#include "tools/modCImageX.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

QString tool(const QString& program, const QStringList& args) {
    QByteArray out;
    // The exit code is ignored: a program that fails leaves its output empty or partial, and the
    // caller's checks on the text then fail.
    runProgram(program, args, &out);
    return QString::fromUtf8(out);
}

// The value exiftool reads for one tag ("" when absent).
QSize imageSize(const QHash<QString, QString>& tags) {
    // An absent tag converts to 0, so an unreadable file gives a size that matches no expected
    // one.
    return {tags.value("ImageWidth").toInt(), tags.value("ImageHeight").toInt()};
}

// A RAW folder of two DNGs (sensor 64 x 48, preview 40 x 30) and a corrupt one between them,
// and an output folder.
struct ConverterRawFolders : ToolFixture {
    cGDIP gdip;
    QString source = dir.file("raw"), output = dir.file("out");
    ConverterRawFolders() {
        QDir().mkpath(source);
        QDir().mkpath(output);
        modMetadata::subInitMetadataTables();
        modCImageX::subInitRawExifTables();
        EXPECT_FALSE(raw::makeDng(dir, "raw/a.dng").isEmpty());
        writeAll(source + "/b.NEF", "a damaged camera file");
        EXPECT_FALSE(raw::makeDng(dir, "raw/c.dng", "Other Make").isEmpty());
        // The record is global, so it is cleared before the needed fields are set; otherwise
        // values from an earlier test would carry over.
        gRaw = {};
        gRaw.RawFolder = source;
        gRaw.ConvertedFolder = output;
        // Mode 0 gives .tif targets and mode 1 gives .jpg targets.
        gRaw.OuputMode = 0;
        gRaw.JPG.iJPGQuality = 80;
        gRaw.OpenRaw = {0, 1, 1, 1, -1, 0, -1, 0, 0, 0, 0};
        // The Preferences' values would take the embedded preview: the dialog's own apply.
        gRawSetting.bUseRAW = 1;
    }
    QStringList targets(const frmRawConverter& form) const {
        QStringList out;
        // Gives target name and status, as in "b.tif|Failed". Unlike the preview extraction, a
        // written file leaves the status empty.
        for (const auto& row : form.lv->listItems().items())
            out << row->SubItems(1) + "|" + row->SubItems(2);
        return out;
    }
};

// Delivers the focus loss directly to the field, since these forms are never shown and so get no
// real focus changes. The number fields clamp their text at that moment.
void leave(QLineEdit* field) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(field, &out);
}

}  // namespace

TEST(RawConverter, TiffsWithTheCameraExifAndTheProgramAsSoftware) {
    ConverterRawFolders f;
    frmRawConverter form;
    // The damaged file is listed like the others; its fault only appears when it is converted.
    EXPECT_EQ(f.targets(form), (QStringList{"a.tif|", "b.tif|", "c.tif|"}));
    form.cmdConvert_Click();
    // The damaged file is marked and reported; the others are written.
    EXPECT_EQ(f.targets(form), (QStringList{"a.tif|", "b.tif|Failed", "c.tif|"}));
    EXPECT_EQ(f.messages, QStringList{"1 file could not be converted."});
    const auto a = raw::readTags(f.output + "/a.tif");
    EXPECT_EQ(imageSize(a), QSize(64, 48));  // developed from the sensor data, not the preview
    EXPECT_EQ(a.value("Make"), "Korrin");
    EXPECT_EQ(a.value("Software"), "Tarvik Pixmoor");
    EXPECT_EQ(a.value("ExposureTime"), "1/250");
    EXPECT_EQ(raw::readTags(f.output + "/c.tif").value("Make"), "Other Make");
    EXPECT_FALSE(QFile::exists(f.output + "/b.tif"));
    EXPECT_TRUE(form.pb->isHidden());
    EXPECT_TRUE(form.cmdConvert->isEnabled());
    // The shared picture holder is empty again after the run, so the last image does not stay in
    // it.
    EXPECT_FALSE(f.PicTiff.Picture());
}

TEST(RawConverter, OutputOptionsHalfSizeAndDiscardedExif) {
    ConverterRawFolders f;
    // Without the damaged file no run has a failure to report, which the check for no messages at
    // the end relies on.
    QFile::remove(f.source + "/b.NEF");
    frmRawConverter form;
    // JPG at half size without the camera's EXIF: the program still signs it.
    form.cboFormat->setCurrentIndex(1);
    form.cboFormat_Click();
    EXPECT_EQ(f.targets(form), (QStringList{"a.jpg|", "c.jpg|"}));
    form.cboHalfSize->setCurrentIndex(1);
    form.chkDiscardEXIF->setChecked(true);
    form.cmdConvert_Click();
    EXPECT_EQ(gRaw.OpenRaw.iHalfSize, 1);
    EXPECT_EQ(gRaw.OuputMode, 1);
    const auto a = raw::readTags(f.output + "/a.jpg");
    // Half of the 64 x 48 sensor image in each direction.
    EXPECT_EQ(imageSize(a), QSize(32, 24));
    EXPECT_EQ(a.value("Software"), "Tarvik Pixmoor");
    EXPECT_FALSE(a.contains("Make"));
    EXPECT_FALSE(a.contains("ExposureTime"));

    // CCITT Group 4 writes a one-bit TIFF.
    form.cboFormat->setCurrentIndex(0);
    form.cboFormat_Click();
    form.cboTIFFCompression->setCurrentIndex(2);
    form.chkDiscardEXIF->setChecked(false);
    // The first run wrote .jpg files, so the .tif targets are new and overwriting can stay off.
    form.cmdConvert_Click();
    const QString info = tool("tiffinfo", {f.output + "/a.tif"});
    EXPECT_TRUE(info.contains("Bits/Sample: 1")) << info.toStdString();
    EXPECT_TRUE(info.contains("CCITT Group 4")) << info.toStdString();
    EXPECT_EQ(raw::readTags(f.output + "/a.tif").value("Make"), "Korrin");
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join("|").toStdString();
}

TEST(RawConverter, ExistingTargetsAreKeptUnlessOverwriting) {
    ConverterRawFolders f;
    QFile::remove(f.source + "/b.NEF");
    writeAll(f.output + "/a.tif", "older");
    frmRawConverter form;
    form.cmdConvert_Click();
    EXPECT_EQ(readAll(f.output + "/a.tif"), "older");
    // A kept target does not end the run; the next file is still converted.
    EXPECT_TRUE(QFile::exists(f.output + "/c.tif"));
    form.chkOverwrite->setChecked(true);
    form.cmdConvert_Click();
    // The older text had no image size, so 64 x 48 proves that the file was replaced.
    EXPECT_EQ(imageSize(raw::readTags(f.output + "/a.tif")), QSize(64, 48));
}

TEST(RawConverter, TwoFailedWritesEndTheRunWithThePermissionMessage) {
    ConverterRawFolders f;
    QFile::remove(f.source + "/b.NEF");
    // A third file makes the early end visible: the run stops at the second failure and d.tif
    // keeps an empty status.
    EXPECT_FALSE(raw::makeDng(f.dir, "raw/d.dng").isEmpty());
    gRaw.ConvertedFolder = f.dir.file("no/such/folder");
    frmRawConverter form;
    form.cmdConvert_Click();
    EXPECT_EQ(f.targets(form), (QStringList{"a.tif|Failed", "c.tif|Failed", "d.tif|"}));
    EXPECT_EQ(f.messages,
              QStringList{modSaveToAllFormat::kPermissionMessage});
    EXPECT_TRUE(form.pb->isHidden());
}

TEST(RawConverter, SettingsFieldsResetAndEmptyLists) {
    ConverterRawFolders f;
    gRaw.RawFolder = f.dir.file("gone");
    gRaw.OpenRaw.sBrightness = 3;
    gRaw.OpenRaw.sRedM = 2.4f;
    frmRawConverter form;
    EXPECT_EQ(form.lv->listItems().Count(), 0);  // a stored folder that is gone lists nothing
    EXPECT_EQ(form.txtBrightness->text(), "3");
    // The stored 2.4 appears as the list entry 2.0, while the brightness is shown as stored.
    EXPECT_EQ(form.cboRedM->currentText(), "2.0");
    form.chkOverwrite->setChecked(true);
    form.cmdConvert_Click();
    EXPECT_EQ(f.messages, QStringList{"There are no files to convert!"});
    // The ticked box is not stored, because a run without files ends before the options are
    // written to the record.
    EXPECT_EQ(gRaw.Overwrite, 0);  // nothing stored

    // Number fields: a lone minus clamps to the top of the range, an empty field takes the
    // spin button's value, letters are not typed at all.
    form.txtBlackPoint->setText("-");
    leave(form.txtBlackPoint);
    EXPECT_EQ(form.txtBlackPoint->text(), "4096");
    form.txtBrightness->setText("");
    // An emptied field is refilled as soon as its text changes, with no focus loss needed.
    EXPECT_EQ(form.txtBrightness->text(), "3");
    form.txtInteropolationQuality->setText("-7");
    leave(form.txtInteropolationQuality);
    // The value -7 lies below the range and is raised to its lower end, -1.
    EXPECT_EQ(form.txtInteropolationQuality->text(), "-1");

    // Reset writes the defaults into the record at once and shows them.
    form.cmdDefaultRaw_Click();
    EXPECT_EQ(gRaw.OpenRaw.sBrightness, 1.0f);
    EXPECT_EQ(gRaw.OpenRaw.sBlack, -1.0f);
    EXPECT_EQ(form.txtBlackPoint->text(), "-1");
    EXPECT_EQ(form.txtBrightness->text(), "1");
    EXPECT_EQ(form.cboRedM->currentText(), "1.0");
    EXPECT_EQ(form.txtInteropolationQuality->text(), "-1");
}

TEST(RawConverter, CancelFinishesTheFileInHand) {
    ConverterRawFolders f;
    QFile::remove(f.source + "/b.NEF");
    frmRawConverter form;
    // Stands in for a user pressing Cancel during the first file. The flag is set through a queued
    // call, so it changes only when the run next processes events, not inside the progress signal.
    // A run that never processed events would convert both files.
    QObject::connect(form.pb, &QProgressBar::valueChanged, [](int value) {
        if (value == 1)
            QMetaObject::invokeMethod(
                qApp, [] { modMain::gblnStopProcess = -1; }, Qt::QueuedConnection);
    });
    form.cmdConvert_Click();
    EXPECT_TRUE(QFile::exists(f.output + "/a.tif"));
    EXPECT_FALSE(QFile::exists(f.output + "/c.tif"));
    // The flag is cleared by the end of the run, so it cannot stop the next one.
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    EXPECT_TRUE(form.cmdCancel->isHidden());
}
