// Truncations and byte mutations of a real hive: the reader must never crash, hang or accept
// something it cannot write back the same way.
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <random>

using namespace pixmoor::registry;

namespace {

// Holds the value forms that are written differently, so that damage to the text reaches each of
// them: plain and escaped text, a dword, binary data and the default value with its empty name.
// The 90 bytes of Blob need more than one line, which brings in continued lines.
QByteArray fixture() {
    RegKey root(kRootKeyName);
    RegKey& print = root.createPath({"Software", "Korrin Imaging", "Pixmoor", "Print"});
    print.setValue({"PrintCentre", REG_SZ, QByteArray("False") + '\0'});
    print.setValue({"PrintScale", REG_SZ, QByteArray("100") + '\0'});
    RegKey& edit = root.createPath({"Software", "Korrin Imaging", "Pixmoor", "Edit"});
    edit.setValue({"Text.Text", REG_SZ, QByteArray("two\nlines \"q\" \\") + '\0'});
    edit.setValue({"Count", REG_DWORD, QByteArray("\x07\0\0\0", 4)});
    edit.setValue({"Blob", REG_BINARY, QByteArray(90, '\x11')});
    edit.setValue({"", REG_SZ, QByteArray("default") + '\0'});
    return toRegText(root);
}

// A refusal must come with a message. Accepted input is compared by its written forms, not with
// the input itself, which may hold spellings the writer does not use.
void check(const QByteArray& bytes) {
    RegKey root(kRootKeyName);
    QString error;
    if (!parseRegText(bytes, root, &error)) {
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    const QByteArray written = toRegText(root);
    // A fresh root, since values left from the first reading would hide a loss.
    RegKey again(kRootKeyName);
    ASSERT_TRUE(parseRegText(written, again, &error)) << error.toStdString();
    EXPECT_EQ(toRegText(again), written);
}

}  // namespace

TEST(RegFileFuzz, TruncationsAndMutationsNeverBreakTheReader) {
    const QByteArray base = fixture();
    // The upper end is included, so both the empty text and the whole one are checked.
    for (qsizetype n = 0; n <= base.size(); ++n)
        check(base.first(n));

    // The fixed seed repeats the same mutations in every run.
    std::mt19937 random(20240611);
    // Characters with a meaning in the syntax, and two bytes that break UTF-8.
    const char interesting[] = {'\0', '\n', '\r', '\\', '"',    '[',    ']', '=',
                                ',',  ':',  '@',  'x',  '\xff', '\xc3', '('};
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = base;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(random() % quint32(bytes.size()));
            // Overwrites one byte, removes up to 8, or inserts a copy of up to 16 from elsewhere.
            switch (random() % 3) {
                case 0:
                    bytes[at] = interesting[random() % sizeof(interesting)];
                    break;
                case 1:
                    bytes.remove(at, 1 + qsizetype(random() % 8));
                    break;
                default:
                    bytes.insert(at, bytes.mid(qsizetype(random() % quint32(bytes.size())), 16));
                    break;
            }
            // The next edit takes a remainder by the size, which must not be zero.
            if (bytes.isEmpty())
                bytes = base;
        }
        check(bytes);
    }
}

// Searching all earlier names at each insertion would take about 20000 * 20000 / 2 = 200 million
// comparisons for each half. No time is asserted; a slow reader shows only in the duration.
TEST(RegFileFuzz, ManyKeysAndValuesReadInLinearTime) {
    QByteArray text = "Windows Registry Editor Version 5.00\n";
    for (int i = 0; i < 20000; ++i)
        text += "[HKEY_CURRENT_USER\\K" + QByteArray::number(i) + "]\n\"v" + QByteArray::number(i) +
                "\"=\"x\"\n";
    text += "[HKEY_CURRENT_USER\\Big]\n";
    for (int i = 0; i < 20000; ++i)
        text += "\"v" + QByteArray::number(i) + "\"=dword:00000001\n";
    RegKey root(kRootKeyName);
    QString error;
    ASSERT_TRUE(parseRegText(text, root, &error)) << error.toStdString();
    EXPECT_EQ(root.subkeys().size(), 20001u);
    EXPECT_EQ(root.findSubkey("big")->values().size(), 20000u);
}
