// The scanning members of the image box: devices, capabilities and acquisitions of the image
// control, with the texts marked ANSI passed through the ANSI code page.
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "imagebox/ZimbrelImpl1/ImageBoxBindings.h"

namespace pixmoor::imagebox {

using namespace com;

// Takes no settings of its own: the device, area, resolution and other choices are those already
// held by FImage, so the setters below have to be called first. The HRESULT reports on the guarded
// call and no image is handed back through a parameter.
HRESULT ImageBox::Acquire() {
    return Guard([&] { FImage->Acquire(); });
}

// Read from the control on each call, with no copy of the count kept in this class.
HRESULT ImageBox::Get_TwainDeviceCount(std::int32_t& Value) {
    return Guard([&] { Value = FImage->TwainDeviceCount(); });
}

// The device name passes through Ansi before it reaches the caller's QString, as the application
// name does further down. The index goes to the control unchanged, and its range is not compared
// with TwainDeviceCount here.
HRESULT ImageBox::Get_TwainDeviceName(std::int32_t Index, QString& Value) {
    return Guard([&] { Value = Ansi(FImage->TwainDeviceName(Index)); });
}

// Gives the control's device number as it stands, with no special value of this class's own for
// the case where no device is chosen.
HRESULT ImageBox::Get_CurrentTwainDevice(std::int32_t& Value) {
    return Guard([&] { Value = FImage->CurrentTwainDevice(); });
}

// Chooses a device by number without showing whether the choice took effect. Reading the property
// back asks the control what it now holds.
HRESULT ImageBox::Set_CurrentTwainDevice(std::int32_t Value) {
    return Guard([&] { FImage->SetCurrentTwainDevice(Value); });
}

// The outcome of the selection is in Value, separate from the HRESULT. A false result still leaves
// this method through the normal path, so callers have to test both.
HRESULT ImageBox::SelectTwainDevice(bool& Value) {
    return Guard([&] { Value = FImage->SelectTwainDevice(); });
}

// A snapshot of the control's state at the moment of the call. It can be out of date by the time
// the caller acts on it.
HRESULT ImageBox::Get_TwainConnected(bool& Value) {
    return Guard([&] { Value = FImage->TwainConnected(); });
}

// The control's number is cast straight to the public enum, with no EnumToHost step as in the
// print properties. The two sides therefore have to use the same numeric values.
HRESULT ImageBox::Get_TwainUnits(TxTwainUnits& Value) {
    return Guard([&] { Value = TxTwainUnits(FImage->TwainUnits()); });
}

// The enum is passed without translation, matching the plain cast in the getter. Adding a
// conversion on one side alone would break the round trip.
HRESULT ImageBox::Set_TwainUnits(TxTwainUnits Value) {
    return Guard([&] { FImage->SetTwainUnits(Value); });
}

// UnitType is an input that picks the unit to ask about, and Value receives the answer. Asking
// does not go through Set_TwainUnits, so this layer leaves the current unit alone.
HRESULT ImageBox::Get_TwainUnitsAllowed(TxTwainUnits UnitType, bool& Value) {
    return Guard([&] { Value = FImage->TwainUnitsAllowed(UnitType); });
}

// The control's value is cast to the public enum without remapping, so the numbers must agree on
// both sides.
HRESULT ImageBox::Get_TwainPixelType(TxPixelType& Value) {
    return Guard([&] { Value = TxPixelType(FImage->TwainPixelType()); });
}

// The value is narrowed to eight signed bits before the control sees it, so it must lie between
// -128 and 127 to arrive unchanged. A value of 5 arrives as 5, while 200 does not fit and would
// typically become -56.
HRESULT ImageBox::Set_TwainPixelType(TxPixelType Value) {
    return Guard([&] { FImage->SetTwainPixelType(std::int8_t(Value)); });
}

// Applies the same narrowing as the setter, so a type that is asked about here and then set
// reaches the control as the same number both times.
HRESULT ImageBox::Get_TwainPixelTypeAllowed(TxPixelType PixType, bool& Value) {
    return Guard([&] { Value = FImage->TwainPixelTypeAllowed(std::int8_t(PixType)); });
}

// One figure for resolution, forwarded separately from the XTwainResolution and YTwainResolution
// properties below. How the three affect each other is decided in the control.
HRESULT ImageBox::Get_TwainResolution(double& Value) {
    return Guard([&] { Value = FImage->TwainResolution(); });
}

// The requested resolution is not clamped or rounded to TwainResMin, TwainResMax and TwainResStep
// here. A caller that wants a value inside those limits has to work it out before the call.
HRESULT ImageBox::Set_TwainResolution(double Value) {
    return Guard([&] { FImage->SetTwainResolution(Value); });
}

// The minimum, maximum and step are three separate calls to the control, so they are not read as
// one snapshot. Read them again after changing the device.
HRESULT ImageBox::Get_TwainResMin(double& Value) {
    return Guard([&] { Value = FImage->TwainResMin(); });
}

HRESULT ImageBox::Get_TwainResMax(double& Value) {
    return Guard([&] { Value = FImage->TwainResMax(); });
}

HRESULT ImageBox::Get_TwainResStep(double& Value) {
    return Guard([&] { Value = FImage->TwainResStep(); });
}

// The four edges can be read and written one at a time, each through its own control call. No edge
// is compared with its opposite here, so moving an area edge by edge can pass through intermediate
// states; SetTwainLayout passes all four together.
HRESULT ImageBox::Get_TwainLeft(double& Value) {
    return Guard([&] { Value = FImage->TwainLeft(); });
}

HRESULT ImageBox::Set_TwainLeft(double Value) {
    return Guard([&] { FImage->SetTwainLeft(Value); });
}

HRESULT ImageBox::Get_TwainTop(double& Value) {
    return Guard([&] { Value = FImage->TwainTop(); });
}

HRESULT ImageBox::Set_TwainTop(double Value) {
    return Guard([&] { FImage->SetTwainTop(Value); });
}

HRESULT ImageBox::Get_TwainRight(double& Value) {
    return Guard([&] { Value = FImage->TwainRight(); });
}

HRESULT ImageBox::Set_TwainRight(double Value) {
    return Guard([&] { FImage->SetTwainRight(Value); });
}

HRESULT ImageBox::Get_TwainBottom(double& Value) {
    return Guard([&] { Value = FImage->TwainBottom(); });
}

HRESULT ImageBox::Set_TwainBottom(double Value) {
    return Guard([&] { FImage->SetTwainBottom(Value); });
}

// Reads the flag alone. Acquire in this class does not look at it, so its effect comes from inside
// the control.
HRESULT ImageBox::Get_WaitForAcquire(bool& Value) {
    return Guard([&] { Value = FImage->WaitForAcquire(); });
}

HRESULT ImageBox::Set_WaitForAcquire(bool Value) {
    return Guard([&] { FImage->SetWaitForAcquire(Value); });
}

HRESULT ImageBox::Get_UseTwainInterface(bool& Value) {
    return Guard([&] { Value = FImage->UseTwainInterface(); });
}

// Stores the wish in the control without first asking CanDisableTwainInterface. A caller that
// passes false can query that property beforehand.
HRESULT ImageBox::Set_UseTwainInterface(bool Value) {
    return Guard([&] { FImage->SetUseTwainInterface(Value); });
}

HRESULT ImageBox::Get_ShowTwainProgress(bool& Value) {
    return Guard([&] { Value = FImage->ShowTwainProgress(); });
}

HRESULT ImageBox::Set_ShowTwainProgress(bool Value) {
    return Guard([&] { FImage->SetShowTwainProgress(Value); });
}

// A read-only answer from the control, bound without a put row. It changes nothing about
// UseTwainInterface.
HRESULT ImageBox::Get_CanDisableTwainInterface(bool& Value) {
    return Guard([&] { Value = FImage->CanDisableTwainInterface(); });
}

// Another snapshot of the moment. No member of this class tests it before forwarding a call, so a
// caller that must not overlap operations has to ask for itself.
HRESULT ImageBox::Get_TwainBusy(bool& Value) {
    return Guard([&] { Value = FImage->TwainBusy(); });
}

// The horizontal and vertical figures have separate properties, each with its own limits, so the
// two can be given different values.
HRESULT ImageBox::Get_XTwainResolution(double& Value) {
    return Guard([&] { Value = FImage->XTwainResolution(); });
}

HRESULT ImageBox::Set_XTwainResolution(double Value) {
    return Guard([&] { FImage->SetXTwainResolution(Value); });
}

HRESULT ImageBox::Get_XTwainResMin(double& Value) {
    return Guard([&] { Value = FImage->XTwainResMin(); });
}

HRESULT ImageBox::Get_XTwainResMax(double& Value) {
    return Guard([&] { Value = FImage->XTwainResMax(); });
}

HRESULT ImageBox::Get_XTwainResStep(double& Value) {
    return Guard([&] { Value = FImage->XTwainResStep(); });
}

HRESULT ImageBox::Get_YTwainResolution(double& Value) {
    return Guard([&] { Value = FImage->YTwainResolution(); });
}

// Sets the Y figure alone. Nothing is copied to the X figure, so equal resolutions on both axes
// take two calls.
HRESULT ImageBox::Set_YTwainResolution(double Value) {
    return Guard([&] { FImage->SetYTwainResolution(Value); });
}

HRESULT ImageBox::Get_YTwainResMin(double& Value) {
    return Guard([&] { Value = FImage->YTwainResMin(); });
}

HRESULT ImageBox::Get_YTwainResMax(double& Value) {
    return Guard([&] { Value = FImage->YTwainResMax(); });
}

HRESULT ImageBox::Get_YTwainResStep(double& Value) {
    return Guard([&] { Value = FImage->YTwainResStep(); });
}

// The order is left, right, top, bottom, not the more usual left, top, right, bottom. All four are
// doubles, so the compiler cannot catch a swap: SetTwainLayout(0, 8, 0, 11) means left 0, right 8,
// top 0 and bottom 11, whereas (0, 0, 8, 11) would give a right edge of 0.
HRESULT ImageBox::SetTwainLayout(double Left, double Right, double Top, double Bottom) {
    return Guard([&] { FImage->SetTwainLayout(Left, Right, Top, Bottom); });
}

// Ansi is applied on the way out here and on the way in by the setter, so the text crosses the
// ANSI code page in both directions.
HRESULT ImageBox::Get_TwainAppName(QString& Value) {
    return Guard([&] { Value = Ansi(FImage->TwainAppName()); });
}

// Characters that the ANSI code page cannot represent do not survive this step, so the name read
// back can differ from the one passed in.
HRESULT ImageBox::Set_TwainAppName(const QString& Value) {
    return Guard([&] { FImage->SetTwainAppName(Ansi(Value)); });
}

HRESULT ImageBox::Get_TwainAutoDeskew(bool& Value) {
    return Guard([&] { Value = FImage->TwainAutoDeskew(); });
}

HRESULT ImageBox::Set_TwainAutoDeskew(bool Value) {
    return Guard([&] { FImage->SetTwainAutoDeskew(Value); });
}

HRESULT ImageBox::Get_TwainContrast(double& Value) {
    return Guard([&] { Value = FImage->TwainContrast(); });
}

// Forwarded as given, without comparing it to TwainContrastMin and TwainContrastMax. Brightness is
// handled in the same way with its own three limits.
HRESULT ImageBox::Set_TwainContrast(double Value) {
    return Guard([&] { FImage->SetTwainContrast(Value); });
}

HRESULT ImageBox::Get_TwainContrastMin(double& Value) {
    return Guard([&] { Value = FImage->TwainContrastMin(); });
}

HRESULT ImageBox::Get_TwainContrastMax(double& Value) {
    return Guard([&] { Value = FImage->TwainContrastMax(); });
}

// The step is reported on its own and is not applied by the contrast setter in this class.
HRESULT ImageBox::Get_TwainContrastStep(double& Value) {
    return Guard([&] { Value = FImage->TwainContrastStep(); });
}

HRESULT ImageBox::Get_TwainBrightness(double& Value) {
    return Guard([&] { Value = FImage->TwainBrightness(); });
}

HRESULT ImageBox::Set_TwainBrightness(double Value) {
    return Guard([&] { FImage->SetTwainBrightness(Value); });
}

HRESULT ImageBox::Get_TwainBrightnessMin(double& Value) {
    return Guard([&] { Value = FImage->TwainBrightnessMin(); });
}

HRESULT ImageBox::Get_TwainBrightnessMax(double& Value) {
    return Guard([&] { Value = FImage->TwainBrightnessMax(); });
}

HRESULT ImageBox::Get_TwainBrightnessStep(double& Value) {
    return Guard([&] { Value = FImage->TwainBrightnessStep(); });
}

HRESULT ImageBox::Get_TwainAutoBright(bool& Value) {
    return Guard([&] { Value = FImage->TwainAutoBright(); });
}

// Switches the flag and leaves TwainBrightness as it is at this level. Which of the two wins is up
// to the control.
HRESULT ImageBox::Set_TwainAutoBright(bool Value) {
    return Guard([&] { FImage->SetTwainAutoBright(Value); });
}

// Bound for reading alone, unlike UseADF, which is a choice the caller can write.
HRESULT ImageBox::Get_HasADF(bool& Value) {
    return Guard([&] { Value = FImage->HasADF(); });
}

HRESULT ImageBox::Get_UseADF(bool& Value) {
    return Guard([&] { Value = FImage->UseADF(); });
}

// Does not check HasADF first, so the request reaches the control whatever that property says.
HRESULT ImageBox::Set_UseADF(bool Value) {
    return Guard([&] { FImage->SetUseADF(Value); });
}

HRESULT ImageBox::Get_TwainMultiImage(bool& Value) {
    return Guard([&] { Value = FImage->TwainMultiImage(); });
}

HRESULT ImageBox::Set_TwainMultiImage(bool Value) {
    return Guard([&] { FImage->SetTwainMultiImage(Value); });
}

// Has no setter, in contrast to TwainImagesToRead, which is the number a caller can choose.
HRESULT ImageBox::Get_TwainPageCount(std::int32_t& Value) {
    return Guard([&] { Value = FImage->TwainPageCount(); });
}

HRESULT ImageBox::Get_TwainImagesToRead(std::int32_t& Value) {
    return Guard([&] { Value = FImage->TwainImagesToRead(); });
}

// Passes the count on unchanged, including zero and negative numbers. Any special meaning of such
// values belongs to the control.
HRESULT ImageBox::Set_TwainImagesToRead(std::int32_t Value) {
    return Guard([&] { FImage->SetTwainImagesToRead(Value); });
}

// The answer is an integer and is not reduced to true or false here, so callers should not treat
// it as a bool that is either 0 or 1. TwainDuplexEnabled is the on or off switch.
HRESULT ImageBox::Get_TwainDuplexSupported(std::int32_t& Value) {
    return Guard([&] { Value = FImage->TwainDuplexSupported(); });
}

HRESULT ImageBox::Get_TwainDuplexEnabled(bool& Value) {
    return Guard([&] { Value = FImage->TwainDuplexEnabled(); });
}

// Independent of the query above: support is not tested before the flag is forwarded.
HRESULT ImageBox::Set_TwainDuplexEnabled(bool Value) {
    return Guard([&] { FImage->SetTwainDuplexEnabled(Value); });
}

HRESULT ImageBox::Get_TwainThreshold(double& Value) {
    return Guard([&] { Value = FImage->TwainThreshold(); });
}

HRESULT ImageBox::Set_TwainThreshold(double Value) {
    return Guard([&] { FImage->SetTwainThreshold(Value); });
}

// Width and height limits come from two separate calls and are passed on with no unit conversion,
// so read both under the same TwainUnits setting.
HRESULT ImageBox::Get_TwainMaxWidth(double& Value) {
    return Guard([&] { Value = FImage->TwainMaxWidth(); });
}

HRESULT ImageBox::Get_TwainMaxHeight(double& Value) {
    return Guard([&] { Value = FImage->TwainMaxHeight(); });
}

// Forwards the request without reading TwainBusy or TwainConnected first, so the moment for
// unloading is the caller's choice.
HRESULT ImageBox::UnloadTwain() {
    return Guard([&] { FImage->UnloadTwain(); });
}

// Asks the control afresh on each call, so a result kept from earlier says nothing certain about
// the present.
HRESULT ImageBox::Get_ADFLoaded(bool& Value) {
    return Guard([&] { Value = FImage->ADFLoaded(); });
}

HRESULT ImageBox::Get_KeepTwainInterfaceOpen(bool& Value) {
    return Guard([&] { Value = FImage->KeepTwainInterfaceOpen(); });
}

HRESULT ImageBox::Set_KeepTwainInterfaceOpen(bool Value) {
    return Guard([&] { FImage->SetKeepTwainInterfaceOpen(Value); });
}

// Cast directly to the public enum like the unit and pixel type, which ties the enum's numbers to
// those of the control.
HRESULT ImageBox::Get_TwainFileFormat(TxTwainFileFormat& Value) {
    return Guard([&] { Value = TxTwainFileFormat(FImage->TwainFileFormat()); });
}

// Does not consult TwainFileFormatAllowed, so a caller that needs to know beforehand asks that
// property first.
HRESULT ImageBox::Set_TwainFileFormat(TxTwainFileFormat Value) {
    return Guard([&] { FImage->SetTwainFileFormat(Value); });
}

// FileType is the format being asked about and is passed as it is, without the narrowing used for
// pixel types. The stored format is not changed by this layer.
HRESULT ImageBox::Get_TwainFileFormatAllowed(TxTwainFileFormat FileType, bool& Value) {
    return Guard([&] { Value = FImage->TwainFileFormatAllowed(FileType); });
}

HRESULT ImageBox::Get_TwainFileTransferSupported(bool& Value) {
    return Guard([&] { Value = FImage->TwainFileTransferSupported(); });
}

// The path is forwarded as a QString without Ansi. The format is not a parameter here and is not
// derived from the name in this method, so set TwainFileFormat before the call.
HRESULT ImageBox::AcquireToFile(const QString& FileName) {
    return Guard([&] { FImage->AcquireToFile(FileName); });
}
// Publishes the scanning members by name for the code that looks them up. The member pointers are
// checked by the compiler but the text names are not, so a misspelt name would build and simply be
// published as written.
BindingSpan ImageBoxTwainBindings() {
    // Rows for indexed or queried properties such as TwainDeviceName and TwainUnitsAllowed use
    // akGet although they take an input as well as the output. akMethod marks the actions, for
    // example Acquire and SetTwainLayout. A new writable property needs an akGet and an akPut row
    // under the same name.
    static const Binding bindings[] = {
        bind<&ImageBox::Acquire>("Acquire", akMethod),
        bind<&ImageBox::Get_TwainDeviceCount>("TwainDeviceCount", akGet),
        bind<&ImageBox::Get_TwainDeviceName>("TwainDeviceName", akGet),
        bind<&ImageBox::Get_CurrentTwainDevice>("CurrentTwainDevice", akGet),
        bind<&ImageBox::Set_CurrentTwainDevice>("CurrentTwainDevice", akPut),
        bind<&ImageBox::SelectTwainDevice>("SelectTwainDevice", akMethod),
        bind<&ImageBox::Get_TwainConnected>("TwainConnected", akGet),
        bind<&ImageBox::Get_TwainUnits>("TwainUnits", akGet),
        bind<&ImageBox::Set_TwainUnits>("TwainUnits", akPut),
        bind<&ImageBox::Get_TwainUnitsAllowed>("TwainUnitsAllowed", akGet),
        bind<&ImageBox::Get_TwainPixelType>("TwainPixelType", akGet),
        bind<&ImageBox::Set_TwainPixelType>("TwainPixelType", akPut),
        bind<&ImageBox::Get_TwainPixelTypeAllowed>("TwainPixelTypeAllowed", akGet),
        bind<&ImageBox::Get_TwainResolution>("TwainResolution", akGet),
        bind<&ImageBox::Set_TwainResolution>("TwainResolution", akPut),
        bind<&ImageBox::Get_TwainResMin>("TwainResMin", akGet),
        bind<&ImageBox::Get_TwainResMax>("TwainResMax", akGet),
        bind<&ImageBox::Get_TwainResStep>("TwainResStep", akGet),
        bind<&ImageBox::Get_TwainLeft>("TwainLeft", akGet),
        bind<&ImageBox::Set_TwainLeft>("TwainLeft", akPut),
        bind<&ImageBox::Get_TwainTop>("TwainTop", akGet),
        bind<&ImageBox::Set_TwainTop>("TwainTop", akPut),
        bind<&ImageBox::Get_TwainRight>("TwainRight", akGet),
        bind<&ImageBox::Set_TwainRight>("TwainRight", akPut),
        bind<&ImageBox::Get_TwainBottom>("TwainBottom", akGet),
        bind<&ImageBox::Set_TwainBottom>("TwainBottom", akPut),
        bind<&ImageBox::Get_WaitForAcquire>("WaitForAcquire", akGet),
        bind<&ImageBox::Set_WaitForAcquire>("WaitForAcquire", akPut),
        bind<&ImageBox::Get_UseTwainInterface>("UseTwainInterface", akGet),
        bind<&ImageBox::Set_UseTwainInterface>("UseTwainInterface", akPut),
        bind<&ImageBox::Get_ShowTwainProgress>("ShowTwainProgress", akGet),
        bind<&ImageBox::Set_ShowTwainProgress>("ShowTwainProgress", akPut),
        bind<&ImageBox::Get_CanDisableTwainInterface>("CanDisableTwainInterface", akGet),
        bind<&ImageBox::Get_TwainBusy>("TwainBusy", akGet),
        bind<&ImageBox::Get_XTwainResolution>("XTwainResolution", akGet),
        bind<&ImageBox::Set_XTwainResolution>("XTwainResolution", akPut),
        bind<&ImageBox::Get_XTwainResMin>("XTwainResMin", akGet),
        bind<&ImageBox::Get_XTwainResMax>("XTwainResMax", akGet),
        bind<&ImageBox::Get_XTwainResStep>("XTwainResStep", akGet),
        bind<&ImageBox::Get_YTwainResolution>("YTwainResolution", akGet),
        bind<&ImageBox::Set_YTwainResolution>("YTwainResolution", akPut),
        bind<&ImageBox::Get_YTwainResMin>("YTwainResMin", akGet),
        bind<&ImageBox::Get_YTwainResMax>("YTwainResMax", akGet),
        bind<&ImageBox::Get_YTwainResStep>("YTwainResStep", akGet),
        bind<&ImageBox::SetTwainLayout>("SetTwainLayout", akMethod),
        bind<&ImageBox::Get_TwainAppName>("TwainAppName", akGet),
        bind<&ImageBox::Set_TwainAppName>("TwainAppName", akPut),
        bind<&ImageBox::Get_TwainAutoDeskew>("TwainAutoDeskew", akGet),
        bind<&ImageBox::Set_TwainAutoDeskew>("TwainAutoDeskew", akPut),
        bind<&ImageBox::Get_TwainContrast>("TwainContrast", akGet),
        bind<&ImageBox::Set_TwainContrast>("TwainContrast", akPut),
        bind<&ImageBox::Get_TwainContrastMin>("TwainContrastMin", akGet),
        bind<&ImageBox::Get_TwainContrastMax>("TwainContrastMax", akGet),
        bind<&ImageBox::Get_TwainContrastStep>("TwainContrastStep", akGet),
        bind<&ImageBox::Get_TwainBrightness>("TwainBrightness", akGet),
        bind<&ImageBox::Set_TwainBrightness>("TwainBrightness", akPut),
        bind<&ImageBox::Get_TwainBrightnessMin>("TwainBrightnessMin", akGet),
        bind<&ImageBox::Get_TwainBrightnessMax>("TwainBrightnessMax", akGet),
        bind<&ImageBox::Get_TwainBrightnessStep>("TwainBrightnessStep", akGet),
        bind<&ImageBox::Get_TwainAutoBright>("TwainAutoBright", akGet),
        bind<&ImageBox::Set_TwainAutoBright>("TwainAutoBright", akPut),
        bind<&ImageBox::Get_HasADF>("HasADF", akGet),
        bind<&ImageBox::Get_UseADF>("UseADF", akGet),
        bind<&ImageBox::Set_UseADF>("UseADF", akPut),
        bind<&ImageBox::Get_TwainMultiImage>("TwainMultiImage", akGet),
        bind<&ImageBox::Set_TwainMultiImage>("TwainMultiImage", akPut),
        bind<&ImageBox::Get_TwainPageCount>("TwainPageCount", akGet),
        bind<&ImageBox::Get_TwainImagesToRead>("TwainImagesToRead", akGet),
        bind<&ImageBox::Set_TwainImagesToRead>("TwainImagesToRead", akPut),
        bind<&ImageBox::Get_TwainDuplexSupported>("TwainDuplexSupported", akGet),
        bind<&ImageBox::Get_TwainDuplexEnabled>("TwainDuplexEnabled", akGet),
        bind<&ImageBox::Set_TwainDuplexEnabled>("TwainDuplexEnabled", akPut),
        bind<&ImageBox::Get_TwainThreshold>("TwainThreshold", akGet),
        bind<&ImageBox::Set_TwainThreshold>("TwainThreshold", akPut),
        bind<&ImageBox::Get_TwainMaxWidth>("TwainMaxWidth", akGet),
        bind<&ImageBox::Get_TwainMaxHeight>("TwainMaxHeight", akGet),
        bind<&ImageBox::UnloadTwain>("UnloadTwain", akMethod),
        bind<&ImageBox::Get_ADFLoaded>("ADFLoaded", akGet),
        bind<&ImageBox::Get_KeepTwainInterfaceOpen>("KeepTwainInterfaceOpen", akGet),
        bind<&ImageBox::Set_KeepTwainInterfaceOpen>("KeepTwainInterfaceOpen", akPut),
        bind<&ImageBox::Get_TwainFileFormat>("TwainFileFormat", akGet),
        bind<&ImageBox::Set_TwainFileFormat>("TwainFileFormat", akPut),
        bind<&ImageBox::Get_TwainFileFormatAllowed>("TwainFileFormatAllowed", akGet),
        bind<&ImageBox::Get_TwainFileTransferSupported>("TwainFileTransferSupported", akGet),
        bind<&ImageBox::AcquireToFile>("AcquireToFile", akMethod),
    };
    // The span refers to the static array above, so callers can keep it after this function
    // returns, and repeated calls describe the same rows.
    return bindings;
}

}  // namespace pixmoor::imagebox
