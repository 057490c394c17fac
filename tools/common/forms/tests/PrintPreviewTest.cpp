/*
 * Drives the print preview window and the log import progress window through their public methods
 * and reads back what they show. The preview tests write files under Windows paths, open them with
 * DisplayFile, and queue the answer to a save question before the call that asks it. The progress
 * tests compare what the window's getters return with what its labels and bars hold, because a
 * visible window may pass new values on to them later. Where a widget may lag behind, a waiting
 * comparison runs the event loop until the value arrives.
 */
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/common/forms/frmPrintPreview.h"
#include "testsupport/TestRoot.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <map>

using namespace orvale;
namespace t = orvale::testing;

namespace {
// In RTF the blank after a control word belongs to that word, so "the \b report\b0 ." reads as
// "the report." and each \par ends a line. The text is therefore "Version 3.0" and "Fixed the
// report.", and the font table must not appear in it.
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Version 3.0\\par Fixed the \\b report\\b0 .\\par}";
}

TEST(PrintPreview, MissingFileShowsNothingAndCaptionDefaults) {
    frmPrintPreview preview;
    // This test never writes c:\nothere.log. The window must stay hidden and name no file, and the
    // same object must still be able to show a file afterwards.
    preview.DisplayFile(QStringLiteral("c:\\nothere.log"), QString(), 0, false);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_TRUE(preview.FileShown().isEmpty());

    ASSERT_TRUE(t::WriteFile(QStringLiteral("c:\\tools\\ERROR.LOG"), "line one\r\nline two\r\n"));
    preview.DisplayFile(QStringLiteral("c:\\tools\\ERROR.LOG"), QString(), 0, false);
    EXPECT_TRUE(preview.isVisible());
    // With an empty caption the title is made from the path as the caller gave it, in its Windows
    // form and not the native one.
    EXPECT_EQ(preview.windowTitle(), "Print Preview - c:\\tools\\ERROR.LOG");
    // The file's CR LF pairs arrive in the text box as single line feeds.
    EXPECT_EQ(preview.Text(), "line one\nline two\n");
    // No printer on the test machine: printing is unavailable.
    EXPECT_FALSE(preview.PrintEnabled());
    // Closing also forgets the file and its text, so a preview object that is used again starts
    // empty.
    preview.close();
    EXPECT_TRUE(preview.FileShown().isEmpty());
    EXPECT_TRUE(preview.Text().isEmpty());
}

TEST(PrintPreview, RichTextShownAsItsTextAndEmptyFileEmpty) {
    ASSERT_TRUE(t::WriteFile(QStringLiteral("c:\\Updates.rtf"), kRtf));
    ASSERT_TRUE(t::WriteFile(QStringLiteral("c:\\empty.log"), ""));
    frmPrintPreview preview;
    // The last argument asks for a window that stays on top. The flag is set while this file is
    // shown and is gone again after close, so it does not carry over to the next file.
    preview.DisplayFile(QStringLiteral("c:\\Updates.rtf"), QStringLiteral("Update Information"), 0, true);
    EXPECT_EQ(preview.windowTitle(), "Update Information");
    // Only the start is compared, which leaves open whether the rich text ends with a further line
    // break.
    EXPECT_TRUE(preview.Text().startsWith("Version 3.0\nFixed the report."));
    EXPECT_FALSE(preview.Text().contains("fonttbl"));
    EXPECT_TRUE(preview.windowFlags() & Qt::WindowStaysOnTopHint);

    // Refresh reads the file again.
    ASSERT_TRUE(t::WriteFile(QStringLiteral("c:\\Updates.rtf"), "now plain"));
    preview.ToolbarButton(QStringLiteral("REFRESH"));
    // The file is still named .rtf but no longer starts as an RTF document, so its bytes are shown
    // as plain text.
    EXPECT_EQ(preview.Text(), "now plain");
    preview.close();
    EXPECT_FALSE(preview.windowFlags() & Qt::WindowStaysOnTopHint);

    // An empty file that exists opens the window with no text, unlike a missing file, which opens
    // nothing.
    preview.DisplayFile(QStringLiteral("c:\\empty.log"), QStringLiteral("Import Log"), 0, false);
    EXPECT_TRUE(preview.isVisible());
    EXPECT_TRUE(preview.Text().isEmpty());
}

TEST(PrintPreview, SaveWritesRichOrPlainTextByExtension) {
    ASSERT_TRUE(t::WriteFile(QStringLiteral("c:\\Updates.rtf"), kRtf));
    // Braces and the backslash have a meaning of their own in RTF. This line only survives being
    // saved as rich text and read back if they are escaped on the way out.
    ASSERT_TRUE(t::WriteFile(QStringLiteral("c:\\ERROR.LOG"), "a {b} \\c\r\n"));
    frmPrintPreview preview;
    preview.DisplayFile(QStringLiteral("c:\\Updates.rtf"), QString(), 0, false);

    // The extension chosen in the save question decides the format. ".RTF" counts in upper case
    // too, and ".doc" is written as plain text like ".txt".
    struct Case { const char* name; bool rich; };
    for (const Case c : {Case{"c:\\out.RTF", true}, Case{"c:\\out.txt", false}, Case{"c:\\out.doc", false}}) {
        // The answer has to be queued before the button is pressed, because the save asks for the
        // file name during that call.
        t::Ui().QueueText(QString::fromLatin1(c.name));
        preview.ToolbarButton(QStringLiteral("save"));
        const QByteArray written = t::ReadFile(QString::fromLatin1(c.name));
        EXPECT_EQ(written.startsWith("{\\rtf"), c.rich) << c.name;
        // Plain text goes out with CR LF line ends, also after the last line.
        if (!c.rich) EXPECT_EQ(written, "Version 3.0\r\nFixed the report.\r\n") << c.name;
    }
    // The record is in order, so its last entry belongs to the third save. The name offered there
    // is that of the shown file, without its folder.
    const auto& shown = t::Ui().Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, platform::ShownMessage::Save);
    EXPECT_EQ(shown.back().prompt, "Select File to Save to");
    EXPECT_EQ(shown.back().folder, "Updates.rtf");
    // A rich file saved as rich text comes out byte for byte as it was read, not written anew from
    // the text box.
    EXPECT_EQ(t::ReadFile(QStringLiteral("c:\\out.RTF")), kRtf);

    // A plain file saved as rich text becomes an RTF document of its text.
    preview.DisplayFile(QStringLiteral("c:\\ERROR.LOG"), QString(), 0, false);
    t::Ui().QueueText(QStringLiteral("c:\\err.rtf"));
    preview.SaveDocument();
    frmPrintPreview again;
    again.DisplayFile(QStringLiteral("c:\\err.rtf"), QString(), 0, false);
    EXPECT_EQ(again.Text(), preview.Text());

    // Cancelled: nothing written.
    t::Ui().QueueText(std::nullopt);
    preview.SaveDocument();
    EXPECT_FALSE(QFile::exists(t::NativePath(QStringLiteral("c:\\cancelled.txt"))));

    // A file that cannot be written is named with the system's reason.
    t::Ui().Clear();
    // The folder c:\missing is not made here, so opening the file for writing fails. After the
    // Clear above, the prompts hold just this save's two entries, and the second one is the
    // failure with the native path.
    t::Ui().QueueText(QStringLiteral("c:\\missing\\out.txt"));
    preview.SaveDocument();
    ASSERT_EQ(t::Ui().Prompts().size(), 2);
    EXPECT_TRUE(t::Ui().Prompts()[1].contains(t::NativePath(QStringLiteral("c:\\missing\\out.txt")) +
                                              ": No such file or directory"))
        << t::Ui().Prompts()[1].toStdString();
}

TEST(PrintPreview, PrintsTheSelectionOrTheWholeText) {
    ASSERT_TRUE(t::WriteFile(QStringLiteral("c:\\ERROR.LOG"), "first line\r\nsecond line\r\n"));
    frmPrintPreview preview;
    preview.DisplayFile(QStringLiteral("c:\\ERROR.LOG"), QString(), 0, false);
    // textCursor() returns a copy, so the selection takes effect only with setTextCursor.
    // Positions 0 to 5 select the word "first".
    QTextCursor cursor = preview.TextBox()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    preview.TextBox()->setTextCursor(cursor);

    // PDF output needs no installed printer, so PrintText can run on a machine where the print
    // button is disabled.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(t::NativePath(QStringLiteral("c:\\sel.pdf")));
    EXPECT_TRUE(preview.PrintText(printer, true));
    // Printing the selection leaves it in place. The whole text is printed second because that run
    // clears it.
    EXPECT_TRUE(preview.TextBox()->textCursor().hasSelection());
    printer.setOutputFileName(t::NativePath(QStringLiteral("c:\\all.pdf")));
    EXPECT_TRUE(preview.PrintText(printer, false));
    // Printing the whole text drops the selection.
    EXPECT_FALSE(preview.TextBox()->textCursor().hasSelection());
    EXPECT_GT(t::ReadFile(QStringLiteral("c:\\all.pdf")).size(), 0);
}

TEST(LogImportProgress, ClearAndReportCounts) {
    frmLogImportProgress progress;
    EXPECT_EQ(progress.ReportDescription(1), "n/a");
    EXPECT_EQ(progress.ReportCount(1), "");
    progress.SetCurrentTask(QStringLiteral("Reading Log"));
    progress.SetCurrentProcessValue(40);
    // An empty description turns its report line off, with "n/a" and an empty count. A named one
    // starts counting at "0".
    progress.Clear(QString(), QStringLiteral("Errors"));
    EXPECT_EQ(progress.ReportDescription(1), "n/a");
    EXPECT_EQ(progress.ReportCount(1), "");
    EXPECT_EQ(progress.ReportDescription(2), "Errors");
    EXPECT_EQ(progress.ReportCount(2), "0");
    // Labels and bars above the reports stay as they were.
    EXPECT_EQ(progress.CurrentTask(), "Reading Log");
    EXPECT_EQ(progress.CurrentProcessValue(), 40);

    // The window has two report lines, numbered from 1. The numbers 0 and 3 lie outside them and
    // must change neither count.
    progress.IncrementReportCount(0);
    progress.IncrementReportCount(3);
    progress.IncrementReportCount(2);
    progress.IncrementReportCount(2);
    EXPECT_EQ(progress.ReportCount(2), "2");
    EXPECT_EQ(progress.ReportCount(1), "");
    // An empty count counts as 0.
    progress.IncrementReportCount(1);
    EXPECT_EQ(progress.ReportCount(1), "1");
}

// A new text of a line or a report shows in the line's own place: the window
// is not laid out again, every label keeps the row and width the window's
// layout gave it (beside its caption, across the window), and a text longer
// than the line neither widens it nor moves the others.
TEST(LogImportProgress, NewTextsKeepEveryLineInItsPlace) {
    frmLogImportProgress progress;
    progress.show();
    const QStringList names = {"lblCurrentTask", "lblCurrentProcess", "lblOverallProcess", "lblReportDesc1",
                               "lblReportDesc2", "lblReportCount1", "lblReportCount2"};
    // The geometry is taken after show(), when the layout has placed the labels, and is the
    // reference for the comparison at the end.
    std::map<QString, QRect> placed;
    for (const QString& name : names) {
        auto* label = progress.findChild<QLabel*>(name);
        ASSERT_TRUE(label) << name.toStdString();
        placed[name] = label->geometry();
    }
    for (const QString& name : {QStringLiteral("lblCurrentTask"), QStringLiteral("lblCurrentProcess"),
                                QStringLiteral("lblOverallProcess"), QStringLiteral("lblReportDesc1")}) {
        const QRect r = placed[name];
        EXPECT_GT(r.left(), 40) << name.toStdString();   // after its caption
        EXPECT_GT(r.width(), progress.width() / 3) << name.toStdString();
        EXPECT_LE(r.right(), progress.width()) << name.toStdString();
        EXPECT_GT(r.height(), 8) << name.toStdString();
    }
    const QSize size = progress.size();
    // 300 wide letters are meant to be far longer than the line, so a label that asked for room
    // for its whole text would push the window or its neighbours.
    const QString longText(300, QLatin1Char('W'));
    progress.SetCurrentTask(longText);
    progress.SetCurrentProcess(QStringLiteral("x"));
    progress.SetOverallProcess(longText);
    progress.Clear(longText, QStringLiteral("Errors"));
    for (int i = 0; i < 1000; ++i) progress.IncrementReportCount(1);
    auto* task = progress.findChild<QLabel*>(QStringLiteral("lblCurrentTask"));
    // A visible window may set the label later, so this waits until the text is there. The further
    // 50 ms let a pending new layout take place before the places are compared.
    QTRY_COMPARE(task->text(), longText);
    QTest::qWait(50);
    EXPECT_EQ(progress.size(), size);
    for (const QString& name : names)
        EXPECT_EQ(progress.findChild<QLabel*>(name)->geometry(), placed[name]) << name.toStdString();
    EXPECT_EQ(progress.ReportCount(1), "1000");
}

// Lines and bars changed faster than the window refreshes show their last
// values once the window's events run, including after the last change of a
// run (nothing else changes then); the callers read back what they set at
// once.  A hidden window takes every change at once.
TEST(LogImportProgress, QuickChangesEndShowingTheLastValues) {
    frmLogImportProgress progress;
    progress.show();
    auto* current = progress.findChild<QProgressBar*>(QStringLiteral("progCurrentProcess"));
    auto* overall = progress.findChild<QProgressBar*>(QStringLiteral("progOverallProcess"));
    auto* task = progress.findChild<QLabel*>(QStringLiteral("lblCurrentTask"));
    auto* process = progress.findChild<QLabel*>(QStringLiteral("lblCurrentProcess"));
    ASSERT_TRUE(current && overall && task && process);
    for (int percent = 1; percent <= 100; ++percent) {
        progress.SetCurrentProcessValue(percent);
        // Integer division: 1 gives 0, 99 gives 49 and 100 gives 50, the value expected below.
        progress.SetOverallProcessValue(percent / 2);
        progress.SetCurrentTask(QStringLiteral("Adding item %1").arg(percent));
    }
    progress.SetCurrentProcess(QStringLiteral("Importing into 10:00"));
    progress.SetCurrentProcessValue(140);   // held at 100
    // These four read the values back before any event has run, so the getters must answer with
    // what was set and not with what the widgets show so far.
    EXPECT_EQ(progress.CurrentProcessValue(), 100);
    EXPECT_EQ(progress.OverallProcessValue(), 50);
    EXPECT_EQ(progress.CurrentTask(), "Adding item 100");
    EXPECT_EQ(progress.CurrentProcess(), "Importing into 10:00");
    QTRY_COMPARE(current->value(), 100);
    QTRY_COMPARE(overall->value(), 50);
    QTRY_COMPARE(task->text(), QStringLiteral("Adding item 100"));
    QTRY_COMPARE(process->text(), QStringLiteral("Importing into 10:00"));
    // Values below the range are held at 0, as those above it are held at 100.
    progress.SetCurrentProcessValue(-5);
    QTRY_COMPARE(current->value(), 0);

    progress.hide();
    progress.SetCurrentTask(QStringLiteral("Closing"));
    progress.SetOverallProcessValue(100);
    // No waiting comparison here: with the window hidden the widgets must hold the new values as
    // soon as the setters return.
    EXPECT_EQ(task->text(), "Closing");
    EXPECT_EQ(overall->value(), 100);
}
