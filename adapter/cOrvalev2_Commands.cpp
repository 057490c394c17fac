// The commands of the profile (iPlaySysGeneral): the command files of the
// root object's commands folder.
#include "adapter/cOrvalev2.h"

#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/controlsfn/CommandFiles.h"
#include "Common/General/TextTrim.h"

namespace orvale {

std::optional<QStringList> cOrvalev2::GetCommandReferences() {
    if (!orvale3_ || !orvale3_->Settings()) return std::nullopt;
    return GetCommandFileNames(orvale3_->Settings()->CommandsLocation());
}

tyCommandInfo cOrvalev2::GetCommand(const QString& CommandReference) {
    if (!orvale3_ || !orvale3_->Settings()) return {};
    // A reference names a file of the commands folder only: one with a path
    // separator or ".." reads nothing.
    const QString path = CommandFilePath(orvale3_->Settings()->CommandsLocation(), TrimBlanks(CommandReference));
    if (path.isEmpty()) return {};
    return ReadCommandFile(path);
}

} // namespace orvale
