// libsecret (GLib) first: its headers use names that Qt defines as macros.
#undef signals
#include <libsecret/secret.h>
#include "components/net/PasswordStore.h"
#include "platform/Paths.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale::components {

namespace {

// Write, Read and Remove must use this same schema and its one attribute, "tool": with
// SECRET_SCHEMA_NONE libsecret matches on the schema name too, so changing either would make
// passwords stored earlier impossible to find.
const SecretSchema* schema() {
    static const SecretSchema value = {
        "org.orvale.ToolPassword",
        SECRET_SCHEMA_NONE,
        {{"tool", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &value;
}

// A running Secret Service on the session bus, asked without starting one
// (D-Bus activation could wait for a keyring that never comes).
bool keyringRunning() {
    // The variable wins over detection. "keyring" answers true without asking whether a service
    // runs, and any other value falls through to the bus check.
    const QByteArray forced = qgetenv("ORVALE_PASSWORD_STORE");
    if (forced == "file")
        return false;
    if (forced == "keyring")
        return true;
    // Without a bus address there is nothing to ask, and GLib is not left to look for or launch a
    // bus itself.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    // NameHasOwner only asks the bus daemon who is present. The call waits at most 2000 ms, so a
    // stuck bus delays the caller but does not hang it.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000,
        nullptr, &error);
    // This must be a gboolean, not a bool: "(b)" makes g_variant_get write an int-sized value. It
    // stays FALSE when the call failed, so an error counts as no keyring.
    gboolean running = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &running);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_object_unref(bus);
    return running;
}

} // namespace

PasswordStore::PasswordStore(QString name) : name_(std::move(name)) {}

// The answer is not cached. Each call looks again, so two operations on one object can choose
// different places when the service starts or stops between them.
bool PasswordStore::UsesKeyring() const { return keyringRunning(); }

// The name goes into the path unchanged, so it has to be usable as a file name: "FeedBuilder"
// gives "private/FeedBuilder.password" under the machine root.
QString PasswordStore::FilePath() const {
    return QDir(platform::paths::MachineRoot()).filePath(QStringLiteral("private/") + name_ + QStringLiteral(".password"));
}

std::optional<QString> PasswordStore::Read() const {
    try {
        if (UsesKeyring()) {
            GError* error = nullptr;
            gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "tool", name_.toUtf8().constData(),
                                                       nullptr);
            // The error is dropped on purpose: a failed lookup and a missing entry both leave
            // `found` null and go on to the file, where Write puts the password when the keyring
            // refuses it.
            g_clear_error(&error);
            if (found) {
                const QString password = QString::fromUtf8(found);
                secret_password_free(found);
                return password;
            }
        }
        return readFile();
    } catch (...) {
        return std::nullopt;
    }
}

bool PasswordStore::Write(const QString& password) const {
    try {
        // An empty password is never stored as such; it means "forget the entry".
        if (password.isEmpty()) {
            Remove();
            return true;
        }
        if (UsesKeyring()) {
            GError* error = nullptr;
            const QByteArray label = (QStringLiteral("Orvale ") + name_ + QStringLiteral(" password")).toUtf8();
            const bool stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                           password.toUtf8().constData(), nullptr, &error, "tool",
                                                           name_.toUtf8().constData(), nullptr);
            g_clear_error(&error);
            // The file goes only after the keyring has accepted the password. Removing it earlier
            // would lose the one stored copy if the keyring call then failed.
            if (stored) {
                // In the keyring and nowhere else.
                removeFile();
                return true;
            }
        }
        return writeFile(password);
    } catch (...) {
        return false;
    }
}

// Both places are cleared because Read falls back to the file: a copy left there would come back
// after the keyring entry is gone.
void PasswordStore::Remove() const {
    if (UsesKeyring()) {
        GError* error = nullptr;
        secret_password_clear_sync(schema(), nullptr, &error, "tool", name_.toUtf8().constData(), nullptr);
        g_clear_error(&error);
    }
    removeFile();
}

std::optional<QString> PasswordStore::readFile() const {
    QFile file(FilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool PasswordStore::writeFile(const QString& password) const {
    const QString path = FilePath();
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray nativeFolder = QFile::encodeName(folder);
    if (!QDir().mkpath(folder))
        return false;
    // mkpath leaves an existing folder's mode alone, so the mode is set on every write, before the
    // password reaches the disk.
    if (::chmod(nativeFolder.constData(), 0700) != 0)
        return false;
    // Written beside the old file and renamed over it, so a failed write
    // keeps the old password; made 0600 from the start.
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".new"));
    ::unlink(temporary.constData());
    // O_EXCL insists on creating the file, so the mode 0600 really applies and no existing file or
    // link is reused. That is why a leftover ".new" is unlinked first; otherwise it would make
    // every later write fail.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const QByteArray bytes = password.toUtf8();
    qsizetype written = 0;
    // write may take only part of the data: of 10 bytes it may accept 4, and the next turn sends
    // the other 6. An interrupted call is repeated; any other failure leaves `written` short,
    // which the check below catches.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // fsync comes before the rename, so that after a crash the final name does not point at data
    // that never reached the disk.
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

void PasswordStore::removeFile() const { QFile::remove(FilePath()); }

} // namespace orvale::components
