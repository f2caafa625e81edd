// The thumbnail page builder: checks, pages, titles and the thumbnails merged cell by cell.
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/modBitmapPro.h"
#include "controls/theme/ThemeProvider.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/errors/RunReport.h"
#include "core/jobs/DeferredMessages.h"
#include "core/jobs/JobWorkers.h"
#include "core/jobs/OrderedJob.h"
#include "generators/AlbumValues.h"
#include "generators/frmPrintThumbnails.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/OleFont.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Strings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pixmoor {
namespace {

constexpr std::int32_t kThumbnailInBox = 2;

// A failed member of an image box: its error text under the box's failure number.
void pagesChecked(com::HRESULT hr) {
    if (hr >= 0)
        return;
    const auto info = com::GetErrorInfo();
    throw vb::Err(kImageBoxFailure, info ? info->Description : QStringLiteral("Unexpected failure"));
}

// A number field's text as a whole number; 0 when it holds none.
std::int32_t pagesNumber(const QLineEdit* field) {
    try {
        return vb::CLng(field->text());
    } catch (const vb::Err&) {
        return 0;
    }
}

// The title font and colour of `label` on a box, in the order bold, italic, underline,
// strikethrough, name; then the pen colour and the size. Returns the title's height.
std::int16_t pagesTitleFont(imagebox::ImageBox& box, const QLabel& label, std::int32_t colour,
                            const QString& title) {
    com::OleFontPtr font;
    pagesChecked(box.Get_TextFont(font));
    const QFont& f = label.font();
    pagesChecked(font->Set_Bold(f.bold()));
    pagesChecked(font->Set_Italic(f.italic()));
    pagesChecked(font->Set_Underline(f.underline()));
    pagesChecked(font->Set_Strikethrough(f.strikeOut()));
    pagesChecked(font->Set_Name(f.family()));
    pagesChecked(box.Set_PenColor(com::OleColor{std::uint32_t(colour)}));
    pagesChecked(font->Set_Size(f.pointSizeF()));
    std::int32_t height = 0;
    pagesChecked(box.Get_TextHeight(title, height));
    return vb::CInt(double(height));
}

// The thumbnails of the basket rows, made on the worker pool in basket order ahead of the
// rows that place them; with one worker each is made when it is taken.
class ThumbnailsMade {
public:
    ThumbnailsMade(const ui::ListView& basket, int rows, std::int32_t width, std::int32_t height,
                   std::uint32_t backColour)
        : load_(boundService(batchServices().LoadPic, "modBitmapPro.LoadPic")),
          width_(width),
          height_(height),
          backColour_(backColour) {
        for (int k = 1; k <= rows; ++k)
            paths_ << basket.listItems().Item(k)->Tag();
        job_.emplace(int(paths_.size()), fncJobWorkers(paths_.size()),
                     [this](int index, int) { return fncMake(paths_[index - 1]); });
        job_->setStopTest([] { return modMain::gblnStopProcess == -1; });
    }

    // The thumbnail of the next row, whose file is `path` (the row as it is now); nullptr when
    // no decoder read it. The messages its loading raised are shown first.
    gdi::PicturePtr fncTake(const QString& path) {
        std::optional<Made> made = job_->next();
        // A row held back by a stop, or changed since the run began, is loaded here.
        const bool current = made && paths_[taken_] == path;
        ++taken_;
        if (!current)
            made = fncMake(path);
        made->messages.show();
        return made->picture;
    }

private:
    struct Made {
        gdi::PicturePtr picture;
        DeferredMessages messages;
    };

    // On a worker thread, or on this one.
    Made fncMake(const QString& path) const {
        Made made;
        const DeferredMessages::Capture capture(made.messages);
        std::int32_t sourceWidth = -1;
        std::int32_t sourceHeight = -1;
        made.picture = load_(path, kThumbnailInBox, width_, height_, backColour_, sourceWidth,
                             sourceHeight);
        return made;
    }

    const decltype(BatchServices::LoadPic) load_;
    const std::int32_t width_;
    const std::int32_t height_;
    const std::uint32_t backColour_;
    QStringList paths_;
    int taken_ = 0;
    std::optional<OrderedJob<Made>> job_;
};

}  // namespace

std::uint32_t frmPrintThumbnails::fncPageColour() const {
    const auto stored = std::uint32_t(cmdPageBackColor->BackColor());
    return (stored & 0x80000000u) ? rgbFromColor(ThemeProvider::current().translateColor(stored)) : stored;
}

QString frmPrintThumbnails::fncPageTitle(int page) const {
    QString title = vb::Trim(txtTitle->text());
    if (chkAppendPageNumber->isChecked())
        title += QLatin1Char(' ') + QString::number(page);
    return title;
}

std::int16_t frmPrintThumbnails::fncSetTitleFont(std::int16_t pageIndex) {
    return pagesTitleFont(ib.at(std::size_t(pageIndex))->box(), *lblFont, lblFontForeColor, txtTitle->text());
}

void frmPrintThumbnails::subStartPage(ImageBoxAdapter& page, int number) {
    page.setBrushColor(std::int32_t(fncPageColour()));
    pagesChecked(page.box().NewImage(layout.PageWidth, layout.PageHeight));
    const QString title = fncPageTitle(number);
    if (chkAddTitle->isChecked() && !title.isEmpty()) {
        layout.TitleReserve = std::int16_t(fncSetTitleFont(std::int16_t(number - 1)) + 10);
        page.DrawText(10, 10, title);
    }
}

void frmPrintThumbnails::cmdPreview_Click() {
    std::int32_t line = 0;
    try {
        line = 10;
        MainWindowBaskets& w = frmMainBaskets();
        if (!w.lvPages || !w.pTemp)
            throw vb::Err(vb::vbErrObjectNotSet, QStringLiteral("The main window's basket is not bound"));
        if (w.lvPages->listItems().Count() < 2) {
            vb::MsgBox(QStringLiteral("At least two images are required in the basket to use this feature!"),
                       vb::vbOKOnly | vb::vbInformation);
            return;
        }
        line = 20;
        layout.MarginTop = std::int16_t(pagesNumber(txtCanvasCustom[0]));
        layout.MarginLeft = std::int16_t(pagesNumber(txtCanvasCustom[1]));
        layout.MarginRight = std::int16_t(pagesNumber(txtCanvasCustom[2]));
        layout.MarginBottom = std::int16_t(pagesNumber(txtCanvasCustom[3]));
        layout.PageWidth = pagesNumber(txtPageWidth);
        layout.PageHeight = pagesNumber(txtPageHeight);
        layout.ThumbWidth = pagesNumber(txtResizeWidth);
        layout.ThumbHeight = pagesNumber(txtResizeHeight);
        layout.Uniform = chkUniformPlacement->isChecked();
        intLastPage = 0;
        subSaveSettings();

        line = 30;
        // The title's room, measured on the scratch box (page 1 may hold no image yet).
        layout.TitleReserve = 0;
        if (chkAddTitle->isChecked() && !fncPageTitle(1).isEmpty()) {
            pagesChecked(ibTemp->box().NewImage(1, 1));
            layout.TitleReserve =
                std::int16_t(pagesTitleFont(ibTemp->box(), *lblFont, lblFontForeColor, txtTitle->text()) + 10);
        }
        if (const auto refusal = layout.fncCheck()) {
            vb::MsgBox(refusal->message, vb::vbOKOnly | (refusal->information ? vb::vbInformation : 0));
            return;
        }

        line = 40;
        subUnloadPages();
        intShownPage = 0;
        subStartPage(*ib[0], 1);
        layout.subGrid();
        layout.subFirstCell();

        line = 50;
        const int rows = w.lvPages->listItems().Count();
        subBusy(true, rows);
        txtNavigation->setText(QStringLiteral("Page 1 of 1"));
        subShowPage();
        RunReport notLoaded;
        ThumbnailsMade thumbnails(*w.lvPages, rows, layout.ThumbWidth, layout.ThumbHeight,
                                  fncPageColour());
        for (int k = 1; k <= rows && k <= w.lvPages->listItems().Count(); ++k) {
            line = 60;
            if (modMain::fncStopRequested())
                break;
            pb->setValue(k);
            const ui::ListItemPtr item = w.lvPages->listItems().Item(k);
            const gdi::PicturePtr picture = thumbnails.fncTake(item->Tag());
            if (!picture) {
                // Nothing placed; the grid does not move. The row is told at the end.
                modBitmapPro::subReportNotLoaded(notLoaded, item->Text(), item->Tag());
                continue;
            }
            line = 70;
            w.pTemp->setPicture(picture);
            ImageBoxAdapter& page = *ib[std::size_t(intLastPage)];
            page.setMergeLeft(layout.CellX);
            page.setMergeTop(layout.CellY);
            page.MergeHandle(picture->handle());
            page.box().Widget()->update();
            line = 80;
            if (!layout.fncAdvance(picture->image().width(), picture->image().height()))
                continue;
            // The page is full: a new one begins at once, also after the last thumbnail.
            ++intLastPage;
            ImageBoxAdapter& next = fncLoadPage();
            txtNavigation->setText(QStringLiteral("Page %1 of %2").arg(intLastPage + 1).arg(ib.size()));
            subStartPage(next, intLastPage + 1);
            intShownPage = intLastPage;
            subShowPage();
            layout.subFirstCell();
        }
        line = 90;
        modMain::gblnStopProcess = 0;
        subBusy(false);
        intShownPage = 0;
        subShowPage();
        Form_Resize();
        notLoaded.show();
    } catch (...) {
        modMain::gblnStopProcess = 0;
        subBusy(false);
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("cmdPreview_Click"));
    }
}

void frmPrintThumbnails::subBusy(bool busy, int maximum) {
    busy_ = busy;
    if (busy) {
        pb->setMin(0);
        pb->setMax(maximum);
        pb->setValue(0);
        modMain::gblnStopProcess = 0;
    }
    pb->setVisible(busy);
    cmdCancel->setVisible(busy);
    sideBar_->setEnabled(!busy);
    for (QWidget* control : std::initializer_list<QWidget*>{cmdFirst, cmdPrevious, cmdNext, cmdLast,
                                                            optZoom[0], optZoom[1]})
        control->setEnabled(!busy);
}

}  // namespace pixmoor
