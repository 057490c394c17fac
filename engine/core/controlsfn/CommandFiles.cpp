/*
 * Turns command files into tyCommandInfo records and back, and lists the commands of a folder.
 * Reading takes a finished path and splits the text into first-line parameters, settings and
 * information; writing builds the path from folder and name and puts the same three parts
 * together. Both directions share the parameter names, the "=" separator and the blank delimiter,
 * so a change on one side needs the same change on the other. CommandFilePath checks a reference
 * before it becomes part of a path.
 */
#include "engine/core/controlsfn/CommandFiles.h"
#include "Common/General/DebugLog.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "Common/General/ParameterText.h"
#include "Common/General/TextFiles.h"
#include "Common/General/TextTrim.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/VbText.h"
#include <QFile>

namespace orvale {
namespace {

const QString kExtension = QStringLiteral(".cm3");
const QString kCrLf = QStringLiteral("\r\n");

// Compares the number with each known type instead of casting it, so 3 gives ectTCPIP, while 7 or
// 3.5 matches nothing and becomes ectNone.
enCommandType commandTypeOf(const QString& value) {
    const double number = platform::vb::Val(value);
    for (int type = ectNone; type <= ectExternal; ++type)
        if (number == type) return static_cast<enCommandType>(type);
    return ectNone;
}

// Any number other than 0 counts as set, so LeaveActive=2 is true; a missing or non-numeric value
// reads as 0, hence false.
bool flagOf(const QString& firstLine, const QString& name) {
    return platform::vb::Val(GetParameter(firstLine, name, QStringLiteral("="), false, QStringLiteral(" "))) != 0.0;
}

QString firstLineOf(const tyCommandInfo& info) {
    const auto& general = helpers::General();
    const QString separator = QStringLiteral("="), delimiter = QStringLiteral(" ");
    QString line;
    // Each call returns the text with one more parameter, so the result has to be assigned back. A
    // serial command with only LeaveActive set gives CommandType=2 LeaveActive=1 UseExisting=0.
    line = general.AddParameter(line, QStringLiteral("CommandType"), QString::number(int(info.CommandType)),
                                separator, false, delimiter);
    line = general.AddParameter(line, QStringLiteral("LeaveActive"),
                                info.LeaveActive ? QStringLiteral("1") : QStringLiteral("0"), separator,
                                false, delimiter);
    line = general.AddParameter(line, QStringLiteral("UseExisting"),
                                info.UseExisting ? QStringLiteral("1") : QStringLiteral("0"), separator,
                                false, delimiter);
    return line;
}

} // namespace

QStringList GetCommandFileNames(const QString& folder) {
    // The blank entry goes in before the checks, so the early return carries it too and a list of
    // size 1 means no commands.
    QStringList names{QString()};
    if (folder.isEmpty() || !platform::fs::FolderExists(folder)) return names;
    const QStringList files =
        platform::paths::ListDirectory(folder, QStringLiteral("*") + kExtension, platform::paths::ListKind::Files);
    for (const QString& file : files) names << helpers::Files().FileBaseName(file);
    return names;
}

namespace {

tyCommandInfo readCommandFile(const QString& path) {
    tyCommandInfo info;
    if (helpers::Files().FileLength(path) < 0) return info;
    QFile file(platform::paths::ToNative(path));
    if (!file.open(QIODevice::ReadOnly)) return info;

    const QString firstLine = ReadLineFromFile(&file);
    // The name comes from the file name, not the content, and is set only after the file has
    // opened; a failed open therefore leaves it empty.
    info.CommandName = helpers::Files().FileBaseName(path);
    info.CommandType = commandTypeOf(GetParameter(firstLine, QStringLiteral("CommandType"), QStringLiteral("="),
                                                  false, QStringLiteral(" ")));
    info.LeaveActive = flagOf(firstLine, QStringLiteral("LeaveActive"));
    info.UseExisting = flagOf(firstLine, QStringLiteral("UseExisting"));
    // A file may end after any line, and the parts not reached stay empty. Each information line
    // gets CR LF put back, even a last line that had none: "ON" at the end of the file reads as
    // "ON" plus CR LF.
    if (!file.atEnd()) info.AdditionalSettings = ReadLineFromFile(&file);
    while (!file.atEnd()) info.Information += ReadLineFromFile(&file) + kCrLf;
    // A read error drops the parts gathered so far, so the caller does not get half a command.
    if (file.error() != QFileDevice::NoError) return tyCommandInfo{};

    // An outside program's command line is one line.
    if (info.CommandType == ectExternal) {
        // The lines are joined with nothing between them, so a blank needed between program and
        // argument must already be in one of the lines.
        info.Information.remove(QLatin1Char('\r'));
        info.Information.remove(QLatin1Char('\n'));
    }
    return info;
}

} // namespace

tyCommandInfo ReadCommandFile(const QString& path) {
    try {
        return readCommandFile(path);
    } catch (...) {
        LogEscapedError("ReadCommandFile");
        return tyCommandInfo{};   // an error while reading gives the empty record
    }
}

bool WriteCommandFile(const QString& folder, const tyCommandInfo& info, QString* error) {
    // Refused arguments leave `error` untouched; only a failed write fills it.
    if (folder.isEmpty() || info.CommandName.isEmpty() || info.CommandType == ectNone) return false;
    const QString path = CommandFilePath(TrimBlanks(folder), info.CommandName);
    if (path.isEmpty()) return false;
    // Information goes out as it stands. Text read from a file already ends in CR LF, and adding
    // another here would lengthen the file with each read and save.
    const QString text = firstLineOf(info) + kCrLf + info.AdditionalSettings + kCrLf + info.Information;
    QString reason;
    if (platform::fs::WriteAllAtomic(path, platform::codepage::ToAnsi(text), &reason)) return true;
    if (error) *error = platform::paths::ToNative(path) + QStringLiteral(": ") + reason;
    return false;
}

QString GetCommandTypeName(enCommandType type) {
    switch (type) {
    case ectOrvaleCommand: return QStringLiteral("Orvale Command");
    case ectSerial: return QStringLiteral("Serial");
    case ectTCPIP: return QStringLiteral("TCP/IP");
    case ectExternal: return QStringLiteral("External");
    default: return {};
    }
}

bool IsSafeCommandReference(const QString& reference) {
    if (reference.isEmpty()) return false;
    // The ".." test looks anywhere in the text, so "a..b" is refused as well, while a single dot
    // as in "a.b" passes.
    if (reference.contains(QLatin1Char('\\')) || reference.contains(QLatin1Char('/')) ||
        reference.contains(QLatin1Char(':')) || reference.contains(QStringLiteral("..")))
        return false;
    // nor what a file name of the system cannot hold
    for (const QChar c : QStringLiteral("*?\"<>|"))
        if (reference.contains(c)) return false;
    for (const QChar c : reference)
        if (c.unicode() < 32) return false;
    return true;
}

QString CommandFilePath(const QString& folder, const QString& reference) {
    // WriteCommandFile relies on this empty result to refuse an unsafe name before anything is
    // written.
    if (!IsSafeCommandReference(reference)) return {};
    return folder + QStringLiteral("\\") + reference + kExtension;
}

} // namespace orvale
