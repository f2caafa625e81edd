#include "platform/app/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pixmoor::app;

namespace {

struct ShippedCase {
    const char* name;
    std::vector<const char*> folders;  // made below a scratch folder
    const char* program;               // the program's folder
    const char* data;                  // where help/index.html is then looked for
    const char* templates;             // where plugins/greetings is looked for
};

}  // namespace

// The build tree keeps data and templates beside the program; an installed program (bin/ of a
// prefix) finds them in share/pixmoor/ and libexec/pixmoor/ of its prefix, each kind on its
// own, and any other folder is taken as a build tree.
TEST(ProgramFolder, ShippedFilesAreFoundFromTheProgramsOwnPlace) {
    const ShippedCase cases[] = {
        {"build tree", {"build/plugins"}, "build", "build", "build"},
        {"installed", {"usr/bin", "usr/share/pixmoor", "usr/libexec/pixmoor"}, "usr/bin",
         "usr/share/pixmoor", "usr/libexec/pixmoor"},
        {"installed without templates", {"opt/bin", "opt/share/pixmoor"}, "opt/bin",
         "opt/share/pixmoor", "opt/bin"},
        {"not in bin/", {"opt/tools", "opt/share/pixmoor", "opt/libexec/pixmoor"}, "opt/tools",
         "opt/tools", "opt/tools"},
    };
    for (const ShippedCase& c : cases) {
        QTemporaryDir scratch;
        const QDir root(scratch.path());
        for (const char* folder : c.folders)
            ASSERT_TRUE(root.mkpath(folder));
        const QString saved = setProgramFolder(root.filePath(c.program));
        EXPECT_EQ(shippedPath(Shipped::Data, "help/index.html"),
                  root.filePath(QString(c.data) + "/help/index.html"))
            << c.name;
        EXPECT_EQ(shippedPath(Shipped::Templates, "plugins/greetings"),
                  root.filePath(QString(c.templates) + "/plugins/greetings"))
            << c.name;
        setProgramFolder(saved);
    }
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
}
