// The station directory: users, their cart rights and settings right, the
// login of the current user, per-user settings and the station-wide event log.
// A local SQLite file in the station's shared data location, so every
// workstation of the station sees the same users and the same event log.
// Passwords are kept only as salted slow hashes; there is no built-in user.
#pragma once
#include "components/directory/UserPreferences.h"
#include "platform/export.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvale::components {

class DirectoryStore;

// The cart rights of one user: a number range list ("1-999,5000") of carts
// the user may edit (empty: every cart), and an overall right that is below 0
// when the user may edit no cart at all.
class ORVALE_VISIBLE CartPermissions {
public:
    CartPermissions(int32_t overallRight, QString cartRanges);
    bool CanEditCart(int32_t cartNumber) const;
    // The directory keeps edit rights only: every user may play every cart
    // unless a play range list is set ("" again: every cart).
    bool CanPlayCart(int32_t cartNumber) const;
    void SetPlayRanges(const QString& cartRanges);
    int32_t OverallCartRight() const { return overall_; }
    QString CartRanges() const { return ranges_; }
    // The carts the user may edit as a person reads them: "none", "all" or
    // the range list.
    QString CartsText() const;
    // True when the range text reads ("", "5", "1-999, 5000-5999").
    static bool IsValidRangeText(const QString& ranges);

private:
    int32_t overall_;
    QString ranges_;
    std::vector<std::pair<int64_t, int64_t>> parsed_;
    std::vector<std::pair<int64_t, int64_t>> playParsed_;
    bool playNone_ = false;
};

// What a user may do with one cart.
struct CartRights {
    bool Play = false;
    bool Edit = false;
};

// The logged-in user as the engine's controls and the cart store see it: the
// cart rights (play and edit, asked per cart), named permissions, the user's
// preferences (display modes, cart fonts, search history ...) and two
// events, PermissionsChanged and PreferencesChanged, that listeners hear
// with an application mask (bit 2: the engine's controls) and a name (empty:
// every permission or preference).
class ORVALE_VISIBLE DirectoryUser {
public:
    DirectoryUser(QString name, CartPermissions permissions, bool settingsRight);
    ~DirectoryUser();
    // Listeners and the preferences' change listener point at this object.
    DirectoryUser(const DirectoryUser&) = delete;
    DirectoryUser& operator=(const DirectoryUser&) = delete;

    // The application mask of the engine's controls in the two events.
    static constexpr int32_t kEngineControls = 2;

    QString Name() const { return name_; }
    const CartPermissions& Permissions() const { return permissions_; }
    // The user's rights on one cart.
    CartRights Permissions(int32_t cartNumber) const;
    // Replaces the cart rights; every listener hears PermissionsChanged with
    // an empty name.
    void SetPermissions(CartPermissions permissions);
    // The user's preferences; never null (in memory unless the directory
    // gave the user its stored settings).  A changed value is announced as
    // PreferencesChanged with the preference's name.
    std::shared_ptr<UserPreferences> Preferences() const { return preferences_; }
    void SetPreferences(std::shared_ptr<UserPreferences> preferences);
    bool SettingsRight() const { return settingsRight_; }
    // The two texts that name the user on what the user makes (a voice
    // link's lines): the user name and a free description, empty unless set.
    QString UserName() const { return name_; }
    QString UserDescription() const { return description_; }
    void SetUserDescription(const QString& description) { description_ = description; }

    // Named permissions beyond the cart rights ("SaveSharedPadRuns": the user
    // may save shared pad runs), compared without regard to case.  A change
    // is passed to every listener with application mask 2 and the name.
    static constexpr char SaveSharedPadRuns[] = "SaveSharedPadRuns";
    bool HasPermission(const QString& permissionName) const;
    void SetPermission(const QString& permissionName, bool granted);
    using PermissionsListener = std::function<void(int32_t applicationMask, const QString& permissionName)>;
    using PreferencesListener = std::function<void(int32_t applicationMask, const QString& preferenceName)>;
    // A listener stays until RemoveListener is given the number returned
    // (a listener may remove itself or another while it is called).
    int32_t OnPermissionsChanged(PermissionsListener listener);
    int32_t OnPreferencesChanged(PreferencesListener listener);
    void RemoveListener(int32_t listenerId);
    // Announces a change made elsewhere (the administration, another
    // workstation) to every listener.
    void RaisePermissionsChanged(int32_t applicationMask, const QString& permissionName);
    void RaisePreferencesChanged(int32_t applicationMask, const QString& preferenceName);

    // The user's preference store for carts the user made: the numbers handed
    // in, newest last.
    void AddPreferredCart(int32_t cartNumber) { preferredCarts_.push_back(cartNumber); }
    const std::vector<int32_t>& PreferredCarts() const { return preferredCarts_; }

private:
    QString name_;
    CartPermissions permissions_;
    bool settingsRight_;
    QString description_;
    QStringList namedPermissions_;
    void raise(bool permissions, int32_t applicationMask, const QString& name);
    struct Listener {
        bool permissions;   // PermissionsChanged, else PreferencesChanged
        std::function<void(int32_t, const QString&)> call;
    };
    std::map<int32_t, Listener> listeners_;
    int32_t nextListener_ = 1;
    std::vector<int32_t> preferredCarts_;
    std::shared_ptr<UserPreferences> preferences_;
};

struct ORVALE_VISIBLE DirectoryEvent {
    int64_t Id = 0;
    QString When;          // ISO 8601, local time
    int32_t ApplicationCode = 0;
    int32_t EventCode = 0;
    QString Title;
    QString Message;
    int32_t Result = 0;    // 1 succeeded, 0 failed
    QString Computer;
    QString User;
};

class ORVALE_VISIBLE DirectoryEventLog {
public:
    explicit DirectoryEventLog(std::shared_ptr<DirectoryStore> store);
    // Non-zero when the entry was written.
    int32_t AddEvent(int32_t applicationCode, int32_t eventCode, const QString& title,
                     const QString& message, int32_t result, int32_t reserved = 0);
    int32_t RegisterApplication(int32_t applicationCode, const QString& program);
    int32_t UnregisterApplication(int32_t applicationCode, const QString& program);
    // The newest `count` entries, oldest first.
    std::vector<DirectoryEvent> Events(int32_t count = 100) const;
    void SetUser(const QString& user) { user_ = user; }

private:
    std::shared_ptr<DirectoryStore> store_;
    QString user_;
};

class ORVALE_VISIBLE DirectoryObject {
public:
    DirectoryObject();
    ~DirectoryObject();

    void SetDebugLevel(int32_t level) { debugLevel_ = level; }
    // Where the directory's debug lines go (the owner's debug log); without
    // one they go to the Qt logging category "orvale.directory".
    using DebugSink = std::function<void(const QString& text, int32_t level)>;
    void SetDebugSink(DebugSink sink) { debugSink_ = std::move(sink); }
    void SetProfile(const QString& profileName) { profile_ = profileName; }
    void SetStartupOption(int32_t option) { startupOption_ = option; }
    // Where the directory file lies: the value "DirectoryFile" under
    // HKLM "Software\Halvern\Orvale v3\Directory" when set, else the
    // profile's data location + "\Directory.db".
    QString DirectoryFile() const;

    // 0 when the station's directory was opened (created when missing).
    int16_t OpenDefaultDirectory(bool flag);
    // Opens a directory file directly (tests, the command-line tool).
    int16_t OpenDirectoryFile(const QString& file);
    bool IsOpen() const;
    // False when the open file is readable by every user and could not be
    // made private; OpenNotices() then says why.
    bool IsFilePrivate() const { return filePrivate_; }
    QStringList OpenNotices() const { return openNotices_; }
    // 0 when a user is logged in.  The automatic login takes the directory
    // user named like the operating-system account; otherwise the user is
    // asked for a name and password through the UI service.
    int32_t Login(int32_t applicationCode, const QString& productName, bool autoLogin, int32_t reserved = 0);
    // Logs in the user a tool was started for ("/user=<name>"): at once when
    // the name is that of the operating-system account running the tool (an
    // unattended run under that account), otherwise only after the user's
    // own password, asked through the UI service when `mayAsk`.  0 when
    // logged in; non-zero for no such user, no answer or a wrong password
    // (nobody is logged in then).
    int32_t LoginNamed(int32_t applicationCode, const QString& productName, const QString& userName, bool mayAsk);
    void Logout();
    int32_t CloseDirectory();
    std::shared_ptr<DirectoryUser> CurrentUser() const { return currentUser_; }
    DirectoryEventLog* EventLog() const { return eventLog_.get(); }

    // Administration (the command-line tool).  Each change is written to the
    // event log (application code kDirectoryApplication) under the name of
    // the logged-in user or else the operating-system account; a password
    // never is.  User names with control characters are refused.
    bool AddUser(const QString& name, const QString& password, int32_t overallCartRight,
                 const QString& cartRanges, bool settingsRight, QString* error = nullptr);
    bool SetPassword(const QString& name, const QString& password, QString* error = nullptr);
    // Changes only the rights given; the others stay as they are.
    struct RightsChange {
        std::optional<int32_t> overallCartRight;
        std::optional<QString> cartRanges;
        std::optional<bool> settingsRight;
    };
    bool SetRights(const QString& name, const RightsChange& change, QString* error = nullptr);
    bool RemoveUser(const QString& name, QString* error = nullptr);
    // The event-log application code and event codes of the administration.
    static constexpr int32_t kDirectoryApplication = 1;
    enum AdminEvent : int32_t { evUserAdded = 1, evUserRemoved = 2, evRightsChanged = 3, evPasswordSet = 4 };
    QStringList UserNames() const;
    std::shared_ptr<DirectoryUser> FindUser(const QString& name) const;
    // Checks a password; false for an unknown user or a wrong password.
    bool CheckPassword(const QString& name, const QString& password) const;

    // Per-user settings of the logged-in user.
    std::optional<QString> UserSetting(const QString& key) const;
    bool SetUserSetting(const QString& key, const QString& value);

private:
    void Debug(const QString& text, int32_t level) const;
    void LogAdministration(int32_t eventCode, const QString& title, const QString& message);

    int32_t debugLevel_ = 0;
    DebugSink debugSink_;
    bool filePrivate_ = true;
    QStringList openNotices_;
    QString profile_;
    int32_t startupOption_ = 0;
    std::shared_ptr<DirectoryStore> store_;
    std::unique_ptr<DirectoryEventLog> eventLog_;
    std::shared_ptr<DirectoryUser> currentUser_;
};

} // namespace orvale::components
