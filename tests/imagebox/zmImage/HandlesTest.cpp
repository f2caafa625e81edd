// Bitmap and packed-bitmap handles, picture objects and the clipboard.
#include "imagebox/zmImage/TzmImage.h"
#include "tests/imagebox/zmImage/ZmImageFixtures.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;
using pixmoor::gdi::Handle;
using pixmoor::gdi::HandleKind;
using pixmoor::gdi::HandleRegistry;

namespace {

// Colour of palette entry i of the packed-bitmap fixture.
TColor Entry(int i) {
    // Each index gives a different colour, so a pixel read with the wrong index shows up: entry 4
    // is (196, 24, 40), entry 5 is (195, 25, 50). The blue product fits a byte up to index 25.
    return RGBColor(std::uint8_t(200 - i), std::uint8_t(20 + i), std::uint8_t(10 * i));
}

}  // namespace

// One control makes a handle from its picture, a second one takes it, and depth, format and
// colours must come through unchanged. At none of these depths does a 9-pixel row fill whole
// 32-bit words, so an error in row padding would disturb the colours.
TEST(HandlesTest, BitmapHandlesRoundTripEveryDepth) {
    for (const int depth : {1, 4, 8, 24}) {
        const TicBitmap picture = depth == 24 ? Gradient(9, 5) : PaletteImage(depth, 9, 5);
        TzmImage source;
        Show(source, picture);
        const Handle h = source.BMPHandle();
        // Without a real bitmap behind the handle the rest of the round would prove nothing, so
        // the test stops here.
        ASSERT_EQ(HandleRegistry::kind(h), HandleKind::Bitmap) << depth;

        TzmImage target;
        target.SetBMPHandle(h);
        EXPECT_EQ(target.Bitmap()->BitsPerPixel(), depth);
        EXPECT_EQ(target.ColorFormat(), picture.ColorFormat()) << depth;
        EXPECT_EQ(Colors(*target.Bitmap()), Colors(picture)) << depth;
        // ReleaseBMPHandle True: the handle stays the caller's.
        EXPECT_EQ(HandleRegistry::kind(h), HandleKind::Bitmap);
        // The caller has to delete the handle itself, and the true result shows that it was still
        // there to delete.
        EXPECT_TRUE(HandleRegistry::deleteObject(h));
    }
}

// With ReleaseBMPHandle false the control that takes the handle also deletes it, the reverse of
// the round trip above. The same handle shows that a selection in use crops what is handed out.
TEST(HandlesTest, ReleaseBMPHandleFalseDeletesTheBitmapAndTheSelectionLimitsTheCopy) {
    TzmImage source;
    Show(source, Gradient(20, 10));
    // Both corners belong to the selection: columns 3 to 7 make the width of 5 expected below,
    // rows 2 to 8 the height of 7.
    source.Bitmap()->SelectRectangle(3, 2, 7, 8);
    source.Bitmap()->SetUseSelection(true);
    const Handle h = source.BMPHandle();
    // Only the handle is cropped. Making it leaves the source at full width with its selection
    // still in use.
    EXPECT_EQ(source.ImageWidth(), 20);
    EXPECT_TRUE(source.Bitmap()->UseSelection());

    TzmImage target;
    target.SetReleaseBMPHandle(false);
    ScratchDir dir;
    TicBitmap seed = Gradient(2, 2);
    // Loading a file first gives the target a file name, so the empty name at the end shows that
    // SetBMPHandle reset it.
    target.LoadFromFile(SaveFixture(dir, QStringLiteral("seed.bmp"), seed));
    target.SetBMPHandle(h);
    EXPECT_EQ(HandleRegistry::kind(h), HandleKind::None);
    EXPECT_EQ(target.ImageWidth(), 5);
    EXPECT_EQ(target.ImageHeight(), 7);
    EXPECT_EQ(Colors(*target.Bitmap()), Colors(*source.Bitmap(), 3, 2, 7, 8));
    EXPECT_EQ(target.XDPI(), 0);  // a bitmap carries no resolution
    EXPECT_EQ(target.LastFileName(), QString());
}

// Packed bitmaps store the bottom row first and each 24-bit pixel as blue, green, red. The stored
// bytes 1, 2, 3 are therefore the bottom left pixel, RGBColor(3, 2, 1), which comes fourth in the
// expected list.
TEST(HandlesTest, PackedBitmapsAreReadBottomUpAndConsumed) {
    const struct {
        int depth;
        // Zero stands for the full palette of the depth, 256 entries at 8 bits. With 16 the
        // palette is shorter and the pixels start earlier, yet both 8-bit cases must give the same
        // colours.
        std::uint32_t coloursUsed;
        std::vector<TColor> expected;  // top row, then bottom row
    } cases[] = {
        {24,
         0,
         {RGBColor(13, 12, 11), RGBColor(16, 15, 14), RGBColor(19, 18, 17), RGBColor(3, 2, 1),
          RGBColor(6, 5, 4), RGBColor(9, 8, 7)}},
        {8, 0, {Entry(4), Entry(5), Entry(6), Entry(1), Entry(2), Entry(3)}},
        {8, 16, {Entry(4), Entry(5), Entry(6), Entry(1), Entry(2), Entry(3)}},
        {4, 0, {Entry(4), Entry(5), Entry(6), Entry(1), Entry(2), Entry(3)}},
        {1, 0, {Entry(0), Entry(1), Entry(0), Entry(1), Entry(0), Entry(1)}},
    };
    for (const auto& t : cases) {
        TzmImage c;
        c.SetReleaseBMPHandle(true);  // packed memory is consumed whatever this says
        const Handle h = HandleRegistry::createPackedDib(PackedBitmap(t.depth, t.coloursUsed));
        c.SetBMPHandle(h);
        EXPECT_EQ(HandleRegistry::kind(h), HandleKind::None) << t.depth;
        ASSERT_TRUE(c.ImageLoaded());
        EXPECT_EQ(c.Bitmap()->BitsPerPixel(), t.depth);
        EXPECT_EQ(Colors(*c.Bitmap()), t.expected) << t.depth << " " << t.coloursUsed;
        // The two axes have different resolutions, so swapping them would fail.
        EXPECT_EQ(c.XPelsPerMeter(), 3780);
        EXPECT_EQ(c.YPelsPerMeter(), 2835);
    }
}

TEST(HandlesTest, WhiteThenBlackPackedBitmapKeepsItsLook) {
    QByteArray packed = PackedBitmap(1);
    const char white[4] = {char(255), char(255), char(255), 0}, black[4] = {0, 0, 0, 0};
    // The palette follows the 40-byte header with four bytes an entry, so offset 40 is entry 0 and
    // offset 44 is entry 1.
    std::memcpy(packed.data() + 40, white, 4);
    std::memcpy(packed.data() + 44, black, 4);
    TzmImage c;
    c.SetBMPHandle(HandleRegistry::createPackedDib(packed));
    // White before black still counts as cfMonoBW, but index 0 must go on looking white and index
    // 1 black.
    EXPECT_EQ(c.ColorFormat(), cfMonoBW);
    const TColor w = 0xFFFFFF, b = 0;
    EXPECT_EQ(Colors(*c.Bitmap()), (std::vector<TColor>{w, b, w, b, w, b}));
}

// A failed SetBMPHandle must leave the loaded picture alone. Packed memory is used up even when it
// is refused, whereas a window's handle stays valid.
TEST(HandlesTest, BadHandlesRaiseAndKeepThePreviousImage) {
    TzmImage c;
    Show(c, Gradient(6, 4));
    const std::vector<TColor> before = Colors(*c.Bitmap());
    QWidget window;
    QByteArray sixteenBit = PackedBitmap(24);
    // Offset 14 is the low byte of the header's bit count.
    sixteenBit[14] = 16;
    QByteArray compressed = PackedBitmap(8);
    // Offset 16 holds the compression field, where anything but 0 means that the pixels are not
    // stored plainly.
    compressed[16] = 1;
    QByteArray topDown = PackedBitmap(24);
    // Offset 11 is the top byte of the little-endian height. Setting it to 0xFF makes the height
    // negative, which marks rows stored top down.
    topDown[11] = char(0xFF);
    // The last two cases cut the data short: 300 bytes end inside the 8-bit palette, which needs
    // 40 + 1024, and 39 bytes are one short of the header.
    const struct {
        const char* name;
        Handle handle;
        QString message;
    } cases[] = {
        {"unknown", 0x7FFFFF00, QStringLiteral("The bitmap handle is not valid")},
        {"window", HandleRegistry::windowHandle(&window),
         QStringLiteral("The bitmap handle is not valid")},
        {"16 bits", HandleRegistry::createPackedDib(sixteenBit),
         QStringLiteral("Packed bitmap format not supported")},
        {"compressed", HandleRegistry::createPackedDib(compressed),
         QStringLiteral("Packed bitmap format not supported")},
        {"top-down", HandleRegistry::createPackedDib(topDown),
         QStringLiteral("Packed bitmap format not supported")},
        {"truncated", HandleRegistry::createPackedDib(PackedBitmap(8).left(300)),
         QStringLiteral("The packed bitmap is damaged")},
        {"header only", HandleRegistry::createPackedDib(PackedBitmap(24).left(39)),
         QStringLiteral("The packed bitmap is damaged")},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(ErrorOf([&] { c.SetBMPHandle(t.handle); }), t.message) << t.name;
        EXPECT_EQ(Colors(*c.Bitmap()), before) << t.name;
        if (HandleRegistry::kind(t.handle) != HandleKind::Window) {
            EXPECT_EQ(HandleRegistry::kind(t.handle), HandleKind::None) << t.name;
        }
    }
    // Zero is not an error: the call does nothing and the picture stays.
    c.SetBMPHandle(0);
    EXPECT_EQ(Colors(*c.Bitmap()), before);
}

TEST(HandlesTest, PictureIsAnIndependentCopy) {
    TzmImage c;
    Show(c, Gradient(8, 6));
    const std::vector<TColor> before = Colors(*c.Bitmap());
    const pixmoor::gdi::PicturePtr picture = c.Picture();
    ASSERT_NE(picture, nullptr);
    c.Bitmap()->Invert();
    // The inversion must really have changed the control, or the next check would say nothing
    // about independence.
    EXPECT_NE(Colors(*c.Bitmap()), before);
    EXPECT_EQ(Colors(picture->image()), before);
    EXPECT_EQ(picture->type(), pixmoor::gdi::vbPicTypeBitmap);
}

TEST(HandlesTest, CopyAndPasteThroughTheClipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is shared with whatever ran before, so it is emptied to make the first Paste
    // find nothing.
    clipboard->clear();
    TzmImage target;
    Show(target, Gradient(3, 3));
    target.Paste();  // nothing on the clipboard: nothing happens
    EXPECT_EQ(target.ImageWidth(), 3);

    TzmImage source;
    Show(source, Gradient(12, 9));
    source.Copy();
    ASSERT_TRUE(clipboard->mimeData()->hasImage());
    target.Paste();
    EXPECT_EQ(target.ColorFormat(), cf24bit);
    EXPECT_EQ(Colors(*target.Bitmap()), Colors(*source.Bitmap()));
    EXPECT_EQ(target.LastFileName(), QString());

    // A selection limits the copy; a two-colour image is copied as 16 colours.
    source.Bitmap()->SelectEllipse(2, 2, 9, 7);
    // The ellipse's box spans columns 2 to 9 and rows 2 to 7, hence a copy of 8 by 6. Its corner
    // lies outside the ellipse and takes the source's background colour.
    source.Bitmap()->SetUseSelection(true);
    source.Copy();
    target.Paste();
    EXPECT_EQ(target.ImageWidth(), 8);
    EXPECT_EQ(target.ImageHeight(), 6);
    EXPECT_EQ(target.Bitmap()->PixelColor(0, 0), source.BGColor());
    EXPECT_EQ(source.ImageWidth(), 12);

    TzmImage mono;
    Show(mono, PaletteImage(1, 5, 5));
    ASSERT_EQ(mono.ColorFormat(), cfMono);
    mono.Copy();
    EXPECT_EQ(mono.ColorFormat(), cfMono);
    target.Paste();
    // Only the colours are compared, because the copy has another colour format than the
    // two-colour source.
    EXPECT_EQ(Colors(*target.Bitmap()), Colors(*mono.Bitmap()));
}
