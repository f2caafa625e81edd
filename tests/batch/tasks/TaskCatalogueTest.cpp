// The task catalogue: list names, the split between image-box tasks and effect tasks, and the
// agreement of the catalogue with the effect call table.

#include "batch/tasks/EffectCall.h"
#include "batch/tasks/TaskCatalogue.h"

#include <gtest/gtest.h>

#include <climits>

using namespace pixmoor;

// An id without an entry gives an empty name, not an error; 18 and 79 are such ids. The case 65536
// + 1 must not come out as "Crop", which it would if the id were cut to 16 bits and read as 1.
TEST(TaskCatalogue, ListNames) {
    const struct {
        std::int32_t id;
        const char* name;
    } cases[] = {
        {0, ""},          {1, "Crop"},      {6, "Levels"},
        {18, ""},         {19, ""},         {36, ""},
        {37, "Border - Emboss/Engrave"},    {59, "Invert"},
        {47, "Invertion"}, {78, "Mosaic"},  {79, ""},
        {80, ""},         {81, ""},         {-1, ""},
        {INT_MIN, ""},    {INT_MAX, ""},    {65536 + 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modProcessAllTasks::fncTaskName(c.id), QString::fromLatin1(c.name)) << c.id;
}

TEST(TaskCatalogue, EveryIdHasOneActionAndEveryEffectOneRoutine) {
    int ids = 0, named = 0, imageBox = 0, effect = 0, none = 0;
    std::int32_t previous = -1;
    for (const TaskCatalogueEntry& e : taskCatalogue()) {
        SCOPED_TRACE(e.id);
        // Strictly greater also rejects a duplicate id, and the start value of -1 lets 0 come
        // first but no negative id.
        EXPECT_GT(e.id, previous) << "catalogue out of order";
        previous = e.id;
        ++ids;
        named += *e.listName != '\0';
        EXPECT_EQ(fncFindTask(e.id), &e);
        // Only the effect tasks have a library routine.
        EXPECT_EQ(fncEffectCall(e.id, 10, 0).has_value(), e.action == TaskAction::Effect);
        switch (e.action) {
        case TaskAction::ImageBox: ++imageBox; break;
        case TaskAction::Effect: ++effect; break;
        case TaskAction::None: ++none; break;
        }
    }
    // The action counts add up to the ids, 15 + 55 + 3 = 73, so a task added to the catalogue
    // changes at least two of these numbers.
    EXPECT_EQ(ids, 73);
    EXPECT_EQ(named, 71);
    EXPECT_EQ(imageBox, 15);
    EXPECT_EQ(effect, 55);
    EXPECT_EQ(none, 3);
    for (std::int32_t unused : {18, 19, 36, 39, 41, 42, 43, 79, 81, -5}) {
        EXPECT_EQ(fncFindTask(unused), nullptr) << unused;
        EXPECT_FALSE(fncEffectCall(unused, 10, 0).has_value()) << unused;
    }
}
