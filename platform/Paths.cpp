// Translation of Windows-form paths to the machine root's folders, and the
// case-insensitive lookup that lets stores made on Windows open here.
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>

namespace orvale::platform::paths {
namespace {

std::mutex& rootMutex() {
    static std::mutex m;
    return m;
}
QString& rootOverride() {
    static QString root;
    return root;
}

bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

bool nativeExists(const QString& nativePath) {
    struct stat st;
    return ::lstat(QFile::encodeName(nativePath).constData(), &st) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case;
// empty when there is none.  Of several such entries the one that sorts first
// by its exact name is taken, so the choice does not depend on readdir order.
QString findCaseInsensitive(const QString& folder, const QString& name) {
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir) return {};
    QString found;
    while (const dirent* entry = ::readdir(dir)) {
        const QString candidate = QFile::decodeName(entry->d_name);
        if (candidate.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (found.isEmpty() || candidate < found) found = candidate;
    }
    ::closedir(dir);
    return found;
}

QString appendComponent(const QString& base, const QString& component) {
    if (base.isEmpty()) return component;
    if (base.endsWith(u'/')) return base + component;
    return base + u'/' + component;
}

// Joins `components` under `base`, matching each one that does not exist
// under its exact name case-insensitively.  Once a component is missing
// altogether the rest are appended as given: nothing below it can exist.
QString resolve(const QString& base, const QStringList& components) {
    QString path = base;
    bool looking = true;
    for (const QString& component : components) {
        QString next = appendComponent(path, component);
        if (looking && component != u"." && component != u".." && !nativeExists(next)) {
            const QString match = findCaseInsensitive(path, component);
            if (match.isEmpty()) looking = false;
            else next = appendComponent(path, match);
        }
        path = next;
    }
    return path;
}

// Splits on both separators, dropping empty and "." components and applying
// ".." lexically without climbing above the first `keep` components (the
// drive root, or the server and share of a UNC path), as Windows does.
QStringList splitComponents(QStringView text, qsizetype keep) {
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i])) continue;
        const QStringView part = text.mid(start, i - start);
        start = i + 1;
        if (part.isEmpty() || part == u".") continue;
        if (part == u"..") {
            if (out.size() > keep) out.removeLast();
            continue;
        }
        out.append(part.toString());
    }
    return out;
}

bool isDriveForm(const QString& path) {
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}
bool isUncForm(const QString& path) {
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

} // namespace

QString MachineRoot() {
    {
        std::lock_guard lock(rootMutex());
        if (!rootOverride().isEmpty()) return rootOverride();
    }
    const QByteArray env = qgetenv("ORVALE_ROOT");
    if (!env.isEmpty()) {
        // Every path of the machine's drives starts here: the root made from
        // the variable's bytes is kept until the variable changes.
        static QByteArray lastEnv;
        static QString lastRoot;
        std::lock_guard lock(rootMutex());
        if (env != lastEnv) {
            lastRoot = withoutTrailingSlash(QFile::decodeName(env));
            lastEnv = env;
        }
        return lastRoot;
    }
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (!xdg.isEmpty()) return withoutTrailingSlash(QFile::decodeName(xdg)) + QStringLiteral("/orvale");
    return QDir::homePath() + QStringLiteral("/.local/share/orvale");
}

void SetMachineRoot(const QString& root) {
    std::lock_guard lock(rootMutex());
    rootOverride() = root.isEmpty() ? QString() : withoutTrailingSlash(root);
}

bool IsWindowsForm(const QString& path) {
    if (isDriveForm(path)) return path.size() == 2 || isSeparator(path[2]);
    return path.size() > 2 && isUncForm(path) && !isSeparator(path[2]);
}

QString ToNative(const QString& path) {
    if (path.isEmpty()) return {};
    const bool trailing = isSeparator(path.back());
    QString base;
    QStringList components;
    if (isDriveForm(path)) {
        // "c:", "c:\x" and "c:x" all name the drive's root folder.
        base = MachineRoot() + QStringLiteral("/drives/") + path[0].toLower();
        components = splitComponents(QStringView(path).mid(2), 0);
    } else if (isUncForm(path)) {
        base = MachineRoot() + QStringLiteral("/unc");
        components = splitComponents(QStringView(path).mid(2), 2);
    } else {
        // A native path: separators unified, otherwise used as given.
        QString unified = path;
        unified.replace(u'\\', u'/');
        if (nativeExists(unified)) return unified;
        const bool absolute = unified.startsWith(u'/');
        // A Linux path a user typed names exactly the file it spells; only the
        // native form of a Windows-form path (under the machine root's drives
        // and unc folders) is looked up without regard to case.
        if (absolute && !IsWindowsForm(ToWindows(unified))) return unified;
        base = absolute ? QStringLiteral("/") : QString();
        components = unified.split(u'/', Qt::SkipEmptyParts);
        QString resolved = resolve(base, components);
        if (trailing && !resolved.endsWith(u'/')) resolved += u'/';
        return resolved;
    }
    // The exact path first: one stat when the names match, as they mostly do.
    QString exact = base;
    for (const QString& c : components) exact = appendComponent(exact, c);
    QString resolved = nativeExists(exact) ? exact : resolve(base, components);
    if (trailing && !resolved.endsWith(u'/')) resolved += u'/';
    return resolved;
}

QString ToWindows(const QString& nativePath) {
    if (nativePath.isEmpty() || IsWindowsForm(nativePath)) return nativePath;
    const QString clean = QDir::cleanPath(nativePath);
    const QString root = QDir::cleanPath(MachineRoot());
    const QString drives = root + QStringLiteral("/drives/");
    const QString unc = root + QStringLiteral("/unc/");
    auto tail = [&](qsizetype from) {
        QString rest = clean.mid(from);
        rest.replace(u'/', u'\\');
        return rest;
    };
    if (clean.startsWith(drives)) {
        const QString rest = clean.mid(drives.size());
        const qsizetype slash = rest.indexOf(u'/');
        const QString letter = slash < 0 ? rest : rest.left(slash);
        if (letter.size() == 1 && letter[0].isLetter()) {
            QString out = letter.toLower() + QStringLiteral(":\\");
            if (slash >= 0) out += tail(drives.size() + slash + 1);
            return out;
        }
    } else if (clean.startsWith(unc)) {
        const QString rest = clean.mid(unc.size());
        if (!rest.isEmpty()) return QStringLiteral("\\\\") + tail(unc.size());
    }
    return nativePath;
}

QString Join(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    QString tail = name;
    while (!tail.isEmpty() && isSeparator(tail.front())) tail.remove(0, 1);
    const QChar sep = (IsWindowsForm(folder) || folder.contains(u'\\')) ? u'\\' : u'/';
    if (isSeparator(folder.back())) return folder + tail;
    // "c:" + name stays on the drive's root folder.
    if (isDriveForm(folder) && folder.size() == 2) return folder + u'\\' + tail;
    return folder + sep + tail;
}

bool MatchesWildcard(const QString& name, const QString& pattern) {
    // "*.*" is every name, also one without a dot, as on Windows.
    if (pattern.isEmpty() || pattern == u"*" || pattern == u"*.*") return true;
    // Greedy match with one back-track point per "*": linear in practice,
    // never exponential.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    auto same = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || (pattern[p] != u'*' && same(pattern[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

bool MayHoldNameStartingWith(const QString& folder, std::initializer_list<const char*> prefixes) {
    const QString native = ToNative(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* dir = ::opendir(QFile::encodeName(native).constData());
    if (!dir) return true;
    bool found = false;
    while (!found) {
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            found = errno != 0;   // not read through
            break;
        }
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        for (const char* prefix : prefixes)
            if (::strncasecmp(e->d_name, prefix, std::strlen(prefix)) == 0) found = true;
    }
    ::closedir(dir);
    return found;
}

QStringList ListDirectory(const QString& folder, const QString& pattern, ListKind kind) {
    const QString native = ToNative(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* dir = ::opendir(QFile::encodeName(native).constData());
    if (!dir) return {};
    struct Entry {
        QString upper;
        QString name;
    };
    std::vector<Entry> entries;
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name == u"." || name == u"..") continue;
        if (!MatchesWildcard(name, pattern)) continue;
        if (kind != ListKind::Both) {
            struct stat st;
            const QByteArray full = QFile::encodeName(appendComponent(native, name));
            if (::stat(full.constData(), &st) != 0) continue;
            const bool isFolder = S_ISDIR(st.st_mode);
            if ((kind == ListKind::Folders) != isFolder) continue;
        }
        entries.push_back({name.toUpper(), name});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.upper != b.upper ? a.upper < b.upper : a.name < b.name;
    });
    QStringList out;
    out.reserve(qsizetype(entries.size()));
    for (const Entry& e : entries) out.append(e.name);
    return out;
}

} // namespace orvale::platform::paths
