/*
 * Checks the file helpers at their edges: cutting paths as plain text, testing for files and
 * folders, copying, filtering typed characters and formatting sizes. The path, key and size tests
 * are tables of inputs and exact results, while the existence and copy tests work on real files in
 * a scratch folder. Helpers report failure by raising a numbered vb::Err, which the tests turn
 * into a text or number so that errors can be compared like ordinary results. The size test
 * changes the default locale of the whole process and so has to set it again at its end.
 */
#include "core/helpers/modFileSystem.h"
#include "platform/app/TempFolder.h"
#include "platform/vb/Err.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <unistd.h>
#include <functional>

using namespace pixmoor::modFileSystem;
namespace vb = pixmoor::vb;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

// The result of a helper, or "Err n" when it raised error n.
QString outcome(const std::function<QString()>& helper) {
    // Only vb::Err becomes text; any other exception goes on and fails the test.
    try {
        return helper();
    } catch (const vb::Err& e) {
        return QString("Err %1").arg(e.number());
    }
}

}  // namespace

TEST(modFileSystem, PathCutting) {
    struct Case {
        const char* path;
        const char* extension;
        const char* withoutExtension;
        const char* fileName;
        const char* baseName;
        const char* folder;
    };
    // Without a dot the extension is the whole text, but removing the extension raises error 5.
    // The base name is the file name without its extension, so "/my.dir/file" raises 5 there,
    // although removing the extension from the full path finds the folder's dot and gives "/my".
    const Case cases[] = {
        {"photo.JPG", "JPG", "photo", "photo.JPG", "photo", ""},
        {"README", "README", "Err 5", "README", "Err 5", ""},
        {"a.tar.gz", "gz", "a.tar", "a.tar.gz", "a.tar", ""},
        {"/pics/a.jpg", "jpg", "/pics/a", "a.jpg", "a", "/pics/"},
        {"/pics/a.b.jpg", "jpg", "/pics/a.b", "a.b.jpg", "a.b", "/pics/"},
        // The dot may belong to a folder: the text alone decides.
        {"/my.dir/file", "dir/file", "/my", "file", "Err 5", "/my.dir/"},
        {"/pics/", "/pics/", "Err 5", "", "Err 5", "/pics/"},
        {"", "", "Err 5", "", "Err 5", ""},
    };
    for (const Case& c : cases) {
        const QString path = c.path;
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fncGetExtension(path), c.extension);
        EXPECT_EQ(outcome([&] { return fncRemoveExtension(path); }), c.withoutExtension);
        EXPECT_EQ(fncGetFileName(path), c.fileName);
        EXPECT_EQ(outcome([&] { return fncGetBaseName(path); }), c.baseName);
        EXPECT_EQ(fncGetFolderPath(path), c.folder);
    }
}

TEST(modFileSystem, TrailingSeparatorsAndNul) {
    // One call takes off one separator, slash or backslash: "/out//" becomes "/out/", not "/out".
    const std::pair<const char*, const char*> removals[] = {
        {"/out/", "/out"}, {"C:\\", "C:"}, {"/out//", "/out/"}, {"", ""}, {"/out", "/out"}};
    for (const auto& [in, out] : removals)
        EXPECT_EQ(fncRemoveTrailingSlash(in), out);

    struct Case {
        const char* before;
        const char* result;
        const char* after;
    };
    const Case adds[] = {
        {"/out", "/out/", "/out/"},     {"", "", ""}, {"   ", "", "   "},
        {"/out ", "/out /", "/out /"},   // ends in a blank after the name: "/" after the blank
        {"/out/ ", "/out/ ", "/out/ "},  // "/" then a blank: unchanged
        {"/out/", "/out/", "/out/"},
    };
    for (const Case& c : adds) {
        // The helper takes its argument by reference and may change it, so result and variable are
        // checked apart. They differ for "   ": the result is empty while the variable keeps its
        // blanks.
        QString variable = c.before;
        EXPECT_EQ(fncAddBackslash(variable), c.result) << c.before;
        EXPECT_EQ(variable, c.after) << c.before;
    }
    // The null character is added as a QChar because a plain literal would already end there when
    // converted, leaving nothing to trim.
    EXPECT_EQ(fncTrimAtNull(QString("abc") + QChar(0) + "def"), "abc");
    EXPECT_EQ(fncTrimAtNull("abc"), "abc");

    EXPECT_TRUE(fncGetTempPath().endsWith('/'));
    EXPECT_TRUE(pixmoor::app::TempFolder::contains(fncGetTempBitmapPath()));
    EXPECT_TRUE(fncGetTempBitmapPath().endsWith("/564.bmp"));
}

TEST(modFileSystem, ExistenceTestsAreLiteral) {
    ScratchDir dir;
    writeAll(dir.file("a.jpg"), "x");
    writeAll(dir.file(".hidden"), "x");
    QDir(dir.path()).mkdir("sub");
    EXPECT_TRUE(fncFileExists(dir.file("a.jpg")));
    EXPECT_TRUE(fncFileExists(dir.file(".hidden")));
    // Both patterns would match a.jpg if wildcards were expanded.
    EXPECT_FALSE(fncFileExists(dir.file("*.jpg")));  // no wildcard matching
    EXPECT_FALSE(fncFileExists(dir.file("?.jpg")));
    EXPECT_FALSE(fncFileExists(dir.file("sub")));
    EXPECT_FALSE(fncFileExists(dir.file("missing.jpg")));
    EXPECT_FALSE(fncFileExists("   "));

    // The second argument says whether a folder counts too; a file is found either way.
    EXPECT_TRUE(fncPathExists(dir.file("a.jpg"), false));
    EXPECT_TRUE(fncPathExists(dir.file("a.jpg"), true));
    EXPECT_FALSE(fncPathExists(dir.file("sub"), false));
    EXPECT_TRUE(fncPathExists(dir.file("sub"), true));
    EXPECT_FALSE(fncPathExists(dir.file("nothing"), true));
    EXPECT_FALSE(fncPathExists("", true));
}

TEST(modFileSystem, CopyReplacesWholeOrRaises) {
    ScratchDir dir;
    const QString source = dir.file("multi.tif");
    const QString target = dir.file("copy.tif");
    // 3,145,735 bytes: the odd 7 bytes leave a short last block for a copy that works in round
    // block sizes.
    writeAll(source, QByteArray(3 * 1024 * 1024 + 7, 'p'));
    QFile::setPermissions(
        source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The target exists beforehand and is much shorter, so the copy has to replace it, and it must
    // take over the source's read permission for others.
    writeAll(target, "old target");
    subCopyFile(source, target);
    EXPECT_EQ(readAll(target), readAll(source));
    EXPECT_TRUE(QFile::permissions(target) & QFile::ReadOther);
    subCopyFile("  ", target);  // a blank source does nothing
    EXPECT_EQ(readAll(target).size(), 3 * 1024 * 1024 + 7);

    const auto errorOf = [](const QString& from, const QString& to) {
        try {
            subCopyFile(from, to);
        } catch (const vb::Err& e) {
            return e.number();
        }
        // 0 stands for a copy that raised nothing, which none of the calls below expects.
        return 0;
    };
    EXPECT_EQ(errorOf(dir.file("missing.tif"), target), vb::vbErrFileNotFound);
    EXPECT_EQ(errorOf(source, dir.file("nodir/copy.tif")), vb::vbErrPathNotFound);
    QDir(dir.path()).mkdir("sub");
    EXPECT_EQ(errorOf(source, dir.file("sub")), vb::vbErrPathFileAccess);
    if (::geteuid() != 0) {  // permissions do not stop root
        QDir(dir.path()).mkdir("locked");
        // The folder can be entered and listed but not written to, so creating the target in it
        // fails.
        QFile::setPermissions(dir.file("locked"), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(errorOf(source, dir.file("locked/copy.tif")), vb::vbErrPermissionDenied);
        QFile::setPermissions(dir.file("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Failed copies leave the existing target as it was and no temporary files behind.
    EXPECT_EQ(readAll(target).size(), 3 * 1024 * 1024 + 7);
    // The two are multi.tif and copy.tif. Folders are not counted, and hidden files are included
    // so that a leftover with a leading dot would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(modFileSystem, KeyFilter) {
    // Goes through each one-byte code. A refused character is set to 0 in place, so "/" (47)
    // becomes 0 while "A" (65) stays 65; code 0 is 0 either way.
    for (int code = 0; code < 256; ++code) {
        std::int16_t key = static_cast<std::int16_t>(code);
        subFileNameKeyFilter(key);
        const bool refused = QByteArray("\"&*/:<>?\\|").contains(static_cast<char>(code)) && code;
        EXPECT_EQ(key, refused ? 0 : code) << code;
    }
}

TEST(modFileSystem, FormatFileSizeThresholds) {
    // Separators in the result follow the default locale, so it is fixed before texts such as
    // "1,023 bytes" are compared.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        std::int64_t size;
        int mode;
        const char* text;
    };
    // Unit and decimals depend on the whole kilobytes K before rounding. 10239 bytes has K = 9 and
    // keeps two decimals, giving 10.00KB, while 10240 has K = 10 and gets one. From K = 1000 the
    // unit is MB: 1000 / 1024 = 0.98. Nothing above GB is used, so 5 * 1024 GB prints as
    // 5120.00GB. Mode 1 adds the byte count from 1 KB up; size -1 gives a fixed text in both modes
    // tried, but -5 is printed as bytes.
    const Case cases[] = {
        {-1, 1, "0.0KB (0 bytes)"},
        {-1, 0, "0.0KB (0 bytes)"},
        {-5, 1, "-5 bytes"},
        {0, 1, "0 bytes"},
        {1023, 1, "1,023 bytes"},
        {1024, 0, "1.00KB"},
        {1152, 0, "1.13KB"},  // 1.125 rounds half away from zero
        {1536, 1, "1.50KB (1,536 bytes)"},
        {1536, 2, "1.50KB"},
        {10239, 0, "10.00KB"},  // K is still 9
        {10240, 0, "10.0KB"},
        {1000 * 1024 - 1, 0, "1000.0KB"},  // K is 999
        {1000 * 1024, 0, "0.98MB"},
        {1048576, 1, "1.00MB (1,048,576 bytes)"},
        {10000 * 1024, 0, "9.8MB"},
        {1000000 * 1024LL, 0, "0.95GB"},
        {2147483647, 1, "2.00GB (2,147,483,647 bytes)"},
        {5LL * 1024 * 1024 * 1024 * 1024, 1, "5120.00GB (5,497,558,138,880 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fncFormatFileSize(c.size, static_cast<std::uint8_t>(c.mode)), c.text) << c.size;

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The same size as in the table, with both separators swapped: the comma now marks the
    // decimals and the dot the thousands.
    EXPECT_EQ(fncFormatFileSize(1536, 1), "1,50KB (1.536 bytes)");
    QLocale::setDefault(QLocale::c());
}
