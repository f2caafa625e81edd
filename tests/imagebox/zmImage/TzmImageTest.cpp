// Defaults, setter rules and the no-image rules of the image control.
#include "imagebox/zmImage/TzmImage.h"
#include "tests/imagebox/zmImage/ZmImageFixtures.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QVariant>

#include <functional>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

TEST(TzmImageTest, NewControlHasEveryDefault) {
    TzmImage c;
    // QVariant lets one table hold numbers, flags and strings. Enum values are cast to int on both
    // sides where needed, so that they compare as plain numbers. The name is there for the failure
    // message, as a row has no other label.
    const struct {
        const char* name;
        QVariant actual;
        QVariant expected;
    } rows[] = {
        {"ImageLoaded", c.ImageLoaded(), false},
        {"Zoom", c.Zoom(), 100.0},
        {"JPEGQuality", c.JPEGQuality(), 90},
        {"ColorFormat", int(c.ColorFormat()), int(cfNone)},
        {"MergeTransparent", c.MergeTransparent(), false},
        {"MergeTransparentColor", c.MergeTransparentColor(), 16777215u},
        {"MergeTransparency", c.MergeTransparency(), 0.0},
        {"MergeStyle", c.MergeStyle(), int(wmSingle)},
        {"MergeLeft", c.MergeLeft(), 0},
        {"MergeTop", c.MergeTop(), 0},
        {"MergeReverse", c.MergeReverse(), false},
        {"UseLZW", c.UseLZW(), true},
        {"PenColor", c.PenColor(), 0u},
        {"PenMode", c.PenMode(), int(pmCopy)},
        {"PenWidth", c.PenWidth(), 1},
        {"PenStyle", c.PenStyle(), int(psSolid)},
        {"BrushColor", c.BrushColor(), 16777215u},
        {"BrushStyle", c.BrushStyle(), int(bsSolid)},
        {"Resample", c.Resample(), false},
        {"TextTransparent", c.TextTransparent(), false},
        {"TextFont.Name", c.TextFont().Name, QStringLiteral("MS Sans Serif")},
        {"TextAngle", c.TextAngle(), 0.0f},
        {"TextJustify", c.TextJustify(), int(tjLeft)},
        {"FloodFillColor", c.FloodFillColor(), 0u},
        {"FloodFillStyle", c.FloodFillStyle(), int(fsSurface)},
        {"SelectionVisible", c.SelectionVisible(), true},
        {"PrintTop", c.PrintTop(), 0.0},
        {"PrintLeft", c.PrintLeft(), 0.0},
        {"PrintUnits", c.PrintUnits(), int(pucm)},
        {"UsePrintDialog", c.UsePrintDialog(), true},
        {"PrintScale", c.PrintScale(), 100.0},
        {"PrintOrientation", c.PrintOrientation(), int(poPortrait)},
        {"PrinterIndex", c.PrinterIndex(), -1},
        {"PrintCopies", c.PrintCopies(), 1},
        {"PrintFit", c.PrintFit(), false},
        {"PrintCentre", c.PrintCentre(), false},
        {"PrintTitle", c.PrintTitle(), QStringLiteral("Fallowdene Zimbrel")},
        {"PrintPaperSize", c.PrintPaperSize(), 0},
        {"PrintPaperSource", c.PrintPaperSource(), 1},
        {"KeepScrollPos", c.KeepScrollPos(), false},
        {"FilterType", c.FilterType(), 1},
        {"AutoZoom", c.AutoZoom(), false},
        {"Antialias", c.Antialias(), false},
        {"ReadImageNumber", c.ReadImageNumber(), 1},
        {"ShowScrollBars", c.ShowScrollBars(), true},
        {"CurrentTwainDevice", c.CurrentTwainDevice(), -1},
        {"WaitForAcquire", c.WaitForAcquire(), true},
        {"UseTwainInterface", c.UseTwainInterface(), true},
        {"KeepTwainInterfaceOpen", c.KeepTwainInterfaceOpen(), false},
        {"ShowTwainProgress", c.ShowTwainProgress(), false},
        {"TwainAppName", c.TwainAppName(), QStringLiteral("Zimbrel")},
        {"ScaleToGray", c.ScaleToGray(), false},
        {"ReleaseBMPHandle", c.ReleaseBMPHandle(), true},
        {"URLUserName", c.URLUserName(), QString()},
        {"URLPassword", c.URLPassword(), QString()},
        {"UseADF", c.UseADF(), false},
        {"TwainMultiImage", c.TwainMultiImage(), false},
        {"TwainImagesToRead", c.TwainImagesToRead(), 0},
        {"BlankTol", c.BlankTol(), 100},
        {"PostReturnCode", c.PostReturnCode(), 0},
        {"LastFileName", c.LastFileName(), QString()},
        {"ScrollSpeed", c.ScrollSpeed(), 1},
        {"HTTPUserAgent", c.HTTPUserAgent(), QString()},
        {"KeepICCProfile", c.KeepICCProfile(), false},
        {"TifPages", c.TifPages().Count(), 0},
        {"PdfPages", c.PdfPages().Count(), 0},
        {"FormVars", int(c.FormVars().size()), 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;

    // The order must follow the values of TPreviewCaption, because the loop below turns the index
    // into that enum. A caption added to the enum needs its text at the same place here. The &
    // marks the shortcut letter of a label.
    const char* captions[TzmImage::PDS_CaptionCount] = {
        "Print Preview", "Orientation", "Scale:",     "C&entre on Page", "Left:",
        "&Fit to Page",  "Copies:",     "Position",   "Paper Size:",     "(Printer Default)",
        "P&ortrait",     "&Cancel",     "&Landscape", "Units:",          "Top:",
        "&Print",        "Printer:"};
    for (int i = 0; i < TzmImage::PDS_CaptionCount; ++i)
        EXPECT_EQ(c.PreviewCaption(TzmImage::TPreviewCaption(i)), QString::fromLatin1(captions[i]))
            << i;
}

TEST(TzmImageTest, WithoutAnImageGettersAreNeutralAndMembersDoNothing) {
    TzmImage c;
    // Neutral means 0, false, empty or null for most of these, but white for BGColor and cmNone
    // for Compression. PostImage must report false, since there is nothing to send.
    const struct {
        const char* name;
        QVariant actual;
        QVariant expected;
    } rows[] = {
        {"ImageWidth", c.ImageWidth(), 0},
        {"ImageHeight", c.ImageHeight(), 0},
        {"ZoomedWidth", c.ZoomedWidth(), 0},
        {"ZoomedHeight", c.ZoomedHeight(), 0},
        {"XDPI", c.XDPI(), 0},
        {"YDPI", c.YDPI(), 0},
        {"XPelsPerMeter", c.XPelsPerMeter(), 0},
        {"YPelsPerMeter", c.YPelsPerMeter(), 0},
        {"JPEGApproxQuality", c.JPEGApproxQuality(), 0},
        {"JPEGApproxQualityError", c.JPEGApproxQualityError(), 0.0},
        {"ColorCount", c.ColorCount(0), 0},
        {"NewFileSize", c.NewFileSize(gfJPG), 0},
        {"BMPHandle", c.BMPHandle(), 0},
        {"Transparent", c.Transparent(), false},
        {"ProgressiveJPEG", c.ProgressiveJPEG(), false},
        {"WasCMYK", c.WasCMYK(), false},
        {"IsBlank", c.IsBlank(), false},
        {"BGColor", c.BGColor(), 16777215u},
        {"Compression", int(c.Compression()), int(cmNone)},
        {"PictureData", c.PictureData().isEmpty(), true},
        {"WriteBinary", c.WriteBinary(gfJPG).isEmpty(), true},
        {"Picture", c.Picture() == nullptr, true},
        {"PostImage", c.PostImage(QStringLiteral("http://127.0.0.1:9/"), "a.jpg", "f", gfJPG),
         false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;

    ScratchDir dir;
    // None of these calls may throw or leave a trace: no file appears in the scratch folder,
    // LastFileName stays empty, and the two setters do not keep their values for later.
    c.SaveToFile(dir.file("out.jpg"));
    c.Copy();
    c.SetXDPI(300);
    c.SetCompression(cmPackBits);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(c.XDPI(), 0);
    EXPECT_EQ(c.Compression(), cmNone);
    EXPECT_EQ(c.LastFileName(), QString());
}

TEST(TzmImageTest, SetterRules) {
    TzmImage c;
    // The low byte of the number is taken first and then limited to 1 to 100. So 300 becomes 300 -
    // 256 = 44, 256 becomes 0 and then 1, and -1 becomes 255 and then 100. Limiting first would
    // give 100 for 300 and 1 for -1.
    const std::pair<int, int> quality[] = {{0, 1},   {150, 100}, {300, 44},
                                           {256, 1}, {55, 55},   {-1, 100}};
    for (const auto& [in, out] : quality) {
        c.SetJPEGQuality(in);
        EXPECT_EQ(c.JPEGQuality(), out) << in;
    }
    // Page numbers start at 1, so zero and negative numbers are raised to 1 while 3 is kept.
    const std::pair<int, int> page[] = {{-5, 1}, {0, 1}, {3, 3}};
    for (const auto& [in, out] : page) {
        c.SetReadImageNumber(in);
        EXPECT_EQ(c.ReadImageNumber(), out) << in;
    }

    // Unlike the quality, a speed out of range is dropped, not limited: 0 and 40000 both leave the
    // 7 in place. The accepted speed is also the small step of both scroll bars.
    c.SetScrollSpeed(7);
    c.SetScrollSpeed(0);
    c.SetScrollSpeed(40000);
    EXPECT_EQ(c.ScrollSpeed(), 7);
    EXPECT_EQ(c.HorzBar().SmallChange, 7);
    EXPECT_EQ(c.VertBar().SmallChange, 7);

    // The refused values come second, so the checks tell "ignored" apart from "reset": the paper
    // size stays 9 after 0, and the source stays 4 after -2.
    c.SetPrintPaperSize(9);
    c.SetPrintPaperSize(0);
    c.SetPrintPaperSource(4);
    c.SetPrintPaperSource(-2);
    EXPECT_EQ(c.PrintPaperSize(), 9);
    EXPECT_EQ(c.PrintPaperSource(), 4);

    // Name and value are joined by the first =, and an = inside the value is kept as it is. Code
    // that splits the entry again must therefore cut at the first one.
    c.AddFormVar(QStringLiteral("name"), QStringLiteral("value=1"));
    EXPECT_EQ(c.FormVars(), QStringList{QStringLiteral("name=value=1")});

    // The bitmap exists from here on, so the switch can be seen to reach it through the control's
    // setter.
    c.NewImage(4, 4);
    c.SetKeepICCProfile(true);
    EXPECT_TRUE(c.Bitmap()->KeepICCProfile());
}

TEST(TzmImageTest, ImageValuesComeWithEachNewImage) {
    ScratchDir dir;
    TicBitmap file = Gradient(6, 4);
    // Two different resolutions, neither of them a default, so that swapped axes or values that
    // were not read from the file are noticed.
    file.SetXDPI(150);
    file.SetYDPI(75);
    file.SetCompression(cmPackBits);
    const QString path = SaveFixture(dir, QStringLiteral("packbits.tif"), file);

    TzmImage c;
    // Were this 300 remembered, it could overwrite the 150 that the file brings.
    c.SetXDPI(300);  // no image: ignored
    c.LoadFromFile(path);
    EXPECT_EQ(c.XDPI(), 150);
    EXPECT_EQ(c.YDPI(), 75);
    EXPECT_EQ(c.Compression(), cmPackBits);

    c.SetXDPI(300);
    c.SetProgressiveJPEG(true);
    c.SetBGColor(0x123456);
    c.SetTransparent(true);
    EXPECT_EQ(c.XDPI(), 300);
    // An inch is 0.0254 m, so 300 / 0.0254 = 11811.02, stored as the whole number 11811.
    EXPECT_EQ(c.XPelsPerMeter(), 11811);
    EXPECT_TRUE(c.ProgressiveJPEG());
    EXPECT_EQ(c.BGColor(), 0x123456u);
    EXPECT_TRUE(c.Transparent());

    // Clear takes the image's own values with it, so the control is back under the rules without
    // an image and the next SetCompression is ignored.
    c.Clear();
    EXPECT_EQ(c.Compression(), cmNone);
    c.SetCompression(cmGroup4);
    EXPECT_EQ(c.Compression(), cmNone);
    // A new image starts with its own defaults. Neither the values set on the loaded file nor the
    // compression tried in between may carry over.
    c.NewImage(3, 3);
    EXPECT_EQ(c.Compression(), cmNone);
    EXPECT_EQ(c.XDPI(), 0);
    EXPECT_FALSE(c.ProgressiveJPEG());
    EXPECT_EQ(c.BGColor(), 0xFFFFFFu);
}

TEST(TzmImageTest, BlankTestAndColourCountUseTheImage) {
    TzmImage c;
    c.NewImage(100, 100);  // white
    // Checked while BlankTol still has its default of 100; all 100 x 100 = 10000 pixels are white,
    // which is also the count expected next.
    EXPECT_TRUE(c.IsBlank());
    EXPECT_EQ(c.ColorCount(0xFFFFFF), 10000);
    c.Bitmap()->SetPixelColor(5, 5, 0);
    // With the tolerance at 0, a single black pixel among 10000 is enough to make the image count
    // as not blank.
    c.SetBlankTol(0);
    EXPECT_FALSE(c.IsBlank());
    EXPECT_EQ(c.ColorCount(0), 1);
}
