// SPDX-License-Identifier: GPL-3.0-or-later
// The machine as a whole: reading the command line, booting the devices in
// order, running the program and shutting down again.
#include "platform/machine/Machine.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "platform/Crt.h"
#include "platform/Dpmi.h"
#include "platform/Rtl.h"
#include "platform/backend/Backend.h"
#include "platform/graph/Screen.h"
#include "platform/machine/CaptureSetup.h"
#include "platform/machine/Clock.h"
#include "platform/machine/Drives.h"
#include "platform/machine/Keyboard.h"
#include "platform/machine/MachineInternal.h"
#include "platform/machine/MeasureLog.h"
#include "platform/machine/MouseHost.h"
#include "platform/machine/NewFile.h"
#include "platform/machine/Options.h"
#include "platform/machine/ProgramDir.h"
#include "platform/machine/Programs.h"
#include "platform/machine/Quote.h"
#include "platform/machine/Script.h"
#include "platform/machine/ToneLog.h"
#include "platform/sound/SoundCard.h"

namespace Machine {
namespace {

// A run goes from command line to exit code: Run parses the options, boots the devices, calls the
// program, settles the exit code and shuts down. Boot takes its settings from a Config and reports
// a failure as a BootError carrying the exit code. The configuration, the backend and the sound
// card flag are shared state, and Shutdown uses the last two to undo a boot that got only part of
// the way.
Config current;
std::unique_ptr<Backend::Backend> backend;
// Set once the card is configured and cleared by Shutdown, so that a second Shutdown does not shut
// the card down again.
bool sound_card_up = false;

constexpr const char* mixer_dos_path = "C:\\PROAUDIO\\PAS.EXE";

// Microseconds since the epoch for the simulated clock, from the given start or, when that is
// empty, from the present.
std::int64_t SimStart_us(const std::string& start) {
    long long epoch_s = 0;
    if (start.empty()) {
        // Now, as local time fields.
        std::time_t now = std::time(nullptr);
        std::tm fields{};
        localtime_r(&now, &fields);
        // The local fields are read as if they were UTC, so 14:30 on the wall gives a count whose
        // UTC time of day is 14:30, whatever the time zone.
        epoch_s = timegm(&fields);
    } else if (!Options::ParseStart(start, epoch_s)) {
        throw BootError("bad start time \"" + start + "\"", 2);
    }
    return static_cast<std::int64_t>(epoch_s) * 1'000'000;
}

// Blanks separate words and quotes have no meaning: "alsamixer -c 1" gives three words, and a
// program path with a blank in it would be split. Text of blanks alone gives an empty list.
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
        // Empty entries are passed over, so they do not stand for the current directory as they do
        // in a shell.
        if (dir.empty()) continue;
        if (access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

void InstallMixer(const std::optional<std::string>& mixer) {
    // Cleared first, so that a further boot does not keep the mixer of the one before.
    Programs::Clear();
    std::vector<std::string> argv;
    // A mixer that is given but blank leaves the list empty and nothing is installed; the default
    // is tried only when the option is absent.
    if (mixer) argv = SplitOnBlanks(*mixer);
    else if (OnPath("alsamixer") && isatty(STDIN_FILENO)) argv = {"alsamixer"};
    if (!argv.empty()) Programs::Install(mixer_dos_path, argv);
}

// The whole script file; a directory or a device (that would read as an
// empty script, or never end) is refused.
std::string ReadScript(const std::string& path) {
    // Only builds the error; the caller throws it. The exit code is 2, as for the other bad option
    // values.
    const auto refuse = [&](const std::string& why) {
        return BootError("bad value for --script: " + Quote::Quoted(path) + ": " + why, 2);
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) throw refuse(ec.message());
    // Tested before opening, because opening a named pipe could block. Links are followed, so a
    // link to a regular file is accepted.
    if (!std::filesystem::is_regular_file(status)) throw refuse("not a regular file");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw refuse(std::strerror(errno));
    std::string text;
    char buffer[4096];
    // A count of zero means either the end or a read error, which the ferror test after the loop
    // tells apart. The text is appended by length, so NUL bytes survive.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, n);
    if (std::ferror(file.get())) throw refuse(std::strerror(errno));
    return text;
}

// Parsing is given the present clock time, so the clock must be configured before this is called.
std::vector<Script::Event> LoadScript(const std::string& path) {
    std::vector<Script::Event> events;
    std::string error;
    if (!Script::Parse(ReadScript(path), Clock::Now_us(), events, error))
        throw BootError("bad value for --script: " + Quote::Quoted(path) + ": " + error, 2);
    return events;
}

// The picture asked for with --snapshot, after the program ended; false
// when it could not be written.
bool WriteFinalSnapshot(const std::string& path) {
    if (Screen::VisualPixels() == nullptr) {
        // A program that ended before graphics (no sound card) keeps its exit code.
        std::cerr << "korvel: no graphics page for snapshot " << Quote::Quoted(path) << "\n";
        return true;
    }
    std::string reason;
    if (Screen::WritePng(path, &reason)) return true;
    std::cerr << "korvel: cannot write snapshot " << Quote::Quoted(path) << ": " << reason << "\n";
    return false;
}

// A drive letter stands for a directory that is there: a mistyped one is
// found now, not when the first file on that drive is written.
void CheckDrives(const std::vector<std::pair<char, std::string>>& drives) {
    for (const auto& [letter, dir] : drives) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec))
            throw BootError("bad value for --drive: \"" + std::string(1, letter) + "=" + dir + "\" is not a directory",
                            2);
    }
}

}  // namespace

namespace Internal {
// Borrowed, not owned: null until Boot has made the backend and again after Shutdown.
Backend::Backend* CurrentBackend() { return backend.get(); }
}  // namespace Internal

const Config& Current() { return current; }

void Boot(const Config& config) {
    current = config;
    Clock::Configure(config.clock == ClockKind::Sim, config.clock == ClockKind::Sim ? SimStart_us(config.start) : 0);
    Internal::ResetPoll();
    Internal::ResetLeave(config.passes, config.seconds);
    Keyboard::Clear();
    ToneLog::Clear();
    MouseHost::Configure(config.mouse);
    Script::Stop();
    std::vector<Script::Event> script;
    if (!config.script.empty()) script = LoadScript(config.script);

    CheckDrives(config.drives);
    Drives::Configure(config.drives);
    ProgramDir::Announce();
    Dpmi::Reset();  // every boot starts with empty conventional memory
    Rtl::ResetRunTime();
    Crt::Reset();
    Screen::Reset();
    InstallMixer(config.mixer);
    if (std::string why; !SoundCard::Configure(config.source, CaptureSetup::OpenFor(config.source), &why))
        throw BootError("bad value for --source: " + Quote::Quoted(config.source) + ": " + why, 2);
    sound_card_up = true;
    MeasureLog::Open(config.log);
    // A batch run over a recording ends with it.
    if (config.headless && config.passes == 0 && config.seconds == 0) SoundCard::WhenSourceEnds(&RequestLeave);
    // Before the backend: curses puts handlers of its own (that exit with 1)
    // only where a signal still has its default action.
    Internal::InstallSignalHandlers();
    try {
        backend = config.backend    ? config.backend()
                  : config.headless ? Backend::MakeHeadless()
                                    : Backend::MakeSdl(config.scale, config.crt_aspect);
    } catch (const std::runtime_error& e) {
        Shutdown();
        throw BootError(std::string(e.what()) + (config.backend ? "" : "; --headless runs without a window"), 1);
    }
    Script::Play(std::move(script));
}

void Shutdown() {
    Script::Stop();
    if (backend) backend->Tone(0);
    backend.reset();
    if (sound_card_up) SoundCard::Shutdown();
    sound_card_up = false;
    MeasureLog::Close();
    Internal::RestoreSignalHandlers();
    Internal::EnableLeaveBackstop(false);
}

int Run(int argc, char** argv, void (*program)(), std::string_view version) {
    Options::Parsed parsed = Options::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "korvel: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.help) {
        std::cout << Options::Help();
        return 0;
    }
    if (parsed.version) {
        std::cout << version << "\n";
        return 0;
    }
    if (parsed.list_devices) return CaptureSetup::ListDevices();
    try {
        Boot(parsed.config);
    } catch (const BootError& e) {
        std::cerr << "korvel: " << e.what() << "\n";
        return e.exit_code;
    }
    Internal::EnableLeaveBackstop(parsed.config.headless);
    // A file-size limit is a failed write, as a full disk is, not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    Rtl::RemoveStaleNewFiles(".");
    int code = Rtl::RunProgram(program);
    // The DOS number is in the message: as a status it would read as a bad command line or a late leave.
    if (Rtl::ErrorAddr) code = run_error_exit;
    code = CaptureSetup::FailureCode(code, parsed.config.source);
    const bool snapshot_written = parsed.config.snapshot.empty() || WriteFinalSnapshot(parsed.config.snapshot);
    // A picture asked for that is not there: not a success.
    if (code == 0 && (!snapshot_written || Script::SnapshotFailed())) code = 1;
    Shutdown();
    return code;
}

}  // namespace Machine
