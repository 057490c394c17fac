/*
 * Finds the stretch of time that the music and advert logs cover. ScanDatedFiles first gives the
 * earliest and latest day from the file names; the two end files are then read to refine those
 * days, and files between them are not opened. Music files carry full hour headers, so they can
 * replace the dates as well, while advert lines change only the seconds. Music files without a
 * date pattern fall back on one undated file, whereas adverts then yield no span.
 */
#include "tools/rundownintake/LogSpans.h"
#include "Common/General/DebugLog.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "platform/VbText.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/rundownintake/AdvertLog_FN.h"
#include "tools/rundownintake/LogFileText.h"
#include "tools/rundownintake/MusicLogFile.h"
#include <QPointer>

namespace orvale::rundownintake {

namespace {

QString MomentText(const tySerialDate& moment) { return helpers::DateTime().SerialDateText(moment); }

int32_t Today() { return static_cast<int32_t>(platform::vb::Date()); }

} // namespace

bool ScanMusicLogFile(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd,
                      frmLogImportProgress* progressWindow) {
    WriteDebugLog(QStringLiteral("Started ScanLogFileForDateRange ") + SourceFile, 5, dmIndent);
    // Leaves before either record is written, so the values the caller put in stay as they are;
    // ScanMusicLogFiles relies on this when it tests for 99999.
    if (helpers::Files().FileLength(SourceFile) <= 0) {
        WriteDebugLog(QStringLiteral("Exiting ScanLogFileForDateRange as file length <=0"), 5, dmOutdent);
        return false;
    }
    // A QPointer turns null when the window is deleted, hence the test before each use.
    QPointer<frmLogImportProgress> progress(progressWindow);
    if (progress) {
        progress->show();
        progress->SetCurrentTask(QStringLiteral("Scanning Log File.."));
        progress->SetOverallProcessValue(0);
        progress->repaint();
    }
    cLogLines file;
    file.Load(SourceFile);
    tySerialDate first, last;
    bool complete = true;
    while (!file.AtEnd()) {
        const QString line = file.Next();
        if (progress) progress->SetOverallProcessValue(file.PercentRead());
        // Only lines with "+" in the first column open an hour; the rest are passed over.
        if (!line.startsWith(u'+')) continue;
        tySerialDate moment;
        QString clock;
        if (!ReadHourHeader(file, line, moment, clock)) {
            // The scan stops here, but the span found up to this header is still handed out below.
            complete = false;
            break;
        }
        if (DebugLogWants(-1))
            WriteDebugLog(QStringLiteral("Found hour ") + MomentText(moment) + QStringLiteral(", Name - ") + clock, -1);
        // A day of 0 or less means no hour yet. Headers may come in any order, since each is
        // compared with both ends.
        if (first.SerialDate <= 0 || helpers::DateTime().IsEarlier(moment, first)) first = moment;
        // last is already an hour's end: after 14:00 it holds 53999.99 s, so 15:00 at 54000 s is
        // later and moves it, while a second 14:00 header does not.
        if (last.SerialDate <= 0 || helpers::DateTime().IsLater(moment, last))
            last = helpers::DateTime().AddSeconds(moment, 3599.99f);
    }
    sdStart = first;
    sdEnd = last;
    if (progress) progress->hide();
    if (DebugLogWants(5))
        WriteDebugLog(QStringLiteral("Finished ScanLogFileForDateRange - ") + MomentText(first) + QStringLiteral(" to ") +
                          MomentText(last), 5, dmOutdent);
    return complete;
}

bool ScanMusicLogFiles(const tyLogFileNaming& naming, tySerialDate& sdStart, tySerialDate& sdEnd,
                       frmLogImportProgress* progressWindow) {
    WriteDebugLog(QStringLiteral("Starting ScanLogFilesForDateRanges"), 5, dmIndent);
    sdStart.SerialDate = 0;
    sdEnd.SerialDate = 0;
    tySerialDate first{99999, 0.0f}, last{0, 0.0f};
    QPointer<frmLogImportProgress> progress(progressWindow);
    if (progress) {
        progress->SetOverallProcessValue(0);
        progress->SetCurrentTask(QStringLiteral(" Scanning for Log Files"));
        progress->SetCurrentProcess(QString());
        progress->SetOverallProcess(QString());
        progress->Clear(QString(), QString());
        progress->show();
    }
    // The failing exits share this, so that the window is hidden and the debug log's indent
    // closed; sdStart and sdEnd keep the day 0 set above.
    auto giveUp = [&](const QString& why) {
        if (progress) progress->hide();
        WriteDebugLog(why, 5, dmOutdent);
        return false;
    };
    if (!naming.Pattern.trimmed().isEmpty()) {
        WriteDebugLog(QStringLiteral("Getting first ImportLogFileName"), -1);
        const tyDaySpan span = ScanDatedFiles(naming, true);
        first.SerialDate = span.First;
        last.SerialDate = span.Last;
        if (DebugLogWants(-1))
            WriteDebugLog(QStringLiteral("Range Results - ") + MomentText(first) + QStringLiteral(" to ") + MomentText(last),
                          -1);
        if (first.SerialDate >= 99999)
            return giveUp(QStringLiteral("Exiting ScanLogFilesForDateRanges as no range found"));
        if (first.SerialDate == last.SerialDate) {
            ScanMusicLogFile(naming.FileName(first.SerialDate), first, last, progress);
        } else {
            const int32_t lastDay = last.SerialDate;
            // Where the first file ends does not matter, as a later file closes the span.
            tySerialDate unused;
            ScanMusicLogFile(naming.FileName(first.SerialDate), first, unused, progress);
            if (lastDay > 0) {
                tySerialDate lastStart, lastEnd;
                ScanMusicLogFile(naming.FileName(lastDay), lastStart, lastEnd, progress);
                // A last file without hours ends the range at 23:00 of the day before.
                last = lastEnd.SerialDate >= 1 ? lastEnd : helpers::DateTime().AddSeconds(tySerialDate{lastDay, 0.0f}, -3600.0f);
            }
        }
        if (last.SerialDate < 1) last = tySerialDate{first.SerialDate, 86399.99f};
    } else {
        WriteDebugLog(QStringLiteral("No MusicFileNameFormat string"), -1);
        // Without a date pattern the name is the same for every day, so today merely fills the
        // argument.
        ScanMusicLogFile(naming.FileName(Today()), first, last, progress);
        // 99999 is left when the file is missing or empty, 0 when no hour was read from it.
        if (first.SerialDate >= 99999 || first.SerialDate <= 0)
            return giveUp(QStringLiteral("Exiting ScanLogFilesForDateRanges as no range start found"));
        if (last.SerialDate <= 0)
            return giveUp(QStringLiteral("Exiting ScanLogFilesForDateRanges as no range end found"));
    }
    sdStart = first;
    sdEnd = last;
    WriteDebugLog(QStringLiteral("Finished ScanLogFilesForDateRanges"), 5, dmIndent);
    if (progress) progress->hide();
    return true;
}

bool ScanAdvertLogFile(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd) {
    // Only the seconds are touched here; the days stay the caller's.
    sdStart.SerialTime = 0.0f;
    sdEnd.SerialTime = 0.0f;
    if (helpers::Files().FileLength(SourceFile) <= 0) return false;
    cLogLines file;
    if (!file.Load(SourceFile)) return false;
    while (!file.AtEnd()) {
        const QString line = file.Next();
        if (line.isEmpty()) continue;
        const float time = GetAdvertLineTime(line);
        if (time < sdStart.SerialTime) sdStart.SerialTime = time;
        if (time > sdEnd.SerialTime) sdEnd.SerialTime = time;
    }
    return false;
}

bool ScanAdvertLogFiles(const tyLogFileNaming& naming, tySerialDate& sdStart, tySerialDate& sdEnd) {
    // Cleared first, so each exit with false leaves empty records.
    sdStart = {};
    sdEnd = {};
    tySerialDate first{99999, 0.0f}, last{0, 0.0f};
    if (naming.Pattern.trimmed().isEmpty()) {
        // An undated file gives no days, so no span.
        ScanAdvertLogFile(naming.FileName(0), first, last);
        return false;
    }
    const tyDaySpan span = ScanDatedFiles(naming, false);
    if (span.First >= 99999) return false;
    first.SerialDate = span.First;
    last.SerialDate = span.Last;
    if (first.SerialDate == last.SerialDate) {
        ScanAdvertLogFile(naming.FileName(first.SerialDate), first, last);
    } else {
        // The first file's latest time is not wanted, so it goes into a throwaway record.
        tySerialDate unused{0, 0.0f};
        ScanAdvertLogFile(naming.FileName(first.SerialDate), first, unused);
        if (last.SerialDate > 0) {
            tySerialDate lastStart{last.SerialDate, 0.0f}, lastEnd{last.SerialDate, 0.0f};
            ScanAdvertLogFile(naming.FileName(last.SerialDate), lastStart, lastEnd);
            // With times up to 64800 s the span ends at 18:00 of the last day; with none above 0
            // it ends at 23:00 of the day before, as for music.
            if (lastEnd.SerialTime > 0) last.SerialTime = lastEnd.SerialTime;
            else last = helpers::DateTime().AddSeconds(last, -3600.0f);
        }
    }
    sdStart = first;
    sdEnd = last;
    return true;
}

} // namespace orvale::rundownintake
