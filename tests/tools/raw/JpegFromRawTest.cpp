/*
 * Runs the dialog that extracts embedded JPEG previews over a folder of two readable DNGs and a
 * damaged file between them, then checks row statuses, messages and the bytes written. The fixture
 * fills the folders and the global settings record first, and each test builds its form
 * afterwards, because the form takes its start values from that record. A conversion stores the
 * form's options back into the record, so the tests read it again at the end.
 */
#include "batch/output/modSaveToAllFormat.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"
#include "tests/tools/raw/RawFixtures.h"
#include "tests/tools/support/ToolFixture.h"
#include "tools/frmJPEGFromRAW.h"
#include "tools/modCImageX.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

// A JPEG file without its APP1 (EXIF) segments: what remains is the picture as encoded.
QByteArray withoutExif(const QByteArray& jpeg) {
    QByteArray out = jpeg.left(2);
    qsizetype pos = 2;
    // A segment header takes four bytes, two for the marker and two for the length, so the walk
    // stops before reading past the end of short data.
    while (pos + 4 <= jpeg.size() && quint8(jpeg[pos]) == 0xFF) {
        const quint8 marker = quint8(jpeg[pos + 1]);
        // The big-endian length counts its own two bytes but not the marker: 00 10 gives 16, and
        // the whole segment takes 18 bytes.
        const qsizetype length = (quint8(jpeg[pos + 2]) << 8) | quint8(jpeg[pos + 3]);
        // After the start of scan come coded picture data that cannot be walked by length; the
        // rest is copied unchanged below.
        if (marker == 0xDA)
            break;
        if (marker != 0xE1)
            out += jpeg.mid(pos, 2 + length);
        pos += 2 + length;
    }
    return out + jpeg.mid(pos);
}

struct JpegRawFolders : ToolFixture {
    QString source = dir.file("raw"), output = dir.file("out");
    JpegRawFolders() {
        QDir().mkpath(source);
        QDir().mkpath(output);
        modMetadata::subInitMetadataTables();
        modCImageX::subInitRawExifTables();
        // The preview is larger than the sensor image, so the size of an output tells which of the
        // two was taken.
        EXPECT_FALSE(raw::makeDng(dir, "raw/a.dng", "Korrin", 64, 48, 80, 60).isEmpty());
        writeAll(source + "/b.cr2", "a damaged camera file");
        EXPECT_FALSE(raw::makeDng(dir, "raw/c.dng", "Other Make").isEmpty());
        gJPEGFromRAW = {80, 0, 0, output, source};
    }
    QStringList statuses(const frmJPEGFromRAW& form) const {
        QStringList out;
        // Gives target name and status, as in "b.jpg|Failed".
        for (const auto& row : form.lv->listItems().items())
            out << row->SubItems(1) + "|" + row->SubItems(2);
        return out;
    }
};

}  // namespace

TEST(JpegFromRaw, EmbeddedPicturesWithTheCameraExifAddedWithoutReencoding) {
    JpegRawFolders f;
    frmJPEGFromRAW form;
    form.chkDiscardEXIF->setChecked(true);
    form.cmdConvert_Click();
    EXPECT_EQ(f.statuses(form),
              (QStringList{"a.jpg|Extracted", "b.jpg|Failed", "c.jpg|Extracted"}));
    EXPECT_EQ(f.messages, QStringList{"1 file could not be extracted."});
    // Read now, because the second run overwrites the same file.
    const QByteArray plain = readAll(f.output + "/a.jpg");
    EXPECT_EQ(QImage(f.output + "/a.jpg").size(), QSize(80, 60));  // the preview, not the sensor
    EXPECT_FALSE(raw::readTags(f.output + "/a.jpg").contains("Make"));

    f.messages.clear();
    form.chkDiscardEXIF->setChecked(false);
    form.chkOverwrite->setChecked(true);
    form.cmdConvert_Click();
    const QString a = f.output + "/a.jpg";
    const auto tags = raw::readTags(a);
    EXPECT_EQ(tags.value("Make"), "Korrin");
    EXPECT_EQ(tags.value("Software"), "Tarvik Pixmoor");
    EXPECT_EQ(tags.value("ExposureTime"), "1/250");
    EXPECT_EQ(tags.value("Artist"), "Ann Berg");
    EXPECT_EQ(raw::readTags(f.output + "/c.jpg").value("Make"), "Other Make");
    // The picture data are exactly those the engine wrote.
    EXPECT_EQ(withoutExif(readAll(a)), withoutExif(plain));
    EXPECT_EQ(gJPEGFromRAW.OverWrite, 1);
    EXPECT_TRUE(form.pb->isHidden());
}

TEST(JpegFromRaw, ExistingTargetsQualityAndUnwritableFolders) {
    JpegRawFolders f;
    QFile::remove(f.source + "/b.cr2");
    writeAll(f.output + "/a.jpg", "older");
    frmJPEGFromRAW form;
    form.sldJPGQuality->setValue(30);
    form.cmdConvert_Click();
    // A target that was kept has an empty status, neither extracted nor failed.
    EXPECT_EQ(f.statuses(form), (QStringList{"a.jpg|", "c.jpg|Extracted"}));
    EXPECT_EQ(readAll(f.output + "/a.jpg"), "older");
    EXPECT_EQ(gJPEGFromRAW.JPEGQuality, 30);
    // An emptied quality field shows the stored quality again.
    form.txtJPGQuality->setText("");
    EXPECT_EQ(form.txtJPGQuality->text(), "30");

    form.txtFolder->setText(f.dir.file("no/such/folder"));
    form.cmdConvert_Click();
    // With both writes failing, the permission message replaces the count of failed files.
    EXPECT_EQ(f.statuses(form), (QStringList{"a.jpg|Failed", "c.jpg|Failed"}));
    EXPECT_EQ(f.messages,
              QStringList{modSaveToAllFormat::kPermissionMessage});
}

TEST(JpegFromRaw, EmptyListsChangeNothing) {
    JpegRawFolders f;
    gJPEGFromRAW.RawFolder = f.dir.file("gone");
    frmJPEGFromRAW form;
    EXPECT_EQ(form.lv->listItems().Count(), 0);
    form.sldJPGQuality->setValue(20);
    form.cmdConvert_Click();
    EXPECT_EQ(f.messages, QStringList{"There are no files to convert!"});
    // The run ended before storing the options, so the slider's 20 never reached the record.
    EXPECT_EQ(gJPEGFromRAW.JPEGQuality, 80);
}
