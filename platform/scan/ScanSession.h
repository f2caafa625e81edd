#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace pixmoor::scan {

// One device as the scanner library lists it.
struct ScanDeviceInfo {
    QString name;    // what opens it ("test:0", "epson2:libusb:001:004")
    QString vendor;
    QString model;
    QString type;
};

// The scanner library, started for as long as one session object lives (sessions share one
// start of the library; the last one to go ends it). Not thread-safe: use it from one thread.
class ScanSession {
public:
    // nullptr when the library cannot start.
    static std::shared_ptr<ScanSession> open();
    ~ScanSession();
    ScanSession(const ScanSession&) = delete;
    ScanSession& operator=(const ScanSession&) = delete;

    // Asks the library for its devices now (local and network ones).
    std::vector<ScanDeviceInfo> devices() const;

private:
    ScanSession() = default;
};

// The name shown for a device: vendor and model, with the device name added where another
// listed device has the same vendor and model.
std::vector<QString> displayNames(const std::vector<ScanDeviceInfo>& devices);

}  // namespace pixmoor::scan
