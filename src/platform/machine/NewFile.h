// Rtl internals: opening a file to be written whole.
#pragma once

#include <cstdio>
#include <string>

#include "platform/Rtl.h"

namespace Rtl {

// Creates a hidden new file beside target_host for reading and writing and
// records it in pending; nullptr with errno's value in err on failure.
std::FILE* OpenBeside(const std::string& target_host, NewFile& pending, int& err);
// Removes the hidden new files in dir_host that a process no longer running
// left behind (killed during a write): never one a running KORVEL writes.
void RemoveStaleNewFiles(const std::string& dir_host);
// Flushes the stream and its data to the disk before the file is put in place.
bool FinishWriting(std::FILE* f);

}  // namespace Rtl
