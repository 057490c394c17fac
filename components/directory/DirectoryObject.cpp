/*
 * Keeps the station's users, cart rights and event log on top of a DirectoryStore that
 * DirectoryObject opens from a file path found in the registry. Logging in reads a stored user
 * record, checks it against the operating-system account name or a password hash, and turns it
 * into a DirectoryUser whose preferences read and write through the same store. The administration
 * methods check their input, change the stored record and then write an event log entry. Cart
 * rights are kept as range text, which CartPermissions parses once so that each per-cart question
 * is a walk over number pairs. An open directory is what a non-null store_ stands for, so the
 * methods that need the data test it first.
 */
#include "components/directory/DirectoryObject.h"
#include "components/directory/DirectoryStore.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"
#include "platform/UiService.h"
#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <sodium.h>

namespace orvale::components {
namespace {

// QtInfoMsg is the lowest level enabled by default, so the qCInfo lines written by Debug() show
// without extra logging rules.
Q_LOGGING_CATEGORY(lcDirectory, "orvale.directory", QtInfoMsg)

const QString kDirectoryKey = QStringLiteral("Software\\Halvern\\Orvale v3\\Directory");
// Ends in a backslash because DirectoryFile() appends the profile name directly.
const QString kProfilesKey = QStringLiteral("Software\\Halvern\\Orvale v3\\Profiles\\");

// Result codes of the open and login calls. kNoUser covers a cancelled dialog as well as, in
// LoginNamed(), a name that the store does not hold.
enum : int32_t { kOk = 0, kFailed = 1, kNoUser = 2, kNotOpen = 3 };

// A salted slow hash in libsodium's self-describing text form.
std::optional<QString> HashPassword(const QString& password) {
    // sodium_init() may be called repeatedly: it returns 1 when the library is already set up, and
    // only a negative value is a failure.
    if (sodium_init() < 0) return std::nullopt;
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The text written to the buffer carries its own salt and cost limits, so VerifyPassword()
    // needs nothing besides it and the password. The call can fail when the memory for the hash
    // cannot be had.
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return std::nullopt;
    }
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString& hash, const QString& password) {
    // An empty hash marks a user without a password. It matches no password at all, not even an
    // empty one.
    if (hash.isEmpty() || sodium_init() < 0) return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

std::shared_ptr<DirectoryUser> ToUser(const StoredUser& u) {
    return std::make_shared<DirectoryUser>(u.name, CartPermissions(u.overallCartRight, u.cartRanges),
                                           u.settingsRight);
}

// The logged-in user's preferences, kept in the directory's per-user settings.
std::shared_ptr<DirectoryUser> ToLoggedInUser(const StoredUser& u, const std::shared_ptr<DirectoryStore>& store) {
    // The two callbacks hold their own shared pointer to the store and a copy of the name. The
    // preferences therefore keep working after the StoredUser is gone, and they keep the store
    // object alive even after CloseDirectory() has dropped store_.
    auto user = ToUser(u);
    const QString name = u.name;
    user->SetPreferences(std::make_shared<UserPreferences>(
        [store, name](const QString& key) { return store->Setting(name, key); },
        [store, name](const QString& key, const QString& value) { return store->SetSetting(name, key, value); }));
    return user;
}

// The error pointer is optional. Callers use this in a comma expression, "return SetError(...),
// false", to set the text and return false in one statement.
void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

// A user name is one line of visible text: no tab, line break or other
// control character (they would break the listings and the event log).
bool HasControlCharacter(const QString& name) {
    // Other_Format adds the invisible characters that are not controls, such as zero-width joiners
    // and text direction marks, which would make two different names look alike.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return true;
    return false;
}

QString RightsText(const StoredUser& u) {
    // The number fills %1 first, then both texts go in with one arg() call. An overall right of 1
    // with ranges "1-999" and the settings right gives "overall 1, carts 1-999, settings yes".
    return QStringLiteral("overall %1, carts %2, settings %3")
        .arg(u.overallCartRight)
        .arg(CartPermissions(u.overallCartRight, u.cartRanges).CartsText(),
             u.settingsRight ? QStringLiteral("yes") : QStringLiteral("no"));
}

// Parses "1-999, 5000" into inclusive ranges; nullopt when it does not read.
std::optional<std::vector<std::pair<int64_t, int64_t>>> ParseRanges(const QString& text) {
    // Empty text, or text of only commas and blanks, yields an empty list and not nullopt. Callers
    // must keep the two apart: an empty list means no limit, nullopt means the text is unreadable.
    std::vector<std::pair<int64_t, int64_t>> ranges;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part.isEmpty()) continue;
        // The search starts at the second character so that a leading minus is read as a sign:
        // "-5" is the single number -5, and "-5-10" runs from -5 to 10.
        const qsizetype dash = part.indexOf(QLatin1Char('-'), 1);
        bool ok1 = false, ok2 = false;
        // For "1-999" the dash is at 1, so low is 1 and high is 999. For "5000" there is no dash
        // and both ends become 5000.
        const int64_t low = (dash < 0 ? part : part.left(dash)).trimmed().toLongLong(&ok1);
        const int64_t high = dash < 0 ? low : part.mid(dash + 1).trimmed().toLongLong(&ok2);
        // One bad part rejects the whole list, so "1-999, 9-5" and "1-" both give nullopt and not
        // a shortened list.
        if (!ok1 || (dash >= 0 && !ok2) || high < low) return std::nullopt;
        ranges.emplace_back(low, high);
    }
    return ranges;
}

} // namespace

// Parses the member and not the parameter, which has already been moved from. The text is kept as
// given for CartRanges(), even when it does not parse. The overall right must then drop to -1,
// because the empty parsed_ left behind would otherwise mean every cart.
CartPermissions::CartPermissions(int32_t overallRight, QString cartRanges)
    : overall_(overallRight), ranges_(std::move(cartRanges)) {
    if (auto parsed = ParseRanges(ranges_)) parsed_ = std::move(*parsed);
    else overall_ = -1;   // an unreadable range list grants nothing
}

bool CartPermissions::CanEditCart(int32_t cartNumber) const {
    // The overall right is tested before the ranges: below 0 it wins over any range list,
    // including the empty one that otherwise allows every cart.
    if (overall_ < 0) return false;
    if (parsed_.empty()) return true;
    for (const auto& [low, high] : parsed_) {
        if (cartNumber >= low && cartNumber <= high) return true;
    }
    return false;
}

bool CartPermissions::CanPlayCart(int32_t cartNumber) const {
    // playNone_ is needed because an unreadable play list also leaves playParsed_ empty, which on
    // its own means every cart. The overall edit right plays no part here.
    if (playNone_) return false;
    if (playParsed_.empty()) return true;
    for (const auto& [low, high] : playParsed_) {
        if (cartNumber >= low && cartNumber <= high) return true;
    }
    return false;
}

// Both fields are set on each call, so a readable list given later lifts the block left by an
// unreadable one.
void CartPermissions::SetPlayRanges(const QString& cartRanges) {
    auto parsed = ParseRanges(cartRanges);
    playNone_ = !parsed.has_value();   // an unreadable list grants nothing
    playParsed_ = parsed ? std::move(*parsed) : decltype(playParsed_){};
}

QString CartPermissions::CartsText() const {
    if (overall_ < 0) return QStringLiteral("none");
    return parsed_.empty() ? QStringLiteral("all") : ranges_;
}

bool CartPermissions::IsValidRangeText(const QString& ranges) { return ParseRanges(ranges).has_value(); }

DirectoryUser::DirectoryUser(QString name, CartPermissions permissions, bool settingsRight)
    : name_(std::move(name)), permissions_(std::move(permissions)), settingsRight_(settingsRight) {
    // Installs an in-memory preference set, so that preferences_ is never null. The destructor
    // relies on this.
    SetPreferences(nullptr);
}

DirectoryUser::~DirectoryUser() {
    // Whoever still holds the preferences must not reach this user.
    preferences_->SetChangeListener({});
}

CartRights DirectoryUser::Permissions(int32_t cartNumber) const {
    return {permissions_.CanPlayCart(cartNumber), permissions_.CanEditCart(cartNumber)};
}

void DirectoryUser::SetPermissions(CartPermissions permissions) {
    // The new rights are in place before the event goes out, so a listener that asks for them gets
    // the new ones.
    permissions_ = std::move(permissions);
    raise(true, kEngineControls, QString());
}

void DirectoryUser::SetPreferences(std::shared_ptr<UserPreferences> preferences) {
    // The old preferences may still be held elsewhere, so they are detached first; otherwise their
    // later changes would still be announced through this user. The pointer is null only on the
    // first call, from the constructor. The swap itself raises no event.
    if (preferences_) preferences_->SetChangeListener({});
    preferences_ = preferences ? std::move(preferences) : std::make_shared<UserPreferences>();
    preferences_->SetChangeListener([this](const QString& name) { raise(false, kEngineControls, name); });
}

int32_t DirectoryUser::OnPermissionsChanged(PermissionsListener listener) {
    // Both kinds of listener share one map and one counter, so RemoveListener() needs only the
    // number. Numbers start at 1 and are not handed out again, so a stale one cannot remove a
    // newer listener.
    listeners_[nextListener_] = {true, std::move(listener)};
    return nextListener_++;
}

int32_t DirectoryUser::OnPreferencesChanged(PreferencesListener listener) {
    listeners_[nextListener_] = {false, std::move(listener)};
    return nextListener_++;
}

// An unknown or already removed number is ignored.
void DirectoryUser::RemoveListener(int32_t listenerId) { listeners_.erase(listenerId); }

void DirectoryUser::RaisePermissionsChanged(int32_t applicationMask, const QString& permissionName) {
    raise(true, applicationMask, permissionName);
}

void DirectoryUser::RaisePreferencesChanged(int32_t applicationMask, const QString& preferenceName) {
    raise(false, applicationMask, preferenceName);
}

void DirectoryUser::raise(bool permissions, int32_t applicationMask, const QString& name) {
    // Listeners may add or remove listeners while they are called: each one
    // is looked up again just before its call.
    std::vector<int32_t> ids;
    // The map is ordered by number, so listeners are called in the order they were added. One
    // added during the calls is not in this list and hears only later events; one removed before
    // its turn is skipped.
    for (const auto& [id, listener] : listeners_)
        if (listener.permissions == permissions) ids.push_back(id);
    for (const int32_t id : ids) {
        const auto found = listeners_.find(id);
        if (found == listeners_.end()) continue;
        const auto call = found->second.call;   // stays valid if the listener removes itself
        call(applicationMask, name);
    }
}

DirectoryEventLog::DirectoryEventLog(std::shared_ptr<DirectoryStore> store) : store_(std::move(store)) {}

int32_t DirectoryEventLog::AddEvent(int32_t applicationCode, int32_t eventCode, const QString& title,
                                    const QString& message, int32_t result, int32_t) {
    DirectoryEvent e;
    e.When = QDateTime::currentDateTime().toString(Qt::ISODate);
    e.ApplicationCode = applicationCode;
    e.EventCode = eventCode;
    e.Title = title;
    e.Message = message;
    e.Result = result;
    e.Computer = platform::sysinfo::ComputerName();
    e.User = user_;
    // A missing store and a failed write both give 0, so callers have one value to test.
    return store_ && store_->AddEvent(e) ? 1 : 0;
}

bool DirectoryUser::HasPermission(const QString& permissionName) const {
    return namedPermissions_.contains(permissionName, Qt::CaseInsensitive);
}

void DirectoryUser::SetPermission(const QString& permissionName, bool granted) {
    // A blank name or an unchanged state ends here without an event, which also keeps a permission
    // from being listed twice. Trimming serves only the blank test: the name is stored as given,
    // so surrounding blanks make a different permission.
    if (permissionName.trimmed().isEmpty() || HasPermission(permissionName) == granted) return;
    if (granted)
        namedPermissions_ << permissionName;
    else
        namedPermissions_.removeIf([&](const QString& n) { return n.compare(permissionName, Qt::CaseInsensitive) == 0; });
    raise(true, kEngineControls, permissionName);
}

int32_t DirectoryEventLog::RegisterApplication(int32_t, const QString&) { return 0; }
int32_t DirectoryEventLog::UnregisterApplication(int32_t, const QString&) { return 0; }

std::vector<DirectoryEvent> DirectoryEventLog::Events(int32_t count) const {
    return store_ ? store_->Events(count) : std::vector<DirectoryEvent>{};
}

DirectoryObject::DirectoryObject() = default;
DirectoryObject::~DirectoryObject() = default;

// An explicitly configured file wins over the profile. With neither a configured file nor a
// profile that has a data location, the result is empty, which OpenDefaultDirectory() reports as a
// failure.
QString DirectoryObject::DirectoryFile() const {
    auto& registry = platform::RegistryStore::Machine();
    const auto configured = registry.ReadString(platform::RegRoot::LocalMachine, kDirectoryKey,
                                                QStringLiteral("DirectoryFile"));
    if (configured && !configured->trimmed().isEmpty()) return configured->trimmed();
    if (profile_.isEmpty()) return {};
    const auto data = registry.ReadString(platform::RegRoot::LocalMachine,
                                          kProfilesKey + profile_ + QStringLiteral("\\FileLocations"),
                                          QStringLiteral("Data"));
    if (!data || data->trimmed().isEmpty()) return {};
    return platform::paths::Join(data->trimmed(), QStringLiteral("Directory.db"));
}

int16_t DirectoryObject::OpenDefaultDirectory(bool) {
    const QString file = DirectoryFile();
    // Returns before OpenDirectoryFile() is reached, so a directory that is already open stays
    // open when no path is configured.
    if (file.isEmpty()) return kFailed;
    return OpenDirectoryFile(file);
}

void DirectoryObject::Debug(const QString& text, int32_t level) const {
    // A sink replaces the logging category; a line does not go to both.
    if (debugSink_) debugSink_(text, level);
    else qCInfo(lcDirectory).noquote() << text;
}

int16_t DirectoryObject::OpenDirectoryFile(const QString& file) {
    // Closing first logs the user out and clears the notices, so those collected below belong to
    // this attempt. It also means that a failed open leaves no directory open.
    CloseDirectory();
    const QString folder = platform::fs::FolderPart(file);
    if (!folder.isEmpty() && !platform::fs::MakeFolder(folder)) {
        openNotices_ << QStringLiteral("The folder %1 could not be made").arg(platform::paths::ToNative(folder));
        return kFailed;
    }
    // The file holds every user's password hash and rights: private to its
    // owner, or to the group that shares the station's data folder.
    filePrivate_ = platform::fs::PreparePrivateFile(file, &openNotices_, platform::fs::kSqliteSignature);
    for (const QString& notice : openNotices_) Debug(notice, 1);
    // A folder or device named in the file's place is not opened at all.
    const QFileInfo given(platform::paths::ToNative(file));
    if (given.exists() && !given.isFile()) return kFailed;
    auto store = std::make_shared<DirectoryStore>(platform::paths::ToNative(file));
    if (!store->IsOpen()) {
        openNotices_ << store->LastError();
        return kFailed;
    }
    // store_ is set only once the store reports that it is open, and the event log is made
    // together with it. Both are dropped together in CloseDirectory().
    store_ = std::move(store);
    eventLog_ = std::make_unique<DirectoryEventLog>(store_);
    return kOk;
}

bool DirectoryObject::IsOpen() const { return store_ != nullptr; }

int32_t DirectoryObject::Login(int32_t, const QString& productName, bool autoLogin, int32_t) {
    if (!store_) return kNotOpen;
    currentUser_.reset();
    if (autoLogin) {
        // The automatic login asks for no password: it relies on the operating-system account
        // name. When the directory has no user of that name, control falls through to the dialogs
        // below.
        if (const auto user = store_->User(platform::sysinfo::UserName())) {
            currentUser_ = ToLoggedInUser(*user, store_);
            if (eventLog_) eventLog_->SetUser(currentUser_->Name());
            return kOk;
        }
    }
    const auto name = platform::Ui().InputBox(QStringLiteral("User name"), productName,
                                              platform::sysinfo::UserName());
    // A cancelled dialog and a blank name both count as no user. The name is trimmed for the
    // lookup because AddUser() stores names trimmed.
    if (!name || name->trimmed().isEmpty()) return kNoUser;
    const auto password = platform::Ui().PasswordBox(QStringLiteral("Password"), productName);
    if (!password) return kNoUser;
    const auto user = store_->User(name->trimmed());
    // An unknown name and a wrong password give the same code, so the caller cannot tell which it
    // was.
    if (!user || !VerifyPassword(user->passwordHash, *password)) return kFailed;
    currentUser_ = ToLoggedInUser(*user, store_);
    if (eventLog_) eventLog_->SetUser(currentUser_->Name());
    return kOk;
}

int32_t DirectoryObject::LoginNamed(int32_t, const QString& productName, const QString& userName, bool mayAsk) {
    if (!store_) return kNotOpen;
    // The previous user is logged out before any check, so each failing return below leaves nobody
    // logged in.
    Logout();
    const auto user = store_->User(userName.trimmed());
    if (!user) return kNoUser;
    // Compares the name in the stored record, ignoring case, so "STUDIO" and "studio" count as the
    // same account.
    const bool ownAccount = user->name.compare(platform::sysinfo::UserName(), Qt::CaseInsensitive) == 0;
    if (!ownAccount) {
        // A run that may not ask stops here without showing a dialog, so an unattended tool does
        // not hang waiting for an answer.
        if (!mayAsk) return kFailed;
        const auto password =
            platform::Ui().PasswordBox(QStringLiteral("Password of %1").arg(user->name), productName);
        if (!password) return kNoUser;
        if (!VerifyPassword(user->passwordHash, *password)) return kFailed;
    }
    currentUser_ = ToLoggedInUser(*user, store_);
    if (eventLog_) eventLog_->SetUser(currentUser_->Name());
    return kOk;
}

// Only this object's hold on the user ends. Whoever kept the pointer from CurrentUser() still has
// a usable object. Later entries through EventLog() carry an empty user name.
void DirectoryObject::Logout() {
    currentUser_.reset();
    if (eventLog_) eventLog_->SetUser(QString());
}

// May be called when nothing is open. The pointer handed out by EventLog() is owned by this object
// and becomes invalid here, so callers must fetch it again after the next open.
int32_t DirectoryObject::CloseDirectory() {
    Logout();
    filePrivate_ = true;
    openNotices_.clear();
    eventLog_.reset();
    store_.reset();
    return kOk;
}

void DirectoryObject::LogAdministration(int32_t eventCode, const QString& title, const QString& message) {
    if (!store_) return;
    // A separate log object is used so that the operating-system account can stand in as the user
    // name without changing the name held by eventLog_. The change being logged is already stored
    // by now, so a failed entry is only reported through Debug() and does not undo it.
    DirectoryEventLog log(store_);
    log.SetUser(currentUser_ ? currentUser_->Name() : platform::sysinfo::UserName());
    if (log.AddEvent(kDirectoryApplication, eventCode, title, message, 1) == 0)
        Debug(QStringLiteral("The event log entry \"%1\" could not be written: %2").arg(title, store_->LastError()), 1);
}

bool DirectoryObject::AddUser(const QString& name, const QString& password, int32_t overallCartRight,
                              const QString& cartRanges, bool settingsRight, QString* error) {
    if (!store_) return SetError(error, QStringLiteral("The directory is not open")), false;
    // The cheap checks run before the password is hashed, which is slow by design. Each failure
    // leaves the store untouched.
    if (name.trimmed().isEmpty()) return SetError(error, QStringLiteral("A user needs a name")), false;
    if (HasControlCharacter(name))
        return SetError(error, QStringLiteral("A user name cannot hold a tab, a line break or another control character")),
               false;
    // Refusing unreadable text here matters because CartPermissions would later take it as no edit
    // rights at all.
    if (!CartPermissions::IsValidRangeText(cartRanges))
        return SetError(error, QStringLiteral("The cart ranges do not read: ") + cartRanges), false;
    if (store_->User(name.trimmed())) return SetError(error, QStringLiteral("The user already exists")), false;
    StoredUser u;
    u.name = name.trimmed();
    // Without a password the hash stays empty, so password checks fail for this user. Login is
    // then possible only through the matching operating-system account.
    if (!password.isEmpty()) {
        const auto hash = HashPassword(password);
        if (!hash) return SetError(error, QStringLiteral("The password could not be hashed")), false;
        u.passwordHash = *hash;
    }
    u.overallCartRight = overallCartRight;
    u.cartRanges = cartRanges.trimmed();
    u.settingsRight = settingsRight;
    if (!store_->InsertUser(u)) return SetError(error, QStringLiteral("The user could not be stored: ") + store_->LastError()), false;
    // The entry says that a password was set, but never what it is.
    LogAdministration(evUserAdded, QStringLiteral("User Added"),
                      QStringLiteral("%1: %2%3").arg(u.name, RightsText(u),
                                                     u.passwordHash.isEmpty() ? QString() : QStringLiteral(", password set")));
    return true;
}

bool DirectoryObject::SetPassword(const QString& name, const QString& password, QString* error) {
    auto user = store_ ? store_->User(name) : std::nullopt;
    if (!user) return SetError(error, QStringLiteral("No such user: ") + name), false;
    // Unlike AddUser(), which takes an empty password as none, this refuses it, so a password
    // cannot be removed this way.
    if (password.isEmpty()) return SetError(error, QStringLiteral("An empty password is not accepted")), false;
    const auto hash = HashPassword(password);
    if (!hash) return SetError(error, QStringLiteral("The password could not be hashed")), false;
    // The whole record is read, changed in one field and written back, so the rights stay as they
    // were read.
    user->passwordHash = *hash;
    if (!store_->UpdateUser(*user)) return SetError(error, QStringLiteral("The user could not be stored: ") + store_->LastError()), false;
    LogAdministration(evPasswordSet, QStringLiteral("Password Set"), user->name);
    return true;
}

// Changes the stored record only. A DirectoryUser built earlier, including the logged-in one,
// keeps its own copy of the rights.
bool DirectoryObject::SetRights(const QString& name, const RightsChange& change, QString* error) {
    auto user = store_ ? store_->User(name) : std::nullopt;
    if (!user) return SetError(error, QStringLiteral("No such user: ") + name), false;
    // An absent range list is left alone, while a given but empty one is valid and lifts the limit
    // to every cart, provided the overall right is not below 0.
    if (change.cartRanges && !CartPermissions::IsValidRangeText(*change.cartRanges))
        return SetError(error, QStringLiteral("The cart ranges do not read: ") + *change.cartRanges), false;
    // Must be taken before the fields change, as the log entry shows both states, for example
    // "studio: overall 1, carts all, settings no (was overall 1, carts 1-999, settings no)".
    const QString before = RightsText(*user);
    if (change.overallCartRight) user->overallCartRight = *change.overallCartRight;
    if (change.cartRanges) user->cartRanges = change.cartRanges->trimmed();
    if (change.settingsRight) user->settingsRight = *change.settingsRight;
    if (!store_->UpdateUser(*user)) return SetError(error, QStringLiteral("The user could not be stored: ") + store_->LastError()), false;
    LogAdministration(evRightsChanged, QStringLiteral("Rights Changed"),
                      QStringLiteral("%1: %2 (was %3)").arg(user->name, RightsText(*user), before));
    return true;
}

bool DirectoryObject::RemoveUser(const QString& name, QString* error) {
    // The record is read first, both to report an unknown name and to have the stored spelling for
    // the log entry after the deletion.
    const auto user = store_ ? store_->User(name) : std::nullopt;
    if (!user) return SetError(error, QStringLiteral("No such user: ") + name), false;
    if (!store_->DeleteUser(name))
        return SetError(error, QStringLiteral("The user could not be removed: ") + store_->LastError()), false;
    LogAdministration(evUserRemoved, QStringLiteral("User Removed"), user->name);
    return true;
}

QStringList DirectoryObject::UserNames() const { return store_ ? store_->UserNames() : QStringList(); }

// Each call builds a new object from the stored record, or returns null for an unknown name. Its
// preferences are in memory only, unlike those of a logged-in user, and changing its rights does
// not touch the store.
std::shared_ptr<DirectoryUser> DirectoryObject::FindUser(const QString& name) const {
    const auto user = store_ ? store_->User(name) : std::nullopt;
    return user ? ToUser(*user) : nullptr;
}

// Does not log anyone in and leaves the current user as it is. A user without a password fails for
// any input.
bool DirectoryObject::CheckPassword(const QString& name, const QString& password) const {
    const auto user = store_ ? store_->User(name) : std::nullopt;
    return user && VerifyPassword(user->passwordHash, password);
}

std::optional<QString> DirectoryObject::UserSetting(const QString& key) const {
    // No value is returned when the directory is closed or nobody is logged in, as settings are
    // stored under the current user's name.
    if (!store_ || !currentUser_) return std::nullopt;
    return store_->Setting(currentUser_->Name(), key);
}

bool DirectoryObject::SetUserSetting(const QString& key, const QString& value) {
    // False means that the directory is closed, that nobody is logged in or that the store did not
    // take the value.
    return store_ && currentUser_ && store_->SetSetting(currentUser_->Name(), key, value);
}

} // namespace orvale::components
