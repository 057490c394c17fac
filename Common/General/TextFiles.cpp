/*
 * Reads single lines from an open device and creates uniquely named temporary files. GetTempFile
 * settles the folder, builds a prefix from the application title and lets the platform layer
 * create the file, writing its steps to the debug log as it goes.
 */
#include "Common/General/TextFiles.h"
#include "Common/General/DebugLog.h"
#include "Common/General/TextTrim.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include <QIODevice>
#include <cerrno>

namespace orvale {
namespace {

// Blanks go before the cut, so "A Big App" gives "ABI" and not "A B".
QString tempFilePrefix() {
    QString title = platform::ApplicationTitle().toUpper();
    title.remove(QLatin1Char(' '));
    return title.left(3);
}

bool endsWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'));
}

// Follows the path's own style: "c:\temp" gains a backslash and "/tmp" a slash. An empty folder
// stays empty, since a separator alone would name the root.
QString withTrailingSeparator(const QString& folder) {
    if (folder.isEmpty() || endsWithSeparator(folder)) return folder;
    const bool windowsForm =
        platform::paths::IsWindowsForm(folder) || folder.contains(QLatin1Char('\\'));
    return folder + (windowsForm ? QStringLiteral("\\") : QStringLiteral("/"));
}

// Each return of GetTempFile goes through here, so the indent opened by its first log line is
// closed on failure as well.
QString endTempFile(const QString& name) {
    WriteDebugLog(QStringLiteral("End GetTempFile"), 5, dmOutdent);
    return name;
}

} // namespace

QString ReadLineFromFile(QIODevice* File) {
    if (!File || !File->isOpen() || !File->isReadable() || File->atEnd()) return {};
    QByteArray line;
    // For "ab\r\ncd" the first call returns "ab" and the next "cd"; a last line without a line
    // feed ends with the device. Bytes are gathered first and converted once as a whole line.
    while (!File->atEnd()) {
        char c = 0;
        if (!File->getChar(&c)) return {};
        if (c == '\r') continue;
        if (c == '\n') break;
        line += c;
    }
    return platform::codepage::FromAnsi(line);
}

QString GetTempFile(const QString& Path, const QString& Extension) {
    WriteDebugLog(QStringLiteral("Start GetTempFile"), 5, dmIndent);
    WriteDebugLog(QStringLiteral("Assign a string"), -1, dmNone);

    QString folder = Path;
    // A folder given by the caller is used as it stands; trimming and creating apply to the user's
    // temporary folder alone.
    if (folder.isEmpty()) {
        WriteDebugLog(QStringLiteral("Get the user's temp path"), -1, dmNone);
        folder = TrimBlanks(platform::fs::TempFolder());
        if (!folder.isEmpty() && !platform::fs::FolderExists(folder)) platform::fs::MakeFolder(folder);
        if (folder.isEmpty()) {
            platform::Ui().MsgBox(QStringLiteral("Error getting a temporary file name :") +
                                      QString::number(errno),
                                  platform::mb::Critical, platform::ApplicationTitle());
            return endTempFile({});
        }
    }

    WriteDebugLog(QStringLiteral("AlphaNum the app.title"), -1, dmNone);
    const QString prefix = tempFilePrefix();

    WriteDebugLog(QStringLiteral("Call GetTempFilename"), -1, dmNone);
    // "TMP" in any case becomes lower-case "tmp"; other extensions keep their spelling.
    const bool plainTemp = Extension.isEmpty() || Extension.compare(QStringLiteral("TMP"), Qt::CaseInsensitive) == 0;
    const QString name = platform::fs::CreateUniqueFile(withTrailingSeparator(folder), prefix,
                                                        plainTemp ? QStringLiteral("tmp") : Extension);
    if (name.isEmpty()) return endTempFile({});

    WriteDebugLog(QStringLiteral("Process the return"), -1, dmNone);
    return endTempFile(TrimBlanks(name));
}

} // namespace orvale
