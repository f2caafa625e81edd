#pragma once

#include "batch/baskets/MainWindowBaskets.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/modINI.h"
#include "generators/frmASCIIWeb.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/TestImageBox.h"
#include "tests/core/settings/SettingsTestSupport.h"

#include <QImage>
#include <QLineEdit>
#include <QStringList>

#include <memory>
#include <vector>

namespace pixmoor::test {

// The ASCII-art dialog over a main window of its own (basket list, preview and work boxes)
// with the first-run settings; message boxes are answered `answer` and recorded, error reports
// are recorded by routine.
class AsciiFixture : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        modINI::subLoadSetup();
        main_.lvPages = &lvPages_;
        main_.ibMain = &ibMain_;
        main_.ibTemp = &ibTemp_;
        main_.PicTiff = &PicTiff_;
        previousPresenter_ = modGlobalErrorHandling::setReportPresenter(
            [this] { reports_ << modGlobalErrorHandling::gstrErrorRoutine; });
        frmASCIIWeb::fncGeneric_LoadFiles = nullptr;
    }
    void TearDown() override {
        frmASCIIWeb::setRandomSource(nullptr);
        frmASCIIWeb::fncGeneric_LoadFiles = nullptr;
        modGlobalErrorHandling::setReportPresenter(previousPresenter_);
        SettingsStoreTest::TearDown();
    }

    // The dialog in a mode, loaded.
    std::unique_ptr<frmASCIIWeb> open(std::uint8_t mode) {
        auto form = std::make_unique<frmASCIIWeb>(nullptr, main_);
        form->bSaveMode = mode;
        form->Form_Load();
        return form;
    }

    // A picture of `width` x `height` pixels in one colour, with some pixels set.
    static QImage picture(int width, int height, QRgb fill,
                          std::initializer_list<std::tuple<int, int, QRgb>> pixels = {}) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(fill);
        for (const auto& [x, y, rgb] : pixels)
            image.setPixel(x, y, rgb);
        return image;
    }

    ui::ListView lvPages_;
    TestImageBox ibMain_;
    TestImageBox ibTemp_;
    ui::PictureBox PicTiff_;
    MainWindowBaskets main_;
    QStringList reports_;
    std::vector<QString> messages_;
    int answer_ = vb::vbYes;
    vb::ScopedMsgBoxHandler answerBoxes_{[this](const vb::MsgBoxRequest& request) {
        messages_.push_back(request.prompt);
        return answer_;
    }};

private:
    modGlobalErrorHandling::ReportPresenter previousPresenter_;
};

}  // namespace pixmoor::test
