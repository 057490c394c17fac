// The process's UI service, the console and the scripted implementations.
#include "platform/UiService.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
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

// A Qt widget UI needs a QApplication on a platform that shows windows.
bool canShowWidgets() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    return QGuiApplication::primaryScreen() != nullptr;
}

UiService& defaultUi() {
    if (canShowWidgets()) {
        static QtUi qtUi;
        return qtUi;
    }
    static ConsoleUi consoleUi;
    return consoleUi;
}

QString titleOrDefault(const QString& title) { return title.isEmpty() ? ApplicationTitle() : title; }

} // namespace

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
    writeToConsole(titleOrDefault(title), prompt, question ? buttonName(answer) : QString());
    return answer;
}

std::optional<QString> ConsoleUi::InputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText) {
    writeToConsole(titleOrDefault(title), prompt, defaultText.isNull() ? QStringLiteral("") : defaultText);
    return defaultText;
}

// Nothing can be typed unseen here: the empty default answer, as for any box.
std::optional<QString> ConsoleUi::PasswordBox(const QString& prompt, const QString& title) {
    writeToConsole(titleOrDefault(title), prompt, QStringLiteral(""));
    return QString();
}

std::optional<QString> ConsoleUi::OpenFile(const QString&, const QString&, const QString&) { return std::nullopt; }
std::optional<QString> ConsoleUi::SaveFile(const QString&, const QString&, const QString&) { return std::nullopt; }
std::optional<QString> ConsoleUi::ChooseFolder(const QString&, const QString&) { return std::nullopt; }

// --- scripted --------------------------------------------------------------------

void ScriptedUi::QueueResult(int msgBoxResult) { results_.push_back(msgBoxResult); }

void ScriptedUi::QueueText(std::optional<QString> text) { texts_.push_back(std::move(text)); }

QStringList ScriptedUi::Prompts() const {
    QStringList prompts;
    for (const ShownMessage& m : shown_) prompts << m.prompt;
    return prompts;
}

void ScriptedUi::Clear() {
    results_.clear();
    texts_.clear();
    colours_.clear();
    fonts_.clear();
    shown_.clear();
    busy_ = false;
    progressPercent_ = -1;
    progressCaption_.clear();
}

std::optional<QString> ScriptedUi::takeText() {
    std::optional<QString> text = std::move(texts_.front());
    texts_.pop_front();
    return text;
}

int ScriptedUi::MsgBox(const QString& prompt, int style, const QString& title) {
    shown_.push_back({ShownMessage::Message, prompt, titleOrDefault(title), style, {}, {}, {}});
    if (results_.empty()) return mb::DefaultResult(style);
    const int result = results_.front();
    results_.pop_front();
    return result;
}

std::optional<QString> ScriptedUi::InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) {
    shown_.push_back({ShownMessage::Input, prompt, titleOrDefault(title), 0, defaultText, {}, {}});
    if (texts_.empty()) return defaultText;
    return takeText();
}

std::optional<QString> ScriptedUi::PasswordBox(const QString& prompt, const QString& title) {
    ShownMessage shown{ShownMessage::Input, prompt, titleOrDefault(title), 0, QString(), {}, {}};
    shown.hidden = true;
    shown_.push_back(shown);
    if (texts_.empty()) return QString();
    return takeText();
}

std::optional<QString> ScriptedUi::OpenFile(const QString& title, const QString& folder, const QString& filter) {
    shown_.push_back({ShownMessage::Open, title, title, 0, {}, folder, filter});
    if (texts_.empty()) return std::nullopt;
    return takeText();
}

std::optional<QString> ScriptedUi::SaveFile(const QString& title, const QString& folder, const QString& filter) {
    shown_.push_back({ShownMessage::Save, title, title, 0, {}, folder, filter});
    if (texts_.empty()) return std::nullopt;
    return takeText();
}

std::optional<QString> ScriptedUi::ChooseFolder(const QString& title, const QString& folder) {
    shown_.push_back({ShownMessage::Folder, title, title, 0, {}, folder, {}});
    if (texts_.empty()) return std::nullopt;
    return takeText();
}

void ScriptedUi::QueueColour(std::optional<int32_t> colour) { colours_.push_back(colour); }

void ScriptedUi::QueueFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }

std::optional<int32_t> ScriptedUi::ChooseColour(int32_t colour, const QString& title) {
    ShownMessage shown{ShownMessage::Colour, title, title, 0, {}, {}, {}};
    shown.colour = colour;
    shown_.push_back(shown);
    if (colours_.empty()) return std::nullopt;
    const std::optional<int32_t> chosen = colours_.front();
    colours_.pop_front();
    return chosen;
}

std::optional<QFont> ScriptedUi::ChooseFont(const QFont& font) {
    ShownMessage shown{ShownMessage::Font, {}, {}, 0, {}, {}, {}};
    shown.font = font;
    shown_.push_back(shown);
    if (fonts_.empty()) return std::nullopt;
    std::optional<QFont> chosen = std::move(fonts_.front());
    fonts_.pop_front();
    return chosen;
}

void ScriptedUi::Progress(int percent, const QString& caption) {
    if (percent < 0) {
        progressPercent_ = -1;
        progressCaption_.clear();
        return;
    }
    progressPercent_ = std::min(percent, 100);
    progressCaption_ = caption;
}

} // namespace orvale::platform
