#include "tools/rundownintake/AdvertLog_FN.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "tools/rundownintake/LogFileText.h"

namespace orvale::rundownintake {

QString NormaliseAdvertLine(const QString& Line) {
    // Column 6 is read in place: every field of every line passes here.
    if (Line.size() < 6 || Line.at(5) != u'|') return Line;
    return Columns(Line, 1, 5) + QStringLiteral(":00") + Columns(Line, 6, 6) + QStringLiteral("    ") +
           Columns(Line, 12, 36) + QStringLiteral(" ") + Columns(Line, 48);
}

float GetAdvertLineTime(const QString& Line) {
    if (Line.isEmpty()) return -1.0f;
    const QString line = NormaliseAdvertLine(Line);
    // Each field is a count of its unit: a field reading below 0 counts 0, so
    // that no line but an empty one gives the -1 of "no line".
    return ToSingle(LeadingCount(Columns(line, 1, 2)) * 3600 + LeadingCount(Columns(line, 4, 2)) * 60 +
                    LeadingCount(Columns(line, 7, 2)));
}

QString GetAdvertLineChain(const QString& Line) {
    if (Line.isEmpty()) return {};
    return Columns(NormaliseAdvertLine(Line), 10, 4).trimmed().toUpper();
}

QString AdvertCartWithOffset(const QString& Line, bool AddOffset, int32_t offset) {
    if (Line.isEmpty()) return QStringLiteral("0");
    const QString cart = Columns(NormaliseAdvertLine(Line), 15, 8).trimmed();
    if (!AddOffset) return cart;
    // A number no cart can carry is handed on as it stands, so that the
    // push reports the line's own text as a cart it cannot find.
    return CartNumberText(LeadingNumber(cart), offset).value_or(cart);
}

QString GetAdvertLineCart(const cStationDatabase* Database, const QString& Line, bool AddOffset) {
    const auto settings = Database ? Database->Settings() : nullptr;
    if (!settings) return AdvertCartWithOffset(Line, false, 0);
    return AdvertCartWithOffset(Line, AddOffset, settings->AdsCartOffset);
}

QString GetAdvertLineTitle(const QString& Line) {
    if (Line.isEmpty()) return {};
    return Columns(NormaliseAdvertLine(Line), 24, 30);
}

QString GetAdvertLineReference(const QString& Line) {
    if (Line.isEmpty()) return {};
    return Columns(NormaliseAdvertLine(Line), 60);
}

QString GetAdvertLogFileName(const cStationDatabase* Database, int32_t Day) {
    const auto settings = Database ? Database->Settings() : nullptr;
    if (!settings) return {};
    return DatedFileName(settings->AdsLogPath.trimmed(), settings->AdsFilenamePrefix.trimmed(),
                         settings->AdsFilenameFormat.trimmed(), Day, QStringLiteral(".LOG"));
}

} // namespace orvale::rundownintake
