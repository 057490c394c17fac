// cartbank/cCartbank.h
// Where the Cartbank of one workstation profile lives and how the store is set
// up: the 11 cart locations kept per profile in the registry, run-time
// alternate locations, the store-wide settings file "Cartbnk.ini" in the first
// location, backups of the information list files, the search of the drives
// for an existing store and the check every program runs at start-up.
#pragma once
#include "cartbank/export.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale::platform::ini {
class IniDocument;
}

namespace orvale {

// Result of the start-up check of the cart locations (and of the engine
// root's settings check).
enum enCheckSettings : int32_t {
    cstFailed = 1,       // locations unusable: the caller shows the cart location dialog
    cstOK = 2,           // all 11 locations are set and their folders exist
    cstDiscovered = 3,   // locations replaced by those found on the drives: the caller saves the profile
};

class cCartbank;

// The two dialogs of the cart store.  Every cCartbank starts with the
// library's forms; a caller (or a test) hands one object its own.
class HVCARTBANK2_EXPORT iCartbankDialogs {
public:
    virtual ~iCartbankDialogs();
    // Shows the cart location dialog for `cartbank` modally; true when the
    // user cancelled it.
    virtual bool ShowAudioLocations(cCartbank& cartbank) = 0;
    // Shows the store-wide settings dialog for `cartbank` modally.
    virtual void ShowSettings(cCartbank& cartbank) = 0;
};

// The library's forms as the cart store's dialogs: what every new cCartbank
// shows.  They keep no state.
HVCARTBANK2_EXPORT std::shared_ptr<iCartbankDialogs> CartbankFormDialogs();

class HVCARTBANK2_EXPORT cCartbank {
public:
    static constexpr char ClassId[] = "{1B56FBA1-5312-471F-9A79-E01F0F441CAA}";
    static constexpr char InterfaceId[] = "{ADE79C87-DC51-46B6-A6F2-0E425CF2F77D}";

    // The registry key under which every profile's Cartbank settings lie
    // (HKEY_LOCAL_MACHINE), and the key of one profile.
    static constexpr char RegistryKey[] = "SOFTWARE\\Halvern\\Cartbank";
    static QString ProfileKey(const QString& profileName);

    // The CD title lookup server the settings file names when it names none;
    // also the first server the store-wide settings dialog offers.
    static constexpr char DefaultCDDBServer[] = "gnudb.gnudb.org";
    static constexpr float CurrentCartbankVersion = 2.6f;

    // Loads the profile ".default" and then forgets its name.
    cCartbank();
    ~cCartbank();
    cCartbank(const cCartbank&) = delete;
    cCartbank& operator=(const cCartbank&) = delete;

    // Store-wide settings, in interface order (read from and written to "Cartbnk.ini").
    int32_t NumberCarts = 9999;
    int16_t UseIndividualCartListFiles = 0;
    int32_t NewCartBackColour = static_cast<int32_t>(0x8000000F);   // button face
    int32_t NewCartForeColour = static_cast<int32_t>(0x80000012);   // button text
    QString PictureFileExtension;
    int16_t AllowAudioFileLinking = 0;
    int16_t StoreCopyrightInformationInCartChunk = 0;
    float CartbankVersion = 0.0f;   // carried for callers; never set here
    int16_t CDRipAskBeforeProcess = 0;
    int16_t CDRipNormalisePercent = 0;
    int16_t CDRipAutoTop = 0;
    int16_t CDDBEnabled = 0;
    QString CDDBServer;
    QString CDDBEmailAddress;
    int16_t CDDBAllowSubmit = 0;

    // Location `Index` (1 to NumberAudioLocations); outside that range the
    // get gives an empty text and the let does nothing.  The let drops one
    // trailing "\".
    QString AudioLocation(int16_t Index) const;
    void SetAudioLocation(int16_t Index, const QString& Location);
    int16_t NumberAudioLocations() const;
    // Resizes the location and alternate tables, keeping what remains.
    void SetNumberAudioLocations(int16_t Count);

    // Reads the profile's locations from the registry, then the settings
    // file of location 1.  An empty name does nothing.
    void LoadProfile(const QString& ProfileName);
    // Writes the profile's locations to the registry.
    void SaveProfile(const QString& ProfileName);
    QString ProfileName() const { return profileName_; }

    // Reads "Cartbnk.ini" of that folder; false when the folder is missing.
    // A store below version 2.6 is backed up and then marked 2.6.
    bool GetCartbankSettings(const QString& CartbankLocation);
    // Copies the information list files into "<location>\Backups\<yyyy-mm-dd hh-nn>";
    // false when a folder or a copy failed.  `when` (a date value) names the
    // backup folder; the other form takes the current time.
    bool BackupCartbank(bool bForceBackup);
    bool BackupCartbank(bool bForceBackup, double when);
    // Writes the settings into "Cartbnk.ini" of that folder; false when the
    // file could not be written.
    bool SaveCartbankSettings(const QString& CartbankLocation);

    // Shows the cart location dialog; false when it was cancelled or a folder
    // could not be made.
    bool DisplayAudioLocations();
    // Start-up check, with an offer to search the drives for a store.
    enCheckSettings CheckSettings();
    // Shows the store-wide settings dialog; always true.
    bool DisplaySettings();

    bool AutoCreateLocations = true;
    // An unattended run: nobody answers, and a share that is not mounted is
    // an empty folder.  Then nothing of the store is made (no location
    // folder, no settings file: a version mark goes only into a settings
    // file that is there), CheckSettings offers no search and passes only
    // when MissingStorage finds nothing missing.
    bool Unattended = false;
    // The first part of the store that is not there, as "<what> '<path>'
    // (<native path>): <the system's reason>": a location folder, the
    // settings file of location 1, or the list file of a location that holds
    // carts (1 to the one of NumberCarts); empty when all are there.  A
    // location that is not set is not named (the settings say so).
    QString MissingStorage() const;

    // The distinct effective folders (alternate first), separated by "|".
    QString UniqueAudioLocations() const;
    // Searches the drives for information list files.  audLocation gets one
    // entry per location (entry 0 is location 1), empty where none was found.
    bool LookForAudioLocations(bool& IsNetwork, std::vector<QString>& audLocation) const;

    // Run-time replacement of location `Index`; never stored.
    QString AlternateAudioLocation(int16_t Index) const;
    void SetAlternateAudioLocation(int16_t Index, const QString& Location);

    // The dialogs this object shows (the library's forms unless set; none
    // after setting a null one).
    std::shared_ptr<iCartbankDialogs> Dialogs() const { return dialogs_; }
    void SetDialogs(std::shared_ptr<iCartbankDialogs> dialogs) { dialogs_ = std::move(dialogs); }

private:
    QString effectiveLocation(int index) const;
    bool createMissingLocation(const QString& folder) const;
    void readSettingsBeforeVersion(const platform::ini::IniDocument& settings);
    bool upgradeVersion(const platform::ini::IniDocument& settings, const QString& file);
    void readSettingsAfterVersion(const platform::ini::IniDocument& settings);

    std::vector<QString> locations_;    // entry 0 is location 1
    std::vector<QString> alternates_;
    QString profileName_;
    std::shared_ptr<iCartbankDialogs> dialogs_;
};

} // namespace orvale
