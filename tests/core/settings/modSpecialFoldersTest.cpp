/*
 * Checks that the pictures and documents ids give the user's folders ending in a slash, while five
 * other ids, -1 among them, give an empty text.
 */
#include "core/settings/modSpecialFolders.h"
#include "tests/core/settings/SettingsTestSupport.h"

using namespace pixmoor;
using namespace pixmoor::modSpecialFolders;

namespace {

class SpecialFolders : public test::SettingsStoreTest {};

}  // namespace

TEST_F(SpecialFolders, GivesTheUsersFoldersWithATrailingSeparator) {
    EXPECT_EQ(fncGetSpecialFolder(CSIDL_MYPICTURES), pictures_ + "/");
    EXPECT_EQ(fncGetSpecialFolder(CSIDL_PERSONAL), documents_ + "/");
    for (const int other : {0, 6, 38, 40, -1})
        EXPECT_EQ(fncGetSpecialFolder(other), "") << other;
}
