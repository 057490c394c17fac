#include "tools/feedbuilder/cFilePublisher.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/net/cWinINET.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale {

namespace {

const QString kInternetProblem =
    QStringLiteral("opening the connection to the internet, and the problem was reported as ");
const QString kServerProblem =
    QStringLiteral("opening the connection to the FTP server, and the problem was reported as ");

double rounded(double value) { return platform::vb::RoundHalfEven(value); }

// The preparation folder: private to this user.  A folder of that name that
// is a link or someone else's is not used; a fresh private one is made.
QString makePreparationFolder() {
    const QString wanted = platform::paths::Join(platform::fs::TempFolder(), QStringLiteral("HVFilePublisher"));
    const QByteArray native = QFile::encodeName(platform::paths::ToNative(wanted));
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()) {
        ::chmod(native.constData(), 0700);
        return wanted;
    }
    QByteArray pattern = native + "-XXXXXX";
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return {};
}

QString folderOf(const QString& remote) {
    const int slash = int(remote.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : remote.left(slash);
}

QString withoutExtension(const QString& remote) {
    const int slash = int(remote.lastIndexOf(QLatin1Char('/')));
    const int dot = int(remote.lastIndexOf(QLatin1Char('.')));
    return dot > slash ? remote.left(dot) : remote;
}

} // namespace

cFilePublisher::cFilePublisher(QObject* parent) : QObject(parent) {
    PreparationPath = makePreparationFolder();
    session_ = components::OpenInternetSession();
    if (session_)
        inet_ = std::make_unique<components::cWinINET>();
    else
        reportConnectionProblem(kInternetProblem);
    if (inet_)
        connect(inet_.get(), &components::cWinINET::UploadProgress, this, [this](int16_t Progress, bool& CancelUpload) {
            status(QStringLiteral("Uploading ") + uploadingFile_, lastOverall_);
            CancelUpload = progress(Progress, lastOverallProgress_) || CancelUpload;
        });
}

cFilePublisher::~cFilePublisher() {
    try {
        DeletePreparedFiles();
        connection_.reset();
    } catch (...) {
    }
}

QString cFilePublisher::RelativePath(const QString& DestFileName) {
    QString name = DestFileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch() ||
        name.endsWith(QLatin1Char('/')))
        return {};
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QStringLiteral(".") || part == QStringLiteral(".."))
            return {};
    }
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    return name;
}

QString cFilePublisher::localPath(const QString& relative) const {
    return platform::paths::Join(PreparationPath, relative);
}

void cFilePublisher::Clear() { prepared_.clear(); }

void cFilePublisher::DeletePreparedFiles() {
    for (const QString& name : prepared_) {
        const QString relative = RelativePath(name);
        if (!relative.isEmpty())
            platform::fs::RemoveFile(localPath(relative));
    }
    prepared_.clear();
}

bool cFilePublisher::AddFileToPrepared(const QString& SourceFilename, const QString& DestFileName) {
    try {
        if (PreparationPath.isEmpty()) {
            platform::Ui().MsgBox(QStringLiteral("The Preparation Area has not been set so no files can be added"),
                                  platform::mb::Exclamation);
            return false;
        }
        const QString relative = RelativePath(DestFileName);
        if (SourceFilename.isEmpty() || relative.isEmpty() || !platform::fs::FileExists(SourceFilename))
            return false;
        const QString target = localPath(relative);
        if (!platform::fs::MakeFolder(folderOf(platform::paths::ToNative(target))))
            return false;
        if (helpers::Files().CopyFileWithProgress(SourceFilename, target,
                                                  QStringLiteral("Adding ") + relative.section(QLatin1Char('/'), -1)) !=
            0)
            return false;
        prepared_ << relative;
        return true;
    } catch (...) {
        return false;
    }
}

bool cFilePublisher::WritePreparedFile(const QString& DestFileName, const QString& strPage) {
    try {
        const QString relative = RelativePath(DestFileName);
        if (relative.isEmpty() || strPage.isEmpty() || PreparationPath.isEmpty())
            return false;
        const QString target = localPath(relative);
        if (!platform::fs::MakeFolder(folderOf(platform::paths::ToNative(target))))
            return false;
        if (!platform::fs::WriteAllAtomic(target, platform::codepage::ToAnsi(strPage + QStringLiteral("\r\n"))))
            return false;
        prepared_ << relative;
        return true;
    } catch (...) {
        return false;
    }
}

bool cFilePublisher::progress(double current, double overall) {
    lastOverallProgress_ = overall;
    bool cancel = false;
    emit PublishProgress(current, overall, cancel);
    if (cancel)
        cancel_ = true;
    return cancel;
}

void cFilePublisher::status(const QString& current, const QString& overall) {
    if (current == lastCurrent_ && overall == lastOverall_)
        return;
    lastCurrent_ = current;
    lastOverall_ = overall;
    emit PublishStatus(current, overall);
}

void cFilePublisher::fail(const QString& line) {
    failures_ << line;
    helpers::General().WriteTrace(line);
}

bool cFilePublisher::PublishFiles() {
    try {
        if (DestinationLocation.isEmpty())
            return false;
        failures_.clear();
        cancel_ = false;
        emit PublishBegin();
        status(QString(), QStringLiteral("Preparing..."));
        progress(0, 0);
        bool result = false;
        if (DestinationType == pdFTPServer) {
            if (PrepareFTPUpload()) {
                result = uploadPrepared();
                CompleteFTPUpload();
            }
        } else if (DestinationType == pdFolder) {
            result = publishToFolder();
        }
        status(QStringLiteral("Finished"), lastOverall_);
        if (result)
            progress(100, 100);
        else
            progress(0, 0);
        emit PublishFinish(result);
        return result;
    } catch (...) {
        connection_.reset();
        return false;
    }
}

// Folder: every file is first copied in beside its final name, and only when
// all are there do they take their names.
bool cFilePublisher::publishToFolder() {
    const int n = int(prepared_.size());
    if (n == 0) {
        fail(QStringLiteral("There are no files to publish."));
        return false;
    }
    std::vector<std::pair<QString, QString>> placed;   // temporary, final
    bool result = true;
    for (int i = 1; i <= n && result; ++i) {
        const QString relative = prepared_[size_t(i - 1)];
        const QString source = localPath(relative);
        const QString destination = platform::paths::Join(DestinationLocation, relative);
        status(QStringLiteral("Copying ") + destination, QStringLiteral("Uploading Files"));
        if (progress(0, rounded(double(i) / n * 100))) {
            result = false;
            break;
        }
        const QString nativeDestination = platform::paths::ToNative(destination);
        const QString temporary = platform::paths::Join(folderOf(nativeDestination),
                                                        QStringLiteral(".") + QFileInfo(nativeDestination).fileName() +
                                                            QStringLiteral(".publishing"));
        if (!platform::fs::MakeFolder(folderOf(nativeDestination)) || !platform::fs::CopyFile(source, temporary)) {
            fail(QStringLiteral("Copying ") + relative + QStringLiteral(" to ") + destination +
                 QStringLiteral(" failed."));
            result = false;
            break;
        }
        placed.emplace_back(temporary, nativeDestination);
        if (progress(100, double(i) / n * 100))
            result = false;
    }
    if (result) {
        // In the order prepared (the audio before its feed); the first name
        // that cannot be taken stops the rest.
        for (const auto& [temporary, final] : placed) {
            if (!platform::fs::RenameFile(temporary, final)) {
                fail(QStringLiteral("Publishing ") + final + QStringLiteral(" failed."));
                result = false;
                break;
            }
        }
    }
    for (const auto& entry : placed)
        platform::fs::RemoveFile(entry.first);   // gone already when it took its name
    return result;
}

void cFilePublisher::reportConnectionProblem(const QString& what) {
    const QString response = components::LastInternetResponse();
    WriteDebugLog(QStringLiteral("cFilePublisher: ") + what + response, 5);
    ReportError(what + QStringLiteral("\n\n") + response, 0, false);
}

bool cFilePublisher::PrepareFTPUpload() {
    uploads_.clear();
    if (!session_) {
        reportConnectionProblem(kInternetProblem);
        return false;
    }
    const QString server = DestinationLocation.section(QLatin1Char('/'), 0, 0);
    status(QStringLiteral("Connecting to the FTP Server '") + server + QStringLiteral("'..."), lastOverall_);
    connection_ = std::make_unique<components::FtpConnection>(
        components::tyFtpLogin{server, PortNumber, UserName, Password, UseFTPS});
    if (connection_->Connect())
        return true;
    connection_.reset();
    reportConnectionProblem(kServerProblem);
    return false;
}

bool cFilePublisher::CompleteFTPUpload() {
    status(QString(), QStringLiteral("Closing Connections..."));
    progress(0, 100);
    status(QStringLiteral("Closing Connection to FTP Server..."), lastOverall_);
    if (connection_)
        connection_->Close();
    connection_.reset();
    progress(100, 100);
    return true;
}

bool cFilePublisher::DestinationFileExists(const QString& Filename) {
    return connection_ && connection_->IsOpen() && connection_->Exists(Filename);
}

bool cFilePublisher::uploadPrepared() {
    if (prepared_.isEmpty() || !connection_) {
        fail(QStringLiteral("There are no files to publish."));
        return false;
    }
    uploads_.assign(size_t(prepared_.size()), Upload{});
    status(QString(), QStringLiteral("Uploading Files..."));
    if (progress(0, 0))
        return false;
    const int slash = int(DestinationLocation.indexOf(QLatin1Char('/')));
    const QString remoteFolder = slash < 0 ? QString() : DestinationLocation.mid(slash + 1);
    bool cancelled = false;
    // The feed never goes live without its audio: nothing takes its final
    // name unless every file arrived.  What did arrive is taken away again.
    if (!transferPass(remoteFolder, cancelled) || cancelled) {
        for (Upload& upload : uploads_) {
            if (!upload.temporaryName.isEmpty() && connection_->Exists(upload.temporaryName))
                connection_->Delete(upload.temporaryName);
            upload.temporaryName.clear();
        }
        return false;
    }
    status(QString(), QStringLiteral("Publishing Files..."));
    if (progress(0, 50))
        return false;
    if (!renamePass(cancelled) || cancelled)
        return false;
    status(QString(), QStringLiteral("Finished Publishing Files..."));
    progress(0, 100);
    return true;
}

bool cFilePublisher::transferPass(const QString& remoteFolder, bool& cancelled) {
    const int n = int(prepared_.size());
    bool ok = true;
    for (int i = 1; i <= n; ++i) {
        Upload& upload = uploads_[size_t(i - 1)];
        const QString name = prepared_[i - 1];
        status(QStringLiteral("Uploading ") + name + QStringLiteral("..."), lastOverall_);
        if (progress(0, rounded(double(i) / n * 50)))
            return cancelled = true, false;
        upload.localPath = localPath(name);
        upload.remotePath = remoteFolder + name;
        if (platform::fs::FileLength(upload.localPath) <= 0) {
            fail(QStringLiteral("Uploading ") + name + QStringLiteral(": the prepared file is empty or missing."));
            ok = false;
            continue;
        }
        upload.temporaryName = withoutExtension(upload.remotePath) + QStringLiteral(".tmp") + QString::number(i);
        helpers::General().WriteTrace(QStringLiteral("Uploading Temp File to ") + upload.temporaryName);
        if (!singleUpload(upload.localPath, upload.temporaryName)) {
            if (cancel_)
                return cancelled = true, false;
            fail(QStringLiteral("Problem Uploading : ") + name + QStringLiteral(": ") +
                 (connection_ ? connection_->LastResponse() : QString()));
            // What the server kept of a broken transfer goes.
            if (connection_->Exists(upload.temporaryName))
                connection_->Delete(upload.temporaryName);
            upload.temporaryName.clear();
            ok = false;
            continue;
        }
        if (ok && progress(100, rounded(double(i) / n * 50)))
            return cancelled = true, false;
    }
    return ok;
}

bool cFilePublisher::renamePass(bool& cancelled) {
    const int n = int(prepared_.size());
    bool ok = true;
    for (int i = 1; i <= n; ++i) {
        Upload& upload = uploads_[size_t(i - 1)];
        status(QStringLiteral("Publishing ") + prepared_[i - 1] + QStringLiteral("..."), lastOverall_);
        if (progress(0, rounded(double(i) / n * 50 + 50)))
            return cancelled = true, false;
        helpers::General().WriteTrace(QStringLiteral("Renaming uploaded page - ") + upload.temporaryName +
                                      QStringLiteral(" to ") + upload.remotePath);
        if (!remoteRename(upload.temporaryName, upload.remotePath)) {
            fail(QStringLiteral("Error renaming file - ") + prepared_[i - 1] + QStringLiteral(": ") +
                 connection_->LastResponse());
            ok = false;
        } else if (ok && progress(100, rounded(double(i) / n * 50 + 50))) {
            return cancelled = true, false;
        }
        upload.temporaryName.clear();
    }
    return ok;
}

bool cFilePublisher::singleUpload(const QString& local, const QString& remote) {
    if (!connection_ || !connection_->IsOpen() || remote.isEmpty())
        return false;
    if (!clearRemoteName(remote))
        return false;
    uploadingFile_ = QFileInfo(local).fileName();
    const int32_t result = inet_->UploadFile(local, remote, QString(), QString(), connection_.get(), false);
    uploadingFile_.clear();
    return result == components::urSuccessful;
}

bool cFilePublisher::clearRemoteName(const QString& remote) {
    if (!connection_ || !connection_->IsOpen() || remote.isEmpty())
        return false;
    if (!DestinationFileExists(remote))
        return true;
    const QString folder = folderOf(remote);
    QString candidate;
    do {
        const uint number = QRandomGenerator::global()->bounded(1u, 100001u);
        candidate = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("Beacon") +
                    QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')) + QStringLiteral(".TMP");
    } while (connection_->IsOpen() && DestinationFileExists(candidate));
    if (!connection_->IsOpen())
        return false;
    if (!connection_->Rename(remote, candidate))
        return false;
    return connection_->Delete(candidate);
}

bool cFilePublisher::remoteRename(const QString& from, const QString& to) {
    if (!connection_ || !connection_->IsOpen() || from.isEmpty() || to.isEmpty())
        return false;
    if (!clearRemoteName(to))
        return false;
    return connection_->Rename(from, to);
}

} // namespace orvale
