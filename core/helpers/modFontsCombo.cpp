#include "core/helpers/modFontsCombo.h"

#include "platform/vb/MsgBox.h"

#include <QCollator>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

namespace pixmoor::modFontsCombo {

std::int32_t glngFontCount = 0;
QVector<QString> gstrFontNames;
QVector<std::int16_t> gblnFontTrueType;

namespace {

std::int32_t collect(const QString& faceName, std::int32_t fontType) {
    ++glngFontCount;
    gstrFontNames.resize(glngFontCount + 1);
    gblnFontTrueType.resize(glngFontCount + 1);
    gstrFontNames[glngFontCount] = faceName;
    if (fontType & kTrueTypeFontType)
        gblnFontTrueType[glngFontCount] = -1;
    return 1;
}

// The family name a user knows: the font database names a family that several foundries
// make as "Family [Foundry]".
QString fncFamilyName(const QString& name) {
    const qsizetype foundry = name.lastIndexOf(QLatin1String(" ["));
    return foundry > 0 && name.endsWith(QLatin1Char(']')) ? name.left(foundry) : name;
}

// Runs `callback` once per installed typeface, by its family name; false when none is
// installed.
template <typename Callback>
bool enumerate(Callback callback) {
    const QStringList names = QFontDatabase::families();
    QStringList seen;
    for (const QString& name : names) {
        const QString family = fncFamilyName(name);
        if (seen.contains(family))
            continue;
        seen << family;
        const std::int32_t type = QFontDatabase::isScalable(name) ? kTrueTypeFontType : 0;
        if (callback(family, type) == 0)
            break;
    }
    return !names.isEmpty();
}

}  // namespace

std::int32_t fncEnumFontsProc(const QString& faceName, std::int32_t fontType) {
    return collect(faceName, fontType);
}

std::int32_t fncEnumFontFamiliesProc(const QString& faceName, std::int32_t fontType) {
    return collect(faceName, fontType);
}

bool fncFillFontsCombo(QComboBox* combo, bool families) {
    if (!combo)
        return false;
    combo->clear();
    glngFontCount = 0;
    gstrFontNames = {QString()};
    gblnFontTrueType = {0};
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;  // no screen to ask

    const bool listed = families ? enumerate(fncEnumFontFamiliesProc)
                                 : enumerate(fncEnumFontsProc);
    if (!listed) {
        vb::MsgBox("Failed to get font info", vb::vbOKOnly);
        return false;
    }
    // The font lists keep their entries sorted, as a sorted combo box does.
    QStringList names;
    for (std::int32_t i = 0; i <= glngFontCount; ++i)
        if (!gstrFontNames[i].isEmpty())
            names << gstrFontNames[i];
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), collator);
    combo->addItems(names);
    if (glngFontCount > 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    return true;
}

}  // namespace pixmoor::modFontsCombo
