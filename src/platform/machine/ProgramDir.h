// SPDX-License-Identifier: GPL-3.0-or-later
// ProgramDir: where the program's shipped files (KVL.HLP, station lists)
// are, handed to the program as the directory of ParamStr(0). Internal to
// the platform.
#pragma once

#include <string>

namespace ProgramDir {

// The data directory of an executable: <its directory>/../share/korvel when
// that exists (an installed or built tree), else its own directory.
std::string DataDirectory(const std::string& executable);

// Called at boot, after the drives are set: makes the data directory
// reachable under a DOS name (a free drive letter unless it already lies
// inside a drive; in an installed tree the letter is the tree's top, so
// ParamStr(0) reads "Y:\SHARE\KORVEL\KORVEL.EXE" and Y:\BIN holds the
// programs) and sets ParamStr(0) to "<that directory>\KORVEL.EXE".
void Announce();

}  // namespace ProgramDir
