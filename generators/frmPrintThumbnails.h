#pragma once

#include "batch/ImageBoxAdapter.h"
#include "generators/ThumbnailPageLayout.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace pixmoor {

namespace com {
class EventSink;
}
namespace modResize {
class FitImageBox;
}
namespace ui {
class CommandButton;
class PictureBox;
class ProgressBar;
}  // namespace ui

// "Thumbnail Pages": contact sheets of the image basket. "Generate Thumbnail Pages" lays the
// basket's pictures out as thumbnails on pages of a chosen size, colour, margins and title
// (cmdPreview_Click); the pages are shown one at a time with navigation, zoom, scroll bars and
// hand panning, and are printed or saved one by one, all at once, or as one multi-page TIFF or
// PDF file. The pages live in the dialog only. The main window shows it modally
// (subShowThumbnails) when the basket is not empty. While a long operation runs only Cancel
// is enabled.
class frmPrintThumbnails : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintThumbnails(QWidget* owner = nullptr);
    ~frmPrintThumbnails() override;

    // Makes the dialog and shows it modally over `owner`.
    static void subShowThumbnails(QWidget* owner);

    void Form_Load();
    void subLoadSettings();
    void subSaveSettings();
    void Form_Resize();
    void Form_Unload();

    // The page builder: checks, page 1, the title, the grid, then every basket picture fitted
    // into a thumbnail and merged into the page being filled, pages breaking as they fill.
    void cmdPreview_Click();
    // Gives page `pageIndex` the title font and colour; returns the title's height in it.
    std::int16_t fncSetTitleFont(std::int16_t pageIndex);
    static std::int16_t fncGetLittleEndian(const QString& text, const QString& separator) {
        return ThumbnailPageLayout::fncGetLittleEndian(text, separator);
    }
    // Unloads every page but the first.
    void subUnloadPages();

    void subShowPage();
    void chkAddTitle_Click();
    void cmdFont_Click();
    void cmdPageBackColor_Click();
    void cboProportion_Click();
    // The Change handlers of the thumbnail fields: the spin follows, and with a ratio chosen
    // the other side is derived (one step deep).
    void txtResizeWidth_Change();
    void txtResizeHeight_Change();
    void cmdCancel_Click();
    void cmdExit_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void optZoom_Click(int index);
    void vsOriginal_Change();
    void hsOriginal_Change();
    void ib_OnMouseDown(std::int32_t x, std::int32_t y);
    void ib_OnMouseMove(std::int32_t x, std::int32_t y);
    void ib_OnMouseUp();

    void cmdPrint_Click();
    void subPrintAllBitmaps();
    void subCopyPrintSettings(ImageBoxAdapter& source, ImageBoxAdapter& target);
    void cmdSave_Click();
    void cmdSaveAll_Click();
    bool fncSaveMultiPageFileBitmap_Dialog();
    // Writes every page into one file: format 0 TIFF, 1 PDF. True when it finished (also
    // after Cancel, with the pages added so far); False after a reported error.
    bool fncSaveMultiPageFromBitmaps(const QString& fileName, std::int16_t format,
                                     std::int32_t colorFormat, std::int32_t compression);

    // The page boxes: page n is ib[n - 1]; ib[0] is always there.
    std::vector<std::unique_ptr<ImageBoxAdapter>> ib;
    // The hidden box in which multi-page files are assembled.
    std::unique_ptr<ImageBoxAdapter> ibTemp;
    std::int16_t intShownPage = 0;
    std::int16_t intLastPage = 0;
    std::int32_t RatioW = 0;
    std::int32_t RatioH = 0;
    // The layout of the last run: margins, title room, grid.
    ThumbnailPageLayout layout;

    QComboBox* cboProportion = nullptr;
    QLineEdit* txtResizeWidth = nullptr;
    QScrollBar* txtResizeWidthD = nullptr;
    QLineEdit* txtResizeHeight = nullptr;
    QScrollBar* txtResizeHeightD = nullptr;
    QCheckBox* chkUniformPlacement = nullptr;
    QLineEdit* txtPageWidth = nullptr;
    QScrollBar* txtPageWidthD = nullptr;
    QLineEdit* txtPageHeight = nullptr;
    QScrollBar* txtPageHeightD = nullptr;
    ui::CommandButton* cmdPageBackColor = nullptr;
    std::array<QLineEdit*, 4> txtCanvasCustom{};
    QCheckBox* chkAddTitle = nullptr;
    QLineEdit* txtTitle = nullptr;
    QPushButton* cmdFont = nullptr;
    QCheckBox* chkAppendPageNumber = nullptr;
    QLabel* lblFont = nullptr;
    // The fore colour of lblFont as an OLE colour (system colours kept).
    std::int32_t lblFontForeColor = 0;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSaveAll = nullptr;
    QPushButton* cmdSaveMultiPage = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrintAll = nullptr;
    QPushButton* cmdExit = nullptr;
    QWidget* picContainer = nullptr;
    QScrollBar* hsOriginal = nullptr;
    QScrollBar* vsOriginal = nullptr;
    std::array<QRadioButton*, 2> optZoom{};
    QLabel* lblZoom = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QLineEdit* txtNavigation = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    // The side bar's width: its design width, or what its texts need.
    int fncSideBarWidth() const;
    class PageFit;

    QWidget* buildSideBar();
    QWidget* buildPageView();
    void wireNumberFields();
    void subThumbnailChange(QLineEdit* field, QScrollBar* spin, bool& changing, bool& otherChanging,
                            QLineEdit* other, bool widthSide);
    // A new page box inside the page view, with page 1's zoom settings.
    ImageBoxAdapter& fncLoadPage();
    // The page colour as RGB (a system colour as it currently stands).
    std::uint32_t fncPageColour() const;
    // The title of page `page` (1-based): the trimmed title and, when asked, " " + page.
    QString fncPageTitle(int page) const;
    // A new page image in the page colour with its title when there is one.
    void subStartPage(ImageBoxAdapter& page, int number);
    // Shows Cancel and the progress bar and disables everything else while a loop runs.
    void subBusy(bool busy, int maximum = 0);
    // Asks for a file name through the Save dialog; "" when cancelled; `filterIndex` takes
    // the chosen filter.
    static QString fncAskSaveName(const QString& title, const QString& filter, std::int32_t& filterIndex);

    std::unique_ptr<PageFit> fit_;
    std::shared_ptr<com::EventSink> events_;
    std::vector<std::uint32_t> eventCookies_;
    QWidget* sideBar_ = nullptr;
    QWidget* pageView_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    QWidget* navigation_ = nullptr;
    ui::PictureBox* picZoomBestFit = nullptr;
    bool changingWidth_ = false;
    bool changingHeight_ = false;
    bool busy_ = false;
    bool unloaded_ = false;
};

}  // namespace pixmoor
