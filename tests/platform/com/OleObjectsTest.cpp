/*
 * Drives the font and picture objects by property name, as a caller that knows only IDispatch
 * would. Puts on the font must change its description and tell its listeners, and bad values must
 * be refused. The picture must report its kind, size and handle without letting its kind be set.
 */
#include "platform/com/OleFont.h"
#include "platform/com/OlePicture.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace pixmoor::com;

namespace {

TEST(OleFontTest, DispatchChangesReachListeners) {
    auto font = std::make_shared<OleFont>();
    int heard = 0;
    const int key = font->listen([&] { ++heard; });

    EXPECT_EQ(dispatchPut(*font, QStringLiteral("size"), Variant(std::int32_t(24))), S_OK);
    EXPECT_EQ(font->description().Size, 24.0);
    EXPECT_EQ(dispatchPut(*font, QStringLiteral("Bold"), Variant(true)), S_OK);
    EXPECT_EQ(font->description().Weight, 700);
    EXPECT_EQ(dispatchPut(*font, QStringLiteral("Bold"), Variant(true)), S_OK);  // no change
    // Only Size and the first Bold were changes. Putting the value already held is not announced.
    EXPECT_EQ(heard, 2);

    Variant value;
    EXPECT_EQ(dispatchGet(*font, QStringLiteral("Weight"), value), S_OK);
    EXPECT_EQ(value, Variant(std::int16_t(700)));
    // 50000 does not fit a 16-bit integer and fails in the conversion. 2000 does fit, so there it
    // is the property itself that refuses it.
    EXPECT_EQ(dispatchPut(*font, QStringLiteral("Weight"), Variant(std::int32_t(50000))),
              DISP_E_OVERFLOW);
    EXPECT_EQ(dispatchPut(*font, QStringLiteral("Weight"), Variant(std::int32_t(2000))),
              E_INVALIDARG);
    EXPECT_EQ(dispatchPut(*font, QStringLiteral("Size"), Variant(0.0)), E_INVALIDARG);

    // The name is the font's value: a font given where a text is wanted gives its name.
    EXPECT_EQ(dispatchPut(*font, QStringLiteral("Name"), Variant("Courier")), S_OK);
    Variant text;
    EXPECT_EQ(VariantChangeType(text, Variant(DispatchPtr(font)), VT_BSTR), S_OK);
    EXPECT_EQ(text, Variant("Courier"));

    font->unlisten(key);
    font->assign(OleFont::Description{});
    // The third change was the name. The refused puts raised no event, and the assign came after
    // unlisten, so it is not heard.
    EXPECT_EQ(heard, 3);
}

TEST(OleFontTest, PointsAndPixelHeights) {
    // The figures follow 96 pixels and 72 points to the inch: 8.25 * 96 / 72 = 11, given as a
    // negative height.
    EXPECT_EQ(OleFont::heightFromSize(8.25), -11);
    EXPECT_EQ(OleFont::heightFromSize(24), -32);
    // The way back takes a height of either sign.
    EXPECT_EQ(OleFont::sizeFromHeight(-11), 8.25);
    EXPECT_EQ(OleFont::sizeFromHeight(32), 24.0);
}

TEST(OlePictureTest, ReportsItsBitmap) {
    QImage image(10, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const auto picture = std::make_shared<OlePicture>(pixmoor::gdi::Picture::fromImage(image));
    Variant value;
    EXPECT_EQ(dispatchGet(*picture, QStringLiteral("Type"), value), S_OK);
    EXPECT_EQ(value, Variant(std::int16_t(1)));
    EXPECT_EQ(dispatchGet(*picture, QStringLiteral("Height"), value), S_OK);
    // The height is reported in HiMetric units, not in the 20 pixels of the image.
    EXPECT_EQ(value, Variant(std::int32_t(pixmoor::gdi::pixelsToHiMetric(20))));
    EXPECT_EQ(dispatchGet(*picture, QStringLiteral("Handle"), value), S_OK);
    EXPECT_EQ(*value.get<std::int32_t>(), picture->picture()->handle());
    // Type can only be read, so a put finds no accessor.
    EXPECT_EQ(dispatchPut(*picture, QStringLiteral("Type"), Variant(std::int16_t(3))),
              DISP_E_MEMBERNOTFOUND);
}

}  // namespace
