/*
 * Fixes the text form of a hive in both directions. Text is parsed into a tree of keys, the tree
 * is written out again, and the tests compare both the values in the tree and the resulting text.
 * The reader accepts several spellings of the same content, while the expected output has a single
 * one, with plain line feeds and no byte order mark or comments. Text that is not well formed must
 * be refused with a message, which in nearly all cases names the line.
 */
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

using namespace pixmoor::registry;

namespace {

// For text that must be accepted. A refusal is recorded as a failure, yet the tree is returned as
// it stands and the caller goes on.
RegKey parsed(const QByteArray& text, QString* error = nullptr) {
    RegKey root(kRootKeyName);
    QString why;
    EXPECT_TRUE(parseRegText(text, root, &why)) << why.toStdString();
    if (error)
        *error = why;
    return root;
}

}  // namespace

TEST(RegFile, ReadsEveryValueFormAndWritesItBackInOrder) {
    // Besides the value forms, this has a byte order mark, CRLF line ends, a comment, a hex value
    // continued on a second line, and the same key twice in different case.
    const QByteArray text =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; a comment\r\n"
        "[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor\\Edit.Filter]\r\n"
        "\"B\"=\"back\\\\slash \\\"quoted\\\" \xC3\xA9t\xC3\xA9\"\r\n"
        "\"A\"=dword:0000000a\r\n"
        "@=\"\"\r\n"
        "\"Bin\"=hex:01,ff,\\\r\n"
        "  10\r\n"
        "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\r\n"
        "\"Multi\"=hex(7):61,00,00,00,00,00\r\n"
        "\r\n"
        "[hkey_current_user\\software\\KORRIN IMAGING\\Pixmoor\\Edit.Filter]\r\n"
        "\"b\"=\"replaced\"\r\n";
    const RegKey root = parsed(text);
    const RegKey* key = root.findPath({"SOFTWARE", "korrin imaging", "pixmoor", "edit.filter"});
    ASSERT_NE(key, nullptr);
    // The spelling met first is kept when the key turns up again in another case.
    EXPECT_EQ(key->name(), "Edit.Filter");
    // Seven value lines give six values, because "b" replaces "B".
    ASSERT_EQ(key->values().size(), 6u);

    struct Expect {
        const char* name;
        DWORD type;
        QByteArray data;
    };
    // Text is held as UTF-8 with its closing NUL, although hex(1) stores UTF-16:
    // 61,00,0a,00,62,00,00,00 becomes the four bytes a, line feed, b, NUL. The multi-string keeps
    // its six bytes unconverted. A dword is held low byte first, so 0000000a is 0a 00 00 00.
    const Expect expected[] = {
        {"B", REG_SZ, QByteArray("replaced") + '\0'},
        {"A", REG_DWORD, QByteArray("\x0a\0\0\0", 4)},
        {"", REG_SZ, QByteArray(1, '\0')},
        {"Bin", REG_BINARY, QByteArray("\x01\xff\x10", 3)},
        {"Lines", REG_SZ, QByteArray("a\nb") + '\0'},
        {"Multi", REG_MULTI_SZ, QByteArray("a\0\0\0\0\0", 6)},
    };
    // Compares by position: the replaced value stays first and does not move to the end.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(key->values()[i].name, expected[i].name);
        EXPECT_EQ(key->values()[i].type, expected[i].type);
        EXPECT_EQ(key->values()[i].data, expected[i].data);
    }

    // Parents that the input only implied get sections of their own. Text with a line break goes
    // back to hex(1), as a quoted value has to stay on one line.
    EXPECT_EQ(toRegText(root),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Korrin Imaging]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor\\Edit.Filter]\n"
              "\"B\"=\"replaced\"\n"
              "\"A\"=dword:0000000a\n"
              "@=\"\"\n"
              "\"Bin\"=hex:01,ff,10\n"
              "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\n"
              "\"Multi\"=hex(7):61,00,00,00,00,00\n"
              "\n");
}

TEST(RegFile, WritingThenReadingGivesTheSameTree) {
    RegKey root(kRootKeyName);
    // The bracket in the last name must not end the section line early when it is read back.
    RegKey& key = root.createPath({"Software", "Vendor \"quoted\"", "x]y"});
    key.setValue({"text", REG_SZ, QString("tab\there \\ \"q\" \u00e9\u4e2d").toUtf8() + '\0'});
    // This and the next value, like "odd dword" below, do not fit the usual form of their type:
    // quoted text would gain a closing NUL on reading, and three bytes are no dword. They must
    // still return with the same type and bytes.
    key.setValue({"unterminated", REG_SZ, "abc"});
    key.setValue({"empty", REG_SZ, {}});
    key.setValue({"long", REG_BINARY, QByteArray(200, '\x5a')});
    key.setValue({"odd dword", REG_DWORD, "123"});
    key.setValue({"qword", REG_QWORD, QByteArray(8, '\x01')});
    root.setValue({"at root", REG_SZ, QByteArray("r") + '\0'});

    const QByteArray text = toRegText(root);
    // As hex, the 200 bytes of "long" take 200 * 3 - 1 = 599 characters, so they have to be spread
    // over continued lines.
    for (const QByteArray& line : text.split('\n'))
        EXPECT_LE(line.size(), 80) << line.constData();
    const RegKey again = parsed(text);
    EXPECT_EQ(toRegText(again), text);
    const RegKey* back = again.findPath({"software", "vendor \"quoted\"", "X]Y"});
    ASSERT_NE(back, nullptr);
    // Equal texts alone would not show something the writer drops both times, so the tree is
    // compared with the original as well.
    ASSERT_EQ(back->values().size(), key.values().size());
    for (std::size_t i = 0; i < key.values().size(); ++i) {
        EXPECT_EQ(back->values()[i].name, key.values()[i].name);
        EXPECT_EQ(back->values()[i].type, key.values()[i].type);
        EXPECT_EQ(back->values()[i].data, key.values()[i].data);
    }
    ASSERT_NE(again.findValue("AT ROOT"), nullptr);
}

TEST(RegFile, EmptyFileIsAnEmptyHive) {
    const RegKey root = parsed("");
    EXPECT_TRUE(root.subkeys().empty());
    EXPECT_EQ(toRegText(root), "Windows Registry Editor Version 5.00\n\n");
}

TEST(RegFile, RefusesWhatIsNotAWellFormedHive) {
    const QByteArray header = "Windows Registry Editor Version 5.00\n";
    const QByteArray key = "[HKEY_CURRENT_USER\\Software]\n";
    struct Case {
        const char* what;
        QByteArray text;
        // Line the message must name, counted from 1, or 0 where any message will do.
        int line;
    };
    const Case cases[] = {
        {"no header", key, 1},
        {"old header", "REGEDIT4\n" + key, 1},
        {"other root", header + "[HKEY_LOCAL_MACHINE\\Software]\n", 2},
        {"unclosed key", header + "[HKEY_CURRENT_USER\\Software\n", 2},
        {"empty level", header + "[HKEY_CURRENT_USER\\Software\\\\x]\n", 2},
        {"value before key", header + "\"a\"=\"b\"\n", 2},
        {"unclosed text", header + key + "\"a\"=\"b\n", 3},
        {"text after quote", header + key + "\"a\"=\"b\"c\n", 3},
        {"unknown escape", header + key + "\"a\"=\"C:\\temp\"\n", 3},
        {"no equals", header + key + "\"a\" \"b\"\n", 3},
        {"bare word", header + key + "name=1\n", 3},
        {"long dword", header + key + "\"a\"=dword:123456789\n", 3},
        {"bad dword", header + key + "\"a\"=dword:12g4\n", 3},
        {"bad hex", header + key + "\"a\"=hex:1,zz\n", 3},
        {"three digits", header + key + "\"a\"=hex:123\n", 3},
        {"bad type", header + key + "\"a\"=hex(q):00\n", 3},
        {"odd utf16", header + key + "\"a\"=hex(1):61,00,62\n", 3},
        {"nul in text", header + key + "\"a\"=hex(1):61,00,00,00,62,00,00,00\n", 3},
        {"lone surrogate", header + key + "\"a\"=hex(1):00,d8,00,00\n", 3},
        {"continued at end", header + key + "\"a\"=hex:00,\\\n", 4},
        {"not utf-8", header + key + "\"a\"=\"\xff\"\n", 0},
        {"too deep",
         header + "[HKEY_CURRENT_USER" + QByteArray(600 * 2, 'x').replace("xx", "\\x") + "]\n", 2},
        {"long level", header + "[HKEY_CURRENT_USER\\" + QByteArray(256, 'k') + "]\n", 2},
        {"control in level", header + "[HKEY_CURRENT_USER\\a\tb]\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegKey root(kRootKeyName);
        QString error;
        EXPECT_FALSE(parseRegText(c.text, root, &error));
        if (c.line > 0)
            EXPECT_TRUE(error.startsWith(QString("line %1:").arg(c.line))) << error.toStdString();
        else
            EXPECT_FALSE(error.isEmpty());
    }
}
