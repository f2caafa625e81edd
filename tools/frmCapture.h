#pragma once

#include "batch/baskets/MainWindowBaskets.h"

#include "tools/ToolDialog.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QPushButton;
class QRadioButton;
class QTimer;

namespace pixmoor {

template <class Form>
class DefaultForm;

namespace ui {
class ListView;
class PictureBox;
}  // namespace ui

// "Capture": takes a picture of the whole screen, or of a region marked in the region editor
// (fCaptureRectangle), makes it the preview of the main window and adds it to the image basket
// as a JPEG file in the capture folder of gCapture. The mode (0 Desktop, 1 Foreground,
// 2 Background) says which windows get out of the way first.
//
// The form has one instance, loaded on first use: "Whole Screen" and "Exit" only hide it, so
// the next opening keeps the mode chosen before; "Select Region" unloads it, so the next
// opening reads gCapture.ScreenType again.
class frmCapture : public ToolDialog {
    Q_OBJECT
public:
    // The instance, loaded (Form_Load) when there is none.
    static frmCapture& Default();
    static bool Loaded();
    // Unloads the instance: it is destroyed once control is back in the event loop.
    static void Unload();
    // The tools menu's entry: the dialog shown modally over `owner` (the main window).
    static void subShow(QWidget* owner);

    // Makes a shot the preview image and adds it to the basket: source 0 the desktop, 1 the
    // screen, 2 the region editor's cropped shot. Needs no dialog. Every step runs with errors
    // ignored.
    static void capturePicture(std::int16_t source);
    // Saves the preview as a new capture file and adds its basket row.
    static void subAddItemToBasket();
    // The basket row of a file just shown in the preview (ibMain): its thumbnail at the folder
    // list's size, the row, the path as the preview's Tag, the metadata lists emptied and the
    // IPTC fields listed. False, with nothing added, when no thumbnail could be made. Failures
    // reach the caller; `line` follows the steps for its report.
    static bool fncAddPreviewRow(const QString& path, std::int32_t& line);
    // A capture file name not yet used: the capture folder, GenericName, "_", a random number
    // from 0 to 9998 and ".jpg", drawn again while a file or a basket row has that name.
    // vb::Err 75 when none is free.
    static QString fncCaptureFileName(const ui::ListView* basket);
    // The random numbers of capture names (0..9998); tests put their own. An empty source
    // restores the program's generator. Returns the source in place before.
    using NumberSource = std::function<int()>;
    static NumberSource setNumberSource(NumberSource source);

    void capturePic(std::int16_t mode);
    void subCapture(std::int16_t mode);

    void Form_Load();
    void optCapture_Click(int index);
    void cmdCapture_Click();
    void CmdCustom_Click();
    void cmdExit_Click();
    void timerCapture_Timer();
    void Timer2_Timer();

    // The capture mode: the index of the selected option.
    std::int16_t intCaptureMode = 0;

    std::array<QRadioButton*, 3> optCapture{};
    QPushButton* CmdCustom = nullptr;
    QPushButton* cmdCapture = nullptr;
    QPushButton* CmdExit = nullptr;
    QTimer* timerCapture = nullptr;
    QTimer* Timer2 = nullptr;
    // Holds the shot taken for the region editor.
    ui::PictureBox* Picture1 = nullptr;

    ~frmCapture() override;

private:
    friend class DefaultForm<frmCapture>;
    frmCapture();
    void buildForm();
    // Hands the shot of Picture1 to the region editor and unloads the dialog.
    void subShowRegionEditor();
};

}  // namespace pixmoor
