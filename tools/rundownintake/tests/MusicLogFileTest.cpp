/*
 * Checks the reading of music log files from single lines up to file names. Item lines go through
 * ReadItemLine, which may take continuation lines from the file, and then ApplyCartRanges, which
 * settles the item type; break notes go through ParseMusicLogLine, which fills a log item or
 * changes the state of the hour; hour headers go through ReadHourHeader. The log format is bound
 * to columns, so most lines are built with At. Prompts pile up in a shared record, so a test that
 * counts them depends on what was shown before.
 */
#include "tools/rundownintake/MusicLogFile.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using namespace orvale;
using namespace orvale::rundownintake;
namespace t = orvale::testing;

namespace {

// A line with texts at 1-based columns.
QString At(std::initializer_list<std::pair<int, const char*>> parts) {
    QString line;
    for (const auto& [column, text] : parts) {
        // Short lines are filled with blanks up to the column, and the next step cuts whatever
        // already stands from there on. Parts must therefore come in rising column order: {1, "@"}
        // and then {10, "T"} gives "@", eight blanks and "T".
        if (line.size() < column - 1) line += QString(column - 1 - line.size(), u' ');
        line = line.left(column - 1) + QString::fromLatin1(text);
    }
    return line;
}

cLogLines Lines(const QByteArray& text) { return cLogLines(text); }

// A store whose cart numbers are 1..lastCart.
RangeTest StoreOf(int lastCart) {
    // The reference and the start of the range must both be carts of the store, but the end may
    // lie beyond it. With lastCart 9000, cart 80005 is refused even if the range holds it. A blank
    // reference does not convert to a number and is refused as well.
    return [lastCart](const QString& ref, const QString& start, const QString& end) {
        bool okRef = false, okStart = false;
        const int r = ref.trimmed().toInt(&okRef), s = start.toInt(&okStart), e = end.toInt();
        return okRef && okStart && r >= 1 && r <= lastCart && s >= 1 && s <= lastCart && r >= s && r <= e;
    };
}

int32_t Day(int y, int m, int d) { return static_cast<int32_t>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

} // namespace

TEST(MusicLogItemLine, ColumnsContinuationAndOffset) {
    const QString item = At({{1, "@"}, {2, "  3042"}, {10, "Song Title"}, {44, "The Artist"}, {74, "f"}, {80, "#"}});
    const QString cont1 = At({{44, "Third Text"}});
    const QString cont2 = At({{10, "A note for the presenter"}});
    {
        // The item line is handed over separately, so the file holds just what follows it. Reading
        // "next" afterwards proves how many continuation lines were taken: here both, the third
        // text from column 44 of the first and the note from column 10 of the second.
        auto file = Lines((cont1 + "\n" + cont2 + "\nnext\n").toLatin1());
        cLogItem log;
        ReadItemLine(item, file, 0, log);
        EXPECT_EQ(log.HDReference, "3042");
        // Texts keep the padding of their columns, 33 wide for the title and 20 for the artist;
        // the third text ends with its line and has none.
        EXPECT_EQ(log.Description(1), QString("Song Title").leftJustified(33));
        EXPECT_EQ(log.Description(2), QString("The Artist").leftJustified(20));
        EXPECT_EQ(log.Description(3), QString("Third Text"));
        EXPECT_EQ(log.Notes, "A note for the presenter");
        EXPECT_EQ(log.ItemEndingType, cheFades);
        EXPECT_EQ(file.Next(), "next");
    }
    {
        // A blank first continuation line: exactly one line is taken.
        auto file = Lines("   \nnext\n");
        cLogItem log;
        ReadItemLine(item, file, 1000, log);
        EXPECT_EQ(log.HDReference, " 4042");   // the leading blank of the sum
        EXPECT_TRUE(log.Notes.isEmpty());
        EXPECT_EQ(file.Next(), "next");
    }
    {
        // "#" takes no continuation line; a negative sum has no blank.
        auto file = Lines("next\n");
        cLogItem log;
        // The same item with another first character. The offset is added to the cart number: 3042
        // - 5000 = -1958, and the minus sign takes the place of the blank seen in " 4042".
        ReadItemLine(QString(item).replace(0, 1, "#"), file, -5000, log);
        EXPECT_EQ(log.HDReference, "-1958");
        EXPECT_TRUE(log.Description(3).isEmpty());
        EXPECT_EQ(file.Next(), "next");
    }
}

TEST(MusicLogItemLine, ACartNumberNoCartCanCarryIsKeptAsTheFileHasIt) {
    // Each would overflow the conversion to a whole number.
    for (const char* cart : {"1e300", "9e99", "3e9", "-3e9"}) {
        // 3e9 is 3,000,000,000, past the 2,147,483,647 of a 32-bit number. The offset of 1000 is
        // not applied to such a cart, so the text must come back unchanged; -3e9 tests the lower
        // side.
        const QString line = At({{1, "#"}, {2, cart}, {10, "T"}});
        cLogLines none;
        cLogItem log;
        ReadItemLine(line, none, 1000, log);
        EXPECT_EQ(log.HDReference, cart);
    }
}

TEST(MusicLogItemLine, EndingCodesAndCartRanges) {
    // Each row gives a cart, the ending code for column 74 and the mark for column 80, then what
    // must come out. Among the marks, "#" makes an item not droppable, "Y" makes it stop, and "+"
    // does both. An unknown ending code or mark gives the same result as an empty one.
    struct Case { const char* cart; const char* ending; const char* mark; int lastCart; bool deleted;
                  enLogItemTypes type; enHDEND end; enLogItemEndTypes sched; int flags; const char* caption; };
    const Case cases[] = {
        {"12", "E", "@", 9000, false, litLink, cheEnd, retAuto, 0, "Adding Jingle"},
        {"600", "SF", "-", 9000, false, litLink, cheSlowFade, retSweep, 0, "Adding Sweeper"},  // no mark on sweepers
        {"1500", "S", "#", 9000, false, litAdvert, cheSustain, retAuto, rfNotDroppable, "Adding Advert"},
        {"80005", "x", "+", 90000, false, litSplitCartGroup, cheNonSpecific, retStop, rfNotDroppable,
         "Adding Split Cart Group"},
        {"80005", "", "Y", 9000, false, litCart, cheNonSpecific, retStop, 0, "Adding Cart"},  // store too small
        {"4000", "", "n", 9000, true, litSong, cheNonSpecific, retAuto, 0, "Adding Song"},
        {"9500", "", "?", 90000, false, litCart, cheNonSpecific, retAuto, 0, "Adding Cart"},
        {"", "", "", 9000, false, litCart, cheNonSpecific, retAuto, 0, "Adding Cart"},
    };
    for (const Case& c : cases) {
        const QString line = At({{1, "#"}, {2, c.cart}, {10, "T"}, {74, c.ending}, {80, c.mark}});
        cLogLines none;
        cLogItem log;
        // This has to run first, because ApplyCartRanges works on the log item filled here.
        ReadItemLine(line, none, 0, log);
        tyMusicHourState hour;
        hour.SongsDeleted = c.deleted;
        EXPECT_EQ(ApplyCartRanges(line, tyMusicCartRanges{}, StoreOf(c.lastCart), hour, log), c.caption) << c.cart;
        EXPECT_EQ(log.ItemType, c.type) << c.cart;
        EXPECT_EQ(log.ItemEndingType, c.end) << c.cart;
        EXPECT_EQ(log.ScheduledEndType, c.sched) << c.cart;
        EXPECT_EQ(log.ItemFlags, c.flags) << c.cart;
        // A deleted song keeps its good status and gains the deleted flag beside it.
        EXPECT_EQ(log.ItemStatus, c.deleted ? rstGood | rstDeleted : rstGood) << c.cart;
        if (c.type == litSplitCartGroup) {
            // A split cart group is named by its number instead of a cart: 80005 becomes group 5
            // and the cart reference is emptied.
            EXPECT_EQ(log.Information(1), 5.0f);
            EXPECT_TRUE(log.HDReference.isEmpty());
        }
    }
}

TEST(MusicLogBreakNote, CommandsCartsAndTextNotes) {
    const float hourStart = 9 * 3600;
    // Times in a note count from the start of the hour, and their own hour is ignored: "09:15:30"
    // adds 15 * 60 + 30 = 930 seconds, "SPLIT 01:45:10" adds 2710. "$T12:30.50" has no hour part
    // and adds 750.5. Breaks get a length of 120 seconds. The length of a text note uses one digit
    // for the minutes, so " 3:25" and "13:25" both give 205.
    struct Case { QString line; enLogItemTypes type; enLogItemStatus status; float refTime; float length;
                  const char* desc; const char* ref; enLogItemEndTypes sched; };
    const Case cases[] = {
        {At({{1, ":"}, {15, "$$ 09:15:30"}}), litAdvert, rstBad, hourStart + 930, 120, "Advert Break", "", retAuto},
        {At({{1, ":"}, {15, "BREAK 09:15:30"}}), litAdvert, rstBad, hourStart + 930, 120, "Advert Break", "", retAuto},
        {At({{1, ":"}, {15, "$break 09:15:30"}, {80, "y"}}), litAdvert, rstBad, hourStart + 930, 120, "Advert Break", "", retStop},
        {At({{1, ":"}, {15, "SPLIT 01:45:10"}}), litSplitAdvert, rstGood, hourStart + 2710, 120, "", "", retAuto},
        {At({{1, ":"}, {15, "$P"}}), litSplitAdvert, rstGood, hourStart, 120, "", "", retAuto},
        {At({{1, ":"}, {15, "$T12:30.50 News on the half hour"}}), litAbsoluteTime, rstGood, hourStart + 750.5f, 0,
         "News on the half hour", "", retAuto},
        {At({{1, ":"}, {15, "$CPLAYOUT  more"}}), litCommand, rstGood, 0, 0, "", "PLAYOUT", retAuto},
        {At({{1, ":"}, {15, "Station ident"}, {64, "0042"}, {80, "-"}}), litCart, rstGood, 0, 0, "Station ident", "0042", retStop},
        {At({{1, ":"}, {15, "Talk about the weather"}, {70, " 3:25"}}), litText, rstGood, 0, 205, "Talk about the weather", "", retAuto},
        {At({{1, ":"}, {15, "Long talk"}, {70, "13:25"}}), litText, rstGood, 0, 205, "Long talk", "", retAuto},
    };
    for (const Case& c : cases) {
        cLogItem log;
        tyMusicHourState hour;
        ASSERT_TRUE(ParseMusicLogLine(hourStart, c.line, &log, hour, "help", false)) << c.line.toStdString();
        EXPECT_EQ(log.ItemType, c.type) << c.line.toStdString();
        EXPECT_EQ(log.ItemStatus, c.status) << c.line.toStdString();
        EXPECT_FLOAT_EQ(log.ReferenceTime, c.refTime) << c.line.toStdString();
        EXPECT_EQ(log.EstimatedLength, c.length) << c.line.toStdString();
        EXPECT_EQ(log.Description(1), c.desc) << c.line.toStdString();
        // The reference may land in either of the two fields; joining them lets one column of the
        // table check carts and commands alike.
        EXPECT_EQ(log.HDReference + log.ItemReference, c.ref) << c.line.toStdString();
        EXPECT_EQ(log.ScheduledEndType, c.sched) << c.line.toStdString();
    }
}

TEST(MusicLogBreakNote, HardwareAndWaitEvents) {
    cLogItem hw;
    tyMusicHourState hour;
    ASSERT_TRUE(ParseMusicLogLine(0, At({{1, ":"}, {15, "$HS12 Start the satellite feed"}}), &hw, hour, "", false));
    EXPECT_EQ(hw.ItemType, litHardware);
    EXPECT_EQ(hw.Information(1), 12.0f);
    EXPECT_EQ(hw.Information(2), 1.0f);
    EXPECT_EQ(hw.Description(1), "Start the satellite feed");
    cLogItem huge;
    ASSERT_TRUE(ParseMusicLogLine(0, At({{1, ":"}, {15, "$HP99999999 x"}}), &huge, hour, "", false));
    // The number is capped at 32767, the largest signed 16-bit value, instead of wrapping round.
    EXPECT_EQ(huge.Information(1), 32767.0f);
    EXPECT_EQ(huge.Information(2), 3.0f);

    cLogItem wait;
    // The wait is 5 minutes into the hour, 3600 + 300 = 3900. The input word after it gives the
    // number and the state that end the wait: S stands for state 1, the C further down for 0.
    ASSERT_TRUE(ParseMusicLogLine(3600, At({{1, ":"}, {15, "$W05:00 $IS3 Wait for the studio"}}), &wait, hour, "", false));
    EXPECT_EQ(wait.ItemType, litAbsoluteTime);
    EXPECT_EQ(wait.ReferenceTime, 3900.0f);
    EXPECT_EQ(wait.HardwareEndNumber(1), 3);
    EXPECT_EQ(wait.HardwareEndState(1), 1);
    EXPECT_EQ(wait.Description(1), "Wait for the studio");
    // An input word that ends the line leaves no description.
    cLogItem bare;
    ASSERT_TRUE(ParseMusicLogLine(0, At({{1, ":"}, {15, "$W05:00 $IC7"}}), &bare, hour, "", false));
    EXPECT_EQ(bare.HardwareEndNumber(1), 7);
    EXPECT_EQ(bare.HardwareEndState(1), 0);
    EXPECT_TRUE(bare.Description(1).isEmpty());
}

TEST(MusicLogBreakNote, HourModesAndTheUnsupportedWait) {
    struct Case { const char* note; int16_t mode; bool rtt; bool deleted; };
    const Case cases[] = {
        {"$A", rmLiveAssist, false, false}, {"$Aon", rmAutomation, true, false}, {"$QA", rmAutomation, false, false},
        {"$Lr", rmAutomation, true, false}, {"$QL", rmLiveAssist, false, false}, {"$D", rmAutomation, true, true},
    };
    // One hour state runs through all the rows, so each note starts from what the one before left:
    // "$A" turns off run to time, "$Aon" turns it on again, "$QA" turns it off but stays in
    // automation.
    tyMusicHourState hour;
    hour.PlayoutMode = rmAutomation;
    hour.RunToTime = true;
    for (const Case& c : cases) {
        cLogItem log;
        // These notes change the hour and give no item, hence the false result and the item left
        // empty.
        EXPECT_FALSE(ParseMusicLogLine(0, At({{1, ":"}, {15, c.note}}), &log, hour, "", false)) << c.note;
        EXPECT_EQ(log.ItemType, litEmpty) << c.note;
        if (QString(c.note) == "$D") {
            // Only the deletion mark is compared for "$D"; the mode and run to time of its row are
            // not.
            EXPECT_TRUE(hour.SongsDeleted);
        } else {
            EXPECT_EQ(hour.PlayoutMode, c.mode) << c.note;
            EXPECT_EQ(hour.RunToTime, c.rtt) << c.note;
        }
    }
    cLogItem log;
    EXPECT_FALSE(ParseMusicLogLine(0, At({{1, ":"}, {15, "$I123"}}), &log, hour, "help@example", false));
    // Must hold before the first entry is read below, so the test stops here if nothing was shown.
    ASSERT_EQ(t::Ui().Shown().size(), 1u);
    EXPECT_EQ(t::Ui().Shown()[0].prompt,
              "This is not supported in Orvale v2.6 - Please email help@example for more information\n\n"
              "You are using the Wait For Hardware event ($Ixxx).");
    EXPECT_EQ(t::Ui().Shown()[0].style, platform::mb::Exclamation);
    // Unattended: nothing shown.
    EXPECT_FALSE(ParseMusicLogLine(0, At({{1, ":"}, {15, "$I123"}}), &log, hour, "help@example", true));
    // The count still includes the message from the attended call, so 1 means that nothing was
    // added.
    EXPECT_EQ(t::Ui().Shown().size(), 1u);
    // Without a log item to fill, even a valid break note gives false.
    EXPECT_FALSE(ParseMusicLogLine(0, At({{1, ":"}, {15, "$$ 09:00:00"}}), nullptr, hour, "", false));
}

TEST(MusicLogHourHeader, OneLineAndBlockForms) {
    // A header is either one line, "+day/month/year hour clock", or "+*" followed by Date, Hour
    // and Clock lines, among which other lines are skipped. The forms differ: one line takes hour
    // 31 as 31 * 3600 and keeps the trailing blank of the clock name, while the block refuses hour
    // 24 and trims the name. A two-digit year falls in the 2000s, so 79 is 2079. A block whose
    // Clock line ends the file fails without a prompt.
    struct Case { QByteArray text; bool ok; int32_t day; float seconds; const char* clock; const char* problem; };
    const Case cases[] = {
        {"+19/12/2026 09 Breakfast Clock ", true, Day(2026, 12, 19), 9 * 3600, "Breakfast Clock ", nullptr},
        {"+19/12/2026 31", true, Day(2026, 12, 19), 31 * 3600, "", nullptr},   // no range check here
        {"+19/13/2026 09 x", false, 0, 0, "", "There was a problem reading the date from the Music Log"},
        {"+19/12/2026", false, 0, 0, "", "There was a problem reading the date from the Music Log"},
        {"+*\nother\nDate : 05/02/07\nHour : 14\nClock: Drive Time  \nnext", true, Day(2007, 2, 5), 14 * 3600, "Drive Time", nullptr},
        {"+*\nDate : 05/02/2007\nHour : 0\nClock:\nnext", true, Day(2007, 2, 5), 0, "", nullptr},
        {"+*\nDate : 05/02/79\nHour : 1\nClock: c\nnext", true, Day(2079, 2, 5), 3600, "c", nullptr},
        {"+*\nDate : 05/02/07\nHour : 24\nClock: c\nnext", false, 0, 0, "", "There was a problem reading the time from the Music Log"},
        {"+*\nDate : 05/02/07\nHour : 3\nClock: last line", false, 0, 0, "", nullptr},
        {"+*\nDate : xx\nHour : 3\nClock: c\n", false, 0, 0, "", "There was a problem reading the date from the Music Log"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, because the number of prompts is checked per header.
        t::Ui().Clear();
        cLogLines file(c.text);
        // The caller reads the "+" line itself; ReadHourHeader takes further lines from the file
        // for the block form.
        const QString first = file.Next();
        tySerialDate moment;
        QString clock;
        EXPECT_EQ(ReadHourHeader(file, first, moment, clock), c.ok) << c.text.toStdString();
        // The moment and the clock name are compared only after success.
        if (c.ok) {
            EXPECT_EQ(moment.SerialDate, c.day) << c.text.toStdString();
            EXPECT_EQ(moment.SerialTime, c.seconds) << c.text.toStdString();
            EXPECT_EQ(clock, c.clock) << c.text.toStdString();
        }
        if (c.problem) {
            ASSERT_EQ(t::Ui().Prompts().size(), 1) << c.text.toStdString();
            EXPECT_TRUE(t::Ui().Prompts()[0].startsWith(c.problem)) << c.text.toStdString();
        } else {
            EXPECT_TRUE(t::Ui().Prompts().isEmpty()) << c.text.toStdString();
        }
    }
}

TEST(LogFileText, LinesFileNamesAndDatedFiles) {
    // Only the line feed ends a line: a carriage return is dropped even in the middle, so "b\rc"
    // reads as "bc", and so is the form feed before "page". The last line needs no line end.
    cLogLines file(QByteArray("a\r\nb\rc\n\fpage\nlast"));
    EXPECT_EQ(file.Next(), "a");
    EXPECT_EQ(file.Next(), "bc");
    EXPECT_EQ(file.Next(), "page");
    EXPECT_EQ(file.Next(), "last");
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.PercentRead(), 100);

    const int32_t day = Day(2006, 3, 5);
    EXPECT_EQ(DatedFileName("d:\\logs", "OV", "yymmdd", day, ".LOG"), "d:\\logs\\OV060305.LOG");
    EXPECT_EQ(DatedFileName("d:\\logs", "OV", "DDMMYY", day, ".LOG"), "d:\\logs\\OV050306.LOG");
    // Day -1 puts "*" in place of the date, which gives a search pattern for all days; an empty
    // date pattern, below, leaves the date out even for a valid day.
    EXPECT_EQ(DatedFileName("d:\\logs", "OV", "yymmdd", -1, ".LOG"), "d:\\logs\\OV*.LOG");
    EXPECT_EQ(DatedFileName("d:\\logs", "OV", "", day, ".LOG"), "d:\\logs\\OV.LOG");

    // A result of 0 means that the name has no valid date, as with month 13 in OV061305 or another
    // prefix, while -1 means that the pattern itself is not known. Callers have to tell the two
    // apart. Case does not matter in the name or the pattern, and the pattern alone decides the
    // order: 060305, 060503, 050306 and 030506 are all 5 March 2006.
    struct Case { const char* name; const char* pattern; int32_t day; };
    const Case cases[] = {
        {"OV060305.LOG", "yymmdd", day}, {"ov060503.log", "YYDDMM", day}, {"OV050306.LOG", "ddmmyy", day},
        {"OV030506.LOG", "mmddyy", day}, {"OV.LOG", "yymmdd", 0},          {"OVX60305.LOG", "yymmdd", 0},
        {"OV061305.LOG", "yymmdd", 0},   {"OV06-03-05.LOG", "yy-mm-dd", -1}, {"AB060305.LOG", "yymmdd", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DayOfDatedFile(c.name, "OV", c.pattern), c.day) << c.name;
}
