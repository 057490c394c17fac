// The process's UI service and the console implementation.
#include "platform/UiService.h"
#include "platform/SystemInfo.h"
#include "platform/UiChoice.h"

#include <QCoreApplication>
#include <cstdio>
#include <mutex>

namespace orvale::platform {

namespace mb {

namespace {
// The buttons of a style, left to right.
std::vector<int> buttonsOf(int style) {
    switch (style & 0x7) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    default: return {OK};
    }
}
} // namespace

// The button DefaultButton2/3 chose, else (and when there is no such button)
// the first one.
int DefaultResult(int style) {
    const std::vector<int> buttons = buttonsOf(style);
    const size_t chosen = size_t((style >> 8) & 0x3);
    return chosen < buttons.size() ? buttons[chosen] : buttons.front();
}

} // namespace mb

UiService::~UiService() = default;

std::optional<QString> UiService::PasswordBox(const QString&, const QString&) { return std::nullopt; }
std::optional<int32_t> UiService::ChooseColour(int32_t, const QString&) { return std::nullopt; }
std::optional<QFont> UiService::ChooseFont(const QFont&) { return std::nullopt; }

// --- the process's service ---------------------------------------------------------

namespace {

struct UiState {
    std::mutex mutex;
    std::shared_ptr<UiService> chosen;
    QString title;
};

UiState& uiState() {
    static UiState s;
    return s;
}

UiService& defaultUi() {
    if (const WidgetUiChoice widgets = DefaultWidgetUi()) {
        if (UiService* ui = widgets()) return *ui;
    }
    static ConsoleUi consoleUi;
    return consoleUi;
}

} // namespace

WidgetUiChoice& DefaultWidgetUi() {
    static WidgetUiChoice choice = nullptr;
    return choice;
}

QString TitleOrDefault(const QString& title) { return title.isEmpty() ? ApplicationTitle() : title; }

UiService& Ui() {
    UiState& s = uiState();
    std::shared_ptr<UiService> chosen;
    {
        std::lock_guard lock(s.mutex);
        chosen = s.chosen;
    }
    // The chosen service stays alive in the state while it is set; only the
    // one thread that shows UI replaces it.
    return chosen ? *chosen : defaultUi();
}

void SetUi(std::shared_ptr<UiService> service) {
    UiState& s = uiState();
    std::shared_ptr<UiService> old;
    {
        std::lock_guard lock(s.mutex);
        old = std::exchange(s.chosen, std::move(service));
    }
    // old is released here, outside the lock.
}

QString ApplicationTitle() {
    UiState& s = uiState();
    {
        std::lock_guard lock(s.mutex);
        if (!s.title.isEmpty()) return s.title;
    }
    return sysinfo::ProgramName();
}

void SetApplicationTitle(const QString& title) {
    UiState& s = uiState();
    std::lock_guard lock(s.mutex);
    s.title = title;
}

// --- console ---------------------------------------------------------------------

namespace {
// One message on stderr: "Title: text", the lines of a text broken at its
// line feeds (a carriage return before them, or alone, shows nothing on a
// terminal and is dropped), and for a question the answer taken after " -> ".
void writeToConsole(const QString& title, const QString& text, const QString& answer = QString()) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString line = title + QStringLiteral(": ") + shown;
    if (!answer.isNull()) line += QStringLiteral(" -> ") + answer + QStringLiteral(" (default)");
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QString buttonName(int result) {
    switch (result) {
    case mb::OK: return QStringLiteral("OK");
    case mb::Cancel: return QStringLiteral("Cancel");
    case mb::Abort: return QStringLiteral("Abort");
    case mb::Retry: return QStringLiteral("Retry");
    case mb::Ignore: return QStringLiteral("Ignore");
    case mb::Yes: return QStringLiteral("Yes");
    default: return QStringLiteral("No");
    }
}
} // namespace

int ConsoleUi::MsgBox(const QString& prompt, int style, const QString& title) {
    const int answer = mb::DefaultResult(style);
    // A message with a single OK button asks nothing: no answer is shown.
    const bool question = (style & 0x7) != mb::OKOnly;
    writeToConsole(TitleOrDefault(title), prompt, question ? buttonName(answer) : QString());
    return answer;
}

std::optional<QString> ConsoleUi::InputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText) {
    writeToConsole(TitleOrDefault(title), prompt, defaultText.isNull() ? QStringLiteral("") : defaultText);
    return defaultText;
}

// Nothing can be typed unseen here: the empty default answer, as for any box.
std::optional<QString> ConsoleUi::PasswordBox(const QString& prompt, const QString& title) {
    writeToConsole(TitleOrDefault(title), prompt, QStringLiteral(""));
    return QString();
}

std::optional<QString> ConsoleUi::OpenFile(const QString&, const QString&, const QString&) { return std::nullopt; }
std::optional<QString> ConsoleUi::SaveFile(const QString&, const QString&, const QString&) { return std::nullopt; }
std::optional<QString> ConsoleUi::ChooseFolder(const QString&, const QString&) { return std::nullopt; }

} // namespace orvale::platform
