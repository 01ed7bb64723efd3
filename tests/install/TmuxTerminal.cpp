// SPDX-License-Identifier: GPL-3.0-or-later
// tmux driven through its command line: new-session for the terminal,
// send-keys for the keyboard, capture-pane for the screen.
#include "TmuxTerminal.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Subprocess.h"

namespace korvel_test {

TmuxTerminal::TmuxTerminal(const std::filesystem::path& work, const std::string& program,
                           const std::vector<std::string>& args, const std::filesystem::path& dir,
                           const std::string& term, int columns, int rows, const std::string& setup)
    : socket_(work / "tmux.sock"),
      exit_file_(work / "exit-code"),
      modes_before_(work / "modes-before"),
      modes_after_(work / "modes-after") {
    const std::filesystem::path conf = work / "tmux.conf";
    std::ofstream(conf) << "set -g default-terminal " << term << "\nset -g status off\nset -g remain-on-exit on\n";
    // The shell records the terminal's modes around the program and its
    // exit code; the program gets its own argument vector.
    const std::string script = "stty -a > " + modes_before_.string() + "; " + setup +
                               "\n\"$0\" \"$@\"; code=$?; stty -a > " + modes_after_.string() + "; echo $code > " +
                               exit_file_.string();
    std::vector<std::string> start = {"-f",          conf.string(),
                                      "new-session", "-d",
                                      "-x",          std::to_string(columns),
                                      "-y",          std::to_string(rows),
                                      "-c",          dir.string(),
                                      "sh",          "-c",
                                      script,        program};
    start.insert(start.end(), args.begin(), args.end());
    Tmux(start);
}

TmuxTerminal::~TmuxTerminal() {
    // Goes to RunProcess directly and ignores the result: Tmux throws on failure, and an exception
    // leaving a destructor would end the whole test run.
    RunProcess(KORVEL_TMUX, {"-S", socket_.string(), "kill-server"}, socket_.parent_path(), 10);
}

std::string TmuxTerminal::Tmux(const std::vector<std::string>& args) const {
    // The socket selects this object's own server, so target 0 in the other methods is the session
    // started here.
    std::vector<std::string> all = {"-S", socket_.string()};
    all.insert(all.end(), args.begin(), args.end());
    const ProcessResult r = RunProcess(KORVEL_TMUX, all, socket_.parent_path(), 10);
    if (r.exit_code != 0) throw std::runtime_error("tmux " + args.front() + " failed: " + r.err);
    return r.out;
}

void TmuxTerminal::Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        Tmux({"send-keys", "-t", "0", key});
        // One key at a time, as typed: the program redraws between them.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
}

void TmuxTerminal::Type(const std::string& text) {
    // Plain characters in one go: the program takes them from its key
    // buffer one at a time, as from a fast typist.
    Tmux({"send-keys", "-t", "0", "-l", text});
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

std::vector<std::string> TmuxTerminal::Screen(bool colours) const {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "0"};
    if (colours) args.push_back("-e");
    std::istringstream text(Tmux(args));
    std::vector<std::string> rows;
    // tmux's own note under a program that has ended is not the program's.
    for (std::string row; std::getline(text, row);)
        rows.push_back(row.find("Pane is dead") != std::string::npos ? std::string() : row);
    // The padding lets callers index rows 0 to 24 without checking the size, even after a wait
    // that timed out.
    if (rows.size() < 25) rows.resize(25);
    return rows;
}

// "-S -" starts at the oldest line kept. Because -J joins wrapped lines, a 72-character message in
// a 60-column pane can be found as one string.
std::string TmuxTerminal::History() const { return Tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "0"}); }

// The text must lie within one row. The deadline is checked after a capture, so even a zero limit
// looks once; a timeout throws nothing, and the caller has to check the rows.
std::vector<std::string> TmuxTerminal::WaitFor(const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<std::string> rows = Screen();
        for (const std::string& row : rows)
            if (row.find(text) != std::string::npos) return rows;
        if (std::chrono::steady_clock::now() > end) return rows;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::optional<int> TmuxTerminal::ExitCode(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::ifstream file(exit_file_);
        // The read fails while the file is missing or still empty; both count as not ended yet,
        // and the next round opens it afresh.
        if (int code; file >> code) return code;
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int TmuxTerminal::ProgramPid() const {
    // The pane runs the shell; the program is its one child.
    const std::string shell = Tmux({"display-message", "-p", "-t", "0", "#{pane_pid}"});
    const int shell_pid = std::stoi(shell);
    std::ifstream children("/proc/" + std::to_string(shell_pid) + "/task/" + std::to_string(shell_pid) + "/children");
    int pid = 0;
    children >> pid;
    return pid;
}

std::pair<std::string, std::string> TmuxTerminal::Modes() const {
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {read(modes_before_), read(modes_after_)};
}

std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

}  // namespace korvel_test
