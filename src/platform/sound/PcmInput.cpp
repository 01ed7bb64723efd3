// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/PcmInput.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace SoundCard {
namespace {

// Waits for the descriptor to be readable; false when the time ran out.
bool Readable(int fd, int timeout_ms) {
    pollfd entry{fd, POLLIN, 0};
    const int n = poll(&entry, 1, timeout_ms);
    // A hang-up or an error counts as readable too, so the caller goes on to read and learns of
    // the end or the failure there. A failed or interrupted poll gives false, the same as a
    // timeout.
    return n > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

class Udp final : public PcmInput {
public:
    explicit Udp(int fd) : fd_(fd) {}
    ~Udp() override { close(fd_); }
    // Leaves `ended` alone, since a UDP socket has no end of stream: an error or an empty datagram
    // gives 0, just as a timeout does.
    std::size_t Receive(std::span<std::uint8_t> buffer, int timeout_ms, bool&) override {
        if (!Readable(fd_, timeout_ms)) return 0;
        // Poll can report a datagram that the kernel then discards, for a bad checksum say;
        // without MSG_DONTWAIT the call would block past timeout_ms.
        const ssize_t n = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    bool Datagrams() const override { return true; }

private:
    int fd_;
};

class Pipe final : public PcmInput {
public:
    // `owned` is false for standard input, which is then left open and whose first empty read
    // already counts as the end.
    Pipe(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~Pipe() override {
        if (owned_) close(fd_);
    }
    std::size_t Receive(std::span<std::uint8_t> buffer, int timeout_ms, bool& ended) override {
        if (!Readable(fd_, timeout_ms)) return 0;
        const ssize_t n = read(fd_, buffer.data(), buffer.size());
        if (n > 0) {
            heard_ = true;
            return static_cast<std::size_t>(n);
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
        // A named pipe has no writer yet until its first bytes: not its end.
        if (n == 0 && !heard_ && owned_) {
            // Poll may report such a pipe ready at once; the sleep keeps a calling loop from
            // spinning. With timeout_ms at 100 it lasts 100,000 us, on top of any wait in poll.
            usleep(static_cast<useconds_t>(timeout_ms) * 1000);
            return 0;
        }
        // Reached at end of file, or on a read error other than the two passing ones above.
        ended = true;
        return 0;
    }
    bool Datagrams() const override { return false; }

private:
    int fd_;
    bool owned_;
    bool heard_ = false;
};

}  // namespace

std::unique_ptr<PcmInput> OpenUdp(const SourceChoice& choice, std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(choice.port);
    if (const int error = getaddrinfo(choice.name.c_str(), port.c_str(), &hints, &found); error != 0) {
        why = "cannot find the host " + choice.name + ": " + gai_strerror(error);
        return nullptr;
    }
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);
    // Stands if no socket can be created; each failed bind replaces it. Text may remain after a
    // later address succeeds, so the returned pointer alone tells success.
    why = "no address to bind to";
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // A large receive buffer absorbs the bursts of a busy machine.
        const int size_bytes = 1 << 20;
        // The result is ignored: if the system refuses or limits the 1,048,576 bytes, the socket
        // still works with a smaller buffer.
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size_bytes, sizeof size_bytes);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0) return std::make_unique<Udp>(fd);
        // Built before close, which may change errno.
        why = "cannot bind " + choice.name + ":" + port + ": " + std::strerror(errno);
        close(fd);
    }
    return nullptr;
}

std::unique_ptr<PcmInput> OpenPipe(const std::string& name, std::string& why) {
    if (name == "-") return std::make_unique<Pipe>(STDIN_FILENO, false);
    // Non-blocking, so that a pipe nobody writes to yet does not stop the start.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string(std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<Pipe>(fd, true);
}

}  // namespace SoundCard
