/*
 * Checks the open, save and folder pickers by acting as the user inside the modal dialog. The file
 * dialogs take their filter, title, flags and filter index from variables of modCommonDialog and
 * leave the chosen path, file title and index in the same variables, so a test sets them, queues a
 * callback and only then calls subShowOpen or subShowSave. The folder picker instead takes its
 * start folder as an argument and returns the path, which is empty after a cancel.
 */
#include "core/dialogs/FileDialogSupport.h"
#include "core/dialogs/modBrowseForFolder.h"
#include "core/dialogs/modCommonDialog.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

using namespace pixmoor;
namespace cd = pixmoor::modCommonDialog;
using test::whenModal;

namespace {

// Accepts the file dialog with `name` typed into its name box in `folder`, after choosing the
// type entry `typeIndex` (0-based) when it is not negative.
void acceptWith(const QString& folder, const QString& name, int typeIndex = -1) {
    // The arguments are captured by copy because the callback runs after acceptWith has returned,
    // when references to them would no longer be valid.
    whenModal<QFileDialog>([folder, name, typeIndex](QFileDialog& dialog) {
        if (typeIndex >= 0) {
            QComboBox* types = FileDialogSupport::fncFileTypeBox(dialog);
            types->setCurrentIndex(typeIndex);
            // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so
            // the signal is raised by hand to make the dialog react.
            emit types->activated(typeIndex);
        }
        dialog.setDirectory(folder);
        FileDialogSupport::fncFileNameBox(dialog)->setText(name);
        test::pressOk(dialog);
    });
}

void cancel() {
    whenModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
}

class CommonDialog : public testing::Test {
protected:
    // These variables outlive a test, so each one starts from the same values. The filter
    // alternates label and pattern, and index 0 stands for no entry chosen yet.
    void SetUp() override {
        cd::gstrDialogFilter = "Task basket file (*.tb2)|*.tb2|Image basket (*.ibf)|*.ibf|";
        cd::gstrDialogTitle = "Open Task basket";
        cd::glngDialogFlags = cd::OFN_READONLY | cd::OFN_HIDEREADONLY;
        cd::glngDialogFilterIndex = 0;
        cd::gstrDialogFileName.clear();
        cd::gstrDialogFileTitle.clear();
    }
    test::ScratchDir dir_;
};

}  // namespace

// Cancelling leaves the index at 0. Accepting without touching the type list turns it into 1,
// because the stored index counts entries from 1.
TEST_F(CommonDialog, OkGivesThePathAndTitleCancelLeavesTheNameEmpty) {
    cancel();
    cd::subShowOpen();
    EXPECT_EQ(cd::gstrDialogFileName, "");
    EXPECT_EQ(cd::glngDialogFilterIndex, 0);

    test::writeAll(dir_.file("week 12.tb2"), "x");
    acceptWith(dir_.path(), "week 12.tb2");
    cd::subShowOpen();
    EXPECT_EQ(cd::gstrDialogFileName, dir_.file("week 12.tb2"));
    EXPECT_EQ(cd::gstrDialogFileTitle, "week 12.tb2");
    EXPECT_EQ(cd::glngDialogFilterIndex, 1);
}

TEST_F(CommonDialog, TheChosenFilterIsKeptForTheNextDialog) {
    // Entry 1 of the type list, counted from 0, is stored as filter index 2. The next dialog must
    // turn it back into list entry 1.
    acceptWith(dir_.path(), "list.ibf", 1);
    cd::subShowSave();
    EXPECT_EQ(cd::glngDialogFilterIndex, 2);
    EXPECT_EQ(cd::gstrDialogFileName, dir_.file("list.ibf"));

    int shown = -1;
    whenModal<QFileDialog>([&shown](QFileDialog& dialog) {
        shown = FileDialogSupport::fncFileTypeBox(dialog)->currentIndex();
        EXPECT_EQ(dialog.windowTitle(), "Open Task basket");
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.reject();
    });
    cd::subShowSave();
    EXPECT_EQ(shown, 1);
}

// Split at the bars, the first filter has a fifth, empty piece after its two label and pattern
// pairs. It must give the same two entries as the filter without the last bar.
TEST_F(CommonDialog, ATrailingBarAddsNoEntry) {
    for (const QString& filter : {QString("A (*.a)|*.a|B (*.b)|*.b|"), QString("A (*.a)|*.a|B (*.b)|*.b")}) {
        QStringList shown;
        whenModal<QFileDialog>([&shown](QFileDialog& dialog) {
            QComboBox* types = FileDialogSupport::fncFileTypeBox(dialog);
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
            dialog.reject();
        });
        cd::gstrDialogFilter = filter;
        cd::subShowOpen();
        EXPECT_EQ(shown, QStringList({"A (*.a)", "B (*.b)"})) << filter.toStdString();
    }
}

TEST_F(CommonDialog, FilesAreListedWhateverTheCaseOfTheirExtension) {
    test::writeAll(dir_.file("IMG_0001.JPG"), "x");
    test::writeAll(dir_.file("notes.txt"), "x");
    QStringList listed;
    whenModal<QFileDialog>([this, &listed](QFileDialog& dialog) {
        dialog.setDirectory(dir_.path());
        auto* view = FileDialogSupport::fncFileListView(dialog);
        // The folder is listed in the background, and qWait lets the event loop deliver the rows.
        // The loop stops at the first row or after 500 waits of 10 ms, about five seconds.
        for (int i = 0; i < 500 && view->model()->rowCount(view->rootIndex()) == 0; ++i)
            QTest::qWait(10);
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        dialog.reject();
    });
    // The pattern is in lower case and the file's extension in upper case. The text file must stay
    // out, which shows that the filter is applied at all.
    cd::gstrDialogFilter = "JPG (*.jpg)|*.jpg;*.jpeg";
    cd::subShowOpen();
    EXPECT_EQ(listed, QStringList({"IMG_0001.JPG"}));
}

// A start folder that is gone must not stop the picker from returning another choice. An existing
// one is preselected, so OK alone returns it, and a slash at its end is dropped from the result.
TEST(BrowseForFolder, AMissingStartFolderStillLetsTheUserChoose) {
    test::ScratchDir dir;
    QDir(dir.path()).mkpath("Holiday/Day 1");
    struct Case {
        QString start;
        QString typed;  // "" accepts what the picker preselected
        bool cancel;
        QString expected;
    } cases[] = {
        {dir.file("gone"), dir.file("Holiday/Day 1"), false, dir.file("Holiday/Day 1")},
        {dir.file("Holiday"), "", false, dir.file("Holiday")},
        {dir.file("Holiday/Day 1/"), "", false, dir.file("Holiday/Day 1")},
        {dir.file("Holiday"), "", true, ""},
    };
    for (const Case& c : cases) {
        QString title;
        whenModal<QFileDialog>([&c, &title](QFileDialog& picker) {
            title = picker.windowTitle();
            if (c.cancel)
                return picker.reject();
            if (!c.typed.isEmpty())
                picker.selectFile(c.typed);
            test::pressOk(picker);
        });
        EXPECT_EQ(modBrowseForFolder::fncBrowseForDestination(nullptr, c.start), c.expected)
            << c.start.toStdString();
        EXPECT_EQ(title, "Please select a destination folder to save all the files!");
        // Both variables must be empty after each call, whether the user accepted or cancelled, so
        // that nothing carries over to the next one.
        EXPECT_EQ(modBrowseForFolder::gstrBrowseStartFolder, "");
        EXPECT_EQ(modBrowseForFolder::gstrBrowseDisplayName, "");
    }
}
