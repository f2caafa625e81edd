/*
 * Guards the table that ties each stored setting to a field of the global settings records. The
 * descriptors are reached in two ways, as one flat catalogue and through the sections, whose save
 * and load orders point to them. The tests pin the sections and key counts, check that nothing is
 * doubled or out of place, and then look at the special load rules and at the fields behind nested
 * keys. Adding, moving or removing a setting therefore means changing the expectations here too.
 */
#include "core/settings/SettingsCatalogue.h"
#include "core/settings/SettingsRecords.h"

#include <gtest/gtest.h>

#include <set>

using namespace pixmoor;
using namespace pixmoor::settings;

TEST(SettingsCatalogue, HoldsTheThirtyTwoSectionsInSaveOrderWithTheirKeyCounts) {
    // Compared index by index, so the order of the rows matters as much as the names. The nested
    // sections "Edit.Filter" and "SaveSingle.tSetting" stand before the sections they belong to.
    // The counts add up to the 407 checked below, so a changed count changes those totals as well.
    const std::pair<const char*, std::size_t> expected[] = {
        {"Print", 10},
        {"JPEGFromRAW", 5},
        {"ExportMetadata", 5},
        {"RawSetting", 11},
        {"ThumbnailPages", 22},
        {"ExtractVideoFrames", 5},
        {"ExtractMultipage", 3},
        {"TIFF2PDF", 3},
        {"Raw", 20},
        {"AVI", 4},
        {"SaveAdvanced", 17},
        {"AnimatedGIF", 10},
        {"ASCIIhtml", 21},
        {"Album", 26},
        {"Capture", 3},
        {"Twain", 7},
        {"SlideShow", 4},
        {"Greeting", 12},
        {"ScreenSaver", 12},
        {"Edit.Filter", 43},
        {"Edit", 53},
        {"SavePreview", 25},
        {"SaveSingle.tSetting", 27},
        {"SaveSingle", 18},
        {"General", 1},
        {"Window", 3},
        {"Browse", 1},
        {"Preview", 3},
        {"Divider", 4},
        {"Folder", 13},
        {"Queue", 11},
        {"metadata", 5},
    };
    const auto& sections = settingsSections();
    // Has to stop the test on a mismatch, because the loop indexes expected by the number of
    // sections found.
    ASSERT_EQ(sections.size(), std::size(expected));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_STREQ(sections[i].name, expected[i].first);
        EXPECT_EQ(sections[i].saveOrder.size(), expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(settingsCatalogue().size(), 407u);
    EXPECT_EQ(settingsInSaveOrder().size(), 407u);
}

TEST(SettingsCatalogue, OrdersAreCompleteAndKeysAndMembersUnique) {
    // Declared outside the loop, so a field may be used once in the whole catalogue, while keys
    // need to be unique only within their section: "folderPath" occurs in several.
    std::set<const void*> members;
    for (const SettingsSection& s : settingsSections()) {
        std::set<QString> keys;
        for (std::size_t i = 0; i < s.saveOrder.size(); ++i) {
            const SettingDescriptor& d = *s.saveOrder[i];
            // The order numbers start at 1, so the descriptor at index 0 must carry 1; a gap or a
            // swap shows up here.
            EXPECT_EQ(d.order, i + 1) << s.name << "\\" << d.key;
            // Lower-cased first, so two keys that differ only in case count as duplicates.
            EXPECT_TRUE(keys.insert(QString(d.key).toLower()).second) << d.key;
            // The members are pointers of different types; the visit reduces them to plain
            // addresses that fit in one set.
            EXPECT_TRUE(
                members.insert(std::visit([](auto* p) -> const void* { return p; }, d.member))
                    .second)
                << d.key;
        }
    }
}

TEST(SettingsCatalogue, SpecialLoadRulesSitOnTheRightKeys) {
    std::set<QString> folderKeys, fixedDefaults, markers;
    for (const SettingDescriptor& d : settingsCatalogue()) {
        const QString name = QString("%1\\%2").arg(d.section, d.key);
        // A rule may sit on any key, so the whole catalogue is scanned and compared as a set: a
        // rule on a wrong key fails just as a missing one does.
        if (d.folderRule != FolderRule::None)
            folderKeys.insert(name);
        if (d.loadDefault)
            fixedDefaults.insert(name);
        if (d.firstRunMarker)
            markers.insert(name);
    }
    const std::set<QString> expectedFolders = {
        "ExportMetadata\\sFolder",
        "JPEGFromRAW\\JPEGFolder",
        "JPEGFromRAW\\RawFolder",
        "ExtractVideoFrames\\folderPath",
        "ExtractMultipage\\folderPath",
        "TIFF2PDF\\ConvertedFolder",
        "TIFF2PDF\\SourceFolder",
        "Raw\\ConvertedFolder",
        "Raw\\RawFolder",
        "ASCIIhtml\\folderPath",
        "Greeting\\DestinationFolderPath",
        "ScreenSaver\\DestinationFolderPath",
        "SaveSingle\\DestinationFolderPath",
        "Browse\\browsePath",
        "Queue\\savedPath",
        "Capture\\folderPath",
        "Twain\\folderPath",
    };
    EXPECT_EQ(folderKeys, expectedFolders);
    EXPECT_EQ(markers, std::set<QString>{"ExportMetadata\\sFolder"});
    // The fixed defaults are checked by number, 17 in all, and only one of them by name.
    EXPECT_EQ(fixedDefaults.size(), 10u + 5u + 2u);
    EXPECT_TRUE(fixedDefaults.count("RawSetting\\bUseRAW"));

    std::vector<QString> jpegLoad;
    for (const SettingsSection& s : settingsSections())
        if (QString(s.name) == "JPEGFromRAW")
            for (const SettingDescriptor* d : s.loadOrder)
                jpegLoad.push_back(d->key);
    // The load order is a list of its own: in this section the two folder keys come after the
    // three plain ones. Were the section not found, the list would stay empty and the comparison
    // would fail.
    EXPECT_EQ(jpegLoad, (std::vector<QString>{"DiscardEXIF", "JPEGQuality", "OverWrite",
                                              "JPEGFolder", "RawFolder"}));
}

// Compares addresses, not values. A key tied to a neighbouring field of the same type would pass
// the counts and the uniqueness checks and yet read and write the wrong setting.
TEST(SettingsCatalogue, NestedKeysNameTheirNestedMembers) {
    // The match is exact, case included, so section and key must be spelled just as the catalogue
    // has them.
    auto member = [](const char* section, const char* key) -> MemberRef {
        for (const SettingDescriptor& d : settingsCatalogue())
            if (QString(d.section) == section && QString(d.key) == key)
                return d.member;
        // Records the failure without ending the test. The empty MemberRef returned next holds a
        // null pointer and cannot equal the address of a real field.
        ADD_FAILURE() << section << "\\" << key;
        return MemberRef{};
    };
    EXPECT_EQ(member("Raw", "JPG.iJPGQuality"), MemberRef(&gRaw.JPG.iJPGQuality));
    EXPECT_EQ(member("SavePreview", "iFormat.JPG.iColorDepth"),
              MemberRef(&gSavePreview.iFormat.JPG.iColorDepth));
    EXPECT_EQ(member("SaveSingle.tSetting", "Ico.iCustomHeight"),
              MemberRef(&gSaveSingle.tSetting.Ico.iCustomHeight));
    EXPECT_EQ(member("Edit.Filter", "TonesAmbient.iColor"),
              MemberRef(&gEdit.Filter.TonesAmbient.iColor));
    EXPECT_EQ(member("Edit", "Text.Backgroundcolor"), MemberRef(&gEdit.Text.Backgroundcolor));
    EXPECT_EQ(member("Raw", "OpenRaw.iInteroplationQuality"),
              MemberRef(&gRaw.OpenRaw.iInteroplationQuality));
    EXPECT_EQ(member("ScreenSaver", "Overwrite"), MemberRef(&gScreenSaver.Overwrite));
}
