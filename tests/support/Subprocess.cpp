// SPDX-License-Identifier: GPL-3.0-or-later
// fork/exec with both output streams read through pipes until the child ends.
#include "Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace korvel_test {
namespace {

// Both ends of a pipe, closed when it goes out of scope.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        // Both ends at -1 mark a pipe that could not be made; RunProcess tests for it and the
        // destructor skips it. Close-on-exec keeps the original descriptors out of the new
        // program, while the copies dup2 makes for the child stay open.
        if (pipe2(fd, O_CLOEXEC) != 0) fd[0] = fd[1] = -1;
    }
    ~Pipe() {
        for (int& f : fd)
            if (f >= 0) close(f);
    }
    void CloseEnd(int which) {
        if (fd[which] >= 0) close(fd[which]);
        // Marked as closed, so the destructor does not close a number that may since belong to
        // another file.
        fd[which] = -1;
    }
};

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& dir, int timeout_s, int stdin_fd) {
    ProcessResult result;
    Pipe out, err;
    if (out.fd[0] < 0 || err.fd[0] < 0) return result;

    // The argument vector and directory text are made before the fork, because the child may not
    // allocate memory. argv points into argv_text, which must not change after this.
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string dir_text = dir.string();

    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        const int in = stdin_fd >= 0 ? stdin_fd : open("/dev/null", O_RDONLY);
        if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out.fd[1], STDOUT_FILENO) < 0 ||
            dup2(err.fd[1], STDERR_FILENO) < 0 || chdir(dir_text.c_str()) != 0)
            _exit(126);
        execv(program.c_str(), argv.data());
        // execv returns only on failure. 127 then means the program could not be started, 126 that
        // its streams or directory could not be set up.
        _exit(127);
    }
    // While the parent holds a write end, reading would never reach the end of the stream, even
    // after the child is gone.
    out.CloseEnd(1);
    err.CloseEnd(1);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    pollfd fds[2] = {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_streams = 2;
    while (open_streams > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // The killed child is still collected by wait4 below, and the output read so far is
            // kept.
            kill(pid, SIGKILL);
            result.timed_out = true;
            break;
        }
        // After an interrupted poll the loop starts again and works out the time left anew, so
        // signals do not extend the deadline.
        if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            // A hang-up can arrive with data still in the pipe, so it leads to a read too; the
            // stream counts as finished only when read gives no bytes.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // poll skips negative descriptors, so a finished stream can keep its place in the
                // array.
                fds[i].fd = -1;
                --open_streams;
            }
        }
    }
    int status = 0;
    rusage usage{};
    // wait4 also returns the child's resource use, from which the peak memory is taken.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    result.max_rss_kb = usage.ru_maxrss;
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace korvel_test
