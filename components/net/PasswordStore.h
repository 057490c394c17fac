// Where a tool keeps a password it must send to a server (the FTP login of
// the podcast tool): never in the registry store, a log or a trace.
//
// With a Secret Service keyring in the session (a D-Bus session bus on which
// "org.freedesktop.secrets" is running), the password is kept there through
// libsecret.  Without one it goes into an owner-only file (mode 0600, in a
// 0700 folder) under the machine root: "<root>/private/<name>.password".
// That file holds the password as it is, so it is only as safe as the
// account that owns it; whoever can read the user's files can read it.
//
// ORVALE_PASSWORD_STORE=file (or =keyring) forces one of the two.
#pragma once
#include <QString>
#include <optional>

namespace orvale::components {

class PasswordStore {
public:
    // `name`: the store entry, one per tool ("FeedBuilder").
    explicit PasswordStore(QString name);

    // The stored password; nullopt when none is stored.
    std::optional<QString> Read() const;
    // Stores the password (an empty one removes the entry); true on success.
    bool Write(const QString& password) const;
    // Removes the entry from both places.
    void Remove() const;

    // True when the keyring is used.
    bool UsesKeyring() const;
    // The native path of the fallback file.
    QString FilePath() const;

private:
    std::optional<QString> readFile() const;
    bool writeFile(const QString& password) const;
    void removeFile() const;
    QString name_;
};

} // namespace orvale::components
