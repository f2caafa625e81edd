// The multi-page members of the image box: TIFF and PDF page lists built from the image and
// written as one file, and pages put into or taken out of existing files.
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "imagebox/ZimbrelImpl1/ImageBoxBindings.h"

namespace pixmoor::imagebox {

using namespace com;

// Passes all three arguments unchanged to the image control FImage, so the control decides how
// Page is numbered and which values it accepts. The returned HRESULT is the one Guard gives for
// the lambda. The lambda captures the parameters by reference, so Guard has to run it before this
// method returns.
HRESULT ImageBox::InsertTIF(const QString& Source, const QString& Dest, std::int32_t Page) {
    return Guard([&] { FImage->InsertTIF(Source, Dest, Page); });
}

HRESULT ImageBox::AddToTIF(std::int32_t Page) {
    return Guard([&] { FImage->AddToTIF(Page); });
}

// Takes just a file name, because the pages come from the list AddToTIF has built up. This method
// does not itself call ClearTIF afterwards.
HRESULT ImageBox::WriteTIF(const QString& FileName) {
    return Guard([&] { FImage->WriteTIF(FileName); });
}

HRESULT ImageBox::ClearTIF() {
    return Guard([&] { FImage->ClearTIF(); });
}

// The last argument is a count, not an end page: First 3 with Count 2 reaches the control as 3 and
// 2.
HRESULT ImageBox::DeleteTIF(const QString& Source, const QString& Dest, std::int32_t First,
                            std::int32_t Count) {
    return Guard([&] { FImage->DeleteTIF(Source, Dest, First, Count); });
}

HRESULT ImageBox::AddToPDF(std::int32_t Page) {
    return Guard([&] { FImage->AddToPDF(Page); });
}

HRESULT ImageBox::WritePDF(const QString& FileName) {
    return Guard([&] { FImage->WritePDF(FileName); });
}

HRESULT ImageBox::ClearPDF() {
    return Guard([&] { FImage->ClearPDF(); });
}

HRESULT ImageBox::InsertPDF(const QString& Source, const QString& Dest, std::int32_t Page) {
    return Guard([&] { FImage->InsertPDF(Source, Dest, Page); });
}

// The array is static, so the returned span still has its elements after the function ends.
BindingSpan ImageBoxPagesBindings() {
    static const Binding bindings[] = {
        bind<&ImageBox::InsertTIF>("InsertTIF", akMethod),
        bind<&ImageBox::AddToTIF>("AddToTIF", akMethod),
        bind<&ImageBox::WriteTIF>("WriteTIF", akMethod),
        bind<&ImageBox::ClearTIF>("ClearTIF", akMethod),
        bind<&ImageBox::DeleteTIF>("DeleteTIF", akMethod),
        bind<&ImageBox::AddToPDF>("AddToPDF", akMethod),
        bind<&ImageBox::WritePDF>("WritePDF", akMethod),
        bind<&ImageBox::ClearPDF>("ClearPDF", akMethod),
        bind<&ImageBox::InsertPDF>("InsertPDF", akMethod),
    };
    return bindings;
}

}  // namespace pixmoor::imagebox
