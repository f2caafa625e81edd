/*
 * Checks that using gobjFSO while it holds nothing raises vb::Err 91, and that a second subSetupFS
 * call keeps the object made by the first.
 */
#include "core/settings/modFSO.h"
#include "platform/vb/Err.h"

#include <gtest/gtest.h>

using namespace pixmoor;

TEST(ModFSO, IsCreatedOnceAndRaisesNotSetWhileNothing) {
    modFSO::gobjFSO.reset();
    try {
        modFSO::gobjFSO->FolderExists("/");
        ADD_FAILURE() << "no error";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.number(), 91);
    }
    modFSO::subSetupFS();
    const auto first = modFSO::gobjFSO.get();
    ASSERT_TRUE(first);
    modFSO::subSetupFS();
    EXPECT_EQ(modFSO::gobjFSO.get(), first);
    EXPECT_TRUE(modFSO::gobjFSO->FolderExists("/"));
}
