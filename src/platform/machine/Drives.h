// SPDX-License-Identifier: GPL-3.0-or-later
// Drives: the machine's drive letters, each a host directory, and the
// mapping of DOS names onto host paths. Internal to the platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Drives {

// Sets the drives from `--drive L=DIR` (letters in either case, relative
// directories taken from the host current directory). C: is the user's home
// directory unless given. A host current directory outside every drive is
// C: when C: was not given, else the highest free letter (as AddDrive), so
// relative names stay where the program was started. Called by the machine
// at boot; before any call the machine has C: alone.
void Configure(const std::vector<std::pair<char, std::string>>& letter_dirs);

// Host directory of a drive letter (either case); empty for no such drive.
std::string Root(char letter);

// The current drive: the one whose directory holds the host current
// directory (the deepest when drives nest); 'C' when none does (the host
// directory was left after boot).
char CurrentDrive();

// Current directory of a drive as DOS showed it, in capitals, "C:\EME\DATA":
// the host current directory when it lies inside the drive, else the drive's
// root ("D:\"). A drive that does not exist also reads as its root.
std::string CurrentDir(char letter);

// The host path for a DOS name. Backslashes (and slashes) separate
// directories; each existing component is matched case-insensitively in its
// directory, a missing one keeps the case given. "C:\X" and "C:X" stay inside
// C:'s directory; a name that would climb out of its drive's directory with
// "..", or that names no drive of the machine, is refused (empty result: DOS
// answered "path not found"). A name without a drive is on the current
// drive; a relative name starts in its drive's current directory, as
// CurrentDir reports it (so with the host outside every drive, "X" is "C:\X").
std::string HostPath(std::string_view dos_name);

// Test hook: drive `letter` reports at most `bytes` free, as a small disk
// would, without one being mounted; a negative number lifts the cap. Boot
// (Configure) lifts every cap.
void CapFreeSpace(char letter, std::int64_t bytes);
// The free bytes of a drive's file system, within its cap; -1 when unknown.
std::int64_t FreeSpace(char letter);

// Maps the highest free letter from Y down to D to `dir`; 0 when none is free.
char AddDrive(const std::string& dir);

// The DOS name of a host directory that lies inside a drive, in capitals
// ("C:\SHARE\KORVEL", "C:" for a root); empty when it lies in none or a
// name below the drive's directory is no plain 8.3 name.
std::string DosDirectory(const std::string& host_dir);

// Case-insensitive comparison of DOS names (ASCII letters only, as DOS).
bool SameName(std::string_view a, std::string_view b);

// True when a host name can be shown to DOS as it is: 1 to 8 characters, at
// most one dot and then 1 to 3 more, none of them a character DOS forbids.
// Lower case is allowed (names match case-insensitively).
bool IsDosName(std::string_view host_name);

// A host directory's names as DOS sees them, sorted by host name: a DOS name
// as it is, any other under a short alias ("LONG_N~1.WAV") unique in the
// directory and the same for the same directory contents. Of names that
// differ only in case, the first in byte order is listed as it is (it is the
// one the name opens), the others under aliases. Names starting
// with "." (hidden files, files being written whole) are left out.
struct DosEntry {
    std::string dos_name;
    std::string host_name;
};
std::vector<DosEntry> DosNames(const std::string& host_dir);

}  // namespace Drives
