/*
 * Walks a FileSystemObject through creating, querying and deleting real folders and files in a
 * scratch directory, and checks the error number raised by each refused call. The steps of the
 * first test build on each other, so their order matters. The extension test handles path texts
 * only and needs no files.
 */
#include "core/settings/FileSystemObject.h"
#include "platform/vb/Err.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QImage>

using namespace pixmoor;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

// Turns a thrown vb::Err into its number so that it can be compared in one line. 0 means nothing
// was thrown, and an exception of another type passes through and fails the test.
int errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::Err& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(FileSystemObject, FoldersAndFilesWithTheRuntimesErrors) {
    ScratchDir dir;
    Scripting::FileSystemObject fso;
    const QString folder = dir.file("Captured");
    EXPECT_FALSE(fso.FolderExists(folder));
    fso.CreateFolder(folder);
    EXPECT_TRUE(fso.FolderExists(folder));
    EXPECT_EQ(errorOf([&] { fso.CreateFolder(folder); }), 58);
    // Only the last folder of a path is created: a missing parent gives 76, whereas a folder that
    // already exists gives 58.
    EXPECT_EQ(errorOf([&] { fso.CreateFolder(dir.file("missing/child")); }), 76);

    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = dir.file("shot.final.png");
    ASSERT_TRUE(image.save(png));
    EXPECT_TRUE(fso.FileExists(png));
    EXPECT_FALSE(fso.FileExists(folder));
    EXPECT_FALSE(fso.FolderExists(png));

    const std::shared_ptr<Scripting::File> file = fso.GetFile(png);
    EXPECT_EQ(file->Name(), "shot.final.png");
    EXPECT_EQ(file->Size(), QFileInfo(png).size());
    EXPECT_EQ(file->Type(), "PNG image");
    EXPECT_TRUE(file->DateLastModified().isValid());
    EXPECT_TRUE(file->DateCreated().isValid());
    EXPECT_EQ(errorOf([&] { fso.GetFile(dir.file("none.png")); }), 53);

    fso.DeleteFile(png, true);
    EXPECT_FALSE(QFileInfo::exists(png));
    // The object holds no copy of the size. It looks the file up at each call, so the deletion
    // shows at once.
    EXPECT_EQ(errorOf([&] { file->Size(); }), 53) << "the file object is live";
    EXPECT_EQ(errorOf([&] { fso.DeleteFile(png, true); }), 53);
    EXPECT_EQ(errorOf([&] { fso.DeleteFile(folder, true); }), 53) << "a folder is no file";
}

// A dot counts only in the last path element, so the one in "/my.dir/README" yields nothing.
TEST(FileSystemObject, ExtensionNameIsThatOfTheLastPathElement) {
    Scripting::FileSystemObject fso;
    const std::pair<const char*, const char*> cases[] = {
        {"/pics/photo.JPG", "JPG"}, {"a.tar.gz", "gz"}, {"/my.dir/README", ""}, {"noext", ""},
        {"trailing.", ""},          {"", ""},
    };
    for (const auto& [path, ext] : cases)
        EXPECT_EQ(fso.GetExtensionName(path), ext) << path;
}
