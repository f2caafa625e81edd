/*
 * Checks JPEG files that are edited without re-encoding the picture: rotation and mirroring,
 * comments, and the copying of EXIF and IPTC blocks. The tests encode a generated pattern, run an
 * operation through the engine's file calls or directly on the bytes, then decode the result or
 * compare bytes. Two outside programs serve as references, jpegtran for the transforms and
 * exiftool for the metadata, so the tests that run them need both installed. Header edits are
 * judged by identical scan data, failures by GraphicEngineError and an unchanged target. The last
 * test feeds cut and altered files to the same parsers.
 */
#include "platform/graphicengine/GraphicEngine.h"
#include "platform/graphicengine/JpegCodec.h"
#include "platform/graphicengine/JpegMetadata.h"
#include "platform/graphicengine/JpegSegments.h"
#include "platform/graphicengine/JpegTransform.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <QTransform>

using namespace pixmoor::graphicengine;
using namespace pixmoor::test::graphicengine;
using pixmoor::test::readAll;
using pixmoor::test::runProgram;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

// Asks exiftool for one tag, so that the engine's output is read back by an independent program.
// The -s3 switch prints the bare value without the tag name, and trimming removes the line end.
// The exit status is not looked at: a tag that is not found shows up as a mismatch in the caller's
// comparison.
QString exifTag(const QString& file, const QString& tag) {
    QByteArray out;
    runProgram("exiftool", {"-s3", "-" + tag, file}, &out);
    return QString::fromUtf8(out).trimmed();
}

// The entropy-coded data of a JPEG file: unchanged by every header edit.
QByteArray scanData(const QByteArray& jpeg) {
    return JpegSegments::parse(jpeg).tail;
}

}  // namespace

// Exact restoration needs sides that are whole numbers of blocks, here 64 = 4 x 16 and 48 = 3 x
// 16. With a partial edge a turn would drop pixels, and turning back could not return them.
TEST(GraphicEngineJpeg, TransformsAreLosslessAndMatchTheirMeaning) {
    ScratchDir dir;
    const QImage source = patternImage(64, 48);  // whole 16 x 16 blocks
    const QByteArray jpeg = JpegCodec::encode(source, 85);
    const QImage decoded = JpegCodec::decode(jpeg);
    const QString file = dir.file("photo.jpg");
    writeAll(file, jpeg);
    GraphicEngine engine;

    // Rotating by 90 and back by 270 in place restores every pixel exactly.
    EXPECT_EQ(engine.TransformJPEG(file, file, 1), 1);
    // A quarter turn swaps the sides. Without this check, two calls that did nothing would also
    // pass the comparison with the original below.
    EXPECT_EQ(JpegCodec::decode(readAll(file)).size(), QSize(48, 64));
    EXPECT_EQ(engine.TransformJPEG(file, file, 3), 1);
    EXPECT_EQ(maxChannelDifference(JpegCodec::decode(readAll(file)), decoded), 0);

    // Each operation matches the same geometric change of the decoded picture.
    struct Case {
        int operation;
        // Applied first; the two mirror flags then act on its result. Operations 4 and 5 use the
        // identity here and rely on the flags alone.
        QTransform geometry;
        bool mirrorX, mirrorY;
    };
    // The two explicit matrices swap the axes: (0, 1, 1, 0) sends x, y to y, x, a transpose, and
    // (0, -1, -1, 0) sends them to -y, -x, a transverse. QImage::transformed shifts the result
    // back to the origin, so no translation is needed.
    const Case cases[] = {{1, QTransform().rotate(90), false, false},
                          {2, QTransform().rotate(180), false, false},
                          {3, QTransform().rotate(270), false, false},
                          {4, QTransform(), true, false},
                          {5, QTransform(), false, true},
                          {6, QTransform(0, 1, 1, 0, 0, 0), false, false},
                          {7, QTransform(0, -1, -1, 0, 0, 0), false, false}};
    for (const Case& c : cases) {
        // Each case starts from the untouched encoded bytes, not from the previous result, so an
        // error in one operation does not spread to the next.
        const QImage result = JpegCodec::decode(JpegTransform::transform(jpeg, c.operation));
        QImage expected = decoded.transformed(c.geometry);
        expected = expected.mirrored(c.mirrorX, c.mirrorY);
        EXPECT_LE(maxChannelDifference(result, expected), 4) << c.operation;  // IDCT rounding
    }
}

TEST(GraphicEngineJpeg, TransformEdgeCasesAndFailures) {
    ScratchDir dir;
    // A size of partial blocks: the partial edge blocks are dropped, never left misplaced.
    const QByteArray odd = JpegCodec::encode(patternImage(100, 75), 80);
    // Turning by 90 degrees brings the bottom edge to the left. The 75 rows hold four whole
    // blocks, 64 pixels, and 11 rows that cannot start a picture, so these go. The partial right
    // edge of the 100 columns lands at the bottom, where a partial block is allowed, and the
    // height stays 100.
    const QImage rotated = JpegCodec::decode(JpegTransform::transform(odd, 1));
    EXPECT_EQ(rotated.width(), 64);  // 75 rounded down to whole 16-pixel blocks
    EXPECT_EQ(rotated.height(), 100);
    // Header blocks travel with the picture.
    const QByteArray commented = JpegMetadata::withComment(odd, "kept");
    EXPECT_EQ(JpegMetadata::commentOf(JpegTransform::transform(commented, 2)), "kept");

    const QString file = dir.file("photo.jpg");
    writeAll(file, odd);
    GraphicEngine engine;
    // Valid operations run from 1 to 7; these values lie just outside both ends, plus a negative
    // one. Source and target are the same file, so a rejected call must not have started writing.
    for (int bad : {0, 8, -1})
        EXPECT_THROW(engine.TransformJPEG(file, file, bad), GraphicEngineError) << bad;
    // Here the source is cut off and the target is a different, intact file. The byte comparison
    // after it covers the bad operations and this failure together.
    writeAll(dir.file("broken.jpg"), odd.left(300));
    EXPECT_THROW(engine.TransformJPEG(dir.file("broken.jpg"), file, 1), GraphicEngineError);
    EXPECT_EQ(readAll(file), odd);
    EXPECT_THROW(engine.TransformJPEG(dir.file("missing.jpg"), file, 1), GraphicEngineError);
}

TEST(GraphicEngineJpeg, PartialEdgesAreNamedAndTrimmedOrKeptAsJpegtranDoes) {
    ScratchDir dir;
    // 100 x 75 pixels: 4:2:0 chroma (16-pixel blocks) below quality 90, full chroma (8-pixel
    // blocks) from 90 on.
    struct Source {
        const char* name;
        int quality;
        // The remainders of 100 x 75 by the block size: 100 % 16 = 4 and 75 % 16 = 11 when
        // subsampled, 100 % 8 = 4 and 75 % 8 = 3 with full chroma.
        int columns, rows;  // the partial right and bottom edge
    };
    // Indexed by operation - 1, as are the two tables below, so the order must follow the engine's
    // numbering from 1 to 7.
    const QStringList jpegtranOperation[] = {{"-rotate", "90"},        {"-rotate", "180"},
                                             {"-rotate", "270"},       {"-flip", "horizontal"},
                                             {"-flip", "vertical"},    {"-transpose"},
                                             {"-transverse"}};
    // Which edge each operation moves to the left or top: right (columns), bottom (rows).
    const bool movesRight[] = {false, true, true, true, false, false, true};
    // A partial block may only sit at the right or bottom. Rotating by 90 moves the bottom edge to
    // the left, so entry 0 is true here and false in movesRight; a transpose moves neither edge,
    // and a transverse moves both.
    const bool movesBottom[] = {true, true, false, false, true, false, true};
    for (const Source& source : {Source{"subsampled", 80, 4, 11}, Source{"full", 95, 4, 3}}) {
        const QString original = dir.file(QString("%1.jpg").arg(source.name));
        writeAll(original, JpegCodec::encode(patternImage(100, 75), source.quality));
        const QByteArray jpeg = readAll(original);
        for (int operation = 1; operation <= 7; ++operation) {
            SCOPED_TRACE(QString("%1, operation %2").arg(source.name).arg(operation).toStdString());
            // The expected count is zero for an edge that stays at the right or bottom, even
            // though the picture does have a partial block there. For operation 1 on the
            // subsampled source this gives 0 columns and 11 rows.
            const JpegTransform::PartialEdge edge = JpegTransform::partialEdge(jpeg, operation);
            EXPECT_EQ(edge.columns, movesRight[operation - 1] ? source.columns : 0);
            EXPECT_EQ(edge.rows, movesBottom[operation - 1] ? source.rows : 0);
            // jpegtran -perfect refuses exactly the transforms with a partial edge.
            const QStringList op = jpegtranOperation[operation - 1];
            // With -perfect, jpegtran exits with an error instead of producing a picture with a
            // misplaced edge, so its exit status can be compared directly with any().
            EXPECT_EQ(runProgram("jpegtran", QStringList{"-perfect"} + op +
                                                 QStringList{"-outfile", dir.file("p.jpg"), original}) == 0,
                      !edge.any());
            // Kept, the partial edge stays as jpegtran leaves it by default; trimmed, the
            // picture is what jpegtran -trim gives.
            for (const bool trim : {false, true}) {
                const QString reference = dir.file("reference.jpg");
                ASSERT_EQ(runProgram("jpegtran", (trim ? QStringList{"-trim"} : QStringList{}) + op +
                                                     QStringList{"-outfile", reference, original}),
                          0);
                // Both sides go through the same decoder, so equal coefficients give equal pixels
                // and no tolerance is needed, unlike the comparison with a geometric change of
                // decoded pixels.
                const QImage result = JpegCodec::decode(JpegTransform::transform(
                    jpeg, operation,
                    trim ? JpegTransform::EdgeBlocks::Trim : JpegTransform::EdgeBlocks::Keep));
                EXPECT_EQ(result, JpegCodec::decode(readAll(reference))) << "trim " << trim;
            }
        }
    }
    // The file form, and a file whose header cannot be read.
    EXPECT_EQ(JpegTransform::partialEdgeOfFile(dir.file("full.jpg"), 1).rows, 3);
    // Twenty bytes end before the frame header is complete, so neither the picture size nor the
    // block size can be known.
    writeAll(dir.file("header.jpg"), readAll(dir.file("full.jpg")).left(20));
    EXPECT_THROW(JpegTransform::partialEdgeOfFile(dir.file("header.jpg"), 1), GraphicEngineError);
    EXPECT_THROW(JpegTransform::partialEdge(readAll(dir.file("full.jpg")), 8), GraphicEngineError);
}

TEST(GraphicEngineJpeg, CommentRoundTrip) {
    ScratchDir dir;
    const QString file = dir.file("photo.jpg");
    const QByteArray original = JpegCodec::encode(patternImage(32, 32), 90);
    writeAll(file, original);
    GraphicEngine engine;
    EXPECT_EQ(engine.GetJPEGComment(file), QString());

    // The text has characters outside ASCII, so it survives only if writing and reading agree on
    // the encoding.
    const QString text =
        QString::fromUtf8("Sunset over the lake \xe2\x80\x93 caf\xc3\xa9 \xe2\x82\xac");
    engine.SetJPEGComment(file, text);
    EXPECT_EQ(engine.GetJPEGComment(file), text);
    engine.SetJPEGComment(file, "second");  // replaces, never appends
    EXPECT_EQ(engine.GetJPEGComment(file), "second");
    EXPECT_EQ(scanData(readAll(file)), scanData(original));

    // A segment's 16-bit length counts its own two bytes, which leaves at most 65533 bytes for
    // text. These 70000 characters exceed that by 4467, so the reader has to put the pieces
    // together again.
    const QString longText(70000, u'x');  // more than one segment holds
    engine.SetJPEGComment(file, longText);
    EXPECT_EQ(engine.GetJPEGComment(file), longText);
    EXPECT_EQ(JpegCodec::decode(readAll(file)).size(), QSize(32, 32));

    // A null string removes the comment. The file must then equal the original byte for byte,
    // which shows that the earlier edits left nothing behind and did not reorder or rewrite other
    // segments.
    engine.SetJPEGComment(file, QString());
    EXPECT_EQ(engine.GetJPEGComment(file), QString());
    EXPECT_EQ(readAll(file), original);

    // The content decides, not the file name: these bytes lack a JPEG start marker, so the call
    // must fail before it writes.
    writeAll(dir.file("other.jpg"), "GIF89a");
    EXPECT_THROW(engine.SetJPEGComment(dir.file("other.jpg"), "x"), GraphicEngineError);
    EXPECT_EQ(readAll(dir.file("other.jpg")), "GIF89a");
}

TEST(GraphicEngineJpeg, CopyExifAndIptcWrittenByExiftool) {
    ScratchDir dir;
    const QString source = dir.file("source.jpg"), target = dir.file("target.jpg");
    writeAll(source, JpegCodec::encode(patternImage(40, 30), 90));
    const QByteArray targetJpeg = JpegCodec::encode(patternImage(30, 40), 70);
    writeAll(target, targetJpeg);
    ASSERT_EQ(
        runProgram("exiftool", {"-q", "-overwrite_original", "-Make=Korrin", "-Model=Snapper 7",
                                "-IPTC:Keywords=lake", "-IPTC:City=Ostby", source}),
        0);
    // The target gets a model of its own, so that the copied one must replace it, and a Photoshop
    // resource. IPTC data is stored as one resource among others in the same Photoshop block, so
    // copying it must exchange that resource and not the whole block.
    ASSERT_EQ(runProgram("exiftool", {"-q", "-overwrite_original", "-Model=Other",
                                      "-Photoshop:CopyrightFlag=True", target}),
              0);

    GraphicEngine engine;
    engine.CopyEXIF(source, target);
    EXPECT_EQ(exifTag(target, "Make"), "Korrin");
    EXPECT_EQ(exifTag(target, "Model"), "Snapper 7");
    engine.CopyIPTC(source, target);
    EXPECT_EQ(exifTag(target, "Keywords"), "lake");
    EXPECT_EQ(exifTag(target, "City"), "Ostby");
    EXPECT_EQ(exifTag(target, "Photoshop:CopyrightFlag"), "True");  // other resources kept
    EXPECT_EQ(scanData(readAll(target)), scanData(targetJpeg));
    EXPECT_EQ(JpegCodec::decode(readAll(target)).size(), QSize(30, 40));

    // A source without the block: an error, and the target stays as it was.
    const QString bare = dir.file("bare.jpg");
    writeAll(bare, JpegCodec::encode(patternImage(8, 8), 90));
    // Taken after the successful copies, so the target already holds both kinds of metadata when
    // the failing calls run.
    const QByteArray before = readAll(target);
    EXPECT_THROW(engine.CopyEXIF(bare, target), GraphicEngineError);
    EXPECT_THROW(engine.CopyIPTC(bare, target), GraphicEngineError);
    EXPECT_EQ(readAll(target), before);
}

TEST(GraphicEngineJpegFuzz, DamagedHeadersNeverCrash) {
    ScratchDir dir;
    const QString file = dir.file("rich.jpg");
    writeAll(file, JpegCodec::encode(patternImage(24, 16), 80));
    ASSERT_EQ(runProgram("exiftool", {"-q", "-overwrite_original", "-Make=Korrin", "-Comment=hello",
                                      "-IPTC:Keywords=k", file}),
              0);
    const QByteArray rich = readAll(file);
    const QByteArray plain = JpegCodec::encode(patternImage(8, 8), 80);

    // Runs the header functions on one damaged input. Each call is wrapped on its own, so an error
    // in one does not skip the rest. Only GraphicEngineError is swallowed: another exception type
    // fails the test, and a crash ends it.
    auto exercise = [&](const QByteArray& data) {
        auto tryIt = [](auto&& f) {
            try {
                f();
            } catch (const GraphicEngineError&) {
            }
        };
        tryIt([&] { JpegSegments::parse(data).serialize(); });
        tryIt([&] { JpegMetadata::commentOf(data); });
        tryIt([&] { JpegMetadata::withComment(data, "c"); });
        tryIt([&] { JpegMetadata::withExifOf(data, plain); });
        tryIt([&] { JpegMetadata::withIptcOf(data, plain); });
        // Here the damaged bytes are the second argument, so both positions of withIptcOf meet bad
        // data.
        tryIt([&] { JpegMetadata::withIptcOf(rich, data); });
        for (int operation = 1; operation <= 7; ++operation)
            tryIt([&] {
                const JpegTransform::PartialEdge edge = JpegTransform::partialEdge(data, operation);
                // JPEG sampling factors go up to 4, so a block spans at most 4 x 8 = 32 pixels and
                // a partial edge at most 31, even when a changed byte alters the sampling.
                EXPECT_TRUE(edge.columns >= 0 && edge.columns < 32 && edge.rows >= 0 && edge.rows < 32);
            });
    };
    for (qsizetype cut = 0; cut < rich.size(); cut += 7)
        exercise(rich.left(cut));
    // The fixed seed makes a failing round repeat on the next run.
    QRandomGenerator random(1234);
    // Subtracting the scan data from the whole serialized size leaves the length of the headers.
    // Changes are confined to that range, because bytes further on would not reach the header
    // parsing under test.
    const qsizetype header = JpegSegments::parse(rich).serialize().size() - scanData(rich).size();
    for (int round = 0; round < 2000; ++round) {
        QByteArray mutated = rich;
        // One to four bytes change per round, in a cycle of four. A position may come up twice,
        // and a byte may receive the value it already had.
        for (int k = 0; k < 1 + round % 4; ++k)
            mutated[random.bounded(qint32(header))] = char(random.bounded(256));
        exercise(mutated);
    }
    // Transforms and decodes of damaged data fail cleanly too.
    for (qsizetype cut = 0; cut < rich.size(); cut += rich.size() / 16) {
        // No outcome is asserted: a cut file may decode partly or raise GraphicEngineError. These
        // calls cost more than header parsing, so the cuts advance by a sixteenth of the file,
        // starting with empty input.
        try {
            JpegTransform::transform(rich.left(cut), 1);
        } catch (const GraphicEngineError&) {
        }
        try {
            JpegCodec::decode(rich.left(cut));
        } catch (const GraphicEngineError&) {
        }
    }
    SUCCEED();
}
