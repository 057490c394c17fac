// The podcast tool's window: a cart browser, the texts of the podcast
// channel and of one audio item, and "Upload", which converts the chosen
// cart's audio, writes the RSS feed with that one item and publishes both
// (the audio first) through the publisher, then tells the user how it went.
#pragma once
#include "components/audio/AudioFormatObject.h"
#include "tools/common/ApplicationInfo.h"
#include "tools/feedbuilder/FeedBuilderSettings.h"
#include <QDateTime>
#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace orvale {

class cCopyAudioFileNCT;
class cFilePublisher;
class iPlaySysAudio;
class uAudioBrowser;
class uPanel3;

tyApplicationInfo FeedBuilderApplication();

// The MIME type of the enclosure for a format type code; empty for a type
// not in the table.
QString PodcastMimeType(int32_t formatType);

class frmFeedBuilder : public QMainWindow {
    Q_OBJECT
public:
    using FormatPtr = std::shared_ptr<components::AudioFormatObject>;

    explicit frmFeedBuilder(QWidget* parent = nullptr);
    ~frmFeedBuilder() override;

    // The start-up after the tool frame's InitialiseTool: the edit right,
    // the settings and the browser on the tool's cart store.  False when the
    // window is to be unloaded.
    bool Load();
    void LoadSettings();
    void SaveSettings();
    bool ExportCartToPodCast(const QString& HDReference, QString Filename, FormatPtr& format);
    void ItemClick(const QString& Reference);
    // The run behind "Upload"; true when it reached the publishing step and
    // the publication succeeded.
    bool Upload();
    bool Running() const { return running_; }

    void ShowSettings();
    void ShowAbout();
    void ShowUpdateInformation();

    cFilePublisher& Publisher() const { return *clsFilePublisher; }
    FormatPtr AudioFormat() const { return clsAudioFormat; }

    uAudioBrowser* ctlBrowser;
    QLineEdit* txtPodcastTitle;
    QLineEdit* txtPodcastDescription;
    QLineEdit* txtPodcastURL;
    QLineEdit* txtPodcastCopyright;
    QLineEdit* txtPodcastFilename;
    QLineEdit* txtItemTitle;
    QLineEdit* txtItemDescription;
    QLineEdit* txtItemURL;
    QLineEdit* txtItemFilename;
    QLabel* lblPublishAction;
    QProgressBar* prgProgress;
    uPanel3* cmdUpload;
    QAction* mnuExit;
    QAction* mnuSettings;
    QAction* mnuUpdateInformation;
    QAction* mnuAbout;

protected:
    // The window stays while a run is active (the run lets the message loop
    // run while it converts, copies and waits).
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    void setAction(const QString& text, int percent);
    void endRun();
    bool ask(const QString& question) const;
    void tell(const QString& text, int icon) const;
    bool checkTexts() const;
    bool publish(const QString& audioFile, int64_t length, const QDateTime& itemDate);
    tyFeedTexts texts() const;
    iPlaySysAudio* store() const;

    std::unique_ptr<cFilePublisher> clsFilePublisher;
    FormatPtr clsAudioFormat;
    std::unique_ptr<cCopyAudioFileNCT> clsAudioConvert;
    bool running_ = false;
    QString conversionProblem_;   // why the last conversion failed (the converter's text)
};

} // namespace orvale
