/*
 * Keeps the folder locations of a cart store, loads and saves its settings, checks at start-up
 * that it is usable, backs up its list files and searches the drives for an existing store.
 * LoadProfile fills the location table from the registry and then reads the settings file in
 * location 1; that read may lead to a backup, which walks the same table, so the table has to be
 * filled first. CheckSettings follows the same order when it takes over folders found by the drive
 * search. The alternate table overlays the locations in UniqueAudioLocations, while checks, backup
 * and saving use the stored locations.
 */
#include "cartbank/cCartbank.h"
#include "cartbank/CartbankDefaultDialogs.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/ModuleName.h"
#include "components/helpers/RegistryHelper.h"
#include "components/helpers/SystemInfoHelper.h"
#include "Common/General/DebugLog.h"
#include "Common/General/MissingStorage.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QChar>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <optional>

namespace orvale {

namespace {

// Walks up to this count go through AudioLocation, which gives an empty text past the end of the
// table. After SetNumberAudioLocations(5), locations 6 to 11 therefore read as not set instead of
// reaching outside the vector.
constexpr int kLocationCount = 11;   // the walks that always cover 11 locations
constexpr QChar kLineFeed(10);

// Message boxes of this library carry its own name as their title.
int showMessage(const QString& text, int style) {
    return platform::Ui().MsgBox(text, style, helpers::ModuleName());
}

// Paths are built as folder + "\name", so a stored folder must not end in a backslash. "C:\"
// becomes "C:", which still gives "C:\Carts1.LST". Just one is dropped: a text ending in two keeps
// one.
QString withoutOneTrailingBackslash(const QString& folder) {
    return folder.endsWith(QLatin1Char('\\')) ? folder.left(folder.size() - 1) : folder;
}

QString settingsFile(const QString& folder) { return folder + QStringLiteral("\\Cartbnk.ini"); }

// The location number is part of the file name, so locations 1 and 2 can share a folder and still
// have separate files, Carts1.LST and Carts2.LST.
QString listFileName(const QString& folder, int location) {
    return folder + QStringLiteral("\\Carts") + QString::number(location) + QStringLiteral(".LST");
}

} // namespace

iCartbankDialogs::~iCartbankDialogs() = default;

// Returned by reference so that the default can be replaced. The constructor copies the pointer,
// so a change reaches objects created afterwards and leaves existing ones with the dialogs they
// hold. It starts out null.
std::shared_ptr<iCartbankDialogs>& DefaultCartbankDialogs() {
    static std::shared_ptr<iCartbankDialogs> dialogs;
    return dialogs;
}

// The name is appended unchecked; an empty one gives a key that ends in "\Profiles\".
QString cCartbank::ProfileKey(const QString& profileName) {
    return QLatin1String(RegistryKey) + QStringLiteral("\\Profiles\\") + profileName;
}

cCartbank::cCartbank()
    : locations_(kLocationCount), alternates_(kLocationCount), dialogs_(DefaultCartbankDialogs()) {
    // Both tables must have their size by now, because LoadProfile reads as many registry values
    // as locations_ has entries.
    LoadProfile(QStringLiteral(".default"));
    profileName_.clear();
}

cCartbank::~cCartbank() = default;

// ---------------------------------------------------------------- locations

QString cCartbank::AudioLocation(int16_t Index) const {
    // Index is 1-based and the vector 0-based. The check comes before the subtraction, so 0 or a
    // negative number never turns into a huge size_t.
    if (Index < 1 || Index > static_cast<int>(locations_.size()))
        return {};
    return locations_[static_cast<size_t>(Index - 1)];
}

void cCartbank::SetAudioLocation(int16_t Index, const QString& Location) {
    if (Index < 1 || Index > static_cast<int>(locations_.size()))
        return;
    locations_[static_cast<size_t>(Index - 1)] = withoutOneTrailingBackslash(Location);
}

QString cCartbank::AlternateAudioLocation(int16_t Index) const {
    if (Index < 1 || Index > static_cast<int>(alternates_.size()))
        return {};
    return alternates_[static_cast<size_t>(Index - 1)];
}

void cCartbank::SetAlternateAudioLocation(int16_t Index, const QString& Location) {
    if (Index < 1 || Index > static_cast<int>(alternates_.size()))
        return;
    alternates_[static_cast<size_t>(Index - 1)] = withoutOneTrailingBackslash(Location);
}

int16_t cCartbank::NumberAudioLocations() const { return static_cast<int16_t>(locations_.size()); }

// A negative count is treated as 0. Both tables get the same size, so an index valid for one is
// valid for the other; entries added by growing are empty.
void cCartbank::SetNumberAudioLocations(int16_t Count) {
    const size_t size = Count > 0 ? static_cast<size_t>(Count) : 0;
    locations_.resize(size);
    alternates_.resize(size);
}

// An alternate wins as soon as it is not empty; setting an empty alternate brings the stored
// location back.
QString cCartbank::effectiveLocation(int index) const {
    const QString alternate = AlternateAudioLocation(static_cast<int16_t>(index));
    return alternate.isEmpty() ? AudioLocation(static_cast<int16_t>(index)) : alternate;
}

// Every entry is kept between two bars, and the search includes both bars, so "C:\A" is not
// mistaken for a part of "C:\AB". For the folders C:\A, c:\a and D:\B the text grows to
// "|C:\A|D:\B|". Locations that are not set add one empty entry between them.
QString cCartbank::UniqueAudioLocations() const {
    QString unique = QStringLiteral("|");
    for (int i = 1; i <= kLocationCount; ++i) {
        const QString folder = effectiveLocation(i);
        if (!unique.contains(QLatin1Char('|') + folder + QLatin1Char('|'), Qt::CaseInsensitive))
            unique += folder + QLatin1Char('|');
    }
    // Takes off the first and the last bar. With no location set the text is "||", and the result
    // is empty.
    return unique.mid(1, unique.size() - 2);
}

// ------------------------------------------------------------------ profile

void cCartbank::LoadProfile(const QString& ProfileName) {
    if (ProfileName.isEmpty())
        return;
    const QString key = ProfileKey(ProfileName);
    {
        // The locations are read as one state of the registry.
        const platform::RegistryStore::ReadHold hold(platform::RegistryStore::Machine());
        // Each entry is overwritten; the empty default passed here clears a location left over
        // from the profile loaded before. Alternates are not touched.
        for (size_t n = 0; n < locations_.size(); ++n)
            locations_[n] = helpers::Registry().ReadRegistryString(
                helpers::HKEY_LOCAL_MACHINE, key, QStringLiteral("AudioLocation") + QString::number(n + 1), QString());
    }
    // The name is taken over even if the settings cannot be read. When location 1 is empty or its
    // folder is missing, GetCartbankSettings returns early and the settings fields keep their
    // previous values.
    profileName_ = ProfileName;
    GetCartbankSettings(AudioLocation(1));
}

void cCartbank::SaveProfile(const QString& ProfileName) {
    // An empty name is not refused: the values then go to the Profiles key itself.
    const QString key = ProfileKey(ProfileName);
    // A failed write is logged and the loop goes on with the next location, so a profile can end
    // up partly written. The caller gets no result, and the profile name changes in either case.
    for (size_t n = 0; n < locations_.size(); ++n) {
        const QString name = QStringLiteral("AudioLocation") + QString::number(n + 1);
        if (!helpers::Registry().WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, key, name, locations_[n]))
            WriteDebugLog(QStringLiteral("cCartbank.SaveProfile: could not write ") + key + QLatin1Char('\\') + name, 1);
    }
    profileName_ = ProfileName;
}

// ----------------------------------------------------------------- dialogs

bool cCartbank::createMissingLocation(const QString& folder) const {
    if (helpers::Files().MakeFolder(folder, true))
        return true;
    showMessage(QStringLiteral("The Audio Location '") + folder + QStringLiteral("' could not be created"),
                platform::mb::Exclamation);
    return false;
}

bool cCartbank::DisplayAudioLocations() {
    // Without a dialog there is nobody to confirm anything: as if cancelled.
    if (!dialogs_) {
        WriteDebugLog(QStringLiteral("cCartbank.DisplayAudioLocations: no cart location dialog"), 1);
        return false;
    }
    // The dialog returns true for cancelled, so true here leads to false.
    if (dialogs_->ShowAudioLocations(*this))
        return false;
    if (!AutoCreateLocations)
        return true;
    // Locations that are not set are skipped here, whereas CheckSettings fails on them. The walk
    // ends at the first folder that cannot be made; folders made before it stay.
    for (int16_t n = 1; n <= NumberAudioLocations(); ++n) {
        const QString folder = AudioLocation(n);
        if (!folder.isEmpty() && !helpers::Files().FolderExists(folder) && !createMissingLocation(folder))
            return false;
    }
    return true;
}

bool cCartbank::DisplaySettings() {
    if (dialogs_)
        dialogs_->ShowSettings(*this);
    else
        WriteDebugLog(QStringLiteral("cCartbank.DisplaySettings: no settings dialog"), 1);
    return true;
}

// ------------------------------------------------------------ start-up check

QString cCartbank::MissingStorage() const {
    // Folders are checked before the files in them, so that an absent share is reported as the
    // missing folder and not as a missing settings or list file.
    for (int16_t i = 1; i <= kLocationCount; ++i) {
        const QString folder = AudioLocation(i);
        if (folder.isEmpty()) continue;
        const QString absence = FolderAbsence(folder);
        if (!absence.isEmpty())
            return MissingStorageText(QStringLiteral("the Cartbank location ") + QString::number(i), folder, absence);
    }
    const QString first = AudioLocation(1);
    // Without location 1 there is no settings file to look for, and the list files are not checked
    // either.
    if (first.isEmpty()) return {};
    const QString settings = settingsFile(first);
    if (const QString absence = FileAbsence(settings); !absence.isEmpty())
        return MissingStorageText(QStringLiteral("the Cartbank settings file"), settings, absence);
    // Location 11 holds every cart above 10000.
    const int32_t carts = std::max<int32_t>(NumberCarts, 1);
    // Each of the first ten locations covers 1000 carts, rounded up: 1000 carts give 1, 1001 give
    // 2, and 9999 or 10000 give 10. From 10001 on it is 11. The lower bound of 1 above keeps the
    // list of location 1 in the check even when NumberCarts is 0 or negative.
    const int last = carts > 10 * 1000 ? kLocationCount : (carts + 999) / 1000;
    for (int16_t i = 1; i <= last; ++i) {
        const QString folder = AudioLocation(i);
        if (folder.isEmpty()) continue;
        const QString list = listFileName(folder, i);
        if (const QString absence = FileAbsence(list); !absence.isEmpty())
            return MissingStorageText(QStringLiteral("the Cartbank list file"), list, absence);
    }
    return {};
}

enCheckSettings cCartbank::CheckSettings() {
    // This branch shows no message and makes no folder. MissingStorage passes over locations that
    // are not set, so they have to be refused here first.
    if (Unattended) {
        for (int16_t i = 1; i <= kLocationCount; ++i)
            if (AudioLocation(i).isEmpty()) return cstFailed;
        return MissingStorage().isEmpty() ? cstOK : cstFailed;
    }
    bool allUsable = true;
    // Stops at the first unusable location, so at most one "could not be created" message appears.
    // Where folders are created automatically, existence is still tested after the creation.
    for (int16_t i = 1; i <= kLocationCount && allUsable; ++i) {
        const QString folder = AudioLocation(i);
        if (folder.isEmpty())
            allUsable = false;
        else if (AutoCreateLocations && !createMissingLocation(folder))
            allUsable = false;
        else if (!helpers::Files().FolderExists(folder))
            allUsable = false;
    }
    if (allUsable)
        return cstOK;

    if (showMessage(QStringLiteral("Do you want to automatically search for an existing Cartbank?"),
                    platform::mb::Question | platform::mb::YesNo) != platform::mb::Yes)
        return cstFailed;

    bool isNetwork = false;
    std::vector<QString> found;
    if (!LookForAudioLocations(isNetwork, found)) {
        showMessage(QStringLiteral("No existing Cartbank could be found - you will have to manually set the "
                                   "Cartbank Locations"),
                    platform::mb::Information);
        return cstFailed;
    }
    // The search returns one entry per table location, which can be fewer than 11. The loops below
    // index 11 entries, so the rest is filled up with empty texts.
    found.resize(std::max<size_t>(found.size(), kLocationCount));
    // The fill below copies from the entry before, so it needs a first folder to start from;
    // location 1 is also where the settings file is read.
    if (found[0].isEmpty())
        return cstFailed;

    // A location without a list file of its own shares the folder before it.
    for (size_t j = 1; j < kLocationCount; ++j) {
        if (found[j].isEmpty())
            found[j] = found[j - 1];
    }

    const QString indent(5, QLatin1Char(' '));
    QString list = indent + found[0];
    for (size_t j = 1; j < kLocationCount; ++j) {
        // Shortens the message only; found keeps all its entries for the assignment below.
        if (!list.contains(found[j], Qt::CaseSensitive))
            list += kLineFeed + indent + found[j];
    }
    const QString twoLines = QString(2, kLineFeed);
    if (showMessage(QStringLiteral("An Cartbank has been found in: ") + twoLines + list + twoLines +
                        QStringLiteral("Do you want to use this information?"),
                    platform::mb::Question | platform::mb::YesNo) != platform::mb::Yes)
        return cstFailed;

    // The table may have been resized to fewer than 11 entries, hence the second bound. Nothing is
    // written to the registry here, so the new locations last only as long as this object unless
    // SaveProfile follows.
    for (size_t j = 0; j < kLocationCount && j < locations_.size(); ++j)
        locations_[j] = withoutOneTrailingBackslash(found[j]);
    // The settings fields still belong to the old location 1 and are read again from the new one.
    // This must come after the assignment, because a version upgrade backs up the folders in
    // locations_.
    GetCartbankSettings(AudioLocation(1));
    return cstDiscovered;
}

// ------------------------------------------------------------------ backup

namespace {

// Copies a location's list file into its backup folder with the progress
// display.  The copy is written to a temporary file in the location's own
// folder and renamed into the backup folder: every open of the store tidies
// the location folders of temporary files a killed run left, and nothing
// tidies the backup folders.
bool copyIntoBackup(const QString& listFile, const QString& backupFolder, const QString& location,
                    const QString& caption) {
    auto& ui = platform::Ui();
    ui.Progress(0, caption);
    // The existence test comes first, so a list file that has vanished since the caller looked
    // counts as a failed copy.
    const bool copied = platform::fs::FileExists(listFile) && platform::fs::CopyFile(listFile, backupFolder, location);
    if (copied) ui.Progress(100, caption);
    // Sent after success and failure alike; 100 is reported only for a finished copy.
    ui.Progress(-1, {});
    return copied;
}

} // namespace

bool cCartbank::BackupCartbank(bool bForceBackup) { return BackupCartbank(bForceBackup, platform::vb::Now()); }

bool cCartbank::BackupCartbank(bool bForceBackup, double when) {
    // Formed once before the loop, so a run that passes into the next minute still uses one folder
    // name for all locations. Hours and minutes are joined by "-" because Windows file names
    // cannot contain a colon.
    const QString stamp = platform::vb::FormatDate(when, QStringLiteral("yyyy-mm-dd hh-nn"));
    // The backup folder each location's "Backups" folder gets in this run, so
    // that locations sharing a folder fill the same backup.
    QMap<QString, QString> chosen;
    const auto& files = helpers::Files();
    for (int16_t i = 1; i <= NumberAudioLocations(); ++i) {
        const QString location = AudioLocation(i);
        // A location without a list file has nothing to save and is no failure; not even a
        // "Backups" folder is made for it.
        if (location.isEmpty() || !files.FileExists(listFileName(location, i)))
            continue;
        const QString backups = location + QStringLiteral("\\Backups");
        // The first failure ends the run with false; copies already made for earlier locations
        // stay in place.
        if (!files.FolderExists(backups) && !files.MakeFolder(backups, true)) {
            WriteDebugLog(QStringLiteral("cCartbank.BackupCartbank: could not create ") + backups, 1);
            return false;
        }
        // Upper case makes "D:\Carts" and "d:\carts" one key, so both fill the same backup folder.
        const QString chosenKey = backups.toUpper();
        QString target = chosen.value(chosenKey);
        if (target.isEmpty()) {
            target = backups + QLatin1Char('\\') + stamp;
            // A forced backup never overwrites one made earlier in the same
            // minute: it goes to a folder of its own.
            for (int suffix = 2; bForceBackup && files.FolderExists(target); ++suffix)
                target = backups + QLatin1Char('\\') + stamp + QStringLiteral(" (") + QString::number(suffix) + QLatin1Char(')');
            chosen.insert(chosenKey, target);
        }
        if (!files.FolderExists(target) && !files.MakeFolder(target, true)) {
            WriteDebugLog(QStringLiteral("cCartbank.BackupCartbank: could not create ") + target, 1);
            return false;
        }
        // An unforced run reuses the folder of the same minute and keeps a list copy already in
        // it, adding only those that are absent.
        if (files.FileExists(listFileName(target, i)) && !bForceBackup)
            continue;
        if (!copyIntoBackup(listFileName(location, i), target, location,
                            QStringLiteral("Backing up Cart Bank lists - Part ") + QString::number(i))) {
            WriteDebugLog(QStringLiteral("cCartbank.BackupCartbank: could not copy ") + listFileName(location, i) +
                              QStringLiteral(" to ") + target, 1);
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------ settings file

namespace {

const QString kSectionCartbank = QStringLiteral("Cartbank");
const QString kSectionCartChunk = QStringLiteral("CartChunk");
const QString kSectionCDRipping = QStringLiteral("CDRipping");
const QString kSectionCDDB = QStringLiteral("CDDB");

using platform::ini::IniDocument;

// The fields are 16 bits wide, so a larger number is held at the nearest limit and logged: 40000
// becomes 32767. A plain cast would wrap it to a negative value. Numbers other than 0 and 1 pass
// unchanged, which NormaliseAudioPercent relies on.
int16_t readFlag(const QString& section, const QString& key, int16_t defaultValue, const IniDocument& settings) {
    const int32_t value = settings.Number(section, key, defaultValue);
    const int32_t held = std::clamp<int32_t>(value, INT16_MIN, INT16_MAX);
    if (held != value)
        WriteDebugLog(QStringLiteral("cCartbank: ") + section + QLatin1Char('.') + key + QStringLiteral("=") +
                          QString::number(value) + QStringLiteral(" does not fit; taken as ") + QString::number(held),
                      1);
    return static_cast<int16_t>(held);
}

// A colour key: "&H" hex or decimal, read as the number at its start and
// kept as its 32-bit pattern; nullopt for a number no colour can hold.
std::optional<int32_t> readColour(const QString& key, const QString& defaultText, const IniDocument& settings) {
    const double value = std::trunc(platform::vb::Val(settings.Text(kSectionCartbank, key, defaultText)));
    // The range is tested before the cast, since converting a double outside the target range is
    // undefined in C++. Going through uint32_t keeps the bits: 2147483663 (&H8000000F) is stored
    // as -2147483633. The same colour written as that negative number ends in the same value
    // through the branch below.
    if (value >= 0.0 && value <= 4294967295.0)
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    if (value < 0.0 && value >= -2147483648.0)
        return static_cast<int32_t>(value);
    WriteDebugLog(QStringLiteral("cCartbank: ") + key + QStringLiteral(" is not a colour; kept as it was"), 1);
    return std::nullopt;
}

} // namespace

// On false no settings field has been changed. On true the file itself may have been absent or the
// upgrade may have failed; keys that are not there then take the defaults given in the two read
// methods.
bool cCartbank::GetCartbankSettings(const QString& CartbankLocation) {
    if (CartbankLocation.isEmpty() || !helpers::Files().FolderExists(CartbankLocation))
        return false;
    // The file is read once for all its keys, and again only after the
    // version mark was written into it.
    const QString file = settingsFile(CartbankLocation);
    IniDocument settings = IniDocument::LoadOrEmpty(file);
    readSettingsBeforeVersion(settings);
    // The settings are loaded again only when the mark was written. After a failed upgrade the
    // rest is read from the document already in memory.
    if (upgradeVersion(settings, file))
        settings = IniDocument::LoadOrEmpty(file);
    readSettingsAfterVersion(settings);
    return true;
}

void cCartbank::readSettingsBeforeVersion(const IniDocument& settings) {
    NumberCarts = settings.Number(kSectionCartbank, QStringLiteral("NoCarts"), 9999);
    PictureFileExtension = settings.Text(kSectionCartbank, QStringLiteral("PictureFileExtension"), QStringLiteral("JPG"));
    AllowAudioFileLinking = readFlag(kSectionCartbank, QStringLiteral("AllowAudioFileLinking"), 0, settings);
    UseIndividualCartListFiles = readFlag(kSectionCartbank, QStringLiteral("UseIndividualCartListFiles"), 0, settings);
    StoreCopyrightInformationInCartChunk = readFlag(kSectionCartChunk, QStringLiteral("UseCopyrightInCartChunk"), 0, settings);
}

// A store below the current version is backed up and then marked current.
// The mark is set only once the backup is safe: a store must never be
// upgraded without its copy.  True when the mark was written.
bool cCartbank::upgradeVersion(const IniDocument& settings, const QString& file) {
    // In an unattended run an absent settings file must stay absent, and writing the mark would
    // create it.
    if (Unattended && !FileAbsence(file).isEmpty()) return false;
    const QString version = settings.Text(kSectionCartbank, QStringLiteral("Version"), QStringLiteral("0.0"));
    // Both sides are float, so the text "2.6" rounds to the same value as the constant and counts
    // as current. A file without the key reads as "0.0" and is upgraded.
    if (static_cast<float>(platform::vb::Val(version)) >= CurrentCartbankVersion)
        return false;
    // Backs up the folders in locations_, not the folder of the file passed in, so callers set the
    // locations first. After a failure the old version stays in the file, and the next load tries
    // again.
    if (!BackupCartbank(false)) {
        WriteDebugLog(QStringLiteral("cCartbank.GetCartbankSettings: the backup of the Cartbank lists failed; ") +
                          file + QStringLiteral(" stays at version ") + version,
                      1);
        return false;
    }
    // This text has to match CurrentCartbankVersion. If only the constant were raised, each load
    // would find the store too old, back it up and mark it again.
    if (!platform::ini::WritePrivateProfileString(kSectionCartbank, QStringLiteral("Version"), QStringLiteral("2.6"), file)) {
        WriteDebugLog(QStringLiteral("cCartbank.GetCartbankSettings: could not write the version into ") + file, 1);
        return false;
    }
    return true;
}

void cCartbank::readSettingsAfterVersion(const IniDocument& settings) {
    // A value that is no colour leaves the field as it is, which is not the same as a missing key:
    // that one gives the default text passed here.
    if (const auto colour = readColour(QStringLiteral("NewCartBackColour"), QStringLiteral("&H8000000F"), settings))
        NewCartBackColour = *colour;
    if (const auto colour = readColour(QStringLiteral("NewCartForeColour"), QStringLiteral("&H80000012"), settings))
        NewCartForeColour = *colour;
    CDRipAskBeforeProcess = readFlag(kSectionCDRipping, QStringLiteral("AskBeforeProcess"), 0, settings);
    CDRipNormalisePercent = readFlag(kSectionCDRipping, QStringLiteral("NormaliseAudioPercent"), 63, settings);
    CDRipAutoTop = readFlag(kSectionCDRipping, QStringLiteral("AutoTopAudio"), 0, settings);
    CDDBEnabled = readFlag(kSectionCDDB, QStringLiteral("AllowCDDB"), 0, settings);
    CDDBServer = settings.Text(kSectionCDDB, QStringLiteral("ServerAddress"), QLatin1String(DefaultCDDBServer));
    CDDBEmailAddress = settings.Text(kSectionCDDB, QStringLiteral("EmailAddress"), QString());
    CDDBAllowSubmit = readFlag(kSectionCDDB, QStringLiteral("AllowSubmit"), 0, settings);
}

bool cCartbank::SaveCartbankSettings(const QString& CartbankLocation) {
    const QString file = settingsFile(CartbankLocation);
    // One rewrite of the whole file: either every key is stored or none.
    std::optional<platform::ini::IniDocument> document = platform::ini::IniDocument::Load(file);
    // A file that exists but cannot be read is refused, because starting from an empty document
    // would replace it and lose keys not set below, such as Version. Only when there is no file
    // does a new document begin. It carries no Version key, so the next GetCartbankSettings treats
    // the store as 0.0 and backs it up.
    if (!document) {
        if (helpers::Files().FileExists(file)) {
            WriteDebugLog(QStringLiteral("cCartbank.SaveCartbankSettings: could not read ") + file, 1);
            return false;
        }
        document.emplace();
    }
    const auto number = [](int32_t value) { return QString::number(value); };
    document->SetValue(kSectionCartbank, QStringLiteral("NoCarts"), number(NumberCarts));
    document->SetValue(kSectionCartbank, QStringLiteral("PictureFileExtension"), PictureFileExtension);
    document->SetValue(kSectionCartbank, QStringLiteral("AllowAudioFileLinking"), number(AllowAudioFileLinking));
    document->SetValue(kSectionCartbank, QStringLiteral("UseIndividualCartListFiles"), number(UseIndividualCartListFiles));
    document->SetValue(kSectionCartChunk, QStringLiteral("UseCopyrightInCartChunk"),
                       number(StoreCopyrightInformationInCartChunk));
    document->SetValue(kSectionCDRipping, QStringLiteral("AskBeforeProcess"), number(CDRipAskBeforeProcess));
    document->SetValue(kSectionCDRipping, QStringLiteral("NormaliseAudioPercent"), number(CDRipNormalisePercent));
    document->SetValue(kSectionCDRipping, QStringLiteral("AutoTopAudio"), number(CDRipAutoTop));
    document->SetValue(kSectionCDDB, QStringLiteral("AllowCDDB"), number(CDDBEnabled));
    document->SetValue(kSectionCDDB, QStringLiteral("ServerAddress"), CDDBServer);
    document->SetValue(kSectionCDDB, QStringLiteral("EmailAddress"), CDDBEmailAddress);
    document->SetValue(kSectionCDDB, QStringLiteral("AllowSubmit"), number(CDDBAllowSubmit));
    if (!document->Save(file)) {
        WriteDebugLog(QStringLiteral("cCartbank.SaveCartbankSettings: could not write ") + file, 1);
        return false;
    }
    return true;
}

// ------------------------------------------------------------- drive search

bool cCartbank::LookForAudioLocations(bool& IsNetwork, std::vector<QString>& audLocation) const {
    IsNetwork = false;
    const int count = NumberAudioLocations();
    // Clears whatever the caller passed in and sizes the result to the location table, so that
    // index k - 1 below is valid.
    audLocation.assign(static_cast<size_t>(count), QString());

    // Local drives (fixed, then CD-ROM) in upper case, then network drives in
    // lower case: the case of the letter tells a network find apart.
    const auto& info = helpers::SystemInfo();
    const QString letters = (info.DriveLetters(helpers::DRIVE_FIXED) + info.DriveLetters(helpers::DRIVE_CDROM)).toUpper() +
                            info.DriveLetters(helpers::DRIVE_REMOTE).toLower();
    // With the five suffixes below this makes 20 folders per location on each drive, or 220 list
    // file lookups per drive for 11 locations. The empty prefix and suffix together stand for the
    // root: "D:" gives "D:\Carts3.LST".
    static const QString prefixes[] = {QString(), QStringLiteral("\\Data"), QStringLiteral("\\Orvale"),
                                       QStringLiteral("\\Halvern")};
    bool found = false;
    for (const QChar letter : letters) {
        for (int k = 1; k <= count; ++k) {
            const QString suffixes[] = {QString(), QStringLiteral("\\CartBank"),
                                        QStringLiteral("\\CartBank\\Audio") + QString::number(k),
                                        QStringLiteral("\\Audio"),
                                        QStringLiteral("\\Audio\\Audio") + QString::number(k)};
            for (const QString& prefix : prefixes) {
                for (const QString& suffix : suffixes) {
                    // Paths keep the case they are built with: Linux folders are
                    // case-sensitive, and the list file itself is matched in any case.
                    const QString folder = QString(letter) + QLatin1Char(':') + prefix + suffix;
                    // An empty list file does not count as a find.
                    if (helpers::Files().FileLength(listFileName(folder, k)) <= 0)
                        continue;
                    // Drive letters differ from their lower case form unless they came from the
                    // network part of the list.
                    if (letter == letter.toLower())
                        IsNetwork = true;
                    // A later find replaces an earlier one, so the search order decides. Network
                    // drives come last and win over local ones; on one drive, Carts3.LST in both
                    // D:\CartBank and D:\Data\Audio leaves the second as location 3. Each location
                    // is decided separately, so the result can mix drives.
                    audLocation[static_cast<size_t>(k - 1)] = folder;
                    found = true;
                }
            }
        }
    }
    return found;
}

} // namespace orvale
