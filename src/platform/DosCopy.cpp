// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: copying files from one DOS name to another, each copy written beside
// its target and the whole batch put in place together.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/Dos.h"
#include "platform/machine/Drives.h"
#include "platform/machine/NewFile.h"

namespace Dos {
namespace {

struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// Every byte of `in` into `out`; false with errno set when a read or write failed.
bool CopyBytes(int in, int out) {
    auto buffer = std::make_unique<char[]>(64 * 1024);
    for (;;) {
        const ssize_t got = read(in, buffer.get(), 64 * 1024);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, buffer.get() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
    }
}

}  // namespace

std::int16_t CopyBatch::Add(std::string_view from, std::string_view to) {
    const std::string source = Drives::HostPath(from), target = Drives::HostPath(to);
    if (source.empty() || target.empty()) return Rtl::PathNotFound;
    const Descriptor in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) return Rtl::DosErrorOf(errno, source);
    struct stat from_st {
    }, to_st{};
    if (fstat(in.fd, &from_st) != 0 || !S_ISREG(from_st.st_mode)) return Rtl::FileNotFound;
    // COPY refused a file onto itself.
    if (stat(target.c_str(), &to_st) == 0 && to_st.st_dev == from_st.st_dev && to_st.st_ino == from_st.st_ino)
        return Rtl::AccessDenied;
    Rtl::NewFile copy;
    int err = 0;
    const Rtl::FileHandle out(Rtl::OpenBeside(target, copy, err));
    if (!out) return Rtl::DosErrorOf(err, target);
    // The host's permission bits go along, so a program copied can still be run.
    if (!CopyBytes(in.fd, fileno(out.get())) || fchmod(fileno(out.get()), from_st.st_mode & 07777) != 0 ||
        !Rtl::FinishWriting(out.get()))
        return Rtl::DosErrorOf(errno, target);
    copies_.push_back(std::move(copy));
    return 0;
}

std::int16_t CopyBatch::PutInPlace() {
    for (Rtl::NewFile& copy : copies_)
        if (!copy.PutInPlace()) return Rtl::AccessDenied;
    copies_.clear();
    return 0;
}

}  // namespace Dos
