// SPDX-License-Identifier: GPL-3.0-or-later
// SoundCard: the Sound Blaster compatible DSP and DMA channel 1 behind Ports,
// fed by an audio source. Internal to the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound/CaptureDevice.h"

namespace SoundCard {

class AudioSource;

// What the card calls on every read of the count register: found_new is
// false while the count stays in the stretch of the ring it was in at the
// last read.
using PollHook = void (*)(bool found_new);
// Installed at boot, kept for every card built afterwards; none: no poll.
void SetPoll(PollHook poll);

// Builds the card for a source: live[:DEVICE] (from `capture`, the device
// the machine opened for it), wav:FILE, sim[:SEED], silence, none (no card
// at all). Returns false, with the reason in `why` when given, when the
// source is malformed or cannot be read.
bool Configure(const std::string& source, std::unique_ptr<CaptureDevice> capture = nullptr, std::string* why = nullptr);
void Shutdown();

// Port access, routed here by Ports for the DSP and DMA ports.
bool Handles(std::uint16_t port);
std::uint8_t In(std::uint16_t port);
void Out(std::uint16_t port, std::uint8_t value);

// True when the program set the card up (wrote its ports) and the card has
// never moved a sample into memory: its capture failed.
bool CaptureFailed();
// True while the capture device of a live source is lost and being opened again.
bool InputLost();
// Called once when a recording has ended and the card has gone on for one
// more half of the program's ring, so its last block is complete; null: nothing.
void WhenSourceEnds(void (*action)());
// Machine time at which the count next enters another stretch of the ring,
// estimated from the count and the sample period after catching up with
// the source; none while no transfer runs.
std::optional<std::int64_t> NextBoundary_us();

// Test hooks: the write-status port stays busy; the card moves to another
// base port (0x220 when configured); the card is fed by the caller's source.
void SetWriteStatusStuck(bool stuck);
void SetBasePort(std::uint16_t base_port);
void ConfigureWith(std::unique_ptr<AudioSource> source);

}  // namespace SoundCard
