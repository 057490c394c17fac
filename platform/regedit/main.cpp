// orvale-regedit: sets a workstation's registry store up from Windows .reg
// files and shows or saves what it holds.  The usage text below is the manual.
#include "platform/CommandLineRefusal.h"
#include "platform/Registry.h"

#include <QString>
#include <QStringList>

#include <cstdio>

using orvale::platform::RegRoot;
using orvale::platform::RegType;
using orvale::platform::RegValue;
using orvale::platform::RegistryStore;

namespace {

// Returns 1, the exit code for a failed command, so a caller can report and leave in one step with
// `return fail(...)`.
int fail(const QString& message) {
    std::fprintf(stderr, "orvale-regedit: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Keep this text ASCII: --help writes its bytes out unchanged, while usage() decodes them as
// Latin-1.
const char kUsage[] =
    "usage: orvale-regedit import FILE.reg | export KEY [FILE.reg] | list KEY\n"
    "\n"
    "  import FILE.reg      writes the keys and values of a Windows .reg file into the\n"
    "                       store, all or nothing\n"
    "  export KEY [FILE]    writes KEY and its subkeys as a .reg file (version 5.00,\n"
    "                       UTF-16 with a byte-order mark), or as UTF-8 text on\n"
    "                       standard output without FILE; both import again as they are\n"
    "  list KEY             shows the subkeys and values of KEY\n"
    "\n"
    "KEY starts with HKEY_LOCAL_MACHINE (HKLM), HKEY_CURRENT_USER (HKCU),\n"
    "HKEY_CLASSES_ROOT (HKCR) or HKEY_USERS (HKU).  Values: text (\"...\", hex(1):),\n"
    "expandable text (hex(2):), 32-bit numbers (dword:, hex(4):) and binary (hex:).\n"
    "The store is $ORVALE_ROOT/registry.db.  Exit code 0 on success, 1 with the\n"
    "reason on standard error, 2 for a command line that does not read.\n";

// The result is the exit code main returns, 2 for a refused command line, with the problem printed
// ahead of the usage text.
int usage(const QString& problem) {
    return orvale::platform::RefuseCommandLine(QStringLiteral("orvale-regedit"), problem, QString::fromLatin1(kUsage));
}

// What is wrong with the command's arguments, empty when they read.
QString commandFault(const QString& word, const QStringList& args) {
    // Commands match in any letter case, so "LIST" works. main lowers the word the same way before
    // it dispatches, and the two must stay in step.
    const QString command = word.toLower();
    if (command == u"import") return args.size() == 1 ? QString() : QStringLiteral("import takes one FILE.reg");
    if (command == u"export")
        return args.size() == 1 || args.size() == 2 ? QString() : QStringLiteral("export takes KEY and an optional FILE.reg");
    if (command == u"list") return args.size() == 1 ? QString() : QStringLiteral("list takes one KEY");
    // Quotes the word as it was typed, not its lowered form.
    return QStringLiteral("unknown command \"%1\"").arg(word);
}

// UTF-8 whatever the locale, unlike the messages of fail(), so that exported text can be imported
// again.
void print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

QString describe(const RegValue& v) {
    const QString name = v.name.isEmpty() ? QStringLiteral("(Default)") : v.name;
    switch (v.type) {
    // Both arguments go in with one arg() call, so a "%2" inside the name is not taken for a
    // placeholder.
    case RegType::String: return QStringLiteral("%1 (text) = \"%2\"").arg(name, v.text);
    case RegType::ExpandString: return QStringLiteral("%1 (expandable text) = \"%2\"").arg(name, v.text);
    case RegType::Number:
        // The number appears in decimal and as eight zero-padded hex digits: 42 gives "42
        // (0x0000002a)".
        return QStringLiteral("%1 (number) = %2 (0x%3)").arg(name).arg(v.number).arg(v.number, 8, 16, QChar(u'0'));
    case RegType::Binary:
        // The bytes 00 ff 10 give "(binary, 3 bytes) = 00 ff 10".
        return QStringLiteral("%1 (binary, %2 bytes) = %3")
            .arg(name)
            .arg(v.binary.size())
            .arg(QString::fromLatin1(v.binary.toHex(' ')));
    }
    return name;
}

// Reports a bad root key itself, so callers just return 1 and must not call fail() again. On
// false, root and key are not to be used.
bool splitKey(const QString& fullKey, RegRoot* root, QString* key) {
    if (RegistryStore::SplitFullKey(fullKey, root, key)) return true;
    fail(QStringLiteral("'%1' does not start with a root key such as HKEY_LOCAL_MACHINE").arg(fullKey));
    return false;
}

int runImport(RegistryStore& store, const QString& file) {
    QString error;
    if (!store.ImportRegFile(file, &error)) return fail(error);
    return 0;
}

int runExport(RegistryStore& store, const QString& fullKey, const QString& file) {
    RegRoot root;
    QString key;
    if (!splitKey(fullKey, &root, &key)) return 1;
    if (!file.isEmpty()) {
        QString error;
        return store.ExportRegFile(root, key, file, &error) ? 0 : fail(error);
    }
    // No error string comes back on this path; empty text is what marks a missing key.
    QString text = store.ExportRegText(root, key);
    if (text.isEmpty()) return fail(QStringLiteral("The key '%1' does not exist").arg(fullKey));
    // Standard output gets plain line feeds, which import accepts as well.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    print(text);
    return 0;
}

int runList(RegistryStore& store, const QString& fullKey) {
    RegRoot root;
    QString key;
    if (!splitKey(fullKey, &root, &key)) return 1;
    // An existing key with nothing in it prints just its heading line, so a missing key has to be
    // told apart first.
    if (!store.KeyExists(root, key)) return fail(QStringLiteral("The key '%1' does not exist").arg(fullKey));
    // A root key on its own is shown without a trailing backslash.
    QString out = RegistryStore::RootName(root) + (key.isEmpty() ? QString() : u'\\' + key) + u'\n';
    for (const QString& sub : store.SubKeys(root, key)) out += QStringLiteral("  [") + sub + QStringLiteral("]\n");
    for (const RegValue& v : store.Values(root, key)) out += QStringLiteral("  ") + describe(v) + u'\n';
    print(out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    // Help wins wherever it stands among the arguments, and is answered before the store is
    // opened, so asking for it creates no registry file.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.isEmpty()) return usage(QStringLiteral("no command given"));
    // Leaves only the command's own arguments in args, which is what commandFault counts.
    const QString word = args.takeFirst();
    // Has to come before the dispatch below: it guarantees that args[0] exists and that the
    // command is one of the three.
    if (const QString fault = commandFault(word, args); !fault.isEmpty()) return usage(fault);
    const QString command = word.toLower();

    RegistryStore& store = RegistryStore::Machine();
    if (!store.IsOpen()) return fail(store.LastError());

    if (command == u"import") return runImport(store, args[0]);
    // Without FILE, value(1) yields an empty string, which runExport takes as standard output.
    if (command == u"export") return runExport(store, args[0], args.value(1));
    return runList(store, args[0]);
}
