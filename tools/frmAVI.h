#pragma once

#include "tools/ToolFrames.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace pixmoor {

namespace ui {
class ProgressBar;
}
class NumberField;

// "Create AVI video": turns the image basket into an AVI movie through the graphic engine.
// Every basket image, in basket order, is loaded into the main window's work box, optionally
// run through the task basket, fitted into the chosen frame size without enlarging, centred
// on black and written as a temporary 24-bit BMP, which the engine appends to the movie in the
// chosen codec. Each image stays on screen for the chosen number of seconds. Settings: gAVI,
// read when the dialog opens and written when Generate is pressed.
class frmAVI : public QDialog {
    Q_OBJECT
public:
    explicit frmAVI(QWidget* owner = nullptr);
    ~frmAVI() override;

    // Opens the dialog modally over `owner`, as the main window's batch output does.
    static void Show(QWidget* owner);

    void Form_Load();
    void cboResolution_Click();
    // The user chose the codec of list row `index`: one that cannot be written here is said
    // so at once.
    void cboCodecs_Click(int index);
    void cmdGenerate_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    // Writes the movie of the whole basket to `target`.
    void subWriteAVI(const QString& target);
    // The temporary frame of the basket image `fileName` at 1-based `position`: exactly
    // frameWidth x frameHeight, 24-bit; "" when none could be made (`notLoaded`, when given:
    // because no loader read it).
    QString subSaveTempFrame(const QString& fileName, std::int32_t position, bool processTaskBasket,
                             std::int32_t frameWidth, std::int32_t frameHeight,
                             bool* notLoaded = nullptr);

    // The temporary frame file of the 1-based basket position.
    static QString fncTempFramePath(std::int32_t position);

    // The codec list: entry text and the FourCC handed to the engine.
    struct Codec {
        const char* entry;
        const char* fourCC;
    };
    static const std::array<Codec, 5> kCodecs;
    // The resolution list: the entry text decides the frame size.
    struct Resolution {
        const char* entry;
        std::int32_t width;
        std::int32_t height;
    };
    static const std::array<Resolution, 11> kResolutions;

    std::int32_t FrameWidth() const { return frameWidth_; }
    std::int32_t FrameHeight() const { return frameHeight_; }

    // Controls, named as the form names them.
    QLabel* lblTitle = nullptr;
    QLabel* lblCaption = nullptr;
    QLabel* lblTotalFrames = nullptr;
    QLineEdit* txtDelay = nullptr;
    QScrollBar* txtDelayD = nullptr;
    QComboBox* cboCodecs = nullptr;
    QComboBox* cboResolution = nullptr;
    QCheckBox* chkProcessTaskBasket = nullptr;
    QWidget* picPB = nullptr;
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    // Closing while the movie is being written stops the run first.
    void done(int result) override;

private:
    void buildControls();
    // True when the codec of list row `index` can be written; otherwise the user is told,
    // and false.
    bool fncCodecWritable(int index);
    // Fits a frame into frameWidth x frameHeight and centres it on black, 24-bit.
    static ToolFrames::FrameShaper fncFrameShaper(std::int32_t frameWidth,
                                                  std::int32_t frameHeight);
    // Appends the frame file to the open movie and deletes it.
    void subAppendFrame(const QString& frame, std::int32_t duration);

    NumberField* secondsField_ = nullptr;
    std::int32_t totalFrames_ = 0;
    std::int32_t frameWidth_ = 0;
    std::int32_t frameHeight_ = 0;
    std::array<QString, 5> fourCCs_;
    bool writing_ = false;
    bool closeAfterRun_ = false;
};

}  // namespace pixmoor
