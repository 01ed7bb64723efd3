// SPDX-License-Identifier: GPL-3.0-or-later
// TempDir: a fresh directory for one test, removed with everything in it
// when the object goes; optionally the current directory and drive C: for
// that long.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvel_test {

class TempDir {
public:
    // Under the system's temporary directory, named `prefix`-XXXXXX. The path
    // is canonical, as the drive mapping reports host paths.
    explicit TempDir(std::string_view prefix = "korvel-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Makes it the current directory; the previous one comes back at the end.
    void MakeCurrent();
    // Makes it the current directory and drive C:, with `others` mapped
    // besides; at the end no drive is mapped any more.
    void MapAsDriveC(const std::vector<std::pair<char, std::string>>& others = {});

private:
    std::filesystem::path path_;
    std::filesystem::path previous_dir_;  // empty unless MakeCurrent ran
    bool mapped_ = false;
};

}  // namespace korvel_test
