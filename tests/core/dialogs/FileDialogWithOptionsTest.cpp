/*
 * Tests the file dialog that takes in a form with format options and shows the panel that fits the
 * chosen file type. Most tests go through run(), which queues a callback, calls fncShowFileDialog
 * with a fresh filter and index, and returns the resulting path. The callback picks types, enters
 * names and presses OK, and it must read the dialog's state itself, because the dialog has closed
 * by the time run() returns. The form is borrowed: it becomes a child of the dialog and is given
 * back hidden to its earlier parent.
 */
#include "core/dialogs/FileDialogSupport.h"
#include "core/dialogs/modDialogBox.h"
#include "platform/vb/MsgBox.h"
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

#include <map>

using namespace pixmoor;
namespace db = pixmoor::modDialogBox;
using test::whenModal;

namespace {

// An options form as the file dialog sees it: named panels and subSetVisibility.
class OptionsForm : public QWidget {
    Q_OBJECT
public:
    // The panels are all created as direct children first, and two of them are then moved into
    // picFrameTiff. findChild searches the whole tree below the form, so the moved ones are still
    // found by name.
    OptionsForm() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
        setFixedSize(409, 74);
        for (const char* name : kPanels) {
            auto* panel = new QWidget(this);
            panel->setObjectName(name);
            panel->hide();
        }
        // The compression and append rows belong to the TIFF panel.
        findChild<QWidget*>("picFrameTiffOnly")->setParent(findChild<QWidget*>("picFrameTiff"));
        findChild<QWidget*>("picAppendMode")->setParent(findChild<QWidget*>("picFrameTiff"));
    }
    // Q_INVOKABLE lets this be called by name through Qt's meta-object system, without knowing the
    // class. picAppendMode is left as it is, so whoever wants it shown or hidden has to do that
    // separately.
    Q_INVOKABLE void subSetVisibility() {
        for (const char* name : kPanels)
            if (QLatin1String(name) != QLatin1String("picAppendMode"))
                findChild<QWidget*>(name)->hide();
    }
    // The names of the panels not hidden.
    QStringList shown() const {
        // isHidden reports a panel's own state, while isVisible would also need each parent to be
        // on screen. The names come out in the order of kPanels, and the expected lists have to
        // follow it.
        QStringList names;
        for (const char* name : kPanels)
            if (!findChild<QWidget*>(name)->isHidden())
                names << name;
        return names;
    }

    static constexpr const char* kPanels[] = {
        "picFrameGIF",  "picFramePNG", "picFrameJPG",      "picFrameJPG2000", "picFrameTiff",
        "picFramePNM",  "picFrameICO", "picFrameTiffOnly", "picAppendMode"};
};

// The save filter of the preview, "|" separated.
const QString kFilter =
    "All supported files (*.*)|*.bmp;*.tif;*.tiff;*.gif;*.jpg;*.jpeg;*.jpe;*.jp2;*.j2k;*.png;"
    "*.pcx;*.psd;*.pdf;*.tga;*.pbm;*.pgm;*.ppm;*.sgi;*.xpm;*.wbm;*.wbmp;*.wap;*.ico|"
    "TIF - Tag Image File (*.tif;*.tiff)|*.tif;*.tiff|BMP - Windows Bitmap (*.bmp)|*.bmp|"
    "GIF - CompuServe (*.gif)|*.gif|JPG - JPEG Group (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe|"
    "JP2 - JPEG2000 JP2 (*.jp2;*.j2k)|*.jp2;*.j2k|ICO - Windows ICON (*.ico)|*.ico|"
    "PNG - Portable Network (*.png)|*.png|PCX - Zsoft Paintbrush (*.pcx)|*.pcx|"
    "PSD - Photoshop (*.psd)|*.psd|PDF - Portable Document (*.pdf)|*.pdf|TGA - Targa (*.tga)|*.tga|"
    "PBM - Portable Bitmap (*.pbm)|*.pbm|PGM - Portable Graymap (*.pgm)|*.pgm|"
    "PPM - Portable Pixmap (*.ppm)|*.ppm|SGI - Silicon Graphics (*.sgi)|*.sgi|"
    "XPM - X Pixmap (*.xpm)|*.xpm|WBM - Wireless Bitmap (*.wbm;*.wbmp;*.wap)|*.wbm;*.wbmp;*.wap";

// The user picks the type entry `index` (0-based) in the dialog's type list.
void chooseType(QFileDialog& dialog, int index) {
    // Setting the index alone does not send activated, Qt's signal for a choice by the user, so it
    // is sent here as well.
    QComboBox* types = FileDialogSupport::fncFileTypeBox(dialog);
    types->setCurrentIndex(index);
    emit types->activated(index);
}

// Shows `folder` in the dialog, once its files are listed.
void showFolder(QFileDialog& dialog, const QString& folder) {
    dialog.setDirectory(folder);
    QAbstractItemView* view = FileDialogSupport::fncFileListView(dialog);
    // Rows arrive while qWait runs the event loop. The wait ends with the first row, and an empty
    // folder uses up the whole limit of 500 times 10 ms.
    for (int i = 0; i < 500 && view->model()->rowCount(view->rootIndex()) == 0; ++i)
        QTest::qWait(10);
}

QLineEdit& nameBox(QFileDialog& dialog) {
    return *FileDialogSupport::fncFileNameBox(dialog);
}

class FileDialogWithOptions : public testing::Test {
protected:
    // Runs the dialog with `drive` acting in it; the result path.
    QString run(const std::function<void(QFileDialog&)>& drive, bool open = false,
                bool append = false) {
        // fncShowFileDialog rewrites the filter and can change the index it is given, so every run
        // passes fresh copies and kFilter stays intact.
        whenModal<QFileDialog>([drive](QFileDialog& dialog) { drive(dialog); });
        QString filter = kFilter;
        std::int32_t index = 0;
        return db::fncShowFileDialog("", filter, index, "Save preview to an image format",
                                     open ? 1 : 0, &form_, append ? -1 : 0);
    }
    // Types `name` in the scratch folder and presses Save or Open.
    std::function<void(QFileDialog&)> typeAndOk(const QString& name, int type = -1) {
        // The order matters: choosing a type can strip the name and entering a folder empties it,
        // so the name is typed last. The name is captured by copy because the callback runs after
        // typeAndOk has returned.
        return [this, name, type](QFileDialog& dialog) {
            if (type >= 0)
                chooseType(dialog, type);
            dialog.setDirectory(dir_.path());
            nameBox(dialog).setText(name);
            test::pressOk(dialog);
        };
    }

    test::ScratchDir dir_;
    // A fixture member, not a heap object. The dialog has to release it before being destroyed,
    // since a Qt parent deletes its children.
    OptionsForm form_;
};

}  // namespace

// Each case expects a set of visible panels, a default extension and what is left of the typed
// name. Extensions such as .png or .jpeg go, and v1.2.3 becomes v1 under GIF, but a.b stays whole
// under PNG and my.photos under JPEG2000. Entry 0, which covers all types, shows no panel and
// gives bmp.
TEST_F(FileDialogWithOptions, TheTypeChoosesThePanelTheExtensionAndStripsTheName) {
    struct Case {
        int type;
        QString typed;
        QStringList panels;
        QString name;
        QString suffix;
    } cases[] = {
        {4, "holiday.png", {"picFrameJPG"}, "holiday", "jpg"},
        {3, "v1.2.3", {"picFrameGIF"}, "v1", "gif"},
        {1, "scan.jpeg", {"picFrameTiff", "picFrameTiffOnly"}, "scan", "tif"},
        {10, "book", {"picFrameTiff"}, "book", "pdf"},
        {7, "a.b", {"picFramePNG"}, "a.b", "png"},
        {5, "my.photos", {"picFrameJPG2000"}, "my.photos", "jp2"},
        {6, "favicon.ico", {"picFrameICO"}, "favicon", "ico"},
        {12, "x", {"picFramePNM"}, "x", "pbm"},
        {13, "x", {"picFramePNM"}, "x", "pgm"},
        {14, "x", {"picFramePNM"}, "x", "ppm"},
        {2, "old.jpg", {}, "old", "bmp"},
        {8, "x", {}, "x", "pcx"},
        {9, "x", {}, "x", "psd"},
        {11, "x", {}, "x", "tga"},
        {15, "x", {}, "x", "sgi"},
        {16, "x", {}, "x", "xpm"},
        {17, "x", {}, "x", "wbm"},
        {0, "x", {}, "x", "bmp"},
    };
    for (const Case& c : cases) {
        QStringList panels;
        QString name, suffix;
        run([&](QFileDialog& dialog) {
            EXPECT_EQ(form_.parentWidget(), &dialog);
            // The filter has 18 entries, so type 17 wraps round to 0. The name is set after this
            // first choice, so only the second choice can strip it.
            chooseType(dialog, (c.type + 1) % 18);  // another type first: its panel goes
            nameBox(dialog).setText(c.typed);
            chooseType(dialog, c.type);
            panels = form_.shown();
            // The form takes room below the list only while it shows a panel.
            EXPECT_EQ(form_.isVisible(), !panels.isEmpty()) << c.type;
            name = nameBox(dialog).text();
            suffix = dialog.defaultSuffix();
            dialog.reject();
        });
        EXPECT_EQ(panels, c.panels) << c.type;
        EXPECT_EQ(name, c.name) << c.typed.toStdString();
        EXPECT_EQ(suffix, c.suffix) << c.type;
        // mid(2) skips the "*." of the pattern, so "*.jpg" is compared as "jpg". The variable
        // still holds the last choice after the dialog was cancelled.
        EXPECT_EQ(db::gstrHookPattern.mid(2), c.suffix);
    }
}

// An extension the program does not write is kept as part of the name: photo.xyz becomes
// photo.xyz.tif. A known one is kept in the case it was typed. When appending, only TIFF and PDF
// names pass unchanged, so book.png becomes book.png.tif. A type picked in the list supplies its
// own extension, as with scan and type 4.
TEST_F(FileDialogWithOptions, TheResultGetsTifUnlessItsTypeIsOneTheProgramWrites) {
    struct Case {
        QString typed;
        int type;  // -1: left as the dialog opened
        bool append;
        QString result;
    } cases[] = {
        {"scan", -1, false, "scan.tif"},
        {"scan.jpg", -1, false, "scan.jpg"},
        {"Scan.JPG", -1, false, "Scan.JPG"},
        {"scan", 4, false, "scan.jpg"},
        {"photo.xyz", -1, false, "photo.xyz.tif"},
        {"book.png", -1, true, "book.png.tif"},
        {"book.pdf", -1, true, "book.pdf"},
        {"book.TIFF", -1, true, "book.TIFF"},
        {"archive.2024", -1, false, "archive.2024.tif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(typeAndOk(c.typed, c.type), false, c.append), dir_.file(c.result))
            << c.typed.toStdString();
}

TEST_F(FileDialogWithOptions, CancelGivesNothingAndTheFormGoesBackHidden) {
    QWidget host;
    // host is destroyed at the end of the test, before the fixture's form_. The form therefore has
    // to leave it again further down, or host would delete a member of the fixture.
    form_.setParent(&host, Qt::Widget);
    // Shown on purpose, so that finding it hidden afterwards proves that the call hid it.
    form_.show();
    EXPECT_EQ(run([](QFileDialog& dialog) { dialog.reject(); }), "");
    EXPECT_EQ(form_.parentWidget(), &host);
    EXPECT_TRUE(form_.isHidden());

    // A form without a parent goes back to being its own window.
    form_.setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_EQ(run(typeAndOk("done.png")), dir_.file("done.png"));
    EXPECT_EQ(form_.parentWidget(), nullptr);
    EXPECT_TRUE(form_.isWindow());
    EXPECT_TRUE(form_.isHidden());
}

// The form's constructor hides picAppendMode and subSetVisibility does not touch it, so its
// appearance in the second pass is the work of the dialog. The PDF type shows picFrameTiff without
// picFrameTiffOnly, which the TIFF type shows too.
TEST_F(FileDialogWithOptions, TheAppendRowShowsOnlyForAppending) {
    for (bool append : {false, true}) {
        QStringList panels;
        run(
            [&](QFileDialog& dialog) {
                chooseType(dialog, 10);  // PDF
                panels = form_.shown();
                dialog.reject();
            },
            false, append);
        if (append)
            EXPECT_EQ(panels, QStringList({"picFrameTiff", "picAppendMode"}));
        else
            EXPECT_EQ(panels, QStringList({"picFrameTiff"}));
    }
}

TEST_F(FileDialogWithOptions, EnteringAnotherFolderEmptiesTheName) {
    QDir(dir_.path()).mkpath("Prints");
    QString after;
    // Pressing OK on a folder does not close the dialog, so the name box can be read in the same
    // callback, which then has to cancel by itself.
    run([&](QFileDialog& dialog) {
        dialog.setDirectory(dir_.path());
        nameBox(dialog).setText(dir_.file("Prints"));
        test::pressOk(dialog);  // a folder name enters the folder
        after = nameBox(dialog).text();
        EXPECT_EQ(dialog.directory().path(), dir_.file("Prints"));
        dialog.reject();
    });
    EXPECT_EQ(after, "");
}

// The question is about the final name: scan is typed, but scan.tif exists and would be replaced.
// Answering No keeps the dialog open, and the second press asks again and closes it on Yes, so two
// questions are recorded.
TEST_F(FileDialogWithOptions, SaveAsksAboutTheFileItWillReallyWrite) {
    test::writeAll(dir_.file("scan.tif"), "old");
    std::vector<QString> asked;
    int answer = vb::vbNo;
    // answer is captured by reference, which lets the callback below switch from No to Yes between
    // the two presses.
    vb::ScopedMsgBoxHandler handler([&](const vb::MsgBoxRequest& request) {
        asked.push_back(request.prompt);
        return answer;
    });
    bool stayedOpen = false;
    EXPECT_EQ(run([&](QFileDialog& dialog) {
                  dialog.setDirectory(dir_.path());
                  nameBox(dialog).setText("scan");
                  test::pressOk(dialog);
                  stayedOpen = dialog.isVisible();
                  answer = vb::vbYes;
                  test::pressOk(dialog);
              }),
              dir_.file("scan.tif"));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], dir_.file("scan.tif") + " already exists.\r\nDo you want to replace it?");

    // A new final name asks nothing, even when the typed name exists.
    asked.clear();
    test::writeAll(dir_.file("raw"), "x");
    EXPECT_EQ(run(typeAndOk("raw")), dir_.file("raw.tif"));
    EXPECT_TRUE(asked.empty());
}

// With appending on, only TIFF and PDF files can be opened. Each refusal shows a message and
// leaves the dialog open, so a single callback can try three names, and the third ends the call.
TEST_F(FileDialogWithOptions, OpenRefusesAFileOfAnotherType) {
    test::writeAll(dir_.file("notes.txt"), "x");
    test::writeAll(dir_.file("book.png"), "x");
    test::writeAll(dir_.file("book.pdf"), "x");
    std::vector<QString> refused;
    vb::ScopedMsgBoxHandler handler([&](const vb::MsgBoxRequest& request) {
        refused.push_back(request.prompt);
        return int(vb::vbOK);
    });
    EXPECT_EQ(run(
                  [&](QFileDialog& dialog) {
                      showFolder(dialog, dir_.path());
                      nameBox(dialog).setText("notes.txt");
                      test::pressOk(dialog);
                      EXPECT_TRUE(dialog.isVisible());
                      nameBox(dialog).setText("book.png");
                      test::pressOk(dialog);
                      EXPECT_TRUE(dialog.isVisible());
                      nameBox(dialog).setText("book.pdf");
                      test::pressOk(dialog);
                  },
                  true, true),
              dir_.file("book.pdf"));
    ASSERT_EQ(refused.size(), 2u);
    // The message names the file without its folder.
    EXPECT_EQ(refused[1], "book.png cannot be opened here.\r\nPlease select a TIFF or PDF file.");
    // Without appending, a picture type is taken as it is.
    EXPECT_EQ(run(typeAndOk("book.png"), true, false), dir_.file("book.png"));
}

// The bars are gone from the filter afterwards and it ends in two null characters. The first
// filter grows from 12 characters to the minimum of 260. The second has 304, already more than
// that, and gains just the two nulls, which makes 306. These calls also show that the dialog works
// with no options form.
TEST_F(FileDialogWithOptions, TheFilterIsPreparedInTheCallersVariable) {
    struct Case {
        QString filter;
        qsizetype length;
    } cases[] = {{"A (*.a)|*.a|", 260}, {QString(300, 'x') + "|*.x", 306}};
    for (const Case& c : cases) {
        whenModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        QString filter = c.filter;
        std::int32_t index = 0;
        db::fncShowFileDialog("", filter, index, "t", 0, nullptr, 0);
        EXPECT_EQ(filter.size(), c.length);
        EXPECT_FALSE(filter.contains('|'));
        EXPECT_TRUE(filter.endsWith(QString(2, QChar(0))));
        EXPECT_EQ(db::gstrHookFilter, filter);
        // Without a default name, a cancelled call leaves the index at 0.
        EXPECT_EQ(index, 0);
    }
}

// Indexes count from 1 here. cover.png selects the PNG entry, number 8, and cover.TIF the TIF
// entry, number 2, but cover.tiff stays at entry 1, as do unknown and absent extensions. An index
// given by the caller wins: with 3, the name cover.png changes nothing.
TEST_F(FileDialogWithOptions, ADefaultNameChoosesItsFilterEntry) {
    struct Case {
        QString name;
        std::int32_t index;
        std::int32_t expected;
    } cases[] = {{"cover.png", 0, 8}, {"cover.TIF", 0, 2}, {"cover.tiff", 0, 1}, {"cover.png", 3, 3},
                 {"cover.zzz", 0, 1}, {"cover", 0, 1}};
    for (const Case& c : cases) {
        int shown = -1;
        QString typed;
        whenModal<QFileDialog>([&](QFileDialog& dialog) {
            // The list counts from 0, so 1 is added to compare it with the filter index.
            shown = FileDialogSupport::fncFileTypeBox(dialog)->currentIndex() + 1;
            typed = nameBox(dialog).text();
            dialog.reject();
        });
        QString filter = kFilter;
        std::int32_t index = c.index;
        db::fncShowFileDialog(c.name, filter, index, "t", 0, nullptr, 0);
        // The index is written back to the caller even though the dialog was cancelled.
        EXPECT_EQ(index, c.expected) << c.name.toStdString();
        EXPECT_EQ(shown, c.expected) << c.name.toStdString();
        EXPECT_EQ(typed, c.name);
    }
}

#include "FileDialogWithOptionsTest.moc"
