/*
 * Checks a file list against a real scratch folder: which names its patterns let in, their order,
 * and when the list follows changes of folder, pattern or content. Setting the path or the pattern
 * is enough to fill the list; after a file is added, the test calls Refresh() before it reads
 * again.
 */
#include "platform/ui/FileListBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>

using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;
using pixmoor::ui::FileListBox;

namespace {

QStringList listed(const FileListBox& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

}  // namespace

TEST(FileListBox, MatchingFilesInAlphabeticalOrderWhateverTheirCase) {
    ScratchDir dir;
    // By character code "C.Cr2" would come before "a.nef". "nef" has no dot, so "*.nef*" leaves it
    // out.
    for (const char* name :
         {"b.NEF", "a.nef", "C.Cr2", "d.nef.bak", "e.jpg", "nef", "f.tiff", "g.tif", "H.TIF"})
        writeAll(dir.file(name), "x");
    QDir(dir.path()).mkdir("folder.nef");

    FileListBox list;
    list.setPattern("*.nef*;*.cr2*");
    EXPECT_EQ(list.ListCount(), 0);  // no folder yet
    list.setPath(dir.path());
    // A trailing asterisk lets longer extensions in; folders are not listed.
    EXPECT_EQ(listed(list), (QStringList{"a.nef", "b.NEF", "C.Cr2", "d.nef.bak"}));
    // The same entry twice lists each file once.
    list.setPattern("*.tif*;*.tif*");
    EXPECT_EQ(listed(list), (QStringList{"f.tiff", "g.tif", "H.TIF"}));
    // An index past the end gives an empty string, not an error.
    EXPECT_EQ(list.List(3), "");

    writeAll(dir.file("a.tif"), "x");
    list.Refresh();
    EXPECT_EQ(list.List(0), "a.tif");
    list.setPath(dir.file("missing"));
    EXPECT_EQ(list.ListCount(), 0);
}
