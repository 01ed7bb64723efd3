// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: files written whole. The new file is created beside the one it
// replaces under a hidden name and renamed over it when it is closed, so the
// old file is either kept whole or replaced whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <signal.h>

#include <string_view>

#include "platform/machine/NewFile.h"

namespace Rtl {

NewFile::NewFile(std::string temp_host, std::string target_host)
    : temp_host_(std::move(temp_host)), target_host_(std::move(target_host)) {}

NewFile::NewFile(NewFile&& other) noexcept
    : temp_host_(std::move(other.temp_host_)), target_host_(std::move(other.target_host_)) {
    other.temp_host_.clear();
}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
    if (this != &other) {
        Discard();
        temp_host_ = std::move(other.temp_host_);
        target_host_ = std::move(other.target_host_);
        other.temp_host_.clear();
    }
    return *this;
}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
    if (temp_host_.empty()) return;
    unlink(temp_host_.c_str());
    temp_host_.clear();
}

bool NewFile::PutInPlace() {
    if (temp_host_.empty()) return true;
    const bool moved = std::rename(temp_host_.c_str(), target_host_.c_str()) == 0;
    if (!moved) {
        Discard();
        return false;
    }
    temp_host_.clear();
    // The rename itself reaches the disk with the directory.
    const std::size_t slash = target_host_.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_host_.substr(0, slash));
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}

namespace {

// The file a name stands for: a symbolic link's target, so the link stays.
std::string Followed(const std::string& host) {
    struct stat st {};
    if (lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return host;
    char* real = realpath(host.c_str(), nullptr);
    if (real == nullptr) return host;  // a dangling link is replaced itself
    std::string target = real;
    std::free(real);
    return target;
}

// An existing file rewritten where it stands: its directory does not let a
// new file be made beside it.
std::FILE* OpenInPlace(const std::string& target, int& err) {
    const int fd = open(target.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    std::FILE* f = fdopen(fd, "w+b");
    if (f == nullptr) {
        err = errno;
        close(fd);
    }
    return f;
}

}  // namespace

std::FILE* OpenBeside(const std::string& target_host, NewFile& pending, int& err) {
    err = 0;
    const std::string target = Followed(target_host);
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists) {
        // DOS would not overwrite a read-only file or a directory.
        if (S_ISDIR(st.st_mode)) {
            err = EISDIR;
            return nullptr;
        }
        if (access(target.c_str(), W_OK) != 0) {
            err = EACCES;
            return nullptr;
        }
    }
    const std::size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // The writer's process id in the name tells a later start whether the
    // file is still being written (RemoveStaleNewFiles).
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp =
            dir + "." + base + "." + std::to_string(getpid()) + "." + std::to_string(serial++) + ".new";
        // 0666 less the umask, as an ordinary created file gets.
        const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            err = errno;
            if (exists && S_ISREG(st.st_mode) && (err == EACCES || err == EPERM)) {
                err = 0;
                return OpenInPlace(target, err);
            }
            return nullptr;
        }
        std::FILE* f = fdopen(fd, "w+b");
        if (f == nullptr) {
            err = errno;
            close(fd);
            unlink(temp.c_str());
            return nullptr;
        }
        pending = NewFile(temp, target);
        return f;
    }
    err = EEXIST;
    return nullptr;
}

namespace {

bool AllDigits(std::string_view s) {
    return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer of ".NAME.<pid>.<serial>.new", or 0 when the name is not one
// of ours.
pid_t WriterOf(std::string_view name) {
    constexpr std::string_view suffix = ".new";
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(suffix)) return 0;
    name.remove_suffix(suffix.size());
    const std::size_t serial_dot = name.find_last_of('.');
    if (serial_dot == std::string_view::npos || !AllDigits(name.substr(serial_dot + 1))) return 0;
    name = name.substr(0, serial_dot);
    const std::size_t pid_dot = name.find_last_of('.');
    if (pid_dot == std::string_view::npos || pid_dot < 2 || !AllDigits(name.substr(pid_dot + 1))) return 0;
    return static_cast<pid_t>(std::stol(std::string(name.substr(pid_dot + 1))));
}

}  // namespace

void RemoveStaleNewFiles(const std::string& dir_host) {
    DIR* dir = opendir(dir_host.c_str());
    if (dir == nullptr) return;
    const std::string prefix = dir_host.empty() || dir_host.back() == '/' ? dir_host : dir_host + "/";
    while (const dirent* entry = readdir(dir)) {
        const pid_t writer = WriterOf(entry->d_name);
        // Never one a running process may still be writing (ours is not
        // writing any yet).
        if (writer <= 0 || (writer != getpid() && !(kill(writer, 0) != 0 && errno == ESRCH))) continue;
        const std::string path = prefix + entry->d_name;
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
    }
    closedir(dir);
}

bool FinishWriting(std::FILE* f) { return std::fflush(f) == 0 && fsync(fileno(f)) == 0; }

}  // namespace Rtl
