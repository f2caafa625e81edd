#include "mainwindow/FormOpeners.h"

#include "core/forms/frmAbout.h"
#include "core/forms/frmPreferences.h"
#include "generators/frmASCIIWeb.h"
#include "generators/frmGreetings.h"
#include "generators/frmScreensaver.h"
#include "generators/frmSlideShow.h"
#include "mainwindow/frmMain.h"
#include "tools/frmAVI.h"
#include "tools/frmGIFgdi.h"

namespace pixmoor {
namespace {

// A modal dialog of a form class whose constructor takes its owner.
template <typename Form>
void showModal(QWidget* owner) {
    Form form(owner);
    form.exec();
}

// A modal generator dialog that reads its save type when it loads.
template <typename Form>
void showWithSaveType(QWidget* owner, std::int32_t mode) {
    Form form(owner);
    form.bSaveType = mode;
    form.exec();
}

}  // namespace

FormOpeners& formOpeners() {
    static FormOpeners openers;
    return openers;
}

void installFormOpeners(FormOpeners& openers, frmMain& window) {
    openers.frmGIFgdi = [](QWidget* owner) { frmGIFgdi::Show(owner); };
    openers.frmAVI = [](QWidget* owner) { frmAVI::Show(owner); };
    openers.frmASCIIWeb = [](QWidget* owner, std::int32_t mode) {
        frmASCIIWeb::subShow(owner, std::uint8_t(mode));
    };
    openers.frmGreetings = showWithSaveType<frmGreetings>;
    openers.frmScreensaver = showWithSaveType<frmScreensaver>;
    openers.frmSlideShow = showModal<frmSlideShow>;
    openers.frmPreferences = [&window](QWidget* owner) {
        frmPreferences form([&window] { window.subUpdateForm(); }, owner);
        form.exec();
    };
    openers.frmAbout = [](QWidget* owner) {
        frmAbout form(frmAbout::programVersion(), owner);
        form.exec();
    };
}

}  // namespace pixmoor
