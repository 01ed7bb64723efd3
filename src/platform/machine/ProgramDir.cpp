// SPDX-License-Identifier: GPL-3.0-or-later
// ProgramDir: the program's own directory as DOS would name it.
#include "platform/machine/ProgramDir.h"

#include <filesystem>

#include "platform/Rtl.h"
#include "platform/machine/Drives.h"

namespace ProgramDir {

namespace fs = std::filesystem;

std::string DataDirectory(const std::string& executable) {
    const fs::path dir = fs::path(executable).parent_path();
    std::error_code ec;
    const fs::path shared = dir / ".." / "share" / "korvel";
    // An error while checking counts as no directory, since the error code overload does not
    // throw. The ".." is folded as text: for /opt/k/bin/korvel the result is /opt/k/share/korvel.
    return fs::is_directory(shared, ec) ? shared.lexically_normal().string() : dir.string();
}

void Announce() {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        Rtl::SetParams("", {});
        return;
    }
    const std::string data = DataDirectory(executable.string());
    // In an installed tree the name reaches through its top, so that the
    // installer finds BIN\KORVEL beside SHARE\KORVEL.
    const bool tree = data != executable.parent_path().string();
    const std::string top = tree ? fs::path(data).parent_path().parent_path().string() : data;
    std::string dos = Drives::DosDirectory(top);
    if (dos.empty()) {
        const char letter = Drives::AddDrive(top);
        if (letter != 0) dos = std::string(1, letter) + ":";
    }
    if (!dos.empty() && tree) dos += "\\SHARE\\KORVEL";
    Rtl::SetParams(dos.empty() ? std::string() : dos + "\\KORVEL.EXE", {});
}

}  // namespace ProgramDir
