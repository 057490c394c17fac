// The podcast tool's stored values under the registry key kFeedBuilderKey
// (HKEY_LOCAL_MACHINE): the destination and login (held in the publisher),
// the audio format and the texts of the last run.  The FTP password is not
// kept in the registry store: it lives in the password store (the keyring,
// else an owner-only file, components/net/PasswordStore.h).
#pragma once
#include "components/audio/AudioFormatObject.h"
#include <QString>

namespace orvale {

class cFilePublisher;

inline const QString kFeedBuilderKey = QStringLiteral("Software\\Halvern\\Orvale v3\\Tools\\Feed Builder");
// The password store's entry of the tool.
inline const QString kFeedBuilderPasswordName = QStringLiteral("FeedBuilder");

// The channel and item texts kept between runs.
struct tyFeedTexts {
    QString PodcastTitle;
    QString PodcastDescription;
    QString PodcastURL;
    QString PodcastCopyright;
    QString PodcastFilename;
    QString ItemURL;
    QString ItemFileName;
};

// Destination, login, port and FTPS into the publisher; the format (MP3,
// 44100 Hz, 2 channels, 128 kbit/s unless stored otherwise); the texts.
void LoadFeedSettings(cFilePublisher& publisher, components::AudioFormatObject& format, tyFeedTexts& texts);
// Writes the publisher's values and the format; the password into its store.
// False when any value could not be written.
bool SaveFeedSettings(const cFilePublisher& publisher, const components::AudioFormatObject& format);
// Writes the texts (after a run that reached the publishing step).
bool SaveFeedTexts(const tyFeedTexts& texts);

// The default format of the podcast audio.
components::AudioFormatObject DefaultPodcastFormat();

} // namespace orvale
