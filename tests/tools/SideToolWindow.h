#pragma once

// The main window as the capture, scanning and optimized-save tools reach it, bound with the
// test's own controls: the basket and its thumbnails, the EXIF and IPTC lists, the preview box
// (a real image box), the hidden pictures, the main window itself, a thumbnail loader of Qt's
// readers, message boxes answered OK and recorded, error reports recorded by routine. Every
// binding is put back when the object goes.

#include "batch/BatchServices.h"
#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/modFSO.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/BasketFixtures.h"

#include <QStringList>
#include <QWidget>

namespace pixmoor::test {

// The rows the IPTC list shows of any image, filled or not.
constexpr int kIptcListRows = 52;

class SideToolWindow {
public:
    SideToolWindow()
        : savedBaskets_(frmMainBaskets()),
          savedServices_(batchServices()),
          answer_([this](const vb::MsgBoxRequest& request) {
              prompts << request.prompt;
              return int(vb::vbOK);
          }),
          savedPresenter_(modGlobalErrorHandling::setReportPresenter(
              [this] { reports << modGlobalErrorHandling::gstrErrorRoutine; })) {
        modFSO::subSetupFS();
        for (const char* column : {"File Name", "Resolution", "Size", "Type", "Path"})
            lvPages.columnHeaders().Add(0, {}, QString::fromLatin1(column));
        lvPages.setSmallIcons(&ilPages);
        for (ui::ListView* metadata : {&lvExif, &lvIPTC})
            for (const char* column : {"Name", "Value"})
                metadata->columnHeaders().Add(0, {}, QString::fromLatin1(column));
        MainWindowBaskets& w = frmMainBaskets();
        w.lvPages = &lvPages;
        w.ilPages = &ilPages;
        w.ibMain = &ibMain;
        w.ibTemp = &ibTemp;
        w.PicTiff = &PicTiff;
        w.pTemp = &pTemp;
        w.lvExif = &lvExif;
        w.lvIPTC = &lvIPTC;
        w.frmMain = &frmMain;
        w.subResize = [this] { ++resizes; };
        bindThumbnailServices(batchServices());
    }
    ~SideToolWindow() {
        frmMainBaskets() = savedBaskets_;
        batchServices() = savedServices_;
        modGlobalErrorHandling::setReportPresenter(savedPresenter_);
    }
    SideToolWindow(const SideToolWindow&) = delete;
    SideToolWindow& operator=(const SideToolWindow&) = delete;

    ui::ListView lvPages;
    ui::ImageList ilPages;
    ui::ListView lvExif;
    ui::ListView lvIPTC;
    ImageBoxAdapter ibMain;
    ImageBoxAdapter ibTemp;
    ui::PictureBox PicTiff;
    ui::PictureBox pTemp;
    QWidget frmMain;

    QStringList prompts;
    QStringList reports;
    int resizes = 0;

private:
    MainWindowBaskets savedBaskets_;
    BatchServices savedServices_;
    vb::ScopedMsgBoxHandler answer_;
    modGlobalErrorHandling::ReportPresenter savedPresenter_;
};

}  // namespace pixmoor::test
