// The pad's run: the presenter's ordered list of carts and pauses outside the
// log, kept apart from the pad's window so that every rule of the run can be
// driven without one.  It holds the items, reads and writes cart-list files
// ("*.CLS": one reference per line, pauses as "<PAUSE>"), answers the drag
// effects of cart drag texts, sums the timing figures, plays the run through
// the host's player set (cueing the next cart shortly before the current one
// reaches its segue point and starting it there) and exports the run into one
// new cart.  The window (uPad) shows it and hands it the user's commands.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "engine/export.h"
#include "engine/playout/PlayerEventCodes.h"
#include "engine/playout/cPlayers.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace orvale {

class iPlaySysAudio;
namespace components { class DirectoryUser; }

// What a drop of a drag text would do.
enum class enPadDropEffect { None, Copy, Move };

class HVORVALE3_EXPORT cPadRun : public QObject {
    Q_OBJECT
public:
    using CartPtr = std::shared_ptr<cHardDiskItem>;
    static constexpr char PauseReference[] = "<PAUSE>";

    cPadRun();
    ~cPadRun() override;

    void SetPlayoutSysAudio(std::shared_ptr<iPlaySysAudio> store) { store_ = std::move(store); }
    std::shared_ptr<iPlaySysAudio> PlayoutSysAudio() const { return store_; }
    void SetPlayers(cPlayers* players);
    cPlayers* Players() const { return players_; }

    // ---- the run
    int32_t Count() const { return int32_t(items_.size()); }
    // Position 1..Count; null outside.
    CartPtr Item(int32_t position) const;
    const std::vector<CartPtr>& Items() const { return items_; }
    static CartPtr MakePause();
    // True when a reference's leading number is not above 0.
    static bool IsPauseReference(const QString& reference);

    // Appends the cart (or a pause when the reference's number is not above
    // 0); false when nothing was added.
    bool AppendCart(const QString& HDReference, bool updateDisplay = true);
    // Inserts a cart at 1..Count + 1.
    bool InsertHDItem(int32_t position, const QString& HDReference);
    // Removes the item at 1..Count.  The current and next items stay the
    // same items; while running the current item and those before it stay.
    bool RemoveHDItem(int32_t position);
    // Moves the item at `from` to `to` (both 1..Count), the items between
    // shifting by one towards the old place.
    bool MoveItem(int32_t from, int32_t to);
    void Clear();

    // ---- cart-list files
    // Bounds of a cart-list file a station can hand around: a run is a few
    // dozen carts, a line one cart number.
    static constexpr qsizetype kLargestCartList = 10000;       // lines
    static constexpr qsizetype kLongestCartListLine = 4096;    // bytes, line end not counted
    // Appends the items of the file; false when it is missing, empty or
    // unreadable, and (with a message naming the bound) when it has more
    // lines or a longer line than the bounds allow; the run is then unchanged.
    bool LoadList(const QString& fileName);
    // Writes every item's reference, one line each ended by CR LF.
    bool SaveList(const QString& fileName) const;

    // ---- drag and drop
    // The pad's own drag text for the item at `position`: the cart button's
    // text followed by this pad's number and the position.
    QString DragText(const QString& buttonText, int32_t position) const;
    // The effect a drop of `text` offers; fromThisPad set for this pad's own items.
    enPadDropEffect DropEffect(const QString& text, bool ctrlHeld, bool* fromThisPad = nullptr) const;
    // Carries out a drop at run position `target` (beyond the run: at the
    // end).  Returns the effect the source is told.
    enPadDropEffect Drop(const QString& text, int32_t target, bool ctrlHeld);
    int32_t RandomAudioBaseReference() const { return randomAudioBaseReference_; }

    // ---- window state the run's rules use
    int32_t VisibleRows = 1;
    int32_t ScrollOffset = 0;

    // ---- timing
    bool LoopMode = false;
    bool HooksOnly() const { return hooksOnly_; }
    void SetHooksOnly(bool on);
    // Seconds of positions from..to (to 0: the last item).
    float ItemLengths(int32_t from, int32_t to) const;
    void UpdateTiming();
    float PadLength() const { return padLength_; }
    float LengthAfterCurrent() const { return lengthAfterCurrent_; }
    // The time figure as the information strip shows it.
    QString RemainingTimeText() const;

    // ---- playback
    bool Running() const { return running_; }
    int32_t CurrentIndex() const { return currentIndex_; }
    int32_t NextIndex() const { return nextIndex_; }
    int16_t CurrentPlayer() const { return currentPlayer_; }
    int16_t NextPlayer() const { return nextPlayer_; }
    bool NextCued() const { return nextCued_; }
    bool InsertedFromPlayer() const { return insertedFromPlayer_; }
    // Players offered by the start menu: those not closed that hold a cart.
    std::vector<int16_t> StartMenuPlayers() const;
    static QString StartMenuCaption(int16_t player, const QString& title);
    // Starts the run.  choice: 0 ignores the items in the players, n starts
    // after the cart in player n.  The start menu is asked through
    // ChooseStart when players are in use and no choice is given (-1).
    bool StartRun(int32_t choice = -1);
    void StopRun();
    void PlaybackStep();
    // Number of the player a run item is cued in, 0 for none.
    int16_t CueRunItem(int16_t playerNumber, const CartPtr& item);

    // ---- export
    // Joins the carts' audio into the destination cart; true when it ran to
    // its end and the new cart was saved.
    bool ExportRun();
    int32_t ExportItemIndex() const { return exportItemIndex_; }
    // The progress bar's value while item `itemIndex` of `itemCount` is
    // `percentComplete` copied: rounded half to even, limited to 0..100.
    static int32_t ExportProgressValue(int32_t percentComplete, int32_t itemIndex, int32_t itemCount);
    void SetCurrentUser(std::shared_ptr<components::DirectoryUser> user) { user_ = std::move(user); }
    std::shared_ptr<components::DirectoryUser> CurrentUser() const { return user_; }

    // ---- what the window provides; each may stay unset
    std::function<int32_t(const std::vector<int16_t>& players)> ChooseStart;   // -1: dismissed
    // style: the message box's icon bits (48 exclamation, 64 information).
    std::function<void(const QString& text, int style)> ShowMessage;
    std::function<bool(const QString& text)> AskYesNo;
    std::function<void()> ProcessEvents;

signals:
    void DisplayChanged();   // the buttons, highlight and toolbar need an update
    void TimingChanged();    // the time figure may have changed
    void RunningChanged(bool running);
    void GetExportHDRef(QString& HDRef);
    void ExportComplete(QString& HDRef);
    void ExportProgress(int32_t percent);   // -1: hidden

private:
    bool isHookItem(const cHardDiskItem& item) const;
    float endPoint(const cHardDiskItem& item) const;
    int16_t numberPlayers() const;
    void onPlayerEvent(int16_t player, enPlayerEvent code, float, float);
    void endRun();
    void startItem(int16_t player, const CartPtr& item);
    void keepCurrentInView();
    CartPtr readCart(const QString& reference) const;
    void message(const QString& text, int style) const;
    void display() { emit DisplayChanged(); }

    std::shared_ptr<iPlaySysAudio> store_;
    QPointer<cPlayers> players_;
    QMetaObject::Connection playerEvents_;
    std::shared_ptr<components::DirectoryUser> user_;
    std::vector<CartPtr> items_;
    int32_t randomAudioBaseReference_ = 0;
    bool busy_ = false;
    bool hooksOnly_ = false;
    float padLength_ = 0;
    float lengthAfterCurrent_ = 0;
    bool running_ = false;
    int32_t currentIndex_ = 0;
    int32_t nextIndex_ = 0;
    int16_t currentPlayer_ = 0;
    int16_t nextPlayer_ = 0;
    bool nextCued_ = false;
    bool moveOnPending_ = false;
    bool pauseMet_ = false;
    bool insertedFromPlayer_ = false;
    int32_t exportItemIndex_ = 0;
    bool stepping_ = false;
};

} // namespace orvale
