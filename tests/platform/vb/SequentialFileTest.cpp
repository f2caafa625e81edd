#include "platform/vb/Err.h"
#include "platform/vb/InputFile.h"
#include "platform/vb/OutputFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QRandomGenerator>

#include <unistd.h>
#include <stdexcept>

namespace vb = pixmoor::vb;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const vb::Err& e) {
        return e.number();
    }
    return 0;
}

QStringList readAllFields(const QString& path) {
    vb::InputFile in(path);
    QStringList fields;
    while (!in.eof())
        fields << in.inputField();
    return fields;
}

}  // namespace

TEST(VbSequentialFile, WriteThenInputGivesEveryValueBack) {
    ScratchDir dir;
    const QString path = dir.file("basket.tb2");
    const QStringList first{"17", "text", "", "a, b", "say \"hi\"", "two\r\nlines", "Ünïcødé ✓"};
    const QStringList second{"  padded  ", "\"", ","};
    {
        vb::OutputFile out(path);
        out.writeFields(first);
        out.writeFields(second);
        out.close();
    }
    EXPECT_EQ(readAll(path),
              QByteArray("\"17\",\"text\",\"\",\"a, b\",\"say \"\"hi\"\"\",\"two\r\nlines\","
                         "\"\xC3\x9Cn\xC3\xAF\x63\xC3\xB8\x64\xC3\xA9 \xE2\x9C\x93\"\r\n"
                         "\"  padded  \",\"\"\"\",\",\"\r\n"));
    EXPECT_EQ(readAllFields(path), first + second);
}

TEST(VbSequentialFile, InputFieldFollowsTheRuntimeRules) {
    struct Case {
        const char* bytes;
        QStringList fields;
    };
    const Case cases[] = {
        // A lone quote inside a value (files that do not double quotes) ends it early; the rest
        // up to the comma is dropped.
        {"\"a\"b\",\"c\"\r\n", {"a", "c"}},
        // Unquoted fields end at a comma or line end and lose trailing blanks; leading blanks
        // before any field are skipped.
        {"  12 , x y ,\"q\"\r\n", {"12", "x y", "q"}},
        // A line end separates like a comma, whatever its form; the last line may lack one.
        {"\"a\"\n\"b\"\r\"c\"\r\n\"d\"", {"a", "b", "c", "d"}},
        // An empty line is one empty field; a byte-order mark is skipped.
        {"\xEF\xBB\xBF\"a\"\r\n\r\n\"b\"\r\n", {"a", "", "b"}},
        // An unterminated quote runs to the end of the file.
        {"\"open, ended\r\n", {"open, ended\r\n"}},
        // Blanks between a closing quote and the comma are skipped.
        {"\"a\"  ,\"b\"", {"a", "b"}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeAll(dir.file("f"), c.bytes);
        EXPECT_EQ(readAllFields(dir.file("f")), c.fields);
    }
}

TEST(VbSequentialFile, EndOfFileAndLineInput) {
    ScratchDir dir;
    const QString path = dir.file("list.ibd");
    writeAll(path, "\"p1\",\"d1\"\r\n\"p2\"\r\n  \"line\"  \n\"last\"");
    vb::InputFile in(path);
    EXPECT_EQ(in.inputField(), "p1");
    EXPECT_EQ(in.inputField(), "d1");
    // A record with fewer fields takes the rest from the next line.
    EXPECT_EQ(in.inputField(), "p2");
    EXPECT_EQ(in.lineInput(), "  \"line\"  ");
    EXPECT_FALSE(in.eof());
    EXPECT_EQ(in.lineInput(), "\"last\"");
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(errorNumberOf([&] { in.inputField(); }), vb::vbErrInputPastEndOfFile);
    EXPECT_EQ(errorNumberOf([&] { in.lineInput(); }), vb::vbErrInputPastEndOfFile);

    writeAll(path, "\"only\"\r\n");
    vb::InputFile one(path);
    one.inputField();
    EXPECT_TRUE(one.eof());
    writeAll(path, "");
    EXPECT_TRUE(vb::InputFile(path).eof());
}

TEST(VbSequentialFile, OpenErrorsCarryTheRuntimeNumbers) {
    ScratchDir dir;
    QDir(dir.path()).mkdir("sub");
    EXPECT_EQ(errorNumberOf([&] { vb::InputFile in(dir.file("missing.ibf")); }),
              vb::vbErrFileNotFound);
    EXPECT_EQ(errorNumberOf([&] { vb::InputFile in(dir.file("nodir/a.ibf")); }),
              vb::vbErrPathNotFound);
    EXPECT_EQ(errorNumberOf([&] { vb::OutputFile out(dir.file("nodir/a.ibf")); }),
              vb::vbErrPathNotFound);
    EXPECT_EQ(errorNumberOf([&] { vb::InputFile in(dir.file("sub")); }), vb::vbErrPathFileAccess);
    EXPECT_EQ(errorNumberOf([&] { vb::OutputFile out(dir.file("sub")); }), vb::vbErrPathFileAccess);
    EXPECT_EQ(errorNumberOf([&] { vb::InputFile in(""); }), vb::vbErrBadFileNameOrNumber);
    if (::geteuid() != 0) {  // permissions do not stop root
        writeAll(dir.file("locked"), "x");
        QFile::setPermissions(dir.file("locked"), QFileDevice::WriteOwner);
        EXPECT_EQ(errorNumberOf([&] { vb::InputFile in(dir.file("locked")); }),
                  vb::vbErrPermissionDenied);
    }
}

TEST(VbSequentialFile, AnExistingFileIsReplacedOnlyWhenClosed) {
    ScratchDir dir;
    const QString path = dir.file("keep.ibf");
    writeAll(path, "old\r\n");
    try {
        vb::OutputFile out(path);
        out.writeFields({"new"});
        EXPECT_EQ(readAll(path), "old\r\n");
        throw std::runtime_error("failure while writing");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readAll(path), "old\r\n");
    {
        vb::OutputFile out(path);
        out.writeFields({"new"});
    }
    EXPECT_EQ(readAll(path), "\"new\"\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Damaged and random files: reading ends with values or Err 62, never a crash or a hang.
TEST(VbSequentialFileFuzz, ReadingArbitraryBytesTerminates) {
    ScratchDir dir;
    const QString path = dir.file("fuzz");
    const QByteArray seed =
        "\"C:/pics/a.jpg\",\"a \"\"quoted\"\" text, with comma\"\r\n"
        "\"17\",\"resize\",\"\",\"640\"\r\n 12 ,x\n\"open";
    QRandomGenerator rng(20240611);
    const char alphabet[] = {'"', ',', '\r', '\n', ' ', '\t', 'a', '\xEF', '\xBB', '\xBF', '\0'};
    for (int round = 0; round < 400; ++round) {
        QByteArray data = seed.left(static_cast<qsizetype>(rng.bounded(seed.size() + 1)));
        const int mutations = rng.bounded(8);
        for (int m = 0; m < mutations && !data.isEmpty(); ++m)
            data[rng.bounded(data.size())] = alphabet[rng.bounded(int(sizeof alphabet))];
        writeAll(path, data);
        vb::InputFile fields(path);
        int reads = 0;
        while (!fields.eof()) {
            ASSERT_LT(++reads, data.size() + 2);
            try {
                fields.inputField();
            } catch (const vb::Err& e) {
                ASSERT_EQ(e.number(), vb::vbErrInputPastEndOfFile);
                break;
            }
        }
        vb::InputFile lines(path);
        reads = 0;
        while (!lines.eof()) {
            ASSERT_LT(++reads, data.size() + 2);
            lines.lineInput();
        }
    }
}
