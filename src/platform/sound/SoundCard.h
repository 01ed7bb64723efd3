// SoundCard: the Sound Blaster compatible DSP and DMA channel 1 behind Ports,
// fed by an audio source. Internal to the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace SoundCard {

class AudioSource;

// What the card calls on every read of the count register: found_new is
// false while the count stays in the stretch of the ring it was in at the
// last read.
using PollHook = void (*)(bool found_new);
// Installed at boot, kept for every card built afterwards; none: no poll.
void SetPoll(PollHook poll);

// Builds the card for a source: live[:DEVICE], wav:FILE, sim[:SEED],
// silence, none (no card at all). Returns false with a message on stderr
// when the source is malformed.
bool Configure(const std::string& source);
void Shutdown();

// Port access, routed here by Ports for the DSP and DMA ports.
bool Handles(std::uint16_t port);
std::uint8_t In(std::uint16_t port);
void Out(std::uint16_t port, std::uint8_t value);

// Machine time at which the count next enters another stretch of the ring,
// estimated from the count and the sample period after catching up with
// the source; none while no transfer runs.
std::optional<std::int64_t> NextBoundary_us();

// Test hooks: the write-status port stays busy; the card moves to another
// base port (0x220 when configured); the card is fed by the caller's source.
void SetWriteStatusStuck(bool stuck);
void SetBasePort(std::uint16_t base_port);
void ConfigureWith(std::unique_ptr<AudioSource> source);

// Lists the capture devices on standard output (for --list-devices).
void ListDevices();

}  // namespace SoundCard
