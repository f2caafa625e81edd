/*
 * Moves settings between the store and the program's members by walking catalogue rows, each of
 * which ties a section and key to one member. A load reads Print, then one marker key that decides
 * between first-run defaults and reading the remaining sections. A save turns the members into
 * text inside one write batch and commits it at the end. In both, an error of a single value is
 * reported and passed over, while an error of the store ends the pass.
 */
#include "core/settings/modINI.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/MemberText.h"
#include "core/settings/SettingsCatalogue.h"
#include "core/settings/modFSO.h"
#include "core/settings/modRegistry.h"
#include "core/settings/modSpecialFolders.h"
#include "platform/app/AppInfo.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QDir>

#include <cstring>

namespace pixmoor::modINI {
namespace {

using settings::FirstRun;
using settings::FolderRule;
using settings::SettingDescriptor;
using settings::SettingsSection;

constexpr const char* kLoadRoutine = "subLoadRegistrySettings";
constexpr const char* kSaveRoutine = "subSaveRegistrySettings";
constexpr const char* kSetupRoutine = "subLoadSetup";

// `line` is a step label, not a source line: the load passes 10 for Print, 20 for the marker, 30
// for ExportMetadata and 40 for the other sections.
void report(const vb::Err& e, std::int32_t line, const char* routine) {
    modGlobalErrorHandling::subGlobalErrorHandler(e.description(), e.number(), line,
                                                  QString::fromLatin1(routine));
}

// Tells the user once about a damaged settings file that the store has moved aside.
void reportDamagedStore(const char* routine) {
    const QString damage = registry::takeDamageReport();
    if (!damage.isEmpty())
        report(vb::Err(modRegistry::kErrSystemBase + registry::ERROR_BADDB, damage), 0, routine);
}

// Leaves text such as "Loading the setting ExportMetadata\sFolder" in the shared string, where it
// stays until the next step overwrites it.
void setTrappingString(const char* step, const SettingDescriptor& d) {
    modGlobalErrorHandling::gstrTrappingString =
        QStringLiteral("%1 the setting %2\\%3")
            .arg(QLatin1String(step), QLatin1String(d.section), QLatin1String(d.key));
}

// The My Pictures folder without its trailing separator.
QString myPicturesFolder() {
    return modFileSystem::fncRemoveTrailingSlash(
        modSpecialFolders::fncGetSpecialFolder(modSpecialFolders::CSIDL_MYPICTURES));
}

// A folder inside My Pictures; just `name` when there is no My Pictures folder.
QString myPicturesSubfolder(const char* name) {
    QString folder = modSpecialFolders::fncGetSpecialFolder(modSpecialFolders::CSIDL_MYPICTURES);
    return modFileSystem::fncAddBackslash(folder) + QLatin1String(name);
}

// Only the whole text "app.path", in any letter case, is replaced, and only on a row with a rule:
// "App.Path" under Captured becomes the Captured folder in My Pictures. Other text passes
// unchanged.
QString applyFolderRule(const SettingDescriptor& d, const QString& text) {
    if (d.folderRule == FolderRule::None || text.toLower() != QLatin1String("app.path"))
        return text;
    switch (d.folderRule) {
        case FolderRule::MyPictures:
            return myPicturesFolder();
        case FolderRule::Captured:
            return myPicturesSubfolder("Captured");
        case FolderRule::Acquired:
            return myPicturesSubfolder("Acquired");
        case FolderRule::None:
            break;
    }
    return text;
}

// Errors of one stored value rather than of the store: the load reports and skips the value.
bool concernsOneValue(const vb::Err& e) {
    // The wrong-type error is recognised by its text because its number varies: fncGetSetting adds
    // the stored value's type code to the base.
    return e.number() == vb::vbErrTypeMismatch || e.number() == vb::vbErrOverflow ||
           e.description() == QLatin1String(modRegistry::kTextNotAString);
}

QString readKey(const SettingDescriptor& d) {
    setTrappingString("Loading", d);
    // Without a fixed default the member's current value is the fallback, so a key missing from
    // the store leaves the member at the value it had.
    const QString fallback =
        d.loadDefault ? QString::fromLatin1(d.loadDefault) : settings::memberText(d.member);
    return modRegistry::fncGetSetting(QLatin1String(d.section), QLatin1String(d.key), fallback);
}

// Reads one key into its member. False when the load has to stop.
bool loadKey(const SettingDescriptor& d, std::int32_t line) {
    try {
        settings::setMemberFromText(d.member, applyFolderRule(d, readKey(d)));
        return true;
    } catch (const vb::Err& e) {
        report(e, line, kLoadRoutine);
        // True here means the value was skipped and the member not loaded, yet the caller may go
        // on to the next key.
        return concernsOneValue(e);
    }
}

// The marker row is passed over because readFirstRunMarker has already read it and set its member.
bool loadKeys(const std::vector<const SettingDescriptor*>& rows, std::int32_t line) {
    for (const SettingDescriptor* d : rows)
        if (!d->firstRunMarker && !loadKey(*d, line))
            return false;
    return true;
}

const SettingsSection& section(const char* name) {
    for (const SettingsSection& s : settings::settingsSections())
        if (std::strcmp(s.name, name) == 0)
            return s;
    throw vb::Err(vb::vbErrSubscriptOutOfRange);
}

const SettingDescriptor& firstRunMarker(const SettingsSection& s) {
    for (const SettingDescriptor* d : s.loadOrder)
        if (d->firstRunMarker)
            return *d;
    throw vb::Err(vb::vbErrSubscriptOutOfRange);
}

enum class Start { FirstRun, Normal, Stop };

// Reads ExportMetadata\sFolder: never written (its fixed default came back) is a first run.
Start readFirstRunMarker(const SettingDescriptor& marker) {
    try {
        // Tested before the folder rule and with case respected, so only the exact default text
        // counts as a first run; a stored "app.path" is a normal start.
        const QString text = readKey(marker);
        if (text == QLatin1String(marker.loadDefault))
            return Start::FirstRun;
        settings::setMemberFromText(marker.member, applyFolderRule(marker, text));
        return Start::Normal;
    } catch (const vb::Err& e) {
        // A marker that cannot be read still belongs to a store that was written.
        report(e, 20, kLoadRoutine);
        return concernsOneValue(e) ? Start::Normal : Start::Stop;
    }
}

// Print comes before the marker test because subLoadSetup sets no Print defaults; this way its
// values are loaded on a first run too.
void loadAll() {
    if (!loadKeys(section("Print").loadOrder, 10))
        return;
    const SettingsSection& exportMetadata = section("ExportMetadata");
    switch (readFirstRunMarker(firstRunMarker(exportMetadata))) {
        case Start::FirstRun:
            subLoadSetup();
            return;
        case Start::Stop:
            return;
        case Start::Normal:
            break;
    }
    if (!loadKeys(exportMetadata.loadOrder, 30))
        return;
    for (const SettingsSection& s : settings::settingsSections()) {
        // Both sections are loaded by now. The address test works because section() returns a
        // reference into the same list this loop walks.
        if (&s == &exportMetadata || std::strcmp(s.name, "Print") == 0)
            continue;
        if (!loadKeys(s.loadOrder, 40))
            return;
    }
}

// Creates a first-run folder when it is missing; failures do not matter. Only a full path is
// created, never one relative to wherever the program was started.
void ensureFolder(const QString& path) {
    try {
        // The full-path test matters when there is no My Pictures folder: the text is then just
        // "Captured". An unset gobjFSO raises an error that also ends in the catch below, so setup
        // goes on without the folder.
        if (QDir::isAbsolutePath(path) && !modFSO::gobjFSO->FolderExists(path))
            modFSO::gobjFSO->CreateFolder(path);
    } catch (const vb::Err&) {
    }
}

QString firstRunText(const SettingDescriptor& d, const QString& myPictures) {
    switch (d.firstRun) {
        case FirstRun::Literal:
            return QString::fromUtf8(d.firstRunText);
        case FirstRun::MyPictures:
            return myPictures;
        case FirstRun::Captured:
            return myPicturesSubfolder("Captured");
        case FirstRun::Acquired:
            return myPicturesSubfolder("Acquired");
        case FirstRun::MyDocuments:
            return modFileSystem::fncRemoveTrailingSlash(
                modSpecialFolders::fncGetSpecialFolder(modSpecialFolders::CSIDL_PERSONAL));
        case FirstRun::ApplicationTitle:
            return QString::fromUtf8(app::kTitle);
        case FirstRun::WindowWidth:
            // Window sizes are kept in twips, 1440 to the inch: at 96 dpi, 640 pixels are 9600
            // twips and 480 are 7200.
            return vb::CStr(vb::CLng(ui::pixelsToTwips(640)));
        case FirstRun::WindowHeight:
            return vb::CStr(vb::CLng(ui::pixelsToTwips(480)));
        case FirstRun::Keep:
            break;
    }
    return {};
}

}  // namespace

void subLoadAllSettings() {
    subLoadRegistrySettings();
}

void subSaveAllSettings() {
    subSaveRegistrySettings();
}

void subLoadRegistrySettings() {
    try {
        loadAll();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, QString::fromLatin1(kLoadRoutine));
    }
    // Stands after the try block so that damage is reported even when the load stopped early or
    // went to the first-run defaults.
    reportDamagedStore(kLoadRoutine);
}

void subLoadSetup() {
    try {
        const QString myPictures = myPicturesFolder();
        for (const SettingDescriptor* d : settings::settingsInSaveOrder()) {
            // Keep rows hold on to their present value; without this test firstRunText would hand
            // back empty text for them.
            if (d->firstRun == FirstRun::Keep)
                continue;
            const QString text = firstRunText(*d, myPictures);
            // Unlike in the load, an error here is not confined to its row: it leaves the loop,
            // and the rows after it keep their old values.
            settings::setMemberFromText(d->member, text);
            if (d->firstRun == FirstRun::Captured || d->firstRun == FirstRun::Acquired)
                ensureFolder(text);
        }
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(10, QString::fromLatin1(kSetupRoutine));
    }
}

void subSaveRegistrySettings() {
    try {
        // Opened before the first value and committed after the last, so the values reach the file
        // together and not one by one.
        registry::WriteBatch batch;
        bool storeFailed = false;
        for (const SettingDescriptor* d : settings::settingsInSaveOrder()) {
            try {
                setTrappingString("Saving", *d);
                modRegistry::subSaveSetting(QLatin1String(d->section), QLatin1String(d->key),
                                            settings::memberText(d->member));
            } catch (const vb::Err& e) {
                report(e, 10, kSaveRoutine);
                // A refused value keeps its stored text and the save goes on; a store that
                // cannot be opened takes no value at all.
                storeFailed = e.description() != QLatin1String(modRegistry::kTextCannotSetValue);
                // The decision rests on the error's text, since its number carries a varying
                // system code. A true flag leaves the loop at once, so a later refused value
                // cannot reset it.
                if (storeFailed)
                    break;
            }
        }
        // Replaces the name of the last setting, which would mislead if the commit fails.
        modGlobalErrorHandling::gstrTrappingString =
            QStringLiteral("Saving the settings to %1").arg(registry::hiveFilePath());
        const registry::LONG rc = batch.commit();
        // After a store failure the commit still runs, but its error is not reported, as the user
        // has already been told once.
        if (rc != registry::ERROR_SUCCESS && !storeFailed)
            report(vb::Err(modRegistry::kErrSystemBase + std::int32_t(rc),
                           QLatin1String(modRegistry::kTextCannotSetValue)),
                   20, kSaveRoutine);
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, QString::fromLatin1(kSaveRoutine));
    }
    reportDamagedStore(kSaveRoutine);
}

}  // namespace pixmoor::modINI
