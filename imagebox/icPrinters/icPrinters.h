#pragma once

// The process-wide printer: the list of installed printers (built on first use), the chosen
// printer, its page settings for one job, and the one-page document the image is drawn on.
// Paper size and paper source are the Windows device-mode codes, mapped onto Qt's page
// sizes and paper sources. A PDF output file, when set, receives the job instead of a
// printer.

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QPainter;
class QPrinter;

namespace pixmoor::imagebox {

namespace icPrinters {
// Names of paper size codes 0 ... 11 ("" where the code has none).
extern const char* const PaperSizeNames[12];
}  // namespace icPrinters

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Names of the installed printers, read once for the life of the process.
    const QStringList& Printers();
    // -1: the default printer. Fails with "Printer index out of range" outside the list.
    void SetPrinterIndex(std::int32_t index);
    std::int32_t PrinterIndex() const { return FIndex; }
    // Position of the selected printer in the list (for index -1, of the default printer);
    // -1 when it is not listed.
    std::int32_t ListedIndex();
    // Jobs go to this PDF file instead of a printer while it is not empty.
    void SetPdfOutput(const QString& fileName) { FPdfOutput = fileName; }
    const QString& PdfOutput() const { return FPdfOutput; }

    // Starts afresh from the chosen printer's default settings.
    void RefreshPrinterSettings();
    void SetTitle(const QString& title);
    // poPortrait 0, poLandscape 1.
    void SetOrientation(std::int32_t orientation);
    void SetCopies(std::int32_t copies);
    // Dots per inch of the job; 0 without a printer.
    int Resolution() const;
    // Codes of 0 or less, and codes without a known page size or bin, change nothing.
    void SetPaperSize(std::int32_t code);
    void SetPaperSource(std::int32_t code);
    // Printable area in device pixels.
    int PageWidth() const;
    int PageHeight() const;
    // The printer's own orientation is landscape.
    bool Landscape() const;

    // Prints `image` stretched into `target` (device pixels) as a one-page document.
    void PrintPage(const QImage& image, const QRect& target);

    QPrinter* Device() { return FPrinter.get(); }

private:
    QPrinter& Require() const;

    bool FListRead = false;
    QStringList FPrinters;
    std::int32_t FIndex = -1;
    QString FPdfOutput;
    std::unique_ptr<QPrinter> FPrinter;
};

// The printer shared by every image box.
TPrinter& Printer();

// Draws the whole image stretched into the rectangle (x, y, width, height).
void PrintBitmapDIB(QPainter& painter, int x, int y, const QImage& image, int height, int width);

}  // namespace pixmoor::imagebox
