// Names of capture files: the folder, the generic name, a random number; a number whose file
// exists or which a basket row already has is drawn again, and in a crowded folder the first
// free number is taken.
#include "core/settings/SettingsRecords.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"
#include "tools/frmCapture.h"

#include <gtest/gtest.h>
#include <QFile>

#include <deque>

using namespace pixmoor;

TEST(CaptureNameTest, TakenNumbersAreDrawnAgainAndTheNameStaysInTheFolder) {
    test::ScratchDir folder;
    gCapture.folderPath = folder.path();
    gCapture.GenericName = QStringLiteral("Sho/t");
    std::deque<int> numbers{5, 5, 17, 0, 9998};
    const auto previous = frmCapture::setNumberSource([&numbers] {
        const int next = numbers.front();
        numbers.pop_front();
        return next;
    });
    test::writeAll(folder.file("Shot_5.jpg"), "kept");
    ui::ListView basket;
    basket.listItems().Add(0, folder.file("Shot_17.jpg"), QStringLiteral("Shot_17"));

    EXPECT_EQ(frmCapture::fncCaptureFileName(&basket), folder.file("Shot_0.jpg"));
    EXPECT_EQ(frmCapture::fncCaptureFileName(nullptr), folder.file("Shot_9998.jpg"));
    EXPECT_EQ(test::readAll(folder.file("Shot_5.jpg")), QByteArray("kept"));

    // Random numbers that keep hitting taken names: the first free number is taken instead.
    test::writeAll(folder.file("Shot_0.jpg"), "kept");
    frmCapture::setNumberSource([] { return 5; });
    EXPECT_EQ(frmCapture::fncCaptureFileName(&basket), folder.file("Shot_1.jpg"));
    frmCapture::setNumberSource(previous);
}
