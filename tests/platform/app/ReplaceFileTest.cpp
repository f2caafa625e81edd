#include "platform/app/ReplaceFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>

using pixmoor::app::replaceFile;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

TEST(ReplaceFile, ReplacesOnlyOnSuccessAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    const QString target = dir.file("photo.jpg");
    writeAll(target, "old");

    EXPECT_FALSE(replaceFile(target, [](const QString& tmp) {
        writeAll(tmp, "half");
        return false;
    }));
    EXPECT_EQ(readAll(target), "old");

    EXPECT_THROW(replaceFile(target, [](const QString&) -> bool { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(readAll(target), "old");

    EXPECT_TRUE(replaceFile(target, [](const QString& tmp) {
        writeAll(tmp, "new");
        return true;
    }));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    EXPECT_TRUE(replaceFile(dir.file("fresh.png"), [](const QString& tmp) {
        writeAll(tmp, "x");
        return true;
    }));
    EXPECT_EQ(readAll(dir.file("fresh.png")), "x");
    // A new file is readable by others like any new file, not private like the temporary one.
    EXPECT_TRUE(QFile(dir.file("fresh.png")).permissions() & QFile::ReadOther);
}
