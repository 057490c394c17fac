/*
 * Puts a typed, default-returning front on the machine's registry store and the INI reader. Each
 * registry method first checks the root with knownRoot, then hands it to the store through rootOf.
 * Reads answer a failure with the caller's default, writes and deletes with false. The helper
 * keeps no state of its own, so the one instance from Registry() only gives callers a common
 * access point.
 */
#include "components/helpers/RegistryHelper.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

namespace orvale::helpers {
namespace {

// The handle's number is passed on unchanged, so callers check it with knownRoot first.
platform::RegRoot rootOf(uint32_t root) { return static_cast<platform::RegRoot>(root); }

// The four handles are consecutive, so a range test covers them: 0x80000003 passes, 0x80000004
// does not.
bool knownRoot(uint32_t root) { return root >= HKEY_CLASSES_ROOT && root <= HKEY_USERS; }

} // namespace

int32_t RegistryHelper::ReadRegistryNumber(uint32_t root, const QString& key, const QString& valueName,
                                           int32_t defaultValue) const {
    if (!knownRoot(root)) return defaultValue;
    const auto value = platform::RegistryStore::Machine().Value(rootOf(root), key, valueName);
    if (!value) return defaultValue;
    // Numbers are stored unsigned; the cast restores the sign, so 0xFFFFFFFE reads as -2.
    if (value->type == platform::RegType::Number) return static_cast<int32_t>(value->number);
    if (value->type == platform::RegType::String || value->type == platform::RegType::ExpandString) {
        bool ok = false;
        // " 12 " gives 12; "12a", an empty text or a number beyond 32 bits leaves ok false and
        // ends at the default.
        const int32_t number = value->text.trimmed().toInt(&ok);
        if (ok) return number;
    }
    return defaultValue;
}

QString RegistryHelper::ReadRegistryString(uint32_t root, const QString& key, const QString& valueName,
                                           const QString& defaultValue) const {
    if (!knownRoot(root)) return defaultValue;
    const auto value = platform::RegistryStore::Machine().Value(rootOf(root), key, valueName);
    if (!value) return defaultValue;
    switch (value->type) {
    case platform::RegType::String:
    case platform::RegType::ExpandString: return value->text;
    // Signed as in ReadRegistryNumber, so both readers agree on negative values.
    case platform::RegType::Number: return QString::number(static_cast<int32_t>(value->number));
    default: return defaultValue;
    }
}

bool RegistryHelper::WriteRegistryNumber(uint32_t root, const QString& key, const QString& valueName,
                                         int32_t value, bool) const {
    if (!knownRoot(root)) return false;
    return platform::RegistryStore::Machine().WriteNumber(rootOf(root), key, valueName,
                                                          static_cast<uint32_t>(value));
}

bool RegistryHelper::WriteRegistryString(uint32_t root, const QString& key, const QString& valueName,
                                         const QString& value, bool) const {
    if (!knownRoot(root)) return false;
    return platform::RegistryStore::Machine().WriteString(rootOf(root), key, valueName, value);
}

bool RegistryHelper::DeleteRegistryValue(uint32_t root, const QString& key, const QString& valueName) const {
    if (!knownRoot(root)) return false;
    return platform::RegistryStore::Machine().DeleteValue(rootOf(root), key, valueName);
}

QString RegistryHelper::RegistrySubKeys(uint32_t root, const QString& key) const {
    // An unknown root looks the same to the caller as a key without subkeys.
    if (!knownRoot(root)) return {};
    return platform::RegistryStore::Machine().SubKeys(rootOf(root), key).join(QLatin1Char('|'));
}

QString RegistryHelper::ReadIniString(const QString& section, const QString& key,
                                      const QString& defaultValue, const QString& fileName) const {
    return platform::ini::GetPrivateProfileString(section, key, defaultValue, fileName);
}

RegistryHelper& Registry() {
    static RegistryHelper helper;
    return helper;
}

} // namespace orvale::helpers
