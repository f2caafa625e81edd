#include "core/helpers/modFontsCombo.h"

#include <gtest/gtest.h>
#include <QCollator>
#include <QComboBox>
#include <QFontDatabase>
#include <QSet>

using namespace pixmoor::modFontsCombo;

TEST(modFontsCombo, EachFamilyOnceSortedWithTheFirstShown) {
    for (bool families : {true, false}) {
        QComboBox combo;
        combo.addItem("left over");
        ASSERT_TRUE(fncFillFontsCombo(&combo, families));
        ASSERT_GT(combo.count(), 0);
        QStringList names;
        for (int i = 0; i < combo.count(); ++i)
            names << combo.itemText(i);
        EXPECT_FALSE(names.contains("left over"));
        // Family names only: a family that several foundries make is listed once, without
        // the foundry the font database puts after it ("C059 [UKWN]").
        for (const QString& name : names)
            EXPECT_FALSE(name.endsWith(']') && name.contains(" [")) << name.toStdString();
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), collator));
        EXPECT_EQ(combo.currentIndex(), 0);
        EXPECT_EQ(combo.currentText(), names.first());

        // The collected names: index 0 empty, the rest in the order found, with the
        // outline flag of each.
        EXPECT_EQ(glngFontCount, combo.count());
        ASSERT_EQ(gstrFontNames.size(), glngFontCount + 1);
        EXPECT_TRUE(gstrFontNames[0].isEmpty());
        for (int i = 1; i <= glngFontCount; ++i)
            EXPECT_EQ(gblnFontTrueType[i], QFontDatabase::isScalable(gstrFontNames[i]) ? -1 : 0);
    }
}

TEST(modFontsCombo, RefillingStartsFromAnEmptyCollection) {
    QComboBox combo;
    ASSERT_TRUE(fncFillFontsCombo(&combo, true));
    const int first = glngFontCount;
    ASSERT_TRUE(fncFillFontsCombo(&combo, true));
    EXPECT_EQ(glngFontCount, first);
    EXPECT_EQ(combo.count(), first);
}
