/*
 * Carries the podcast tool's settings between the registry store and the publisher, format and
 * text objects. Four small helpers fix the root and key, so the load and save functions name just
 * the value. Loading gives each registry value a fallback, so a first run needs no prior set-up,
 * while saving attempts every write and reports one joint result. The password alone goes through
 * PasswordStore. A value's name must be the same in its load and save function, or the saved value
 * is not found again.
 */
#include "tools/feedbuilder/FeedBuilderSettings.h"
#include "Common/General/DebugLog.h"
#include "cartbank/cAudioSettings.h"
#include "components/helpers/RegistryHelper.h"
#include "components/net/PasswordStore.h"
#include "tools/feedbuilder/cFilePublisher.h"

namespace orvale {

namespace {

using helpers::HKEY_LOCAL_MACHINE;
using helpers::Registry;

// The destination is a host and path without a scheme, whereas the published base is a full web
// address.
const QString kDefaultDestination = QStringLiteral("ftp.mystation.example/uploads/podcasts/");
const QString kDefaultBase = QStringLiteral("http://www.mystation.example/podcasts/");

int32_t number(const QString& name, int32_t fallback) {
    return Registry().ReadRegistryNumber(HKEY_LOCAL_MACHINE, kFeedBuilderKey, name, fallback);
}
QString text(const QString& name, const QString& fallback) {
    return Registry().ReadRegistryString(HKEY_LOCAL_MACHINE, kFeedBuilderKey, name, fallback);
}
bool writeNumber(const QString& name, int32_t value) {
    return Registry().WriteRegistryNumber(HKEY_LOCAL_MACHINE, kFeedBuilderKey, name, value);
}
bool writeText(const QString& name, const QString& value) {
    return Registry().WriteRegistryString(HKEY_LOCAL_MACHINE, kFeedBuilderKey, name, value);
}

} // namespace

components::AudioFormatObject DefaultPodcastFormat() {
    components::AudioFormatObject format;
    format.Type = components::aftMPEGLayer3;
    format.SampleRate = 44100;
    format.Channels = 2;
    format.BitRate = 128;
    return format;
}

void LoadFeedSettings(cFilePublisher& publisher, components::AudioFormatObject& format, tyFeedTexts& texts) {
    publisher.DestinationType = number(QStringLiteral("DestinationType"), pdFTPServer);
    const int32_t port = number(QStringLiteral("PortNumber"), 21);
    if (port < 1 || port > 65535)
        WriteDebugLog(QStringLiteral("FeedBuilder: stored PortNumber ") + QString::number(port) +
                          QStringLiteral(" is not a port; 21 used"),
                      1);
    // A stored 70000, for example, is logged and becomes 21 in the publisher. The stored value
    // itself stays as it is until SaveFeedSettings next writes the port.
    publisher.PortNumber = port < 1 || port > 65535 ? 21 : port;
    publisher.DestinationLocation = text(QStringLiteral("DestinationLocation"), kDefaultDestination);
    publisher.UserName = text(QStringLiteral("Username"), QString());
    // An absent password becomes an empty string, so loading does not fail for want of one.
    publisher.Password = components::PasswordStore(kFeedBuilderPasswordName).Read().value_or(QString());
    publisher.PublishedBaseLocation = text(QStringLiteral("PublishedBaseLocation"), kDefaultBase);
    // Any stored number other than 0 turns FTPS on; saving writes it back as 1 or 0.
    publisher.UseFTPS = number(QStringLiteral("UseFTPS"), 0) != 0;

    format = DefaultPodcastFormat();
    // The default format is set first because its own text serves as the fallback. With nothing
    // stored, SetFormatText is simply given the default's text to read back.
    const QString stored = text(QStringLiteral("AudioFormat"), cAudioSettings::FormatText(format));
    if (!cAudioSettings::SetFormatText(format, stored))
        WriteDebugLog(QStringLiteral("FeedBuilder: AudioFormat '") + stored + QStringLiteral("' is not a format; kept"),
                      1);

    texts.PodcastTitle = text(QStringLiteral("PodcastTitle"), QStringLiteral("Radio Station Title"));
    texts.PodcastDescription = text(QStringLiteral("PodcastDescription"), QStringLiteral("Description of Station"));
    texts.PodcastURL = text(QStringLiteral("PodcastURL"), QStringLiteral("http://www.mystation.example"));
    texts.PodcastCopyright = text(QStringLiteral("PodcastCopyright"), QStringLiteral("Copyright My Station"));
    texts.PodcastFilename = text(QStringLiteral("PodcastFilename"), QStringLiteral("podcast.xml"));
    texts.ItemURL = text(QStringLiteral("ItemURL"), QStringLiteral("http://www.mystation.example/showinfo.htm"));
    texts.ItemFileName = text(QStringLiteral("ItemFileName"), QStringLiteral("podcast.mp3"));
}

bool SaveFeedSettings(const cFilePublisher& publisher, const components::AudioFormatObject& format) {
    bool ok = writeNumber(QStringLiteral("DestinationType"), publisher.DestinationType);
    // The write stands to the left of && so that it runs even after an earlier failure. With ok
    // first, a failed port would skip every later value; this way they are still written and the
    // result is still false.
    ok = writeNumber(QStringLiteral("PortNumber"), publisher.PortNumber) && ok;
    ok = writeText(QStringLiteral("DestinationLocation"), publisher.DestinationLocation) && ok;
    ok = writeText(QStringLiteral("Username"), publisher.UserName) && ok;
    // A failed password write makes the whole result false, like any other value; the outcome of
    // the deletion that follows is not counted.
    ok = components::PasswordStore(kFeedBuilderPasswordName).Write(publisher.Password) && ok;
    // A password an older set-up kept in the registry store goes.
    Registry().DeleteRegistryValue(HKEY_LOCAL_MACHINE, kFeedBuilderKey, QStringLiteral("Password"));
    ok = writeText(QStringLiteral("PublishedBaseLocation"), publisher.PublishedBaseLocation) && ok;
    ok = writeNumber(QStringLiteral("UseFTPS"), publisher.UseFTPS ? 1 : 0) && ok;
    ok = writeText(QStringLiteral("AudioFormat"), cAudioSettings::FormatText(format)) && ok;
    return ok;
}

// Uses the same order as SaveFeedSettings: one text that cannot be written does not stop the rest,
// but it does make the result false. The texts are stored as given, empty ones included.
bool SaveFeedTexts(const tyFeedTexts& texts) {
    bool ok = writeText(QStringLiteral("PodcastTitle"), texts.PodcastTitle);
    ok = writeText(QStringLiteral("PodcastDescription"), texts.PodcastDescription) && ok;
    ok = writeText(QStringLiteral("PodcastURL"), texts.PodcastURL) && ok;
    ok = writeText(QStringLiteral("PodcastCopyright"), texts.PodcastCopyright) && ok;
    ok = writeText(QStringLiteral("PodcastFilename"), texts.PodcastFilename) && ok;
    ok = writeText(QStringLiteral("ItemURL"), texts.ItemURL) && ok;
    ok = writeText(QStringLiteral("ItemFileName"), texts.ItemFileName) && ok;
    return ok;
}

} // namespace orvale
