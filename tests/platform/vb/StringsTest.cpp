/*
 * Checks that Trim stops at the first character that is not a space: " \n x" keeps its line break
 * and the space after it.
 */
#include "platform/vb/Strings.h"

#include <gtest/gtest.h>

namespace pixmoor::vb {
namespace {

TEST(Strings, TrimTakesOffSpacesOnly) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {{"  a b  ", "a b"}, {"   ", ""}, {"", ""}, {"\ta\t", "\ta\t"}, {" \n x", "\n x"}};
    for (const auto& c : cases)
        EXPECT_EQ(Trim(QString::fromLatin1(c.text)), QString::fromLatin1(c.trimmed)) << c.text;
}

}  // namespace
}  // namespace pixmoor::vb
