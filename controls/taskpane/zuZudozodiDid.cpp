// The task pane's structure, public methods, lookups and saved properties.
#include "controls/taskpane/zuZudozodiDid.h"

#include "controls/taskpane/PaneDc.h"
#include "controls/theme/ThemeProvider.h"
#include "platform/ui/ImageList.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QDesktopServices>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

namespace pixmoor {

namespace {

const QString kSpecialKey = QStringLiteral("Special Group");
const QString kDetailsKey = QStringLiteral("Details Group");

// The mouse pointer codes of the host language, as far as Qt has a shape for them.
void applyPointer(QWidget* w, qint16 code) {
    // Indexed by the code itself, so the order of the 16 entries matters: code 11 gives the wait
    // cursor. Code 0, negative codes and codes from 16 up drop the widget's own cursor, and it
    // then shows its parent's.
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor,
    };
    if (code <= 0 || code >= qint16(std::size(shapes)))
        w->unsetCursor();
    else
        w->setCursor(shapes[code]);
}

}  // namespace

zuZudozodiDid::zuZudozodiDid(QWidget* parent) : QWidget(parent) {
    // Tells Qt that the pane covers its whole area itself, so the background isn't erased before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hover effects need moves with no button held, which Qt delivers only with mouse tracking on.
    setMouseTracking(true);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);

    m_ScrollBar = new QScrollBar(Qt::Vertical, this);
    m_ScrollBar->setObjectName(QStringLiteral("m_ScrollBar"));
    m_ScrollBar->setMinimum(0);
    m_ScrollBar->hide();
    // Lets eventFilter take wheel events that land on the bar and treat them like wheel events on
    // the pane.
    m_ScrollBar->installEventFilter(this);
    connect(m_ScrollBar, &QScrollBar::valueChanged, this, &zuZudozodiDid::m_ScrollBar_Change);

    timUpdate = new QTimer(this);
    // UserControl_MouseMove starts this timer; its ticks then check whether the cursor is still
    // over the pane.
    timUpdate->setInterval(10);
    connect(timUpdate, &QTimer::timeout, this, &zuZudozodiDid::timUpdate_Timer);

    connect(static_cast<ThemeNotifier*>(ThemeProvider::notifier()), &ThemeNotifier::themeChanged,
            this, &zuZudozodiDid::systemChanged);

    m_SpecialGroup.sKey = kSpecialKey;
    m_DetailsGroup.sKey = kDetailsKey;
    // Points at the member, not at its pixels, so the pointer stays good when m_image is given a
    // new image.
    m_ThemeDraw.hDC = &m_image;
    m_ThemeDraw.hWnd = this;
    m_ThemeDraw.lWidth = 120;
    m_ThemeDraw.lHeight = 24;
    m_ThemeDraw.lTextFlags = DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
    resizeImage();
}

zuZudozodiDid::~zuZudozodiDid() = default;

// Turns a 1-based position into a reference. The special results of GetGroupsByKeyN (-1, -2, -3)
// and 0 raise the error too, so callers must sort out the ones they handle before coming here. The
// reference holds only until m_Groups changes.
zuZudozodiDid::tGroup& zuZudozodiDid::groupAt(qint16 n) {
    if (n < 1 || n > m_Groups.size())
        throw vb::Err(vb::vbErrSubscriptOutOfRange);
    return m_Groups[n - 1];
}

void zuZudozodiDid::Refresh() {
    UserControl_Paint();
}

void zuZudozodiDid::AddGroup(const QString& sKey, const QString& sCaption, int) {
    tGroup g;
    g.sKey = sKey;
    g.sCaption = sCaption;
    // Keys aren't checked for duplicates; a lookup by key finds the first group that bears it.
    // Appending leaves the positions of earlier groups unchanged, which m_pChild relies on.
    m_Groups.append(g);
    UserControl_Paint();
}

// The icon is resolved before the group, and a failed icon lookup yields -1, so the item is still
// added, without an icon. An unknown key ends with a debug message and no change; the details
// group (-2) or a position past the end raises the error of groupAt.
void zuZudozodiDid::AddItem(const PaneRef& Group, const QString& sKey, const QString& sCaption,
                            const std::optional<PaneRef>& iIcon) {
    tItem item;
    item.sKey = sKey;
    item.sCaption = sCaption;
    item.iIconIndex = iIcon ? GetIconIndex(*iIcon) : qint16(-1);
    const qint16 g = GetGroupsByKeyN(Group);
    if (g == -1) {
        m_SpecialGroup.Items.append(item);
    } else if (g == -3) {
        DebugMessage(QStringLiteral("Can't assign items to the Especified group"));
        return;
    } else if (g == 0) {
        DebugMessage(QStringLiteral("The group '") + Group.text() +
                     QStringLiteral("' doesn't exist"));
        return;
    } else {
        groupAt(g).Items.append(item);
    }
    UserControl_Paint();
}

// The pane keeps the bare pointer and doesn't own the list, so the list must outlive its use here.
// Icon keys are turned into positions when an item is added or its icon is set, so the list has to
// be in place before that; items already present keep their numbers.
void zuZudozodiDid::SetImageList(const ui::ImageList* ImageListObj) {
    m_ImageList = ImageListObj;
    m_iImageListKind = ImageListObj ? 1 : 0;
}

// Items of the special group are left alone: those added while it was hidden, or before
// HideSpecialGroup, show up again. ClearStructure or ClearGroup drops them.
void zuZudozodiDid::AddSpecialGroup(const QString& Caption, gdi::PicturePtr Icon,
                                    gdi::PicturePtr background) {
    m_bSpecialVisible = true;
    m_SpecialGroup.sCaption = Caption;
    m_SpecialGroup.sKey = kSpecialKey;
    m_SpecialGroup.bExpanded = true;
    m_imgSpecialIcon = std::move(Icon);
    m_imgSpecialBackground = std::move(background);
    UserControl_Paint();
}

void zuZudozodiDid::HideSpecialGroup() {
    m_bSpecialVisible = false;
    UserControl_Paint();
    // Copies the updated image to the screen at once instead of waiting for the next paint event.
    repaint();
}

void zuZudozodiDid::AddDetailsGroup(const QString& Caption, const QString& sTittle,
                                    const QString& sDetails) {
    m_bDetailsVisible = true;
    m_DetailsGroup.sCaption = Caption;
    m_DetailsGroup.sKey = kDetailsKey;
    m_sDetailsTitle = sTittle;
    m_sDetailsText = sDetails;
    m_DetailsGroup.bExpanded = true;
    UserControl_Paint();
}

// Expands the details group but doesn't make a hidden one visible; that takes AddDetailsGroup.
void zuZudozodiDid::SetDetailsText(const QString& sDetails) {
    m_sDetailsText = sDetails;
    m_DetailsGroup.bExpanded = true;
    UserControl_Paint();
}

void zuZudozodiDid::HideDetailsGroup() {
    m_bDetailsVisible = false;
    UserControl_Paint();
}

qint32 zuZudozodiDid::OpenLink(const QString& sLink) {
    // Result codes of the shell's open call: above 32 is success.
    constexpr qint32 kOpened = 42;
    constexpr qint32 kFileNotFound = 2;
    constexpr qint32 kNoAssociation = 31;
    // fromUserInput completes loosely typed text, such as a bare host name, into a full URL. Blank
    // text, or text that gives no valid URL, returns 2 without asking the desktop; a refusal by
    // the desktop returns 31.
    const QUrl url = QUrl::fromUserInput(sLink);
    if (sLink.trimmed().isEmpty() || !url.isValid())
        return kFileNotFound;
    return QDesktopServices::openUrl(url) ? kOpened : kNoAssociation;
}

void zuZudozodiDid::About() {
    vb::MsgBox(QStringLiteral("zuZudozodiDid ") + GetControlVersion() +
                   QStringLiteral("\r\nA task pane of collapsible groups and item links, drawn "
                                  "in the style of the desktop's explorer bar."),
               vb::vbInformation, QStringLiteral("zuZudozodiDid"));
}

void zuZudozodiDid::ClearStructure() {
    // Pending events are handled while the old groups still exist, not halfway through the
    // clearing.
    vb::DoEvents();
    m_bSpecialVisible = false;
    m_SpecialGroup.Items.clear();
    m_bDetailsVisible = false;
    // Hosted widgets are hidden, not deleted, and stay children of the pane. An entry whose widget
    // was destroyed elsewhere reads as null through its QPointer and is skipped.
    for (auto it = m_pChild.begin(); it != m_pChild.end(); ++it)
        if (it.value())
            it.value()->hide();
    m_pChild.clear();
    m_Groups.clear();
    // The saved backgrounds are keyed by group and item number, so they would be laid under the
    // wrong links once new groups reuse those numbers.
    m_underLink.clear();
    unsetCursor();
    // Updates are switched on for this one paint so that the emptied pane shows even while the
    // host has them disabled; the host's setting is put back afterwards.
    const bool previous = m_bUpdatesEnabled;
    m_bUpdatesEnabled = true;
    UserControl_Paint();
    repaint();
    m_bUpdatesEnabled = previous;
}

// Removes the items only; the group, its caption and a hosted widget stay. A key that isn't found
// gives -3 and so raises the error of groupAt, as does the details group.
void zuZudozodiDid::ClearGroup(const PaneRef& Group) {
    const qint16 g = GetGroupsByKeyN(Group);
    if (g == -1)
        m_SpecialGroup.Items.clear();
    else
        groupAt(g).Items.clear();
    UserControl_Paint();
}

void zuZudozodiDid::SetGroupChild(const PaneRef& Group, QWidget* pChild, qint16 pChildPointer) {
    const qint16 g = GetGroupsByKeyN(Group);
    if (g == -1) {
        // Recorded only: nothing places or paints the special group's hosted widget.
        m_SpecialGroup.pChild = pChild;
        if (pChild)
            applyPointer(pChild, pChildPointer);
    } else {
        tGroup& group = groupAt(g);
        group.pChild = pChild;
        if (pChild) {
            // Changing the parent hides a widget in Qt, so one that is already a child is left as
            // it is. As its parent, the pane also deletes the widget when it is destroyed itself.
            if (pChild->parentWidget() != this)
                pChild->setParent(this);  // hosted widgets live in the pane's client area
            applyPointer(pChild, pChildPointer);
            // Through the filter the pane learns when the mouse enters the widget or its size
            // changes.
            pChild->installEventFilter(this);
        }
        // A position can be filled once until ClearStructure empties the map; a further call for
        // the same group raises error 360. A null widget fills the position as well.
        if (m_pChild.contains(g))
            throw vb::Err(360, QStringLiteral("Object already loaded"));
        m_pChild.insert(g, pChild);
    }
    UserControl_Paint();
}

// Sets the state without emitting GroupClick, which is kept for clicks by the user. An unknown
// group raises the error of groupAt.
void zuZudozodiDid::ExpandGroup(const PaneRef& Group, bool bExpand) {
    const qint16 g = GetGroupsByKeyN(Group);
    if (g == -1)
        m_SpecialGroup.bExpanded = bExpand;
    else if (g == -2)
        m_DetailsGroup.bExpanded = bExpand;
    else
        groupAt(g).bExpanded = bExpand;
    UserControl_Paint();
}

void zuZudozodiDid::SetGroupCaption(const PaneRef& Group, const QString& sNewCaption) {
    const qint16 g = GetGroupsByKeyN(Group);
    // An unknown key is passed over in silence here, unlike in ExpandGroup. A whole number is not
    // looked up, so position 0 or one past the end still reaches groupAt and raises.
    if (g == -3)
        return;
    if (g == -2)
        m_DetailsGroup.sCaption = sNewCaption;
    else if (g == -1)
        m_SpecialGroup.sCaption = sNewCaption;
    else
        groupAt(g).sCaption = sNewCaption;
    UserControl_Paint();
}

// The icon is resolved first, so a bad icon is reported even if the group is wrong too. The
// resulting -1 is stored like any position and leaves the item without an icon.
void zuZudozodiDid::SetItemIcon(const PaneRef& Group, const PaneRef& Item, const PaneRef& iNewIcon,
                                bool) {
    const qint16 icon = GetIconIndex(iNewIcon);
    const qint16 g = GetGroupsByKeyN(Group);
    // GetGroupsByKeyN returns whole numbers unchecked, so this test is what keeps m_Groups[g - 1]
    // in range: with 3 groups, 99 ends in the message.
    if (g == -3 || (g != -2 && g != -1 && !IsValidGroup(g))) {
        ShowError(QStringLiteral("The Group '") + Group.text() + QStringLiteral("' doesn't exist"));
        return;
    }
    if (g == -2) {
        ShowError(QStringLiteral("Details Group hasn't Child Items!"));
        return;
    }
    tGroup& group = g == -1 ? m_SpecialGroup : m_Groups[g - 1];
    const qint16 i = GetItemIndex(group, Item);
    // On 0 GetItemIndex has already shown its own message, so nothing is changed or repainted.
    if (i >= 1) {
        group.Items[i - 1].iIconIndex = icon;
        UserControl_Paint();
    }
}

void zuZudozodiDid::SetItemText(const PaneRef& Group, const PaneRef& Item,
                                const QString& sNewCaption) {
    const qint16 g = GetGroupsByKeyN(Group);
    if (g == -3 || (g != -2 && g != -1 && !IsValidGroup(g))) {
        ShowError(QStringLiteral("The Group '") + Group.text() + QStringLiteral("' doesn't exist"));
        return;
    }
    if (g == -2) {
        ShowError(QStringLiteral("Details Group hasn't Child Items!"));
        return;
    }
    // Works on the stored group itself, not a copy; the checks above guarantee that the position
    // exists.
    tGroup& group = g == -1 ? m_SpecialGroup : m_Groups[g - 1];
    const qint16 i = GetItemIndex(group, Item);
    if (i >= 1) {
        group.Items[i - 1].sCaption = sNewCaption;
        UserControl_Paint();
    }
}

void zuZudozodiDid::DisableUpdates(bool bDisable) {
    m_bUpdatesEnabled = !bDisable;
    // When updates come back on, this paint brings out the changes made in the meantime.
    UserControl_Paint();
}

void zuZudozodiDid::SetDetailsImage(gdi::PicturePtr detailsImage) {
    m_imgDetails = std::move(detailsImage);
    UserControl_Paint();
}

void zuZudozodiDid::setPaneFont(const QFont& f, int charset) {
    // Starting from the present font keeps its size and style, such as the 8.25 points set by the
    // constructor.
    QFont mine = font();
    mine.setFamily(f.family());
    setFont(mine);
    m_fontCharset = charset;
}

void zuZudozodiDid::setUseUxThemeText(bool b) {
    m_bUseUxThemeText = b;
    UserControl_Paint();
}

// Gives the 1-based position of a normal group, -1 for the special group, -2 for the details group
// and -3 for no match. A whole number is returned as it is, so callers must check its range.
// Normal groups are searched first: one whose key is "Special Group" hides the special group from
// lookups by key. Whether a group is visible plays no part.
qint16 zuZudozodiDid::GetGroupsByKeyN(const PaneRef& sGroupKey) {
    if (sGroupKey.kind() == PaneRef::Kind::Other) {
        ShowError(
            QStringLiteral("GetGroupsByKeyN: sGroupKey not of required Type (String or Integer)!"));
        return -3;
    }
    if (sGroupKey.isInteger())
        return sGroupKey.number();
    for (int i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i].sKey == sGroupKey.text())
            return qint16(i + 1);
    if (sGroupKey.text() == kSpecialKey)
        return -1;
    if (sGroupKey.text() == QLatin1String("Details"))
        return -2;
    return -3;
}

// Returns a 1-based position, or 0 after showing a message, so callers only test for 1 or more.
// With 4 items, position 4 is accepted and 5 gives 0; for duplicate keys the first item wins.
qint16 zuZudozodiDid::GetItemIndex(const tGroup& group, const PaneRef& Item) {
    if (group.Items.isEmpty()) {
        ShowError(QStringLiteral("GetItemIndex: There are no Items in this group!"));
        return 0;
    }
    switch (Item.kind()) {
        case PaneRef::Kind::String:
            for (int i = 0; i < group.Items.size(); ++i)
                if (group.Items[i].sKey == Item.text())
                    return qint16(i + 1);
            ShowError(QStringLiteral("GetItemIndex/String: Item specified not found!"));
            return 0;
        case PaneRef::Kind::Integer:
            if (Item.number() >= 1 && Item.number() <= group.iItemCount())
                return Item.number();
            ShowError(QStringLiteral("GetItemIndex/Integer: Item specified not found!"));
            return 0;
        case PaneRef::Kind::Other:
            break;
    }
    ShowError(QStringLiteral("GetItemIndex: Item must contain String or Integer!"));
    return 0;
}

qint16 zuZudozodiDid::GetIconIndex(const PaneRef& iIcon) {
    if (iIcon.kind() == PaneRef::Kind::Other) {
        ShowError(QStringLiteral("GetIconIndex: iIcon not of required Type (String or Integer)!"));
        return -1;
    }
    // Without an image list the count is 0, so both the search by key and the range check below
    // fail and return -1.
    const int count = m_iImageListKind == 1 && m_ImageList ? m_ImageList->listImages().Count() : 0;
    if (iIcon.isString()) {
        for (int c = 1; c <= count; ++c)
            if (m_ImageList->listImages().Item(c)->Key() == iIcon.text())
                return qint16(c);
        ShowError(QStringLiteral("GetIconIndex: icon with key ") + iIcon.text() +
                  QStringLiteral(" doesn't exist!"));
        return -1;
    }
    if (iIcon.number() >= 1 && iIcon.number() <= count)
        return iIcon.number();
    DebugMessage(QStringLiteral("GetIconIndex: invalid Image Index!"));
    return -1;
}

// Accepts the special and details groups even while they are hidden; 0 and the -3 of a failed
// lookup are refused.
bool zuZudozodiDid::IsValidGroup(qint16 n) const {
    return n == -1 || n == -2 || (n >= 1 && n <= m_Groups.size());
}

// Without a saved font name the host's ambient font family is used, and without a saved charset
// the present one stays. Running mode also decides whether the pane answers the wheel and desktop
// changes.
void zuZudozodiDid::ReadProperties(const PropertyBag& bag, const AmbientProperties& ambient) {
    m_ThemeDraw.hDC = &m_image;
    m_ThemeDraw.hWnd = this;
    m_ThemeDraw.lWidth = 120;
    m_ThemeDraw.lHeight = 24;
    m_ThemeDraw.lTextFlags = DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
    m_userMode = ambient.UserMode;
    QFont f = font();
    f.setFamily(bag.ReadProperty("FontName", ambient.Font.family()).toString());
    setFont(f);
    if (bag.contains("FontCharset"))
        m_fontCharset = bag.ReadProperty("FontCharset").toInt();
    m_bUseUxThemeText = bag.ReadProperty("UxThemeText", true).toBool();
    m_bEnableVBAcIml = bag.ReadProperty("EnableVBAcIml", false).toBool();
    // Theme and colour changes reach the pane only while the host runs.
    m_hookActive = ambient.UserMode;
}

// The names written here must stay the same as those ReadProperties asks for, or saved settings
// are lost on loading.
void zuZudozodiDid::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty("FontName", font().family(), QStringLiteral("Verdana"));
    bag.WriteProperty("FontCharset", m_fontCharset);
    bag.WriteProperty("UxThemeText", m_bUseUxThemeText, true);
}

}  // namespace pixmoor
