// The scanning members of the image box by dispatch: names, argument order, and the
// acquisition events reaching the host's sink.
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "platform/com/Dispatch.h"
#include "tests/platform/scan/SaneTestConfig.h"

#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::com;
using pixmoor::test::SaneTestConfig;

namespace {

// Records the events the box raises.
class Sink : public IDispatch {
public:
    std::vector<DispId> Events;
    // No name resolves here, so an event can reach the log only by the numeric id that the box
    // passes to Invoke.
    HRESULT GetIDsOfNames(const QStringList&, std::vector<DispId>&) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DispId id, std::uint16_t, DispParams&, Variant*, ExcepInfo*,
                   std::uint32_t*) override {
        Events.push_back(id);
        return S_OK;
    }
};

// Reads a property by its dispatch name; indexed ones such as TwainPixelTypeAllowed take their
// index through the last argument. A failed read is recorded but does not stop the test, and the
// value then stays as the call left it.
Variant get(ImageBox& box, const char* name, std::vector<Variant> indices = {}) {
    Variant value;
    EXPECT_EQ(dispatchGet(box, QString::fromLatin1(name), value, std::move(indices)), S_OK) << name;
    return value;
}

void put(ImageBox& box, const char* name, const Variant& value) {
    EXPECT_EQ(dispatchPut(box, QString::fromLatin1(name), value), S_OK) << name;
}

}  // namespace

TEST(ImageBoxTwainTest, LayoutTakesLeftRightTopBottomAndAcquireRaisesTheEvents) {
    SaneTestConfig config;
    ImageBox box;
    auto sink = std::make_shared<Sink>();
    std::uint32_t cookie = 0;
    // The sink is connected before anything is scanned, since events raised earlier would be
    // missing from the log.
    ASSERT_EQ(box.Advise(sink, cookie), S_OK);

    EXPECT_EQ(get(box, "TwainDeviceCount"), Variant(std::int32_t(2)));
    put(box, "CurrentTwainDevice", Variant(std::int32_t(0)));
    put(box, "TwainUnits", Variant(std::int32_t(unCentimeters)));
    // The arguments are left, right, top and bottom, so this area is 5 - 1 = 4 cm wide and 7 - 2 =
    // 5 cm high. The four different numbers make any swapped pair show up in the getters below.
    ASSERT_EQ(dispatchCall(box, QStringLiteral("SetTwainLayout"),
                           {Variant(1.0), Variant(5.0), Variant(2.0), Variant(7.0)}),
              S_OK);
    EXPECT_EQ(get(box, "TwainLeft"), Variant(1.0));
    EXPECT_EQ(get(box, "TwainRight"), Variant(5.0));
    EXPECT_EQ(get(box, "TwainTop"), Variant(2.0));
    EXPECT_EQ(get(box, "TwainBottom"), Variant(7.0));
    EXPECT_EQ(get(box, "TwainPixelTypeAllowed", {Variant(std::int32_t(ptRGB))}), Variant(true));

    // With the interface on, Acquire would open the device's settings dialog and wait for someone
    // to answer it.
    put(box, "UseTwainInterface", Variant(false));
    ASSERT_EQ(dispatchCall(box, QStringLiteral("Acquire"), {}), S_OK);
    EXPECT_EQ(sink->Events, (std::vector<DispId>{evOnAcquire, evOnAcquireFinish}));
    EXPECT_EQ(get(box, "ImageLoaded"), Variant(true));
    // 4 x 5 cm at 50 dpi.
    EXPECT_EQ(get(box, "ImageWidth"), Variant(std::int32_t(78)));

    // Transfer to a file is reported as not offered.
    EXPECT_EQ(get(box, "TwainFileTransferSupported"), Variant(false));
    // The refusal has to arrive as a dispatch exception that carries a text, so that a script host
    // has something to show.
    ExcepInfo excep;
    EXPECT_EQ(dispatchCall(box, QStringLiteral("AcquireToFile"), {Variant("scan.tif")}, nullptr,
                           &excep),
              DISP_E_EXCEPTION);
    EXPECT_FALSE(excep.Description.isEmpty());
}
