// Renders the log tools' shared forms into PNG files: the print preview of a
// rich-text update file and of an import report, the progress window during
// a run, the date picker in its three modes and the About box.
#include "engine/screenshots/ScreenshotProgram.h"
#include "platform/FileSystem.h"
#include "tools/common/forms/frmAbout.h"
#include "tools/common/forms/frmDatePicker.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/common/forms/frmPrintPreview.h"

using namespace orvale;

// Each step adds its result to ok with &=, which does not short-circuit, so a form that fails does
// not keep the later ones from being drawn; the final value goes back to Run.
int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "forms-screenshots", [](const QString& out) {
        bool ok = platform::fs::MakeFolder(QStringLiteral("c:\\tools"));
        // The adjacent literals join into one string. The space that opens each follow-on piece
        // ends the \par before it and is swallowed by it, so a note starts with its dash.
        ok &= platform::fs::WriteAllAtomic(
            QStringLiteral("c:\\tools\\Updates.rtf"),
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Version 3.0.7\\b0\\par"
            " - Music logs with break notes are read whole.\\par"
            " - Adverts go into the empty breaks of each hour.\\par}");
        ok &= platform::fs::WriteAllAtomic(
            QStringLiteral("c:\\tools\\ERROR.LOG"),
            "19/12/2026 09:00:00 : Cart 1234 does not exist in the Cartbank (Hour 09:00)\r\n"
            "19/12/2026 09:00:00 : Break 2 at 09:30 could not be found\r\n");
        {
            frmPrintPreview preview;
            // Modal 0 matters: DisplayFile returns with the window open, where 1 would wait in
            // exec() for someone to close it. The file must be written by now, since for a missing
            // one DisplayFile returns without loading or showing anything.
            preview.DisplayFile(QStringLiteral("c:\\tools\\Updates.rtf"), QStringLiteral("Update Information"), 0, false);
            ok &= screenshots::SaveWidget(preview, out, QStringLiteral("frmPrintPreview-updates"));
        }
        {
            frmPrintPreview preview;
            preview.DisplayFile(QStringLiteral("c:\\tools\\ERROR.LOG"), QStringLiteral("Import Log"), 0, false);
            ok &= screenshots::SaveWidget(preview, out, QStringLiteral("frmPrintPreview-report"));
        }
        {
            frmLogImportProgress progress;
            // Clear sets both counts to 0, so it comes before the counting below, which leaves 9
            // and 1 beside the two titles.
            progress.Clear(QStringLiteral("Hours Imported"), QStringLiteral("Errors"));
            progress.SetCurrentTask(QStringLiteral("Sending Music Log"));
            progress.SetCurrentProcess(QStringLiteral("Hour 2026-12-19 09:00:00"));
            progress.SetOverallProcess(QStringLiteral("Day 1 of 7"));
            progress.SetCurrentProcessValue(60);
            // One day of seven is 14 percent, rounded down.
            progress.SetOverallProcessValue(14);
            for (int i = 0; i < 9; ++i) progress.IncrementReportCount(1);
            progress.IncrementReportCount(2);
            ok &= screenshots::SaveWidget(progress, out, QStringLiteral("frmLogImportProgress"));
        }
        const tySerialDate start{46375, 9.0f * 3600};
        struct Mode { const char* name; bool time; bool hours; };
        // Both flags ask for the hour box, time alone for the full time box, and neither for the
        // day only. The start is 32400 s, 09:00, so the hour and time pictures show the same
        // moment.
        for (const Mode m : {Mode{"frmDatePicker-hours", true, true}, Mode{"frmDatePicker-time", true, false},
                             Mode{"frmDatePicker-date", false, false}}) {
            frmDatePicker picker;
            picker.Propose(start, m.time, m.hours);
            ok &= screenshots::SaveWidget(picker, out, QLatin1String(m.name));
        }
        {
            tyApplicationInfo info;
            info.ExeName = QStringLiteral("RundownIntake3");
            info.ProductName = QStringLiteral("RundownIntake");
            info.Major = 3;
            info.Revision = 7;
            info.LegalCopyright = QStringLiteral("Copyright (C) Halvern Broadcast Systems");
            frmAbout about(info, QStringLiteral("c:\\tools"));
            ok &= screenshots::SaveWidget(about, out, QStringLiteral("frmAbout"));
        }
        return ok;
    });
}
