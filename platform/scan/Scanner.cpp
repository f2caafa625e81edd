// Acquisitions: the device read on a worker thread, results handed back through the event
// loop, batches of feeder pages, the progress indicator with its Cancel button.
#include "platform/scan/Scanner.h"

#include "platform/scan/ScanCapabilities.h"
#include "platform/scan/ScanOptionValues.h"
#include "platform/scan/ScanSettingsDialog.h"
#include "platform/scan/ScanSourceDialog.h"
#include "platform/vb/MsgBox.h"

#include <QApplication>
#include <QProgressDialog>

namespace pixmoor::scan {

// The library is started before the object exists, so a Scanner has a session from the beginning;
// nullptr means that the library did not start.
std::unique_ptr<Scanner> Scanner::create() {
    auto session = ScanSession::open();
    if (!session)
        return nullptr;
    return std::unique_ptr<Scanner>(new Scanner(std::move(session)));
}

Scanner::Scanner(std::shared_ptr<ScanSession> session) : session_(std::move(session)) {
    refreshSources();
}

// alive_ is a shared flag: methods that run callbacks or nested event loops copy the pointer first
// and test it afterwards, before touching members of an object that may be gone. The worker reads
// from the device, so it is cancelled and joined before device_ is released.
Scanner::~Scanner() {
    *alive_ = false;
    if (worker_.joinable() && device_)
        device_->cancel();
    joinWorker();
    delete progress_.data();
    // A settings dialog still open works on the device: it goes first.
    delete settings_.data();
    device_.reset();
}

void Scanner::joinWorker() {
    if (worker_.joinable())
        worker_.join();
}

void Scanner::refreshSources() {
    // The open source dialog returns a row of the list it was given, which must not change in the
    // meantime.
    if (selecting_)
        return;
    sources_ = session_->devices();
    names_.clear();
    for (const QString& name : displayNames(sources_))
        names_.append(name);
}

QString Scanner::sourceName(int index) const {
    return index >= 0 && index < names_.size() ? names_[index] : QString();
}

void Scanner::setCurrentSource(int index) {
    // An index of -1 is accepted and leaves no source selected. The new source is opened when
    // device() next needs it.
    if (busy_ || index < -1 || index >= sourceCount() || index == current_)
        return;
    device_.reset();
    current_ = index;
}

bool Scanner::selectSource() {
    if (busy_)
        return false;
    // With no device there is nothing to pick from.
    if (sources_.empty()) {
        tellUser(QStringLiteral(
            "No scanner was found: the scanner library lists no device.\r\n\r\nCheck that the "
            "scanner is connected and switched on, and that \"scanimage -L\" lists it."));
        return false;
    }
    selecting_ = true;
    const auto alive = alive_;
    const int picked = ScanSourceDialog::choose(names_, current_, appName_);
    if (!*alive)
        return false;
    selecting_ = false;
    if (picked < 0 || picked >= sourceCount())
        return false;
    if (picked != current_) {
        device_.reset();
        current_ = picked;
    }
    return true;
}

// useFeeder_ outlives the device, and device() applies it again after an opening. During a scan
// the device itself is left alone.
void Scanner::setUseFeeder(bool use) {
    useFeeder_ = use;
    if (device_ && !busy_)
        capabilities::useFeeder(*device_, use);
}

// Opens the current source on first use and keeps it until a reset. While busy_ is set it returns
// nullptr, which keeps callers off a device that the worker or the settings dialog is using.
ScanDevice* Scanner::device() {
    if (busy_ || current_ < 0 || current_ >= sourceCount())
        return nullptr;
    if (!device_) {
        QString error;
        device_ = ScanDevice::open(sources_[std::size_t(current_)].name, &error);
        if (!device_) {
            lastError_ = error;
            return nullptr;
        }
        units = capabilities::unInches;
        if (useFeeder_)
            capabilities::useFeeder(*device_, true);
    }
    return device_.get();
}

void Scanner::tellUser(const QString& message) const {
    // Without a QApplication, as in a program with no widgets, no message box can be shown and the
    // text is dropped.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        vb::MsgBox(message, vb::vbExclamation);
}

// Returns true once the worker is started; the images and the end of the batch then arrive through
// onImageReady and onFinished.
bool Scanner::acquire() {
    if (busy_)
        return false;
    if (!device()) {
        finished_ = true;
        if (useInterface && current_ >= 0 && current_ < sourceCount())
            tellUser(QStringLiteral("The scanner \"%1\" cannot be used: %2.")
                         .arg(names_[current_], lastError_));
        return false;
    }
    activeBefore_ = QApplication::activeWindow();
    if (useInterface) {
        const auto alive = alive_;
        const bool scan = confirmSettings();
        if (!*alive)
            return false;
        if (!scan) {
            endUnstarted();
            return false;
        }
    }
    received_ = 0;
    countPages_ = multiImage;
    lastError_.clear();
    finished_ = false;
    busy_ = true;
    if (useInterface || showProgress)
        openProgress();
    startTransfer();
    return true;
}

bool Scanner::confirmSettings() {
    ScanDevice& device = *device_;
    const QString name = names_[current_];
    // Taken before the remembered values go in, so that Cancel has the device's earlier values to
    // put back.
    const ScanOptionValues::Values before = ScanOptionValues::current(device);
    ScanOptionValues::apply(device, ScanOptionValues::remembered(name, device));
    // Nothing else may use the device while the user sets it up.
    busy_ = true;
    auto* dialog = new ScanSettingsDialog(device, name, QApplication::activeWindow());
    dialog->setWindowTitle(appName_.isEmpty() ? dialog->windowTitle()
                                              : appName_ + QStringLiteral(" - Scanner settings"));
    settings_ = dialog;
    const auto alive = alive_;
    const bool scan = dialog->exec() == QDialog::Accepted;
    if (!*alive)
        return false;  // the dialog went with this object
    busy_ = false;
    delete settings_.data();
    if (scan)
        ScanOptionValues::remember(name, ScanOptionValues::current(device));
    else
        ScanOptionValues::apply(device, before);
    return scan;
}

// Ends an acquisition that was cancelled in the settings dialog, before any transfer: onFinished
// comes first, then the device closes unless it is to stay open, and onCancelled comes last.
void Scanner::endUnstarted() {
    const auto alive = alive_;
    finished_ = true;
    if (onFinished)
        onFinished();
    if (!*alive)
        return;
    if (!(keepInterfaceOpen && multiImage))
        device_.reset();
    if (activeBefore_)
        activeBefore_->activateWindow();
    if (onCancelled)
        onCancelled();
}

void Scanner::openProgress() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A range of 0 to 0 gives Qt's busy indicator, without a percentage.
    auto* dialog = new QProgressDialog(QStringLiteral("Scanning..."), QStringLiteral("Cancel"),
                                       0, 0, QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(appName_);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    connect(dialog, &QProgressDialog::canceled, this, &Scanner::cancel);
    dialog->show();
    progress_ = dialog;
}

void Scanner::cancel() {
    // Only asks the device to stop. The worker still has to return from readImage(), and
    // transferDone() then ends the batch.
    if (busy_ && device_)
        device_->cancel();
}

void Scanner::startTransfer() {
    ScanDevice* device = device_.get();
    // The resolution in effect, for the images of this transfer.
    const auto x = capabilities::resolution(*device, capabilities::Axis::X);
    const auto y = capabilities::resolution(*device, capabilities::Axis::Y);
    // 0 means unknown, and transferDone() then leaves the image's own resolution as it is.
    xDpi_ = x ? x->current : 0;
    yDpi_ = y ? y->current : 0;
    // Cleared before the thread starts, so that a cancel arriving from then on is not wiped out.
    device->clearCancel();
    worker_ = std::thread([this, device] {
        ScanDevice::ReadResult result = device->readImage();
        // Back to the owner's thread; dropped when the object is gone by then.
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)]() mutable { transferDone(std::move(result)); },
            Qt::QueuedConnection);
    });
}

void Scanner::transferDone(ScanDevice::ReadResult result) {
    // Posting this call is the worker's last act, which keeps the wait short. startTransfer()
    // needs worker_ joined, since assigning to a joinable std::thread terminates the program.
    joinWorker();
    using Status = ScanDevice::ReadStatus;
    if (result.status != Status::Done) {
        // A feeder running out of pages after the first one ends the batch normally.
        const bool emptied = result.status == Status::NoDocuments && received_ > 0;
        if (!emptied)
            lastError_ = result.message;
        // A scan the user cancelled needs no word; a failure is explained.
        const QString failure = !emptied && result.status != Status::Cancelled && useInterface
                                    ? QStringLiteral("Scanning stopped: %1.").arg(result.message)
                                    : QString();
        const auto alive = alive_;
        endBatch(!emptied);
        if (*alive && !failure.isEmpty())
            tellUser(failure);
        return;
    }
    ++received_;
    constexpr double kInchesPerMetre = 1000 / 25.4;
    // Qt stores dots per metre, so the resolution is converted and rounded: 150 dpi is 5905.51 per
    // metre and is stored as 5906.
    if (xDpi_ > 0 && yDpi_ > 0) {
        result.image.setDotsPerMeterX(int(xDpi_ * kInchesPerMetre + 0.5));
        result.image.setDotsPerMeterY(int(yDpi_ * kInchesPerMetre + 0.5));
    }
    const auto alive = alive_;
    if (onImageReady)
        onImageReady(result.image);
    if (!*alive)
        return;
    // An imagesToRead of 0 or less sets no limit. With 3, the third image makes received_ equal to
    // it and the batch ends.
    const bool more = multiImage && capabilities::feederInUse(*device_) &&
                      (imagesToRead <= 0 || received_ < imagesToRead);
    if (more)
        startTransfer();
    else
        endBatch(false);
}

void Scanner::endBatch(bool failed) {
    const auto alive = alive_;
    // Cleared before the progress dialog closes: closing a QProgressDialog emits canceled, and
    // cancel() would otherwise pass that on to the device.
    busy_ = false;
    if (progress_)
        progress_->close();
    // With the device's own dialog kept open between scans the device stays open too.
    const bool keep = keepInterfaceOpen && useInterface && multiImage;
    if (device_)
        device_->endBatch();
    if (onFinished)
        onFinished();
    if (!*alive)
        return;
    if (!keep)
        device_.reset();
    finished_ = true;
    if (activeBefore_)
        activeBefore_->activateWindow();
    // Runs after a device error too, not just after the user's Cancel.
    if (failed && onCancelled)
        onCancelled();
}

}  // namespace pixmoor::scan
