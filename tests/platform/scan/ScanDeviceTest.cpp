// The scanner layer against the scanner library's own "test" backend: devices, options,
// capabilities and images read from a virtual device.
#include "platform/scan/ScanCapabilities.h"
#include "platform/scan/ScanDevice.h"
#include "platform/scan/ScanSession.h"
#include "tests/platform/scan/SaneTestConfig.h"

#include <gtest/gtest.h>

using namespace pixmoor::scan;
namespace caps = pixmoor::scan::capabilities;
using pixmoor::test::SaneTestConfig;

namespace {

// A failed open is reported here with the library's message, but the null pointer is still
// returned, because EXPECT does not stop the test. Callers therefore follow up with ASSERT_TRUE
// before using the device. The configuration and the session have to exist before this is called.
std::unique_ptr<ScanDevice> openTest(const char* name = "test:0") {
    QString error;
    auto device = ScanDevice::open(QString::fromLatin1(name), &error);
    EXPECT_TRUE(device) << error.toStdString();
    return device;
}

}  // namespace

// Each test starts the library once: the test backend does not take a new configuration
// cleanly when the library is restarted in the same process (ctest runs every test alone).

TEST(ScanSessionTest, ListsTheConfiguredDevicesWithDistinctNames) {
    // The configuration comes before the session because its constructor sets the environment
    // variables that the scanner library reads when it starts. Locals are destroyed in reverse
    // order, so the session also goes away before the old environment is put back.
    SaneTestConfig config;
    auto session = ScanSession::open();
    ASSERT_TRUE(session);
    const auto devices = session->devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, QStringLiteral("test:0"));
    // Both virtual devices share the same maker and model text, so the device name is added in
    // parentheses to tell them apart.
    const auto names = displayNames(devices);
    EXPECT_EQ(names[0], QStringLiteral("Noname frontend-tester (test:0)"));
    EXPECT_EQ(names[1], QStringLiteral("Noname frontend-tester (test:1)"));
}

TEST(ScanSessionTest, NoBackendListsNothing) {
    // With withBackend false, dll.conf is written empty, so no backend is named and the session
    // opens with nothing to list.
    SaneTestConfig none({}, false);
    auto session = ScanSession::open();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->devices().empty());
    // A hand-made list needs no scanner: "Acme One" and "Acme Two" already differ, so the device
    // names a:1 and b:2 are left out, unlike in the test above.
    EXPECT_EQ(displayNames({{"a:1", "Acme", "One", ""}, {"b:2", "Acme", "Two", ""}}),
              (std::vector<QString>{"Acme One", "Acme Two"}));
}

TEST(ScanDeviceTest, OptionsByNameWithTheirConstraints) {
    SaneTestConfig config;
    auto session = ScanSession::open();
    auto device = openTest();
    ASSERT_TRUE(device);
    const auto res = device->option("resolution");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->constraint, OptionInfo::Range);
    EXPECT_EQ(res->unit, OptionInfo::Dpi);
    EXPECT_DOUBLE_EQ(res->min, 1);
    EXPECT_DOUBLE_EQ(res->max, 1200);
    // The starting value 50 comes from the resolution line that SaneTestConfig writes to
    // test.conf; the range 1 to 1200 is the backend's own.
    EXPECT_EQ(device->number("resolution"), 50.0);
    EXPECT_TRUE(device->setNumber("resolution", 75));
    EXPECT_EQ(device->number("resolution"), 75.0);
    EXPECT_EQ(device->text("mode"), QStringLiteral("Gray"));
    EXPECT_TRUE(device->option("mode")->strings.contains(QStringLiteral("Color")));
    // "Infrared" is not among the mode's listed strings, so the setter has to report failure
    // instead of passing off another mode as accepted.
    EXPECT_FALSE(device->setText("mode", QStringLiteral("Infrared")));
    EXPECT_FALSE(device->option("no-such-option"));
    EXPECT_FALSE(device->number("no-such-option"));
    EXPECT_FALSE(device->setNumber("mode", 1));  // a text option takes no number
    // Two devices are configured, numbered 0 and 1, so there is no test:9. The null error pointer
    // checks that a caller may decline the message.
    EXPECT_FALSE(ScanDevice::open(QStringLiteral("test:9"), nullptr));
}

TEST(ScanDeviceTest, ReadsImagesOfEveryModeOfTheDevice) {
    SaneTestConfig config;
    auto session = ScanSession::open();
    // 20 x 10 mm at 50 dpi.
    const struct {
        const char* mode;
        int depth;
        bool threePass;
        bool handScanner;
        QImage::Format format;
    } cases[] = {
        {"Gray", 8, false, false, QImage::Format_Grayscale8},
        {"Gray", 16, false, false, QImage::Format_Grayscale8},
        {"Gray", 1, false, false, QImage::Format_Mono},
        {"Color", 8, false, false, QImage::Format_RGB888},
        {"Color", 16, false, false, QImage::Format_RGB888},
        {"Color", 8, true, false, QImage::Format_RGB888},
        {"Gray", 8, false, true, QImage::Format_Grayscale8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.depth) +
                     (c.threePass ? " three-pass" : "") + (c.handScanner ? " hand" : ""));
        // The device of the previous case went out of scope at the end of its iteration, so the
        // same virtual device is opened again here.
        auto device = openTest();
        ASSERT_TRUE(device);
        ASSERT_TRUE(device->setText("mode", QString::fromLatin1(c.mode)));
        ASSERT_TRUE(device->setNumber("depth", c.depth));
        // The mode was set first on purpose: three-pass is active in colour only, so setting it
        // before the mode could be refused.
        if (c.threePass) {
            ASSERT_TRUE(device->setNumber("three-pass", 1));
        }
        if (c.handScanner) {
            ASSERT_TRUE(device->setNumber("hand-scanner", 1));
        }
        const auto result = device->readImage();
        // The batch is ended before the status is asserted, since a failing ASSERT leaves the test
        // at once and would skip it.
        device->endBatch();
        ASSERT_EQ(result.status, ScanDevice::ReadStatus::Done) << result.message.toStdString();
        EXPECT_EQ(result.image.format(), c.format);
        EXPECT_GT(result.image.height(), 0);
        // The sizes are rounded down: 20 / 25.4 * 50 = 39.37 gives 39 pixels, and 10 / 25.4 * 50 =
        // 19.69 gives 19 lines. For the hand scanner just a height above zero is required.
        if (!c.handScanner) {
            EXPECT_EQ(result.image.width(), 39);
            EXPECT_EQ(result.image.height(), 19);
        }
        // pixel() converts through the image's format, so one comparison covers one-bit, grey and
        // colour images alike.
        EXPECT_EQ(result.image.pixel(2, 2), qRgb(255, 255, 255));  // "Solid white"
    }
}

TEST(ScanDeviceTest, FailedAndEmptyReadsAreReported) {
    SaneTestConfig config;
    auto session = ScanSession::open();
    auto device = openTest();
    ASSERT_TRUE(device);
    // The virtual feeder holds ten pages.
    ASSERT_TRUE(caps::useFeeder(*device, true));
    int pages = 0;
    ScanDevice::ReadResult result;
    // The result is assigned before the page count is tested, so the read that ends the loop stays
    // available below. Reads 1 to 10 give pages, and the eleventh reports NoDocuments. The limit
    // of 20 just stops a feeder that does not run empty.
    while ((result = device->readImage()).status == ScanDevice::ReadStatus::Done && pages < 20)
        ++pages;
    EXPECT_EQ(pages, 10);
    EXPECT_EQ(result.status, ScanDevice::ReadStatus::NoDocuments);

    ASSERT_TRUE(caps::useFeeder(*device, false));
    // This option makes the backend return the given status from its reads, which stands for a
    // scanner failing midway. The result must then carry a message and no image.
    ASSERT_TRUE(device->setText("read-return-value", QStringLiteral("SANE_STATUS_IO_ERROR")));
    const auto failed = device->readImage();
    EXPECT_EQ(failed.status, ScanDevice::ReadStatus::Failed);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_TRUE(failed.image.isNull());

    // A cancel that comes before the read.
    device->cancel();
    // The I/O error set above is still in force, so getting Cancelled instead of Failed shows that
    // the earlier cancel takes precedence and is not forgotten when the read starts.
    EXPECT_EQ(device->readImage().status, ScanDevice::ReadStatus::Cancelled);
}

TEST(ScanCapabilitiesTest, CapabilitiesFromTheDeviceOptions) {
    SaneTestConfig config;
    auto session = ScanSession::open();
    auto device = openTest();
    ASSERT_TRUE(device);
    ScanDevice& d = *device;

    const auto x = caps::resolution(d, caps::Axis::X);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->current, 50);
    EXPECT_EQ(x->min, 1);
    EXPECT_EQ(x->max, 1200);
    EXPECT_EQ(x->step, 1);
    EXPECT_TRUE(caps::setResolution(d, 100));
    // Setting the resolution once has to show on the Y axis too. The value x read earlier is a
    // snapshot and still holds 50.
    EXPECT_EQ(caps::resolution(d, caps::Axis::Y)->current, 100);

    EXPECT_EQ(caps::pixelType(d), caps::ptGray);
    for (int type : {caps::ptBW, caps::ptGray, caps::ptRGB})
        EXPECT_TRUE(caps::pixelTypeAllowed(d, type)) << type;
    EXPECT_FALSE(caps::pixelTypeAllowed(d, 3));
    EXPECT_TRUE(caps::setPixelType(d, caps::ptBW));  // one-bit grey on this device
    EXPECT_EQ(d.number("depth"), 1.0);
    EXPECT_EQ(caps::pixelType(d), caps::ptBW);
    // Black and white left the depth at 1, so choosing colour must also raise it to 8; changing
    // the mode alone would leave one-bit colour.
    EXPECT_TRUE(caps::setPixelType(d, caps::ptRGB));
    EXPECT_EQ(caps::pixelType(d), caps::ptRGB);
    EXPECT_EQ(d.number("depth"), 8.0);

    // The frame in centimetres; the device steps by whole millimetres.
    EXPECT_TRUE(caps::setLayoutSide(d, caps::Side::Right, caps::unCentimeters, 5));
    EXPECT_EQ(caps::layoutSide(d, caps::Side::Right, caps::unCentimeters), 5.0);
    EXPECT_EQ(caps::layoutSide(d, caps::Side::Bottom, caps::unInches), 10 / 25.4);
    // The physical size is the largest area the device offers, 200 mm, and does not follow the 50
    // mm frame just set.
    EXPECT_EQ(caps::physicalSize(d, caps::Axis::X, caps::unCentimeters), 20.0);
    // Pixels depend on the resolution, which is 100 since the call further up: 50 / 25.4 * 100 is
    // about 196.85, and the fraction is kept.
    EXPECT_NEAR(*caps::layoutSide(d, caps::Side::Right, caps::unPixels), 50 / 25.4 * 100, 1e-9);
    // The loop relies on the unit constants being consecutive integers from unInches to unPixels.
    for (int units = caps::unInches; units <= caps::unPixels; ++units)
        EXPECT_TRUE(caps::unitsAllowed(d, units)) << units;
    EXPECT_FALSE(caps::unitsAllowed(d, 6));

    EXPECT_TRUE(caps::hasFeeder(d));
    EXPECT_FALSE(caps::feederInUse(d));
    EXPECT_TRUE(caps::useFeeder(d, true));
    EXPECT_TRUE(caps::feederInUse(d));
    EXPECT_TRUE(caps::useFeeder(d, false));
    EXPECT_EQ(d.text("source"), QStringLiteral("Flatbed"));
    EXPECT_EQ(caps::duplexSupport(d), 0);
    EXPECT_FALSE(caps::range(d, "brightness"));
    EXPECT_FALSE(caps::flag(d, "page-loaded"));
}

// All rows describe one inch, 25.4 mm, so the expected values are the units per inch. The
// resolution of 300 matters to the pixel row alone. The tolerance absorbs floating-point rounding.
TEST(ScanCapabilitiesTest, UnitConversionsRoundTrip) {
    const struct {
        int units;
        double mm;
        double value;
    } cases[] = {
        {caps::unInches, 25.4, 1},   {caps::unCentimeters, 25.4, 2.54}, {caps::unPicas, 25.4, 6},
        {caps::unPoints, 25.4, 72},  {caps::unTwips, 25.4, 1440},      {caps::unPixels, 25.4, 300},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(caps::fromMillimetres(c.mm, c.units, 300), c.value, 1e-9) << c.units;
        EXPECT_NEAR(caps::toMillimetres(c.value, c.units, 300), c.mm, 1e-9) << c.units;
    }
}
