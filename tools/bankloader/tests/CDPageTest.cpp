// The CD page over a generated disc image: the poll, the track rows, the
// page's controls, the title options and the online titles against the
// CDDBP test server.
#include "testsupport/CddbTestServer.h"
#include <QElapsedTimer>
#include <QTimer>
#include "tools/bankloader/tests/CDWizardFixture.h"
#include <QFrame>
#include <QLabel>

using namespace orvale;
using namespace orvale::testing;

namespace {

// Drives the wizard's CD page against a simulated drive and disc image, calling the page's
// handlers directly and reading back rows, columns, prompts and logged events. A test that needs
// track rows opens the page and polls first, since splitting titles and looking them up both work
// on those rows. CDPage tests cover the page on its own. CDLookup tests add a local server whose
// record is filed under the disc id calculated from the drive's own table of contents, so the
// page's query can find it.
class CDPage : public CDWizard {};

// The steps run in order on one wizard, so each expectation rests on the step before it:
// cdsUnknown expects 3 rows after a disc and 0 after cdsNoDisc. Moving a step changes what the
// others prove.
TEST_F(CDPage, ThePollFollowsTheDriveStatus) {
    OpenOnCD();
    EXPECT_TRUE(wizard->tmrCD->isActive());
    // The tag and the timer's running state are separate facts: the tag goes from "1" here to "0"
    // after the last step, while the timer is active at both points.
    EXPECT_EQ(wizard->tmrCD->property("tag").toString(), "1");
    struct Step {
        int32_t status;
        int rows;
        bool enabled;
        bool read;
    } steps[] = {
        {components::cdsDiscReady, 3, true, true},   // read once
        {components::cdsPlaying, 3, true, true},
        {components::cdsPaused, 3, true, true},
        {components::cdsUnknown, 3, true, true},     // no usable status: nothing changes
        {7, 3, true, true},
        {components::cdsNoDisc, 0, false, false},
        {components::cdsUnknown, 0, false, false},
        {components::cdsDiscReady, 3, true, true},   // the next disc is read afresh
    };
    for (const Step& s : steps) {
        drive->status = s.status;
        Poll();
        EXPECT_EQ(wizard->lvwCDTracks->RowCount(), s.rows) << s.status;
        EXPECT_EQ(wizard->cmdCDSelectAll->isEnabled(), s.enabled) << s.status;
        EXPECT_EQ(wizard->chkCDTitle->isEnabled(), s.enabled) << s.status;
        // The flag moves with the rows, true with 3 and false with 0, also across the statuses
        // that change nothing.
        EXPECT_EQ(wizard->bCDTracksRead, s.read) << s.status;
    }
    EXPECT_EQ(wizard->tmrCD->property("tag").toString(), "0");
    EXPECT_FALSE(wizard->pnlCDQueryStatus->isVisible());
    EXPECT_TRUE(wizard->tmrCD->isActive());
}

TEST_F(CDPage, TrackRowsCarryKeysNumbersLengthsAndTypes) {
    // Twelve tracks take the numbers into two digits. Each has 150 sectors, which at a CD's 75
    // sectors per second is the "00:02" expected below.
    std::vector<components::tyCDImageTrack> tracks(12, {150, true});
    // 62 seconds of sectors, to show the carry into minutes: 4650 / 75 = 62, shown as "01:02".
    tracks[0].Sectors = 75 * 62;
    // Index 2 is track 3, because the vector counts from 0 and the rows from 1.
    tracks[2].Audio = false;
    OpenOnCD(tracks);
    Poll();
    ASSERT_EQ(wizard->lvwCDTracks->RowCount(), 12);
    // Keys carry the plain track number, while the TRACK column pads it to two digits.
    EXPECT_EQ(ImportListView::Key(wizard->lvwCDTracks->Row(10)), "CD10");
    EXPECT_EQ(ImportListView::Text(Row(1)), " Title=\"Track 1\"");
    EXPECT_EQ(Sub(1, "TRACK"), "01");
    EXPECT_EQ(Sub(12, "TRACK"), "12");
    EXPECT_EQ(Sub(12, "TITLE"), "Track 12");
    EXPECT_EQ(Sub(1, "LENGTH"), "01:02");
    EXPECT_EQ(Sub(2, "LENGTH"), "00:02");
    EXPECT_EQ(Sub(1, "TYPE"), "Audio");
    // The trailing space is part of the value, which makes it five characters long like "Audio".
    EXPECT_EQ(Sub(3, "TYPE"), "Data ");
    // The page's first split: a title without "-" is its own artist too.
    EXPECT_EQ(Sub(1, "ARTIST"), "Track 1");
    // A data track can be ticked like any other.
    wizard->cmdCDSelectAll_Click();
    EXPECT_EQ(wizard->lvwCDTracks->CheckedRows().size(), 12u);
    wizard->cmdCDDeselectAll_Click();
    EXPECT_TRUE(wizard->lvwCDTracks->CheckedRows().empty());
}

TEST_F(CDPage, WithoutADriveThePageStaysDisabledAndThePollIsOff) {
    // The drives are taken away before Open(), so the page already meets an empty list as it
    // opens.
    wizard->CDRipperX1->SetDrives({});
    ASSERT_TRUE(Open(1));
    EXPECT_FALSE(wizard->tmrCD->isActive());
    EXPECT_FALSE(wizard->cmdCDSelectAll->isEnabled());
    EXPECT_FALSE(wizard->chkCDAutoTop->isEnabled());
}

TEST_F(CDPage, OnlineTitlesDecideTheOrderAndSeparatorBoxes) {
    for (const int16_t online : {0, 1}) {
        fake->cartbank->CDDBEnabled = online;
        // A fresh wizard for each pass, built after the setting is changed, so nothing the first
        // pass enabled or disabled carries over.
        wizard = std::make_unique<frmImportAudio>();
        OpenOnCD();
        Poll();
        for (QWidget* w : std::initializer_list<QWidget*>{wizard->comboCDTitleOrder, wizard->comboCdTitleSeparator[1],
                                                          wizard->comboCdTitleSeparator[2], wizard->lblCDTitleHandlingDesc,
                                                          wizard->cmdSearchForMatches[1], wizard->cmdCDQueryCDDB})
            EXPECT_EQ(w->isEnabled(), online != 0) << w->metaObject()->className() << " online " << online;
        // Selecting tracks and forcing an artist need only a disc, so these stay enabled in both
        // passes.
        EXPECT_TRUE(wizard->cmdCDSelectAll->isEnabled());
        EXPECT_TRUE(wizard->chkCDArtist->isEnabled());
    }
}

TEST_F(CDPage, TheSplitFollowsTheTitleOptions) {
    fake->cartbank->CDDBEnabled = 1;
    OpenOnCD();
    Poll();
    // Two dashes give three parts, which in the default order go to ARTIST, TITLE and DESC.
    wizard->lvwCDTracks->SetText(Row(2), " Title=\"Red - Blue - Green\"");
    wizard->SplitCDTrackTitles();
    EXPECT_EQ(Sub(2, "ARTIST"), "Red");
    EXPECT_EQ(Sub(2, "TITLE"), "Blue");
    EXPECT_EQ(Sub(2, "DESC"), "Green");
    // "Track 1" has no "-": Normal makes it the artist too.
    EXPECT_EQ(Sub(1, "ARTIST"), "Track 1");
    // The second order swaps the first two parts: "Red" moves to TITLE and "Blue" to ARTIST.
    wizard->comboCDTitleOrder->setCurrentIndex(1);
    wizard->SplitCDTrackTitles();
    EXPECT_EQ(Sub(2, "TITLE"), "Red");
    EXPECT_EQ(Sub(2, "ARTIST"), "Blue");
    // A forced title left empty: every row keeps its lines.
    wizard->chkCDTitle->setChecked(true);
    wizard->chkCDTitle_Click();
    EXPECT_TRUE(wizard->comboCDTitle->isEnabled());
    wizard->comboCdTitleSeparator[1]->setCurrentText("{space}");
    wizard->SplitCDTrackTitles();
    EXPECT_EQ(Sub(2, "TITLE"), "Red");
    // While a lookup fills the list the split does nothing.
    wizard->cmdCDQueryCDDB->setProperty("tag", "1");
    wizard->comboCDTitle->setCurrentText("Forced");
    wizard->chkCDArtist->setChecked(true);
    wizard->chkCDArtist_Click();
    wizard->comboCDArtist->setCurrentText("Someone");
    wizard->comboCDTitleOrder->setCurrentIndex(0);
    wizard->SplitCDTrackTitles();
    EXPECT_EQ(Sub(2, "TITLE"), "Red");
    // The tag is all that changes between the two splits, so the options set while it was "1" take
    // effect only now. They also reach track 3, whose text was not edited.
    wizard->cmdCDQueryCDDB->setProperty("tag", "0");
    wizard->SplitCDTrackTitles();
    EXPECT_EQ(Sub(2, "TITLE"), "Forced");
    EXPECT_EQ(Sub(3, "ARTIST"), "Someone");
}

class CDLookup : public CDWizard {
public:
    void SetUp() override {
        // The base goes first, so that the lookup settings are laid over its configuration and not
        // overwritten by it.
        CDWizard::SetUp();
        fake->cartbank->CDDBEnabled = 1;
        fake->cartbank->CDDBEmailAddress = "studio@example.org";
        fake->cartbank->CDDBServer = server.Address();
    }
    // The disc in the drive, read, and a record for it on the server.
    void Disc(const QStringList& titles, const QString& discTitle = "Various / Morning Songs",
              const std::vector<components::tyCDImageTrack>& tracks = ThreeTracks()) {
        OpenOnCD(tracks);
        Poll();
        components::uFREEDB id;
        // Read from the drive after the disc is open. The first field is skipped below, the track
        // offsets follow it, and the last field is the disc's length in seconds.
        const QString toc = wizard->CDRipperX1->DiscTableOfContents(0);
        CddbEntry entry;
        // The record lists as many tracks as it has titles.
        for (const QString& part : toc.split(' ').mid(1, std::max<int>(titles.size(), 1))) entry.Offsets.push_back(part.toInt());
        entry.Seconds = toc.split(' ').last().toInt();
        entry.DiscTitle = discTitle;
        entry.Year = "1999";
        entry.Genre = "Pop";
        entry.Notes = "Live";
        entry.TrackTitles = titles;
        // The id comes from the whole table of contents, not from the record, so a record with 10
        // titles still answers for a disc of 12 tracks. Without titles nothing is added, and the
        // disc is unknown to the server.
        if (!titles.isEmpty()) server.Add(id.CalculateDiscId(toc), entry);
    }
    // The test framework builds a new fixture for each test, so records, faults and the connection
    // count start afresh.
    CddbTestServer server;
};

TEST_F(CDLookup, SlashTitlesSetTheFirstSeparatorAndTheAlbumBoxes) {
    Disc({"Ann Lee / First Light", "Bo Day / Second Wind", ""});
    wizard->cmdCDQueryCDDB_Click();
    EXPECT_TRUE(Ui().Prompts().isEmpty()) << Ui().Prompts().join('|').toStdString();
    EXPECT_EQ(wizard->comboCdTitleSeparator[1]->currentText(), "/");
    EXPECT_EQ(wizard->comboCdTitleSeparator[2]->currentText(), "_");
    EXPECT_EQ(Sub(1, "ARTIST"), "Ann Lee");
    EXPECT_EQ(Sub(1, "TITLE"), "First Light");
    // The disc title "Various / Morning Songs" is divided at its slash into AlbumArtist and
    // AlbumName, and the album's details are added to the row's text after its title.
    EXPECT_EQ(ImportListView::Text(Row(2)).toStdString(),
              " Title=\"Bo Day / Second Wind\" AlbumName=\"Morning Songs\" AlbumYear=1999 AlbumGenre=Pop "
              "AlbumNotes=Live AlbumArtist=Various");
    // An empty title: "Track: 3", and its columns stay.
    EXPECT_EQ(ImportListView::Text(Row(3)), "Track: 3");
    EXPECT_EQ(Sub(3, "TITLE"), "Track 3");
    EXPECT_EQ(wizard->comboCDTitle->count(), 4);
    EXPECT_EQ(wizard->comboCDTitle->itemText(0), "Morning Songs");
    EXPECT_EQ(wizard->comboCDArtist->itemText(0), "Various");
    EXPECT_EQ(wizard->cmdCDQueryCDDB->property("tag").toString(), "0");
    EXPECT_FALSE(wizard->pnlCDQueryStatus->isVisible());
    EXPECT_TRUE(wizard->tmrCD->isActive());
    // The event ends in 1 for a lookup that found the disc; the failed lookups tested further down
    // end in 0.
    EXPECT_EQ(Events(), QStringList{"11 CDDB Queried: Morning Songs (Various) = 1"});
}

TEST_F(CDLookup, CommaAndDashTitlesFillBothBoxes) {
    Disc({"Smith, Jo - Song A", "Day, Bo - Song B", "Lee, Ann - Song C"}, "Quiet Hours");
    wizard->cmdCDQueryCDDB_Click();
    EXPECT_EQ(wizard->comboCdTitleSeparator[1]->currentText(), ",");
    EXPECT_EQ(wizard->comboCdTitleSeparator[2]->currentText(), "-");
    EXPECT_EQ(Sub(2, "ARTIST"), "Day");
    // The title is divided at the comma alone, and the rest goes into TITLE whole, with its dash.
    EXPECT_EQ(Sub(2, "TITLE"), "Bo - Song B");
    // No album artist: the event names the album alone, the artist box starts with it.
    EXPECT_EQ(Events(), QStringList{"11 CDDB Queried: Quiet Hours = 1"});
    EXPECT_EQ(wizard->comboCDArtist->itemText(0), "Quiet Hours");
}

TEST_F(CDLookup, TitlesReachTheirTracksInASortedListAndExtraRowsKeepTheirs) {
    QStringList titles;
    for (int i = 1; i <= 10; ++i) titles << QStringLiteral("Artist %1 / Song %1").arg(i);
    Disc(titles, "Various / Ten", std::vector<components::tyCDImageTrack>(12, {150, true}));
    // Sorted by title, descending: positions no longer equal track numbers.
    const int titleColumn = wizard->lvwCDTracks->ColumnOf("TITLE");
    wizard->lvwCDTracks->ColumnClick(titleColumn);
    wizard->lvwCDTracks->ColumnClick(titleColumn);
    // Guards the test itself: if the clicks left track 1 in the first row, the checks below would
    // also pass for code that fills rows by position.
    ASSERT_NE(ImportListView::Key(wizard->lvwCDTracks->Row(1)), "CD1");
    wizard->cmdCDQueryCDDB_Click();
    EXPECT_EQ(Sub(4, "TITLE"), "Song 4");
    EXPECT_EQ(Sub(4, "ARTIST"), "Artist 4");
    EXPECT_EQ(Sub(10, "TITLE"), "Song 10");
    EXPECT_EQ(ImportListView::Text(Row(11)), " Title=\"Track 11\"");
    EXPECT_EQ(Sub(12, "TITLE"), "Track 12");
}

TEST_F(CDLookup, UnknownDiscNoAddressAndADeadServer) {
    Disc({});
    // Kept to show that neither the unknown disc nor the silent server alters a title.
    const QStringList before = Column("TITLE");
    wizard->cmdCDQueryCDDB_Click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"There is no information available for this CD"});
    EXPECT_EQ(Column("TITLE"), before);

    Ui().Clear();
    fake->cartbank->CDDBEmailAddress.clear();
    // An unchanged count proves that the missing address is noticed before the server is
    // contacted.
    const int connections = server.Connections();
    wizard->cmdCDQueryCDDB_Click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"You must specify your email address in the CDDB Configuration"});
    EXPECT_EQ(server.Connections(), connections);

    Ui().Clear();
    // The address has to be restored, or this lookup would end at the address check and not reach
    // the silent server.
    fake->cartbank->CDDBEmailAddress = "studio@example.org";
    server.SetSilent(true);
    wizard->uFREEDB1.TimeoutSeconds = 1;
    wizard->cmdCDQueryCDDB_Click();
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_EQ(Ui().Prompts()[0], "The CD could not be looked up online (the server did not answer)");
    EXPECT_EQ(Column("TITLE"), before);
    EXPECT_EQ(wizard->cmdCDQueryCDDB->property("tag").toString(), "0");
    EXPECT_FALSE(wizard->pnlCDQueryStatus->isVisible());
    EXPECT_TRUE(wizard->tmrCD->isActive());
    // Clearing the prompts leaves the events alone, so all three lookups are listed here in the
    // order they were made.
    const QStringList events = Events();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0], "11 CDDB Queried: CD not found = 0");
    EXPECT_EQ(events[1], "11 CDDB Queried: No email address = 0");
    EXPECT_TRUE(events[2].startsWith("11 CDDB Queried: Lookup failed: ")) << events[2].toStdString();
    EXPECT_TRUE(events[2].endsWith(" = 0"));
}

// The lookup runs beside the window: while a server keeps it waiting the
// window goes on answering (its timers fire, the status panel shows), and
// the panel's own Cancel button ends it at once.
TEST_F(CDLookup, ALookupKeepsTheWindowAnsweringAndItsCancelButtonStopsIt) {
    Disc({"Ann Lee / First Light", "Bo Day / Second Wind", ""});
    server.SetFault(enCddbFault::Trickle);
    // Both limits lie far beyond the 3 seconds allowed below, so a lookup that ends in time was
    // ended by the Cancel button and not by a timeout.
    wizard->uFREEDB1.TimeoutSeconds = 60;
    wizard->uFREEDB1.TotalSeconds = 60;
    int ticks = 0;
    bool panelShown = false, cancelShown = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        // The panel is hidden again by the time the handler returns, so its showing has to be
        // remembered while the lookup runs.
        panelShown = panelShown || !wizard->pnlCDQueryStatus->isHidden();
        cancelShown = cancelShown || !wizard->cmdCDQueryCancel->isHidden();
        // Equality makes this a single click. The timer is still running during the second lookup,
        // which a "20 or more" test would cancel as well.
        if (ticks == 20) wizard->cmdCDQueryCancel->click();
    });
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    // The handler returns only when the lookup has ended. The timer belongs to this same thread,
    // so its ticks can arrive meanwhile only if events are still being handled. Twenty ticks of 20
    // ms put the click at about 0.4 seconds.
    wizard->cmdCDQueryCDDB_Click();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_GE(ticks, 20);
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(Ui().Prompts(), QStringList{"The CD could not be looked up online (the lookup was cancelled)"});
    EXPECT_FALSE(wizard->pnlCDQueryStatus->isVisible());
    EXPECT_TRUE(wizard->cmdCDQueryCDDB->isEnabled());
    EXPECT_TRUE(wizard->tmrCD->isActive());

    // The next lookup, of a server that answers, fills the rows.
    Ui().Clear();
    // The same wizard and server are used again, to show that a cancelled lookup leaves nothing
    // behind that blocks the next.
    server.SetFault(enCddbFault::None);
    wizard->cmdCDQueryCDDB_Click();
    EXPECT_TRUE(Ui().Prompts().isEmpty()) << Ui().Prompts().join('|').toStdString();
    EXPECT_EQ(Sub(1, "TITLE"), "First Light");
}

} // namespace
