// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: running another program. It gets an argument vector, never a shell;
// the machine's own programs stand in for DOS ones installed by path.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Dos.h"
#include "platform/machine/Drives.h"
#include "platform/machine/Programs.h"

extern char** environ;

namespace Dos {
namespace {

std::int16_t last_exit_code = 0;

bool swapped_out = false;
bool terminal_saved = false;
termios saved_terminal{};

std::int16_t SpawnError(int err, const std::string& host) {
    switch (err) {
    case ENOENT: {
        // DOS told a missing directory from a missing program.
        std::size_t slash = host.find_last_of('/');
        struct stat st {};
        if (slash != std::string::npos && slash > 0 &&
            (stat(host.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
            return 3;
        return 2;
    }
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOMEM:
    case EAGAIN: return 8;    // not enough memory
    case E2BIG: return 10;    // bad environment
    case ENOEXEC: return 11;  // bad format
    default: return 2;
    }
}

// Sets the terminal even from a background process group, where the
// change would otherwise stop us with SIGTTOU.
void SetTerminal(const termios& t) {
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// While the other program runs, Ctrl-C at the terminal is for it, as under
// DOS: the machine ignores SIGINT until the program ends (as system()
// does), so it neither asks KORVEL to leave nor ends it on a second press.
class InterruptsGoToTheChild {
public:
    InterruptsGoToTheChild() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &saved_);
        posix_spawnattr_init(&attributes_);
        // The child starts with SIGINT at its default, not ignored.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
    }
    ~InterruptsGoToTheChild() {
        posix_spawnattr_destroy(&attributes_);
        sigaction(SIGINT, &saved_, nullptr);
    }
    InterruptsGoToTheChild(const InterruptsGoToTheChild&) = delete;
    InterruptsGoToTheChild& operator=(const InterruptsGoToTheChild&) = delete;

    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    struct sigaction saved_ {};
    posix_spawnattr_t attributes_;
};

}  // namespace

void Exec(std::string_view program, const std::vector<std::string>& args) {
    DosError = 0;
    last_exit_code = 0;
    std::vector<std::string> argv;
    bool search_path = false;  // only the machine's own programs are looked up on PATH
    if (auto installed = Programs::Find(program)) {
        argv = std::move(*installed);
        search_path = true;
    } else {
        const std::string host = Drives::HostPath(program);
        if (host.empty()) {
            DosError = 3;
            return;
        }
        argv.push_back(host);
        argv.insert(argv.end(), args.begin(), args.end());
    }
    if (argv.empty() || argv[0].empty()) {
        DosError = 2;
        return;
    }
    std::vector<char*> c_argv;
    for (std::string& a : argv) c_argv.push_back(a.data());
    c_argv.push_back(nullptr);

    // What we wrote comes before what the other program writes.
    std::fflush(stdout);
    std::fflush(stderr);
    const InterruptsGoToTheChild interrupts;
    pid_t pid = 0;
    const int rc = search_path ? posix_spawnp(&pid, c_argv[0], nullptr, interrupts.Attributes(), c_argv.data(), environ)
                               : posix_spawn(&pid, c_argv[0], nullptr, interrupts.Attributes(), c_argv.data(), environ);
    if (rc != 0) {
        DosError = SpawnError(rc, argv[0]);
        return;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            DosError = 2;
            return;
        }
    }
    if (WIFEXITED(status)) last_exit_code = static_cast<std::int16_t>(WEXITSTATUS(status));
    else last_exit_code = 0x100;  // ended from outside: DOS's "terminated by Ctrl-C"
}

std::int16_t DosExitCode() { return last_exit_code; }

void SwapVectors() {
    // No interrupt vectors to swap on this machine; what matters is that the
    // other program finds the terminal in its normal state, and ours comes
    // back afterwards.
    std::fflush(stdout);
    std::fflush(stderr);
    if (!swapped_out) {
        terminal_saved = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_terminal) == 0;
        if (terminal_saved) {
            termios normal = saved_terminal;
            normal.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
            normal.c_iflag |= ICRNL;
            normal.c_oflag |= OPOST | ONLCR;
            SetTerminal(normal);
        }
        swapped_out = true;
    } else {
        if (terminal_saved) SetTerminal(saved_terminal);
        terminal_saved = false;
        swapped_out = false;
    }
}

}  // namespace Dos
