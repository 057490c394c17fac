// orvale-regedit run as an administrator would, through its command line.
#include "platform/Registry.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using orvale::testing::MachineRoot;
using orvale::testing::ProgramRun;

namespace {

ProgramRun Regedit(const QStringList& args) { return orvale::testing::RunProgram(QStringLiteral("orvale-regedit"), args); }

QString Fixture(const char* name, const QByteArray& bytes) {
    const QString path = MachineRoot() + u'/' + QLatin1String(name);
    EXPECT_TRUE(orvale::testing::WriteFile(path, bytes));
    return path;
}

const QByteArray kBody = "\n[HKEY_LOCAL_MACHINE\\Software\\Halvern\\Orvale v3\\Station]\n\"City\"=\"Z\xC3\xBCrich\"\n";

TEST(Regedit, TextWithoutByteOrderMarkIsReadAsUtf8OnlyWhenItIsUtf8) {
    struct Case { const char* name; QByteArray bytes; const char* listed; };
    const Case cases[] = {
        // What an editor writes, and what export to standard output writes.
        {"utf8.reg", "Windows Registry Editor Version 5.00\n" + kBody, "City (text) = \"Z\xC3\xBCrich\""},
        {"utf8bom.reg", "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n" + kBody, "City (text) = \"Z\xC3\xBCrich\""},
        // Windows-1252 bytes (0xFC alone is not UTF-8): the ANSI code page.
        {"ansi.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Halvern\\Orvale v3\\Station]\n\"City\"=\"Z\xFCrich\"\n",
         "City (text) = \"Z\xC3\xBCrich\""},
    };
    for (const Case& c : cases) {
        const ProgramRun import = Regedit({"import", Fixture(c.name, c.bytes)});
        ASSERT_EQ(import.exitCode, 0) << c.name << ": " << import.err.toStdString();
        const ProgramRun list = Regedit({"list", "HKLM\\Software\\Halvern\\Orvale v3\\Station"});
        EXPECT_TRUE(list.out.contains(c.listed)) << c.name << ": " << list.out.toStdString();
    }
}

TEST(Regedit, ExportToStandardOutputImportsBackExactly) {
    const QByteArray file = "Windows Registry Editor Version 5.00\n" + kBody +
                            "\"Path\"=hex(2):25,00,52,00,4f,00,4f,00,54,00,25,00,00,00\n"
                            "\"Count\"=dword:0000002a\n"
                            "\"Blob\"=hex:00,ff,10\n"
                            "\"Quoted\"=\"a \\\"b\\\" \\\\ c \xE2\x82\xAC\"\n";
    ASSERT_EQ(Regedit({"import", Fixture("station.reg", file)}).exitCode, 0);
    const ProgramRun first = Regedit({"export", "HKLM\\Software\\Halvern"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("\"City\"=\"Z\xC3\xBCrich\"")) << first.out.toStdString();
    EXPECT_FALSE(first.out.contains('\r'));

    // Into an empty store, and out again: the same text.
    QFile::remove(MachineRoot() + "/registry.db");
    for (const char* side : {"-wal", "-shm"}) QFile::remove(MachineRoot() + "/registry.db" + side);
    ASSERT_EQ(Regedit({"import", Fixture("exported.reg", first.out)}).exitCode, 0);
    const ProgramRun second = Regedit({"export", "HKLM\\Software\\Halvern"});
    EXPECT_EQ(second.out, first.out);
}

// A program reading its settings under one read hold while an administrator
// imports into the same store: the import is not held up by the hold, the
// reads inside it keep the state they started from, and the first read after
// it sees the import.
TEST(Regedit, ImportGoesOnWhileAProgramHoldsItsSettingsRead) {
    using orvale::platform::RegistryStore;
    using orvale::platform::RegRoot;
    const QString key = "Software\\Halvern\\Orvale v3\\Station";
    RegistryStore store(MachineRoot() + "/registry.db");
    ASSERT_TRUE(store.WriteString(RegRoot::LocalMachine, key, "City", "Bern"));
    const QString file = Fixture("city.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Halvern\\Orvale v3\\Station]\n"
                                             "\"City\"=\"Basel\"\n\"Canton\"=\"BS\"\n");
    {
        const RegistryStore::ReadHold hold(store);
        ASSERT_EQ(store.ReadString(RegRoot::LocalMachine, key, "City").value_or("?"), "Bern");
        const ProgramRun import = Regedit({"import", file});
        ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
        EXPECT_EQ(store.ReadString(RegRoot::LocalMachine, key, "City").value_or("?"), "Bern");
        EXPECT_FALSE(store.ReadString(RegRoot::LocalMachine, key, "Canton"));
    }
    EXPECT_EQ(store.ReadString(RegRoot::LocalMachine, key, "City").value_or("?"), "Basel");
    EXPECT_EQ(store.ReadString(RegRoot::LocalMachine, key, "Canton").value_or("?"), "BS");
}

TEST(Regedit, HelpAndBadCommandLines) {
    for (const char* help : {"--help", "-h"}) {
        const ProgramRun run = Regedit({help});
        EXPECT_EQ(run.exitCode, 0) << help;
        EXPECT_TRUE(run.out.startsWith("usage: orvale-regedit")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("dword:"));
    }
    EXPECT_FALSE(QFile::exists(MachineRoot() + "/registry.db"));   // --help made nothing
    // A command line that does not read: one line naming the problem, then the usage.
    const struct {
        QStringList arguments;
        QByteArray line;
    } bad[] = {
        {{}, "no command given"},
        {{"imprt", "x.reg"}, "unknown command \"imprt\""},
        {{"import"}, "import takes one FILE.reg"},
        {{"export", "HKLM", "a.reg", "b.reg"}, "export takes KEY and an optional FILE.reg"},
        {{"list"}, "list takes one KEY"},
    };
    for (const auto& c : bad) {
        const ProgramRun run = Regedit(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.line.data();
        EXPECT_TRUE(run.err.startsWith("orvale-regedit: " + c.line + "\nusage: orvale-regedit import")) << run.err.data();
    }
    const ProgramRun missing = Regedit({"import", MachineRoot() + "/none.reg"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none.reg") && missing.err.contains("No such file")) << missing.err.toStdString();
}

} // namespace

// A registry on a full drive: a read and a write are refused with the
// file's path and the system's reason, never "damaged", and the store keeps
// what it held.
TEST(RegeditOnAFullDrive, NamesTheFileAndTheSystemsReason) {
    ASSERT_EQ(Regedit({"import", orvale::testing::ExampleStationRegistry()}).exitCode, 0);
    const QString registry = MachineRoot() + QStringLiteral("/registry.db");
    const QByteArray before = Regedit({"export", "HKEY_LOCAL_MACHINE\\SOFTWARE"}).out;
    const QString more = Fixture("more.reg", "Windows Registry Editor Version 5.00\n" + kBody);
    const QStringList commands[] = {{"list", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern"}, {"import", more}};
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        const orvale::testing::SmallDiskRun full =
            orvale::testing::RunProgramWithFolderFull(MachineRoot(), 0, QStringLiteral("orvale-regedit"), command);
        if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
        EXPECT_EQ(full.run.exitCode, 1) << full.run.err.toStdString();
        EXPECT_TRUE(full.run.err.contains(registry.toUtf8())) << full.run.err.toStdString();
        EXPECT_TRUE(full.run.err.contains("No space left on device")) << full.run.err.toStdString();
        EXPECT_FALSE(full.run.err.contains("damaged")) << full.run.err.toStdString();
    }
    EXPECT_EQ(Regedit({"export", "HKEY_LOCAL_MACHINE\\SOFTWARE"}).out, before);
}

// A registry store of another account: one it may not read (0600) is named
// with the system's reason, never as damaged; one it may read but not
// change (0644) is read, and a write to it is refused as such.  Neither is
// changed.
TEST(RegeditOnAnotherAccountsStore, NamesTheSystemsReasonNeverDamage) {
    ASSERT_EQ(Regedit({"import", orvale::testing::ExampleStationRegistry()}).exitCode, 0);
    const QString registry = MachineRoot() + QStringLiteral("/registry.db");
    const QByteArray before = orvale::testing::ReadFile(registry);
    const QString more = Fixture("more.reg", "Windows Registry Editor Version 5.00\n" + kBody);
    ASSERT_EQ(::chown(QFile::encodeName(registry).constData(), 65534, 65534), 0);
    struct Case {
        mode_t mode;
        QStringList command;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {0600, {"list", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern"}, 1, ": cannot be opened (unable to open database file: Permission denied)"},
        {0600, {"import", more}, 1, ": cannot be opened (unable to open database file: Permission denied)"},
        {0644, {"list", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern"}, 0, ""},
        {0644, {"import", more}, 1, ": cannot be written (attempt to write a readonly database)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.mode, 0, 8).arg(c.command.join(u' ')).toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(registry).constData(), c.mode), 0);
        const orvale::testing::WithoutFileRightsRun closed =
            orvale::testing::RunProgramWithoutFileRights(QStringLiteral("orvale-regedit"), c.command);
        if (!closed.skipped.isEmpty()) GTEST_SKIP() << closed.skipped.toStdString();
        EXPECT_EQ(closed.run.exitCode, c.status) << closed.run.err.toStdString();
        if (*c.said) {
            EXPECT_TRUE(closed.run.err.contains(("Registry file '" + registry + "'" + c.said).toUtf8()))
                << closed.run.err.toStdString();
        } else {
            EXPECT_TRUE(closed.run.out.contains("[Orvale v3]")) << closed.run.out.toStdString();
        }
        EXPECT_FALSE(closed.run.err.contains("damaged")) << closed.run.err.toStdString();
        EXPECT_EQ(orvale::testing::ReadFile(registry), before);
    }
}
