// The machine as a whole: reading the command line, booting the devices in
// order, running the program and shutting down again.
#include "platform/machine/Machine.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "platform/machine/Clock.h"
#include "platform/Crt.h"
#include "platform/Dpmi.h"
#include "platform/machine/Drives.h"
#include "platform/machine/Keyboard.h"
#include "platform/machine/MachineInternal.h"
#include "platform/machine/MouseHost.h"
#include "platform/machine/Options.h"
#include "platform/machine/Programs.h"
#include "platform/Rtl.h"
#include "platform/sound/SoundCard.h"
#include "platform/machine/ToneLog.h"
#include "platform/backend/Backend.h"
#include "platform/machine/Script.h"
#include "platform/graph/Screen.h"

namespace Machine {
namespace {

Config current;
std::unique_ptr<Backend::Backend> backend;
bool sound_card_up = false;

constexpr const char* mixer_dos_path = "C:\\PROAUDIO\\PAS.EXE";

std::int64_t SimStart_us(const std::string& start) {
    long long epoch_s = 0;
    if (start.empty()) {
        // Now, as local time fields.
        std::time_t now = std::time(nullptr);
        std::tm fields{};
        localtime_r(&now, &fields);
        epoch_s = timegm(&fields);
    } else if (!Options::ParseStart(start, epoch_s)) {
        throw BootError("bad start time \"" + start + "\"", 2);
    }
    return static_cast<std::int64_t>(epoch_s) * 1'000'000;
}

std::vector<std::string> SplitOnBlanks(const std::string& command) {
    std::vector<std::string> argv;
    std::istringstream words(command);
    for (std::string word; words >> word;) argv.push_back(word);
    return argv;
}

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        if (access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

void InstallMixer(const std::optional<std::string>& mixer) {
    Programs::Clear();
    std::vector<std::string> argv;
    if (mixer) argv = SplitOnBlanks(*mixer);
    else if (OnPath("alsamixer") && isatty(STDIN_FILENO)) argv = {"alsamixer"};
    if (!argv.empty()) Programs::Install(mixer_dos_path, argv);
}

std::vector<Script::Event> LoadScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw BootError("bad value for --script: cannot read \"" + path + "\"", 2);
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<Script::Event> events;
    std::string error;
    if (!Script::Parse(text.str(), Clock::Now_us(), events, error))
        throw BootError("bad value for --script: " + path + ": " + error, 2);
    return events;
}

// A drive letter stands for a directory that is there: a mistyped one is
// found now, not when the first file on that drive is written.
void CheckDrives(const std::vector<std::pair<char, std::string>>& drives) {
    for (const auto& [letter, dir] : drives) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec))
            throw BootError("bad value for --drive: \"" + std::string(1, letter) + "=" + dir + "\" is not a directory", 2);
    }
}

}  // namespace

namespace Internal {
Backend::Backend* CurrentBackend() { return backend.get(); }
}  // namespace Internal

const Config& Current() { return current; }

void Boot(const Config& config) {
    current = config;
    Clock::Configure(config.clock == ClockKind::Sim,
                     config.clock == ClockKind::Sim ? SimStart_us(config.start) : 0);
    Internal::ResetLeave(config.passes, config.seconds);
    Keyboard::Clear();
    ToneLog::Clear();
    MouseHost::Configure(config.mouse);
    Script::Stop();
    std::vector<Script::Event> script;
    if (!config.script.empty()) script = LoadScript(config.script);

    CheckDrives(config.drives);
    Drives::Configure(config.drives);
    Dpmi::Reset();  // every boot starts with empty conventional memory
    Rtl::ResetRunTime();
    Crt::Reset();
    Screen::Reset();
    InstallMixer(config.mixer);
    if (!SoundCard::Configure(config.source)) throw BootError("bad value for --source: \"" + config.source + "\"", 2);
    sound_card_up = true;
    try {
        backend = config.headless ? Backend::MakeHeadless() : Backend::MakeSdl(config.scale);
    } catch (const std::runtime_error& e) {
        Shutdown();
        throw BootError(std::string(e.what()) + " (--headless runs without a window)", 1);
    }
    Script::Play(std::move(script));
    Internal::InstallSignalHandlers();
}

void Shutdown() {
    Script::Stop();
    if (backend) backend->Tone(0);
    backend.reset();
    if (sound_card_up) SoundCard::Shutdown();
    sound_card_up = false;
    Internal::RestoreSignalHandlers();
    Internal::EnableLeaveBackstop(false);
}

int Run(int argc, char** argv, void (*program)()) {
    Options::Parsed parsed = Options::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "korvel: " << parsed.error << "\n" << Options::Usage();
        return 2;
    }
    if (parsed.help) {
        std::cout << Options::Usage();
        return 0;
    }
    if (parsed.version) {
        std::cout << "KORVEL 4.2y\n";
        return 0;
    }
    if (parsed.list_devices) {
        SoundCard::ListDevices();
        return 0;
    }
    try {
        Boot(parsed.config);
    } catch (const BootError& e) {
        std::cerr << "korvel: " << e.what() << "\n";
        if (e.exit_code == 2) std::cerr << Options::Usage();
        return e.exit_code;
    }
    Internal::EnableLeaveBackstop(parsed.config.headless);
    int code = Rtl::RunProgram(program);
    if (!parsed.config.snapshot.empty()) {
        if (Screen::VisualPixels() == nullptr) {
            // A program that ended before graphics (no sound card) keeps its exit code.
            std::cerr << "korvel: no graphics page for snapshot " << parsed.config.snapshot << "\n";
        } else if (!Screen::WritePng(parsed.config.snapshot)) {
            std::cerr << "korvel: cannot write snapshot " << parsed.config.snapshot << "\n";
            // The picture asked for is not there: not a success.
            if (code == 0) code = 1;
        }
    }
    Shutdown();
    return code;
}

}  // namespace Machine
