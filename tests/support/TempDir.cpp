// SPDX-License-Identifier: GPL-3.0-or-later
// mkdtemp, then remove_all at the end; the current directory is left
// before the directory goes.
#include "TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

#include "platform/machine/Drives.h"

namespace korvel_test {

// Makes a uniquely named directory and, at the end, undoes what MakeCurrent and MapAsDriveC
// changed before deleting it. previous_dir_ and mapped_ record which of the two took effect, so
// the destructor puts back only that.
TempDir::TempDir(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary directory " + pattern);
    path_ = std::filesystem::canonical(pattern);
}

TempDir::~TempDir() {
    // The filesystem calls below report errors here instead of throwing, as an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    if (mapped_) Drives::Configure({});
    if (!previous_dir_.empty()) std::filesystem::current_path(previous_dir_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::MakeCurrent() {
    // Only the first call saves the directory; a second would otherwise record the temporary one
    // as the place to return to.
    if (previous_dir_.empty()) previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

void TempDir::MapAsDriveC(const std::vector<std::pair<char, std::string>>& others) {
    std::vector<std::pair<char, std::string>> drives{{'C', path_.string()}};
    drives.insert(drives.end(), others.begin(), others.end());
    Drives::Configure(drives);
    mapped_ = true;
    MakeCurrent();
}

}  // namespace korvel_test
