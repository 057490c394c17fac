// The one road from the system to the person at the workstation: message
// boxes, input boxes, file and folder dialogs, the wait cursor and progress.
// Three implementations: Qt widgets (a display is there), console (stderr,
// takes the default answer; used when there is no display), scripted (tests
// queue answers and read back the exact texts shown).
#pragma once
#include "platform/export.h"
#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QProgressDialog;

namespace orvale::platform {

// MsgBox style bits and results, with the values the system passes around.
namespace mb {
enum Style : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512,
    ApplicationModal = 0, SystemModal = 4096,
};
enum Result : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
// The answer a console or an unattended run takes: the default button.
ORVALE_PLATFORM_EXPORT int DefaultResult(int style);
} // namespace mb

class ORVALE_PLATFORM_EXPORT UiService {
public:
    virtual ~UiService();
    // Title empty: the application's title.
    virtual int MsgBox(const QString& prompt, int style = mb::OKOnly, const QString& title = {}) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // An input box whose answer is not shown as it is typed (a password);
    // nullopt when cancelled.  A service that cannot hide it cancels.
    virtual std::optional<QString> PasswordBox(const QString& prompt, const QString& title);
    // filter in Qt form ("Audio (*.wav *.mp3)"); nullopt when cancelled.
    virtual std::optional<QString> OpenFile(const QString& title, const QString& folder,
                                            const QString& filter) = 0;
    virtual std::optional<QString> SaveFile(const QString& title, const QString& folder,
                                            const QString& filter) = 0;
    // An open dialog that allows several files, answering as the Windows
    // dialog does: one full path, or the folder followed by each name, all
    // separated by NUL characters.  Without its own, the one-file dialog.
    virtual std::optional<QString> OpenFiles(const QString& title, const QString& folder, const QString& filter) {
        return OpenFile(title, folder, filter);
    }
    virtual std::optional<QString> ChooseFolder(const QString& title, const QString& folder) = 0;
    // The colour chooser, opened full and starting from `colour` (an RGB
    // value, red in the low byte), with the title when one is given; the
    // chosen colour, nullopt when cancelled.  A service without a chooser
    // cancels.
    virtual std::optional<int32_t> ChooseColour(int32_t colour, const QString& title = {});
    // The font chooser (screen fonts that exist, with their effects), starting
    // from `font`; the chosen font, nullopt when cancelled.  A service without
    // a chooser cancels.
    virtual std::optional<QFont> ChooseFont(const QFont& font);
    virtual void SetWaitCursor(bool busy) {}
    virtual bool WaitCursor() const { return false; }
    // A progress display: 0..100, caption; Progress(-1, {}) closes it.
    virtual void Progress(int percent, const QString& caption) {}
};

// The process's UI service.  Default: Qt when a QApplication with a display
// exists (not the "offscreen" or "minimal" platform), else console.  Set
// replaces it (tests set a scripted one); SetUi(nullptr) returns to the default.
ORVALE_PLATFORM_EXPORT UiService& Ui();
ORVALE_PLATFORM_EXPORT void SetUi(std::shared_ptr<UiService> service);
// The title of message and input boxes given no title: the program name
// unless set.
ORVALE_PLATFORM_EXPORT QString ApplicationTitle();
ORVALE_PLATFORM_EXPORT void SetApplicationTitle(const QString& title);

// Writes each message to stderr and takes the default answer.
class ORVALE_PLATFORM_EXPORT ConsoleUi : public UiService {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override;
    std::optional<QString> OpenFile(const QString&, const QString&, const QString&) override;
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override;
    std::optional<QString> ChooseFolder(const QString&, const QString&) override;
};

// What a scripted UI saw: one entry per message, input box or dialog.  The
// title is the one shown (the application title when none was given); a file
// or folder dialog has its title as prompt too.
struct ShownMessage {
    enum Kind { Message, Input, Open, Save, Folder, Colour, Font } kind = Message;
    QString prompt;
    QString title;
    int style = 0;
    QString defaultText;   // input box
    QString folder;        // file and folder dialogs
    QString filter;        // file dialogs
    bool hidden = false;   // an input box whose answer is not shown (a password)
    int32_t colour = 0;    // colour chooser: the colour it started from (its title is the prompt too)
    QFont font;            // font chooser: the font it started from
};

class ORVALE_PLATFORM_EXPORT ScriptedUi : public UiService {
public:
    // Answers are taken in order; with none queued the default answer is used
    // (default button, default text, cancel for file dialogs).
    void QueueResult(int msgBoxResult);
    void QueueText(std::optional<QString> text);   // InputBox / file dialogs
    // Colour and font choosers: with none queued they are cancelled.
    void QueueColour(std::optional<int32_t> colour);
    void QueueFont(std::optional<QFont> font);
    const std::vector<ShownMessage>& Shown() const { return shown_; }
    QStringList Prompts() const;     // just the prompts, in order
    void Clear();
    // The last progress shown (-1 and empty when closed or never shown).
    int ProgressPercent() const { return progressPercent_; }
    QString ProgressCaption() const { return progressCaption_; }

    int MsgBox(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override;
    std::optional<QString> OpenFile(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<QString> SaveFile(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<QString> ChooseFolder(const QString& title, const QString& folder) override;
    std::optional<int32_t> ChooseColour(int32_t colour, const QString& title = {}) override;
    std::optional<QFont> ChooseFont(const QFont& font) override;
    void SetWaitCursor(bool busy) override { busy_ = busy; }
    bool WaitCursor() const override { return busy_; }
    void Progress(int percent, const QString& caption) override;

private:
    std::optional<QString> takeText();

    std::deque<int> results_;
    std::deque<std::optional<QString>> texts_;
    std::deque<std::optional<int32_t>> colours_;
    std::deque<std::optional<QFont>> fonts_;
    std::vector<ShownMessage> shown_;
    bool busy_ = false;
    int progressPercent_ = -1;
    QString progressCaption_;
};

// Qt widgets implementation (QMessageBox, QInputDialog, QFileDialog).
class ORVALE_PLATFORM_EXPORT QtUi : public UiService {
public:
    QtUi();
    ~QtUi() override;
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override;
    std::optional<QString> OpenFile(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<QString> OpenFiles(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<QString> SaveFile(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<QString> ChooseFolder(const QString& title, const QString& folder) override;
    std::optional<int32_t> ChooseColour(int32_t colour, const QString& title = {}) override;
    std::optional<QFont> ChooseFont(const QFont& font) override;
    void SetWaitCursor(bool busy) override;
    bool WaitCursor() const override { return busy_; }
    void Progress(int percent, const QString& caption) override;
private:
    bool busy_ = false;
    std::unique_ptr<QProgressDialog> progress_;
};

} // namespace orvale::platform
