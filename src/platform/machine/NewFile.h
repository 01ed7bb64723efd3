// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl internals: opening a file to be written whole, and host errors as DOS errors.
#pragma once

#include <cstdio>
#include <string>

#include "platform/Rtl.h"

namespace Rtl {

// Creates a hidden new file beside target_host for reading and writing and
// records it in pending; nullptr with errno's value in err on failure. A
// symbolic link is followed, so the link stays and its target is replaced;
// an existing file in a directory that takes no new file is rewritten where
// it stands (pending then stays empty).
std::FILE* OpenBeside(const std::string& target_host, NewFile& pending, int& err);
// Removes the hidden new files in dir_host that a process no longer running
// left behind (killed during a write): never one a running KORVEL writes.
void RemoveStaleNewFiles(const std::string& dir_host);
// The DOS error a host error (errno) of an operation on `host` is: the one
// mapping of the run time, for files opened, created, written or copied.
std::int16_t DosErrorOf(int err, const std::string& host);
// Flushes the stream and its data to the disk before the file is put in place.
bool FinishWriting(std::FILE* f);

}  // namespace Rtl
