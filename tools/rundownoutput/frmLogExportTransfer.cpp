// The log export window's two procedures: hours of the scheduled log out to a
// log XML or item-line file, and such a file back into hours.
//
// The export checks everything before it touches the file, writes to a
// temporary file beside it and puts it in place only when the whole file was
// written, so an old file of that name is replaced, never lost.  It counts
// the entries it could not write and says so instead of success.
//
// The import reads the whole file before it writes anything.  With
// Overwrite, each hour is replaced in one transaction and a copy of the old
// one kept until the import has ended: a failed import removes the hours it
// added and puts the kept hours back, so the log is as it was before.
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/FileSystem.h"
#include "platform/dao/DaoError.h"
#include "platform/UiService.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/common/frame/LogImportHold.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include "tools/rundownoutput/LogTransfer.h"
#include "tools/rundownoutput/XML.h"
#include "tools/rundownoutput/frmLogExport.h"
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvale {

namespace {

void tell(const QString& text, int icon) {
    platform::Ui().MsgBox(text, icon | platform::mb::OKOnly, ToolApplication().Title);
}

bool isLogXml(const QString& FileName) {
    return helpers::Files().FileExtension(FileName).toLower() == QLatin1String("xml");
}

int percent(double fraction) { return std::clamp(int(std::lround(fraction * 100.0)), 0, 100); }

// An hour the import wrote, with the copy of the hour it replaced (none when
// the hour was new), kept until the import has ended.
struct tyKeptHour {
    tySerialDate Hour;
    std::unique_ptr<cLogItems> Entries;
};

} // namespace

bool frmLogExport::ExportLog(const QString& FileName, tySerialDate sdStart, tySerialDate sdEnd, bool Silent) {
    const std::shared_ptr<cStationDatabase> database = ToolStationDatabase();
    if (!database || !database->dbDatabase()) {
        ReportNotDone(FileName, QStringLiteral("not exported: no station log is open"));
        if (!Silent) tell(QStringLiteral("No Station Log is open!"), platform::mb::Exclamation);
        return false;
    }
    if (FileName.isEmpty()) {
        ReportNotDone(QStringLiteral("the export"), QStringLiteral("no file to export to was given"));
        tell(QStringLiteral("You must specify a log file to export to!"), platform::mb::Exclamation);
        return false;
    }
    if (helpers::DateTime().IsEarlier(sdEnd, sdStart)) {
        ReportNotDone(FileName, QStringLiteral("not exported: the start of the range is after its end"));
        if (!Silent) tell(QStringLiteral("The Start date/time must be before the End date/time!"), platform::mb::Exclamation);
        return false;
    }
    if (FirstLogHour.SerialDate == 0 && !LogDetailsProblem.isEmpty()) {
        // the log's ends cannot be read: it is not an empty log to export
        ReportNotDone(FileName, QStringLiteral("not exported: ") + LogDetailsProblem);
        ShowProblem(QStringLiteral("reading the Scheduled Log to export it"), LogDetailsProblem, Silent);
        return false;
    }
    // The range as the dates became it, for what the run says of it.
    const QString rangeText = CommandLineDateTimeText(sdStart) + QStringLiteral(" and ") + CommandLineDateTimeText(sdEnd);
    if (helpers::DateTime().IsEarlier(sdStart, FirstLogHour)) sdStart = FirstLogHour;
    if (helpers::DateTime().IsLater(sdEnd, LastLogHourEnd)) sdEnd = LastLogHourEnd;

    const std::unique_ptr<frmLogImportProgress> progress = NewProgress(true);
    progress->SetOverallProcess(QStringLiteral("Exporting Log Entries"));
    progress->show();

    // Temporary files that an export killed in this folder left behind (no
    // live owner holds them) are tidied before this one writes its own.
    platform::fs::RemoveStaleTemporaryFiles(platform::fs::FolderPart(FileName));
    const bool xml = isLogXml(FileName);
    platform::fs::FileReplacer file;
    if (!xml && !file.Open(FileName)) {
        progress->close();
        ReportNotDone(FileName, QStringLiteral("not exported: ") + file.ErrorText());
        ShowProblem(QStringLiteral("opening '") + FileName + QStringLiteral("' to export the Log Items to"),
                    file.ErrorText(), Silent);
        return false;
    }

    std::vector<std::shared_ptr<cLogItem>> entries;   // the document's entries
    int32_t found = 0;    // the range's entries, written or not
    int32_t failed = 0;
    int32_t leftOut = 0;   // characters the log XML cannot carry, left out of its texts
    QString unreadable;   // an hour that cannot be exported whole: nothing is written
    progress->SetCurrentProcess(QStringLiteral("Write Hours to log file"));
    WalkHours(sdStart, sdEnd, [&](const tyWalkHour& hour) {
        progress->SetCurrentProcessValue(percent(hour.Fraction));
        progress->SetOverallProcessValue(percent(hour.Fraction));
        progress->SetCurrentTask(ShortDateTimeText(hour.Date()));
        const std::unique_ptr<cLogItems> items = GetHourItems(hour.Day, hour.Hour, &unreadable);
        if (!unreadable.isEmpty()) {
            unreadable = QStringLiteral("exporting the ") + ShortDateTimeText(hour.Date()) +
                         QStringLiteral(" hour: ") + unreadable;
            return false;
        }
        for (int32_t i = 1; i <= items->Count(); ++i) {
            ++found;
            const std::shared_ptr<cLogItem> entry = items->Item(i);
            if (!entry) {
                ++failed;
                continue;
            }
            MakeTimeRelativeToHour(*entry);
            if (xml) entries.push_back(entry);
            else if (!file.Write(ItemLine(*entry))) ++failed;
        }
        return true;
    });

    if (!unreadable.isEmpty()) {
        progress->close();
        ReportNotDone(FileName, QStringLiteral("not exported: ") + unreadable);
        ShowProblem(unreadable, QString(), Silent);
        return false;
    }
    // A range that holds no entry exports nothing: an empty file in place of
    // the old one would be taken for the hours asked for.
    if (found == 0) {
        progress->close();
        const QString nothing = QStringLiteral("no log entries between ") + rangeText + QStringLiteral("; nothing exported");
        ReportNotDone(FileName, nothing);
        if (!Silent && !unattended_) tell(QStringLiteral("There are no log entries between ") + rangeText +
                              QStringLiteral(": nothing was exported."),
                          platform::mb::Exclamation);
        return false;
    }
    bool saved = false;
    QString problem;
    QString xmlReason;   // why the log XML file could not be written, as the system says
    if (xml) {
        int32_t unwritten = 0;
        saved = XML::SaveLogDocument(FileName, entries, &unwritten, &leftOut, &xmlReason);
        failed += unwritten;
        if (!saved) problem = QStringLiteral("saving the '") + FileName + QStringLiteral("' file after the Log Items had been written");
    } else {
        saved = file.Commit();
        if (!saved) problem = QStringLiteral("closing the '") + FileName + QStringLiteral("' file after the Log Items had been written");
    }
    progress->SetCurrentProcess(QStringLiteral("Tidying Up"));
    progress->SetCurrentProcessValue(100);
    progress->SetOverallProcessValue(100);
    progress->close();
    if (!saved) {
        const QString reason = xml ? xmlReason : file.ErrorText();
        ReportNotDone(FileName, QStringLiteral("not exported: ") +
                                    (xml ? QStringLiteral("the log XML file could not be written") +
                                               (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason)
                                         : reason));
        ShowProblem(problem, reason, Silent);
        return false;
    }
    if (failed != 0)
        ReportNotDone(FileName, QStringLiteral("written, but %1 log entries could not be read or written and are "
                                               "missing from it").arg(failed));
    // Characters left out change no entry's place or number, but the texts
    // are not quite those of the log: the run says how many.
    const QString leftOutText =
        leftOut == 0 ? QString()
                     : QStringLiteral("%1 characters that XML cannot carry (control characters) were left out of "
                                      "the entries' texts")
                           .arg(leftOut);
    if (leftOut != 0) {
        ToolStderr(FileName + QStringLiteral(": ") + leftOutText);
        WriteDebugLog(FileName + QStringLiteral(": ") + leftOutText, 5, dmNone);
    }
    if (unattended_ && failed == 0)
        ToolStdout(FileName + QStringLiteral(": %1 log entries exported, between ").arg(found) + rangeText);
    if (Silent) return failed == 0;
    if (failed == 0)
        tell(QStringLiteral("Log entries successfully exported to log file '") + uExportBrowse->FilePath() +
                 QStringLiteral("'.") + (leftOut == 0 ? QString() : QStringLiteral("\r\n\r\n") + leftOutText + QLatin1Char('.')),
             leftOut == 0 ? platform::mb::Information : platform::mb::Exclamation);
    else
        tell(QStringLiteral("The log file '") + uExportBrowse->FilePath() + QStringLiteral("' was written, but ") +
                 QString::number(failed) + QStringLiteral(" log entries could not be read or written and are missing from it!"),
             platform::mb::Exclamation);
    return failed == 0;
}

bool frmLogExport::ImportLog(const QString& FileName, tySerialDate sdStart, bool Silent, bool Overwrite) {
    if (FileName.isEmpty()) {
        ReportNotDone(QStringLiteral("the import"), QStringLiteral("no file to import from was given"));
        if (!Silent) tell(QStringLiteral("You must specify a log file to import from!"), platform::mb::Exclamation);
        return false;
    }
    if (!helpers::Files().FileExists(FileName)) {
        ReportNotDone(FileName, QStringLiteral("not imported: the file does not exist"));
        if (!Silent) tell(QStringLiteral("The log file you specified does not exist!"), platform::mb::Exclamation);
        return false;
    }
    const std::shared_ptr<cStationDatabase> database = ToolStationDatabase();
    if (!database || !database->dbDatabase()) {
        ReportNotDone(FileName, QStringLiteral("not imported: no station log is open"));
        if (!Silent) tell(QStringLiteral("No Station Log is open!"), platform::mb::Exclamation);
        return false;
    }
    // One log import at a time per station database (the log import tool
    // takes the same hold): a command-line import waits for another to end,
    // up to a bound; a user is told at once.
    cLogImportHold hold;
    const QString databaseFile = database->Location();
    QString held;
    if (!hold.TakeOrExplain(databaseFile, unattended_ ? cLogImportHold::WaitSeconds() : 0, held)) {
        importRefused_ = true;
        if (unattended_) std::fprintf(stderr, "%s\n", qPrintable(held));
        else tell(held, platform::mb::Exclamation);
        return false;
    }

    const std::unique_ptr<frmLogImportProgress> progress = NewProgress(true);
    progress->SetCurrentProcess(QStringLiteral("Reading Log File"));
    progress->SetOverallProcess(QStringLiteral("Importing Log Entries"));
    progress->show();

    // ---- reading: the whole file, before anything is written
    bool readable = true;
    QString refusal;
    std::vector<std::shared_ptr<cLogItem>> entries = ReadImportEntries(
        FileName, *database, readable,
        [&](qsizetype count) {
            progress->SetCurrentTask(QStringLiteral("Reading entry ") + QString::number(count));
            QCoreApplication::processEvents();
        },
        [&](int value) { progress->SetCurrentProcessValue(value); }, &refusal);
    if (!readable) {
        progress->close();
        if (refusal.isEmpty()) refusal = QStringLiteral("The file could not be read");
        ReportNotDone(FileName, QStringLiteral("not imported: ") + refusal);
        ShowProblem(QStringLiteral("open the requested file"), refusal, Silent);
        return false;
    }
    auto finish = [&](const char* warning) {
        ReportNotDone(FileName, QStringLiteral("not imported: ") + QLatin1String(warning));
        if (!Silent && warning) tell(QLatin1String(warning), platform::mb::Exclamation);
        progress->close();
        return false;
    };
    if (entries.empty()) return finish("No Log Items were read from the file!");
    progress->SetReportDescription(1, QString::number(entries.size()) + QStringLiteral(" entries found in the log file"));
    if (entries.front()->ItemType != litHourStart) return finish("The log items in the file are invalid!");

    const auto hours = std::count_if(entries.begin(), entries.end(),
                                     [](const auto& e) { return e && e->ItemType == litHourStart; });
    progress->SetReportDescription(2, QString::number(hours) + QStringLiteral(" hours found in the log file"));
    progress->SetOverallProcessValue(33);   // one of the three phases
    progress->SetCurrentProcess(QStringLiteral("Checking for existing hours"));
    progress->SetCurrentProcessValue(0);

    // the walk needs whole hours: the start is the start of its hour
    sdStart.SerialTime = float(std::floor(sdStart.SerialTime / 3600.0f) * 3600.0f);
    const tySerialDate sdLast = helpers::DateTime().AddSeconds(sdStart, float(double(hours - 1) * 3600.0));

    // ---- checking: without Overwrite every hour of the range must be free
    if (!Overwrite) {
        QString existing;
        WalkHours(sdStart, sdLast, [&](const tyWalkHour& hour) {
            progress->SetCurrentProcessValue(percent(hour.Fraction));
            if (database->GetHourStartLogItem(cStationDatabase::GetFirstReference(hour.Day, hour.Date().SerialTime)) ||
                !database->LogReadError().isEmpty())
                existing += QLatin1Char('\t') + ShortDateTimeText(hour.Date()) + QStringLiteral("\r\n");
            return true;
        });
        if (!existing.isEmpty()) {
            QString hoursText = existing;
            hoursText.replace(QStringLiteral("\r\n"), QStringLiteral(",")).remove(QLatin1Char('\t'));
            hoursText.chop(1);
            ReportNotDone(FileName, QStringLiteral("not imported: these hours are already in the log: ") + hoursText);
            if (!Silent)
                tell(QStringLiteral("The import has failed becuase some of the hours you wish to import already exist!  "
                                    "These hours are list below:\r\n\r\n") +
                         existing,
                     platform::mb::Exclamation);
            progress->close();
            return false;
        }
    }

    // ---- importing, hour after hour from the start
    progress->SetOverallProcessValue(67);
    progress->SetCurrentProcess(QStringLiteral("Importing Hours"));
    progress->SetCurrentProcessValue(0);
    std::vector<tyKeptHour> keptHours;   // every hour written, with the copy of the hour it replaced
    bool error = false;
    QString logRefusal;   // why the log refused an hour, when it said
    QString unreadHour;   // an hour of the log that could not be read to be replaced, and its row
    QString storeFailure; // an hour the database could not take, with the database's reason
    double lastFraction = 0;
    size_t index = 0;
    WalkHours(sdStart, sdLast, [&](const tyWalkHour& hour) {
        if (index >= entries.size()) return false;
        lastFraction = hour.Fraction;
        progress->SetCurrentProcessValue(percent(hour.Fraction));
        progress->SetCurrentTask(ShortDateTimeText(hour.Date()));
        cLogItems hourList;
        entries[index]->Reference = 0;
        hourList.Add(entries[index]);
        ++index;
        while (index < entries.size() && entries[index]->ItemType != litHourStart) {
            cLogItem& entry = *entries[index];
            entry.Reference = 0;
            if (ClearPlays) {
                entry.ItemStatus = enLogItemStatus(entry.ItemStatus & ~(rstPlayed | rstDropped));
                entry.ItemFlags &= ~int32_t(rfLockedByRAE);
            }
            if (entry.ItemType == litAbsoluteTime || entry.ItemType == litAdvert || entry.ItemType == litSplitAdvert)
                entry.ReferenceTime += float(hour.Hour) * 3600.0f;
            if (!hourList.Add(entries[index])) {
                error = true;   // more entries than one hour can hold
                return false;
            }
            ++index;
            if (index % 10 == 0) QCoreApplication::processEvents();
        }
        const double hourReference = cStationDatabase::GetFirstReference(hour.Day, hour.Date().SerialTime);
        // An hour in the log is replaced in one transaction (the old rows go
        // and the new ones come together or not at all), so a kill or a
        // failure between the two never loses it; its copy is kept for the
        // roll-back of a later failure.
        std::unique_ptr<cLogItems> kept;
        // an hour start that cannot be read is an hour in the log all the same
        if (Overwrite && (database->GetHourStartLogItem(hourReference) || !database->LogReadError().isEmpty())) {
            QString unread;   // an old hour that cannot be copied whole is not replaced
            kept = GetHourItems(hour.Day, hour.Hour, &unread);
            if (!unread.isEmpty()) {
                unreadHour = QStringLiteral("the ") + ShortDateTimeText(hour.Date()) +
                             QStringLiteral(" hour of the log cannot be read to be replaced (") + unread +
                             QLatin1Char(')');
                error = true;
                return false;
            }
        }
        tySerialDate at = hour.Date();
        platform::dao::Err().Clear();
        if (kept ? !database->ReplaceHour(at, &hourList) : !database->AddHour(at, &hourList)) {
            logRefusal = database->LastLogRefusal();
            if (logRefusal.isEmpty())
                storeFailure = QStringLiteral("the ") + ShortDateTimeText(hour.Date()) +
                               QStringLiteral(" hour could not be written to the station database '") + databaseFile +
                               QLatin1Char('\'') +
                               (platform::dao::Err() ? QStringLiteral(" (") + platform::dao::Err().Description +
                                                           QLatin1Char(')')
                                                     : QString());
            error = true;
            return false;
        }
        keptHours.push_back(tyKeptHour{hour.Date(), std::move(kept)});
        return true;
    });

    // ---- rolling back, last hour first: a replaced hour gets its kept copy
    // back in one transaction, an added hour goes
    bool restored = true;
    QString notRestored;   // the database's reason for the first hour not put back
    QStringList importedHours;   // hours left holding the import (each whole), in time order
    const auto restoreFailed = [&](const tySerialDate& hour) {
        if (restored && platform::dao::Err()) notRestored = platform::dao::Err().Description;
        restored = false;
        importedHours.prepend(ShortDateTimeText(hour));
    };
    if (error) {
        progress->SetOverallProcess(QStringLiteral("Rolling Back Changes"));
        const size_t count = keptHours.size();
        for (size_t position = count; position >= 1; --position) {
            tyKeptHour& done = keptHours[position - 1];
            progress->SetCurrentProcess(ShortDateTimeText(done.Hour));
            progress->SetCurrentProcessValue(percent(double(position) / double(count) * lastFraction));
            if (done.Entries) {
                for (int32_t i = 1; i <= done.Entries->Count(); ++i)
                    if (const auto entry = done.Entries->Item(i)) entry->Reference = 0;
                tySerialDate at = done.Hour;
                platform::dao::Err().Clear();
                if (!database->ReplaceHour(at, done.Entries.get())) restoreFailed(done.Hour);
            } else {
                const std::shared_ptr<cLogItem> start =
                    database->GetHourStartLogItem(cStationDatabase::GetFirstReferenceSD(done.Hour));
                platform::dao::Err().Clear();
                // an added hour that cannot be found again to be removed stays
                if (!start || !database->DeleteHour(start->Reference)) restoreFailed(done.Hour);
            }
            if (position % 10 == 0) QCoreApplication::processEvents();
        }
    }
    keptHours.clear();
    entries.clear();
    // Each hour of the import's range is whole: either the import's or what
    // it held before (the failed hour's transaction and the hours after it
    // were never written).  A roll-back that could not be finished says
    // which is which.
    const auto HoursLeftText = [&](const QString& between) {
        QStringList before;
        WalkHours(sdStart, sdLast, [&](const tyWalkHour& hour) {
            if (!importedHours.contains(ShortDateTimeText(hour.Date()))) before << ShortDateTimeText(hour.Date());
            return true;
        });
        return QStringLiteral("these hours hold the import, each whole: ") + importedHours.join(QStringLiteral(", ")) +
               between + QStringLiteral("these hold what they held before: ") +
               (before.isEmpty() ? QStringLiteral("none") : before.join(QStringLiteral(", ")));
    };

    progress->SetOverallProcessValue(100);
    progress->SetCurrentTask(QStringLiteral("Refreshing 'Current Log Information'"));
    progress->SetCurrentProcess(QStringLiteral("Tidying Up"));
    progress->SetOverallProcess(QStringLiteral("Completed Import"));
    progress->SetCurrentProcessValue(100);
    QCoreApplication::processEvents();
    ReadLogDetails();
    progress->close();

    if (error) {
        const QString cause = !unreadHour.isEmpty()   ? unreadHour
                              : !storeFailure.isEmpty() ? storeFailure
                              : logRefusal.isEmpty()    ? QStringLiteral("an error occurred during the import")
                                                        : QStringLiteral("the log refused an hour (") + logRefusal +
                                                           QLatin1Char(')');
        ReportNotDone(FileName, QStringLiteral("not imported: ") + cause +
                                    (restored ? QStringLiteral(" and every change was rolled back")
                                              : QStringLiteral(" and not every change could be rolled back") +
                                                    (notRestored.isEmpty() ? QString()
                                                                           : QStringLiteral(" (") + notRestored +
                                                                                 QLatin1Char(')')) +
                                                    QStringLiteral("; ") + HoursLeftText(QStringLiteral("; "))));
    }
    if (Silent) return !error;
    if (!error)
        tell(QStringLiteral("Log file '") + uImportFileBrowse->FilePath() + QStringLiteral("' has been imported successfully."),
             platform::mb::Information);
    else if (restored)
        tell(QStringLiteral("An error occurred during the import.  All changes that were made have been rolled back!"),
             platform::mb::Exclamation);
    else
        tell(QStringLiteral("An error occurred during the import, and not all the changes that were made could be "
                            "rolled back!  Please check the hours of the import in the Scheduled Log.\r\n\r\n") +
                 HoursLeftText(QStringLiteral("\r\n")),
             platform::mb::Exclamation);
    return !error;
}

} // namespace orvale
