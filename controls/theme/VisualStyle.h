#pragma once

#include "controls/theme/ThemeProvider.h"

namespace pixmoor {

// Visual styles switched off: no theme class opens, so every control draws its classic form.
class NoVisualStyle : public ThemeProvider {
public:
    bool OpenThemeData(const QString&) const override { return false; }
    bool GetCurrentThemeName(QString*, QString*) const override { return false; }
    bool DrawThemeBackground(QPainter&, const QString&, int, int, const QRect&,
                             const QRect&) override {
        return false;
    }
    bool DrawThemeParentBackground(const QWidget*, QPainter&, const QRect&) override {
        return false;
    }
    bool GetThemeBackgroundContentRect(const QString&, int, int, const QRect&,
                                       QRect*) const override {
        return false;
    }
    bool DrawThemeText(QPainter&, const QString&, int, int, const QString&, unsigned,
                       const QRect&) override {
        return false;
    }
};

// The program's own visual style, file "luna.msstyles", in one of its colour schemes
// ("NormalColor" blue, "Metallic" silver, "HomeStead" olive). It draws the theme classes the
// controls use: "ExplorerBar" (the task pane's background, group heads, bodies and chevron
// buttons), "BUTTON" (push button, part 1) and "COMBOBOX" (drop-down button, part 1).
class VisualStyle : public ThemeProvider {
public:
    explicit VisualStyle(QString colorName, QString fileName = QStringLiteral("luna.msstyles"));

    bool OpenThemeData(const QString& classList) const override;
    bool GetCurrentThemeName(QString* fileName, QString* colorName) const override;
    bool DrawThemeBackground(QPainter& p, const QString& themeClass, int part, int state,
                             const QRect& r, const QRect& clip) override;
    bool GetThemeBackgroundContentRect(const QString& themeClass, int part, int state,
                                       const QRect& r, QRect* content) const override;
    bool DrawThemeText(QPainter& p, const QString& themeClass, int part, int state,
                       const QString& text, unsigned flags, const QRect& r) override;

    // The colours of one scheme.
    struct Scheme {
        QColor paneTop, paneBottom;                                 // part 1, top to bottom
        QColor headLeft, headRight, headText, headHot;              // parts 8 and 6/7
        QColor specialLeft, specialRight, specialText, specialHot;  // parts 12 and 10/11
        QColor body, specialBody;                                   // parts 5 and 9
        QColor chevronRing;                    // ring of the normal chevron button
        QColor dropFace, dropEdge, dropArrow;  // COMBOBOX part 1
    };
    const Scheme& scheme() const { return scheme_; }

private:
    enum class Kind { None, ExplorerBar, Button, ComboBox };
    Kind kindOf(const QString& themeClass) const;
    void drawExplorerBar(QPainter& p, int part, int state, const QRect& r) const;
    void drawChevronButton(QPainter& p, const QRect& r, bool special, bool pointsUp,
                           int state) const;
    void drawPushButton(QPainter& p, int state, const QRect& r) const;
    void drawDropButton(QPainter& p, int state, const QRect& r) const;

    QString colorName_;
    QString fileName_;
    Scheme scheme_;
};

}  // namespace pixmoor
