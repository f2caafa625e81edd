// Output names: the token vocabulary, separators, the generic counter, the date patterns and
// the reduction of every name part to one file-name component.
#include "batch/output/modSaveBatch.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "metadata/modMetadata.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"
#include "tests/batch/support/TestImageBox.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <cmath>
#include <QImage>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using modSaveBatch::fncRetrieveNamingString;

// Checks the name builder and the smaller naming helpers of modSaveBatch against fixed inputs. The
// fixture pins the clock, holds a 640 x 480 picture in a test box and writes a 3000-byte source
// file, so the expected texts can be spelled out in full. Each call of name() reads the box as it
// stands at that moment, so the tests set tags, EXIF attributes and IPTC fields first, and the
// order of those steps decides the result. The NamingRules tests call the helpers directly and
// need none of this state.
class NamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        modFSO::subSetupFS();
        modMetadata::subInitMetadataTables();
        // 9 May 2008, 14:05:09 has a one-digit month and day and an afternoon hour, so the
        // expected "5.9.2008 2.05.09 PM" shows month first, no padding of month, day or hour, and
        // two digits for minutes and seconds.
        previousClock_ = modSaveBatch::setClock([] { return QDateTime(QDate(2008, 5, 9), QTime(14, 5, 9)); });
        previousPresenter_ = modGlobalErrorHandling::setReportPresenter([this] { ++reports_; });
        box_.image = QImage(640, 480, QImage::Format_RGB32);
        box_.image.fill(Qt::darkCyan);
        source_ = dir_.file("beach.jpg");
        test::writeAll(source_, QByteArray(3000, 'x'));
    }
    void TearDown() override {
        modSaveBatch::setClock(previousClock_);
        // The presenter installed in SetUp captures this fixture, so it must be replaced before
        // the fixture is destroyed; a later report would otherwise count into a dead object.
        modGlobalErrorHandling::setReportPresenter(previousPresenter_);
    }
    QString name(const QString& token, const QString& extension = QStringLiteral("jpg")) {
        return fncRetrieveNamingString(box_, token, source_, extension);
    }

    test::ScratchDir dir_;
    test::TestImageBox box_;
    QString source_;
    int reports_ = 0;
    modSaveBatch::Clock previousClock_;
    modGlobalErrorHandling::ReportPresenter previousPresenter_;
};

TEST_F(NamingTest, TokensOfTheImageAndTheClock) {
    // The box's tag supplies the source resolution. It differs from the 640 x 480 picture, so a
    // mix-up with the resulting resolution would show.
    box_.setTag(QStringLiteral("3008x2000"));
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("Make"), QStringLiteral("Kestrel")));
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("Model"), QStringLiteral("K 10")));
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("ImageDescription"), QStringLiteral("Sea, sand")));
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("PixelXDimension"), QStringLiteral("640")));
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("PixelYDimension"), QStringLiteral("480")));
    const struct {
        const char* token;
        const char* expected;
    } cases[] = {
        {"[No Prefix]", ""},
        {"[Resulting resolution]", "640x480"},
        {"[Date Today]", "5.9.2008"},
        {"[Date Today-Time]", "5.9.2008 2.05.09 PM"},
        {"[Source resolution]", "3008x2000"},
        {"[EXIF Make]", "Kestrel"},
        {"[EXIF Model]", "K 10"},
        {"[EXIF Make & Model]", "Kestrel-K 10"},
        {"[EXIF Image Description]", "Sea, sand"},
        {"[EXIF X-Y Dimension]", "640x480"},
        {"[EXIF Artist]", ""},
        // Attributes but no date among them: today.
        {"[EXIF Date]", "5.9.2008"},
        {"[EXIF Date-Time]", "5.9.2008 2.05.09 PM"},
        // No File Info record: every IPTC token is empty.
        {"[IPTC Caption]", ""},
        {"[IPTC Ref. Date]", ""},
        // Free text, and tokens in another case, are used literally.
        {"2008", "2008"},
        {"[no prefix]", "[no prefix]"},
        {" [No Prefix]", " [No Prefix]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name(QLatin1String(c.token)), QLatin1String(c.expected)) << c.token;
    // Missing attributes, a missing IPTC record and unknown tokens are ordinary cases: they give a
    // text or "" without raising a report.
    EXPECT_EQ(reports_, 0);
}

TEST_F(NamingTest, ExifDateTakesTheFirstDateAttributeAndNoneWithoutAttributes) {
    // The box has no attributes yet, so the result is empty; once it has some but no date among
    // them, today's date is used instead.
    EXPECT_EQ(name(QStringLiteral("[EXIF Date]")), QString());
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("Make"), QStringLiteral("Kestrel")));
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("DateTimeOriginal"), QStringLiteral("2007:12:24 09:03:00")));
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("DateTime"), QStringLiteral("2009:01:02 23:59:58")));
    // Two date attributes are set with different years, and the 2007 one from DateTimeOriginal is
    // expected, not DateTime's 2009.
    EXPECT_EQ(name(QStringLiteral("[EXIF Date]")), QStringLiteral("12.24.2007"));
    EXPECT_EQ(name(QStringLiteral("[EXIF Date-Time]")), QStringLiteral("12.24.2007 9.03.00 AM"));
}

TEST_F(NamingTest, MetadataTextsLoseWhatAFileNameCannotHold) {
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("Artist"), QStringLiteral("a/b:c")));
    EXPECT_EQ(name(QStringLiteral("[EXIF Artist]")), QStringLiteral("abc"));
    ASSERT_TRUE(box_.ExifSetAttribute(QStringLiteral("Artist"), QStringLiteral("../..\\x*?\"<>|\t")));
    // Forbidden characters are dropped, not replaced: the slash, backslash, wildcards, quote,
    // angle brackets, bar and tab go, which leaves the two pairs of dots and the x.
    EXPECT_EQ(name(QStringLiteral("[EXIF Artist]")), QStringLiteral("....x"));

    box_.setFFO_Text(ffoHeadline, QStringLiteral("Sunset/over:the bay"));
    box_.setFFO_Text(ffoByline, QStringLiteral("J. Doe"));
    box_.setFFO_Text(ffoReferenceNumber, QStringLiteral("R-7"));
    // The field holds an OLE date with a time of day, and its token prints both parts: 3 February
    // 2001, 04:05:06 becomes "2.3.2001 4.05.06 AM".
    box_.setFFO_Date(ffoDateCreated, vb::toOleDate(QDate(2001, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(name(QStringLiteral("[IPTC Headline]")), QStringLiteral("Sunsetoverthe bay"));
    EXPECT_EQ(name(QStringLiteral("[IPTC Author]")), QStringLiteral("J. Doe"));
    EXPECT_EQ(name(QStringLiteral("[IPTC Ref. Number]")), QStringLiteral("R-7"));
    EXPECT_EQ(name(QStringLiteral("[IPTC Reference Number]")), QStringLiteral("R-7"));
    EXPECT_EQ(name(QStringLiteral("[IPTC Date Created]")), QStringLiteral("2.3.2001 4.05.06 AM"));

    // Typed text keeps everything but the folder separator and control characters.
    EXPECT_EQ(name(QStringLiteral("../up:one")), QStringLiteral("..up:one"));
}

TEST_F(NamingTest, ResultingSizeMeasuresTheOutputFormat) {
    const auto kb = [](std::int64_t bytes) {
        // Whole kilobytes, with nearbyint's default rounding of halves to the even number: 1536
        // bytes give "2Kb", and so do 2560.
        return QString::number(std::int64_t(std::nearbyint(double(bytes) / 1024.0))) + QStringLiteral("Kb");
    };
    EXPECT_EQ(name(QStringLiteral("[Resulting size]"), QStringLiteral("bmp")), kb(box_.NewFileSize(0)));
    EXPECT_EQ(name(QStringLiteral("[Resulting size]"), QStringLiteral("tif")), kb(box_.NewFileSize(2)));
    // An extension with no measurable output format gives an empty part.
    EXPECT_EQ(name(QStringLiteral("[Resulting size]"), QStringLiteral("ico")), QString());
    // Each measurement asked the box for the format code of the extension.
    EXPECT_TRUE(box_.calls.contains(QStringLiteral("WriteBinary 0")));
    EXPECT_TRUE(box_.calls.contains(QStringLiteral("WriteBinary 2")));
}

TEST_F(NamingTest, SourceFileTokens) {
    gFolder.FileSize = 0;
    // 3000 / 1024 = 2.9297, shown with two decimals and "KB", unlike the whole "Kb" of the
    // resulting size.
    EXPECT_EQ(name(QStringLiteral("[Source size]")), QStringLiteral("2.93KB"));
    const QString modified = name(QStringLiteral("[Source Date Modified]"));
    // The modification time is the real moment SetUp wrote the file, not the pinned clock, so only
    // the ending can be predicted.
    EXPECT_TRUE(modified.endsWith(QLatin1String(" AM")) || modified.endsWith(QLatin1String(" PM"))) << modified.toStdString();
    // A source that is gone gives "" and a report.
    QFile::remove(source_);
    EXPECT_EQ(name(QStringLiteral("[Source size]")), QString());
    // The count runs from SetUp, so exactly one also shows that the two lookups before the removal
    // reported nothing.
    EXPECT_EQ(reports_, 1);
}

TEST_F(NamingTest, NoImageGivesEmptyForEveryText) {
    box_.Clear();
    // Even the date and free text, which take nothing from the picture, come back empty once the
    // box is cleared.
    for (const char* token : {"[No Prefix]", "[Resulting resolution]", "[Date Today]", "free text"})
        EXPECT_EQ(name(QLatin1String(token)), QString()) << token;
}

TEST(NamingRules, SeparatorsAndCounters) {
    using namespace modSaveBatch;
    EXPECT_EQ(fncSeparatorToken(QStringLiteral("[WhiteSpace]")), QStringLiteral(" "));
    EXPECT_EQ(fncSeparatorToken(QStringLiteral("[No Separator]")), QString());
    EXPECT_EQ(fncSeparatorToken(QStringLiteral("AND")), QStringLiteral("AND"));
    EXPECT_EQ(fncSeparatorToken(QStringLiteral("_")), QStringLiteral("_"));
    // These two totals pin the size of the token lists, so adding or removing a token means
    // changing them here.
    EXPECT_EQ(fncSeparatorTokens().size(), 10);
    EXPECT_EQ(fncNamingTokens().size(), 25);

    const struct {
        const char* token;
        std::int64_t position;
        std::int64_t expected;
    } counters[] = {
        {"[Starting 1]", 1, 1},      {"[Starting 1]", 3, 3},   {"[Starting 1001]", 1, 1001},
        {"[Starting 1001]", 3, 1003}, {"7", 1, 7},              {"7", 3, 9},
        {"0", 1, 0},                  {"40000", 70000, 109999},
    };
    for (const auto& c : counters)
        EXPECT_EQ(fncGenericCounter(QLatin1String(c.token), c.position), c.expected) << c.token;
    // A counter text must be a known token in its exact case or a number; anything else throws,
    // whereas an unknown name token is used literally.
    EXPECT_THROW(fncGenericCounter(QStringLiteral("[starting 1]"), 1), vb::Err);
    EXPECT_THROW(fncGenericCounter(QStringLiteral("seven"), 1), vb::Err);
}

TEST(NamingRules, SingleComponents) {
    using namespace modSaveBatch;
    EXPECT_EQ(fncFileNameComponent(QStringLiteral("a/b\nc") + QChar(0) + QStringLiteral("d")), QStringLiteral("abcd"));
    for (const char* bad : {"", ".", "..", "a/b"})
        EXPECT_FALSE(fncIsSingleComponent(QLatin1String(bad))) << bad;
    // Only the exact names "." and ".." are refused for their dots, so "..png" passes.
    for (const char* good : {"..png", "a.b", "a b"})
        EXPECT_TRUE(fncIsSingleComponent(QLatin1String(good))) << good;
}

}  // namespace
}  // namespace pixmoor
