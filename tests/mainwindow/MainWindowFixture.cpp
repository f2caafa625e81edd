/*
 * Gives each main window test surroundings of its own: settings, runtime and picture folders below
 * a temporary directory, and lists that collect error reports and message boxes in place of
 * dialogs. SetUp redirects the environment before anything looks up the settings store, and
 * TearDown puts it back and removes the handlers. Between the two, a test may plant or reset
 * settings, then start a window and close it again.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "platform/registry/Registry.h"
#include "tests/core/settings/SettingsTestSupport.h"

#include <QDir>
#include <QFileInfo>

namespace pixmoor::test {

void MainWindowTest::SetUp() {
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CONFIG_HOME", dir_.file("config").toUtf8());
    QDir().mkpath(dir_.file("config"));
    QDir().mkpath(dir_.file("runtime"));
    QFile::setPermissions(dir_.file("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir_.file("runtime").toUtf8());
    const QString pictures = dir_.file("Pictures");
    QDir().mkpath(pictures);
    writeAll(dir_.file("config/user-dirs.dirs"),
             "XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\nXDG_DOCUMENTS_DIR=\"" +
                 pictures.toUtf8() + "\"\n");
    // Asked for only now that XDG_CONFIG_HOME points into the temporary directory.
    hive_ = registry::hiveFilePath();
    resetSettingsRecords();
    modGlobalErrorHandling::setReportPresenter(
        [this] { reports_ << modGlobalErrorHandling::gstrErrorRoutine; });
    // Every box is answered with OK; a test that needs another answer installs a handler of its
    // own.
    msgBoxes_ = std::make_unique<vb::ScopedMsgBoxHandler>([this](const vb::MsgBoxRequest& r) {
        messages_ << r.prompt;
        return int(vb::vbOK);
    });
}

void MainWindowTest::TearDown() {
    resetSettingsRecords();
    msgBoxes_.reset();
    // The presenter captures this fixture and must not outlive it.
    modGlobalErrorHandling::setReportPresenter({});
    qputenv("XDG_CONFIG_HOME", savedConfig_);
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
}

// The hook is set before Form_Load so that it is there while the form loads. A failed load fails
// the test but still returns the window, which is not yet shown.
std::unique_ptr<frmMain> MainWindowTest::start(std::function<void(int)> hook) {
    auto window = std::make_unique<frmMain>();
    window->setupStepHook = std::move(hook);
    EXPECT_TRUE(window->Form_Load());
    return window;
}

void MainWindowTest::close(std::unique_ptr<frmMain>& window) {
    window->close();
    window.reset();
}

// Replaces the whole store. A section header is written whenever the key changes, so values of one
// key belong next to each other; names and values go in unescaped.
void MainWindowTest::plantSettings(const std::vector<std::array<const char*, 3>>& values) {
    QByteArray text = "Windows Registry Editor Version 5.00\n\n";
    QString section;
    // A store that holds the export folder is not a first run.
    std::vector<std::array<const char*, 3>> all{{"ExportMetadata", "sFolder", "/tmp"}};
    all.insert(all.end(), values.begin(), values.end());
    for (const auto& [key, name, value] : all) {
        if (section != QLatin1String(key)) {
            section = QString::fromLatin1(key);
            text += "[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor\\" + section.toUtf8() + "]\n";
        }
        text += QByteArray("\"") + name + "\"=\"" + value + "\"\n";
    }
    QDir().mkpath(QFileInfo(hive_).path());
    writeAll(hive_, text);
}

QByteArray MainWindowTest::hiveText() const {
    return QFileInfo::exists(hive_) ? readAll(hive_) : QByteArray();
}

}  // namespace pixmoor::test

namespace pixmoor::test {

// Clears both the stored file and the records in memory, as either alone would keep old values.
void MainWindowTest::resetSettings() {
    QFile::remove(hive_);
    resetSettingsRecords();
}

}  // namespace pixmoor::test
