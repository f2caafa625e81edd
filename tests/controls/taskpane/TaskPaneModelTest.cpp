#include "PaneFixture.h"

#include "platform/vb/Err.h"

#include <QVariant>

using namespace pixmoor;
using pixmoor::test::MessageLog;
using pixmoor::test::PaneHost;

namespace {

const QString kPrefix = "An Error has ocurred!\r\n";

int errorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Err& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(TaskPaneModel, GroupLookupAnswersKeysNumbersAndRefusesOtherTypes) {
    PaneHost h;
    MessageLog log;
    h.pane->AddGroup("Dialog", "Task Options");
    h.pane->AddGroup("Editing", "Task Basket");
    h.pane->AddSpecialGroup("Generate Document");
    h.pane->AddDetailsGroup("Details", "Title", "Text");
    struct Case {
        PaneRef ref;
        qint16 expected;
        bool shows;
    };
    const Case cases[] = {
        {"Editing", 2, false},
        {"Special Group", -1, false},
        {"Details", -2, false},
        {"Details Group", -3, false},  // the details group's own key is not looked up
        {"editing", -3, false},        // keys compare exactly
        {7, 7, false},                 // a number passes unchanged, without a range test
        {PaneRef::fromVariant(QVariant(true)), -3, true},
        {PaneRef::fromVariant(QVariant(int(1))), -3, true},  // 32-bit
        {PaneRef::fromVariant(QVariant::fromValue<qint16>(1)), 1, false},
        {100000, -3, true},  // too large for 16 bits
    };
    for (const Case& c : cases) {
        log.prompts.clear();
        EXPECT_EQ(h.pane->GetGroupsByKeyN(c.ref), c.expected) << c.ref.text().toStdString();
        if (c.shows) {
            ASSERT_EQ(log.prompts.size(), 1);
            EXPECT_EQ(log.prompts[0], kPrefix +
                                          "GetGroupsByKeyN: sGroupKey not of required Type "
                                          "(String or Integer)!");
            EXPECT_EQ(log.titles[0], "zuZudozodiDid");
        } else {
            EXPECT_TRUE(log.prompts.isEmpty()) << c.ref.text().toStdString();
        }
    }
    // A normal group keyed like a built-in one hides it from the lookup.
    h.pane->AddGroup("Details", "Shadow");
    EXPECT_EQ(h.pane->GetGroupsByKeyN("Details"), 3);
}

TEST(TaskPaneModel, BadReferencesRaiseOrReportAsEachMethodDoes) {
    PaneHost h;
    MessageLog log;
    h.pane->AddGroup("Dialog", "Task Options");
    h.pane->AddGroup("Editing", "Task Basket");
    h.pane->AddItem("Editing", "a", "Alpha");

    // Raised to the caller: subscript out of range, structure unchanged.
    EXPECT_EQ(errorNumber([&] { h.pane->AddItem(5, "x", "X"); }), 9);
    EXPECT_EQ(errorNumber([&] { h.pane->AddItem(-2, "x", "X"); }), 9);
    EXPECT_EQ(errorNumber([&] { h.pane->ClearGroup("Details"); }), 9);
    EXPECT_EQ(errorNumber([&] { h.pane->ClearGroup(3); }), 9);
    EXPECT_EQ(errorNumber([&] { h.pane->ExpandGroup("nothing"); }), 9);
    EXPECT_EQ(errorNumber([&] { h.pane->SetGroupCaption(9, "x"); }), 9);
    EXPECT_EQ(errorNumber([&] { h.pane->SetGroupChild(-2, nullptr); }), 9);
    EXPECT_EQ(h.pane->group(2).iItemCount(), 1);
    EXPECT_TRUE(log.prompts.isEmpty());

    // Discarded reports: nothing added, nothing shown.
    h.pane->AddItem("nothing", "x", "X");
    h.pane->AddItem(0, "x", "X");
    EXPECT_TRUE(log.prompts.isEmpty());
    EXPECT_EQ(h.pane->group(1).iItemCount(), 0);

    // Shown reports; note the capital G here.
    struct Case {
        std::function<void()> call;
        QString message;
    };
    const Case cases[] = {
        {[&] { h.pane->SetItemText(5, "a", "x"); }, "The Group '5' doesn't exist"},
        {[&] { h.pane->SetItemText("nothing", "a", "x"); }, "The Group 'nothing' doesn't exist"},
        {[&] { h.pane->SetItemText(-4, "a", "x"); }, "The Group '-4' doesn't exist"},
        {[&] { h.pane->SetItemText("Details", "a", "x"); }, "Details Group hasn't Child Items!"},
        {[&] { h.pane->SetItemText("Dialog", "a", "x"); },
         "GetItemIndex: There are no Items in this group!"},
        {[&] { h.pane->SetItemText("Editing", "zz", "x"); },
         "GetItemIndex/String: Item specified not found!"},
        {[&] { h.pane->SetItemText("Editing", 2, "x"); },
         "GetItemIndex/Integer: Item specified not found!"},
        {[&] { h.pane->SetItemText("Editing", PaneRef::fromVariant(QVariant(1.5)), "x"); },
         "GetItemIndex: Item must contain String or Integer!"},
        {[&] { h.pane->SetItemIcon("Editing", "a", PaneRef::fromVariant(QVariant(true))); },
         "GetIconIndex: iIcon not of required Type (String or Integer)!"},
    };
    for (const Case& c : cases) {
        log.prompts.clear();
        c.call();
        ASSERT_EQ(log.prompts.size(), 1) << c.message.toStdString();
        EXPECT_EQ(log.prompts[0], kPrefix + c.message);
    }
    EXPECT_EQ(h.pane->group(2).Items[0].sCaption, "Alpha");

    // A second hosted widget for the same group: recorded, then "already loaded".
    QWidget first, second;
    h.pane->SetGroupChild("Dialog", &first);
    EXPECT_EQ(errorNumber([&] { h.pane->SetGroupChild("Dialog", &second); }), 360);
    EXPECT_EQ(h.pane->group(1).pChild, &second);
}

TEST(TaskPaneModel, ItemsIconsAndCaptions) {
    PaneHost h;
    MessageLog log;
    h.pane->AddGroup("Editing", "Task Basket");
    // Before any image list every key is missing: shown, and the item is added without icon.
    h.pane->AddItem("Editing", "a", "Alpha", PaneRef("print"));
    ASSERT_EQ(log.prompts.size(), 1);
    EXPECT_EQ(log.prompts[0], kPrefix + "GetIconIndex: icon with key print doesn't exist!");
    EXPECT_EQ(h.pane->group(1).Items[0].iIconIndex, -1);

    auto icons = test::iconList({"save", "print"});
    h.pane->SetImageList(icons.get());
    log.prompts.clear();
    h.pane->AddItem("Editing", "b", "Beta", PaneRef("print"));
    h.pane->AddItem("Editing", "c", "Gamma", 0);  // no icon, nothing shown
    h.pane->AddItem("Editing", "d", "Delta", 3);  // beyond the count: the same
    h.pane->AddItem("Editing", "e", "Epsilon", 1);
    h.pane->AddItem("Editing", "b", "Beta again", PaneRef("save"));
    EXPECT_TRUE(log.prompts.isEmpty());
    const auto& items = h.pane->group(1).Items;
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[1].iIconIndex, 2);
    EXPECT_EQ(items[2].iIconIndex, -1);
    EXPECT_EQ(items[3].iIconIndex, -1);
    EXPECT_EQ(items[4].iIconIndex, 1);

    // Two items with the same key: the first one changes.
    h.pane->SetItemText("Editing", "b", "Renamed");
    h.pane->SetItemIcon(1, "b", 1);
    EXPECT_EQ(items[1].sCaption, "Renamed");
    EXPECT_EQ(items[1].iIconIndex, 1);
    EXPECT_EQ(items[5].sCaption, "Beta again");

    // Special items may be added before the special group is shown; clearing keeps it shown.
    h.pane->AddItem("Special Group", "s1", "One");
    EXPECT_FALSE(h.pane->specialVisible());
    h.pane->AddSpecialGroup("Generate Document");
    EXPECT_EQ(h.pane->specialGroup().iItemCount(), 1);
    h.pane->ClearGroup("Special Group");
    EXPECT_TRUE(h.pane->specialVisible());
    EXPECT_EQ(h.pane->specialGroup().iItemCount(), 0);

    h.pane->ExpandGroup("Editing", false);
    EXPECT_FALSE(h.pane->group(1).bExpanded);
    h.pane->ExpandGroup("Editing");
    EXPECT_TRUE(h.pane->group(1).bExpanded);
    EXPECT_EQ(h.pane->GetControlVersion(), "1.91");
    EXPECT_EQ(h.pane->OpenLink(""), 2);  // nothing to open: "file not found"
    log.titles.clear();
    h.pane->About();
    EXPECT_EQ(log.titles, QStringList({"zuZudozodiDid"}));
}

TEST(TaskPaneModel, UpdatesAndClearStructure) {
    PaneHost h;
    h.pane->DisableUpdates();
    h.pane->AddGroup("Dialog", "Task Options");
    // No repaint ran, so nothing was laid out.
    EXPECT_EQ(h.pane->group(1).rcHeader, RECT{});
    h.pane->DisableUpdates(false);
    EXPECT_EQ(h.pane->group(1).rcHeader, (RECT{8, 10, 220 - 8, 34}));

    // A caption change for a key no group has changes nothing and lays nothing out again.
    h.pane->DisableUpdates();
    h.pane->SetGroupCaption("nothing", "x");
    h.pane->DisableUpdates(false);

    QWidget hosted;
    hosted.resize(50, 60);
    h.pane->AddGroup("Editing", "Task Basket");
    h.pane->SetGroupChild("Editing", &hosted);
    EXPECT_TRUE(hosted.isVisible());
    h.pane->AddSpecialGroup("Special");
    h.pane->AddItem("Special Group", "a", "A");
    h.pane->AddDetailsGroup("Details", "T", "D");
    h.pane->SetDetailsText("More");

    h.pane->DisableUpdates();
    h.pane->ClearStructure();
    EXPECT_EQ(h.pane->groupCount(), 0);
    EXPECT_FALSE(h.pane->specialVisible());
    EXPECT_FALSE(h.pane->detailsVisible());
    EXPECT_EQ(h.pane->specialGroup().iItemCount(), 0);
    EXPECT_FALSE(hosted.isVisible());
    EXPECT_FALSE(h.pane->updatesEnabled());  // it repainted once and stays stopped
    // The special group keeps its caption for the next AddSpecialGroup-less display.
    EXPECT_EQ(h.pane->specialGroup().sCaption, "Special");
    // The hosted widget can be hosted again after clearing.
    h.pane->AddGroup("Editing", "Task Basket");
    EXPECT_NO_THROW(h.pane->SetGroupChild("Editing", &hosted));
}

TEST(TaskPaneModel, SavedProperties) {
    PaneHost h;
    PropertyBag bag;
    h.pane->WriteProperties(bag);
    // Verdana and a True UxThemeText are omitted; the character set is always written.
    EXPECT_EQ(bag.names(), QStringList({"FontCharset"}));

    PropertyBag stored;
    stored.WriteProperty("FontName", "Tahoma");
    stored.WriteProperty("FontCharset", 0);
    stored.WriteProperty("UxThemeText", false);
    h.pane->ReadProperties(stored);
    EXPECT_EQ(h.pane->Font().family(), "Tahoma");
    EXPECT_FALSE(h.pane->UseUxThemeText());
    PropertyBag out;
    h.pane->WriteProperties(out);
    EXPECT_EQ(out.names(), QStringList({"FontName", "FontCharset", "UxThemeText"}));

    // Without "FontName" the pane takes the host's font name.
    AmbientProperties ambient;
    ambient.Font = QFont("DejaVu Serif");
    h.pane->ReadProperties(PropertyBag(), ambient);
    EXPECT_EQ(h.pane->Font().family(), "DejaVu Serif");
    EXPECT_TRUE(h.pane->UseUxThemeText());
}
