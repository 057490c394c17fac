// RundownOutput3 run from the command line on the log import tool's demo
// station: its import of hours beside an intake, and killed in the middle
// of an import that replaces hours.
#include "components/helpers/RegistryHelper.h"
#include "platform/OwnerFile.h"
#include "platform/dao/Dao.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "testsupport/RunProgram.h"
#include "tools/rundownoutput/tests/OutputStation.h"
#include "testsupport/TestRoot.h"
#include "tools/common/frame/LogImportHold.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/LogFileText.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <thread>

namespace orvale::testing {
namespace {

std::string Joined(const QStringList& lines) { return lines.join("\n").toStdString(); }

const QStringList kIntake = {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase};

QString DayText(int32_t day) { return QDate(1899, 12, 30).addDays(day).toString("yyyy-MM-dd"); }

// The hours of an item-line export, each as its entries' types, carts and
// statuses (the estimated times, which the retime after an hour is written
// changes, left out).
std::vector<QStringList> ExportedHours(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression field(QStringLiteral("(?:^| )(ItemType|ItemStatus|HDReference)=(\\S*)"));
    std::vector<QStringList> hours;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.isEmpty()) continue;
        QString entry;
        for (auto match = field.globalMatch(line); match.hasNext();) {
            const auto m = match.next();
            entry += m.captured(1) + QLatin1Char('=') + m.captured(2) + QLatin1Char(' ');
        }
        if (entry.startsWith(QStringLiteral("ItemType=98 ")) || hours.empty()) hours.emplace_back();
        hours.back() << entry;
    }
    return hours;
}

// The rows of the intake's log that meet an SQL condition; -1 when it
// cannot be read.
int CountOnIntakeLog(const QString& condition) {
    auto db = platform::dao::Workspace::Default().OpenDatabase(demo::IntakeDatabasePath());
    if (!db) return -1;
    int count = -1;
    if (auto rs = db->OpenRecordset("SELECT count(*) AS n FROM [Log] WHERE " + condition, platform::dao::dbOpenSnapshot))
        count = rs->Value("n").toInt();
    db->Close();
    return count;
}

struct RundownOutputBesideAnIntake : ::testing::Test {
    void SetUp() override {
        qputenv("ORVALE_USERNAME", "scheduler");
        ASSERT_TRUE(demo::MakeIntakeStation());
        ASSERT_TRUE(demo::WriteIntakeLogs(day, kHours));
    }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }
    // The import of the exported day over itself, from its first hour.
    QStringList ImportArguments(bool overwrite) const {
        QStringList arguments = {"/DATABASE=" + demo::kIntakeDatabase, "/start=" + DayText(day) + "T00:00:00",
                                 "/import=" + file, "/silent"};
        if (overwrite) arguments << "/overwrite";
        return arguments;
    }
    QStringList ExportArguments() const {
        return {"/DATABASE=" + demo::kIntakeDatabase, "/start=" + DayText(day) + "T00:00:00",
                "/end=" + DayText(day) + QString("T%1:00:00").arg(kHours - 1), "/export=" + file, "/silent"};
    }
    ProgramRun Export() const { return RunProgram("RundownOutput3", ExportArguments()); }
    // The day's hours as an item-line export of them now gives them.
    std::vector<QStringList> HoursNow() const {
        const QString lines = NativePath("c:\\Exports\\day.log");
        QStringList arguments = ExportArguments();
        arguments.replaceInStrings(QRegularExpression("^/export=.*"), "/export=" + lines);
        const ProgramRun run = RunProgram("RundownOutput3", arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.data();
        return ExportedHours(lines);
    }
    using Hours = std::vector<std::vector<std::shared_ptr<cLogItem>>>;
    // The day's hours as this process reads them from the log now.
    Hours ReadHours() const {
        Hours hours;
        cStationDatabase station;
        station.SetSilentMode(true);
        station.Settings()->SetDialog(std::make_shared<ConfirmingDialog>());
        EXPECT_EQ(station.OpenStationDatabase(demo::IntakeDatabasePath(), QString()), 0);
        for (int h = 0; h < kHours; ++h)
            hours.push_back(station.GetHourLogItems(cStationDatabase::GetFirstReference(day, 3600.0f * float(h)), false));
        station.CloseStationDatabase();
        return hours;
    }
    // Exports (two at least from each exporter) while this process replaces
    // the hours from `from` on by turns with `first` and `second`, one
    // transaction an hour, without a pause.
    void ExportWhileReplacing(const Hours& first, const Hours& second, int from, const std::vector<QStringList>& before,
                              const std::vector<QStringList>& after, int& exports, int& torn) {
        cStationDatabase station;
        station.SetSilentMode(true);
        station.Settings()->SetDialog(std::make_shared<ConfirmingDialog>());
        ASSERT_EQ(station.OpenStationDatabase(demo::IntakeDatabasePath(), QString()), 0);
        int replaced = 0;
        ExportWhile([&](const std::atomic<bool>& done) {
            for (int turn = 0; !done; ++turn)
                for (int h = from; h < kHours && !done; ++h) {
                    cLogItems hour;
                    for (const auto& entry : (turn % 2 == 0 ? first : second)[size_t(h)]) {
                        auto copy = std::make_shared<cLogItem>(*entry);
                        copy->Reference = 0;
                        hour.Add(copy);
                    }
                    tySerialDate at{day, 3600.0f * float(h)};
                    if (station.ReplaceHour(at, &hour)) ++replaced;
                }
        }, 2, before, after, exports, torn);
        station.CloseStationDatabase();
        EXPECT_GT(replaced, 20);
    }
    QString AdvertFile() const {
        return NativePath("d:\\Logs\\Adverts\\AD" + rundownintake::FormatFileDate(day, "yymmdd") + ".LOG");
    }

    // Exports of the day, one after another into files of their own, while
    // `writer` runs; each exported hour must be the hour as it stood before
    // the writer changed it or as it stands after, never a mix.  The counts
    // of exports and of hours that were neither go into `exports`, `torn`.
    void ExportWhile(QProcess& writer, const std::vector<QStringList>& before, const std::vector<QStringList>& after,
                     int& exports, int& torn) {
        ExportWhile([&](const std::atomic<bool>&) {
            const ProgramRun written = FinishProgram(writer);
            EXPECT_NE(written.exitCode, -1) << written.err.data();
        }, 0, before, after, exports, torn);
    }
    // The same while `write` runs in this process; it is told when every
    // exporter has made `least` exports.
    void ExportWhile(const std::function<void(const std::atomic<bool>& done)>& write, int least,
                     const std::vector<QStringList>& before, const std::vector<QStringList>& after, int& exports,
                     int& torn) {
        std::atomic<bool> writing{true};
        std::atomic<int> finished{0};
        std::vector<std::thread> exporters;
        constexpr int kExporters = 4;
        std::vector<QStringList> faults(kExporters);
        std::vector<int> counts(kExporters, 0);
        for (int e = 0; e < kExporters; ++e)
            exporters.emplace_back([&, e] {
                for (int n = 0; writing || n < std::max(1, least); ++n) {
                    const QString path = NativePath(QString("c:\\Exports\\during-%1-%2.log").arg(e).arg(n));
                    QStringList arguments = ExportArguments();
                    arguments.replaceInStrings(QRegularExpression("^/export=.*"), "/export=" + path);
                    const ProgramRun run = RunProgram("RundownOutput3", arguments);
                    ++counts[size_t(e)];
                    if (n + 1 == least) ++finished;
                    if (run.exitCode != 0) {
                        faults[size_t(e)] << "export " + path + " ended with " + QString::number(run.exitCode) + ": " +
                                                 QString::fromLocal8Bit(run.err);
                        continue;
                    }
                    const std::vector<QStringList> hours = ExportedHours(path);
                    if (hours.size() != before.size()) {
                        faults[size_t(e)] << path + QString(" holds %1 hours").arg(hours.size());
                        continue;
                    }
                    for (size_t h = 0; h < hours.size(); ++h)
                        if (hours[h] != before[h] && hours[h] != after[h])
                            faults[size_t(e)] << path + QString(": hour %1 never stood so:\n").arg(h) +
                                                     hours[h].join('\n');
                }
            });
        std::atomic<bool> done{false};
        std::thread watch([&] {
            while (least > 0 && finished < int(exporters.size())) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        });
        write(done);
        writing = false;
        for (std::thread& t : exporters) t.join();
        watch.join();
        for (int count : counts) exports += count;
        for (const QStringList& f : faults) {
            torn += int(f.size());
            EXPECT_TRUE(f.isEmpty()) << f.join("\n\n").toStdString();
        }
    }

    static constexpr int kHours = 12;
    const int32_t day = rundownintake::TodayNumber() + 1;
    const QString file = NativePath("c:\\Exports\\day.xml");
};

// Killed at random moments while it replaces every hour of the day with the
// exported copy, the import never loses an hour: after the next whole run
// the log is the day as it was, every hour with its songs and adverts.
TEST_F(RundownOutputBesideAnIntake, AnOverwriteImportKilledAtRandomMomentsLosesNoHour) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_EQ(Export().exitCode, 0);
    // The moments are drawn from the shortest of three whole runs: the first
    // run of a cold machine takes longer than the later ones, and kills drawn
    // from its length could all come after the run had ended.
    int whole = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(RunProgram("RundownOutput3", ImportArguments(true)).exitCode, 0);
        const int took = int(clock.elapsed());
        whole = run == 0 ? took : std::min(whole, took);
    }
    const QStringList expected = demo::IntakeLogRows();
    ASSERT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "");

    std::mt19937 random(46);
    std::uniform_int_distribution<int> moment(whole / 5, whole * 4 / 5);
    int kills = 0;
    for (int round = 0; round < 8; ++round) {
        kills += RunProgramKilledAfter("RundownOutput3", ImportArguments(true), moment(random)).killed;
        EXPECT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "") << "after kill " << round;
    }
    EXPECT_EQ(RunProgram("RundownOutput3", ImportArguments(true)).exitCode, 0);
    EXPECT_EQ(demo::IntakeLogRows(), expected);
    EXPECT_GT(kills, 0);
}

// Exports while an overwrite import replaces the same day's hours with
// others (each hour takes the one before it): every exported hour is the
// hour as it stood before the import or as the import left it, none holds
// entries of both.
TEST_F(RundownOutputBesideAnIntake, AnExportDuringAnOverwriteImportHoldsEachHourWholeBeforeOrAfter) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_TRUE(demo::KeepIntakeDatabase());
    const std::vector<QStringList> before = HoursNow();
    ASSERT_EQ(before.size(), size_t(kHours));
    // the import file: hours 00:00 to 10:00, put in from 01:00 on
    const QString shifted = NativePath("c:\\Exports\\shifted.log");
    QStringList arguments = ExportArguments();
    arguments.replaceInStrings(QRegularExpression("^/export=.*"), "/export=" + shifted);
    arguments.replaceInStrings(QRegularExpression("^/end=.*"), "/end=" + DayText(day) + QString("T%1:00:00").arg(kHours - 2));
    ASSERT_EQ(RunProgram("RundownOutput3", arguments).exitCode, 0);
    QStringList import = ImportArguments(true);
    import.replaceInStrings(QRegularExpression("^/import=.*"), "/import=" + shifted);
    import.replaceInStrings(QRegularExpression("^/start=.*"), "/start=" + DayText(day) + "T01:00:00");
    ASSERT_EQ(RunProgram("RundownOutput3", import).exitCode, 0);
    const std::vector<QStringList> after = HoursNow();
    ASSERT_EQ(after.size(), size_t(kHours));
    for (int h = 1; h < kHours; ++h) ASSERT_NE(after[size_t(h)], before[size_t(h)]) << h;

    int exports = 0, torn = 0;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        auto writer = StartProgram("RundownOutput3", import);
        ASSERT_TRUE(writer);
        ExportWhile(*writer, before, after, exports, torn);
    }
    // And while another program replaces the same hours by turns, the old
    // and the shifted ones, without a pause between its transactions.
    ASSERT_TRUE(demo::RestoreIntakeDatabase());
    const Hours old = ReadHours();
    Hours moved = old;
    std::rotate(moved.rbegin(), moved.rbegin() + 1, moved.rend());   // hour h takes hour h - 1
    ExportWhileReplacing(moved, old, 1, before, after, exports, torn);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(exports, 8);
}

// Exports while the intake pushes the adverts into the day's hours (the
// music imported by an earlier run that found no advert file): every
// exported hour has all its breaks empty or all of them filled.
TEST_F(RundownOutputBesideAnIntake, AnExportDuringTheAdvertPushHoldsEachHourWholeBeforeOrAfter) {
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    const QString adverts = AdvertFile();
    ASSERT_TRUE(QFile::rename(adverts, adverts + ".away"));
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 1);   // the music alone
    ASSERT_TRUE(QFile::rename(adverts + ".away", adverts));
    ASSERT_TRUE(demo::KeepIntakeDatabase());
    const std::vector<QStringList> before = HoursNow();
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "");
    const std::vector<QStringList> after = HoursNow();
    ASSERT_EQ(before.size(), size_t(kHours));
    ASSERT_EQ(after.size(), size_t(kHours));

    const Hours filled = ReadHours();

    int exports = 0, torn = 0;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        auto writer = StartProgram("RundownIntake3", kIntake);
        ASSERT_TRUE(writer);
        ExportWhile(*writer, before, after, exports, torn);
    }
    // And while another program puts the hours with their adverts in and
    // the hours with empty breaks back by turns, without a pause.
    ASSERT_TRUE(demo::RestoreIntakeDatabase());
    ExportWhileReplacing(filled, ReadHours(), 0, before, after, exports, torn);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(exports, 8);
}

// The log's first or last row, damaged by another program, is named by the
// intake's unattended run, which does not take the log for empty: no hour
// in the log is imported again, the new hours go in after it, an hour whose
// start cannot be read is named as such, and the run ends with 1.
TEST_F(RundownOutputBesideAnIntake, AnUnreadableFirstOrLastRowIsNamedByTheIntake) {
    ASSERT_TRUE(demo::KeepIntakeDatabase());
    struct Case {
        const char* order;   // the row: the first or the last
        const char* column;
        const char* value;
        const char* problem;
        int pushedHours;
    };
    const Case cases[] = {
        {"ASC", "EntryFlags", "X'01'", "cannot be read: its EntryFlags holds binary data (1 bytes), not a number.", 23},
        {"DESC", "EntryType", "'abc'", "cannot be read: its EntryType holds the text 'abc', not a number.", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        ASSERT_TRUE(demo::WriteIntakeLogs(day, kHours));
        const QString adverts = AdvertFile();
        ASSERT_TRUE(QFile::rename(adverts, adverts + ".away"));
        ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 1);   // the music of 00:00-11:00 alone
        ASSERT_TRUE(QFile::remove(adverts + ".away"));
        ASSERT_TRUE(demo::ExecuteOnIntakeLog(QString("UPDATE [Log] SET [%1] = %2 WHERE rowid = (SELECT rowid FROM [Log] "
                                               "ORDER BY [RIndex] %3 LIMIT 1)")
                                           .arg(c.column, c.value, c.order)));
        ASSERT_TRUE(demo::WriteIntakeLogs(day, 24));   // twelve hours more
        const ProgramRun run = RunProgram("RundownIntake3", kIntake);
        const QString err = QString::fromLocal8Bit(run.err);
        EXPECT_EQ(run.exitCode, 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.problem))) << err.toStdString();
        EXPECT_TRUE(err.contains("The log entry at " + DayText(day))) << err.toStdString();
        EXPECT_FALSE(err.contains("already in the log")) << err.toStdString();
        EXPECT_FALSE(err.contains("was not in the Scheduled log")) << err.toStdString();
        // the new hours are in, and every hour has its adverts but one whose
        // start cannot be read
        EXPECT_EQ(CountOnIntakeLog("EntryType = 98"), 24);
        EXPECT_EQ(CountOnIntakeLog("EntryType = 4 AND HDReference <> ''"), c.pushedHours * 6);
        if (c.pushedHours == 23) EXPECT_TRUE(err.contains(" - could not be read in the Scheduled log (The log entry at "))
            << err.toStdString();
    }
}

// A file whose first hour holds 32,767 entries (the most a list of entries
// holds, far more than an hour of the log can) is refused at once: the
// import ends with 1, says why on stderr and writes nothing, with or
// without /overwrite (the hours in the log stay as they were).
TEST_F(RundownOutputBesideAnIntake, AnHourOfTheLargestCountIsRefusedAndTheImportEnds) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);   // the hours an overwrite would replace
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    QByteArray lines = "ItemType=98\r\n";
    for (int i = 0; i < 32766; ++i) lines += "ItemType=2\r\n";
    lines += "ItemType=98\r\nItemType=2\r\n";
    const QString big = NativePath("c:\\Exports\\big.log");
    ASSERT_TRUE(WriteFile(big, lines));
    const QStringList before = demo::IntakeLogRows();
    for (const bool overwrite : {false, true}) {
        // over the day's hours, or into free hours two days on
        QStringList arguments = ImportArguments(overwrite);
        arguments.replaceInStrings(QRegularExpression("^/import=.*"), "/import=" + big);
        if (!overwrite)
            arguments.replaceInStrings(QRegularExpression("^/start=.*"), "/start=" + DayText(day + 2) + "T00:00:00");
        QElapsedTimer clock;
        clock.start();
        const ProgramRun run = RunProgram("RundownOutput3", arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        EXPECT_LT(clock.elapsed(), 100000);
        EXPECT_TRUE(run.err.contains("the log refused an hour (This hour has 32767 entries, more than an hour of "
                                     "the log can hold"))
            << run.err.data();
        EXPECT_EQ(demo::IntakeLogRows(), before) << "overwrite " << overwrite;
    }
}

// An unattended import whose second hour is refused after the first was
// written rolls the first back, into free hours or over hours of the log:
// every hour is whole again, the run ends with 1, and its standard error
// says why and nothing else (no window of the run shows on the way: no note
// of the window system about one).
TEST_F(RundownOutputBesideAnIntake, ARolledBackImportSaysOnlyWhy) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    QByteArray lines = "ItemType=98\r\nItemType=2\r\nItemType=98\r\n";
    for (int i = 0; i < 32766; ++i) lines += "ItemType=2\r\n";
    const QString second = NativePath("c:\\Exports\\second.log");
    ASSERT_TRUE(WriteFile(second, lines));
    const QStringList before = demo::IntakeLogRows();
    // into free hours two days on, or over the day's first hours; with
    // /silent and without it (the messages then go to stderr as text)
    for (const auto& [overwrite, silent] : {std::pair{false, true}, {true, true}, {true, false}}) {
        QStringList arguments = ImportArguments(overwrite);
        arguments.replaceInStrings(QRegularExpression("^/import=.*"), "/import=" + second);
        if (!overwrite)
            arguments.replaceInStrings(QRegularExpression("^/start=.*"), "/start=" + DayText(day + 2) + "T00:00:00");
        if (!silent) arguments.removeAll("/silent");
        const ProgramRun run = RunProgram("RundownOutput3", arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        EXPECT_TRUE(run.err.contains("every change was rolled back")) << run.err.data();
        EXPECT_FALSE(run.err.contains("This plugin does not support")) << run.err.data();
        EXPECT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "") << "overwrite " << overwrite;
        if (!overwrite) EXPECT_TRUE(demo::IntakeLogRows() == before);
    }
}

// An export onto a full drive fails with the system's reason, and the file
// exported before stays as it was.
TEST_F(RundownOutputBesideAnIntake, AnExportOntoAFullDriveSaysWhyAndKeepsTheOldFile) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_TRUE(WriteFile(file, "<log/>"));
    const SmallDiskRun full = RunProgramWithFolderFull(NativePath("c:\\Exports"), 0, "RundownOutput3", ExportArguments());
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    EXPECT_EQ(full.run.exitCode, 1) << full.run.err.data();
    EXPECT_TRUE(full.run.err.contains("not exported: the log XML file could not be written: No space left on device"))
        << full.run.err.data();
    EXPECT_EQ(ReadFile(file), QByteArray("<log/>"));
}

// An import onto a full database drive names the hour it could not write,
// the station database and the database's reason; what it wrote is rolled
// back or the run says that it was not.
TEST_F(RundownOutputBesideAnIntake, AnImportOntoAFullDatabaseDriveSaysWhy) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_EQ(Export().exitCode, 0);
    const QStringList before = demo::IntakeLogRows();
    QStringList arguments = ImportArguments(false);
    arguments.replaceInStrings(QRegularExpression("^/start=.*"), "/start=" + DayText(day + 2) + "T00:00:00");
    const QString folder = QFileInfo(NativePath(demo::IntakeDatabasePath())).absolutePath();
    const SmallDiskRun full = RunProgramWithFolderFull(folder, 60000, "RundownOutput3", arguments);
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    EXPECT_EQ(full.run.exitCode, 1) << full.run.err.data();
    const QString err = QString::fromUtf8(full.run.err);
    EXPECT_TRUE(err.contains(QRegularExpression(
        "not imported: the \\S+ \\S+ hour could not be written to the station database '[^']*" +
        QRegularExpression::escape(demo::kIntakeDatabase) + "' \\([^)]*database or disk is full[^)]*\\)")))
        << err.toStdString();
    EXPECT_FALSE(err.contains("an error occurred during the import")) << err.toStdString();
    if (err.contains("every change was rolled back")) EXPECT_TRUE(demo::IntakeLogRows() == before);
    else EXPECT_TRUE(err.contains(QRegularExpression("not every change could be rolled back \\(.+\\); these hours hold "
                                                     "the import, each whole: ")))
        << err.toStdString();
}

// An overwrite import whose database drive fills in the middle (every
// write from the n-th on fails): the hours it wrote cannot be put back for
// lack of room, and the run says which hours hold the import and which what
// they held before; each hour is whole and stands as said.
TEST_F(RundownOutputBesideAnIntake, AReplaceThatCannotBeRolledBackSaysWhichHoursAreNewAndWhichOld) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    const QString lines = NativePath("c:\\Exports\\shifted.log");
    QStringList exported = ExportArguments();
    exported.replaceInStrings(QRegularExpression("^/export=.*"), "/export=" + lines);
    ASSERT_EQ(RunProgram("RundownOutput3", exported).exitCode, 0);
    const std::vector<QStringList> before = HoursNow();
    ASSERT_EQ(before.size(), size_t(kHours));
    ASSERT_NE(before[1], before[2]);   // each hour of the day its own
    ASSERT_TRUE(demo::KeepIntakeDatabase());
    // the day one hour on: hour h gets what hour h-1 held
    QStringList arguments = ImportArguments(true);
    arguments.replaceInStrings(QRegularExpression("^/start=.*"), "/start=" + DayText(day) + "T01:00:00");
    arguments.replaceInStrings(QRegularExpression("^/import=.*"), "/import=" + lines);
    const auto label = [&](int hour) {
        return QDate(1899, 12, 30).addDays(day).toString("dd/MM/yyyy") + QString(" %1:00").arg(hour, 2, 10, QChar('0'));
    };
    int partial = 0;
    // the drive fills after the first hours were replaced, after most of them, or never
    for (const int from : {40, 120, 200, 400}) {
        SCOPED_TRACE(from);
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        const ProgramRun run =
            RunProgramWithFailingWrites({demo::kIntakeDatabase, from, 28 /* ENOSPC */, true}, "RundownOutput3", arguments);
        const QString err = QString::fromLocal8Bit(run.err);
        const QRegularExpressionMatch said = QRegularExpression(
            "not every change could be rolled back \\(.*\\); these hours hold the import, each whole: ([^;]*); these hold "
            "what they held before: (.*)\n").match(err);
        if (!said.hasMatch()) {
            EXPECT_TRUE(run.exitCode == 0 || err.contains("every change was rolled back")) << err.toStdString();
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        ++partial;
        const QStringList imported = said.captured(1).split(", "), kept = said.captured(2).split(", ");
        const std::vector<QStringList> now = HoursNow();
        ASSERT_EQ(now.size(), size_t(kHours));
        EXPECT_EQ(now[0], before[0]);
        for (int h = 1; h < kHours; ++h) {
            EXPECT_NE(imported.contains(label(h)), kept.contains(label(h))) << h << ": " << err.toStdString();
            EXPECT_EQ(now[size_t(h)], imported.contains(label(h)) ? before[size_t(h - 1)] : before[size_t(h)])
                << "hour " << h << ": " << err.toStdString();
        }
    }
    EXPECT_GT(partial, 0);
}

// An import of hours while an intake runs on the same database: one waits
// for the other, and no hour holds entries of both.  Whichever comes second
// finds the hours in place (the intake) or replaces them whole (the import).
TEST_F(RundownOutputBesideAnIntake, AnImportDuringAnIntakeWaitsForIt) {
    ASSERT_TRUE(demo::KeepIntakeDatabase());
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_EQ(Export().exitCode, 0);
    const qsizetype rows = demo::IntakeLogRows().size();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        auto intake = StartProgram("RundownIntake3", kIntake);
        auto import = StartProgram("RundownOutput3", ImportArguments(true));
        ASSERT_TRUE(intake && import);
        const ProgramRun a = FinishProgram(*intake), b = FinishProgram(*import);
        EXPECT_NE(a.exitCode, -1) << a.err.data();
        EXPECT_EQ(b.exitCode, 0) << b.err.data();
        EXPECT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "") << "round " << round;
        EXPECT_EQ(demo::IntakeLogRows().size(), rows) << "round " << round;
    }
}

// While another import holds the database, a command-line import waits up
// to the bound, says so and ends with 1.
TEST_F(RundownOutputBesideAnIntake, AnotherImportRunningEndsTheImportAfterTheWait) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_EQ(Export().exitCode, 0);
    helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, "Software\\Halvern\\Orvale v3\\Tools",
                                            "LogImportWaitSeconds", 1);
    cLogImportHold other;
    ASSERT_EQ(other.Take(demo::IntakeDatabasePath(), 0), cLogImportHold::enTake::Held);
    const ProgramRun run = RunProgram("RundownOutput3", ImportArguments(true));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Another log import into the Station Database")) << run.err.data();
}

// The temporary files an export killed in the export folder left behind are
// known by their owner lock (nobody holds it) and removed by the next export
// there; one a live writer holds stays.
TEST_F(RundownOutputBesideAnIntake, AnExportRemovesTheTemporaryFilesOfAKilledOne) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    const QString left = NativePath("c:\\Exports\\.day.xml.~TMab12cd");
    const QString leftLines = NativePath("c:\\Exports\\.day.log.~TMzz99yy");
    const QString live = NativePath("c:\\Exports\\.other.xml.~TMlive01");
    for (const QString& path : {left, leftLines}) {
        platform::OwnerFile killed;   // made, then its owner gone
        ASSERT_TRUE(killed.Create(path));
    }
    platform::OwnerFile writing;
    ASSERT_TRUE(writing.Create(live));
    const ProgramRun run = Export();
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(leftLines));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(file));
    // And a real kill during an export leaves nothing the next one keeps.
    for (int k = 0; k < 4; ++k) RunProgramKilledAfter("RundownOutput3", ExportArguments(), 300 + 400 * k);
    EXPECT_EQ(Export().exitCode, 0);
    QStringList stray = QDir(NativePath("c:\\Exports")).entryList(QDir::Files | QDir::Hidden);
    stray.removeAll("day.xml");
    EXPECT_EQ(stray, QStringList{".other.xml.~TMlive01"});
}

} // namespace
} // namespace orvale::testing
