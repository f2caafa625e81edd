#include "batch/baskets/clsFile.h"
#include "batch/baskets/clsFileEXIF.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "platform/vb/Err.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pixmoor;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;
namespace basket = pixmoor::modSaveOpenImageList;

namespace {

int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const vb::Err& e) {
        return e.number();
    }
    return 0;
}

TaskParameters params(std::initializer_list<const char*> first) {
    TaskParameters p;
    std::size_t i = 0;
    for (const char* value : first)
        p[i++] = QString::fromUtf8(value);
    return p;
}

QStringList readLineRecords(const QString& path) {
    clsFile file;
    EXPECT_TRUE(file.OpenForRead(path));
    QStringList values;
    while (!file.fEof())
        values << basket::fncReadLineRecord(file);
    file.closefile();
    return values;
}

}  // namespace

// Every file type, byte for byte: each field quoted, commas between, CR LF after every record;
// a quote inside a value is doubled, commas and non-ASCII text are written as they are.
TEST(BasketFiles, WritersProduceTheRecordLayoutOfEachFileType) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> write;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"basket.ibf",
         [](const QString& path) {
             clsFile f;
             ASSERT_TRUE(f.OpenForWrite(path));
             f.writeline("/photos/a.jpg");
             f.writeline("/photos/Été 2024/b.tif");
             f.closefile();
         },
         "\"/photos/a.jpg\"\r\n\"/photos/\xC3\x89t\xC3\xA9 2024/b.tif\"\r\n"},
        {"basket.ibd",
         [](const QString& path) {
             clsFile f;
             ASSERT_TRUE(f.OpenForWrite(path));
             f.write_ImageBasket("/photos/a.jpg", "Harbour, at dawn");
             f.write_ImageBasket("/photos/b.jpg", "");
             f.closefile();
         },
         "\"/photos/a.jpg\",\"Harbour, at dawn\"\r\n\"/photos/b.jpg\",\"\"\r\n"},
        {"tasks.tb2",
         [](const QString& path) {
             clsFile f;
             ASSERT_TRUE(f.OpenForWrite(path));
             f.write_EditingList("27", "text", params({"say \"cheese\"", "12"}));
             f.closefile();
         },
         "\"27\",\"text\",\"say \"\"cheese\"\"\",\"12\"" + QByteArray(",\"\"").repeated(15) +
             "\r\n"},
        {"album.mbf",
         [](const QString& path) {
             clsFile f;
             ASSERT_TRUE(f.OpenForWrite(path));
             f.writeline("EXIF - Make");
             f.writeline("IPTC - Caption");
             f.closefile();
         },
         "\"EXIF - Make\"\r\n\"IPTC - Caption\"\r\n"},
        {"photo.xiff",
         [](const QString& path) {
             clsFileEXIF f;
             ASSERT_TRUE(f.OpenForWrite(path));
             f.WriteEXIF("Make", "Korrin");
             f.WriteEXIF("DateTime", "2024:05:01 10:20:30");
             f.closefile();
         },
         "\"Make\",\"Korrin\"\r\n\"DateTime\",\"2024:05:01 10:20:30\"\r\n"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(dir.file(c.name));
        EXPECT_EQ(readAll(dir.file(c.name)), c.bytes);
    }
}

// Line reading (".ibf", ".mbf"): trims blanks, drops the enclosing quotes, reads files that
// do not double quotes as well as ours, continues a quoted value over line breaks.
TEST(BasketFiles, LineReadingOfRecords) {
    struct Case {
        const char* bytes;
        QStringList values;
    };
    const Case cases[] = {
        {"\"\"\r\n\"  keep inner  \"\r\n", {"", "  keep inner  "}},
        {"  \"/a.jpg\"  \r\n", {"/a.jpg"}},
        // A quote inside a value, written single by other programs or doubled by ours.
        {"\"a\"b\"\r\n\"a\"\"b\"\r\n", {"a\"b", "a\"b"}},
        {"\"x, y\"\r\n\"/last/line.jpg\"", {"x, y", "/last/line.jpg"}},
        // Values holding line breaks, also at their start and before a doubled quote.
        {"\"two\r\nlines\"\r\n\"\nlead\"\r\n\"say \"\"hi\"\"\nthere\"\r\n",
         {"two\nlines", "\nlead", "say \"hi\"\nthere"}},
        // Without quotes the first and last characters still go.
        {"abc\r\n", {"b"}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeAll(dir.file("list.mbf"), c.bytes);
        EXPECT_EQ(readLineRecords(dir.file("list.mbf")), c.values);
    }
}

TEST(BasketFiles, LineReadingRefusesLinesShorterThanTwoCharacters) {
    ScratchDir dir;
    for (const char* bytes : {"\"/a.jpg\"\r\n\r\n\"/b.jpg\"\r\n", "\"/a.jpg\"\r\nx\r\n",
                              "\"/a.jpg\"\r\n   \r\n", "\"/a.jpg\"\r\n\""}) {
        SCOPED_TRACE(bytes);
        writeAll(dir.file("list.ibf"), bytes);
        clsFile file;
        ASSERT_TRUE(file.OpenForRead(dir.file("list.ibf")));
        EXPECT_EQ(basket::fncReadLineRecord(file), "/a.jpg");
        EXPECT_EQ(errorOf([&] { basket::fncReadLineRecord(file); }), vb::vbErrInvalidProcedureCall);
    }
}

// Field reading (".ibd", ".tb2", ".xiff"): quoted fields, line ends separate like commas.
TEST(BasketFiles, FieldReadingOfRecords) {
    ScratchDir dir;
    const QString path = dir.file("basket.ibd");

    // Commas and doubled quotes inside a value survive; a single quote ends it early.
    writeAll(path,
             "\"/a.jpg\",\"Harbour, at dawn\"\r\n\"/b.jpg\",\"\"\r\n\"/c.jpg\",\"a\"b\"\r\n"
             "\"/d.jpg\",\"a\"\"b\"\r\n");
    {
        clsFile file;
        ASSERT_TRUE(file.OpenForRead(path));
        QStringList got;
        while (!file.fEof()) {
            QString p, d;
            file.read_ImageBasket(p, d);
            got << p + "|" + d;
        }
        EXPECT_EQ(got,
                  QStringList({"/a.jpg|Harbour, at dawn", "/b.jpg|", "/c.jpg|a", "/d.jpg|a\"b"}));
    }

    // An ".ibf" read by field reading pairs its lines; a last record with only its path ends
    // in the past-end-of-file error, the variable read before it keeping its value.
    writeAll(path, "\"/a.jpg\"\r\n\"/b.jpg\"\r\n\"/c.jpg\"\r\n");
    {
        clsFile file;
        ASSERT_TRUE(file.OpenForRead(path));
        QString p, d;
        file.read_ImageBasket(p, d);
        EXPECT_EQ(p + "|" + d, "/a.jpg|/b.jpg");
        d = "kept";
        EXPECT_EQ(errorOf([&] { file.read_ImageBasket(p, d); }), vb::vbErrInputPastEndOfFile);
        EXPECT_EQ(p + "|" + d, "/c.jpg|kept");
    }

    // A task record whose text parameter holds a line break and quotes reads back whole.
    const TaskParameters written = params({"first line\r\nsecond \"line\"", "", "3,5"});
    {
        clsFile file;
        ASSERT_TRUE(file.OpenForWrite(dir.file("t.tb2")));
        file.write_EditingList("27", "text", written);
        file.write_EditingList("3", "crop", params({"1", "2", "3", "4"}));
        file.closefile();
    }
    clsFile file;
    ASSERT_TRUE(file.OpenForRead(dir.file("t.tb2")));
    QString id, tag;
    TaskParameters p;
    file.read_EditingList(id, tag, p);
    EXPECT_EQ(id, "27");
    EXPECT_EQ(tag, "text");
    EXPECT_EQ(p, written);
    file.read_EditingList(id, tag, p);
    EXPECT_EQ(id + tag + p[3], "3crop4");
    EXPECT_TRUE(file.fEof());
}

// A failed open raises nothing and turns every later call into a no-op.
TEST(BasketFiles, FailedOpenMakesEveryCallANoOp) {
    ScratchDir dir;
    clsFile reader;
    EXPECT_FALSE(reader.OpenForRead(dir.file("missing.ibf")));
    EXPECT_TRUE(reader.fEof());
    EXPECT_EQ(reader.readLine(), "");
    QString p = "p", d = "d";
    reader.read_ImageBasket(p, d);
    EXPECT_EQ(p + d, "pd");
    reader.closefile();

    clsFileEXIF writer;
    EXPECT_FALSE(writer.OpenForWrite(dir.file("no/such/folder/x.xiff")));
    writer.WriteEXIF("Make", "x");
    writer.writeline("x");
    writer.closefile();
    EXPECT_FALSE(QFile::exists(dir.file("no/such/folder/x.xiff")));
}

// An existing file keeps its content until the new one is closed, and a write abandoned by an
// error leaves it whole.
TEST(BasketFiles, WritingReplacesAnExistingFileOnlyWhenClosed) {
    ScratchDir dir;
    const QString path = dir.file("basket.ibf");
    writeAll(path, "\"/old.jpg\"\r\n");
    try {
        clsFile file;
        ASSERT_TRUE(file.OpenForWrite(path));
        file.writeline("/new.jpg");
        EXPECT_EQ(readAll(path), "\"/old.jpg\"\r\n");
        throw vb::Err(vb::vbErrDiskFull);
    } catch (const vb::Err&) {
    }
    EXPECT_EQ(readAll(path), "\"/old.jpg\"\r\n");
    clsFile file;
    ASSERT_TRUE(file.OpenForWrite(path));
    file.writeline("/new.jpg");
    file.closefile();
    EXPECT_EQ(readAll(path), "\"/new.jpg\"\r\n");
}

TEST(BasketFiles, ExtensionIsAppendedUnlessTheLastFourCharactersAreIt) {
    const struct {
        const char* name;
        const char* extension;
        const char* result;
    } cases[] = {
        {"/b/basket", ".ibf", "/b/basket.ibf"},
        {"/b/basket.IBF", ".ibf", "/b/basket.IBF"},
        {"/b/basket.ibf", ".ibd", "/b/basket.ibf.ibd"},
        {"/b/tasks.Tb2", ".tb2", "/b/tasks.Tb2"},
        {"/b/album.mbf.txt", ".mbf", "/b/album.mbf.txt.mbf"},
    };
    for (const auto& c : cases) {
        QString name = c.name;
        basket::subAppendExtension(name, c.extension);
        EXPECT_EQ(name, c.result);
    }
}
