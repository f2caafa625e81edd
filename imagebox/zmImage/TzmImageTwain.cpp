// Scanning members of the image control: the scanner connection, device capabilities, and
// acquisitions whose images become the control's image.
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/zmImage/TzmImage.h"
#include "platform/scan/ScanCapabilities.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace pixmoor::imagebox {

namespace caps = scan::capabilities;

namespace {

// Everything but tsBrightness maps to "contrast", so callers must sort out the resolution settings
// before they ask.
const char* SettingOption(TzmImage::TTwainSetting setting) {
    return setting == TzmImage::tsBrightness ? "brightness" : "contrast";
}

}  // namespace

// Makes the scanner connection on first need and hands it the settings collected in the control so
// far. With relist, an existing connection has its device list refreshed; a new one is not
// refreshed again. FTwain may still be null afterwards, in design mode or when create() gives
// nothing, so callers test it. A failed attempt is repeated on the next call.
void TzmImage::EnsureTwain(bool relist) {
    if (FTwain) {
        if (relist)
            FTwain->refreshSources();
        return;
    }
    if (FDesignMode)
        return;
    FTwain = scan::Scanner::create();
    if (!FTwain)
        return;
    FTwain->useInterface = FUseTwainInterface;
    FTwain->keepInterfaceOpen = FKeepTwainInterfaceOpen;
    FTwain->showProgress = FShowTwainProgress;
    // The callbacks hold a plain pointer to the control, so the connection must not outlive it.
    FTwain->onImageReady = [this](const QImage& image) { TwainImageReady(image); };
    // The event is looked up when the callback runs, so a handler assigned or removed after the
    // connection was made still counts.
    FTwain->onCancelled = [this] {
        if (OnAcquireCancel)
            OnAcquireCancel();
    };
    FTwain->onFinished = [this] {
        if (OnAcquireFinish)
            OnAcquireFinish();
    };
    FTwain->setCurrentSource(FCurrentTwainDevice);
    FTwain->setAppName(FTwainAppName);
    FTwain->setUseFeeder(FUseADF);
    FTwain->multiImage = FTwainMultiImage;
    FTwain->imagesToRead = FTwainImagesToRead;
    FTwainCreated = true;
}

// The capability getters come through here, so merely reading a value can create the connection.
// The single setters below use FTwain directly instead and do nothing while there is no
// connection.
scan::ScanDevice* TzmImage::TwainDevice() {
    EnsureTwain();
    return FTwain ? FTwain->device() : nullptr;
}

// Runs once for each image the scanner delivers, and each one replaces the image before it. A
// caller that wants all pages of a batch has to take them in OnAcquire.
void TzmImage::TwainImageReady(const QImage& received) {
    auto image = NewBitmap();
    image->Assign(received);
    image->DetectColorFormat();
    // Must come before ReplaceImage, while the old image and its scroll position are still there.
    SaveScrollPos();
    // The new image came from no file, so the name of the previous one must not stay with it.
    FLastFileName.clear();
    ReplaceImage(std::move(image));
    Invalidate();
    // Raised last, so the handler already sees the scanned image in the control.
    if (OnAcquire)
        OnAcquire();
}

// Devices ------------------------------------------------------------------------------------

bool TzmImage::SelectTwainDevice() {
    EnsureTwain(true);
    if (!FTwain || !FTwain->selectSource())
        return false;
    // FTwain is tested again in case the connection was dropped while selectSource ran.
    if (FTwain)
        FCurrentTwainDevice = FTwain->currentSource();
    return true;
}

std::int32_t TzmImage::TwainDeviceCount() {
    EnsureTwain(true);
    return FTwain ? FTwain->sourceCount() : 0;
}

// Each call refreshes the device list, as TwainDeviceCount does. An index taken from an earlier
// count fits only while the set of devices stays the same.
QString TzmImage::TwainDeviceName(std::int32_t index) {
    EnsureTwain(true);
    return FTwain ? FTwain->sourceName(index) : QString();
}

// Does not create a connection: without one it gives the stored choice, which EnsureTwain will
// apply later.
std::int32_t TzmImage::CurrentTwainDevice() const {
    return FTwain ? FTwain->currentSource() : FCurrentTwainDevice;
}

void TzmImage::SetCurrentTwainDevice(std::int32_t value) {
    EnsureTwain(true);
    const std::int32_t count = FTwain ? FTwain->sourceCount() : 0;
    // With two devices -1, 0 and 1 are accepted. Without a connection the count is 0, so only -1
    // passes. Other values, and changes while the scanner is busy, are ignored without an error.
    if (value < -1 || value >= count || (FTwain && FTwain->busy()))
        return;
    FCurrentTwainDevice = value;
    if (FTwain)
        FTwain->setCurrentSource(value);
}

// Counts as connected when a device is already open or when device() yields one. Like the getters,
// it may create the connection just to answer.
bool TzmImage::TwainConnected() {
    EnsureTwain();
    return FTwain && (FTwain->isOpen() || FTwain->device());
}

bool TzmImage::TwainBusy() {
    EnsureTwain();
    return FTwain && FTwain->busy();
}

// Settings handed to the connection ------------------------------------------------------------

void TzmImage::SetUseTwainInterface(bool value) {
    // The control's field is set in either case. It is what EnsureTwain hands to a connection made
    // later, for instance after UnloadTwain; the setters that follow work the same way.
    FUseTwainInterface = value;
    if (FTwain)
        FTwain->useInterface = value;
}

void TzmImage::SetKeepTwainInterfaceOpen(bool value) {
    FKeepTwainInterfaceOpen = value;
    if (FTwain)
        FTwain->keepInterfaceOpen = value;
}

void TzmImage::SetShowTwainProgress(bool value) {
    FShowTwainProgress = value;
    if (FTwain)
        FTwain->showProgress = value;
}

void TzmImage::SetTwainMultiImage(bool value) {
    FTwainMultiImage = value;
    if (FTwain)
        FTwain->multiImage = value;
}

void TzmImage::SetTwainImagesToRead(std::int32_t value) {
    // Negative counts become 0, and the connection gets this corrected value, not the one passed
    // in.
    FTwainImagesToRead = value < 0 ? 0 : value;
    if (FTwain)
        FTwain->imagesToRead = FTwainImagesToRead;
}

QString TzmImage::TwainAppName() const {
    return FTwain ? FTwain->appName() : FTwainAppName;
}

void TzmImage::SetTwainAppName(const QString& value) {
    FTwainAppName = value;
    if (FTwain)
        FTwain->setAppName(value);
}

// With an open and idle device the answer is the real feeder state, which can differ from what was
// asked for. Otherwise, also during a scan, it is the stored wish. The dereference relies on
// device() being non-null while isOpen() is true.
bool TzmImage::UseADF() const {
    if (FTwain && FTwain->isOpen() && !FTwain->busy())
        return FTwain->useFeeder() && caps::feederInUse(*FTwain->device());
    return FUseADF;
}

void TzmImage::SetUseADF(bool value) {
    FUseADF = value;
    if (FTwain) {
        // Called for its effect, with the result dropped; it has to come before setUseFeeder.
        FTwain->device();  // the feeder is chosen on the device itself
        FTwain->setUseFeeder(value);
    }
}

// Capabilities -------------------------------------------------------------------------------

bool TzmImage::CanDisableTwainInterface() {
    // Devices are always driven without a dialog of their own.
    return TwainDevice() != nullptr;
}

// The units belong to the connection and have no field in the control, so UnloadTwain loses them.
// Layout sides and physical sizes are read and written in these units, so the same number means
// another length after a change.
std::int32_t TzmImage::TwainUnits() {
    return TwainDevice() ? FTwain->units : caps::unUnknown;
}

// Units that the device does not allow are ignored, and the old ones stay in force.
void TzmImage::SetTwainUnits(std::int32_t value) {
    if (FTwain && FTwain->device() && caps::unitsAllowed(*FTwain->device(), value))
        FTwain->units = value;
}

bool TzmImage::TwainUnitsAllowed(std::int32_t unitType) {
    scan::ScanDevice* device = TwainDevice();
    return device && caps::unitsAllowed(*device, unitType);
}

std::int32_t TzmImage::TwainPixelType() {
    scan::ScanDevice* device = TwainDevice();
    return device ? caps::pixelType(*device) : caps::ptUnknown;
}

// Passes the value on without asking TwainPixelTypeAllowed; callers who need certainty ask that
// first.
void TzmImage::SetTwainPixelType(std::int32_t value) {
    if (FTwain && FTwain->device())
        caps::setPixelType(*FTwain->device(), value);
}

bool TzmImage::TwainPixelTypeAllowed(std::int32_t pixType) {
    scan::ScanDevice* device = TwainDevice();
    return device && caps::pixelTypeAllowed(*device, pixType);
}

double TzmImage::TwainSettingValue(TTwainSetting setting, TTwainLimit limit) {
    const bool tone = setting == tsBrightness || setting == tsContrast;
    // The answer when nothing is known: 0 for the current brightness or contrast, -1 for their
    // limits and for everything about resolution. A current contrast of 0 may therefore be a real
    // value or an unknown one, while tlMin without a device gives -1.
    const double unknown = tone && limit == tlCurrent ? 0 : -1;
    scan::ScanDevice* device = TwainDevice();
    if (!device)
        return unknown;
    std::optional<caps::NumberRange> range;
    if (tone)
        range = caps::range(*device, SettingOption(setting));
    else
        range = caps::resolution(*device, setting == tsYResolution ? caps::Axis::Y : caps::Axis::X);
    if (!range)
        return unknown;
    switch (limit) {
        case tlCurrent: return range->current;
        case tlMin: return range->min;
        case tlMax: return range->max;
        default: return range->step;
    }
}

void TzmImage::SetTwainSetting(TTwainSetting setting, double value) {
    scan::ScanDevice* device = FTwain ? FTwain->device() : nullptr;
    if (!device)
        return;
    switch (setting) {
        case tsResolution: caps::setResolution(*device, value); break;
        case tsXResolution: caps::setResolution(*device, caps::Axis::X, value); break;
        case tsYResolution: caps::setResolution(*device, caps::Axis::Y, value); break;
        // Only brightness and contrast may arrive here, since SettingOption knows no other names.
        default: device->setNumber(SettingOption(setting), value); break;
    }
}

namespace {

double LayoutSide(scan::Scanner* twain, scan::ScanDevice* device, caps::Side side) {
    // A side that the device does not report comes back as 0, which cannot be told from a frame
    // edge at the origin.
    return device ? caps::layoutSide(*device, side, twain->units).value_or(0) : 0;
}

void SetLayoutSide(scan::Scanner* twain, caps::Side side, double value) {
    if (scan::ScanDevice* device = twain ? twain->device() : nullptr)
        caps::setLayoutSide(*device, side, twain->units, value);
}

}  // namespace

double TzmImage::TwainLeft() {
    return LayoutSide(FTwain.get(), TwainDevice(), caps::Side::Left);
}

double TzmImage::TwainTop() {
    return LayoutSide(FTwain.get(), TwainDevice(), caps::Side::Top);
}

double TzmImage::TwainRight() {
    return LayoutSide(FTwain.get(), TwainDevice(), caps::Side::Right);
}

double TzmImage::TwainBottom() {
    return LayoutSide(FTwain.get(), TwainDevice(), caps::Side::Bottom);
}

void TzmImage::SetTwainLeft(double value) {
    SetLayoutSide(FTwain.get(), caps::Side::Left, value);
}

void TzmImage::SetTwainTop(double value) {
    SetLayoutSide(FTwain.get(), caps::Side::Top, value);
}

void TzmImage::SetTwainRight(double value) {
    SetLayoutSide(FTwain.get(), caps::Side::Right, value);
}

void TzmImage::SetTwainBottom(double value) {
    SetLayoutSide(FTwain.get(), caps::Side::Bottom, value);
}

void TzmImage::SetTwainLayout(double left, double right, double top, double bottom) {
    // The four setters do not create a connection themselves, so without this call the layout
    // would be dropped on first use.
    EnsureTwain();
    // The near sides first, so that a frame moved wholly beyond the old one is accepted.
    SetTwainLeft(left);
    SetTwainTop(top);
    SetTwainRight(right);
    SetTwainBottom(bottom);
}

double TzmImage::TwainMaxWidth() {
    scan::ScanDevice* device = TwainDevice();
    // Given in the connection's current units; -1 means no device or no reported size.
    return device ? caps::physicalSize(*device, caps::Axis::X, FTwain->units).value_or(-1) : -1;
}

double TzmImage::TwainMaxHeight() {
    scan::ScanDevice* device = TwainDevice();
    return device ? caps::physicalSize(*device, caps::Axis::Y, FTwain->units).value_or(-1) : -1;
}

bool TzmImage::TwainAutoBright() {
    // The scanner layer names no automatic-brightness switch.
    TwainDevice();
    return false;
}

void TzmImage::SetTwainAutoBright(bool) {}

// Gives the current threshold, or -1 when there is no device or it has no such range.
double TzmImage::TwainThreshold() {
    scan::ScanDevice* device = TwainDevice();
    const auto range = device ? caps::range(*device, "threshold") : std::nullopt;
    return range ? range->current : -1;
}

void TzmImage::SetTwainThreshold(double value) {
    if (scan::ScanDevice* device = FTwain ? FTwain->device() : nullptr)
        device->setNumber("threshold", value);
}

bool TzmImage::TwainAutoDeskew() {
    scan::ScanDevice* device = TwainDevice();
    // Reported only for a device with a feeder. The setter makes no such test, so on a device
    // without one the switch can be set and still read as false.
    return device && caps::hasFeeder(*device) && caps::flag(*device, "swdeskew").value_or(false);
}

void TzmImage::SetTwainAutoDeskew(bool value) {
    if (scan::ScanDevice* device = FTwain ? FTwain->device() : nullptr)
        device->setNumber("swdeskew", value ? 1 : 0);
}

bool TzmImage::HasADF() {
    scan::ScanDevice* device = TwainDevice();
    return device && caps::hasFeeder(*device);
}

bool TzmImage::ADFLoaded() {
    scan::ScanDevice* device = TwainDevice();
    // False can mean an empty feeder as well as a device that does not report its paper.
    return device && caps::flag(*device, "page-loaded").value_or(false);
}

std::int32_t TzmImage::TwainDuplexSupported() {
    scan::ScanDevice* device = TwainDevice();
    return device ? caps::duplexSupport(*device) : 0;
}

bool TzmImage::TwainDuplexEnabled() {
    scan::ScanDevice* device = TwainDevice();
    return device && caps::duplexEnabled(*device);
}

void TzmImage::SetTwainDuplexEnabled(bool value) {
    if (scan::ScanDevice* device = FTwain ? FTwain->device() : nullptr)
        caps::setDuplexEnabled(*device, value);
}

std::int32_t TzmImage::TwainPageCount() {
    EnsureTwain();
    return FTwain ? FTwain->pageCount() : 0;
}

std::int32_t TzmImage::TwainFileFormat() {
    EnsureTwain();
    return tfUnknown;
}

void TzmImage::SetTwainFileFormat(std::int32_t) {
    // No device offers transfer to a file here, so there is no format to choose.
}

bool TzmImage::TwainFileFormatAllowed(std::int32_t) {
    EnsureTwain();
    return false;
}

bool TzmImage::TwainFileTransferSupported() {
    EnsureTwain();
    return false;
}

// Acquisition --------------------------------------------------------------------------------

void TzmImage::Acquire() {
    EnsureTwain();
    // Without FWaitForAcquire the call returns once the scan has started, and the images arrive
    // later through TwainImageReady.
    if (!FTwain || !FTwain->acquire() || !FWaitForAcquire)
        return;
    // The control, or its connection, may go away in an event handler meanwhile.
    const std::weak_ptr<bool> alive = FLifeToken;
    // A plain pointer kept to recognise the connection, not to own it. If FTwain is reset or
    // replaced, the comparison fails and the wait ends before the old pointer is used. The order
    // of the three tests matters: control, connection, then finished().
    scan::Scanner* const twain = FTwain.get();
    while (!alive.expired() && FTwain.get() == twain && !twain->finished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TzmImage::AcquireToFile(const QString&) {
    EnsureTwain();
    // The error is raised only when a connection exists; without one the call does nothing.
    if (FTwain)
        throw EImageBoxError(QStringLiteral("The scanner cannot transfer images to a file"));
}

void TzmImage::UnloadTwain() {
    // The settings stay in the control's fields, so the next member that needs a scanner gets a
    // new connection with the same choices. A wait in Acquire ends as well.
    FTwain.reset();
    FTwainCreated = false;
}

}  // namespace pixmoor::imagebox
