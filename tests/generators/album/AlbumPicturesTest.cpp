// The album's pictures of one row (source size after the tasks, fitted thumbnail, Software),
// loading for metadata, and the metadata values and lines of the detail pages.
#include "controls/common/DateText.h"
#include "generators/InsertableMetadataTags.h"
#include "platform/vb/OleDate.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/generators/album/AlbumFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

namespace pixmoor {
namespace {

using test::readAll;

// Calls the generator for one row at a time through make and then reads back what landed in the
// scratch folder. Sizes come from Qt's image reader and embedded tags from the exiftool program,
// which the tests that write or read tags therefore need. The inherited reports_ collects error
// reports, so an empty list means that a refusal was silent.
class AlbumPictures : public test::AlbumTest {
protected:
    // The generator does not create the picture folder itself: with a folder that is not there the
    // write fails, as the "missing" case below shows. So it is made before a test calls make.
    AlbumPictures() {
        dialog_ = newDialog();
        QDir().mkdir(out_.file("images"));
    }

    // Returns the thumbnail's bare file name, or an empty string when the source could not be
    // loaded or one of the two files could not be written. The picture's size after the tasks
    // comes back in size_.
    QString make(const QString& source, const QString& name = "pic") {
        return dialog_->fncGenerateJPGsForAlbum(source, out_.path() + "/", name, "images", size_);
    }
    static QSize sizeOf(const QString& path) { return QImageReader(path).size(); }
    QString picture(const QString& name = "pic") const { return out_.file("images/" + name + ".jpg"); }
    QString thumbnail(const QString& name = "pic") const {
        return out_.file("images/" + name + "_thumb.jpg");
    }
    // One tag of a file as exiftool reads it.
    static QString exifTag(const QString& path, const QString& tag) {
        QByteArray out;
        // -s3 prints the bare value without the tag's name. Trimming drops the line end, and with
        // it blanks around the value itself, so padding cannot be checked this way.
        test::runProgram("exiftool", {"-s3", "-" + tag, path}, &out);
        return QString::fromUtf8(out).trimmed();
    }
    // -overwrite_original keeps exiftool from leaving a renamed copy next to the source. A failed
    // ASSERT leaves only this helper: the test counts as failed but runs on with the file as it
    // is.
    static void tag(const QString& path, const QStringList& assignments) {
        ASSERT_EQ(test::runProgram("exiftool", QStringList{"-q", "-overwrite_original"} + assignments + QStringList{path}), 0);
    }

    std::unique_ptr<frmAlbum> dialog_;
    std::array<std::int32_t, 2> size_{};
};

TEST_F(AlbumPictures, PictureKeepsItsSizeAndTheThumbnailFitsWithoutEnlarging) {
    // The smaller of the two ratios decides. 600 x 400 in 150 x 150 scales by 0.25 to 150 x 100;
    // 300 x 600 in 150 x 200 scales by 1/3 to 100 x 200. 100 x 80 lies inside its box and keeps
    // its size.
    const struct {
        int width, height, boxWidth, boxHeight;
        QSize thumb;
    } cases[] = {{600, 400, 150, 150, {150, 100}}, {100, 80, 150, 150, {100, 80}},
                 {300, 600, 150, 200, {100, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Source and output names are the same in each pass, so the sizes checked below also show
        // that the files of the pass before are replaced.
        const QString source = addPhoto("s.jpg", "s", c.width, c.height);
        dialog_->TThumbnailWidth->setText(QString::number(c.boxWidth));
        dialog_->TthumbnailHeight->setText(QString::number(c.boxHeight));
        EXPECT_EQ(make(source), "pic_thumb.jpg");
        EXPECT_EQ(sizeOf(picture()), QSize(c.width, c.height));
        EXPECT_EQ(sizeOf(thumbnail()), c.thumb);
        EXPECT_EQ(size_, (std::array<std::int32_t, 2>{c.width, c.height}));
    }
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(AlbumPictures, BothFilesCarryTheSoftwareNameQualityAndProgressiveChoice) {
    const QString source = addPhoto("s.jpg", "s", 320, 240);
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        dialog_->chkJPGProgressive->setChecked(progressive);
        dialog_->sldQuality->setValue(progressive ? 90 : 30);
        ASSERT_FALSE(make(source).isEmpty());
        for (const QString& file : {picture(), thumbnail()}) {
            EXPECT_EQ(exifTag(file, "Software"), "Tarvik Pixmoor");
            // FF C2 opens a progressive frame. Within compressed data JPEG does not let C2 follow
            // an FF byte, so picture content cannot produce the pair by chance.
            EXPECT_EQ(readAll(file).contains("\xFF\xC2"), progressive) << "start of a progressive frame";
        }
    }
    // A higher quality gives the larger file.
    const qint64 fine = QFileInfo(picture()).size();
    dialog_->sldQuality->setValue(30);
    make(source);
    EXPECT_GT(fine, QFileInfo(picture()).size());
}

TEST_F(AlbumPictures, TaskBasketRunsInPreviewModeOnlyWhenTicked) {
    const QString source = addPhoto("s.jpg", "s", 320, 240);
    addTask();
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        // The list grows with each run, so it is emptied to count this pass alone.
        taskModes_.clear();
        dialog_->chkProcessTaskBasket->setChecked(ticked);
        make(source);
        // One entry for two files: the basket runs once for the picture, and the thumbnail does
        // not run it again.
        EXPECT_EQ(taskModes_, ticked ? QStringList{"0"} : QStringList{});
        // The added task brings 320 x 240 down to 80 x 60, a quarter each way. The unticked pass
        // comes second and must put the full size back over that smaller picture.
        EXPECT_EQ(sizeOf(picture()), ticked ? QSize(80, 60) : QSize(320, 240));
        EXPECT_EQ(size_, (ticked ? std::array<std::int32_t, 2>{80, 60} : std::array<std::int32_t, 2>{320, 240}));
    }
}

TEST_F(AlbumPictures, SourcesTheBoxCannotReadGoThroughTheLoadingPipeline) {
    const QString jpeg = addPhoto("refused.jpg", "r", 64, 48);
    // The work box of the fixture turns this path down although the file is a sound JPEG, so the
    // picture can only arrive by the other way of loading.
    ibTemp_.refused << jpeg;
    EXPECT_EQ(make(jpeg), "pic_thumb.jpg");
    EXPECT_EQ(sizeOf(picture()), QSize(64, 48));
    EXPECT_TRUE(QFile::exists(thumbnail()));

    // A file no decoder reads: nothing written, the size pair keeps the last picture's size.
    QFile::remove(picture());
    test::writeAll(in_.file("broken.cr2"), "not a raw file");
    EXPECT_EQ(make(in_.file("broken.cr2")), "");
    EXPECT_EQ(size_, (std::array<std::int32_t, 2>{64, 48}));
    // The first call's picture was removed above, so a file here could come only from the failed
    // call.
    EXPECT_FALSE(QFile::exists(picture()));
    // A source that cannot be read is told by the empty name alone; a report is kept for files
    // that cannot be written, as in the next test.
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(AlbumPictures, FailedThumbnailIsReportedAndThePictureStays) {
    const QString source = addPhoto("s.jpg", "s", 64, 48);
    QDir().mkdir(thumbnail());  // the thumbnail cannot be written over a folder
    // An empty name does not mean that nothing was written: the picture is saved before the
    // thumbnail and stays when the thumbnail fails.
    EXPECT_EQ(make(source), "");
    EXPECT_EQ(reports_, QStringList{"Album.fncGenerateJPGsForAlbum"});
    EXPECT_EQ(sizeOf(picture()), QSize(64, 48));
    EXPECT_TRUE(QFileInfo(thumbnail()).isDir()) << "what was there before is left alone";

    // A picture that cannot be written: nothing of it is left.
    reports_.clear();
    EXPECT_EQ(dialog_->fncGenerateJPGsForAlbum(source, out_.path() + "/", "pic", "missing", size_), "");
    // Exactly one report for this call; the list was emptied above because the failed thumbnail
    // had already left one.
    EXPECT_EQ(reports_, QStringList{"Album.fncGenerateJPGsForAlbum"});
    EXPECT_FALSE(QFile::exists(out_.file("missing")));
}

TEST_F(AlbumPictures, OnlyJpegTiffAndPsdSourcesAreLoadedForMetadata) {
    const QImage image = test::makePhoto(32, 24);
    ASSERT_TRUE(image.save(in_.file("a.png")));
    ASSERT_TRUE(image.save(in_.file("a.bmp")));
    // The capital extension checks that the file type is recognised whatever its case.
    ASSERT_TRUE(image.save(in_.file("a.JPG"), "JPG"));
    test::EngineBatchBox tiff;
    tiff.setImage(image);
    tiff.SaveToFile(in_.file("a.tif"));
    // The name and the first four bytes are those of a JPEG, so the file passes as the right type
    // and fails only when the box tries to read it. The PNG and BMP are sound images and are
    // turned down for their type.
    test::writeAll(in_.file("damaged.jpg"), "\xFF\xD8\xFF\xE0 not really");
    const struct {
        const char* file;
        bool loaded;
    } cases[] = {{"a.png", false}, {"a.bmp", false}, {"a.JPG", true}, {"a.tif", true}, {"damaged.jpg", false}};
    for (const auto& c : cases)
        EXPECT_EQ(dialog_->fncLoadForMetadata(in_.file(c.file)), c.loaded) << c.file;
    EXPECT_TRUE(reports_.isEmpty()) << "a file the box cannot read is no error to report";
}

TEST_F(AlbumPictures, ExifEntriesGiveTheRawValuesOfTheirAttributes) {
    const QString source = addPhoto("tagged.jpg", "t", 32, 24);
    tag(source, {"-Make=Nikonia", "-Model=Z <9> & more", "-DateTimeOriginal=2004:07:15 18:05:09",
                 "-Artist=  Ann  "});
    ASSERT_TRUE(dialog_->fncLoadForMetadata(source));
    // The tag reader is static and sees only the box it is given, so a file must be loaded first.
    // The reference stays valid for the later load, which replaces the contents of the same box.
    BatchImageBox& box = *dialog_->ib;
    const struct {
        const char* entry;
        // An entry must match in full, with its prefix, its case and its single blanks; otherwise
        // the value is empty. Values come back as stored: Artist keeps its outer blanks, and the
        // angle brackets are not yet escaped for HTML.
        const char* value;
    } cases[] = {{"EXIF - Make", "Nikonia"},
                 {"EXIF - Model", "Z <9> & more"},
                 {"EXIF - Date/Time Original", "2004:07:15 18:05:09"},
                 {"EXIF - Artist", "  Ann  "},
                 {"EXIF - Copyright", ""},
                 {"exif - Make", ""},
                 {"EXIF -  Make", ""},
                 {"EXIF - make", ""},
                 {"Make", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(frmAlbum::fncRetrieveTagValue(c.entry, box), c.value) << c.entry;

    const QString plain = addPhoto("plain.jpg", "p", 32, 24);
    ASSERT_TRUE(dialog_->fncLoadForMetadata(plain));
    // The box held a Make and a Model a moment ago; empty values show that a new load leaves
    // nothing of the old file.
    for (const char* entry : {"EXIF - Make", "EXIF - Model", "EXIF - Pixel X Dimension"})
        EXPECT_EQ(frmAlbum::fncRetrieveTagValue(entry, box), "") << entry;
}

TEST_F(AlbumPictures, IptcEntriesGiveTextsListsAndGeneralDates) {
    const QString source = addPhoto("tagged.jpg", "t", 32, 24);
    // Two Keywords assignments in one call store two list entries, which are read back joined as
    // "sky,sea".
    tag(source, {"-IPTC:City=Paris", "-IPTC:By-line=Ann  ", "-IPTC:Keywords=sky", "-IPTC:Keywords=sea",
                 "-IPTC:DateCreated=2004:07:15", "-IPTC:ReleaseDate=2005:01:02", "-IPTC:ReleaseTime=18:05:09"});
    ASSERT_TRUE(dialog_->fncLoadForMetadata(source));
    BatchImageBox& box = *dialog_->ib;
    const double created = vb::toOleDate(QDate(2004, 7, 15));
    // The separator and the short date depend on the regional settings, so the expected texts are
    // built from the same functions instead of being spelled out.
    const QString t = datetext::TimeSeparator();
    const struct {
        const char* entry;
        QString value;
    } cases[] = {{"IPTC - City", "Paris"},
                 {"IPTC - By (Author)", "Ann  "},
                 {"IPTC - Keywords", "sky,sea"},
                 {"IPTC - Supplemental Categories", ""},
                 {"IPTC - Date Created", datetext::ShortDate(created)},
                 {"IPTC - Time Created", "12" + t + "00" + t + "00 AM"},
                 {"IPTC - Caption", ""},
                 {"IPTC - city", ""},
                 {"IPTC -  City", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(frmAlbum::fncRetrieveTagValue(c.entry, box), c.value) << c.entry;
    // A date with a time of day: the short date, a blank and the long time.
    box.setFFO_Date(ffoDateReleased, vb::toOleDate(QDate(2005, 1, 2), QTime(18, 5, 9)));
    // 18:05:09 becomes 6:05:09 PM: the hour has no leading zero, minutes and seconds keep two
    // digits.
    EXPECT_EQ(frmAlbum::fncRetrieveTagValue("IPTC - Date Released", box),
              datetext::ShortDate(vb::toOleDate(QDate(2005, 1, 2))) + " 6" + t + "05" + t + "09 PM");

    // One keyword reads without a comma; a file without File Info gives nothing at all.
    const QString single = addPhoto("single.jpg", "s", 32, 24);
    tag(single, {"-IPTC:Keywords=sky"});
    ASSERT_TRUE(dialog_->fncLoadForMetadata(single));
    EXPECT_EQ(frmAlbum::fncRetrieveTagValue("IPTC - Keywords", box), "sky");
    const QString plain = addPhoto("plain.jpg", "p", 32, 24);
    ASSERT_TRUE(dialog_->fncLoadForMetadata(plain));
    // Here the creation time must be empty too, unlike the midnight above, where the file did
    // carry File Info.
    for (const char* caption : InsertableMetadataTags::kIptcCaptions)
        EXPECT_EQ(frmAlbum::fncRetrieveTagValue(QString("IPTC - ") + caption, box), "") << caption;
}

TEST_F(AlbumPictures, DetailPagesListTheChosenValuesUnderTheirHeadings) {
    const QString tagged = addPhoto("tagged.jpg", "tagged", 32, 24);
    tag(tagged, {"-Make=Nikonia", "-Model=Z <9> & more", "-Artist=   ", "-IPTC:City=Oslo", "-IPTC:Keywords=fjord"});
    addPhoto("plain.png", "plain", 32, 24);
    auto dialog = newDialog();
    // The kinds are mixed on purpose of the check below. The blank Artist and the missing Caption
    // give no line and no heading. City brings the IPTC heading and Model the EXIF heading;
    // Keywords comes later and brings no second IPTC heading.
    for (const char* entry : {"EXIF - Artist", "IPTC - City", "IPTC - Caption", "EXIF - Model",
                              "IPTC - Keywords", "EXIF - Make"})
        dialog->lstMetadata->addItem(entry);
    dialog->fncGenerateAlbum(lvPages_);

    const QString font = "<tr><td width=100%><p align=left><font size=%1 color=#800000 face='Arial'>";
    const QStringList lines = pageLines("My Album_tagged.html");
    // The metadata lines stand directly before the line that closes the page's tables, so the
    // start is counted back from there: two headings and four values make six.
    const int from = int(lines.indexOf("</table></center></div></td></tr></table></center></div></font>")) - 6;
    EXPECT_EQ(lines.mid(from, 6),
              QStringList({font.arg(3) + "<br><b>IPTC Metadata</font></td></tr>",
                           font.arg(2) + "<b>City</b> - Oslo</font></td></tr>",
                           font.arg(3) + "<br><b>EXIF Metadata</b></font></td></tr>",
                           font.arg(2) + "<b>Model</b> - Z &lt;9&gt; &amp; more</font></td></tr>",
                           font.arg(2) + "<b>Keywords</b> - fjord</font></td></tr>",
                           font.arg(2) + "<b>Make</b> - Nikonia</font></td></tr>"}));
    EXPECT_EQ(lines[from - 1], "<tr><td width=100%><b><font size=4 color=#000000 face='Arial'>Picture "
                               "Description:</font></b></td></tr>") << "blank values write no line";
    // A source the metadata box does not read gets no metadata lines.
    const QStringList plainLines = pageLines("My Album_plain.html");
    // Both headings contain this word, so one search covers them. The source is a PNG, a type that
    // is not loaded for metadata.
    EXPECT_FALSE(plainLines.join("\n").contains("Metadata")) << plainLines.join("\n").toStdString();
}

}  // namespace
}  // namespace pixmoor
