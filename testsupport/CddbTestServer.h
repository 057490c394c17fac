// A small CDDBP title server for the tests: it listens on 127.0.0.1 and a
// free port in its own thread, answers the commands of a lookup (greeting
// 201, hello 200, proto 201, query 200/211/202, read 210, quit 230) from the
// entries a test gives it, and logs every command line it got.  Silent, it
// accepts connections and never answers (a server that hangs); a fault makes
// it misbehave at the query (see enCddbFault).
#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace orvale::testing {

struct CddbEntry {
    QString Category = QStringLiteral("rock");
    std::vector<int> Offsets;       // frame offsets of the tracks
    int Seconds = 0;                // disc length
    QString DiscTitle;              // "Artist / Album" or "Album"
    QString Year;
    QString Genre;
    QString Notes;                  // EXTD
    QStringList TrackTitles;
    int Matches = 1;                // more than 1: the query answers 211 with that many
};

// How the server answers a query when it misbehaves.
enum class enCddbFault {
    None,
    Stall,      // never answers the query
    Trickle,    // a list of matches, one line every half second, without end
    Flood,      // a list of matches as fast as it can, without end
    HugeLine,   // one line that never ends
};

class CddbTestServer {
public:
    CddbTestServer();
    ~CddbTestServer();
    int Port() const { return port_; }
    // "127.0.0.1:<port>"
    QString Address() const;
    void Add(const QString& discId, const CddbEntry& entry);
    void SetSilent(bool silent) { silent_ = silent; }
    void SetFault(enCddbFault fault) { fault_ = fault; }
    QStringList Commands() const;
    int Connections() const { return connections_; }
    // The xmcd record of an entry, as the read command sends it.
    static QString Xmcd(const QString& discId, const CddbEntry& entry);

private:
    void serve();
    void talk(int socket);
    QString answer(const QString& line, bool& close);
    // Sends the fault's answer until the client goes or the server stops.
    void misbehave(int socket);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    std::atomic<enCddbFault> fault_{enCddbFault::None};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::map<QString, CddbEntry> entries_;
    QStringList commands_;
    std::thread thread_;
};

} // namespace orvale::testing
