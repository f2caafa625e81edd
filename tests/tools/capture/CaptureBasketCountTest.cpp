// A capture put into the basket: the basket's count in the status bar follows each row added.
#include "core/settings/SettingsRecords.h"
#include "platform/gdi/Picture.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/SideToolWindow.h"
#include "tools/frmCapture.h"

#include <gtest/gtest.h>
#include <QImage>

using namespace pixmoor;

// Calls subAddItemToBasket twice and collects the texts passed to the setQueueStatus hook. The
// hook, the capture folder and the picture are all in place before the first call, and comparing
// the whole list demands one text for each added row, in order.
TEST(CaptureBasketCount, EachCaptureAddedToTheBasketUpdatesItsCount) {
    test::SideToolWindow main;
    test::ScratchDir folder;
    QStringList status;
    frmMainBaskets().setQueueStatus = [&status](const QString& text) { status << text; };
    gCapture.folderPath = folder.path();
    gCapture.GenericName = QStringLiteral("Captured");
    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(qRgb(20, 140, 90));
    const gdi::PicturePtr picture = gdi::Picture::fromImage(shot);
    main.ibMain.setBMPHandle(picture->handle());
    // The same picture goes in twice, so the second call shows that an unchanged shot still gets a
    // row of its own.
    frmCapture::subAddItemToBasket();
    frmCapture::subAddItemToBasket();
    EXPECT_EQ(main.lvPages.listItems().Count(), 2);
    EXPECT_EQ(status, (QStringList{"1 file(s) in basket", "2 file(s) in basket"}));
    EXPECT_TRUE(main.prompts.isEmpty()) << main.prompts.join('|').toStdString();
    EXPECT_TRUE(main.reports.isEmpty()) << main.reports.join('|').toStdString();
}
