// SPDX-License-Identifier: GPL-3.0-or-later
// longterm: the long-term store. The top panel once, then every 200
// waterfall lines as screen strips, appended to lngtrm01.ltd so that an
// observation longer than one screen can be put together again.
#pragma once

#include <cstdint>

#include "platform/Rtl.h"

namespace longterm {

constexpr std::uint32_t StripRecordBytes = 16000;       // 25 rows of 640
constexpr std::uint32_t ShortStripRecordBytes = 3200;   // 5 rows of 640
constexpr std::int16_t StripRows = 25, ShortStripRows = 5;

// The module's state with its start values.
struct State {
    Rtl::File LongTermFile;
    std::int16_t FirstUnstored = 0;  // data row of the first line no record holds
    std::int16_t FlipsThen = 0;      // onpage when FirstUnstored was set
};
inline State state;

// Puts the module's state back to its start values (an open file is closed).
void ResetState();

inline auto& LongTermFile = state.LongTermFile;

void LTSflipflop();
void IncLTScnt();
void SaveEnd();
void LongTermStore(std::int16_t y);
void LongTermStoreHeader(std::int16_t y, std::int16_t kind);
void openit(const char* name);
void CloseLongTermFile();
// Called before the waterfall is cleared or drawn over: with the store on,
// the lines drawn since the last group are stored and counting starts again.
void EndGroup();

}  // namespace longterm
