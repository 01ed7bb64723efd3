// Rtl internals: opening a file to be written whole.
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
// Flushes the stream and its data to the disk before the file is put in place.
bool FinishWriting(std::FILE* f);

}  // namespace Rtl
