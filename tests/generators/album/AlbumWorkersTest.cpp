// The album's rows on several workers: every file of the album (pictures, thumbnails, pages,
// index), the sizes shown and the closing message are those of the run on one worker, byte for
// byte, also after a stop.
#include "core/errors/frmStatus.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/generators/album/AlbumFixture.h"

#include <QCheckBox>
#include <QListWidget>

namespace pixmoor {
namespace {

class AlbumWorkers : public test::AlbumTest {
protected:
    // Eight rows: photos of several sizes (one with EXIF and IPTC values), a file no decoder
    // reads, a missing file, and two rows of one display name; the task basket fits into 80 x 80
    // and tones sepia; the pages print two metadata entries.
    AlbumWorkers() {
        gAlbum.General.bProcessTaskBasket = 1;
        useTaskExecutor();
        // Tagged by a box, not by a tool: a program started before the workers would confuse
        // the thread sanitizer's view of them.
        const QString tagged = addPhoto("a.jpg", "a", 320, 200);
        test::EngineBatchBox tagger;
        tagger.LoadFromFile(tagged);
        tagger.ExifSetAttribute("Make", "Camera");
        tagger.setFFO_Text(ffoCity, "Paris");
        tagger.SaveToFile(tagged);
        addPhoto("b.jpg", "b", 120, 160);
        addUnreadable("c.jpg", "c");
        addPhoto("d.png", "d", 200, 150);
        addMissing("e.jpg", "e");
        addPhoto("f.jpg", "twin", 90, 60);
        addPhoto("g.jpg", "twin", 240, 100);
        addPhoto("h.jpg", "h", 64, 64);
    }

    struct Album {
        std::map<QString, QByteArray> files;
        QStringList prompts;
        QStringList reports;
        std::array<std::int32_t, 2> size{};
    };

    Album run(int workers, int stopAt = 0) {
        QDir(out_.path()).removeRecursively();
        QDir().mkpath(out_.path());
        prompts_.clear();
        reports_.clear();
        setWorkers(workers);
        modMain::gblnStopProcess = 0;
        stopAtProgress(*frmStatus::instance().pbQueue, stopAt);
        auto dialog = newDialog();
        dialog->lstMetadata->addItems({"EXIF - Make", "IPTC - City"});
        dialog->fncGenerateAlbum(lvPages_);
        return {filesUnder(out_.path()), prompts_, reports_, dialog->mlngResolution};
    }

    static void expectSame(const Album& one, const Album& many) {
        ASSERT_EQ(one.files.size(), many.files.size());
        for (const auto& [name, bytes] : one.files) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(many.files.count(name));
            EXPECT_TRUE(many.files.at(name) == bytes);
        }
        EXPECT_EQ(one.prompts, many.prompts);
        EXPECT_EQ(one.reports, many.reports);
        EXPECT_EQ(one.size, many.size);
    }
};

TEST_F(AlbumWorkers, FourWorkersWriteTheAlbumOfOne) {
    const Album one = run(1);
    // What the run must hold for the comparison to mean something: the rows' pictures after
    // the tasks, the metadata on the tagged row's page, the unreadable rows told at the end.
    ASSERT_TRUE(one.files.count("MyImages_My Album/a.jpg"));
    EXPECT_EQ(QImage::fromData(one.files.at("MyImages_My Album/a.jpg")).size(), QSize(80, 50));
    EXPECT_TRUE(one.files.count("MyImages_My Album/twin_thumb.jpg"));
    EXPECT_TRUE(one.files.at("My Album_a.html").contains("Paris"));
    ASSERT_EQ(one.prompts.size(), 1);
    EXPECT_TRUE(one.prompts[0].contains("c (") && one.prompts[0].contains("e ("));
    EXPECT_EQ(one.size, (std::array<std::int32_t, 2>{64, 64}));
    expectSame(one, run(4));
}

TEST_F(AlbumWorkers, AStopLeavesTheRowsOfTheRunOnOneWorker) {
    const Album one = run(1, 3);
    EXPECT_FALSE(one.files.count("MyImages_My Album/d.jpg"));
    ASSERT_EQ(one.prompts.size(), 1);
    EXPECT_TRUE(one.prompts[0].contains("stopped after 3 of 8"));
    expectSame(one, run(4, 3));
}

}  // namespace
}  // namespace pixmoor
