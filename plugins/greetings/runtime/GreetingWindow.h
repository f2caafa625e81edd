#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace pixmoor::greetings {

// The window every greeting shows its picture in: no border, no caption, not in the taskbar,
// exactly the picture's size and at the centre of the screen when first shown. A greeting
// derives its own window from it, loads its picture in Form_Load and ends with subEnd.
class GreetingWindow : public QWidget {
    Q_OBJECT
public:
    GreetingWindow();
    ~GreetingWindow() override;

    // The window's load: takes the pack's picture (modMain::fncLoadFirstPicture) and sizes
    // itself to it (subSizeToPicture). Throws when the picture cannot be shown.
    virtual void Form_Load() = 0;

    // Stops the window's timers and ends the program (the window closes, `ended` is sent).
    void subEnd();
    bool fncEnded() const { return ended_; }

    // Gives the window's inner area the size of the picture.
    void subSizeToPicture(const QSize& picture);
    // Places the window at the centre of the screen (halves to the even pixel); a window
    // larger than the screen reaches past its edges.
    void subCentreOnScreen();

    // Full screen: the window maximised with the picture boxes centred in it, or back to its
    // normal place and the picture's size with the boxes at the top-left corner.
    bool FullScreen() const { return fullScreen_; }
    void subSetFullScreen(bool on);
    // The character that toggles full screen: a lower-case "f" (code 102) and nothing else.
    static bool fncIsFullScreenKey(const QString& typed);

    // The greeting's sound: the bytes of its "SOUND" resource (empty when there is none).
    static QByteArray fncLoadSound();
    // Plays `sound` once from memory; a sound still playing is left alone and nothing starts.
    static void subPlaySound(const QByteArray& sound);

signals:
    // The program ends (subEnd).
    void ended();

protected:
    // The picture boxes that full screen centres and the normal state puts at (0, 0); the
    // first one's size is the picture's.
    void setPictureBoxes(const QList<QWidget*>& boxes) { boxes_ = boxes; }
    // Stops the greeting's own timers; called by subEnd first.
    virtual void subStopTimers() {}

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void subCentreBoxes();

    QList<QWidget*> boxes_;
    QRect normalGeometry_;
    bool fullScreen_ = false;
    bool ended_ = false;
};

}  // namespace pixmoor::greetings
