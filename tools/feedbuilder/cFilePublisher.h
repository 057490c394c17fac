// Collects the files of one publication in a local preparation folder under
// their destination names, then publishes them together into a destination
// folder or onto an FTP server.  Every file first goes out under a
// temporary name; only when all of them arrived are they renamed to their
// final names, so readers never see a half-written feed, nor a feed whose
// audio is missing.  A file already under a name about to be used is moved
// aside (under a random name on a server, a hidden one in a folder) and
// deleted once the whole publication is live; when a rename is refused the
// publication is taken back and the earlier files take their names again.
//
// Destination names use "/" between folders ("\" counts as "/"); a name
// with "..", an absolute path or a drive is refused, so nothing is written
// or deleted outside the preparation and destination folders.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvale {

namespace platform {
class OwnerFile;
}

namespace components {
class FtpConnection;
class cWinINET;
}

enum enPublishDestination : int32_t { pdFTPServer = 1, pdFolder = 2 };

class cFilePublisher : public QObject {
    Q_OBJECT
public:
    explicit cFilePublisher(QObject* parent = nullptr);
    // Deletes the prepared files and closes the connection.
    ~cFilePublisher() override;

    QString PreparationPath;
    int32_t DestinationType = pdFTPServer;
    // FTP: the server, then "/" and the remote folder (which may be empty);
    // folder: the destination folder.
    QString DestinationLocation;
    QString PublishedBaseLocation;
    int32_t PortNumber = 21;
    QString UserName;
    QString Password;
    bool UseFTPS = false;   // explicit TLS on the FTP connection

    void Clear();
    void DeletePreparedFiles();
    int16_t PreparedFilesCount() const { return int16_t(prepared_.size()); }
    QStringList PreparedFiles() const { return prepared_; }
    bool AddFileToPrepared(const QString& SourceFilename, const QString& DestFileName);
    bool WritePreparedFile(const QString& DestFileName, const QString& strPage);
    bool PublishFiles();
    bool PrepareFTPUpload();
    bool CompleteFTPUpload();
    bool DestinationFileExists(const QString& Filename);

    // The folder of this publisher's run, which holds the preparation folder
    // and is the place for the run's other temporary files (the converted
    // audio): it goes, with all it holds, when the publisher does, and a run
    // folder left by a killed run is removed by the next publisher.
    QString WorkPath() const { return workPath_; }
    // Why the last AddFileToPrepared or WritePreparedFile failed: the file
    // and the system's reason (empty for a refused name or a missing source).
    QString LastProblem() const { return lastProblem_; }

    // What went wrong with single files in the last PublishFiles, one line
    // each, for the person who started it.
    QStringList TransferFailures() const { return failures_; }
    // The files of the last PublishFiles that are live under their final
    // names although it failed (what could not be taken back); empty when
    // nothing of a failed publication is live.
    QStringList LiveFiles() const { return live_; }

    // The destination name as a path below a folder ("a/b.mp3"), or empty
    // for a name that is refused.
    static QString RelativePath(const QString& DestFileName);

signals:
    void PublishBegin();
    void PublishStatus(const QString& CurrentStatus, const QString& OverallStatus);
    void PublishProgress(double CurrentProgress, double OverallProgress, bool& CancelUpload);
    void PublishFinish(bool SuccessFull);

private:
    struct Upload {
        QString localPath;
        QString remotePath;
        QString temporaryName;
    };
    QString localPath(const QString& relative) const;
    bool progress(double current, double overall);
    void status(const QString& current, const QString& overall);
    bool publishToFolder();
    bool uploadPrepared();
    // One file to put under its final name (its name as prepared, for the
    // messages), and what putting files in place needs of the destination.
    struct tyPlacing {
        QString name;
        QString temporary;
        QString final;
    };
    struct tyPlaceOps {
        std::function<bool(const QString&)> exists;
        std::function<bool(const QString&, const QString&)> rename;
        std::function<bool(const QString&)> remove;
        std::function<QString(const QString&)> asideName;   // empty when none is free (problem_ says why)
        std::function<QString(const tyPlacing&)> refusal;   // the failure line of a refused rename
        std::function<bool(size_t)> before;                 // before each file; true cancels
        std::function<bool(size_t)> after;                  // after each file but the last; true cancels
    };
    bool placeAll(const std::vector<tyPlacing>& files, const tyPlaceOps& ops, bool& cancelled);
    bool transferPass(const QString& remoteFolder, bool& cancelled);
    bool renamePass(bool& cancelled);
    bool singleUpload(const QString& local, const QString& remote);
    bool clearRemoteName(const QString& remote);
    QString freeAsideName(const QString& remote);
    void reportConnectionProblem(const QString& what);
    bool makeFolderFor(const QString& file);
    void fail(const QString& line);

    std::unique_ptr<platform::OwnerFile> runOwner_;
    QString workPath_;
    QString lastProblem_;
    QStringList prepared_;
    std::vector<Upload> uploads_;
    bool session_ = false;
    std::unique_ptr<components::FtpConnection> connection_;
    std::unique_ptr<components::cWinINET> inet_;
    QString uploadingFile_;
    QString lastCurrent_;
    QString lastOverall_;
    double lastOverallProgress_ = 0;
    bool cancel_ = false;
    QStringList failures_;
    QStringList live_;
    QString problem_;   // why the last name could not be cleared, when not the server's last reply
    static constexpr int kAsideNameTries = 20;
};

} // namespace orvale
