// Printing the basket (to a PDF file standing in for the printer): one dialog for every row,
// Cancel, a stop between pages, the settings read back, edit mode; and the work image that the
// generators load through the window, with the task basket up to the selected row.
#include "batch/baskets/MainWindowBaskets.h"
#include "controls/splitter/Splitter.h"
#include "core/errors/frmStatus.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "imagebox/icPrinters/icPrinters.h"
#include "imagebox/zmImage/TzmImage.h"
#include "platform/app/TempFolder.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/OutputFixtures.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QTest>
#include <QTimer>

namespace pixmoor::test {
namespace {

class PrintBasketTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        window_->show();
        QTest::qWait(100);
        pdf_ = dir_.file("printer.pdf");
        imagebox::Printer().SetPdfOutput(pdf_);
        // Every job replaces the printer's file: each one is taken away as it appears, and the
        // loop yields once per page, so none is lost.
        collector_.setInterval(0);
        QObject::connect(&collector_, &QTimer::timeout, [this] { collect(); });
        collector_.start();
    }
    void TearDown() override {
        collector_.stop();
        imagebox::Printer().SetPdfOutput(QString());
        close(window_);
        MainWindowTest::TearDown();
    }

    void collect() {
        const QString job = dir_.file(QStringLiteral("job%1.pdf").arg(jobs_.size()));
        if (QFile::rename(pdf_, job))
            jobs_ << job;
    }
    // The pages printed since the last call.
    int pages() {
        collect();
        int total = 0;
        for (const QString& job : jobs_) {
            total += output::pdfPages(job);
            QFile::remove(job);
        }
        jobs_.clear();
        return total;
    }
    // The print dialog of the preview box: confirms with `scale` percent, or cancels.
    void answerPrintDialog(imagebox::ImageBox& box, bool print, double scale = 100) {
        box.Control().SetPrintDialog([this, print, scale](imagebox::TzmPrintSettings& s, const auto&, auto) {
            ++dialogs_;
            s.SetPrintScale(scale);
            return print;
        });
    }
    void fillBasket(int rows) {
        for (int k = 0; k < rows; ++k)
            output::addToBasket(*window_, preview::writeJpeg(dir_.file(QStringLiteral("p%1.jpg").arg(k)), 40, 30, 90, k));
    }

    std::unique_ptr<frmMain> window_;
    QString pdf_;
    QTimer collector_;
    QStringList jobs_;
    int dialogs_ = 0;
};

TEST_F(PrintBasketTest, OneDialogPrintsEveryRowAndItsChoicesAreKept) {
    fillBasket(3);
    answerPrintDialog(window_->ibMain->box(), true, 50);
    window_->subPrintBasket();
    EXPECT_EQ(dialogs_, 1);
    EXPECT_EQ(pages(), 3);
    EXPECT_DOUBLE_EQ(gPrint.PrintScale, 50);
    EXPECT_FALSE(frmStatus::isLoaded());
    // The preview shows the last printed row.
    EXPECT_EQ(window_->ibMain->Tag(), dir_.file("p2.jpg"));

    answerPrintDialog(window_->ibMain->box(), false, 75);
    window_->subPrintBasket();
    EXPECT_EQ(dialogs_, 2);
    EXPECT_EQ(pages(), 0);
    EXPECT_DOUBLE_EQ(gPrint.PrintScale, 50);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

TEST_F(PrintBasketTest, AStopDuringAPageEndsTheJobAfterIt) {
    fillBasket(3);
    answerPrintDialog(window_->ibMain->box(), true);
    frmStatus& status = frmStatus::instance(window_.get());
    QObject::connect(status.pbQueue, &QProgressBar::valueChanged, [](int value) {
        if (value == 2)
            modMain::gblnStopProcess = -1;
    });
    window_->subPrintBasket();
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    EXPECT_FALSE(frmStatus::isLoaded());
}

TEST_F(PrintBasketTest, InEditModeTheBasketPrintsBesideTheEditSnapshots) {
    fillBasket(2);
    window_->subPreviewItem(window_->lvPages->listItems().Item(1));
    MainWindowBaskets& shared = frmMainBaskets();
    shared.gvarOriginalImage = QByteArray("original snapshot");
    shared.gvarConfirmedImage = QByteArray("confirmed snapshot");
    window_->splView->setLeftOrTopControl(nullptr);
    window_->splMain->setLeftOrTopControl(nullptr);
    ASSERT_EQ(window_->fncArrangement(), 0);
    answerPrintDialog(window_->ibTemp->box(), true, 80);
    window_->subPrintBasket();
    EXPECT_EQ(dialogs_, 1);
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(shared.gvarOriginalImage.bytes(), "original snapshot");
    EXPECT_EQ(shared.gvarConfirmedImage, "confirmed snapshot");
    EXPECT_EQ(window_->ibMain->Tag(), dir_.file("p0.jpg"));
    EXPECT_DOUBLE_EQ(gPrint.PrintScale, 80);
}

// The task basket: mirror, invert, flip; only the rows up to the selected one apply.
TEST_F(PrintBasketTest, WorkImageLoadsByExtensionAndAppliesTheTasksUpToTheSelectedRow) {
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    const QString png = dir_.file("mark.PNG");
    ASSERT_TRUE(picture.save(png, "PNG"));
    const std::pair<int, const char*> tasks[] = {{4, "0"}, {59, ""}, {4, "1"}};
    for (const auto& [id, p1] : tasks) {
        const ui::ListItemPtr row = window_->lvEditBatch->listItems().Add(0, {}, QString::number(id));
        row->setSubItems(1, QString::fromLatin1(p1));
        window_->lvEdit->listItems().Add(0, {}, QStringLiteral("task"));
    }
    window_->lvEdit->listItems().Item(1)->setSelected(true);
    window_->lvEdit->setSelectedItem(window_->lvEdit->listItems().Item(1));
    frmMainBaskets().glngEditMode = 0;

    std::uint8_t process = 1;
    ASSERT_TRUE(window_->fncGeneric_LoadFiles(png, process));
    const QImage mirrored = window_->ibTemp->Picture()->image();
    EXPECT_EQ(mirrored.pixel(7, 0), qRgb(255, 0, 0));
    EXPECT_EQ(mirrored.pixel(0, 0), qRgb(255, 255, 255));

    process = 0;
    ASSERT_TRUE(window_->fncGeneric_LoadFiles(png, process));
    EXPECT_EQ(window_->ibTemp->Picture()->image().pixel(0, 0), qRgb(255, 0, 0));

    // A file the box does not read goes through the loading pipeline; nothing readable: False.
    writeAll(dir_.file("flat.ppm"), QByteArray("P6\n2 1\n255\n") + QByteArray("\x10\x20\x30\x40\x50\x60", 6));
    ASSERT_TRUE(window_->fncGeneric_LoadFiles(dir_.file("flat.ppm"), process));
    EXPECT_EQ(window_->ibTemp->ImageWidth(), 2);
    writeAll(dir_.file("broken.jpg"), "not a picture");
    EXPECT_FALSE(window_->fncGeneric_LoadFiles(dir_.file("broken.jpg"), process));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

}  // namespace
}  // namespace pixmoor::test
