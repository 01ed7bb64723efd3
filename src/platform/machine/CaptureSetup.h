// CaptureSetup: the machine's side of audio capture: the device of a live
// source opened at boot, --list-devices, and the line that names the source
// after a capture failure. Internal to the platform.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/CaptureDevice.h"

namespace CaptureSetup {

// The capture device the source text names, opened; null for a source that
// is not live. Throws Machine::BootError (exit code 2, with the devices
// there are) when the device cannot be opened.
std::unique_ptr<SoundCard::CaptureDevice> OpenFor(const std::string& source);

// --list-devices: the names on standard output, one a line, as --source
// live:NAME takes them; a word on standard error when there is none.
// Returns the exit code.
int ListDevices();

// After the program ended with `code`: a capture failure (1, and the card
// never moved a sample) gets one line on standard error naming the source.
void NoteFailure(int code, const std::string& source);

}  // namespace CaptureSetup
