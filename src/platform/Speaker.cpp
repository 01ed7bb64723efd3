// SPDX-License-Identifier: GPL-3.0-or-later
// The PC speaker: tones go to the backend and into the tone log.
#include "platform/Speaker.h"

#include "platform/backend/Backend.h"
#include "platform/machine/MachineInternal.h"
#include "platform/machine/ToneLog.h"

namespace Speaker {
namespace {

void SetTone(std::uint16_t hz) {
    // Repeating the tone that sounds changes nothing on the speaker.
    if (hz == ToneLog::Sounding_hz()) return;
    ToneLog::Record(hz);
    if (auto* backend = Machine::Internal::CurrentBackend()) backend->Tone(hz);
}

}  // namespace

// The run time ignored 18 Hz and less (the timer divisor would not fit in
// 16 bits), leaving the speaker as it was; so does this one.
void Sound(std::uint16_t hz) {
    if (hz < 19) return;
    SetTone(hz);
}

void NoSound() { SetTone(0); }

}  // namespace Speaker
