// The scripted UI of the tests: answers queued in advance, every text shown
// kept to be read back.
#include "platform/UiChoice.h"
#include "platform/UiService.h"
#include <algorithm>

namespace orvale::platform {

void ScriptedUi::QueueResult(int msgBoxResult) { results_.push_back(msgBoxResult); }

// One queue serves the text, password, file and folder boxes, so answers must be queued in the
// order the boxes will be shown.
void ScriptedUi::QueueText(std::optional<QString> text) { texts_.push_back(std::move(text)); }

// Holds one entry for each box shown since the last Clear, answered or not: the file, folder and
// colour boxes give their title, a font box an empty string.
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

// The queue must not be empty; each caller tests that first and answers in its own way when it is.
std::optional<QString> ScriptedUi::takeText() {
    std::optional<QString> text = std::move(texts_.front());
    texts_.pop_front();
    return text;
}

// The box is recorded before the queue is looked at, so it can be read back even when no answer
// was queued; the style's default then answers.
int ScriptedUi::MsgBox(const QString& prompt, int style, const QString& title) {
    shown_.push_back({ShownMessage::Message, prompt, TitleOrDefault(title), style, {}, {}, {}});
    if (results_.empty()) return mb::DefaultResult(style);
    const int result = results_.front();
    results_.pop_front();
    return result;
}

std::optional<QString> ScriptedUi::InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) {
    shown_.push_back({ShownMessage::Input, prompt, TitleOrDefault(title), 0, defaultText, {}, {}});
    // With nothing queued the box acts as if the default text had been accepted.
    if (texts_.empty()) return defaultText;
    return takeText();
}

std::optional<QString> ScriptedUi::PasswordBox(const QString& prompt, const QString& title) {
    ShownMessage shown{ShownMessage::Input, prompt, TitleOrDefault(title), 0, QString(), {}, {}};
    shown.hidden = true;
    shown_.push_back(shown);
    // An empty but present text, unlike the nullopt of the file boxes: the password box counts as
    // answered.
    if (texts_.empty()) return QString();
    return takeText();
}

std::optional<QString> ScriptedUi::OpenFile(const QString& title, const QString& folder, const QString& filter) {
    shown_.push_back({ShownMessage::Open, title, title, 0, {}, folder, filter});
    // With no answer queued, the file and folder boxes return nullopt, so a test has to queue a
    // path to get one.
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

// A negative percent takes the progress away and drops the caption; 150 is kept as 100. Nothing
// goes to shown_, so Prompts does not list captions.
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
