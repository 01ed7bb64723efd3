// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: files are opened without blocking and looked at before they are
// used, so that a FIFO cannot hang the program (and a leave request with it)
// and a planted link cannot redirect a file created anew.
#include "platform/machine/DiskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <set>

#include "platform/machine/Quote.h"

namespace Rtl {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// True when st is a file the program may use; a directory is refused
// quietly, as DOS refused it.
bool Usable(const std::string& host, const struct stat& st, int& err) {
    if (S_ISREG(st.st_mode)) return true;
    err = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    if (S_ISDIR(st.st_mode)) return false;
    static std::set<std::string> said;
    if (said.insert(host).second)
        std::cerr << "korvel: " << Quote::Quoted(host) << " is " << KindOf(st.st_mode) << ", not a file: "
                  << (S_ISLNK(st.st_mode) ? "nothing is written through it" : "taken as a file that cannot be opened")
                  << "\n";
    return false;
}

}  // namespace

std::FILE* OpenDiskFile(const std::string& host, const char* mode, int& err) {
    err = 0;
    const bool create = mode[0] == 'w', update = std::strchr(mode, '+') != nullptr;
    int flags = O_NONBLOCK | O_CLOEXEC | (update ? O_RDWR : create ? O_WRONLY : O_RDONLY);
    if (create) flags |= O_CREAT | O_TRUNC | O_NOFOLLOW;
    // Looked at before opening, so that no device is opened at all.
    struct stat st {};
    if ((create ? lstat(host.c_str(), &st) : stat(host.c_str(), &st)) == 0 && !Usable(host, st, err)) return nullptr;
    const int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) {
        err = errno;
        if (create && err == ELOOP && lstat(host.c_str(), &st) == 0) Usable(host, st, err);  // a link came in between
        return nullptr;
    }
    // And again once open: the name may have changed in between.
    if (fstat(fd, &st) != 0 || !Usable(host, st, err)) {
        if (err == 0) err = errno;
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = fdopen(fd, mode);
    if (f == nullptr) {
        err = errno;
        close(fd);
    }
    return f;
}

}  // namespace Rtl
