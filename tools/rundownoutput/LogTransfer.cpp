/*
 * Supports both directions of the log transfer: stepping through a range hour by hour, turning
 * entries into text lines and back, and reading a whole file into entries. An import picks its
 * reader by file extension; item lines are split by ItemLines and turned into entries by the
 * database. MakeTimeRelativeToHour changes the entry it is given, so it has to run before ItemLine
 * if the line is to hold the relative time. No state is kept between calls.
 */
#include "tools/rundownoutput/LogTransfer.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/FileSystem.h"
#include "tools/rundownoutput/XML.h"
#include "platform/CodePage.h"
#include "platform/VbText.h"
#include <cmath>

namespace orvale {

namespace {

// Clamping keeps a time outside the day on its first or last hour: 86400 seconds gives 23, not 24.
int16_t hourOf(float seconds) { return int16_t(std::clamp(int(std::floor(seconds / 3600.0f)), 0, 23)); }

} // namespace

void WalkHours(const tySerialDate& first, const tySerialDate& last, const std::function<bool(const tyWalkHour&)>& visit) {
    if (last.SerialDate < first.SerialDate) return;
    const double days = double(last.SerialDate) - first.SerialDate + 1;
    for (int32_t day = first.SerialDate; day <= last.SerialDate; ++day) {
        // From 22:00 on one day to 01:00 on the next, days is 2 and each day has 2 hours, so the
        // fractions are 0, 0.25, 0.5 and 0.75. On a single day with h1 before h0 the inner loop
        // does not run, so hours is not used as a divisor.
        const int16_t h0 = day == first.SerialDate ? hourOf(first.SerialTime) : 0;
        const int16_t h1 = day == last.SerialDate ? hourOf(last.SerialTime) : 23;
        const double hours = h1 - h0 + 1;
        for (int16_t hour = h0; hour <= h1; ++hour) {
            const double fraction = (day - first.SerialDate) / days + ((hour - h0) / hours) / days;
            if (!visit(tyWalkHour{day, hour, fraction})) return;
        }
        // Leaves before ++day would overflow a signed integer, which is undefined.
        if (day == INT32_MAX) return;
    }
}

bool HasTimeOfDay(int32_t ItemType) {
    return ItemType == litAbsoluteTime || ItemType == litAdvert || ItemType == litSplitAdvert || ItemType == litHourStart;
}

void MakeTimeRelativeToHour(cLogItem& entry) {
    // 14:30:15 is 52215 seconds; taking off 14 whole hours, 50400, leaves 1815. Other item types
    // keep their time unchanged.
    if (HasTimeOfDay(entry.ItemType))
        entry.ReferenceTime = entry.ReferenceTime - float(std::floor(entry.ReferenceTime / 3600.0f) * 3600.0f);
}

QByteArray ItemLine(const cLogItem& entry) {
    QByteArray line = platform::codepage::ToAnsi(entry.Serialisation(false));
    line += "\r\n";
    return line;
}

QStringList ItemLines(const QByteArray& bytes) {
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // A last line without LF still counts, while a final LF adds no empty line after it.
        if (end < 0) end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        line.replace("\r", "");
        lines << platform::codepage::FromAnsi(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::shared_ptr<cLogItem>> ReadImportEntries(const QString& FileName, cStationDatabase& database,
                                                         bool& readable, const std::function<void(qsizetype)>& tenth,
                                                         const std::function<void(int)>& percent,
                                                         QString* refusal) {
    std::vector<std::shared_ptr<cLogItem>> entries;
    readable = true;
    if (refusal) refusal->clear();
    auto add = [&](std::shared_ptr<cLogItem> entry) {
        // A null entry is dropped here, so the counts given to tenth are of kept entries.
        if (!entry) return;
        entries.push_back(std::move(entry));
        if (entries.size() % 10 == 0 && tenth) tenth(qsizetype(entries.size()));
    };
    if (helpers::Files().FileExtension(FileName).toLower() == QLatin1String("xml")) {
        QString why;
        for (auto& entry : XML::ReadLogDocument(FileName, nullptr, &why)) add(std::move(entry));
        if (!why.isEmpty()) {
            readable = false;
            if (refusal) *refusal = why;
        }
        return entries;
    }
    const std::optional<QByteArray> bytes = platform::fs::ReadAll(FileName);
    if (!bytes) {
        readable = false;
        if (refusal) *refusal = QStringLiteral("'") + FileName + QStringLiteral("' could not be read");
        return entries;
    }
    const double length = std::max<double>(double(bytes->size()), 1.0);
    double position = 0;
    for (const QString& line : ItemLines(*bytes)) {
        // The added 1 is the LF that ItemLines removed. A 3-byte file without one reaches 4 of 3,
        // hence the cap at 100.
        position += double(platform::codepage::ToAnsi(line).size()) + 1;
        if (percent) percent(std::min(100, int(std::lround(position * 100.0 / length))));
        if (!line.isEmpty()) add(database.CreateLogItem(line));
    }
    return entries;
}

namespace {

// The date value of the record with its seconds cut to whole ones, so that
// an hour's end (hh:59:59.99) reads as hh:59:59.
double wholeSeconds(const tySerialDate& date) {
    return helpers::DateTime().DateOfSerialDate(tySerialDate{date.SerialDate, std::floor(date.SerialTime)});
}

} // namespace

QString LongDateTimeText(const tySerialDate& date) {
    // In these formats nn is the minutes, since mm is the month.
    return platform::vb::FormatDate(wholeSeconds(date), QStringLiteral("ddd dd mmm yyyy hh:nn:ss"));
}

QString ShortDateTimeText(const tySerialDate& date) {
    return platform::vb::FormatDate(wholeSeconds(date), QStringLiteral("dd/mm/yyyy hh:nn"));
}

QString CommandLineDateTimeText(const tySerialDate& date) {
    return platform::vb::FormatDate(wholeSeconds(date), QStringLiteral("yyyy-mm-dd hh:nn"));
}

} // namespace orvale
