// How the station settings' two stored forms (the Settings table rows and
// the settings text) reach a setting: a setter for a converted value and a
// getter for the value to store, made once per property.
#pragma once
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "Common/General/DebugLog.h"
#include "engine/stationdb/StationSettingsValues.h"
#include <QVariant>
#include <functional>
#include <type_traits>

namespace orvale::stationsettings {

using S = cStationDatabaseSettings;

// A setting as both forms see it: `set` stores a converted value (a double for
// the number conversions, a bool for the flags, a text otherwise) and is
// false when the number does not fit the setting's type; `get` gives the
// value to write.
struct Binding {
    std::function<bool(S&, const QVariant&)> set;
    std::function<QVariant(const S&)> get;
};

template <typename T>
Binding member(T S::*field) {
    Binding b;
    if constexpr (std::is_same_v<T, bool>) {
        b.set = [field](S& s, const QVariant& v) { s.*field = v.toBool(); return true; };
        b.get = [field](const S& s) { return QVariant(int32_t(s.*field ? 1 : 0)); };
    } else if constexpr (std::is_same_v<T, int16_t>) {
        b.set = [field](S& s, const QVariant& v) {
            const std::optional<int16_t> n = ToInteger(v.toDouble());
            if (n)
                s.*field = *n;
            return n.has_value();
        };
        b.get = [field](const S& s) { return QVariant(int32_t(s.*field)); };
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_enum_v<T>) {
        b.set = [field](S& s, const QVariant& v) {
            const std::optional<int32_t> n = ToLong(v.toDouble());
            if (n)
                s.*field = static_cast<T>(*n);
            return n.has_value();
        };
        b.get = [field](const S& s) { return QVariant(int32_t(s.*field)); };
    } else if constexpr (std::is_same_v<T, float>) {
        b.set = [field](S& s, const QVariant& v) { s.*field = float(v.toDouble()); return true; };
        b.get = [field](const S& s) { return QVariant(s.*field); };
    } else if constexpr (std::is_same_v<T, double>) {   // dates
        b.set = [field](S& s, const QVariant& v) { s.*field = v.toDouble(); return true; };
        b.get = [field](const S& s) { return QVariant(s.*field); };
    } else {
        static_assert(std::is_same_v<T, QString>);
        b.set = [field](S& s, const QVariant& v) { s.*field = v.toString(); return true; };
        b.get = [field](const S& s) { return QVariant(s.*field); };
    }
    return b;
}

// The voice-link format object, changed in place: an empty text leaves it,
// and so does a text that is no format (logged).
inline Binding voiceLinkFormat() {
    return {[](S& s, const QVariant& v) {
                const QString form = v.toString();
                if (!form.isEmpty() && !SetFormatText(*s.SegueVoiceLinkAudioFormat(), form))
                    WriteDebugLog(QStringLiteral("cStationDatabaseSettings: '") + form +
                                      QStringLiteral("' is no audio format; the voice-link format is kept"),
                                  5, 0);
                return true;
            },
            [](const S& s) { return QVariant(FormatText(*s.SegueVoiceLinkAudioFormat())); }};
}

} // namespace orvale::stationsettings
