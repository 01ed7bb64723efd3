// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/CaptureSetup.h"

#include <iostream>

#include "platform/backend/Backend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundCard.h"
#include "platform/sound/SourceChoice.h"

namespace CaptureSetup {
namespace {

using Kind = SoundCard::SourceChoice::Kind;

// What --list-devices shows, for a message.
std::string DeviceListText(const Backend::CaptureList& list) {
    if (!list.error.empty()) return "no audio: " + list.error;
    if (list.names.empty()) return "no capture devices (audio driver " + list.driver + ")";
    std::string text = "capture devices (--list-devices):";
    for (const auto& name : list.names) text += "\n  " + name;
    return text;
}

}  // namespace

std::unique_ptr<SoundCard::CaptureDevice> OpenFor(const std::string& source) {
    const auto choice = SoundCard::ParseSource(source);
    if (!choice || choice->kind != Kind::Live) return nullptr;
    std::string error;
    auto device = Backend::OpenCapture(choice->name, error);
    if (device) return device;
    // A device that is not there is a mistake on the command line.
    const std::string which =
        choice->name.empty() ? "the default capture device" : "capture device \"" + choice->name + "\"";
    throw Machine::BootError(
        "--source " + source + ": cannot open " + which + ": " + error + "\n" + DeviceListText(Backend::ListCapture()),
        2);
}

int ListDevices() {
    const Backend::CaptureList list = Backend::ListCapture();
    for (const auto& name : list.names) std::cout << name << '\n';
    if (!list.names.empty()) return 0;
    std::cerr << "korvel: " << DeviceListText(list) << '\n';
    return list.error.empty() ? 0 : 1;
}

int FailureCode(int code, const std::string& source) {
    if (code != 0 || !SoundCard::CaptureFailed()) return code;
    const auto choice = SoundCard::ParseSource(source);
    const bool none = choice && choice->kind == Kind::None, live = choice && choice->kind == Kind::Live;
    std::cerr << "korvel: " << (none ? "no sound card" : "no samples from the sound card") << " (--source " << source
              << ")" << (live ? "; see --list-devices" : "") << '\n';
    return 1;
}

}  // namespace CaptureSetup
