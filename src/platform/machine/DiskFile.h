// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl internals: opening a file the program names, the one place where a
// name that is no disk file is turned away.
#pragma once

#include <cstdio>
#include <string>

namespace Rtl {

// Opens host with the stdio mode ("rb", "r+b", "wb", "w+b"). Only a regular
// file (or, creating, a new one) is opened: a FIFO or a device under the name
// would hang the open or never end a read, so it counts as a file that
// cannot be opened. Creating never writes through a symbolic link. Either
// refusal is said once a path on standard error and gives err = EACCES; any
// other failure gives errno's value in err.
std::FILE* OpenDiskFile(const std::string& host, const char* mode, int& err);

}  // namespace Rtl
