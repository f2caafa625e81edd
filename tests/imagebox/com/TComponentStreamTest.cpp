/*
 * Checks the binary component stream in both directions: the exact bytes written for a small
 * object, the return of varied property values through a write and a read, and the refusal of
 * damaged input. The round trip and the damage test share one helper object. Reading reports bad
 * data by throwing EImageBoxError.
 */
#include "imagebox/ZimbrelImpl1/TComponentStream.h"
#include "imagebox/icBitmap/icErrors.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace pixmoor::imagebox;

namespace {

TComponentImage sample() {
    TComponentImage c{QStringLiteral("TzmImage"), QString(), {}};
    // The integers need one, two and four bytes: 3, -300 and 100000. The 300-character string is
    // too long for a length held in one byte.
    c.Properties = {
        {QStringLiteral("PenWidth"), std::int32_t(3)},
        {QStringLiteral("MergeLeft"), std::int32_t(-300)},
        {QStringLiteral("ScrollSpeed"), std::int32_t(100000)},
        {QStringLiteral("AutoZoom"), true},
        {QStringLiteral("ShowScrollBars"), false},
        {QStringLiteral("TwainAppName"), QStringLiteral("Tarvik Pixmoor")},
        {QStringLiteral("HelpType"), TStreamIdent{QStringLiteral("htKeyword")}},
        {QStringLiteral("TextFont.Style"),
         TStreamSet{{QStringLiteral("fsBold"), QStringLiteral("fsItalic")}}},
        {QStringLiteral("Zoom"), TStreamFloat{62.5}},
        {QStringLiteral("TextAngle"), TStreamFloat{-0.1}},
        {QStringLiteral("Long"), QString(300, QLatin1Char('x'))},
    };
    return c;
}

TEST(TComponentStreamTest, WritesTheBinaryForm) {
    TComponentImage c{
        QStringLiteral("TzmImage"),
        QString(),
        {{QStringLiteral("PenWidth"), std::int32_t(3)}, {QStringLiteral("UseLZW"), false}}};
    // Names carry a length byte, so the char(0) after the class name is the empty object name. The
    // last two zeros end the property list and the list of children.
    const QByteArray expected = QByteArray("TPF0") + char(8) + "TzmImage" + char(0) + char(8) +
                                "PenWidth" + char(2) + char(3) + char(6) + "UseLZW" + char(8) +
                                char(0) + char(0);
    EXPECT_EQ(TComponentStream::Write(c), expected);
    // 1.0 as an extended number: explicit integer bit, biased exponent 16383.
    EXPECT_EQ(TComponentStream::ToExtended(1.0), QByteArray::fromHex("0000000000000080ff3f"));
}

TEST(TComponentStreamTest, RoundTripsEveryValueType) {
    const TComponentImage c = sample();
    const TComponentImage back = TComponentStream::Read(TComponentStream::Write(c));
    EXPECT_EQ(back.ClassName, "TzmImage");
    EXPECT_TRUE(back.Name.isEmpty());
    EXPECT_EQ(back.Properties, c.Properties);
}

TEST(TComponentStreamTest, RefusesWhatIsNotAStream) {
    // Explicit lengths are needed because the data contains zero bytes, at which the plain
    // constructor would stop.
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("TPF1\x08TzmImage\x00\x00\x00", 15), QByteArray("TPF0"),
          QByteArray("TPF0\x08TzmImage\x00\x01X\x63\x00\x00", 17)})
        EXPECT_THROW(TComponentStream::Read(bad), EImageBoxError);
}

TEST(TComponentStreamFuzzTest, DamagedStreamsFailCleanly) {
    const QByteArray good = TComponentStream::Write(sample());
    // Each cut must throw, from no bytes at all up to a single byte missing.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_THROW(TComponentStream::Read(good.left(n)), EImageBoxError) << n;
    QRandomGenerator random(20261217);
    for (int round = 0; round < 3000; ++round) {
        QByteArray data = good;
        const int changes = 1 + int(random.bounded(4));
        for (int i = 0; i < changes; ++i)
            data[random.bounded(int(data.size()))] = char(random.bounded(256));
        // A changed byte may still leave a readable stream, so success is allowed; an exception of
        // another type escapes and fails the test.
        try {
            TComponentStream::Read(data);
        } catch (const EImageBoxError&) {
        }
    }
}

}  // namespace
