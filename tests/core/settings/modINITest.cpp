/*
 * Runs modINI's load and save of the settings against a registry file that is absent, planted or
 * damaged, and compares the global records, the file parsed back and the errors reported. A load
 * with no file takes the first-run defaults, while a file whose ExportMetadata\sFolder holds an
 * ordinary path counts as a normal start. The records are globals, so a test that loads again
 * first clears them with resetSettingsRecords; otherwise old values could hide a key that was not
 * loaded. Saved order and text are checked against the settings catalogue.
 */
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/MemberText.h"
#include "core/settings/SettingsCatalogue.h"
#include "core/settings/modFSO.h"
#include "core/settings/modINI.h"
#include "core/settings/modRegistry.h"
#include "platform/registry/RegFile.h"
#include "platform/ui/Twips.h"
#include "tests/core/settings/SettingsTestSupport.h"


#include <map>

using namespace pixmoor;
using namespace pixmoor::settings;
using pixmoor::test::readAll;

namespace {

constexpr const char* kProduct = "HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor";

// One report that reached the global error handler.
struct Report {
    QString description;
    std::int32_t number;
    QString routine;
};

// Every report of the global error handler is recorded instead of shown.
class ModINI : public test::SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        modFSO::subSetupFS();
        savedPresenter_ = modGlobalErrorHandling::setReportPresenter([this] {
            // The number is the part before the first " - " and the description is everything
            // after it, so a description that holds " - " itself stays whole. The spaces in the
            // separator keep a minus sign apart from it: "-2147219500 - Registry data not a
            // string" still gives the negative number.
            const QString& text = modGlobalErrorHandling::gstrErrorText;  // "number - description"
            reports_.push_back({text.section(" - ", 1), text.section(" - ", 0, 0).toInt(),
                                modGlobalErrorHandling::gstrErrorRoutine});
        });
    }
    // The presenter set in SetUp captures this, so the previous one goes back before the fixture
    // is destroyed. A later report would otherwise call into a dead object.
    void TearDown() override {
        modGlobalErrorHandling::setReportPresenter(savedPresenter_);
        SettingsStoreTest::TearDown();
    }

    std::vector<Report> reports_;
    modGlobalErrorHandling::ReportPresenter savedPresenter_;

    // section\key -> stored text, and the keys of the product key in file order.
    struct Stored {
        std::vector<QString> sections;
        std::vector<QString> order;  // section\key in file order
        std::map<QString, QString> text;
        // Counts values that are not REG_SZ or lack the closing NUL. A full save is expected to
        // leave it at 0.
        int nonText = 0;
    };
    // Parses the file on disk with the registry parser instead of asking modRegistry, so the check
    // does not lean on the reader that the load uses. Without a product key the result is empty,
    // and a later text.at throws instead of passing.
    Stored stored() {
        registry::RegKey root(registry::kRootKeyName);
        QString error;
        EXPECT_TRUE(registry::parseRegText(readAll(hive_), root, &error)) << error.toStdString();
        Stored s;
        const registry::RegKey* product = root.findPath({"Software", "Korrin Imaging", "Pixmoor"});
        if (!product)
            return s;
        for (const auto& section : product->subkeys()) {
            s.sections.push_back(section->name());
            for (const registry::RegValue& v : section->values()) {
                const QString name = section->name() + "\\" + v.name;
                s.order.push_back(name);
                if (v.type != registry::REG_SZ || !v.data.endsWith('\0'))
                    ++s.nonText;
                // Drops the closing NUL before decoding, so the bytes of "55" plus NUL give "55",
                // and an empty text stored as a single NUL gives "".
                s.text[name] = QString::fromUtf8(v.data.first(v.data.size() - 1));
            }
        }
        return s;
    }

    // Plants a normal start: sFolder holds an ordinary path, so the first-run defaults are not
    // taken. The caller's sections come after a blank line and must bring their own full key
    // headers.
    void plantSections(const QByteArray& sections) {
        plantHive("[" + QByteArray(kProduct) + "\\ExportMetadata]\n\"sFolder\"=\"" +
                  dir_.file("Exported").toUtf8() + "\"\n\n" + sections);
    }

    // Finds the member through the catalogue, with the case of section and key kept. A pair that
    // is not listed fails the test and gives an empty text, so a misspelt table row cannot pass as
    // an empty setting.
    static QString textOf(const char* section, const char* key) {
        for (const SettingDescriptor& d : settingsCatalogue())
            if (QString(d.section) == section && QString(d.key) == key)
                return memberText(d.member);
        ADD_FAILURE() << section << "\\" << key;
        return {};
    }
};

// Judges by the text form, so one test covers numbers ("0"), flags ("False") and texts (empty). A
// value such as "-1" does not count as zero.
bool isZero(const MemberRef& member) {
    const QString text = memberText(member);
    return text == "0" || text == "False" || text.isEmpty();
}

}  // namespace

// Load and save are checked apart: the load fills the records and makes the folders, and the file
// appears only with the explicit save.
TEST_F(ModINI, FirstRunSetsTheDefaultsWritesNothingAndMakesTwoFolders) {
    modINI::subLoadAllSettings();
    EXPECT_TRUE(reports_.empty());
    EXPECT_FALSE(QFileInfo::exists(hive_)) << "the first run writes nothing";
    EXPECT_TRUE(QFileInfo(pictures_ + "/Captured").isDir());
    EXPECT_TRUE(QFileInfo(pictures_ + "/Acquired").isDir());

    EXPECT_EQ(gSaveSingle.iFileFormat, 2);
    // The cast keeps the bit pattern. 0x8000000E becomes -2147483634 as a signed 32-bit number,
    // which is the form in which such colours are stored as text.
    EXPECT_EQ(gSaveSingle.tSetting.GIFF.lngTransparentColor, std::int32_t(0x8000000E));
    // The PNM type starts at 1 in gSavePreview but at 0 in gSaveSingle, so the two records cannot
    // share one set of defaults.
    EXPECT_EQ(gSavePreview.iFormat.PNM.bType, 1);
    EXPECT_EQ(gSaveSingle.tSetting.PNM.bType, 0);
    EXPECT_EQ(gRaw.OpenRaw.sBlack, -1.0f);
    EXPECT_EQ(gRaw.OpenRaw.iInteroplationQuality, -1);
    EXPECT_EQ(gPrint.PrinterIndex, -1);
    EXPECT_EQ(gPrint.PrintScale, 100.0);
    EXPECT_EQ(gExportMetadata.sFolder, pictures_);
    EXPECT_EQ(gASCIIhtml.folderPath, documents_);
    EXPECT_EQ(gASCIIhtml.strCustomText, "Tarvik Pixmoor");
    // The size is kept in twips and computed here because the factor comes from the platform
    // layer. With 15 twips per pixel, for instance, 640 pixels would be 9600.
    EXPECT_EQ(gWindow.Width, 640 * ui::twipsPerPixel());
    EXPECT_EQ(gWindow.Height, 480 * ui::twipsPerPixel());

    modINI::subSaveAllSettings();
    EXPECT_TRUE(reports_.empty());
    const Stored s = stored();
    std::vector<QString> sectionNames, order;
    for (const SettingsSection& section : settingsSections())
        sectionNames.push_back(section.name);
    for (const SettingDescriptor* d : settingsInSaveOrder())
        order.push_back(QString("%1\\%2").arg(d->section, d->key));
    EXPECT_EQ(s.sections, sectionNames);
    EXPECT_EQ(s.order, order);
    // The order check above takes its expected list from the catalogue, so both sides shift
    // together when a setting is added or dropped. This literal does not, and must be changed by
    // hand along with the one in the damaged-store test.
    EXPECT_EQ(s.order.size(), 407u);
    EXPECT_EQ(s.nonText, 0);

    // Fixed samples of the text form: whole floating-point values carry no decimals ("100", "-1"),
    // a false flag is the word "False", and colours are signed decimals. Key names such as
    // OuputMode are part of the stored format; with another spelling, values in existing files
    // would no longer be found.
    const std::pair<const char*, QString> texts[] = {
        {"Print\\PrinterIndex", "-1"},
        {"Print\\PrintCopies", "1"},
        {"Print\\PrintScale", "100"},
        {"Print\\PrintFit", "False"},
        {"JPEGFromRAW\\JPEGQuality", "80"},
        {"JPEGFromRAW\\RawFolder", pictures_},
        {"ExportMetadata\\sFolder", pictures_},
        {"RawSetting\\sRedM", "1"},
        {"RawSetting\\sBlack", "-1"},
        {"RawSetting\\sBFDomain", "0"},
        {"RawSetting\\iInteroplationQuality", "-1"},
        {"ThumbnailPages\\Title", "Photo List"},
        {"ThumbnailPages\\TitleFontColor", "-2147483630"},
        {"ThumbnailPages\\PageWidth", "800"},
        {"ThumbnailPages\\ThumbnailHeight", "88"},
        {"ThumbnailPages\\TitleBold", "False"},
        {"Raw\\OuputMode", "1"},
        {"SaveAdvanced\\iWidth", "9500"},
        {"SaveAdvanced\\iHeight", "6000"},
        {"ASCIIhtml\\folderPath", documents_},
        {"ASCIIhtml\\strFontName", "tahoma"},
        {"Album\\General.strTitle", "My Album"},
        {"Album\\General.strFolderPath", pictures_},
        {"Capture\\GenericName", "Captured"},
        {"Capture\\folderPath", pictures_ + "/Captured"},
        {"Twain\\folderPath", pictures_ + "/Acquired"},
        {"Twain\\GenericName", "Twain"},
        {"ScreenSaver\\GenericIdentityToken", "[Starting 1]"},
        {"Edit.Filter\\Gamma.iValue", "25"},
        {"Edit.Filter\\TonesAmbient.iColor", "-2147483634"},
        {"Edit\\Text.Text", "Sample"},
        {"Edit\\Text.FontColor", "-2147483640"},
        {"Edit\\Watermark.Backgroundcolor", "-2147483639"},
        {"Edit\\Watermark.lastFile", ""},
        {"SavePreview\\sFormatExt", "tif"},
        {"SaveSingle\\iFileFormat", "2"},
        {"SaveSingle\\save", "False"},
        {"SaveSingle\\Separator1", "_"},
        {"Window\\Width", QString::number(640 * ui::twipsPerPixel())},
        {"Divider\\mainContainer", "70"},
        {"metadata\\EXIFcolumnWidth2", "200"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(s.text.at(name), text) << name;
    // The sweep over the whole catalogue covers the keys that the samples leave out, by comparing
    // the stored text with the text form of the member in memory.
    for (const SettingDescriptor* d : settingsInSaveOrder())
        EXPECT_EQ(s.text.at(QString("%1\\%2").arg(d->section, d->key)), memberText(d->member));
}

// On a normal start an absent key leaves its member at zero, and no folder is made. The six
// settings in the table below are the exceptions and get their default even then.
TEST_F(ModINI, ANormalStartLeavesMissingKeysAtZeroButForTheFixedDefaults) {
    plantSections("");
    modINI::subLoadAllSettings();
    EXPECT_TRUE(reports_.empty());
    EXPECT_FALSE(QFileInfo::exists(pictures_ + "/Captured"));
    EXPECT_EQ(gExportMetadata.sFolder, dir_.file("Exported"));
    const std::map<QString, QString> fixed = {
        {"Print\\PrinterIndex", "-1"},          {"Print\\PrintCopies", "1"},
        {"Print\\PrintScale", "100"},           {"JPEGFromRAW\\JPEGQuality", "80"},
        {"JPEGFromRAW\\JPEGFolder", pictures_}, {"JPEGFromRAW\\RawFolder", pictures_},
    };
    // The planted sFolder is neither zero nor in the table, so the loop has to pass over settings
    // flagged firstRunMarker.
    for (const SettingDescriptor& d : settingsCatalogue()) {
        const QString name = QString("%1\\%2").arg(d.section, d.key);
        if (fixed.count(name)) {
            EXPECT_EQ(memberText(d.member), fixed.at(name)) << name.toStdString();
        } else if (!d.firstRunMarker) {
            EXPECT_TRUE(isZero(d.member))
                << name.toStdString() << " = " << memberText(d.member).toStdString();
        }
    }
    EXPECT_EQ(gSavePreview.iFormat.PNM.bType, 0) << "not its first-run 1";
}

TEST_F(ModINI, LoadSaveLoadSaveGivesTheSameFile) {
    modINI::subLoadAllSettings();
    // These values strain the text form: 0.1f and the thirds have no exact binary value, 1e-7 is
    // very small, and the text holds a newline, quotes, a backslash and letters outside ASCII. Too
    // few digits or a missed escape would change them on the way back.
    gRawSetting.sRedM = 0.1f;
    gRaw.OpenRaw.sBrightness = 1.0f / 3.0f;
    gPrint.PrintScale = 100.0 / 3.0;
    gPrint.PrintLeft = 1e-7;
    gPrint.PrintFit = true;
    gEdit.Text.Text = QString::fromUtf8("two\nlines \"quoted\" \\ \xC3\xA9t\xC3\xA9");
    gEdit.Canvas.BackColor = 0x00FF8040;
    gFolder.view = -5;
    modINI::subSaveAllSettings();
    const QByteArray first = readAll(hive_);

    // Clearing the records makes the next values come from the file. Without it the checks would
    // see the assignments made above.
    test::resetSettingsRecords();
    modINI::subLoadAllSettings();
    EXPECT_EQ(gRawSetting.sRedM, 0.1f);
    EXPECT_EQ(gPrint.PrintLeft, 1e-7);
    EXPECT_TRUE(gPrint.PrintFit);
    EXPECT_EQ(gEdit.Text.Text, QString::fromUtf8("two\nlines \"quoted\" \\ \xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(gEdit.Canvas.BackColor, 0x00FF8040);
    // This test never assigns iFileFormat. The 2 was a first-run default, was saved with the rest,
    // and is now read back on a normal start, where an absent key would have left 0.
    EXPECT_EQ(gSaveSingle.iFileFormat, 2);
    modINI::subSaveAllSettings();
    // Comparing bytes also catches a number whose text drifts between load and save while its
    // value still looks right. The third round repeats the check from the rewritten file.
    EXPECT_EQ(readAll(hive_), first);

    test::resetSettingsRecords();
    modINI::subLoadAllSettings();
    modINI::subSaveAllSettings();
    EXPECT_EQ(readAll(hive_), first);
    EXPECT_TRUE(reports_.empty());
}

// A bad value costs one report and one setting; the load then goes on with the next key. The
// planted sections mix bad values with unusual ones that must still be accepted.
TEST_F(ModINI, BadStoredValuesAreReportedOnceAndSkipped) {
    plantSections("[" + QByteArray(kProduct) +
                  "\\Print]\n"
                  "\"PrintCopies\"=dword:00000002\n"
                  "\"PrintScale\"=\"55,5\"\n\n"
                  "[" +
                  QByteArray(kProduct) +
                  "\\ThumbnailPages]\n"
                  "\"TitleBold\"=\"1\"\n"
                  "\"ThumbnailWidth\"=\" 7.5 \"\n\n"
                  "[" +
                  QByteArray(kProduct) +
                  "\\Edit]\n"
                  "\"Sharpen.Value\"=\"300\"\n\n"
                  "[" +
                  QByteArray(kProduct) +
                  "\\Divider]\n"
                  "\"mainContainer\"=\"abc\"\n"
                  "\"rightContainer\"=\"30\"\n\n"
                  "[" +
                  QByteArray(kProduct) +
                  "\\Preview]\n"
                  "\"fit\"=\"40000\"\n\n"
                  "[" +
                  QByteArray(kProduct) +
                  "\\Queue]\n"
                  "\"ShowGrid\"=\"256\"\n\n"
                  "[" +
                  QByteArray(kProduct) +
                  "\\metadata]\n"
                  "\"ShowGrid\"=\"1\"\n");
    modINI::subLoadAllSettings();

    // Reports come in load order, not in file order: Divider\mainContainer is planted before
    // Preview\fit but reported after it. For the overflows, 300 and 256 lie past the 255 a byte
    // can hold, and 40000 past the 32767 of a signed 16-bit integer.
    const std::vector<std::pair<std::int32_t, QString>> expected = {
        {std::int32_t(0x800407D4), "Registry data not a string"},  // Print\\PrintCopies
        {6, "Overflow"},                                           // Edit\\Sharpen.Value
        {6, "Overflow"},                                           // Preview\\fit
        {13, "Type mismatch"},                                     // Divider\\mainContainer
        {6, "Overflow"},                                           // Queue\\ShowGrid
    };
    // A different count ends the test here, so the loop cannot index past the end of reports_.
    ASSERT_EQ(reports_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reports_[i].number, expected[i].first) << i;
        EXPECT_EQ(reports_[i].description, expected[i].second) << i;
        EXPECT_EQ(reports_[i].routine, "subLoadRegistrySettings");
    }
    // The fixed default of 1 is for an absent key. This key exists with the wrong type, so the
    // member keeps the zero it had.
    EXPECT_EQ(gPrint.PrintCopies, 0) << "skipped after its fixed default was not taken";
    // The comma in "55,5" is read as a decimal mark. Taken as a thousands separator it would have
    // given 555.
    EXPECT_EQ(gPrint.PrintScale, 55.5);
    // The text "1" is accepted as true, although a save writes flags as words.
    EXPECT_TRUE(gThumbnailPages.TitleBold);
    // The spaces around " 7.5 " are ignored and the value is rounded to 8. Rounding half up and
    // rounding half to even both give 8 here, so this case does not tell them apart.
    EXPECT_EQ(gThumbnailPages.ThumbnailWidth, 8);
    EXPECT_EQ(gEdit.Sharpen.Value, 0);
    EXPECT_EQ(gDivider.mainContainer, 0);
    EXPECT_EQ(gDivider.rightContainer, 30);
    EXPECT_EQ(gPreview.fit, 0);
    EXPECT_EQ(gQueue.ShowGrid, 0);
    EXPECT_EQ(gMetadata.ShowGrid, 1) << "the keys after a bad value still load";
}

TEST_F(ModINI, TheFolderRuleAndTheFirstRunTest) {
    struct Case {
        const char* sFolder;
        QByteArray sections;
        const char* section;
        const char* key;
        QString expected;
    };
    const QByteArray key = "[" + QByteArray(kProduct);
    // A value that is exactly app.path, whatever its case in these rows, is replaced by a user
    // folder that depends on the setting, while "app.path/x" stays as it is. The first-run marker
    // does keep its case: "NEW" brings the defaults, and "new" is an ordinary path.
    // Album\General.strFolderPath and SaveSingle\IPTCFile are outside the rule and keep the stored
    // text.
    const Case cases[] = {
        {"APP.PATH", "", "ExportMetadata", "sFolder", pictures_},
        {"app.path/x", "", "ExportMetadata", "sFolder", "app.path/x"},
        {"new", "", "ExportMetadata", "sFolder", "new"},
        {"NEW", "", "SaveSingle", "iFileFormat", "2"},
        {"x", key + "\\Capture]\n\"folderPath\"=\"App.Path\"\n", "Capture", "folderPath",
         pictures_ + "/Captured"},
        {"x", key + "\\Twain]\n\"folderPath\"=\"app.path\"\n", "Twain", "folderPath",
         pictures_ + "/Acquired"},
        {"x", key + "\\ASCIIhtml]\n\"folderPath\"=\"app.path\"\n", "ASCIIhtml", "folderPath",
         pictures_},
        {"x", key + "\\Queue]\n\"savedPath\"=\"APP.path\"\n", "Queue", "savedPath", pictures_},
        {"x", key + "\\Album]\n\"General.strFolderPath\"=\"app.path\"\n", "Album",
         "General.strFolderPath", "app.path"},
        {"x", key + "\\SaveSingle]\n\"IPTCFile\"=\"app.path\"\n", "SaveSingle", "IPTCFile",
         "app.path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "\\" + c.key);
        // The cases share the global records, so without a reset the first-run values of the "NEW"
        // row would carry over into the rows after it.
        test::resetSettingsRecords();
        plantHive("[" + QByteArray(kProduct) + "\\ExportMetadata]\n\"sFolder\"=\"" + c.sFolder +
                  "\"\n\n" + c.sections);
        modINI::subLoadAllSettings();
        EXPECT_EQ(textOf(c.section, c.key), c.expected);
    }
    EXPECT_TRUE(reports_.empty());

    // A first run replaces the stored "NEW" at the next save.
    plantHive("[" + QByteArray(kProduct) + "\\ExportMetadata]\n\"sFolder\"=\"NEW\"\n");
    test::resetSettingsRecords();
    modINI::subLoadAllSettings();
    modINI::subSaveAllSettings();
    EXPECT_EQ(stored().text.at("ExportMetadata\\sFolder"), pictures_);
}

TEST_F(ModINI, ADamagedStoreIsReportedOnceAndStartsAnew) {
    // The section header has no closing bracket, which makes the file unparseable.
    plantHive("[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor\\Print\n");
    modINI::subLoadAllSettings();
    ASSERT_EQ(reports_.size(), 1u);
    // The number is the base 0x800407D0 plus a code. 1009 gives 0x80040BC1 here, and the
    // failed-save test expects the same base with 112.
    EXPECT_EQ(reports_[0].number, std::int32_t(0x800407D0 + 1009));
    EXPECT_TRUE(reports_[0].description.contains("moved to"))
        << reports_[0].description.toStdString();
    EXPECT_EQ(reports_[0].routine, "subLoadRegistrySettings");
    EXPECT_EQ(gSaveSingle.iFileFormat, 2) << "an empty store is a first run";
    // The damaged file is kept beside the new one under another name. The wildcard accepts any
    // ending, and the count shows that just one copy was made.
    EXPECT_EQ(QDir(QFileInfo(hive_).path()).entryList({"registry.reg.damaged-*"}).size(), 1);

    modINI::subSaveAllSettings();
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_EQ(stored().order.size(), 407u);
}

TEST_F(ModINI, AStoreThatCannotBeReadIsReportedAndNeverReplaced) {
    // A folder at the file's path makes both reading and writing fail. Unlike a file without read
    // permission, it does so for the root user too.
    QDir().mkpath(hive_);
    modINI::subLoadAllSettings();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].number, std::int32_t(0x800407D5));
    EXPECT_EQ(reports_[0].description, "Could not open registry section");
    // Not even the fixed default of -1 was applied. A store that cannot be opened ends the load at
    // once, where a bad value skips a single key.
    EXPECT_EQ(gPrint.PrinterIndex, 0) << "the load stopped at its first key";

    modINI::subSaveAllSettings();
    // The whole save adds one report, not one for each setting it failed to write.
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].description, "Could not open/create registry section");
    EXPECT_EQ(reports_[1].routine, "subSaveRegistrySettings");
    EXPECT_TRUE(QFileInfo(hive_).isDir());
}

TEST_F(ModINI, ARefusedValueIsReportedAndTheRestIsSaved) {
    // A complete file is written first, so the key refused below has an older text, "Sample", that
    // must survive.
    modINI::subLoadAllSettings();
    modINI::subSaveAllSettings();
    // The text is joined from pieces because a plain C string literal would end at the NUL and
    // leave just "a".
    gEdit.Text.Text = QString("a") + QChar(0) + "b";
    gDivider.mainContainer = 11;
    gMetadata.ShowGrid = 1;
    modINI::subSaveAllSettings();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].number, std::int32_t(0x80040827));
    EXPECT_EQ(reports_[0].description, "Could not set key value");
    EXPECT_EQ(reports_[0].routine, "subSaveRegistrySettings");
    const Stored s = stored();
    EXPECT_EQ(s.text.at("Edit\\Text.Text"), "Sample");
    EXPECT_EQ(s.text.at("Divider\\mainContainer"), "11");
    EXPECT_EQ(s.text.at("metadata\\ShowGrid"), "1");
}

TEST_F(ModINI, AFailedSaveIsReportedAndKeepsTheOldFile) {
    modINI::subLoadAllSettings();
    modINI::subSaveAllSettings();
    const QByteArray before = readAll(hive_);
    // The limit below leaves 64 bytes above the old size, while this text is 8186 characters
    // longer than the "Sample" it replaces, so the write cannot complete.
    gEdit.Text.Text = QString(8192, 'x');

    {
        test::ScopedFileSizeLimit limit(before.size() + 64);
        modINI::subSaveAllSettings();
    }

    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].number, std::int32_t(0x800407D0 + 112));
    EXPECT_EQ(reports_[0].routine, "subSaveRegistrySettings");
    // The old bytes must be intact, so a save may not truncate or overwrite the file in place
    // before the new contents are complete.
    EXPECT_EQ(readAll(hive_), before);
}
