// The CD page: while it is shown the drive is polled every 200 ms, a newly
// loaded disc's tracks are read into the track list once, the page's
// controls follow the disc, and each row's title text is split into title,
// artist and description by the page's title options.  "Get Titles" looks
// the disc up online and fills the rows' title texts.
//
// Rows are tied to their disc track by their key ("CD" + the track number),
// never by their place in the list, which the user can sort.
#include "Common/General/DebugLog.h"
#include "Common/General/ParameterText.h"
#include "cartbank/cCartbank.h"
#include "components/cd/CDRipperX.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/bankloader/CDTitles.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/bankloader/frmImportAudio.h"
#include "tools/common/frame/ToolFrame.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <exception>
#include <thread>

namespace orvale {
namespace {

constexpr int32_t kEventCDDBQueried = 11;

// Flags on this page are kept as text in a widget's "tag" property, "1" for set and "0" for clear.
// The timer's tag marks its first poll and the Get Titles button's tag marks a lookup in progress.
bool tagSet(const QObject* object) { return platform::vb::Val(object->property("tag").toString()) != 0; }

// Track 7 gives "CD7", without padding. FillCDTrackList stores this key and cdTrackRow searches
// for it, so both must build it here.
QString trackKey(int16_t track) { return QStringLiteral("CD") + QString::number(track); }

// Pads to two places, so 7 becomes "07" and, compared as text, track 2 comes before track 10.
QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

// The off argument names the palette role whose colour fills the box while it is disabled. Colours
// are taken from the application's palette, not the box's own, because the box's Base colour is
// overwritten here and could not be restored from itself.
void paintEnabled(QWidget* box, bool on, QPalette::ColorRole off) {
    box->setEnabled(on);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(on ? QPalette::Base : off));
    box->setPalette(pal);
}

} // namespace

// An entry of the import tool (application code 2) in the directory's event
// log, when a directory is open.
void frmImportAudio::eventLog(int32_t code, const QString& title, const QString& message, int32_t result) {
    constexpr int32_t kImportToolApplicationCode = 2;
    const auto& directory = Tool().ToolDirectory;
    // Without an open directory that has an event log the entry is dropped silently, so callers
    // need no check of their own.
    if (directory && directory->IsOpen() && directory->EventLog())
        directory->EventLog()->AddEvent(kImportToolApplicationCode, code, title, message, result);
}

// Callers must be ready for a null row, as the title lookup is.
QTreeWidgetItem* frmImportAudio::cdTrackRow(int16_t track) const { return lvwCDTracks->FindRow(trackKey(track)); }

// A null caption leaves the panel's text as it was, while an empty but non-null one would clear
// it. The last argument picks the title service's picture instead of the CD's.
void frmImportAudio::setCDStatusPanel(bool visible, const QString& caption, bool titleService) {
    imgFreeDB->setVisible(titleService);
    imgCD->setVisible(!titleService);
    if (!caption.isNull()) lblCDQueryStatus->setText(caption);
    pnlCDQueryStatus->setVisible(visible);
    if (visible) pnlCDQueryStatus->raise();
    // Painted at once rather than through the event queue, because callers go on with drive or
    // lookup work before control returns to the event loop.
    repaint();
}

// One poll of the drive. A playing or paused disc only enables the controls, a ready disc is also
// read if that has not been done, and a state not listed here leaves the page as it is. The first
// poll shows the scanning panel around this work.
void frmImportAudio::tmrCD_Timer() {
    const bool first = tagSet(tmrCD);
    if (first) setCDStatusPanel(true, QStringLiteral("Scanning CD..."), false);
    switch (CDRipperX1->DriveStatus()) {
    case components::cdsPlaying:
    case components::cdsPaused: EnableCDPageControls(true); break;
    case components::cdsNoDisc:
        EnableCDPageControls(false);
        if (lvwCDTracks->RowCount() > 0) lvwCDTracks->clear();
        // Seeing the drive empty is what lets the next disc be read, since a ready disc is skipped
        // while this flag is set.
        bCDTracksRead = false;
        break;
    case components::cdsDiscReady:
        // If the read fails the flag stays false, so the next poll tries again. The list is filled
        // before the controls are enabled because enabling them can split the titles of the new
        // rows.
        if (!bCDTracksRead) FillCDTrackList();
        EnableCDPageControls(true);
        break;
    default: break;
    }
    if (first) {
        pnlCDQueryStatus->hide();
        tmrCD->setProperty("tag", QStringLiteral("0"));
    }
}

void frmImportAudio::FillCDTrackList() {
    // Polling stops during the read, so that events handled meanwhile, for example while the error
    // message is open, cannot start a second read.
    tmrCD->stop();
    bCDTracksRead = false;
    lvwCDTracks->clear();
    WriteDebugLog(QStringLiteral("Accessing Drive"), -1, dmNone);
    platform::Ui().SetWaitCursor(true);
    try {
        if (CDRipperX1->OpenDrive(0)) {
            if (CDRipperX1->ReadDisc()) {
                // Set once the disc has been read, so later polls do not rebuild the list and lose
                // the user's ticks and any titles looked up.
                bCDTracksRead = true;
                for (int16_t t = 1; t <= CDRipperX1->TrackCount(); ++t) {
                    // The row's own text holds the title as a "Title" parameter, written with the
                    // same "=" and space settings that SplitCDTrackTitles reads it with. The
                    // visible columns are derived from it.
                    QTreeWidgetItem* row = lvwCDTracks->AddRow(
                        trackKey(t), helpers::General().AddParameter(QString(), QStringLiteral("Title"),
                                                                     QStringLiteral("Track ") + QString::number(t),
                                                                     QStringLiteral("="), false, QStringLiteral(" ")));
                    if (!row) continue;
                    lvwCDTracks->SetSubItem(row, QStringLiteral("TRACK"), twoDigits(t));
                    lvwCDTracks->SetSubItem(row, QStringLiteral("TITLE"), QStringLiteral("Track ") + QString::number(t));
                    for (const char* key : {"ARTIST", "DESC", "INTROSTART", "INTROEND", "EXTRO"})
                        lvwCDTracks->SetSubItem(row, QLatin1String(key), QString());
                    lvwCDTracks->SetSubItem(row, QStringLiteral("LENGTH"),
                                            components::CDRipperX::BlocksToTime(CDRipperX1->TrackLength(t)));
                    lvwCDTracks->SetSubItem(row, QStringLiteral("TYPE"),
                                            CDRipperX1->IsAudioTrack(t) ? QStringLiteral("Audio") : QStringLiteral("Data "));
                }
            }
        } else {
            CDRipperX1->CloseDrive();
        }
    } catch (const std::exception& error) {
        // The cursor goes back to normal before the message box, which waits for the user.
        platform::Ui().SetWaitCursor(false);
        platform::Ui().MsgBox(QStringLiteral("Error# 0 ") + QString::fromLocal8Bit(error.what()), platform::mb::OKOnly,
                              ToolApplication().Title);
        // Leaves with the timer stopped, so the next poll does not bring up the same error again.
        return;
    }
    platform::Ui().SetWaitCursor(false);
    tmrCD->start();
}

// Works out the title, artist and description columns from each row's own text and never changes
// that text. It can therefore run again after any change of the options without losing the
// original title.
void frmImportAudio::SplitCDTrackTitles() {
    // While a lookup is in progress the row texts and the option boxes are being replaced, so a
    // split now would mix old and new values.
    if (tagSet(cmdCDQueryCDDB)) return;
    const int order = comboCDTitleOrder->currentIndex();
    const QString separator1 = comboCdTitleSeparator[1]->currentText();
    const QString separator2 = comboCdTitleSeparator[2]->currentText();
    const QString forcedTitle = comboCDTitle->currentText();
    const QString forcedArtist = comboCDArtist->currentText();
    for (int i = 1; i <= lvwCDTracks->RowCount(); ++i) {
        QTreeWidgetItem* row = lvwCDTracks->Row(i);
        const QString title = GetParameter(ImportListView::Text(row), QStringLiteral("Title"), QStringLiteral("="), false,
                                           QStringLiteral(" "));
        // A null pointer means the title or artist is not forced; a pointer passes on the text of
        // its box, even when that text is empty.
        const tyTitleLines lines = MakeCDTitles(title, order, separator1, separator2,
                                                chkCDTitle->isChecked() ? &forcedTitle : nullptr,
                                                chkCDArtist->isChecked() ? &forcedArtist : nullptr);
        // When no title results, the row keeps all three of its earlier column values.
        if (lines.Title.isEmpty()) continue;
        lvwCDTracks->SetSubItem(row, QStringLiteral("TITLE"), lines.Title);
        lvwCDTracks->SetSubItem(row, QStringLiteral("ARTIST"), lines.Artist);
        lvwCDTracks->SetSubItem(row, QStringLiteral("DESC"), lines.Description);
    }
}

// Runs on polls, so each group is touched only when its state changes. The Get Titles button
// stands for the online group and chkCDTitle for the rest; a control added to a group must change
// together with the one that stands for it.
void frmImportAudio::EnableCDPageControls(bool Enabled) {
    const auto cartbank = store().CartBank();
    const bool online = cartbank && cartbank->CDDBEnabled != 0;
    // The online group, which includes the title order and separator boxes, needs both a usable
    // disc and a cartbank with CDDB enabled.
    const bool wanted = Enabled && online;
    if (wanted != cmdCDQueryCDDB->isEnabled()) {
        for (QWidget* w : std::initializer_list<QWidget*>{cmdCDQueryCDDB, lblCDTitleHandlingDesc, lblCDTitleSeparatorDesc,
                                                          lblSeperatorDescOr, cmdSearchForMatches[1]})
            w->setEnabled(wanted);
        for (QWidget* box : {comboCDTitleOrder, comboCdTitleSeparator[1], comboCdTitleSeparator[2]})
            paintEnabled(box, wanted, QPalette::Window);
    }
    if (chkCDTitle->isEnabled() != Enabled) {
        for (QWidget* w : std::initializer_list<QWidget*>{cmdCDSelectAll, cmdCDDeselectAll, chkCDAutoTop, chkCDTitle})
            w->setEnabled(Enabled);
        // Must follow the enabling of the check box, because the handler derives the combo box's
        // state from whether the check box is enabled and ticked. The artist pair below depends on
        // the same order.
        chkCDTitle_Click();
        chkCDArtist->setEnabled(Enabled);
        chkCDArtist_Click();
        paintEnabled(lvwCDTracks, Enabled, QPalette::Window);
    }
    if (lvwCDTracks->isVisible() && Enabled) lvwCDTracks->setFocus();
}

void frmImportAudio::cmdCDSelectAll_Click() {
    for (int i = 1; i <= lvwCDTracks->RowCount(); ++i) lvwCDTracks->SetChecked(lvwCDTracks->Row(i), true);
}

void frmImportAudio::cmdCDDeselectAll_Click() {
    for (int i = 1; i <= lvwCDTracks->RowCount(); ++i) lvwCDTracks->SetChecked(lvwCDTracks->Row(i), false);
}

void frmImportAudio::chkCDTitle_Click() {
    paintEnabled(comboCDTitle, chkCDTitle->isEnabled() && chkCDTitle->isChecked(), QPalette::Button);
    SplitCDTrackTitles();
}

void frmImportAudio::chkCDArtist_Click() {
    paintEnabled(comboCDArtist, chkCDArtist->isEnabled() && chkCDArtist->isChecked(), QPalette::Button);
    SplitCDTrackTitles();
}

// A lookup that did not reach the server or got no answer in time.
void frmImportAudio::showCDLookupFailure(const QString& error) {
    eventLog(kEventCDDBQueried, QStringLiteral("CDDB Queried"), QStringLiteral("Lookup failed: ") + error, 0);
    platform::Ui().MsgBox(QStringLiteral("The CD could not be looked up online (") + error + QStringLiteral(")"),
                          platform::mb::Exclamation | platform::mb::OKOnly, ToolApplication().Title);
}

// The blocking lookup runs on a worker thread while a local event loop keeps the window answering.
// All settings of uFREEDB1 must be in place before this call, and the worker is joined before the
// return, so its references to local variables stay valid.
int32_t frmImportAudio::lookUpDiscAside(const QString& discId) {
    // Cleared before the worker starts; clearing later could wipe out a cancel meant for this
    // lookup.
    uFREEDB1.ClearCancel();
    cmdCDQueryCancel->setEnabled(true);
    cmdCDQueryCancel->show();
    cmdCDQueryCDDB->setEnabled(false);
    std::atomic<bool> done{false};
    int32_t matches = 0;
    std::thread worker([this, &done, &matches, discId] {
        matches = uFREEDB1.LookUpDisc(discId);
        done = true;
    });
    QEventLoop loop;
    QTimer check;
    // The worker only sets a flag and this timer, on the window's thread, ends the loop. A quit
    // issued before exec had started would be lost, whereas the check repeats every 25 ms and
    // still sees the flag.
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (done) loop.quit();
    });
    check.start(25);
    // Both are set before the loop handles its first event, so a close finds the window busy and a
    // second click on Get Titles is turned away.
    ++busy_;
    lookingUp_ = true;
    loop.exec();
    lookingUp_ = false;
    --busy_;
    // After the join the worker's write to matches is complete and can be read without a lock.
    worker.join();
    cmdCDQueryCancel->hide();
    cmdCDQueryCDDB->setEnabled(true);
    return matches;
}

void frmImportAudio::cmdCDQueryCDDB_Click() {
    if (lookingUp_) return;
    // The timer stays off for the whole lookup, so no poll can clear or refill the rows or change
    // the button's state under it.
    tmrCD->stop();
    const auto cartbank = store().CartBank();
    const QString email = cartbank ? cartbank->CDDBEmailAddress : QString();
    // A missing cartbank also ends here with an empty address, which is why cartbank is used
    // further down without another test.
    if (email.isEmpty()) {
        eventLog(kEventCDDBQueried, QStringLiteral("CDDB Queried"), QStringLiteral("No email address"), 0);
        platform::Ui().MsgBox(QStringLiteral("You must specify your email address in the CDDB Configuration"),
                              platform::mb::Exclamation | platform::mb::OKOnly, ToolApplication().Title);
        tmrCD->start();
        return;
    }
    // Holds off SplitCDTrackTitles until the new texts, separators and forced entries are all in
    // place.
    cmdCDQueryCDDB->setProperty("tag", QStringLiteral("1"));
    setCDStatusPanel(true, QStringLiteral("Connecting..."), true);
    const tyApplicationInfo& application = ToolApplication();
    uFREEDB1.cddbifc = 0;
    uFREEDB1.cddbmode = 1;
    uFREEDB1.AppTitle = application.Title;
    uFREEDB1.AppVersion = QStringLiteral("%1.%2.%3").arg(application.Major).arg(application.Minor).arg(application.Revision);
    uFREEDB1.UserEmail = email;
    uFREEDB1.LookupServer = cartbank->CDDBServer;
    uFREEDB1.UseHttp = false;
    const QString discId = uFREEDB1.CalculateDiscId(CDRipperX1->DiscTableOfContents(0));
    const int32_t matches = lookUpDiscAside(discId);
    // Tested before the outcome is looked at, so a closing window shows no message box and does
    // not start polling again.
    if (closePending_) {
        // Closed while the lookup ran: the window goes, the titles with it.
        pnlCDQueryStatus->hide();
        finishBusy();
        return;
    }
    if (matches != 0) {
        const components::tyCDDiscDetails& disc = uFREEDB1.DiscDetails();
        eventLog(kEventCDDBQueried, QStringLiteral("CDDB Queried"),
                 disc.AlbumArtist.isEmpty() ? disc.AlbumName
                                            : disc.AlbumName + QStringLiteral(" (") + disc.AlbumArtist + QStringLiteral(")"),
                 1);
        lblCDQueryStatus->setText(QStringLiteral("Reading..."));
        lblCDQueryStatus->repaint();
        // With 12 tracks reported and 10 rows in the list, only tracks 1 to 10 are handled.
        const int n = std::min<int>(disc.NumberOfTracks, lvwCDTracks->RowCount());
        QStringList titles;
        for (int16_t t = 1; t <= n; ++t) {
            // TrackTitles is indexed by track number from 1, and a track beyond its end counts as
            // having no title.
            const QString title = size_t(t) < disc.TrackTitles.size() ? disc.TrackTitles[size_t(t)] : QString();
            QTreeWidgetItem* row = cdTrackRow(t);
            if (!row) continue;
            titles << title;
            if (title.isEmpty()) {
                // A track without a title gets a plain label, with no "Title" parameter in it.
                lvwCDTracks->SetText(row, QStringLiteral("Track: ") + QString::number(t));
                continue;
            }
            const QString text = CDTrackInformationText(title, disc);
            lvwCDTracks->SetText(row, text);
        }
        // The separators are chosen from all the titles together, starting from the current
        // choice, and put in the boxes before the split, which reads them from there.
        const auto [separator1, separator2] = SharedTitleSeparators(titles, comboCdTitleSeparator[1]->currentText(),
                                                                    comboCdTitleSeparator[2]->currentText());
        comboCdTitleSeparator[1]->setCurrentText(separator1);
        comboCdTitleSeparator[2]->setCurrentText(separator2);
        comboCDTitle->clear();
        // Empty entries are left out, so the first item is the best one available: the album name
        // here, the album artist in the artist box. If the artist is unknown, that box starts with
        // the album name.
        for (const QString& entry : {disc.AlbumName, disc.AlbumArtist, disc.AlbumNotes, disc.AlbumYear})
            if (!entry.isEmpty()) comboCDTitle->addItem(entry);
        if (comboCDTitle->count() > 0) comboCDTitle->setCurrentIndex(0);
        comboCDArtist->clear();
        for (const QString& entry : {disc.AlbumArtist, disc.AlbumName, disc.AlbumNotes, disc.AlbumYear})
            if (!entry.isEmpty()) comboCDArtist->addItem(entry);
        if (comboCDTitle->count() > 0 && comboCDArtist->count() > 0) comboCDArtist->setCurrentIndex(0);
        // Must be cleared before the split below, which otherwise returns at once.
        cmdCDQueryCDDB->setProperty("tag", QStringLiteral("0"));
        lblCDQueryStatus->setText(QStringLiteral("Updating..."));
        lblCDQueryStatus->repaint();
        SplitCDTrackTitles();
    } else if (!uFREEDB1.LastError().isEmpty()) {
        cmdCDQueryCDDB->setProperty("tag", QStringLiteral("0"));
        showCDLookupFailure(uFREEDB1.LastError());
    } else {
        platform::Ui().MsgBox(QStringLiteral("There is no information available for this CD"),
                              platform::mb::Exclamation | platform::mb::OKOnly, ToolApplication().Title);
        eventLog(kEventCDDBQueried, QStringLiteral("CDDB Queried"), QStringLiteral("CD not found"), 0);
        // The rows keep their texts, and the title options act on them again.
        cmdCDQueryCDDB->setProperty("tag", QStringLiteral("0"));
    }
    pnlCDQueryStatus->hide();
    // Polling resumes only after any message box has been closed.
    tmrCD->start();
}

} // namespace orvale
