// How a screensaver's command line, the other instances and the clipboard decide its run, and
// how the preview's host window is taken from the command line.
#include "plugins/runtime/mSSaver.h"
#include "plugins/runtime/modMain.h"
#include "plugins/runtime/modPackFile.h"

#include <gtest/gtest.h>

using namespace pixmoor::saver;
using modMain::StartAction;

TEST(Startup, SwitchesInstancesAndClipboardDecideTheRun) {
    struct Case {
        const char* arguments;
        bool another;
        const char* clipboard;
        bool clearsAtStart;
        StartAction action;
        bool clear;
        bool putPreview;
    };
    const Case cases[] = {
        // No argument runs full screen, as /S does; /s and /Sxyz too.
        {"", false, "", false, StartAction::Run, false, false},
        {"/S", false, "", false, StartAction::Run, false, false},
        {"/s", false, "", false, StartAction::Run, false, false},
        {"/Sxyz", false, "", false, StartAction::Run, false, false},
        // /c:1234 configures; -s, s and /x end at once.
        {"/c:1234", false, "", false, StartAction::Configure, false, false},
        {"-s", false, "", false, StartAction::End, false, false},
        {"s", false, "", false, StartAction::End, false, false},
        {"/x", false, "", false, StartAction::End, false, false},
        // A preview clears the clipboard and signals itself there; the switch comes from the
        // first element only.
        {"/p 1234", false, "", false, StartAction::Preview, true, true},
        {"/p  1234", false, "", false, StartAction::Preview, true, true},
        {"/P:65812", false, "", false, StartAction::Preview, true, true},
        {" /p 1234", false, "", false, StartAction::End, false, false},
        // A second instance goes on only under the clipboard text "Preview", case and all.
        {"/S", true, "Preview", false, StartAction::Run, false, false},
        {"/S", true, "preview", false, StartAction::End, false, false},
        {"/S", true, "Preview ", false, StartAction::End, false, false},
        {"/p 7", true, "other", false, StartAction::End, false, false},
        // A template that clears the clipboard at start does so whatever the switch, but not
        // when the instance rule ends it first.
        {"/S", false, "x", true, StartAction::Run, true, false},
        {"/c", false, "x", true, StartAction::Configure, true, false},
        {"/x", false, "x", true, StartAction::End, true, false},
        {"/S", true, "x", true, StartAction::End, false, false},
        {"/p 5", false, "x", true, StartAction::Preview, true, true},
    };
    for (const Case& c : cases) {
        const modMain::StartDecision d =
            modMain::fncDecideStart(QString::fromUtf8(c.arguments), c.another,
                                    QString::fromUtf8(c.clipboard), c.clearsAtStart);
        EXPECT_EQ(d.action, c.action) << c.arguments << " / " << c.clipboard;
        EXPECT_EQ(d.clearClipboard, c.clear) << c.arguments << " / " << c.clipboard;
        EXPECT_EQ(d.putPreviewText, c.putPreview) << c.arguments << " / " << c.clipboard;
    }
    EXPECT_EQ(modMain::fncArgumentText({"prog", "/p", "1234"}), "/p 1234");
    EXPECT_EQ(modMain::fncArgumentText({"prog"}), "");
}

TEST(Startup, TheHostWindowIsTheLongestNumericTail) {
    const struct {
        const char* command;
        pixmoor::embed::WindowId id;
    } cases[] = {
        {"/p 1234", 1234},
        {"/p:1234", 1234},
        {"/p  1234", 1234},
        {"  /p 65812  ", 65812},
        {"/p", 0},
        {"", 0},
        {"/p 12.5", 12},
        {"/p 13.5", 14},
        {"/p abc", 0},
        {"/p -5", 0},
        {"/p 99999999999", 0},
        {"/p 0x10", 10},
        {"1234", 1234},
        {"/p 4294967295", 4294967295u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mSSaver::fncParentWindowFromCommand(QString::fromUtf8(c.command)), c.id)
            << c.command;
}

TEST(Startup, ThePackFileReplacesOnlyTheLastExtension) {
    using modPackFile::fncPackFilePath;
    EXPECT_EQ(fncPackFilePath("/opt/s/Sleighjump.vxplugin", ".scr"), "/opt/s/Sleighjump.scr");
    EXPECT_EQ(fncPackFilePath("/home/u/My.Holiday.scr", ".scr"), "/home/u/My.Holiday.scr");
    EXPECT_EQ(fncPackFilePath("/home/u/Show.exe", ".exe"), "/home/u/Show.exe");
    EXPECT_EQ(fncPackFilePath("/home/u/NoExtension", ".scr"), "/home/u/NoExtension.scr");
}
