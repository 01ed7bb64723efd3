// SPDX-License-Identifier: GPL-3.0-or-later
// A small disk without the right to mount one: preloaded into the program
// under test, statvfs reports KORVEL_TEST_SMALL_BYTES free for paths under
// KORVEL_TEST_SMALL_DIR and passes every other question to the C library.
#include <dlfcn.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <cstring>

namespace {

using StatVfs = int (*)(const char*, struct statvfs*);

bool Under(const char* path, const char* dir) {
    const std::size_t n = std::strlen(dir);
    return std::strncmp(path, dir, n) == 0 && (path[n] == '\0' || path[n] == '/');
}

int Answer(StatVfs real, const char* path, struct statvfs* buf) {
    const int result = real(path, buf);
    const char* dir = std::getenv("KORVEL_TEST_SMALL_DIR");
    const char* bytes = std::getenv("KORVEL_TEST_SMALL_BYTES");
    if (result == 0 && dir != nullptr && bytes != nullptr && buf->f_frsize > 0 && Under(path, dir))
        buf->f_bavail = buf->f_bfree = std::strtoull(bytes, nullptr, 10) / buf->f_frsize;
    return result;
}

}  // namespace

extern "C" int statvfs(const char* path, struct statvfs* buf) {
    static const auto real = reinterpret_cast<StatVfs>(dlsym(RTLD_NEXT, "statvfs"));
    return Answer(real, path, buf);
}
