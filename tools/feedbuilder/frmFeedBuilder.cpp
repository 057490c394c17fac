/*
 * Runs a window that turns one cart into a podcast feed with a single item. Load fills the fields
 * from the settings and picks a cart, and ItemClick takes the item's title and description from
 * the cart clicked. Upload checks the fields, has ExportCartToPodCast convert the audio into a
 * temporary file and passes that to publish, which builds the feed and sends both. The converter
 * and the publisher report by signals to one progress bar. While running_ is set the form neither
 * closes nor starts a second run, so each path that sets it must end in endRun.
 */
#include "tools/feedbuilder/frmFeedBuilder.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "Common/General/TextFiles.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "engine/audiocopy/cCopyAudioFileNCT.h"
#include "engine/browser/uAudioBrowser.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/iPlaySysAudio.h"
#include "orvale_version.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "tools/common/forms/frmAbout.h"
#include "tools/common/forms/frmPrintPreview.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/feedbuilder/SelectingLineEdit.h"
#include "tools/feedbuilder/cFilePublisher.h"
#include "tools/feedbuilder/cRSSPodCastWriter.h"
#include "tools/feedbuilder/frmSettings.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orvale {

namespace {

// Written by publish after a publishing attempt and read by Load, so the next session opens on the
// same cart.
const QString kLastReferenceSetting = QStringLiteral("FeedBuilder.LastHDReference");
constexpr int32_t kApplicationCode = 4;
constexpr int32_t kExportEvent = 8;


// A missing store gives null, just as a cart that was not found may, so callers need only one test
// for both.
std::shared_ptr<cHardDiskItem> readCart(iPlaySysAudio* store, const QString& reference, enHDInfoLevel level) {
    if (!store)
        return nullptr;
    return store->GetHDItem(reference, level);
}

} // namespace

tyApplicationInfo FeedBuilderApplication() {
    tyApplicationInfo app;
    app.Title = QStringLiteral("Orvale v3 Feed Builder");
    app.ProductName = QStringLiteral("Orvale Feed Builder");
    app.CompanyName = QStringLiteral("Halvern");
    app.ExeName = QStringLiteral("FeedBuilder3");
    app.Major = kVersionMajor;
    app.Minor = kVersionMinor;
    app.Revision = kVersionRevision;
    app.LegalCopyright = QStringLiteral("Copyright (C) Halvern");
    app.Purpose = QStringLiteral("turns a cart into a podcast episode: converts its audio, writes an RSS 2.0 feed "
                                 "with that one item and publishes both to a folder or an FTP server.");
    // One sentence spread over four entries; the leading blanks keep the continuation lines in the
    // same column as the text of the first.
    app.UsageNotes = {QStringLiteral("(no switches of its own)   the destination, the FTP login and the audio format are"),
                      QStringLiteral("                           set in its Settings window; the FTP password is kept in"),
                      QStringLiteral("                           the session's keyring, else in an owner-only file,"),
                      QStringLiteral("                           $ORVALE_ROOT/private/FeedBuilder.password")};
    app.HasWindows = true;
    return app;
}

// Supplies the type attribute of the enclosure. A format not listed gives an empty string, and the
// item is then written with an empty type, because AddItem requires only the title and the
// enclosure URL.
QString PodcastMimeType(int32_t formatType) {
    switch (formatType) {
    case components::aftWave: return QStringLiteral("audio/wave");
    case components::aftMPEGLayer3: return QStringLiteral("audio/mpeg");
    case components::aftOggVorbis: return QStringLiteral("application/ogg");
    case components::aftWindowsMedia: return QStringLiteral("audio/x-ms-wma");
    case components::aftMPEGLayer2: return QStringLiteral("audio/mpeg");
    default: return {};
    }
}

frmFeedBuilder::frmFeedBuilder(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmFeedBuilder"));
    setWindowTitle(QStringLiteral("Feed Builder"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // These objects must exist before the connections below, which take their raw pointers. They
    // live as long as the form and are used again by each run.
    clsFilePublisher = std::make_unique<cFilePublisher>();
    clsAudioFormat = std::make_shared<components::AudioFormatObject>();
    clsAudioConvert = std::make_unique<cCopyAudioFileNCT>();
    buildWindow();
    buildMenus();

    // The converter reports scanning and adding as separate phases, and each takes the bar from 0
    // to 100 on its own.
    connect(clsAudioConvert.get(), &cCopyAudioFileNCT::ScanAudioStart, this,
            [this] { setAction(QStringLiteral(" Scanning Audio file..."), 0); });
    connect(clsAudioConvert.get(), &cCopyAudioFileNCT::ScanAudioProgress, this,
            [this](int16_t percent) { prgProgress->setValue(percent); });
    connect(clsAudioConvert.get(), &cCopyAudioFileNCT::ScanAudioEnd, this,
            [this] { setAction(QStringLiteral(" Finished Scanning Audio file..."), 100); });
    connect(clsAudioConvert.get(), &cCopyAudioFileNCT::AddAudioStart, this,
            [this] { setAction(QStringLiteral(" Adding Audio file..."), 0); });
    connect(clsAudioConvert.get(), &cCopyAudioFileNCT::AddAudioProgress, this,
            [this](int16_t percent) { prgProgress->setValue(percent); });
    connect(clsAudioConvert.get(), &cCopyAudioFileNCT::AddAudioEnd, this,
            [this] { setAction(QStringLiteral(" Finished Adding Audio file..."), 100); });
    // Only the overall figure is shown, with its fraction cut off: 99.9 sets the bar to 99. The
    // third argument is a reference, and this handler leaves its value as it came.
    connect(clsFilePublisher.get(), &cFilePublisher::PublishProgress, this,
            [this](double, double overall, bool&) { prgProgress->setValue(int(overall)); });
    connect(ctlBrowser, &uAudioBrowser::ItemClick, this, &frmFeedBuilder::ItemClick);
    connect(cmdUpload, &uPanel3::Click, this, [this] { Upload(); });
}

frmFeedBuilder::~frmFeedBuilder() {
    // Child widgets are destroyed by the base class, after this body and after the form's own
    // members, so the browser lets go of the store here instead of holding it until then.
    ctlBrowser->SetPlayoutSystemAudio(nullptr);
}

void frmFeedBuilder::closeEvent(QCloseEvent* event) {
    // A run works with this form's widgets, publisher and converter until endRun, so closing has
    // to wait. The Exit menu item calls close and is held back here too.
    if (running_) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Each widget gets a parent, directly or through the layout it is put in, so Qt deletes them all;
// the member pointers only refer to them and must not be deleted.
void frmFeedBuilder::buildWindow() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    ctlBrowser = new uAudioBrowser(central);
    ctlBrowser->setObjectName(QStringLiteral("ctlBrowser"));
    ctlBrowser->SetShowMainToolbar(false);
    ctlBrowser->SetMiniBrowserMode(true);
    ctlBrowser->setFixedSize(360, 470);
    row->addWidget(ctlBrowser);

    auto* right = new QVBoxLayout;
    // Makes the nine text fields alike. The object name given is the same as the member's name, so
    // a field can be looked up by it.
    const auto field = [](QWidget* parent, const QString& name) {
        auto* edit = new SelectingLineEdit(parent);
        edit->setObjectName(name);
        edit->setMinimumWidth(300);
        return edit;
    };
    auto* podcast = new QGroupBox(QStringLiteral("Podcast Information:"), central);
    auto* podcastForm = new QFormLayout(podcast);
    txtPodcastTitle = field(podcast, QStringLiteral("txtPodcastTitle"));
    txtPodcastDescription = field(podcast, QStringLiteral("txtPodcastDescription"));
    txtPodcastURL = field(podcast, QStringLiteral("txtPodcastURL"));
    txtPodcastCopyright = field(podcast, QStringLiteral("txtPodcastCopyright"));
    txtPodcastFilename = field(podcast, QStringLiteral("txtPodcastFilename"));
    podcastForm->addRow(QStringLiteral("Title:"), txtPodcastTitle);
    podcastForm->addRow(QStringLiteral("Description:"), txtPodcastDescription);
    podcastForm->addRow(QStringLiteral("Link URL:"), txtPodcastURL);
    podcastForm->addRow(QStringLiteral("Copyright:"), txtPodcastCopyright);
    podcastForm->addRow(QStringLiteral("RSS File:"), txtPodcastFilename);

    auto* item = new QGroupBox(QStringLiteral("Audio Item Information:"), central);
    auto* itemForm = new QFormLayout(item);
    txtItemTitle = field(item, QStringLiteral("txtItemTitle"));
    txtItemDescription = field(item, QStringLiteral("txtItemDescription"));
    txtItemURL = field(item, QStringLiteral("txtItemURL"));
    txtItemFilename = field(item, QStringLiteral("txtItemFilename"));
    itemForm->addRow(QStringLiteral("Title:"), txtItemTitle);
    itemForm->addRow(QStringLiteral("Description:"), txtItemDescription);
    itemForm->addRow(QStringLiteral("Link URL:"), txtItemURL);
    itemForm->addRow(QStringLiteral("Audio File:"), txtItemFilename);

    auto* publish = new QGroupBox(QStringLiteral("Publish Podcast:"), central);
    auto* publishRows = new QVBoxLayout(publish);
    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(new QLabel(QStringLiteral("Progress:"), publish));
    lblPublishAction = new QLabel(publish);
    lblPublishAction->setObjectName(QStringLiteral("lblPublishAction"));
    actionRow->addWidget(lblPublishAction, 1);
    publishRows->addLayout(actionRow);
    prgProgress = new QProgressBar(publish);
    prgProgress->setObjectName(QStringLiteral("prgProgress"));
    prgProgress->setRange(0, 100);
    prgProgress->setValue(0);
    prgProgress->setTextVisible(false);
    // Keeps its place while hidden, so the button does not move.
    QSizePolicy keep = prgProgress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    prgProgress->setSizePolicy(keep);
    // Hidden while idle: Upload shows the bar once a conversion is about to start, and endRun
    // hides it again.
    prgProgress->hide();
    publishRows->addWidget(prgProgress);
    cmdUpload = new uPanel3(publish);
    cmdUpload->setObjectName(QStringLiteral("cmdUpload"));
    cmdUpload->SetStyle(p3sButton);
    cmdUpload->SetCaption(QStringLiteral("Upload"));
    cmdUpload->setFixedSize(110, 30);
    publishRows->addWidget(cmdUpload, 0, Qt::AlignRight);

    right->addWidget(podcast);
    right->addWidget(item);
    right->addWidget(publish);
    right->addStretch(1);
    row->addLayout(right);
    setCentralWidget(central);
}

// Upload disables the whole menu bar during a run, so an entry added here is locked then as well,
// without code of its own.
void frmFeedBuilder::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuExit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Settings"));
    mnuSettings = settings->addAction(QStringLiteral("&Feed Builder Settings"), this, &frmFeedBuilder::ShowSettings);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuUpdateInformation =
        help->addAction(QStringLiteral("Update Information"), this, &frmFeedBuilder::ShowUpdateInformation);
    help->addSeparator();
    mnuAbout = help->addAction(QStringLiteral("&About"), this, &frmFeedBuilder::ShowAbout);
}

// Looked up afresh on each call and possibly null, which Load and readCart allow for. The raw
// pointer does not keep the store alive, so it should not be kept beyond the call that needs it.
iPlaySysAudio* frmFeedBuilder::store() const { return Tool().ToolPlaySysAudio.get(); }

bool frmFeedBuilder::Load() {
    // Without permission to edit carts nothing is loaded: the fields stay empty and the browser
    // gets no store.
    if (!CanEditCarts(false))
        return false;
    LoadSettings();
    iPlaySysAudio* carts = store();
    ctlBrowser->SetPlayoutSystemAudio(Tool().ToolPlaySysAudio);
    // The first cart is only the fallback. A stored reference takes precedence, and with neither a
    // store nor a stored setting the browser is given an empty reference.
    const QString first = carts ? carts->GetFirstHDReference(QString()) : QString();
    QString last = first;
    if (Tool().ToolDirectory)
        last = Tool().ToolDirectory->UserSetting(kLastReferenceSetting).value_or(first);
    ctlBrowser->SetHDReference(last);
    ctlBrowser->UpdateDisplay();
    // The size must be fixed before centring, which uses half of it. A form of 900 by 600 on an
    // available area of 1920 by 1040 starting at 0,0 has its centre at 449,299, the screen's is
    // 959,519, and the form moves to 510,220.
    setFixedSize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return true;
}

// The publisher and the format are filled in place, so the signal connections made in the
// constructor remain valid. The item's title and description are not among the stored texts; they
// come from the cart through ItemClick.
void frmFeedBuilder::LoadSettings() {
    tyFeedTexts values;
    LoadFeedSettings(*clsFilePublisher, *clsAudioFormat, values);
    txtPodcastTitle->setText(values.PodcastTitle);
    txtPodcastDescription->setText(values.PodcastDescription);
    txtPodcastURL->setText(values.PodcastURL);
    txtPodcastCopyright->setText(values.PodcastCopyright);
    txtPodcastFilename->setText(values.PodcastFilename);
    txtItemURL->setText(values.ItemURL);
    txtItemFilename->setText(values.ItemFileName);
}

// Covers the publisher and the format only; the texts in the fields are saved by publish. A
// failure goes to the debug log, and the user sees no message from here.
void frmFeedBuilder::SaveSettings() {
    if (!SaveFeedSettings(*clsFilePublisher, *clsAudioFormat))
        WriteDebugLog(QStringLiteral("FeedBuilder: a setting could not be saved"), 1);
}

tyFeedTexts frmFeedBuilder::texts() const {
    // The values are matched by position, so their order must follow the members of tyFeedTexts.
    // All seven are strings, and a swapped pair would still compile and end up in the wrong fields
    // at the next Load.
    return {txtPodcastTitle->text(),    txtPodcastDescription->text(), txtPodcastURL->text(),
            txtPodcastCopyright->text(), txtPodcastFilename->text(),   txtItemURL->text(),
            txtItemFilename->text()};
}

void frmFeedBuilder::ItemClick(const QString& Reference) {
    std::shared_ptr<cHardDiskItem> cart = readCart(store(), Reference, hiilBasic);
    // An empty cart stands in for one that cannot be read, so the fields are overwritten in either
    // case and do not go on showing the texts of the cart clicked before.
    if (!cart)
        cart = std::make_shared<cHardDiskItem>();
    QString title = cart->ItemTitle.trimmed();
    // The title "Morning Show" with the artist "The Larks" gives "Morning Show - The Larks";
    // without an artist the separator is left out too. Whatever was typed into the two item fields
    // is replaced at each click.
    if (!cart->ArtistName(1).isEmpty())
        title += QStringLiteral(" - ") + cart->ArtistName(1);
    txtItemTitle->setText(title);
    txtItemDescription->setText(cart->description(1));
}

void frmFeedBuilder::setAction(const QString& text, int percent) {
    lblPublishAction->setText(text);
    prgProgress->setValue(percent);
}

bool frmFeedBuilder::ask(const QString& question) const {
    // No is the default button, so pressing Enter does not continue, and an answer other than Yes
    // counts as No.
    return platform::Ui().MsgBox(question + QStringLiteral("\n\nDo you want to continue?"),
                                 platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2) ==
           platform::mb::Yes;
}

void frmFeedBuilder::tell(const QString& text, int icon) const { platform::Ui().MsgBox(text, icon); }

// Puts the form back to idle. Each exit from Upload after running_ is set has to pass through
// here, or the form could neither be closed nor start another run. It does no harm when no run had
// begun, which the catch block of Upload relies on.
void frmFeedBuilder::endRun() {
    lblPublishAction->clear();
    prgProgress->setValue(0);
    prgProgress->hide();
    cmdUpload->setEnabled(true);
    menuBar()->setEnabled(true);
    running_ = false;
}

// A feed without its channel description or link would not be a valid
// document, and names that leave the destination folder are refused: the run
// stops before anything is converted.
bool frmFeedBuilder::checkTexts() const {
    // The same untrimmed test that CreateHeader makes, so a text of blanks passes both, and an
    // empty one is caught here before the lengthy conversion.
    if (txtPodcastDescription->text().isEmpty() || txtPodcastURL->text().isEmpty()) {
        tell(QStringLiteral("You must enter a Description and a Link URL for the Podcast Channel."),
             platform::mb::Exclamation);
        return false;
    }
    for (const QLineEdit* name : {txtItemFilename, txtPodcastFilename}) {
        // An empty answer from RelativePath means that the name is refused. The audio file is
        // tested first, so when both names are bad the message mentions that one only.
        if (cFilePublisher::RelativePath(name->text()).isEmpty()) {
            tell(QStringLiteral("The file name '") + name->text() +
                     QStringLiteral("' cannot be used: it must be a name inside the destination folder, "
                                    "without \"..\", a drive or a leading \"/\"."),
                 platform::mb::Exclamation);
            return false;
        }
    }
    return true;
}

bool frmFeedBuilder::Upload() {
    if (running_)
        return false;
    try {
        // The feed cannot be written without either title: refused before
        // anything is converted, where a Yes could only end in a refusal.
        if (txtPodcastTitle->text().isEmpty()) {
            tell(QStringLiteral("You must enter a Title for the Podcast Channel."), platform::mb::Exclamation);
            return false;
        }
        if (txtItemTitle->text().isEmpty()) {
            tell(QStringLiteral("You must enter a Title for the Audio in the Podcast."), platform::mb::Exclamation);
            return false;
        }
        // Only a title made up of blanks can get this far: an empty one was refused above, but the
        // writer accepts "   ", so the user may decide to keep it.
        if (txtPodcastTitle->text().trimmed().isEmpty() &&
            !ask(QStringLiteral("You have not entered a Title for the Podcast Channel.")))
            return false;
        if (txtItemTitle->text().trimmed().isEmpty() &&
            !ask(QStringLiteral("You have not entered a Title for the Audio in the Podcast.")))
            return false;
        if (!checkTexts())
            return false;
        // From here on the form is locked. Returns above this line leave it untouched and need no
        // endRun; those below do.
        running_ = true;
        cmdUpload->setEnabled(false);
        // The Settings window works directly on the publisher and the audio format that this run
        // is using, so it must stay out of reach until endRun.
        menuBar()->setEnabled(false);
        const QString reference = ctlBrowser->HDReference();
        // Read again from the store because ItemClick does not keep the cart it showed. The fields
        // may have been edited since, and the feed uses their texts; the cart supplies the audio
        // and its date.
        const std::shared_ptr<cHardDiskItem> cart = readCart(store(), reference, hiilBasic);
        if (!cart) {
            tell(QStringLiteral("The Audio item you have selected cannot be retrieved so cannot be uploaded as a "
                                "Podcast"),
                 platform::mb::Exclamation);
            endRun();
            return false;
        }
        // A Yes does not skip the conversion: the converter still gets the cart, and its result
        // decides whether anything is published.
        if ((cart->AudioLength() <= 0 || cart->AudioFileName.isEmpty()) &&
            !ask(QStringLiteral("Warning: The item you have selected does not have any Audio."))) {
            endRun();
            return false;
        }
        // The converted audio lies in the publisher's run folder, which a
        // killed run leaves to the next start to remove.
        const QString audioFile = GetTempFile(clsFilePublisher->WorkPath(), QStringLiteral("mp3"));
        setAction(QStringLiteral("Creating audio file.."), 0);
        prgProgress->show();
        // ExportCartToPodCast can fail before the converter runs and then sets no text, so without
        // this the message of an earlier run could be shown for the new one.
        conversionProblem_.clear();
        // The empty name has to be caught first, because ExportCartToPodCast takes it as a request
        // to ask the user for a file.
        if (audioFile.isEmpty() || !ExportCartToPodCast(cart->Reference, audioFile, clsAudioFormat)) {
            if (!audioFile.isEmpty())
                platform::fs::RemoveFile(audioFile);
            // A conversion that failed says why, with its file; nothing was published.
            const QString file = platform::paths::ToNative(audioFile);
            // The target file is added to the message only when the converter's own text does not
            // mention it, so the path does not appear twice.
            if (!conversionProblem_.isEmpty())
                tell(QStringLiteral("The audio of cart ") + cart->Reference.trimmed() +
                         QStringLiteral(" could not be converted") +
                         (conversionProblem_.contains(file) ? QString() : QStringLiteral(" into ") + file) +
                         QStringLiteral(": ") + conversionProblem_ + QStringLiteral("\n\nNothing was published."),
                     platform::mb::Exclamation);
            endRun();
            return false;
        }
        // Measured on the converted file, since the enclosure describes the file that listeners
        // download and not the cart's original audio.
        const int64_t length = platform::fs::FileLength(audioFile);
        // The episode is dated by the last change of the cart's own audio file; the temporary file
        // would give the time of this run. If that file does not exist the date stays invalid, and
        // the feed item gets no pubDate.
        QDateTime itemDate;
        const QFileInfo source(platform::paths::ToNative(cart->AudioFileName));
        if (source.exists())
            itemDate = source.lastModified().toUTC();
        // The temporary file must exist until publish returns. The result is kept in a variable so
        // that the file is removed and the form unlocked whether or not publishing worked.
        const bool published = publish(audioFile, length, itemDate);
        platform::fs::RemoveFile(audioFile);
        endRun();
        return published;
    } catch (...) {
        WriteDebugLog(QStringLiteral("frmFeedBuilder.Upload: unexpected failure"), 1);
        endRun();
        return false;
    }
}

// Prepares the audio, builds the feed in memory, prepares it as a second file and then sends both.
// A failure before PublishFiles returns with nothing live; only from that call on can a failure
// leave part of the podcast published. Unlocking the form and removing audioFile are left to
// Upload.
bool frmFeedBuilder::publish(const QString& audioFile, int64_t length, const QDateTime& itemDate) {
    cFilePublisher& publisher = *clsFilePublisher;
    // The same publisher object serves every run of this form, so it is cleared before the first
    // file is added.
    publisher.Clear();
    setAction(QStringLiteral("Preparing audio file for upload.."), 0);
    if (!publisher.AddFileToPrepared(audioFile, txtItemFilename->text())) {
        if (!publisher.LastProblem().isEmpty())
            tell(QStringLiteral("The audio file could not be prepared for upload (") + publisher.LastProblem() +
                     QStringLiteral(").\n\nNothing was published."),
                 platform::mb::Exclamation);
        return false;
    }
    prgProgress->setValue(100);
    // Leaves the full bar visible for a moment, as the next setAction sets it back to 0.
    helpers::DateTime().WaitSeconds(0.2);
    setAction(QStringLiteral("Creating Podcast XML file.."), 0);

    cRSSPodCastWriter writer;
    writer.ClearRSS();
    writer.Title = txtPodcastTitle->text();
    writer.description = txtPodcastDescription->text();
    writer.Copyright = txtPodcastCopyright->text();
    writer.SiteURL = txtPodcastURL->text();
    const bool header = writer.CreateHeader();
    // AddItem runs only after a header was written, as it would otherwise append an item to an
    // empty document. The base location and the file name are joined without a separator, so the
    // base has to end with its own. The length is capped to fit 32 bits: 3000000000 bytes are
    // given as 2147483647.
    const bool item = header && writer.AddItem(txtItemTitle->text(), txtItemDescription->text(),
                                               publisher.PublishedBaseLocation + txtItemFilename->text(),
                                               int32_t(std::min<int64_t>(length, INT32_MAX)),
                                               PodcastMimeType(clsAudioFormat->Type), itemDate, txtItemURL->text(),
                                               QString());
    // Upload has already refused empty texts, but the fields are read anew here and stay editable
    // during a run, so the writer's answer is still checked. Two flags are kept because the
    // message depends on which step refused.
    if (!header || !item) {
        // The audio is already prepared at this point and is dropped, since without a feed it will
        // not be published.
        publisher.DeletePreparedFiles();
        tell(header ? QStringLiteral("The Podcast XML file could not be created: the Audio item needs a Title.")
                    : QStringLiteral("The Podcast XML file could not be created: the Podcast Channel needs a "
                                     "Title, a Description and a Link URL."),
             platform::mb::Exclamation);
        return false;
    }
    // The footer has to be in place before RSSXML is read below, as that returns the text exactly
    // as it stands.
    writer.AppendFooter();

    setAction(QStringLiteral("Preparing Podcast XML file for upload.."), 0);
    // The publisher receives the feed as a string and makes the file itself, so the writer's
    // WriteToFile plays no part in a run.
    if (!publisher.WritePreparedFile(txtPodcastFilename->text(), writer.RSSXML())) {
        publisher.DeletePreparedFiles();
        tell(QStringLiteral("The Podcast XML file could not be prepared for upload") +
                 (publisher.LastProblem().isEmpty() ? QString()
                                                    : QStringLiteral(" (") + publisher.LastProblem() + u')') +
                 QStringLiteral(".\n\nNothing was published."),
             platform::mb::Exclamation);
        return false;
    }
    prgProgress->setValue(100);

    setAction(QStringLiteral("Uploading Podcast.."), 0);
    const bool published = publisher.PublishFiles();
    prgProgress->setValue(100);
    helpers::DateTime().WaitSeconds(0.2);
    setAction(QStringLiteral("Cleaning up prepared files.."), 0);
    // Copied before the clean-up, so the report below does not depend on what DeletePreparedFiles
    // does to the publisher's own list.
    const QStringList failures = publisher.TransferFailures();
    publisher.DeletePreparedFiles();
    prgProgress->setValue(100);

    if (published) {
        tell(QStringLiteral("The Podcast has been published."), platform::mb::Information);
    } else {
        // LiveFiles is asked after DeletePreparedFiles, which must therefore leave that list
        // alone. It separates a run that changed nothing at the destination from one that left
        // some files there.
        QString text = publisher.LiveFiles().isEmpty()
                           ? QStringLiteral("The Podcast could not be published: nothing of it went live.")
                           : QStringLiteral("The Podcast could not be published whole: some of its files went live.");
        if (!failures.isEmpty())
            text += QStringLiteral("\n\n") + failures.join(QLatin1Char('\n'));
        tell(text, platform::mb::Exclamation);
    }

    // The texts of a run that reached the publishing step are kept.
    if (!SaveFeedTexts(texts()))
        WriteDebugLog(QStringLiteral("FeedBuilder: the texts could not be saved"), 1);
    // Stored after a failed attempt too, so the user finds the same cart when starting again.
    // Without a directory there is nowhere to store it, and the next Load falls back to the first
    // cart.
    if (Tool().ToolDirectory)
        Tool().ToolDirectory->SetUserSetting(kLastReferenceSetting, ctlBrowser->HDReference());
    return published;
}

// Converts one cart's audio into Filename and reports success only when the converter returns 0.
// The name comes by value, so a file chosen in the dialog stays local; the format comes by
// reference, so a default set here reaches the caller.
bool frmFeedBuilder::ExportCartToPodCast(const QString& HDReference, QString Filename, FormatPtr& format) {
    try {
        // The cart is read anew at the full level; the one Upload holds was read at the basic
        // level.
        const std::shared_ptr<cHardDiskItem> cart = readCart(store(), HDReference, hiilFull);
        if (!cart)
            return false;
        if (Filename.isEmpty()) {
            QString proposed = cart->ItemTitle.trimmed();
            if (!cart->ArtistName(1).trimmed().isEmpty())
                proposed += QStringLiteral(" - ") + cart->ArtistName(1).trimmed();
            if (!cart->description(1).trimmed().isEmpty())
                proposed += QStringLiteral(" - ") + cart->description(1).trimmed();
            // Blanks are removed along with the characters that do not belong in a file name:
            // "News: 9/10 - Studio 1" is proposed as "News910-Studio1.MP3".
            for (const QString& bad : {QStringLiteral("?"), QStringLiteral("*"), QStringLiteral("\\"),
                                       QStringLiteral("/"), QStringLiteral(":"), QStringLiteral(" ")})
                proposed.remove(bad);
            proposed += QStringLiteral(".MP3");
            const std::optional<QString> chosen = platform::Ui().SaveFile(QStringLiteral("Export to a Podcast File"),
                                                                          proposed, QStringLiteral("MP3 Files (*.MP3)"));
            // Cancelling the dialog returns false without a message, and conversionProblem_ stays
            // as the caller left it.
            if (!chosen || chosen->isEmpty())
                return false;
            Filename = *chosen;
        }
        // A negative length is taken to mean that there is no such file. An empty old file has
        // length 0 and is removed as well, and one that cannot be removed stops the export before
        // the converter starts.
        if (platform::fs::FileLength(Filename) >= 0 && !platform::fs::RemoveFile(Filename)) {
            ReportError(QStringLiteral("deleting the old file ") + Filename, 0, false);
            return false;
        }
        // Switched on only after the dialog and the early returns, so those need not reset it. The
        // normal exit and the catch block both switch it off.
        platform::Ui().SetWaitCursor(true);
        // Paints the form at once; an update that waited for the event loop might not show until
        // the conversion is over.
        repaint();
        // Without a format, or with type 0, a new object for MP3 at 128 with two channels replaces
        // the caller's pointer. When Upload calls, that pointer is clsAudioFormat, so publish
        // afterwards finds the MP3 type for the enclosure, and the form keeps this format for
        // later runs.
        if (!format || format->Type == 0) {
            format = std::make_shared<components::AudioFormatObject>();
            format->Type = components::aftMPEGLayer3;
            format->BitRate = 128;
            format->Channels = 2;
        }
        float start = -1;
        float end = -1;
        const int32_t result = clsAudioConvert->CopyAudioFile(cart->AudioFileName, Filename, format, start, end, false);
        // The converter is asked for its error text only after a failure, so success stores an
        // empty string. Upload reads conversionProblem_ to tell the user why nothing was
        // published.
        const QString error = result != 0 ? clsAudioConvert->GetLastErrorDescription() : QString();
        conversionProblem_ = error;
        // Both outcomes are logged under the same title; the last argument, 1 for success and 0
        // for failure, and the appended error text tell them apart. Either the directory or its
        // event log may be missing, and the export then goes unlogged.
        if (Tool().ToolDirectory && Tool().ToolDirectory->EventLog())
            Tool().ToolDirectory->EventLog()->AddEvent(kApplicationCode, kExportEvent, QStringLiteral("PodCast Exported"),
                                                       HDReference.trimmed() + QStringLiteral(" to '") + Filename +
                                                           QStringLiteral("' ") + error,
                                                       result == 0 ? 1 : 0);
        platform::Ui().SetWaitCursor(false);
        return result == 0;
    } catch (...) {
        platform::Ui().SetWaitCursor(false);
        return false;
    }
}

void frmFeedBuilder::ShowSettings() {
    // The dialog gets references to the form's own publisher and format, so its changes apply to
    // the next run. It saves through the callback, and because exec returns only after it closes,
    // the references and the captured pointer outlast it.
    frmSettings settings(*clsFilePublisher, *clsAudioFormat, [this] { SaveSettings(); }, this);
    settings.exec();
}

void frmFeedBuilder::ShowAbout() {
    frmAbout about(ToolApplication(), QCoreApplication::applicationDirPath(), this);
    about.exec();
}

void frmFeedBuilder::ShowUpdateInformation() {
    platform::Ui().SetWaitCursor(true);
    frmPrintPreview preview(this);
    // The text is looked for one level above the program's folder: a program in /opt/orvale/bin
    // reads /opt/orvale/Updates.rtf.
    preview.DisplayFile(QCoreApplication::applicationDirPath() + QStringLiteral("/../Updates.rtf"),
                        QStringLiteral("Update Information"), 1, false);
    platform::Ui().SetWaitCursor(false);
}

} // namespace orvale
