// SPDX-License-Identifier: GPL-3.0-or-later
// longterm: the long-term store. The top panel once, then every 200
// waterfall lines as screen strips, appended to lngtrm01.ltd so that an
// observation longer than one screen can be put together again.
#pragma once

#include <cstdint>

#include "platform/Rtl.h"

namespace longterm {

constexpr std::uint32_t StripRecordBytes = 16000;      // 25 rows of 640
constexpr std::uint32_t ShortStripRecordBytes = 3200;  // 5 rows of 640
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

// The store switched off (the lines not yet stored written, the file
// closed) or on (lngtrm01.ltd created afresh, the top panel stored first),
// and its button redrawn.
void LTSflipflop();
// One waterfall line counted; with the store on, the counts 200 to 207 of a
// group each store the next 25-row strip of the data window.
void IncLTScnt();
// With the store on, the lines no record holds yet stored, capture stopped
// around the writes.
void SaveEnd();
// Rows y to y + 24 of the data window as one record.
void LongTermStore(std::int16_t y);
// Rows of the top panel from y as one record: 5 rows for kind 3, else 25.
void LongTermStoreHeader(std::int16_t y, std::int16_t kind);
// The store's file `name` created empty for writing; a failure is a
// run-time error.
void openit(const char* name);
// The store's file closed, unless a failed write has closed it already.
void CloseLongTermFile();
// Called before the waterfall is cleared or drawn over: with the store on,
// the lines drawn since the last group are stored and counting starts again.
void EndGroup();

}  // namespace longterm
