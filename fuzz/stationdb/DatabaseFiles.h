// The good station database files the damaged-file targets start from, and
// a clean folder for each run (a repair leaves its backup copies beside the
// file).
#pragma once
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "fuzz/common/FileEdits.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/dao/Dao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvale::fuzzing {

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A station database made by the system, with its Description row.
inline QByteArray GoodStationDatabase(const QString& path) {
    QString description = QStringLiteral("Fuzz FM");
    if (ValidateDatabase(path, kStationDatabaseType, true, description) != 0) return {};
    return FileBytes(path);
}

// The same with the older layout's Songs and Jingles tables, two rows each.
inline QByteArray GoodLegacyDatabase(const QString& path) {
    using namespace platform::dao;
    if (GoodStationDatabase(path).isEmpty()) return {};
    {
        auto db = Workspace::Default().OpenDatabase(path);
        if (!db) return {};
        struct Column {
            const char* name;
            int16_t type;
        };
        const auto makeTable = [&](const char* name, const std::vector<Column>& columns) {
            auto table = db->CreateTableDef(QString::fromLatin1(name));
            for (const Column& c : columns) {
                Field field = table->CreateField(QString::fromLatin1(c.name), c.type);
                field.AllowZeroLength = true;
                if (!table->AppendField(field)) return false;
            }
            Index main = table->CreateIndex(QStringLiteral("Main"));
            main.CreateField(QString::fromLatin1(columns.front().name));
            if (!table->AppendIndex(main) || !db->AppendTableDef(*table)) return false;
            auto rs = db->OpenRecordset(QString::fromLatin1(name), dbOpenTable);
            for (int row = 2; row >= 1; --row) {
                if (!rs || !rs->AddNew()) return false;
                rs->SetValue(QString::fromLatin1(columns[0].name), row);
                rs->SetValue(QString::fromLatin1(columns[4].name), QStringLiteral("Title %1").arg(row));
                rs->SetValue(QStringLiteral("Length"), 180.5f);
                if (!rs->Update()) return false;
            }
            return true;
        };
        const bool made =
            makeTable("Songs", {{"SongNumber", dbLong}, {"Media", dbText}, {"ItemNumber", dbLong},
                                {"TrackNumber", dbInteger}, {"SongTitle", dbText}, {"Artist1", dbText},
                                {"Artist2", dbText}, {"Artist3", dbText}, {"HDReference", dbText},
                                {"Category", dbText}, {"SongType", dbText}, {"Gender", dbText},
                                {"SongNotes", dbMemo}, {"Year", dbInteger}, {"IntroStart", dbSingle},
                                {"IntroEnd", dbSingle}, {"Extro", dbSingle}, {"Length", dbSingle}}) &&
            makeTable("Jingles", {{"JingleNumber", dbLong}, {"Media", dbText}, {"ItemNumber", dbLong},
                                  {"TrackNumber", dbInteger}, {"JingleTitle", dbText},
                                  {"OtherInformation", dbText}, {"HDReference", dbText}, {"Category", dbText},
                                  {"JingleType", dbText}, {"Gender", dbText}, {"JingleNotes", dbMemo},
                                  {"IntroStart", dbSingle}, {"IntroEnd", dbSingle}, {"Extro", dbSingle},
                                  {"Length", dbSingle}});
        if (!made) return {};
    }
    return FileBytes(path);
}

// Empties the folder and writes the damaged file into it.
inline bool WriteFresh(const QString& folder, const QString& path, const QByteArray& bytes) {
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(name);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Where the targets on a damaged station database work: a folder emptied
// for each run, the file in it, and the good file the input edits.
struct DamagedStationRun {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/run");
    QString path = folder + QStringLiteral("/Station.mdb");
    QByteArray good = GoodStationDatabase(dir.path() + QStringLiteral("/good.mdb"));
};

// The target's run (made on first use), with the damaged file of this input
// written fresh; false when it could not be written.
inline bool WriteDamagedStation(const uint8_t* data, size_t size, const DamagedStationRun*& run, QByteArray& damaged) {
    static const DamagedStationRun made;
    if (made.good.isEmpty()) __builtin_trap();
    run = &made;
    QDir().mkpath(made.folder);
    damaged = EditedFile(made.good, data, size);
    return WriteFresh(made.folder, made.path, damaged);
}

} // namespace orvale::fuzzing
