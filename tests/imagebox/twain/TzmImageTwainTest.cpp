// Scanning members of the image control against the scanner library's "test" backend (two
// virtual devices, a 20 x 10 mm area at 50 dpi), and without any backend.
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/zmImage/TzmImage.h"
#include "platform/scan/ScanSettingsDialog.h"
#include "platform/scan/ScanSourceDialog.h"
#include "platform/vb/MsgBox.h"
#include "tests/platform/scan/SaneTestConfig.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QVariant>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pixmoor::imagebox;
using pixmoor::test::SaneTestConfig;

namespace {

// The control's acquisition events, in order.
struct EventLog {
    // The handlers keep this object's address, so a log has to stay where it was built for as long
    // as the control may raise events.
    std::vector<std::string> events;
    explicit EventLog(TzmImage& c) {
        c.OnAcquire = [this] { events.push_back("Acquire"); };
        c.OnAcquireFinish = [this] { events.push_back("Finish"); };
        c.OnAcquireCancel = [this] { events.push_back("Cancel"); };
    }
};

using Events = std::vector<std::string>;

// Runs the event loop until `done` or a few seconds have passed.
template <typename Done>
bool waitFor(Done done) {
    // The limit is ten seconds, looked at between rounds that handle events for up to 20 ms. The
    // condition is tested once more at the end, so a scan that finishes during the last round
    // still counts.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Getters of the scanning members against the values they give when no device answers.
void expectNoObjectValues(TzmImage& c) {
    // Building the array calls the getters one after another before the first comparison, so a
    // mismatch in one row does not keep the others from being read. The empty values follow a
    // pattern: flags are false, counts 0, and choices and ranges -1. Layout edges, brightness and
    // contrast give 0 instead, and the application name keeps its default.
    const struct {
        const char* name;
        QVariant actual;
        QVariant expected;
    } rows[] = {
        {"TwainDeviceCount", c.TwainDeviceCount(), 0},
        {"TwainDeviceName", c.TwainDeviceName(0), QString()},
        {"CurrentTwainDevice", c.CurrentTwainDevice(), -1},
        {"TwainConnected", c.TwainConnected(), false},
        {"TwainBusy", c.TwainBusy(), false},
        {"CanDisableTwainInterface", c.CanDisableTwainInterface(), false},
        {"TwainUnits", c.TwainUnits(), -1},
        {"TwainUnitsAllowed", c.TwainUnitsAllowed(unInches), false},
        {"TwainPixelType", c.TwainPixelType(), -1},
        {"TwainPixelTypeAllowed", c.TwainPixelTypeAllowed(ptRGB), false},
        {"TwainResolution", c.TwainResolution(), -1.0},
        {"TwainResMin", c.TwainResMin(), -1.0},
        {"TwainResMax", c.TwainResMax(), -1.0},
        {"TwainResStep", c.TwainResStep(), -1.0},
        {"XTwainResolution", c.XTwainResolution(), -1.0},
        {"YTwainResStep", c.YTwainResStep(), -1.0},
        {"TwainLeft", c.TwainLeft(), 0.0},
        {"TwainBottom", c.TwainBottom(), 0.0},
        {"TwainMaxWidth", c.TwainMaxWidth(), -1.0},
        {"TwainMaxHeight", c.TwainMaxHeight(), -1.0},
        {"TwainBrightness", c.TwainBrightness(), 0.0},
        {"TwainBrightnessMin", c.TwainBrightnessMin(), -1.0},
        {"TwainContrast", c.TwainContrast(), 0.0},
        {"TwainContrastStep", c.TwainContrastStep(), -1.0},
        {"TwainAutoBright", c.TwainAutoBright(), false},
        {"TwainThreshold", c.TwainThreshold(), -1.0},
        {"TwainAutoDeskew", c.TwainAutoDeskew(), false},
        {"HasADF", c.HasADF(), false},
        {"UseADF", c.UseADF(), false},
        {"ADFLoaded", c.ADFLoaded(), false},
        {"TwainDuplexSupported", c.TwainDuplexSupported(), 0},
        {"TwainDuplexEnabled", c.TwainDuplexEnabled(), false},
        {"TwainPageCount", c.TwainPageCount(), 0},
        {"TwainFileFormat", c.TwainFileFormat(), -1},
        {"TwainFileFormatAllowed", c.TwainFileFormatAllowed(tfTIFF), false},
        {"TwainFileTransferSupported", c.TwainFileTransferSupported(), false},
        {"TwainAppName", c.TwainAppName(), QStringLiteral("Zimbrel")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;
}

}  // namespace

TEST(TzmImageTwainTest, WithoutABackendEveryGetterGivesItsNoObjectValueAndAcquireIsSilent) {
    SaneTestConfig none({}, false);
    QStringList prompts;
    // The handler takes the place of the message box, answers OK and keeps the prompt. It has to
    // be in place before SelectTwainDevice, whose box would otherwise wait for a click.
    pixmoor::vb::ScopedMsgBoxHandler answer([&](const pixmoor::vb::MsgBoxRequest& request) {
        prompts << request.prompt;
        return int(pixmoor::vb::vbOK);
    });
    TzmImage c;
    EventLog log(c);
    expectNoObjectValues(c);
    c.SetCurrentTwainDevice(0);  // no such device
    EXPECT_EQ(c.CurrentTwainDevice(), -1);
    // The device selection tells the user why there is nothing to select.
    EXPECT_FALSE(c.SelectTwainDevice());
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].startsWith("No scanner was found"));
    c.Acquire();
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(c.ImageLoaded());
    // The count is still one: the explanation belongs to the device selection, and Acquire without
    // a device adds no message.
    EXPECT_EQ(prompts.size(), 1);
}

TEST(TzmImageTwainTest, DesignModeCreatesNoConnection) {
    SaneTestConfig config;
    TzmImage c;
    // Design mode is set before any scanning member is used. The configuration does offer devices,
    // so the empty values below come from the mode and not from a lack of scanners.
    c.SetDesignMode(true);
    EventLog log(c);
    expectNoObjectValues(c);
    c.SetCurrentTwainDevice(0);
    c.Acquire();
    // With a device connected this call throws, as the next test shows; in design mode it has to
    // return quietly.
    c.AcquireToFile(QStringLiteral("/nonexistent/scan.tif"));  // nothing to fail
    EXPECT_TRUE(log.events.empty());
}

TEST(TzmImageTwainTest, DevicesAndTheCurrentDevice) {
    SaneTestConfig config;
    TzmImage c;
    ASSERT_EQ(c.TwainDeviceCount(), 2);
    EXPECT_EQ(c.TwainDeviceName(1), QStringLiteral("Noname frontend-tester (test:1)"));
    EXPECT_EQ(c.TwainDeviceName(2), QString());
    EXPECT_FALSE(c.TwainConnected());  // nothing chosen yet
    // The two devices have the numbers 0 and 1. A number outside the list is ignored and leaves
    // the choice at -1, while an explicit -1 further down lets go of the connected device.
    c.SetCurrentTwainDevice(5);
    EXPECT_EQ(c.CurrentTwainDevice(), -1);
    c.SetCurrentTwainDevice(1);
    EXPECT_EQ(c.CurrentTwainDevice(), 1);
    EXPECT_TRUE(c.TwainConnected());
    EXPECT_TRUE(c.CanDisableTwainInterface());
    c.SetCurrentTwainDevice(-1);
    EXPECT_FALSE(c.TwainConnected());

    // The selection dialog: a pick makes the device current, Cancel changes nothing.
    pixmoor::test::whenModal<pixmoor::scan::ScanSourceDialog>([](auto& dialog) {
        EXPECT_EQ(dialog.list()->count(), 2);
        dialog.list()->setCurrentRow(1);
        dialog.accept();
    });
    // The handler above had to be registered first, because this call does not return until the
    // dialog has closed.
    EXPECT_TRUE(c.SelectTwainDevice());
    EXPECT_EQ(c.CurrentTwainDevice(), 1);
    // Another row is picked before the dialog is rejected, which shows that moving the selection
    // alone does not change the current device.
    pixmoor::test::whenModal<pixmoor::scan::ScanSourceDialog>([](auto& dialog) {
        dialog.list()->setCurrentRow(0);
        dialog.reject();
    });
    EXPECT_FALSE(c.SelectTwainDevice());
    EXPECT_EQ(c.CurrentTwainDevice(), 1);

    // The name handed to devices is cut to 32 characters once the connection exists.
    c.SetTwainAppName(QString(40, QLatin1Char('n')));
    EXPECT_EQ(c.TwainAppName().size(), 32);
    // A negative number becomes 0, which stands for no limit when several images are read.
    c.SetTwainImagesToRead(-3);
    EXPECT_EQ(c.TwainImagesToRead(), 0);
    // The device is still connected here, so the missing file transfer is reported by an exception
    // instead of being passed over.
    EXPECT_THROW(c.AcquireToFile(QStringLiteral("scan.tif")), EImageBoxError);
}

TEST(TzmImageTwainTest, CapabilitiesReadAndSetOnTheChosenDevice) {
    SaneTestConfig config;
    TzmImage c;
    c.SetCurrentTwainDevice(0);
    EXPECT_EQ(c.TwainResolution(), 50);
    EXPECT_EQ(c.TwainResMin(), 1);
    EXPECT_EQ(c.TwainResMax(), 1200);
    EXPECT_EQ(c.TwainResStep(), 1);
    c.SetYTwainResolution(75);  // one resolution for both axes on this device
    EXPECT_EQ(c.XTwainResolution(), 75);
    c.SetTwainResolution(100);
    EXPECT_EQ(c.YTwainResolution(), 100);

    EXPECT_EQ(c.TwainUnits(), unInches);
    c.SetTwainUnits(unCentimeters);
    // The layout numbers below are taken in the current unit, so the test stops here if the change
    // to centimetres did not happen.
    ASSERT_EQ(c.TwainUnits(), unCentimeters);
    // The order is left, right, top, bottom, not the usual left, top, right, bottom; four
    // different values would expose a mix-up.
    c.SetTwainLayout(1, 5, 2, 7);  // Left, Right, Top, Bottom
    EXPECT_EQ(c.TwainLeft(), 1);
    EXPECT_EQ(c.TwainRight(), 5);
    EXPECT_EQ(c.TwainTop(), 2);
    EXPECT_EQ(c.TwainBottom(), 7);
    // The limit follows the chosen unit as well, so this 20 is in centimetres.
    EXPECT_EQ(c.TwainMaxWidth(), 20);
    c.SetTwainUnits(9);  // not a unit: ignored
    EXPECT_EQ(c.TwainUnits(), unCentimeters);

    EXPECT_EQ(c.TwainPixelType(), ptGray);
    c.SetTwainPixelType(ptRGB);
    EXPECT_EQ(c.TwainPixelType(), ptRGB);
    // Black and white is allowed although RGB is the current type: the question is what the device
    // offers, not what is set.
    EXPECT_TRUE(c.TwainPixelTypeAllowed(ptBW));

    EXPECT_TRUE(c.HasADF());
    EXPECT_FALSE(c.UseADF());
    c.SetUseADF(true);
    EXPECT_TRUE(c.UseADF());
    // No tone options on this device.
    EXPECT_EQ(c.TwainBrightness(), 0);
    // A device without the option gives the same answers as having no device at all: 0 for the
    // value and -1 for its range.
    EXPECT_EQ(c.TwainContrastMax(), -1);
}

TEST(TzmImageTwainTest, AcquireWaitsAndLoadsTheScannedImage) {
    SaneTestConfig config;
    TzmImage c;
    EventLog log(c);
    c.Acquire();  // no device chosen: nothing starts
    EXPECT_TRUE(log.events.empty());

    c.SetCurrentTwainDevice(0);
    // Turning the interface off keeps the settings dialog and the progress indicator away. Waiting
    // is left at its default, so Acquire returns only after the scan has ended and the events can
    // be checked directly.
    c.SetUseTwainInterface(false);
    c.Acquire();
    EXPECT_EQ(log.events, (Events{"Acquire", "Finish"}));
    ASSERT_TRUE(c.ImageLoaded());
    // 20 mm at 50 dpi is 20 / 25.4 x 50 = 39.4 pixels and 10 mm is 19.7; both are cut to whole
    // pixels, giving 39 and 19.
    EXPECT_EQ(c.ImageWidth(), 39);
    EXPECT_EQ(c.ImageHeight(), 19);
    EXPECT_EQ(c.ColorFormat(), cf256Grayscale);
    EXPECT_EQ(c.XDPI(), 50);
    EXPECT_EQ(c.PixelColor(5, 5), 0xFFFFFFu);
    EXPECT_FALSE(c.TwainBusy());
    EXPECT_EQ(c.TwainPageCount(), 0);  // counted in multi-image acquisitions only

    // Black and white comes as a one-bit image.
    c.SetTwainPixelType(ptBW);
    // The device stays chosen between scans, so only the pixel type has to be set before the
    // second one.
    c.Acquire();
    EXPECT_EQ(c.ColorFormat(), cfMonoBW);
}

TEST(TzmImageTwainTest, MultiImageStopsAfterTheImagesToRead) {
    SaneTestConfig config;
    TzmImage c;
    EventLog log(c);
    c.SetCurrentTwainDevice(0);
    c.SetUseTwainInterface(false);
    // The feeder and the multi-image mode are set together, as the feeder supplies the further
    // pages and the mode makes Acquire go on after the first.
    c.SetUseADF(true);
    c.SetTwainMultiImage(true);
    c.SetTwainImagesToRead(2);
    c.Acquire();
    // Acquire is raised once for each image, Finish once after the last.
    EXPECT_EQ(log.events, (Events{"Acquire", "Acquire", "Finish"}));
    EXPECT_EQ(c.TwainPageCount(), 2);

    // Without a limit the feeder is read until it is empty: ten pages on this device, whose
    // feeder is full again each time it is opened.
    log.events.clear();
    c.SetTwainImagesToRead(0);
    c.Acquire();
    // The count starts again with each acquisition: 10, not 12 after the two pages read before.
    EXPECT_EQ(c.TwainPageCount(), 10);
    // Ten Acquire events and the closing Finish make eleven.
    EXPECT_EQ(log.events.size(), 11u);
    EXPECT_EQ(log.events.back(), "Finish");
}

TEST(TzmImageTwainTest, AFailedTransferEndsWithFinishThenCancel) {
    // The extra configuration line makes the test device answer reads with an I/O error, so the
    // scan starts but no image arrives.
    SaneTestConfig config("read-status-code \"SANE_STATUS_IO_ERROR\"\n");
    TzmImage c;
    EventLog log(c);
    c.SetCurrentTwainDevice(0);
    c.SetUseTwainInterface(false);
    c.Acquire();
    // There is no Acquire event because no image was completed. Finish comes before Cancel, so a
    // host must not take Finish alone as a sign of success.
    EXPECT_EQ(log.events, (Events{"Finish", "Cancel"}));
    EXPECT_FALSE(c.ImageLoaded());
}

TEST(TzmImageTwainTest, WithoutWaitingTheEventsComeFromTheEventLoop) {
    SaneTestConfig config;
    TzmImage c;
    EventLog log(c);
    c.SetCurrentTwainDevice(0);
    // Without waiting, Acquire returns while the scan is still going on. The checks up to waitFor
    // run no event loop, which is why the log has to be empty there.
    c.SetWaitForAcquire(false);
    c.SetUseTwainInterface(false);
    c.Acquire();
    EXPECT_TRUE(c.TwainBusy());
    EXPECT_TRUE(log.events.empty());
    // While scanning, the device's settings cannot be read, and the getter falls back to the value
    // it gives without a device.
    EXPECT_EQ(c.TwainResolution(), -1);  // the device is busy scanning
    ASSERT_TRUE(waitFor([&] { return !c.TwainBusy(); }));
    EXPECT_EQ(log.events, (Events{"Acquire", "Finish"}));
    EXPECT_TRUE(c.ImageLoaded());
}

TEST(TzmImageTwainTest, TheProgressIndicatorsCancelStopsTheScan) {
    SaneTestConfig config;
    TzmImage c;
    EventLog log(c);
    c.SetCurrentTwainDevice(0);
    c.SetWaitForAcquire(false);
    // The device's settings, then its progress indicator (UseTwainInterface).
    pixmoor::test::whenModal<pixmoor::scan::ScanSettingsDialog>(
        [](pixmoor::scan::ScanSettingsDialog& dialog) { dialog.scanButton()->click(); });
    // The settings dialog runs inside this call and is answered by the handler registered above.
    // Since waiting is off, the call then returns with the progress indicator on the screen.
    c.Acquire();
    QProgressDialog* progress = nullptr;
    // The indicator is not handed out by the control, so it is looked up among the application's
    // top-level windows; hidden ones are skipped because they do not belong to a running scan.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
            progress = p;
    ASSERT_TRUE(progress);
    // The search returns the first push button inside the dialog, which in a QProgressDialog is
    // its Cancel button.
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    cancel->click();
    // The click may only ask for the stop, so the loop runs until the control is idle before the
    // events are compared.
    ASSERT_TRUE(waitFor([&] { return !c.TwainBusy(); }));
    EXPECT_EQ(log.events, (Events{"Finish", "Cancel"}));
    EXPECT_FALSE(c.ImageLoaded());
}

TEST(TzmImageTwainTest, CancelInTheDevicesSettingsEndsWithFinishThenCancel) {
    SaneTestConfig config;
    TzmImage c;
    EventLog log(c);
    c.SetCurrentTwainDevice(0);
    // Rejecting the settings ends the acquisition before any page is read. The host sees the same
    // pair of events as after a failed transfer.
    pixmoor::test::whenModal<pixmoor::scan::ScanSettingsDialog>(
        [](pixmoor::scan::ScanSettingsDialog& dialog) { dialog.reject(); });
    c.Acquire();
    EXPECT_EQ(log.events, (Events{"Finish", "Cancel"}));
    EXPECT_FALSE(c.ImageLoaded());
    EXPECT_FALSE(c.TwainBusy());
    EXPECT_TRUE(c.TwainConnected()) << "the device opens again for the next scan";
}

TEST(TzmImageTwainTest, UnloadTwainDuringAScanStopsIt) {
    SaneTestConfig config;
    TzmImage c;
    EventLog log(c);
    c.SetCurrentTwainDevice(0);
    c.SetWaitForAcquire(false);
    c.SetUseTwainInterface(false);
    c.Acquire();
    EXPECT_TRUE(c.TwainBusy());
    // Unloading drops the running scan without Finish or Cancel, unlike a cancelled one; a host
    // that waits for either event would not get it.
    c.UnloadTwain();
    EXPECT_FALSE(c.TwainBusy());  // a new connection, idle
    // Gives anything still queued by the old connection a chance to arrive, since a late event
    // would then show up in the log.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(c.CurrentTwainDevice(), 0);  // the control's own choice is kept
}
