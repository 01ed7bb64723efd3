// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: drives as the program sees them: free space and current directory.
#include "platform/Dos.h"
#include "platform/machine/Drives.h"

namespace Dos {
namespace {

// 0 is the current drive, 1 A:, 2 B:, 3 C: ...
char Letter(std::uint8_t drive) { return drive == 0 ? Drives::CurrentDrive() : static_cast<char>('A' + drive - 1); }

}  // namespace

std::int64_t DiskFree(std::uint8_t drive) {
    if (drive > 26) return -1;
    return Drives::FreeSpace(Letter(drive));
}

void GetDir(std::uint8_t drive, std::string& dir) {
    // As the run time: a drive that does not exist reads as its root.
    dir = Drives::CurrentDir(Letter(drive));
}

}  // namespace Dos
