/*
 * Takes a greeting from program start to exit. Main reads the index of the pack into the globals,
 * has the window made, loaded and shown, and then waits in an event loop until the window reports
 * its end. The order matters: a window's Form_Load calls fncLoadFirstPicture, which relies on
 * `gImageIndex`, `gstrPackFile` and `gstrTempImage` being filled already. Errors thrown on the way
 * up to the visible window become a message box and exit code 1.
 */
#include "plugins/greetings/runtime/modMain.h"

#include "generators/ImagePack/ImagePackReader.h"
#include "platform/app/ProgramInstances.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "plugins/greetings/runtime/GreetingWindow.h"
#include "plugins/runtime/modPackFile.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace pixmoor::greetings::modMain {

QList<ImagePack::ImageIndexEntry> gImageIndex;
QString gstrPackFile;
QString gstrTempImage;

namespace {

std::unique_ptr<GreetingWindow>& greetingWindow() {
    // Created on first use and kept for the whole run; Main empties it before returning.
    static std::unique_ptr<GreetingWindow> window;
    return window;
}

}  // namespace

int Main(const WindowMaker& makeWindow) {
    if (app::fncAnotherInstanceRunning())
        return 0;
    try {
        if (!subLoadImageList(makeWindow))
            return 0;
    } catch (const vb::Err& error) {
        subReportRunTimeError(error.number(), error.description());
        return 1;
    } catch (const std::exception& error) {
        subReportRunTimeError(vb::vbErrInvalidProcedureCall, QString::fromLocal8Bit(error.what()));
        return 1;
    }
    GreetingWindow* window = fncWindow();
    // A window that ended before this point has already sent `ended`, so a loop entered now would
    // never be told to quit.
    if (window && !window->fncEnded()) {
        QEventLoop loop;
        QObject::connect(window, &GreetingWindow::ended, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Destroys the window while the caller's QApplication still exists, as Qt requires of widgets.
    subUnloadWindow();
    return 0;
}

bool subLoadImageList(const WindowMaker& makeWindow) {
    return subLoadImageListFrom(
        saver::modPackFile::fncPackFilePath(QCoreApplication::applicationFilePath(),
                                            QStringLiteral(".exe")),
        makeWindow);
}

bool subLoadImageListFrom(const QString& packFile, const WindowMaker& makeWindow) {
    gstrPackFile = packFile;
    gstrTempImage = saver::modPackFile::fncGetTempFolder() + QStringLiteral("SavImg.tmp");
    const ImagePack::Index index = ImagePack::fncReadIndex(gstrPackFile);
    if (!index.hasPack)
        return false;  // no pack appended: the program ends without a word
    gImageIndex = index.entries;
    subShowMainForm(makeWindow);
    return true;
}

QString fncExtractImage(std::int32_t offset, std::int32_t length) {
    return saver::modPackFile::fncCopyPicture(gstrPackFile, gstrTempImage, offset, length);
}

QImage fncLoadFirstPicture() {
    // A pack may be present with no pictures in its index; first() on an empty list is not
    // allowed, so this becomes a run-time error that Main reports.
    if (gImageIndex.isEmpty())
        throw vb::Err(vb::vbErrSubscriptOutOfRange);
    const ImagePack::ImageIndexEntry& first = gImageIndex.first();
    return saver::modPackFile::fncLoadPicture(fncExtractImage(first.Offset, first.Length));
}

void subShowMainForm(const WindowMaker& makeWindow) {
    subUnloadWindow();
    // Held locally until it is shown: if Form_Load throws, the half-loaded window is destroyed
    // here and fncWindow stays null.
    std::unique_ptr<GreetingWindow> window = makeWindow();
    window->Form_Load();
    // Form_Load has just set the window's size, which the centring is computed from.
    window->subCentreOnScreen();
    window->showNormal();
    window->raise();
    window->activateWindow();
    greetingWindow() = std::move(window);
}

GreetingWindow* fncWindow() {
    return greetingWindow().get();
}

void subUnloadWindow() {
    greetingWindow().reset();
}

void subReportRunTimeError(std::int32_t number, const QString& description) {
    // The description is inserted last, so a "%1" within its text is left as it stands.
    vb::MsgBox(QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(number).arg(description),
               vb::vbOKOnly + vb::vbCritical);
}

}  // namespace pixmoor::greetings::modMain
