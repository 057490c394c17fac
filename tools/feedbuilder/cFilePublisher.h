// Collects the files of one publication in a local preparation folder under
// their destination names, then publishes them together into a destination
// folder or onto an FTP server.  Every file first goes out under a
// temporary name; only when all of them arrived are they renamed to their
// final names, so readers never see a half-written feed, nor a feed whose
// audio is missing.  A file already under a name about to be used is moved
// aside under a random temporary name and deleted just before its successor
// takes the name.
//
// Destination names use "/" between folders ("\" counts as "/"); a name
// with "..", an absolute path or a drive is refused, so nothing is written
// or deleted outside the preparation and destination folders.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale {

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

    // What went wrong with single files in the last PublishFiles, one line
    // each, for the person who started it.
    QStringList TransferFailures() const { return failures_; }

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
    bool transferPass(const QString& remoteFolder, bool& cancelled);
    bool renamePass(bool& cancelled);
    bool singleUpload(const QString& local, const QString& remote);
    bool clearRemoteName(const QString& remote);
    bool remoteRename(const QString& from, const QString& to);
    void reportConnectionProblem(const QString& what);
    void fail(const QString& line);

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
};

} // namespace orvale
