// The wizard's set-up, its page flow (every Next and Back with its checks),
// the results page around the runs, closing, and the small handlers of the
// pages' options.
#include "tools/bankloader/frmImportAudio.h"
#include "adapter/CartFiles.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "cartbank/frmAudioFormat.h"
#include "components/cd/CDRipperX.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "components/wizard/WizardManager.h"
#include "engine/core/iImportHandler.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/Fonts.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/bankloader/ImportConverter.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/common/frame/ToolFrame.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace orvale {
namespace {

const QString kOrvaleKey = QStringLiteral("Software\\Halvern\\Orvale v3");
// Names both the registry value and the directory user's setting.
const QString kLastFolder = QStringLiteral("ImportAudioWizardPath");

struct PageInfo {
    const char* title;
    const char* description;
};
// Entry i describes page i + 1. The order has to match the frames array in setUpWizard and the
// page numbers in onPageShown and onNextBack.
const PageInfo kPages[7] = {
    {"Source Audio Location", "Where do you want to import the audio from?"},
    {"Import Audio files", "Import compatible files from one or more folders specified by you."},
    {"Rip Audio tracks from CD", "Select the tracks that you want to 'rip'"},
    {"Cart number allocation", "Enter the area of the Cartbank to import to"},
    {"Import Audio Format", "Select the Audio format to use for the imported audio"},
    {"Import Audio Summary", "Summary of what audio will be imported and to where"},
    {"Importing Audio", "The audio is being imported"},
};

int warn(const QString& text) {
    return platform::Ui().MsgBox(text, platform::mb::Exclamation | platform::mb::OKOnly, ToolApplication().Title);
}

// "My.Song.wav" gives "WAV"; a name without a dot, or ending in one, gives an empty string.
QString upperExtension(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

// Null without a directory or without a current user. A non-null result therefore also tells the
// caller that ToolDirectory is set, which the folder settings below rely on.
std::shared_ptr<components::DirectoryUser> directoryUser() {
    const auto& directory = Tool().ToolDirectory;
    return directory ? directory->CurrentUser() : nullptr;
}

void setBoxEnabled(QLineEdit* box, bool on) {
    box->setEnabled(on);
    QPalette pal = box->palette();
    // A disabled box takes the button colour as its background. Both colours come from the
    // application's palette, not the box's, so enabling it again restores the normal look.
    pal.setColor(QPalette::Base, QApplication::palette().color(on ? QPalette::Base : QPalette::Button));
    box->setPalette(pal);
}

// The same greying as setBoxEnabled, for combo boxes.
void setComboEnabled(QComboBox* box, bool on) {
    box->setEnabled(on);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(on ? QPalette::Base : QPalette::Button));
    box->setPalette(pal);
}

} // namespace

frmImportAudio::frmImportAudio(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Import Audio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(platform::NewFontObject());
    // Stores a way to make converters; none is created until the factory is called.
    ConverterFactory = [] { return std::make_unique<ImportConverter>(); };
    // Comes before the pages, whose frames are children of its page area.
    ctlWizard = new components::WizardManager(this);
    QWidget* area = ctlWizard->PageArea();
    // The frames must exist before the build functions below fill them. They start hidden because
    // the wizard shows one page at a time.
    for (QWidget** frame : {&fraChoose, &fraImportFiles, &fraRipCD, &fraHDRefs, &fraAudioFormat, &fraSummary, &fraResults}) {
        *frame = new QWidget(area);
        (*frame)->hide();
    }
    fraChoose->setObjectName(QStringLiteral("fraChoose"));
    buildChoosePage();
    buildFilesPage();
    buildCDPage();
    buildNumberingPage();
    buildFormatPage();
    buildSummaryPage();
    buildResultsPage();
    // Connected after the pages are built, since the handlers use their controls.
    connect(ctlWizard, &components::WizardManager::PageShown, this, &frmImportAudio::onPageShown);
    connect(ctlWizard, &components::WizardManager::NextBack, this, &frmImportAudio::onNextBack);
    connect(ctlWizard, &components::WizardManager::Finished, this, &frmImportAudio::onFinished);
    setFixedSize(ctlWizard->size());
}

// A rip still under way leaves no temporary file behind.
frmImportAudio::~frmImportAudio() { discardRipFile(); }

iPlaySysAudio& frmImportAudio::store() const {
    // One shared default object serves when the tool has no audio system, so callers always get a
    // valid reference. They still have to test what they fetch from it, as
    // cmdNormaliseDefault_Click does with the Cartbank.
    static iPlaySysAudio none;
    return Tool().ToolPlaySysAudio ? *Tool().ToolPlaySysAudio : none;
}

void frmImportAudio::DisplayWizard(QWidget* ParentForm, int32_t ImportAudioType, const QString& InitialHDRef,
                                   const QString& strFileNames, iImportHandler* ImportHandler) {
    // The window flags are passed on because setParent with a parent alone resets them, and the
    // dialog would turn into a child widget.
    if (ParentForm) setParent(ParentForm, windowFlags());
    // A refusal has already been explained where there is a message for it, so nothing is shown
    // here.
    if (!PrepareWizard(ImportAudioType, InitialHDRef, strFileNames, ImportHandler)) return;
    setModal(true);
    exec();
}

// Does the whole set-up without showing the window; DisplayWizard adds the modal loop. Type 1
// starts at the CD page, type 2 at the files page, and other values start at the beginning with
// file import chosen. False means no user or no right to add carts, and the wizard is then left as
// it was.
bool frmImportAudio::PrepareWizard(int32_t ImportAudioType, const QString& InitialHDRef, const QString& strFileNames,
                                   iImportHandler* ImportHandler) {
    const auto user = directoryUser();
    if (!user) return false;
    if (user->Permissions().OverallCartRight() == 0) {
        warn(QStringLiteral("You do not have the correct permissions to add carts to the Cartbank - you will need to "
                            "contact your System Administrator to have the correct permissions granted to you"));
        return false;
    }
    // Set after the refusals, so neither early return leaves the wait cursor on.
    platform::Ui().SetWaitCursor(true);
    bWizardClosing = false;
    // A copy of the tool's format, because the format dialog changes *ImportFormat in place and
    // should not alter the tool's own settings. Without a tool format the object's defaults stay.
    ImportFormat = std::make_shared<components::AudioFormatObject>();
    if (Tool().ToolAudioSettings && Tool().ToolAudioSettings->AudioFormat())
        *ImportFormat = *Tool().ToolAudioSettings->AudioFormat();
    lblAudioFormatConvert->setText(AudioFormatDescription(*ImportFormat));
    loadWindow();
    // Follows loadWindow so that the caller's number has the last word.
    if (!InitialHDRef.isEmpty()) txtInitialHDRef->setText(InitialHDRef);
    CurrentImportHandler = ImportHandler;
    // Adds the pages, so it has to run before FindPage is asked for one.
    setUpWizard();
    std::shared_ptr<components::WizardPage> target;
    if (ImportAudioType == 1) {
        optRipCD->setChecked(true);
        target = ctlWizard->FindPage(QString(), 3);
    } else if (ImportAudioType == 2) {
        optImportFiles->setChecked(true);
        target = ctlWizard->FindPage(QString(), 2);
        if (!strFileNames.isEmpty()) {
            // "a.wav|b.mp3" adds two files; the titles are then split once for the whole list.
            for (const QString& name : strFileNames.split(QLatin1Char('|'))) AddFileToList(name);
            SplitFileTitles(0);
        }
    } else {
        optImportFiles->setChecked(true);
    }
    if (target) {
        ctlWizard->SetCurrentPage(target);
        ctlWizard->Refresh();
        // Called directly, as in goToPage, so that the page's controls are prepared when it is
        // opened by code.
        onPageShown(false);
    }
    setFixedSize(ctlWizard->size());
    platform::Ui().SetWaitCursor(false);
    return true;
}

// Binds the seven frames to the page numbers 1 to 7 and adds the matching page descriptions before
// starting at page 1. Reset comes first so that showing the wizard again starts from a clean set
// of pages.
void frmImportAudio::setUpWizard() {
    ctlWizard->Move(0, 0);
    ctlWizard->SetWelcomeText(
        QStringLiteral("This wizard allows you to import audio from a variety of sources including audio files or "
                       "individual Tracks from a CD.\n\nWhen importing tracks from a CD, this wizard can also look-up "
                       "the title and artist information from an online \"FreeDB\" database (sometimes also known as "
                       "\"CDDB\""));
    ctlWizard->SetSkipIntroRegistryPath(kOrvaleKey + QStringLiteral("\\Audio\\ImportWizard\\SkipIntro"));
    ctlWizard->Reset();
    QWidget* frames[7] = {fraChoose, fraImportFiles, fraRipCD, fraHDRefs, fraAudioFormat, fraSummary, fraResults};
    for (int i = 0; i < 7; ++i) ctlWizard->BindFrame(frames[i], i + 1);
    for (int i = 0; i < 7; ++i)
        ctlWizard->RootPage().AddPage(1, components::MakeWizardPage(i + 1, QString::fromLatin1(kPages[i].title),
                                                                    QString::fromLatin1(kPages[i].description)));
    ctlWizard->Start(1);
}

// Prepares the page that has just come up, working from the current page number. goingBack matters
// for the results page alone, where moving forward starts the import.
void frmImportAudio::onPageShown(bool goingBack) {
    const int32_t page = ctlWizard->CurrentPageNumber();
    // The CD timer runs on the CD page and is stopped on leaving it.
    if (page == 3) tmrCD->start();
    else tmrCD->stop();
    switch (page) {
    case 3:
        // Tracks already read are kept when the user comes back to the page; the flag is cleared
        // when the window closes.
        if (!bCDTracksRead) {
            EnableCDPageControls(false);
            if (CDRipperX1->DriveCount() < 1) {
                // Without a drive there is nothing to wait for, so the timer started above is
                // stopped again.
                tmrCD->stop();
                EnableCDPageControls(false);
            } else {
                tmrCD->setProperty("tag", QStringLiteral("1"));
                tmrCD->start();
            }
        }
        break;
    case 4:
        if (optRipCD->isChecked()) {
            // For CD tracks the option to read cart numbers is disabled, so the choice is moved to
            // assigning them first. The click handler is called to bring the number box into the
            // matching state.
            optAssignHDRefs->setChecked(true);
            optHDRefs_Click();
            optReadHDRefs->setEnabled(false);
        } else {
            optReadHDRefs->setEnabled(true);
        }
        break;
    case 5: {
        const bool cd = optRipCD->isChecked();
        optAudioFormatLeave->setEnabled(!cd);
        lblAudioFormatLeaveDesc->setEnabled(!cd);
        // A link leaves the audio in the original file, so converting is ruled out: the two other
        // choices are disabled and "leave" is selected.
        const bool link = chkFilesCreateLink->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(optAudioFormatConvert), static_cast<QWidget*>(lblAudioFormatConvert),
                           static_cast<QWidget*>(optAudioFormatDefault), static_cast<QWidget*>(lblAudioFormatDefaultDesc)})
            w->setEnabled(!link);
        if (link) optAudioFormatLeave->setChecked(true);
        optAudioFormat_Click();
        break;
    }
    case 6:
        // Refreshed first, so the page is on screen while the summary is being built.
        ctlWizard->Refresh();
        BuildImportSummary();
        break;
    case 7:
        ctlWizard->Refresh();
        // Entering this page forwards starts the run at once; the question on page 6 is the last
        // chance to refuse.
        if (!goingBack) runResultsPage();
        break;
    case components::WizardManager::kFinishPage:
        ctlWizard->SetNextEnabled(false);
        ctlWizard->SetCancelEnabled(false);
        break;
    default: break;
    }
}

// Clears the old results, locks the buttons, runs the import or the rip and then decides where the
// wizard goes. Success leads to the finish page. Otherwise the user stays here with Back and
// Cancel enabled, and Next stays off.
void frmImportAudio::runResultsPage() {
    ctlWizard->SetBackEnabled(false);
    ctlWizard->SetNextEnabled(false);
    ctlWizard->SetCancelEnabled(false);
    prgCurrent->setValue(0);
    prgOverall->setValue(0);
    setStatus(QString());
    results_.clear();
    txtResults->clear();
    bool result = false;
    bool ran = true;
    // Marks the run for closeEvent: while the count is above 0, a close request is put off instead
    // of releasing objects the run still uses.
    ++busy_;
    if (optImportFiles->isChecked()) result = ImportFiles();
    else if (optRipCD->isChecked()) result = RipTracks();
    else ran = false;
    --busy_;
    // The user asked to close during the run, so the finish page and the buttons no longer matter.
    if (closePending_) {
        finishBusy();
        return;
    }
    if (!ran) return;
    if (result) {
        const bool files = optImportFiles->isChecked();
        const QString a = files ? QStringLiteral("Your files have now been imported into Orvale using the cart numbers given earlier.")
                                : QStringLiteral("Your tracks have now been ripped into Orvale using the cart numbers given earlier.");
        const QString b = files ? QStringLiteral("You should now check that they have imported correctly and the titles and timing information is correct.")
                                : QStringLiteral("You should now check that they have ripped correctly and the titles and timing information is correct.");
        ctlWizard->SetFinishHeadline(QStringLiteral("Finished Importing"));
        ctlWizard->SetFinishText(a + QStringLiteral("\r\n\r\n") + b + QStringLiteral("\r\n\r\n") +
                                 QStringLiteral("Remember that you will now need to add these to your Scheduling system "
                                                "if you want them to be automatically included in your scheduled Log.") +
                                 QStringLiteral("\r\n"));
        // A missing finish page leaves the results page standing.
        if (auto finish = ctlWizard->FinishPage()) ctlWizard->SetCurrentPage(finish);
    } else {
        ctlWizard->SetNextEnabled(false);
        ctlWizard->SetCancelEnabled(true);
        ctlWizard->SetBackEnabled(true);
    }
}

// A run or search that a close request waited for has returned: the window
// closes now.
void frmImportAudio::finishBusy() {
    // Does nothing while another counted run or search is still going; the last one to return
    // closes the window.
    if (closePending_ && busy_ == 0) {
        closePending_ = false;
        // Posted to the event loop, so the functions that are still returning are done before the
        // window closes. With the dialog as context, the call is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

// Shows the warning and keeps the wizard on its page through cancel.
bool frmImportAudio::refuse(const QString& warning, bool& cancel) {
    warn(warning);
    cancel = true;
    return true;
}

void frmImportAudio::goToPage(int32_t number, bool goingBack, bool& cancel) {
    if (auto page = ctlWizard->FindPage(QString(), number)) {
        ctlWizard->SetCurrentPage(page);
        ctlWizard->Refresh();
        onPageShown(goingBack);
    }
    // The move has been made above, so the wizard's own step must not follow. It is also
    // suppressed when the page was not found.
    cancel = true;
}

// Checks the page being left and picks the next one. Direction 0 is Next, and other values are
// Back. Leaving cancel alone lets the wizard take its ordinary step, while goToPage makes a jump:
// files go 1, 2, 4, 5, 6, 7 and CD tracks go 1, 3, 4, 5, 6, 7. Back from page 4 returns to the
// page of the chosen source.
void frmImportAudio::onNextBack(int32_t direction, bool& cancel) {
    const int32_t page = ctlWizard->CurrentPageNumber();
    const bool next = direction == 0;
    switch (page) {
    case 1:
        if (!next) return;
        if (optImportFiles->isChecked()) return goToPage(2, false, cancel);
        if (optRipCD->isChecked()) return goToPage(3, false, cancel);
        refuse(QStringLiteral("You must select where to import the audio from"), cancel);
        return;
    case 2: {
        if (!next) return goToPage(1, true, cancel);
        const auto rows = lvwFiles->CheckedRows();
        // Linking is checked for the ticked rows alone. With none ticked the loop does nothing and
        // the next check refuses.
        for (QTreeWidgetItem* row : rows)
            if (chkFilesCreateLink->isChecked() &&
                upperExtension(ImportListView::SubItem(row, QStringLiteral("FILENAME"))) != QLatin1String("WAV")) {
                refuse(QStringLiteral("You can only 'Link' carts to WAV Files, not other audio formats"), cancel);
                return;
            }
        if (rows.empty()) {
            refuse(QStringLiteral("You must select at least one file to be imported"), cancel);
            return;
        }
        return goToPage(4, false, cancel);
    }
    case 3:
        if (!next) return goToPage(1, true, cancel);
        if (!lvwCDTracks->CheckedRows().empty()) return goToPage(4, false, cancel);
        // The message box runs its own event loop, in which the timer would go on firing. It is
        // therefore stopped until the user has answered.
        tmrCD->stop();
        refuse(QStringLiteral("You must select at least one track to be 'ripped'"), cancel);
        tmrCD->start();
        return;
    case 4:
        if (next) {
            // Spaces alone count as empty. The number is needed just when carts are assigned in
            // sequence, and a filled box lets the wizard go on to page 5 by itself.
            if (optAssignHDRefs->isChecked() && txtInitialHDRef->text().trimmed().isEmpty())
                refuse(QStringLiteral("You must enter the first Cart Number to import into"), cancel);
            return;
        }
        if (optImportFiles->isChecked()) return goToPage(2, true, cancel);
        if (optRipCD->isChecked()) return goToPage(3, true, cancel);
        return;
    case 5:
        if (!next) return;
        // A CD track has no audio file whose format could be kept, so a rip needs one of the other
        // two choices.
        if (optRipCD->isChecked() && optAudioFormatLeave->isChecked()) {
            refuse(QStringLiteral("You cannot 'Import the audio in it's current format' when ripping from cd"), cancel);
            return;
        }
        // A notice, not a refusal: it leaves cancel alone, and the loop breaks after the first ZIP
        // file so that it appears once.
        if (optImportFiles->isChecked() && !optAudioFormatLeave->isChecked()) {
            for (int i = 1; i <= lvwFiles->RowCount(); ++i)
                if (upperExtension(ImportListView::SubItem(lvwFiles->Row(i), QStringLiteral("FILENAME"))) ==
                    QLatin1String("ZIP")) {
                    platform::Ui().MsgBox(QStringLiteral("Audio imported from Transport Files cannot be converted and "
                                                         "will be left in it's original format"),
                                          platform::mb::Information | platform::mb::OKOnly, ToolApplication().Title);
                    break;
                }
        }
        // Page 5 already selects "leave" for linked files on opening; this check covers a choice
        // that differs by the time Next is pressed.
        if (!optAudioFormatLeave->isChecked() && chkFilesCreateLink->isChecked())
            refuse(QStringLiteral("You cannot convert the Audio if you are linking to the original file"), cancel);
        return;
    case 6:
        if (!next) return;
        // Any answer but Yes keeps the summary page open.
        if (platform::Ui().MsgBox(QStringLiteral("Are you sure you want to import this audio"),
                                  platform::mb::Question | platform::mb::YesNo, ToolApplication().Title) !=
            platform::mb::Yes)
            cancel = true;
        return;
    default: return;
    }
}

void frmImportAudio::onFinished() {
    bWizardClosing = true;
    bSearchRunning = false;
    close();
}

// Closing during a run counts as Stop, and closing during a search ends it;
// the window closes once the run or search has returned, so neither goes on
// with released objects.
void frmImportAudio::closeEvent(QCloseEvent* event) {
    // Busy and idle take different paths. During a run or search the close is refused, everything
    // under way is told to stop and closePending_ is set for finishBusy. When idle, the session's
    // objects are released and the window really closes.
    bWizardClosing = true;
    if (Busy()) {
        if (lookingUp_) uFREEDB1.Cancel();
        // bRipping has to be read before it is cleared on the next line.
        if (bRipping) CDRipperX1->CancelRipping();
        bRipping = false;
        bStopImport = true;
        bSearchRunning = false;
        closePending_ = true;
        event->ignore();
        return;
    }
    // PrepareWizard sets the handler and the format again, so the same dialog can be shown once
    // more. Clearing bCDTracksRead makes the next visit to the CD page start afresh.
    CurrentImportHandler = nullptr;
    ImportFormat.reset();
    clsCompress.reset();
    bCDTracksRead = false;
    bRipping = false;
    tmrCD->stop();
    QDialog::closeEvent(event);
}

// Cancels a rip directly; otherwise it raises bStopImport for the run to notice. The button goes
// grey to show that the request was taken.
void frmImportAudio::cmdStopImport_Click() {
    if (bRipping) CDRipperX1->CancelRipping();
    bRipping = false;
    bStopImport = true;
    cmdStopImport->setEnabled(false);
}

void frmImportAudio::setStatus(const QString& text) {
    lblCurrentStatus->setText(text);
    // repaint draws at once, so the text appears even while a run keeps the event loop waiting.
    lblCurrentStatus->repaint();
}

// Without a line break the next text continues on the same line.
void frmImportAudio::AddResultText(const QString& text, bool lineBreak) {
    results_ += text;
    if (lineBreak) results_ += QStringLiteral("\r\n");
    // results_ keeps its CR LF line ends, and the text box gets a copy with plain line feeds. The
    // copy is needed because replace changes the string it is called on.
    txtResults->setPlainText(QString(results_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Scrolls to the end, so the newest line stays in view.
    txtResults->verticalScrollBar()->setValue(txtResults->verticalScrollBar()->maximum());
    txtResults->repaint();
}

QString frmImportAudio::GetLastImportFolder() const {
    const QString stored =
        helpers::Registry().ReadRegistryString(helpers::HKEY_CURRENT_USER, kOrvaleKey, kLastFolder, QString());
    // The directory user's own folder goes before the one in the registry, which serves when the
    // user has none or nobody is logged in.
    if (directoryUser()) return Tool().ToolDirectory->UserSetting(kLastFolder).value_or(stored);
    return stored;
}

// Writes both places that GetLastImportFolder reads, so the folder is still found without a
// directory user.
void frmImportAudio::SaveLastImportFolder(const QString& folder) {
    helpers::Registry().WriteRegistryString(helpers::HKEY_CURRENT_USER, kOrvaleKey, kLastFolder, folder);
    if (directoryUser()) Tool().ToolDirectory->SetUserSetting(kLastFolder, folder);
}

// Watches the edit boxes, the CD title boxes and the file list. Apart from Ctrl+A in the list,
// events are passed on to the base class.
bool frmImportAudio::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNormalise || watched == txtInitialHDRef) {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            // Selecting waits for the event loop: the mouse click that brings the focus would
            // otherwise set the cursor afterwards and undo the selection.
            QTimer::singleShot(0, box, [box] { helpers::Controls().SelectAllText(box); });
        } else if (event->type() == QEvent::FocusOut && watched == txtNormalise) {
            txtNormalise_LostFocus();
        }
    } else if (watched == comboCDTitle || watched == comboCDArtist) {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QComboBox*>(watched);
            QTimer::singleShot(0, box, [box] { helpers::Controls().SelectAllText(box); });
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving either box splits the track titles again with the text just entered.
            SplitCDTrackTitles();
        }
    } else if (watched == lvwFiles && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            lvwFiles->selectAll();
            // The key is used up here, so the list does not handle it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Page handlers of the options.

void frmImportAudio::comboFilesTitleProcessing_Click() {
    const int mode = comboFilesTitleProcessing->currentIndex();
    // The separators take part in modes 2 and 3, so their boxes are enabled for those two.
    const bool split = mode == 2 || mode == 3;
    lblFileNameSeparatorsDesc->setEnabled(split);
    lblFileNameSeparatorOrDesc->setEnabled(split);
    setComboEnabled(comboFileNameSeparator[1], split);
    setComboEnabled(comboFileNameSeparator[2], split);
    // Applies the new mode to the files already in the list.
    SplitFileTitles(0);
}

// A linked cart goes on using the original file, so deleting that file is not offered together
// with linking.
void frmImportAudio::chkFilesCreateLink_Click() { chkFilesDeleteOriginal->setEnabled(!chkFilesCreateLink->isChecked()); }

// Called by onPageShown as well, after it has set the option for a CD.
void frmImportAudio::optHDRefs_Click() {
    const bool sequence = optAssignHDRefs->isChecked();
    lblHDRefStartDesc->setEnabled(sequence);
    setBoxEnabled(txtInitialHDRef, sequence);
}

// The format chooser is of use with "convert" alone; the default and "leave" choices need no
// details.
void frmImportAudio::optAudioFormat_Click() {
    const bool convert = optAudioFormatConvert->isChecked();
    fraAudioFormatConvert->setEnabled(convert);
    lblAudioFormatConvert->setEnabled(convert);
    cmdAudioFormatConvert->setEnabled(convert);
}

void frmImportAudio::chkNormalise_Click() {
    const bool on = chkNormalise->isChecked();
    fraNormalise->setEnabled(on);
    lblNormaliseDesc->setEnabled(on);
    cmdNormaliseDefault->setEnabled(on);
    setBoxEnabled(txtNormalise, on);
}

void frmImportAudio::cmdNormaliseDefault_Click() {
    const auto cartbank = store().CartBank();
    // Without a Cartbank the box keeps its text.
    if (cartbank) txtNormalise->setText(QString::number(cartbank->CDRipNormalisePercent));
}

void frmImportAudio::txtNormalise_LostFocus() {
    // Limits the percentage to whole numbers from 1 to 100, with halves going to the even
    // neighbour: 2.5 becomes 2, 3.5 becomes 4, 0 becomes 1 and 150 becomes 100. Clamping comes
    // before the cast, so a huge entry cannot overflow the int.
    const double value = platform::vb::RoundHalfEven(platform::vb::Val(txtNormalise->text()));
    txtNormalise->setText(QString::number(int(std::clamp(value, 1.0, 100.0))));
}

void frmImportAudio::cmdAudioFormatConvert_Click() {
    // Closing the window releases the format, so there may be nothing to edit.
    if (!ImportFormat) return;
    // The dialog works on *ImportFormat itself, and the label follows when it returns true.
    if (ChooseAudioFormat(this, *ImportFormat, components::aftWave, 13))
        lblAudioFormatConvert->setText(AudioFormatDescription(*ImportFormat));
}

} // namespace orvale
