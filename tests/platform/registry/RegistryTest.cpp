/*
 * Runs the registry calls, shaped like those of Windows, against a hive kept in a text file. Each
 * test points the config folder at a scratch folder, goes through key handles, and in most cases
 * reads the file itself to see what reached the disk. Outside a batch a write is in the file when
 * the call returns; within one it waits for the commit or the end of the batch. A second hive
 * object on the same file plays the part of another process.
 */
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace pixmoor::registry;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeAll;

namespace {

const QString kSection = "Software\\Korrin Imaging\\Pixmoor\\Print";

// Each test gets its own XDG_CONFIG_HOME, hence its own hive file.
class Registry : public testing::Test {
protected:
    // The variable has to be set before the path is asked for, since the path is derived from it.
    // The scratch folder is a member and therefore exists before this runs and until after
    // TearDown.
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        file_ = hiveFilePath();
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // Text is stored with its closing NUL, and the size counts it: "False" is passed as 6 bytes.
    static LONG setText(HKEY key, const QString& name, const QByteArray& text) {
        const QByteArray data = text + '\0';
        return RegSetValueEx(key, name, 0, REG_SZ, data.constData(), DWORD(data.size()));
    }
    // Asks twice, as callers of the Windows API do: first without a buffer to learn the size, then
    // with one of that size. If the first call fails the second is left out, and rc receives the
    // result of the last call made.
    static QByteArray queryText(HKEY key, const QString& name, LONG* rc = nullptr) {
        DWORD type = 0, size = 0;
        LONG result = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size);
        QByteArray data(qsizetype(size), '\0');
        if (result == ERROR_SUCCESS)
            result = RegQueryValueEx(key, name, nullptr, &type,
                                     reinterpret_cast<unsigned char*>(data.data()), &size);
        if (rc)
            *rc = result;
        return data;
    }
    // Opens the key if it is there and creates it otherwise, so tests also use it to get a second
    // handle. The caller closes the handle.
    HKEY create(const QString& path = kSection) {
        HKEY key = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    ScratchDir dir_;
    QByteArray saved_;
    QString file_;
};

}  // namespace

TEST_F(Registry, TheHiveLivesUnderTheConfigFolder) {
    EXPECT_EQ(file_, dir_.path() + "/Korrin Imaging/registry.reg");
}

TEST_F(Registry, ValuesSurviveInTheFileAndCompareWithoutCase) {
    DWORD disposition = 0;
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSection, 0, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(setText(key, "PrintCentre", "False"), ERROR_SUCCESS);
    EXPECT_EQ(setText(key, "Text", "\u00e9t\u00e9 \"quoted\""), ERROR_SUCCESS);
    // Same value in another case: the data is replaced, while the file keeps the first spelling
    // and position.
    EXPECT_EQ(setText(key, "printcentre", "True"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A handle is invalid once closed, so closing it twice is reported.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

    EXPECT_EQ(readAll(file_),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Korrin Imaging]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor\\Print]\n"
              "\"PrintCentre\"=\"True\"\n"
              "\"Text\"=\"\u00e9t\u00e9 \\\"quoted\\\"\"\n\n");

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\korrin imaging\\PIXMOOR\\print", 0,
                           KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // Without a buffer the call succeeds and gives type and size: "True" and its NUL make 5.
    EXPECT_EQ(RegQueryValueEx(key, "PRINTCENTRE", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 5u);
    unsigned char small[2];
    DWORD smallSize = sizeof small;
    // A buffer that is too small is an error of its own, and the size is set to the 5 bytes
    // needed, so a caller can try again.
    EXPECT_EQ(RegQueryValueEx(key, "PrintCentre", nullptr, &type, small, &smallSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(smallSize, 5u);
    EXPECT_EQ(queryText(key, "Text"), QString("\u00e9t\u00e9 \"quoted\"").toUtf8() + '\0');
    // The key was opened with KEY_READ, which does not allow writing.
    EXPECT_EQ(setText(key, "PrintCentre", "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, MissingKeysAndValuesAreNotFoundAndNothingIsCreated) {
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSection, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // Looking for a key must not leave a file behind.
    EXPECT_FALSE(QFileInfo::exists(file_));

    key = create();
    LONG rc = 0;
    queryText(key, "absent", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    const DWORD value = 10;
    key = create();
    EXPECT_EQ(RegSetValueEx(key, "Number", 0, REG_DWORD, reinterpret_cast<const char*>(&value), 4),
              ERROR_SUCCESS);
    // No bytes at all differs from empty text, which has its NUL and would be written as "". The
    // form hex(1): without digits keeps the difference in the file.
    EXPECT_EQ(RegSetValueEx(key, "Empty", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
    // Starts at 99 so that the 0 expected below can only come from the call.
    DWORD type = 0, size = 99;
    EXPECT_EQ(RegQueryValueEx(key, "Empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    RegCloseKey(key);
    EXPECT_TRUE(readAll(file_).contains("\"Number\"=dword:0000000a\n\"Empty\"=hex(1):\n"));
}

TEST_F(Registry, RefusesBadParametersWithoutTouchingTheFile) {
    HKEY key = create();
    ASSERT_EQ(setText(key, "kept", "1"), ERROR_SUCCESS);
    // The bad calls below must leave the file equal to this, byte for byte.
    const QByteArray before = readAll(file_);

    // The last NUL is the allowed terminator; the one between a and b is the fault.
    const QByteArray withNul("a\0b\0", 4);
    const QByteArray notUtf8("\xff\xfe\0", 3);
    struct Case {
        const char* what;
        QString name;
        DWORD type;
        QByteArray data;
    };
    // Each row has a single fault, so that no other check can be the one that refuses it. The long
    // name has 16384 characters, one more than Windows allows for a value name.
    const Case cases[] = {
        {"text holding NUL", "v", REG_SZ, withNul},
        {"text that is not UTF-8", "v", REG_SZ, notUtf8},
        {"name with a line break", "a\nb", REG_SZ, QByteArray("x") + '\0'},
        {"dword of three bytes", "v", REG_DWORD, "abc"},
        {"name too long", QString(16384, 'n'), REG_SZ, QByteArray("x") + '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RegSetValueEx(key, c.name, 0, c.type, c.data.constData(), DWORD(c.data.size())),
                  ERROR_INVALID_PARAMETER);
    }
    HKEY sub = 0;
    // An empty level in the middle, at the start and at the end, then a level of 256 characters
    // and one with a control character.
    for (const QString& bad : QStringList{"a\\\\b", "\\a", "a\\", QString(256, 'k'), "tab\there"})
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, bad, 0, 0, KEY_ALL_ACCESS, &sub, nullptr),
                  ERROR_INVALID_PARAMETER)
            << bad.toStdString();
    EXPECT_EQ(RegOpenKeyEx(12345, "", 0, KEY_READ, &sub), ERROR_INVALID_HANDLE);
    RegCloseKey(key);
    EXPECT_EQ(readAll(file_), before);
}

TEST_F(Registry, AValuePlantedAsDwordReadsWithItsType) {
    // No registry call has run yet, so the folder for the file has to be made here.
    QDir().mkpath(QFileInfo(file_).path());
    writeAll(file_,
             "Windows Registry Editor Version 5.00\n\n"
             "[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor\\Print]\n"
             "\"PrintCopies\"=dword:00000002\n");
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSection, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "PrintCopies", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // The type comes from the file, so a caller that expects text can notice a dword.
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);
}

TEST_F(Registry, ABatchWritesTheFileOnceAtCommit) {
    {
        WriteBatch batch;
        HKEY key = create();
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(setText(key, QString("k%1").arg(i), QByteArray::number(i)), ERROR_SUCCESS);
        // Reading within the batch must already see values that are not in the file.
        EXPECT_EQ(queryText(key, "k7"), QByteArray("7") + '\0');
        RegCloseKey(key);
        // After 50 writes there is still no file, which shows that none of them went to disk.
        EXPECT_FALSE(QFileInfo::exists(file_));
        EXPECT_EQ(batch.commit(), ERROR_SUCCESS);
    }
    const QByteArray text = readAll(file_);
    // Values are written in the order in which they were first set.
    EXPECT_TRUE(text.contains("\"k0\"=\"0\"\n\"k1\"=\"1\"\n"));
    EXPECT_TRUE(text.endsWith("\"k49\"=\"49\"\n\n"));

    {
        WriteBatch batch;
        HKEY key = create();
        setText(key, "late", "x");
        RegCloseKey(key);
    }  // the destructor writes what was not committed
    EXPECT_TRUE(readAll(file_).contains("\"late\"=\"x\""));
}

TEST_F(Registry, AnotherProcessesChangesAreKeptAndSeen) {
    HKEY key = create();
    ASSERT_EQ(setText(key, "mine", "1"), ERROR_SUCCESS);

    // Another program writes the same file through its own hive.
    Hive other(file_);
    // Loads the present content first, as another program would on opening the file.
    ASSERT_EQ(other.refresh(), ERROR_SUCCESS);
    ASSERT_EQ(other.setValue({"Software", "Other"}, {"theirs", REG_SZ, QByteArray("2") + '\0'}),
              ERROR_SUCCESS);

    // The hive behind this handle last saw the file without "theirs". Writing its own tree without
    // reading the file again would drop that value.
    EXPECT_EQ(setText(key, "mine", "3"), ERROR_SUCCESS);
    const QByteArray text = readAll(file_);
    EXPECT_TRUE(text.contains("\"theirs\"=\"2\"")) << text.constData();
    EXPECT_TRUE(text.contains("\"mine\"=\"3\""));
    RegCloseKey(key);

    // The new text is as long as the old one, so the size of the file does not reveal this change.
    ASSERT_EQ(other.setValue({"Software", "Other"}, {"theirs", REG_SZ, QByteArray("4") + '\0'}),
              ERROR_SUCCESS);
    // Opening a key must pick up what was written since the last call.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Other", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(queryText(key, "theirs"), QByteArray("4") + '\0');
    RegCloseKey(key);
}

TEST_F(Registry, ADamagedFileIsMovedAsideReportedOnceAndReplaced) {
    QDir().mkpath(QFileInfo(file_).path());
    const QByteArray damaged =
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\n";
    writeAll(file_, damaged);

    HKEY key = 0;
    // The caller sees an empty hive, not an error it would have to handle; the damage is told
    // through the report alone.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    const QString report = takeDamageReport();
    EXPECT_TRUE(report.contains(file_)) << report.toStdString();
    EXPECT_TRUE(report.contains("line 3")) << report.toStdString();
    // Taking the report clears it, so the user is told once.
    EXPECT_TRUE(takeDamageReport().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file_));

    const QStringList aside =
        QDir(QFileInfo(file_).path()).entryList({"registry.reg.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The file set aside keeps its exact bytes, so its content can still be recovered by hand.
    EXPECT_EQ(readAll(QFileInfo(file_).path() + "/" + aside.front()), damaged);

    key = create("A");
    EXPECT_EQ(setText(key, "x", "fresh"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(readAll(file_).contains("\"x\"=\"fresh\""));
}

TEST_F(Registry, AHiveThatCannotBeReadIsNeverReplaced) {
    // A folder where the file should be stands for any file that exists but cannot be read.
    QDir().mkpath(file_);
    HKEY key = 0;
    // Not ERROR_FILE_NOT_FOUND: that would look like an empty hive, which the next write would put
    // in place of the real one.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSection, 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSection, 0, 0, KEY_ALL_ACCESS, &key, nullptr),
              ERROR_ACCESS_DENIED);
    // Unlike a damaged file, one that cannot be read is not moved aside either.
    EXPECT_TRUE(QFileInfo(file_).isDir());
}

TEST_F(Registry, AFailedWriteKeepsTheOldFileAndTheOldValue) {
    HKEY key = create();
    ASSERT_EQ(setText(key, "v", "old"), ERROR_SUCCESS);
    const QByteArray before = readAll(file_);

    // A file-size limit makes the next write fail like a full disk, for any user.
    auto limit = std::make_unique<pixmoor::test::ScopedFileSizeLimit>(before.size() + 16);
    // Larger than the 16 bytes of room the limit leaves, so the file cannot be written with it.
    const QByteArray big(4096, 'b');
    const LONG failed = setText(key, "v", big);
    LONG batchFailed = 0;
    {
        WriteBatch batch;
        // Succeeds in spite of the limit, because within a batch the value only changes in memory;
        // the failure appears at the commit.
        EXPECT_EQ(setText(key, "v", big), ERROR_SUCCESS);
        batchFailed = batch.commit();
        // Lifts the limit while the batch is still open, so the same batch can be tried again.
        limit.reset();
        EXPECT_EQ(readAll(file_), before);
        // A failed commit keeps the pending change, so a second one writes it without setting the
        // value again.
        EXPECT_EQ(batch.commit(), ERROR_SUCCESS);
    }
    EXPECT_EQ(failed, ERROR_DISK_FULL);
    EXPECT_EQ(batchFailed, ERROR_DISK_FULL);
    EXPECT_EQ(queryText(key, "v"), big + '\0');
    RegCloseKey(key);
    EXPECT_TRUE(readAll(file_).contains("\"v\"=\"bbbb"));
    // A temporary file left by the failed writes would raise the count to three; hidden files are
    // included so that a name with a leading dot is counted too.
    EXPECT_EQ(QDir(QFileInfo(file_).path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "the hive and its lock file, no temporary left";
}
