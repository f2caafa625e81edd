/*
 * Drives the printing side of ImageBox through late-bound calls by name, using dispatchGet,
 * dispatchPut and dispatchCall. One test checks how names resolve and which put values are taken;
 * the other prints an image to a PDF and reads the page back with pdfinfo, which has to be
 * installed. Each test builds its own box, but the printer behind Printer() is shared, so a PDF
 * path set on it outlives the box until it is cleared.
 */
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "imagebox/icPrinters/icPrinters.h"
#include "platform/app/TempFolder.h"
#include "platform/com/Dispatch.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::com;

namespace {

Variant get(ImageBox& box, const char* name) {
    Variant value;
    EXPECT_EQ(dispatchGet(box, QString::fromLatin1(name), value), S_OK) << name;
    return value;
}

void put(ImageBox& box, const char* name, Variant value) {
    EXPECT_EQ(dispatchPut(box, QString::fromLatin1(name), std::move(value)), S_OK) << name;
}

}  // namespace

TEST(PrintDispatch, NamesPutRulesAndCaptions) {
    ImageBox box;
    std::vector<DispId> ids;
    EXPECT_EQ(box.GetIDsOfNames({QStringLiteral("PrintSource")}, ids), DISP_E_UNKNOWNNAME);
    // Names match without regard to case, so the all-lowercase spelling finds PrintPaperSource.
    ASSERT_EQ(box.GetIDsOfNames({QStringLiteral("printpapersource")}, ids), S_OK);
    EXPECT_EQ(ids.at(0), 320);

    put(box, "PrintPaperSource", std::int32_t(4));
    // A put of 0 still answers S_OK, as put() expects, yet the stored 4 stays. Copies of -1 are
    // dropped the same way and leave 1.
    put(box, "PrintPaperSource", std::int32_t(0));
    EXPECT_EQ(get(box, "PrintPaperSource"), Variant(std::int32_t(4)));
    put(box, "PrintCopies", std::int32_t(-1));
    EXPECT_EQ(get(box, "PrintCopies"), Variant(std::int32_t(1)));

    // Positions put in inches are kept in centimetres.
    put(box, "PrintUnits", std::int32_t(puInch));
    put(box, "PrintLeft", 1.0);
    EXPECT_DOUBLE_EQ(box.Control().PrintSettings().LeftCm, 2.54);
    put(box, "PrintUnits", std::int32_t(pucm));
    EXPECT_EQ(get(box, "PrintLeft"), Variant(2.54));

    EXPECT_EQ(get(box, "PDS_Landscape"), Variant(QStringLiteral("&Landscape")));
    put(box, "PDS_Cancel", QStringLiteral("Abbrechen"));
    EXPECT_EQ(box.Control().PreviewCaption(TzmImage::PDS_Cancel), QStringLiteral("Abbrechen"));
    // A cleared caption reads back as the null string; the default text does not return.
    put(box, "PDS_Cancel", QString());
    EXPECT_EQ(get(box, "PDS_Cancel"), Variant::nullString());

    Variant name;
    EXPECT_EQ(dispatchGet(box, QStringLiteral("PrinterName"), name, {std::int32_t(-1)}), S_OK);
    EXPECT_EQ(name, Variant::nullString());  // no such printer: the empty name
}

TEST(PrintDispatch, PrintImageWritesOnePagePdf) {
    const QString pdf = pixmoor::app::TempFolder::path() + QStringLiteral("/dispatch.pdf");
    Printer().SetPdfOutput(pdf);
    ImageBox box;
    Variant result;
    EXPECT_EQ(dispatchCall(box, QStringLiteral("PrintImage"), {}, &result), S_OK);
    EXPECT_EQ(result, Variant(std::int32_t(0)));  // no image

    ASSERT_EQ(
        dispatchCall(box, QStringLiteral("NewImage"), {std::int32_t(1000), std::int32_t(500)}),
        S_OK);
    put(box, "XDPI", std::int32_t(100));
    put(box, "YDPI", std::int32_t(100));
    // With the dialog on, the call would wait for a user to confirm.
    put(box, "UsePrintDialog", false);
    put(box, "PrintPaperSize", std::int32_t(11));
    put(box, "PrintFit", true);
    ASSERT_EQ(dispatchCall(box, QStringLiteral("PrintImage"), {}, &result), S_OK);
    EXPECT_EQ(result, Variant(std::int32_t(1)));
    // Fitted to the width of A5 (148 mm) from 254 mm at the image's 100 dpi.
    const Variant scale = get(box, "PrintScale");
    // get<double>() can come back empty, so the test stops here before the next line dereferences
    // it.
    ASSERT_TRUE(scale.get<double>());
    EXPECT_NEAR(*scale.get<double>(), 148 * 100 / 254.0, 0.1);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("(A5)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pages:           1"))) << text.toStdString();

    // The put itself succeeds. The bad index is refused when printing, and the error arrives as
    // DISP_E_EXCEPTION with its text in ExcepInfo.
    put(box, "PrinterIndex", std::int32_t(-2));
    ExcepInfo failure;
    EXPECT_EQ(dispatchCall(box, QStringLiteral("PrintImage"), {}, &result, &failure),
              DISP_E_EXCEPTION);
    EXPECT_EQ(failure.Description, QStringLiteral("Printer index out of range"));
    Printer().SetPdfOutput(QString());
}
