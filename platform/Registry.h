// The registry stand-in: one SQLite file under the machine root
// ($ORVALE_ROOT/registry.db).  Keys and value names are case-insensitive and
// case-preserving, number (REG_DWORD) and text (REG_SZ) values are kept apart,
// and every key knows its subkeys.  Several processes may share the file.
#pragma once
#include "platform/export.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvale::platform {

enum class RegRoot : uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
};

enum class RegType { String, Number, ExpandString, Binary };

struct RegValue {
    QString name;   // empty for the key's unnamed (default) value
    RegType type = RegType::String;
    QString text;   // String / ExpandString
    uint32_t number = 0;      // Number (REG_DWORD)
    QByteArray binary;        // Binary
};

class ORVALE_PLATFORM_EXPORT RegistryStore {
    struct Impl;

public:
    // Opens (creating when missing) the store file.
    explicit RegistryStore(const QString& databaseFile);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The process's store: $MachineRoot/registry.db, reopened when the machine
    // root changes.
    static RegistryStore& Machine();

    bool IsOpen() const;
    QString LastError() const;
    // Whether the file was made by this store's open (it was not there).
    bool MadeTheFile() const;
    // Closes the store and removes its file and side files: for a run that
    // made the file and then ended because nothing was set up, so that it
    // leaves nothing behind.  Reads answer nothing and writes fail after it.
    void CloseAndRemoveFile();

    // Key paths use "\" between names; leading and trailing "\" are ignored.
    bool KeyExists(RegRoot root, const QString& key) const;
    bool CreateKey(RegRoot root, const QString& key);
    bool DeleteKey(RegRoot root, const QString& key);   // with all its subkeys
    QStringList SubKeys(RegRoot root, const QString& key) const;     // sorted, case-insensitive
    std::vector<RegValue> Values(RegRoot root, const QString& key) const;

    std::optional<RegValue> Value(RegRoot root, const QString& key, const QString& name) const;
    std::optional<uint32_t> ReadNumber(RegRoot root, const QString& key, const QString& name) const;
    std::optional<QString> ReadString(RegRoot root, const QString& key, const QString& name) const;
    bool WriteNumber(RegRoot root, const QString& key, const QString& name, uint32_t value);
    bool WriteString(RegRoot root, const QString& key, const QString& name, const QString& value);
    bool WriteValue(RegRoot root, const QString& key, const RegValue& value);
    bool DeleteValue(RegRoot root, const QString& key, const QString& name);

    // Windows .reg text ("REGEDIT4" or "Windows Registry Editor Version 5.00";
    // UTF-16 or UTF-8 with a byte-order mark; without one, UTF-8 when the
    // file is valid UTF-8 holding multi-byte sequences, else ANSI).  Import
    // is all or nothing: on a bad line nothing is written and `error` names
    // the file and line.
    bool ImportRegFile(const QString& file, QString* error);
    bool ImportRegText(const QString& text, const QString& sourceName, QString* error);
    // Exports a key and its subkeys in version 5.00 form (UTF-16 LE with BOM).
    bool ExportRegFile(RegRoot root, const QString& key, const QString& file, QString* error) const;
    QString ExportRegText(RegRoot root, const QString& key) const;

    // Parses "HKEY_LOCAL_MACHINE\..." / "HKLM\..." into root and key.
    static bool SplitFullKey(const QString& fullKey, RegRoot* root, QString* key);
    static QString RootName(RegRoot root);

    // One read transaction held across many reads, for as long as the object
    // lives: a whole settings load (a few dozen values) then sees one state
    // of the file and takes the file's shared lock once instead of once per
    // value.  Holds nest (the outermost one counts) and may be taken inside
    // a write, which they join.  A write through this store while a hold is
    // open ends the hold first, so this process's writes are never made
    // inside it; the reads after it, still in the scope, each see the file
    // as it is then.  Other processes' writes go on during a hold (the file
    // keeps a write-ahead log); on a file system without one a writer waits
    // for the hold to end, so a hold spans reads only: never a dialog, a
    // question or any other wait.  The hold keeps the store's connection
    // alive even if the store object goes first.
    class ORVALE_PLATFORM_EXPORT ReadHold {
    public:
        explicit ReadHold(RegistryStore& store);
        ~ReadHold();
        ReadHold(const ReadHold&) = delete;
        ReadHold& operator=(const ReadHold&) = delete;

    private:
        std::shared_ptr<Impl> d;
    };

private:
    std::shared_ptr<Impl> d;
};

} // namespace orvale::platform
