#include "orvale_version.h"
#include "tools/cartbatch/CBCatalog.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/common/csv/cCSVFile.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QCoreApplication>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace orvale {
namespace {

const QStringList kColumns = {
    QStringLiteral("CartNo"),    QStringLiteral("ItemTitle"),   QStringLiteral("ArtistName1"),
    QStringLiteral("Description1"), QStringLiteral("IntroStart"), QStringLiteral("IntroEnd"),
    QStringLiteral("Extro"),     QStringLiteral("TotalLength"), QStringLiteral("AudioStart"),
    QStringLiteral("AudioEnd"),  QStringLiteral("AudioLength"), QStringLiteral("HookStart"),
    QStringLiteral("HookEnd"),   QStringLiteral("LoopStart"),   QStringLiteral("LoopEnd"),
    QStringLiteral("Ending"),
};

int Tell(const QString& text, int style) {
    platform::Ui().MsgBox(text, style, ToolApplication().Title);
    return 1;
}

// A CSV failure: the message's own text, the writer's text, then the Linux
// file and the system's reason, each part that has something to say on its
// own line.
int TellCsvFailure(const QString& text, const cCSVFile& csv, int32_t result) {
    QStringList parts{text};
    for (const QString& part : {csv.GetErrorSring(result), csv.SystemErrorText()})
        if (!part.isEmpty()) parts << part;
    return Tell(parts.join(QStringLiteral("\r\n")), platform::mb::Exclamation);
}

// Only an empty value or one of blanks alone falls back to ",": a tab, or any
// other separator, is kept as given.
QString SeparatorOf(const QString& value) {
    for (const QChar c : value)
        if (c != QLatin1Char(' ')) return value;
    return QStringLiteral(",");
}

// What one cart's record shows, taken from the cart on the walk's thread:
// the texts are shared, not copied, so the cart itself can be let go there.
struct CartRow {
    QString reference;
    QString lines[3];
    QString ending;
    float times[11];
};

CartRow RowOf(const QString& reference, const cHardDiskItem& cart) {
    return {reference,
            {cart.ItemTitle, cart.ArtistName(1), cart.description(1)},
            cart.EndTypeDescription(false),
            {cart.IntroStart(), cart.IntroEnd(), cart.Extro(), cart.TotalLength, cart.AudioStart(), cart.AudioEnd,
             cart.AudioLength(), cart.HookStart, cart.HookEnd, cart.LoopStart, cart.LoopEnd}};
}

// One cart's record: the number, the three title lines in double quotes, the
// eleven times in the general text form of a Single (always with a point, so
// the list reads back the same on every workstation) and the ending.
int32_t WriteCartRecord(cCSVFile& csv, const CartRow& row) {
    csv.BeginRecord();
    csv.AddField(row.reference);
    for (const QString& line : row.lines) csv.AddQuotedField(line);
    csv.AddFields(row.times);
    csv.AddQuotedField(row.ending);
    return csv.EndRecord();
}

// The records are written on a thread of their own while the walk reads the
// next carts, in batches handed over in cart order; a short list (fewer
// carts than a batch) is written at the end without a thread.  A written
// batch comes back to the walk's thread and its rows are replaced there one
// by one as the next carts are read: each cart's texts are let go on the
// thread that takes memory for the next, one cart at a time, as the heap
// serves best.
// The first failed write stops the writing; the walk sees it and stops too.
class RecordWriter {
public:
    explicit RecordWriter(cCSVFile& csv) : csv_(csv) { batch_.reserve(kBatch); }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;
    ~RecordWriter() { Finish(); }

    void Add(CartRow row) {
        if (filled_ < batch_.size())
            batch_[filled_] = std::move(row);   // the written row it replaces goes with `row`
        else
            batch_.push_back(std::move(row));
        if (qsizetype(++filled_) < kBatch) return;
        if (!worker_.joinable() && !alone_) {
            try {
                worker_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                alone_ = true;   // no thread to be had: the walk writes its records itself
            }
        }
        if (alone_) {
            write(batch_);
            filled_ = 0;
            return;
        }
        handOver();
    }

    // The first failed write's result, 0 while every write succeeded.
    int32_t Result() const { return result_.load(std::memory_order_relaxed); }

    // Writes what is left and answers the result of all the writes.
    int32_t Finish() {
        if (worker_.joinable()) {
            handOver();
            {
                const std::lock_guard lock(mutex_);
                done_ = true;
            }
            changed_.notify_all();
            worker_.join();
            written_.clear();
        } else {
            batch_.resize(filled_);
            write(batch_);
        }
        batch_.clear();
        filled_ = 0;
        return Result();
    }

private:
    static constexpr qsizetype kBatch = 256;
    static constexpr size_t kQueued = 4;   // batches waiting at most: the memory stays flat

    void handOver() {
        batch_.resize(filled_);
        filled_ = 0;
        std::vector<CartRow> next;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return queue_.size() < kQueued; });
            queue_.push_back(std::move(batch_));
            if (!written_.empty()) {
                next = std::move(written_.front());
                written_.pop_front();
            }
        }
        changed_.notify_all();
        if (next.capacity() == 0) next.reserve(kBatch);
        batch_ = std::move(next);
    }

    void write(const std::vector<CartRow>& rows) {
        for (const CartRow& row : rows) {
            if (Result() != 0) return;
            if (const int32_t r = WriteCartRecord(csv_, row); r != 0) result_.store(r, std::memory_order_relaxed);
        }
    }

    void run() {
        std::vector<CartRow> rows;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (rows.capacity() != 0) written_.push_back(std::move(rows));
                changed_.wait(lock, [this] { return done_ || !queue_.empty(); });
                if (queue_.empty()) return;
                rows = std::move(queue_.front());
                queue_.pop_front();
            }
            changed_.notify_all();
            write(rows);
        }
    }

    cCSVFile& csv_;
    std::vector<CartRow> batch_;
    size_t filled_ = 0;   // rows of batch_ that are new; those past them are written ones
    std::deque<std::vector<CartRow>> queue_;     // batches to write
    std::deque<std::vector<CartRow>> written_;   // batches written, to be emptied by the walk
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    bool alone_ = false;
    std::atomic<int32_t> result_{0};
    std::thread worker_;
};

} // namespace

tyApplicationInfo BankCatalogApplication() {
    tyApplicationInfo app;
    app.Title = QStringLiteral("Orvale v3 Bank Catalog");
    app.ProductName = QStringLiteral("Orvale Bank Catalog Tool");
    app.CompanyName = QStringLiteral("Halvern");
    app.ExeName = QStringLiteral("BankCatalog3");
    app.Major = kVersionMajor;
    app.Minor = kVersionMinor;
    app.Revision = kVersionRevision;
    app.Usage = QStringLiteral("/START=<cart> /END=<cart> /FILE=<file> [/SEPARATOR=<text>] [/SILENT]");
    app.Purpose = QStringLiteral("lists the carts of a range of cart numbers to a CSV file.");
    app.UsageNotes = {
        QStringLiteral("/START=<cart> /END=<cart>  the first and the last cart number of the range"),
        QStringLiteral("/FILE=<file>               the CSV file to write; an existing regular file is replaced"),
        QStringLiteral("                           once the new list is written whole"),
        QStringLiteral("/SEPARATOR=<text>          the field separator (\",\" when empty or only blanks)"),
        QStringLiteral("/SILENT                    no completion message"),
    };
    app.Switches = {{QStringLiteral("/START"), tyToolSwitch::Value}, {QStringLiteral("/END"), tyToolSwitch::Value}, {QStringLiteral("/FILE"), tyToolSwitch::Value}, {QStringLiteral("/SEPARATOR"), tyToolSwitch::FlagOrValue}, {QStringLiteral("/SILENT"), tyToolSwitch::Flag}};
    app.UnattendedForms = {{QStringLiteral("/SILENT")}};
    return app;
}

int CBCatalogMain() {
    const QString start = ToolSwitchValue(QStringLiteral("/START"));
    const QString end = ToolSwitchValue(QStringLiteral("/END"));
    const QString file = ToolSwitchValue(QStringLiteral("/FILE"));
    const QString separator = SeparatorOf(ToolSwitchValue(QStringLiteral("/SEPARATOR")));
    // The range and the file are needed: a run without one of them is a bad
    // command line, refused before anything starts.
    for (const auto& [form, value] : {std::pair{QStringLiteral("/START=<cart>"), start},
                                      std::pair{QStringLiteral("/END=<cart>"), end},
                                      std::pair{QStringLiteral("/FILE=<file>"), file}})
        if (value.trimmed().isEmpty()) return RefuseCommandLine(QStringLiteral("the switch \"%1\" is missing").arg(form));

    if (!InitialiseTool(0, false, QString())) return 1;
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;
    QCoreApplication::processEvents();

    // A range value that names no cart of this Cartbank is a bad command
    // line: the usage comes with the valid range.
    for (const auto& [name, value] : {std::pair{QStringLiteral("/START"), start}, std::pair{QStringLiteral("/END"), end}}) {
        if (store.IsHDReferenceValid(value)) continue;
        const auto cartbank = store.CartBank();
        return RefuseCommandLine(CartRangeFault(name, value, cartbank ? cartbank->NumberCarts : 9999));
    }
    if (!store.IsHDReferenceInRange(start, start, end))
        return Tell(QStringLiteral("The Start cart must be before the End cart"), platform::mb::Critical);

    // The list goes to a temporary file beside the target and replaces it
    // only once it is written whole; what exists there and is not a regular
    // file (a device, a named pipe, a folder) is refused.
    cCSVFile csv;
    int32_t result = csv.CreateFile(file, true, QStringLiteral("3.01"), separator);
    if (result != 0) return TellCsvFailure(QStringLiteral("Unable to Create the CSV File."), csv, result);
    const tyApplicationInfo app = ToolApplication();
    result = csv.WriteHeader(&app);
    if (result != 0) return TellCsvFailure(QStringLiteral("Unable write the CSV Header."), csv, result);
    result = csv.WriteRecord(kColumns);

    // Every record write is checked: a list that could not be written whole
    // is reported, never announced as sent.  The walk runs in cart order
    // without yielding, so the store may read the records ahead.
    store.SetSequentialReads(true);
    if (result == 0) {
        RecordWriter writer(csv);
        for (QString reference = store.GetFirstHDReference(start);
             writer.Result() == 0 && store.IsHDReferenceInRange(reference, start, end);
             reference = store.GetNextHDReference(reference)) {
            enHDInfoLevel level = hiilBasic;
            const std::shared_ptr<cHardDiskItem> cart = store.GetHDItem(reference, level);
            if (!cart || cart->TotalLength < 0) continue;
            writer.Add(RowOf(reference, *cart));
        }
        result = writer.Finish();
    }
    store.SetSequentialReads(false);
    const int32_t closed = csv.CloseFileChecked();
    if (result == 0) result = closed;
    if (result != 0) return TellCsvFailure(QStringLiteral("Unable to write the CSV File."), csv, result);

    if (!Tool().ToolSilent)
        platform::Ui().MsgBox(QStringLiteral("Your Cartbank List has been sent to ") + file, platform::mb::Information,
                              app.Title);
    TerminateTool();
    return 0;
}

} // namespace orvale
