#pragma once

#include "plugins/runtime/ScreensaverEffect.h"
#include "plugins/runtime/TemplateProfile.h"
#include "plugins/runtime/TemplateSettings.h"

#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace pixmoor::ui {
class PictureBox;
}

namespace pixmoor::saver {

// The show window of a screensaver: the current picture of the pack centred on a background
// (the "BgColor" colour or a snapshot of the desktop), the picture timer, the sound timer and
// the template's effect. A click or a key ends a full-screen run; a preview ignores them.
// The window keeps what is drawn on it (surface()) until the next picture change clears it to
// the background.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(const TemplateProfile& profile);
    ~frmMain() override;

    ui::PictureBox* picMain = nullptr;
    QTimer tmrShow;
    QTimer timerSound;
    // The sound's WAVE bytes while the sound is on.
    QByteArray gbytSound;

    // The number of the picture on show, as text.
    const QString& Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Runs once, when the pack has been read: the first picture, the settings, and outside a
    // preview the desktop snapshot, the sound, full screen and the effect. Returns false when
    // the first picture could not be shown (the run has ended).
    bool Form_Load();
    void Form_Resize();
    // Ends a full-screen run: the effect ends, both timers stop, the window closes and the
    // program's event loop is left. Does nothing in a preview.
    void subEnd();
    // True once subEnd has run: effects that loop on their own return.
    bool fncEnding() const { return ending_; }
    // Starts the picture timer when the pack holds two or more pictures.
    void subEnableShowTimer();

    // The window's background colour, as an OLE colour.
    std::int32_t BackColor() const { return backColor_; }
    void setBackColor(std::int32_t oleColor);
    // A picture that replaces the background colour (the desktop snapshot).
    void setBackgroundPicture(const QImage& picture);
    // What the window shows under its picture box: the background and all drawn since the
    // last Cls. Draw on it with QPainter, then update().
    QImage& surface();
    // Clears the drawing: the window shows its background again.
    void Cls();

    const TemplateSettings::CommonSettings& settings() const { return settings_; }
    const TemplateProfile& profile() const { return profile_; }
    ScreensaverEffect* effect() const { return effect_.get(); }

    void tmrShow_Timer();
    void timerSound_Timer();

signals:
    // The run has ended (subEnd).
    void ended();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Click() { subEnd(); }
    void Form_KeyDown() { subEnd(); }
    void Form_Unload() { subEnd(); }
    void picMain_Click() { subEnd(); }
    void picMain_KeyPress() { subEnd(); }
    void subLoadSound();
    void subShowFullScreen();
    QImage backgroundImage() const;

    const TemplateProfile& profile_;
    TemplateSettings::CommonSettings settings_;
    std::unique_ptr<ScreensaverEffect> effect_;
    QString tag_;
    std::int32_t backColor_ = TemplateSettings::kDefaultBgColor;
    QImage backgroundPicture_;
    QImage surface_;
    bool ending_ = false;
};

}  // namespace pixmoor::saver
