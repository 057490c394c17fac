/*
 * Drives the sound mover's window against a source and a destination Cartbank and checks what one
 * pass over the log copies, skips or reports. A test typically fills the stores with PutCart and
 * the log with AddHour, then opens the tool with Window() and calls CheckFrom for a fixed hour.
 * Results are read from the cart files and titles, from the recorded progress texts and from the
 * prompts. Stores, log and progress record come from the shared fixture, and what a window should
 * find at start-up is set before Window(). Two tests run the check in a child process, to let it
 * be killed or run out of disk space.
 */
#include "adapter/cOrvalev2.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/FileHelper.h"
#include "platform/Paths.h"
#include "testsupport/FormChecks.h"
#include "testsupport/RunProgram.h"
#include "tools/soundmover/tests/SoundMoverStation.h"
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTimer>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvale;

namespace {

using namespace orvale::testing;

// Audio counts as current by its file's write time, so the tests compare this value on both sides
// to see that a copy took over its source's time as well as its bytes.
int64_t Written(const QString& file) {
    helpers::FileTimes times;
    helpers::Files().GetFileTimes(file, times);
    return times.LastWriteTime;
}

// TEST_F uses the fixture's class name as the suite name, so this empty class makes the tests run
// as SoundMover.* while the set-up stays in the base.
class SoundMover : public SoundMoverStation {};

TEST_F(SoundMover, CopiesWhatTheComingHoursNeed) {
    PutCart(source_, 1, "One", QByteArray("one"), kNew);
    PutCart(destination_, 1, "Old One", std::nullopt);          // a record without its audio
    PutCart(source_, 2, "Two", QByteArray("two"));
    PutCart(destination_, 2, "Dest Two", QByteArray("two"));    // same time: left alone
    PutCart(source_, 3, "Three", QByteArray("three-new"), kNew);
    PutCart(destination_, 3, "Old Three", QByteArray("three-old"));
    // Cart 4 has a source record but no sound in it. It gets no progress line, no warning and no
    // destination file: an entry with nothing to copy is passed over silently.
    PutCart(source_, 4, "Empty audio", QByteArray());
    // The source goes up to cart 2000 and the destination to 1000, so 1500 can be logged and have
    // audio but has no place to go. It is skipped without being reported as a failure.
    PutCart(source_, 1500, "Beyond", QByteArray("x"), kNew);   // above the destination's carts
    PutCart(source_, 6, "Split", QByteArray("six"), kNew);
    PutCart(source_, 7, "Seven", QByteArray("seven"), kNew);
    PutCart(source_, 8, "Eight", QByteArray("eight"), kNew);
    PutCart(source_, 9, "Nine", QByteArray("nine"), kNew);
    // Hour 9 lies before the hour the check starts from. Cart 9 has new audio in the source, so
    // its absence from the destination at the end shows that the walk does not look back.
    AddHour(9, {{litCart, 9}});
    AddHour(10, {{litCart, 1}, {litSong, 2}, {litAdvert, 3}, {litText, 0}, {litCart, 4}, {litCart, 1500},
                 {litSplitCart, 6}});
    AddHour(11, {{litLink, 7}, {litCart, 1}});
    AddHour(12, {{litCart, 8}});   // starts at the limit: not walked

    frmRundownSoundMover& mover = Window();
    mover.CheckFrom(kTen);
    // The count is of log entries, not of different carts or of copies to make. Hours 10 and 11
    // hold nine entries; seven fits 1, 2, 3, 4, 1500, 7 and 1 again, without the text and the
    // split cart. Cart 1 is still copied once, and the empty last text clears the progress line.
    EXPECT_EQ(progress.texts, (QStringList{"Checking Log", "Found 7 audio items", "Copying cart 1...",
                                           "Updating cart 1...", "Copying cart 3...", "Updating cart 3...",
                                           "Copying cart 7...", "Updating cart 7...", ""}));
    for (const int32_t n : {1, 3, 7}) {
        EXPECT_EQ(ReadFile(AudioFile(destination_, n)), ReadFile(AudioFile(source_, n))) << n;
        EXPECT_EQ(Written(AudioFile(destination_, n)), Written(AudioFile(source_, n))) << n;
    }
    EXPECT_EQ(Title(destination_, 1), "One");
    // The source calls this cart "Two". A differing title alone does not make a cart out of date:
    // with equal times and change counts the destination keeps its own record.
    EXPECT_EQ(Title(destination_, 2), "Dest Two");
    EXPECT_EQ(Title(destination_, 3), "Three");
    for (const int32_t n : {4, 6, 8, 9}) EXPECT_FALSE(helpers::Files().FileExists(AudioFile(destination_, n))) << n;
    EXPECT_FALSE(mover.Running());
    EXPECT_EQ(mover.cmdCheckDatabase->text(), "Check for needed files");
    EXPECT_TRUE(mover.cmdCheckDatabase->isEnabled());

    // A second check finds everything current.
    progress.texts.clear();
    // This holds because the first check gave each copy its source's write time. A copy stamped
    // with the time of copying would look different and be copied again on every check.
    mover.CheckFrom(kTen);
    EXPECT_EQ(progress.texts, (QStringList{"Checking Log", "Found 7 audio items", ""}));
}

TEST_F(SoundMover, TheCurrentHourMissingFromTheLogFindsNothing) {
    AddHour(10, {{litCart, 1}});
    frmRundownSoundMover& mover = Window();
    EXPECT_EQ(mover.cmdCheckDatabase->text(), "Check for needed Audio Files");
    // The click starts from the present hour instead of a given one, and the log holds only the
    // fixed hour of kTen. An hour that is not in the log gives a count of 0 and no prompt.
    mover.cmdCheckDatabase->click();
    EXPECT_EQ(progress.texts, (QStringList{"Checking Log", "Found 0 audio items", ""}));
}

// A row of the log that cannot be read (a required column without a value)
// ends the walk: what was found before it is copied, and the check says that
// the log after it was not checked, naming the row and the column.
TEST_F(SoundMover, ARowThatCannotBeReadIsNamedAndTheEntriesBeforeItAreCopied) {
    PutCart(source_, 1, "One", QByteArray("one"), kNew);
    PutCart(source_, 3, "Three", QByteArray("three"), kNew);
    AddHour(10, {{litCart, 1}, {litCart, 2}, {litCart, 3}});
    {
        // The row is spoiled through a separate connection, closed at the end of this block before
        // the window opens the same station file.
        cStationDatabase station;
        station.SetOrvale(std::make_shared<cOrvale3>());
        ASSERT_EQ(station.OpenStationDatabase(kStationFile, QString()), 0);
        // Walks the hour from its start to the entry for cart 2, because the update needs that
        // row's own Reference and not the cart number.
        auto row = station.GetHourStartLogItem(cStationDatabase::GetFirstReferenceSD(kTen));
        while (row && row->HDReference != "2") row = station.GetNextLogItem(row->Reference, false);
        ASSERT_TRUE(row);
        ASSERT_TRUE(station.dbDatabase()->Execute(QStringLiteral("UPDATE Log SET ActualEndType = NULL WHERE RIndex = ?"),
                                                  {row->Reference}));
        station.CloseStationDatabase();
    }
    frmRundownSoundMover& mover = Window();
    Ui().Clear();   // the start-up's warning about the stores' sizes
    mover.CheckFrom(kTen);
    // Only cart 1 stands before the spoiled row, so one item is found. Cart 3 comes after it and
    // stays uncopied, although its source audio is new.
    EXPECT_EQ(progress.texts, (QStringList{"Checking Log", "Found 1 audio items", "Copying cart 1...",
                                           "Updating cart 1...", ""}));
    EXPECT_TRUE(helpers::Files().FileExists(AudioFile(destination_, 1)));
    EXPECT_FALSE(helpers::Files().FileExists(AudioFile(destination_, 3)));
    ASSERT_EQ(Ui().Prompts().size(), 1);
    const QString prompt = Ui().Prompts()[0];
    EXPECT_TRUE(prompt.startsWith("There was a problem checking the log for needed audio files: the log after this "
                                  "entry was not checked"))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("its ActualEndType holds no value")) << prompt.toStdString();
    EXPECT_FALSE(mover.Running());
}

TEST_F(SoundMover, ALinkedDestinationIsReplacedAtItsTarget) {
    destination_->AllowAudioFileLinking = 1;
    // The window opens the destination with its own store object, so the linking permission has to
    // be saved in the Cartbank and not just set on this one.
    ASSERT_TRUE(destination_->SaveCartbankSettings(destination_->AudioLocation(1)));
    PutCart(source_, 5, "Five", QByteArray("five-new"), kNew);
    PutCart(destination_, 5, "Five", std::nullopt);
    const QString target = QStringLiteral("d:\\Elsewhere\\five.wav");
    ASSERT_TRUE(WriteFile(target, "five-old"));
    AddHour(10, {{litCart, 5}});
    frmRundownSoundMover& mover = Window();
    ASSERT_TRUE(mover.DestinationStore()->SetHDLinkFileName("5", target));
    mover.CheckFrom(kTen);
    EXPECT_EQ(ReadFile(target), "five-new");
    EXPECT_EQ(Written(target), Written(AudioFile(source_, 5)));
    EXPECT_EQ(mover.DestinationStore()->GetHDLinkFileName("5"), target);
    // The target exists by now, so this name must be a different one: the cart's ordinary file.
    // Nothing may appear there, or the cart would have audio in two places.
    EXPECT_FALSE(helpers::Files().FileExists(mover.DestinationStore()->GetHDAudioFileName("5", true)));
}

TEST_F(SoundMover, ACopyKilledHalfWayLeavesTheOldAudio) {
    PutCart(source_, 3, "Three", QByteArray(1 << 20, 'n'), kNew);
    PutCart(destination_, 3, "Three", QByteArray("three-old"));
    AddHour(10, {{litCart, 3}});
    frmRundownSoundMover& mover = Window();
    const QString destination = AudioFile(destination_, 3);

    // The copying process dies when its file reaches 64 KB.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. The source
        // is 1 MB (1 << 20 bytes), so the copy dies after a sixteenth of it. The limit is set in
        // the child only, which leaves the parent free to run the later check.
        const struct rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        mover.CheckFrom(kTen);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Had the copy gone through, the child would have left by _exit(0) and this would fail, so the
    // test cannot pass without an interrupted copy.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The old bytes are still whole, so a copy must not write into the destination file directly.
    // The times must differ too, or the next check would take the old audio for current.
    EXPECT_EQ(ReadFile(destination), "three-old");
    EXPECT_NE(Written(destination), Written(AudioFile(source_, 3)));

    // The next check copies it whole.
    mover.CheckFrom(kTen);
    EXPECT_EQ(ReadFile(destination), QByteArray(1 << 20, 'n'));
}

// A destination Cartbank whose drive is full: each cart that could not be
// copied is named once (however often the log uses it) with its file and the
// system's reason, in the message and on the progress line, and keeps its
// record and old audio; no temporary file of the copy is left once the store
// is opened again.
TEST_F(SoundMover, AFullDestinationNamesEachCartNotCopiedAndLeavesItAsItWas) {
    PutCart(source_, 1, "One", QByteArray(256 * 1024, 'a'), kNew);
    PutCart(source_, 2, "Two", QByteArray("two-new"), kNew);
    PutCart(destination_, 2, "Dest Two", QByteArray("two-old"));
    // Cart 1 is logged four times and cart 2 three times over the two hours, which gives the 7
    // items found. Each is tried once: the expected progress has a single "Copying" text for
    // either.
    AddHour(10, {{litCart, 1}, {litCart, 2}, {litCart, 1}, {litSong, 2}, {litCart, 1}});
    AddHour(11, {{litCart, 2}, {litCart, 1}});
    const QString folder = platform::paths::ToNative(QStringLiteral("d:\\Dest"));
    // The check runs in a child process, so its effects on memory are lost to this one. Everything
    // to be verified is therefore written into the returned text, and the parent compares that as
    // a whole.
    const QByteArray seen = RunInChildWithFolderFull(folder, 0, [&] {
        frmRundownSoundMover& mover = Window();
        Ui().Clear();   // the start-up's warning about the stores' sizes
        mover.CheckFrom(kTen);
        QByteArray out = "progress: " + progress.texts.join(" | ").toUtf8() + "\n";
        out += "tip: " + mover.lblProgress->toolTip().toUtf8() + "\n";
        out += "prompts: " + Ui().Prompts().join(" | ").toUtf8() + "\n";
        out += "one: '" + Title(destination_, 1).toUtf8() + "' " +
               (helpers::Files().FileExists(AudioFile(destination_, 1)) ? "audio" : "no audio") + "\n";
        out += "two: '" + Title(destination_, 2).toUtf8() + "' " + ReadFile(AudioFile(destination_, 2)) + "\n";
        // The window goes first, then the tool's shared state, and only then is the store opened
        // afresh. That opening is what clears temporary files, so the search for names with a
        // leading dot has to come after it.
        window.reset();
        TerminateTool();
        { CartStore reopened(destination_); reopened.OpenLocations(0, true); }
        out += "left:";
        for (int i = 0; i <= 10; ++i)
            for (const QString& name : QDir(folder + QStringLiteral("/Carts%1").arg(i)).entryList(QDir::Files | QDir::Hidden))
                if (name.startsWith(u'.')) out += ' ' + name.toUtf8();
        return out + "\n";
    });
    // The child reports that it could not set up the full folder with this prefix; mid(6) drops
    // its six characters and leaves the reason.
    if (seen.startsWith("SKIP: ")) GTEST_SKIP() << seen.mid(6).data();
    const QString one = platform::paths::ToNative(AudioFile(destination_, 1));
    const QString two = platform::paths::ToNative(AudioFile(destination_, 2));
    const QString lines = QStringLiteral(
                              "cart 1: its audio could not be copied (%1: No space left on device); the destination "
                              "cart was left as it was\n"
                              "cart 2: its audio could not be copied (%2: No space left on device); the destination "
                              "cart was left as it was")
                              .arg(one, two);
    // Cart 1 had no record in the destination, so its title must still be empty: no record may be
    // made for audio that never arrived. The tooltip and the prompt carry the same two lines.
    EXPECT_EQ(seen.toStdString(),
              (QStringLiteral("progress: Checking Log | Found 7 audio items | Copying cart 1... | Copying cart 2... | "
                              "2 cart(s) not up to date\n"
                              "tip: ") +
               lines +
               QStringLiteral("\nprompts: There was a problem bringing the destination Cartbank up to date: 2 "
                              "cart(s) are not and the error's description was reported as : \n\n\"") +
               lines +
               QStringLiteral("\"\n"
                              "one: '' no audio\n"
                              "two: 'Dest Two' two-old\n"
                              "left:\n"))
                  .toStdString());
}

// Another program holds a destination cart (an import there): the check
// leaves that cart's audio and record as they are and names it.
TEST_F(SoundMover, ACartAnotherProgramHoldsInTheDestinationIsLeftAndNamed) {
    PutCart(source_, 3, "Three", QByteArray("three-new"), kNew);
    PutCart(destination_, 3, "Importing", QByteArray("three-import"));
    AddHour(10, {{litCart, 3}});
    CartStore other(destination_);
    ASSERT_FALSE(other.OpenLocations(0, true));
    int32_t error = 0;
    // The claim is kept in a variable until the test ends, so that it covers the whole check. The
    // store it came from is declared earlier and so outlives it.
    const auto held = other.ClaimInfoRecord(3, error);
    ASSERT_TRUE(held);
    frmRundownSoundMover& mover = Window();
    Ui().Clear();
    mover.CheckFrom(kTen);
    EXPECT_EQ(ReadFile(AudioFile(destination_, 3)), "three-import");
    EXPECT_EQ(Title(destination_, 3), "Importing");
    EXPECT_EQ(progress.texts.back(), "1 cart(s) not up to date");
    EXPECT_EQ(mover.lblProgress->toolTip(),
              "cart 3: another program is changing it in the destination Cartbank; it was left as it is");
    ASSERT_EQ(Ui().Prompts().size(), 1);
}

// The destination's carts the logged-in user may not edit (as the
// directory's administrator set the rights) are named and left as they are;
// the others are brought up to date.
TEST_F(SoundMover, ACartOutsideTheUsersRightsIsLeftAndNamed) {
    PutCart(source_, 3, "Three", QByteArray("three-new"), kNew);
    PutCart(destination_, 3, "Old Three", QByteArray("three-old"));
    PutCart(source_, 700, "Seven Hundred", QByteArray("700-new"), kNew);
    PutCart(destination_, 700, "Old Seven Hundred", QByteArray("700-old"));
    AddHour(10, {{litCart, 3}, {litCart, 700}});
    // Cart 700 is within the destination's 1000 carts, so only the range 1-500 set here can stop
    // it. Cart 3 is inside that range and shows that one refused cart does not hold up the others.
    const ProgramRun rights =
        RunProgram("orvale-directory", {"--profile", kSource, "set-rights", "editor", "--carts", "1-500"});
    ASSERT_EQ(rights.exitCode, 0) << rights.err.data();
    frmRundownSoundMover& mover = Window();
    Ui().Clear();
    mover.CheckFrom(kTen);
    EXPECT_EQ(ReadFile(AudioFile(destination_, 3)), "three-new");
    EXPECT_EQ(Title(destination_, 3), "Three");
    EXPECT_EQ(ReadFile(AudioFile(destination_, 700)), "700-old");
    EXPECT_EQ(Title(destination_, 700), "Old Seven Hundred");
    EXPECT_EQ(progress.texts.back(), "1 cart(s) not up to date");
    EXPECT_EQ(mover.lblProgress->toolTip(), "cart 700: you may not edit this cart; it was left as it is");
}

TEST_F(SoundMover, AClickStopsTheCheckBeforeItsNextEntryAndCloseAndTicksWait) {
    for (const int32_t n : {1, 3, 7}) PutCart(source_, n, "New", QByteArray("new"), kNew);
    AddHour(10, {{litCart, 1}, {litCart, 3}, {litCart, 7}});
    frmRundownSoundMover& mover = Window();
    // These start with the opposite of what is expected, so the test fails if the callback below
    // never runs.
    bool closed = true;
    QString caption;
    bool enabled = true;
    // The text is reported from inside the check, so the click is posted with a zero timer and
    // runs when the check next lets events through, as a real user's click would.
    progress.onText = [&](const QString& text) {
        if (text != "Updating cart 1...") return;
        // The user clicks and tries to close while the first cart is updated.
        QTimer::singleShot(0, &mover, [&] {
            mover.cmdCheckDatabase->click();
            closed = mover.close();
            caption = mover.cmdCheckDatabase->text();
            enabled = mover.cmdCheckDatabase->isEnabled();
            // Timer ticks from here to the end of the check start nothing.
            mover.tmrCheck->start(0);
        });
    };
    mover.CheckFrom(kTen);
    mover.tmrCheck->stop();
    // The timer was firing with no delay until the check ended, so a single "Checking Log" shows
    // that ticks during a check do not start a second one inside it.
    EXPECT_EQ(progress.texts.count("Checking Log"), 1);
    EXPECT_FALSE(closed);
    // After the click the button already has its idle caption but stays disabled until the check
    // has really ended, so a further click cannot start a new one meanwhile.
    EXPECT_EQ(caption, "Check for needed files");
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(mover.isVisible());
    // The cart in progress is finished, record included; the stop takes effect between entries, so
    // carts 3 and 7 are not begun.
    EXPECT_TRUE(helpers::Files().FileExists(AudioFile(destination_, 1)));
    EXPECT_FALSE(helpers::Files().FileExists(AudioFile(destination_, 3)));
    EXPECT_FALSE(helpers::Files().FileExists(AudioFile(destination_, 7)));
    EXPECT_TRUE(mover.cmdCheckDatabase->isEnabled());
    EXPECT_FALSE(mover.Running());
}

// A source store whose record of cart 2 carries another change count and
// whose read of cart 3 fails unexpectedly.
class FaultySource : public cOrvalev2 {
public:
    std::shared_ptr<cHardDiskItem> GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) override {
        // An exception, not an error result, so that the test reaches the check's handling of
        // failures it does not expect.
        if (HDRef == "3") throw std::runtime_error("the store failed");
        auto cart = cOrvalev2::GetHDItem(HDRef, InfoLevel);
        if (cart && HDRef == "2") cart->ChangeCount = 5;
        return cart;
    }
};

TEST_F(SoundMover, AnotherChangeCountRewritesTheRecordAndAFailureEndsTheCheck) {
    // The factory has to be in place before Window() starts the tool, or the source would be
    // opened through the ordinary play system.
    SetPlaySystemFactory([] { return MakePlaySystem(std::make_shared<FaultySource>()); });
    PutCart(source_, 2, "Two", QByteArray("two"));
    PutCart(destination_, 2, "Dest Two", QByteArray("two"));
    PutCart(source_, 7, "Seven", QByteArray("seven"), kNew);
    AddHour(10, {{litCart, 2}, {litCart, 3}, {litCart, 7}});
    frmRundownSoundMover& mover = Window();
    mover.CheckFrom(kTen);
    // All three entries are counted before any cart is read. Cart 2 has the same audio time on
    // both sides and only its change count differs, so its record is rewritten with no "Copying"
    // text. Cart 3 then throws, and cart 7 is not reached.
    EXPECT_EQ(progress.texts, (QStringList{"Checking Log", "Found 3 audio items", "Updating cart 2...", ""}));
    EXPECT_EQ(Title(destination_, 2), "Two");
    EXPECT_EQ(Written(AudioFile(destination_, 2)), Written(AudioFile(source_, 2)));
    EXPECT_FALSE(helpers::Files().FileExists(AudioFile(destination_, 7)));
    ASSERT_FALSE(Ui().Prompts().isEmpty());
    // The last prompt is looked at because those from the start-up were not cleared in this test.
    EXPECT_TRUE(Ui().Prompts().back().startsWith("There was a problem checking the log for needed audio files"))
        << Ui().Prompts().back().toStdString();
    EXPECT_FALSE(mover.Running());
    EXPECT_TRUE(mover.cmdCheckDatabase->isEnabled());
    // Closing is refused while a check runs, so this also proves that the failure did not leave
    // the window marked as busy.
    EXPECT_TRUE(mover.close());
}

TEST_F(SoundMover, StartUp) {
    // The source store's larger number of carts is a question; No ends it.
    window = std::make_unique<frmRundownSoundMover>();
    Ui().QueueResult(platform::mb::No);
    EXPECT_FALSE(window->Load());
    EXPECT_EQ(Ui().Prompts().value(0),
              "Warning! The Source CartBank has Cart Numbers (2000) higher than the Destination CartBank (1000)\n\n"
              "Any carts that are outside the range of the Destination CartBank will not be copied!\n\n"
              "Are you sure you want to continue?");
    window.reset();
    TerminateTool();

    frmRundownSoundMover& mover = Window();
    EXPECT_EQ(mover.windowTitle(), "Rundown Sound Mover - North Station");
    EXPECT_TRUE(mover.mnuSettings->menuAction()->isVisible());
    EXPECT_TRUE(mover.mnuOrvaleSettings->isEnabled());
    EXPECT_FALSE(mover.tmrCheck->isActive());
    EXPECT_EQ(mover.DestinationStore()->CartBank()->NumberCarts, 1000);
    EXPECT_EQ(ClippedTexts(mover), QStringList{});
    // Rights and settings are changed below, so the first window is closed and the next one starts
    // with the new values.
    window.reset();

    // A user without the settings right sees no settings menu; automatic
    // checking starts the timer.
    {
        components::DirectoryObject directory;
        directory.SetProfile(kSource);
        ASSERT_EQ(directory.OpenDefaultDirectory(true), 0);
        components::DirectoryObject::RightsChange change;
        // Only the settings right is given a value in this change; the user's other rights are not
        // what this part is about.
        change.settingsRight = false;
        ASSERT_TRUE(directory.SetRights("editor", change));
    }
    // Three hours to look ahead, with automatic checking on. The timer then runs every 30000 ms,
    // so the log is looked at twice a minute.
    WriteSoundMoverSettings({kSource, kDestination, 3, true});
    frmRundownSoundMover& plain = Window();
    EXPECT_FALSE(plain.mnuSettings->menuAction()->isVisible());
    EXPECT_FALSE(plain.mnuOrvaleSettings->isEnabled());
    EXPECT_TRUE(plain.tmrCheck->isActive());
    EXPECT_EQ(plain.tmrCheck->interval(), 30000);
    EXPECT_EQ(plain.Settings().NumberHours, 3);
}

} // namespace
