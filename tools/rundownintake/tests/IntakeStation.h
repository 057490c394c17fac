// An open station database with an empty log and a cart store in memory,
// whose settings point the two importers at d:\music and d:\ads, with the
// report files in c:\prog; helpers that write the day files.
#pragma once
#include "engine/stationdb/tests/logstore_fixture.h"
#include "testsupport/TestRoot.h"
#include "tools/rundownintake/LogFileText.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/rundownintake/cRundownIntakes.h"
#include <QApplication>
#include <QWidget>
#include <QTimer>

namespace orvale::testing {

// Lines compared as one text, so that a failed check prints them readably.
inline std::string Joined(const QStringList& lines) { return lines.join(QStringLiteral("\n")).toStdString(); }

// A line with texts at 1-based columns.
inline QString At(std::initializer_list<std::pair<int, QString>> parts) {
    QString line;
    for (const auto& [column, text] : parts) {
        if (line.size() < column - 1) line += QString(column - 1 - line.size(), u' ');
        line = line.left(column - 1) + text;
    }
    return line;
}

// A music log item line ("#", no continuation lines) and a break note.
inline QString MusicItem(const QString& cart, const QString& title = {}) {
    return At({{1, "#"}, {2, cart.rightJustified(6)}, {10, title}});
}
inline QString BreakNote(const QString& clock) { return At({{1, ":"}, {15, "$$ " + clock}}); }

// An advert log line of the full layout: time, chain, cart, title, reference.
inline QString AdvertLine(const QString& time, const QString& chain, const QString& cart, const QString& title,
                          const QString& reference = {}) {
    return At({{1, time}, {10, chain}, {15, cart.rightJustified(8)}, {24, title}, {60, reference}});
}

// Closes every modal window (the error report's preview) as soon as the
// event loop runs, for as long as the object lives.
class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown_ << modal->windowTitle();
                modal->close();
            }
        });
        timer_.start(0);
    }
    QStringList Shown() const { return shown_; }

private:
    QTimer timer_;
    QStringList shown_;
};

class IntakeStation : public LogStoreFixture {
protected:
    void SetUp() override {
        LogStoreFixture::SetUp();
        auto settings = station.Settings();
        settings->MusicLogPath = "d:\\music";
        settings->MusicFilenamePrefix = "OV";
        settings->MusicFilenameFormat = "yymmdd";
        settings->AdsLogPath = "d:\\ads";
        settings->AdsFilenamePrefix = "AD";
        settings->AdsFilenameFormat = "yymmdd";
        settings->RemoveLogEntriesAfterDays = 0;
        settings->ReportLogUnderrunningThreshold = 0;
        ASSERT_TRUE(WriteFile("c:\\prog\\keep", ""));
    }

    std::shared_ptr<cStationDatabase> Shared() {
        return std::shared_ptr<cStationDatabase>(&station, [](cStationDatabase*) {});
    }

    static QString DayName(const QString& prefix, int32_t day) {
        return prefix + rundownintake::FormatFileDate(day, "yymmdd") + ".LOG";
    }
    static void WriteMusicDay(int32_t day, const QStringList& lines) {
        ASSERT_TRUE(WriteFile("d:\\music\\" + DayName("OV", day), (lines.join("\r\n") + "\r\n").toLatin1()));
    }
    static void WriteAdvertDay(int32_t day, const QStringList& lines) {
        ASSERT_TRUE(WriteFile("d:\\ads\\" + DayName("AD", day), (lines.join("\r\n") + "\r\n").toLatin1()));
    }
    static QStringList ReportLines(const QString& name) {
        QStringList lines = QString::fromLatin1(ReadFile("c:\\prog\\" + name)).split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    // The entries of one hour after its hour start, as the store reads them.
    std::vector<std::shared_ptr<cLogItem>> HourRows(int32_t day, int hour) {
        std::vector<std::shared_ptr<cLogItem>> rows;
        const tySerialDate moment{day, float(hour * 3600)};
        auto start = station.GetHourStartLogItem(cStationDatabase::GetFirstReferenceSD(moment));
        if (!start) return rows;
        rows.push_back(start);
        for (auto e = station.GetNextLogItem(start->Reference, false); e && e->ItemType != litHourStart;
             e = station.GetNextLogItem(e->Reference, false))
            rows.push_back(e);
        return rows;
    }
};

} // namespace orvale::testing
