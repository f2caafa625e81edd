#pragma once

#include "plugins/slideshow/ButtonFaces.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace pixmoor::ui {
class PictureBox;
}

namespace pixmoor::slideshow {

class PictureButton;

// The slide-show window: the whole screen in the show's background colour, the picture on
// show centred, and the bar of buttons (Previous, Play or Pause, Next, Exit) centred on the
// bottom edge. A double-click anywhere ends the show; keys do nothing.
class frmMain : public QWidget {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    ui::PictureBox* PicLoader = nullptr;
    QWidget* picControls = nullptr;
    PictureButton* cmdPrevious = nullptr;
    PictureButton* cmdPlay = nullptr;
    PictureButton* cmdNext = nullptr;
    PictureButton* cmdExit = nullptr;
    PictureButton* cmdPause = nullptr;
    QTimer tmrShow;

    // The index of the picture on show, as text.
    const QString& Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void setBackColor(std::int32_t oleColor);

    void Form_Load();
    void Form_Resize();
    void cmdPrevious_Click();
    void cmdPlay_Click();
    void cmdPause_Click();
    void cmdNext_Click();
    void cmdExit_Click();
    void tmrShow_Timer();
    // Unloads the window: the timer stops and the program's event loop is left.
    void subUnload();
    bool fncUnloaded() const { return unloaded_; }

signals:
    // The window was unloaded: the show has ended.
    void unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PictureButton* makeButton(ButtonKind kind, int left, int width);
    void subStep(int step);

    QString tag_;
    bool unloaded_ = false;
};

}  // namespace pixmoor::slideshow
