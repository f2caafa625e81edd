// Starting and ending the scanner library, and its device list.
#include "platform/scan/ScanSession.h"

#include <sane/sane.h>

#include <algorithm>
#include <mutex>

namespace pixmoor::scan {

namespace {

// Guards the count together with the start and end of the library, so one session's sane_exit
// cannot run during another's sane_init.
std::mutex gLibraryMutex;
int gLibraryUsers = 0;

}  // namespace

std::shared_ptr<ScanSession> ScanSession::open() {
    std::lock_guard lock(gLibraryMutex);
    if (gLibraryUsers == 0) {
        SANE_Int version = 0;
        // A failed start leaves the count at 0, and the next open() tries again.
        if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
            return nullptr;
    }
    ++gLibraryUsers;
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<ScanSession>(new ScanSession);
}

ScanSession::~ScanSession() {
    std::lock_guard lock(gLibraryMutex);
    if (--gLibraryUsers == 0)
        sane_exit();
}

std::vector<ScanDeviceInfo> ScanSession::devices() const {
    std::vector<ScanDeviceInfo> result;
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return result;
    // The library owns this null-terminated list and may replace it at the next call, so the
    // strings are copied out. A null field becomes an empty string.
    for (int i = 0; list[i]; ++i) {
        const SANE_Device* d = list[i];
        result.push_back({QString::fromUtf8(d->name ? d->name : ""),
                          QString::fromUtf8(d->vendor ? d->vendor : ""),
                          QString::fromUtf8(d->model ? d->model : ""),
                          QString::fromUtf8(d->type ? d->type : "")});
    }
    return result;
}

std::vector<QString> displayNames(const std::vector<ScanDeviceInfo>& devices) {
    std::vector<QString> labels;
    labels.reserve(devices.size());
    for (const ScanDeviceInfo& d : devices) {
        const QString label = (d.vendor + QLatin1Char(' ') + d.model).trimmed();
        labels.push_back(label.isEmpty() ? d.name : label);
    }
    std::vector<QString> names = labels;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // Counts in labels, which stays unchanged while names is rewritten: two entries "X" named
        // test:0 and test:1 become "X (test:0)" and "X (test:1)". An entry whose label is already
        // its device name gets no suffix.
        const auto same = std::count(labels.begin(), labels.end(), labels[i]);
        if (same > 1 && labels[i] != devices[i].name)
            names[i] = labels[i] + QStringLiteral(" (") + devices[i].name + QLatin1Char(')');
    }
    return names;
}

}  // namespace pixmoor::scan
