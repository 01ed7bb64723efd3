// SPDX-License-Identifier: GPL-3.0-or-later
// TmuxTerminal: a program run in an 80 x 25 terminal of its own (a private
// tmux server), typed at and read from as a user would.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvel_test {

class TmuxTerminal {
public:
    // Starts `program` with `args` in `dir`; `work` holds the server's socket
    // and what the run leaves (its exit code). `term` is the terminal type,
    // `columns` x `rows` its size; `setup` is shell commands run first (a
    // file size limit).
    TmuxTerminal(const std::filesystem::path& work, const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& dir, const std::string& term = "screen-256color", int columns = 80,
                 int rows = 25, const std::string& setup = "");
    ~TmuxTerminal();
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;

    // tmux key names ("Enter", "Down", "F3", "BSpace") or literal text.
    void Keys(const std::vector<std::string>& keys);
    void Type(const std::string& text);

    // The rows as shown (at least 25); with `colours` the SGR sequences too.
    std::vector<std::string> Screen(bool colours = false) const;
    // Everything the pane has shown, scrolled off or not, wrapped lines joined.
    std::string History() const;
    // Waits until some row holds `text`; the rows at the end either way.
    std::vector<std::string> WaitFor(const std::string& text,
                                     std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The program's exit code once it has ended; empty if it did not end in time.
    std::optional<int> ExitCode(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    // The program's process id while it runs (0 once it has ended).
    int ProgramPid() const;
    // The terminal's modes (stty -a) before the program and after it ended.
    std::pair<std::string, std::string> Modes() const;

private:
    std::string Tmux(const std::vector<std::string>& args) const;
    std::filesystem::path socket_, exit_file_, modes_before_, modes_after_;
};

// The rows of a screen joined, one a line, for failure messages.
std::string Joined(const std::vector<std::string>& rows);

}  // namespace korvel_test
