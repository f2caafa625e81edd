/*
 * Wraps QPrinter in a shared printer object that takes numeric paper and bin codes and prints an
 * image into a given rectangle. A printer is first chosen by index or left at the default;
 * RefreshPrinterSettings then creates the QPrinter on which the title, orientation, copies, paper
 * and page measurements work. PrintPage comes last and runs a whole painting session for one
 * image.
 */
#include "imagebox/icPrinters/icPrinters.h"

#include "imagebox/icBitmap/icErrors.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <utility>

namespace pixmoor::imagebox {

namespace icPrinters {
// The index is the Windows paper code that SetPaperSize takes, such as 9 for A4, so the empty
// names must stay to keep later entries in place.
const char* const PaperSizeNames[12] = {"(Printer Default)",
                                        "Letter 8.5\" x 11\"",
                                        "",
                                        "Tabloid 11\" x 17\"",
                                        "",
                                        "Legal 8.5\" x 14\"",
                                        "Statement 5.5\" x 8.5\"",
                                        "Executive 7.25\" x 10.5\"",
                                        "A3 297mm x 420mm",
                                        "A4 210mm x 297mm",
                                        "",
                                        "A5 148mm x 210mm"};
}  // namespace icPrinters

namespace {

// Windows bin codes and the paper sources Qt names after them.
constexpr std::array<std::pair<std::int32_t, QPrinter::PaperSource>, 13> kBins{{
    {1, QPrinter::OnlyOne},
    {2, QPrinter::Lower},
    {3, QPrinter::Middle},
    {4, QPrinter::Manual},
    {5, QPrinter::Envelope},
    {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},
    {8, QPrinter::Tractor},
    {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat},
    {11, QPrinter::LargeCapacity},
    {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
}};

}  // namespace

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

const QStringList& TPrinter::Printers() {
    if (!FListRead) {
        // A flag marks the list as read, so even an empty list is not queried again and indexes
        // keep their meaning between calls.
        FPrinters = QPrinterInfo::availablePrinterNames();
        FListRead = true;
    }
    return FPrinters;
}

void TPrinter::SetPrinterIndex(std::int32_t index) {
    if (index < -1 || index >= Printers().size())
        throw EImageBoxError(QStringLiteral("Printer index out of range"));
    // -1 stands for the default printer. An existing QPrinter is not changed; the index takes
    // effect at the next RefreshPrinterSettings.
    FIndex = index;
}

std::int32_t TPrinter::ListedIndex() {
    if (FIndex >= 0)
        return FIndex;
    // indexOf gives -1 when the default printer is not in the list.
    return std::int32_t(Printers().indexOf(QPrinterInfo::defaultPrinterName()));
}

QPrinter& TPrinter::Require() const {
    if (!FPrinter)
        throw EImageBoxError(QStringLiteral("There is no default printer currently selected"));
    return *FPrinter;
}

// Builds a fresh QPrinter and stores it only at the end, so a throw leaves the former one in use.
// Title, orientation, copies and paper set earlier belong to the old object and must be set again.
void TPrinter::RefreshPrinterSettings() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!FPdfOutput.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(FPdfOutput);
        // A PDF page has no unprintable margin: the printable area is the whole paper.
        printer->setFullPage(true);
    } else {
        const QString name =
            FIndex >= 0 ? Printers().at(FIndex) : QPrinterInfo::defaultPrinterName();
        if (name.isEmpty())
            throw EImageBoxError(QStringLiteral("There is no default printer currently selected"));
        printer->setPrinterName(name);
    }
    FPrinter = std::move(printer);
}

void TPrinter::SetTitle(const QString& title) {
    Require().setDocName(title);
}

void TPrinter::SetOrientation(std::int32_t orientation) {
    Require().setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrinter::SetCopies(std::int32_t copies) {
    Require().setCopyCount(std::max(copies, 1));
}

int TPrinter::Resolution() const {
    if (!FPrinter)
        return 0;
    int dpi = FPrinter->resolution();
    // Without a usable resolution the highest supported one is taken; a result of 0 means there is
    // none.
    if (dpi <= 0) {
        const QList<int> listed = FPrinter->supportedResolutions();
        if (!listed.isEmpty())
            dpi = *std::max_element(listed.begin(), listed.end());
    }
    return std::max(dpi, 0);
}

void TPrinter::SetPaperSize(std::int32_t code) {
    if (code <= 0 || !FPrinter)
        return;
    // QPageSize::id reads the number as a Windows paper code and returns Custom for one it does
    // not know; the current size then stays.
    const QPageSize::PageSizeId id = QPageSize::id(int(code));
    if (id != QPageSize::Custom)
        FPrinter->setPageSize(QPageSize(id));
}

void TPrinter::SetPaperSource(std::int32_t code) {
    if (code <= 0 || !FPrinter)
        return;
    // Windows leaves bin codes from 256 up to the printer driver.
    if (code >= 256) {
        FPrinter->setPaperSource(QPrinter::CustomSource);
        return;
    }
    const auto bin = std::find_if(kBins.begin(), kBins.end(),
                                  [code](const auto& entry) { return entry.first == code; });
    // Codes missing from kBins, such as 12, leave the source unchanged.
    if (bin != kBins.end())
        FPrinter->setPaperSource(bin->second);
}

int TPrinter::PageWidth() const {
    return Require().pageRect(QPrinter::DevicePixel).toRect().width();
}

int TPrinter::PageHeight() const {
    return Require().pageRect(QPrinter::DevicePixel).toRect().height();
}

bool TPrinter::Landscape() const {
    return Require().pageLayout().orientation() == QPageLayout::Landscape;
}

void TPrinter::PrintPage(const QImage& image, const QRect& target) {
    QPainter painter;
    // begin starts the print job and end closes it, so each call is a job of its own.
    if (!painter.begin(&Require()))
        throw EImageBoxError(QStringLiteral("Printing failed"));
    PrintBitmapDIB(painter, target.x(), target.y(), image, target.height(), target.width());
    painter.end();
}

TPrinter& Printer() {
    static TPrinter printer;
    return printer;
}

// Height comes before width here, the reverse of QRect; drawImage stretches the image to fill the
// rectangle.
void PrintBitmapDIB(QPainter& painter, int x, int y, const QImage& image, int height, int width) {
    painter.drawImage(QRect(x, y, width, height), image);
}

}  // namespace pixmoor::imagebox
