#include "engine/stationdb/frmPlayoutProgress.h"
#include "engine/stationdb/tests/logstore_fixture.h"
#include <QLocale>
#include <functional>
#include <sqlite3.h>

namespace orvale {
namespace {

using testing::EventEntry;
using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;
using namespace Qt::Literals::StringLiterals;

std::shared_ptr<cLogItem> Advert(float breakTime, enLogItemStatus status = rstGood,
                                 enLogItemEndTypes ending = retAuto) {
    auto advert = MakeEntry(litAdvert, QStringLiteral("1500"), status);
    advert->ReferenceTime = breakTime;
    advert->ScheduledEndType = ending;
    advert->ActualEndType = ending;
    advert->SetDescription(1, QStringLiteral("Advert"));
    advert->SetInformation(2, 7.0f);
    advert->EarlyFadeStart = 3.0f;
    return advert;
}

class LogRemoveAdverts : public testing::LogStoreFixture {
protected:
    static QString ShortDate(int32_t day) {
        return QLocale().toString(QDate(1899, 12, 30).addDays(day), QLocale::ShortFormat);
    }
    static QString Range(const tySerialDate& a, const tySerialDate& b) {
        auto text = [](const tySerialDate& d) {
            return QDate(1899, 12, 30).addDays(d.SerialDate).toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                   QTime(0, 0).addSecs(int(d.SerialTime)).toString(QStringLiteral("HH:mm:ss"));
        };
        return text(a) + QStringLiteral(" to ") + text(b);
    }

    // 10:00: a song, a break of three adverts (the second ending Stop), an
    // advert of an empty break, a break of one sweeping advert, a cart;
    // the same hour of the next day follows it at once in the log.
    void SetUp() override {
        LogStoreFixture::SetUp();
        hour = AddHourOf({MakeEntry(litSong, QStringLiteral("3000")), Advert(36600), Advert(36600, rstBad, retStop),
                          Advert(36600), Advert(37200, rstBad), Advert(37800, rstGood, retSweep),
                          MakeEntry(litCart, QStringLiteral("20"))},
                         36000);
        SetHourFlags(hour[0]->Reference, rhsfAdvertsScheduled | rhsfSongsScheduled | rhsfRunToTime);
        nextDay = AddHourOf({Advert(36600)}, 36000, kLogDay + 1);
        Ui().Clear();
    }

    void SetHourFlags(double reference, int32_t flags) {
        Execute(QStringLiteral("UPDATE Log SET EntryFlags = ? WHERE RIndex = ?"), {flags, reference});
    }

    std::vector<std::shared_ptr<cLogItem>> hour, nextDay;
    const tySerialDate tenOClock{kLogDay, 36000};
};

TEST_F(LogRemoveAdverts, EachBreakKeepsOneEmptiedEntry) {
    EXPECT_EQ(station.RemoveAdvertsFromBreaks(tenOClock, tenOClock), -1);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 8u);   // two adverts of the first break went
    EXPECT_EQ(rows[1]->ItemType, litSong);
    const std::shared_ptr<cLogItem> first = rows[2], empty = rows[3], sweep = rows[4];
    EXPECT_EQ(first->Reference, hour[2]->Reference);
    EXPECT_EQ(first->ItemStatus, rstBad);
    EXPECT_EQ(first->HDReference, QString());
    EXPECT_EQ(first->Description(1), QString());
    EXPECT_EQ(first->EarlyFadeStart, 0.0f);
    EXPECT_EQ(first->ScheduledEndType, retStop);   // a Stop anywhere in the break
    EXPECT_EQ(first->ActualEndType, retAuto);      // kept
    EXPECT_EQ(first->Information(2), 7.0f);        // kept
    EXPECT_EQ(first->ReferenceTime, 36600.0f);
    EXPECT_EQ(empty->Reference, hour[5]->Reference);   // an empty break is left as it is
    EXPECT_EQ(empty->Description(1), QStringLiteral("Advert"));
    EXPECT_EQ(sweep->ItemStatus, rstBad);
    EXPECT_EQ(sweep->ScheduledEndType, retAuto);   // a sweep becomes Auto
    EXPECT_EQ(rows[5]->ItemType, litCart);
    EXPECT_EQ(rows[0]->ItemFlags, rhsfSongsScheduled | rhsfRunToTime);   // only the adverts flag cleared
    // the next day's hour is not touched
    EXPECT_EQ(rows[7]->ItemStatus, rstGood);
    EXPECT_EQ(rows[7]->Description(1), QStringLiteral("Advert"));

    const QString summary =
        QStringLiteral("4 advert(s) were removed from 2 advert break(s) and a further 1 break(s) were already empty.");
    EXPECT_EQ(Ui().Prompts(), QStringList{summary});
    EXPECT_EQ(Ui().Shown()[0].style, platform::mb::Information);
    EXPECT_EQ(EntriesOf(212), (std::vector<EventEntry>{
                                  {212, "Log Adverts Removed", Range(tenOClock, tenOClock) + " - " + summary, 1}}));
    EXPECT_FALSE(PlayoutProgressLoaded());
    EXPECT_FALSE(Ui().WaitCursor());
}

TEST_F(LogRemoveAdverts, HoursNotInTheLogAreNamedAndCountNothing) {
    const tySerialDate start{kLogDay, 3 * 3600}, end{kLogDay, 4 * 3600 + 10};
    EXPECT_EQ(station.RemoveAdvertsFromBreaks(start, end), -1);
    const QString zero = QStringLiteral("0 advert(s) were removed from 0 advert break(s)");
    EXPECT_EQ(Ui().Prompts(),
              (QStringList{u"Adverts could not be removed from the Scheduled Log for "_s + ShortDate(kLogDay) +
                               u" 3:00 because it was empty"_s,
                           u"Adverts could not be removed from the Scheduled Log for "_s + ShortDate(kLogDay) +
                               u" 4:00 because it was empty"_s,
                           zero}));
    // an end before the start walks nothing
    Ui().Clear();
    station.SetSilentMode(true);
    EXPECT_EQ(station.RemoveAdvertsFromBreaks(end, start), -1);
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_EQ(EntriesOf(212).size(), 2u);
    EXPECT_EQ(EntriesOf(212)[1].detail, Range(end, start) + " - " + zero);
    EXPECT_EQ(Rows().size(), 10u);
}

// A failure anywhere in an hour puts the whole hour back, breaks emptied
// before it included, and the next hour is still done.
TEST_F(LogRemoveAdverts, AFailedHourIsPutBackWhole) {
    const auto before = RawRows();
    const struct {
        const char* what;
        const char* trigger;
        const char* report;
    } cases[] = {
        {"a further advert cannot be deleted",
         "CREATE TRIGGER Refuse BEFORE DELETE ON Log WHEN OLD.EntryStatus = 1 BEGIN SELECT RAISE(ABORT, 'no'); END",
         "There was a problem removing the adverts from the Breaks for %1, Hour: 10:00"},
        {"the second break cannot be emptied",
         "CREATE TRIGGER Refuse BEFORE UPDATE OF EntryStatus ON Log WHEN OLD.ReferenceStartTime = 37800 "
         "BEGIN SELECT RAISE(ABORT, 'no'); END",
         "There was a problem marking the Advert Break as Unscheduled for %1, Hour: 10:00"},
        {"the hour start cannot be stored",
         "CREATE TRIGGER Refuse BEFORE UPDATE OF EntryFlags ON Log WHEN OLD.EntryType = 98 AND OLD.EntryFlags & 1 "
         "BEGIN SELECT RAISE(ABORT, 'no'); END",
         nullptr},
    };
    const tySerialDate nextDayTen{kLogDay + 1, 36000};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ui().Clear();
        Execute(QString::fromLatin1(c.trigger));
        EXPECT_EQ(station.RemoveAdvertsFromBreaks(tenOClock, nextDayTen), -1);
        const auto after = RawRows();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + 8, after.begin()));
        const QStringList prompts = Ui().Prompts();
        ASSERT_FALSE(prompts.empty());
        if (c.report) {
            EXPECT_TRUE(prompts[0].startsWith(QString::fromLatin1(c.report).arg(ShortDate(kLogDay)))) << prompts[0].toStdString();
        }
        // the counts are those of the hours that were emptied, and the hour
        // left as it was is named, in the summary, the event and the result
        const QString left = QStringLiteral("1 advert(s) were removed from 1 advert break(s)\n\nThe adverts of 1 "
                                            "hour(s) could not be removed, so those hours keep their adverts: ") +
                             ShortDate(kLogDay) + QStringLiteral(" 10:00 (");
        EXPECT_TRUE(prompts.back().startsWith(left)) << prompts.back().toStdString();
        EXPECT_EQ(EntriesOf(212).back().result, 0);
        EXPECT_TRUE(EntriesOf(212).back().detail.endsWith(prompts.back()));
        ASSERT_EQ(station.AdvertHoursNotEmptied().size(), 1u);
        EXPECT_EQ(station.AdvertHoursNotEmptied()[0].Hour, tenOClock);
        Execute(QStringLiteral("DROP TRIGGER Refuse"));
        SetHourFlags(nextDay[0]->Reference, rhsfAdvertsScheduled);
        Execute(QStringLiteral("UPDATE Log SET EntryStatus = 2 WHERE RIndex = ?"), {nextDay[1]->Reference});
    }
    EXPECT_FALSE(PlayoutProgressLoaded());
}

// A scripted UI that lets the test act when a message comes up.
class ActingUi : public platform::ScriptedUi {
public:
    std::function<void(const QString&)> OnMessage;
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        if (OnMessage) OnMessage(prompt);
        return ScriptedUi::MsgBox(prompt, style, title);
    }
};

// Another program holds the database (a write of its own under way) while
// the first hour is walked: that hour keeps its adverts and its mark, and
// the summary, the event and the result name it with the database's
// reason; once the other program has let go (at the message about the
// hours in between), the next hour is emptied.
TEST_F(LogRemoveAdverts, AnHourAnotherProgramHoldsIsNamedAndKeptWhole) {
    const auto before = RawRows();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(testing::NativePath(QStringLiteral("c:\\Data\\Log.mdb")).toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto ui = std::make_shared<ActingUi>();
    ui->OnMessage = [&](const QString&) {
        if (other) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    };
    platform::SetUi(ui);
    const tySerialDate nextDayTen{kLogDay + 1, 36000};
    EXPECT_EQ(station.RemoveAdvertsFromBreaks(tenOClock, nextDayTen), -1);
    if (other) sqlite3_close(other);

    const auto after = RawRows();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 8, after.begin()));   // the first hour as it was
    EXPECT_EQ(Rows().back()->ItemStatus, rstBad);                                  // the next one emptied
    const QString summary = ui->Prompts().back();
    EXPECT_EQ(summary, QStringLiteral("1 advert(s) were removed from 1 advert break(s)\n\nThe adverts of 1 hour(s) "
                                      "could not be removed, so those hours keep their adverts: ") +
                           ShortDate(kLogDay) + QStringLiteral(" 10:00 (") +
                           platform::dao::ErrorText(platform::dao::jet::Locked) + QStringLiteral(")"));
    EXPECT_EQ(EntriesOf(212).back().result, 0);
    ASSERT_EQ(station.AdvertHoursNotEmptied().size(), 1u);
    EXPECT_EQ(station.AdvertHoursNotEmptied()[0].Hour, tenOClock);
}

} // namespace
} // namespace orvale
