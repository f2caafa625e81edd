// The device settings dialog on the test backend's virtual device: the options it offers and
// where, options that come and go with another setting, and the settings taken, put back and
// remembered per device.
#include "platform/scan/ScanDevice.h"
#include "platform/scan/ScanOptionValues.h"
#include "platform/scan/ScanSession.h"
#include "platform/scan/ScanSettingsDialog.h"
#include "tests/platform/scan/SaneTestConfig.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>

using namespace pixmoor::scan;
using pixmoor::test::SaneTestConfig;

namespace {

// The box an option's control sits in.
QString sectionOf(QWidget* field) {
    // Starts at the control itself and climbs through its parents, so the innermost group box
    // wins. A control outside any box gives an empty title, which then fails the comparison with
    // the expected section.
    for (QWidget* w = field; w; w = w->parentWidget())
        if (auto* box = qobject_cast<QGroupBox*>(w))
            return box->title();
    return {};
}

}  // namespace

TEST(ScanSettingsDialogTest, OffersTheDevicesOptionsAndFollowsTheirChanges) {
    // This also redirects the per-user settings to an empty temporary directory, so settings
    // remembered on the developer's machine cannot change what the dialog shows.
    SaneTestConfig config;
    auto session = ScanSession::open();
    QString error;
    auto device = ScanDevice::open(QStringLiteral("test:0"), &error);
    ASSERT_TRUE(device) << error.toStdString();
    // The dialog works on the device passed to it, so it is declared after the device and is
    // destroyed before it.
    ScanSettingsDialog dialog(*device, QStringLiteral("Noname frontend-tester (test:0)"));

    // Source, mode and resolution first, then the area, then the device's own groups.
    const QStringList sections = dialog.sections();
    ASSERT_GE(sections.size(), 4);
    EXPECT_EQ(sections.mid(0, 2), (QStringList{"Scan", "Scan area"}));
    EXPECT_TRUE(sections.contains("Special Options"));
    // The control follows the kind of option: a choice of values gives a combo box, a range a spin
    // box, a switch a check box and an action a button. Depth is numeric yet gets a combo box, and
    // it stays in the device's own "Scan Mode" group, since just source, mode and resolution move
    // to "Scan".
    const struct {
        const char* option;
        const char* section;
        const char* kind;
    } rows[] = {{"source", "Scan", "QComboBox"},         {"mode", "Scan", "QComboBox"},
                {"resolution", "Scan", "QDoubleSpinBox"},      {"tl-x", "Scan area", "QDoubleSpinBox"},
                {"br-y", "Scan area", "QDoubleSpinBox"}, {"depth", "Scan Mode", "QComboBox"},
                {"test-picture", "Special Options", "QComboBox"},
                {"hand-scanner", "Scan Mode", "QCheckBox"},
                {"print-options", "Special Options", "QPushButton"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        QWidget* field = dialog.field(row.option);
        ASSERT_TRUE(field);
        EXPECT_STREQ(field->metaObject()->className(), row.kind);
        EXPECT_EQ(sectionOf(field), row.section);
        EXPECT_FALSE(field->toolTip().isEmpty()) << "the device's explanation";
    }
    auto* resolution = qobject_cast<QDoubleSpinBox*>(dialog.field("resolution"));
    ASSERT_TRUE(resolution);
    EXPECT_EQ(resolution->minimum(), 1);
    EXPECT_EQ(resolution->maximum(), 1200);
    EXPECT_EQ(resolution->decimals(), 0) << "steps of 1";
    EXPECT_EQ(resolution->suffix(), " dpi");
    // The maximum is the device's limit of 200 mm, not the 20 mm that test.conf sets as the
    // current value.
    EXPECT_EQ(qobject_cast<QDoubleSpinBox*>(dialog.field("br-x"))->maximum(), 200.0);
    // Inactive options and tables are not shown.
    EXPECT_EQ(dialog.field("three-pass"), nullptr);
    EXPECT_EQ(dialog.field("red-gamma-table"), nullptr);

    // A change goes to the device at once; options it makes active appear.
    qobject_cast<QComboBox*>(dialog.field("mode"))->setCurrentText("Color");
    // Checked before events are processed, which proves that the device is set directly from the
    // combo box's signal.
    EXPECT_EQ(device->text("mode"), "Color");
    // The dialog may bring its controls up to date from the event loop, so pending events run
    // before looking again. The controls are then fetched anew by name; pointers taken earlier,
    // such as resolution, are not reused.
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog.field("three-pass"));
    EXPECT_EQ(qobject_cast<QComboBox*>(dialog.field("mode"))->currentText(), "Color");
    qobject_cast<QDoubleSpinBox*>(dialog.field("resolution"))->setValue(75);
    EXPECT_EQ(device->number("resolution"), 75.0);
}

TEST(ScanSettingsDialogTest, SettingsAreTakenPutBackAndRememberedPerDevice) {
    SaneTestConfig config;
    auto session = ScanSession::open();
    QString error;
    auto device = ScanDevice::open(QStringLiteral("test:0"), &error);
    ASSERT_TRUE(device) << error.toStdString();

    // A snapshot of the options as name and text pairs, taken before any change, to serve as the
    // way back later.
    const ScanOptionValues::Values defaults = ScanOptionValues::current(*device);
    // Returns "(none)" for an option that is not in the list, so that a missing entry can be told
    // from one with an empty value.
    const auto valueOf = [](const ScanOptionValues::Values& values, const std::string& name) {
        for (const auto& [option, value] : values)
            if (option == name)
                return value;
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(valueOf(defaults, "resolution"), "50");
    EXPECT_EQ(valueOf(defaults, "mode"), "Gray");
    EXPECT_EQ(valueOf(defaults, "hand-scanner"), "0");
    EXPECT_EQ(valueOf(defaults, "three-pass"), "(none)") << "inactive";
    EXPECT_EQ(valueOf(defaults, "red-gamma-table"), "(none)") << "a table";

    device->setText("mode", QStringLiteral("Color"));
    device->setNumber("three-pass", 1);  // active in colour only
    device->setNumber("resolution", 300);
    device->setNumber("br-x", 12);
    const ScanOptionValues::Values chosen = ScanOptionValues::current(*device);
    // The settings are filed under the name given by the caller, which here is not the library's
    // device name.
    ScanOptionValues::remember(QStringLiteral("Scanner A"), chosen);

    // Going back to the defaults first makes the later checks meaningful: without it, the chosen
    // values would still be in the device and the test would pass even if nothing was restored.
    ScanOptionValues::apply(*device, defaults);
    EXPECT_EQ(device->text("mode"), "Gray");
    EXPECT_EQ(device->number("resolution"), 50.0);

    // Applied in the device's order, the mode comes before the option it activates.
    const ScanOptionValues::Values again = ScanOptionValues::remembered("Scanner A", *device);
    ScanOptionValues::apply(*device, again);
    EXPECT_EQ(device->text("mode"), "Color");
    // This would fail if three-pass were applied while the mode was still Gray, as the option is
    // inactive then.
    EXPECT_EQ(device->number("three-pass"), 1.0);
    EXPECT_EQ(device->number("resolution"), 300.0);
    EXPECT_EQ(device->number("br-x"), 12.0);
    // A name without stored settings gives an empty list, not those of another scanner.
    EXPECT_TRUE(ScanOptionValues::remembered("Scanner B", *device).empty());
}
