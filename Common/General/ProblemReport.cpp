/*
 * Turns an error number and a short phrase into one message for the user and the debug log.
 * ReportError finds a description for the number, first in the fixed table through
 * RuntimeErrorText and then in the error its caller is handling, and passes it to ShowProblem.
 * ShowProblem builds the sentence, shows it unless silent, logs it and returns it. The table is
 * constant, so the state touched here is the wait cursor, which is switched off for the box and
 * put back afterwards.
 */
#include "Common/General/ProblemReport.h"
#include "Common/General/DebugLog.h"
#include "Common/General/TextTrim.h"
#include "platform/UiService.h"
#include <utility>

namespace orvale {
namespace {

// The text points at a string literal, so an entry owns nothing. It is read as Latin-1, so new
// texts must stay within that character set.
struct ErrorText {
    int32_t number;
    const char* text;
};

// The common run-time errors of the language and of the database engine.
constexpr ErrorText kRuntimeErrors[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {16, "Expression too complex"},
    {17, "Can't perform requested operation"},
    {18, "User interrupt occurred"},
    {20, "Resume without error"},
    {28, "Out of stack space"},
    {35, "Sub or Function not defined"},
    {47, "Too many DLL application clients"},
    {48, "Error in loading DLL"},
    {49, "Bad DLL calling convention"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {74, "Can't rename with different drive"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable or With block variable not set"},
    {92, "For loop not initialized"},
    {93, "Invalid pattern string"},
    {94, "Invalid use of Null"},
    {321, "Invalid file format"},
    {380, "Invalid property value"},
    {381, "Invalid property array index"},
    {424, "Object required"},
    {429, "ActiveX component can't create object"},
    {438, "Object doesn't support this property or method"},
    {440, "Automation error"},
    {445, "Object doesn't support this action"},
    {449, "Argument not optional"},
    {450, "Wrong number of arguments or invalid property assignment"},
    {451, "Property let procedure not defined and property get procedure did not return an object"},
    {457, "This key is already associated with an element of this collection"},
    {458, "Variable uses an Automation type not supported in Visual Basic"},
    {462, "The remote server machine does not exist or is unavailable"},
    {481, "Invalid picture"},
    {482, "Printer error"},
    {3021, "No current record"},
    {3022, "The changes you requested to the table were not successful because they would create "
           "duplicate values in the index, primary key, or relationship"},
    {3024, "Could not find file"},
    {3044, "Not a valid path"},
    {3051, "The database engine could not open the file"},
    {3078, "The database engine cannot find the input table or query"},
    {3265, "Item not found in this collection"},
    {3343, "Unrecognized database format"},
};

} // namespace

// Scans the table from the top and returns the first match, so the order of the entries does not
// matter but a second entry for a number would never be reached.
QString RuntimeErrorText(int32_t errorNumber) {
    for (const auto& entry : kRuntimeErrors)
        if (entry.number == errorNumber) return QString::fromLatin1(entry.text);
    return {};
}

// For example, 53 gives "File not found" from the table. 31999 has no entry, so a current error
// 31999 "Widget jammed" gives "Widget jammed (31999)", while a current error with another number
// leaves the description empty.
QString ReportError(const QString& What, int32_t ErrorNumber, bool Silent,
                    const std::optional<HandledError>& current) {
    QString description;
    // Number 0 skips both sources, even when a current error is passed.
    if (ErrorNumber != 0) {
        description = TrimBlanks(RuntimeErrorText(ErrorNumber));
        if (description.isEmpty() && current && current->Number == ErrorNumber)
            description = current->Description + QStringLiteral(" (") +
                          QString::number(ErrorNumber) + QLatin1Char(')');
    }
    return ShowProblem(What, description, Silent);
}

QString ShowProblem(const QString& What, const QString& Description, bool Silent) {
    auto& ui = platform::Ui();
    // The cursor state is read before it is cleared, so a caller that was busy gets its wait
    // cursor back at the end.
    const bool wasBusy = ui.WaitCursor();
    ui.SetWaitCursor(false);

    const QString what = TrimBlanks(What);
    const QString description = TrimBlanks(Description);
    // The prefix ends in a blank and the phrase is trimmed, so " editing" and "editing" both give
    // "There was a problem editing". A description of blanks alone adds no tail.
    QString message = QStringLiteral("There was a problem ") + what;
    if (!description.isEmpty())
        message += QStringLiteral(" and the error's description was reported as : \n\n\"") +
                   description + QLatin1Char('"');

    if (!Silent) {
        // An exception from the box stops here, so the log line, the cursor and the return value
        // below are still reached.
        try {
            ui.MsgBox(message, platform::mb::Exclamation, platform::ApplicationTitle());
        } catch (...) {
            LogEscapedError("ShowProblem");
            // Reporting a problem must not become one; the message is still logged.
        }
    }
    // Logged in silent mode too, where this line and the returned text are the traces left of the
    // problem.
    WriteDebugLog(message, 5, dmNone);

    ui.SetWaitCursor(wasBusy);
    return message;
}

} // namespace orvale
