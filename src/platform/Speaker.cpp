// The PC speaker: tones go to the backend and into the tone log.
#include "platform/Clock.h"
#include "platform/Crt.h"
#include "platform/MachineInternal.h"
#include "platform/ToneLog.h"
#include "platform/backend/Backend.h"

namespace {

std::vector<ToneLog::Entry> entries;
std::uint16_t sounding_hz = 0;

void SetTone(std::uint16_t hz) {
    // Repeating the tone that sounds changes nothing on the speaker.
    if (hz == sounding_hz) return;
    sounding_hz = hz;
    entries.push_back({Clock::Now_us(), hz});
    if (auto* backend = Machine::Internal::CurrentBackend()) backend->Tone(hz);
}

}  // namespace

namespace ToneLog {

const std::vector<Entry>& Entries() { return entries; }

void Clear() {
    entries.clear();
    sounding_hz = 0;
}

}  // namespace ToneLog

namespace Speaker {

// The run time ignored 18 Hz and less (the timer divisor would not fit in
// 16 bits), leaving the speaker as it was; so does this one.
void Sound(std::uint16_t hz) {
    if (hz < 19) return;
    SetTone(hz);
}

void NoSound() { SetTone(0); }

}  // namespace Speaker
