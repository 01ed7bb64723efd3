// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/CaptureSetup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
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
    // An error is tested first, because it would also explain an empty list of names.
    if (!list.error.empty()) return "no audio: " + list.error;
    if (list.names.empty()) return "no capture devices (audio driver " + list.driver + ")";
    std::string text = "capture devices (--list-devices):";
    for (const auto& name : list.names) text += "\n  " + name;
    return text;
}

// Standard error sent nowhere while the audio library looks for devices:
// its own diagnostics would bury the one line that says what is wrong.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

Backend::CaptureList QuietList() {
    const QuietStderr quiet;
    return Backend::ListCapture();
}

}  // namespace

std::unique_ptr<SoundCard::CaptureDevice> OpenFor(const std::string& source) {
    const auto choice = SoundCard::ParseSource(source);
    if (!choice || choice->kind != Kind::Live) return nullptr;
    std::string error;
    std::unique_ptr<SoundCard::CaptureDevice> device;
    {
        const QuietStderr quiet;
        device = Backend::OpenCapture(choice->name, error);
    }
    if (device) return device;
    // No device at all to hear: a start failure of this machine, not a mistake on the command line.
    if (choice->name.empty())
        throw Machine::BootError("no capture device could be opened (" + error +
                                     "); --list-devices lists them, --source sim runs on the built-in receiver",
                                 1);
    // A device that is not there is a mistake on the command line.
    const std::string which =
        choice->name.empty() ? "the default capture device" : "capture device \"" + choice->name + "\"";
    throw Machine::BootError(
        "--source " + source + ": cannot open " + which + ": " + error + "\n" + DeviceListText(QuietList()), 2);
}

int ListDevices() {
    const Backend::CaptureList list = QuietList();
    for (const auto& name : list.names) std::cout << name << '\n';
    if (!list.names.empty()) return 0;
    std::cerr << "korvel: " << DeviceListText(list) << '\n';
    return list.error.empty() ? 0 : 1;
}

int FailureCode(int code, const std::string& source) {
    // A program's own nonzero code is passed on unchanged, even if capture failed as well.
    if (code != 0 || !SoundCard::CaptureFailed()) return code;
    const auto choice = SoundCard::ParseSource(source);
    const bool none = choice && choice->kind == Kind::None, live = choice && choice->kind == Kind::Live;
    std::cerr << "korvel: " << (none ? "no sound card" : "no samples from the sound card") << " (--source " << source
              << ")" << (live ? "; see --list-devices" : "") << '\n';
    return 1;
}

}  // namespace CaptureSetup
