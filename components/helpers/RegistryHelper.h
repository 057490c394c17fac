// The registry helper: numbers and texts of the machine's registry store, the
// subkey list, and the INI text reader.  Roots are the Windows root handles
// (HKEY_LOCAL_MACHINE = &H80000002).  One instance per program or library,
// through Registry().
#pragma once
#include <QString>
#include <cstdint>

namespace orvale::helpers {

inline constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr uint32_t HKEY_USERS = 0x80000003u;

class RegistryHelper {
public:
    // The stored number; a text value that reads as a whole number counts too.
    // The default when the key or value is missing.
    int32_t ReadRegistryNumber(uint32_t root, const QString& key, const QString& valueName,
                               int32_t defaultValue) const;
    // The stored text (a number value as its decimal text); an empty value
    // name reads the key's unnamed value.  The default when missing.
    QString ReadRegistryString(uint32_t root, const QString& key, const QString& valueName,
                               const QString& defaultValue) const;
    // Store the value, creating the key when missing; true on success.  The
    // write-default flag is accepted and has no effect: the value is always written.
    bool WriteRegistryNumber(uint32_t root, const QString& key, const QString& valueName, int32_t value,
                             bool writeDefault = false) const;
    bool WriteRegistryString(uint32_t root, const QString& key, const QString& valueName,
                             const QString& value, bool writeDefault = false) const;
    bool DeleteRegistryValue(uint32_t root, const QString& key, const QString& valueName) const;
    // The names of the key's subkeys joined by "|"; empty when none or missing.
    QString RegistrySubKeys(uint32_t root, const QString& key) const;

    QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& fileName) const;
};

RegistryHelper& Registry();

} // namespace orvale::helpers
