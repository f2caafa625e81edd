// Properties every effect routine must have, checked over the shared table of all routines.

#include "bench/effects_samples.h"
#include "tests/platform/effects/EffectFixtures.h"

#include <QImage>
#include <gtest/gtest.h>

#include <climits>

using namespace pixmoor::effects;
using pixmoor::effects::samples::kSamples;
using pixmoor::effects::test::flatPicture;
using pixmoor::effects::test::photoLike;

// Effect routines are called through a shared table that gives each one the same form:
// destination, source, amount and seed. A result is judged by comparing whole images: with the
// source, with a second run or with a separately computed reference. The seed is fixed within each
// comparison, so routines that use random numbers can also be compared exactly. The tests go from
// normal use through aliased images, extreme amounts, empty input and other pixel formats to flat
// pictures. Only the test of non-finite numbers, which the table's integer amount cannot carry,
// calls routines by name.
TEST(Effects, EveryRoutineDrawsTheWholePictureAndKeepsTheSource) {
    const QImage source = photoLike(61, 45);
    // A deep copy is needed here: plain QImage assignment shares the pixel buffer, so a routine
    // writing into that buffer directly would change both images and the comparison would still
    // succeed.
    const QImage pristine = source.copy();
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.name);
        QImage first;
        s.call(first, source, s.amount, 7);
        ASSERT_EQ(first.size(), source.size());
        EXPECT_EQ(first.format(), QImage::Format_RGB32);
        EXPECT_EQ(source, pristine);
        EXPECT_NE(first, source) << "no visible effect";

        QImage again(5, 5, QImage::Format_ARGB32);  // a destination of another size and format
        s.call(again, source, s.amount, 7);
        EXPECT_EQ(again, first) << "not deterministic";
        // Only routines marked random must react to the seed; 7 and 8 have to give different
        // pictures. For the others the seed may have no effect.
        if (s.random) {
            QImage otherSeed;
            s.call(otherSeed, source, s.amount, 8);
            EXPECT_NE(otherSeed, first) << "the seed is ignored";
        }
    }
}

TEST(Effects, DestinationSharingTheSourceNeverChangesIt) {
    const QImage pristine = photoLike(33, 20);
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.name);
        QImage source = pristine.copy();
        QImage destination = source;  // shares the pixels
        s.call(destination, source, s.amount, 1);
        // Qt detaches a shared image when it is written through the normal calls. This checks that
        // writing the destination does not reach the buffer the source still uses.
        EXPECT_EQ(source, pristine);

        QImage reference;
        s.call(reference, pristine, s.amount, 1);
        // A routine that reads neighbours while overwriting them would pick up pixels it has
        // already changed. The reference comes from separate images with the same amount and seed,
        // so the two results must match exactly.
        QImage same = pristine.copy();  // one image as destination and source
        s.call(same, same, s.amount, 1);
        EXPECT_EQ(same, reference);
    }
}

TEST(Effects, AnyAmountOnAnySizeIsSafe) {
    // Damaged task rows can hand over any value; tiny pictures have no inside.
    const int amounts[] = {INT_MIN, -70000, -256, -1, 0, 1, 255, 256, 32767, 70000, INT_MAX};
    // The single pixel, column and row consist of border only, while 9 by 7 also has inner pixels.
    // Together with INT_MIN, whose negation does not fit an int, they exercise both index and
    // amount arithmetic.
    const QImage pictures[] = {photoLike(1, 1), photoLike(1, 6), photoLike(7, 1), photoLike(9, 7)};
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.name);
        for (const QImage& picture : pictures) {
            for (int amount : amounts) {
                QImage out;
                s.call(out, picture, amount, 3);
                ASSERT_EQ(out.size(), picture.size()) << amount;
            }
        }
    }
}

TEST(Effects, NotANumberAndInfinityAreSafe) {
    const QImage source = photoLike(12, 9);
    // Converting these values to float keeps them NaN or infinite, so the routines taking float
    // and those taking double meet the same cases. Such values need handling before they become
    // pixel positions, because converting them to an integer is undefined in C++.
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double v : odd) {
        QImage out;
        KovexaLIB_Gamma(out, source, float(v));
        EXPECT_EQ(out.size(), source.size());
        KovexaLIB_Emboss(out, source, float(v));
        EXPECT_EQ(out.size(), source.size());
        KovexaLIB_MotionBlur(out, source, v, 9);
        EXPECT_EQ(out.size(), source.size());
        KovexaLIB_FishEyeEx(out, source, v);
        EXPECT_EQ(out.size(), source.size());
        KovexaLIB_Cilindrical(out, source, v);
        EXPECT_EQ(out.size(), source.size());
    }
    QImage neutral;
    KovexaLIB_Gamma(neutral, source, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(neutral, source) << "a gamma that is not a number changes nothing";
}

TEST(Effects, EmptySourceGivesEmptyDestination) {
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.name);
        // The destination starts as a real 4 by 4 picture, so a routine that merely returns early
        // on an empty source fails: it has to clear the old result.
        QImage out(4, 4, QImage::Format_RGB32);
        s.call(out, QImage(), s.amount, 1);
        EXPECT_TRUE(out.isNull());
    }
}

TEST(Effects, SourcesOfOtherFormatsGiveTheSamePicture) {
    const QImage rgb32 = photoLike(20, 14);
    // A 20 pixel row takes 60 bytes in RGB888 but 80 in RGB32, so reading the rows without
    // conversion would misplace pixels. The source has no transparency, so premultiplying by full
    // alpha leaves its colours unchanged and exact equality can be required.
    const QImage others[] = {rgb32.convertToFormat(QImage::Format_RGB888),
                             rgb32.convertToFormat(QImage::Format_ARGB32),
                             rgb32.convertToFormat(QImage::Format_ARGB32_Premultiplied)};
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.name);
        QImage expected;
        s.call(expected, rgb32, s.amount, 2);
        for (const QImage& other : others) {
            QImage out;
            s.call(out, other, s.amount, 2);
            EXPECT_EQ(out, expected) << other.format();
        }
    }
}

TEST(Effects, FlatPicturesStayFlatUnderBlursAndDistortions) {
    // Blurs and pure displacements of one colour give that colour back: any drift is a
    // normalisation or rounding fault.
    const char* keeping[] = {"Shift", "Blur", "SmartBlur", "AdvancedBlur", "SoftnerBlur",
                             "MotionBlur", "FarBlur", "RadialBlur", "ZoomBlur", "Waves",
                             "BlockWaves", "CircularWaves", "FishEyeEx", "Twirl", "Swirl",
                             "Caricature", "PolarCoordinates", "Melt", "FrostGlass", "Diffuse",
                             "OilPaint", "Mosaic", "Fragment", "FourCorners", "Roll"};
    // Three different channel values make a channel swap visible as well as a drift. For example,
    // nine pixels of red 201 sum to 1809, and dividing by 9 gives 201 again, while a wrong divisor
    // of 10 would give 180.
    const QImage flat = flatPicture(40, 30, qRgb(201, 77, 13));
    for (const char* name : keeping) {
        SCOPED_TRACE(name);
        const auto* s = std::find_if(kSamples.begin(), kSamples.end(), [name](const auto& e) {
            return std::string_view(e.name) == name;
        });
        // A name absent from the table must stop the test here, since the end position cannot be
        // dereferenced below.
        ASSERT_NE(s, kSamples.end());
        QImage out;
        s->call(out, flat, s->amount, 4);
        EXPECT_EQ(out, flat);
    }
}
