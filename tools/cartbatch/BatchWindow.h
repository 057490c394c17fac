// The window every range batch tool shares: the range boxes, the Start
// button's checks and confirmation, a forced backup of the Cartbank's list
// files before anything changes, the walk over the range with its action line
// and processed count, the Stop button, and a window that refuses to close
// while a run is active.  Each tool derives from it and gives its start-up
// checks, its options, its confirmation and its rule for one cart.
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvale {

class cHardDiskItem;
class iPlaySysAudio;

struct tyBatchWindowLayout {
    QString WindowName;        // the form's name, as object name
    QString Caption;
    int32_t WidthTwips = 0;
    int32_t HeightTwips = 0;
    int32_t OptionsHeight = 0;  // pixels the tool's own controls need between the range and the action line
};

class BatchWindow : public QDialog {
    Q_OBJECT
public:
    explicit BatchWindow(const tyBatchWindowLayout& layout, QWidget* parent = nullptr);
    ~BatchWindow() override;

    // The start-up after the tool frame's InitialiseTool: the tool's checks,
    // the range defaults, the store's number of carts and the tool's options.
    // False when a check failed and the window is to be unloaded.
    virtual bool Load();
    bool Running() const;
    // The program's exit status when Load() ended the window without showing it.
    virtual int ExitStatus() const { return 1; }

    QLabel* lblNumberCartsDesc;
    QLabel* lblNumberCarts;
    QLabel* lblRangeDesc;
    QLineEdit* txtStart;
    QLabel* lblrangeToDesc;
    QLineEdit* txtEnd;
    QPushButton* cmdStart;
    QLabel* lblActionDesc;
    QLabel* lblAction;
    QLabel* lblProcessedDesc;
    QLabel* lblProcessedCount;
    QPushButton* cmdStop;

protected:
    // The tool's own checks, in its order, before the range defaults.
    virtual bool StartupChecks() = 0;
    // Sets the tool's option controls once the window is shown.
    virtual void SetOptions() {}
    // The Yes/No question asked before a run.
    virtual QString Confirmation() const = 0;
    // A cart the logged-in user may not edit is never changed.  Link tools
    // skip it unread; the others name it (NotDone) when it holds a cart.
    virtual bool SkipsCartsNotEditableUnread() const { return false; }
    // The compact tool lets messages through on the 10th, 20th ... cart and
    // stops at an empty current number; the others on the 1st, 11th ...
    virtual bool CompactWalk() const { return false; }
    // Link tools show the range boxes in the button face while they are locked.
    virtual bool GreyLockedRange() const { return false; }
    // Locks (true) or frees the tool's options at the start and end of a run.
    virtual void LockOptions(bool) {}
    // The rule for one readable, non-empty cart: true when it changed the cart.
    virtual bool ProcessCart(const QString& reference, cHardDiskItem& cart) = 0;
    // The tool's message at the end of a run, given the carts it changed.
    virtual void EndMessage(int32_t) {}

    // What the Start button does: the range walk unless the tool runs its own.
    virtual void StartClicked() { Run(); }

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    iPlaySysAudio& Store() const;
    // The top of the area the tool's own controls take.
    static constexpr int kOptionsTop = 54;
    // A message box with the application title.
    static int Tell(const QString& text, int style);
    // Names a cart of the run that was not changed as asked, with the
    // reason ("cart 12: ..."): on stderr (the exit status then says so)
    // and, at the end of the run, in one message.
    void NotDone(const QString& line);
    // The action line, repainted at once.
    void SetAction(const QString& text);
    // Start, the range boxes and the tool's options locked (true) or free.
    void LockRange(bool locked);

private:
    void Run();
    // The carts of this run named by NotDone.
    QStringList notDone_;
};

// The whole program of a batch tool: the tool frame's start-up with the
// directory and the splash, the window, and the shut-down.
int RunBatchProgram(const std::function<std::unique_ptr<BatchWindow>()>& makeWindow);

} // namespace orvale
