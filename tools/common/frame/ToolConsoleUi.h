// The UI service of a tool run without a window to show: every message goes
// to stderr and every question takes its default answer, as the platform's
// console service does; a password is read from standard input instead (one
// line; typed unseen when standard input is a terminal), so that a
// command-line run can log in as a directory user.
#pragma once
#include "platform/UiService.h"

namespace orvale {

class ToolConsoleUi : public platform::ConsoleUi {
public:
    // nullopt when standard input ends before a line.
    std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override;
};

} // namespace orvale
