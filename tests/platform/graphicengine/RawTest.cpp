/*
 * Checks both ways of opening a raw photo: LoadImage takes the embedded JPEG preview, and LoadRAW
 * develops the sensor data with given settings. A synthetic DNG is written first, with a preview
 * and sensor data that can be told apart by size. Most checks compare sizes or the direction of a
 * change and not exact colours, and damaged files must raise GraphicEngineError.
 */
#include "platform/graphicengine/GraphicEngine.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pixmoor::graphicengine;
using namespace pixmoor::test::graphicengine;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

TEST(GraphicEngineRaw, DngPreviewAndDevelopment) {
    ScratchDir dir;
    const QString dng = dir.file("shot.dng");
    // Larger than the 128 x 96 sensor area, so the size of a loaded picture shows which of the two
    // was used.
    const QImage preview = patternImage(160, 120);
    ASSERT_TRUE(writeDng(dng, preview, 128, 96));

    // LoadImage gives the embedded JPEG preview; saved as JPEG it is the extracted picture.
    GraphicEngine engine;
    engine.LoadImage(dng);
    EXPECT_EQ(engine.PageCount(), 1);
    ASSERT_EQ(engine.image().size(), preview.size());
    EXPECT_LT(meanChannelDifference(engine.image(), preview), 12.0);  // 4:2:0 JPEG of sharp edges
    engine.JPEGQuality(95);
    engine.SaveImage(dir.file("shot.jpg"));
    // A second engine keeps the first picture available for the comparison.
    GraphicEngine extracted;
    extracted.LoadImage(dir.file("shot.jpg"));
    EXPECT_LT(meanChannelDifference(extracted.image(), engine.image()), 3.0);

    // LoadRAW develops the sensor data: red rises to the right, blue downwards.
    RawDevelopment normal;
    engine.LoadRAW(dng, normal);
    ASSERT_EQ(engine.image().size(), QSize(128, 96));
    const QImage developed = engine.image();
    EXPECT_GT(qRed(developed.pixel(120, 48)), qRed(developed.pixel(8, 48)));
    EXPECT_GT(qBlue(developed.pixel(64, 90)), qBlue(developed.pixel(64, 6)));

    RawDevelopment settings;
    settings.halfSize = 1;
    engine.LoadRAW(dng, settings);
    EXPECT_EQ(engine.image().size(), QSize(64, 48));

    // Resetting first means that each case differs from the default development only in what it
    // sets itself.
    settings = {};
    settings.brightness = 2.0f;
    engine.LoadRAW(dng, settings);
    EXPECT_GT(qGray(engine.image().pixel(64, 48)), qGray(developed.pixel(64, 48)));

    settings = {};
    settings.redMultiplier = 2.0f;  // relative to daylight
    engine.LoadRAW(dng, settings);
    const QRgb redder = engine.image().pixel(64, 48), plain = developed.pixel(64, 48);
    // The ratio to green cancels a change of overall brightness; the lower limit of 1 avoids
    // dividing by zero.
    EXPECT_GT(double(qRed(redder)) / std::max(1, qGreen(redder)),
              double(qRed(plain)) / std::max(1, qGreen(plain)));

    for (int mode : {1, 2}) {
        settings = {};
        settings.documentMode = mode;
        engine.LoadRAW(dng, settings);
        EXPECT_TRUE(engine.image().isGrayscale()) << mode;
        EXPECT_EQ(engine.image().size(), QSize(128, 96)) << mode;
    }
    for (int wb : {1, 2}) {
        settings = {};
        settings.whiteBalance = wb;
        // Pairs each white balance mode with a different interpolation, so two runs cover both.
        settings.interpolationQuality = wb == 1 ? 0 : 1;
        settings.bilateralDomain = 2;
        settings.bilateralRange = 3;
        settings.blackPoint = 100;
        engine.LoadRAW(dng, settings);
        EXPECT_EQ(engine.image().size(), QSize(128, 96)) << wb;
    }
}

TEST(GraphicEngineRaw, DamagedRawFilesRaise) {
    ScratchDir dir;
    const QString dng = dir.file("shot.dng");
    ASSERT_TRUE(writeDng(dng, patternImage(64, 48), 64, 48));
    const QByteArray whole = readAll(dng);
    GraphicEngine engine;
    // The cuts leave nothing, only the 8-byte TIFF header, a quarter and a half of the file.
    for (qsizetype cut : {qsizetype(0), qsizetype(8), whole.size() / 4, whole.size() / 2}) {
        writeAll(dir.file("cut.nef"), whole.left(cut));
        EXPECT_THROW(engine.LoadRAW(dir.file("cut.nef"), {}), GraphicEngineError) << cut;
    }
    writeAll(dir.file("text.cr2"), "just some text, no camera here");
    EXPECT_THROW(engine.LoadImage(dir.file("text.cr2")), GraphicEngineError);
    // No load in this test succeeds, so the engine must report no picture.
    EXPECT_EQ(engine.ImageHeight(), 0);
}
