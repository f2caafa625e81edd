#pragma once

#include "controls/common/AmbientProperties.h"
#include "controls/common/PropertyBag.h"
#include "controls/taskpane/PaneRef.h"
#include "controls/theme/DrawText.h"
#include "platform/gdi/Picture.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPainter;
class QScrollBar;
class QTimer;

namespace pixmoor::ui {
class ImageList;
}

namespace pixmoor {

// The task pane: a vertical stack of collapsible groups in the style of an explorer bar. From
// top to bottom an optional special group (highlighted, with an icon beside its caption), the
// normal groups in the order added, and an optional details group (a bold title, a text and an
// optional image). A special or normal group lists item links (a 16 x 16 icon and an
// underlined caption, each with a key) or hosts one widget of the host window as its body.
// Clicking a header collapses or expands its group; clicking a link raises ItemClick with the
// group's and the item's key. All lengths are pixels of the pane's client area.
//
// The pane draws into a persistent image of its content; a paint request only copies that image
// to the screen. It draws in one of four looks chosen from the current visual style at every
// repaint (ThemeProvider): the style's own "ExplorerBar" parts, own gradients and colours for
// the schemes "Metallic" and "HomeStead", or a classic look from the system colours.
class zuZudozodiDid : public QWidget {
    Q_OBJECT
public:
    struct tItem {
        QString sKey;
        QString sCaption;  // empty: a separator gap
        qint16 iIconIndex = -1;
        RECT rcLink;
        bool bHover = false;
    };

    struct tGroup {
        QString sKey;
        QString sCaption;
        QList<tItem> Items;  // positions 1 .. iItemCount()
        bool bExpanded = true;
        RECT rcHeader;  // in pane coordinates, shifted by the scroll offset
        bool bHover = false;
        qint16 iState = 1;  // 1 normal, 2 hot, 3 pressed
        qint32 lBodyHeight = 0;
        QPointer<QWidget> pChild;  // hosted widget shown as the body
        qint16 iItemCount() const { return qint16(Items.size()); }
    };

    // Parameters of the next themed drawing (DrawThemePart).
    struct tThemeDraw {
        QString sClass;
        qint32 lPart = 0;
        qint32 lState = 0;
        QImage* hDC = nullptr;    // where to draw: the pane's image or a hosted widget's
        QWidget* hWnd = nullptr;  // the window owning hDC
        qint32 lLeft = 0;
        qint32 lTop = 0;
        qint32 lWidth = 0;
        qint32 lHeight = 0;
        QString sText;
        unsigned lTextFlags = 0;
        bool bDrawn = false;
        qint32 lTextIndent = 0;
        qint32 lTextRightIndent = 0;
    };

    explicit zuZudozodiDid(QWidget* parent = nullptr);
    ~zuZudozodiDid() override;

    // ---- Structure and interface ----
    void Refresh();
    // Appends a normal group. iType is accepted and ignored.
    void AddGroup(const QString& sKey, const QString& sCaption, int iType = 0);
    void AddItem(const PaneRef& Group, const QString& sKey, const QString& sCaption,
                 const std::optional<PaneRef>& iIcon = std::nullopt);
    // The image list of the item icons (nullptr: none).
    void SetImageList(const ui::ImageList* ImageListObj);
    void AddSpecialGroup(const QString& Caption, gdi::PicturePtr Icon = {},
                         gdi::PicturePtr background = {});
    void HideSpecialGroup();
    void AddDetailsGroup(const QString& Caption, const QString& sTittle, const QString& sDetails);
    void SetDetailsText(const QString& sDetails);
    void HideDetailsGroup();
    // Opens a link with the desktop's handler; above 32 means success.
    qint32 OpenLink(const QString& sLink);
    void About();
    void ClearStructure();
    void ClearGroup(const PaneRef& Group);
    // Hosts pChild as the group's body; pChildPointer is its mouse pointer (1: arrow).
    void SetGroupChild(const PaneRef& Group, QWidget* pChild, qint16 pChildPointer = 1);
    void ExpandGroup(const PaneRef& Group, bool bExpand = true);
    void SetGroupCaption(const PaneRef& Group, const QString& sNewCaption);
    void SetItemIcon(const PaneRef& Group, const PaneRef& Item, const PaneRef& iNewIcon,
                     bool bUpdate = true);
    void SetItemText(const PaneRef& Group, const PaneRef& Item, const QString& sNewCaption);
    void DisableUpdates(bool bDisable = true);
    void SetDetailsImage(gdi::PicturePtr detailsImage);
    QString GetControlVersion() const { return QStringLiteral("1.91"); }
    QFont Font() const { return font(); }
    // Copies the family of `f` into the pane's font (no repaint); charset is kept for saving.
    void setPaneFont(const QFont& f, int charset = 0);
    bool UseUxThemeText() const { return m_bUseUxThemeText; }
    void setUseUxThemeText(bool b);

    // Lookups.
    qint16 GetGroupsByKeyN(const PaneRef& sGroupKey);
    qint16 GetItemIndex(const tGroup& group, const PaneRef& Item);
    qint16 GetIconIndex(const PaneRef& iIcon);
    bool IsValidGroup(qint16 n) const;

    // Saved properties and the host's ambient values.
    void ReadProperties(const PropertyBag& bag, const AmbientProperties& ambient = {});
    void WriteProperties(PropertyBag& bag) const;

    // ---- Interaction: Button 1 left, 2 right, 4 middle (0 none on a move) ----
    void UserControl_MouseDown(int Button, int Shift, float X, float Y);
    void UserControl_MouseMove(int Button, int Shift, float X, float Y);
    void UserControl_MouseUp(int Button, int Shift, float X, float Y);
    void timUpdate_Timer();
    void m_ScrollBar_Change();
    // A wheel message: delta in 1/8 degree (120 a notch), key state of buttons and modifiers.
    void MouseWheel(int delta, int keyState);

    // ---- Layout ----
    void CalculateLayout();
    qint32 MeasureTextHeight(qint32 Left, qint32 Right, const QString& Text);
    qint32 DrawWrappedText(RECT& Rect, const QString& Text);
    qint32 MeasureItemsHeight(qint16 GroupIndex);

    // ---- Painting ----
    void UserControl_Paint();
    void DrawSpecialGroupHeader();
    void DrawGroupHeader(int i);
    void DrawDetailsGroupHeader();
    void DrawItem(int group, int item, int state);
    void DrawChevronArrows(int x, int y, bool expanded, const QColor& c);
    void PaintGroupBody(int n);

    // ---- Theme drawing and colours ----
    void ReadThemeScheme();
    bool DrawThemePart();
    static quint32 SoftColor(quint32 lColor);
    bool DoGradient(quint32 FromColor, quint32 ToColor, int DrawHorVer, qint32 Left, qint32 Top,
                    qint32 Width, qint32 Height);
    static void Long2RGB(quint32 nColor, quint8& r, quint8& g, quint8& b);
    void SetHandCur(bool Hand);
    static bool IsCursorInside(const QWidget* w);
    void ShowError(const QString& text);
    void DebugMessage(const QString& text);

    // ---- State, for the host and for tests ----
    const tGroup& specialGroup() const { return m_SpecialGroup; }
    const tGroup& detailsGroup() const { return m_DetailsGroup; }
    const tGroup& group(int n) const { return m_Groups.at(n - 1); }  // 1-based
    qint16 groupCount() const { return qint16(m_Groups.size()); }
    bool specialVisible() const { return m_bSpecialVisible; }
    bool detailsVisible() const { return m_bDetailsVisible; }
    qint32 innerWidth() const { return m_lInnerWidth; }
    const RECT& detailsTextRect() const { return m_rcDetailsText; }
    qint16 scrollOffset() const { return m_iScrollOffset; }
    QScrollBar* scrollBar() const { return m_ScrollBar; }
    bool updatesEnabled() const { return m_bUpdatesEnabled; }
    bool mouseInside() const { return m_bMouseInside; }
    bool leaveTimerActive() const;
    const QString& colorScheme() const { return m_sColorScheme; }
    const tThemeDraw& themeDraw() const { return m_ThemeDraw; }
    // The persistent image of the pane's content.
    const QImage& image() const { return m_image; }

signals:
    void MouseOver();
    void MouseOut();
    void GroupHover(const QString& sGroup);
    void GroupOut(const QString& sGroup);
    void ItemClick(const QString& sGroup, const QString& sItemKey);
    // Group: -1 special, -2 details, n the group's position. A handler that changes bExpanded
    // changes the group, shown at the next repaint.
    void GroupClick(int Group, bool& bExpanded);
    void ItemHover(const QString& sGroup, const QString& sItemKey);
    void ItemOut(const QString& sGroup, const QString& sItemKey);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A painter on the pane's image, shared by nested drawing routines.
    class Dc;
    friend class Dc;

    tGroup& groupAt(qint16 n);  // raises subscript out of range when there is none
    tGroup* itemGroup(int group);
    void applyDcFont(QPainter& p) const;
    void hoverPass(float X, float Y);
    void hoverReset();
    void systemChanged();
    void placeScrollBar(int clientW, int clientH);
    void layoutItems(tGroup& g, qint32& y, qint32 W);
    void drawBody(const tGroup& g, int part, int classicOutline);
    void drawHeader(tGroup& g, int kind);
    void drawDetailsContent(qint32 bodyTop);
    void drawDesignPreview();
    void drawClassicChevron(int x, int y, bool expanded, int state, bool special);
    void fillBox(QPainter& p, int l, int t, int r, int b, const QColor& c);
    void outlineBox(QPainter& p, int l, int t, int r, int b, const QColor& c);
    void invalidate(const QRect& r);
    void resizeImage();
    QColor sys(int index) const;
    QPainter& painter();

    // Structure.
    QList<tGroup> m_Groups;
    tGroup m_SpecialGroup;
    bool m_bSpecialVisible = false;
    gdi::PicturePtr m_imgSpecialIcon;
    gdi::PicturePtr m_imgSpecialBackground;
    tGroup m_DetailsGroup;
    bool m_bDetailsVisible = false;
    QString m_sDetailsTitle;
    QString m_sDetailsText;
    gdi::PicturePtr m_imgDetails;
    const ui::ImageList* m_ImageList = nullptr;
    qint16 m_iImageListKind = 0;
    qint16 m_iScrollOffset = 0;
    bool m_bUpdatesEnabled = false;
    bool m_bUseUxThemeText = true;
    bool m_bMouseInside = false;
    bool m_bEnableVBAcIml = false;
    int m_fontCharset = 0;
    bool m_userMode = true;
    bool m_hookActive = true;

    // Layout.
    qint32 m_lInnerWidth = 0;
    RECT m_rcDetailsText;

    // Theme.
    tThemeDraw m_ThemeDraw;
    QString m_sColorScheme;  // read at every repaint in run mode
    QString m_sThemeFile;

    // Child controls.
    QScrollBar* m_ScrollBar;
    QTimer* timUpdate;
    QMap<int, QPointer<QWidget>> m_pChild;  // tag pictures: group position -> hosted widget

    // The drawing surface and the text attributes left set on it.
    QImage m_image;
    QPainter* m_painter = nullptr;
    int m_painterDepth = 0;
    QColor m_textColor = Qt::black;
    bool m_bold = false;
    bool m_underline = false;
    // What lay under each link before it was drawn, so that a hover redraw starts clean.
    QHash<QPair<int, int>, QPair<QPoint, QImage>> m_underLink;
};

}  // namespace pixmoor
