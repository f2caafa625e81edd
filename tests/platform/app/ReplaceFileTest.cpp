/*
 * Checks that replaceFile changes a target only when the writer callback returns true. The
 * callback writes to a temporary path, and the target takes that content afterwards. A false
 * answer, an exception or a read-only target leaves the old content in place.
 */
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

    // The half-written content goes to the temporary path, so the target still reads "old" after
    // the false answer.
    EXPECT_FALSE(replaceFile(target, [](const QString& tmp) {
        writeAll(tmp, "half");
        return false;
    }));
    EXPECT_EQ(readAll(target), "old");

    // The writer's exception must reach the caller of replaceFile, not turn into a false answer.
    EXPECT_THROW(replaceFile(target, [](const QString&) -> bool { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(readAll(target), "old");

    EXPECT_TRUE(replaceFile(target, [](const QString& tmp) {
        writeAll(tmp, "new");
        return true;
    }));
    EXPECT_EQ(readAll(target), "new");
    // Hidden files are counted too, so a leftover temporary file with a dot name would make this
    // 2.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The target need not exist beforehand.
    EXPECT_TRUE(replaceFile(dir.file("fresh.png"), [](const QString& tmp) {
        writeAll(tmp, "x");
        return true;
    }));
    EXPECT_EQ(readAll(dir.file("fresh.png")), "x");
    // A new file is readable by others like any new file, not private like the temporary one.
    EXPECT_TRUE(QFile(dir.file("fresh.png")).permissions() & QFile::ReadOther);
}

TEST(ReplaceFile, LeavesAReadOnlyTargetAsItWas) {
    ScratchDir dir;
    const QString target = dir.file("kept.jpg");
    writeAll(target, "old");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_TRUE(pixmoor::app::fncIsReadOnly(target));
    bool called = false;
    EXPECT_FALSE(replaceFile(target, [&](const QString& tmp) {
        called = true;
        writeAll(tmp, "new");
        return true;
    }));
    // The refusal comes before any writing: the callback is not even run.
    EXPECT_FALSE(called);
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(pixmoor::app::fncIsReadOnly(target));
    // A missing file and a folder both count as not read-only.
    EXPECT_FALSE(pixmoor::app::fncIsReadOnly(dir.file("missing.jpg")));
    EXPECT_FALSE(pixmoor::app::fncIsReadOnly(dir.path()));
}
