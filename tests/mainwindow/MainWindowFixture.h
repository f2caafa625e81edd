#pragma once

#include "mainwindow/frmMain.h"
#include "platform/vb/MsgBox.h"
#include "tests/support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace pixmoor::test {

// One main window per test, on a private settings store, user folders and runtime folder;
// error reports and message boxes are recorded instead of shown.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new window, loaded (Form_Load); `hook` runs before each set-up step.
    std::unique_ptr<frmMain> start(std::function<void(int)> hook = {});
    // Closes the window as the user does and destroys it.
    void close(std::unique_ptr<frmMain>& window);
    // Writes the hive with these values under the program's key, section by section:
    // {"Divider", "mainContainer", "10"}.
    void plantSettings(const std::vector<std::array<const char*, 3>>& values);
    QByteArray hiveText() const;
    // No stored settings and every record back to its start.
    void resetSettings();

    ScratchDir dir_;
    QString hive_;
    QStringList reports_;
    QStringList messages_;

private:
    QByteArray savedConfig_, savedRuntime_;
    std::unique_ptr<vb::ScopedMsgBoxHandler> msgBoxes_;
};

}  // namespace pixmoor::test
