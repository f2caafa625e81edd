#pragma once

#include "platform/gdi/Picture.h"

#include <QStatusBar>
#include <QString>

#include <vector>

class QLabel;

namespace pixmoor::ui {

// One panel of a status bar: a picture at its left, a text and a tool tip.
class StatusPanel {
public:
    QString Key() const { return key_; }
    QString Text() const;
    void setText(const QString& text);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    const gdi::PicturePtr& Picture() const { return picture_; }
    void setPicture(const gdi::PicturePtr& picture);
    // The panel's label (its place on the bar, for popups and tests).
    QLabel* label() const { return label_; }

private:
    friend class StatusBar;
    QString key_;
    QLabel* label_ = nullptr;
    gdi::PicturePtr picture_;
};

// The status bar control: panels in screen order, addressed by a 1-based index or by key.
// The last panel added with `stretch` takes the room the others leave.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel that asks for `width` pixels.
    StatusPanel& Add(const QString& key, const QString& text, int width, bool stretch);
    int Count() const { return int(panels_.size()); }
    // The panel of a key; vb::Err 35601 for an unknown key.
    StatusPanel& Panels(const QString& key);
    // The panel at a 1-based index; vb::Err 35600 outside the range.
    StatusPanel& Panels(int index);

signals:
    // A click on the panel of that key.
    void PanelClick(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::unique_ptr<StatusPanel>> panels_;
};

}  // namespace pixmoor::ui
