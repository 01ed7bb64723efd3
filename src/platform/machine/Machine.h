// SPDX-License-Identifier: GPL-3.0-or-later
// Machine: the virtual PC as a whole: what it was told on the command line,
// booting and shutting down its devices, and the poll that every waiting
// point of the machine goes through. Internal to the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Backend {
class Backend;
}

namespace Machine {

enum class ClockKind { Real, Sim };

struct Config {
    std::string source = "live";  // live[:DEVICE] | wav:FILE | sim[:SEED] | silence | none
    bool headless = false;
    std::string script;       // headless input script, empty: none
    std::int64_t passes = 0;  // 0: no limit
    double seconds = 0;       // 0: no limit
    std::string snapshot;     // PNG of the visual page written at the end, empty: none
    ClockKind clock = ClockKind::Real;
    std::string start;  // YYYY-MM-DDTHH:MM:SS of the sim clock, empty: now
    bool mouse = true;
    int scale = 0;           // the window's scale; 0: the largest that fits the display, at most 2
    bool crt_aspect = true;  // the picture at 4:3 as on the monitor; false: square pixels
    std::vector<std::pair<char, std::string>> drives;  // letter, host directory
    std::optional<std::string> mixer;                  // audio-level program, unset: the default
    std::string log;                                   // the measurement log's CSV file, empty: none
    bool controller_readout = false;                   // the antenna controller's Az/El readout shown
    // A backend the entry program chose itself (the terminal's text screen);
    // null: the window, or none with `headless`.
    std::unique_ptr<Backend::Backend> (*backend)() = nullptr;
    // On the sim clock a key poll that finds no key waits for the host's
    // next one: a text program's key loops only wait, and should not spin.
    bool sim_waits_for_keys = false;
};

// The longest stretch of program clock that --seconds or a script may ask
// for (about 31 years): far inside what the clock's microseconds and the
// calendar date made from them can hold.
constexpr std::int64_t max_span_s = 1'000'000'000;

// The exit status of a program stopped by a run-time error.
constexpr int run_error_exit = 4;

// Parses the command line, boots the machine, runs the program and shuts
// the machine down; returns the process exit code (2 for a bad option).
// `version` is what --version prints.
int Run(int argc, char** argv, void (*program)(), std::string_view version);

// A text-mode program on the terminal's 80 x 25 text screen: no sound card.
// Its command line is `[--drive L=DIR]... [--clock real|sim] [--help]
// [--version] [PARAMETER]...`; the parameters reach the program through
// Rtl::ParamStr. When the program has left and its current directory is
// not where it started, one line says so (a process cannot move its
// shell's directory as a DOS program did). SIGINT (Ctrl-C), SIGTERM and
// SIGHUP ask the program to leave (Session::LeaveRequested); a program that
// left for one returns 128 + its number, and a second signal ends the
// process at once with the terminal given back.
struct TerminalProgram {
    std::string_view name;     // in messages: "NAME: what is wrong"
    std::string_view version;  // what --version prints
    std::string_view help;     // what --help prints
    std::unique_ptr<Backend::Backend> (*backend)();
};
int RunInTerminal(int argc, char** argv, void (*program)(), const TerminalProgram& about);

// A machine that cannot be built as configured (a bad source or script, no
// window): the message says why, exit_code is what Run returns.
struct BootError : std::runtime_error {
    BootError(const std::string& what, int code) : std::runtime_error(what), exit_code(code) {}
    int exit_code;
};

// Throws BootError.
void Boot(const Config& config);
void Shutdown();
const Config& Current();

// Every poll of a waiting loop comes here, saying what polled and whether
// it found something new. On the sim clock a poll advances time by 1 ms and
// fires due script events; nothing sleeps. On the real clock a poll that
// found nothing new, with nothing new anywhere since the same poll last
// came, sleeps until something can happen: the card's next boundary, the
// next frame the window may present, a host event or the script's next
// event (at most 100 ms, so signals and limits are seen).
enum class Poller { Count, Pointer, Keys };
void Poll(Poller who, bool found_new);
// A wait of the given length, serving the window meanwhile; on the real
// clock it sleeps in one go where nothing can happen.
void Wait_ms(std::uint32_t ms);

// Asks for an orderly leave (window closed, signal, limits, script quit).
void RequestLeave();

}  // namespace Machine
