// The attribute dialogs of the metadata pane: the edit dialog's text and date modes with their
// change flag and kept time, and the add dialog's offer and value rules.
#include "controls/datepicker/ucDateTimePicker.h"
#include "metadata/frmExifEditAttribute.h"
#include "metadata/frmExifNewAttribute.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"
#include "platform/vb/OleDate.h"
#include "tests/metadata/MetadataFixtures.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using namespace modMetadata;

// The dialogs exchange data with their caller through globals: the edit dialog reads the name and
// value from them, and both dialogs leave the result and the change flag there. Clearing them
// after each test keeps one test's result from becoming the next one's input.
class AttributeDialogTest : public ::testing::Test {
protected:
    void SetUp() override { gblnAttributeChanged = 0; }
    void TearDown() override {
        gstrAttributeName.clear();
        gstrAttributeValue.clear();
        gblnAttributeChanged = 0;
    }
    test::MetadataScope scope_;
};

// The day `date` falls on, at midnight, as the picker selects it.
double day(int y, int m, int d) {
    // An OLE date counts days in its whole part and holds the time in its fraction, so midnight
    // gives a whole number: 6 May 2004 is 38113.
    return vb::toOleDate(QDate(y, m, d));
}

// Each row sets the globals, opens a fresh dialog, applies the optional input and clicks one
// button. The flag follows the Visual Basic convention: -1 is true and 0 is false.
TEST_F(AttributeDialogTest, EditDialogFlagsOnlyRealChanges) {
    struct Case {
        const char* name;
        const char* entry;
        const char* typed;     // text mode: the text typed; nullptr keeps it
        double pickDay;        // date mode: the day picked; 0 keeps it
        const char* clickOk;   // "ok" or "cancel"
        int changed;
        const char* value;     // gstrAttributeValue afterwards
    };
    // Dates are written month first, so 5/6/2004 is 6 May. Picking 7 May keeps the entry's 1:02:03
    // PM. An entry without a time stays as it was when its own day is picked, but gains 12:00:00
    // AM when the day changes.
    const Case cases[] = {
        {"Artist", "Jo", nullptr, 0, "ok", 0, "Jo"},
        {"Artist", "Jo", "  Ann  ", 0, "ok", -1, "Ann"},
        {"Artist", " Jo ", nullptr, 0, "ok", -1, "Jo"},  // blanks of the entry count as a change
        {"Artist", "Jo", "Ann", 0, "cancel", 0, "Jo"},
        {"DateTime", "5/6/2004 1:02:03 PM", nullptr, 0, "ok", 0, "5/6/2004 1:02:03 PM"},
        {"DateTime", "5/6/2004 1:02:03 PM", nullptr, day(2004, 5, 7), "ok", -1,
         "5/7/2004 1:02:03 PM"},
        {"Date Created", "5/6/2004", nullptr, day(2004, 5, 6), "ok", 0, "5/6/2004"},
        {"Date Created", "5/6/2004", nullptr, day(2005, 1, 2), "ok", -1, "1/2/2005 12:00:00 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.entry);
        gstrAttributeName = QString::fromLatin1(c.name);
        gstrAttributeValue = QString::fromLatin1(c.entry);
        // 7 is neither of the two results, so a dialog that left the flag untouched would fail,
        // also on Cancel.
        gblnAttributeChanged = 7;
        frmExifEditAttribute dialog;
        EXPECT_EQ(dialog.txtAttribute->text(), gstrAttributeName);
        const bool dateMode = fncIsExifDateAttribute(gstrAttributeName) ||
                              fncIsIptcDateField(gstrAttributeName);
        // The dialog is never shown, so isVisible() would be false for both controls. isHidden()
        // tells which one was explicitly hidden. Exactly one of them must be, depending on whether
        // the name is a date attribute.
        EXPECT_EQ(dialog.txtValue->isHidden(), dateMode);
        EXPECT_EQ(dialog.ucDateTime->isHidden(), !dateMode);
        if (c.typed)
            dialog.txtValue->setPlainText(QString::fromLatin1(c.typed));
        if (c.pickDay != 0)
            dialog.ucDateTime->setDateSelected(c.pickDay);
        (QLatin1String(c.clickOk) == QLatin1String("ok") ? dialog.cmdOK : dialog.cmdCancel)->click();
        EXPECT_EQ(gblnAttributeChanged, c.changed);
        EXPECT_EQ(gstrAttributeValue, QString::fromLatin1(c.value));
    }
}

// With no entry there is no time to keep, so strTime starts empty. Confirming then turns an empty
// value into a date, which is a change even though nothing was picked.
TEST_F(AttributeDialogTest, EditDialogWithoutEntryDateStartsTodayAndCountsOkAsAChange) {
    gstrAttributeName = QStringLiteral("Reference Date");
    gstrAttributeValue.clear();
    frmExifEditAttribute dialog;
    EXPECT_TRUE(dialog.txtValue->isHidden());
    EXPECT_TRUE(dialog.strTime.isEmpty());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(vb::oleDatePart(dialog.ucDateTime->DateSelected()), today);
    dialog.cmdOK->click();
    EXPECT_EQ(gblnAttributeChanged, -1);
    const QStringList parts = gstrAttributeValue.split(QLatin1Char(' '));
    // Date, time and AM or PM are separated by single blanks. The count is asserted because
    // parts[2] is read below.
    ASSERT_EQ(parts.size(), 3) << gstrAttributeValue.toStdString();
    EXPECT_EQ(parts[0], today.toString(QStringLiteral("M/d/yyyy")));
    EXPECT_TRUE(parts[2] == QLatin1String("AM") || parts[2] == QLatin1String("PM"));
}

// An EXIF list whose editable rows carry these names as keys.
std::unique_ptr<ui::ListView> exifListWith(const QStringList& keys) {
    auto list = test::metadataList();
    for (const QString& key : keys) {
        const ui::ListItemPtr row = list->listItems().Add(0, key, key);
        row->setTag(key);
    }
    return list;
}

// The names come back in the order of the box, so comparing the lists checks the order as well as
// the content.
QStringList offered(const QComboBox& box) {
    QStringList names;
    for (int i = 0; i < box.count(); ++i)
        names << box.itemText(i);
    return names;
}

// Three of the eleven editable names are already in the list, so eight remain. They must keep the
// order of the table, with the gaps closed.
TEST_F(AttributeDialogTest, AddDialogOffersTheMissingEditableNamesInTableOrder) {
    const auto list = exifListWith({QStringLiteral("Model"), QStringLiteral("Artist"),
                                    QStringLiteral("UserComment")});
    frmExifNewAttribute dialog(*list);
    EXPECT_EQ(offered(*dialog.cmbAttribute),
              QStringList({"Make", "DateTime", "ImageDescription", "Copyright", "DateTimeOriginal",
                           "DateTimeDigitized", "PixelXDimension", "PixelYDimension"}));
    // Until an attribute is chosen there is nothing to enter or confirm.
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_FALSE(dialog.txtValue->isEnabled());

    // A text attribute is confirmed only with a value that is not blank; another choice
    // disables OK again.
    dialog.cmbAttribute->setCurrentIndex(0);
    // The handler is called by hand after the index is set, so the test does not depend on which
    // signal of the combo box leads to it.
    dialog.cmbAttribute_Click();
    dialog.txtValue->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.txtValue->setPlainText(QStringLiteral("  Kestrel "));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    // Positions count the offered names only: 0 is Make, 1 is DateTime and 2 is ImageDescription.
    dialog.cmbAttribute->setCurrentIndex(2);
    dialog.cmbAttribute_Click();
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.txtValue->setPlainText(QStringLiteral(" A caption "));
    dialog.cmdOK->click();
    EXPECT_EQ(gblnAttributeChanged, -1);
    EXPECT_EQ(gstrAttributeName, QStringLiteral("ImageDescription"));
    EXPECT_EQ(gstrAttributeValue, QStringLiteral("A caption"));
}

TEST_F(AttributeDialogTest, AddDialogDateNowAndCancel) {
    const auto list = exifListWith({});
    {
        frmExifNewAttribute dialog(*list);
        dialog.cmbAttribute->setCurrentText(QStringLiteral("DateTimeOriginal"));
        dialog.cmbAttribute_Click();
        EXPECT_TRUE(dialog.txtValue->isHidden());
        // A date attribute needs no typed text, so OK is available as soon as it is chosen.
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        const QDateTime before = QDateTime::currentDateTime();
        dialog.cmdOK->click();
        EXPECT_EQ(gblnAttributeChanged, -1);
        EXPECT_EQ(gstrAttributeName, QStringLiteral("DateTimeOriginal"));
        const double value = fncDateOfText(gstrAttributeValue);
        const double now = vb::toOleDate(QDateTime::currentDateTime());
        // The stored text holds whole seconds, so its value can lie slightly before the moment
        // taken above: 10:00:00.7 is written as 10:00:00. Two seconds, as a fraction of the 86400
        // in a day, are allowed on either side.
        EXPECT_GE(value, vb::toOleDate(before) - 2.0 / 86400);
        EXPECT_LE(value, now + 2.0 / 86400);
    }
    {
        frmExifNewAttribute dialog(*list);
        dialog.cmbAttribute->setCurrentText(QStringLiteral("Artist"));
        dialog.cmbAttribute_Click();
        dialog.txtValue->setPlainText(QStringLiteral("Jo"));
        dialog.cmdCancel->click();
        // The first dialog left the flag at -1 and nothing here resets it, so 0 shows that the
        // cancelled dialog cleared it.
        EXPECT_EQ(gblnAttributeChanged, 0);
    }
}

// These are all eleven editable names, so nothing is left to add.
TEST_F(AttributeDialogTest, AddDialogWithEveryEditableNamePresentOffersNothing) {
    QStringList all;
    for (const char* name : {"Make", "Model", "DateTime", "ImageDescription", "Artist", "Copyright",
                             "DateTimeOriginal", "DateTimeDigitized", "UserComment",
                             "PixelXDimension", "PixelYDimension"})
        all << QString::fromLatin1(name);
    const auto list = exifListWith(all);
    frmExifNewAttribute dialog(*list);
    // The message is itself the single item of the box. The box and OK are both disabled, so it
    // cannot be confirmed as an attribute name.
    EXPECT_EQ(offered(*dialog.cmbAttribute), QStringList{"No editable attribute to add!"});
    EXPECT_FALSE(dialog.cmbAttribute->isEnabled());
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
}

}  // namespace
}  // namespace pixmoor
