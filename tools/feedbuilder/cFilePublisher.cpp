/*
 * Gathers files in a private run folder on this machine and then puts them all at the destination,
 * or takes them back. AddFileToPrepared and WritePreparedFile fill prepared_, whose order decides
 * the order of copying, uploading and renaming. PublishFiles runs one of two routes,
 * publishToFolder or uploadPrepared between PrepareFTPUpload and CompleteFTPUpload, and both
 * routes end in placeAll, which works through callbacks and so knows nothing of folders or
 * servers. Progress signals carry a cancel flag back from the listener, and cancel_ remembers it
 * for the rest of the run. Reasons for a failure gather in failures_, while problem_ holds the
 * latest one found locally.
 */
#include "tools/feedbuilder/cFilePublisher.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/net/cWinINET.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/OwnerFile.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale {

namespace {

// Both texts are the first half of a sentence; reportConnectionProblem adds the last response from
// the internet layer to them.
const QString kInternetProblem =
    QStringLiteral("opening the connection to the internet, and the problem was reported as ");
const QString kServerProblem =
    QStringLiteral("opening the connection to the FTP server, and the problem was reported as ");

// Halves go to the even neighbour: 12.5 becomes 12 and 37.5 becomes 38.
double rounded(double value) { return platform::vb::RoundHalfEven(value); }

// The folder of this user's publications: private to this user.  A folder
// of that name that is a link or someone else's is not used; a fresh private
// one is made.
QString makePublisherFolder() {
    const QString wanted = platform::paths::Join(platform::fs::TempFolder(), QStringLiteral("HVFilePublisher"));
    // The result of mkdir is not looked at, because the folder usually exists already; the lstat
    // below decides whether it can be used. lstat does not follow a link, so a link of that name
    // fails the S_ISDIR test even when it points to a folder.
    const QByteArray native = QFile::encodeName(platform::paths::ToNative(wanted));
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()) {
        ::chmod(native.constData(), 0700);
        return wanted;
    }
    // mkdtemp writes the chosen characters over the six X's in this buffer and makes the folder
    // with mode 0700, so the buffer holds the real name afterwards.
    QByteArray pattern = native + "-XXXXXX";
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return {};
}

const QString kRunOwnerSuffix = QStringLiteral(".owner");

// Every run works in a folder of its own below the publishers' folder,
// "run" + six characters, beside its owner file (the folder's name +
// ".owner"), which the run holds while it lives (OwnerFile.h).  A run folder
// whose owner file nobody holds was left by a run that was killed: the next
// publisher removes it, with all it held.
void removeLeftRuns(const QString& folder) {
    // The search goes by owner files, not by folders, so a run folder without its owner file would
    // not be found here.
    for (const QString& name : platform::paths::ListDirectory(folder, QStringLiteral("run*") + kRunOwnerSuffix)) {
        const QString owner = platform::paths::Join(folder, name);
        // Cutting the suffix gives the folder: "runab12cd.owner" has 15 characters, less 6 leaves
        // "runab12cd".
        QDir run(platform::paths::ToNative(owner.left(owner.size() - kRunOwnerSuffix.size())));
        platform::OwnerFile left;
        if (left.Claim(owner)) {
            // The folder goes before its owner file. If this process is killed between the two
            // steps, the owner file is still there and leads the next publisher to what remains.
            run.removeRecursively();
            left.Remove();
        } else if ((errno == EACCES || errno == EPERM) && !platform::IsOwned(owner)) {
            // Another account's run, whose owner file this one may not open.
            run.removeRecursively();
            platform::RemoveUnowned(owner);
        }
    }
}

// Makes the run's owner file and then its folder, and returns the folder's path, or an empty one
// on failure. On success `owner` stays held by the caller, which marks the run as alive to other
// publishers.
QString makeRunFolder(const QString& folder, platform::OwnerFile& owner) {
    if (folder.isEmpty())
        return {};
    removeLeftRuns(folder);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = QStringLiteral("run");
        // The letters and digits make 36 characters, so bounded(36) gives an index from 0 to 35
        // and six of them allow about 2.2 billion names.
        for (int k = 0; k < 6; ++k)
            name += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(36)]);
        const QString run = platform::paths::Join(folder, name);
        // The owner file comes first, so that another publisher never meets a run folder that
        // nobody seems to hold. Only a name already taken leads to another try; a different error
        // would meet the next name too, so it ends the search.
        if (!owner.Create(run + kRunOwnerSuffix, 0600)) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        if (::mkdir(QFile::encodeName(platform::paths::ToNative(run)).constData(), 0700) == 0)
            return run;
        // Without its folder the owner file would stand for a run that does not exist, so it is
        // taken away again.
        owner.Remove();
        return {};
    }
    return {};
}

// "audio/ep1.mp3" gives "audio"; a name without a slash gives an empty string, which callers take
// as the top folder.
QString folderOf(const QString& remote) {
    const int slash = int(remote.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : remote.left(slash);
}

// The dot counts only after the last slash: "audio/ep1.mp3" becomes "audio/ep1", but "v1.2/feed"
// stays whole, as its dot belongs to the folder.
QString withoutExtension(const QString& remote) {
    const int slash = int(remote.lastIndexOf(QLatin1Char('/')));
    const int dot = int(remote.lastIndexOf(QLatin1Char('.')));
    return dot > slash ? remote.left(dot) : remote;
}

} // namespace

// Neither a missing run folder nor a missing internet session stops construction. Without the
// folder PreparationPath stays empty and nothing can be added; without the session inet_ stays
// null and PrepareFTPUpload refuses, while publishing to a folder still works.
cFilePublisher::cFilePublisher(QObject* parent) : QObject(parent), runOwner_(std::make_unique<platform::OwnerFile>()) {
    workPath_ = makeRunFolder(makePublisherFolder(), *runOwner_);
    if (!workPath_.isEmpty()) {
        PreparationPath = platform::paths::Join(workPath_, QStringLiteral("prepared"));
        if (!platform::fs::MakeFolder(PreparationPath))
            PreparationPath.clear();
    }
    session_ = components::OpenInternetSession();
    if (session_)
        inet_ = std::make_unique<components::cWinINET>();
    else
        reportConnectionProblem(kInternetProblem);
    // UploadFile reports through this signal while singleUpload waits for it. The overall figure
    // and text are sent again unchanged, so only the current file's progress moves.
    if (inet_)
        connect(inet_.get(), &components::cWinINET::UploadProgress, this, [this](int16_t Progress, bool& CancelUpload) {
            status(QStringLiteral("Uploading ") + uploadingFile_, lastOverall_);
            // progress stands first so that listeners are told even when a cancel is already set,
            // and the `||` keeps that earlier cancel.
            CancelUpload = progress(Progress, lastOverallProgress_) || CancelUpload;
        });
}

// The folder is removed before the owner file, for the same reason as in removeLeftRuns.
// Exceptions are swallowed because one leaving a destructor would end the program.
cFilePublisher::~cFilePublisher() {
    try {
        DeletePreparedFiles();
        connection_.reset();
        // Whatever else the run made there goes with its folder.
        if (!workPath_.isEmpty())
            QDir(platform::paths::ToNative(workPath_)).removeRecursively();
        if (runOwner_->IsOpen())
            runOwner_->Remove();
    } catch (...) {
    }
}

// Turns "audio\ep1.mp3" into "audio/ep1.mp3" and refuses "C:\ep1.mp3", "/ep1.mp3", "audio/",
// "audio//ep1.mp3" and "audio/../ep1.mp3". Only whole parts are compared, so a file called
// "ep1..mp3" passes. A name already in the accepted form comes back unchanged, so it can be
// checked twice.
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
    // Control characters are refused too: names end up in FTP commands, where a line break ends
    // the command and the rest would be read as another one.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    return name;
}

QString cFilePublisher::localPath(const QString& relative) const {
    return platform::paths::Join(PreparationPath, relative);
}

// Forgets the names but leaves the files on disk; DeletePreparedFiles removes both.
void cFilePublisher::Clear() { prepared_.clear(); }

void cFilePublisher::DeletePreparedFiles() {
    for (const QString& name : prepared_) {
        const QString relative = RelativePath(name);
        if (!relative.isEmpty())
            platform::fs::RemoveFile(localPath(relative));
    }
    prepared_.clear();
}

// Copies an existing file into the preparation area. The name joins prepared_ only after the copy
// succeeded, so a failed call leaves the list as it was.
bool cFilePublisher::AddFileToPrepared(const QString& SourceFilename, const QString& DestFileName) {
    try {
        if (PreparationPath.isEmpty()) {
            platform::Ui().MsgBox(QStringLiteral("The Preparation Area has not been set so no files can be added"),
                                  platform::mb::Exclamation);
            return false;
        }
        lastProblem_.clear();
        const QString relative = RelativePath(DestFileName);
        if (SourceFilename.isEmpty() || relative.isEmpty() || !platform::fs::FileExists(SourceFilename))
            return false;
        const QString target = localPath(relative);
        if (!makeFolderFor(target))
            return false;
        // Zero means success here; otherwise lastProblem_ has been handed over to receive the
        // reason. The caption shows the last part of the name, "Adding ep1.mp3" for
        // "audio/ep1.mp3".
        if (helpers::Files().CopyFileWithProgress(SourceFilename, target,
                                                  QStringLiteral("Adding ") + relative.section(QLatin1Char('/'), -1),
                                                  lastProblem_) != 0)
            return false;
        prepared_ << relative;
        return true;
    } catch (...) {
        return false;
    }
}

// Writes a page as ANSI text with a line break at its end. An empty page is refused here because
// the added line break would make it two bytes long, and the length check in transferPass would
// then let it through.
bool cFilePublisher::WritePreparedFile(const QString& DestFileName, const QString& strPage) {
    try {
        lastProblem_.clear();
        const QString relative = RelativePath(DestFileName);
        if (relative.isEmpty() || strPage.isEmpty() || PreparationPath.isEmpty())
            return false;
        const QString target = localPath(relative);
        if (!makeFolderFor(target))
            return false;
        platform::fs::FileReplacer file;
        // The steps stop at the first that fails, and the error text read below belongs to that
        // step. The target takes the new content with Commit.
        if (!file.Open(target) || !file.Write(platform::codepage::ToAnsi(strPage + QStringLiteral("\r\n"))) ||
            !file.Commit()) {
            lastProblem_ = file.NativePath() + QStringLiteral(": ") + file.ErrorText();
            return false;
        }
        prepared_ << relative;
        return true;
    } catch (...) {
        return false;
    }
}

bool cFilePublisher::makeFolderFor(const QString& file) {
    const QString folder = folderOf(platform::paths::ToNative(file));
    if (platform::fs::MakeFolder(folder))
        return true;
    lastProblem_ = folder + QStringLiteral(": the folder could not be made");
    return false;
}

// Tells listeners and returns whether one of them asked to cancel. The answer comes back through a
// reference to a local variable, so the slot must run before emit returns, as it does with a
// direct connection. The return value covers this call alone; cancel_ stays set until the next
// PublishFiles.
bool cFilePublisher::progress(double current, double overall) {
    lastOverallProgress_ = overall;
    bool cancel = false;
    emit PublishProgress(current, overall, cancel);
    if (cancel)
        cancel_ = true;
    return cancel;
}

// Repeated texts are not sent again, which matters for the upload handler, as it calls this with
// every progress report. Callers pass lastOverall_ to change only the current line.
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

// An empty destination returns false before PublishBegin, so listeners hear nothing of it. An
// unknown DestinationType does send the signals and ends with a false result.
bool cFilePublisher::PublishFiles() {
    try {
        if (DestinationLocation.isEmpty())
            return false;
        failures_.clear();
        live_.clear();
        cancel_ = false;
        emit PublishBegin();
        status(QString(), QStringLiteral("Preparing..."));
        progress(0, 0);
        bool result = false;
        if (DestinationType == pdFTPServer) {
            if (PrepareFTPUpload()) {
                result = uploadPrepared();
                // The connection is closed whether or not the upload succeeded. After a failed
                // PrepareFTPUpload this is not needed, as that method has already dropped the
                // connection.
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
        // The temporary file sits in the same folder as its final name, since a rename cannot move
        // a file between file systems. "feeds/pod.xml" is first copied to
        // "feeds/.pod.xml.publishing".
        const QString temporary = platform::paths::Join(folderOf(nativeDestination),
                                                        QStringLiteral(".") + QFileInfo(nativeDestination).fileName() +
                                                            QStringLiteral(".publishing"));
        // An empty reason means the copy succeeded. A copy that fails without giving a reason
        // therefore gets one below, or it would count as done.
        QString reason;
        if (!platform::fs::MakeFolder(folderOf(nativeDestination)))
            reason = folderOf(nativeDestination) + QStringLiteral(": the folder could not be made");
        else if (!platform::fs::CopyFileSayingWhy(source, temporary, reason) && reason.isEmpty())
            reason = temporary + QStringLiteral(": the copy failed");
        if (!reason.isEmpty()) {
            fail(QStringLiteral("Copying ") + relative + QStringLiteral(" to ") + destination +
                 QStringLiteral(" failed (") + reason + QStringLiteral(")."));
            result = false;
            break;
        }
        placed.emplace_back(temporary, nativeDestination);
        if (progress(100, double(i) / n * 100))
            result = false;
    }
    if (result) {
        // With result still true the loop ran to its end, so placed has one entry for each
        // prepared file and the same index fits both lists.
        std::vector<tyPlacing> placing;
        for (size_t i = 0; i < placed.size(); ++i)
            placing.push_back(tyPlacing{prepared_[qsizetype(i)], placed[i].first, placed[i].second});
        tyPlaceOps ops;
        ops.exists = [](const QString& name) { return platform::fs::FileExists(name); };
        ops.rename = [this](const QString& from, const QString& to) {
            const bool renamed = platform::fs::RenameFile(from, to);
            // errno is read straight after the refused rename, before another call can change it;
            // the refusal line below quotes it.
            if (!renamed)
                problem_ = QString::fromLocal8Bit(std::strerror(errno));
            return renamed;
        };
        ops.remove = [](const QString& name) { return platform::fs::RemoveFile(name); };
        // The old "pod.xml" waits as ".pod.xml.replaced" in the same folder. The name is fixed, so
        // a file left there earlier has to go before the rename.
        ops.asideName = [this](const QString& final) {
            problem_.clear();
            const QString aside = platform::paths::Join(folderOf(final), QStringLiteral(".") +
                                                                            QFileInfo(final).fileName() +
                                                                            QStringLiteral(".replaced"));
            if (platform::fs::FileExists(aside) && !platform::fs::RemoveFile(aside)) {
                problem_ = QStringLiteral("the old file ") + aside + QStringLiteral(" could not be deleted");
                return QString();
            }
            return aside;
        };
        ops.refusal = [this](const tyPlacing& file) {
            return QStringLiteral("Publishing ") + file.final + QStringLiteral(" failed (") + problem_ +
                   QStringLiteral(").");
        };
        // ops.before and ops.after are left unset for a folder, so nobody is asked to cancel
        // during the renames and this stays false.
        bool cancelled = false;
        result = placeAll(placing, ops, cancelled);
    }
    for (const auto& entry : placed)
        platform::fs::RemoveFile(entry.first);   // gone already when it took its name
    return result;
}

// Connection trouble goes to the debug log and to ReportError, not to failures_, which
// TransferFailures hands out.
void cFilePublisher::reportConnectionProblem(const QString& what) {
    const QString response = components::LastInternetResponse();
    WriteDebugLog(QStringLiteral("cFilePublisher: ") + what + response, 5);
    ReportError(what + QStringLiteral("\n\n") + response, 0, false);
}

// On success connection_ is open and CompleteFTPUpload has to follow. On failure it is null again
// and the problem has been reported.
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
    // uploads_ runs parallel to prepared_, index by index, through both passes. Slots called by
    // the signals in between must therefore not add or clear prepared files.
    uploads_.assign(size_t(prepared_.size()), Upload{});
    status(QString(), QStringLiteral("Uploading Files..."));
    if (progress(0, 0))
        return false;
    // Only the first slash parts the server from the folder, the same cut PrepareFTPUpload makes;
    // later slashes belong to the folder.
    const int slash = int(DestinationLocation.indexOf(QLatin1Char('/')));
    const QString remoteFolder = slash < 0 ? QString() : DestinationLocation.mid(slash + 1);
    bool cancelled = false;
    // The feed never goes live without its audio: nothing takes its final
    // name unless every file arrived.  What did arrive is taken away again.
    if (!transferPass(remoteFolder, cancelled) || cancelled) {
        // A name still set here belongs to a file that arrived or to one broken off by a cancel.
        // Files that failed otherwise have had theirs cleared by transferPass.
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

// Sends every file under a temporary name and fills the first half of the overall progress. A
// failed file does not end the pass, so one run reports all the files with trouble; a cancel ends
// it at once.
bool cFilePublisher::transferPass(const QString& remoteFolder, bool& cancelled) {
    const int n = int(prepared_.size());
    bool ok = true;
    for (int i = 1; i <= n; ++i) {
        Upload& upload = uploads_[size_t(i - 1)];
        const QString name = prepared_[i - 1];
        status(QStringLiteral("Uploading ") + name + QStringLiteral("..."), lastOverall_);
        // With four files the overall figure goes 12, 25, 38, 50. The comma in the next line sets
        // cancelled and then returns false.
        if (progress(0, rounded(double(i) / n * 50)))
            return cancelled = true, false;
        upload.localPath = localPath(name);
        upload.remotePath = remoteFolder + name;
        if (platform::fs::FileLength(upload.localPath) <= 0) {
            fail(QStringLiteral("Uploading ") + name + QStringLiteral(": the prepared file is empty or missing."));
            ok = false;
            continue;
        }
        // The number keeps apart files that differ only in extension: "ep1.mp3" and "ep1.xml" as
        // first and second file become "ep1.tmp1" and "ep1.tmp2".
        upload.temporaryName = withoutExtension(upload.remotePath) + QStringLiteral(".tmp") + QString::number(i);
        helpers::General().WriteTrace(QStringLiteral("Uploading Temp File to ") + upload.temporaryName);
        if (!singleUpload(upload.localPath, upload.temporaryName)) {
            // A cancelled transfer also shows up as a failed upload, and cancel_ tells the two
            // apart. The temporary name stays set so that uploadPrepared can remove what reached
            // the server.
            if (cancel_)
                return cancelled = true, false;
            fail(QStringLiteral("Problem Uploading : ") + name + QStringLiteral(": ") +
                 (!problem_.isEmpty() ? problem_ : connection_ ? connection_->LastResponse() : QString()));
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

// Puts every file of the publication under its final name, in the order
// prepared (the audio before its feed).  A file published before under a
// final name is moved aside first and deleted only once every file took its
// name.  The first rename refused (or a cancel) stops the pass: the files
// that went live are moved back under their temporary names, the earlier
// files take their names again, every temporary file goes, and the failures
// say what is live.
bool cFilePublisher::placeAll(const std::vector<tyPlacing>& files, const tyPlaceOps& ops, bool& cancelled) {
    struct Live {
        size_t index;
        QString aside;   // where the file published before waits; empty when there was none
    };
    std::vector<Live> live;
    QStringList notBack;
    for (size_t i = 0; i < files.size(); ++i) {
        const tyPlacing& file = files[i];
        if (ops.before && ops.before(i)) {
            cancelled = true;
            break;
        }
        QString aside;
        if (ops.exists(file.final)) {
            aside = ops.asideName(file.final);
            // The old file is moved, not deleted, because it is the only copy to go back to if a
            // later rename is refused.
            if (aside.isEmpty() || !ops.rename(file.final, aside)) {
                fail(ops.refusal(file) + QStringLiteral(" The file published before under that name could not be "
                                                        "moved aside") +
                     (aside.isEmpty() && !problem_.isEmpty() ? QStringLiteral(": ") + problem_ : QString()) +
                     QLatin1Char('.'));
                break;
            }
        }
        if (!ops.rename(file.temporary, file.final)) {
            fail(ops.refusal(file));
            // This file never entered `live`, so the loop that takes files back would miss it; its
            // predecessor has to return here.
            if (!aside.isEmpty() && !ops.rename(aside, file.final))
                notBack << file.name + QStringLiteral(" (it is kept as ") + aside + QLatin1Char(')');
            break;
        }
        live.push_back(Live{i, aside});
        if (i + 1 < files.size() && ops.after && ops.after(i)) {
            cancelled = true;
            break;
        }
    }
    // Suppose the second of three renames is refused: live holds one entry, 1 is not 3, and the
    // first file is taken back below. With all three in place the old files are no longer needed,
    // and one that cannot be deleted is only traced, as the publication itself succeeded.
    if (live.size() == files.size()) {
        cancelled = false;   // every file is live: a cancel came too late to stop it
        for (const Live& done : live)
            if (!done.aside.isEmpty() && !ops.remove(done.aside))
                helpers::General().WriteTrace(QStringLiteral("The replaced file ") + done.aside +
                                              QStringLiteral(" could not be deleted"));
        return true;
    }

    // Stopped: the publication is taken back, last file first.
    QStringList stillLive;
    // Going backwards withdraws the feed before the audio it refers to.
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        const tyPlacing& file = files[it->index];
        if (!ops.rename(file.final, file.temporary)) {
            stillLive << file.name;
            // The new file still occupies the final name, so the earlier one cannot return to it.
            continue;
        }
        if (!it->aside.isEmpty() && !ops.rename(it->aside, file.final))
            notBack << file.name + QStringLiteral(" (it is kept as ") + it->aside + QLatin1Char(')');
    }
    // This has to come after the loop above, which puts the withdrawn files back under their
    // temporary names.
    for (const tyPlacing& file : files)
        if (ops.exists(file.temporary))
            ops.remove(file.temporary);
    live_ = stillLive;
    if (stillLive.isEmpty() && notBack.isEmpty())
        fail(QStringLiteral("Nothing of this publication is live: the files published before are in place."));
    if (!stillLive.isEmpty())
        fail(QStringLiteral("Live from this publication, as it could not be taken back: ") +
             stillLive.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!notBack.isEmpty())
        fail(QStringLiteral("Not back under its name: ") + notBack.join(QStringLiteral(", ")) + QLatin1Char('.'));
    return false;
}

// Binds placeAll to the server. It runs only after every transfer succeeded, so each upload has a
// temporary name. The callbacks hold references to local variables and must not outlive this call.
bool cFilePublisher::renamePass(bool& cancelled) {
    const int n = int(prepared_.size());
    std::vector<tyPlacing> files;
    for (const Upload& upload : uploads_)
        files.push_back(tyPlacing{prepared_[qsizetype(files.size())], upload.temporaryName, upload.remotePath});
    tyPlaceOps ops;
    ops.exists = [this](const QString& name) { return DestinationFileExists(name); };
    ops.rename = [this](const QString& from, const QString& to) {
        return connection_ && connection_->IsOpen() && connection_->Rename(from, to);
    };
    ops.remove = [this](const QString& name) { return connection_ && connection_->Delete(name); };
    ops.asideName = [this](const QString& final) { return freeAsideName(final); };
    ops.refusal = [this](const tyPlacing& file) {
        return QStringLiteral("Error renaming file - ") + file.name + QStringLiteral(": ") +
               (connection_ ? connection_->LastResponse() : QString());
    };
    ops.before = [&](size_t i) {
        status(QStringLiteral("Publishing ") + files[i].name + QStringLiteral("..."), lastOverall_);
        helpers::General().WriteTrace(QStringLiteral("Renaming uploaded page - ") + files[i].temporary +
                                      QStringLiteral(" to ") + files[i].final);
        // Renames fill the second half: with four files 62, 75, 88 and 100.
        return progress(0, rounded(double(i + 1) / n * 50 + 50));
    };
    ops.after = [&](size_t i) { return progress(100, rounded(double(i + 1) / n * 50 + 50)); };
    const bool placed = placeAll(files, ops, cancelled);
    for (Upload& upload : uploads_)
        upload.temporaryName.clear();
    return placed;
}

// inet_ is set here because a connection exists only when PrepareFTPUpload found a session, and
// the constructor makes inet_ with the session.
bool cFilePublisher::singleUpload(const QString& local, const QString& remote) {
    if (!connection_ || !connection_->IsOpen() || remote.isEmpty())
        return false;
    if (!clearRemoteName(remote))
        return false;
    // The handler of UploadProgress shows this name, so it is set only around the transfer.
    uploadingFile_ = QFileInfo(local).fileName();
    const int32_t result = inet_->UploadFile(local, remote, QString(), QString(), connection_.get(), false);
    uploadingFile_.clear();
    return result == components::urSuccessful;
}

// A free name beside `remote` for a file moved aside, or empty when none of
// the names tried was free (a server that reports every name as present is
// asked a bounded number of times).
QString cFilePublisher::freeAsideName(const QString& remote) {
    problem_.clear();
    const QString folder = folderOf(remote);
    for (int attempt = 0; attempt < kAsideNameTries && connection_ && connection_->IsOpen(); ++attempt) {
        // The upper bound is excluded, so numbers run from 1 to 100000. They are padded to five
        // digits: 42 beside "feeds/pod.xml" gives "feeds/Beacon00042.TMP".
        const uint number = QRandomGenerator::global()->bounded(1u, 100001u);
        const QString candidate = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("Beacon") +
                                  QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')) + QStringLiteral(".TMP");
        if (!DestinationFileExists(candidate))
            return candidate;
    }
    problem_ = connection_ && connection_->IsOpen()
                   ? QStringLiteral("the server reported each of %1 names tried beside %2 as taken")
                         .arg(kAsideNameTries)
                         .arg(remote)
                   : QStringLiteral("the connection to the server was lost");
    return {};
}

// Makes sure no file stands under the name before an upload: one found there is renamed to a free
// name and then deleted. When the server refuses either step problem_ stays empty, and
// transferPass then quotes the server's last response instead.
bool cFilePublisher::clearRemoteName(const QString& remote) {
    problem_.clear();
    if (!connection_ || !connection_->IsOpen() || remote.isEmpty())
        return false;
    if (!DestinationFileExists(remote))
        return true;
    const QString candidate = freeAsideName(remote);
    if (candidate.isEmpty())
        return false;
    if (!connection_->Rename(remote, candidate))
        return false;
    return connection_->Delete(candidate);
}

} // namespace orvale
