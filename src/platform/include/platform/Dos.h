// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: clock, directory search, free space, drives and running another
// program, as the program called them from the operating system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Rtl.h"

namespace Dos {

// Local time of day and date of the machine's clock (the host's local time
// plus the program's own offset, or the simulated clock).
void GetTime(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second, std::uint16_t& sec100);
void GetDate(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& day_of_week);
// Moves the program's clock; an invalid time is not applied. The host clock
// is never touched.
void SetTime(std::uint16_t hour, std::uint16_t minute, std::uint16_t second, std::uint16_t sec100);

// Error of the last directory search or Exec (0: none, 18: no more files).
inline std::int16_t DosError = 0;

constexpr std::uint8_t ReadOnly = 0x01;
constexpr std::uint8_t Hidden = 0x02;
constexpr std::uint8_t SysFile = 0x04;
constexpr std::uint8_t VolumeID = 0x08;
constexpr std::uint8_t Directory = 0x10;
constexpr std::uint8_t Archive = 0x20;
constexpr std::uint8_t AnyFile = 0x3F;

struct SearchState;  // the platform's own search position
struct SearchRec {
    std::uint8_t Attr = 0;
    std::int32_t Time = 0;  // packed DOS date and time
    std::int32_t Size = 0;
    Rtl::PStr<12> Name;
    std::shared_ptr<SearchState> state;
};

// Pattern search in a directory ("*.WAV", "C:\EME\*.GIF"), case-insensitive.
void FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& s);
void FindNext(SearchRec& s);

// Free bytes on a drive: 0 the current drive, 1 A:, 3 C:; -1 for an unknown drive.
std::int64_t DiskFree(std::uint8_t drive);
// Current directory of a drive (0 current, 1 A:, 3 C:), as "C:\EME".
void GetDir(std::uint8_t drive, std::string& dir);

// Files copied as the command interpreter's COPY did, put in place
// together. Add copies one file beside its target under a hidden name,
// keeping the host's permission bits (a program copied can still be run);
// PutInPlace renames every copy over its target. Copies not put in place
// are removed when the batch ends, so a batch that failed leaves the old
// files as they were. Both return 0, or the DOS error: 2 file not found,
// 3 path not found, 5 access denied (a file onto itself too), 101 disk full.
class CopyBatch {
public:
    std::int16_t Add(std::string_view from, std::string_view to);
    std::int16_t PutInPlace();

private:
    std::vector<Rtl::NewFile> copies_;
};

// Runs another program with an argument vector (never through a shell) and
// waits for it. DosError is 2 when the program cannot be started.
void Exec(std::string_view program, const std::vector<std::string>& args);
// Exit code of the last program run by Exec.
std::int16_t DosExitCode();
// Swaps the program's interrupt hooks out before Exec and back in after.
void SwapVectors();

}  // namespace Dos
