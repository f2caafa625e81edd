// The printing members of the image box and the captions of its Print Preview dialog.
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "imagebox/ZimbrelImpl1/ImageBoxBindings.h"

namespace pixmoor::imagebox {

using namespace com;

// Two results come back and a caller needs both: the HRESULT is Guard's, while Value holds the
// number the control's own PrintImage returned. If the control's call throws, the assignment is
// not reached and Value keeps what the caller had in it.
HRESULT ImageBox::PrintImage(std::int32_t& Value) {
    return Guard([&] { Value = FImage->PrintImage(); });
}

// The control's number goes through EnumToHost before it is cast to the public enum. The cast
// alone would just relabel the raw number, so the order of the two steps matters.
HRESULT ImageBox::Get_PrintOrientation(TxPrinterOrientation& Value) {
    return Guard(
        [&] { Value = TxPrinterOrientation(EnumToHost(FImage->PrintOrientation(), false)); });
}

// Mirror of the getter: EnumFromHost turns the caller's value into the control's form. Change both
// directions together, or a value written here may be read back as a different orientation.
HRESULT ImageBox::Set_PrintOrientation(TxPrinterOrientation Value) {
    return Guard([&] { FImage->SetPrintOrientation(EnumFromHost(Value)); });
}

// The double is handed on as the control reports it. No unit conversion takes place here, and the
// same holds for PrintTop.
HRESULT ImageBox::Get_PrintLeft(double& Value) {
    return Guard([&] { Value = FImage->PrintLeft(); });
}

HRESULT ImageBox::Set_PrintLeft(double Value) {
    return Guard([&] { FImage->SetPrintLeft(Value); });
}

HRESULT ImageBox::Get_PrintTop(double& Value) {
    return Guard([&] { Value = FImage->PrintTop(); });
}

HRESULT ImageBox::Set_PrintTop(double Value) {
    return Guard([&] { FImage->SetPrintTop(Value); });
}

// The index is passed through in both directions with no offset added, so it follows the control's
// own numbering.
HRESULT ImageBox::Get_PrinterIndex(std::int32_t& Value) {
    return Guard([&] { Value = FImage->PrinterIndex(); });
}

HRESULT ImageBox::Set_PrinterIndex(std::int32_t Value) {
    return Guard([&] { FImage->SetPrinterIndex(Value); });
}

// Follows the same route as PrintOrientation, through EnumToHost and then the cast.
HRESULT ImageBox::Get_PrintUnits(TxPrintUnits& Value) {
    return Guard([&] { Value = TxPrintUnits(EnumToHost(FImage->PrintUnits(), false)); });
}

// Forwards the unit alone. PrintLeft and PrintTop are not read or rewritten here, so any effect on
// them is up to the control.
HRESULT ImageBox::Set_PrintUnits(TxPrintUnits Value) {
    return Guard([&] { FImage->SetPrintUnits(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_UsePrintDialog(bool& Value) {
    return Guard([&] { Value = FImage->UsePrintDialog(); });
}

HRESULT ImageBox::Set_UsePrintDialog(bool Value) {
    return Guard([&] { FImage->SetUsePrintDialog(Value); });
}

HRESULT ImageBox::Get_PrintCopies(std::int32_t& Value) {
    return Guard([&] { Value = FImage->PrintCopies(); });
}

HRESULT ImageBox::Set_PrintCopies(std::int32_t Value) {
    return Guard([&] { FImage->SetPrintCopies(Value); });
}

// Passed on as a plain factor with no rounding or limits applied in this layer.
HRESULT ImageBox::Get_PrintScale(double& Value) {
    return Guard([&] { Value = FImage->PrintScale(); });
}

HRESULT ImageBox::Set_PrintScale(double Value) {
    return Guard([&] { FImage->SetPrintScale(Value); });
}

HRESULT ImageBox::Get_PrintFit(bool& Value) {
    return Guard([&] { Value = FImage->PrintFit(); });
}

// Sets this one flag and leaves PrintScale and PrintCentre untouched at this level. How the three
// combine on paper is settled by the control.
HRESULT ImageBox::Set_PrintFit(bool Value) {
    return Guard([&] { FImage->SetPrintFit(Value); });
}

HRESULT ImageBox::Get_PrintCentre(bool& Value) {
    return Guard([&] { Value = FImage->PrintCentre(); });
}

HRESULT ImageBox::Set_PrintCentre(bool Value) {
    return Guard([&] { FImage->SetPrintCentre(Value); });
}

// The title travels as a QString in both directions, without the Ansi step that the scanner texts
// go through.
HRESULT ImageBox::Get_PrintTitle(QString& Value) {
    return Guard([&] { Value = FImage->PrintTitle(); });
}

HRESULT ImageBox::Set_PrintTitle(const QString& Value) {
    return Guard([&] { FImage->SetPrintTitle(Value); });
}

// The paper size is a bare integer, not one of the translated enums, so no EnumToHost call is
// needed. PrintPaperSource works the same way.
HRESULT ImageBox::Get_PrintPaperSize(std::int32_t& Value) {
    return Guard([&] { Value = FImage->PrintPaperSize(); });
}

HRESULT ImageBox::Set_PrintPaperSize(std::int32_t Value) {
    return Guard([&] { FImage->SetPrintPaperSize(Value); });
}

// There is no setter for the count, so the table below binds the name for reading alone.
HRESULT ImageBox::Get_PrinterCount(std::int32_t& Value) {
    return Guard([&] { Value = FImage->PrinterCount(); });
}

// An indexed property: Index is the input and Value the output. The index goes to the control as
// given and is not compared with PrinterCount here.
HRESULT ImageBox::Get_PrinterName(std::int32_t Index, QString& Value) {
    return Guard([&] { Value = FImage->PrinterName(Index); });
}

// The control's yes or no answer lands in Value. A false answer is not turned into an error code
// here, so a caller that looks at the HRESULT alone would miss a printer that was not selected.
HRESULT ImageBox::SelectPrinterByName(const QString& Name, bool& Value) {
    return Guard([&] { Value = FImage->SelectPrinterByName(Name); });
}

HRESULT ImageBox::Get_PrintPaperSource(std::int32_t& Value) {
    return Guard([&] { Value = FImage->PrintPaperSource(); });
}

HRESULT ImageBox::Set_PrintPaperSource(std::int32_t Value) {
    return Guard([&] { FImage->SetPrintPaperSource(Value); });
}

namespace {

// Builds the read binding for one dialog caption. The caption is a template argument, so every
// caption gets its own instance of Get_PDS and needs no caption argument at run time. For example,
// captionGet with C::PDS_Title and the name "PDS_Title" binds the Title instance of Get_PDS under
// that name with akGet.
template <TzmImage::TPreviewCaption Which>
Binding captionGet(const char* name) {
    return bind<&ImageBox::Get_PDS<Which>>(name, akGet);
}

// The write counterpart of captionGet. The enumerator and the text name are given separately and
// nothing checks that they agree, so a mismatched pair would compile and set a different caption
// from the one named.
template <TzmImage::TPreviewCaption Which>
Binding captionPut(const char* name) {
    return bind<&ImageBox::Set_PDS<Which>>(name, akPut);
}

}  // namespace

// Publishes the printing members by name. A readable and writable property takes two rows with the
// same name, told apart by akGet and akPut.
BindingSpan ImageBoxPrintBindings() {
    using C = TzmImage::TPreviewCaption;
    // The local static is filled on the first call and reused by later ones. A new caption needs
    // both a captionGet and a captionPut row to be readable and writable.
    static const Binding bindings[] = {
        bind<&ImageBox::PrintImage>("PrintImage", akMethod),
        bind<&ImageBox::Get_PrintOrientation>("PrintOrientation", akGet),
        bind<&ImageBox::Set_PrintOrientation>("PrintOrientation", akPut),
        bind<&ImageBox::Get_PrintLeft>("PrintLeft", akGet),
        bind<&ImageBox::Set_PrintLeft>("PrintLeft", akPut),
        bind<&ImageBox::Get_PrintTop>("PrintTop", akGet),
        bind<&ImageBox::Set_PrintTop>("PrintTop", akPut),
        bind<&ImageBox::Get_PrinterIndex>("PrinterIndex", akGet),
        bind<&ImageBox::Set_PrinterIndex>("PrinterIndex", akPut),
        bind<&ImageBox::Get_PrintUnits>("PrintUnits", akGet),
        bind<&ImageBox::Set_PrintUnits>("PrintUnits", akPut),
        bind<&ImageBox::Get_UsePrintDialog>("UsePrintDialog", akGet),
        bind<&ImageBox::Set_UsePrintDialog>("UsePrintDialog", akPut),
        bind<&ImageBox::Get_PrintCopies>("PrintCopies", akGet),
        bind<&ImageBox::Set_PrintCopies>("PrintCopies", akPut),
        bind<&ImageBox::Get_PrintScale>("PrintScale", akGet),
        bind<&ImageBox::Set_PrintScale>("PrintScale", akPut),
        bind<&ImageBox::Get_PrintFit>("PrintFit", akGet),
        bind<&ImageBox::Set_PrintFit>("PrintFit", akPut),
        bind<&ImageBox::Get_PrintCentre>("PrintCentre", akGet),
        bind<&ImageBox::Set_PrintCentre>("PrintCentre", akPut),
        bind<&ImageBox::Get_PrintTitle>("PrintTitle", akGet),
        bind<&ImageBox::Set_PrintTitle>("PrintTitle", akPut),
        bind<&ImageBox::Get_PrintPaperSize>("PrintPaperSize", akGet),
        bind<&ImageBox::Set_PrintPaperSize>("PrintPaperSize", akPut),
        bind<&ImageBox::Get_PrinterCount>("PrinterCount", akGet),
        bind<&ImageBox::Get_PrinterName>("PrinterName", akGet),
        bind<&ImageBox::SelectPrinterByName>("SelectPrinterByName", akMethod),
        bind<&ImageBox::Get_PrintPaperSource>("PrintPaperSource", akGet),
        bind<&ImageBox::Set_PrintPaperSource>("PrintPaperSource", akPut),
        captionGet<C::PDS_Title>("PDS_Title"),
        captionPut<C::PDS_Title>("PDS_Title"),
        captionGet<C::PDS_Printer>("PDS_Printer"),
        captionPut<C::PDS_Printer>("PDS_Printer"),
        captionGet<C::PDS_Paper>("PDS_Paper"),
        captionPut<C::PDS_Paper>("PDS_Paper"),
        captionGet<C::PDS_Orientation>("PDS_Orientation"),
        captionPut<C::PDS_Orientation>("PDS_Orientation"),
        captionGet<C::PDS_Portrait>("PDS_Portrait"),
        captionPut<C::PDS_Portrait>("PDS_Portrait"),
        captionGet<C::PDS_Landscape>("PDS_Landscape"),
        captionPut<C::PDS_Landscape>("PDS_Landscape"),
        captionGet<C::PDS_PaperDefault>("PDS_PaperDefault"),
        captionPut<C::PDS_PaperDefault>("PDS_PaperDefault"),
        captionGet<C::PDS_Position>("PDS_Position"),
        captionPut<C::PDS_Position>("PDS_Position"),
        captionGet<C::PDS_Left>("PDS_Left"),
        captionPut<C::PDS_Left>("PDS_Left"),
        captionGet<C::PDS_Top>("PDS_Top"),
        captionPut<C::PDS_Top>("PDS_Top"),
        captionGet<C::PDS_Units>("PDS_Units"),
        captionPut<C::PDS_Units>("PDS_Units"),
        captionGet<C::PDS_Copies>("PDS_Copies"),
        captionPut<C::PDS_Copies>("PDS_Copies"),
        captionGet<C::PDS_Scale>("PDS_Scale"),
        captionPut<C::PDS_Scale>("PDS_Scale"),
        captionGet<C::PDS_Fit>("PDS_Fit"),
        captionPut<C::PDS_Fit>("PDS_Fit"),
        captionGet<C::PDS_Centre>("PDS_Centre"),
        captionPut<C::PDS_Centre>("PDS_Centre"),
        captionGet<C::PDS_Print>("PDS_Print"),
        captionPut<C::PDS_Print>("PDS_Print"),
        captionGet<C::PDS_Cancel>("PDS_Cancel"),
        captionPut<C::PDS_Cancel>("PDS_Cancel"),
    };
    // Returning a view of the array works because static storage outlives the call; an automatic
    // array would leave the span dangling.
    return bindings;
}

}  // namespace pixmoor::imagebox
