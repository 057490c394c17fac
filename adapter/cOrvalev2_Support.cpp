// The store's support files, the dated backups of its list files and the
// one-time jump-file conversions.
#include "adapter/cOrvalev2.h"

#include "adapter/JumpConversion.h"
#include "cartbank/cCartbank.h"
#include "components/helpers/FileHelper.h"
#include "Common/General/DebugLog.h"
#include "Common/General/TextTrim.h"
#include "platform/VbText.h"

namespace orvale {

std::optional<QStringList> cOrvalev2::GetSupportFiles() {
    if (!cartbank_) return std::nullopt;
    QStringList files{QString()};
    const QString settingsFile = cartbank_->AudioLocation(1) + QStringLiteral("\\CARTBNK.INI");
    if (helpers::Files().FileLength(settingsFile) > 0) files.append(settingsFile);
    for (int16_t i = 1; i <= CartStore::kLocations; ++i) {
        const QString path = store_->Location(i).ListFilePath;
        if (!TrimBlanks(path).isEmpty() && helpers::Files().FileLength(path) > 0) files.append(path);
    }
    return files;
}

// Copies each location's list file into "<folder>\Backups\<yyyy-mm-dd>",
// once a day unless forced.  The folders are those the configuration gives
// now, so a backup made before the list files are opened finds them too.
// True when every list file that needed it was copied.
bool cOrvalev2::CreateBackup(bool ForceBackup) {
    if (!cartbank_) return false;
    const QString today = platform::vb::FormatDate(platform::vb::Date(), QStringLiteral("yyyy-mm-dd"));
    const auto& files = helpers::Files();
    for (int16_t i = 1; i <= CartStore::kLocations; ++i) {
        const QString alternate = cartbank_->AlternateAudioLocation(i);
        const QString folder = alternate.isEmpty() ? cartbank_->AudioLocation(i) : alternate;
        if (folder.isEmpty()) continue;
        const QString listName = QStringLiteral("Carts") + QString::number(i) + QStringLiteral(".LST");
        const QString listFile = folder + QLatin1Char('\\') + listName;
        if (!files.FileExists(listFile)) continue;

        const QString backups = folder + QStringLiteral("\\Backups");
        const QString dated = backups + QLatin1Char('\\') + today;
        if (!files.FolderExists(backups) && !files.MakeFolder(backups, true)) return false;
        if (!files.FolderExists(dated) && !files.MakeFolder(dated, true)) return false;
        if (!ForceBackup && files.FileExists(dated + QLatin1Char('\\') + listName)) continue;
        if (files.CopyFileWithProgress(listFile, dated,
                                       QStringLiteral("Backing up Cart Bank lists - Part ") + QString::number(i),
                                       0) != 0) {
            WriteDebugLog(QStringLiteral("CreateBackup: could not copy ") + listFile, 5);
            return false;
        }
    }
    return true;
}

void cOrvalev2::ConvertJumpsList(const QString& oldListPath, const QString& newJumpFilePath) {
    if (!orvale::ConvertJumpsList(oldListPath, newJumpFilePath))
        WriteDebugLog(QStringLiteral("ConvertJumpsList: could not convert ") + oldListPath, 5);
}

void cOrvalev2::ConvertIniJumps(const QString& iniFileName, const QString& newJumpFilePath) {
    if (!orvale::ConvertIniJumps(iniFileName, newJumpFilePath))
        WriteDebugLog(QStringLiteral("ConvertIniJumps: could not convert ") + iniFileName, 5);
}

} // namespace orvale
