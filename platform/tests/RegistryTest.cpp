/*
 * Drives the registry store through its public calls, checking typed values, key trees, .reg
 * export and import, read holds and the refusal of damaged files. Some tests use the shared store
 * that RegistryStore::Machine() returns for the current machine root; others open stores on files
 * of their own, at times two on one file, so that one connection changes what the other has
 * already read. fillSample and expectSample work as a pair: the first writes the values, the
 * second looks for them after a trip through a .reg file. Reads return optionals, and a fallback
 * such as "?" turns a missing value into a failed comparison instead of an access to an empty
 * optional.
 */
#include "platform/Registry.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "testsupport/SecretScan.h"
#include "testsupport/TestRoot.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace orvale::platform;
using orvale::testing::MachineRoot;
using orvale::testing::ReadFile;
using orvale::testing::WriteFile;

namespace {

constexpr auto HKLM = RegRoot::LocalMachine;
const QString kKey = "SOFTWARE\\Halvern\\Orvale v3";

// Each UTF-16 unit goes out low byte first, so U+20AC becomes AC 20, after the mark FF FE when one
// is wanted. Characters outside the basic plane need no special care, since QString already holds
// them as two units.
QByteArray utf16le(const QString& text, bool bom = true) {
    QByteArray out = bom ? QByteArray("\xff\xfe", 2) : QByteArray();
    for (QChar c : text) out.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    return out;
}

// A key with every value type, for the round trips.
void fillSample(RegistryStore& reg) {
    ASSERT_TRUE(reg.WriteString(HKLM, kKey, "InstallationPath", "c:\\Program Files\\Halvern\\Orvale v3"));
    // The top bit is set, so a number kept or printed as a signed 32-bit value on the way would
    // come back different.
    ASSERT_TRUE(reg.WriteNumber(HKLM, kKey, "DebugMode", 0xDEADBEEF));
    // Quotes and backslashes have to be escaped in a .reg file, so this text tests both the
    // escaping and its reversal.
    ASSERT_TRUE(reg.WriteString(HKLM, kKey, "", "unnamed \"quoted\" \\ value"));
    RegValue expand{"Path", RegType::ExpandString, "%SystemRoot%\\x", 0, {}};
    ASSERT_TRUE(reg.WriteValue(HKLM, kKey + "\\Log", expand));
    QByteArray bytes;
    // Seventy bytes are enough to make the exported hex list run over several lines. The values
    // wrap at 256: the last is 69 * 7 = 483, stored as 227.
    for (int i = 0; i < 70; ++i) bytes.append(char(i * 7));
    RegValue binary{"Blob", RegType::Binary, {}, 0, bytes};
    ASSERT_TRUE(reg.WriteValue(HKLM, kKey + "\\Log", binary));
    // A line break cannot stand inside a quoted .reg string, so this value forces the export into
    // its hex form for text.
    ASSERT_TRUE(reg.WriteString(HKLM, kKey + "\\Profiles\\Default", "Lines", "two\r\nlines"));
    ASSERT_TRUE(reg.WriteString(HKLM, kKey + "\\Profiles\\Default", "Caf\u00e9", "\u20ac 5"));
}

// Names and keys are asked for in another case than they were written in, so the check also covers
// lookup after an import. fillSample must have supplied the values; change the two together.
void expectSample(const RegistryStore& reg) {
    EXPECT_EQ(reg.ReadString(HKLM, kKey, "installationpath").value_or("?"), "c:\\Program Files\\Halvern\\Orvale v3");
    EXPECT_EQ(reg.ReadNumber(HKLM, kKey, "DEBUGMODE").value_or(0), 0xDEADBEEFu);
    EXPECT_EQ(reg.ReadString(HKLM, kKey, "").value_or("?"), "unnamed \"quoted\" \\ value");
    const auto expand = reg.Value(HKLM, kKey + "\\log", "path");
    ASSERT_TRUE(expand);
    EXPECT_EQ(expand->type, RegType::ExpandString);
    EXPECT_EQ(expand->text, "%SystemRoot%\\x");
    const auto blob = reg.Value(HKLM, kKey + "\\Log", "Blob");
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->type, RegType::Binary);
    EXPECT_EQ(blob->binary.size(), 70);
    // Both sides are cut to one unsigned byte, 483 becoming 227; a plain char could be negative
    // here and never equal 483.
    EXPECT_EQ(uchar(blob->binary[69]), uchar(69 * 7));
    EXPECT_EQ(reg.ReadString(HKLM, kKey + "\\profiles\\default", "lines").value_or("?"), "two\r\nlines");
    // The value was written with a small e acute and is read with the capital, so case folding has
    // to reach beyond ASCII.
    EXPECT_EQ(reg.ReadString(HKLM, kKey + "\\Profiles\\Default", "CAF\u00c9").value_or("?"), "\u20ac 5");
}

} // namespace

TEST(Registry, ValuesAreCaseInsensitiveCasePreservingAndTyped) {
    RegistryStore& reg = RegistryStore::Machine();
    ASSERT_TRUE(reg.IsOpen()) << reg.LastError().toStdString();
    EXPECT_EQ(QFile::exists(MachineRoot() + "/registry.db"), true);

    // Backslashes at either end of a key are ignored: this write lands in the same key as kKey, as
    // the reads below show.
    ASSERT_TRUE(reg.WriteNumber(HKLM, "\\Software\\Halvern\\Orvale v3\\", "DebugMode", 5));
    EXPECT_EQ(reg.ReadNumber(HKLM, "SOFTWARE\\HALVERN\\orvale V3", "debugmode"), 5u);
    EXPECT_FALSE(reg.ReadString(HKLM, kKey, "DebugMode"));   // a number is not a text
    // The same path under another root is a separate key, so the number just written does not show
    // there.
    EXPECT_FALSE(reg.ReadNumber(RegRoot::CurrentUser, kKey, "DebugMode"));
    EXPECT_FALSE(reg.ReadNumber(HKLM, kKey, "Missing"));

    // Rewriting in another case keeps the first spelling; the type follows the write.
    ASSERT_TRUE(reg.WriteString(HKLM, kKey, "DEBUGMODE", "text now"));
    const auto values = reg.Values(HKLM, kKey);
    // A second spelling must replace the value, not add one beside it, so the count stays at one.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "DebugMode");
    EXPECT_EQ(values[0].type, RegType::String);
    EXPECT_EQ(values[0].text, "text now");

    ASSERT_TRUE(reg.DeleteValue(HKLM, kKey, "debugMODE"));
    EXPECT_FALSE(reg.Value(HKLM, kKey, "DebugMode"));
    // Deleting a value that is not there counts as success, unlike DeleteKey, which returns false
    // for a missing key.
    EXPECT_TRUE(reg.DeleteValue(HKLM, kKey, "never there"));
}

TEST(Registry, SubKeysAndDeletion) {
    RegistryStore& reg = RegistryStore::Machine();
    ASSERT_TRUE(reg.CreateKey(HKLM, "SOFTWARE\\Halvern\\Profiles\\studio2"));
    ASSERT_TRUE(reg.CreateKey(HKLM, "software\\halvern\\profiles\\Default"));
    // Writing a value makes the missing keys on its path, so Backup and Deep both appear without a
    // CreateKey.
    ASSERT_TRUE(reg.WriteString(HKLM, "SOFTWARE\\Halvern\\Profiles\\Backup\\Deep", "x", "1"));
    EXPECT_EQ(reg.SubKeys(HKLM, "Software\\Halvern"), QStringList({"Profiles"}));   // first spelling
    // Subkeys come back sorted by name, not in the order they were made: studio2 was created first
    // and is listed last. Only direct children are given, so Deep is absent.
    EXPECT_EQ(reg.SubKeys(HKLM, "SOFTWARE\\HALVERN\\PROFILES"), QStringList({"Backup", "Default", "studio2"}));
    EXPECT_TRUE(reg.SubKeys(HKLM, "SOFTWARE\\Nothing").isEmpty());
    EXPECT_TRUE(reg.KeyExists(HKLM, "software\\halvern\\PROFILES\\backup\\deep"));
    EXPECT_FALSE(reg.KeyExists(HKLM, "software\\halvern\\PROFILES\\backup\\deeper"));

    // Deleting a key takes everything below it, so Deep and its value go with Backup.
    ASSERT_TRUE(reg.DeleteKey(HKLM, "SOFTWARE\\Halvern\\profiles\\BACKUP"));
    EXPECT_FALSE(reg.KeyExists(HKLM, "SOFTWARE\\Halvern\\Profiles\\Backup\\Deep"));
    EXPECT_FALSE(reg.ReadString(HKLM, "SOFTWARE\\Halvern\\Profiles\\Backup\\Deep", "x"));
    EXPECT_EQ(reg.SubKeys(HKLM, "SOFTWARE\\Halvern\\Profiles"), QStringList({"Default", "studio2"}));
    // The key went in the call above, so there is nothing left to delete and the result is false.
    EXPECT_FALSE(reg.DeleteKey(HKLM, "SOFTWARE\\Halvern\\Profiles\\Backup"));
    EXPECT_FALSE(reg.DeleteKey(HKLM, ""));   // a root stays
}

// A deleted value leaves none of its bytes in the store or its side files.
TEST(Registry, ADeletedValueLeavesNoBytesBehind) {
    const QString secret = QStringLiteral("Pa55-word-kept-before");
    {
        RegistryStore& reg = RegistryStore::Machine();
        ASSERT_TRUE(reg.WriteString(HKLM, "SOFTWARE\\Halvern\\Logon", "DefaultPassword", secret));
        // This text contains the first one with a digit added, so a single search for the secret
        // finds leftovers of both.
        ASSERT_TRUE(reg.WriteString(HKLM, "SOFTWARE\\Halvern\\Logon\\Old", "Other", secret + u'2'));
        // The search has to find the secret while it is stored; otherwise the empty result at the
        // end would prove nothing.
        ASSERT_FALSE(orvale::testing::FilesHolding({secret}).isEmpty());
        // The two removals take different ways, one value on its own and one along with its whole
        // key, and both must wipe the bytes.
        ASSERT_TRUE(reg.DeleteValue(HKLM, "SOFTWARE\\Halvern\\Logon", "DefaultPassword"));
        ASSERT_TRUE(reg.DeleteKey(HKLM, "SOFTWARE\\Halvern\\Logon\\Old"));
    }
    // reg was only a reference, so the end of the block closed nothing: the bytes must be gone
    // while the store is still in use, not merely after a close.
    EXPECT_EQ(orvale::testing::FilesHolding({secret}), QStringList());
}

// Machine() is called anew after each change of root, because the store it gives depends on the
// root at the time of the call.
TEST(Registry, MachineStoreFollowsTheMachineRoot) {
    ASSERT_TRUE(RegistryStore::Machine().WriteNumber(HKLM, kKey, "Here", 1));
    const QString first = paths::MachineRoot();
    paths::SetMachineRoot(first + "/other");
    // The new root has a store of its own, created on this first use, so the value written under
    // the first root is not found.
    EXPECT_FALSE(RegistryStore::Machine().ReadNumber(HKLM, kKey, "Here"));
    EXPECT_TRUE(QFile::exists(first + "/other/registry.db"));
    // Going back reaches the first file again with its value intact; switching roots does not
    // clear a store.
    paths::SetMachineRoot(first);
    EXPECT_EQ(RegistryStore::Machine().ReadNumber(HKLM, kKey, "Here"), 1u);
}

TEST(Registry, ExportImportRoundTripKeepsEveryValue) {
    // The source is a store apart from the machine store, so the import below starts from a target
    // without these values.
    RegistryStore source(MachineRoot() + "/source.db");
    fillSample(source);
    ASSERT_TRUE(source.ExportRegFile(HKLM, "software\\halvern", "c:\\export.reg", nullptr));
    const QByteArray bytes = ReadFile("c:\\export.reg");
    // The key was asked for in small letters, but the file shows its stored spelling. Halvern
    // holds no values itself and still gets a section, directly after the header.
    ASSERT_TRUE(bytes.startsWith(utf16le("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern]\r\n")));

    const QString text = source.ExportRegText(HKLM, "SOFTWARE\\Halvern");
    EXPECT_TRUE(text.contains("\"DebugMode\"=dword:deadbeef\r\n"));
    EXPECT_TRUE(text.contains("@=\"unnamed \\\"quoted\\\" \\\\ value\"\r\n"));
    // Expandable text is written as UTF-16 bytes, low byte first: "%S" becomes 25,00,53,00.
    EXPECT_TRUE(text.contains("\"Path\"=hex(2):25,00,53,00,"));
    EXPECT_TRUE(text.contains(",\\\r\n  "));   // long hex lists are continued
    // The bytes 0d,00,0a,00 are the line break that keeps this value out of the quoted form.
    EXPECT_TRUE(text.contains("\"Lines\"=hex(1):74,00,77,00,6f,00,0d,00,0a,00,"));
    // A missing key exports as nothing at all, without even a header.
    EXPECT_TRUE(source.ExportRegText(HKLM, "SOFTWARE\\Missing").isEmpty());

    RegistryStore& target = RegistryStore::Machine();
    QString error;
    ASSERT_TRUE(target.ImportRegFile("c:\\export.reg", &error)) << error.toStdString();
    expectSample(target);
    // Comparing a second export with the first also catches what expectSample does not look at,
    // such as the stored spelling, the order of keys and values, or an extra value.
    EXPECT_EQ(target.ExportRegText(HKLM, "SOFTWARE\\Halvern"), text);
}

TEST(Registry, ImportsBothVersionsAndEncodings) {
    // One body serves both versions and covers a comment, escaped backslashes, an unnamed value, a
    // hex list continued on an indented line, and a number given as hex(4). The long and the short
    // root name are both used. It ends inside the key Other, so the Exp line added by each version
    // belongs there.
    const QString body =
        "; comment line\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\Cartbank\\Profiles\\Default]\r\n"
        "\"AudioLocation1\"=\"d:\\\\Cartbank\\\\Carts0\"\r\n"
        "\"Count\"=dword:0000001F\r\n"
        "@=\"caf\u00e9\"\r\n"
        "\"Bin\"=hex:01,02,\\\r\n"
        "    03\r\n"
        "\"Dw\"=hex(4):10,00,00,00\r\n"
        "\r\n"
        "[HKLM\\SOFTWARE\\Halvern\\Other]\r\n";
    // hex(2) is UTF-16 in version 5.00 files and ANSI bytes in REGEDIT4 files.
    const QString v5 = "Windows Registry Editor Version 5.00\r\n\r\n" + body +
                       "\"Exp\"=hex(2):25,00,41,00,25,00,00,00\r\n";
    // Here the lines end in a bare line feed, so both line endings are tried. The bytes
    // 25,41,25,00 spell %A% with one byte per character and a closing zero.
    const QString v4 = "REGEDIT4\n\n" + QString(body).replace("\r\n", "\n") + "\"Exp\"=hex(2):25,41,25,00\n";
    // The encoding of the file and the version in its header are separate matters: v4-utf16 is a
    // UTF-16 file whose hex(2) bytes must still be read as ANSI, because the header says REGEDIT4.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"v5-utf16", utf16le(v5)},
        {"v5-utf8", "\xef\xbb\xbf" + v5.toUtf8()},
        {"v4-ansi", codepage::ToAnsi(v4)},
        {"v4-utf16", utf16le(v4)},
    };
    const QString key = "SOFTWARE\\Halvern\\Cartbank\\Profiles\\Default";
    for (const auto& c : cases) {
        // Every case gets a new store, so a value left by an earlier import cannot make a later
        // one pass.
        RegistryStore reg(MachineRoot() + "/" + c.name + ".db");
        const QString file = QString("c:\\") + c.name + ".reg";
        ASSERT_TRUE(WriteFile(file, c.bytes));
        QString error;
        ASSERT_TRUE(reg.ImportRegFile(file, &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(reg.ReadString(HKLM, key, "audiolocation1").value_or("?"), "d:\\Cartbank\\Carts0") << c.name;
        // The digits after dword: are hexadecimal, so 0000001F reads as 31.
        EXPECT_EQ(reg.ReadNumber(HKLM, key, "Count").value_or(0), 31u) << c.name;
        EXPECT_EQ(reg.ReadString(HKLM, key, "").value_or("?"), QString("caf\u00e9")) << c.name;
        // The backslash at the end of the line joins 03 to the list, giving three bytes.
        EXPECT_EQ(reg.Value(HKLM, key, "Bin").value_or(RegValue{}).binary, QByteArray("\x01\x02\x03")) << c.name;
        // hex(4) holds a number with its low byte first, so 10,00,00,00 is 0x10, or 16, and it
        // reads like any other number.
        EXPECT_EQ(reg.ReadNumber(HKLM, key, "Dw").value_or(0), 16u) << c.name;
        // The closing zero in the hex list is not part of the text, so three characters remain in
        // either version.
        EXPECT_EQ(reg.ReadString(HKLM, "SOFTWARE\\Halvern\\Other", "Exp").value_or("?"), "%A%") << c.name;
        EXPECT_TRUE(reg.KeyExists(HKLM, "SOFTWARE\\Halvern\\Other")) << c.name;
    }
}

TEST(Registry, ImportDeletesKeysAndValues) {
    RegistryStore& reg = RegistryStore::Machine();
    ASSERT_TRUE(reg.WriteString(HKLM, "SOFTWARE\\Old\\Sub", "x", "1"));
    ASSERT_TRUE(reg.WriteString(HKLM, kKey, "Gone", "1"));
    ASSERT_TRUE(reg.WriteString(HKLM, kKey, "Kept", "1"));
    QString error;
    // A minus before the key name deletes the key with its subkeys, and a minus as the data
    // deletes one value; both match regardless of case. A value line under a deleted key is
    // accepted and dropped.
    ASSERT_TRUE(reg.ImportRegText("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\software\\old]\n\"ignored\"=\"x\"\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\Orvale v3]\n\"gone\"=-\n",
                                  "delete.reg", &error))
        << error.toStdString();
    // Had the ignored line been carried out, it would have made the key again.
    EXPECT_FALSE(reg.KeyExists(HKLM, "SOFTWARE\\Old"));
    EXPECT_FALSE(reg.Value(HKLM, kKey, "Gone"));
    EXPECT_TRUE(reg.Value(HKLM, kKey, "Kept"));
}

// Reads keep the rows of the keys they found, and which keys are missing; a
// key made must be found, and a key deleted and its row given to a new key
// must never answer for the old one: not after this store did it, not after
// another process did (here a second connection to the file), and not later
// in the same import.
TEST(Registry, KeysKeptFromEarlierReadsFollowEveryChange) {
    const QString file = MachineRoot() + "/shared.db";
    RegistryStore reader(file);
    RegistryStore other(file);
    const QString leaf = "SOFTWARE\\Halvern\\Leaf", sibling = "SOFTWARE\\Halvern\\Other";
    struct Case {
        const char* what;
        RegistryStore* writer;
    };
    // The reads always go through reader; only the writer changes. In the second round reader gets
    // no call that tells it of a change and has to notice it from the file.
    for (const Case& c : {Case{"this store", &reader}, Case{"another connection", &other}}) {
        SCOPED_TRACE(c.what);
        // Each round starts without the SOFTWARE tree. In the first round there is nothing to
        // delete and DeleteKey returns false, which is why a missing key is accepted as well.
        ASSERT_TRUE(reader.DeleteKey(HKLM, "SOFTWARE") || !reader.KeyExists(HKLM, "SOFTWARE"));
        // This read makes reader remember the leaf as missing, which the write below must undo.
        EXPECT_FALSE(reader.ReadString(HKLM, leaf, "v"));
        // The leaf is the newest key, so the next key made takes its row.
        ASSERT_TRUE(c.writer->WriteString(HKLM, leaf, "v", "leaf"));
        // Now the leaf's row is remembered, ready to be wrong once the key is deleted.
        ASSERT_EQ(reader.ReadString(HKLM, leaf, "v").value_or("?"), "leaf");
        ASSERT_TRUE(c.writer->DeleteKey(HKLM, leaf));
        ASSERT_TRUE(c.writer->WriteString(HKLM, sibling, "v", "other"));
        // The sibling has taken the leaf's row and has a value of the same name, so a row kept too
        // long would answer "other" here.
        EXPECT_FALSE(reader.ReadString(HKLM, leaf, "v"));
        EXPECT_FALSE(reader.KeyExists(HKLM, leaf));
        EXPECT_EQ(reader.ReadString(HKLM, sibling, "v").value_or("?"), "other");
        // The two checks above have marked the leaf as missing again; making it a second time must
        // clear that too.
        ASSERT_TRUE(c.writer->WriteString(HKLM, leaf, "v", "again"));
        EXPECT_EQ(reader.ReadString(HKLM, leaf, "v").value_or("?"), "again");
    }

    // One import: the leaf goes, a new key takes its row, and a value of the
    // leaf's name is then removed from the leaf made again, not from the new key.
    ASSERT_TRUE(reader.DeleteKey(HKLM, "SOFTWARE"));
    ASSERT_TRUE(reader.WriteString(HKLM, leaf, "v", "leaf"));
    // The read matters for its effect: the import must start with the leaf's row already
    // remembered.
    ASSERT_EQ(reader.ReadString(HKLM, leaf, "v").value_or("?"), "leaf");
    QString error;
    ASSERT_TRUE(reader.ImportRegText("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\Leaf]\n"
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\Other]\n\"v\"=\"other\"\n"
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\Leaf]\n\"v\"=-\n",
                                     "reuse.reg", &error))
        << error.toStdString();
    // If the last line of the import had used the old row, it would have removed the sibling's
    // value instead.
    EXPECT_EQ(reader.ReadString(HKLM, sibling, "v").value_or("?"), "other");
    // The second connection reads the file for itself, so this does not depend on what reader has
    // kept.
    EXPECT_EQ(other.ReadString(HKLM, sibling, "v").value_or("?"), "other");
    EXPECT_TRUE(reader.KeyExists(HKLM, leaf));
    EXPECT_FALSE(reader.ReadString(HKLM, leaf, "v"));

    // One import: a key looked for and missing, then made, then a value of
    // it removed.
    const QString made = "SOFTWARE\\Halvern\\Made";
    // As well as checking, this marks the key as missing just before the import makes it.
    ASSERT_FALSE(reader.KeyExists(HKLM, made));
    // Deleting a key that does not exist is no error in an import. The value w stays behind to
    // show that only v was removed.
    ASSERT_TRUE(reader.ImportRegText("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\Made]\n"
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\Made]\n\"v\"=\"x\"\n\"w\"=\"y\"\n"
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\Made]\n\"v\"=-\n",
                                     "made.reg", &error))
        << error.toStdString();
    // If the removal had trusted the earlier "missing", it would have done nothing and v would
    // still be in the file.
    EXPECT_FALSE(other.ReadString(HKLM, made, "v"));
    EXPECT_EQ(other.ReadString(HKLM, made, "w").value_or("?"), "y");
}

TEST(Registry, ReadHoldSeesOneStateUntilItEnds) {
    const QString file = MachineRoot() + "/shared.db";
    RegistryStore reader(file);
    RegistryStore other(file);
    const QString profile = "SOFTWARE\\Halvern\\Profiles\\One", added = "SOFTWARE\\Halvern\\Profiles\\Two";
    ASSERT_TRUE(other.WriteString(HKLM, profile, "Data", "old"));
    ASSERT_TRUE(other.WriteNumber(HKLM, profile, "Count", 1));
    {
        // The reads below belong together: without the hold, Data could come from before the other
        // connection's change and Count from after it.
        const RegistryStore::ReadHold hold(reader);
        EXPECT_EQ(reader.ReadString(HKLM, profile, "Data").value_or("?"), "old");
        EXPECT_FALSE(reader.KeyExists(HKLM, added));
        // Another connection changes both values and makes a key between two
        // reads of the same hold: neither half of its change is seen, and a
        // nested hold ending leaves the outer one open.
        ASSERT_TRUE(other.WriteString(HKLM, profile, "Data", "new"));
        // The writer is not blocked by the hold; its writes succeed at once, and reader simply
        // does not see them yet.
        ASSERT_TRUE(other.WriteNumber(HKLM, profile, "Count", 2));
        ASSERT_TRUE(other.WriteString(HKLM, added, "Data", "two"));
        { const RegistryStore::ReadHold inner(reader); }
        EXPECT_EQ(reader.ReadString(HKLM, profile, "Data").value_or("?"), "old");
        EXPECT_EQ(reader.ReadNumber(HKLM, profile, "Count").value_or(0), 1u);
        EXPECT_FALSE(reader.KeyExists(HKLM, added));
        // Asking for a value must give the same answer as asking for the key: Two does not exist
        // within this hold.
        EXPECT_FALSE(reader.ReadString(HKLM, added, "Data"));
    }
    // After it, the change is seen whole, the key missing inside included.
    EXPECT_EQ(reader.ReadString(HKLM, profile, "Data").value_or("?"), "new");
    EXPECT_EQ(reader.ReadNumber(HKLM, profile, "Count").value_or(0), 2u);
    EXPECT_EQ(reader.ReadString(HKLM, added, "Data").value_or("?"), "two");
}

TEST(Registry, AWriteInsideAReadHoldEndsItAndIsKept) {
    const QString file = MachineRoot() + "/shared.db";
    RegistryStore store(file);
    RegistryStore other(file);
    const QString key = "SOFTWARE\\Halvern\\Profiles\\One";
    ASSERT_TRUE(store.WriteString(HKLM, key, "Data", "old"));
    {
        const RegistryStore::ReadHold hold(store);
        // Two holds are open, so the write below has to end the outer one too, not just step back
        // one level.
        const RegistryStore::ReadHold nested(store);
        EXPECT_EQ(store.ReadString(HKLM, key, "Data").value_or("?"), "old");
        ASSERT_TRUE(other.WriteString(HKLM, key, "Data", "theirs"));
        // The write is made, from the file as it is now (not from the hold's
        // older state, which the other connection's write has passed).
        ASSERT_TRUE(store.WriteString(HKLM, key, "Mine", "mine"));
        // Seeing "theirs" shows that the hold is over, since its state still had "old".
        EXPECT_EQ(store.ReadString(HKLM, key, "Data").value_or("?"), "theirs");
        EXPECT_EQ(store.ReadString(HKLM, key, "Mine").value_or("?"), "mine");
        ASSERT_TRUE(store.DeleteValue(HKLM, key, "Mine"));
        EXPECT_FALSE(store.ReadString(HKLM, key, "Mine"));
        // Reads after it follow every change; the hold is not taken again.
        ASSERT_TRUE(other.WriteString(HKLM, key, "Data", "later"));
        EXPECT_EQ(store.ReadString(HKLM, key, "Data").value_or("?"), "later");
    }
    // The holds have ended by now, after their read state was already given up; that must not undo
    // or repeat anything in the file.
    EXPECT_EQ(other.ReadString(HKLM, key, "Data").value_or("?"), "later");
    EXPECT_FALSE(other.ReadString(HKLM, key, "Mine"));
    // A hold on a store that then goes keeps its connection until it ends.
    auto gone = std::make_unique<RegistryStore>(file);
    {
        const RegistryStore::ReadHold hold(*gone);
        EXPECT_EQ(gone->ReadString(HKLM, key, "Data").value_or("?"), "later");
        // The store goes first and the hold second, at the end of the block, so the hold's end
        // must not reach into the destroyed store.
        gone.reset();
    }
    EXPECT_TRUE(other.WriteString(HKLM, key, "Data", "after"));
}

TEST(Registry, BadLineNamesFileAndLineAndImportsNothing) {
    RegistryStore& reg = RegistryStore::Machine();
    ASSERT_TRUE(reg.WriteString(HKLM, kKey, "Before", "kept"));
    const QString head = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\Orvale v3]\n"
                         "\"Before\"=\"changed\"\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern]\n[HKLM\\SOFTWARE\\New]\n";
    // Each line breaks one rule, and why is a fragment expected in the message. For example,
    // 123456789 has nine hex digits where a dword holds eight, and a single backslash in quoted
    // text is not a valid escape.
    struct Case {
        const char* badLine;
        const char* why;
    } cases[] = {
        {"\"x\"=dword:xyz", "dword"},
        {"\"x\"=dword:123456789", "dword"},
        {"\"x\"=\"c:\\dir\"", "backslash"},
        {"\"x\"=\"open", "closing quote"},
        {"\"x\"=\"a\" b", "after the closing quote"},
        {"\"x\"=hex:1,zz", "hex byte"},
        {"\"x\"=hex(7):00,00", "not supported"},
        {"\"x\"=hex(4):01", "4 bytes"},
        {"\"x\"", "'='"},
        {"x=1", "expected a key"},
        {"[HKEY_NOWHERE\\x]", "root key"},
        {"[HKLM\\x", "closing ']'"},
        {"[-HKEY_LOCAL_MACHINE]", "root key cannot be deleted"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(reg.ImportRegText(head + c.badLine + "\n", "c:\\bad.reg", &error)) << c.badLine;
        EXPECT_TRUE(error.startsWith("c:\\bad.reg, line 7: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(c.why)) << error.toStdString();
    }
    // The value had been changed and its key deleted before the bad line was reached, so "kept"
    // proves that both were undone.
    EXPECT_EQ(reg.ReadString(HKLM, kKey, "Before").value_or("?"), "kept");
    EXPECT_FALSE(reg.KeyExists(HKLM, "SOFTWARE\\New"));

    QString error;
    // The header is required even when the rest of the text is well formed.
    EXPECT_FALSE(reg.ImportRegText("[HKLM\\x]\n", "nohead.reg", &error));
    EXPECT_EQ(error, "nohead.reg, line 1: not a registry file (no REGEDIT4 or version 5.00 header)");
    EXPECT_FALSE(reg.ImportRegText("REGEDIT4\n\n\"x\"=\"1\"\n", "early.reg", &error));
    EXPECT_EQ(error, "early.reg, line 3: a value before the first key");
    // A file that cannot be read has no line to blame, so only its name is expected in the
    // message.
    EXPECT_FALSE(reg.ImportRegFile("c:\\missing.reg", &error));
    EXPECT_TRUE(error.contains("c:\\missing.reg"));
}

TEST(Registry, DamagedStoreFailsCleanlyAndIsLeftAlone) {
    const QByteArray junk(4096, 'J');
    // The file must be in place before the first Machine() call for this root, since that call
    // opens it.
    ASSERT_TRUE(WriteFile(MachineRoot() + "/registry.db", junk));
    RegistryStore& reg = RegistryStore::Machine();
    EXPECT_FALSE(reg.IsOpen());
    EXPECT_TRUE(reg.LastError().contains(MachineRoot() + "/registry.db")) << reg.LastError().toStdString();
    // Every call on a store that did not open has to fail quietly: reads find nothing, writes
    // return false, and even the root key does not exist.
    EXPECT_FALSE(reg.ReadNumber(HKLM, kKey, "DebugMode"));
    EXPECT_FALSE(reg.WriteNumber(HKLM, kKey, "DebugMode", 1));
    EXPECT_FALSE(reg.KeyExists(HKLM, ""));
    EXPECT_TRUE(reg.SubKeys(HKLM, kKey).isEmpty());
    QString error;
    EXPECT_FALSE(reg.ImportRegText("REGEDIT4\n[HKLM\\x]\n", "x.reg", &error));
    EXPECT_FALSE(error.isEmpty());
    // The same bytes as before: the store neither replaced the file with an empty one nor wrote to
    // it.
    EXPECT_EQ(ReadFile(MachineRoot() + "/registry.db"), junk);
}

// A store whose table pages are damaged but whose header is whole opens in
// SQLite; it must be refused, not answer a read with another value's row.
TEST(Registry, StoreWithDamagedPagesIsRefusedAndLeftAlone) {
    const QString file = MachineRoot() + "/damaged.db";
    {
        // The block closes the store before the file is read, because SQLite moves its log into
        // the database when the last connection closes; until then the pages could be incomplete.
        RegistryStore reg(file);
        for (int i = 1; i <= 40; ++i)
            ASSERT_TRUE(reg.WriteString(HKLM, kKey, QStringLiteral("AudioLocation%1").arg(i), "d:\\Carts"));
    }
    QByteArray bytes = ReadFile(file);
    // The damage needs pages beyond the first to work on; four pages of 4096 bytes are 16384
    // bytes.
    ASSERT_GE(bytes.size(), 4 * 4096);
    // Page 0 is skipped, so the file header stays valid. On every later page bytes 8 to 599 are
    // cleared and the first eight kept, so a page may still look like a table while its entries
    // are gone.
    for (int page = 1; page < bytes.size() / 4096; ++page)
        std::fill(bytes.begin() + page * 4096 + 8, bytes.begin() + page * 4096 + 600, '\0');
    ASSERT_TRUE(WriteFile(file, bytes));
    RegistryStore reg(file);
    EXPECT_FALSE(reg.IsOpen());
    EXPECT_TRUE(reg.LastError().contains("is damaged")) << reg.LastError().toStdString();
    EXPECT_FALSE(reg.WriteString(HKLM, kKey, "Written", "value"));
    EXPECT_FALSE(reg.ReadString(HKLM, kKey, "AudioLocation1"));
    // Neither opening the file nor the refused write may have changed it, so it can still be
    // examined or repaired.
    EXPECT_EQ(ReadFile(file), bytes);
}

TEST(Registry, SplitsFullKeyNames) {
    RegRoot root{};
    QString key;
    // The backslash at the end is dropped from the key.
    ASSERT_TRUE(RegistryStore::SplitFullKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern\\", &root, &key));
    EXPECT_EQ(root, HKLM);
    EXPECT_EQ(key, "SOFTWARE\\Halvern");
    // Short root names work in any case, and a root alone gives an empty key.
    ASSERT_TRUE(RegistryStore::SplitFullKey("hkcu", &root, &key));
    EXPECT_EQ(root, RegRoot::CurrentUser);
    EXPECT_EQ(key, "");
    // A root must match in full; the beginning of a longer name is not enough.
    EXPECT_FALSE(RegistryStore::SplitFullKey("HKEY_LOCAL\\x", &root, &key));
    EXPECT_EQ(RegistryStore::RootName(RegRoot::Users), "HKEY_USERS");
}

TEST(Registry, DemoStationFileImports) {
    const QString file = orvale::testing::ExampleStationRegistry();
    // Checked on its own so that a missing example file fails with its path instead of as an
    // import error.
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    RegistryStore& reg = RegistryStore::Machine();
    QString error;
    ASSERT_TRUE(reg.ImportRegFile(file, &error)) << error.toStdString();
    EXPECT_EQ(reg.ReadString(HKLM, kKey, "InstallationPath").value_or("?"), "c:\\Program Files\\Halvern\\Orvale v3");
    EXPECT_EQ(reg.ReadNumber(HKLM, kKey, "DebugMode"), 5u);
    // The whole list is compared, so a profile added to the example file makes this fail.
    EXPECT_EQ(reg.SubKeys(HKLM, "SOFTWARE\\Halvern\\Profiles"), QStringList({"Profile1"}));
    EXPECT_EQ(reg.ReadString(HKLM, "SOFTWARE\\Halvern\\Cartbank\\Profiles\\Profile1", "AudioLocation1").value_or("?"),
              "d:\\Cartbank\\Carts0");
}
