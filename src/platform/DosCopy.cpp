// Dos: copying a file from one DOS name to another.
#include <filesystem>
#include <system_error>

#include "platform/Dos.h"
#include "platform/machine/Drives.h"

namespace Dos {

std::int16_t CopyFile(std::string_view from, std::string_view to) {
    namespace fs = std::filesystem;
    const std::string source = Drives::HostPath(from), target = Drives::HostPath(to);
    if (source.empty() || target.empty()) return 3;
    std::error_code ec;
    // A directory or device as source also gives 2.
    if (!fs::is_regular_file(source, ec)) return 2;
    if (!fs::is_directory(fs::path(target).parent_path(), ec)) return 3;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    // Overwriting an existing file can leave its old mode, so the source's bits are set
    // separately.
    if (!ec) {
        const fs::perms mode = fs::status(source, ec).permissions();
        if (!ec) fs::permissions(target, mode, ec);
    }
    // 5 can also mean that only the permissions failed, with the data already replaced at the
    // target.
    return ec ? 5 : 0;
}

}  // namespace Dos
