/*
 * Reads a password from standard input for a tool without a window. On a terminal the prompt goes
 * to stderr and echo is off while the line is typed; piped input is read without a prompt.
 */
#include "tools/common/frame/ToolConsoleUi.h"
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace orvale {
namespace {

// Turns the terminal's echo off for as long as it lives.
class HiddenInput {
public:
    HiddenInput() {
        if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards what was typed before the prompt. The old state is put back only
        // when this call succeeded.
        active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~HiddenInput() {
        if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

// Gives nullopt only when input ends before any byte. An empty line is an empty password, and
// "abc" with CR LF gives "abc".
std::optional<std::string> ReadLine() {
    std::string line;
    bool any = false;
    for (int c; (c = std::fgetc(stdin)) != EOF;) {
        any = true;
        if (c == '\n') break;
        line.push_back(char(c));
    }
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

std::optional<QString> ToolConsoleUi::PasswordBox(const QString& prompt, const QString& title) {
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    if (terminal) {
        const QByteArray ask = ((title.isEmpty() ? QString() : title + QStringLiteral(": ")) + prompt +
                                QStringLiteral(": "))
                                   .toLocal8Bit();
        std::fwrite(ask.constData(), 1, size_t(ask.size()), stderr);
        std::fflush(stderr);
    }
    std::optional<std::string> line;
    {
        // The inner block ends the hiding as soon as the line is read.
        std::optional<HiddenInput> hidden;
        if (terminal) hidden.emplace();
        line = ReadLine();
    }
    // The user's own Enter was not echoed.
    if (terminal) std::fputc('\n', stderr);
    if (!line) return std::nullopt;
    return QString::fromLocal8Bit(line->data(), qsizetype(line->size()));
}

} // namespace orvale
