#pragma once

#include "platform/scan/ScanDevice.h"
#include "platform/scan/ScanSession.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

class QDialog;
class QProgressDialog;
class QWidget;

namespace pixmoor::scan {

// The scanning connection of one image control: the device list, the chosen device (opened
// when first needed), the settings the control hands over, and acquisitions. Images are read
// by a worker thread, one at a time; everything else, and every callback, happens on the
// thread that owns the object, from its event loop.
class Scanner : public QObject {
    Q_OBJECT
public:
    // nullptr when the scanner library cannot start.
    static std::unique_ptr<Scanner> create();
    // Stops a running acquisition (waiting for the worker) and closes the device.
    ~Scanner() override;

    // Devices, in the library's order.
    void refreshSources();
    int sourceCount() const { return int(sources_.size()); }
    QString sourceName(int index) const;
    int currentSource() const { return current_; }
    // -1 closes the device and chooses none; an index outside the list is ignored, and so is
    // any change during an acquisition.
    void setCurrentSource(int index);
    // Lets the user pick a device from the list: true when one was picked (it is then
    // current). With no device the user is told so, and false.
    bool selectSource();
    bool selecting() const { return selecting_; }

    // The identity handed to devices: at most 32 characters of the name.
    const QString& appName() const { return appName_; }
    void setAppName(const QString& name) { appName_ = name.left(32); }

    // Settings of the acquisition.
    bool useInterface = true;
    bool keepInterfaceOpen = false;
    bool showProgress = false;
    bool multiImage = false;
    int imagesToRead = 0;
    bool useFeeder() const { return useFeeder_; }
    // Also switches the open device's source.
    void setUseFeeder(bool use);

    // The chosen device, opened when needed; nullptr when none is chosen, it does not open, or
    // an acquisition is using it.
    ScanDevice* device();
    bool isOpen() const { return device_ != nullptr; }
    // The unit of the scan frame values (capabilities::Units), inches on each opening.
    int units = 0;

    // Starts an acquisition: false when nothing started (no device, or it does not open); the
    // acquisition then counts as finished. With `useInterface` the device's settings dialog
    // comes first (its settings remembered per device); its Cancel scans nothing and ends
    // the acquisition as a device closed by the user does: onFinished, then onCancelled.
    // Images arrive through onImageReady; the end of the batch raises onFinished, and then
    // onCancelled when the last transfer failed or was cancelled. With `useInterface` a device
    // that cannot be opened and a scan that fails are explained to the user in a message.
    bool acquire();
    void cancel();
    bool busy() const { return busy_; }
    bool finished() const { return finished_; }
    int imagesReceived() const { return received_; }
    // Images received by the last acquisition when it was a multi-image one, else 0.
    int pageCount() const { return countPages_ ? received_ : 0; }
    const QString& lastError() const { return lastError_; }

    std::function<void(const QImage&)> onImageReady;
    std::function<void()> onCancelled;
    std::function<void()> onFinished;

private:
    explicit Scanner(std::shared_ptr<ScanSession> session);
    // The device's settings dialog: true for "Scan". Cancel puts the device's settings back.
    bool confirmSettings();
    // Ends an acquisition that the user cancelled before any transfer.
    void endUnstarted();
    void tellUser(const QString& message) const;
    void startTransfer();
    void transferDone(ScanDevice::ReadResult result);
    void endBatch(bool failed);
    void openProgress();
    void joinWorker();

    std::shared_ptr<ScanSession> session_;
    std::vector<ScanDeviceInfo> sources_;
    QStringList names_;
    int current_ = -1;
    bool selecting_ = false;
    QString appName_;
    bool useFeeder_ = false;
    std::unique_ptr<ScanDevice> device_;
    std::thread worker_;
    bool busy_ = false;
    bool finished_ = true;
    int received_ = 0;
    bool countPages_ = false;
    double xDpi_ = 0;
    double yDpi_ = 0;
    QString lastError_;
    QPointer<QWidget> activeBefore_;
    QPointer<QProgressDialog> progress_;
    QPointer<QDialog> settings_;
    // Expires with the object: callbacks may destroy it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pixmoor::scan
