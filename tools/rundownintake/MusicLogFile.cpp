/*
 * Reads the hours and items of a music log into moments, log items and a running hour state.
 * ReadHourHeader turns a header, in one of two layouts, into a moment and a clock name. Items come
 * by two routes: ReadItemLine takes a fixed-column cart line, and ApplyCartRanges needs the cart
 * it stored to choose the item's type, while ParseMusicLogLine reads a line whose note may hold a
 * "$" command. Some commands yield no item and only change tyMusicHourState, so the order of the
 * lines counts.
 */
#include "tools/rundownintake/MusicLogFile.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "platform/UiService.h"
#include <QDate>
#include <cmath>

namespace orvale::rundownintake {

namespace {

const QString kDateProblem = QStringLiteral("reading the date from the Music Log");
const QString kTimeProblem = QStringLiteral("reading the time from the Music Log");

// Reads lines from the current one on until one begins with the label; a
// label on the file's last line counts as the end of the file.
bool FindLabel(cLogLines& file, QString& line, const QString& label) {
    while (!line.startsWith(label)) {
        if (file.AtEnd()) return false;
        line = file.Next();
    }
    return !file.AtEnd();
}

// A moved date: same day and month, year "20" and the two-digit year.
int32_t IntoThisCentury(int32_t day) {
    static const QDate zero(1899, 12, 30);
    const QDate date = zero.addDays(day);
    // 1980 and later stay; the two-digit years 30 to 79, which ParseShortDate puts in the 1900s,
    // move on: 1945 becomes 2045.
    if (date.year() >= 1980) return day;
    const QDate moved(2000 + date.year() % 100, date.month(), date.day());
    return moved.isValid() ? static_cast<int32_t>(zero.daysTo(moved)) : day;
}

// Compares exactly, so the code must come trimmed and in upper case; an empty or unknown one is
// cheNonSpecific.
enHDEND EndingOf(const QString& code) {
    if (code == QLatin1String("E")) return cheEnd;
    if (code == QLatin1String("F")) return cheFades;
    if (code == QLatin1String("SF")) return cheSlowFade;
    if (code == QLatin1String("S")) return cheSustain;
    return cheNonSpecific;
}

// Minutes in characters 1-2, seconds in 4-5, hundredths in 7-8 of a longer word.
float MinutesSecondsOf(const QString& word) {
    // "05:30:25" gives 5 * 60 + 30 + 0.25 = 330.25. The places are fixed, so the minutes need two
    // digits.
    float seconds = ToSingle(LeadingNumber(Columns(word, 1, 2)) * 60 + LeadingNumber(Columns(word, 4, 2)));
    if (word.size() > 5) seconds += ToSingle(LeadingNumber(Columns(word, 7, 2)) / 100.0);
    return seconds;
}

// The note text after its first blank, up to 40 characters, trimmed.
QString AfterFirstBlank(const QString& note, int count = 40) {
    const qsizetype blank = note.indexOf(u' ');
    return blank < 0 ? QString() : note.mid(blank + 1, count).trimmed();
}

// "hh:mm:ss" after the note text's first blank: mm minutes and ss seconds
// (hh is ignored); the hour's start when there is no blank.
float ClockWordSeconds(const QString& note) {
    const qsizetype blank = note.indexOf(u' ');
    if (blank < 0) return 0.0f;
    int end = 0;
    // blank is a 0-based index and WordAt counts from 1, so + 2 is the character after the blank.
    // "$$EAK 14:15:30" has its blank at index 5, the word starts at position 7 and the result is
    // 15 * 60 + 30 = 930.
    const QString word = WordAt(note, static_cast<int>(blank) + 2, end);
    return ToSingle(LeadingNumber(Columns(word, 4, 2)) * 60 + LeadingNumber(Columns(word, 7, 2)));
}

int16_t Clamp16(double value) {
    // Infinity and NaN become 0 and the rest is held in range before the cast, which would be
    // undefined for a value like 70000; that one gives 32767.
    if (!std::isfinite(value)) return 0;
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

void ApplyEndMark(const QString& line, cLogItem& item) {
    const QString mark = Columns(line, 80, 1).toUpper();
    if (mark == QLatin1String("-") || mark == QLatin1String("Y")) item.ScheduledEndType = retStop;
    else if (mark == QLatin1String("X") || mark == QLatin1String("N")) item.ScheduledEndType = retAuto;
}

} // namespace

// moment and clockName are written only once the header has been understood, so a false return
// leaves them as they were, though the file may have moved on. A missing label fails without a
// report, while an unreadable date or, in the labelled layout, an hour outside 0 to 23 is
// reported.
bool ReadHourHeader(cLogLines& file, const QString& line, tySerialDate& moment, QString& clockName, bool silent) {
    if (Columns(line, 2, 1) != QLatin1String("*")) {
        int dateEnd = 0;
        const QString dateWord = WordAt(line, 2, dateEnd);
        const auto day = ParseShortDate(dateWord);
        // A date that ends the line has no hour after it, so it is refused like an unreadable one.
        if (!day || dateEnd == 0) {
            ReportError(kDateProblem, 0, silent);
            return false;
        }
        int hourEnd = 0;
        const QString hourWord = WordAt(line, dateEnd + 1, hourEnd);
        moment.SerialDate = *day;
        // In "+05/02/07 14 Drive" the date ends at 10 and the hour at 13: 14 * 3600 = 50400 s, and
        // the clock name is "Drive".
        moment.SerialTime = static_cast<float>(LeadingNumber(hourWord.left(2)) * 3600);
        clockName = hourEnd == 0 ? QString() : Columns(line, hourEnd + 1);
        return true;
    }
    QString current = line;
    // The three labels are looked for in turn and the reading never goes back, so they must stand
    // in the order Date, Hour, Clock.
    if (!FindLabel(file, current, QStringLiteral("Date :"))) return false;
    // A two-digit year below 20 gets its century: 05/02/07 reads as 05/02/2007.
    if (LeadingNumber(Columns(current, 14, 2)) < 20) current = current.left(13) + QStringLiteral("20") + Columns(current, 14);
    const auto day = ParseShortDate(Columns(current, 7));
    if (!day) {
        ReportError(kDateProblem, 0, silent);
        return false;
    }
    if (!FindLabel(file, current, QStringLiteral("Hour :"))) return false;
    const double hour = LeadingNumber(Columns(current, 7));
    if (hour < 0 || hour > 23) {
        ReportError(kTimeProblem, 0, silent);
        return false;
    }
    if (!FindLabel(file, current, QStringLiteral("Clock:"))) return false;
    moment.SerialDate = IntoThisCentury(*day);
    moment.SerialTime = static_cast<float>(std::floor(hour) * 3600);
    clockName = Columns(current, 7).trimmed();
    return true;
}

void ReadItemLine(const QString& line, cLogLines& file, int32_t cartOffset, cLogItem& item) {
    QString cart = Columns(line, 2, 7).trimmed();
    if (!cart.isEmpty() && cartOffset != 0) {
        // The number's text form keeps its leading blank when not negative; a
        // number no cart can carry is kept as the file has it.
        if (const auto sum = CartNumberText(LeadingNumber(cart), cartOffset))
            cart = (sum->startsWith(u'-') ? QString() : QStringLiteral(" ")) + *sum;
    }
    item.HDReference = cart;
    item.SetDescription(1, Columns(line, 10, 33));
    item.SetDescription(2, Columns(line, 44, 20));
    item.ItemEndingType = EndingOf(Columns(line, 74, 2).trimmed().toUpper());
    // A "@" in column 1 announces further lines, which are taken from file here so that the
    // caller's next read starts after them.
    if (Columns(line, 1, 1) != QLatin1String("@")) return;
    const QString first = file.Next();
    item.SetDescription(3, Columns(first, 44, 20));
    // After a blank first line the notes line is not read, so it stays in the file for the caller.
    if (!first.trimmed().isEmpty()) item.Notes = Columns(file.Next(), 10, 71);
}

tyMusicCartRangeTexts::tyMusicCartRangeTexts(const tyMusicCartRanges& ranges)
    : Ranges(ranges),
      Links{QString::number(ranges.LinksStart), QString::number(ranges.LinksEnd)},
      Sweepers{QString::number(ranges.SweepersStart), QString::number(ranges.SweepersEnd)},
      Adverts{QString::number(ranges.AdvertsStart), QString::number(ranges.AdvertsEnd)},
      CartGroups{QString::number(ranges.CartGroupsStart), QString::number(ranges.CartGroupsEnd)},
      Songs{QString::number(ranges.SongsStart), QString::number(ranges.SongsEnd)} {}

QString ApplyCartRanges(const QString& line, const tyMusicCartRangeTexts& ranges, const RangeTest& inRange,
                        const tyMusicHourState& hour, cLogItem& item) {
    item.ItemStatus = rstGood;
    item.ItemType = litCart;
    QString caption = QStringLiteral("Adding Cart");
    auto holds = [&](const QString (&range)[2]) {
        return !item.HDReference.isEmpty() && inRange && inRange(item.HDReference, range[0], range[1]);
    };
    // The first range that fits wins, so where ranges overlap the order links, sweepers, adverts,
    // cart groups, songs decides.
    if (holds(ranges.Links)) {
        item.ItemType = litLink;
        caption = QStringLiteral("Adding Jingle");
    } else if (holds(ranges.Sweepers)) {
        item.ItemType = litLink;
        item.ScheduledEndType = retSweep;
        caption = QStringLiteral("Adding Sweeper");
    } else if (holds(ranges.Adverts)) {
        item.ItemType = litAdvert;
        caption = QStringLiteral("Adding Advert");
    } else if (holds(ranges.CartGroups)) {
        item.ItemType = litSplitCartGroup;
        // Counts groups from 1: with the range starting at 9000, cart 9003 is group 4. The
        // reference is read here, so it must be cleared only afterwards.
        item.SetInformation(1, ToSingle(LeadingNumber(item.HDReference) - ranges.Ranges.CartGroupsStart + 1));
        item.HDReference.clear();
        caption = QStringLiteral("Adding Split Cart Group");
    } else if (holds(ranges.Songs)) {
        item.ItemType = litSong;
        // A "$D" command met earlier adds the deleted bit to the status; the item itself is still
        // filled.
        if (hour.SongsDeleted) item.ItemStatus = static_cast<enLogItemStatus>(item.ItemStatus | rstDeleted);
        caption = QStringLiteral("Adding Song");
    }
    // A sweeper keeps retSweep whatever column 80 says. For the others "#" and "+" act like "X"
    // and "-" but also forbid dropping the item.
    if (item.ScheduledEndType != retSweep) {
        const QString mark = Columns(line, 80, 1).toUpper();
        if (mark == QLatin1String("@") || mark == QLatin1String("X") || mark == QLatin1String("N")) {
            item.ScheduledEndType = retAuto;
        } else if (mark == QLatin1String("#")) {
            item.ScheduledEndType = retAuto;
            item.ItemFlags |= rfNotDroppable;
        } else if (mark == QLatin1String("-") || mark == QLatin1String("Y")) {
            item.ScheduledEndType = retStop;
        } else if (mark == QLatin1String("+")) {
            item.ScheduledEndType = retStop;
            item.ItemFlags |= rfNotDroppable;
        }
    }
    return caption;
}

bool ParseMusicLogLine(float hourStart, const QString& line, cLogItem* item, tyMusicHourState& hour,
                       const QString& supportAddress, bool silent) {
    if (!item) return false;
    QString note = Columns(line, 15);
    const QString head = note.left(6).toUpper();
    // Two characters replace two, so the first blank stays in place and the time after it is still
    // found: "BREAK 14:15:30" becomes "$$EAK 14:15:30".
    if (head == QLatin1String("BREAK ") || head == QLatin1String("$BREAK")) note = QStringLiteral("$$") + note.mid(2);
    else if (head == QLatin1String("SPLIT ") || head == QLatin1String("$SPLIT")) note = QStringLiteral("$P") + note.mid(2);
    const QString command = note.left(2).toUpper();

    if (command == QLatin1String("$A")) {
        hour.PlayoutMode = rmLiveAssist;
        hour.RunToTime = false;
        if (Columns(note, 3, 2).toUpper() == QLatin1String("ON")) {
            hour.PlayoutMode = rmAutomation;
            hour.RunToTime = true;
        }
        return false;
    }
    if (command == QLatin1String("$Q") || command == QLatin1String("$L")) {
        // "$QR" sets automation and run to time, "$QA" automation alone; an unknown letter still
        // clears run to time but keeps the mode.
        hour.RunToTime = false;
        const QString mode = Columns(note, 3, 1).toUpper();
        if (mode == QLatin1String("L")) hour.PlayoutMode = rmLiveAssist;
        else if (mode == QLatin1String("A")) hour.PlayoutMode = rmAutomation;
        else if (mode == QLatin1String("R")) {
            hour.PlayoutMode = rmAutomation;
            hour.RunToTime = true;
        }
        return false;
    }
    if (command == QLatin1String("$D")) {
        // Nothing in this function clears it again, so it holds for later lines read with the same
        // state; ApplyCartRanges looks at it for songs.
        hour.SongsDeleted = true;
        return false;
    }
    if (command == QLatin1String("$I")) {
        const QString warning = QStringLiteral("This is not supported in Orvale v2.6 - Please email ") + supportAddress +
                                QStringLiteral(" for more information\n\nYou are using the Wait For Hardware event ($Ixxx).");
        if (silent) WriteDebugLog(warning, 5);
        else platform::Ui().MsgBox(warning, platform::mb::Exclamation);
        return false;
    }

    item->ItemStatus = rstGood;
    if (command == QLatin1String("$C")) {
        int end = 0;
        item->ItemType = litCommand;
        item->ItemReference = WordAt(note, 3, end).trimmed();
    } else if (command == QLatin1String("$H")) {
        item->ItemType = litHardware;
        item->SetInformation(1, static_cast<float>(Clamp16(LeadingNumber(Columns(note, 4)))));
        const QString action = note.left(3).toUpper();
        item->SetInformation(2, action == QLatin1String("$HS") ? 1.0f
                                : action == QLatin1String("$HF") ? 2.0f
                                : action == QLatin1String("$HP") ? 3.0f : 0.0f);
        item->SetDescription(1, AfterFirstBlank(note));
    } else if (command == QLatin1String("$T") || command == QLatin1String("$W")) {
        int timeEnd = 0;
        const QString timeWord = WordAt(Columns(note, 1, 52), 3, timeEnd);
        item->ItemType = litAbsoluteTime;
        // Times in the note count from the hour's start: "$T15:30" in the hour at 50400 s is 51330
        // s.
        item->ReferenceTime = hourStart + MinutesSecondsOf(timeWord);
        if (command == QLatin1String("$T")) {
            item->SetDescription(1, AfterFirstBlank(note));
        } else {
            QString input;
            int inputEnd = 0;
            // timeEnd was found in the first 52 characters of note, so it is the same place in
            // note itself. "$W15:30 $IS4 Door" ends its time at 8, gives input 4 with state 1, and
            // takes the description "Door" from 13 on.
            if (timeEnd > 0) input = WordAt(note, timeEnd + 1, inputEnd);
            item->SetHardwareEndNumber(1, Clamp16(LeadingNumber(Columns(input, 4))));
            item->SetHardwareEndState(1, input.toUpper().startsWith(QLatin1String("$IS")) ? 1 : 0);
            item->SetDescription(1, inputEnd > 0 ? Columns(note, inputEnd, 54 - inputEnd + 1).trimmed() : QString());
        }
    } else if (command == QLatin1String("$P")) {
        item->ItemType = litSplitAdvert;
        item->ReferenceTime = hourStart + ClockWordSeconds(note);
        item->EstimatedLength = 120.0f;
    } else if (command == QLatin1String("$$")) {
        item->ItemType = litAdvert;
        item->SetDescription(1, QStringLiteral("Advert Break"));
        item->EstimatedLength = 120.0f;
        item->ReferenceTime = hourStart + ClockWordSeconds(note);
        item->ItemStatus = rstBad;
    } else if (!Columns(line, 64, 4).trimmed().isEmpty()) {
        item->ItemType = litCart;
        item->HDReference = Columns(line, 64, 4);
        item->SetDescription(1, Columns(line, 15, 40).trimmed());
    } else {
        // The length field of columns 70-74: minutes from its second
        // character, seconds from its fourth (" 3:25" and "13:25" are 205 s).
        const QString field = Columns(line, 70, 5);
        item->ItemType = litText;
        item->EstimatedLength = ToSingle(LeadingNumber(Columns(field, 2)) * 60 + LeadingNumber(Columns(field, 4)));
        item->SetDescription(1, Columns(line, 15, 40).trimmed());
    }
    // Runs last and for every item kind, so a mark in column 80 applies to commands and times as
    // well as carts.
    ApplyEndMark(line, *item);
    return true;
}

} // namespace orvale::rundownintake
