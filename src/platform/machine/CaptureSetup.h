// SPDX-License-Identifier: GPL-3.0-or-later
// CaptureSetup: the machine's side of audio capture: the device of a live
// source opened at boot, --list-devices, and the line that names the source
// after a capture failure. Internal to the platform.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/CaptureDevice.h"

namespace CaptureSetup {

// The capture device the source text names, opened; null for a source that
// is not live. Throws Machine::BootError when the device cannot be opened:
// exit code 2 with the devices there are for a named one, 1 with one line
// pointing at --list-devices and --source sim for the default one. The
// audio library's own diagnostics are kept off standard error meanwhile.
std::unique_ptr<SoundCard::CaptureDevice> OpenFor(const std::string& source);

// --list-devices: the names on standard output, one a line, as --source
// live:NAME takes them; a word on standard error when there is none.
// Returns the exit code.
int ListDevices();

// The process exit code after the program ended with `code`. The program
// ends a capture failure (it set the card up and the card never moved a
// sample) with code 0, as the original did; the machine makes that 1, with
// one line on standard error naming the source, so the shell sees the failure.
int FailureCode(int code, const std::string& source);

}  // namespace CaptureSetup
