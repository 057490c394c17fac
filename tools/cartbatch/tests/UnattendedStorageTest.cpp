// The tools run unattended (a scheduler's /SILENT, /AUTORUN, /AUTO /QUIT, or
// any run without a display) on a station whose share is not mounted, or
// whose share lacks a part of the station: nothing of the station is made
// anew, the missing part is named with its Windows path, its folder here and
// the system's reason, and the run exits 1.  A run that can ask keeps its
// questions.
#include "components/helpers/SystemInfoHelper.h"
#include "testsupport/RunProgram.h"
#include "tools/cartbatch/tests/CatalogStation.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstdio>

using namespace orvale;
using orvale::testing::MachineRoot;
using orvale::testing::NativePath;
using orvale::testing::ProgramRun;

namespace {

class UnattendedStorage : public orvale::testing::CatalogStation {
protected:
    void SetUp() override {
        CatalogStation::SetUp();
        AddCart(1, "Jingle", "Voices", 2.5f);   // the list files are made
        // No display: a run without /SILENT is unattended too.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            saved_.append({name, qgetenv(name)});
            qunsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            if (!value.isEmpty()) qputenv(name, value);
        CatalogStation::TearDown();
    }

    static QString Drive() { return MachineRoot() + QStringLiteral("/drives/d"); }
    static QString Share() { return MachineRoot() + QStringLiteral("/share"); }
    // The share is not mounted: d: is its empty mount point.
    static void Unmount() {
        ASSERT_EQ(std::rename(QFile::encodeName(Drive()).constData(), QFile::encodeName(Share()).constData()), 0);
        ASSERT_TRUE(QDir().mkdir(Drive()));
    }
    static void Mount() {
        ASSERT_TRUE(QDir().rmdir(Drive()));
        ASSERT_EQ(std::rename(QFile::encodeName(Share()).constData(), QFile::encodeName(Drive()).constData()), 0);
    }
    // Every name under a folder, with the size of each file.
    static QStringList Entries(const QString& folder) {
        QStringList entries;
        for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QFileInfo entry(it.next());
            entries << entry.filePath().mid(folder.size()) + (entry.isFile() ? QStringLiteral(" %1").arg(entry.size())
                                                                              : QString());
        }
        entries.sort();
        return entries;
    }
    // The line that names a missing part.
    static QByteArray Named(const QString& program, const QString& what, const QString& path, const QString& reason) {
        return (program + QStringLiteral(": ") + what + QStringLiteral(" '") + path + QStringLiteral("' (") +
                NativePath(path) + QStringLiteral("): ") + reason +
                QStringLiteral("; an unattended run creates none of a station's storage"))
            .toLocal8Bit();
    }

    QList<std::pair<const char*, QByteArray>> saved_;
};

struct UnattendedRun {
    const char* program;
    QStringList arguments;
};

// The share not mounted: every unattended form of the tools ends at once,
// names the data location, and leaves the mount point as empty as it was.
// Mounted again, the share is used as it always was.
TEST_F(UnattendedStorage, AShareThatIsNotMountedIsNamedAndNothingIsMadeInItsPlace) {
    ASSERT_TRUE(orvale::testing::WriteFile("c:\\in\\song.wav", "RIFF"));
    const QString list = QStringLiteral("/FILE=") + orvale::testing::kList;
    const UnattendedRun runs[] = {
        {"BankCatalog3", {"/START=1", "/END=2000", list, "/SILENT"}},
        {"BankCatalog3", {"/START=1", "/END=2000", list}},   // without a display
        {"BankLoader3", {"/FILES=c:\\in\\song.wav", "/SILENT"}},
        {"BankCaptionLoader3", {"/AUTORUN", list}},
        {"RundownIntake3", {"/DATABASE=Station.mdb", "/AUTO", "/QUIT"}},
        {"RundownOutput3", {"/DATABASE=Station.mdb", "/export=c:\\out.xml"}},
    };
    Unmount();
    for (const UnattendedRun& r : runs) {
        const ProgramRun run = orvale::testing::RunProgram(r.program, r.arguments, "pw\n");
        const QString form = QString(r.program) + u' ' + r.arguments.join(u' ');
        EXPECT_EQ(run.exitCode, 1) << form.toStdString() << "\n" << run.err.data();
        EXPECT_TRUE(run.err.contains(Named(r.program, QStringLiteral("the Data Location"),
                                           QStringLiteral("d:\\Orvale\\Data"), QStringLiteral("No such file or directory"))))
            << form.toStdString() << "\n" << run.err.data();
        EXPECT_EQ(Entries(Drive()).join(u'\n').toStdString(), "") << form.toStdString();
    }

    Mount();
    const ProgramRun listed = orvale::testing::RunProgram("BankCatalog3", {"/START=1", "/END=2000", list, "/SILENT"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.data();
    EXPECT_TRUE(ListLines().join(u'\n').contains("\"Jingle\"")) << ListLines().join(u'\n').toStdString();
}

// The share mounted, but a part of the station missing from it: the part is
// named with the reason and not made, nothing else on the share changes.
TEST_F(UnattendedStorage, EachMissingPartOfTheStationIsNamedAndNotMade) {
    struct Part {
        const char* removed;    // under d:, native
        const char* what;
        const char* path;       // the Windows path named
        const char* reason;
        bool emptied = false;   // emptied rather than removed
    };
    const Part parts[] = {
        {"Orvale/Data/Computer3.lst", "the computer list", "d:\\Orvale\\Data\\Computer3.lst", "No such file or directory"},
        {"Cartbank/Carts3", "the Cartbank location 4", "d:\\Cartbank\\Carts3", "No such file or directory"},
        {"Cartbank/Carts0/Cartbnk.ini", "the Cartbank settings file", "d:\\Cartbank\\Carts0\\Cartbnk.ini",
         "No such file or directory"},
        {"Cartbank/Carts1/Carts2.lst", "the Cartbank list file", "d:\\Cartbank\\Carts1\\Carts2.LST",
         "No such file or directory"},
    };
    const QString aside = MachineRoot() + QStringLiteral("/aside");
    const QStringList catalog = {"/START=1", "/END=2000", "/FILE=" + orvale::testing::kList, "/SILENT"};
    // A first run settles the station as every start does (the data folders,
    // the store's version mark and its backup): what a later run changes is
    // its own.
    ASSERT_EQ(orvale::testing::RunProgram("BankCatalog3", catalog).exitCode, 0);
    for (const Part& part : parts) {
        const QString removed = Drive() + u'/' + part.removed;
        ASSERT_EQ(std::rename(QFile::encodeName(removed).constData(), QFile::encodeName(aside).constData()), 0)
            << part.removed;
        const QStringList before = Entries(Drive());
        const ProgramRun run = orvale::testing::RunProgram("BankCatalog3", catalog);
        EXPECT_EQ(run.exitCode, 1) << part.removed << "\n" << run.err.data();
        EXPECT_TRUE(run.err.contains(Named("BankCatalog3", part.what, part.path, part.reason)))
            << part.removed << "\n" << run.err.data();
        EXPECT_EQ(Entries(Drive()).join(u'\n').toStdString(), before.join(u'\n').toStdString()) << part.removed;
        ASSERT_EQ(std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(removed).constData()), 0);
    }

    // A computer list that does not hold this computer: it is not added.
    const QString computers = Drive() + QStringLiteral("/Orvale/Data/Computer3.lst");
    ASSERT_TRUE(QFile::resize(computers, 0));
    const ProgramRun run = orvale::testing::RunProgram("BankCatalog3", catalog);
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains(Named("BankCatalog3", "the computer list", "d:\\Orvale\\Data\\Computer3.lst",
                                       "this computer (" + helpers::SystemInfo().ComputerName() + ") is not in it")))
        << run.err.data();
    EXPECT_EQ(QFileInfo(computers).size(), 0);
}

// A tool that logs in to the station directory, on a share without one: the
// directory is named and not made.
TEST_F(UnattendedStorage, AMissingStationDirectoryIsNamedAndNotMade) {
    const ProgramRun run =
        orvale::testing::RunProgram("BankCaptionLoader3", {"/AUTORUN", "/FILE=" + orvale::testing::kList}, "pw\n");
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains(Named("BankCaptionLoader3", "the station directory", "d:\\Orvale\\Data\\Directory.db",
                                       "No such file or directory")))
        << run.err.data();
    EXPECT_FALSE(QFileInfo::exists(NativePath("d:\\Orvale\\Data\\Directory.db")));
}

// A run that can ask keeps the questions: the missing data location is
// offered to be made, and a No makes nothing.
TEST_F(UnattendedStorage, ARunThatCanAskOffersToMakeTheDataLocation) {
    Unmount();
    SetToolCommandLine(QStringList{});
    orvale::testing::Ui().QueueResult(platform::mb::No);
    EXPECT_FALSE(InitialiseTool(0, false, QString()));
    ASSERT_FALSE(orvale::testing::Ui().Prompts().isEmpty());
    EXPECT_EQ(orvale::testing::Ui().Prompts().front(),
              "The Data Location ('d:\\Orvale\\Data') cannot be found\n\nDo you want it to be created for you?");
    EXPECT_EQ(Entries(Drive()).join(u'\n').toStdString(), "");
}

} // namespace
