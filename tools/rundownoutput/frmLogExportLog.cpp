// What the log export window reads of the scheduled log: the summary of the
// first and last hours and of the adverts, the state of the action buttons,
// and the entries of one hour.
#include "components/helpers/DateTimeHelper.h"
#include "engine/controls/uDateRange.h"
#include "engine/controls/uPanel3.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/common/controls/uDatePicker.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/rundownoutput/LogTransfer.h"
#include "tools/rundownoutput/frmLogExport.h"
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace orvale {

std::unique_ptr<frmLogImportProgress> frmLogExport::NewProgress(bool owned) {
    auto progress = std::make_unique<frmLogImportProgress>(owned ? this : nullptr);
    progress->setWindowModality(Qt::NonModal);
    return progress;
}

void frmLogExport::ReadLogDetails() {
    const std::shared_ptr<cStationDatabase> database = ToolStationDatabase();
    if (!database || !database->dbDatabase()) return;
    platform::Ui().SetWaitCursor(true);
    const std::unique_ptr<frmLogImportProgress> progress = NewProgress(false);
    progress->SetOverallProcessValue(0);
    progress->SetCurrentTask(QStringLiteral(" "));
    progress->SetCurrentProcess(QString());
    progress->SetOverallProcess(QStringLiteral(" Reading Scheduled Log"));
    progress->Clear(QString(), QString());
    progress->show();
    QCoreApplication::processEvents();

    FirstLogHour = tySerialDate{};
    LastLogHourEnd = tySerialDate{};
    lblAdvertsScheduled->setText(QStringLiteral("(No Adverts Scheduled)"));
    lblMusicScheduled->setText(QString());
    progress->SetCurrentProcess(QStringLiteral("Searching for Date ranges"));
    progress->SetCurrentTask(QStringLiteral("Finding first log item"));

    // A first or last row that cannot be read still tells where the log
    // begins or ends (its reference), so the range and the summary hold and
    // an export meets the row and names it: the log is not empty.
    LogDetailsProblem.clear();
    const auto referenceOf = [&](const std::shared_ptr<cLogItem>& entry) {
        if (entry) return entry->Reference;
        if (LogDetailsProblem.isEmpty()) LogDetailsProblem = database->LogReadError();
        return database->LogReadErrorReference();
    };
    const double firstReference = referenceOf(database->GetFirstLogItem(0, false));
    progress->SetCurrentProcessValue(50);
    double lastReference = 0;
    if (firstReference > 0) {
        FirstLogHour = cStationDatabase::GetHourStartSD(firstReference);
        progress->SetCurrentTask(QStringLiteral("Finding last log item"));
        lastReference = referenceOf(database->GetLastLogItem(0, false));
        progress->SetCurrentProcessValue(100);
    }
    if (!(lastReference > 0)) {
        FirstLogHour = tySerialDate{};
        lblMusicScheduled->setText(LogDetailsProblem.isEmpty() ? QStringLiteral("(Log is Empty)")
                                                               : QStringLiteral("(Log cannot be read)"));
    } else {
        LastLogHourEnd = helpers::DateTime().AddSeconds(cStationDatabase::GetHourStartSD(lastReference), 3599.99f);
        lblMusicScheduled->setText(LongDateTimeText(FirstLogHour) + QStringLiteral(" to ") +
                                   LongDateTimeText(LastLogHourEnd));
    }
    lblMusicScheduled->setToolTip(LogDetailsProblem);

    if (FirstLogHour.SerialDate > 0 && lastReference > 0) {
        progress->SetOverallProcessValue(20);
        progress->SetCurrentProcessValue(0);
        progress->SetCurrentTask(QString());
        const auto& dates = helpers::DateTime();
        const double firstValue = dates.DateOfSerialDate(FirstLogHour);
        const double span = dates.DateOfSerialDate(LastLogHourEnd) - firstValue;
        // back hour by hour from the last entry to the last hour with adverts
        // (an entry that cannot be read is passed by its reference)
        for (double at = lastReference; at > 0;) {
            const std::shared_ptr<cLogItem> hourStart = database->GetHourStartLogItem(at);
            if (!hourStart) break;
            const tySerialDate hourEnd = dates.AddSeconds(tySerialDate{int32_t(std::floor(hourStart->ItemDate)), 0.0f},
                                                          hourStart->ReferenceTime + 3599.99f);
            progress->SetCurrentTask(ShortDateTimeText(hourEnd));
            if (span > 0)
                progress->SetCurrentProcessValue(std::clamp(
                    int(std::lround((span - (dates.DateOfSerialDate(hourEnd) - firstValue)) / span * 100.0)), 0, 100));
            if (hourStart->ItemFlags & rhsfAdvertsScheduled) {
                lblAdvertsScheduled->setText(LongDateTimeText(hourEnd));
                break;
            }
            at = referenceOf(database->GetPreviousLogItem(hourStart->Reference, false));
        }
        progress->SetCurrentProcessValue(100);
    }

    UpdateButton();
    tySerialDate start = FirstLogHour, end = LastLogHourEnd;
    dtExportRange->SetStartDate(start);
    dtExportRange->SetEndDate(end);
    tySerialDate next = helpers::DateTime().AddSeconds(LastLogHourEnd, 3600.0f);
    if (LastLogHourEnd.SerialDate == 0) next = LastLogHourEnd;
    dtImport->SetDate(next);

    progress->SetCurrentProcessValue(100);
    progress->SetOverallProcessValue(100);
    helpers::DateTime().WaitSeconds(0.2);
    progress->close();
    platform::Ui().SetWaitCursor(false);
}

void frmLogExport::UpdateButton() {
    const bool valid = dtExportRange->CheckDates(true, true, true);
    cmdImport[0]->SetEnabled(valid);
    cmdImport[1]->SetEnabled(valid);
}

std::unique_ptr<cLogItems> frmLogExport::GetHourItems(int32_t Day, int16_t Hour, QString* Problem) {
    auto items = std::make_unique<cLogItems>();
    if (Problem) Problem->clear();
    const std::shared_ptr<cStationDatabase> database = ToolStationDatabase();
    if (!database) return items;
    const double hourReference = cStationDatabase::GetFirstReference(Day, float(Hour) * 3600.0f);
    // One query reads the hour: one read of the database, so another
    // program's change of the hour (an import replacing it, adverts pushed
    // into it) is in it whole or not at all.
    bool complete = false;
    std::vector<std::shared_ptr<cLogItem>> entries = database->GetHourLogItems(hourReference, true, &complete);
    if (!complete) {
        // a row of this hour that cannot be read, or a log that cannot be read
        if (Problem)
            *Problem = database->LogReadError().isEmpty() ? QStringLiteral("the scheduled log could not be read")
                                                          : database->LogReadError();
        return items;
    }
    // an hour without its hour-start entry gives none (references of one
    // moment may differ in the last bit, so the start is told by range)
    if (entries.empty() || entries.front()->ItemType != litHourStart ||
        std::abs(entries.front()->Reference - hourReference) > 1e-7)
        return items;
    entries.front()->hdItem.reset();   // the hour start goes without a cart
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && entries[i]->ItemType == litHourStart) break;   // another hour start ends the hour
        if (!items->Add(entries[i])) {
            if (Problem)
                *Problem = QStringLiteral("the hour holds more than %1 entries, more than a log file can carry")
                               .arg(cLogItems::MaximumCount);
            return items;
        }
    }
    return items;
}

std::unique_ptr<cLogItems> frmLogExport::GetHourItemsSD(const tySerialDate& sdHour) {
    return GetHourItems(sdHour.SerialDate, int16_t(std::floor(sdHour.SerialTime / 3600.0f)));
}

} // namespace orvale
