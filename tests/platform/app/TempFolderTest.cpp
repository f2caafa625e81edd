/*
 * Checks that the temporary folder is closed to other users, gives out distinct files and
 * disappears with its content on removeAll.
 */
#include "platform/app/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using pixmoor::app::TempFolder;

TEST(TempFolder, IsPrivateAndHoldsUniqueFiles) {
    const QString root = TempFolder::path();
    QFileInfo info(root);
    ASSERT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_TRUE(root.startsWith(QDir::tempPath()));

    const QString a = TempFolder::createUniqueFile(".tif");
    const QString b = TempFolder::createUniqueFile(".tif");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(".tif"));
    EXPECT_TRUE(TempFolder::contains(a));
    EXPECT_FALSE(TempFolder::contains(QDir::tempPath() + "/other.tif"));
    // This path begins with the folder's own path but leads out of it, so comparing prefixes alone
    // would wrongly accept it.
    EXPECT_FALSE(TempFolder::contains(root + "/../escape.tif"));

    TempFolder::removeAll();
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(root));
}
