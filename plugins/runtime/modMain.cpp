/*
 * Decides from the command line, the other instances and the clipboard how a run goes, then drives
 * it. Main carries out the clipboard part of the decision and enters the preview, full-screen or
 * settings runner, which waits in a local event loop until its window, host or dialog is done. The
 * pack index and the file paths are globals that subLoadImageListFrom fills before it makes the
 * show window and that fncShowNextImage reads at each step. The preview size has to be set before
 * subShowPreviewPicture can paint at full size.
 */
#include "plugins/runtime/modMain.h"

#include "generators/ImagePack/ImagePackReader.h"
#include "platform/app/ProgramInstances.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/runtime/mSSaver.h"
#include "plugins/runtime/modPackFile.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include <memory>

namespace pixmoor::saver::modMain {

std::int16_t gblnPreview = 0;
embed::WindowId glngParentWindow = 0;
QRect gtPreviewRect;
std::int32_t glngPreviewWidth = 0;
std::int32_t glngPreviewHeight = 0;
QList<ImagePack::ImageIndexEntry> gImageIndex;
QString gstrPackFile;
QString gstrTempImage;

namespace {

constexpr const char* kPreviewSignal = "Preview";
// How often a preview looks whether its host window still exists.
constexpr int kHostCheckMs = 500;

// Sole owner of the show window. The runners empty it before they return, so the widget is
// destroyed while the application object still exists and not during static destruction.
std::unique_ptr<frmMain>& showWindow() {
    static std::unique_ptr<frmMain> window;
    return window;
}

// The split keeps empty parts, so a text with a leading blank, such as " /S", yields an empty
// element and therefore no switch.
QString firstElement(const QString& argumentText) {
    const QStringList elements = argumentText.split(u' ');
    return elements.isEmpty() ? QString() : elements.first();
}

// Attaches the show window to the preview's host and paints the first picture.
void subAttachPreview() {
    frmMain* window = fncShowWindow();
    if (!window)
        return;
    glngPreviewWidth = gtPreviewRect.width();
    glngPreviewHeight = gtPreviewRect.height();
    if (!embed::subEmbedInto(window, glngParentWindow,
                             QRect(0, 0, glngPreviewWidth, glngPreviewHeight)))
        return;
    subShowPreviewPicture();
}

// A preview has no end of its own: it ends when its host window is gone.
void subWatchHost(QEventLoop& loop) {
    // Owned by the loop, so the timer dies with it and its handler cannot run on a loop that is
    // gone.
    auto* timer = new QTimer(&loop);
    QObject::connect(timer, &QTimer::timeout, &loop, [&loop] {
        if (!embed::fncClientRect(glngParentWindow))
            loop.quit();
    });
    timer->start(kHostCheckMs);
}

// The host must be known and have a client area before anything is loaded. The result of the load
// is not needed here: without a show window subAttachPreview returns at once, and the loop still
// waits for the host to go.
int runPreview(const TemplateProfile& profile, const QString& argumentText) {
    gblnPreview = -1;
    const QString command = argumentText.trimmed().toLower();
    glngParentWindow = mSSaver::fncParentWindowFromCommand(command);
    gtPreviewRect = embed::fncClientRect(glngParentWindow).value_or(QRect());
    if (gtPreviewRect.isNull())
        return 0;  // no host window to show in
    subLoadImageList(profile, -1);
    subAttachPreview();
    QEventLoop loop;
    subWatchHost(loop);
    loop.exec();
    subUnloadShowWindow();
    return 0;
}

int runConfigure(const TemplateProfile& profile) {
    std::unique_ptr<QDialog> dialog;
    if (profile.makeSettingDialog)
        dialog = profile.makeSettingDialog();
    else
        dialog = std::make_unique<frmSetting>(profile);
    QEventLoop loop;
    // Connected before the dialog is shown, so that an early finish cannot be missed and leave the
    // loop waiting.
    QObject::connect(dialog.get(), &QDialog::finished, &loop, &QEventLoop::quit);
    dialog->show();
    loop.exec();
    return 0;
}

int runFullScreen(const TemplateProfile& profile) {
    // Without a pack, a picture or a loaded window there is nothing to wait for, and the run ends
    // with code 0.
    if (!subLoadImageList(profile, 0))
        return 0;
    frmMain* window = fncShowWindow();
    // An effect that animates in its own loop may have seen the whole run already.
    if (window && !window->fncEnding()) {
        QEventLoop loop;
        QObject::connect(window, &frmMain::ended, &loop, &QEventLoop::quit);
        loop.exec();
    }
    subUnloadShowWindow();
    return 0;
}

}  // namespace

// Only works out the decision and touches neither clipboard nor windows; Main carries it out. An
// unknown switch keeps the action End, but may still clear the clipboard if the template asks for
// that.
StartDecision fncDecideStart(const QString& argumentText, bool anotherInstance,
                             const QString& clipboardText, bool clearsClipboardAtStart) {
    StartDecision decision;
    // The untouched decision means End with both clipboard flags off, so a refused second instance
    // leaves the clipboard as it found it.
    if (anotherInstance && clipboardText != QLatin1String(kPreviewSignal))
        return decision;
    decision.clearClipboard = clearsClipboardAtStart;
    const QString element =
        argumentText.isEmpty() ? QStringLiteral("/S") : firstElement(argumentText);
    // Two characters are enough because a window id may follow directly: "/c:5678" gives "/C" and
    // "/p:1234" gives "/P".
    const QString key = element.left(2).toUpper();
    if (key == QLatin1String("/P")) {
        decision.action = StartAction::Preview;
        decision.clearClipboard = true;
        decision.putPreviewText = true;
    } else if (key == QLatin1String("/S")) {
        decision.action = StartAction::Run;
    } else if (key == QLatin1String("/C")) {
        decision.action = StartAction::Configure;
    }
    return decision;
}

QString fncArgumentText(const QStringList& arguments) {
    return arguments.mid(1).join(u' ');
}

int Main(const TemplateProfile& profile) {
    const bool another = app::fncAnotherInstanceRunning();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString argumentText = fncArgumentText(QCoreApplication::arguments());
    // The clipboard text is read here, before the lines below clear it; the other way round, a
    // second instance would never find "Preview" and would always end.
    const StartDecision decision =
        fncDecideStart(argumentText, another, clipboard->text(), profile.clearsClipboardAtStart);
    if (decision.clearClipboard)
        clipboard->clear();
    // Has to follow the clearing, which would otherwise wipe the text that lets a further instance
    // start.
    if (decision.putPreviewText)
        clipboard->setText(QLatin1String(kPreviewSignal));
    switch (decision.action) {
        case StartAction::Preview:
            return runPreview(profile, argumentText);
        case StartAction::Run:
            return runFullScreen(profile);
        case StartAction::Configure:
            return runConfigure(profile);
        case StartAction::End:
            break;
    }
    return 0;
}

bool subLoadImageList(const TemplateProfile& profile, std::int16_t preview) {
    return subLoadImageListFrom(
        profile,
        modPackFile::fncPackFilePath(QCoreApplication::applicationFilePath(),
                                     QStringLiteral(".scr")),
        preview);
}

// Fills the globals first and makes the window afterwards, since the picture steps read the index
// and both paths. A window that fails its load is removed again, so that a false result from there
// leaves none behind.
bool subLoadImageListFrom(const TemplateProfile& profile, const QString& packFile,
                          std::int16_t preview) {
    gblnPreview = preview;
    gstrPackFile = packFile;
    try {
        gstrTempImage = modPackFile::fncGetTempFolder() + QStringLiteral("SavImg.tmp");
    } catch (const std::exception&) {
        return false;  // no private temporary folder: no picture can be shown
    }
    const ImagePack::Index index = ImagePack::fncReadIndex(gstrPackFile);
    gImageIndex = index.entries;
    if (!index.hasPack || gImageIndex.isEmpty())
        return false;
    // The old window goes before the new one is built, so two show windows never exist together.
    subUnloadShowWindow();
    showWindow() = std::make_unique<frmMain>(profile);
    frmMain& window = *showWindow();
    window.setTag(QStringLiteral("0"));
    if (!window.Form_Load()) {
        subUnloadShowWindow();
        return false;
    }
    // The load itself may already have ended the run; the window then stays unshown, but the
    // result is still true because the load worked.
    if (!window.fncEnding())
        subShowMainForm(preview);
    return true;
}

QString fncExtractImage(std::int32_t offset, std::int32_t length) {
    return modPackFile::fncCopyPicture(gstrPackFile, gstrTempImage, offset, length);
}

void subReportError(const QString& description, int step) {
    vb::MsgBox(description + QStringLiteral("\r\n") + QString::number(step), vb::vbOKOnly,
               TemplateSettings::fncApplicationName());
}

// The Tag holds the current index as text. With three entries and Tag "0", successive calls load
// entries 1, 2 and 0; with a single entry each call loads entry 0 again.
QString fncShowNextImage() {
    frmMain* window = fncShowWindow();
    if (!window)
        return QString();
    // Declared outside the try block so that the handlers can report how far the call got.
    int step = 0;
    try {
        if (window->Tag().isEmpty())
            window->setTag(QStringLiteral("0"));
        step = 900;
        bool numeric = false;
        const qsizetype current = window->Tag().toLongLong(&numeric);
        if (!numeric)
            throw vb::Err(vb::vbErrTypeMismatch);
        step = 1000;
        qsizetype next = current + 1;
        step = 1010;
        if (next > gImageIndex.size() - 1)
            next = 0;
        window->setTag(QString::number(next));
        // Catches what the wrap above lets through: an empty list, where next becomes 0 with no
        // entry to match, and a negative Tag, where "-5" steps to -4.
        if (next < 0 || next >= gImageIndex.size())
            throw vb::Err(vb::vbErrSubscriptOutOfRange);
        const ImagePack::ImageIndexEntry& entry = gImageIndex.at(next);
        const QString path = fncExtractImage(entry.Offset, entry.Length);
        step = 1020;
        window->picMain->setPicture(gdi::Picture::fromImage(modPackFile::fncLoadPicture(path)));
        step = 1030;
        if (gblnPreview)
            subShowPreviewPicture();
        else
            window->Form_Resize();
        step = 1050;
        return path;
    } catch (const vb::Err& error) {
        subReportError(error.description(), step);
    } catch (const std::exception& error) {
        subReportError(QString::fromLocal8Bit(error.what()), step);
    }
    // Reached only after an error; the empty path tells the caller that no picture was loaded.
    window->subEnd();
    return QString();
}

void subShowMainForm(std::int16_t preview) {
    frmMain* window = fncShowWindow();
    // Goes by the argument and not by gblnPreview; a preview window is shown by embedding it
    // instead.
    if (preview == 0 && window)
        window->showFullScreen();
}

void subShowPreviewPicture() {
    frmMain* window = fncShowWindow();
    if (!window || !window->picMain->Picture())
        return;
    ui::PictureBox* box = window->picMain;
    // Sized first, so that the scaled picture covers the whole preview.
    box->resize(qMax(glngPreviewWidth, 1), qMax(glngPreviewHeight, 1));
    QPainter painter(&box->surface());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is the whole preview rectangle, so the picture is stretched to fill it and its
    // proportions are not kept.
    painter.drawImage(QRect(0, 0, glngPreviewWidth, glngPreviewHeight), box->Picture()->image());
    // The painter must let go of the surface before the box is shown and repainted from it.
    painter.end();
    box->show();
    box->update();
}

frmMain* fncShowWindow() {
    return showWindow().get();
}

void subUnloadShowWindow() {
    showWindow().reset();
}

}  // namespace pixmoor::saver::modMain
