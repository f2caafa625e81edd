/*
 * Runs the show from start to end: Main picks the mode from the command line, subLoadSlidesFrom
 * reads the pack's index and options into the globals and prepares the window, and a local event
 * loop then runs until the window reports that it was unloaded. While it runs, the window calls
 * back into subShowSlide for each step, which extracts the picture to the temporary file, loads it
 * and centres it. Errors end in subReportError, which shows the message and unloads the window if
 * there is one.
 */
#include "plugins/slideshow/modGeneral.h"

#include "generators/ImagePack/ImagePackReader.h"
#include "platform/app/ProgramInstances.h"
#include "platform/gdi/Picture.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/modPackFile.h"
#include "plugins/slideshow/frmMain.h"

#include <QApplication>
#include <QEventLoop>

#include <memory>

namespace pixmoor::slideshow::modGeneral {

QList<ImagePack::ImageIndexEntry> gImageIndex;
ImagePack::SlideOptions gSlideOptions;
QString gstrPackFile;
QString gstrTempImage;

namespace {

using saver::modPackFile::fncCopyPicture;
using saver::modPackFile::fncGetTempFolder;
using saver::modPackFile::fncLoadPicture;
using saver::modPackFile::fncPackFilePath;

constexpr std::int32_t kErrInvalidPropertyValue = 380;
constexpr int kTimerLimitMs = 65535;

std::unique_ptr<frmMain>& window() {
    // Owns the window. It has to be emptied before the QApplication in main goes away, because a
    // widget must not outlive it.
    static std::unique_ptr<frmMain> instance;
    return instance;
}

// The viewer's error report: the description followed directly by the statement number (0,
// as no statement is numbered); then the show ends.
void subReportError(const QString& description) {
    vb::MsgBox(description + QStringLiteral("0"), vb::vbOKOnly,
               saver::TemplateSettings::fncApplicationName());
    if (frmMain* w = fncWindow())
        w->subUnload();
}

}  // namespace

int Main() {
    if (app::fncAnotherInstanceRunning())
        return 0;
    // Joining and splitting again breaks quoted arguments at their spaces, and only the first two
    // characters of the first piece count: "/s:12" is read as "/S".
    QStringList arguments = QCoreApplication::arguments().mid(1).join(u' ').split(u' ');
    if (arguments.join(QString()).isEmpty())
        arguments = {QStringLiteral("/S")};
    const QString key = arguments.first().left(2).toUpper();
    if (key == QLatin1String("/C")) {
        vb::MsgBox(QStringLiteral("No Configurations Can Be Made."), vb::vbExclamation,
                   QStringLiteral("Config"));
        return 0;
    }
    if (key != QLatin1String("/S") || !subLoadSlides())
        return 0;
    QEventLoop loop;
    QObject::connect(fncWindow(), &frmMain::unloaded, &loop, &QEventLoop::quit);
    loop.exec();
    // Reached after the handler that emitted unloaded has returned, so no method of the window is
    // still running when it is deleted.
    subUnloadWindow();
    return 0;
}

bool subLoadSlides() {
    return subLoadSlidesFrom(
        fncPackFilePath(QCoreApplication::applicationFilePath(), QStringLiteral(".exe")));
}

bool subLoadSlidesFrom(const QString& packFile) {
    gstrPackFile = packFile;
    try {
        gstrTempImage = fncGetTempFolder() + QStringLiteral("SavImg.tmp");
        const ImagePack::Index index = ImagePack::fncReadIndex(gstrPackFile);
        if (!index.hasPack)
            return false;
        gImageIndex = index.entries;
        // A pack without options is raised as an error and so gets a message, unlike a file with
        // no pack, which ends silently.
        if (!index.slideOptions)
            throw vb::Err(vb::vbErrInputPastEndOfFile);
        gSlideOptions = *index.slideOptions;
        subUnloadWindow();
        window() = std::make_unique<frmMain>();
        frmMain& w = *window();
        // The window needs its size before subShowSlide centres the first picture in it.
        w.Form_Load();
        w.setBackColor(gSlideOptions.BackColor);
        w.tmrShow.setInterval(fncTimerInterval(gSlideOptions.Interval));
        w.setTag(QStringLiteral("0"));
        subShowSlide(0);
        // subShowSlide reports its errors instead of throwing, so a failed first picture shows
        // only in this flag; Main is not yet connected to the unloaded signal.
        if (w.fncUnloaded()) {
            subUnloadWindow();
            return false;
        }
        w.showFullScreen();
        return true;
    } catch (const vb::Err& error) {
        subReportError(error.description());
    } catch (const std::exception& error) {
        subReportError(QString::fromLocal8Bit(error.what()));
    }
    subUnloadWindow();
    return false;
}

QString fncExtractImage(std::int32_t offset, std::int32_t length) {
    // One temporary path serves all pictures, so a returned path stands for its picture only until
    // the next extraction.
    return fncCopyPicture(gstrPackFile, gstrTempImage, offset, length);
}

void subShowSlide(qsizetype index) {
    frmMain* w = fncWindow();
    if (!w)
        return;
    try {
        if (index < 0 || index >= gImageIndex.size())
            throw vb::Err(vb::vbErrSubscriptOutOfRange);
        const ImagePack::ImageIndexEntry& entry = gImageIndex.at(index);
        const QString path = fncExtractImage(entry.Offset, entry.Length);
        w->PicLoader->setPicture(gdi::Picture::fromImage(fncLoadPicture(path)));
        const QSize area = w->size();
        // Read after setPicture, because auto-size gives PicLoader the dimensions of the new
        // picture.
        const QSize picture = w->PicLoader->size();
        // Half pixels go to the even neighbour: 1920 - 801 halves to 559.5 and is placed at 560,
        // while 1920 - 803 halves to 558.5 and is placed at 558.
        const int left = picture.width() <= area.width()
                             ? int(vb::roundHalfEven((area.width() - picture.width()) / 2.0))
                             : 0;
        const int top = picture.height() <= area.height()
                            ? int(vb::roundHalfEven((area.height() - picture.height()) / 2.0))
                            : 0;
        w->PicLoader->move(left, top);
    } catch (const vb::Err& error) {
        subReportError(error.description());
    } catch (const std::exception& error) {
        subReportError(QString::fromLocal8Bit(error.what()));
    }
}

int fncTimerInterval(std::int16_t seconds) {
    // 5 becomes "5000" and 0 becomes "0000", that is 0, with which Play does not start the timer.
    // 65 gives 65000 and passes; 66 gives 66000 and throws, as does -1.
    const std::int32_t ms = vb::CLng(QString::number(seconds) + QStringLiteral("000"));
    if (ms < 0 || ms > kTimerLimitMs)
        throw vb::Err(kErrInvalidPropertyValue);
    return ms;
}

frmMain* fncWindow() {
    return window().get();
}

void subUnloadWindow() {
    window().reset();
}

}  // namespace pixmoor::slideshow::modGeneral
